/*
 * Imports documents from an Excel workbook: reads its sheets into in-memory tables, checks the
 * rows and reports the outcome. Generar checks the user's choices, the series and the certificate,
 * then CargarLibro fills the document buffer first and the secondary sheets after it. REGFOLIOS is
 * the shared list of folios still fit to import; a failed check strikes the folio there and adds
 * its reason to Mensaje. A sheet that cannot be read sets detenida_ and ends the load. Generation
 * starts only when opi is 1, which CargarDatos sets once the document sheet has been read to its
 * end.
 */
#include "importacion/ImportacionDatos.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "catalogs/importacion/LimpiaTextoCatalogo.h"
#include "company/VigenciaCertificado.h"
#include "importacion/AlmacenImportacion.h"
#include "importacion/CeldasImportacion.h"
#include "importacion/GeneraDocumentosImportados.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/workbook/LibroTrabajo.h"
#include "platform/workbook/TablasLibro.h"
#include "shell/Comandos.h"
#include "shell/LimpiezaTexto.h"

namespace {

// Values of the sHoja... flags. "SI" means the sheet was found in the workbook; it goes back to
// "NO" when the sheet's columns are missing or the load stops.
const QString kSi = QStringLiteral("SI");
const QString kNo = QStringLiteral("NO");

// A failure while a sheet is read, with its reason; the loader shows its own message.
struct FallaLectura {
  // Handed to DetieneCarga, which puts kLibroIlegible in its place when it is empty.
  QString motivo;
};

// The reason of a reader that gave none.
const QString kLibroIlegible = QStringLiteral("el archivo está dañado o no es un libro de Excel");

// A sheet lacks a column it is read by; a folio is no whole number.
FallaLectura SinColumna(const QString& hoja, const QString& columna) {
  return {celdas_importacion::SinColumna(hoja, columna)};
}
FallaLectura FolioNoEntero(const QString& hoja, const QVariant& folio, int posicion) {
  return {celdas_importacion::FolioNoEntero(hoja, folio, posicion)};
}

// How a cell goes into a buffer.
enum class Trato {
  Leido,         // the value as read
  Limpio,        // its text through LimpiaTexto
  Catalogo,      // its text through LimpiaTextoCatalogo, trimmed
  Recortado,     // its text trimmed
  LimpioCeros5,  // cleaned, a numeric text written with at least five digits
  // Like LimpioCeros5 but without LimpiaTexto: the text is trimmed and then padded.
  RecortadoCeros5,
  RecortadoCeros4,
  Constante,     // not read: always the default
  Importe,       // an amount: the exact decimal the workbook holds (celdas_importacion::Importe)
};

// A numeric text written with at least `digitos` digits ("1234" -> "01234");
// any other text unchanged.
QString FormatoCeros(const QString& texto, int digitos) {
  // The text is read as a number and written again, so "1234.6" gives "01235" and "1e3" gives
  // "01000" with five digits. A number that already has more digits is not cut: "123456" stays as
  // it is.
  bool ok = false;
  const double n = texto.trimmed().toDouble(&ok);
  // Qt reads "nan" and "inf" as numbers, and llround has no defined result for them, so they are
  // returned as plain text.
  if (!ok || texto.trimmed().isEmpty() || !std::isfinite(n)) return texto;
  const qint64 entero = std::llround(n);
  const QString r = QString::number(std::abs(entero)).rightJustified(digitos, QLatin1Char('0'));
  // The sign is put back after the padding, so that the zeros fall behind it: -12 gives "-00012",
  // not "00-12".
  return entero < 0 ? QLatin1Char('-') + r : r;
}

// Callers handle an empty cell before they come here, because the default belongs to the column
// and not to the treatment. Leido and Importe work on the cell's own value; the other treatments
// that read it work on its text.
QVariant Trata(const QVariant& leido, Trato trato) {
  const QString texto = TextoValorLibro(leido);
  switch (trato) {
    case Trato::Leido: return leido;
    case Trato::Limpio: return LimpiaTexto(texto);
    case Trato::Catalogo: return LimpiaTextoCatalogo(texto).trimmed();
    case Trato::Recortado: return texto.trimmed();
    case Trato::LimpioCeros5: return FormatoCeros(LimpiaTexto(texto), 5);
    case Trato::RecortadoCeros5: return FormatoCeros(texto.trimmed(), 5);
    case Trato::RecortadoCeros4: return FormatoCeros(texto.trimmed(), 4);
    case Trato::Constante: return {};
    case Trato::Importe: return celdas_importacion::ValorImporte(leido);
  }
  return leido;
}

// A value as a whole 32-bit number: a whole number, or a text that reads as
// one; nothing for any other value.
std::optional<qint32> Entero32(const QVariant& v) {
  // Null counts as 0. A caller that must tell an empty folio from folio 0 has to test isNull
  // first, as the loaders do.
  if (v.isNull()) return 0;
  double n = 0;
  if (v.typeId() == QMetaType::QString) {
    bool ok = false;
    n = v.toString().trimmed().toDouble(&ok);
    // A text with no number in it gives nothing rather than 0, so "A12" is never taken for folio
    // 0. " 12.0 " is accepted as 12.
    if (!ok) return std::nullopt;
  } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
    n = v.toDouble();
  } else {
    return std::nullopt;
  }
  // The range is tested before the cast because converting a double outside the 32-bit range is
  // undefined. 12.5 is refused by the floor comparison, and NaN or infinity by isfinite.
  if (!std::isfinite(n) || n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return qint32(n);
}

// One column of the document buffer.
struct ColumnaDocumento {
  // Position in REGEXCEL and REGERRORES, counted from 1. The same number identifies the column in
  // kTextosGuardados, kColumnasReceptor and kColumnasLinea.
  int columna;
  const char* hoja;        // sheet column; nullptr for a column that is not read
  Trato trato;
  QVariant defecto;        // value of an empty cell (and of a column not read)
  // For the four customs columns it has another use: it is reported for a filled cell when one of
  // the other three is empty.
  const char* requerido;   // message of an empty required cell
  bool aduana = false;     // one of the four customs columns, which go together
};

// The one definition of the document sheet. ColumnasDocumento takes the required columns and the
// template from it, so a new entry with a sheet name becomes mandatory in each workbook imported.
// The width 72 is written out in CargarDatos and must grow with this table. Entry 27 has to stay
// ahead of 66, whose default is read from the row's column 27.
const std::vector<ColumnaDocumento>& ColumnasBuffer() {
  using T = Trato;
  const QVariant vacio = QString();
  static const std::vector<ColumnaDocumento> c = {
      {1, "SUCURSAL", T::Leido, vacio, nullptr},  // the branch combo's text when empty or blank
      {2, "FOLIO", T::Leido, 0, "No tiene Folio,"},
      {3, "SERIE", T::Leido, vacio, nullptr},
      {4, "CLIENTE", T::Leido, QStringLiteral("1"), nullptr},
      {5, "NOMBRE", T::Limpio, vacio, "No tiene Nombre del Cliente,"},
      {6, "DIRECCION", T::Limpio, vacio, nullptr},
      {7, "COLONIA", T::Limpio, vacio, nullptr},
      {8, "CIUDAD", T::Limpio, vacio, nullptr},
      {9, "ESTADO", T::Limpio, vacio, nullptr},
      {10, "DELEGACION", T::Limpio, vacio, nullptr},
      {11, "CP", T::LimpioCeros5, QStringLiteral("0"), nullptr},
      {12, "RFC", T::Leido, QStringLiteral("XAXX010101000"), nullptr},  // a warning when empty
      {13, "PAIS", T::Catalogo, QStringLiteral("MEX"), nullptr},
      {14, "PLAZO", T::Leido, 0, nullptr},
      {15, "VENDEDOR", T::Leido, 1, nullptr},
      {16, "NOMVENDEDOR", T::Leido, vacio, nullptr},
      {17, "CORREO", T::Leido, vacio, nullptr},
      {18, "OBSERVACIONES", T::Leido, vacio, nullptr},
      {19, "INGRESOPOR", T::Limpio, QStringLiteral("VENTA"), nullptr},
      {20, nullptr, T::Constante, 0, nullptr},
      {21, "MONEDA", T::Catalogo, QStringLiteral("MXN"), nullptr},
      {22, "TIPOCAMBIO", T::Importe, vacio, nullptr},  // pesos take 1 when written; a foreign currency its own
      {23, "SUBTOTAL", T::Importe, 0, nullptr},
      {24, nullptr, T::Constante, 0, nullptr},
      {25, "DESCUENTO", T::Importe, 0, nullptr},
      {26, "TOTAL", T::Importe, 0, nullptr},
      {27, "PARTIDA", T::Leido, 0, nullptr},
      {28, "ARTICULO", T::Leido, vacio, nullptr},
      {29, "DESCRIPCION", T::Limpio, vacio, "No tiene Descripción del Artículo,"},
      {30, "CANTIDAD", T::Importe, 0, nullptr},
      {31, "UNIDAD", T::Limpio, vacio, nullptr},
      {32, "PRECIO", T::Importe, 0, nullptr},
      {33, nullptr, T::Constante, 0, nullptr},
      {34, "DESCUENTOART", T::Importe, 0, nullptr},
      {35, "IMPORTE", T::Importe, 0, nullptr},
      {36, "NOPEDIMENTO", T::Limpio, 0, "Número de pedimento erróneo,", true},
      {37, "FECHAPEDIMENTO", T::Recortado, vacio, "Fecha del pedimento errónea,", true},
      {38, "ADUANA", T::Catalogo, 0, "Aduana del pedimento errónea,", true},
      {39, "DESCRIPDESCUENTO", T::Limpio, QStringLiteral("DESCUENTO"), nullptr},
      {40, nullptr, T::Constante, 0, nullptr},
      {41, nullptr, T::Constante, 0, nullptr},
      {42, nullptr, T::Constante, QStringLiteral("Retención IVA:"), nullptr},
      {43, nullptr, T::Constante, 0, nullptr},
      {44, nullptr, T::Constante, QStringLiteral("Otras Retenciones:"), nullptr},
      {45, nullptr, T::Constante, 0, nullptr},
      {46, "IMPORTELETRA", T::Leido, vacio, nullptr},
      {47, nullptr, T::Constante, QVariant(), nullptr},  // duplicate mark of the generation
      {48, "METODOPAGO", T::Catalogo, vacio, nullptr},
      {49, "LUGAREXPEDICION", T::RecortadoCeros5, vacio, "No tiene Lugar de Expedición,"},
      {50, "REGIMEN", T::Catalogo, vacio, "No tiene Régimen Fiscal,"},
      {51, "NUMCTAPAG", T::Leido, vacio, nullptr},
      {52, nullptr, T::Constante, vacio, nullptr},
      {53, nullptr, T::Constante, vacio, nullptr},
      {54, "FORMAPAGO", T::Catalogo, vacio, nullptr},
      {55, "TIPODECOMPROBANTE", T::Catalogo, vacio, "No tiene TipoDeComprobante,"},
      {56, "CONFIRMACION", T::Leido, vacio, nullptr},
      {57, nullptr, T::Constante, 0, nullptr},
      {58, "RESIDENCIAFISCAL", T::Leido, vacio, nullptr},
      {59, "NUMREGIDTRIB", T::Leido, vacio, nullptr},
      {60, "USOCFDI", T::Catalogo, vacio, "No tiene UsoCFDI,"},
      {61, "TOTALIMPUESTOSTRASLADADOS", T::Importe, 0, nullptr},
      {62, "TOTALIMPUESTOSRETENIDOS", T::Importe, 0, nullptr},
      {63, "CLAVEPRODSERV", T::Catalogo, vacio, "No tiene ClaveProdServ,"},
      {64, "CLAVEUNIDAD", T::Catalogo, vacio, "No tiene ClaveUnidad,"},
      {65, "CLAVEPREDIAL", T::Leido, vacio, nullptr},
      {66, "CONTROL", T::Leido, QVariant(), nullptr},  // the row's PARTIDA when empty
      {67, "PATENTE", T::RecortadoCeros4, 0, "Número de Patente Aduanal erróneo,", true},
      {68, "NOPEDIMENTOCONCATENADO", T::Leido, vacio, nullptr},
      {69, "VERSIONCFDI", T::Leido, QStringLiteral("4.0"), nullptr},
      {70, "REGIMENFISCALRECEPTOR", T::Leido, vacio, nullptr},
      {71, "EXPORTACION", T::Leido, vacio, nullptr},
      {72, "OBJETOIMP", T::Leido, vacio, nullptr},
  };
  return c;
}

// Where the generation step stores a buffer column's text as the load leaves it:
// the kind's header or line table, or the customs table, and the column there.
// A value longer than the column is refused at load, with its row, so that one
// row cannot stop the saving of the documents after it.
enum class Destino { Encabezado, Linea, Aduana };
struct TextoGuardado {
  // Column of REGEXCEL whose treated value is measured.
  int columna;
  // Used as an index into the table names of LongitudesDestino, so the order of the enumerators
  // there and here must agree.
  Destino destino;
  // The database column, which may be named differently from the sheet's: SERIE is stored as
  // SERIEANTERIOR and IMPORTELETRA as LETRA.
  const char* nombre;
};
// A buffer column that is not listed here gets no length check at load. MONEDA is one of those.
const TextoGuardado kTextosGuardados[] = {
    {1, Destino::Encabezado, "SUCURSAL"},       {3, Destino::Encabezado, "SERIEANTERIOR"},
    {4, Destino::Encabezado, "CLIENTE"},        {5, Destino::Encabezado, "NOMBRE"},
    {6, Destino::Encabezado, "DIRECCION"},      {7, Destino::Encabezado, "COLONIA"},
    {8, Destino::Encabezado, "CIUDAD"},         {9, Destino::Encabezado, "ESTADO"},
    {10, Destino::Encabezado, "DELEGACION"},    {11, Destino::Encabezado, "CP"},
    {12, Destino::Encabezado, "RFC"},           {16, Destino::Encabezado, "NOMVENDEDOR"},
    {17, Destino::Encabezado, "CORREO"},        {18, Destino::Encabezado, "OBSERVACIONES"},
    {19, Destino::Encabezado, "INGRESOPOR"},    {39, Destino::Encabezado, "DESCRIPDESCUENTO"},
    {46, Destino::Encabezado, "LETRA"},         {49, Destino::Encabezado, "LUGAREXPEDICION"},
    {51, Destino::Encabezado, "NUMCTAPAG"},     {56, Destino::Encabezado, "CONFIRMACION"},
    {58, Destino::Encabezado, "RESIDENCIAFISCAL"}, {59, Destino::Encabezado, "NUMREGIDTRIB"},
    {69, Destino::Encabezado, "VERSIONCFDI"},   {71, Destino::Encabezado, "EXPORTACION"},
    {28, Destino::Linea, "ARTICULO"},           {29, Destino::Linea, "DESCRIPCION"},
    {31, Destino::Linea, "UNIDAD"},             {65, Destino::Linea, "CLAVEPREDIAL"},
    {72, Destino::Linea, "OBJETOIMP"},          {36, Destino::Aduana, "NOPEDIMENTO"},
    {37, Destino::Aduana, "FECHAPEDIMENTO"},    {38, Destino::Aduana, "ADUANA"},
    {67, Destino::Aduana, "PATENTE"},           {68, Destino::Aduana, "NOPEDIMENTOCONCATENADO"},
};

// The sheet column whose value fills a buffer column.
QString ColumnaHoja(int columna) {
  // Turns a buffer column into the name the user sees in the workbook, for the message about a
  // value that is too long. A column that is not read gives an empty name.
  for (const ColumnaDocumento& c : ColumnasBuffer())
    if (c.columna == columna && c.hoja) return QString::fromLatin1(c.hoja);
  return {};
}

// The row order of the load: the rows of one folio together, in the order the
// folios first appear and, within a folio, in sheet order, so that a folio that
// comes back later in the sheet joins its document instead of starting a second
// one. A folio that is no whole number keeps its place.
std::vector<size_t> OrdenPorFolio(const Hoja& hoja, int iFolio) {
  // Each row gets as its group the index of the first row with the same folio, and the rows are
  // sorted by group. Folios 5, 7, 5 give groups 0, 1, 0 and so the order 0, 2, 1. The result holds
  // indexes from 0 into hoja.filas.
  std::vector<size_t> orden(hoja.filas.size());
  std::vector<size_t> grupo(hoja.filas.size());
  QHash<qint64, size_t> primeraFila;
  for (size_t i = 0; i < orden.size(); ++i) {
    orden[i] = i;
    const QVariant celda = iFolio < 0 ? QVariant() : ValorCelda(hoja.Valor(i, iFolio));
    // An empty folio is grouped with folio 0, the same value CargarDatos gives it in the buffer.
    const std::optional<qint32> folio = celda.isNull() ? std::optional<qint32>(0) : Entero32(celda);
    // The lookup runs before the insert, so a known folio is stored again with its old first row
    // and a new one with i. A folio that is no whole number takes its own index as group, which no
    // other row can share.
    grupo[i] = folio ? primeraFila.insert(*folio, primeraFila.value(*folio, i)).value() : i;
  }
  // The sort must be stable: rows of one folio compare equal, and their sheet order decides which
  // row is the document's first.
  std::stable_sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return grupo[a] < grupo[b]; });
  return orden;
}

