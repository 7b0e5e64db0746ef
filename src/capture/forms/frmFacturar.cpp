/*
 * Builds the two-tab invoice form and keeps its boxes in step as the user picks document kind,
 * voucher type, currency, payment and complement. The constructor creates the widgets, wires their
 * signals and hands the finished form to the Instala calls; lines, totals and generation go out
 * through the hooks in ganchos. Form_Load fills the lists and resets counters and folios, and
 * Form_Unload gives back what the capture holds. Choosing a document kind rewrites the receiver
 * boxes, after which AplicaReceptorTraslado settles them for a transfer with Carta Porte.
 * CompletaCaptura copies this form's own boxes into a CapturaFactura.
 */
#include "capture/forms/frmFacturar.h"

#include "capture/forms/AddendasFacturar.h"
#include "catalogs/forms/CajasClaveSat.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/AlmacenCaptura.h"
#include "capture/ReceptorTraslado.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/emision/forms/EmisionEnFacturar.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "capture/comercioexterior/forms/frmComercioExterior.h"
#include "capture/complementos/forms/InstalaComplementos.h"
#include "capture/partidas/forms/PartidasEnFacturar.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"
#include "shell/LimpiezaTexto.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/frmAyuda.h"

namespace {

// These texts are both what the lists show and what the handlers compare with, letter by letter. A
// new wording has to go through the constant, or the branches for that kind stop matching.
const QString kGlobal = QStringLiteral("Factura Global");
const QString kTraslado = QStringLiteral("Traslado");
const QString kComercioExterior = QStringLiteral("COMERCIO EXTERIOR");
// Compared whole with the text of txtMetodoPago, so an item worded differently would not count as
// deferred, even with the key PPD.
const QString kMetodoPPD = QStringLiteral("PPD - Pago en parcialidades o diferido");

// The complement and addenda list entries, in their order.
const QStringList kComplementos = {QStringLiteral("IMPLOCALES"),        QStringLiteral("INE"),
                                   kComercioExterior,                   QStringLiteral("NOTARIOS PUBLICOS"),
                                   QStringLiteral("SER. PAR. CONSTRUCCION"), QStringLiteral("IEDU"),
                                   QStringLiteral("CARTA PORTE")};
// Each entry is also the key AbreDe looks up in formasAddenda. An entry with no opener under
// exactly this text only brings the message that the module is not available.
const QStringList kAddendas = {QStringLiteral("VAZED"),   QStringLiteral("GAMESA"),   QStringLiteral("MABE"),
                               QStringLiteral("DUPONT"),  QStringLiteral("PILGRIMS"), QStringLiteral("LIVERPOOL"),
                               QStringLiteral("SANMINA"), QStringLiteral("PEPSICO"),  QStringLiteral("ASOFARMA"),
                               QStringLiteral("SANOFI"),  QStringLiteral("COMMSA"),   QStringLiteral("PEMEX")};

// Chooses the item whose key or description is `valor` (its click handling
// runs, also when it was the item shown); false, with the box emptied, when the
// list has none. The choice goes by the item's index: writing its text again
// would leave the caret at its end, the key out of view.
bool EligeDeNuevo(QComboBox& combo, const QString& valor) {
  // The index goes to -1 first because Qt reports no index change when the item already current is
  // set again, and the handlers hang on that change. With no match the box is left at -1.
  QStringList items;
  for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
  combo.setCurrentIndex(-1);
  const int indice = IndicePorClaveODescripcion(items, valor, QStringLiteral("-"));
  if (indice >= 0) combo.setCurrentIndex(indice);
  return indice >= 0;
}

// Scratch rows emptied at load and at unload (the user's); the complement
// tables go by the capture key.
const QStringList kTemporalesCarga = {QStringLiteral("TEMP_ADDENDA")};
const QStringList kTemporalesDescarga = {QStringLiteral("TEMP_ADDENDA")};

}  // namespace

