#pragma once
#include <QString>

#include "reports/GeneraReporte.h"

class Conexion;

namespace ConsultasReporte {

// ArmaConsultaReporteCE: the printout query of an issued foreign-trade invoice
// ("FACTURAS"/"DETFAC") or note (credit "NOTASCRED"/"DETNCRED", charge
// "NOTASCARGO"/"DETNCARGO", discount "NOTASDESC"/"DETNDESC"): one row per
// line, in line order, with the document's electronic data, its branch and its
// COMERCIOEXTERIOR row (a document without any of them gives no row). Its
// parameters, in order: the stamp chain (CadenaTimbreCE), the folio and the
// series. Empty for any other pair of tables.
QString ArmaConsultaReporteCE(const QString& tablaEncabezado, const QString& tablaDetalle);

// "||1.1|UUID|FechaTimbrado|RfcProvCertif|SelloCFD|NoCertificadoSAT||" of a
// stored document, the RFC taken from its stored stamp.
QString CadenaTimbreCE(Conexion& con, const QString& serie, qint32 folio);

// The query with its parameters for (serie, folio).
ConsultaReporte ConsultaReporteCE(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                  const QString& tablaDetalle);

}  // namespace ConsultasReporte

// The subreport of a document's general foreign-trade values by the version of
// its COMERCIOEXTERIOR row: "ArCompExt20" for 2.0, "ArCompExt" (operation type
// and subdivision) for a stored 1.1 document.
QString SubreporteComercioExterior(const QString& version);

// The addressee of a document's foreign-trade row, (folio, serie) its
// parameters: a Mexican colonia, kept as its c_Colonia key, prints as its
// catalog item ("5803 - Periodistas"), as the form shows it; any other as stored.
QString ConsultaDestinatarioCE();
