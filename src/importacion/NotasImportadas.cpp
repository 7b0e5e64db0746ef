/*
 * Loads a workbook sheet of credit, charge or discount notes into a checked buffer, saves the
 * acceptable notes to the database and then issues the pending ones. CargarDatos2 fills REGEXCELNC
 * with cells and REGERRORES with faults, one row of each per sheet row, and has to run before
 * GeneraNotasImportadas. That function drives a Generacion in two passes: Guarda groups rows into
 * notes and stores them, and Emite seals and marks notes listed from the database, not from the
 * buffer. Counters and messages gather in ImportacionDatos, while stamping results pass through
 * the session. TraeFolio stands apart and works out a series' next folio.
 */
#include <optional>

#include "importacion/NotasImportadas.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EscrituraConFolio.h"
#include "cfdi/Cfdi32.h"
#include "cfdi/Sello.h"
#include "importacion/ImportacionDatos.h"
#include "importacion/ValidacionesImportacion.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"
#include "platform/sesion/Sesion.h"
#include "platform/workbook/LibroTrabajo.h"
#include "importacion/CeldasImportacion.h"
#include "platform/workbook/TablasLibro.h"
#include "shell/ImporteLetra.h"
#include "shell/LimpiezaTexto.h"
#include "cfdi/HoraExpedicion.h"

namespace {

constexpr int kIntentosFolio = 5;
const QChar kSaltoMensaje(13);

using celdas_importacion::Numero;
using celdas_importacion::Texto;

using celdas_importacion::Folio;

// A value as a whole 32-bit number (null: 0); nothing when it is not one.
std::optional<qint32> Entero32(const QVariant& v) {
  if (v.isNull()) return 0;
  bool ok = true;
  const double n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
  // The range is tested on the double, before the cast, because casting an out-of-range double to
  // an integer is undefined. 12.0 and " 12 " give 12; 12.5, text that is no number and 3000000000
  // give nothing.
  if (!ok || !std::isfinite(n) || n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) return std::nullopt;
  return qint32(n);
}

// A customs date as year-month-day: a date cell or a day/month/year or ISO text.
std::optional<QString> FechaPedimento(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
  if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QString t = Texto(v).trimmed();
  // Day comes before month, so 03/04/2014 is 3 April. The four-digit forms are tried before the
  // two-digit ones.
  for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "d/M/yy"}) {
    QDate f = QDate::fromString(t, QString::fromLatin1(formato));
    if (f.isValid()) {
      // Qt reads a two-digit year as 19xx, so 05/03/14 parses as 1914 and becomes 2014, while
      // 05/03/60 stays 1960.
      if (f.year() < 1950) f = f.addYears(100);
      return f.toString(QStringLiteral("yyyy-MM-dd"));
    }
  }
  return std::nullopt;
}

// One column of REGEXCELNC: its sheet column, whether its text is cleaned, its
// default and the fault text of a missing cell (nullptr: none).
struct ColumnaNota {
  // The column number in REGEXCELNC and REGERRORES, counted from 1; it is not the position in the
  // sheet, which is found by heading.
  int columna;
  const char* hoja;
  bool limpio;
  QVariant defecto;
  // For the customs columns 36 to 38 this text reports an incomplete group or an unreadable date,
  // not simply an empty cell.
  const char* falta;
};