frmFacturar::frmFacturar(Sesion& sesion, QWidget* padre) : FormaCaptura(sesion, padre) {
  setObjectName(QStringLiteral("frmFacturar"));
  txtMetodoPago = Combo(this, "txtMetodoPago");
  txtFormaPago = Combo(this, "txtFormaPago");
  txtPeriodicidad = Combo(this, "txtPeriodicidad");
  txtMeses = Combo(this, "txtMeses");
  dtpAnio = Nuevo<QDateEdit>(this, "dtpAño");
  dtpAnio->setDisplayFormat(QStringLiteral("yyyy"));
  txtPlazo = Nuevo<QLineEdit>(this, "txtPlazo");
  SeleccionaAlEnfocar(*txtPlazo);  // shows "0": typing replaces it
  txtDescuento = Nuevo<QLineEdit>(this, "txtDescuento");
  txtDescuento->setProperty("Tag", QStringLiteral("Descuento"));
  txtDescripRet1 = Nuevo<QLineEdit>(this, "txtDescripRet1");
  txtDescripRet1->setProperty("Tag", QStringLiteral("DescripRet1"));
  txtDescripRet2 = Nuevo<QLineEdit>(this, "txtDescripRet2");
  txtDescripRet2->setProperty("Tag", QStringLiteral("DescripRet2"));
  // No layout takes these three boxes; left visible, they would lie over the rest of the form.
  for (QWidget* w : std::initializer_list<QWidget*>{txtDescuento, txtDescripRet1, txtDescripRet2}) w->hide();

  // The payment and period boxes are created above because ConstruyeEncabezado is handed their
  // pointers here and places them beside their captions.
  auto* columna = new QVBoxLayout(frameMovilEncabezado);
  ConstruyeEncabezado(columna, {{QStringLiteral("Método de Pago:"), txtMetodoPago},
                                {QStringLiteral("Forma Pago:"), txtFormaPago},
                                {QStringLiteral("Periodicidad:"), txtPeriodicidad},
                                {QStringLiteral("Meses:"), txtMeses},
                                {QStringLiteral("Año"), dtpAnio}});
  // The word a transfer with Carta Porte shows under the receiver's boxes.
  lblReceptorEmisor = Nuevo<QLabel>(frameMovilEncabezado, "lblReceptorEmisor");
  lblReceptorEmisor->setWordWrap(true);
  lblReceptorEmisor->setStyleSheet(QStringLiteral("color: #8a1c00; font-weight: bold;"));
  lblReceptorEmisor->hide();
  // Index 1 puts the label right after the column's first section, so ConstruyeEncabezado must
  // already have filled the column.
  columna->insertWidget(1, lblReceptorEmisor);
  ConstruyeAddendasComplementos(columna);
  TerminaColumna(columna);
  TabControl->addTab(frameFondoEncabezado, QStringLiteral("Datos Generales"));
  ConstruyeDetalle();
  // The form's size is its starting size: its window can grow, and the grids
  // and panels grow with it.
  TamanoInicial(10965, 9000);

  // Design state of the optional sections: off and disabled.
  for (QWidget* w : std::initializer_list<QWidget*>{lblTipoRelacion, txtTipoRelacion, frmTipoRel, lblTitulo, txtTitulo,
                                                   txtNombreCampo, txtValorCampo, cmdAgregaCampo, chkAddendaPdf,
                                                   lblTipoComplemento, txtComplementos})
    w->setEnabled(false);

  // The connections read the member pointers at once, so both tabs must be built by this point; a
  // box created further down would be connected through a pointer not yet set.
  ConectaComunes();
  Conecta(cmbSucursal, &ComboCaptura::clic, &frmFacturar::cmbSucursal_Click);
  Conecta(cmbDocumento, &ComboCaptura::clic, &frmFacturar::cmbDocumento_Click);
  Conecta(txtSerie, &ComboCaptura::clic, &frmFacturar::txtSerie_Click);
  Conecta(txtPeriodicidad, &ComboCaptura::clic, &frmFacturar::txtPeriodicidad_Click);
  // The flag tells a choice from a mere loss of focus: both narrow the list of uses, but only a
  // choice goes on to the client's record.
  Conecta(txtRegimenFiscalReceptor, &ComboCaptura::clic, [this] { txtRegimenFiscalReceptor_Click(true); });
  Conecta(txtRegimenFiscalReceptor, &ComboCaptura::perdioFoco, [this] { txtRegimenFiscalReceptor_Click(false); });
  Conecta(txtUsoCFDI, &ComboCaptura::clic, &frmFacturar::txtUsoCFDI_Click);
  Conecta(txtUsoCFDI, &ComboCaptura::perdioFoco, &frmFacturar::txtUsoCFDI_Click);
  Conecta(txtExportacion, &ComboCaptura::clic, &frmFacturar::txtExportacion_Click);
  Conecta(txtMetodoPago, &ComboCaptura::cambio, &frmFacturar::txtMetodoPago_Change);
  Conecta(txtMetodoPago, &ComboCaptura::clic, &frmFacturar::txtMetodoPago_Click);
  // A deferred method (PPD) always takes "99 - Por definir", as the SAT asks
  // (CFDI40105): leaving the method box, choosing another means while PPD stands
  // or leaving the means box put it back. Leaving the method box otherwise keeps
  // the payment means the user chose. The SAT's rules, run before the folio, are
  // the last word on what reaches "Generar" in the box.
  const auto porDefinirConPPD = [this] {
    // A text that already begins with "99" is left alone, so the item as the catalog words it is
    // not overwritten with the short form.
    if (txtMetodoPago->currentText() == kMetodoPPD && !txtFormaPago->currentText().startsWith(QLatin1String("99")))
      txtFormaPago->setEditText(QStringLiteral("99 - Por definir"));
  };
  Conecta(txtMetodoPago, &ComboCaptura::perdioFoco, porDefinirConPPD);
  Conecta(txtFormaPago, &ComboCaptura::clic, porDefinirConPPD);
  Conecta(txtFormaPago, &ComboCaptura::reelegido, porDefinirConPPD);
  Conecta(txtFormaPago, &ComboCaptura::perdioFoco, porDefinirConPPD);
  Conecta(txtMoneda, &ComboCaptura::cambio, &frmFacturar::txtMoneda_Change);
  Conecta(txtMoneda, &ComboCaptura::clic, &frmFacturar::txtMoneda_Change);
  Conecta(txtMoneda, &ComboCaptura::perdioFoco, &frmFacturar::txtMoneda_LostFocus);
  Conecta(txtTipoDeComprobante, &ComboCaptura::cambio, &frmFacturar::txtTipoDeComprobante_Click);
  Conecta(txtTipoDeComprobante, &ComboCaptura::clic, &frmFacturar::txtTipoDeComprobante_Click);
  Conecta(chkComplemento, &QCheckBox::clicked, &frmFacturar::chkComplemento_Click);
  Conecta(chkAddenda, &QCheckBox::clicked, &frmFacturar::chkAddenda_Click);
  Conecta(txtComplementos, &ComboCaptura::clic, &frmFacturar::txtComplementos_Click);
  Conecta(txtComplementos, &ComboCaptura::cambio, &frmFacturar::AplicaReceptorTraslado);
  // A complement's window closed by the user opens again when its item is chosen again.
  Conecta(txtComplementos, &ComboCaptura::reelegido, &frmFacturar::txtComplementos_Click);
  Conecta(txtTitulo, &ComboCaptura::clic, &frmFacturar::txtTitulo_Click);
  Conecta(txtTitulo, &ComboCaptura::reelegido, &frmFacturar::txtTitulo_Click);
  Conecta(cmdAgregaCampo, &QPushButton::clicked, &frmFacturar::cmdAgregaCampo_Click);
  Conecta(cmdEliminaCampo, &QPushButton::clicked, &frmFacturar::cmdEliminaCampo_Click);
  Conecta(cmdSalir, &QPushButton::clicked, &frmFacturar::cmdSalir_Click);
  // Holds a reference to the hook, not a copy, and looks at it on each click: a hook assigned
  // after this line still takes effect, and an empty one makes the button do nothing.
  auto gancho = [this](std::function<void(frmFacturar&)>& g) {
    return [this, &g] {
      if (g) g(*this);
    };
  };
  Conecta(cmdAgregar, &QPushButton::clicked, gancho(ganchos.AgregarPartida));
  Conecta(cmdEliminar, &QPushButton::clicked, gancho(ganchos.EliminarPartida));
  // Needs its own handler because the hook also takes a row. With no current row Qt gives -1, and
  // that value is passed on as it is.
  Conecta(cmdModificar, &QPushButton::clicked, [this] {
    if (ganchos.ModificarPartida) ganchos.ModificarPartida(*this, MSFGfactura->currentRow());
  });
  Conecta(cmdGenerar, &QPushButton::clicked, gancho(ganchos.GeneraDocumento));
  Conecta(cmdPreview, &QPushButton::clicked, gancho(ganchos.VistaPreviaDocumento));
  // A double click passes the row it fell on, taken from the signal, instead of the current row.
  // Protegido wraps the hook by hand here, as closeEvent does with Form_Unload.
  connect(MSFGfactura, &QTableWidget::cellDoubleClicked, this, [this](int fila) {
    Protegido([&] {
      if (ganchos.ModificarPartida) ganchos.ModificarPartida(*this, fila);
    });
  });
  // The panel's object name doubles as the name of its help topic, the same that chkAddenda_Click
  // and chkComplemento_Click ask for when they fold. Renaming a panel changes the topic requested.
  for (PanelPlegable* p : {frameAddendas, frameComplementos, frameImpuestos})
    Conecta(p, &PanelPlegable::clicPlegado, [this, p] { MuestraAyuda(p->objectName()); });

  // Key filters of the invoice form's own boxes.
  FiltraTeclas(txtCodigoPostal, [this](int t) { return txtComplementos->currentText() == kComercioExterior ? t : FiltraNumeros(t); },
               false);
  FiltraTeclas(txtMetodoPago, [this](int t) { return SoloLetras(t); }, true);
  InstalaAyuda();
  // These calls close the constructor because each receives the whole form by reference: the
  // boxes, grids and signals built above are in place by then.
  partidas = InstalaPartidas(sesion_, *this);
  emision = InstalaEmision(sesion_, *this);
  InstalaCartaPorte(*this);
  InstalaComercioExterior(*this);
  InstalaComplementos(*this);
  InstalaAddendas(*this);
}

frmFacturar::~frmFacturar() = default;