// A column of a secondary sheet's buffer.
struct ColumnaSecundaria {
  const char* hoja;  // nullptr: not read, always the default
  Trato trato;
  // Value of an empty cell, and of a column with no sheet name.
  QVariant defecto;
  // An empty cell here refuses the document of its folio, apart from the rate of an exempt tax
  // (see CargaHojaSecundaria).
  bool requerido;
  const char* destino = nullptr;  // the text column of the sheet's table that stores the value as read
};

}  // namespace

// One secondary sheet: its name, buffer, folio column, empty-sheet box, error
// line and failure box.
struct ImportacionDatos::HojaSecundaria {
  const char* hoja;
  // A pointer to member, so that one static description serves any ImportacionDatos object.
  // CargaHojaSecundaria also compares it to recognise the tax and payment sheets, which have rules
  // of their own.
  TablaVariante ImportacionDatos::*buffer;
  // Counted from 1, as buffer columns are; the reading lambda takes it less one.
  int columnaFolio;
  // When false, the folio is tested only if the row lacks a required value.
  bool folioEntero;  // the folio must read as a whole number when the row is appended
  // With an empty text, a sheet without rows is accepted in silence.
  QString vacia, tituloVacia;
  // Follows "Folio N" directly in Mensaje, so it starts with a blank.
  QString finLinea;
  // Opening words of the box shown when the sheet stops the load; the file name and the reason
  // come after it.
  QString falla;
  std::vector<ColumnaSecundaria> columnas;
  // When null, as for the payments, no text length of the sheet is checked.
  const char* tabla = nullptr;  // where the generation stores the rows
};

