/*
 * Runs the SQL behind the document lists, lookups and marks, and turns the rows into Qt values.
 * The functions share no mutable state: callers pass the connection, and only MarcaGenerado asks
 * for a transaction itself, so grouping several calls is the caller's job. Names that must be
 * written into the SQL text come from a TipoDocumento or are checked against a fixed list first.
 * Single-row lookups report a missing row as nullopt, an empty list or an invalid date.
 */
#include "documents/AlmacenDocumentos.h"

#include "cfdi/EstadoDocumento.h"
#include "documents/TiposDocumento.h"
#include "platform/db/Conexion.h"

namespace AlmacenDocumentos {

namespace {

// Reads the column named V, so a query handed to it must alias its one column AS V. No rows give
// an empty list.
QStringList Lista(Registros r) {
  QStringList l;
  while (r.Siguiente()) l << r.Texto(QStringLiteral("V"));
  return l;
}

}  // namespace

QStringList Sucursales(Conexion& con) {
  return Lista(con.Consulta(QStringLiteral("SELECT SUCURSAL AS V FROM SUCURSALES")));
}

QStringList Series(Conexion& con, const QString& sucursal, const QString& tipoSerie) {
  return Lista(con.Consulta(
      QStringLiteral("SELECT SERIE AS V FROM CLAFIEL WHERE SUCURSAL = ? AND UPPER(TIPO_DOCUMENTO) = UPPER(?)"),
      {sucursal, tipoSerie}));
}

// Has no DISTINCT, unlike Rfcs and Nombres, so a value shared by two clients comes twice. ORDER BY
// 1 sorts by the COALESCE result, which places NULLs among the empty texts.
QStringList ColumnaClientes(Conexion& con, bool rfc) {
  return Lista(con.Consulta(rfc ? QStringLiteral("SELECT COALESCE(RFC, '') AS V FROM CLIENTES ORDER BY 1")
                                : QStringLiteral("SELECT COALESCE(CONTRIBUYENTE, '') AS V FROM CLIENTES ORDER BY 1")));
}

QStringList SeriesDeSucursales(Conexion& con, const QString& columna) {
  static const QStringList kColumnas = {"SERIEFACTURA",  "SERIENOTACREDITO", "SERIENOTACARGO", "SERIENOTADESCUENTO",
                                        "SERIETRASLADO", "SERIERET",         "SERIEPAGO"};
  // A column name cannot travel as a ? parameter and is written into the SQL, so a name outside
  // the list returns before any query is built.
  if (!kColumnas.contains(columna)) return {};
  return Lista(con.Consulta(QStringLiteral("SELECT COALESCE(%1, '') AS V FROM SUCURSALES").arg(columna)));
}

// DISTINCT applies after COALESCE, so NULL and empty values fold into a single "" entry.
QStringList Rfcs(Conexion& con, const TipoDocumento& t) {
  return Lista(con.Consulta(QStringLiteral("SELECT DISTINCT COALESCE(%1, '') AS V FROM %2 ORDER BY 1")
                                .arg(t.columnaRfc, t.tabla)));
}

QStringList Nombres(Conexion& con, const TipoDocumento& t) {
  return Lista(con.Consulta(QStringLiteral("SELECT DISTINCT COALESCE(%1, '') AS V FROM %2 ORDER BY 1")
                                .arg(t.columnaNombre, t.tabla)));
}

// Has no DISTINCT: a client with three documents comes back three times. The %1 marker appears
// twice and arg() fills both places.
std::vector<std::pair<QString, QString>> ClientesPorRfc(Conexion& con, const TipoDocumento& t, const QString& rfc) {
  std::vector<std::pair<QString, QString>> l;
  Registros r = con.Consulta(QStringLiteral("SELECT %1 AS R, %2 AS N FROM %3 WHERE %1 = ?")
                                 .arg(t.columnaRfc, t.columnaNombre, t.tabla),
                             {rfc});
  while (r.Siguiente()) l.emplace_back(r.Texto(QStringLiteral("R")), r.Texto(QStringLiteral("N")));
  return l;
}

std::vector<std::pair<QString, QString>> ClientesPorNombre(Conexion& con, const TipoDocumento& t,
                                                           const QString& nombre) {
  std::vector<std::pair<QString, QString>> l;
  // The name is selected first so that ORDER BY 1, 2 sorts by name and then RFC. Reading by alias
  // still builds the pairs as (RFC, name), like ClientesPorRfc.
  Registros r = con.Consulta(QStringLiteral("SELECT DISTINCT %1 AS N, %2 AS R FROM %3 WHERE %1 = ? ORDER BY 1, 2")
                                 .arg(t.columnaNombre, t.columnaRfc, t.tabla),
                             {nombre});
  while (r.Siguiente()) l.emplace_back(r.Texto(QStringLiteral("R")), r.Texto(QStringLiteral("N")));
  return l;
}

int TotalTimbrados(Conexion& con) {
  // LENGTH of a NULL is NULL, so the comparison leaves out both NULL and empty UUIDs.
  return con.Escalar(QStringLiteral("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE LENGTH(UUID) > 0")).toInt();
}

std::optional<std::pair<QString, int>> DocumentoEnCancelacion(Conexion& con) {
  // There is no ORDER BY, so when several documents qualify the database decides which one is
  // returned.
  Registros r = con.Consulta(QStringLiteral(
      "SELECT SERIE, FOLIO FROM DATOSELECTRONICA WHERE CODIGOCANCELACION IN ('211', '214') LIMIT 1"));
  if (!r.Siguiente()) return std::nullopt;
  return std::pair{r.Texto(QStringLiteral("SERIE")), int(r.Entero(QStringLiteral("FOLIO")))};
}

std::optional<std::pair<QString, int>> PagoActivoDe(Conexion& con, const QString& serie, int folio) {
  // A PAGOS_DETDR row carries the payment's own key (SERIE, FOLIO) and the cited document's
  // (SERIEF, FOLIOF). CondicionVigente gets the alias P, so its condition applies to the payment.
  // The ordering makes the answer repeatable: if payments P 12 and P 30 both qualify, P 12 is
  // returned.
  Registros r = con.Consulta(QStringLiteral(
                                 "SELECT P.SERIE, P.FOLIO FROM PAGOS P INNER JOIN PAGOS_DETDR R ON R.SERIE = P.SERIE "
                                 "AND R.FOLIO = P.FOLIO WHERE R.SERIEF = ? AND R.FOLIOF = ? AND %1 "
                                 "ORDER BY P.SERIE, P.FOLIO LIMIT 1").arg(CondicionVigente(QStringLiteral("P"))),
                             {serie, folio});
  if (!r.Siguiente()) return std::nullopt;
  return std::pair{r.Texto(QStringLiteral("SERIE")), int(r.Entero(QStringLiteral("FOLIO")))};
}

void CancelaInterna(Conexion& con, const TipoDocumento& t, const QString& serie, int folio) {
  // A series and folio without a row change nothing, and the caller is not told.
  con.Ejecuta(QStringLiteral("UPDATE %1 SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ?").arg(t.tabla), {serie, folio});
}

std::optional<QString> RutaSerie(Conexion& con, const QString& serie) {
  Registros r = con.Consulta(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = ?"), {serie});
  // nullopt means the series has no row; a row without a folder still returns a value.
  if (!r.Siguiente()) return std::nullopt;
  return r.Texto(QStringLiteral("RUTA"));
}

namespace {
// The header tables accepted by CuentaFolios, FechaEnTabla and MarcaGenerado, which write the name
// into their SQL. The match is exact, so "facturas" is refused. A table left out of this list
// raises no error: the count is 0, the date invalid and the mark skipped.
const QStringList kTablasEncabezado = {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "RETENCIONES", "PAGOS"};
}  // namespace

QVariantList SeriesDeSucursal(Conexion& con, const QString& sucursal) {
  // The branch is cast to text so that it compares with the string parameter whatever the column's
  // type.
  Registros r = con.Consulta(QStringLiteral("SELECT SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO, "
                                            "SERIERET, SERIEPAGO FROM SUCURSALES WHERE CAST(SUCURSAL AS VARCHAR(50)) = ?"),
                             {sucursal});
  QVariantList l;
  if (!r.Siguiente()) return l;
  // The 6 matches the number of selected columns, and both must change together. NULLs keep their
  // place, so a position identifies its column: 0 is SERIEFACTURA and 5 is SERIEPAGO.
  for (int i = 0; i < 6; ++i) l << r.Valor(i);
  return l;
}

QStringList SeriesComprobantesDeSucursal(Conexion& con, const QString& sucursal) {
  Registros r = con.Consulta(QStringLiteral("SELECT SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO "
                                            "FROM SUCURSALES WHERE SUCURSAL = ?"),
                             {sucursal});
  QStringList l;
  if (r.Siguiente())
    for (int i = 0; i < 4; ++i)
      if (!r.Texto(i).isEmpty()) l << r.Texto(i);
  return l;
}

qint64 CuentaFolios(Conexion& con, const QString& tabla, const QString& serie, int desde, int hasta) {
  if (!kTablasEncabezado.contains(tabla)) return 0;
  // Both ends are included and only existing rows count: from 5 to 8, with folio 6 absent, gives
  // 3. A desde above hasta gives 0.
  return con
      .Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = ? AND FOLIO >= ? AND FOLIO <= ?").arg(tabla),
               {serie, desde, hasta})
      .toLongLong();
}

QDateTime FechaEnTabla(Conexion& con, const QString& tabla, const QString& serie, int folio) {
  if (!kTablasEncabezado.contains(tabla)) return {};
  // The values must follow the order of the ? marks, and here the folio comes first.
  Registros r = con.Consulta(QStringLiteral("SELECT FECHA FROM %1 WHERE FOLIO = ? AND SERIE = ?").arg(tabla), {folio, serie});
  return r.Siguiente() ? r.FechaHora(QStringLiteral("FECHA")) : QDateTime();
}

std::optional<TimbreGuardado> TimbreDe(Conexion& con, const QString& serie, int folio) {
  Registros r = con.Consulta(
      QStringLiteral("SELECT TIMBRADO, IMGCBBPAC FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
  if (!r.Siguiente()) return std::nullopt;
  // An image column that is NULL or holds zero bytes counts as having no image.
  return TimbreGuardado{r.Texto(QStringLiteral("TIMBRADO")),
                        !r.EsNulo(QStringLiteral("IMGCBBPAC")) && !r.Valor(QStringLiteral("IMGCBBPAC")).toByteArray().isEmpty()};
}

std::optional<std::pair<QVariant, QVariant>> AprobacionDe(Conexion& con, const QString& serie, int folio) {
  Registros r = con.Consulta(
      QStringLiteral("SELECT NOAPROB, ANIOAPROB FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
  if (!r.Siguiente()) return std::nullopt;
  // The values stay as QVariant so that a NULL survives and MarcaRegenerado can write back what
  // was read. Read them before BorraDatosElectronicos, which deletes the row that holds them.
  return std::make_pair(r.Valor(0), r.Valor(1));
}

// The two deletes open no transaction here; a caller that needs both or neither has to provide it.
void BorraDatosElectronicos(Conexion& con, const QString& serie, int folio) {
  con.Ejecuta(QStringLiteral("DELETE FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
  con.Ejecuta(QStringLiteral("DELETE FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"), {serie, folio});
}

void MarcaRegenerado(Conexion& con, const QString& serie, int folio, int marca,
                     const std::optional<std::pair<QVariant, QVariant>>& aprobacion) {
  // Without an approval, NOAPROB and ANIOAPROB are left untouched rather than set to NULL. Both
  // branches are updates, so the document's row must already exist.
  if (aprobacion)
    con.Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET DARUZAR = ?, NOAPROB = ?, ANIOAPROB = ? WHERE SERIE = ? AND "
                               "FOLIO = ?"),
                {marca, aprobacion->first, aprobacion->second, serie, folio});
  else
    con.Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET DARUZAR = ? WHERE SERIE = ? AND FOLIO = ?"),
                {marca, serie, folio});
}

void MarcaGenerado(Conexion& con, const QString& tabla, const QString& serie, int folio) {
  if (!kTablasEncabezado.contains(tabla)) return;
  // A mark after the stamp: retried as the stamp's store is.
  const QString sql = QStringLiteral("UPDATE %1 SET GENFACTURA = 'A' WHERE SERIE = ? AND FOLIO = ?").arg(tabla);
  // The block may run more than once, which is harmless because it sets a fixed value.
  con.EnTransaccionReintentada([&] { con.Ejecuta(sql, {serie, folio}); });
}

// Takes its table from the TipoDocumento, so it needs no check against kTablasEncabezado as
// FechaEnTabla does.
QDateTime FechaDocumento(Conexion& con, const TipoDocumento& t, const QString& serie, int folio) {
  Registros r = con.Consulta(QStringLiteral("SELECT FECHA FROM %1 WHERE FOLIO = ? AND SERIE = ?").arg(t.tabla),
                             {folio, serie});
  return r.Siguiente() ? r.FechaHora(QStringLiteral("FECHA")) : QDateTime();
}

}  // namespace AlmacenDocumentos
