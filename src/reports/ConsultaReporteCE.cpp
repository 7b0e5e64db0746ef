/*
 * Builds the query that prints a foreign-trade document, together with the values it binds. The
 * pair of table names picks a fixed entry of kPares, the column list and the joins become one
 * statement, and the stamp chain is put together from a separate read of DATOSELECTRONICA.
 * ConsultaReporteCE ties these steps together and gives an empty result for an unknown pair. Two
 * more functions stand apart: one picks the subreport by version, the other gives the addressee's
 * query.
 */
#include "reports/ConsultaReporteCE.h"

#include "cfdi/ConsultasCfdi.h"
#include "platform/db/Conexion.h"
#include "reports/ConsultasReporte.h"

namespace {

struct Par {
  const char* encabezado;
  const char* detalle;
};
// Invoices and the three note kinds, each with its own lines table.
constexpr Par kPares[] = {{"FACTURAS", "DETFAC"}, {"NOTASCRED", "DETNCRED"}, {"NOTASCARGO", "DETNCARGO"}, {"NOTASDESC", "DETNDESC"}};

// The columns in the order the foreign-trade layouts read them.
const char* const kColumnas[] = {
    "B.SUCURSAL", "B.FOLIO", "B.SERIE", "B.FECHA", "B.TIPOCAMBIO", "A.IMGCBBPAC", "A.SELLOSAT", "A.UUID",
    "A.FECHATIMBRADO", "A.ANIOAPROB", "A.NOAPROB",
    "CAST(A.ANIOAPROB AS VARCHAR(4)) || '/' || A.NOAPROB AS ANIONO", "'' AS TIPOCOMPROBANTE",
    "CAST(? AS VARCHAR(8000)) AS CADENATIMBRE", "@CADENAORIG", "B.NOMVENDEDOR", "C.CANTIDAD", "C.ARTICULO",
    "C.DESCRIPCION", "C.PRECIO", "C.IMPUESTO", "C.IMPORTE", "B.TOTAL", "C.UNIDAD", "B.COLONIA", "B.CIUDAD",
    "B.ESTADO", "B.CP", "B.RFC", "B.NOMBRE", "B.DIRECCION", "B.DESCUENTO", "B.RETIVA", "B.PORCENTAJEIEPS",
    "B.PAIS", "B.CLIENTE", "B.SUBTOTAL", "B.TOTALIMPUESTO", "B.MONEDA", "B.PORCENTAJEIVA",
    "CASE WHEN LENGTH(B.DELEGACION) = 0 THEN '' ELSE 'DELEG. ' || B.DELEGACION END AS DELEGACION",
    "B.OBSERVACIONES", "B.VENDEDOR", "A.SELLO", "A.CERTIFICADO AS CERTI", "A.CERTIFICADOSAT", "B.PLAZO",
    "A.NOCERTIFICADO AS CERTIFICADO", "'' AS ADDENDA", "B.IEPS",
    "'IEPS ' || CAST(B.PORCENTAJEIEPS AS VARCHAR(5)) || ' %' AS PORIEPS", "B.RETENCION1", "B.RETENCION2",
    "B.DESCRIPRET1", "B.DESCRIPRET2", "B.DESCRIPDESCUENTO", "B.RETISR", "B.LETRA", "B.METODOPAGO",
    "B.LUGAREXPEDICION", "B.REGIMEN", "B.NUMCTAPAG", "B.ADDENDA", "B.COMPLEMENTO", "B.FORMAPAGO",
    "B.TIPODECOMPROBANTE", "B.CONFIRMACION", "B.COMP_RELACIONADOS", "B.RESIDENCIAFISCAL", "B.NUMREGIDTRIB",
    "B.USOCFDI", "B.TOTALIMPUESTOSTRASLADADOS", "B.TOTALIMPUESTOSRETENIDOS", "C.CLAVEUNIDAD", "C.CLAVEPRODSERV",
    "C.CONTROL", "C.DESCUENTOART", "C.CLAVEPREDIAL", "E.MOTIVOTRASLADO", "E.TIPOOPERACION"};

// Takes the series first and then the folio, the reverse of the printout query's WHERE.
const QString kTimbre =
    QStringLiteral("SELECT UUID, FECHATIMBRADO, SELLO, CERTIFICADOSAT FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");

}  // namespace

