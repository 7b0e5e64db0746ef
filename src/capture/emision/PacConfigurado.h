#pragma once
#include <QString>

struct Sesion;

// Whether a document can be stamped at all: some PAC of the rotation has an
// address to post to and an account to stamp with. Without one, the issue
// command refuses before saving, so that no folio is spent on a document that
// cannot be stamped.
//
// Empty when a PAC is ready; otherwise the message for the user, naming what to
// configure for each PAC of the rotation.
// `retencion`: the withholding stamping addresses (URLPOSTRET) instead of the CFDI ones.
QString FaltaConfiguracionPac(Sesion& sesion, bool retencion = false);

// The check every issue command makes before it saves a document: true (stop)
// after showing FaltaConfiguracionPac's message when no PAC is ready.
bool RechazaSinPac(Sesion& sesion, bool retencion = false);
