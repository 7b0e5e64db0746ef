#include "importacion/GeneraDocumentosImportados.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/EscrituraConFolio.h"
#include "capture/emision/PacConfigurado.h"
#include "capture/partidas/AlmacenPartidas.h"
#include "catalogs/CatalogosSat.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"
#include "importacion/AlmacenImportacion.h"
#include "importacion/ImportacionDatos.h"
#include "importacion/ValidacionesImportacion.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "importacion/CeldasImportacion.h"
#include "platform/workbook/TablasLibro.h"
#include "shell/ImporteLetra.h"
#include "shell/LimpiezaTexto.h"
#include "cfdi/HoraExpedicion.h"

namespace {

// Tries of one document when another workstation takes its folio first.
constexpr int kIntentosFolio = 5;
const QChar kSaltoMensaje(13);

using celdas_importacion::Numero;
using celdas_importacion::Texto;

using celdas_importacion::Folio;

// A customs date as the pattern YYYY-MM-DD: a date cell, or a text in the
// template's day/month/year form or already in ISO form.
QString FechaPedimento(const QVariant& v) {
  QDate f;
  if (v.typeId() == QMetaType::QDate) f = v.toDate();
  else if (v.typeId() == QMetaType::QDateTime) f = v.toDateTime().date();
  else {
    const QString t = Texto(v).trimmed();
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "d/M/yy"}) {
      f = QDate::fromString(t, QString::fromLatin1(formato));
      if (f.isValid()) break;
    }
    if (f.isValid() && f.year() < 1950) f = f.addYears(100);
    if (!f.isValid()) return t;
  }
  return f.toString(QStringLiteral("yyyy-MM-dd"));
}

// The stored key of a SAT catalog value; the cell itself when the catalog has
// no such row (the checks have refused those documents before).
QString ClaveSat(Conexion& c, const QVariant& v, int indice) {
  const QString clave = ObtenerClaveCatalogo(c, Texto(v).trimmed(), indice);
  return clave.isEmpty() ? Texto(v).trimmed() : clave;
}

// A tax row as the program's own rows hold it: "Traslado" or "Retencion" (the
// sheet may say "TRASLADO"), and the tax factor as its catalog key ("Tasa"), so
// the CFDI carries the row with the SAT's spelling.
QString TipoImpuesto(const QVariant& v) {
  const QString tipo = Texto(v).trimmed().toUpper();
  if (tipo == QLatin1String("TRASLADO")) return QStringLiteral("Traslado");
  if (tipo == QLatin1String("RETENCION")) return QStringLiteral("Retencion");
  return Texto(v).trimmed();
}
QString TipoFactor(Conexion& c, const QVariant& v) {
  const QString factor = Texto(v).trimmed();
  return AlmacenImportacion(c).BuscaClave("CAT_TIPOFACTOR", "C_TIPOFACTOR", {"C_TIPOFACTOR"}, factor).value_or(factor);
}

struct Documento {
  qint32 folioLibro = 0;
  QString serieLibro;
  std::vector<int> filas;
};

class Generacion {
public:
  Generacion(Sesion& s, ImportacionDatos& d)
      : s_(s), d_(d), c_(*s.oConexion),
        tabla_(d.sTablaDocumento == QLatin1String("NOTASCRED") ? QStringLiteral("NOTASCRED") : QStringLiteral("FACTURAS")),
        detalle_(tabla_ == QLatin1String("NOTASCRED") ? QStringLiteral("DETNCRED") : QStringLiteral("DETFAC")) {}

  // True when at least one document passed the checks and all were saved.
  bool Corre();

private:
  void Rechaza(qint32 folio, bool mala);
  void Revisa();
  std::vector<Documento> Documentos() const;
  void Prepara(const Documento& doc);
  void AjustaDescuento(const Documento& doc);
  enum class Guardado { Si, Rehusado, Detenido };
  Guardado Guarda(const Documento& doc);
  void Escribe(const Documento& doc, qint32 folio, bool* encabezadoHecho);
  void EscribeEncabezado(int r, qint32 folio, const QDateTime& ahora);
  void EscribeSecundarias(const Documento& doc, qint32 folio);