void frmFacturar::ConstruyeAddendasComplementos(QVBoxLayout* columna) {
  // The check box serves as the panel's title and moves into the panel when its row takes it.
  // Being no QLabel, it never raises clicPlegado from PanelPlegable's filter; its click goes to
  // chkAddenda_Click, which folds or unfolds the panel itself.
  chkAddenda = Nuevo<QCheckBox>(this, "chkAddenda", QStringLiteral("¿Incluir Addenda?"));
  frameAddendas = new PanelPlegable(QStringLiteral("frameAddendas"), chkAddenda, QStringLiteral("cmdVerAddenda"), true,
                                    frameMovilEncabezado);
  QWidget* a = frameAddendas->Cuerpo();
  lblTitulo = Nuevo<QLabel>(a, "lblTitulo", QStringLiteral("Título de la Addenda"));
  txtTitulo = Combo(a, "txtTitulo");
  txtNombreCampo = Nuevo<QLineEdit>(a, "txtNombreCampo");
  txtNombreCampo->setMaxLength(100);
  txtValorCampo = Nuevo<QLineEdit>(a, "txtValorCampo");
  txtValorCampo->setMaxLength(200);
  cmdAgregaCampo = Nuevo<QPushButton>(a, "cmdAgregaCampo", QStringLiteral("Agregar partida"));
  cmdEliminaCampo = Nuevo<QPushButton>(a, "cmdEliminaCampo", QStringLiteral("Eliminar partida"));
  MSFGaddenda = Rejilla(a, "MSFGaddenda", 1500);
  chkAddendaPdf = Nuevo<QCheckBox>(a, "chkAddendaPdf", QStringLiteral("Incluir Addenda en PDF"));
  auto* g = new QGridLayout(a);
  g->setContentsMargins(0, 0, 0, 0);
  g->addWidget(lblTitulo, 0, 0);
  g->addWidget(txtTitulo, 0, 1);
  g->addWidget(chkAddendaPdf, 0, 2, 1, 2);
  g->addWidget(txtNombreCampo, 1, 0);
  g->addWidget(txtValorCampo, 1, 1);
  g->addWidget(cmdAgregaCampo, 1, 2);
  g->addWidget(cmdEliminaCampo, 1, 3);
  g->addWidget(MSFGaddenda, 2, 0, 1, 4);
  columna->addWidget(frameAddendas);

  // Built like the addenda section, with the list inside the body: folding the panel hides
  // txtComplementos but does not change its text, which ReceptorFijo and CompletaCaptura go on
  // reading.
  chkComplemento = Nuevo<QCheckBox>(this, "chkComplemento", QStringLiteral("¿Incluir Complemento?"));
  frameComplementos = new PanelPlegable(QStringLiteral("frameComplementos"), chkComplemento,
                                        QStringLiteral("cmdVerComplemento"), true, frameMovilEncabezado);
  QWidget* c = frameComplementos->Cuerpo();
  lblTipoComplemento = Nuevo<QLabel>(c, "lblTipoComplemento", QStringLiteral("Tipo de Complemento:"));
  txtComplementos = Combo(c, "txtComplementos");
  auto* h = new QHBoxLayout(c);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(lblTipoComplemento);
  h->addWidget(txtComplementos, 1);
  columna->addWidget(frameComplementos);
}

void frmFacturar::ConstruyeDetalle() {
  // Builds the second tab from top to bottom: lines, taxes per line, totals. It relies on the
  // payment and period boxes of the first tab, which the constructor creates before calling it.
  frameFondoDetalle = ColumnaDesplazable(this, "frameFondoDetalle", "ScrollBarDetalle");
  frameMovilDetalle = Nuevo<QWidget>(this, "frameMovilDetalle");
  auto* columna = new QVBoxLayout(frameMovilDetalle);

  framePartidas = Nuevo<QWidget>(frameMovilDetalle, "framePartidas");
  MSFGfactura = Rejilla(framePartidas, "MSFGfactura", 1800);
  cmdAgregar = Nuevo<QPushButton>(framePartidas, "cmdAgregar", QStringLiteral("Agregar partida"));
  cmdModificar = Nuevo<QPushButton>(framePartidas, "cmdModificar", QStringLiteral("Modificar Partida"));
  cmdEliminar = Nuevo<QPushButton>(framePartidas, "cmdEliminar", QStringLiteral("Eliminar partida"));
  chkImpuestoPartida = Nuevo<QCheckBox>(framePartidas, "chkImpuestoPartida", QStringLiteral("Impuesto por partida?"));
  {
    auto* g = new QGridLayout(framePartidas);
    g->addWidget(MSFGfactura, 0, 0, 1, 4);
    g->addWidget(chkImpuestoPartida, 1, 0);
    g->addWidget(cmdAgregar, 1, 1);
    g->addWidget(cmdModificar, 1, 2);
    g->addWidget(cmdEliminar, 1, 3);
  }
  columna->addWidget(framePartidas);

  // Here the title is a plain label, so a click on it while the panel is folded does raise
  // clicPlegado and brings the help for frameImpuestos.
  lblFrameImpuestos = Nuevo<QLabel>(this, "lblFrameImpuestos", QStringLiteral("Detalle Impuestos por Partida "));
  frameImpuestos = new PanelPlegable(QStringLiteral("frameImpuestos"), lblFrameImpuestos,
                                     QStringLiteral("cmdVerDetalleImpuestos"), false, frameMovilDetalle);
  MSFGImpuestos = Rejilla(frameImpuestos->Cuerpo(), "MSFGImpuestos", 1500);
  (new QVBoxLayout(frameImpuestos->Cuerpo()))->addWidget(MSFGImpuestos);
  columna->addWidget(frameImpuestos);

  frameTotales = Nuevo<QWidget>(frameMovilDetalle, "frameTotales");
  txtMoneda = Combo(frameTotales, "txtMoneda");
  // Four of these boxes belong to the first tab; they are set up here because txtMoneda, the last
  // of the group, has only now been created.
  const std::pair<ComboCaptura*, const char*> claves[] = {{txtMetodoPago, "Método de Pago"},
                                                          {txtFormaPago, "Forma de Pago"},
                                                          {txtPeriodicidad, "Periodicidad"},
                                                          {txtMeses, "Meses"},
                                                          {txtMoneda, "Moneda"}};
  // The names are narrow literals, and fromUtf8 keeps the accent in "Método de Pago".
  for (const auto& [combo, nombre] : claves) TomaClaveDeLista(*combo, *sesion_.mensajes, QString::fromUtf8(nombre));
  // The currency list holds long descriptions: the box keeps a usual width and
  // its list opens as wide as they need.
  txtMoneda->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  txtMoneda->setMinimumContentsLength(22);
  auto numero = [this](const char* nombre) {
    auto* n = Nuevo<CajaNumero>(frameTotales, nombre);
    n->setFormato(sFormatoMoneda);
    return n;
  };
  // The exchange rate and, further down, the IVA percentage are created without the numero helper:
  // they are not amounts of money and must not take the currency format.
  tdbTipoCambio = Nuevo<CajaNumero>(frameTotales, "tdbTipoCambio");
  tdbSubtotal = numero("tdbSubtotal");
  tdbDescuento = numero("tdbDescuento");
  tdbImpuesto = numero("tdbImpuesto");
  tdbIeps = numero("tdbIeps");
  tdbRetencionISR = numero("tdbRetencionISR");
  tdbRetencionIVA = numero("tdbRetencionIVA");
  tdbOtrasRetenciones = numero("tdbOtrasRetenciones");
  TDBTotalImpuestosTraslados = numero("TDBTotalImpuestosTraslados");
  TDBTotalImpuestosRetenidos = numero("TDBTotalImpuestosRetenidos");
  tdbTotal = numero("tdbTotal");
  tdbPorcentajeIva = Nuevo<CajaNumero>(frameTotales, "tdbPorcentajeIva");
  tdbPorcentajeIva->setProperty("Tag", QStringLiteral("Impuesto"));
  txtImporteLetra = Nuevo<QLineEdit>(frameTotales, "txtImporteLetra");
  // The totals are results, so the user cannot type in them; setValor still writes them from code.
  // The exchange rate is left out of the list because the user does enter it.
  for (CajaNumero* n : {tdbSubtotal, tdbDescuento, tdbImpuesto, tdbIeps, tdbRetencionISR, tdbRetencionIVA,
                        tdbOtrasRetenciones, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal,
                        tdbPorcentajeIva})
    n->setReadOnly(true);
  {
    auto* g = new QGridLayout(frameTotales);
    const std::pair<const char*, QWidget*> izquierda[] = {{"Tipo de Moneda:", txtMoneda},
                                                          {"Tipo de Cambio:", tdbTipoCambio},
                                                          {"% IVA:", tdbPorcentajeIva},
                                                          {"Ret. ISR:", tdbRetencionISR},
                                                          {"Ret. IVA:", tdbRetencionIVA},
                                                          {"Otras Ret.:", tdbOtrasRetenciones}};
    const std::pair<const char*, QWidget*> derecha[] = {{"Subtotal:", tdbSubtotal},
                                                        {"Descuento:", tdbDescuento},
                                                        {"IVA:", tdbImpuesto},
                                                        {"IEPS:", tdbIeps},
                                                        {"Impuestos Trasladados:", TDBTotalImpuestosTraslados},
                                                        {"Impuestos Retenidos:", TDBTotalImpuestosRetenidos},
                                                        {"Total:", tdbTotal}};
    // One counter serves both halves of the grid and starts again for the right one: the left
    // pairs fill rows 0 to 5, the right pairs rows 0 to 6.
    int f = 0;
    for (const auto& [e, w] : izquierda) {
      g->addWidget(new QLabel(QString::fromUtf8(e), frameTotales), f, 0);
      g->addWidget(w, f++, 1);
    }
    f = 0;
    for (const auto& [e, w] : derecha) {
      g->addWidget(new QLabel(QString::fromUtf8(e), frameTotales), f, 2);
      g->addWidget(w, f++, 3);
    }
    // After the right half f is 7, the first row free under both halves. This holds while the
    // right list is at least as long as the left; a longer left list would run into the amount in
    // words.
    g->addWidget(txtImporteLetra, f, 0, 1, 4);
  }
  columna->addWidget(frameTotales);
  columna->addStretch();
  frameFondoDetalle->setWidget(frameMovilDetalle);
  TabControl->addTab(frameFondoDetalle, QStringLiteral("Detalle Artículos"));
}

