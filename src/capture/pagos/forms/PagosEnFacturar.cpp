/*
 * Ties the payment fields of the invoice form to the payment capture, which holds the data. An
 * edit travels from a control through Escribe into the payment being edited and then to the list;
 * the capture's callbacks travel the other way, refreshing the grids and refilling the fields
 * through MuestraPago. The flag mostrando_ separates the two directions: while it is set, changes
 * in the controls are display and are not written back. The same object opens the related document
 * editor and the invoice search, and copies the capture's counters to the form after changes.
 */
#include "capture/pagos/forms/PagosEnFacturar.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/ModelosPago.h"
#include "capture/pagos/forms/RejillaModelo.h"
#include "capture/pagos/forms/frmBuscarFacPago.h"
#include "capture/pagos/forms/frmDetPago.h"
#include "capture/pagos/forms/frmPago20PagosListaPagos.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/VentanasAlFrente.h"

namespace {

// Forms of payment that carry no bank data, by their description.
const QStringList kNoBancarizadas = {
    QStringLiteral("Efectivo"), QStringLiteral("Vales de despensa"), QStringLiteral("Dación en pago"),
    QStringLiteral("Pago por subrogación"), QStringLiteral("Pago por consignación"), QStringLiteral("Condonación"),
    QStringLiteral("Compensación"), QStringLiteral("Novación"), QStringLiteral("Confusión"),
    QStringLiteral("Remisión de deuda"), QStringLiteral("Prescripción o caducidad"),
    QStringLiteral("A satisfacción del acreedor"), QStringLiteral("Aplicación de anticipos"),
    QStringLiteral("Intermediario pagos")};

// The description is what follows the first " - ": in "01 - Efectivo" the separator is at 2, so
// mid(5) gives "Efectivo" and the result is false. Text without a separator, an empty one
// included, counts as banked. The match is exact, accents and capitals included.
bool EsBancarizada(const QString& formaPago) {
  const int i = formaPago.indexOf(QStringLiteral(" - "));
  return i < 0 || !kNoBancarizadas.contains(formaPago.mid(i + 3));
}

// Shows a list value: its item when the list has it, else the text.
void MuestraEnCombo(ComboCaptura* c, const QString& texto) {
  const int i = texto.isEmpty() ? -1 : c->findText(texto);
  if (i >= 0) {
    c->EligeSinEventos(i);
  } else {
    // Signals stay blocked so that showing a value does not look like a choice made by the person.
    const QSignalBlocker b(c);
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(texto);
    c->Sincroniza();
  }
}

}  // namespace

PagosFacturar* InstalaPagos(Sesion& sesion, frmFacturar_Pagos& forma) { return new PagosFacturar(sesion, forma); }