  Sesion& s_;
  ImportacionDatos& d_;
  Conexion& c_;
  const QString tabla_, detalle_;
  QString serie_;
  int contadorAddenda_ = 0;
  QSet<QString> conSecundarias_;
};

void Generacion::Rechaza(qint32 folio, bool mala) {
  if (d_.totalfolios <= 0) return;
  const int fila = d_.REGFOLIOS.Busca(1, folio);
  if (fila == 0) return;
  d_.REGFOLIOS.BorraFila(fila);
  --d_.totalfolios;
  if (mala) ++d_.totalmalregistrados;
}

void Generacion::Revisa() {
  const int filas = d_.REGEXCEL.Filas();
  const QString duplicado =
      QStringLiteral("SELECT 1 FROM %1 WHERE SERIEANTERIOR = ? AND FOLIOANTERIOR = ? LIMIT 1").arg(tabla_);
  qint32 anterior = -1;
  for (int r = 1; r <= filas; ++r) {
    const qint32 folio = Folio(d_.REGEXCEL.Valor(r, 2));
    const QString numero = QString::number(folio);
    if (c_.Escalar(duplicado, {Texto(d_.REGEXCEL.Valor(r, 3)).trimmed(), folio}).isValid()) {
      if (folio != anterior) {
        ++d_.totalduplicados;
        d_.Mensaje += QStringLiteral("FOLIO ") + numero + QStringLiteral(" importado antes, no se importa de nuevo ") +
                      kSaltoMensaje;
      }
      Rechaza(folio, false);
    }
    const QString catalogos = ValidaCatalogosDocumento(c_, d_.REGEXCEL, r);
    if (!catalogos.isEmpty()) {
      d_.Mensaje += QStringLiteral("FOLIO ") + numero + QLatin1Char(' ') + catalogos + QLatin1Char(' ') + kSaltoMensaje;
      Rechaza(folio, true);
    }
    const QString rfc = Texto(d_.REGEXCEL.Valor(r, 12));
    const QString rfcValido = VALIDARFC(rfc);
    if (rfcValido.size() > 13) {
      d_.Mensaje += QStringLiteral("folio ") + numero + QLatin1Char(' ') + rfcValido + QLatin1Char(' ') + rfc + kSaltoMensaje;
      Rechaza(folio, true);
    } else {
      d_.REGEXCEL.Fija(r, 12, rfcValido);
    }
    anterior = folio;
  }

  struct Secundaria {
    const QString& hoja;
    TablaVariante& buffer;
    int columnaFolio;
    std::function<QString(int)> revisa;
  };
  const Secundaria secundarias[] = {
      {d_.sHojaInformacionGlobal, d_.REGINFOGLOBAL, 3,
       [this](int r) { return ValidaInformacionGlobal(c_, d_.REGINFOGLOBAL, r); }},
      {d_.sHojaImpuestos, d_.REGIMPUESTOS, 1, [this](int r) { return ValidaImpuestoImportado(c_, d_.REGIMPUESTOS, r); }},
      {d_.sHojaRelacionados, d_.REGRELACIONADOS, 1,
       [this](int r) { return ValidaTipoRelacion(c_, d_.REGRELACIONADOS, r); }},
      {d_.sHojaPagos, d_.REGPAGOS, 2, [this](int r) { return ValidaPagoImportado(c_, d_.REGPAGOS, r); }},
  };
  for (const Secundaria& h : secundarias) {
    if (h.hoja != QLatin1String("SI")) continue;
    const int n = h.buffer.Filas();
    for (int r = 1; r <= n; ++r) {
      const QString texto = h.revisa(r);
      if (texto.trimmed().isEmpty()) continue;
      const qint32 folio = Folio(h.buffer.Valor(r, h.columnaFolio));
      d_.Mensaje += QStringLiteral("FOLIO ") + QString::number(folio) + QLatin1Char(' ') + texto + QLatin1Char(' ') +
                    kSaltoMensaje;
      Rechaza(folio, true);
    }
  }
}

