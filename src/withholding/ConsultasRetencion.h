#pragma once
#include <QString>

// Every statement of the withholding documents, with '?' parameters.
namespace consultas_retencion {

inline const QString kExisteDatosElectronica =
    QStringLiteral("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?");
inline const QString kDatosElectronica = QStringLiteral(
    "SELECT CADENAORIG, SELLO, CERTIFICADO, NOCERTIFICADO, UUID, TIMBRADO FROM DATOSELECTRONICA "
    "WHERE SERIE = ? AND FOLIO = ?");
inline const QString kExisteRespuesta =
    QStringLiteral("SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?");

inline const QString kEncabezado = QStringLiteral("SELECT * FROM RETENCIONES WHERE SERIE = ? AND FOLIO = ?");
// The element holds one related document: the first by UUID.
inline const QString kRelacionado = QStringLiteral(
    "SELECT TIPORELACION, UUID FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ? ORDER BY UUID LIMIT 1");
inline const QString kLineas = QStringLiteral(
    "SELECT BASERET, IMPUESTO, MONTORET, TIPOPAGRET FROM DETRETENCIONES WHERE SERIE = ? AND FOLIO = ? "
    "ORDER BY PARTIDA");
inline const QString kDividendos = QStringLiteral("SELECT * FROM DIVIDENDOS WHERE SERIE = ? AND FOLIO = ? LIMIT 1");
inline const QString kIntereses = QStringLiteral("SELECT * FROM COMP_INTERESES WHERE SERIE = ? AND FOLIO = ? LIMIT 1");
inline const QString kPagosExtranjero =
    QStringLiteral("SELECT * FROM COMP_PAGOS_EXTRANJERO WHERE SERIE = ? AND FOLIO = ? LIMIT 1");
inline const QString kEmisor = QStringLiteral("SELECT RFC, CONTRIBUYENTE, CURP FROM VARSIS LIMIT 1");
inline const QString kSerie = QStringLiteral("SELECT CERTIFICADO, ARCHIVOCER, RUTA FROM CLAFIEL WHERE SERIE = ?");

inline const QString kActualizaSello =
    QStringLiteral("UPDATE DATOSELECTRONICA SET SELLO = ?, CERTIFICADO = ? WHERE SERIE = ? AND FOLIO = ?");

// Whether a complement table has a row of the document; the table name comes
// from the fixed list of TieneComplementoRetencion.
inline const QString kTieneComplemento = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = ? AND FOLIO = ?");

}  // namespace consultas_retencion