PagosFacturar::PagosFacturar(Sesion& sesion, frmFacturar_Pagos& f) : QObject(&f), captura(sesion), f_(f) {
  // Created without a parent; the form obtains it through the ListaPagos hook below.
  lista = new frmPago20PagosListaPagos(captura, nullptr);
  modeloDR_ = new ModeloDocumentosPago(captura.documentos, this);
  f.MSFGDR->setModel(modeloDR_);
  f.MSFGDR->setEditTriggers(QAbstractItemView::NoEditTriggers);
  f.MSFGDR->setSelectionBehavior(QAbstractItemView::SelectRows);
  f.MSFGDR->setSelectionMode(QAbstractItemView::SingleSelection);

  // Shared by the constructor and the form's InicializarGrids hook, so a clearing of the form
  // restores the same columns. A column of width 0 is hidden, and a visible one gets at least 40
  // pixels: one that converts to 25 is shown at 40.
  auto inicializa = [this] {
    const auto& columnas = modeloDR_->Columnas();
    for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
      f_.MSFGDR->setColumnHidden(i, columnas[i].ancho == 0);
      if (columnas[i].ancho > 0) f_.MSFGDR->setColumnWidth(i, std::max(TwipsAPixeles(columnas[i].ancho), 40));
    }
    lista->InicializarGrid();
  };
  inicializa();
  f.ganchos.InicializarGrids = [inicializa](frmFacturar_Pagos&) { inicializa(); };
  f.ganchos.ListaPagos = [this](frmFacturar_Pagos&) -> QWidget* { return lista; };
  // While the form loads, its lists and defaults are filled: the payment takes
  // its own defaults once they are there.
  f.ganchos.AgregaRenglonPago = [this](frmFacturar_Pagos&) {
    captura.Inicia();
    // From here until CargaTerminada, the filling of lists and defaults fires change signals that
    // must not be written into the payment.
    mostrando_ = true;
  };
  f.ganchos.CargaTerminada = [this](frmFacturar_Pagos&) {
    // The flag drops before the second Inicia, so that the changes it causes in the fields count
    // as real ones again.
    mostrando_ = false;
    captura.Inicia();
  };

  // The capture calls these after it changes; each refreshes its own view, and those that can move
  // a counter also end in Sincroniza so that the form's copies do not lag.
  captura.alCambiarPagos = [this] {
    lista->Refresca();
    Sincroniza();
  };
  captura.alCambiarDocumentos = [this] {
    modeloDR_->Refresca();
    AjustaColumnas(f_.MSFGDR);
    Sincroniza();
  };
  captura.alCambiarTotales = [this] { lista->MuestraTotales(); };
  captura.alCambiarPagoActual = [this] { MuestraPago(); };
  captura.alPedirTipoCambio = [this] {
    ColoreaControl(*f_.TDBTipoCambioP, kColorAviso);
    f_.TDBTipoCambioP->setFocus();
  };

  lista->NuevoPago = [this] {
    Enfoca(captura.NuevoPago());
    // Brings the payment panel back to its top, where the new payment is to be filled in.
    if (QScrollBar* b = f_.frameFondoPagos->verticalScrollBar()) b->setValue(1);
  };
  lista->EliminarPago = [this] { EliminaPago(); };
  // SeleccionaPago may refuse the change; Enfoca then leads to the control that caused it, and
  // does nothing when there is no refusal.
  lista->ClicPago = [this](int fila) { Enfoca(captura.SeleccionaPago(fila)); };

  // Write-back of the payment fields into the payment being edited.
  connect(f.DTPFechaPago, &QDateEdit::dateChanged, this, [this](const QDate& d) { Escribe([d](PagoCapturado& p) { p.fecha = d; }); });
  connect(f.TDBMontoP, &CajaNumero::valorCambiado, this,
          [this] { Escribe([v = f_.TDBMontoP->Valor()](PagoCapturado& p) { p.monto = v; }); });
  // Both signals are needed, since a value can be picked from the list or typed.
  for (auto senal : {&ComboCaptura::clic, &ComboCaptura::cambio}) {
    connect(f.txtFormaDePagoP, senal, this, [this] {
      Escribe([t = f_.txtFormaDePagoP->currentText()](PagoCapturado& p) { p.formaPago = t; });
      // Passing true empties the bank fields, which is right when the person changes the form of
      // payment but would wipe stored data while a payment is being shown.
      if (!mostrando_) ReglaFormaPago(true);
    });
    connect(f.txtMonedaP, senal, this, [this] {
      Escribe([t = f_.txtMonedaP->currentText()](PagoCapturado& p) { p.moneda = t; });
      // Setting the box fires its own valorCambiado handler, which stores the 1 in the payment and
      // recalculates the totals.
      if (!mostrando_ && ObtenerClaveCombo(*f_.txtMonedaP) == QLatin1String("MXN")) f_.TDBTipoCambioP->setValor(Decimal(1));
    });
    connect(f.txtTipoCadPago, senal, this, [this] {
      Escribe([t = f_.txtTipoCadPago->currentText()](PagoCapturado& p) { p.tipoCadPago = t; });
      // Runs while showing as well, because it enables or disables controls and changes no data.
      ReglaCadenaPago();
    });
  }
  connect(f.TDBTipoCambioP, &CajaNumero::valorCambiado, this, [this] {
    // Comes before the guard, so a warning colour left by an earlier payment also goes when a
    // payment with a valid rate is shown.
    if (f_.TDBTipoCambioP->Valor() > Decimal(0)) ColoreaControl(*f_.TDBTipoCambioP, kColorValido);
    // The same guard as in Escribe, repeated because a new rate must also recalculate the totals.
    if (mostrando_ || captura.partidaIDPago < 1) return;
    captura.Actual().tipoCambio = f_.TDBTipoCambioP->Valor();
    lista->Refresca();
    lista->CalculaTotalesPagos();
  });
  // Each text box is paired with the payment member it fills, so one loop connects them all. A new
  // plain text field needs its row here and its line in MuestraPago, or it would be written but
  // not shown again.
  const std::vector<std::pair<QLineEdit*, QString PagoCapturado::*>> textos = {
      {f.txtNumOperacion, &PagoCapturado::numOperacion}, {f.txtRFCEmisorCtaOrd, &PagoCapturado::rfcEmisorCtaOrd},
      {f.txtNomBancoOrdExt, &PagoCapturado::nomBancoOrdExt}, {f.txtCtaOrdenante, &PagoCapturado::ctaOrdenante},
      {f.txtRFCEmisorCtaBen, &PagoCapturado::rfcEmisorCtaBen}, {f.txtCtaBeneficiario, &PagoCapturado::ctaBeneficiario},
      {f.txtCertPago, &PagoCapturado::certPago}, {f.txtCadPago, &PagoCapturado::cadPago},
      {f.txtSelloPago, &PagoCapturado::selloPago}};
  // The handlers copy the member pointer, as this table is gone once the constructor returns.
  for (const auto& [caja, campo] : textos)
    connect(caja, &QLineEdit::textChanged, this,
            [this, campo](const QString& t) { Escribe([campo, t](PagoCapturado& p) { p.*campo = t; }); });

  // The payment fields as they show: rate with sign and four decimals, dates in
  // numbers (no month names of the system's language).
  f.TDBTipoCambioP->setFormato(QStringLiteral("$###,###,##0.0000"));
  f.DTPFechaPago->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  f.txtFormaDePagoP->setToolTip(QStringLiteral("Seleccione la Forma de Pago de Recepcion de Pagos"));
  f.txtMonedaP->setToolTip(QStringLiteral("Seleccione la Moneda de Recepción de Pagos"));

  // Adding related documents: the boxes with their labels.
  if (auto* fila = qobject_cast<QHBoxLayout*>(f.framePagosBuscar->layout())) {
    auto etiqueta = [&f](const char* nombre, const QString& texto) {
      auto* l = new QLabel(texto, f.framePagosBuscar);
      l->setObjectName(QString::fromLatin1(nombre));
      return l;
    };
    lblUUIDPagoRel_ = etiqueta("lblUUIDPagoRel", QStringLiteral("Folio Fiscal:"));
    lblSerieDR_ = etiqueta("lblSerieDR", QStringLiteral("Serie del Documento:"));
    lblFolioDR_ = etiqueta("lblFolioDR", QStringLiteral("Folio:"));
    // Inserting at the index of the box pushes the box one place right and leaves the label just
    // before it.
    fila->insertWidget(fila->indexOf(f.txtUUIDPagoRel), lblUUIDPagoRel_);
    fila->insertWidget(fila->indexOf(f.txtSerieDR), lblSerieDR_);
    fila->insertWidget(fila->indexOf(f.txtFolioDR), lblFolioDR_);
    lblUUIDPagoRel_->setVisible(false);
  }
  FiltraTeclas(f.txtSerieDR, FiltraCaracteres, true);
  FiltraTeclas(f.txtFolioDR, FiltraNumeros, false);
  for (QLineEdit* c : {f.txtSerieDR, f.txtFolioDR}) {
    c->setToolTip(QStringLiteral("Presione Enter para agregar el documento."));
    connect(c, &QLineEdit::returnPressed, this, [this] {
      // The folio is cleared on success while the series stays, so several folios of one series
      // can be entered in a row; after a refusal both remain to be corrected.
      if (captura.AgregaDocRelSerieFolio(f_.txtSerieDR->text(), f_.txtFolioDR->text())) f_.txtFolioDR->clear();
    });
  }
  f.txtUUIDPagoRel->setToolTip(QStringLiteral("Registar en caso de que el documento no se encuentre en el sistema. "
                                              "Presione Enter para agregar el documento."));
  connect(f.txtUUIDPagoRel, &QLineEdit::returnPressed, this, [this] {
    QString uuid = f_.txtUUIDPagoRel->text();
    const bool vacia = captura.AgregaDocRelUUID(uuid, f_.cmbSucursal->currentText());
    // When the call returns false, the box gets the local text as the call left it.
    f_.txtUUIDPagoRel->setText(vacia ? QString() : uuid);
  });
  f.optAgregaPagoUUID->setText(QStringLiteral("Agregar UUID"));
  f.optBuscaPagoFolio->setText(QStringLiteral("Buscar por Folio"));
  // setChecked does not emit clicked, so the mode handlers below do not run for this default; the
  // UUID box and its label are hidden by hand to match it.
  f.optBuscaPagoFolio->setChecked(true);
  f.txtUUIDPagoRel->setVisible(false);
  // The null tests cover the labels, which are created only when the frame has a horizontal
  // layout.
  auto modo = [this](bool uuid) {
    for (QWidget* w : std::initializer_list<QWidget*>{f_.txtSerieDR, f_.txtFolioDR, f_.CmdBuscarDR, lblSerieDR_, lblFolioDR_})
      if (w) w->setVisible(!uuid);
    for (QWidget* w : std::initializer_list<QWidget*>{f_.txtUUIDPagoRel, lblUUIDPagoRel_})
      if (w) w->setVisible(uuid);
  };
  connect(f.optAgregaPagoUUID, &QRadioButton::clicked, this, [modo] { modo(true); });
  connect(f.optBuscaPagoFolio, &QRadioButton::clicked, this, [modo] { modo(false); });
  connect(f.CmdBuscarDR, &QPushButton::clicked, this, &PagosFacturar::AbreBusqueda);
  // The model counts rows from 0 and AbreEditor from 1, so the first row is passed as 1.
  connect(f.MSFGDR, &QTableView::doubleClicked, this,
          [this](const QModelIndex& i) { AbreEditor(i.row() + 1, i.column()); });
  f.MSFGDR->installEventFilter(this);
  connect(f.cmdEliminarPartidaDR, &QPushButton::clicked, this, &PagosFacturar::EliminaDocumento);
}

