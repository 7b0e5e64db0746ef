#pragma once
#include <QString>

#include "platform/db/Conexion.h"

// Every statement of the CFDI 3.3 original string and XML writer, with '?'
// parameters. A "%1" stands for a document table name, taken only from the fixed
// list of TablasSerie3x (never from a value). The 3.3 rows keep catalog values as
// their descriptions, compared as the database compares them (Conexion::Pliega).
namespace consultas_cfdi33 {

// The branch columns of a series, one per document kind, of the rows that name it.
inline const QString kSeriesSucursal = QStringLiteral(
    "SELECT SUCURSAL, SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO, SERIEPAGO FROM SUCURSALES "
    "WHERE SERIEFACTURA = ? OR SERIENOTACREDITO = ? OR SERIENOTACARGO = ? OR SERIENOTADESCUENTO = ? OR SERIEPAGO = ?");
inline const QString kClafielSerie = QStringLiteral(
    "SELECT CERTIFICADO, ARCHIVOCER, RUTA FROM CLAFIEL WHERE SERIE = ?");
inline const QString kCertificadoAprobacion = QStringLiteral(
    "SELECT CERTIFICADO FROM APROBACION WHERE SERIE = ? ORDER BY ANIOAPROB, NOAPROB LIMIT 1");
inline const QString kEncabezado = QStringLiteral("SELECT * FROM %1 WHERE SERIE = ? AND FOLIO = ?");
inline const QString kEmisor = QStringLiteral("SELECT RFC, CONTRIBUYENTE FROM VARSIS LIMIT 1");

// The distinct keys of a catalog whose description is the value (two at most: more
// than one is an ambiguous description). %1 table, %2 key column, %3 description.
inline QString ClavesPorDescripcion(const Conexion& con, const char* tabla, const char* clave, const char* descripcion) {
  return QStringLiteral("SELECT DISTINCT %2 AS CLAVE FROM %1 WHERE %3 = %4 ORDER BY %2 LIMIT 2")
      .arg(QLatin1String(tabla), QLatin1String(clave), con.Pliega(QLatin1String(descripcion)), con.Pliega(QStringLiteral("?")));
}
inline QString DecimalesMoneda(const Conexion& con) {
  return QStringLiteral("SELECT DISTINCT C_MONEDA AS CLAVE, DECIMALES FROM CAT_MONEDA WHERE %1 = %2 ORDER BY C_MONEDA LIMIT 2")
      .arg(con.Pliega(QStringLiteral("DESCRIPCION")), con.Pliega(QStringLiteral("?")));
}

// Related documents, each with the number of relation keys its description names
// and the first of them.
inline QString Relacionados(const Conexion& con) {
  const QString igual = con.Pliega(QStringLiteral("C.DESCRIPCION")) + QStringLiteral(" = ") +
                        con.Pliega(QStringLiteral("R.TIPORELACION"));
  return QStringLiteral(
             "SELECT R.TIPORELACION, R.UUID, "
             "(SELECT COUNT(DISTINCT C.C_TIPORELACION) FROM CAT_TIPORELACION C WHERE %1) AS CUANTAS, "
             "(SELECT MIN(C.C_TIPORELACION) FROM CAT_TIPORELACION C WHERE %1) AS CLAVE "
             "FROM COMP_RELACIONADOS R WHERE R.SERIE = ? AND R.FOLIO = ? ORDER BY R.UUID")
      .arg(igual);
}

// The document's lines in PARTIDA order, each with the product and unit keys its
// descriptions name (and how many distinct keys each names).
inline QString Partidas(const Conexion& con) {
  const QString prod = con.Pliega(QStringLiteral("P.DESCRIPCION")) + QStringLiteral(" = ") +
                       con.Pliega(QStringLiteral("D.CLAVEPRODSERV"));
  const QString unid = con.Pliega(QStringLiteral("U.NOMBRE")) + QStringLiteral(" = ") +
                       con.Pliega(QStringLiteral("D.CLAVEUNIDAD"));
  return QStringLiteral(
             "SELECT D.PARTIDA, D.ARTICULO, D.DESCRIPCION, D.CANTIDAD, D.UNIDAD, D.PRECIO, D.DESCUENTOART, D.IMPORTE, "
             "D.CONTROL, D.CLAVEPREDIAL, D.CLAVEPRODSERV, D.CLAVEUNIDAD, "
             "(SELECT COUNT(DISTINCT P.C_CLAVEPRODSERV) FROM CAT_CLAVEPRODSERV P WHERE %2) AS NPRODSERV, "
             "(SELECT MIN(P.C_CLAVEPRODSERV) FROM CAT_CLAVEPRODSERV P WHERE %2) AS C_CLAVEPRODSERV, "
             "(SELECT COUNT(DISTINCT U.C_CLAVEUNIDAD) FROM CAT_CLAVEUNIDAD U WHERE %3) AS NUNIDAD, "
             "(SELECT MIN(U.C_CLAVEUNIDAD) FROM CAT_CLAVEUNIDAD U WHERE %3) AS C_CLAVEUNIDAD "
             "FROM %1 D WHERE D.SERIE = ? AND D.FOLIO = ? ORDER BY D.PARTIDA")
      .arg(QStringLiteral("%1"), prod, unid);
}

// Every tax row of the document, by line and order, with the tax key its
// description names.
inline QString Impuestos(const Conexion& con) {
  const QString igual = con.Pliega(QStringLiteral("C.DESCRIPCION")) + QStringLiteral(" = ") +
                        con.Pliega(QStringLiteral("I.IMPUESTO"));
  return QStringLiteral(
             "SELECT I.CONTROL, I.PARTIDA, I.RETENCIONOTRASLADO, I.BASE, I.IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA, "
             "I.IMPORTE, (SELECT COUNT(DISTINCT C.C_IMPUESTO) FROM CAT_IMPUESTO C WHERE %1) AS CUANTAS, "
             "(SELECT MIN(C.C_IMPUESTO) FROM CAT_IMPUESTO C WHERE %1) AS C_IMPUESTO "
             "FROM IMPUESTOS I WHERE I.SERIE = ? AND I.FOLIO = ? ORDER BY I.CONTROL, I.PARTIDA")
      .arg(igual);
}

inline const QString kAduanas = QStringLiteral(
    "SELECT CONTROL, NOPEDIMENTOCONCATENADO FROM DATOSADUANALES WHERE SERIE = ? AND FOLIO = ? "
    "ORDER BY CONTROL, PARTIDA");
inline const QString kImpuestosLocales = QStringLiteral(
    "SELECT VERSION, TOTALRETENCIONES, IMPORTERETENCIONES, TASARETENCIONES, DESCRETENCIONES, TOTALTRASLADADOS, "
    "IMPORTETRASLADADOS, TASATRASLADADOS, DESCTRASLADADOS FROM IMPLOCALES WHERE SERIE = ? AND FOLIO = ? "
    "ORDER BY TOTALRETENCIONES");
inline const QString kRegistrosIne = QStringLiteral(
    "SELECT TIPOPROCESO, TIPOCOMITE, CONTABILIDAD, CLAVEENTIDAD, AMBITO, IDCONTABILIDAD FROM REGINE "
    "WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
// The detallista lines that the LIVERPOOL addenda capture stored with the document.
inline const QString kLineasDetallista = QStringLiteral(
    "SELECT VALORCAMPO FROM ADDENDA WHERE SERIE = ? AND FOLIO = ? AND NOMBREADDENDA = 'LIVERPOOL' ORDER BY PARTIDA");

inline const QString kExisteDatosElectronica = QStringLiteral(
    "SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
inline const QString kDatosElectronica = QStringLiteral(
    "SELECT CADENAORIG, SELLO, NOCERTIFICADO, UUID, TIMBRADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");

// The payments of a 3.3 payment receipt and all their related documents.
inline const QString kPagos33 = QStringLiteral(
    "SELECT VERSION, FECHAPAGO, FORMADEPAGOP, MONEDAP, TIPOCAMBIOP, MONTO, NUMOPERACION, RFCEMISORCTAORD, NOMBANEXTORD, "
    "CTAORDENANTE, RFCEMISORCTABEN, CTABENEFICIARIO, TIPOCADPAGO, CERTPAGO, CADPAGO, SELLOPAGO, PARTIDA, CONTROL_RP "
    "FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
inline const QString kDocumentosPago33 = QStringLiteral(
    "SELECT CONTROL_RP, PARTIDA, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, TIPOCAMBIODR, METODOPAGODR, NUMPARCIALIDAD, "
    "IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? ORDER BY CONTROL_RP, PARTIDA");

}  // namespace consultas_cfdi33
