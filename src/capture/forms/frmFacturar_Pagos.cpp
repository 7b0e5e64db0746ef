/*
 * Builds and runs the capture form for payment receipts ("Recibo de Pago"). The constructor lays
 * out the header and payment tabs, connects the signals and then installs the payment and issue
 * pieces, which are reached through the optional functions in ganchos. Form_Load resets the
 * counters, fills the lists and settles on the receipt document, whose selection loads its series.
 * Closing goes through closeEvent, which asks for confirmation and then lets Form_Unload delete
 * the scratch rows and release the capture key. Counters, scratch folios and the chosen series are
 * members shared by these steps, so their order matters.
 */
#include "capture/forms/frmFacturar_Pagos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "capture/AlmacenCaptura.h"
#include "capture/forms/CajaNumero.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/pagos/forms/EmisionPagos.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/frmAyuda.h"

namespace {

// Used both to fill the document list and to test its current text, so the entry and the checks
// cannot drift apart in spelling.
const QString kReciboPago = QStringLiteral("Recibo de Pago");
// Position of kReciboPago in the list that Form_Load fills: Factura 0, Nota de Crédito 1, Nota de
// Cargo 2, Nota de Descuento 3, Recibo de Pago 4. Inserting or reordering entries before it means
// changing this number too.
constexpr int kIndiceRecibo = 4;

// Scratch rows emptied at load (the user's); the complement tables go by the
// capture key.
const QStringList kTemporalesCarga = {QStringLiteral("TEMP_ADDENDA")};

// Label-and-control rows in a two-column grid.
void Filas(QWidget* marco, const std::vector<std::pair<QString, QWidget*>>& filas) {
  // Each pair takes half a row: entry 4 goes to row 4/2 = 2 with its label in column 0 and control
  // in column 1, and entry 5 shares row 2 using columns 2 and 3. A pair without label text gives
  // its control both columns.
  auto* g = new QGridLayout(marco);
  int i = 0;
  for (const auto& [e, w] : filas) {
    w->setParent(marco);
    if (e.isEmpty()) {
      g->addWidget(w, i / 2, (i % 2) * 2, 1, 2);
    } else {
      g->addWidget(new QLabel(e, marco), i / 2, (i % 2) * 2);
      g->addWidget(w, i / 2, (i % 2) * 2 + 1);
    }
    ++i;
  }
  // Only the control columns stretch; the label columns keep their natural width.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
}

}  // namespace