// ---- Load and leave ----

void frmFacturar::Form_Load() {
  // Order matters through the whole load: lists are filled before anything is chosen from them,
  // and the form is marked unchanged only at the end.
  cargada_ = true;
  move(0, 0);
  Partida = 0;
  PartidaAddenda = 0;
  LimpiarGridDocPagos();
  sTipoDocumentoSerie.clear();
  CargaDatosEmisor();
  // The kinds go in with none chosen; CargaListasFactura then picks index 0, "Factura". Only after
  // that can CargaSeriesFactura run, since with no kind chosen it shows an error message and loads
  // no series.
  LlenaSinElegir(*cmbDocumento, {QStringLiteral("Factura"), kGlobal, QStringLiteral("Nota de Crédito"), kTraslado});
  CargaListasFactura();
  CargaSeriesFactura();
  // Folios start at 0, no scratch rows of this capture yet. cmdSalir_Click deletes by
  // FolioTempImpuestos and FolioTempAduanas, so a value left from an earlier load would point at
  // other rows.
  FolioTempImpuestos = FolioTempAduanas = 0;
  FolioTempINE = FolioTempAddLiverpool = 0;
  partidaImpuesto = 0;
  if (ganchos.InicializarGridImpuestos) ganchos.InicializarGridImpuestos(*this);
  // The starting format has two decimals; txtMoneda_Change replaces it with the one for the
  // currency chosen.
  sFormatoMoneda = QStringLiteral("$##,###,###,##0.00");
  LlenaComboRegimenReceptorFactura(sesion_, *txtRegimenFiscalReceptor);
  LlenaComboExportacionFactura(sesion_, *txtExportacion);
  LlenaComboPeriodicidadFactura(sesion_, *txtPeriodicidad);
  LlenaComboMesesFactura(sesion_, *txtMeses);
  LlenaComboFormaPagoFactura(sesion_, *txtFormaPago);
  LlenaComboMonedaFactura(sesion_, *txtMoneda);
  LlenaComboMetodoPagoFactura(sesion_, *txtMetodoPago);
  LlenaComboTipoRelacionFactura(sesion_, *txtTipoRelacion);
  LlenaCombosPaisFactura(sesion_, *txtResidenciaFiscal, *txtPais);
  LlenaComboUsoCFDIFactura(sesion_, *txtUsoCFDI);
  dtpAnio->setDate(QDate::currentDate());
  InicializarGridRelacionados();
  PartidaRelacionados = 0;
  partidaID = 0;
  chckDetallado->setChecked(false);
  bDetalleImpuestosPDF = 0;
  TabControl->setCurrentIndex(0);
  TraeTablas();
  LlenaSinElegir(*txtComplementos, kComplementos);
  LlenaSinElegir(*txtTitulo, kAddendas);
  BorraTemporalesAlCargar(kTemporalesCarga);
  // Form_Unload has the counterpart, SueltaClaveCaptura; the two must stay paired.
  CargaClaveCaptura();
  // Folds the sections once the lists are filled, so the form opens with titles only and both tabs
  // scrolled to the top.
  ContraerSecciones();
  if (sesion_.ayuda && sesion_.ayuda->bAyudaActiva()) sesion_.ayuda->MostrarAyuda(*this);
  bGenerando = false;
  txtPlazo->setText(QStringLiteral("0"));
  sesion_.sErrorInsercion.clear();
  // Zero means that no Carta Porte folio is held, which is what Form_Unload checks before deleting
  // and releasing one.
  FolioTempCP = 0;
  // Stays last: the values written above are the form's starting state, not changes by the user.
  MarcaSinCambios();
}

void frmFacturar::ContraerSecciones() {
  // Goes through Pliega and not Alterna, so a panel already folded stays folded and no alternado
  // is emitted. The check boxes of the optional sections are not touched.
  for (PanelPlegable* p : {frameDatosCliente, frameDatosGenerales, frameRelacionados, frameAddendas, frameComplementos,
                           frameImpuestos})
    p->Pliega(true);
  frameFondoEncabezado->verticalScrollBar()->setValue(0);
  frameFondoDetalle->verticalScrollBar()->setValue(0);
}

void frmFacturar::LimpiarGridDocPagos() {
  // Resets the addenda grid, then lets the hook prepare the other grids. One blank row remains, so
  // the row count does not tell how many entries there are: PartidaAddenda does, and the caller
  // has to set it to 0, as Form_Load does.
  MSFGaddenda->clearContents();
  MSFGaddenda->setColumnCount(2);
  MSFGaddenda->setRowCount(1);
  MSFGaddenda->setHorizontalHeaderLabels({QStringLiteral("Etiqueta"), QStringLiteral("Contenido")});
  MSFGaddenda->setColumnWidth(0, TwipsAPixeles(2000));
  MSFGaddenda->setColumnWidth(1, TwipsAPixeles(6600));
  if (ganchos.InicializarGrids) ganchos.InicializarGrids(*this);
}

void frmFacturar::CargaDatosEmisor() {
  // With no company record the member keeps the value it had.
  if (const auto e = almacen_->Empresa()) sRFCEmisorCE = e->rfc;
}

void frmFacturar::CargaListasFactura() {
  CargaSucursalesYClientes([this] { txtMetodoPago->setEditText(QString()); });
  cmbDocumento->setCurrentIndex(0);
  CargaOpciones();
}

