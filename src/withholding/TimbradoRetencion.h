#pragma once
#include <QString>

#include "pac/RotacionPacs.h"

struct Sesion;

// The stamping step of a sealed withholding document 2.0: writes its XML, has it
// stamped through the PAC rotation and, once a stamp is stored, writes the file
// again with the stamp. True only when the stamp is stored and the final file
// holds it. bTimbradoRet and sErrorPACRet start afresh for each document;
// bTimbradoRet tells whether a stamp was stored, sErrorPACRet why the step failed
// (a stamped document whose file could not be rewritten says so).
bool TimbraRetencion20(Sesion& sesion, const QString& serie, int folio,
                       const AdaptadoresPac& adaptadores = AdaptadoresPac::Predeterminados());

// The SAT schema check of a withholding document saved but not yet committed, run
// inside its save's transaction: seals it and checks the XML it would be sent
// with. The schemas' message when they refuse it; "" when they accept it or when
// it cannot be sealed yet (the issue step reports that). Messages of the sealing
// are held back.
QString RevisaRetencionAntesDeConfirmar(Sesion& sesion, const QString& serie, int folio);
