/*
 * Runs the SQL for a capture's scratch rows and for the catalog reads that go with them. Scratch
 * rows are keyed by FOLIO_TEMP and QUIEN, which keep one user's capture apart from the others;
 * within a folio, CONTROL picks the line and PARTIDA the row of that line. A caller reserves a
 * folio, writes and reads rows under it, and releases it once TieneFilas finds none. No method
 * opens a transaction, so a caller that needs several writes to stand or fall together has to open
 * one around them.
 */
#include "capture/partidas/AlmacenPartidas.h"

#include <algorithm>

#include "capture/FoliosTemp.h"
#include "platform/db/Conexion.h"

namespace {

// A table name cannot be a bound parameter, so it is put into the statement as text; taking it
// from this fixed list keeps outside text out of the SQL.
QString Tabla(TablaTemporal t) {
  switch (t) {
    case TablaTemporal::Impuestos: return QStringLiteral("TEMP_IMPUESTOS");
    case TablaTemporal::Aduanas: return QStringLiteral("TEMP_DATOSADUANALES");
    case TablaTemporal::PagosDR: return QStringLiteral("TEMP_PAGOS_DETDR");
  }
  // Reached only by a value outside the cases above. A new enumerator needs its own case, or its
  // statements would name no table.
  return {};
}

// Statements on a scratch table (%1 is one of the constant names above).
const char* const kMaximoFolio = "SELECT MAX(FOLIO_TEMP) FROM %1 WHERE QUIEN = ?";
// Only the existence of a row matters, so the search stops at the first one.
const char* const kTieneFilas = "SELECT 1 FROM %1 WHERE FOLIO_TEMP = ? AND QUIEN = ? LIMIT 1";
// MAX gives NULL for a line without rows; COALESCE makes that 0, so the first row gets 1. With
// rows 1, 2 and 5 the next is 6: gaps are not filled.
const char* const kSiguientePartida =
    "SELECT COALESCE(MAX(PARTIDA), 0) + 1 FROM %1 WHERE CONTROL = ? AND FOLIO_TEMP = ? AND QUIEN = ?";
const char* const kBorraFila = "DELETE FROM %1 WHERE CONTROL = ? AND PARTIDA = ? AND FOLIO_TEMP = ? AND QUIEN = ?";
const char* const kBorraLinea = "DELETE FROM %1 WHERE CONTROL = ? AND FOLIO_TEMP = ? AND QUIEN = ?";

// The order counts: InsertaImpuesto lists its values by position against these names.
const QStringList kColumnasImpuesto = {"CONTROL", "PARTIDA", "ARTICULO", "RETENCIONOTRASLADO", "BASE", "IMPUESTO",
                                        "DESCRIPCIONIMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "IMPORTE",
                                        "FOLIO_TEMP", "QUIEN"};
// The seven SET placeholders follow ValoresImpuesto and the four of the WHERE follow the key that
// ActualizaImpuesto appends. DESCRIPCIONIMPUESTO is a literal and takes no value.
const char* const kActualizaImpuesto =
    "UPDATE TEMP_IMPUESTOS SET ARTICULO = ?, RETENCIONOTRASLADO = ?, BASE = ?, IMPUESTO = ?, "
    "DESCRIPCIONIMPUESTO = '', TIPOFACTOR = ?, TASAOCUOTA = ?, IMPORTE = ? "
    "WHERE CONTROL = ? AND PARTIDA = ? AND FOLIO_TEMP = ? AND QUIEN = ?";
// Stops after the WHERE so that each reader can append its own condition and order. Folio and user
// are therefore bound first, then whatever was appended.
const char* const kSelectImpuestos =
    "SELECT CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE "
    "FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?";
// Withheld taxes are grouped by tax key alone, whatever their rate: rows of 10 and 5 under one key
// give a single total of 15. The constant TIPOFACTOR and TASAOCUOTA give the result the same
// columns as the transferred query, so one loop reads both. The scratch row holds the tax's
// description, and the join turns it into the key.
const char* const kGruposRetenidos =
    "SELECT T.RETENCIONOTRASLADO, C.C_IMPUESTO, '' AS TIPOFACTOR, 0 AS TASAOCUOTA, "
    "SUM(T.BASE) AS BASE, SUM(T.IMPORTE) AS TOTAL "
    "FROM TEMP_IMPUESTOS T INNER JOIN CAT_IMPUESTO C ON T.IMPUESTO = C.DESCRIPCION "
    "WHERE T.RETENCIONOTRASLADO = ? AND T.FOLIO_TEMP = ? AND T.QUIEN = ? "
    "GROUP BY T.RETENCIONOTRASLADO, C.C_IMPUESTO ORDER BY C.C_IMPUESTO";
// Here factor and rate also separate the groups: under one key and factor, two rows at 0.16 are
// summed, while a row at 0.08 stays a group of its own.
const char* const kGruposTrasladados =
    "SELECT T.RETENCIONOTRASLADO, C.C_IMPUESTO, T.TIPOFACTOR, T.TASAOCUOTA, "
    "SUM(T.BASE) AS BASE, SUM(T.IMPORTE) AS TOTAL "
    "FROM TEMP_IMPUESTOS T INNER JOIN CAT_IMPUESTO C ON T.IMPUESTO = C.DESCRIPCION "
    "WHERE T.RETENCIONOTRASLADO = ? AND T.FOLIO_TEMP = ? AND T.QUIEN = ? "
    "GROUP BY T.RETENCIONOTRASLADO, C.C_IMPUESTO, T.TIPOFACTOR, T.TASAOCUOTA "
    "ORDER BY C.C_IMPUESTO, T.TIPOFACTOR, T.TASAOCUOTA";

const QStringList kColumnasAduana = {"ARTICULO", "NOPEDIMENTO", "FECHAPEDIMENTO", "ADUANA", "PATENTE", "CONTROL",
                                      "PARTIDA", "NOPEDIMENTOCONCATENADO", "FOLIO_TEMP", "QUIEN"};
// The first six values follow ValoresAduana, the last four are the row's key. This order differs
// from kColumnasAduana, where CONTROL and PARTIDA come before the concatenated number.
const char* const kActualizaAduana =
    "UPDATE TEMP_DATOSADUANALES SET ARTICULO = ?, NOPEDIMENTO = ?, FECHAPEDIMENTO = ?, ADUANA = ?, PATENTE = ?, "
    "NOPEDIMENTOCONCATENADO = ? WHERE CONTROL = ? AND PARTIDA = ? AND FOLIO_TEMP = ? AND QUIEN = ?";
const char* const kSelectAduanas =
    "SELECT ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, ADUANA, PATENTE, CONTROL, PARTIDA FROM TEMP_DATOSADUANALES "
    "WHERE CONTROL = ? AND FOLIO_TEMP = ? AND QUIEN = ? ORDER BY PARTIDA";

const char* const kClaveAduana = "SELECT C_ADUANA FROM CAT_ADUANA WHERE DESCRIPCION = ?";
// Goes from the office's description to its key in CAT_ADUANA, and from that key to the PATENTE
// values listed for it.
const char* const kPatentesAduana =
    "SELECT N.PATENTE FROM CAT_NUMPEDIMENTOADUANA N INNER JOIN CAT_ADUANA A ON N.C_ADUANA = A.C_ADUANA "
    "WHERE A.DESCRIPCION = ?";
const char* const kDecimalesMoneda = "SELECT DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ?";

// The COALESCE defaults spare the reader from handling NULL in these columns. No WHERE or ORDER BY
// is given, because BuscaArticulos appends both.
const char* const kSelectArticulos =
    "SELECT ID, ARTICULO, DESCRIPCION, UNIDAD, PRECIO, COALESCE(GRAVADO, 0) AS GRAVADO, "
    "COALESCE(PGRAVADO, 0) AS PGRAVADO, COALESCE(DESCRIPDESCUENTO, 'Descuento:') AS DESCRIPDESCUENTO, "
    "COALESCE(PDESCUENTO, 0) AS PDESCUENTO, COALESCE(CLAVEPRODSERV, '') AS CLAVEPRODSERV, "
    "COALESCE(CLAVEUNIDAD, '') AS CLAVEUNIDAD, COALESCE(OBJETOIMP, '') AS OBJETOIMP FROM ARTICULOS";
const char* const kImpuestosArticulo =
    "SELECT ARTICULO, RETENCIONOTRASLADO, IMPUESTO, TIPOFACTOR, TASAOCUOTA FROM IMPUESTOS_ARTICULOS "
    "WHERE IDARTICULO = ? ORDER BY PARTIDA";
const char* const kLineaFacturada =
    "SELECT DISTINCT ARTICULO, DESCRIPCION, PRECIO, UNIDAD, OBJETOIMP FROM DETFAC WHERE ARTICULO = ?";

QString Sql(const char* s, TablaTemporal t) { return QString::fromLatin1(s).arg(Tabla(t)); }
// For statements without a %1 marker, on which QString::arg would only log a warning.
QString Sql(const char* s) { return QString::fromUtf8(s); }

// Decimal is not a type QVariant knows by itself, so it is wrapped before it goes into a value
// list.
QVariant V(const Decimal& d) { return QVariant::fromValue(d); }

// Looks columns up by name and expects all those of kSelectImpuestos. The article's taxes come
// from a query with fewer columns, which is why ImpuestosDeArticulo fills its rows itself.
ImpuestoPartida LeeImpuesto(const Registros& r) {
  ImpuestoPartida i;
  i.control = static_cast<int>(r.Entero(QStringLiteral("CONTROL")));
  i.partida = static_cast<int>(r.Entero(QStringLiteral("PARTIDA")));
  i.articulo = r.Texto(QStringLiteral("ARTICULO"));
  i.tipo = r.Texto(QStringLiteral("RETENCIONOTRASLADO"));
  i.base = r.DecimalDe(QStringLiteral("BASE"));
  i.impuesto = r.Texto(QStringLiteral("IMPUESTO"));
  i.tipoFactor = r.Texto(QStringLiteral("TIPOFACTOR"));
  i.tasa = r.DecimalDe(QStringLiteral("TASAOCUOTA"));
  i.importe = r.DecimalDe(QStringLiteral("IMPORTE"));
  return i;
}

QVariantList ValoresImpuesto(const ImpuestoPartida& i) {
  return {i.articulo, i.tipo, V(i.base), i.impuesto, i.tipoFactor, V(i.tasa), V(i.importe)};
}

// The date is stored as ISO text, such as 2024-03-05, and AduanasDeLinea parses it back in the
// same format; change both together.
QVariantList ValoresAduana(const AduanaPartida& a, const QString& concatenado) {
  return {a.articulo, a.numero, a.fecha.toString(Qt::ISODate), a.aduana, a.patente, concatenado};
}

}  // namespace