namespace ConsultasReporte {

QString ArmaConsultaReporteCE(const QString& tablaEncabezado, const QString& tablaDetalle) {
  const Par* par = nullptr;
  // Case does not matter, so "facturas" with "detfac" matches too. Both names must belong to the
  // same entry, and the SQL below takes its table names from that entry, not from the arguments.
  for (const Par& p : kPares)
    if (tablaEncabezado.compare(QLatin1String(p.encabezado), Qt::CaseInsensitive) == 0 &&
        tablaDetalle.compare(QLatin1String(p.detalle), Qt::CaseInsensitive) == 0)
      par = &p;
  if (!par) return {};
  QStringList columnas;
  // Only the marker is rewritten, in its place, because its expression depends on the lines table
  // of the chosen pair.
  for (const char* c : kColumnas)
    columnas << (qstrcmp(c, "@CADENAORIG") == 0
                     ? consultas_cfdi::kCadenaOriginalPrimeraPartida.arg(QLatin1String(par->detalle)) +
                           QStringLiteral(" AS CADENAORIG")
                     : QString::fromLatin1(c));
  // The ? in CADENATIMBRE stands in the select list, ahead of the two in the WHERE, and this fixes
  // the order of the parameters.
  return QStringLiteral(
             "SELECT %1 FROM DATOSELECTRONICA A INNER JOIN %2 B ON A.SERIE = B.SERIE AND A.FOLIO = B.FOLIO "
             "INNER JOIN %3 C ON B.FOLIO = C.FOLIO AND B.SERIE = C.SERIE "
             "INNER JOIN SUCURSALES D ON CAST(D.SUCURSAL AS VARCHAR(50)) = CAST(B.SUCURSAL AS VARCHAR(50)) "
             "INNER JOIN COMERCIOEXTERIOR E ON B.FOLIO = E.FOLIO AND B.SERIE = E.SERIE "
             "WHERE A.FOLIO = ? AND A.SERIE = ? ORDER BY C.PARTIDA")
      .arg(columnas.join(QStringLiteral(", ")), QLatin1String(par->encabezado), QLatin1String(par->detalle));
}

QString CadenaTimbreCE(Conexion& con, const QString& serie, qint32 folio) {
  Registros r = con.Consulta(kTimbre, {Serie(serie), folio});
  const bool hay = r.Siguiente();
  // With no stored row each field reads as empty, but the separators stay, so the chain keeps its
  // shape.
  auto v = [&](const char* columna) { return hay ? r.Texto(QString::fromLatin1(columna)) : QString(); };
  return QStringLiteral("||1.1|") + v("UUID") + u'|' + v("FECHATIMBRADO") + u'|' + ObtenRfcProvCertif(con, serie, folio) +
         u'|' + v("SELLO") + u'|' + v("CERTIFICADOSAT") + QStringLiteral("||");
}

ConsultaReporte ConsultaReporteCE(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                  const QString& tablaDetalle) {
  const QString sql = ArmaConsultaReporteCE(tablaEncabezado, tablaDetalle);
  // Leaves before CadenaTimbreCE is called, so an unknown pair costs no database read.
  if (sql.isEmpty()) return {};
  return {sql, {CadenaTimbreCE(con, serie, folio), folio, Serie(serie)}};
}

}  // namespace ConsultasReporte

QString SubreporteComercioExterior(const QString& version) {
  // Spaces around the version are ignored; any other text, a blank one included, gets the 1.1
  // subreport.
  return version.trimmed() == QLatin1String("2.0") ? QStringLiteral("ArCompExt20") : QStringLiteral("ArCompExt");
}

QString ConsultaDestinatarioCE() {
  // MIN keeps the catalog lookup to a single value. The key is matched together with its postal
  // code; when no row matches, the lookup is NULL and COALESCE falls back to the stored DCOLONIA.
  return QStringLiteral(
      "SELECT DNUMREGIDTRIB, DNOMBRE, DCALLE, DNUMEROEXTERIOR, DNUMEROINTERIOR, "
      "COALESCE((SELECT MIN(K.CLAVECOLONIA || ' - ' || K.DESCOLONIA) FROM CAT_COLONIA K "
      "WHERE K.CLAVECP = COMERCIOEXTERIOR.DCODIGOPOSTAL AND K.CLAVECOLONIA = COMERCIOEXTERIOR.DCOLONIA), DCOLONIA) AS DCOLONIA, "
      "DLOCALIDAD, DREFERENCIA, DMUNICIPIO, DESTADO, DPAIS, DCODIGOPOSTAL FROM COMERCIOEXTERIOR WHERE FOLIO = ? AND SERIE = ?");
}