// The two steps are held as callables, so they can be replaced or emptied before a run. The first
// captures this to reach the session: a copy of the callable keeps pointing to this object, and
// the session must outlive it.
ImportacionDatos::ImportacionDatos(Sesion& sesion) : s_(sesion) {
  generaDocumentos = [this](ImportacionDatos& d) { GeneraDocumentosImportados(s_, d); };
  cargarDatos2 = [](ImportacionDatos& d) { d.CargarDatos2(); };
}
ImportacionDatos::~ImportacionDatos() = default;

const QStringList& ImportacionDatos::ColumnasDocumento() {
  // The sheet columns of the document buffer, in its order: the columns the load reads.
  static const QStringList c = [] {
    QStringList r;
    // Constant columns have no sheet name and are left out; a workbook is not asked for them.
    for (const ColumnaDocumento& col : ColumnasBuffer())
      if (col.hoja) r << QString::fromLatin1(col.hoja);
    return r;
  }();
  return c;
}

// The sheets with their columns, in order. CargarLibro requires the same lists through
// ColumnasHoja, so a name changed here changes which workbooks are accepted. The loaders look the
// names up again on their own and have to be changed along with it.
const std::vector<ImportacionDatos::HojaPlantilla>& ImportacionDatos::HojasPlantilla() {
  static const std::vector<HojaPlantilla> h = {
      {QStringLiteral("FACTURA"), ColumnasDocumento()},
      {QStringLiteral("NOTACREDITO"), ColumnasDocumento()},
      {QStringLiteral("IMPUESTOS"),
       {"SERIE", "FOLIO", "CONTROL", "ARTICULO", "RETENCIONOTRASLADO", "BASE", "IMPUESTO", "TIPOFACTOR", "TASAOCUOTA",
        "IMPORTE"}},
      {QStringLiteral("INFORMACIONGLOBAL"), {"SUCURSAL", "SERIE", "FOLIO", "PERIODICIDAD", "MESES", "AÑO"}},
      {QStringLiteral("COMP_RELACIONADOS"), {"FOLIO", "SERIE", "TIPORELACION", "UUID"}},
      {QStringLiteral("ADDENDA"), {"FOLIO", "SERIE", "NOMBREADENDA", "NOMBRECAMPO", "VALORCAMPO"}},
  };
  return h;
}

// An unknown sheet gives an empty list, which TieneColumnas would find complete; the names passed
// in must therefore match those of HojasPlantilla. RECEPCION_PAGOS is not in the template and is
// answered separately.
const QStringList& ImportacionDatos::ColumnasHoja(const QString& hoja) {
  for (const HojaPlantilla& h : HojasPlantilla())
    if (h.nombre == hoja) return h.columnas;
  if (hoja == QLatin1String("RECEPCION_PAGOS")) return ColumnasPagos();
  static const QStringList ninguna;
  return ninguna;
}

// Required columns of RECEPCION_PAGOS. CargarRecepcionPagos reads the same names in the same
// order.
const QStringList& ImportacionDatos::ColumnasPagos() {
  static const QStringList c = {
      "SERIE", "FOLIO", "FECHAPAGO", "FORMADEPAGOP", "MONEDAP", "TIPOCAMBIOP", "MONTO", "NUMOPERACION",
      "RFCEMISORCTAORD", "NOMBANEXTORD", "CTAORDENANTE", "RFCEMISORCTABEN", "CTABENEFICIARIO", "TIPOCADPAGO",
      "CERTPAGO", "CADPAGO", "SELLOPAGO", "IDDOCUMENTO", "SERIEF", "FOLIOF", "MONEDADR", "TIPOCAMBIODR",
      "METODOPAGODR", "NUMPARCIALIDAD", "IMPSALDOANT", "IMPPAGADO", "IMPSALDOINSOLUTO"};
  return c;
}

// One list for the three note sheets that CargarLibroNotas can open. It is used to test that the
// columns are present.
const QStringList& ImportacionDatos::ColumnasNotas() {
  static const QStringList c = {
      "SUCURSAL", "FOLIO", "SERIE", "CLIENTE", "NOMBRE", "DIRECCION", "COLONIA", "CIUDAD", "ESTADO", "DELEGACION",
      "CP", "RFC", "PAIS", "PLAZO", "VENDEDOR", "NOMVENDEDOR", "CORREO", "OBSERVACIONES", "INGRESOPOR",
      "PORCENTAJEIVA", "MONEDA", "TIPOCAMBIO", "SUBTOTAL", "TOTALIMPUESTO", "DESCUENTO", "TOTAL", "PARTIDA",
      "ARTICULO", "DESCRIPCION", "CANTIDAD", "UNIDAD", "PRECIO", "IMPUESTO", "DESCUENTOART", "IMPORTE",
      "NOPEDIMENTO", "FECHAPEDIMENTO", "ADUANA", "DESCRIPDESCUENTO", "RETISR", "IEPS", "DESCRIPRET1", "RETENCION1",
      "DESCRIPRET2", "RETENCION2", "IMPORTELETRA", "METODOPAGO", "LUGAREXPEDICION", "REGIMEN", "NUMCTAPAG"};
  return c;
}

void ImportacionDatos::Muestra(const QString& texto, const QString& titulo, bool informacion) {
  s_.mensajes->Muestra(texto, titulo, informacion ? Icono::Informacion : Icono::Ninguno);
}

// Records the stop and shows its box; it does not throw, so the caller has to return by itself.
// detenida_ makes CargarLibro leave and Generar skip the summary, and opi at 0 keeps the
// generation from starting.
void ImportacionDatos::DetieneCarga(const QString& que, const QString& motivo, const QString& titulo, bool notas) {
  detenida_ = true;
  opi = 0;
  // The four texts go in through a single arg call, which fills all places in one pass: a "%1"
  // inside a file name or a reason is not taken for a place to fill.
  Muestra(QStringLiteral("%1 del archivo %2: %3. %4")
              .arg(que, QFileInfo(sNomArchivo).fileName(), motivo.isEmpty() ? kLibroIlegible : motivo,
                   notas ? QStringLiteral("No se importó ninguna nota.") : QStringLiteral("No se importó ningún documento.")),
          titulo);
}

// Sets the document type and its two table names together. An unknown document returns false and
// leaves the three as they were. Generar sets the two table names itself and does not call this.
bool ImportacionDatos::FijaTipoDocumento(const QString& documento) {
  struct Tipo {
    const char *documento, *tipo, *encabezado, *detalle;
  };
  static const Tipo tipos[] = {{"FACTURA", "Facturas", "FACTURAS", "DETFAC"},
                               {"NOTACREDITO", "NotasCred", "NOTASCRED", "DETNCRED"},
                               {"PAGO", "Pagos", "PAGOS", "DETPAGOS"}};
  for (const Tipo& t : tipos)
    if (documento == QLatin1String(t.documento)) {
      sTipoDocumento = QLatin1String(t.tipo);
      sTablaDocumento = QLatin1String(t.encabezado);
      sTablaDetalle = QLatin1String(t.detalle);
      return true;
    }
  return false;
}

bool ImportacionDatos::FileExists(const QString& ruta) {
  if (ruta.isEmpty()) return false;
  // A folder with the given name does not count as a file.
  const QFileInfo f(ruta);
  return f.exists() && !f.isDir();
}

// The book held before is released first, so after a failure cnn is null and no old workbook can
// be read by mistake. The box is shown here; callers just return.
bool ImportacionDatos::AbrirConexion(const QString& ruta) {
  cnn.reset();
  QString error;
  cnn = LibroTrabajo::Abre(ruta, &error);
  if (!cnn) {
    // The reader's reason names the file: one box says what is wrong with it.
    if (error.isEmpty()) error = QStringLiteral("No se pudo abrir el libro %1: ").arg(ruta) + kLibroIlegible;
    while (error.endsWith(QLatin1Char('.'))) error.chop(1);
    // The final periods of the reason were cut above, since this text adds its own before the
    // closing sentence.
    Muestra(error + QStringLiteral(". No se importó ningún documento."), kTituloImportacionDocumentos);
    detenida_ = true;
    return false;
  }
  return true;
}

void ImportacionDatos::CerrarConexion() { cnn.reset(); }

// Three answers: true when all the names are present, false when one is missing, and nothing when
// the columns could not be listed. In the last case the load has already been stopped with its
// box, so the caller must leave without showing another.
std::optional<bool> ImportacionDatos::TieneColumnas(const QStringList& requeridas) {
  QStringList columnas;
  QString error;
  // No sheet is passed: the list is that of the workbook. A name found in it does not prove that a
  // given sheet has the column, which is why the secondary loaders test their own indexes and
  // throw SinColumna.
  if (!ColumnasDelLibro(*cnn, &columnas, &error)) {
    DetieneCarga(QStringLiteral("No se pudo leer la estructura"), MotivoLibro(error, sNomArchivo),
                 kTituloImportacionDocumentos, !sHojaNotas.isEmpty());
    return std::nullopt;
  }
  QSet<QString> presentes;
  // Names are compared without surrounding blanks, but upper and lower case count.
  for (const QString& c : columnas)
    if (!c.trimmed().isEmpty()) presentes.insert(c.trimmed());
  for (const QString& r : requeridas)
    if (!presentes.contains(r)) return false;
  return true;
}

