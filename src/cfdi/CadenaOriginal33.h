#pragma once
#include <QString>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;

// The CFDI 3.3 original string of a document, built from its tree.
QString CadenaOriginal33(const DocumentoCfdi& documento);

// Builds the original string of the saved CFDI 3.3 invoice or note (serie, folio)
// and stores it in a new DATOSELECTRONICA row, with its DATOS_RESPONSE row; the
// existence test and both inserts run in one transaction. A document that already
// has its row keeps it unchanged. Returns false, with the message shown and
// nothing stored, when the document cannot be built whole; true otherwise.
// Database errors throw ErrorBD.
bool GeneraCadenaOriginal33(Sesion& sesion, const QString& serie, int folio,
                            const ComplementosCfdi* complementos = nullptr);