int AlmacenPartidas::ReservaFolio(TablaTemporal t) {
  return FoliosTemp::Reserva(c_, quien_, Tabla(t), Sql(kMaximoFolio, t));
}

void AlmacenPartidas::LiberaFolio(TablaTemporal t, int folio) { FoliosTemp::Libera(c_, quien_, Tabla(t), folio); }

bool AlmacenPartidas::TieneFilas(TablaTemporal t, int folio) {
  // The query selects the constant 1, so a valid value means that a row was found.
  return c_.Escalar(Sql(kTieneFilas, t), {folio, quien_}).isValid();
}

// The number is computed, not reserved: until a row is inserted under it, a second call returns
// the same one.
int AlmacenPartidas::SiguientePartida(TablaTemporal t, int folio, int control) {
  return c_.Escalar(Sql(kSiguientePartida, t), {control, folio, quien_}).toInt();
}

void AlmacenPartidas::BorraFila(TablaTemporal t, int folio, int control, int partida) {
  c_.Ejecuta(Sql(kBorraFila, t), {control, partida, folio, quien_});
}

void AlmacenPartidas::BorraLinea(TablaTemporal t, int folio, int control) {
  c_.Ejecuta(Sql(kBorraLinea, t), {control, folio, quien_});
}

// The row is stored under the control and partida arguments, not under i.control and i.partida, so
// a row that has no number yet can be inserted. The empty QString fills DESCRIPCIONIMPUESTO and
// keeps the later values in their columns.
void AlmacenPartidas::InsertaImpuesto(int folio, int control, int partida, const ImpuestoPartida& i) {
  c_.Inserta(QStringLiteral("TEMP_IMPUESTOS"), kColumnasImpuesto,
             {control, partida, i.articulo, i.tipo, V(i.base), i.impuesto, QString(), i.tipoFactor, V(i.tasa),
              V(i.importe), folio, quien_});
}