void frmFacturar::CargaSeriesFactura() {
  // The series shown belongs to the previous kind, so it is emptied even when the method then
  // stops for lack of a kind.
  txtSerie->setEditText(QString());
  const QString documento = cmbDocumento->currentText();
  if (documento.isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("Debe Seleccionar primero un Tipo de Documento."), QStringLiteral("TRAMELOX"),
                              Icono::Critico);
    return;
  }
  // tipoSerie is a C string that must not be null: its first character tells whether it is empty.
  // An unknown kind or an empty tipoSerie leaves sTipoDocumentoSerie unchanged.
  if (const TipoDocumentoCaptura* t = BuscaTipoDocumento(documento); t && *t->tipoSerie)
    sTipoDocumentoSerie = QString::fromLatin1(t->tipoSerie);
  LlenaSeries(documento);
}

void frmFacturar::cmbSucursal_Click() {
  ColoreaControl(*cmbSucursal, kColorValido);
  // The issuer's regime, place of issue and IVA rate are the chosen branch's (the
  // saved document and its CFDI take them from here); a bimonthly global invoice
  // keeps its regime 621.
  MuestraSucursal();
  // MuestraSucursal has just written the branch's regime, so 621 has to be put back after it and
  // not before. The test reads only the first two characters of the period, its key.
  if (cmbDocumento->currentText() == kGlobal && txtPeriodicidad->currentText().left(2) == QLatin1String("05"))
    txtRegimen->setText(QStringLiteral("621"));
  // Runs the whole handling of the kind again, because a transfer takes regime and postal code
  // from the branch. For a kind other than Factura Global this also empties the client, payment
  // method, use and regime boxes.
  if (!cmbSucursal->currentText().isEmpty() && !cmbDocumento->currentText().isEmpty()) cmbDocumento_Click();
}

void frmFacturar::txtSerie_Click() { sSerieDocumento = txtSerie->currentText().trimmed(); }

void frmFacturar::cmdSalir_Click() {
  if (!ConfirmaSalida()) return;
  // Both deletions go by user and folio, so they only reach the rows stored under this form's
  // folios.
  almacen_->BorraTemporal(QStringLiteral("TEMP_IMPUESTOS"), sesion_.sUsuario, FolioTempImpuestos);
  almacen_->BorraTemporal(QStringLiteral("TEMP_DATOSADUANALES"), sesion_.sUsuario, FolioTempAduanas);
  // Leads to closeEvent, where Form_Unload deletes its own scratch rows and releases the capture
  // key and the Carta Porte folio.
  close();
}

void frmFacturar::closeEvent(QCloseEvent* e) {
  // The question comes before any release: if the user stays, the event is ignored and the capture
  // keeps its rows, key and folio.
  if (!ConfirmaSalida()) {
    e->ignore();
    return;
  }
  Protegido([this] { Form_Unload(); });
  FormaCaptura::closeEvent(e);
}

void frmFacturar::Form_Unload() {
  // The release happens once, however many close events arrive. The flag is set before the work,
  // so a failure halfway does not make the next close start it over.
  if (descargada_) return;
  descargada_ = true;
  for (const QString& t : kTemporalesDescarga) almacen_->BorraTemporal(t, sesion_.sUsuario);
  SueltaClaveCaptura();
  // The rows go before the folio is released, so the folio is never free while its rows still
  // exist. Setting it to 0 afterwards marks that none is held.
  if (FolioTempCP != 0) {
    CapturaCartaPorte::BorraTempCartaPorte(sesion_, QString(), FolioTempCP);
    CapturaCartaPorte::SueltaFolio(sesion_, FolioTempCP);
  }
  FolioTempCP = 0;
}

// ---- Document kind and header fields ----

