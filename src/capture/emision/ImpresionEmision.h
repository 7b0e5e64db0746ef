#pragma once
#include <QString>

#include "capture/emision/GanchosEmision.h"

struct Sesion;

// The printout of an issued or previewed document: the invoice, credit-note,
// transfer and payment-receipt launchers of the report area; a launcher of a
// module not in this version says so.
// A launcher that fails shows its error; the document stays issued.
void ImprimeDocumento(Sesion& sesion, const PeticionImpresion& peticion);

// The stamped file of a document whose stamp was just stored (CFDI 4.0 writer).
// It reports its own failures: the stamp stays stored and the file can be regenerated.
void EscribeArchivoTimbrado(Sesion& sesion, const QString& serie, int folio);