// Finds the sheets, loads the document sheet and then the secondary ones. That order matters: the
// secondary loaders strike folios from the REGFOLIOS that CargarDatos has just filled. opi is not
// set here at the start, so the caller has to put it at 0 beforehand.
void ImportacionDatos::CargarLibro() {
  for (QString* f : {&sHojaInformacionGlobal, &sHojaAddenda, &sHojaImpuestos, &sHojaRelacionados, &sHojaPagos}) *f = kNo;
  bool hojaDocumento = false, pagosAjenos = false;
  detenida_ = false;
  // DetieneCarga's wording depends on this name through TieneColumnas: while it is empty, the box
  // speaks of documents and not of notes.
  sHojaNotas.clear();
  // A missing file leaves without a box and without detenida_, so Generar still shows a summary,
  // with its totals at zero.
  if (!FileExists(sNomArchivo)) return;
  if (!AbrirConexion(sNomArchivo)) return;
  // The table names carry a "$" at the end and are compared whole, so a sheet called FACTURA2 does
  // not count as FACTURA.
  for (const QString& t : TablasDelLibro(*cnn)) {
    if ((t == QLatin1String("FACTURA$") && sDocumento == QLatin1String("FACTURA")) ||
        (t == QLatin1String("NOTACREDITO$") && sDocumento == QLatin1String("NOTACREDITO")))
      hojaDocumento = true;
    if (t == QLatin1String("INFORMACIONGLOBAL$")) sHojaInformacionGlobal = kSi;
    if (t == QLatin1String("ADDENDA$")) sHojaAddenda = kSi;
    if (t == QLatin1String("IMPUESTOS$")) sHojaImpuestos = kSi;
    if (t == QLatin1String("COMP_RELACIONADOS$")) sHojaRelacionados = kSi;
    if (t == QLatin1String("RECEPCION_PAGOS$") && EsPago()) sHojaPagos = kSi;
    // Payments in a run of another kind are only noted here. They are dealt with after the other
    // sheets, when the list of folios is complete.
    if (t == QLatin1String("RECEPCION_PAGOS$") && !EsPago()) pagosAjenos = true;
  }

  // A workbook whose columns cannot be listed ends the load: nothing of it is
  // issued and no sheet is used.
  auto termina = [this] {
    opi = 0;
    for (QString* f : {&sHojaInformacionGlobal, &sHojaAddenda, &sHojaImpuestos, &sHojaRelacionados, &sHojaPagos})
      *f = kNo;
    // The early exits close the workbook here; the normal path closes it on the last line of the
    // method.
    CerrarConexion();
  };

  // Without the document sheet, the secondary sheets are still read and their messages shown, but
  // opi stays at 0 and nothing is generated.
  if (!hojaDocumento) {
    Muestra(QStringLiteral("No existe la hoja de ") + sDocumento + QStringLiteral(" en el archivo"), kTituloAplicacion, false);
  } else {
    const auto ok = TieneColumnas(ColumnasDocumento());
    if (!ok) return termina();
    if (*ok) {
      CargarDatos();
      // CargarDatos returns nothing; detenida_ is how it tells that the sheet could not be read.
      if (detenida_) return termina();
    } else Muestra(QStringLiteral("El archivo no contiene la estructura solicitada"), kTituloAplicacion, false);
  }

  struct Secundaria {
    // Points to the flag itself, so that the loop can put it back to "NO" when the sheet lacks its
    // columns.
    QString* bandera;
    QStringList columnas;
    // Runs with the workbook still open and reports a failure through detenida_.
    void (ImportacionDatos::*carga)();
    QString faltaHoja, faltaEstructura;  // empty: nothing shown
  };
  const Secundaria secundarias[] = {
      {&sHojaInformacionGlobal, ColumnasHoja(QStringLiteral("INFORMACIONGLOBAL")),
       &ImportacionDatos::CargarInformacionGlobal,
       QStringLiteral("No existe la hoja de Información Global en el archivo"),
       QStringLiteral("El archivo no contiene la estructura solicitada en la hoja de Información Global")},
      {&sHojaAddenda, ColumnasHoja(QStringLiteral("ADDENDA")), &ImportacionDatos::CargarAdendas, {}, {}},
      {&sHojaImpuestos, ColumnasHoja(QStringLiteral("IMPUESTOS")), &ImportacionDatos::CargarImpuestos,
       QStringLiteral("No existe la hoja de IMPUESTOS en el archivo"),
       QStringLiteral("El archivo no contiene la estructura solicitada en la hoja de IMPUESTOS")},
      {&sHojaRelacionados, ColumnasHoja(QStringLiteral("COMP_RELACIONADOS")), &ImportacionDatos::CargarRelacionados, {}, {}},
      {&sHojaPagos, ColumnasHoja(QStringLiteral("RECEPCION_PAGOS")), &ImportacionDatos::CargarRecepcionPagos, {}, {}},
  };
  for (const Secundaria& h : secundarias) {
    // An absent sheet is no error. Global information and taxes have a text for it, which is not
    // shown in a payment run; the other sheets are passed over in silence.
    if (*h.bandera != kSi) {
      if (!h.faltaHoja.isEmpty() && !EsPago()) Muestra(h.faltaHoja, kTituloAplicacion, false);
      continue;
    }
    const auto ok = TieneColumnas(h.columnas);
    if (!ok) return termina();
    if (*ok) {
      (this->*h.carga)();
      if (detenida_) return termina();
    } else {
      *h.bandera = kNo;
      // From here on the sheet counts as absent: its flag is "NO" and its loader has not run. The
      // document sheet already loaded keeps its state.
      if (!h.faltaEstructura.isEmpty() && !EsPago()) Muestra(h.faltaEstructura, kTituloAplicacion, false);
    }
  }
  // Comes before CerrarConexion because it reads the workbook again, and needs opi at 1 because it
  // strikes folios from a finished list.
  if (pagosAjenos && opi == 1) RechazaPagosAjenos();
  // The rejection can itself stop the load when the payment sheet cannot be read.
  if (detenida_) return termina();
  CerrarConexion();
}

// Refuses the documents that have rows in RECEPCION_PAGOS when the run is not one of payments.
// Each row with a folio adds a message, but the document is counted once: after the first row its
// folio is no longer in REGFOLIOS.
void ImportacionDatos::RechazaPagosAjenos() {
  Hoja hoja;
  QString error;
  if (!cnn || !cnn->LeeHoja(QStringLiteral("RECEPCION_PAGOS"), &hoja, &error)) {
    DetieneCarga(QStringLiteral("Ocurrió un error al ingresar las partidas de Complemento de Recepción de Pagos"),
                 MotivoLibro(error, sNomArchivo), kTituloImportacionDocumentos);
    return;
  }
  const int iFolio = hoja.Columna(QStringLiteral("FOLIO"));
  for (size_t i = 0; i < hoja.filas.size(); ++i) {
    // A sheet without the FOLIO column reads as empty folios throughout, so no row of it refuses
    // anything.
    const QVariant folio = iFolio < 0 ? QVariant() : ValorCelda(hoja.Valor(i, iFolio));
    if (folio.isNull()) continue;
    Mensaje += QStringLiteral("Folio ") + TextoValorLibro(folio) + QStringLiteral(" posición ") + QString::number(i + 1) +
               QStringLiteral(" Pago de la hoja RECEPCION_PAGOS no importado: los pagos no se importan con ") + sDocumento +
               QStringLiteral(", el documento no se importa,");
    const auto numero = Entero32(folio);
    // A folio that is no whole number gives no search: its message stays, but there is no listed
    // document to strike. Busca gives the row in the list, from 1, and 0 when the folio is not
    // there.
    const int enLista = numero && totalfolios > 0 ? REGFOLIOS.Busca(1, *numero) : 0;
    if (enLista > 0) {
      REGFOLIOS.BorraFila(enLista);
      --totalfolios;
      ++totalmalregistrados;
    }
  }
}

// Opens the workbook for a note sheet and hands it to cargarDatos2. The workbook stays open during
// that call and is closed on return.
void ImportacionDatos::CargarLibroNotas(int tipoNota) {
  static const QStringList hojas = {"NOTACREDITO", "NOTACARGO", "NOTADESCUENTO"};
  // Types 1, 2 and 3 pick the names in that order, so 2 is NOTACARGO. Any other type gives an
  // empty name, and the method then ends without a message of its own about the sheet.
  const QString hoja = tipoNota >= 1 && tipoNota <= 3 ? hojas[tipoNota - 1] : QString();
  detenida_ = false;
  // Set before the columns are tested, so that a stop there says that no note was imported.
  sHojaNotas = hoja;
  if (!FileExists(sNomArchivo)) return;
  if (!AbrirConexion(sNomArchivo)) return;
  const bool existe = !hoja.isEmpty() && TablasDelLibro(*cnn).contains(hoja + QLatin1Char('$'));
  if (!existe) {
    if (!hoja.isEmpty())
      Muestra(QStringLiteral("No existe la hoja de ") + hoja + QStringLiteral(" en el archivo"), kTituloAplicacion, false);
  } else {
    const auto ok = TieneColumnas(ColumnasNotas());
    // An empty result has already shown its box. Only a plain false, a missing column, gets the
    // message about the structure.
    if (ok && *ok) {
      if (cargarDatos2) cargarDatos2(*this);
    } else if (ok) {
      Muestra(QStringLiteral("El archivo no contiene la estructura solicitada"), kTituloAplicacion, false);
    }
  }
  CerrarConexion();
}