void AlmacenPartidas::ActualizaImpuesto(int folio, int control, int partida, const ImpuestoPartida& i) {
  c_.Ejecuta(Sql(kActualizaImpuesto), ValoresImpuesto(i) + QVariantList{control, partida, folio, quien_});
}

std::vector<ImpuestoPartida> AlmacenPartidas::ImpuestosDeLinea(int folio, int control) {
  std::vector<ImpuestoPartida> v;
  // CONTROL is bound last because its placeholder is appended after those of folio and user.
  auto r = c_.Consulta(Sql(kSelectImpuestos) + QStringLiteral(" AND CONTROL = ? ORDER BY PARTIDA"),
                       {folio, quien_, control});
  while (r.Siguiente()) v.push_back(LeeImpuesto(r));
  return v;
}

std::vector<ImpuestoPartida> AlmacenPartidas::ImpuestosDeCaptura(int folio) {
  std::vector<ImpuestoPartida> v;
  // Ordering by CONTROL first returns the taxes line by line.
  auto r = c_.Consulta(Sql(kSelectImpuestos) + QStringLiteral(" ORDER BY CONTROL, PARTIDA"), {folio, quien_});
  while (r.Siguiente()) v.push_back(LeeImpuesto(r));
  return v;
}

std::vector<GrupoImpuesto> AlmacenPartidas::GruposImpuestos(int folio, const QString& tipo) {
  // Only the exact text "Traslado" selects the grouping by factor and rate. Other text goes to the
  // withheld query, which still filters by it, so a type that no row has gives an empty list.
  const bool traslado = tipo == QStringLiteral("Traslado");
  std::vector<GrupoImpuesto> v;
  auto r = c_.Consulta(Sql(traslado ? kGruposTrasladados : kGruposRetenidos), {tipo, folio, quien_});
  while (r.Siguiente()) {
    // Filled by position, so this order must follow the fields of GrupoImpuesto.
    v.push_back({r.Texto(QStringLiteral("RETENCIONOTRASLADO")), r.Texto(QStringLiteral("C_IMPUESTO")),
                 r.Texto(QStringLiteral("TIPOFACTOR")), r.DecimalDe(QStringLiteral("TASAOCUOTA")),
                 r.DecimalDe(QStringLiteral("BASE")), r.DecimalDe(QStringLiteral("TOTAL"))});
  }
  return v;
}