void frmFacturar::cmbDocumento_Click() {
  // Works in layers: first what any kind needs, then the branch for a global invoice or for the
  // rest, then what a transfer puts over the blanks, and last the receiver rule and the series.
  // Later steps overwrite earlier ones, so the order decides what the boxes finally show.
  const QString documento = cmbDocumento->currentText();
  TraeTablas();
  const TipoDocumentoCaptura* tipo = BuscaTipoDocumento(documento);
  if (tipo && documento != kGlobal) txtIngresoPor->setText(QString::fromUtf8(tipo->ingresoPor));
  // The refill comes before the branches because the global one writes "I - Ingreso" into this
  // same box.
  LlenaComboTipoComprobanteFactura(sesion_, *txtTipoDeComprobante, *cmbDocumento);
  const bool global = documento == kGlobal;
  txtNombreCliente->setEnabled(!global);
  txtRFC->setEnabled(!global);
  if (!global) {
    // A kind other than Factura Global starts without a receiver, so nothing of the previous
    // document's client is carried over. The period boxes belong to global invoices only and are
    // emptied and closed.
    for (ComboCaptura* c : {txtNombreCliente, txtRFC, txtMetodoPago, txtUsoCFDI, txtRegimenFiscalReceptor})
      c->setEditText(QString());
    txtCodigoPostal->setText(QStringLiteral("00000"));
    for (QWidget* w : std::initializer_list<QWidget*>{txtPeriodicidad, txtMeses, dtpAnio}) w->setEnabled(false);
    txtPeriodicidad->setEditText(QString());
    txtMeses->setEditText(QString());
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{txtPeriodicidad, txtMeses, dtpAnio}) w->setEnabled(true);
    Conexion& c = *sesion_.oConexion;
    txtIngresoPor->setText(QStringLiteral("VENTA GLOBAL"));
    txtTipoDeComprobante->setEditText(QStringLiteral("I - Ingreso"));
    txtNombreCliente->setEditText(QStringLiteral("PUBLICO EN GENERAL"));
    // Method, use and regime are looked up by key, so the box shows the catalog's full wording and
    // not the bare key. The Change and Click handlers of method, use and regime work on that text.
    txtMetodoPago->setEditText(TraeTextoMetodoPago(c, QStringLiteral("PUE")));
    txtUsoCFDI->setEditText(TraeTextoUsoCFDI(c, QStringLiteral("S01")));
    txtRFC->setEditText(kRFCGenericoNacional);
    // The public in general is no client: what the previous one left goes.
    OlvidaClienteAnterior();
    txtRegimenFiscalReceptor->setEditText(TraeTextoRegimenFiscal(c, QStringLiteral("616")));
    // Place and postal code come from the company. Without a company record the boxes keep what
    // they have at this point.
    if (const auto e = almacen_->Empresa()) {
      txtCodigoPostal->setText(e->cp);
      txtCiudad->setEditText(e->ciudad);
      txtDireccion->setText(e->direccion);
    }
  }
  // A transfer has already passed through the non-global branch, which blanked the receiver; here
  // it gets its own values, with no payment method or means.
  if (documento == kTraslado) {
    txtMetodoPago->setEditText(QString());
    txtFormaPago->setEditText(QString());
    SeleccionaItemPorClaveODescripcion(*txtUsoCFDI, QStringLiteral("S01"));
    // XXX is the key for operations without a currency. txtMoneda_LostFocus treats it like MXN and
    // sets the rate to 1, provided the store knows its decimals.
    txtMoneda->setEditText(QStringLiteral("XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"));
    // Regime and postal code come first from the branch. The company's postal code then replaces
    // the branch's a few lines below, so the branch's one remains only when there is no company
    // record; the regime stays the branch's.
    if (const auto s = TraeCPRegimenSucursal(*sesion_.oConexion, cmbSucursal->currentText())) {
      txtRegimen->setText(s->regimen);
      txtCodigoPostal->setText(s->cp);
    }
    for (CajaNumero* n : {tdbSubtotal, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
      n->setValor(Decimal());
    if (const auto e = almacen_->Empresa()) {
      txtNombreCliente->setEditText(e->denominacion);
      txtRFC->setEditText(e->rfc);
      txtCodigoPostal->setText(e->cp);
      txtCiudad->setEditText(e->ciudad);
      txtDireccion->setText(e->direccion);
    }
  }
  // Has to follow the branches: it reads the kind and the voucher type, and passes the regime they
  // may just have written to ReceptorDeTraslado.
  AplicaReceptorTraslado();
  CargaSeriesFactura();
  ValidaCampoDocumento();
}

bool frmFacturar::ReceptorFijo() const {
  // Worked out from the text the three boxes show at the moment, with nothing stored. A handler
  // that changes any of them must therefore call AplicaReceptorTraslado, or the receiver boxes
  // stay open or closed by the old answer.
  return ReceptorEsElEmisor(cmbDocumento->currentText(), txtTipoDeComprobante->currentText(),
                            txtComplementos->currentText());
}

void frmFacturar::AplicaReceptorTraslado() {
  const bool fijo = ReceptorFijo();
  if (fijo) {
    // Reads txtRegimen, so the issuer's regime must be in its box before. What is written is kept
    // in receptorDelEmisor_, to be recognised when the rule stops applying. If falta has text, the
    // label shows it in place of the explanation.
    const ReceptorDelEmisor r = ReceptorDeTraslado(*sesion_.oConexion, txtRegimen->text());
    for (const auto& [caja, texto] : r.cajas) EscribeCaja(caja, texto);
    receptorDelEmisor_ = r.cajas;
    lblReceptorEmisor->setText(r.falta.isEmpty()
                                   ? QStringLiteral("Traslado con Carta Porte: el receptor es la propia empresa emisora "
                                                    "(regla CP107 del SAT), con su RFC, nombre, régimen fiscal y código "
                                                    "postal fiscal; no se elige cliente.")
                                   : r.falta);
  }
  lblReceptorEmisor->setVisible(fijo);
  // Compares with the answer of the previous call. Of the four cases, only "not fixed, as before"
  // leaves the boxes alone; the step from fixed to free opens them and clears the issuer's values.
  const bool cambio = fijo != receptorFijo_;
  receptorFijo_ = fijo;
  // A fixed receiver's boxes are closed on every call: another handler of the
  // same change of kind (the document's own, run after this one) may have opened
  // some of them.
  if (!fijo && !cambio) return;
  for (QWidget* w : std::initializer_list<QWidget*>{txtRFC, txtNombreCliente, cmdBuscar, frameRFC,
                                                   txtRegimenFiscalReceptor, txtCodigoPostal, txtDireccion,
                                                   txtColonia, txtCiudad, txtEstado, txtDelegacion, txtPais,
                                                   txtResidenciaFiscal, txtNumIdentificadorReceptor})
    w->setEnabled(!fijo);
  // Open again, the boxes let go of the issuer's values they still hold: the
  // next receiver is chosen, not left over.
  if (!fijo) {
    // The exchange empties the member before the loop, so a call made while the boxes are being
    // cleared finds nothing more to clear. Only a box that still shows exactly the text written
    // earlier is emptied; one rewritten since then, by the user or another handler, keeps its new
    // text.
    for (const auto& [nombre, texto] : std::exchange(receptorDelEmisor_, {})) {
      QWidget* caja = Control(nombre);
      auto* linea = qobject_cast<QLineEdit*>(caja);
      auto* combo = qobject_cast<QComboBox*>(caja);
      const QString actual = linea ? linea->text() : combo ? combo->currentText() : QString();
      if (!texto.isEmpty() && actual == texto) EscribeCaja(nombre, QString());
    }
  }
  // A global invoice keeps its fixed receiver's name and RFC closed.
  if (!fijo && cmbDocumento->currentText() == kGlobal)
    for (QWidget* w : std::initializer_list<QWidget*>{txtRFC, txtNombreCliente}) w->setEnabled(false);
}

void frmFacturar::txtPeriodicidad_Click() {
  // Period "05" sets regime 621 and loads its own list of months. Any other period, or none, goes
  // back to the general list and to the branch's regime and postal code, undoing the 621 of an
  // earlier choice.
  if (txtPeriodicidad->currentText().left(2) == QLatin1String("05")) {
    txtRegimen->setText(QStringLiteral("621"));
    LlenaComboMesesPorPeriodicidad(sesion_, *txtMeses, QStringLiteral("05"));
    return;
  }
  LlenaComboMesesPorPeriodicidad(sesion_, *txtMeses, QString());
  if (const auto s = TraeCPRegimenSucursal(*sesion_.oConexion, cmbSucursal->currentText())) {
    txtRegimen->setText(s->regimen);
    txtCodigoPostal->setText(s->cp);
  }
}

void frmFacturar::txtRegimenFiscalReceptor_Click(bool clic) {
  // A global invoice has its receiver set by cmbDocumento_Click, regime 616 and use S01, so
  // neither list is narrowed and no client record is updated.
  if (cmbDocumento->currentText() == kGlobal) return;
  const QString clave = txtRegimenFiscalReceptor->currentText().left(3);
  sesion_.sClaveRegimenReceptor = clave;
  FiltraUsoCFDIPorRegimen(sesion_, *txtUsoCFDI, *txtRegimenFiscalReceptor, clave);
  // Losing the focus, or a call from LlenaRegimenDelCliente, ends here with the uses narrowed.
  // Only a choice by the user writes the regime to the client with the RFC shown.
  if (!clic || txtRegimenFiscalReceptor->currentText().isEmpty()) return;
  ActualizaRegimenCliente(*sesion_.oConexion, txtRFC->currentText().trimmed(),
                          txtRegimenFiscalReceptor->currentText().left(3));
}

void frmFacturar::txtUsoCFDI_Click() {
  if (cmbDocumento->currentText() == kGlobal) return;
  // Keys of three and of four characters both come out whole: "G02 - ..." gives "G02 ", trimmed to
  // "G02", while "CP01 - ..." gives "CP01".
  const QString clave = txtUsoCFDI->currentText().left(4).trimmed();
  sesion_.sClaveUsoCFDI = clave;
  FiltraRegimenPorUsoCFDI(sesion_, *txtUsoCFDI, *txtRegimenFiscalReceptor, clave);
}

void frmFacturar::txtExportacion_Click() {
  // Only a reminder: the export choice stays. It is silent when txtComplementos_Click picks "02"
  // itself, because the foreign-trade entry is already in the box by then.
  if (txtExportacion->currentText().left(2) != QLatin1String("02") || txtComplementos->currentText() == kComercioExterior)
    return;
  sesion_.mensajes->Muestra(QStringLiteral("Para este Tipo de Exportación ") + txtExportacion->currentText() +
                                QStringLiteral(", debe de Incluir el Complemento de \"Comercio Exterior\" "),
                            sesion_.sNombreProyecto, Icono::Ninguno);
}

void frmFacturar::txtMetodoPago_Change() {
  // A change of method always rewrites the means: "99 - Por definir" for PPD, empty for anything
  // else, so a means chosen for the former method has to be chosen again.
  txtFormaPago->setEditText(txtMetodoPago->currentText() == kMetodoPPD ? QStringLiteral("99 - Por definir") : QString());
}

void frmFacturar::txtMetodoPago_Click() {
  if (txtTipoDeComprobante->currentText().isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("Seleccione primero un Tipo de Comprobante"), sesion_.sNombreProyecto,
                              Icono::Ninguno);
    return;
  }
  txtMetodoPago_Change();
}

