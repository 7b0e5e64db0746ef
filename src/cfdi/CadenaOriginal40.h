#pragma once
#include <QString>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;
struct SelloDocumento;

// The CFDI 4.0 original string of a document, built from its tree.
QString CadenaOriginal40(const DocumentoCfdi& documento);

// Builds the original string of the saved document (serie, folio) and stores it,
// once, in a new DATOSELECTRONICA row (with its DATOS_RESPONSE row). A document
// that already has its row keeps it unchanged. Returns false when nothing was
// stored because the document cannot be built whole (the message is shown);
// true otherwise, also for a series without tables, which is left alone.
// Database errors throw ErrorBD.
bool GeneraCadenaOriginal40(Sesion& sesion, const QString& serie, int folio,
                            const ComplementosCfdi* complementos = nullptr);

// The same for a payment receipt (series kind "Pagos"); a series of another kind
// is left alone.
bool GeneraCadenaOriginalPago40(Sesion& sesion, const QString& serie, int folio);

// GeneraCadenaOriginal40 (GeneraCadenaOriginalPago40 with `pago`) followed by
// the seal pass: a new row is written once, already sealed; a row that exists
// keeps a seal that still stands for its stored string and the series' current
// certificate, and has its stored string sealed again otherwise (AseguraSello).
bool GeneraCadenaOriginalSellada40(Sesion& sesion, const QString& serie, int folio, bool pago = false);

// Stores a document's original string in a new DATOSELECTRONICA row (with
// `sello`'s seal and digest when given; the other certificate and stamp columns
// empty, NOCERTIFICADO the document's) and its new DATOS_RESPONSE row, in one
// transaction. Database errors throw ErrorBD.
void GuardaCadenaOriginal(Sesion& sesion, const DocumentoCfdi& documento, const QString& cadena,
                          const SelloDocumento* sello = nullptr);