// The form keeps its own copies of these counters. They flow from the capture to the form and not
// back, so a change belongs in the capture.
void PagosFacturar::Sincroniza() {
  f_.PartidaPago = static_cast<short>(captura.PartidaPago());
  f_.Control_RP = captura.Control_RP;
  f_.partidaIDPago = static_cast<short>(captura.partidaIDPago);
  f_.FolioTempDRPago = captura.FolioTempDRPago;
  f_.partidaDR = static_cast<short>(captura.partidaDR());
  f_.partidaIDDR = captura.partidaIDDR;
}

// The way in for field edits, except the exchange rate. It drops the edit while a payment is being
// shown or when none is current, because Actual needs a current payment.
void PagosFacturar::Escribe(const std::function<void(PagoCapturado&)>& fn) {
  if (mostrando_ || captura.partidaIDPago < 1) return;
  fn(captura.Actual());
  lista->Refresca();
}

void PagosFacturar::MuestraPago() {
  if (captura.partidaIDPago < 1) return;
  // The earlier value is restored instead of false: a call made during the form's load must leave
  // the flag set.
  const bool antes = mostrando_;
  mostrando_ = true;
  const PagoCapturado& p = captura.Actual();
  f_.DTPFechaPago->setDate(p.fecha);
  f_.TDBMontoP->setValor(p.monto);
  MuestraEnCombo(f_.txtFormaDePagoP, p.formaPago);
  MuestraEnCombo(f_.txtMonedaP, p.moneda);
  f_.TDBTipoCambioP->setValor(p.tipoCambio);
  f_.txtNumOperacion->setText(p.numOperacion);
  f_.txtRFCEmisorCtaOrd->setText(p.rfcEmisorCtaOrd);
  f_.txtNomBancoOrdExt->setText(p.nomBancoOrdExt);
  f_.txtCtaOrdenante->setText(p.ctaOrdenante);
  f_.txtRFCEmisorCtaBen->setText(p.rfcEmisorCtaBen);
  f_.txtCtaBeneficiario->setText(p.ctaBeneficiario);
  MuestraEnCombo(f_.txtTipoCadPago, p.tipoCadPago);
  f_.txtCertPago->setText(p.certPago);
  f_.txtCadPago->setText(p.cadPago);
  f_.txtSelloPago->setText(p.selloPago);
  // The order matters: ReglaCadenaPago looks at whether the chain type box is enabled, which
  // ReglaFormaPago has just decided. False keeps the payment's stored bank texts.
  ReglaFormaPago(false);
  ReglaCadenaPago();
  mostrando_ = antes;
  Sincroniza();
}

