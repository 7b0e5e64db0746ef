/*
 * Connects the invoice form's two commands to the issue pipeline. Both go through Ejecuta, which
 * reads the form into a capture, runs the command on it, shows the changed capture and marks, and
 * clears the form if the result asks for it. The form's controls and scratch folios, together with
 * the line buffer, are the shared state; the capture is built anew for each command. The lines
 * must be in place before InstalaEmision, and showing must come before clearing.
 */
#include "capture/emision/forms/EmisionFacturar.h"

#include "capture/emision/forms/EmisionEnFacturar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "capture/emision/forms/CamposEmision.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "platform/sesion/Sesion.h"
#include "capture/emision/GuardaDocumento.h"
#include "platform/ui/EnCurso.h"
#include "platform/ui/LargoColumnas.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/UtileriasControles.h"

EmisionFacturar::EmisionFacturar(Sesion& sesion, frmFacturar& forma, PartidasFacturar* partidas)
    : QObject(&forma), sesion_(sesion), forma_(forma), partidas_(partidas) {
  // Both hooks hold a bare pointer to this object, so it must live as long as the form can call
  // them; the form is its parent for that reason.
  forma_.ganchos.GeneraDocumento = [this](frmFacturar&) { cmdGenerar_Click(); };
  forma_.ganchos.VistaPreviaDocumento = [this](frmFacturar&) { cmdPreview_Click(); };
  // Each box the save writes as typed takes no more than its column holds.
  if (!sesion_.oConexion) return;
  // The hooks are already set when a missing connection ends the constructor early; only the
  // length limits need the database. Number boxes are skipped because their text is a formatted
  // value, not text saved as typed.
  QList<QPair<QWidget*, QString>> cajas;
  for (const auto& [caja, columna] : CajasDelEncabezado())
    if (auto* l = forma_.findChild<QLineEdit*>(caja); l && !qobject_cast<CajaNumero*>(l)) cajas.append({l, columna});
  LimitaCajasAColumnas(*sesion_.oConexion, QStringLiteral("FACTURAS"), cajas);
}

void EmisionFacturar::cmdGenerar_Click() { Ejecuta(false); }
void EmisionFacturar::cmdPreview_Click() { Ejecuta(true); }

CapturaDocumento EmisionFacturar::LeeCaptura() const {
  const CapturaFactura f = forma_.Captura();
  CapturaDocumento c = LeeCamposEmision(forma_, f, true);
  for (const CampoAddenda& a : f.addenda) c.addenda.push_back({a.etiqueta, a.contenido});
  c.anioGlobal = f.dtpAnio;
  c.folioTempINE = forma_.FolioTempINE;
  c.folioTempNotarios = forma_.lFolioTempNotarios;
  c.folioTempAddLiverpool = forma_.FolioTempAddLiverpool;
  c.folioTempCP = forma_.FolioTempCP;
  c.folioTempCaptura = forma_.FolioTempCaptura;
  // Without a line buffer the capture keeps its default lines and its default tax and customs
  // folios.
  if (partidas_) {
    c.partidas = partidas_->Captura().oPartidas;
    c.folioTempImpuestos = partidas_->Captura().FolioTempImpuestos;
    c.folioTempAduanas = partidas_->Captura().FolioTempAduanas;
    c.partidasImpuesto = partidas_->partidaImpuesto;
  }
  return c;
}

void EmisionFacturar::Muestra(const CapturaDocumento& captura, const EstadoCampos& estado) {
  MuestraTextosEmision(forma_, captura, true);
  // setValor emits valorCambiado even for an equal value, so the comparison spares unchanged
  // amounts a needless signal to their listeners.
  for (auto i = captura.valores.begin(); i != captura.valores.end(); ++i)
    if (auto* n = forma_.Control<CajaNumero>(i.key()); n && n->Valor() != i.value()) n->setValor(i.value());
  for (const auto& [control, aviso] : estado.colores)
    if (QWidget* w = forma_.Control(control)) ColoreaControl(*w, aviso ? kColorAviso : kColorValido);
  // The tab is changed before the focus is set, because a control on a hidden page cannot take the
  // focus at once.
  if (estado.pestanaReceptor) forma_.TabControl->setCurrentIndex(0);
  if (QWidget* w = estado.foco.isEmpty() ? nullptr : forma_.Control(estado.foco)) w->setFocus();
}

void EmisionFacturar::LimpiaCaptura() {
  forma_.FolioTempCP = 0;
  // The lines go first: setting the currency again recomputes the totals from them.
  if (partidas_) partidas_->Reinicia();
  else if (forma_.ganchos.InicializarGrids) forma_.ganchos.InicializarGrids(forma_);
  forma_.LimpiaCamposCaptura();
  forma_.IniciaMonedaYReceptor();
  forma_.MSFGaddenda->clearContents();
  // One blank row remains for the next document's addenda.
  forma_.MSFGaddenda->setRowCount(1);
  forma_.PartidaAddenda = 0;
  forma_.Partida = 0;
  forma_.partidaImpuesto = 0;
  forma_.partidaID = 0;
  forma_.CargaListasFactura();
  forma_.LimpiarGridRelacionados();
  // These folios point to scratch rows of the document just issued. Left as they were, LeeCaptura
  // would hand some of them to the next document.
  forma_.FolioTempImpuestos = 0;
  forma_.FolioTempAduanas = 0;
  forma_.FolioTempINE = 0;
  forma_.lFolioTempNotarios = 0;
  forma_.FolioTempAddLiverpool = 0;
  forma_.RenuevaClaveCaptura();
  // The next document starts with its complement and addenda sections as a new
  // form does: clear, their lists empty and disabled, their panels folded.
  for (QCheckBox* seccion : {forma_.chkComplemento, forma_.chkAddenda}) seccion->setChecked(false);
  // setChecked does not emit clicked, so the click handlers are called by hand to bring the
  // sections in line with their boxes.
  forma_.chkComplemento_Click();
  forma_.chkAddenda_Click();
  forma_.LimpiarGridDocPagos();
  // This goes last, since the steps above alter controls themselves and that should not count as
  // the user's change.
  forma_.MarcaSinCambios();
}

void EmisionFacturar::Ejecuta(bool vistaPrevia) {
  // A command requested while another is still running, for instance with a message on screen, is
  // dropped here; generando must stay a local of this scope.
  if (forma_.bGenerando) return;
  const EnCurso generando(&forma_.bGenerando);
  // A box holding a character no database stores is named by its caption
  // before any check or save.
  if (AvisaCampoNoGuardable(*sesion_.mensajes, forma_)) return;
  CapturaDocumento captura = LeeCaptura();
  EstadoCampos estado;
  ultimo = vistaPrevia ? VistaPreviaDocumento(sesion_, captura, ganchos, estado)
                       : GeneraDocumento(sesion_, captura, ganchos, estado);
  forma_.sSerieDocumento = ultimo.serieDocumento;
  Muestra(captura, estado);
  // Clearing comes after Muestra: the other way round, the issued document's texts and amounts
  // would be written back into the emptied form.
  if (ultimo.limpiaCaptura) LimpiaCaptura();
}

EmisionFacturar* InstalaEmision(Sesion& sesion, frmFacturar& forma) {
  // The lines pointer is copied at this moment, so lines installed later would not reach the
  // capture.
  return new EmisionFacturar(sesion, forma, forma.partidas);
}
