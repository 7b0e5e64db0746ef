#pragma once
#include <QString>
#include <vector>

#include "capture/emision/ChequeosDocumento.h"
#include "capture/emision/ComandosEmision.h"
#include "capture/emision/GuardaDocumento.h"
#include "capture/pagos/DatosPago.h"

struct Sesion;

// The payment receipt that the payment form holds when it is issued: the header
// and receptor controls (by object name, as the invoice form's capture), the
// payment list in list order, and the temporary folio of the user's scratch
// related documents and their taxes.
struct ReciboCapturado {
  CapturaDocumento captura;
  std::vector<PagoCapturado> pagos;
  int folioTempDRPago = 0;
};

// ValidaRequeridoPago: false (white) when the text is not blank; otherwise the
// warning colour, "El campo <name> es requerido" titled "TRAMELOX (Validando  el
// campo <name>)", the focus, and true (stop).
bool ValidaRequeridoPago(Mensajes& mensajes, const QString& control, const QString& texto, EstadoCampos& estado);

// ValidaPagos: every payment of the list in order; the first fault shows its
// message (program's title, no icon), moves the focus and gives false. A payment
// in pesos gets rate 1 in its own entry. An empty list is refused.
bool ValidaPagos(Sesion& sesion, std::vector<PagoCapturado>& pagos, int folioTempDRPago, EstadoCampos& estado);

// Every check of "Generar Documento" (or "Vista Previa", `vistaPrevia`) of the
// payment form, in order, up to the certificate of the series; cleaned texts are
// written into the capture. `serieDocumento` is the series as stored. True when
// the receipt may be saved.
bool ChequeaRecibo(Sesion& sesion, ReciboCapturado& recibo, bool vistaPrevia, QString& serieDocumento,
                   EstadoCampos& estado);

// TraeFolio of the payment form: the folio the series would take now, or 0 after
// "No existe la Serie: ..." when CLAFIEL has no "Pagos" row of that series for the
// branch.
int TraeFolioPago(Sesion& sesion, const QString& sucursal, const QString& serie);

// GuardaReciboPago: writes the receipt under the next folio of its series in one
// transaction (header, concept line, related CFDIs, each payment with its related
// documents and taxes copied from the user's scratch rows, the payment-level tax
// summary and the totals, recomputed from the saved payments), taking the folio
// again when another workstation stored it first; once committed, runs the emit
// step. A failure leaves nothing of the receipt and spends no folio.
ResultadoGuardado GuardaReciboPago(Sesion& sesion, ReciboCapturado& recibo, const QString& serieDocumento,
                                   const GanchosEmision& ganchos);

// EmiteReciboPago: original string and seal of the saved receipt, then its XML
// with the stamping and the stamped file; the receipt is marked generated ("A")
// once its stamp is stored. A pass that fails stops the step with its text in
// `error`, the receipt staying saved without stamp. Database errors raise.
ResultadoEmision EmiteReciboPago(Sesion& sesion, const QString& serie, int folio, const GanchosEmision& ganchos);

// The receipt statement of the printout: the receipt's header, concept line and
// first payment, with the stamp text, addenda text, folio and series as its
// parameters.
QString ConsultaReciboPago();

// The body of "Generar Documento": checks, save, emit step and its outcome
// message ("Recibo de Pago 27 GENERADA EXITOSAMENTE" or the failing step's text).
// Stamp flags and error texts start empty for every receipt. `limpiaCaptura` when
// the receipt was stored.
ResultadoComando GeneraReciboPago(Sesion& sesion, ReciboCapturado& recibo, const GanchosEmision& ganchos,
                                  EstadoCampos& estado);
// The body of "Vista Previa": the same checks in preview order. Until the payment
// layout exists, it stops after them with a notice and saves nothing.
ResultadoComando VistaPreviaReciboPago(Sesion& sesion, ReciboCapturado& recibo, const GanchosEmision& ganchos,
                                       EstadoCampos& estado);
