#pragma once
#include <QString>

// The statements of the schema area, parameter-bound, in the portable subset of
// both dialects.
namespace ConsultasEsquema {

// Users.
inline const QString kUsuariosPrimeraVersion = QStringLiteral("SELECT * FROM USUARIOS");

// Seeds of the withholding catalogs (table name from the declarations).
inline const QString kClavesCatalogo = QStringLiteral("SELECT CLAVE FROM %1");

// Series certificates and branches.
inline const QString kSeriesClafiel = QStringLiteral(
    "SELECT COALESCE(SUCURSAL, '') AS SUCURSAL, COALESCE(serie, '') AS serie, "
    "COALESCE(TIPO_DOCUMENTO, '') AS TIPO_DOCUMENTO FROM CLAFIEL");
inline const QString kSeriesSucursales = QStringLiteral(
    "SELECT COALESCE(SUCURSAL, '') AS SUCURSAL, COALESCE(SERIEFACTURA, '') AS SERIEFACTURA, "
    "COALESCE(SERIENOTACREDITO, '') AS SERIENOTACREDITO, COALESCE(SERIENOTACARGO, '') AS SERIENOTACARGO, "
    "COALESCE(SERIENOTADESCUENTO, '') AS SERIENOTADESCUENTO, COALESCE(SERIEPAGO, '') AS SERIEPAGO, "
    "COALESCE(SERIETRASLADO, '') AS SERIETRASLADO, COALESCE(SERIERET, '') AS SERIERET FROM SUCURSALES ORDER BY SUCURSAL");
inline const QString kFijaTipoSerie = QStringLiteral(
    "UPDATE CLAFIEL SET TIPO_DOCUMENTO = ?, SUCURSAL = ? WHERE TRIM(serie) = ? AND COALESCE(TIPO_DOCUMENTO, '') = ''");
inline const QString kCertificadoAprobacion = QStringLiteral(
    "SELECT COALESCE(CERTIFICADO, '') FROM APROBACION WHERE ACTIVO = 1 AND COALESCE(CERTIFICADO, '') <> '' "
    "ORDER BY CUANDO DESC LIMIT 1");
inline const QString kCertificadoClafiel = QStringLiteral(
    "SELECT CERTIFICADO FROM CLAFIEL WHERE COALESCE(CERTIFICADO, '') <> '' ORDER BY serie LIMIT 1");
inline const QString kFijaCertificado = QStringLiteral(
    "UPDATE CLAFIEL SET CERTIFICADO = ? WHERE CERTIFICADO IS NULL OR CERTIFICADO <> ?");
inline const QString kRegimenesSucursales = QStringLiteral("SELECT SUCURSAL, REGIMEN FROM SUCURSALES ORDER BY SUCURSAL");
inline const QString kClaveRegimen = QStringLiteral(
    "SELECT C_REGIMENFISCAL FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ? OR %1 = %2 "
    "ORDER BY CASE WHEN C_REGIMENFISCAL = ? THEN 0 ELSE 1 END, C_REGIMENFISCAL LIMIT 1");
inline const QString kFijaRegimen = QStringLiteral("UPDATE SUCURSALES SET REGIMEN = ? WHERE SUCURSAL = ?");

// Masters filled from the documents issued so far.
inline const QString kLlenaClientes = QStringLiteral(
    "INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, PLAZO, CORREO) "
    "SELECT DISTINCT NOMBRE, RFC, DIRECCION, COLONIA, CIUDAD, DELEGACION, CP, ESTADO, PAIS, PLAZO, CORREO FROM FACTURAS");
inline const QString kLlenaArticulos = QStringLiteral(
    "INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, UNIDAD, PRECIO) "
    "SELECT DISTINCT ARTICULO, DESCRIPCION, UNIDAD, PRECIO FROM DETFAC");

// Accounting entries (document table from a fixed list).
inline const QString kDocumentoPoliza = QStringLiteral(
    "SELECT SERIE, FOLIO, NOMBRE, TOTAL, SUBTOTAL, TOTALIMPUESTO, INGRESOPOR, FECHA FROM %1 WHERE SERIE = ? AND FOLIO = ?");
inline const QString kDocumentosMes = QStringLiteral(
    "SELECT SERIE, FOLIO, NOMBRE, TOTAL, SUBTOTAL, TOTALIMPUESTO, INGRESOPOR, FECHA FROM %1 WHERE FECHA >= ? AND FECHA < ?");
}  // namespace ConsultasEsquema
