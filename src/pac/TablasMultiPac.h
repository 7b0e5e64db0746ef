#pragma once
#include "platform/db/Esquema.h"

struct Sesion;

// The tables of the multi-PAC feature: the PAC list that the rotation reads and
// the daily stamp counter, plus the two columns of DATOS_RESPONSE in which the
// dispatchers record the PAC of the last attempt and its error text.
namespace TablasMultiPac {
const DefTabla& YOQ_MULTIPAC();
const DefTabla& YOQ_CONSUMOTIMBRADO();
const DefColumna& ERRORTIMBRADO();
const DefColumna& PROVEEDORTIMBRADO();
}  // namespace TablasMultiPac

// Creates what is missing of the above; an existing table or column is left as it
// is. Each failing check shows its message and the next one runs.
void CreaTablasMultiPac(Sesion& sesion);