// Banked payments have their bank boxes enabled and nothing else touched; the certificate, chain
// and seal boxes are then left to ReglaCadenaPago. Other payments have all of them disabled and,
// with vacia, emptied too.
void PagosFacturar::ReglaFormaPago(bool vacia) {
  const bool bancarizada = EsBancarizada(f_.txtFormaDePagoP->currentText());
  for (QWidget* w : std::initializer_list<QWidget*>{f_.txtRFCEmisorCtaOrd, f_.txtNomBancoOrdExt, f_.txtCtaOrdenante,
                                                   f_.txtRFCEmisorCtaBen, f_.txtCtaBeneficiario, f_.txtTipoCadPago})
    w->setEnabled(bancarizada);
  if (bancarizada) return;
  for (QWidget* w : std::initializer_list<QWidget*>{f_.txtCertPago, f_.txtCadPago, f_.txtSelloPago, f_.lblCertPago,
                                                   f_.lblCadPago, f_.lblSelloPago})
    w->setEnabled(false);
  if (!vacia) return;
  // Clearing the boxes fires their textChanged handlers, so the texts disappear from the payment
  // itself and not just from the screen.
  for (QLineEdit* c : {f_.txtRFCEmisorCtaOrd, f_.txtNomBancoOrdExt, f_.txtCtaOrdenante, f_.txtRFCEmisorCtaBen,
                       f_.txtCtaBeneficiario})
    c->clear();
  f_.txtTipoCadPago->setCurrentIndex(-1);
  f_.txtTipoCadPago->setEditText(QString());
  for (QLineEdit* c : {f_.txtCertPago, f_.txtCadPago, f_.txtSelloPago}) c->clear();
}

