/*
 * Connects the payment form's two issue buttons to the receipt commands through the form's hooks.
 * Both go through Ejecuta, which takes a copy of the capture, lets the command check and store
 * that copy, and writes the corrections back to the form. The live capture therefore stays as
 * typed until Muestra runs, and LimpiaCaptura follows when the command asks for it.
 */
#include "capture/pagos/forms/EmisionPagos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "capture/AlmacenCaptura.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/forms/CamposEmision.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/EnCurso.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

// The form is the QObject parent and so deletes this object; the hooks capture this and rely on
// that shared lifetime.
EmisionPagos::EmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma)
    : QObject(&forma), sesion_(sesion), forma_(forma) {
  forma_.ganchos.GeneraRecibo = [this](frmFacturar_Pagos&) { cmdGenerar_Click(); };
  forma_.ganchos.VistaPreviaRecibo = [this](frmFacturar_Pagos&) { cmdPreview_Click(); };
}

void EmisionPagos::cmdGenerar_Click() { Ejecuta(false); }
void EmisionPagos::cmdPreview_Click() { Ejecuta(true); }

// Payments are copied by value, so a rate changed by the checks reaches the form through Muestra
// alone. Without a payment capture the list stays empty and the folio 0.
ReciboCapturado EmisionPagos::LeeRecibo() const {
  ReciboCapturado r;
  r.captura = LeeCamposEmision(forma_, forma_.Captura(), false);
  if (forma_.pagos) {
    r.pagos = forma_.pagos->captura.pagos;
    r.folioTempDRPago = forma_.pagos->captura.FolioTempDRPago;
  }
  return r;
}

void EmisionPagos::Muestra(const ReciboCapturado& recibo, const EstadoCampos& estado) {
  MuestraTextosEmision(forma_, recibo.captura, false);
  if (forma_.pagos) {
    // A rate the checks set goes into its own payment; the rate box shows it only
    // when that payment is the one being edited. The totals follow the payments.
    CapturaPagos& p = forma_.pagos->captura;
    bool cambio = false;
    // Payments are paired by position, which holds because Ejecuta drops empty payments before it
    // takes the copy.
    for (size_t i = 0; i < recibo.pagos.size() && i < p.pagos.size(); ++i) {
      if (p.pagos[i].tipoCambio == recibo.pagos[i].tipoCambio) continue;
      p.pagos[i].tipoCambio = recibo.pagos[i].tipoCambio;
      cambio = true;
      // partidaIDPago counts from 1: index 0 is payment 1.
      if (int(i) + 1 == p.partidaIDPago && p.alCambiarPagoActual) p.alCambiarPagoActual();
    }
    if (cambio) {
      if (p.alCambiarPagos) p.alCambiarPagos();
      p.CalculaTotalesPagos();
    }
  }
  for (const auto& [control, aviso] : estado.colores)
    if (QWidget* w = forma_.findChild<QWidget*>(control)) ColoreaControl(*w, aviso ? kColorAviso : kColorValido);
  // Focus comes after the colouring, and a name that matches no widget is skipped.
  if (QWidget* w = estado.foco.isEmpty() ? nullptr : forma_.findChild<QWidget*>(estado.foco)) w->setFocus();
}

void EmisionPagos::LimpiaCaptura(bool vistaPrevia) {
  forma_.LimpiaCamposCaptura();
  forma_.txtVersion->setText(QStringLiteral("2.0"));
  if (forma_.ganchos.InicializarGrids) forma_.ganchos.InicializarGrids(forma_);
  forma_.Partida = 0;
  forma_.TabControl->setCurrentIndex(0);
  forma_.CargaListasPago();
  forma_.LimpiarGridRelacionados();
  forma_.partidaImpuesto = 0;
  Conexion& con = *sesion_.oConexion;
  try {
    // The scratch rows are found by folio and user, so they must go before the folio is set to 0
    // below. A database error is shown and the clearing goes on, because the receipt is already
    // stored.
    AlmacenEmision::BorraTemporales(con, QStringLiteral("TEMP_IMPUESTOS"), forma_.FolioTempImpuestos, sesion_.sUsuario);
    if (vistaPrevia)
      AlmacenEmision::BorraTemporales(con, QStringLiteral("TEMP_DATOSADUANALES"), forma_.FolioTempAduanas,
                                      sesion_.sUsuario);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  forma_.FolioTempImpuestos = 0;
  if (vistaPrevia) forma_.FolioTempAduanas = 0;
  // The complement scratch rows (local taxes, IEDU, ...) of this capture's key only.
  try {
    forma_.RenuevaClaveCaptura();
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  // The related documents and their taxes go; the list starts again with one
  // fresh payment with key 1.
  if (forma_.pagos) forma_.pagos->captura.Reinicia();
  // The box's change handler writes into the payment being edited, so this comes after the capture
  // has restarted and lands in the fresh payment.
  forma_.TDBTipoCambioP->setValor(Decimal(1));
  forma_.partidaID = 0;
  sesion_.sErrorInsercion.clear();
  forma_.MarcaSinCambios();
}

void EmisionPagos::Ejecuta(bool vistaPrevia) {
  // A message box or a hook can let events through while a command runs; the flag turns a second
  // click into a no-op instead of a second receipt.
  if (forma_.bGenerando) return;
  const EnCurso generando(&forma_.bGenerando);
  // A box holding a character no database stores is named by its caption
  // before any check or save.
  if (AvisaCampoNoGuardable(*sesion_.mensajes, forma_)) return;
  // This must precede LeeRecibo, or the copy would hold payments that the capture no longer has.
  if (forma_.pagos) forma_.pagos->captura.QuitaPagosVacios();
  ReciboCapturado recibo = LeeRecibo();
  EstadoCampos estado;
  ultimo = vistaPrevia ? VistaPreviaReciboPago(sesion_, recibo, ganchos, estado)
                       : GeneraReciboPago(sesion_, recibo, ganchos, estado);
  forma_.sSerieDocumento = ultimo.serieDocumento;
  // Corrections are shown before the clearing; in the other order the old receipt's texts would be
  // put back into the emptied form.
  Muestra(recibo, estado);
  if (ultimo.limpiaCaptura) LimpiaCaptura(vistaPrevia);
}

EmisionPagos* InstalaEmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma) { return new EmisionPagos(sesion, forma); }