void frmFacturar::txtMoneda_Change() {
  // The format follows the currency's decimals: with 2 it becomes "$##,###,###,##0.00", with 0 it
  // ends at the units, and the test for at least 1 avoids a point with nothing after it. A
  // currency the store does not know leaves the former format in place.
  if (const auto decimales = almacen_->DecimalesMoneda(ObtenerClaveCombo(*txtMoneda))) {
    sFormatoMoneda = QStringLiteral("$##,###,###,##0");
    if (*decimales >= 1) sFormatoMoneda += QLatin1Char('.') + QString(*decimales, QLatin1Char('0'));
  }
  for (CajaNumero* n : {tdbSubtotal, tdbDescuento, TDBTotalImpuestosTraslados, TDBTotalImpuestosRetenidos, tdbTotal})
    n->setFormato(sFormatoMoneda);
  // Runs after the new format is in the boxes, so the totals are worked out again under the
  // currency now chosen.
  if (ganchos.CalculaTotales) ganchos.CalculaTotales(*this);
}

void frmFacturar::txtMoneda_LostFocus() {
  const QString clave = ObtenerClaveCombo(*txtMoneda);
  // Two conditions: the key is XXX or MXN, and the store has its decimals. If the store lacks the
  // key, even MXN gets the reminder and the rate is not touched.
  const bool sinCambio = (clave == QLatin1String("XXX") || clave == QLatin1String("MXN")) &&
                         almacen_->DecimalesMoneda(clave).has_value();
  if (sinCambio) tdbTipoCambio->setValor(Decimal::De(QStringLiteral("1")));
  // The focus going to the rate box itself needs no reminder: a message there
  // would take the keys the user is typing into the box.
  else if (QApplication::focusWidget() != tdbTipoCambio)
    sesion_.mensajes->Muestra(QStringLiteral("Debe Ingresar un Tipo de Cambio"), sesion_.sNombreProyecto, Icono::Ninguno);
}