// The column map that CargarDatos2 follows, built once on the first call. Number 47 is left out
// because no sheet column feeds it: Acepta keeps its duplicate flag there. The numeric 0 defaults
// of columns 36 and 38 matter too, since GuardaNota recognises absent customs data by them.
const std::vector<ColumnaNota>& ColumnasNotaBuffer() {
  const QVariant vacio = QString();
  static const std::vector<ColumnaNota> c = {
      {1, "SUCURSAL", false, vacio, nullptr},
      {2, "FOLIO", false, 0, "No tiene Folio,"},
      {3, "SERIE", false, vacio, nullptr},
      {4, "CLIENTE", false, QStringLiteral("1"), nullptr},
      {5, "NOMBRE", true, vacio, "No tiene Nombre del Cliente,"},
      {6, "DIRECCION", true, vacio, nullptr},
      {7, "COLONIA", true, vacio, nullptr},
      {8, "CIUDAD", true, vacio, nullptr},
      {9, "ESTADO", true, vacio, "No tiene Estado del Cliente,"},
      {10, "DELEGACION", true, vacio, nullptr},
      {11, "CP", true, QStringLiteral("0"), nullptr},
      {12, "RFC", false, QStringLiteral("XAXX010101000"), "No tiene RFC se utiliza el genérico,"},
      {13, "PAIS", true, QStringLiteral("MEXICO"), nullptr},
      {14, "PLAZO", false, 0, nullptr},
      {15, "VENDEDOR", false, 1, nullptr},
      {16, "NOMVENDEDOR", false, vacio, nullptr},
      {17, "CORREO", false, vacio, nullptr},
      {18, "OBSERVACIONES", false, vacio, nullptr},
      {19, "INGRESOPOR", true, QStringLiteral("VENTA"), nullptr},
      {20, "PORCENTAJEIVA", false, 0, nullptr},
      {21, "MONEDA", false, QStringLiteral("P"), nullptr},
      {22, "TIPOCAMBIO", false, 0, nullptr},
      {23, "SUBTOTAL", false, 0, nullptr},
      {24, "TOTALIMPUESTO", false, 0, nullptr},
      {25, "DESCUENTO", false, 0, nullptr},
      {26, "TOTAL", false, 0, nullptr},
      {27, "PARTIDA", false, 0, nullptr},
      {28, "ARTICULO", false, vacio, "No tiene Clave del Artículo,"},
      {29, "DESCRIPCION", true, vacio, "No tiene Descripción del Artículo,"},
      {30, "CANTIDAD", false, 0, nullptr},
      {31, "UNIDAD", false, vacio, "No tiene Unidad de Medida de Producto o Servicio,"},
      {32, "PRECIO", false, 0, nullptr},
      {33, "IMPUESTO", false, 0, nullptr},
      {34, "DESCUENTOART", false, 0, nullptr},
      {35, "IMPORTE", false, 0, nullptr},
      {36, "NOPEDIMENTO", true, 0, "Número de pedimento erróneo,"},
      {37, "FECHAPEDIMENTO", false, vacio, "Fecha del pedimento errónea,"},
      {38, "ADUANA", true, 0, "Aduana del pedimento errónea,"},
      {39, "DESCRIPDESCUENTO", true, QStringLiteral("DESCUENTO"), nullptr},
      {40, "RETISR", false, 0, nullptr},
      {41, "IEPS", false, 0, nullptr},
      {42, "DESCRIPRET1", true, QStringLiteral("Retención IVA:"), nullptr},
      {43, "RETENCION1", false, 0, nullptr},
      {44, "DESCRIPRET2", true, QStringLiteral("Otras Retenciones:"), nullptr},
      {45, "RETENCION2", false, 0, nullptr},
      {46, "IMPORTELETRA", false, vacio, nullptr},
      {48, "METODOPAGO", false, vacio, "No tiene Método de Pago,"},
      {49, "LUGAREXPEDICION", false, vacio, "No tiene Lugar de Expedición,"},
      {50, "REGIMEN", false, vacio, "No tiene Régimen Fiscal,"},
      {51, "NUMCTAPAG", false, vacio, nullptr},
  };
  return c;
}

bool EsAduana(int columna) { return columna >= 36 && columna <= 38; }

// Indexed by the note type less 1, so the order of the rows must follow TipoNota32: the note
// table, its line table, and the SUCURSALES column that holds the series.
const char* const kTablasNotas[][3] = {{"NOTASCRED", "DETNCRED", "SERIENOTACREDITO"},
                                       {"NOTASCARGO", "DETNCARGO", "SERIENOTACARGO"},
                                       {"NOTASDESC", "DETNDESC", "SERIENOTADESCUENTO"}};

struct Nota {
  qint32 folioLibro = 0;
  // Row numbers in REGEXCELNC, consecutive and counted from 1. Notas adds a row as soon as it
  // opens a note, so front() has something to return.
  std::vector<int> filas;
};

// One run for one note type. Guarda has to come first and succeed before Emite is called; the
// class keeps references to the session, the import data and the connection, which must outlive
// it.
class Generacion {
public:
  // The type must be 1 to 3, as it indexes kTablasNotas unchecked here; GeneraNotasImportadas
  // tests it beforehand.
  Generacion(Sesion& s, ImportacionDatos& d, TipoNota32 tipo)
      : s_(s), d_(d), c_(*s.oConexion), tipo_(tipo), tabla_(QLatin1String(kTablasNotas[int(tipo) - 1][0])),
        detalle_(QLatin1String(kTablasNotas[int(tipo) - 1][1])) {}
  bool Guarda();
  void Emite();

private:
  std::vector<Nota> Notas() const;
  bool Acepta(const Nota& n);
  void Prepara(const Nota& n);
  void Escribe(const Nota& n, qint32 folio);
  bool GuardaNota(const Nota& n);