// The controls must exist before they are connected, and the payment and issue pieces come after
// both because they receive the whole form.
frmFacturar_Pagos::frmFacturar_Pagos(Sesion& sesion, QWidget* padre) : FormaCaptura(sesion, padre) {
  setObjectName(QStringLiteral("frmFacturar_Pagos"));
  txtCodigoPostal->setMaxLength(5);
  frameDatosCliente->flechaArriba = true;
  frameRelacionados->flechaArriba = true;
  auto* columna = new QVBoxLayout(frameMovilEncabezado);
  ConstruyeEncabezado(columna, {});
  TerminaColumna(columna);
  TabControl->addTab(frameFondoEncabezado, QStringLiteral("Datos Generales"));
  ConstruyePagos();
  // ConstruyePagos has already added its tab, so this blank one comes third, at index 2, the index
  // that Form_Load hides. Changing the order of the tabs would hide a different one.
  TabControl->addTab(new QWidget(this), QStringLiteral("Detalle de Artículos"));
  TamanoInicial(11025, 9570);
  for (QWidget* w : std::initializer_list<QWidget*>{lblTipoRelacion, txtTipoRelacion, frmTipoRel}) w->setEnabled(false);

  ConectaComunes();
  Conecta(cmbSucursal, &ComboCaptura::clic, &frmFacturar_Pagos::cmbSucursal_Click);
  Conecta(cmbDocumento, &ComboCaptura::clic, &frmFacturar_Pagos::cmbDocumento_Click);
  // The series is taken from the text as it is written or typed; a pick from
  // the list waits for the next check.
  Conecta(txtSerie, &ComboCaptura::cambio, [this] { sSerieDocumento = txtSerie->currentText().trimmed(); });
  Conecta(cmdSalir, &QPushButton::clicked, &frmFacturar_Pagos::cmdSalir_Click);
  // The hook is looked up at click time, not when connecting, so it may be assigned later in the
  // constructor or replaced afterwards. With no hook set the button does nothing.
  Conecta(cmdGenerar, &QPushButton::clicked, [this] {
    if (ganchos.GeneraRecibo) ganchos.GeneraRecibo(*this);
  });
  Conecta(cmdPreview, &QPushButton::clicked, [this] {
    if (ganchos.VistaPreviaRecibo) ganchos.VistaPreviaRecibo(*this);
  });
  // The panel's object name doubles as its help topic, so renaming a panel also changes the help
  // it asks for.
  for (PanelPlegable* p : {framePagoBancario, framePagoSPEI})
    Conecta(p, &PanelPlegable::clicPlegado, [this, p] { MuestraAyuda(p->objectName()); });
  FiltraTeclas(txtCodigoPostal, FiltraNumeros, false);
  // An RFC has 12 characters for a company and 13 for a person, so 13 fits both.
  for (QLineEdit* c : {txtRFCEmisorCtaOrd, txtRFCEmisorCtaBen}) {
    c->setMaxLength(13);
    FiltraTeclas(c, FiltraCaracteres, true);
  }
  InstalaAyuda();
  pagos = InstalaPagos(sesion_, *this);
  emision = InstalaEmisionPagos(sesion_, *this);
  // Pairs object names with columns of RECEPCION_PAGOS. The names are plain text, so a box renamed
  // where it is created must be renamed here as well.
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("RECEPCION_PAGOS"), *this,
                       {{"txtNumOperacion", "NUMOPERACION"}, {"txtRFCEmisorCtaOrd", "RFCEMISORCTAORD"},
                        {"txtNomBancoOrdExt", "NOMBANEXTORD"}, {"txtCtaOrdenante", "CTAORDENANTE"},
                        {"txtRFCEmisorCtaBen", "RFCEMISORCTABEN"}, {"txtCtaBeneficiario", "CTABENEFICIARIO"},
                        {"txtCertPago", "CERTPAGO"}, {"txtCadPago", "CADPAGO"}, {"txtSelloPago", "SELLOPAGO"}});
}

frmFacturar_Pagos::~frmFacturar_Pagos() = default;