void frmFacturar::IniciaMonedaYReceptor() {
  LlenaComboMonedaFactura(sesion_, *txtMoneda);
  // Called directly because refilling a list moves no focus. If the refill leaves MXN or XXX in
  // the box the rate becomes 1; otherwise the user is reminded to enter one.
  txtMoneda_LostFocus();
  for (QComboBox* c : {txtRFC, txtNombreCliente, txtRegimenFiscalReceptor, txtColonia, txtCiudad, txtEstado,
                       txtDelegacion}) {
    // Drops both the chosen item and the text, since a typed value may belong to no item of the
    // list.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

void frmFacturar::txtTipoDeComprobante_Click() {
  // Comes before the return below, so the receiver rule is applied on every change of voucher
  // type, including those that need nothing else here.
  AplicaReceptorTraslado();
  const QString tipo = txtTipoDeComprobante->currentText();
  if (tipo != QLatin1String("Ingreso") && tipo != QLatin1String("Egreso")) return;
  LlenaComboMetodoPagoFactura(sesion_, *txtMetodoPago);
  txtUsoCFDI->setEditText(QString());
  TabControl->setTabVisible(1, true);
  txtMoneda->clear();
  txtMoneda->setEditText(QString());
  LlenaComboMonedaFactura(sesion_, *txtMoneda);
  txtFormaPago->setEditText(QString());
}

int frmFacturar::SoloLetras(int tecla) const {
  // Enter (13) and backspace (8) pass first, so a full box can still be corrected or left. Any
  // other key returns 0 once the trimmed text has 99 characters, or when it is not in the list.
  // The list has capitals only: 'A' passes, while 'a' gives 0.
  if (tecla == 13 || tecla == 8) return tecla;
  static const QString kPermitidas = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-., ");
  if (txtMetodoPago->currentText().trimmed().size() >= 99 || !kPermitidas.contains(QChar(char16_t(tecla)))) return 0;
  return tecla;
}

void frmFacturar::LlenaRegimenDelCliente(const QString& regimen) {
  // The client's item chosen, also when the box showed it already: the regime's
  // click handling runs (the uses it allows, the client record). A regime the
  // list lacks (narrowed by the use chosen) shows as the catalog writes it and
  // narrows the uses all the same; none leaves the box empty and every use
  // offered. The use shown stays: the SAT's rules judge it at "Generar".
  const QString uso = txtUsoCFDI->currentText();
  // Success needs nothing more, as choosing the item has run its handling. Otherwise the text is
  // written by hand: the catalog's wording if it has the key, else the regime as it came.
  if (!EligeDeNuevo(*txtRegimenFiscalReceptor, regimen)) {
    const QString catalogo = regimen.isEmpty() ? QString() : TraeTextoRegimenFiscal(*sesion_.oConexion, regimen);
    const QString texto = catalogo.isEmpty() ? regimen : catalogo;
    txtRegimenFiscalReceptor->setEditText(texto);
    // With false the uses are narrowed but the client's record is not written, which suits a
    // regime that came from the client.
    txtRegimenFiscalReceptor_Click(false);
    // Narrowing receives the regime box too and may change its text, so the regime is written
    // again if it no longer matches.
    if (txtRegimenFiscalReceptor->currentText() != texto) txtRegimenFiscalReceptor->setEditText(texto);
  }
  // Restores the earlier use only if the handling emptied the box; a use that was put there
  // meanwhile is respected.
  if (txtUsoCFDI->currentText().isEmpty() && !uso.isEmpty()) txtUsoCFDI->setEditText(uso);
}

void frmFacturar::UsoDeRfcGenerico() {
  // A generic receiver (regime 616) keeps a use that c_UsoCFDI allows with 616
  // (CFDI40161: G02 for a credit note, S01); any other, or none, becomes S01,
  // the use the SAT's guide gives it.
  const QString s01 = QStringLiteral("S01");
  // Compares keys and not whole texts, so a difference in the description does not make an allowed
  // use look foreign. An empty box skips the search and goes straight to S01.
  if (const QString clave = CapturaFactura::Clave(txtUsoCFDI->currentText()); !clave.isEmpty())
    for (const QString& item : UsosPorRegimen(*sesion_.oConexion, QStringLiteral("616")))
      if (CapturaFactura::Clave(item) == clave) return;
  // The list may lack S01 after being narrowed by another regime. Then the text is written without
  // an item, and txtUsoCFDI_Click is called by hand so that sClaveUsoCFDI and the regimes offered
  // still follow it.
  if (EligeDeNuevo(*txtUsoCFDI, s01)) return;
  const QString texto = TraeTextoUsoCFDI(*sesion_.oConexion, s01);
  txtUsoCFDI->setEditText(texto.isEmpty() ? s01 : texto);
  txtUsoCFDI_Click();
}

// ---- Addenda and complements ----

void frmFacturar::chkComplemento_Click() {
  // Unchecking also empties the chosen complement, so a hidden choice cannot go on affecting the
  // receiver or the captured data.
  const bool marcada = chkComplemento->isChecked();
  if (!marcada) {
    lblTipoComplemento->setEnabled(false);
    txtComplementos->setEnabled(false);
    txtComplementos->setEditText(QString());
  } else {
    lblTipoComplemento->setEnabled(true);
    txtComplementos->setEnabled(true);
  }
  // Brings the panel in line with the check box without flipping it needlessly. Checked and folded
  // are both true, so it unfolds; unchecked and unfolded are both false, so it folds; the other
  // two cases already agree.
  if (marcada == frameComplementos->Plegado()) frameComplementos->Alterna();
  if (frameComplementos->Plegado()) MuestraAyuda(QStringLiteral("frameComplementos"));
  // Comes after the complement's text may have been emptied: unchecking with Carta Porte chosen
  // then opens the receiver boxes again.
  AplicaReceptorTraslado();
}

void frmFacturar::chkAddenda_Click() {
  const bool marcada = chkAddenda->isChecked();
  // Only the title is cleared. Rows already in the grid stay, and are there if the box is checked
  // again.
  if (!marcada) txtTitulo->setEditText(QString());
  for (QWidget* w : std::initializer_list<QWidget*>{lblTitulo, txtTitulo, txtNombreCampo, txtValorCampo, cmdAgregaCampo,
                                                   MSFGaddenda, chkAddendaPdf})
    w->setEnabled(marcada);
  // Same test as in chkComplemento_Click: it toggles only when the panel disagrees with the check
  // box, and asks for help only if it ends up folded.
  if (marcada == frameAddendas->Plegado()) frameAddendas->Alterna();
  if (frameAddendas->Plegado()) MuestraAyuda(QStringLiteral("frameAddendas"));
}

void frmFacturar::AbreDe(std::map<QString, AbreModulo>& tabla, const QString& entrada) {
  // Uses find and not the index operator, which would add an empty opener to the table for each
  // unknown entry. A registered but empty function is treated like a missing one.
  const auto it = tabla.find(entrada);
  if (it == tabla.end() || !it->second) {
    sesion_.mensajes->Muestra(QStringLiteral("El módulo ") + entrada + QStringLiteral(" aún no está disponible."),
                              sesion_.sNombreProyecto, Icono::Informacion);
    return;
  }
  // The pointer turns null by itself when Qt destroys the window, so the opener receives either
  // the window still alive or null. It returns the window to show, or null for none, and then the
  // remembered one is left as it was.
  QPointer<QWidget>& abierta = abiertas_[entrada];
  QWidget* forma = it->second(*this, abierta.data());
  if (!forma) return;
  abierta = forma;
  // All three calls are needed for a window that is already open: it may be hidden, behind others
  // or without the focus.
  forma->show();
  forma->raise();
  forma->activateWindow();
}

void frmFacturar::txtComplementos_Click() {
  if (ganchos.CalculaTotales) ganchos.CalculaTotales(*this);
  const QString entrada = txtComplementos->currentText();
  // The receiver rule runs before the check of the list, so emptying the box or leaving Carta
  // Porte also frees the receiver. A text that is no entry opens nothing.
  AplicaReceptorTraslado();
  if (!kComplementos.contains(entrada)) return;
  if (entrada != kComercioExterior) {
    AbreDe(formasComplemento, entrada);
    return;
  }
  // The foreign-trade complement asks for "02"; the choice before it comes back
  // when the form closes with no complement stored for the capture.
  const bool yaAbierta = !abiertas_[entrada].isNull();
  // Read before "02" is chosen, as the box is the only place that holds the earlier choice.
  const QString exportacion = txtExportacion->currentText();
  SeleccionaItemPorClaveODescripcion(*txtExportacion, QStringLiteral("02"));
  AbreDe(formasComplemento, entrada);
  // A window already open keeps the alCerrar set when it was first opened. Setting it again would
  // save the "02" now in the box as the earlier choice, and closing would then restore that.
  if (yaAbierta) return;
  QWidget* abierta = abiertas_[entrada].data();
  // No window came up, because the module is missing or its opener gave none, so no closing will
  // ever bring the export choice back; it is restored at once.
  if (!abierta) {
    DevuelveExportacion(exportacion);
    return;
  }
  auto* ce = qobject_cast<frmComercioExterior*>(abierta);
  if (!ce) return;
  // Holds the earlier choice by value, since this method has long returned when the window closes,
  // while FolioTempCaptura is read at that moment. A database error is shown here and goes no
  // further, and the export box then stays as it is.
  ce->alCerrar = [this, exportacion] {
    try {
      if (ModComplementoCE::VerificaTempCEVacio(sesion_, FolioTempCaptura)) DevuelveExportacion(exportacion);
    } catch (const ErrorBD& e) {
      sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    }
  };
}

void frmFacturar::DevuelveExportacion(const QString& texto) {
  // A text that is no item of the list gives -1, which clears the selection; an editable box then
  // gets the text back as it was typed.
  const int i = txtExportacion->findText(texto);
  txtExportacion->setCurrentIndex(i);
  if (i < 0 && txtExportacion->isEditable()) txtExportacion->setEditText(texto);
}

void frmFacturar::txtTitulo_Click() {
  const QString entrada = txtTitulo->currentText();
  if (kAddendas.contains(entrada)) AbreDe(formasAddenda, entrada);
}

void frmFacturar::cmdAgregaCampo_Click() {
  // A true result means a required box is missing. The label is checked first, and if it fails the
  // content is not checked, so the user gets one message at a time.
  if (ValidaCampoRequerido(*sesion_.mensajes, *txtNombreCampo) || ValidaCampoRequerido(*sesion_.mensajes, *txtValorCampo))
    return;
  // The cleaned texts go back into the boxes and the row is read from there, so the grid never
  // receives the text as typed.
  txtNombreCampo->setText(LimpiaTexto(txtNombreCampo->text()));
  txtValorCampo->setText(LimpiaTexto(txtValorCampo->text()));
  AgregaRenglon(*MSFGaddenda, PartidaAddenda, txtNombreCampo->text(), txtValorCampo->text());
  txtNombreCampo->clear();
  txtValorCampo->clear();
  txtNombreCampo->setFocus();
}

void frmFacturar::cmdEliminaCampo_Click() {
  // Passes PartidaAddenda along with the grid, because an empty grid still has its one blank row
  // and only the counter tells that there is nothing to delete.
  EliminaRenglon(*MSFGaddenda, PartidaAddenda, QStringLiteral("No existen partidas en la Addenda"));
}

void frmFacturar::CompletaCaptura(CapturaFactura& c) const {
  // Reads the boxes without changing them and fills only the fields of this form's own boxes, as
  // texts with key and description together; amounts go as values, free of the currency format.
  c.txtMetodoPago = txtMetodoPago->currentText();
  c.txtFormaPago = txtFormaPago->currentText();
  c.txtMoneda = txtMoneda->currentText();
  c.tdbTipoCambio = tdbTipoCambio->Valor();
  c.tdbPorcentajeIva = tdbPorcentajeIva->Valor();
  c.txtPeriodicidad = txtPeriodicidad->currentText();
  c.txtMeses = txtMeses->currentText();
  c.dtpAnio = dtpAnio->date().year();
  c.chkAddenda = chkAddenda->isChecked();
  c.txtTitulo = txtTitulo->currentText();
  // The counter rules, not the grid: with PartidaAddenda at 0 the blank row left by
  // LimpiarGridDocPagos is not sent, and with 2 entries rows 0 and 1 are. The second bound keeps
  // the loop inside the grid. Rows are appended, so c.addenda must arrive empty. The check box is
  // copied apart, and rows are sent even when it is off.
  for (int f = 0; f < PartidaAddenda && f < MSFGaddenda->rowCount(); ++f)
    c.addenda.push_back({Celda(*MSFGaddenda, f, 0), Celda(*MSFGaddenda, f, 1)});
  c.chkAddendaPdf = chkAddendaPdf->isChecked();
  c.chkComplemento = chkComplemento->isChecked();
  c.txtComplementos = txtComplementos->currentText();
}