void PagosFacturar::ReglaCadenaPago() {
  // Blanks do not count as a chain type, and a type left in a disabled box does not open the three
  // fields.
  const bool con = !f_.txtTipoCadPago->currentText().trimmed().isEmpty() && f_.txtTipoCadPago->isEnabled();
  for (QWidget* w : std::initializer_list<QWidget*>{f_.txtCertPago, f_.txtCadPago, f_.txtSelloPago, f_.lblCertPago,
                                                   f_.lblCadPago, f_.lblSelloPago})
    w->setEnabled(con);
}

// Takes the outcome of a capture operation: no value means it was accepted. A refusal that names
// no control, or one the form does not have, moves nothing.
void PagosFacturar::Enfoca(const std::optional<Rechazo>& r) {
  if (!r || r->control.isEmpty()) return;
  QWidget* w = f_.findChild<QWidget*>(r->control);
  if (!w) return;
  if (r->colorea) ColoreaControl(*w, QColor(255, 255, 128));
  w->setFocus();
}

void PagosFacturar::EliminaDocumento() { captura.EliminaDocumento(FilaElegida(f_.MSFGDR)); }

void PagosFacturar::EliminaPago() {
  const int fila = FilaElegida(lista->MSFGPagos);
  // With no row chosen in the list, the payment being edited is the one removed.
  captura.EliminaPago(fila > 0 ? fila : captura.partidaIDPago);
}