// The documents still to be saved: runs of consecutive rows with one folio.
std::vector<Documento> Generacion::Documentos() const {
  std::vector<Documento> docs;
  qint32 anterior = -1;
  const int filas = d_.REGEXCEL.Filas();
  for (int r = 1; r <= filas; ++r) {
    const qint32 folio = Folio(d_.REGEXCEL.Valor(r, 2));
    const bool primera = folio != anterior;
    anterior = folio;
    if (d_.REGFOLIOS.Busca(1, folio) == 0) continue;
    if (primera || docs.empty())
      docs.push_back({folio, Texto(d_.REGEXCEL.Valor(r, 3)).trimmed(), {}});
    docs.back().filas.push_back(r);
  }
  return docs;
}

// The stored forms of the document's texts and its amount in words, written
// back into the buffer before the rows are written.
void Generacion::Prepara(const Documento& doc) {
  TablaVariante& b = d_.REGEXCEL;
  const int primera = doc.filas.front();
  for (int col : {5, 6, 12, 16, 18, 19}) b.Fija(primera, col, importacion::CONVERTIRMAY(Texto(b.Valor(primera, col))));
  AjustaDescuento(doc);
  // The amount in words is that of the total stamped, whatever the cell says;
  // the cell's words stand only for a currency without words.
  const QString moneda = ObtenerClaveCatalogo(c_, Texto(b.Valor(primera, 21)), kCatMoneda).trimmed().toUpper();
  static const QHash<QString, QString> palabras{
      {QStringLiteral("MXN"), QStringLiteral("PESOS")},
      {QStringLiteral("USD"), QStringLiteral("DOLARES")},
      {QStringLiteral("EUR"), QStringLiteral("EUROS")}};
  if (palabras.contains(moneda))
    b.Fija(primera, 46, ConvierteImporteALetra(Decimal::DeVariant(b.Valor(primera, 26)), palabras.value(moneda)));
  for (int r : doc.filas) {
    for (int col : {28, 29, 38}) b.Fija(r, col, importacion::CONVERTIRMAY(Texto(b.Valor(r, col))));
    for (int col : {31, 28, 29, 38, 31, 36, 38}) b.Fija(r, col, LimpiaTexto(Texto(b.Valor(r, col))));
    b.Fija(r, 37, FechaPedimento(b.Valor(r, 37)));
  }
}

// A CFDI 4.0's discount is the sum of its concepts' discounts as the CFDI
// writes them, each at the decimals of its written amount (12.345 on a line
// of 100.00 is 12.35). A header DESCUENTO that is the lines' unrounded sum
// rounded once (24.69 for two such lines) becomes the written sum and its TOTAL
// moves by the same, before the amount in words is taken from it. Any other
// header discount is the workbook's own, kept for the SAT's rule to judge.
void Generacion::AjustaDescuento(const Documento& doc) {
  TablaVariante& b = d_.REGEXCEL;
  const int primera = doc.filas.front();
  if (Texto(b.Valor(primera, 69)).trimmed() != QLatin1String("4.0")) return;
  const QString moneda = ObtenerClaveCatalogo(c_, Texto(b.Valor(primera, 21)), kCatMoneda).trimmed();
  const int decimales = AlmacenPartidas(c_, s_.sUsuario).DecimalesMoneda(moneda).value_or(-1);
  auto importe = [&](int r, int col) { return celdas_importacion::Importe(b.Valor(r, col)).value_or(Decimal()); };
  Decimal descuentos, sinRedondear;
  bool conDescuento = false;
  QVariant partidaAnterior;
  for (int r : doc.filas) {
    // Rows that repeat a line's PARTIDA add customs entries to it, not a line.
    const QVariant partida = Numero(b.Valor(r, 27));
    if (r != primera && partida == partidaAnterior) continue;
    partidaAnterior = partida;
    const Decimal descuento = importe(r, 34);
    if (descuento <= Decimal(0)) continue;
    conDescuento = true;
    sinRedondear += descuento;
    descuentos += DescuentoConcepto(importe(r, 30), importe(r, 32), importe(r, 35), descuento, decimales);
  }
  if (!conDescuento || decimales < 0) return;
  descuentos = descuentos.Redondea(decimales);
  const Decimal dado = importe(primera, 25);
  if (descuentos == dado || dado != sinRedondear.Redondea(decimales)) return;
  b.Fija(primera, 25, QVariant::fromValue(descuentos));
  b.Fija(primera, 26, QVariant::fromValue(importe(primera, 26) - (descuentos - dado)));
}