// Builds the payment tab from top to bottom: document search, related documents, payment data,
// bank data, SPEI data and the list of payments. Some controls are created with the form as parent
// and move to their panel's body when they are placed in its grid.
void frmFacturar_Pagos::ConstruyePagos() {
  frameFondoPagos = ColumnaDesplazable(this, "frameFondoPagos", "ScrollBarPagos");
  frameMovilPagos = Nuevo<QWidget>(this, "frameMovilPagos");
  auto* columna = new QVBoxLayout(frameMovilPagos);

  framePagosBuscar = Nuevo<QWidget>(frameMovilPagos, "framePagosBuscar");
  optAgregaPagoUUID = Nuevo<QRadioButton>(framePagosBuscar, "optAgregaPagoUUID", QStringLiteral("UUID"));
  optBuscaPagoFolio = Nuevo<QRadioButton>(framePagosBuscar, "optBuscaPagoFolio", QStringLiteral("Serie y Folio"));
  txtUUIDPagoRel = Nuevo<QLineEdit>(framePagosBuscar, "txtUUIDPagoRel");
  txtSerieDR = Nuevo<QLineEdit>(framePagosBuscar, "txtSerieDR");
  txtFolioDR = Nuevo<QLineEdit>(framePagosBuscar, "txtFolioDR");
  CmdBuscarDR = Nuevo<QPushButton>(framePagosBuscar, "CmdBuscarDR", QStringLiteral("Buscar"));
  {
    auto* h = new QHBoxLayout(framePagosBuscar);
    h->addWidget(optAgregaPagoUUID);
    h->addWidget(txtUUIDPagoRel, 2);
    h->addWidget(optBuscaPagoFolio);
    h->addWidget(txtSerieDR);
    h->addWidget(txtFolioDR);
    h->addWidget(CmdBuscarDR);
  }
  columna->addWidget(framePagosBuscar);

  framePagosGridRelacionados = Nuevo<QWidget>(frameMovilPagos, "framePagosGridRelacionados");
  MSFGDR = Nuevo<QTableView>(framePagosGridRelacionados, "MSFGDR");
  MSFGDR->setMinimumHeight(TwipsAPixeles(2200));
  cmdEliminarPartidaDR =
      Nuevo<QPushButton>(framePagosGridRelacionados, "cmdEliminarPartidaDR", QStringLiteral("Eliminar partida"));
  {
    auto* v = new QVBoxLayout(framePagosGridRelacionados);
    v->addWidget(MSFGDR);
    v->addWidget(cmdEliminarPartidaDR, 0, Qt::AlignRight);
  }
  columna->addWidget(framePagosGridRelacionados);

  framePagosDatosPag = Nuevo<QWidget>(frameMovilPagos, "framePagosDatosPag");
  DTPFechaPago = Nuevo<QDateEdit>(framePagosDatosPag, "DTPFechaPago");
  DTPFechaPago->setCalendarPopup(true);
  txtFormaDePagoP = Combo(framePagosDatosPag, "txtFormaDePagoP");
  txtMonedaP = Combo(framePagosDatosPag, "txtMonedaP");
  TDBTipoCambioP = Nuevo<CajaNumero>(framePagosDatosPag, "TDBTipoCambioP");
  TDBMontoP = Nuevo<CajaNumero>(framePagosDatosPag, "TDBMontoP");
  TDBMontoP->setFormato(sFormatoMoneda);
  txtNumOperacion = Nuevo<QLineEdit>(framePagosDatosPag, "txtNumOperacion");
  // Fixed text for the user to see; the box is read-only, so the version cannot be typed over.
  txtVersion = Nuevo<QLineEdit>(framePagosDatosPag, "txtVersion");
  txtVersion->setText(QStringLiteral("2.0"));
  txtVersion->setReadOnly(true);
  Filas(framePagosDatosPag, {{QStringLiteral("Fecha de Pago:"), DTPFechaPago},
                             {QStringLiteral("Forma de Pago:"), txtFormaDePagoP},
                             {QStringLiteral("Moneda:"), txtMonedaP},
                             {QStringLiteral("Tipo de Cambio:"), TDBTipoCambioP},
                             {QStringLiteral("Monto:"), TDBMontoP},
                             {QStringLiteral("Num. Operación:"), txtNumOperacion},
                             {QStringLiteral("Versión:"), txtVersion}});
  columna->addWidget(framePagosDatosPag);

  lblFramePagoBancario = Nuevo<QLabel>(this, "lblFramePagoBancario", QStringLiteral("Información Bancaria del Pago"));
  framePagoBancario = new PanelPlegable(QStringLiteral("framePagoBancario"), lblFramePagoBancario,
                                        QStringLiteral("cmdVerPagoBancario"), true, frameMovilPagos);
  txtRFCEmisorCtaOrd = Nuevo<QLineEdit>(this, "txtRFCEmisorCtaOrd");
  txtNomBancoOrdExt = Nuevo<QLineEdit>(this, "txtNomBancoOrdExt");
  txtCtaOrdenante = Nuevo<QLineEdit>(this, "txtCtaOrdenante");
  txtRFCEmisorCtaBen = Nuevo<QLineEdit>(this, "txtRFCEmisorCtaBen");
  txtCtaBeneficiario = Nuevo<QLineEdit>(this, "txtCtaBeneficiario");
  Filas(framePagoBancario->Cuerpo(), {{QStringLiteral("RFC Emisor Cta Ord:"), txtRFCEmisorCtaOrd},
                                      {QStringLiteral("Banco Ordenante Ext.:"), txtNomBancoOrdExt},
                                      {QStringLiteral("Cuenta Ordenante:"), txtCtaOrdenante},
                                      {QStringLiteral("RFC Emisor Cta Ben:"), txtRFCEmisorCtaBen},
                                      {QStringLiteral("Cuenta Beneficiario:"), txtCtaBeneficiario}});
  columna->addWidget(framePagoBancario);

  lblFramePagoSPEI = Nuevo<QLabel>(this, "lblFramePagoSPEI", QStringLiteral("Datos de Transferencia SPEI"));
  framePagoSPEI = new PanelPlegable(QStringLiteral("framePagoSPEI"), lblFramePagoSPEI, QStringLiteral("cmdVerPagoSPEI"),
                                    true, frameMovilPagos);
  txtTipoCadPago = Combo(this, "txtTipoCadPago");
  // The array copies the combo pointers, so this has to come after all three combos are created;
  // txtTipoCadPago is the last of them. The texts name each field to the user.
  const std::pair<ComboCaptura*, const char*> claves[] = {
      {txtFormaDePagoP, "Forma de Pago"}, {txtMonedaP, "Moneda"}, {txtTipoCadPago, "Tipo Cadena Pago"}};
  for (const auto& [combo, nombre] : claves) TomaClaveDeLista(*combo, *sesion_.mensajes, QString::fromUtf8(nombre));
  lblCertPago = Nuevo<QLabel>(this, "lblCertPago", QStringLiteral("Cert Pago:"));
  lblCadPago = Nuevo<QLabel>(this, "lblCadPago", QStringLiteral("Cad Pago:"));
  lblSelloPago = Nuevo<QLabel>(this, "lblSelloPago", QStringLiteral("Sello Pago"));
  txtCertPago = Nuevo<QLineEdit>(this, "txtCertPago");
  txtCadPago = Nuevo<QLineEdit>(this, "txtCadPago");
  txtSelloPago = Nuevo<QLineEdit>(this, "txtSelloPago");
  {
    QWidget* c = framePagoSPEI->Cuerpo();
    auto* g = new QGridLayout(c);
    g->addWidget(new QLabel(QStringLiteral("Tipo Cadena Pago:"), c), 0, 0);
    int f = 0;
    // The first pair has no label because its text was already placed in row 0 above. The row
    // number advances only after the control is added, so label and control share a row:
    // lblCertPago and txtCertPago land in row 1, and the Sello Pago pair in row 3.
    for (auto [l, w] : {std::pair<QWidget*, QWidget*>{nullptr, txtTipoCadPago}, {lblCertPago, txtCertPago},
                        {lblCadPago, txtCadPago}, {lblSelloPago, txtSelloPago}}) {
      if (l) {
        l->setParent(c);
        g->addWidget(l, f, 0);
      }
      w->setParent(c);
      g->addWidget(w, f++, 1);
    }
  }
  columna->addWidget(framePagoSPEI);

  framePagosListaPagos = new PanelPlegable(QStringLiteral("framePagosListaPagos"), new QLabel(QStringLiteral("Pagos"), this),
                                           QStringLiteral("cmdVerPagoImpuestos"), false, frameMovilPagos);
  // The body starts with an empty layout because Form_Load later adds the payment list through
  // layout(), which would be null without this line.
  new QVBoxLayout(framePagosListaPagos->Cuerpo());
  columna->addWidget(framePagosListaPagos);
  columna->addStretch();
  frameFondoPagos->setWidget(frameMovilPagos);
  TabControl->addTab(frameFondoPagos, QStringLiteral("Recepción de Pago"));
}

