#pragma once
#include <QString>

#include "cfdi/DocumentoCfdi.h"

class Conexion;

// The detallista complement of a document (CFDI 3.3 and 4.0) from its own
// LIVERPOOL addenda lines: written as stored, once they parse as XML, and its
// original-string values taken from them as the SAT's detallista transform takes
// them, so that the XML, the stamped file and the string always agree. Nothing
// is added when the document has no such lines. Returns the reason when the lines
// do not make one detallista:detallista element; empty otherwise.
QString AgregaDetallista(Conexion& con, DocumentoCfdi& d, NodoCfdi& complemento);
