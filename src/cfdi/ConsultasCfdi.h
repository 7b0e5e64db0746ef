#pragma once
#include <QString>

// Every statement of the CFDI 4.0 original strings, seal and XML writers, with
// '?' parameters. A "%1" stands for a document table name, taken only from the
// fixed list of TablasDocumento (never from a value).
namespace consultas_cfdi {

inline const QString kTipoDocumentoSerie = QStringLiteral(
    "SELECT TIPO_DOCUMENTO, CERTIFICADO, ARCHIVO, ARCHIVOCER, CLAVE, RUTA FROM CLAFIEL WHERE SERIE = ?");
// Certificate files that the installation keeps, to find the one that sealed a document.
inline const QString kCertificadosSeries = QStringLiteral("SELECT DISTINCT ARCHIVOCER FROM CLAFIEL");
inline const QString kCertificadosAprobaciones = QStringLiteral("SELECT DISTINCT ARCHCERTIFCADO FROM APROBACION");
inline const QString kExisteDatosElectronica = QStringLiteral(
    "SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
// The stored original string with its seal and digest, for the seal pass.
inline const QString kSelloGuardado =
    QStringLiteral("SELECT CADENAORIG, SELLO, CERTIFICADO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
inline const QString kDatosElectronica = QStringLiteral(
    "SELECT CADENAORIG, SELLO, CERTIFICADO, NOCERTIFICADO, UUID, TIMBRADO FROM DATOSELECTRONICA "
    "WHERE SERIE = ? AND FOLIO = ?");
inline const QString kSelloDocumento =
    QStringLiteral("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
inline const QString kUuidDocumento = QStringLiteral(
    "SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
// Customer addenda lines; LIVERPOOL rows are the detallista complement, not addenda.
inline const QString kAddenda = QStringLiteral(
    "SELECT NOMBREADDENDA, NOMCAMPO, VALORCAMPO FROM ADDENDA "
    "WHERE SERIE = ? AND FOLIO = ? AND NOMBREADDENDA <> 'LIVERPOOL' ORDER BY PARTIDA, NOMBREADDENDA");
inline const QString kActualizaSello = QStringLiteral(
    "UPDATE DATOSELECTRONICA SET SELLO = ?, CERTIFICADO = ? WHERE FOLIO = ? AND SERIE = ?");

inline const QString kEncabezado = QStringLiteral("SELECT * FROM %1 WHERE SERIE = ? AND FOLIO = ?");
// A document's series with the issuer (VARSIS has one row; its columns are
// NULL when it has none), read in one statement.
inline const QString kSerieYEmisor = QStringLiteral(
    "SELECT CLAFIEL.TIPO_DOCUMENTO, CLAFIEL.CERTIFICADO, CLAFIEL.ARCHIVO, CLAFIEL.ARCHIVOCER, CLAFIEL.CLAVE, "
    "VARSIS.RFC AS EMISOR_RFC, VARSIS.Denominacion AS EMISOR_NOMBRE, "
    "VARSIS.FacAtrAdquirente AS EMISOR_FACATRADQUIRENTE FROM CLAFIEL "
    "LEFT JOIN (SELECT RFC, Denominacion, FacAtrAdquirente FROM VARSIS LIMIT 1) VARSIS ON 1 = 1 "
    "WHERE CLAFIEL.SERIE = ?");
inline const QString kInformacionGlobal = QStringLiteral(
    "SELECT PERIODICIDAD, MESES, AÑO AS ANIO FROM INFORMACIONGLOBAL WHERE SERIE = ? AND FOLIO = ?");
inline const QString kTiposRelacion = QStringLiteral(
    "SELECT DISTINCT TIPORELACION FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ? "
    "ORDER BY TIPORELACION");
inline const QString kUuidsRelacion = QStringLiteral(
    "SELECT UUID FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ? AND TIPORELACION = ? ORDER BY UUID");
inline const QString kUuidsRelacionNulos = QStringLiteral(
    "SELECT UUID FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ? AND TIPORELACION IS NULL ORDER BY UUID");

// Lines joined to the three catalogs they must be in, and the first line that is not.
inline const QString kPartidas = QStringLiteral(
    "SELECT D.PARTIDA, D.ARTICULO, D.DESCRIPCION, D.CANTIDAD, D.UNIDAD, D.PRECIO, D.DESCUENTOART, "
    "D.IMPORTE, D.CONTROL, D.CLAVEPREDIAL, D.OBJETOIMP, P.C_CLAVEPRODSERV, U.C_CLAVEUNIDAD "
    "FROM %1 D INNER JOIN CAT_CLAVEPRODSERV P ON D.CLAVEPRODSERV = P.C_CLAVEPRODSERV "
    "INNER JOIN CAT_OBJETOIMP O ON O.C_OBJETOIMP = D.OBJETOIMP "
    "INNER JOIN CAT_CLAVEUNIDAD U ON D.CLAVEUNIDAD = U.C_CLAVEUNIDAD "
    "WHERE D.SERIE = ? AND D.FOLIO = ? ORDER BY D.PARTIDA");
inline const QString kPartidaFueraDeCatalogo = QStringLiteral(
    "SELECT D.PARTIDA FROM %1 D WHERE D.SERIE = ? AND D.FOLIO = ? AND ("
    "NOT EXISTS (SELECT 1 FROM CAT_CLAVEPRODSERV P WHERE P.C_CLAVEPRODSERV = D.CLAVEPRODSERV) OR "
    "NOT EXISTS (SELECT 1 FROM CAT_OBJETOIMP O WHERE O.C_OBJETOIMP = D.OBJETOIMP) OR "
    "NOT EXISTS (SELECT 1 FROM CAT_CLAVEUNIDAD U WHERE U.C_CLAVEUNIDAD = D.CLAVEUNIDAD)) "
    "ORDER BY D.PARTIDA LIMIT 1");
// The first line with a tax row whose tax is not in the catalog (such a row would
// vanish from the concept and the summary while the total keeps it). The lines
// and those tax rows are grouped by CONTROL, each table read once: no index
// serves a join by CONTROL, and PostgreSQL, whose statistics do not yet know a
// new document, ran one by reading the document's tax rows for every line.
// Series and folio go twice.
inline const QString kImpuestoFueraDeCatalogo = QStringLiteral(
    "SELECT MIN(G.PARTIDA) FROM (SELECT MIN(L.PARTIDA) AS PARTIDA FROM ("
    "SELECT D.CONTROL, D.PARTIDA, 0 AS FUERA FROM %1 D WHERE D.SERIE = ? AND D.FOLIO = ? "
    "UNION ALL SELECT I.CONTROL, NULL, 1 FROM IMPUESTOS I WHERE I.SERIE = ? AND I.FOLIO = ? "
    "AND NOT EXISTS (SELECT 1 FROM CAT_IMPUESTO C WHERE C.C_IMPUESTO = I.IMPUESTO)) L "
    "WHERE L.CONTROL IS NOT NULL GROUP BY L.CONTROL HAVING MAX(L.FUERA) = 1) G");
// The tax and customs rows of every line of a document, read once and handed to
// each line by its CONTROL.
inline const QString kImpuestosPartidas = QStringLiteral(
    "SELECT I.CONTROL, I.RETENCIONOTRASLADO, I.BASE, C.C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA, I.IMPORTE "
    "FROM IMPUESTOS I INNER JOIN CAT_IMPUESTO C ON I.IMPUESTO = C.C_IMPUESTO "
    "WHERE I.SERIE = ? AND I.FOLIO = ? ORDER BY I.PARTIDA");
inline const QString kAduanasPartidas = QStringLiteral(
    "SELECT CONTROL, NOPEDIMENTOCONCATENADO FROM DATOSADUANALES WHERE SERIE = ? AND FOLIO = ? "
    "ORDER BY PARTIDA");

// Whether a document has tax rows (FILAS), retentions with an amount
// (RETENCIONES), transfers of any factor (TRASLADOS) and transfers at a rate or
// quota (TASADOS), as columns of a select list. An exempt transfer goes in the
// summary's Traslados whether its row holds no amount or a zero; only a rate or
// quota asks for TotalImpuestosTrasladados. Series and folio go three times.
inline const QString kHayImpuestos = QStringLiteral(
    "(SELECT COUNT(*) FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ?) AS FILAS, "
    "(SELECT SUM(CASE WHEN RETENCIONOTRASLADO = 'Retencion' AND IMPORTE IS NOT NULL THEN 1 ELSE 0 END) "
    "FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ?) AS RETENCIONES, "
    "(SELECT SUM(CASE WHEN RETENCIONOTRASLADO = 'Traslado' THEN 1 ELSE 0 END) FROM IMPUESTOS I "
    "WHERE I.SERIE = ? AND I.FOLIO = ?) AS TRASLADOS, "
    "(SELECT SUM(CASE WHEN RETENCIONOTRASLADO = 'Traslado' AND TIPOFACTOR IN ('Tasa', 'Cuota') THEN 1 ELSE 0 END) "
    "FROM IMPUESTOS T WHERE T.SERIE = ? AND T.FOLIO = ?) AS TASADOS");
inline const QString kGruposRetencion = QStringLiteral(
    "SELECT C.C_IMPUESTO, SUM(I.IMPORTE) AS IMPORTE FROM IMPUESTOS I "
    "INNER JOIN CAT_IMPUESTO C ON I.IMPUESTO = C.C_IMPUESTO "
    "WHERE I.SERIE = ? AND I.FOLIO = ? AND I.RETENCIONOTRASLADO = 'Retencion' "
    "GROUP BY C.C_IMPUESTO ORDER BY C.C_IMPUESTO");
inline const QString kGruposTraslado = QStringLiteral(
    "SELECT C.C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA, SUM(I.BASE) AS BASE, SUM(I.IMPORTE) AS IMPORTE "
    "FROM IMPUESTOS I INNER JOIN CAT_IMPUESTO C ON I.IMPUESTO = C.C_IMPUESTO "
    "WHERE I.SERIE = ? AND I.FOLIO = ? AND I.RETENCIONOTRASLADO = 'Traslado' "
    "GROUP BY C.C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA ORDER BY C.C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA");

// The same lines and tax rows with their keys as stored, for a stamped document
// written again as it was stamped: a key that a later edition of its catalog no
// longer lists (its validity ended) was the catalog's when the document was sealed.
inline const QString kPartidasComoSelladas = QStringLiteral(
    "SELECT D.PARTIDA, D.ARTICULO, D.DESCRIPCION, D.CANTIDAD, D.UNIDAD, D.PRECIO, D.DESCUENTOART, "
    "D.IMPORTE, D.CONTROL, D.CLAVEPREDIAL, D.OBJETOIMP, D.CLAVEPRODSERV AS C_CLAVEPRODSERV, "
    "D.CLAVEUNIDAD AS C_CLAVEUNIDAD FROM %1 D WHERE D.SERIE = ? AND D.FOLIO = ? ORDER BY D.PARTIDA");
inline const QString kImpuestosPartidasComoSellados = QStringLiteral(
    "SELECT I.CONTROL, I.RETENCIONOTRASLADO, I.BASE, I.IMPUESTO AS C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA, I.IMPORTE "
    "FROM IMPUESTOS I WHERE I.SERIE = ? AND I.FOLIO = ? ORDER BY I.PARTIDA");
inline const QString kGruposRetencionComoSellados = QStringLiteral(
    "SELECT I.IMPUESTO AS C_IMPUESTO, SUM(I.IMPORTE) AS IMPORTE FROM IMPUESTOS I "
    "WHERE I.SERIE = ? AND I.FOLIO = ? AND I.RETENCIONOTRASLADO = 'Retencion' "
    "GROUP BY I.IMPUESTO ORDER BY I.IMPUESTO");
inline const QString kGruposTrasladoComoSellados = QStringLiteral(
    "SELECT I.IMPUESTO AS C_IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA, SUM(I.BASE) AS BASE, SUM(I.IMPORTE) AS IMPORTE "
    "FROM IMPUESTOS I WHERE I.SERIE = ? AND I.FOLIO = ? AND I.RETENCIONOTRASLADO = 'Traslado' "
    "GROUP BY I.IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA ORDER BY I.IMPUESTO, I.TIPOFACTOR, I.TASAOCUOTA");

// Catalog keys: "%1" and "%2" are a catalog table and its key column from the
// fixed list of the loader.
inline const QString kClaveCatalogo = QStringLiteral("SELECT %2 FROM %1 WHERE %2 = ?");
// The catalog keys of a header's values in one statement (NULL when the catalog
// lacks the value): kind, payment method, the branch's postal code ('' for a
// branch without one), regime, export, currency with its decimals, payment form.
inline const QString kClavesEncabezado = QStringLiteral(
    "SELECT (SELECT C_TIPODECOMPROBANTE FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = ? LIMIT 1) AS TIPO, "
    "(SELECT C_METODOPAGO FROM CAT_METODOPAGO WHERE C_METODOPAGO = ? LIMIT 1) AS METODOPAGO, "
    "(SELECT COALESCE(CP, '') FROM SUCURSALES WHERE SUCURSAL = ? LIMIT 1) AS CP, "
    "(SELECT C_REGIMENFISCAL FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ? LIMIT 1) AS REGIMEN, "
    "(SELECT C_EXPORTACION FROM CAT_EXPORTACION WHERE C_EXPORTACION = ? LIMIT 1) AS EXPORTACION, "
    "(SELECT C_MONEDA FROM CAT_MONEDA WHERE C_MONEDA = ? LIMIT 1) AS MONEDA, "
    "(SELECT DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ? LIMIT 1) AS DECIMALES, "
    "(SELECT C_FORMAPAGO FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ? LIMIT 1) AS FORMAPAGO");
// An invoice's, note's or transfer's header keys (parameters as kClavesEncabezado),
// the first line outside the catalogs (PARTIDA) or with a tax outside them
// (IMPUESTO), and its tax counts (kHayImpuestos) in one statement; "%1" is the
// detail table, and series and folio follow the header values seven times.
inline const QString kClavesRevisionesEncabezado =
    kClavesEncabezado + QStringLiteral(", (") + kPartidaFueraDeCatalogo + QStringLiteral(") AS PARTIDA, (") +
    kImpuestoFueraDeCatalogo + QStringLiteral(") AS IMPUESTO, ") + kHayImpuestos;
inline const QString kDecimalesMoneda = QStringLiteral(
    "SELECT C_MONEDA, DECIMALES FROM CAT_MONEDA WHERE C_MONEDA = ?");

// Payments 2.0.
inline const QString kTotalesPagos = QStringLiteral(
    "SELECT * FROM Totales_pagos WHERE Serie = ? AND Folio = ? LIMIT 1");
inline const QString kPagos = QStringLiteral(
    "SELECT * FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
inline const QString kDocumentosPago = QStringLiteral(
    "SELECT * FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? AND CONTROL_RP = ? ORDER BY PARTIDA");
inline const QString kImpuestosDocumentoPago = QStringLiteral(
    "SELECT * FROM Impuestos_pagos_dr WHERE Serie = ? AND Folio = ? AND Tipo_impuesto = ? "
    "AND Partida_dr = ? AND Control_rp = ? ORDER BY Partida_impuesto");
inline const QString kRetencionesPago = QStringLiteral(
    "SELECT * FROM Impuestos_retencionesp WHERE Serie = ? AND Folio = ? AND Partida_rp = ? ORDER BY Partida");
inline const QString kTrasladosPago = QStringLiteral(
    "SELECT * FROM Impuestos_trasladosp WHERE Serie = ? AND Folio = ? AND Partida_rp = ? ORDER BY Partida");

// A printout query's CADENAORIG column (header A, lines C ordered by PARTIDA; %1
// is the detail table): the original string on the first line's row only. The
// string grows with the lines, so on every row it made the query of a large
// document grow with the square of its lines.
inline const QString kCadenaOriginalPrimeraPartida = QStringLiteral(
    "CASE WHEN C.PARTIDA = (SELECT MIN(X.PARTIDA) FROM %1 X WHERE X.SERIE = C.SERIE AND X.FOLIO = C.FOLIO) "
    "THEN A.CADENAORIG END");

}  // namespace consultas_cfdi

