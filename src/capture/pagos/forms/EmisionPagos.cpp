#include "capture/pagos/forms/EmisionPagos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "capture/AlmacenCaptura.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// The header and receptor fields: line edits and combos named txt... or cmb...,
// not the line edit inside a combo.
bool EsCampoDeTexto(const QWidget* w) {
  const QString n = w->objectName();
  return (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)) &&
         (n.startsWith(QLatin1String("txt")) || n.startsWith(QLatin1String("cmb"))) &&
         !qobject_cast<const QComboBox*>(w->parentWidget());
}

void FijaTexto(QWidget* w, const QString& texto) {
  if (auto* l = qobject_cast<QLineEdit*>(w)) {
    if (l->text() != texto) l->setText(texto);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->currentText() == texto) return;
    const int i = c->findText(texto);
    if (i >= 0) c->setCurrentIndex(i);
    else c->setEditText(texto);
  }
}

}  // namespace

EmisionPagos::EmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma)
    : QObject(&forma), sesion_(sesion), forma_(forma) {
  forma_.ganchos.GeneraRecibo = [this](frmFacturar_Pagos&) { cmdGenerar_Click(); };
  forma_.ganchos.VistaPreviaRecibo = [this](frmFacturar_Pagos&) { cmdPreview_Click(); };
}

void EmisionPagos::cmdGenerar_Click() { Ejecuta(false); }
void EmisionPagos::cmdPreview_Click() { Ejecuta(true); }

ReciboCapturado EmisionPagos::LeeRecibo() const {
  ReciboCapturado r;
  CapturaDocumento& c = r.captura;
  for (QWidget* w : forma_.findChildren<QWidget*>()) {
    if (auto* n = qobject_cast<CajaNumero*>(w)) c.valores[n->objectName()] = n->Valor();
    else if (auto* k = qobject_cast<QCheckBox*>(w)) c.marcas[k->objectName()] = k->isChecked();
    else if (EsCampoDeTexto(w)) c.textos[w->objectName()] = TextoDeControl(*w);
  }
  const CapturaFactura f = forma_.Captura();
  const std::pair<const char*, QString> leyendas[] = {
      {"sTextoPagare", f.leyendas.sTextoPagare},     {"sTextoGarantia", f.leyendas.sTextoGarantia},
      {"sTextoServicio", f.leyendas.sTextoServicio}, {"sTextoPromocion", f.leyendas.sTextoPromocion},
      {"sTextoCupon", f.leyendas.sTextoCupon}};
  for (const auto& [nombre, texto] : leyendas) c.textos[QString::fromLatin1(nombre)] = texto;
  for (const CfdiRelacionado& rel : f.relacionados) c.relacionados.push_back({rel.tipoRelacion, rel.uuid});
  if (forma_.pagos) {
    r.pagos = forma_.pagos->captura.pagos;
    r.folioTempDRPago = forma_.pagos->captura.FolioTempDRPago;
  }
  return r;
}

void EmisionPagos::Muestra(const ReciboCapturado& recibo, const EstadoCampos& estado) {
  const CapturaDocumento& c = recibo.captura;
  for (auto i = c.textos.begin(); i != c.textos.end(); ++i)
    if (QWidget* w = forma_.findChild<QWidget*>(i.key()); w && EsCampoDeTexto(w)) FijaTexto(w, i.value());
  if (forma_.pagos) {
    // A rate the checks set goes into its own payment; the rate box shows it only
    // when that payment is the one being edited. The totals follow the payments.
    CapturaPagos& p = forma_.pagos->captura;
    bool cambio = false;
    for (size_t i = 0; i < recibo.pagos.size() && i < p.pagos.size(); ++i) {
      if (p.pagos[i].tipoCambio == recibo.pagos[i].tipoCambio) continue;
      p.pagos[i].tipoCambio = recibo.pagos[i].tipoCambio;
      cambio = true;
      if (int(i) + 1 == p.partidaIDPago && p.alCambiarPagoActual) p.alCambiarPagoActual();
    }
    if (cambio) {
      if (p.alCambiarPagos) p.alCambiarPagos();
      p.CalculaTotalesPagos();
    }
  }
  for (const auto& [control, aviso] : estado.colores)
    if (QWidget* w = forma_.findChild<QWidget*>(control)) ColoreaControl(*w, aviso ? kColorAviso : kColorValido);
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
    con.Ejecuta("DELETE FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?",
                {forma_.FolioTempImpuestos, sesion_.sUsuario});
    if (vistaPrevia)
      con.Ejecuta("DELETE FROM TEMP_DATOSADUANALES WHERE FOLIO_TEMP = ? AND QUIEN = ?",
                  {forma_.FolioTempAduanas, sesion_.sUsuario});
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
  forma_.TDBTipoCambioP->setValor(Decimal(1));
  forma_.partidaID = 0;
  sesion_.sErrorInsercion.clear();
}

void EmisionPagos::Ejecuta(bool vistaPrevia) {
  if (forma_.bGenerando) return;
  forma_.bGenerando = true;
  ReciboCapturado recibo = LeeRecibo();
  EstadoCampos estado;
  ultimo = vistaPrevia ? VistaPreviaReciboPago(sesion_, recibo, ganchos, estado)
                       : GeneraReciboPago(sesion_, recibo, ganchos, estado);
  forma_.sSerieDocumento = ultimo.serieDocumento;
  Muestra(recibo, estado);
  if (ultimo.limpiaCaptura) LimpiaCaptura(vistaPrevia);
  forma_.bGenerando = false;
}

EmisionPagos* InstalaEmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma) { return new EmisionPagos(sesion, forma); }