  Sesion& s_;
  ImportacionDatos& d_;
  Conexion& c_;
  TipoNota32 tipo_;
  // serie_ is empty until Guarda reads it from the branch; GuardaNota and Escribe depend on it.
  QString tabla_, detalle_, serie_;
  std::set<int> conAduana_;  // rows whose line has a customs row
};

// The notes of the sheet: runs of consecutive rows with one folio; rows of folio 0 belong to none.
std::vector<Nota> Generacion::Notas() const {
  std::vector<Nota> notas;
  for (int r = 1; r <= d_.REGEXCELNC.Filas(); ++r) {
    const qint32 folio = Folio(d_.REGEXCELNC.Valor(r, 2));
    if (folio == 0) continue;
    // A gap also starts a new note: folios 7, 7, 0, 7 give one note with rows 1 and 2 and another
    // with row 4, because row 2 is not the one just before row 4.
    if (notas.empty() || notas.back().folioLibro != folio || notas.back().filas.back() != r - 1)
      notas.push_back({folio, {}});
    notas.back().filas.push_back(r);
  }
  return notas;
}

// Whether the note can be saved: not imported before, no faulty row, every RFC valid.
bool Generacion::Acepta(const Nota& n) {
  TablaVariante& b = d_.REGEXCELNC;
  const int primera = n.filas.front();
  // The lookup uses the series and folio of the sheet, which Escribe stores as SERIEANTERIOR and
  // FOLIOANTERIOR, since the note itself gets a new series and folio when saved.
  const bool importada =
      c_.Escalar(QStringLiteral("SELECT 1 FROM %1 WHERE SERIEANTERIOR = ? AND FOLIOANTERIOR = ? LIMIT 1").arg(tabla_),
                 {Texto(b.Valor(primera, 3)).trimmed(), n.folioLibro})
          .isValid();
  // Column 47 is written for both outcomes, so a flag from an earlier run over the same buffer
  // does not linger.
  for (int r : n.filas) b.Fija(r, 47, importada ? 1 : 0);
  if (importada) {
    ++d_.totalduplicados;
    return false;
  }
  bool acepta = true;
  for (int r : n.filas) {
    // Column 1 of REGERRORES is the row's fault count from CargarDatos2. The loop goes on after a
    // faulty row so that bad RFCs in the remaining rows are reported in the same run.
    if (d_.REGERRORES.Valor(r, 1).toInt() != 0) {
      acepta = false;
      continue;
    }
    const QString rfc = VALIDARFC(Texto(b.Valor(r, 12)));
    // VALIDARFC returns either the cleaned RFC or a refusal text in the same string. An RFC has at
    // most 13 characters and the refusal text has 19, so the length tells them apart; a longer RFC
    // or a shorter text would break this test.
    if (rfc.size() > 13) {
      d_.REGERRORES.Fija(r, 12, 1);
      d_.REGERRORES.Fija(r, 47, rfc);
      d_.Mensaje += QStringLiteral("folio ") + Texto(b.Valor(r, 2)) + u' ' + rfc + u' ' + Texto(b.Valor(r, 12)) + kSaltoMensaje;
      acepta = false;
    } else {
      // The cleaned RFC replaces the cell, because Escribe later reads it from the buffer. An
      // empty one has become the generic XAXX010101000 here.
      b.Fija(r, 12, rfc);
    }
  }
  if (!acepta)
    d_.Mensaje += QStringLiteral("folio %1: la nota no se importó porque tiene renglones con errores").arg(n.folioLibro) +
                  kSaltoMensaje;
  return acepta;
}

// Tidies the buffer in place before Escribe reads it. The header columns are treated in the first
// row alone, as Escribe takes the header from there, and the line columns in each row.
// CONVERTIRMAY leaves the case of letters alone: it turns no-break spaces into plain ones and
// shortens runs of spaces.
void Generacion::Prepara(const Nota& n) {
  TablaVariante& b = d_.REGEXCELNC;
  const int p = n.filas.front();
  for (int col : {5, 6, 7, 8, 9, 10, 12, 13, 16, 18, 19})
    b.Fija(p, col, importacion::CONVERTIRMAY(Texto(b.Valor(p, col))));
  // The amount in words is that of the note's total, whatever the cell says;
  // the cell's words stand only for a currency without words.
  static const std::pair<QChar, const char*> kPalabras[] = {
      {u'P', "PESOS"}, {u'D', "DOLARES"}, {u'U', "USD"}, {u'E', "EUROS"}};
  // Only the first letter counts: "Pesos" gives P and the words in PESOS, "USD" gives U, and "MXN"
  // gives M, which matches no entry and leaves the cell as it was.
  const QString inicial = Texto(b.Valor(p, 21)).left(1).toUpper();
  const QChar letra = inicial.isEmpty() ? QChar() : inicial.at(0);
  for (const auto& [l, palabra] : kPalabras)
    if (letra == l) b.Fija(p, 46, ConvierteImporteALetra(Decimal::DeVariant(b.Valor(p, 26)), QLatin1String(palabra)));
  for (int r : n.filas) {
    for (int col : {28, 29, 38}) b.Fija(r, col, importacion::CONVERTIRMAY(Texto(b.Valor(r, col))));
    for (int col : {31, 28, 29, 38, 31, 36, 38}) b.Fija(r, col, LimpiaTexto(Texto(b.Valor(r, col))));
  }
}