// Longest text a database column takes, in characters. Nothing is returned without a connection,
// or for a column that does not exist, is no text or has no positive length; callers then skip the
// check. A database error passes through as ErrorBD, with nothing remembered.
std::optional<int> ImportacionDatos::LongitudTexto(const QString& tabla, const QString& columna) {
  if (!s_.oConexion) return std::nullopt;
  const QString llave = tabla + QLatin1Char('.') + columna;
  // The answer is kept for the life of the object, also when it is "no limit", so a sheet with
  // thousands of rows asks the database once per column.
  const auto leida = longitudes_.find(llave);
  if (leida != longitudes_.end()) return leida->second;
  const InfoColumna i = s_.oConexion->Columna(tabla, columna);
  const QString tipo = i.tipo.toLower();
  std::optional<int> r;
  // The lengths of nchar and nvarchar are taken as bytes, two to a character, so a reported 100
  // means 50 characters. The result is compared with QString::size.
  if (i.existe && i.longitud > 0 && (tipo == QLatin1String("varchar") || tipo == QLatin1String("char") ||
                                     tipo == QLatin1String("nvarchar") || tipo == QLatin1String("nchar")))
    r = tipo.startsWith(u'n') ? i.longitud / 2 : i.longitud;
  longitudes_[llave] = r;
  return r;
}

// Maps a buffer column to its longest text, for the tables of the current document kind. A column
// without an entry has no known limit and is not measured.
std::map<int, int> ImportacionDatos::LongitudesDestino() {
  std::map<int, int> r;
  const bool notas = sDocumento == QLatin1String("NOTACREDITO");
  // Follows the order of Destino: header, line, customs.
  const QString tablas[] = {notas ? QStringLiteral("NOTASCRED") : QStringLiteral("FACTURAS"),
                            notas ? QStringLiteral("DETNCRED") : QStringLiteral("DETFAC"), QStringLiteral("DATOSADUANALES")};
  try {
    for (const TextoGuardado& t : kTextosGuardados)
      if (const auto l = LongitudTexto(tablas[int(t.destino)], QString::fromLatin1(t.nombre))) r[t.columna] = *l;
  } catch (const ErrorBD&) {
    r.clear();  // without the lengths the save itself still refuses a long value
  }
  return r;
}

// The message is added for each faulty row, while the counters move just when the folio is still
// listed. A document with three bad tax rows, or one already refused by the document sheet, is
// counted as bad once.
void ImportacionDatos::RechazaFolioSecundario(const QVariant& folio, const QString& texto) {
  Mensaje += QStringLiteral("Folio ") + TextoValorLibro(folio) + texto;
  const auto numero = Entero32(folio);
  const int enLista = numero && totalfolios > 0 ? REGFOLIOS.Busca(1, *numero) : 0;
  if (enLista > 0) {
    REGFOLIOS.BorraFila(enLista);
    --totalfolios;
    ++totalmalregistrados;
  }
}

// Gives one piece of text per value that does not fit, such as "NOMCAMPO excede de 50 caracteres
// en la hoja ADDENDA,", and an empty text when nothing exceeds. The column named is the one of the
// table.
QString ImportacionDatos::ExcesosDeLongitud(const QString& hoja, const QString& tabla,
                                            const std::vector<std::pair<QString, QVariant>>& valores) {
  QString r;
  for (const auto& [columna, valor] : valores) {
    if (valor.isNull()) continue;
    std::optional<int> l;
    // A database error here leaves the value unmeasured instead of refusing the document.
    try {
      l = LongitudTexto(tabla, columna);
    } catch (const ErrorBD&) {
    }
    // The limit itself is allowed: 50 characters fit in a column of 50.
    if (l && TextoValorLibro(valor).size() > *l)
      r += QStringLiteral("%1 excede de %2 caracteres en la hoja %3,").arg(columna).arg(*l).arg(hoja);
  }
  return r;
}

// Loads the document sheet into three tables: REGEXCEL with the treated values, REGERRORES with a
// fault flag per cell and REGFOLIOS with the folios whose rows have passed. Faults in the data
// refuse one document and the load goes on; an unreadable sheet or a folio that is no whole number
// stops it altogether.
void ImportacionDatos::CargarDatos() {
  totalregistros = 0;
  REGEXCEL.Redimensiona(0, 72);
  REGFOLIOS.Redimensiona(0, 1);
  totalfolios = 0;
  // The fault flags go row for row with this load's sheet.
  REGERRORES.Redimensiona(0, 72);

  Hoja hoja;
  QString error;
  if (!cnn || !cnn->LeeHoja(sDocumento, &hoja, &error)) {
    DetieneCarga(QStringLiteral("Ocurrió un error al leer la hoja %1").arg(sDocumento), MotivoLibro(error, sNomArchivo),
                 kTituloImportacionDocumentos);
    return;
  }
  // An empty sheet is not a stop: detenida_ stays false, so Generar still shows its summary after
  // this box.
  if (hoja.filas.empty()) {
    Muestra(QStringLiteral("No Existen registros "), kTituloAplicacion);
    opi = 0;
    return;
  }
  const auto& columnas = ColumnasBuffer();
  std::vector<int> indices;
  // Parallel to columnas. -1 marks a constant column or one this sheet lacks; both read as an
  // empty cell further on.
  for (const ColumnaDocumento& c : columnas) indices.push_back(c.hoja ? hoja.Columna(QString::fromUtf8(c.hoja)) : -1);
  const int iFolio = hoja.Columna(QStringLiteral("FOLIO"));
  const int aduanas[] = {hoja.Columna(QStringLiteral("NOPEDIMENTO")), hoja.Columna(QStringLiteral("FECHAPEDIMENTO")),
                         hoja.Columna(QStringLiteral("ADUANA")), hoja.Columna(QStringLiteral("PATENTE"))};

  // Read once, before the rows, since the limits do not change during the load.
  const std::map<int, int> longitudes = LongitudesDestino();
  const std::vector<size_t> orden = OrdenPorFolio(hoja, iFolio);

  // Tells the first row of a folio from the rest by looking one row back. This works because
  // OrdenPorFolio has put the rows of a folio together.
  qint32 folioAnterior = -1;
  // Folio last added to totalregistros: folios 5, 5, 7 count as two documents. Rows with an empty
  // folio are not counted.
  qint32 ultimoContado = 0;
  const int total = int(hoja.filas.size());
  totalfilas = total;
  // The sheet row of each buffer row, for the folio checks after the load.
  std::vector<int> filaHoja;
  filaHoja.reserve(size_t(total));
  for (int paso = 1; paso <= total; ++paso) {
    const size_t i = orden[size_t(paso - 1)];
    const int n = int(i) + 1;  // the row's number in the sheet, for its message
    filaHoja.push_back(n);
    auto leido = [&](int indice) { return indice < 0 ? QVariant() : ValorCelda(hoja.Valor(i, indice)); };
    const int fila = REGEXCEL.AgregaFila();
    REGERRORES.AgregaFila();
    // A flag of 0 means the cell has no fault. Column 1 is overwritten after the row is read with
    // the number of faults.
    for (int c = 1; c <= 72; ++c) REGERRORES.Fija(fila, c, 0);
    QString errores;

    const QVariant folioCelda = leido(iFolio);
    if (!folioCelda.isNull()) {
      const auto folio = Entero32(folioCelda);
      if (!folio) {
        // Rows are grouped into documents by folio, so a folio that cannot be read ends the load
        // instead of refusing one row. The rows already buffered are not used, because opi is 0.
        DetieneCarga(QStringLiteral("Ocurrió un error al leer la hoja %1").arg(sDocumento),
                     FolioNoEntero(hoja.nombre, folioCelda, n).motivo, kTituloImportacionDocumentos);
        return;
      }
      if (*folio != ultimoContado) {
        ultimoContado = *folio;
        ++totalregistros;
      }
    }

    // The customs columns are accepted all four or not at all. With NOPEDIMENTO, FECHAPEDIMENTO
    // and ADUANA filled and PATENTE empty, the three filled cells are flagged with their messages
    // and the four columns take their defaults. With the four empty, the defaults are taken
    // without a fault.
    bool todasAduana = true, algunaAduana = false;
    for (int a : aduanas) {
      const bool presente = !leido(a).isNull();
      todasAduana = todasAduana && presente;
      algunaAduana = algunaAduana || presente;
    }

    // Faults that refuse the document. errores can hold text while this is 0, since a warning adds
    // a message but no mark.
    int marcas = 0;
    for (size_t k = 0; k < columnas.size(); ++k) {
      const ColumnaDocumento& c = columnas[k];
      const QVariant v = leido(indices[k]);
      QVariant valor;
      if (c.trato == Trato::Constante) {
        valor = c.defecto;
      } else if (c.aduana) {
        valor = todasAduana ? Trata(v, c.trato) : c.defecto;
        if (!v.isNull() && !todasAduana) {
          REGERRORES.Fija(fila, c.columna, 1);
          ++marcas;
          errores += QString::fromUtf8(c.requerido);
        }
      } else if (v.isNull()) {
        valor = c.defecto;
        // The branch chosen for the run stands in for an empty one.
        if (c.columna == 1) valor = sSucursal;
        // Column 27 of this row was stored a few turns earlier, because the table runs in
        // ascending order. A row with PARTIDA 3 and no CONTROL gets CONTROL 3.
        if (c.columna == 66) valor = REGEXCEL.Valor(fila, 27);
        // A warning: column 12 has no required message, so no mark follows and the document goes
        // on with the default RFC.
        if (c.columna == 12) errores += QStringLiteral("No tiene RFC se utiliza el genérico,");
        if (c.requerido) {
          REGERRORES.Fija(fila, c.columna, 1);
          ++marcas;
          errores += QString::fromUtf8(c.requerido);
        }
      } else if (c.trato == Trato::Importe && !celdas_importacion::Importe(v)) {
        // An amount that is no number refuses its document, naming its cell.
        valor = v;
        REGERRORES.Fija(fila, c.columna, 1);
        ++marcas;
        // The row given here is n + 1, which counts the heading row, while "posición" in the same
        // message is n. The fourth data row is reported as posición 4 and fila 5.
        errores += QStringLiteral("la hoja %1, fila %2, columna %3 no tiene un importe: \"%4\",")
                       .arg(sDocumento)
                       .arg(n + 1)
                       .arg(QString::fromLatin1(c.hoja), TextoValorLibro(v));
      } else {
        valor = Trata(v, c.trato);
        // A cell with nothing but blanks is not null, so the branch default has to be applied here
        // as well.
        if (c.columna == 1 && TextoValorLibro(v).trimmed().isEmpty()) valor = sSucursal;
      }
      REGEXCEL.Fija(fila, c.columna, valor);
      // The treated value is measured, not the cell: cleaning may have shortened it and zero
      // padding may have lengthened it.
      const auto longitud = longitudes.find(c.columna);
      if (longitud != longitudes.end() && !valor.isNull() && TextoValorLibro(valor).size() > longitud->second) {
        REGERRORES.Fija(fila, c.columna, 1);
        ++marcas;
        errores += QStringLiteral("%1 excede de %2 caracteres,").arg(ColumnaHoja(c.columna)).arg(longitud->second);
      }
    }
    // Column 1 now holds the count of faults instead of its own flag; 0 means the row was
    // accepted.
    REGERRORES.Fija(fila, 1, marcas);

    // Taken from the buffer and not from the cell, so an empty folio has become 0 by its default.
    const qint32 folio = Entero32(REGEXCEL.Valor(fila, 2)).value_or(0);
    const bool primera = folio != folioAnterior;
    if (marcas == 0) {
      // A folio is listed on its first row only. If it has been struck later, a further good row
      // does not bring it back: with rows good, bad, good, the first lists it, the second strikes
      // it and the third changes nothing.
      if (primera) {
        REGFOLIOS.Fija(REGFOLIOS.AgregaFila(), 1, folio);
        ++totalfolios;
      }
    } else {
      // A listed folio is struck and counted as bad. One that is not listed is counted on its
      // first row alone, so a document with two bad rows at its start adds one to the total and
      // not two.
      const int enLista = totalfolios > 0 ? REGFOLIOS.Busca(1, folio) : 0;
      if (enLista > 0) {
        REGFOLIOS.BorraFila(enLista);
        --totalfolios;
        ++totalmalregistrados;
      } else if (primera) {
        ++totalmalregistrados;
      }
    }
    folioAnterior = folio;
    // Warnings come out here too, so a folio named in Mensaje is not necessarily refused.
    if (!errores.isEmpty())
      Mensaje += QStringLiteral("Folio ") + TextoValorLibro(folioCelda) + QStringLiteral(" posición ") +
                 QString::number(n) + QLatin1Char(' ') + errores;
    // Progress is told every 50 rows and at the end: 120 rows give 50, 100 and 120.
    if (avance && (paso % 50 == 0 || paso == total)) avance(paso, total);
  }
  // Runs after the loop because it compares rows of a folio with each other, and before the
  // secondary sheets, which then find the folios already refused here gone from the list.
  RechazaFoliosIncoherentes(filaHoja);
  // Says that the sheet was read to its end, even if no folio was left in the list.
  opi = 1;
}

