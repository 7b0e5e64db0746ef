#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "reports/GeneraReporte.h"

class Conexion;

// The statements of the invoice and note printouts, in one place. Document
// values always travel as parameters; table names come only from the fixed
// lists below.
namespace ConsultasReporte {

// The CFDI 3.3 printout query of an invoice ("FACTURAS"/"DETFAC"), a note
// ("NOTASCRED"/"DETNCRED") or a transfer ("TRASLADOS"/"DETTRASLADOS"); empty
// `sql` for any other pair. Catalog texts are
// looked up one row each, by key or by description, so a line whose text a
// catalog lacks or repeats prints once.
ConsultaReporte Consulta33(Conexion& con, const QString& rfcProvCertif, const QString& serie, qint32 folio,
                    const QString& tablaEncabezado, const QString& tablaDetalle);

// A series as a statement parameter: a null text is the empty series, never NULL.
inline QString Serie(const QString& serie) { return serie.isNull() ? QStringLiteral("") : serie; }

// Lines table of a header table of the document kinds that print ("" for others).
QString TablaDetalleDe(const QString& tablaEncabezado);

// Tables from which the preview of a document removes its rows, in order.
const QStringList& TablasLimpiezaVistaPrevia();

// Removes a previewed document's rows from the tables above and frees the
// addenda scratch rows it took, in one transaction, so its folio is free again.
// A stamped document is an issued one: nothing is removed and false returned.
bool BorraVistaPrevia(Conexion& con, const QString& serie, qint32 folio);
// The same for a kind of document with its own list of tables; `dentro` runs in
// the same transaction after the deletes (complement undo routines).
bool BorraVistaPrevia(Conexion& con, const QString& serie, qint32 folio, const QStringList& tablas,
                      const std::function<void()>& dentro = {}, bool liberaAddenda = false);

// The printout query of an INE document: the 4.0 printout query of its own
// tables (invoice, transfer or note of any kind) with the currency, payment
// method and form, regime and use as key, " - " and the catalog's description
// (the bare key when the catalog lacks it), and the bare tax-object key as
// C_OBJETOIMP. Each line comes once: the INE rows are read by the layout.
// Empty `sql` for tables of other kinds.
ConsultaReporte ConsultaReporteINE(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                   const QString& tablaDetalle);

}  // namespace ConsultasReporte