// Writes the header, the lines and the customs rows under the given folio. It can run again with
// another folio when the first was taken, so it must leave the buffer and the members unchanged.
void Generacion::Escribe(const Nota& n, qint32 folio) {
  const TablaVariante& b = d_.REGEXCELNC;
  const int p = n.filas.front();
  auto t = [&](int r, int col) { return QVariant(Texto(b.Valor(r, col))); };
  auto num = [&](int r, int col) { return Numero(b.Valor(r, col)); };
  // Read once, so that the header, its lines, the issue time and the CFDI version rest on the same
  // moment.
  const QDateTime ahora = c_.Ahora();
  // Names and values stand in pairs so that a column cannot slip against its value. All sheet
  // values come from the note's first row. RETIVA is the sum of columns 43 and 45, added as
  // decimals: 10.10 and 5.05 give 15.15.
  const std::pair<const char*, QVariant> encabezado[] = {
      {"FOLIO", folio}, {"SERIE", serie_}, {"CLIENTE", t(p, 4)}, {"NOMBRE", t(p, 5)}, {"DIRECCION", t(p, 6)},
      {"COLONIA", t(p, 7)}, {"CIUDAD", t(p, 8)}, {"ESTADO", t(p, 9)}, {"DELEGACION", t(p, 10)}, {"CP", t(p, 11)},
      {"RFC", t(p, 12)}, {"PAIS", t(p, 13)}, {"PLAZO", num(p, 14)}, {"VENDEDOR", num(p, 15)},
      {"NOMVENDEDOR", t(p, 16)}, {"CORREO", t(p, 17)}, {"OBSERVACIONES", t(p, 18)}, {"INGRESOPOR", t(p, 19)},
      {"PORCENTAJEIVA", num(p, 20)}, {"MONEDA", Texto(b.Valor(p, 21)).left(1)}, {"TIPOCAMBIO", num(p, 22)},
      {"SUBTOTAL", num(p, 23)}, {"TOTALIMPUESTO", num(p, 24)}, {"DESCUENTO", num(p, 25)}, {"TOTAL", num(p, 26)},
      {"QUE", QStringLiteral("A")}, {"QUIEN", s_.sUsuario}, {"CUANDO", ahora}, {"DONDE", s_.sNombrePC},
      {"FECHA", HoraDeExpedicion(c_, Texto(b.Valor(p, 49)), ahora)}, {"CANCELADA", 0}, {"SERIEANTERIOR", t(p, 3)},
      {"FOLIOANTERIOR", n.folioLibro},
      {"SUCURSAL", t(p, 1)}, {"GENFACTURA", QStringLiteral("S")}, {"GARANTIA", d_.PGARANTIA},
      {"SERVICIO", d_.PSERVICIO}, {"PROMOCION", d_.PPROMOCION}, {"CUPON", d_.PCUPON}, {"PAGARE", d_.PPAGARE},
      {"IMPUESTOPARTIDA", int(d_.PDESGLOCE)}, {"DESGLOCE", int(d_.pdesgloza)}, {"DESCRIPDESCUENTO", t(p, 39)},
      {"RETIVA", Numero((Decimal::DeVariant(num(p, 43)) + Decimal::DeVariant(num(p, 45))).ADouble())},
      {"RETISR", num(p, 40)}, {"IEPS", num(p, 41)}, {"RETENCION1", num(p, 43)}, {"RETENCION2", num(p, 45)},
      {"DESCRIPRET1", t(p, 42)}, {"DESCRIPRET2", t(p, 44)}, {"LETRA", t(p, 46)}, {"METODOPAGO", t(p, 48)},
      {"LUGAREXPEDICION", t(p, 49)}, {"REGIMEN", t(p, 50)}, {"NUMCTAPAG", t(p, 51)},
      {"VERSIONCFDI", VersionNota32(ahora)},
  };
  QStringList columnas;
  QVariantList valores;
  for (const auto& [c, v] : encabezado) {
    columnas << QLatin1String(c);
    valores << v;
  }
  c_.Inserta(tabla_, columnas, valores);

  // Lines are numbered afresh from 1 in sheet order; the sheet's own PARTIDA in column 27 is not
  // used.
  int linea = 0;
  for (int r : n.filas) {
    c_.Inserta(detalle_,
               {"FOLIO", "SERIE", "PARTIDA", "ARTICULO", "DESCRIPCION", "CANTIDAD", "UNIDAD", "PRECIO", "IMPUESTO",
                "DESCUENTOART", "IMPORTE", "QUE", "QUIEN", "CUANDO", "DONDE"},
               {folio, serie_, ++linea, t(r, 28), t(r, 29), num(r, 30), t(r, 31), num(r, 32), num(r, 33), num(r, 34),
                num(r, 35), QStringLiteral("A"), s_.sUsuario, ahora, s_.sNombrePC});
    // The customs row is tied to its line by series, folio and article, so it takes the same
    // tidied ARTICULO. A row whose date could not be read was counted as faulty on loading, and
    // Acepta refused its note.
    if (conAduana_.count(r))
      c_.Inserta(QStringLiteral("DATOSADUANALES"), {"SERIE", "FOLIO", "ARTICULO", "NOPEDIMENTO", "FECHAPEDIMENTO", "ADUANA"},
                 {serie_, folio, t(r, 28), t(r, 36), FechaPedimento(b.Valor(r, 37)).value_or(QString()), t(r, 38)});
  }
}