namespace {

// The buffer columns that name a document's receiver, and those that make up one
// of its lines: the rows of one line (one per customs entry) repeat them.
constexpr int kColumnasReceptor[] = {4, 5, 12};
// Article, description, quantity, unit, price, amount, product and unit keys, and CONTROL. The
// customs columns are left out on purpose of the check: they are what may differ between the rows
// of one line.
constexpr int kColumnasLinea[] = {28, 29, 30, 31, 32, 35, 63, 64, 66};

// Rows 3 and 7 give "3, 7".
QString Posiciones(const std::vector<int>& filas) {
  QStringList t;
  for (int f : filas) t << QString::number(f);
  return t.join(QStringLiteral(", "));
}

}  // namespace

// Refuses a folio whose rows do not make up one document, under two rules: the receiver must be
// the same in all its rows, and a PARTIDA may not serve two different lines. filaHoja holds the
// sheet row of each buffer row; it starts at index 0 while buffer rows start at 1.
void ImportacionDatos::RechazaFoliosIncoherentes(const std::vector<int>& filaHoja) {
  struct Folio {
    std::vector<int> filas;             // buffer rows, in load order
    std::vector<int> otroReceptor;      // sheet rows whose receiver differs from the first row's
    std::map<QString, std::vector<int>> partidas;  // PARTIDA -> sheet rows
    QSet<QString> repetidas;            // PARTIDA given to rows of more than one line
  };
  // An ordered map, so the messages come out by ascending folio.
  std::map<qint32, Folio> folios;
  // Cells are compared as trimmed text, so a CLIENTE typed as a number matches the same one typed
  // as text if both read alike.
  auto texto = [this](int fila, int col) { return TextoValorLibro(REGEXCEL.Valor(fila, col)).trimmed(); };
  for (int fila = 1; fila <= REGEXCEL.Filas(); ++fila) {
    Folio& f = folios[Entero32(REGEXCEL.Valor(fila, 2)).value_or(0)];
    const int n = filaHoja[size_t(fila - 1)];
    if (!f.filas.empty()) {
      const int primera = f.filas.front();
      for (int c : kColumnasReceptor)
        if (texto(fila, c) != texto(primera, c)) {
          // The first row is added once, ahead of the ones that differ from it. If rows 2, 3 and 4
          // share a folio and row 4 has another RFC, the message names positions 2 and 4.
          if (f.otroReceptor.empty()) f.otroReceptor.push_back(filaHoja[size_t(primera - 1)]);
          f.otroReceptor.push_back(n);
          // One differing column is enough; going on would list the same row again.
          break;
        }
    }
    // An empty PARTIDA was loaded as 0, so two different lines that both leave it empty count as a
    // repetition.
    const QString partida = texto(fila, 27);
    std::vector<int>& mismas = f.partidas[partida];
    if (!mismas.empty()) {
      // Rows of one line follow each other in the sheet and repeat the line.
      const int previa = f.filas.back();
      // The previous row must have the same PARTIDA, sit directly above in the sheet and agree in
      // the line columns. Rows 2 and 3 with PARTIDA 1 and equal columns are one line with two
      // customs entries; PARTIDA 1 again in row 5, after another in row 4, is a repetition.
      bool mismaLinea = texto(previa, 27) == partida && filaHoja[size_t(previa - 1)] == n - 1;
      for (int c : kColumnasLinea) mismaLinea = mismaLinea && texto(fila, c) == texto(previa, c);
      if (!mismaLinea) f.repetidas.insert(partida);
    }
    // Both lists grow after the comparison. Before it, f.filas.back() would be the row itself and
    // the check would compare it with its own values.
    mismas.push_back(n);
    f.filas.push_back(fila);
  }
  for (const auto& [folio, f] : folios) {
    // A folio refused already has its reason.
    const int enLista = totalfolios > 0 ? REGFOLIOS.Busca(1, folio) : 0;
    // Skipping it also keeps totalmalregistrados from counting the same document twice.
    if (enLista == 0) continue;
    QString motivo;
    if (!f.otroReceptor.empty())
      motivo += QStringLiteral("Folio %1 posiciones %2 el folio tiene otro receptor en esas filas,")
                    .arg(folio)
                    .arg(Posiciones(f.otroReceptor));
    for (const QString& partida : f.repetidas)
      motivo += QStringLiteral("Folio %1 posiciones %2 la PARTIDA %3 se repite en otra línea,")
                    .arg(folio)
                    .arg(Posiciones(f.partidas.at(partida)), partida);
    if (motivo.isEmpty()) continue;
    // A folio that breaks both rules gets its reasons together and is counted once.
    Mensaje += motivo + QStringLiteral(" el documento no se importa,");
    REGFOLIOS.BorraFila(enLista);
    --totalfolios;
    ++totalmalregistrados;
  }
}

// Loads the addenda rows. No cell but the folio decides whether a row is taken: empty ones get a
// default, and just a text too long for its column refuses the document.
void ImportacionDatos::CargarAdendas() {
  // The rows fill five of the six columns; the sixth is not set here.
  regadenda.Redimensiona(0, 6);
  Hoja hoja;
  try {
    QString error;
    if (!cnn || !cnn->LeeHoja(QStringLiteral("ADDENDA"), &hoja, &error))
      throw FallaLectura{MotivoLibro(error, sNomArchivo)};
    const char* nombres[] = {"FOLIO", "SERIE", "NOMBREADENDA", "NOMBRECAMPO", "VALORCAMPO"};
    int indices[5];
    for (int k = 0; k < 5; ++k) indices[k] = hoja.Columna(QLatin1String(nombres[k]));
    for (size_t i = 0; i < hoja.filas.size(); ++i) {
      auto leido = [&](int k) {
        // Thrown on the first row read, so a sheet with a missing column but no rows passes
        // without a stop.
        if (indices[k] < 0) throw SinColumna(hoja.nombre, QLatin1String(nombres[k]));
        return ValorCelda(hoja.Valor(i, indices[k]));
      };
      const QVariant folio = leido(0);
      if (folio.isNull()) continue;
      const int fila = regadenda.AgregaFila();
      regadenda.Fija(fila, 1, folio);
      const QVariant serie = leido(1), nombre = leido(2), campo = leido(3), valor = leido(4);
      regadenda.Fija(fila, 2, serie.isNull() ? QVariant(QString()) : serie);
      regadenda.Fija(fila, 3, nombre.isNull() ? QVariant(QString()) : nombre);
      // The field name is stored in capitals whatever the sheet holds; the addenda's name and
      // value are kept as read.
      regadenda.Fija(fila, 4, campo.isNull() ? QString() : TextoValorLibro(campo).toUpper());
      regadenda.Fija(fila, 5, valor.isNull() ? QVariant(0) : valor);
      // These are the values as read: an empty cell is null here and is skipped, although the
      // buffer already holds its default.
      const QString largos = ExcesosDeLongitud(QStringLiteral("ADDENDA"), QStringLiteral("ADDENDA"),
                                               {{QStringLiteral("NOMBREADDENDA"), nombre},
                                                {QStringLiteral("NOMCAMPO"), campo},
                                                {QStringLiteral("VALORCAMPO"), valor}});
      if (!largos.isEmpty())
        RechazaFolioSecundario(folio, QStringLiteral(" posición %1 ").arg(i + 1) + largos);
    }
  } catch (const FallaLectura& f) {
    DetieneCarga(QStringLiteral("Ocurrió un error al ingresar la Addenda"), f.motivo, kTituloImportacionNotas);
  }
}