// ---- Load and leave ----

void frmFacturar_Pagos::Form_Load() {
  cargada_ = true;
  move(0, 0);
  Partida = 0;
  // Hooks are optional throughout the load: an empty std::function throws when called, hence the
  // test before each call.
  if (ganchos.InicializarGrids) ganchos.InicializarGrids(*this);
  LlenaSinElegir(*cmbDocumento, {QStringLiteral("Factura"), QStringLiteral("Nota de Crédito"),
                                  QStringLiteral("Nota de Cargo"), QStringLiteral("Nota de Descuento"), kReciboPago,
                                  QStringLiteral("Factura Global"), QStringLiteral("Traslado")});
  TraeTablas();
  sTipoDocumentoSerie.clear();
  CargaListasPago();
  // Zero means that no scratch folio has been taken, so a load starts without holding on to those
  // of an earlier capture.
  FolioTempImpuestos = FolioTempAduanas = 0;
  FolioTempINE = FolioTempAddLiverpool = 0;
  partidaImpuesto = 0;
  InicializarGridImpuestos();
  sFormatoMoneda = QStringLiteral("$##,###,###,##0.00");
  TabControl->setTabVisible(2, false);
  LlenaComboTipoRelacionPago(sesion_, *txtTipoRelacion);
  LlenaCombosPais(sesion_, *txtPais, *txtResidenciaFiscal);
  InicializarGridRelacionados();
  PartidaRelacionados = 0;
  partidaID = 0;
  PartidaPago = Control_RP = partidaIDPago = 0;
  FolioTempDRPago = 0;
  // The list widget is created once and kept in listaPagos_, so running the load again does not
  // add a second one to the panel. The hook may also return null, in which case the panel stays
  // empty.
  if (ganchos.ListaPagos && !listaPagos_) {
    listaPagos_ = ganchos.ListaPagos(*this);
    if (listaPagos_) framePagosListaPagos->Cuerpo()->layout()->addWidget(listaPagos_);
  }
  // The list holds the addresses of the hooks, so none is copied, and those not set are skipped.
  // They run in the order written: add a row, clear the fields, update the row. The payment
  // counters above are already zero by then.
  for (auto* g : {&ganchos.AgregaRenglonPago, &ganchos.LimpiaCamposPago, &ganchos.ActualizaRenglonPago})
    if (*g) (*g)(*this);
  partidaIDDR = 0;
  partidaDR = 0;
  INDICE = 0;
  LlenaComboFormaPagoP(sesion_, *txtFormaDePagoP);
  LlenaComboMonedaP(sesion_, *txtMonedaP);
  LlenaComboTipoCadenaPago(sesion_, *txtTipoCadPago);
  DTPFechaPago->setDate(QDate::currentDate());
  // The certificate, chain and seal boxes start disabled together with their labels, while the
  // chain type combo stays open for a choice.
  for (QWidget* w : std::initializer_list<QWidget*>{txtCertPago, txtCadPago, txtSelloPago, lblCertPago, lblCadPago,
                                                   lblSelloPago})
    w->setEnabled(false);
  chckDetallado->setChecked(false);
  bDetalleImpuestosPDF = 0;
  TabControl->setCurrentIndex(0);
  BorraTemporalesAlCargar(kTemporalesCarga);
  // Counterpart of SueltaClaveCaptura in Form_Unload: the key taken for this capture is given back
  // when the form closes.
  CargaClaveCaptura();
  for (PanelPlegable* p : {frameDatosGenerales, frameRelacionados, framePagoBancario, framePagoSPEI}) p->Pliega(true);
  frameDatosCliente->Pliega(true);
  // The payment list is the one panel left open; the others start folded.
  framePagosListaPagos->Pliega(false);
  if (sesion_.ayuda && sesion_.ayuda->bAyudaActiva()) sesion_.ayuda->MostrarAyuda(*this);
  bGenerando = false;
  // The error text lives in the session, not in the form, so one left by earlier work would
  // otherwise still be there for this capture.
  sesion_.sErrorInsercion.clear();
  FolioTempCP = 0;
  LlenaComboRegimenFiscal(sesion_, *txtRegimenFiscalReceptor, QString());
  LlenaComboExportacion(sesion_, *txtExportacion);
  LlenaComboTipoComprobante(sesion_, *txtTipoDeComprobante, *cmbDocumento);
  LlenaComboUsoCFDI(sesion_, *txtUsoCFDI, QString());
  // The kind is fixed to the receipt, so the user cannot pick another entry of the list.
  cmbDocumento->setEnabled(false);
  // Default choices, where the catalogs hold them.
  if (txtExportacion->count() > 0) txtExportacion->setCurrentIndex(0);
  if (txtTipoDeComprobante->count() > 0) txtTipoDeComprobante->setCurrentIndex(0);
  // The second entry is the default here, so the list needs at least two; with fewer the selection
  // is left as the filler set it.
  if (txtUsoCFDI->count() > 1) txtUsoCFDI->setCurrentIndex(1);
  // Runs before MarcaSinCambios, so whatever the hook writes counts as part of the loaded state
  // and not as a change by the user.
  if (ganchos.CargaTerminada) ganchos.CargaTerminada(*this);
  MarcaSinCambios();
}

