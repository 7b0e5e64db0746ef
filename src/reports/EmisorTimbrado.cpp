/*
 * Builds the SQL text and bound values through which a printout reads its issuer and branches,
 * without running that SQL itself. Rows kept in EMISOR_TIMBRADO for the series and folio win;
 * otherwise VARSIS and SUCURSALES supply them. Both functions join the two sources with UNION ALL,
 * and kSinTimbrado empties the current half once a kept row exists, so the two never mix.
 */
#include "reports/EmisorTimbrado.h"

#include "platform/db/Conexion.h"

namespace {

const QString kColumnasEmpresa = QStringLiteral(
    "EMPRESA, CONTRIBUYENTE, DENOMINACION, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, RFC, CP, LADA, TELEFONO, FacAtrAdquirente");

// Whether the document has kept lines: the condition of today's rows.
const QString kSinTimbrado = QStringLiteral("NOT EXISTS (SELECT 1 FROM EMISOR_TIMBRADO WHERE SERIE = ? AND FOLIO = ?)");

bool HayTabla(Conexion& con) { return con.ExisteTabla(QStringLiteral("EMISOR_TIMBRADO")); }

}  // namespace

OrigenEmisor EmpresaDelDocumento(Conexion& con, const QString& serie, qint32 folio) {
  if (!HayTabla(con)) return {QStringLiteral("(SELECT %1, LOGOTIPO FROM VARSIS LIMIT 1)").arg(kColumnasEmpresa), {}};
  // UNION ALL pairs columns by position, so LOGOTIPO stays last in both halves. The inner SELECT
  // confines LIMIT 1 to VARSIS instead of the whole union.
  return {QStringLiteral("(SELECT %1, (SELECT LOGOTIPO FROM VARSIS LIMIT 1) AS LOGOTIPO FROM EMISOR_TIMBRADO WHERE SERIE = ? AND FOLIO = ? "
                         "UNION ALL SELECT * FROM (SELECT %1, LOGOTIPO FROM VARSIS LIMIT 1) X WHERE %2)")
              .arg(kColumnasEmpresa, kSinTimbrado),
          {serie, folio, serie, folio}};
}

OrigenEmisor SucursalesDelDocumento(Conexion& con, const QString& serie, qint32 folio) {
  if (!HayTabla(con)) return {QStringLiteral("SUCURSALES"), {}};
  QStringList partes;
  for (const char* p : {"SUCURSAL", "LUGAR"}) {
    const QString prefijo = QLatin1String(p);
    // "SUCURSAL" is itself the code column, while "LUGAR" gives LUGAR_SUCURSAL.
    const QString sucursal = prefijo == QLatin1String("SUCURSAL") ? prefijo : prefijo + QStringLiteral("_SUCURSAL");
    partes << QStringLiteral("SELECT %2 AS SUCURSAL, %1_CP AS CP, %1_CIUDAD AS CIUDAD, %1_ESTADO AS ESTADO, %1_DESCRIPCION AS DESCRIPCION "
                             "FROM EMISOR_TIMBRADO WHERE SERIE = ? AND FOLIO = ? AND %2 IS NOT NULL")
                  .arg(prefijo, sucursal);
  }
  partes << QStringLiteral("SELECT SUCURSAL, CP, CIUDAD, ESTADO, DESCRIPCION FROM SUCURSALES WHERE ") + kSinTimbrado;
  // One series and folio pair for each of the three SELECTs, in text order.
  return {QStringLiteral("(%1)").arg(partes.join(QStringLiteral(" UNION ALL "))), {serie, folio, serie, folio, serie, folio}};
}
