#pragma once
#include <QString>

#include "capture/emision/CapturaDocumento.h"
#include "capture/emision/ChequeosDocumento.h"
#include "capture/emision/GanchosEmision.h"
#include "capture/emision/GuardaDocumento.h"

struct Sesion;

// What a command leaves for the invoice form.
struct ResultadoComando {
  bool chequeado = false;       // every check passed
  ResultadoGuardado guardado;   // folio 0: nothing was saved
  QString serieDocumento;
  bool emitido = false;         // saved and stamped
  bool limpiaCaptura = false;   // the form clears its fields, grids and counters
};

// GeneraDocumento, the body of "Generar Documento": the checks, the save and the
// issue pipeline, the outcome message ("Factura 125 GENERADA EXITOSAMENTE" or the
// PAC's text), the PEMEX addenda form for the issuers of the setting
// RFCEmisorAddendaPemex, and the reset of the user's scratch rows. Stamp flags and
// error texts start empty for every document. A save that stored nothing keeps the
// capture (and its scratch rows) for another try.
ResultadoComando GeneraDocumento(Sesion& sesion, CapturaDocumento& captura, const GanchosEmision& ganchos,
                                 EstadoCampos& estado);
// VistaPreviaDocumento, the body of "Vista Previa": the same checks (CFDI use
// before the receptor's regime) and save in preview mode; no message after the
// save, and the capture stays on the form. The previewed document's rows are
// removed afterwards whatever its printout did, so a preview spends no folio.
ResultadoComando VistaPreviaDocumento(Sesion& sesion, CapturaDocumento& captura, const GanchosEmision& ganchos,
                                      EstadoCampos& estado);

// The scratch rows the capture left (taxes, customs data, addenda, payment
// documents, complements), this user's only.
void BorraTemporalesCaptura(Sesion& sesion, const CapturaDocumento& captura, const GanchosEmision& ganchos,
                            const QString& serie, int folio);