QString frmFacturar_Pagos::RegimenSucursal(const QString& regimen) {
  // An empty regime returns at once without a catalog query; any other needs an open connection,
  // since the pointer is dereferenced unchecked.
  return regimen.isEmpty() ? QString() : ObtenerClaveCatalogo(*sesion_.oConexion, regimen, kCatRegimenFiscal);
}

void frmFacturar_Pagos::CargaListasPago() {
  // Branches are filled while the document list still has no choice, so a branch selected
  // meanwhile stops at the test in cmbSucursal_Click. Choosing the receipt next is what sets off
  // cmbDocumento_Click and the series.
  CargaSucursalesYClientes({});
  cmbDocumento->setCurrentIndex(kIndiceRecibo);
  CargaOpciones();
}

void frmFacturar_Pagos::CargaSeriesPago() {
  // Emptying the text also empties sSerieDocumento through the handler connected in the
  // constructor, so the previous series does not survive, even when the method returns early
  // below.
  txtSerie->setEditText(QString());
  const QString documento = cmbDocumento->currentText();
  if (documento != kReciboPago) {
    sesion_.mensajes->Muestra(QStringLiteral("Debe Seleccionar primero un Tipo de Documento."), QStringLiteral("TRAMELOX"),
                              Icono::Critico);
    return;
  }
  sTipoDocumentoSerie = QStringLiteral("Pagos");
  LlenaSeries(documento);
}