// One note in one transaction under the series' next folio, drawn under the
// series' lock; when a writer that takes no such lock stored that folio first,
// the write is undone and tried again.
bool Generacion::GuardaNota(const Nota& n) {
  // A line has customs data when the three cells were given (the loader leaves
  // the number 0 otherwise) and the number is not blank.
  for (int r : n.filas) {
    bool cero = false;
    for (int col : {36, 37, 38}) {
      const QVariant v = d_.REGEXCELNC.Valor(r, col);
      // The type matters, not just the value: given cells of columns 36 and 38 were loaded as
      // text, so a numeric 0 there can only be the default of an incomplete group.
      const bool numero = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong;
      cero = cero || (numero && v.toDouble() == 0);
    }
    if (!cero && !Texto(d_.REGEXCELNC.Valor(r, 36)).trimmed().isEmpty()) conAduana_.insert(r);
  }
  // This has to follow the customs test above. Prepara turns columns 36 and 38 into text, after
  // which the default 0 would no longer be a number and rows without customs data would get a
  // customs row.
  Prepara(n);
  EscrituraConFolio escritura;
  escritura.intentos = kIntentosFolio;
  escritura.reserva = [&] { return AlmacenEmision::ReservaFolio(c_, tabla_, serie_); };
  escritura.existe = [&](int folio) { return AlmacenEmision::ExisteDocumento(c_, tabla_, serie_, folio); };
  // Escribe reports failure by exception alone, so there is no error text to hand back.
  escritura.escribe = [&](int folio, bool*) {
    Escribe(n, folio);
    return QString();
  };
  const FolioEscrito escrito = EscribeConFolio(c_, escritura);
  if (!escrito.error) return true;
  s_.mensajes->Muestra(QStringLiteral("No se pudo guardar la nota %1-%2 del libro; no se guardó nada de ella y la "
                                      "importación se detuvo en esa nota.\n%3")
                           .arg(Texto(d_.REGEXCELNC.Valor(n.filas.front(), 3)).trimmed())
                           .arg(n.folioLibro)
                           .arg(escrito.error->texto),
                       kTituloImportacionDatos, Icono::Critico);
  return false;
}

// Saves the notes one by one and returns false when the run had to stop, which keeps Emite from
// starting. Notes saved before the stop stay saved, each in its own transaction.
bool Generacion::Guarda() {
  d_.totalregistrados = 0;
  try {
    // Read and closed at once: an open read would keep this connection on an
    // old snapshot and hide folios that other workstations store meanwhile.
    serie_ = c_.Escalar(QStringLiteral("SELECT %1 FROM SUCURSALES WHERE SUCURSAL = ?")
                            .arg(QLatin1String(kTablasNotas[int(tipo_) - 1][2])),
                        {d_.sSucursal})
                 .toString()
                 .trimmed();
    // Covers a branch that is not found as well as one with a blank series; both end here before
    // anything is written.
    if (serie_.isEmpty()) {
      s_.mensajes->Muestra(QStringLiteral("La sucursal %1 no tiene serie para este tipo de nota; no se importó ninguna "
                                          "nota.")
                               .arg(d_.sSucursal),
                           kTituloImportacionDatos, Icono::Exclamacion);
      return false;
    }
    const std::vector<Nota> notas = Notas();
    int hechas = 0;
    for (const Nota& n : notas) {
      // The check and the save alternate note by note, so the duplicate lookup also sees notes
      // stored earlier in this run. A refused note is skipped, whereas a failed save ends the run.
      if (Acepta(n)) {
        if (!GuardaNota(n)) return false;
        ++d_.totalregistrados;
      }
      // Refused notes count as progress too, so the count reaches the total.
      if (d_.avance) d_.avance(++hechas, int(notas.size()));
    }
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("No se pudieron revisar las notas del libro; la importación se detuvo.\n") + e.texto,
                         kTituloImportacionDatos, Icono::Critico);
    return false;
  }
  return true;
}