void PagosFacturar::AbreEditor(int fila, int columna) {
  // Rows count from 1, so Enter on a grid without a chosen row ends here, as does a payment with
  // no related documents.
  if (captura.partidaDR() < 1 || fila < 1) return;
  // A double-click on the open editor's own row puts the focus in the box
  // clicked. On another row, what was typed in the open editor is not dropped
  // silently: it closes at once when nothing was typed, else after the person
  // agrees to leave it; kept, it comes forward.
  if (editor && editor->isVisible()) {
    if (editor->FilaAbierta() == fila) {
      TraeAlFrente(*editor);
      editor->EnfocaColumna(columna);
      return;
    }
    // When Suelta gives false the person keeps the open editor and the new row is not opened;
    // otherwise the flow goes on to a new editor.
    if (!editor->Suelta()) {
      TraeAlFrente(*editor);
      return;
    }
  }
  auto* e = new frmDetPago(captura, &f_);
  e->setAttribute(Qt::WA_DeleteOnClose);
  if (!e->Abre(fila)) {
    // An editor that could not load its row was never shown, so no close event would delete it; it
    // is deleted here, before it is stored in editor.
    delete e;
    return;
  }
  editor = e;
  // A saved document can change the amounts, so the list shows its totals again.
  e->alGuardar = [this] { lista->MuestraTotales(); };
  TraeAlFrente(*e);
  e->EnfocaColumna(columna);
}

void PagosFacturar::AbreBusqueda() {
  // Either the RFC or the name is enough; the search is refused when both are blank.
  if (f_.txtRFC->currentText().trimmed().isEmpty() && f_.txtNombreCliente->currentText().trimmed().isEmpty()) {
    captura.sesion().mensajes->Muestra(QStringLiteral("Debe seleccionar un cliente."), kTituloAplicacion, Icono::Ninguno);
    f_.txtNombreCliente->setFocus();
    return;
  }
  // Open for the same client, the search comes forward as it stands.
  if (busqueda && busqueda->isVisible() && busqueda->RFCCLiente == f_.txtRFC->currentText() &&
      busqueda->NombreCliente == f_.txtNombreCliente->currentText()) {
    TraeAlFrente(*busqueda);
    return;
  }
  // Reached when the open search belongs to another client, whose results would not suit this one.
  if (busqueda) busqueda->close();
  auto* b = new frmBuscarFacPago(captura, &f_);
  b->setAttribute(Qt::WA_DeleteOnClose);
  // The client is set before Carga, so that loading starts with it in place.
  b->RFCCLiente = f_.txtRFC->currentText();
  b->NombreCliente = f_.txtNombreCliente->currentText();
  b->Carga();
  busqueda = b;
  TraeAlFrente(*b);
}

bool PagosFacturar::eventFilter(QObject* o, QEvent* e) {
  if (o == f_.MSFGDR && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Enter does what a double-click does, in the current column. Returning true consumes the
      // key, so the grid does not handle it as well.
      AbreEditor(FilaElegida(f_.MSFGDR), f_.MSFGDR->currentIndex().column());
      return true;
    }
  }
  return QObject::eventFilter(o, e);
}
