#pragma once
#include "platform/db/Esquema.h"

struct Sesion;

// The tables of the multi-PAC feature: the PAC list that the rotation reads, the
// daily stamp counter and the installation's update-state row that the update
// check reads at the next start, plus the two columns of DATOS_RESPONSE in which the
// dispatchers record the PAC of the last attempt and its error text.
namespace TablasMultiPac {
const DefTabla& YOQ_MULTIPAC();
const DefTabla& YOQ_CONSUMOTIMBRADO();
const DefTabla& YOQ_DATOS_REGISTROCLIENTE();
const DefColumna& ERRORTIMBRADO();
const DefColumna& PROVEEDORTIMBRADO();
const DefColumna& ENVIOINCIERTO();
}  // namespace TablasMultiPac

// Creates what is missing of the above, and the update-state table's one row (no
// offer pending) when it has none; an existing table or column is left as it is.
// Each failing check shows its message and the next one runs.
void CreaTablasMultiPac(Sesion& sesion);