// Common loader of the secondary sheets other than the addenda, driven by the description in h. A
// row with missing or overlong values refuses the document of its folio and the load goes on. An
// unreadable sheet, a missing column or a bad folio throws FallaLectura, which the catch at the
// end turns into a stop.
void ImportacionDatos::CargaHojaSecundaria(const HojaSecundaria& h) {
  TablaVariante& buffer = this->*h.buffer;
  buffer.Redimensiona(0, int(h.columnas.size()));
  Hoja hoja;
  try {
    QString error;
    if (!cnn || !cnn->LeeHoja(QLatin1String(h.hoja), &hoja, &error)) throw FallaLectura{MotivoLibro(error, sNomArchivo)};
    // A sheet without rows leaves its buffer empty and does not stop the load.
    if (hoja.filas.empty()) {
      if (!h.vacia.isEmpty() && !EsPago()) Muestra(h.vacia, h.tituloVacia);
      return;
    }
    std::vector<int> indices;
    // The names are decoded as UTF-8 because one of them, AÑO, is not plain ASCII; read as Latin-1
    // it would not match the heading.
    for (const ColumnaSecundaria& c : h.columnas) indices.push_back(c.hoja ? hoja.Columna(QString::fromUtf8(c.hoja)) : -1);
    const int total = int(hoja.filas.size());
    for (int n = 1; n <= total; ++n) {
      const size_t i = size_t(n - 1);
      auto leido = [&](int k) {
        // A constant column reads as empty and so takes its default in the loop below.
        if (!h.columnas[size_t(k)].hoja) return QVariant();
        if (indices[size_t(k)] < 0) throw SinColumna(hoja.nombre, QString::fromUtf8(h.columnas[size_t(k)].hoja));
        return ValorCelda(hoja.Valor(i, indices[size_t(k)]));
      };
      const QVariant folio = leido(h.columnaFolio - 1);
      // A row without a folio belongs to no document and is left out without a message, even if
      // other cells are filled.
      if (folio.isNull()) continue;
      const int fila = buffer.AgregaFila();
      // Stops the whole load, as in the document sheet, since the row cannot be tied to a
      // document.
      if (h.folioEntero && !Entero32(folio)) throw FolioNoEntero(hoja.nombre, folio, n);
      // Number of missing values in the row; one is enough to refuse its document.
      int faltan = 0;
      for (int k = 0; k < int(h.columnas.size()); ++k) {
        const ColumnaSecundaria& c = h.columnas[size_t(k)];
        const QVariant v = leido(k);
        if (v.isNull()) {
          buffer.Fija(fila, k + 1, c.defecto);
          if (c.requerido) ++faltan;
        } else {
          buffer.Fija(fila, k + 1, Trata(v, c.trato));
        }
      }
      // An exempt tax carries no rate: its empty rate is no missing value.
      if (h.buffer == &ImportacionDatos::REGIMPUESTOS && leido(9).isNull() &&
          TextoValorLibro(leido(8)).trimmed().compare(QLatin1String("Exento"), Qt::CaseInsensitive) == 0) {
        // The loop above counted the empty rate as missing, so one is taken back. Positions 8 and
        // 9 are TIPOFACTOR and TASAOCUOTA counted from 0 in CargarImpuestos, and move if a column
        // is inserted there.
        --faltan;
        // Replaces the default 0 by null, which keeps an exempt tax apart from one with a rate of
        // zero.
        buffer.Fija(fila, 10, QVariant());
      }
      // A payment without the paid document's UUID is complete when it names
      // the document by series and a numeric folio.
      if (h.buffer == &ImportacionDatos::REGPAGOS && leido(17).isNull()) {
        // Positions 17, 18 and 19 are IDDOCUMENTO, SERIEF and FOLIOF in CargarRecepcionPagos. None
        // of them is marked as required there, since either the UUID or the other two will do;
        // this is where a lack is counted.
        const QVariant serieF = leido(18), folioF = leido(19);
        if (serieF.isNull() || folioF.isNull() || !Entero32(folioF)) ++faltan;
      }
      if (faltan > 0) {
        // Needed for the payments, whose folio was not tested when the row was added. For the
        // other sheets the earlier test has already ruled this out.
        if (!Entero32(buffer.Valor(fila, h.columnaFolio))) throw FolioNoEntero(hoja.nombre, folio, n);
        RechazaFolioSecundario(buffer.Valor(fila, h.columnaFolio), h.finLinea);
      }
      // A value longer than the column that stores it refuses its document here,
      // so that it cannot stop the saving of the others.
      if (h.tabla) {
        std::vector<std::pair<QString, QVariant>> destinos;
        for (int k = 0; k < int(h.columnas.size()); ++k)
          if (h.columnas[size_t(k)].destino)
            destinos.emplace_back(QString::fromUtf8(h.columnas[size_t(k)].destino), buffer.Valor(fila, k + 1));
        const QString largos = ExcesosDeLongitud(QLatin1String(h.hoja), QString::fromUtf8(h.tabla), destinos);
        // A row that also lacks values adds a second message here; its folio has been struck
        // already and is not counted again.
        if (!largos.isEmpty())
          RechazaFolioSecundario(buffer.Valor(fila, h.columnaFolio), QStringLiteral(" posición %1 ").arg(n) + largos);
      }
      if (avance && (n % 50 == 0 || n == total)) avance(n, total);
    }
  } catch (const FallaLectura& f) {
    DetieneCarga(h.falla, f.motivo, kTituloImportacionDocumentos);
  }
}

void ImportacionDatos::CargarImpuestos() {
  using T = Trato;
  const QVariant vacio = QString();
  // REGIMPUESTOS has a constant eighth column with no sheet name, so it has one column more than
  // the sheet has names: TIPOFACTOR is its column 9 and TASAOCUOTA its column 10. BASE and IMPORTE
  // may be empty and become 0.
  static const HojaSecundaria h{
      "IMPUESTOS", &ImportacionDatos::REGIMPUESTOS, 1, true,
      QStringLiteral("No Existen registros de Impuestos"), QStringLiteral("YOQFAC"),
      QStringLiteral(" Errores en Impuestos."),
      QStringLiteral("Ocurrió un error al ingresar los Impuestos"),
      {{"FOLIO", T::Leido, {}, false}, {"SERIE", T::Leido, vacio, false}, {"CONTROL", T::Leido, 0, true},
       {"ARTICULO", T::Leido, vacio, false, "ARTICULO"},
       {"RETENCIONOTRASLADO", T::Recortado, vacio, true, "RETENCIONOTRASLADO"},
       {"BASE", T::Leido, 0, false}, {"IMPUESTO", T::Catalogo, vacio, true}, {nullptr, T::Constante, vacio, false},
       {"TIPOFACTOR", T::Leido, vacio, true}, {"TASAOCUOTA", T::Leido, 0, true}, {"IMPORTE", T::Leido, 0, false}},
      "IMPUESTOS"};
  CargaHojaSecundaria(h);
}

void ImportacionDatos::CargarRelacionados() {
  using T = Trato;
  const QVariant vacio = QString();
  // The relation type and the UUID are required. A sheet without rows is accepted in silence, as
  // its two texts for that case are empty.
  static const HojaSecundaria h{
      "COMP_RELACIONADOS", &ImportacionDatos::REGRELACIONADOS, 1, true, {}, {},
      QStringLiteral(" Errores en Comprobantes Relacionados."),
      QStringLiteral("Ocurrió un error al ingresar las partidas de Comprobantes Relacionados"),
      {{"FOLIO", T::Leido, {}, false}, {"SERIE", T::Leido, vacio, false}, {"TIPORELACION", T::Catalogo, vacio, true},
       {"UUID", T::Leido, 0, true, "UUID"}},
      "COMP_RELACIONADOS"};
  CargaHojaSecundaria(h);
}