void Generacion::EscribeEncabezado(int r, qint32 folio, const QDateTime& ahora) {
  const TablaVariante& b = d_.REGEXCEL;
  auto t = [&](int col) { return QVariant(Texto(b.Valor(r, col))); };
  auto n = [&](int col) { return Numero(b.Valor(r, col)); };
  auto clave = [&](int col, int indice) { return QVariant(ObtenerClaveCatalogo(c_, Texto(b.Valor(r, col)), indice)); };
  // Pesos and the no-currency key are sealed without TipoCambio: their rate is 1
  // whatever the cell says, and 1 is what the header keeps.
  const QString moneda = clave(21, kCatMoneda).toString().trimmed();
  const bool sinTipoCambio = moneda == QLatin1String("MXN") || moneda == QLatin1String("XXX");
  const std::pair<const char*, QVariant> valores[] = {
      {"FOLIO", folio},
      {"SERIE", serie_},
      {"CLIENTE", t(4)},
      {"NOMBRE", t(5)},
      {"DIRECCION", t(6)},
      {"COLONIA", t(7)},
      {"CIUDAD", t(8)},
      {"ESTADO", t(9)},
      {"DELEGACION", t(10)},
      {"CP", t(11)},
      {"RFC", importacion::CONVERTIRMAY(Texto(b.Valor(r, 12)))},
      {"PAIS", clave(13, kCatPais)},
      {"PLAZO", n(14)},
      {"VENDEDOR", n(15)},
      {"NOMVENDEDOR", t(16)},
      {"CORREO", t(17)},
      {"OBSERVACIONES", t(18)},
      {"INGRESOPOR", t(19)},
      {"PORCENTAJEIVA", n(20)},
      {"MONEDA", moneda},
      {"TIPOCAMBIO", sinTipoCambio ? QVariant(1) : n(22)},
      {"SUBTOTAL", n(23)},
      {"TOTALIMPUESTO", n(24)},
      {"DESCUENTO", n(25)},
      {"TOTAL", n(26)},
      {"QUE", QStringLiteral("A")},
      {"QUIEN", s_.sUsuario},
      {"CUANDO", ahora},
      {"DONDE", s_.sNombrePC},
      {"FECHA", HoraDeExpedicion(c_, Texto(b.Valor(r, 49)), ahora)},
      {"CANCELADA", 0},
      {"SERIEANTERIOR", t(3)},
      {"FOLIOANTERIOR", n(2)},
      {"SUCURSAL", t(1)},
      {"GENFACTURA", QStringLiteral("S")},
      {"IMPORTADO", 1},
      {"GARANTIA", d_.PGARANTIA},
      {"SERVICIO", d_.PSERVICIO},
      {"PROMOCION", d_.PPROMOCION},
      {"CUPON", d_.PCUPON},
      {"PAGARE", d_.PPAGARE},
      {"IMPUESTOPARTIDA", int(d_.PDESGLOCE)},
      {"DESGLOCE", int(d_.pdesgloza)},
      {"DESCRIPDESCUENTO", t(39)},
      {"RETIVA", QVariant::fromValue(Decimal::DeVariant(n(43)) + Decimal::DeVariant(n(45)))},
      {"RETISR", n(40)},
      {"IEPS", n(41)},
      {"RETENCION1", n(43)},
      {"RETENCION2", n(45)},
      {"DESCRIPRET1", t(42)},
      {"DESCRIPRET2", t(44)},
      {"LETRA", t(46)},
      {"METODOPAGO", clave(48, kCatMetodoPago)},
      {"LUGAREXPEDICION", t(49)},
      {"REGIMEN", clave(50, kCatRegimenFiscal)},
      {"NUMCTAPAG", t(51)},
      {"ADDENDA", t(52)},
      {"COMPLEMENTO", t(53)},
      {"FORMAPAGO", clave(54, kCatFormaPago)},
      {"TIPODECOMPROBANTE", clave(55, kCatTipoComprobante)},
      {"CONFIRMACION", t(56)},
      {"COMP_RELACIONADOS", n(57)},
      {"RESIDENCIAFISCAL", t(58)},
      {"NUMREGIDTRIB", t(59)},
      {"USOCFDI", clave(60, kCatUsoCFDI)},
      {"TOTALIMPUESTOSTRASLADADOS", n(61)},
      {"TOTALIMPUESTOSRETENIDOS", n(62)},
      {"VERSIONCFDI", t(69)},
      {"REGIMENFISCALRECEPTOR", clave(70, kCatRegimenFiscal)},
      {"EXPORTACION", t(71)},
  };
  QStringList columnas;
  QVariantList lista;
  for (const auto& [columna, valor] : valores) {
    columnas << QString::fromLatin1(columna);
    lista << valor;
  }
  c_.Inserta(tabla_, columnas, lista);
}

