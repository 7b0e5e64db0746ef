#pragma once
#include <QString>

#include "platform/numeros/Decimal.h"

struct Sesion;

// The print launchers of documents whose complement has a layout of its own
// (ImprimeFacturaINE, ImprimeFacturaIEDU, ImprimeFacturaCE, ImprimeFacturaSPC,
// ImprimeFacturaVU, ImprimeNotaINE, ImprimeNotaCE and their VistaPrevia twins):
// one routine and a table of members, each naming its layout and its query.
//
// A launcher reads the document by its header table, series and folio (the
// series trimmed in every lookup, kept as given for the caption and the PDF
// name), builds its own query, fills the layout's members, issuer block, place
// of issue (always branch '1'), amount in words and closing part, and runs it:
//   - issue: the PDF RUTA + series + folio + ".PDF" is written (RUTA is the
//     regeneration folder while one is set, else the series' folder); a
//     printout that writes no PDF throws;
//   - preview: the layout opens in the viewer, writes no file and removes the
//     previewed document when the report ends, or at once when the launcher
//     fails.
// Failures (no series folder, no document, no company data or branch '1', a
// promissory note without date or term, a notice picture that cannot be read, a
// PDF that cannot be written) throw ErrorReporte or ErrorBD.

// Whether `lanzador` is a member of the family.
bool EsLanzadorComplemento(const QString& lanzador);

// Runs the member `lanzador` for the document of `tablaEncabezado` ("FACTURAS",
// "TRASLADOS" or "NOTASCRED"); `tipoNota` (1 credit, 2 charge, 3 discount) picks
// the tables and title of the note members.
void ImprimeDocumentoComplemento(Sesion& sesion, const QString& lanzador, const QString& tablaEncabezado,
                                 const QString& serie, qint32 folio, int opcion, int desglose, int tipoNota);

// The currency word of the amount in words for a SAT currency key: "PESOS" for
// MXN, "DOLARES" for USD, "EUROS" for EUR, else the key itself; "" without key.
QString PalabraMoneda(const QString& clave);
// The company RFC with dashes: 3-6-3 for 12 characters, else 4-6-3 (cut at 13).
QString RfcConGuiones(const QString& rfc);