// Issues the pending notes of the type one at a time, including those left over from earlier runs.
// A failure belongs to its note: it is reported and the loop goes on to the next.
void Generacion::Emite() {
  std::vector<std::pair<QString, int>> pendientes;
  // Optional because it is built inside the try, where a database error can be caught, yet has to
  // live through the whole loop below.
  std::optional<AlmacenEmision::CorridaEmision> corrida;
  try {
    // Only the active notes of this road: a pending 4.0 note of the invoice form is not one of them.
    pendientes = AlmacenEmision::PendientesDeEmision(c_, tabla_, QStringLiteral("H.VERSIONCFDI IN ('3.0', '3.2')"));
    corrida.emplace(c_, s_.sNombrePC);
  } catch (const ErrorBD& e) {
    s_.mensajes->Muestra(QStringLiteral("No se pudieron leer las notas por generar.\n") + e.texto, kTituloAplicacion,
                         Icono::Critico);
    return;
  }
  for (const auto& [serie, folio] : pendientes) {
    // The issuing functions answer through these session fields; without the reset, a note could
    // inherit the stamp or the error of the previous one.
    s_.bTimbrado = false;
    s_.sErrorPAC.clear();
    bool hecha = false;
    bool tomada = false;
    AlmacenEmision::Reclamo reclamo;
    QString error;
    try {
      // One run alone issues a note: one another run still working claimed, or
      // that was cancelled meanwhile, is left to it; one whose run is gone is
      // taken over.
      reclamo = AlmacenEmision::ReclamaEmision(*corrida, tabla_, serie, folio);
      tomada = reclamo.Propio();
      if (!tomada) {
        ++d_.totalotraestacion;
      } else if (!GeneraCadenaNota32(s_, tipo_, serie, folio)) {
        error = s_.sErrorPAC;
      } else {
        GeneraSello(s_, serie, folio);
        // The outcome of GeneraSello is judged by the stored seal, so an absent or blank SELLO is
        // the failure.
        const QString sello =
            c_.Escalar(QStringLiteral("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio})
                .toString();
        if (sello.trimmed().isEmpty()) {
          error = QStringLiteral("No se pudo sellar la nota");
        } else if (tipo_ == TipoNota32::Credito) {
          GeneraXMLNotaCredito32(s_, serie, folio);
          // The three types tell success differently: a credit note by the session's stamp flag, a
          // charge note by its written XML, and a discount note by having its seal, as no XML is
          // made for it.
          hecha = s_.bTimbrado;
          error = s_.sErrorPAC;
        } else if (tipo_ == TipoNota32::Cargo) {
          const ResultadoXML x = GeneraXMLNotaCargo32(s_, serie, folio);
          hecha = x.escrito;
          error = x.error;
        } else {
          hecha = true;
        }
      }
      if (hecha) AlmacenEmision::MarcaGenerado(c_, tabla_, serie, folio, QStringLiteral("A"));
    } catch (const ErrorBD& e) {
      // Marking can itself fail after hecha was set, so it is cleared here to report the error
      // instead of a success.
      hecha = false;
      error = e.texto;
    }
    // The claim is released whether the note succeeded or not, but only if this run holds it. A
    // failed release is ignored because the note's outcome is already settled.
    if (tomada) {
      try {
        AlmacenEmision::SueltaReclamo(*corrida, tabla_, serie, folio);
      } catch (const ErrorBD&) {
      }
    }
    if (reclamo.estado == AlmacenEmision::Reclamo::Estado::Retomado) {
      ++d_.totalretomados;
      d_.Mensaje += TextoRetomado(serie, folio, reclamo.estacion, hecha) + QChar(13);
    }
    if (!d_.estatus) continue;
    const QString clave = QStringLiteral(" Serie:") + serie + QStringLiteral(" Folio:") + QString::number(folio);
    // Both tests are needed: a claim that threw an error also leaves tomada false, and that case
    // must be shown as an error, not as another station's note.
    if (!tomada && error.isEmpty())
      d_.estatus(kEstatusOtraEstacion + clave);
    else if (hecha && tipo_ == TipoNota32::Credito) d_.estatus(QStringLiteral("Documento Timbrado OK!") + clave);
    else if (hecha) d_.estatus(QStringLiteral("Documento generado sin timbre (esta nota no se timbra)") + clave);
    else d_.estatus(QStringLiteral("Error: ") + serie + QString::number(folio) + QStringLiteral(": ") + error);
  }
}

}  // namespace

// Reads the notes sheet into REGEXCELNC and records faults in REGERRORES. Structural problems,
// such as an absent heading or a folio that is no whole number, stop the load; faults in other
// cells are only marked, and Acepta refuses the note later.
void ImportacionDatos::CargarDatos2() {
  totalregistros = 0;
  REGEXCELNC.Redimensiona(0, 51);
  REGERRORES.Redimensiona(0, 72);
  Hoja hoja;
  const QString nombre = sHojaNotas.isEmpty() ? sDocumento : sHojaNotas;
  auto falla = [&](const QString& motivo) {
    DetieneCarga(QStringLiteral("Ocurrió un error al leer la hoja %1").arg(nombre), motivo, kTituloImportacionNotas, true);
  };
  QString error;
  if (!cnn || !cnn->LeeHoja(nombre, &hoja, &error)) return falla(MotivoLibro(error, sNomArchivo));
  if (hoja.filas.empty()) {
    s_.mensajes->Muestra(QStringLiteral("No Existen registros "), QStringLiteral("YOQFAC"), Icono::Informacion);
    // opi is 0 for a sheet without rows and 1 once all rows are loaded.
    opi = 0;
    return;
  }
  const auto& columnas = ColumnasNotaBuffer();
  // Runs parallel to columnas: position k here belongs to entry k there. All the headings are
  // required, even for columns with a default.
  std::vector<int> indices;
  for (const ColumnaNota& c : columnas) {
    indices.push_back(hoja.Columna(QString::fromUtf8(c.hoja)));
    if (indices.back() < 0)
      return falla(celdas_importacion::SinColumna(hoja.nombre, QString::fromUtf8(c.hoja)));
  }
  // Searches by buffer column because the numbering skips 47: column 48 sits at position 46, so
  // number less 1 would pick the wrong entry.
  auto indice = [&](int columna) {
    for (size_t k = 0; k < columnas.size(); ++k)
      if (columnas[k].columna == columna) return indices[k];
    return -1;
  };
  // Counts changes of folio, so 7, 7, 8 make 2. An empty folio cell is passed over and does not
  // alter the last folio seen.
  qint32 ultimoContado = 0;
  const int total = int(hoja.filas.size());
  for (int n = 1; n <= total; ++n) {
    const size_t i = size_t(n - 1);
    auto leido = [&](int ind) { return ValorCelda(hoja.Valor(i, ind)); };
    // Both tables were emptied above and grow together, so one row number serves both; adding to
    // only one would attach faults to the wrong rows.
    const int fila = REGEXCELNC.AgregaFila();
    REGERRORES.AgregaFila();
    // Column 1 is the row's fault count and the others are those with a fault text; 0 stands for
    // no fault.
    for (int c : {1, 2, 5, 9, 12, 28, 29, 31, 36, 37, 38, 48, 49, 50}) REGERRORES.Fija(fila, c, 0);

    const QVariant folioCelda = leido(indice(2));
    if (!folioCelda.isNull()) {
      const auto folio = Entero32(folioCelda);
      if (!folio) return falla(celdas_importacion::FolioNoEntero(hoja.nombre, folioCelda, n));
      if (*folio != ultimoContado) {
        ultimoContado = *folio;
        ++totalregistros;
      }
    }
    // The three customs cells go together; a date that is not one is a fault too.
    bool todas = true;
    for (int c : {36, 37, 38}) todas = todas && !leido(indice(c)).isNull();
    // The date is judged only when the group is complete, since an incomplete one is already a
    // fault of its own.
    const bool fechaMala = todas && !FechaPedimento(leido(indice(37)));

    int marcas = 0;
    QString errores;
    auto marca = [&](const ColumnaNota& c) {
      REGERRORES.Fija(fila, c.columna, 1);
      ++marcas;
      errores += QString::fromUtf8(c.falta);
    };
    for (size_t k = 0; k < columnas.size(); ++k) {
      const ColumnaNota& c = columnas[k];
      const QVariant v = leido(indices[k]);
      // Defaults are taken as they stand and cleaning applies to given cells; columns not cleaned
      // keep the type of the cell, so a date stays a date for FechaPedimento.
      QVariant valor = v.isNull() ? c.defecto : (c.limpio ? QVariant(LimpiaTexto(TextoValorLibro(v))) : v);
      if (EsAduana(c.columna)) {
        // An incomplete group falls back to the defaults in all three columns, and the cells that
        // were given are the ones marked. With only NOPEDIMENTO filled in, column 36 is marked and
        // the count is 1; with all three empty nothing is marked.
        if (!todas) {
          valor = c.defecto;
          if (!v.isNull()) marca(c);
        } else if (c.columna == 37 && fechaMala) {
          marca(c);
        }
      } else if (v.isNull() && c.falta) {
        marca(c);
      }
      // A blank or absent branch becomes the current one, which is why SUCURSAL has no fault text
      // and column 1 of REGERRORES is free for the count.
      if (c.columna == 1 && TextoValorLibro(v).trimmed().isEmpty()) valor = sSucursal;
      REGEXCELNC.Fija(fila, c.columna, valor);
    }
    if (marcas > 0) REGERRORES.Fija(fila, 1, marcas);
    if (!errores.isEmpty())
      Mensaje += QStringLiteral("Folio ") + TextoValorLibro(folioCelda) + QStringLiteral(" posición ") + QString::number(n) +
                 u' ' + errores;
    if (avance && (n % 50 == 0 || n == total)) avance(n, total);
  }
  opi = 1;
}

// A type outside 1 to 3 does nothing, without a message. Emite also runs when Guarda saved no note
// but finished normally, so pending notes can be issued by repeating an import of duplicates.
void GeneraNotasImportadas(Sesion& sesion, ImportacionDatos& datos, qint16 tipo) {
  if (tipo < 1 || tipo > 3) return;
  Generacion g(sesion, datos, TipoNota32(tipo));
  if (g.Guarda()) g.Emite();
}

// Reads a folio without reserving it: no document is stored here, so a second call can return the
// same number.
qint32 TraeFolio(Sesion& sesion, ImportacionDatos& datos, const QString& serie) {
  static const std::pair<const char*, const char*> kTablas[] = {
      {"FACTURA", "FACTURAS"}, {"NOTACREDITO", "NOTASCRED"}, {"NOTACARGO", "NOTASCARGO"}, {"NOTADESCUENTO", "NOTASDESC"}};
  QString tabla;
  for (const auto& [documento, t] : kTablas)
    if (datos.sDocumento == QLatin1String(documento)) tabla = QLatin1String(t);
  const QString titulo = QStringLiteral("YOQFAC (validando folios)");
  if (tabla.isEmpty()) {
    sesion.mensajes->Muestra(QStringLiteral("Seleccione un Tipo de Documento para obtener su folio."), titulo,
                             Icono::Exclamacion);
    return 0;
  }
  Conexion& c = *sesion.oConexion;
  try {
    Transaccion t(c);
    // COALESCE makes the first folio 1 when the series has no documents in the branch; with 120 as
    // the highest, the result is 121.
    const qint32 folio = qint32(
        c.Escalar(QStringLiteral("SELECT COALESCE(MAX(FOLIO), 0) + 1 FROM %1 WHERE SERIE = ? AND SUCURSAL = ?").arg(tabla),
                  {serie, datos.sSucursal})
            .toLongLong());
    const QVariant ultimo = c.Escalar(QStringLiteral("SELECT MAX(FINAL) FROM APROBACION WHERE SERIE = ?"), {serie});
    // MAX over no rows is null, so a series without approvals falls through to the message at the
    // end.
    if (ultimo.isValid() && !ultimo.isNull() && ultimo.toLongLong() >= folio) {
      // All ranges are switched off before the matching one is switched on; the reverse order
      // would clear it again. With ranges 1 to 100 and 101 to 200, folio 101 leaves only the
      // second active.
      c.Ejecuta(QStringLiteral("UPDATE APROBACION SET ACTIVO = 0 WHERE SERIE = ?"), {serie});
      c.Ejecuta(QStringLiteral("UPDATE APROBACION SET ACTIVO = 1 WHERE SERIE = ? AND INICIAL <= ? AND FINAL >= ?"),
                {serie, folio, folio});
      t.Confirma();
      return folio;
    }
  } catch (const ErrorBD& e) {
    sesion.mensajes->Muestra(QStringLiteral("No se pudo obtener el folio de la serie %1.\n%2").arg(serie, e.texto), titulo,
                             Icono::Critico);
    return 0;
  }
  sesion.mensajes->Muestra(QStringLiteral("No hay folios disponibles para este documento"), titulo, Icono::Exclamacion);
  return 0;
}