void Generacion::Escribe(const Documento& doc, qint32 folio, bool* encabezadoHecho) {
  const TablaVariante& b = d_.REGEXCEL;
  const QDateTime ahora = c_.Ahora();
  EscribeEncabezado(doc.filas.front(), folio, ahora);
  *encabezadoHecho = true;

  int linea = 0;
  QVariant partidaAnterior;
  for (int r : doc.filas) {
    auto t = [&](int col) { return QVariant(Texto(b.Valor(r, col))); };
    auto n = [&](int col) { return Numero(b.Valor(r, col)); };
    const QVariant partida = n(27);
    if (r == doc.filas.front() || partida != partidaAnterior) {
      ++linea;
      c_.Inserta(detalle_,
                 {"FOLIO", "SERIE", "PARTIDA", "ARTICULO", "DESCRIPCION", "CANTIDAD", "UNIDAD", "PRECIO", "IMPUESTO",
                  "DESCUENTOART", "IMPORTE", "QUE", "QUIEN", "CUANDO", "DONDE", "CLAVEPRODSERV", "CLAVEUNIDAD",
                  "CLAVEPREDIAL", "CONTROL", "OBJETOIMP"},
                 {folio, serie_, linea, t(28), t(29), n(30), t(31), n(32), n(33), n(34), n(35), QStringLiteral("A"),
                  s_.sUsuario, ahora, s_.sNombrePC, ObtenerClaveCatalogo(c_, Texto(b.Valor(r, 63)), kCatClaveProdServ),
                  ObtenerClaveCatalogo(c_, Texto(b.Valor(r, 64)), kCatClaveUnidad), t(65), n(66), t(72)});
    }
    partidaAnterior = partida;
    if (Texto(b.Valor(r, 68)).trimmed().size() == 21)
      c_.Inserta(QStringLiteral("DATOSADUANALES"),
                 {"SERIE", "FOLIO", "ARTICULO", "NOPEDIMENTO", "FECHAPEDIMENTO", "ADUANA", "PATENTE", "CONTROL", "PARTIDA",
                  "NOPEDIMENTOCONCATENADO"},
                 {serie_, folio, t(28), t(36), t(37), t(38), t(67), n(66), 0, t(68)});
  }
  EscribeSecundarias(doc, folio);
}