void ImportacionDatos::CargarRecepcionPagos() {
  using T = Trato;
  const QVariant vacio = QString();
  // The folio is the second column here, and it is not tested when the row is added. With no table
  // named, text lengths are not checked. An empty NUMPARCIALIDAD becomes 1.
  static const HojaSecundaria h{
      "RECEPCION_PAGOS", &ImportacionDatos::REGPAGOS, 2, false, {}, {},
      QStringLiteral(" Errores en Complemento de Recepción de Pagos."),
      QStringLiteral("Ocurrió un error al ingresar las partidas de Complemento de Recepción de Pagos"),
      {{"SERIE", T::Leido, vacio, false},        {"FOLIO", T::Leido, {}, false},
       {"FECHAPAGO", T::Leido, vacio, true},     {"FORMADEPAGOP", T::Catalogo, vacio, true},
       {"MONEDAP", T::Catalogo, vacio, true},    {"TIPOCAMBIOP", T::Leido, 0, false},
       {"MONTO", T::Leido, 0, true},             {"NUMOPERACION", T::Leido, vacio, false},
       {"RFCEMISORCTAORD", T::Leido, vacio, false}, {"NOMBANEXTORD", T::Leido, vacio, false},
       {"CTAORDENANTE", T::Leido, vacio, false}, {"RFCEMISORCTABEN", T::Leido, vacio, false},
       {"CTABENEFICIARIO", T::Leido, vacio, false}, {"TIPOCADPAGO", T::Leido, vacio, false},
       {"CERTPAGO", T::Leido, vacio, false},     {"CADPAGO", T::Leido, vacio, false},
       {"SELLOPAGO", T::Leido, vacio, false},    {"IDDOCUMENTO", T::Leido, vacio, false},
       {"SERIEF", T::Leido, vacio, false},       {"FOLIOF", T::Leido, 0, false},
       {"MONEDADR", T::Catalogo, vacio, true},   {"TIPOCAMBIODR", T::Leido, 0, false},
       {"METODOPAGODR", T::Catalogo, vacio, true}, {"NUMPARCIALIDAD", T::Leido, 1, false},
       {"IMPSALDOANT", T::Leido, 0, false},      {"IMPPAGADO", T::Leido, 0, false},
       {"IMPSALDOINSOLUTO", T::Leido, 0, false}}};
  CargaHojaSecundaria(h);
}

void ImportacionDatos::CargarInformacionGlobal() {
  using T = Trato;
  const QVariant vacio = QString();
  // The folio is the third column. Period, months and year are required, and the year is the one
  // text measured against its database column.
  static const HojaSecundaria h{
      "INFORMACIONGLOBAL", &ImportacionDatos::REGINFOGLOBAL, 3, true,
      QStringLiteral("No Existen registros de Información Global"), QStringLiteral("TRAMELOX"),
      QStringLiteral(" Errores en Información Global."),
      QStringLiteral("Ocurrió un error al ingresar la Información Global"),
      {{"SUCURSAL", T::Leido, 0, false}, {"SERIE", T::Leido, vacio, false}, {"FOLIO", T::Leido, {}, false},
       {"PERIODICIDAD", T::Leido, 0, true}, {"MESES", T::Leido, vacio, true}, {"AÑO", T::Leido, vacio, true, "AÑO"}},
      "INFORMACIONGLOBAL"};
  CargaHojaSecundaria(h);
}

// Returns true when the series is not valid, after showing its box, so Generar leaves on true. It
// needs an open database connection, which it uses without a test.
bool ImportacionDatos::ValidaCampoDocumento() {
  // Cleared first, so that a failed check does not leave the series of an earlier run in place.
  sSerieValida.clear();
  const QString tipo = sDocumento == QLatin1String("NOTACREDITO") ? QStringLiteral("NotasCred") : QStringLiteral("Facturas");
  const auto serie = AlmacenImportacion(*s_.oConexion).SerieValida(sSucursal.trimmed(), tipo, sSerie.trimmed());
  if (!serie) {
    s_.mensajes->Muestra(QStringLiteral("No hay Información en Foliación con esta Serie para poder Timbrar."),
                         kTituloAplicacion, Icono::Ninguno);
    return true;
  }
  // Kept for ValidaVigenciaCertificado, which Generar calls next with this value.
  sSerieValida = *serie;
  return false;
}

// Series "A " and folio 12 taken from station CAJA1 and stamped give "Documento A12: lo había
// tomado la estación CAJA1 y su emisión se interrumpió; esta importación lo terminó y quedó
// timbrado." Without a station the text says "otra emisión".
QString TextoRetomado(const QString& serie, int folio, const QString& estacion, bool timbrado) {
  return QStringLiteral("Documento %1%2: lo había tomado %3 y su emisión se interrumpió; %4")
      .arg(serie.trimmed())
      .arg(folio)
      .arg(estacion.isEmpty() ? QStringLiteral("otra emisión") : QStringLiteral("la estación ") + estacion,
           timbrado ? QStringLiteral("esta importación lo terminó y quedó timbrado.")
                    : QStringLiteral("esta importación lo retomó y sigue sin timbrar (vea su error)."));
}

// Puts the counters, Mensaje and the table names back to their start. opi is not among them, and
// totalfolios is reset by CargarDatos.
void ImportacionDatos::IniciaCorrida() {
  totalduplicados = totalmalregistrados = totalregistrados = totalregistros = 0;
  totalfilas = totalfilasimportadas = totalotraestacion = totalretomados = 0;
  Mensaje.clear();
  sTablaDocumento.clear();
  sTablaDetalle.clear();
}

// Returns false when the run is refused before the workbook is opened, by a missing choice, the
// series or the certificate. True says that the load was attempted, not that documents were saved:
// a load that was stopped also returns true.
bool ImportacionDatos::Generar() {
  IniciaCorrida();

  const bool tipoValido = sDocumento == QLatin1String("FACTURA") || sDocumento == QLatin1String("NOTACREDITO");
  // The conditions are listed in the order they are reported; the loop shows the first that fails
  // and leaves, so the user gets one box at a time.
  const std::pair<bool, QString> rechazos[] = {
      {sNomArchivo.isEmpty(), QStringLiteral("Se debe especificar el nombre del Archivo")},
      {!tipoValido, QStringLiteral("Se debe especificar el nombre de la Hoja en Excel")},
      {sSucursal.isEmpty(), QStringLiteral("Se debe especificar el número de Sucursal")},
  };
  for (const auto& [falla, texto] : rechazos)
    if (falla) {
      Muestra(texto, kTituloImportacionDatos);
      return false;
    }
  // The check above let through just two kinds, so the other branch is NOTACREDITO.
  if (sDocumento == QLatin1String("FACTURA")) {
    sTablaDocumento = QStringLiteral("FACTURAS");
    sTablaDetalle = QStringLiteral("DETFAC");
  } else {
    sTablaDocumento = QStringLiteral("NOTASCRED");
    sTablaDetalle = QStringLiteral("DETNCRED");
  }
  // Both checks answer true to refuse. The series has to come first, because it sets the
  // sSerieValida that the certificate check uses.
  if (ValidaCampoDocumento()) return false;
  if (ValidaVigenciaCertificado(s_, sSerieValida)) return false;

  // CargarLibro leaves opi alone when the file is missing or has no document sheet; without this
  // line a 1 from an earlier run would start the generation on old buffers.
  opi = 0;
  CargarLibro();
  const auto linea = [](const QString& texto, qint32 n) { return texto + QString::number(n); };
  QString resumen = linea(QStringLiteral("Total Documentos: "), totalregistros) + QLatin1Char('\n') +
                    linea(QStringLiteral("Total Documentos Duplicados: "), totalduplicados);
  if (opi == 1) {
    // Without the generation step in the build nothing is issued, and the
    // summary says so instead of reporting a clean run.
    if (generaDocumentos) generaDocumentos(*this);
    else Mensaje += TextoModuloNoDisponible(QStringLiteral("Generación de documentos importados")) + QLatin1Char('\n');
    sNomArchivo.clear();
    // Must come after the generation, which adds its own entries to Mensaje.
    if (Mensaje.isEmpty()) Mensaje = QStringLiteral("No se encontraron errores \n");
    // Every row of the sheet is accounted for: a row of a saved document, of a
    // refused one (its reason is in the message), or not saved when the run stopped.
    qint32 rehusadas = 0;
    // Counts the buffer rows whose folio is not in REGFOLIOS, so it relies on a refused folio
    // being taken off that list and on an accepted one staying there until this point.
    for (int r = 1; r <= REGEXCEL.Filas(); ++r)
      if (REGFOLIOS.Busca(1, Entero32(REGEXCEL.Valor(r, 2)).value_or(0)) == 0) ++rehusadas;
    // The rest of the rows: with 10 in the sheet, 6 imported and 3 refused, 1 was not saved. Its
    // summary line, like those for documents taken over or left to another station, appears when
    // the number is above zero.
    const qint32 sinGuardar = totalfilas - totalfilasimportadas - rehusadas;
    resumen += QLatin1Char('\n') + linea(QStringLiteral("Total Documentos Erróneos:"), totalmalregistrados) +
               QLatin1Char('\n') + linea(QStringLiteral("Total Documentos Registrados: "), totalregistrados) +
               QLatin1Char('\n') + linea(QStringLiteral("Total Filas: "), totalfilas) + QLatin1Char('\n') +
               linea(QStringLiteral("Filas Importadas: "), totalfilasimportadas) + QLatin1Char('\n') +
               linea(QStringLiteral("Filas Rehusadas: "), rehusadas) +
               (sinGuardar > 0 ? QLatin1Char('\n') + linea(QStringLiteral("Filas sin Guardar: "), sinGuardar) : QString()) +
               (totalretomados > 0
                    ? QLatin1Char('\n') + linea(QStringLiteral("Documentos retomados de una emisión interrumpida: "),
                                                 totalretomados)
                    : QString()) +
               (totalotraestacion > 0
                    ? QLatin1Char('\n') + linea(QStringLiteral("Documentos de otra estación: "), totalotraestacion)
                    : QString()) +
               QStringLiteral("\nMensaje de error:\n") + Mensaje;
  }
  // A workbook that stopped the load has told why in its one box: no summary of nothing.
  if (!detenida_) Muestra(resumen, kTituloResumenImportacion);
  // The path is spent with the run, also after a stopped load: Generar refuses to start again
  // until a file has been chosen.
  sNomArchivo.clear();
  return true;
}