void AlmacenPartidas::InsertaAduana(int folio, int control, int partida, const AduanaPartida& a,
                                    const QString& concatenado) {
  c_.Inserta(QStringLiteral("TEMP_DATOSADUANALES"), kColumnasAduana,
             {a.articulo, a.numero, a.fecha.toString(Qt::ISODate), a.aduana, a.patente, control, partida, concatenado,
              folio, quien_});
}

void AlmacenPartidas::ActualizaAduana(int folio, int control, int partida, const AduanaPartida& a,
                                      const QString& concatenado) {
  c_.Ejecuta(Sql(kActualizaAduana), ValoresAduana(a, concatenado) + QVariantList{control, partida, folio, quien_});
}

std::vector<AduanaPartida> AlmacenPartidas::AduanasDeLinea(int folio, int control) {
  std::vector<AduanaPartida> v;
  auto r = c_.Consulta(Sql(kSelectAduanas), {control, folio, quien_});
  while (r.Siguiente()) {
    AduanaPartida a;
    a.articulo = r.Texto(QStringLiteral("ARTICULO"));
    a.numero = r.Texto(QStringLiteral("NOPEDIMENTO"));
    // Text that is not an ISO date gives a null QDate, not an error.
    a.fecha = QDate::fromString(r.Texto(QStringLiteral("FECHAPEDIMENTO")), Qt::ISODate);
    a.aduana = r.Texto(QStringLiteral("ADUANA"));
    a.patente = r.Texto(QStringLiteral("PATENTE"));
    a.control = static_cast<int>(r.Entero(QStringLiteral("CONTROL")));
    a.partida = static_cast<int>(r.Entero(QStringLiteral("PARTIDA")));
    v.push_back(a);
  }
  return v;
}

std::optional<QString> AlmacenPartidas::ClaveAduana(const QString& descripcion) {
  auto r = c_.Consulta(Sql(kClaveAduana), {descripcion});
  // nullopt tells an office that is not in the catalog from one whose key is empty.
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("C_ADUANA"));
}

QStringList AlmacenPartidas::PatentesDeAduana(const QString& descripcion) {
  QStringList v;
  auto r = c_.Consulta(Sql(kPatentesAduana), {descripcion});
  while (r.Siguiente()) v << r.Texto(QStringLiteral("PATENTE"));
  return v;
}