// The secondary rows of the workbook's document go with the first saved run of
// its rows; a document the sheet splits in two gets them once.
void Generacion::EscribeSecundarias(const Documento& doc, qint32 folio) {
  const QString llave = doc.serieLibro + QLatin1Char('\x1f') + QString::number(doc.folioLibro);
  if (conSecundarias_.contains(llave)) return;
  auto delDocumento = [&](const TablaVariante& b, int r, int colFolio, int colSerie) {
    return Folio(b.Valor(r, colFolio)) == doc.folioLibro && Texto(b.Valor(r, colSerie)).trimmed() == doc.serieLibro;
  };
  auto t = [](const TablaVariante& b, int r, int col) { return QVariant(Texto(b.Valor(r, col))); };

  if (d_.sHojaAddenda == QLatin1String("SI"))
    for (int r = 1; r <= d_.regadenda.Filas(); ++r)
      if (delDocumento(d_.regadenda, r, 1, 2))
        c_.Inserta(QStringLiteral("ADDENDA"), {"FOLIO", "SERIE", "PARTIDA", "NOMBREADDENDA", "NOMCAMPO", "VALORCAMPO"},
                   {folio, serie_, ++contadorAddenda_, t(d_.regadenda, r, 3), t(d_.regadenda, r, 4), t(d_.regadenda, r, 5)});

  // Each line's tax rows are numbered 1, 2, ... in sheet order, so they read
  // back in that order.
  if (d_.sHojaImpuestos == QLatin1String("SI")) {
    std::map<qlonglong, int> partidas;
    const TablaVariante& b = d_.REGIMPUESTOS;
    for (int r = 1; r <= b.Filas(); ++r)
      if (delDocumento(b, r, 1, 2)) {
        const QVariant control = Numero(b.Valor(r, 3));
        const QString factor = TipoFactor(c_, b.Valor(r, 9));
        // An exempt tax has neither rate nor amount.
        const bool exento = factor.trimmed().compare(QLatin1String("Exento"), Qt::CaseInsensitive) == 0;
        c_.Inserta(QStringLiteral("IMPUESTOS"),
                   {"FOLIO", "SERIE", "CONTROL", "PARTIDA", "ARTICULO", "RETENCIONOTRASLADO", "BASE", "IMPUESTO",
                    "DESCRIPCIONIMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "IMPORTE"},
                   {folio, serie_, control, ++partidas[control.toLongLong()], t(b, r, 4), TipoImpuesto(b.Valor(r, 5)),
                    celdas_importacion::ValorImporte(b.Valor(r, 6)),
                    ObtenerClaveCatalogo(c_, Texto(b.Valor(r, 7)), kCatImpuesto), t(b, r, 8), factor,
                    exento ? QVariant() : celdas_importacion::ValorImporte(b.Valor(r, 10)),
                    exento ? QVariant() : celdas_importacion::ValorImporte(b.Valor(r, 11))});
      }
  }

  if (d_.sHojaInformacionGlobal == QLatin1String("SI")) {
    const TablaVariante& b = d_.REGINFOGLOBAL;
    for (int r = 1; r <= b.Filas(); ++r)
      if (delDocumento(b, r, 3, 2))
        c_.Inserta(QStringLiteral("INFORMACIONGLOBAL"),
                   {"SUCURSAL", "SERIE", "FOLIO", "PERIODICIDAD", "MESES", QStringLiteral("AÑO"), "QUE", "QUIEN", "CUANDO",
                    "DONDE"},
                   {t(b, r, 1), serie_, folio, ClaveSat(c_, b.Valor(r, 4), kCatPeriodicidad),
                    ClaveSat(c_, b.Valor(r, 5), kCatMeses), t(b, r, 6), QStringLiteral("A"), s_.sUsuario, c_.Ahora(),
                    s_.sNombrePC});
  }

  if (d_.sHojaRelacionados == QLatin1String("SI")) {
    const TablaVariante& b = d_.REGRELACIONADOS;
    for (int r = 1; r <= b.Filas(); ++r)
      if (delDocumento(b, r, 1, 2)) {
        c_.Ejecuta(QStringLiteral("UPDATE %1 SET COMP_RELACIONADOS = 1 WHERE SERIE = ? AND FOLIO = ?").arg(tabla_),
                   {serie_, folio});
        c_.Inserta(QStringLiteral("COMP_RELACIONADOS"), {"FOLIO", "SERIE", "TIPORELACION", "UUID"},
                   {folio, serie_, ClaveSat(c_, b.Valor(r, 3), kCatTipoRelacion), t(b, r, 4)});
      }
  }
  conSecundarias_.insert(llave);
}

// One document in one transaction under the series' next folio, drawn under the
// series' lock as the capture forms draw it; when a writer that takes no such
// lock stored that folio first, the write is undone and tried again.
Generacion::Guardado Generacion::Guarda(const Documento& doc) {
  const QSet<QString> secundariasAntes = conSecundarias_;
  const int addendaAntes = contadorAddenda_;
  auto noSeGuardo = [&](const QString& motivo) {
    s_.mensajes->Muestra(QStringLiteral("No se pudo guardar el documento %1-%2 del libro; no se guardó nada de él "
                                        "y la importación se detuvo en ese documento.\n%3")
                             .arg(doc.serieLibro, QString::number(doc.folioLibro), motivo),
                         kTituloImportacionDatos, Icono::Critico);
    return Guardado::Detenido;
  };
  try {
    Prepara(doc);
  } catch (const ErrorBD& e) {
    conSecundarias_ = secundariasAntes;
    contadorAddenda_ = addendaAntes;
    return noSeGuardo(e.texto);
  }
  EscrituraConFolio escritura;
  escritura.intentos = kIntentosFolio;
  escritura.reserva = [&] { return AlmacenEmision::ReservaFolio(c_, tabla_, serie_); };
  escritura.existe = [&](int folio) { return AlmacenEmision::ExisteDocumento(c_, tabla_, serie_, folio); };
  escritura.escribe = [&](int folio, bool* encabezadoHecho) {
    // What an undone attempt marked is not this document's.
    conSecundarias_ = secundariasAntes;
    contadorAddenda_ = addendaAntes;
    Escribe(doc, folio, encabezadoHecho);
    // A document the SAT schemas refuse is not kept: its rows go back with the
    // transaction and its folio stays for the next document.
    return RevisaEsquemasAntesDeConfirmar(s_, serie_, folio);
  };
  const FolioEscrito escrito = EscribeConFolio(c_, escritura);
  if (escrito.Guardado()) return Guardado::Si;
  conSecundarias_ = secundariasAntes;
  contadorAddenda_ = addendaAntes;
  if (escrito.error) return noSeGuardo(escrito.error->texto);
  d_.Mensaje += QStringLiteral("FOLIO ") + QString::number(doc.folioLibro) + QLatin1Char(' ') + escrito.rechazo +
                QLatin1Char(' ') + kSaltoMensaje;
  Rechaza(doc.folioLibro, true);
  return Guardado::Rehusado;
}

bool Generacion::Corre() {
  d_.totalregistrados = 0;
  try {
    serie_ = d_.sSerieValida.trimmed();
    if (serie_.isEmpty()) {
      const QString tipo = tabla_ == QLatin1String("NOTASCRED") ? QStringLiteral("NotasCred") : QStringLiteral("Facturas");
      serie_ = AlmacenImportacion(c_).SerieValida(d_.sSucursal.trimmed(), tipo, d_.sSerie.trimmed()).value_or(QString()).trimmed();
    }
    Revisa();
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("No se pudieron revisar los documentos del libro; no se guardó ninguno.\n") + e.texto,
                         kTituloImportacionDatos, Icono::Critico);
    return false;
  }
  if (d_.totalfolios < 1) return false;

  const std::vector<Documento> docs = Documentos();
  int hechos = 0;
  for (const Documento& doc : docs) {
    const Guardado g = Guarda(doc);
    if (g == Guardado::Detenido) return false;
    if (g == Guardado::Si) {
      ++d_.totalregistrados;
      d_.totalfilasimportadas += qint32(doc.filas.size());
    }
    if (d_.avance) d_.avance(++hechos, int(docs.size()));
  }
  return true;
}

}  // namespace