void frmFacturar_Pagos::cmbSucursal_Click() {
  ColoreaControl(*cmbSucursal, kColorValido);
  MuestraSucursal();  // the receipt carries the chosen branch's regime and place of issue
  // Choosing a branch repeats the document handling so that the series are loaded again, but only
  // once both lists have a value.
  if (!cmbSucursal->currentText().isEmpty() && !cmbDocumento->currentText().isEmpty()) cmbDocumento_Click();
}

// Whatever is chosen ends as a receipt. With "Factura" (index 0), the voucher types are first
// filled for it; moving to index 4 then runs this method again for the receipt, and the outer call
// goes on with the receipt already selected. CargaSeriesPago therefore finds the right kind and
// shows no warning.
void frmFacturar_Pagos::cmbDocumento_Click() {
  TraeTablas();
  if (cmbDocumento->currentText() == kReciboPago) txtIngresoPor->setText(QStringLiteral("PAGO"));
  LlenaComboTipoComprobantePorDocumento(sesion_, *cmbDocumento, *txtTipoDeComprobante);
  cmbDocumento->setCurrentIndex(kIndiceRecibo);  // another kind runs this handling again, nested
  CargaSeriesPago();
  ValidaCampoDocumento();
}

void frmFacturar_Pagos::LlenaRegimenDelCliente(const QString& regimen) {
  // The client's regime by its key; one the catalog lacks shows as the client
  // has it, and none leaves the box empty: never the previous receiver's.
  txtRegimenFiscalReceptor->setCurrentIndex(-1);
  // Written after the index is reset because an editable combo replaces its text when the index
  // changes; the other order would erase the regime.
  txtRegimenFiscalReceptor->setEditText(regimen);
  SeleccionaItemPorClaveGuion(regimen, *txtRegimenFiscalReceptor);
}

void frmFacturar_Pagos::cmdSalir_Click() {
  // Deletes nothing itself: close() leads to closeEvent, so the button and the window's own close
  // control share one cleanup.
  if (ConfirmaSalida()) close();
}

void frmFacturar_Pagos::closeEvent(QCloseEvent* e) {
  if (!ConfirmaSalida()) {
    // Refusing leaves the form open with its scratch rows and capture key intact, since
    // Form_Unload has not run yet.
    e->ignore();
    return;
  }
  Protegido([this] { Form_Unload(); });
  FormaCaptura::closeEvent(e);
}

void frmFacturar_Pagos::Form_Unload() {
  if (descargada_) return;
  // Set before the deletions, so a repeated or nested close finds the work taken and returns.
  descargada_ = true;
  almacen_->BorraTemporal(QStringLiteral("TEMP_ADDENDA"), sesion_.sUsuario);
  // The related documents, their taxes and the reservation of their scratch folio go together.
  if (pagos) pagos->captura.BorraTemporales();
  FolioTempDRPago = 0;
  SueltaClaveCaptura();
  // deleteLater waits for the event loop, so a handler of the list that is still running can
  // finish before the widget is destroyed.
  if (listaPagos_) listaPagos_->deleteLater();
}