std::optional<int> AlmacenPartidas::DecimalesMoneda(const QString& clave) {
  auto r = c_.Consulta(Sql(kDecimalesMoneda), {clave});
  if (!r.Siguiente()) return std::nullopt;
  const QVariant d = r.Valor(QStringLiteral("DECIMALES"));
  return d.isNull() ? 2 : d.toInt();
}

std::vector<ArticuloBuscado> AlmacenPartidas::BuscaArticulos(const QString& columna,
                                                             const std::optional<QString>& patron) {
  // The column is one of two constant names; the pattern is bound.
  const QString col = columna == QStringLiteral("DESCRIPCION") ? QStringLiteral("DESCRIPCION") : QStringLiteral("ARTICULO");
  QString sql = Sql(kSelectArticulos);
  QVariantList p;
  if (patron) {
    // Column and pattern both pass through Pliega, so they are compared in the same form. The
    // ESCAPE clause makes a backslash turn a wildcard into a plain character: 10\% matches only
    // the text 10%.
    sql += QStringLiteral(" WHERE %1 LIKE %2 ESCAPE '\\'").arg(c_.Pliega(col), c_.Pliega(QStringLiteral("?")));
    // Bound only along with the clause that holds its placeholder; without a pattern the statement
    // has none and the list stays empty.
    p << *patron;
  }
  sql += QStringLiteral(" ORDER BY ") + col;
  std::vector<ArticuloBuscado> v;
  auto r = c_.Consulta(sql, p);
  while (r.Siguiente()) {
    ArticuloBuscado a;
    a.id = r.Entero(QStringLiteral("ID"));
    a.articulo = r.Texto(QStringLiteral("ARTICULO"));
    a.descripcion = r.Texto(QStringLiteral("DESCRIPCION"));
    a.unidad = r.Texto(QStringLiteral("UNIDAD"));
    a.precio = r.DecimalDe(QStringLiteral("PRECIO"));
    a.gravado = static_cast<int>(r.Entero(QStringLiteral("GRAVADO")));
    a.pGravado = r.DecimalDe(QStringLiteral("PGRAVADO"));
    a.descripDescuento = r.Texto(QStringLiteral("DESCRIPDESCUENTO"));
    a.pDescuento = r.DecimalDe(QStringLiteral("PDESCUENTO"));
    a.claveProdServ = r.Texto(QStringLiteral("CLAVEPRODSERV"));
    a.claveUnidad = r.Texto(QStringLiteral("CLAVEUNIDAD"));
    a.objetoImp = r.Texto(QStringLiteral("OBJETOIMP"));
    v.push_back(a);
  }
  return v;
}

// Returns the article's tax settings, not amounts: control, partida, base and importe are not
// filled in, and PARTIDA only sets the order.
std::vector<ImpuestoPartida> AlmacenPartidas::ImpuestosDeArticulo(qint64 id) {
  std::vector<ImpuestoPartida> v;
  auto r = c_.Consulta(Sql(kImpuestosArticulo), {id});
  while (r.Siguiente()) {
    ImpuestoPartida i;
    i.articulo = r.Texto(QStringLiteral("ARTICULO"));
    i.tipo = r.Texto(QStringLiteral("RETENCIONOTRASLADO"));
    i.impuesto = r.Texto(QStringLiteral("IMPUESTO"));
    i.tipoFactor = r.Texto(QStringLiteral("TIPOFACTOR"));
    i.tasa = r.DecimalDe(QStringLiteral("TASAOCUOTA"));
    v.push_back(i);
  }
  return v;
}

std::optional<LineaAnterior> AlmacenPartidas::LineaFacturada(const QString& articulo) {
  auto r = c_.Consulta(Sql(kLineaFacturada), {articulo});
  if (!r.Siguiente()) return std::nullopt;
  LineaAnterior l;
  l.articulo = r.Texto(QStringLiteral("ARTICULO"));
  l.descripcion = r.Texto(QStringLiteral("DESCRIPCION"));
  l.precio = r.DecimalDe(QStringLiteral("PRECIO"));
  l.unidad = r.Texto(QStringLiteral("UNIDAD"));
  const QVariant o = r.Valor(QStringLiteral("OBJETOIMP"));
  // A NULL stays nullopt, so the caller can tell a line without a recorded key from one with an
  // empty text.
  if (!o.isNull()) l.objetoImp = o.toString();
  return l;
}