void GeneraDocumentosImportados(Sesion& sesion, ImportacionDatos& datos) {
  // No folio is spent on documents that no PAC can stamp.
  if (!datos.emiteDocumento && !datos.ganchosEmision.timbra && RechazaSinPac(sesion)) return;
  Generacion g(sesion, datos);
  if (g.Corre()) EmiteDocumentosImportados(sesion, datos);
}

void EmiteDocumentosImportados(Sesion& sesion, ImportacionDatos& datos) {
  Conexion& c = *sesion.oConexion;
  const bool notas = datos.sTablaDocumento == QLatin1String("NOTASCRED");
  const QString encabezado = notas ? QStringLiteral("NOTASCRED") : QStringLiteral("FACTURAS");
  const QString detalle = notas ? QStringLiteral("DETNCRED") : QStringLiteral("DETFAC");
  std::vector<std::pair<QString, int>> pendientes;
  std::optional<AlmacenEmision::CorridaEmision> corrida;
  try {
    pendientes = AlmacenEmision::PendientesDeEmision(c, encabezado, QStringLiteral("H.IMPORTADO = 1"));
    corrida.emplace(c, sesion.sNombrePC);
  } catch (const ErrorBD& e) {
    sesion.mensajes->Muestra(QStringLiteral("No se pudieron leer los documentos por timbrar.\n") + e.texto,
                             kTituloAplicacion, Icono::Critico);
    return;
  }
  // The import issues: the pipeline runs in its issue mode, never as a preview.
  const int opcionAnterior = sesion.iOpcionCaptura;
  sesion.iOpcionCaptura = 1;
  int hechos = 0;
  for (const auto& [serie, folio] : pendientes) {
    const QString clave = QStringLiteral(" Serie:") + serie + QStringLiteral(" Folio:") + QString::number(folio);
    AlmacenEmision::Reclamo reclamo;
    bool timbrado = false;
    QString error;
    try {
      // A document is issued by the one run that claims it: another run still
      // working (or a cancellation meanwhile) leaves it alone here; a claim whose
      // run is gone is taken over, and its stamp, when the PAC gave one, is
      // recovered as "Documentos" recovers it.
      reclamo = AlmacenEmision::ReclamaEmision(*corrida, encabezado, serie, folio);
      if (reclamo.Propio() && datos.emiteDocumento) {
        timbrado = datos.emiteDocumento(serie, folio, error);
      } else if (reclamo.Propio()) {
        const ResultadoEmision r = EmiteDocumento(sesion, encabezado, detalle, serie, folio, datos.bAddendaPdf,
                                                  datos.ganchosEmision);
        timbrado = r.timbrado;
        error = r.error;
      }
    } catch (const ErrorBD& e) {
      timbrado = false;
      error = e.texto;
    }
    if (reclamo.Propio()) {
      // The claim ends with this run: unstamped, the document waits ("S") for the next.
      try {
        AlmacenEmision::SueltaReclamo(*corrida, encabezado, serie, folio);
      } catch (const ErrorBD&) {
      }
    }
    if (reclamo.estado == AlmacenEmision::Reclamo::Estado::Retomado) {
      ++datos.totalretomados;
      datos.Mensaje += TextoRetomado(serie, folio, reclamo.estacion, timbrado && error.isEmpty()) + kSaltoMensaje;
    }
    if (!reclamo.Propio() && error.isEmpty()) {
      ++datos.totalotraestacion;
      if (datos.estatus)
        datos.estatus(kEstatusOtraEstacion + clave +
                      (reclamo.estacion.isEmpty() ? QString() : QStringLiteral(" Estación:") + reclamo.estacion));
    } else if (timbrado && error.isEmpty()) {
      if (datos.estatus) datos.estatus(QStringLiteral("Documento Timbrado OK!") + clave);
    } else {
      sesion.mensajes->Muestra(error, kTituloAplicacion, Icono::Exclamacion);
      if (datos.estatus) datos.estatus(QStringLiteral("Error: ") + serie + QString::number(folio) + QStringLiteral(": ") + error);
    }
    if (datos.avance) datos.avance(++hechos, int(pendientes.size()));
  }
  sesion.iOpcionCaptura = opcionAnterior;
}
