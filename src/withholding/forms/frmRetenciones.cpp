/*
 * Drives the window that captures a withholding document: the constructor builds the tabs, the
 * first show loads the catalogs, and the buttons hand the capture to GeneraRetencion. Controls are
 * known by object name, which Hijo, Captura and the results of the save all use to reach them. The
 * detail lines live twice, as text in the MSFGRetencion grid and as values in oPartidasRet, with
 * Partida as their count; the three have to change together. Tab positions are fixed too, because
 * ticks and refusals refer to tabs by index. After a save that asks for it, the form is emptied
 * and its state marked again as unchanged.
 */
#include "withholding/forms/frmRetenciones.h"

#include <QCloseEvent>

#include "shell/forms/CajaRfc.h"
#include "shell/forms/GuardiaCambios.h"
#include "catalogs/forms/CajasClaveSat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/ErroresFormas.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/MIDYOQ.h"
#include "withholding/AlmacenRetencion.h"

namespace {

namespace almacen = AlmacenRetencion;

// The mask of the amount boxes, always with two decimals. The grid's mask below can show up to
// four, so a base with more decimals than cents stays legible there.
const QString kFormatoImporte = QStringLiteral("$#,###,###,###,##0.00");
const QString kFormatoGrid = QStringLiteral("$###,###,##0.00##");
const QColor kColorError(255, 255, 128);
// Highest amount accepted for one line: 13 whole digits and two decimals. Exactly this value
// passes; one cent more is refused by cmdAgregarPartida_Click.
const Decimal kMontoMaximo = Decimal::De(QStringLiteral("9999999999999.99"));
const QString kTituloPartidas = QStringLiteral("TRAMELOX (validando partidas)");
const QString kTituloRelacionado = QStringLiteral("Buscar Documento Relacionado");
const QString kTituloIntereses =
    QStringLiteral("Complemento para expresar los intereses obtenidos por rendimiento en inversiones");
const QString kTituloExtranjeros =
    QStringLiteral("Complemento para expresar los pagos que se realizan a residentes en el extranjero");

// These texts reach the save as they are shown, since Captura takes the combo's current text. They
// hold accents, so they are converted with fromUtf8.
const char* const kClavesDividendo[] = {"01 - Proviene de CUFIN", "02 - No proviene de CUFIN",
                                        "03 - Reembolso o reducción de Capital", "04 - Liquidación de la persona moral",
                                        "05 - CUFINRE", "06 - Proviene de CUFIN al 31 de diciembre 2013"};

// Grid columns: header and width in twips.
struct ColumnaGrid {
  const char* titulo;
  int ancho;
};
// CalculaImporteRet reads the base from column 2 and the amount from column 4, and AgregaLinea
// fills the cells in this order; moving a column means changing all three places.
const ColumnaGrid kColumnasLineas[] = {{"FolioRef", 800},  {"SerieRef", 800},  {"BaseRet", 1200},
                                       {"Impuesto", 800},  {"MontoRet", 800},  {"TipoPagoRet", 1300}};
const ColumnaGrid kColumnasRelacionados[] = {{"Tipo Relación", 1500}, {"UUID", 5000}};

QStringList Items(std::initializer_list<const char*> items) {
  QStringList r;
  for (const char* i : items) r << QString::fromUtf8(i);
  return r;
}

// Creates a control and gives it the object name by which the rest of the form finds it, so a name
// has to be unique and spelled the same everywhere. No parent is passed on its own account: the
// layout that receives the control gives it one, and with it an owner.
template <typename T, typename... A>
T* Nuevo(const char* nombre, A&&... args) {
  auto* w = new T(std::forward<A>(args)...);
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

// An amount box with the money mask unless another is given, as for the percentage and the related
// folio.
CajaNumero* Importe(const char* nombre, const QString& formato = kFormatoImporte) {
  auto* c = Nuevo<CajaNumero>(nombre);
  c->setFormato(formato);
  return c;
}

// A tab page that scrolls when the window is lower or narrower than the page,
// so that the form fits a 1366x768 screen with its totals and buttons in view.
QScrollArea* Desplazable(QWidget* pagina) {
  // The area takes ownership of the page and, being resizable, stretches it to fill the tab when
  // there is room; the scroll bars come up only below the page's minimum size.
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidget(pagina);
  return area;
}

// Filling an empty QComboBox can select its first item, so the index is set to -1 afterwards and
// the user starts with nothing chosen.
ComboCaptura* Combo(const char* nombre, bool editable, const QStringList& items = {}) {
  auto* c = Nuevo<ComboCaptura>(nombre, editable);
  c->addItems(items);
  c->setCurrentIndex(-1);
  c->Sincroniza();
  return c;
}

// Yes-or-no combo that starts at "SI", the first item, so these answers are never blank at the
// start; a "NO" has to be chosen.
ComboCaptura* SiNo(const char* nombre, const char* ayuda = nullptr) {
  auto* c = Combo(nombre, true, {QStringLiteral("SI"), QStringLiteral("NO")});
  c->setCurrentIndex(0);
  c->Sincroniza();
  if (ayuda) c->setToolTip(QString::fromUtf8(ayuda));
  return c;
}

// A row of a grid layout: a caption and its control.
void Fila(QGridLayout* g, int fila, const char* etiqueta, QWidget* control, int columna = 0, int ancho = 1) {
  // The caption goes in `columna` and the control in the next one, spanning `ancho` columns:
  // column 2 puts the caption in 2 and the box in 3. Several pairs on one row therefore start at
  // 0, 2 and 4.
  auto* l = new QLabel(QString::fromUtf8(etiqueta));
  l->setBuddy(control);
  g->addWidget(l, fila, columna);
  g->addWidget(control, fila, columna + 1, 1, ancho);
}

QGroupBox* Marco(const char* titulo) { return new QGroupBox(QString::fromUtf8(titulo)); }

// Upper case first, then the program's allowed characters; anything else is dropped.
class FiltroMayusculas : public QObject {
public:
  using QObject::QObject;
  // Returning true swallows the key press and false lets the box handle it. The filter is
  // installed on line edits, and an object of another kind is left to its own handling.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Arrows, Backspace, Enter and control shortcuts carry no single printable character, so they
    // pass through untouched.
    if (t.size() != 1 || !t[0].isPrint()) return false;
    // Capitalised before the check, so FiltraCaracteres judges the character that would be
    // inserted and not the one typed: "a" is checked as "A".
    const QChar mayuscula = t[0].toUpper();
    auto* caja = qobject_cast<QLineEdit*>(o);
    if (!caja) return false;
    // insert() puts the character at the cursor, replaces a selection and keeps to the box's
    // maximum length, as normal typing would. A character that gives 0 is not inserted, yet the
    // key still counts as handled.
    if (FiltraCaracteres(mayuscula.unicode()) != 0) caja->insert(QString(mayuscula));
    return true;
  }
};

// Reads a cell's amount back from its displayed text, so sums follow what the grid shows. An empty
// cell or a text that is no number counts as zero, which lets the blank first row be read without
// a special case.
Decimal ValorCelda(const QTableWidget* g, int fila, int columna) {
  const QTableWidgetItem* i = g->item(fila, columna);
  if (!i) return {};
  return LeeNumero(i->text()).valor.value_or(Decimal());
}

}  // namespace

// Builds the controls first, since the exit guard and the length limits below work on controls
// that already exist. No catalog is loaded here; that waits for the first show.
frmRetenciones::frmRetenciones(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("frmRetenciones"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("Retenciones"));
  CreaControles();
  // Esc leaves as "Salir" does, asking first when something was typed.
  guardia_ = GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes, [this] { cmdSalir_Click(); });
  // Each pair gives a box by object name and the column its text belongs to. A renamed box has to
  // be renamed here as well.
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("RETENCIONES"), *this,
                       {{"txtLugarExpedicion", "LUGAREXPRETENC"}, {"txtNombreCliente", "NOMBDENRAZSOCR"},
                        {"txtRFC", "RFCRECEP"}, {"txtCurp", "CURP"}, {"txtNumReg", "NUMREGIDTRIB"},
                        {"txtDomicilioFiscalReceptor", "DOMICILIOFISCALR"}});
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("COMP_PAGOS_EXTRANJERO"), *this,
                       {{"txtDescripcionConceptoNoBeneficiario", "DescripcionConceptoNoBeneficiario"},
                        {"txtRFCBeneficiario", "RFCBeneficiario"}, {"txtCURPBeneficiario", "CURPBeneficiario"},
                        {"txtNomDenRazSocB", "NomDenRazSocB"},
                        {"txtDescripcionConceptoBeneficiario", "DescripcionConceptoBeneficiario"}});
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("COMP_RELACIONADOS"), *this, {{"txtUUIDRelacionado", "UUID"}});
  // Held in a member that LlenaSeriesRetencion tests before calling, so it can be replaced or left
  // empty. Inside the main window the form is opened by name; without one it becomes a window of
  // its own, deleted on close because it has no parent to own it.
  abreFoliacion = [this] {
    if (auto* principal = qobject_cast<MIDYOQ*>(sesion_.oPrincipal)) {
      principal->AbreForma(QStringLiteral("frmfoliacion"));
      return;
    }
    auto* f = new frmfoliacion(sesion_, nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
  };
}

// Covers the ways of closing that do not start at the "Salir" button, such as the window's own
// cross. Ignoring the event keeps the form open with its capture.
void frmRetenciones::closeEvent(QCloseEvent* e) {
  if (guardia_ && !guardia_->ConfirmaSalida()) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

// Loads the data the first time the form is shown, before the base class handles the event. A
// later hide and show keeps what has been captured.
void frmRetenciones::showEvent(QShowEvent* e) {
  if (!cargada_) Form_Load();
  QWidget::showEvent(e);
}

// The order of the addTab calls fixes the indices used elsewhere: 0 main, 1 dividends, 2 interest,
// 3 payments abroad, 4 related document. The ticks, Form_Load and the refusals returned by the
// save count on them.
void frmRetenciones::CreaControles() {
  auto* v = new QVBoxLayout(this);
  SSTab1 = Nuevo<QTabWidget>("SSTab1");
  SSTab1->addTab(Desplazable(PestanaRetenciones()), QStringLiteral("Retenciones"));
  SSTab1->addTab(Desplazable(PestanaDividendos()), QStringLiteral("Dividendos"));
  SSTab1->addTab(Desplazable(PestanaIntereses()), QStringLiteral("Intereses"));
  SSTab1->addTab(Desplazable(PestanaExtranjeros()), QStringLiteral("Pagos a Extranjeros"));
  SSTab1->addTab(Desplazable(PestanaRelacionados()), QStringLiteral("Relacionados"));
  v->addWidget(SSTab1, 1);
  v->addWidget(PanelInferior());
  // The boxes of SAT keys that take typing.
  const std::pair<const char*, const char*> claves[] = {
      {"txtClavRet", "Clave Retención"},
      {"txtClaveDiv", "Clave Dividendos"},
      {"cmbConceptoPagoNoBeneficiario", "Concepto de Pago"},
      {"cmbConceptoPagoBeneficiario", "Concepto de Pago"}};
  // Runs after the tabs exist, as the four combos are looked up by name across the whole form.
  for (const auto& [nombre, caja] : claves)
    TomaClaveDeLista(*Hijo<ComboCaptura>(nombre), *sesion_.mensajes, QString::fromUtf8(caja));
}

// Builds the main page: branch and series, key, receiver, period and detail lines, and then
// connects their signals. The connections come last because they use controls created all through
// the method.
QWidget* frmRetenciones::PestanaRetenciones() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  auto* cmbSucursal = Combo("cmbSucursal", false);
  auto* txtSerie = Combo("txtSerie", false);
  auto* txtLugarExpedicion = Nuevo<QLineEdit>("txtLugarExpedicion");
  txtLugarExpedicion->setMaxLength(5);
  auto* chk = Nuevo<QCheckBox>("ChkAgregarRelacionado", QStringLiteral("Relacionado"));
  chk->setToolTip(QStringLiteral("Marque la casilla y llene los datos correspondientes en la pestaña \"Relacionados\""));
  auto* arriba = new QGridLayout;
  Fila(arriba, 0, "Sucursal:", cmbSucursal);
  Fila(arriba, 0, "Serie:", txtSerie, 2);
  Fila(arriba, 0, "Lugar Exp.:", txtLugarExpedicion, 4);
  arriba->addWidget(chk, 0, 6);
  g->addLayout(arriba, 0, 0, 1, 2);

  auto* clave = Marco("Seleccione Retención");
  auto* gc = new QGridLayout(clave);
  auto* txtClavRet = Combo("txtClavRet", true);
  txtClavRet->setMinimumContentsLength(40);
  Fila(gc, 0, "Clave Retención:", txtClavRet);
  g->addWidget(clave, 1, 0, 1, 2);

  auto* receptor = Marco("Datos Receptor");
  auto* gr = new QGridLayout(receptor);
  auto* txtNombreCliente = Combo("txtNombreCliente", true);
  txtNombreCliente->setToolTip(QStringLiteral("Escriba y Busque a su Cliente por su Nombre"));
  Fila(gr, 0, "Nombre/Razón Social:", txtNombreCliente, 0, 3);
  auto* nacionalidad = Marco("Nacionalidad");
  auto* hn = new QHBoxLayout(nacionalidad);
  auto* optNacional = Nuevo<QRadioButton>("optNacional", QStringLiteral("Nacional"));
  auto* optExtranjero = Nuevo<QRadioButton>("optExtranjero", QStringLiteral("Extranjero"));
  hn->addWidget(optNacional);
  hn->addWidget(optExtranjero);
  gr->addWidget(nacionalidad, 1, 0, 2, 1);
  auto* txtRFC = Combo("txtRFC", true);
  CajaRfc(*txtRFC);  // typed or pasted: capitals, no blanks around, never cut
  auto* txtCurp = Nuevo<QLineEdit>("txtCurp");
  auto* txtNumReg = Nuevo<QLineEdit>("txtNumReg");
  auto* txtDomicilio = Nuevo<QLineEdit>("txtDomicilioFiscalReceptor");
  txtDomicilio->setMaxLength(5);
  Fila(gr, 1, "RFC:", txtRFC, 1);
  Fila(gr, 1, "Curp:", txtCurp, 3);
  Fila(gr, 2, "Núm Registro:", txtNumReg, 1);
  Fila(gr, 2, "Domicilio Fiscal (CP):", txtDomicilio, 3);
  // The receiver's boxes stay disabled until a nationality is chosen; optNacional_Click and
  // optExtranjero_Click then enable those that apply.
  for (QWidget* w : std::initializer_list<QWidget*>{txtRFC, txtCurp, txtNumReg, txtDomicilio}) w->setEnabled(false);
  g->addWidget(receptor, 2, 0, 1, 2);

  auto* periodo = Marco("Seleccione Periodo");
  auto* gp = new QGridLayout(periodo);
  // Each box holds a full date but shows only its month or its year, and the invoice search reads
  // just that part. The year comes from the third box, whatever year the first two carry.
  const std::pair<const char*, const char*> fechas[] = {
      {"DTPInicial", "MMMM"}, {"DTPFinal", "MMMM"}, {"DTPAnio", "yyyy"}};
  const char* const etiquetas[] = {"Mes Inicial:", "Mes Final:", "Año:"};
  // i * 2 leaves a column for each caption: captions in 0, 2 and 4, dates in 1, 3 and 5, and the
  // search button in 6.
  for (int i = 0; i < 3; ++i) {
    auto* d = Nuevo<QDateEdit>(fechas[i].first);
    d->setLocale(QLocale(QLocale::Spanish, QLocale::Mexico));
    d->setDisplayFormat(QString::fromLatin1(fechas[i].second));
    Fila(gp, 0, etiquetas[i], d, i * 2);
  }
  gp->addWidget(Nuevo<QPushButton>("cmdBuscar", QStringLiteral("Buscar")), 0, 6);
  gp->addWidget(Nuevo<QCheckBox>("chckDetalle", QStringLiteral("Incluir Detalle en el xml (Opcional)")), 1, 0, 1, 7);
  g->addWidget(periodo, 3, 0, 1, 2);

  auto* detalle = Marco("Detalle");
  auto* gd = new QGridLayout(detalle);
  Fila(gd, 0, "Base Retención", Importe("tdbBaseRet"));
  Fila(gd, 0, "Impuesto", Combo("txtTipoImpuesto", false, Items({"001 - ISR", "002 - IVA", "003 - IEPS"})), 2);
  Fila(gd, 0, "Monto Retención", Importe("tdbmontoRet"), 4);
  Fila(gd, 1, "Tipo Pago Ret:",
       Combo("txttipopagret", false),
       0, 3);
  auto* agregar = Nuevo<QPushButton>("cmdAgregarPartida", QStringLiteral("+"));
  agregar->setToolTip(QStringLiteral("Agregar Partida a Factura"));
  gd->addWidget(agregar, 1, 4);
  gd->addWidget(Nuevo<QPushButton>("cmdEliminar", QStringLiteral("Eliminar partida")), 1, 5);
  // Starts with one blank row and keeps at least one from then on. AgregaLinea counts on it: the
  // first line fills this row instead of adding another.
  MSFGRetencion = Nuevo<QTableWidget>("MSFGRetencion", 1, 6);
  MSFGRetencion->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFGRetencion->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFGRetencion->setMinimumHeight(120);
  gd->addWidget(MSFGRetencion, 2, 0, 1, 6);
  g->addWidget(detalle, 4, 0, 1, 2);

  // The clic signal reloads the postal code and the series, while cambio below refreshes the
  // postal code alone.
  connect(cmbSucursal, &ComboCaptura::clic, this, [this] { cmbSucursal_Click(); });
  connect(cmbSucursal, &ComboCaptura::cambio, this, [this] { TraeLugarExpedicion(); });
  connect(txtClavRet, &ComboCaptura::clic, this, [this] { txtClavRet_Click(); });
  // toggled is emitted both by the button that goes on and by the one that goes off; the test
  // keeps the one going off from running its own handler.
  connect(optNacional, &QRadioButton::toggled, this, [this](bool on) { if (on) optNacional_Click(); });
  connect(optExtranjero, &QRadioButton::toggled, this, [this](bool on) { if (on) optExtranjero_Click(); });
  connect(txtNombreCliente, &ComboCaptura::clic, this, [this] { txtNombreCliente_Click(); });
  // The client chosen again from the list (the form cleared its postal code
  // after a document), or a name typed and left, fills the receiver too.
  connect(txtNombreCliente, &ComboCaptura::reelegido, this, [this] { txtNombreCliente_Click(); });
  // Acts on a name that was typed and not picked from the list. The comparison with
  // clienteLlenado_ skips a name already looked up, so leaving the box again does not write over
  // receiver data corrected by hand.
  connect(txtNombreCliente, &ComboCaptura::perdioFoco, this, [this, txtNombreCliente] {
    if (txtNombreCliente->IndiceElegido() < 0 && txtNombreCliente->currentText().trimmed() != clienteLlenado_)
      txtNombreCliente_Click();
  });
  // Searched from the page and not with Hijo, because the page is put into the form only after
  // this method returns.
  connect(p->findChild<QCheckBox*>(QStringLiteral("chckDetalle")), &QCheckBox::toggled, this, [this] { chckDetalle_Click(); });
  // Ticking shows the related-document tab and brings it to the front; unticking hides it and
  // leaves its fields as they are.
  connect(chk, &QCheckBox::toggled, this, [this](bool on) {
    MuestraPestana(4, on);
    if (on) SSTab1->setCurrentIndex(4);
  });
  connect(p->findChild<QPushButton*>(QStringLiteral("cmdBuscar")), &QPushButton::clicked, this, [this] { cmdBuscar_Click(); });
  connect(agregar, &QPushButton::clicked, this, [this] { cmdAgregarPartida_Click(); });
  connect(p->findChild<QPushButton*>(QStringLiteral("cmdEliminar")), &QPushButton::clicked, this, [this] { cmdEliminar_Click(); });
  return p;
}

// Builds the dividends page in two columns of captions, at 0 and 2. Its boxes need no signals
// here; their values are read by name when the capture is taken.
QWidget* frmRetenciones::PestanaDividendos() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  QStringList claves;
  for (const char* c : kClavesDividendo) claves << QString::fromUtf8(c);
  Fila(g, 0, "* Clave Dividendos", Combo("txtClaveDiv", true, claves));
  Fila(g, 1, "* Monto ISR Acred Retenido Nacional", Importe("tdbImporteDivNacional"));
  Fila(g, 2, "* Monto ISR Acred Retenido Extranjero", Importe("tdbImporteDivExtranjero"));
  Fila(g, 3, "Monto Retención Sobre Dividendos del Extranjero ", Importe("tdbMontoRetExtranjero"));
  Fila(g, 0, "* Tipo de Sociedad Dividendo:",
       Combo("cmbTipoSociedad", true, Items({"Sociedad Nacional", "Sociedad Extranjera"})), 2);
  Fila(g, 1, "Monto ISR Acreditable Nacional:", Importe("TdbMontoIsrANacional"), 2);
  Fila(g, 2, "Monto Dividendo Acumulable Nacional:", Importe("TdbMontoDivAcumNacional"), 2);
  Fila(g, 3, "Monto Dividendo Acumulable Extranjero:", Importe("tdbMontoDivAcumExt"), 2);
  // Uses its own mask with four decimals and no currency sign, since it holds a proportion and not
  // an amount.
  Fila(g, 4, "Porcentaje de Participación de Integrantes o accionistas:", Importe("tdbporcentaje", QStringLiteral("##0.0000")), 2);
  g->setRowStretch(5, 1);
  return p;
}

QWidget* frmRetenciones::PestanaIntereses() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  // The heading is a read-only line edit, which is why LimpiaCamposCaptura spares read-only boxes;
  // ReiniciaComplementos also writes the text again.
  auto* titulo = Nuevo<QLineEdit>("txtComplementoPara", kTituloIntereses);
  titulo->setReadOnly(true);
  g->addWidget(titulo, 0, 0, 1, 2);
  Fila(g, 1, "¿Los intereses obtenidos en el periodo/ejercicio provienen del sistema financiero?",
       SiNo("cmbSistFinanciero", "Atributo requerido para expresar si los interés obtenidos en el periodo o ejercicio "
                                 "provienen del sistema financiero"));
  Fila(g, 2, "¿Los intereses obtenidos fueron retirados en el periodo o ejercicio?",
       SiNo("cmbRetiroAORESRetInt",
            "Atributo requerido para expresar si los intereses obtenidos fueron retirados en el periodo o ejercicio"));
  Fila(g, 3, "¿Los intereses obtenidos corresponden a operaciones financieras derivadas?",
       SiNo("cmbOperFinancDerivad", "Atributo requerido para expresar si los intereses obtenidos corresponden a "
                                    "operaciones financieras derivadas."));
  Fila(g, 4, "Importe del interés Nóminal obtenido en un periodo o ejercicio:", Importe("tdbMontIntNominal"));
  Fila(g, 5, "Monto de los intereses reales:", Importe("tdbMontIntReal"));
  Fila(g, 6, "Pérdida por los intereses obtenidos en el periodo o ejercicio:", Importe("tdbPerdida"));
  g->addWidget(new QLabel(QStringLiteral("*Todos los Campos de éste complemento son obligatorios")), 7, 0, 1, 2);
  g->setRowStretch(8, 1);
  return p;
}

// Builds the page for payments abroad: the yes-or-no question, then one block for the foreign
// resident and one for the representative in Mexico, each headed by its own check box.
QWidget* frmRetenciones::PestanaExtranjeros() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  auto* titulo = Nuevo<QLineEdit>("txtTituloComplemento", kTituloExtranjeros);
  titulo->setReadOnly(true);
  g->addWidget(titulo, 0, 0, 1, 2);
  Fila(g, 1, "¿El beneficiario del pago es la misma persona que retiene?", SiNo("cmbEsBenefEfectDelCobro"));
  auto* no = Nuevo<QCheckBox>("chkNoBeneficiario", QStringLiteral("NoBeneficiario: Información Opcional para expresar la "
                                                                   "información del residente extranjero efectivo del cobro"));
  no->setToolTip(QStringLiteral("Nodo opcional para expresar la información del residente extranjero efectivo del cobro"));
  g->addWidget(no, 2, 0, 1, 2);
  auto* pais = Combo("cmbPaisDeResidParaEfecFisc", true);
  pais->setToolTip(QStringLiteral("Atributo requerido para expresar la clave del país de residencia del extranjero."));
  Fila(g, 3, "País:", pais);
  auto* conceptoNo = Combo("cmbConceptoPagoNoBeneficiario", true);
  conceptoNo->setToolTip(QStringLiteral("Atributo requerido para expresar el tipo contribuyente sujeto a la retención, "
                                        "conforme al catálogo."));
  Fila(g, 4, "Concepto pago:", conceptoNo);
  auto* descNo = Nuevo<QLineEdit>("txtDescripcionConceptoNoBeneficiario");
  descNo->setMaxLength(254);
  descNo->setToolTip(QStringLiteral("Atributo requerido para expresar la descripción de la definición del pago del "
                                    "residente en el extranjero"));
  Fila(g, 5, "Descripción concepto:", descNo);
  auto* si = Nuevo<QCheckBox>("chkBeneficiario", QStringLiteral("Beneficiario: Información opcional para precisar la "
                                                                 "información del representante para efectos fiscales en México"));
  si->setToolTip(QStringLiteral("Beneficiario : Nodo opcional para precisar la información del representante para "
                                "efectos fiscales en México."));
  g->addWidget(si, 6, 0, 1, 2);
  // The three boxes below differ only in name, caption, length and help text, so they are
  // described as rows of a table and created in one loop.
  struct Caja {
    const char* nombre;
    const char* etiqueta;
    int largo;
    const char* ayuda;
  };
  const Caja cajas[] = {
      {"txtRFCBeneficiario", "RFC:", 13,
       "Atributo requerido para expresar la clave del registro federal de contribuyentes del representante legal en México"},
      {"txtCURPBeneficiario", "CURP:", 18, "Atributo requerido para la expresión de la CURP del representante legal"},
      {"txtNomDenRazSocB", "Nom., Den., ó Raz Soc:", 299,
       "Atributo requerido para expresar el nombre, denominación o razón social del contribuyente en México"}};
  // Rows 0 to 6 are taken by the controls above, so the count goes on from 7: three boxes in 7 to
  // 9, the concept in 10, its description in 11 and the stretch in 12. A row added above has to
  // move this start.
  int fila = 7;
  for (const Caja& c : cajas) {
    auto* e = Nuevo<QLineEdit>(c.nombre);
    e->setMaxLength(c.largo);
    e->setToolTip(QString::fromUtf8(c.ayuda));
    Fila(g, fila++, c.etiqueta, e);
  }
  auto* conceptoSi = Combo("cmbConceptoPagoBeneficiario", true);
  conceptoSi->setToolTip(QStringLiteral("Atributo requerido para expresar el tipo de contribuyente sujeto a la "
                                        "retención, conforme al catálogo."));
  Fila(g, fila++, "Concepto pago:", conceptoSi);
  auto* descSi = Nuevo<QLineEdit>("txtDescripcionConceptoBeneficiario");
  descSi->setMaxLength(254);
  descSi->setToolTip(descNo->toolTip());
  Fila(g, fila++, "Desc. Concepto:", descSi);
  g->setRowStretch(fila, 1);
  // One filter serves all these boxes. The form is its parent, so it lives as long as they do.
  auto* filtro = new FiltroMayusculas(this);
  for (const char* n : {"txtDescripcionConceptoNoBeneficiario", "txtRFCBeneficiario", "txtCURPBeneficiario",
                        "txtNomDenRazSocB", "txtDescripcionConceptoBeneficiario"})
    p->findChild<QLineEdit*>(QString::fromLatin1(n))->installEventFilter(filtro);
  // A combo gives its inner line edit, because the filter acts on QLineEdit objects and would let
  // everything through for the combo itself.
  for (ComboCaptura* c : {pais, conceptoNo, conceptoSi}) c->lineEdit()->installEventFilter(filtro);
  return p;
}

// Builds the related-document page. The UUID can be typed directly or fetched by series and folio;
// the search only writes into the same UUID box, so the save sees no difference between the two.
QWidget* frmRetenciones::PestanaRelacionados() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  g->addWidget(new QLabel(QStringLiteral("Comprobante Relacionado")), 0, 0, 1, 2);
  Fila(g, 1, "Tipo De Relación:", Combo("txtTipoRelacion", false));
  Fila(g, 2, "UUID:", Nuevo<QLineEdit>("txtUUIDRelacionado"));
  auto* busca = Marco("Búsqueda de UUID en el Sistema*");
  busca->setToolTip(QStringLiteral("Buscar el UUID relacionado en el sistema, si no está en el sistema lo puede "
                                   "ingresar manualmente"));
  auto* gb = new QGridLayout(busca);
  auto* serie = Nuevo<QLineEdit>("txtSerieRelacionado");
  auto* folio = Importe("txtFolioRelacionado", QStringLiteral("####0"));
  Fila(gb, 0, "Serie:", serie);
  Fila(gb, 0, "Folio:", folio, 2);
  auto* boton = Nuevo<QPushButton>("cmdBuscarRelacionado", QStringLiteral("Buscar"));
  boton->setToolTip(QStringLiteral("Buscar el UUID relacionado en el sistema"));
  gb->addWidget(boton, 0, 4);
  g->addWidget(busca, 3, 0, 1, 2);
  auto* nota = new QLabel(QStringLiteral("* Puede Buscar el UUID del documento relacionado en el sistema desde \"Buscar "
                                         "el UUID relacionado en el sistema\", si el UUID no está en el sistema lo puede "
                                         "ingresar manualmente escribiéndolo en el campo \"UUID\""));
  nota->setWordWrap(true);
  g->addWidget(nota, 4, 0, 1, 2);
  MSFGDocumentosRelacionados = Nuevo<QTableWidget>("MSFGDocumentosRelacionados", 1, 2);
  MSFGDocumentosRelacionados->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->addWidget(MSFGDocumentosRelacionados, 5, 0, 1, 2);
  // The search has three triggers: the button, Enter in the series box and Enter in the folio box.
  connect(boton, &QPushButton::clicked, this, [this] { BuscaUUIDRelacionado(); });
  connect(serie, &QLineEdit::returnPressed, this, [this] { BuscaUUIDRelacionado(); });
  connect(folio, &QLineEdit::returnPressed, this, [this] {
    // The folio box gives up the focus first, so whatever it does on losing it has happened before
    // BuscaUUIDRelacionado reads its value.
    Hijo<CajaNumero>("txtFolioRelacionado")->clearFocus();
    BuscaUUIDRelacionado();
  });
  return p;
}

// Builds the part that stays in view under the tabs: the complement ticks, the totals and the
// three buttons.
QWidget* frmRetenciones::PanelInferior() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  g->addWidget(new QLabel(QStringLiteral("Active la casilla con el Complemento que desea incluir:")), 0, 0, 1, 3);
  auto* div = Nuevo<QCheckBox>("ChckDividendos", QStringLiteral("Dividendos"));
  auto* inte = Nuevo<QCheckBox>("chkIntereses", QStringLiteral("Intereses"));
  inte->setToolTip(QStringLiteral("Complemento para expresar los intereses obtenidos por rendimiento en inversiones."));
  auto* ext = Nuevo<QCheckBox>("chkPagosExtranjero", QStringLiteral("Pagos al Extranjero"));
  ext->setToolTip(QStringLiteral("Complemento para expresar los pagos que se realizan a residentes en el extranjero."));
  g->addWidget(div, 1, 0);
  g->addWidget(inte, 1, 1);
  g->addWidget(ext, 1, 2);
  // Each tick governs the tab of its complement, 1 to 3. Hiding a tab does not empty it, so
  // ticking again brings back what had been typed.
  connect(div, &QCheckBox::toggled, this, [this](bool on) { MuestraPestana(1, on); });
  connect(inte, &QCheckBox::toggled, this, [this](bool on) { MuestraPestana(2, on); });
  connect(ext, &QCheckBox::toggled, this, [this](bool on) { MuestraPestana(3, on); });

  auto* totales = Marco("Totales");
  auto* gt = new QGridLayout(totales);
  Fila(gt, 0, "Monto Total Operación:", Importe("tdbmontototop"));
  Fila(gt, 0, "Monto Total Gravado:", Importe("tdbmontototgrav"), 2);
  Fila(gt, 0, "Monto Total Exento:", Importe("tdbmontototexento"), 4);
  Fila(gt, 1, "Monto Total Retención:", Importe("tdbmontototret"));
  Fila(gt, 1, "Utilidad Bimestral:", Importe("tdbUtilidadBimestral"), 2);
  Fila(gt, 1, "ISR Correspondiente:", Importe("tdbISRCorrespondiente"), 4);
  g->addWidget(totales, 2, 0, 1, 3);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  const std::pair<const char*, const char*> kBotones[] = {
      {"cmdPreview", "Vista Previa"}, {"cmdGenerar", "Generar Documento"}, {"cmdSalir", "&Salir"}};
  for (const auto& [nombre, texto] : kBotones) botones->addWidget(Nuevo<QPushButton>(nombre, QString::fromUtf8(texto)));
  g->addLayout(botones, 3, 0, 1, 3);
  connect(p->findChild<QPushButton*>(QStringLiteral("cmdPreview")), &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
  connect(p->findChild<QPushButton*>(QStringLiteral("cmdGenerar")), &QPushButton::clicked, this, [this] { cmdGenerar_Click(); });
  connect(p->findChild<QPushButton*>(QStringLiteral("cmdSalir")), &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  return p;
}

// Hides the tab without removing it, so the indices of the others do not move, and the controls on
// a hidden tab can still be found and read by name.
void frmRetenciones::MuestraPestana(int indice, bool visible) { SSTab1->setTabVisible(indice, visible); }

// Fills the form in two separate stages, first clients and branches, then the SAT catalogs. Each
// has its own error handler, so a failure in the first is reported and the second is still tried.
void frmRetenciones::Form_Load() {
  // Set before the queries, so a load that ended in an error message is not run again by the next
  // show.
  cargada_ = true;
  move(0, 0);
  oPartidasRet.clear();
  Partida = 0;
  iDetalleRet = 0;
  Conexion& con = *sesion_.oConexion;
  try {
    auto* clientes = Hijo<ComboCaptura>("txtNombreCliente");
    // Blocked while the list is filled, because a selection made by the combo itself would
    // otherwise start the client search and write over the receiver's fields.
    clientes->blockSignals(true);
    clientes->clear();
    // The client's id travels as the item's data; LlenarCampos_txtNombreCliente uses it to tell
    // apart clients who share a name.
    for (const auto& [id, nombre] : almacen::Clientes(con)) clientes->addItem(nombre, id);
    clientes->setCurrentIndex(-1);
    clientes->Sincroniza();
    clientes->blockSignals(false);
    auto* sucursales = Hijo<ComboCaptura>("cmbSucursal");
    sucursales->addItems(almacen::Sucursales(con));
    InicializarGrids();
    // Selecting the first branch is left with its signals on, unlike the client list above, so the
    // slots connected to this combo can react to it.
    if (sucursales->count() > 0) sucursales->setCurrentIndex(0);
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
  }
  const QDate hoy = con.Ahora().date();
  for (const char* n : {"DTPInicial", "DTPFinal", "DTPAnio"}) Hijo<QDateEdit>(n)->setDate(hoy);
  // Leaves the main tab alone in view. This agrees with the ticks, which start unmarked, and from
  // here on their toggled signals keep both in step.
  for (int i = 1; i <= 4; ++i) MuestraPestana(i, false);
  try {
    Hijo<ComboCaptura>("cmbPaisDeResidParaEfecFisc")->addItems(almacen::Descripciones(con, QStringLiteral("CAT_PAISES")));
    const QStringList tipos = almacen::Descripciones(con, QStringLiteral("CAT_TIPOCONTRIBUYENTE"));
    // Both concept boxes offer the same list, read once from the catalog.
    for (const char* n : {"cmbConceptoPagoNoBeneficiario", "cmbConceptoPagoBeneficiario"}) {
      auto* c = Hijo<ComboCaptura>(n);
      c->addItems(tipos);
      c->setCurrentIndex(-1);
      c->Sincroniza();
    }
    Hijo<ComboCaptura>("cmbPaisDeResidParaEfecFisc")->setCurrentIndex(-1);
    // The keys and the kinds of payment are the SAT's catalogs as imported.
    const std::pair<const char*, QStringList> listas[] = {
        {"txtTipoRelacion", almacen::TiposRelacion(con)},
        {"txtClavRet", almacen::ClavesRetencion(con)},
        {"txttipopagret", almacen::TiposPagoRetencion(con)},
    };
    // The three lists were read in full before this loop, so an error in one of those queries
    // leaves these combos as they were instead of filling some of them.
    for (const auto& [nombre, items] : listas) {
      auto* c = Hijo<ComboCaptura>(nombre);
      c->clear();
      c->addItems(items);
      c->setCurrentIndex(-1);
      c->Sincroniza();
    }
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
  }
  // Comes last, so the values the load itself put in the boxes are part of the starting state the
  // exit question is judged against.
  if (guardia_) guardia_->Marca();
}

void frmRetenciones::cmbSucursal_Click() {
  TraeLugarExpedicion();
  LlenaSeriesRetencion();
}

// Copies the branch's postal code into the place of issue. A branch without one leaves the box as
// it was, and the user may still write over the result.
void frmRetenciones::TraeLugarExpedicion() {
  try {
    if (const auto cp = almacen::CodigoPostalSucursal(*sesion_.oConexion, Hijo<ComboCaptura>("cmbSucursal")->currentText()))
      Hijo<QLineEdit>("txtLugarExpedicion")->setText(*cp);
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
  }
}

// Offers the withholding series of the chosen branch. The list is cleared before the query, so
// after an error or for a branch without series no series of the previous branch can be picked.
void frmRetenciones::LlenaSeriesRetencion() {
  auto* series = Hijo<ComboCaptura>("txtSerie");
  series->clear();
  QStringList lista;
  try {
    lista = almacen::SeriesRetencion(*sesion_.oConexion, Hijo<ComboCaptura>("cmbSucursal")->currentText());
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
    return;
  }
  if (lista.isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("La Sucursal no cuenta con Serie para Retenciones, Ingrese una Serie en "
                                             "Sellos Digitales"),
                              kTituloAplicacion, Icono::Ninguno);
    // After the message, opens the form where a series can be registered. The list is not read
    // again here; choosing the branch again does that.
    if (abreFoliacion) abreFoliacion();
    return;
  }
  series->addItems(lista);
  series->setCurrentIndex(0);
}

// For key 28 the taxed and exempt totals are set to zero and locked; for another key they are
// unlocked. Unlocking does not bring back the amounts held before.
void frmRetenciones::txtClavRet_Click() {
  const bool rif = ClaveRetencion(Hijo<ComboCaptura>("txtClavRet")->currentText()) == QLatin1String("28");
  for (const char* n : {"tdbmontototgrav", "tdbmontototexento"}) {
    auto* c = Hijo<CajaNumero>(n);
    if (rif) c->setValor(Decimal());
    c->setEnabled(!rif);
  }
}

// A national receiver is identified by RFC, CURP and postal code, so the foreign registration
// number is emptied and locked. The other boxes are enabled with their contents untouched.
void frmRetenciones::optNacional_Click() {
  Hijo<ComboCaptura>("txtRFC")->setEnabled(true);
  Hijo<QLineEdit>("txtCurp")->setEnabled(true);
  auto* numReg = Hijo<QLineEdit>("txtNumReg");
  numReg->clear();
  numReg->setEnabled(false);
  Hijo<QLineEdit>("txtDomicilioFiscalReceptor")->setEnabled(true);
}

// The reverse of optNacional_Click: RFC, CURP and postal code are emptied and locked, so no
// national data can go out with a foreign receiver, and the registration number opens.
void frmRetenciones::optExtranjero_Click() {
  auto* rfc = Hijo<ComboCaptura>("txtRFC");
  rfc->setEditText(QString());
  rfc->setEnabled(false);
  for (const char* n : {"txtCurp", "txtDomicilioFiscalReceptor"}) {
    Hijo<QLineEdit>(n)->clear();
    Hijo<QLineEdit>(n)->setEnabled(false);
  }
  Hijo<QLineEdit>("txtNumReg")->setEnabled(true);
}

// A blank name is ignored, so clearing the box does not start a search.
void frmRetenciones::txtNombreCliente_Click() {
  if (!Hijo<ComboCaptura>("txtNombreCliente")->currentText().trimmed().isEmpty()) LlenarCampos_txtNombreCliente();
}

// A client's nationality as the receiver takes it: the one saved with the
// client, whatever its case; a client saved without one (the catalog leaves it
// empty unless chosen) is foreign by the SAT's generic foreign RFC or an RFC
// left empty beside a foreign tax id, national by any other RFC. Nothing when
// the client gives neither RFC nor tax id.
static std::optional<QString> NacionalidadCliente(const almacen::Cliente& c) {
  // The saved text is compared without blanks or case, so "NACIONAL " gives "Nacional", the exact
  // form the XML writer tests for. A saved text that is neither name is not an error: the decision
  // passes to the RFC below.
  const QString dada = c.nacionalidad.value_or(QString()).trimmed();
  for (const char* n : {"Nacional", "Extranjero"})
    if (dada.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return QString::fromLatin1(n);
  // For example, an empty RFC with a tax id gives "Extranjero", an ordinary RFC gives "Nacional",
  // and both empty give nothing, which leaves the choice to the user.
  const QString rfc = c.rfc.trimmed().toUpper();
  if (rfc == QLatin1String("XEXX010101000") || (rfc.isEmpty() && !c.numRegIdTrib.trimmed().isEmpty()))
    return QStringLiteral("Extranjero");
  if (!rfc.isEmpty()) return QStringLiteral("Nacional");
  return std::nullopt;
}

// Looks the client up and fills the receiver from the row found. Nationality decides which boxes
// get data, so it is settled before they are written.
void frmRetenciones::LlenarCampos_txtNombreCliente() {
  auto* nombre = Hijo<ComboCaptura>("txtNombreCliente");
  // Stays empty for a typed name, and the search then has only the text to go by; a client picked
  // from the list brings the id as well.
  std::optional<qint64> id;
  if (nombre->IndiceElegido() >= 0) id = nombre->itemData(nombre->IndiceElegido()).toLongLong();
  std::vector<almacen::Cliente> clientes;
  try {
    clientes = almacen::BuscaCliente(*sesion_.oConexion, nombre->currentText().trimmed(), id);
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
    return;
  }
  auto* optNacional = Hijo<QRadioButton>("optNacional");
  auto* optExtranjero = Hijo<QRadioButton>("optExtranjero");
  // Recorded only after the query has worked, so a name whose search failed is tried again the
  // next time the box loses the focus.
  clienteLlenado_ = nombre->currentText().trimmed();
  for (const almacen::Cliente& c : clientes) {
    // Writing the client's full name back into the box would otherwise be able to start this same
    // search again.
    nombre->blockSignals(true);
    nombre->setEditText(c.contribuyente);
    nombre->blockSignals(false);
    iIdCliente = c.id;
    // Kept apart from the RFC box because the invoice search uses it, and that box is emptied for
    // a foreign client.
    sRFCCliente = c.rfc;
    const std::optional<QString> nacionalidad = NacionalidadCliente(c);
    if (!nacionalidad) {
      // An exclusive radio button cannot be unchecked from code while it is the one selected, so
      // exclusivity is lifted for a moment on each. Signals are blocked so that neither
      // nationality handler runs.
      for (QRadioButton* b : {optNacional, optExtranjero}) {
        b->blockSignals(true);
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        b->blockSignals(false);
      }
    } else if (*nacionalidad == QLatin1String("Nacional")) {
      // toggled is emitted only on a change. When the button was already on, optNacional_Click
      // does not run, so the boxes are set here in either case.
      optNacional->setChecked(true);
      Hijo<ComboCaptura>("txtRFC")->setEditText(c.rfc);
      Hijo<QLineEdit>("txtCurp")->setText(c.curp);
      Hijo<QLineEdit>("txtNumReg")->clear();
      Hijo<QLineEdit>("txtNumReg")->setEnabled(false);
      Hijo<QLineEdit>("txtDomicilioFiscalReceptor")->setEnabled(true);
      Hijo<QLineEdit>("txtDomicilioFiscalReceptor")->setText(c.cp);
    } else {
      // A change of button makes optExtranjero_Click clear the national boxes at once; the
      // registration number is written after that, and the national boxes are cleared here again
      // for the case where the button was already on.
      optExtranjero->setChecked(true);
      Hijo<ComboCaptura>("txtRFC")->setEditText(QString());
      Hijo<ComboCaptura>("txtRFC")->setEnabled(false);
      for (const char* n : {"txtCurp", "txtDomicilioFiscalReceptor"}) {
        Hijo<QLineEdit>(n)->clear();
        Hijo<QLineEdit>(n)->setEnabled(false);
      }
      Hijo<QLineEdit>("txtNumReg")->setText(c.numRegIdTrib);
    }
  }
}

// Mirrors the check box as 1 or 0. The code that ticks or unticks the box gets the same effect,
// since the toggled signal leads here.
void frmRetenciones::chckDetalle_Click() { iDetalleRet = Hijo<QCheckBox>("chckDetalle")->isChecked() ? 1 : 0; }

// Sets headings and widths on both grids. It can be run again without harm to their shape, and it
// is: at load and after each reset, which also takes back columns widened by long values.
void frmRetenciones::InicializarGrids() {
  // `n` has to equal the length of the array passed, 6 and 2 in the calls below, because the loop
  // trusts it.
  auto arma = [](QTableWidget* g, const ColumnaGrid* columnas, int n) {
    g->setColumnCount(n);
    QStringList titulos;
    for (int i = 0; i < n; ++i) {
      titulos << QString::fromUtf8(columnas[i].titulo);
      g->setColumnWidth(i, TwipsAPixeles(columnas[i].ancho));
    }
    g->setHorizontalHeaderLabels(titulos);
    // No heading shows cut.
    for (int i = 0; i < n; ++i)
      g->setColumnWidth(i, std::max(g->columnWidth(i), g->horizontalHeader()->sectionSizeHint(i)));
    // Guarantees the blank row that AgregaLinea fills when there are no lines yet.
    if (g->rowCount() < 1) g->setRowCount(1);
  };
  arma(MSFGRetencion, kColumnasLineas, 6);
  arma(MSFGDocumentosRelacionados, kColumnasRelacionados, 2);
}

// Goes from the bottom up so that a removal does not shift the rows still to go: with Partida at 3
// it removes row 2 and then row 1. Row 0 always stays, and callers clear its cells themselves. It
// reads Partida, so it has to run before that count is set to zero.
void frmRetenciones::BorraPartidas() {
  for (int fila = Partida; fila >= 2; --fila) MSFGRetencion->removeRow(fila - 1);
}

// Adds one line to the grid, the count and the vector together. With no lines yet the blank row is
// used; from the second on a row is appended, so line n sits in row n - 1.
void frmRetenciones::AgregaLinea(const LineaCapturaRetencion& l) {
  if (Partida > 0) MSFGRetencion->insertRow(MSFGRetencion->rowCount());
  ++Partida;
  const int r = Partida - 1;
  const QString celdas[] = {QString::number(l.folioRef), l.serieRef, FormatoMascara(l.base, kFormatoGrid), l.impuesto,
                            FormatoMascara(l.monto, kFormatoGrid), l.tipoPago};
  for (int c = 0; c < 6; ++c) {
    MSFGRetencion->setItem(r, c, new QTableWidgetItem(celdas[c]));
    // Values show in full.
    const int ancho = MSFGRetencion->fontMetrics().horizontalAdvance(celdas[c]) + 16;
    if (ancho > MSFGRetencion->columnWidth(c)) MSFGRetencion->setColumnWidth(c, ancho);
  }
  // The vector keeps the values as given, while the cells hold them formatted. Index i in the
  // vector and row i in the grid are the same line, which cmdEliminar_Click relies on.
  oPartidasRet.push_back(l);
}

// Checks the typed line and adds it. The order of the checks sets which message comes first:
// amount, then kind of payment, then whether that kind belongs to the tax, and last the maximum.
void frmRetenciones::cmdAgregarPartida_Click() {
  auto* base = Hijo<CajaNumero>("tdbBaseRet");
  auto* monto = Hijo<CajaNumero>("tdbmontoRet");
  auto* tipoPago = Hijo<ComboCaptura>("txttipopagret");
  // An amount of zero is refused along with negative ones. The base is not checked, so a line may
  // be added with a base of zero.
  if (monto->Valor() <= Decimal()) {
    sesion_.mensajes->Muestra(QStringLiteral("El monto Retención es Requerido"), kTituloAplicacion, Icono::Ninguno);
    return;
  }
  if (tipoPago->currentText().trimmed().isEmpty()) {
    Marca(tipoPago, true);
    sesion_.mensajes->Muestra(QStringLiteral("El Tipo de pago es requerido,"), kTituloAplicacion, Icono::Exclamacion);
    tipoPago->setFocus();
    return;
  }
  // The kind of payment is one of the withheld tax's (c_TipoPagoRet).
  const QString ajeno =
      TipoPagoDeOtroImpuesto(*sesion_.oConexion, Hijo<ComboCaptura>("txtTipoImpuesto")->currentText(), tipoPago->currentText());
  if (!ajeno.isEmpty()) {
    Marca(tipoPago, true);
    sesion_.mensajes->Muestra(ajeno, kTituloAplicacion, Icono::Exclamacion);
    tipoPago->setFocus();
    return;
  }
  // Both checks on the kind of payment have passed, so the colour left by an earlier refusal is
  // taken off.
  Marca(tipoPago, false);
  if (monto->Valor() > kMontoMaximo) {
    sesion_.mensajes->Muestra(QStringLiteral("El Monto Retenciones ha sido excedido"), QStringLiteral("YOQFAC"),
                              Icono::Informacion);
  } else {
    LineaCapturaRetencion l;
    l.base = base->Valor();
    l.impuesto = Hijo<ComboCaptura>("txtTipoImpuesto")->currentText();
    l.monto = monto->Valor();
    l.tipoPago = tipoPago->currentText();
    AgregaLinea(l);
    // The totals follow the lines as they are added, as when one is removed.
    CalculaImporteRet();
  }
  // The two amounts are emptied for the next line and the focus goes back to the base. The tax and
  // the kind of payment keep their values, which saves choosing them again for similar lines.
  base->setValor(Decimal());
  monto->setValor(Decimal());
  base->setFocus();
  // Ticking the box runs chckDetalle_Click when it was off, so adding a line also turns the detail
  // on.
  Hijo<QCheckBox>("chckDetalle")->setChecked(true);
}

// Removes the selected line from the vector and the grid and adds up again. The last line is
// handled apart, so that the grid never loses its blank row.
void frmRetenciones::cmdEliminar_Click() {
  // With no row selected, the first one is taken.
  const int fila = MSFGRetencion->currentRow() < 0 ? 0 : MSFGRetencion->currentRow();
  if (Partida >= 2) {
    if (fila < Partida) {
      oPartidasRet.erase(oPartidasRet.begin() + fila);
      MSFGRetencion->removeRow(fila);
    }
  } else {
    if (!oPartidasRet.empty() && fila < static_cast<int>(oPartidasRet.size()))
      oPartidasRet.erase(oPartidasRet.begin() + fila);
    // The new blank row goes in before the old one is removed. The grid therefore ends with one
    // empty row, ready for the next AgregaLinea.
    MSFGRetencion->insertRow(MSFGRetencion->rowCount());
    MSFGRetencion->removeRow(fila);
    sesion_.mensajes->Muestra(QStringLiteral("No existen partidas de Retenciones"), kTituloPartidas, Icono::Informacion);
  }
  // The count is taken from the vector and not decremented, so both branches, including one where
  // nothing was erased, end with a right count.
  Partida = static_cast<int>(oPartidasRet.size());
  CalculaImporteRet();
}

// The taxed total is the bases of the remaining lines, the operation that plus
// the exempt total as typed, the withheld total the lines' amounts.
void frmRetenciones::CalculaImporteRet() {
  // Lines with bases 1,000 and 500, amounts 100 and 50, and an exempt total of 200 give 1,500
  // taxed, 1,700 for the operation and 150 withheld. With no lines the loop does not run, and the
  // operation equals the exempt total.
  Decimal gravado, retenido;
  for (int i = 0; i < Partida; ++i) {
    gravado = gravado + ValorCelda(MSFGRetencion, i, 2);
    retenido = retenido + ValorCelda(MSFGRetencion, i, 4);
  }
  const Decimal operacion = gravado + Hijo<CajaNumero>("tdbmontototexento")->Valor();
  Hijo<CajaNumero>("tdbmontototop")->setValor(operacion);
  Hijo<CajaNumero>("tdbmontototgrav")->setValor(gravado);
  Hijo<CajaNumero>("tdbmontototret")->setValor(retenido);
}

// Returns true when the RFC is refused, not when it is valid, so a caller stops on true. A refusal
// also colours the box, shows the message and moves the focus there.
bool frmRetenciones::ConfiguraRFC(const QString& texto) {
  const bool valido = EsRFCValido(texto);
  auto* rfc = Hijo<ComboCaptura>("txtRFC");
  if (valido) {
    rfc->setStyleSheet(QStringLiteral("QComboBox { background-color: white; }"));
    return false;
  }
  Marca(rfc, true);
  sesion_.mensajes->Muestra(QStringLiteral("Configuración del RFC no válida"), QStringLiteral("YOQFAC (validando RFC)"),
                            Icono::Exclamacion);
  rfc->setFocus();
  return true;
}

// Colours a control's background, or gives it back the application's own base colour. The state is
// kept as well in the "marcado" property, where it can be read without comparing colours.
void frmRetenciones::Marca(QWidget* w, bool error) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, error ? kColorError : QApplication::palette().color(QPalette::Base));
  w->setPalette(p);
  w->setProperty("marcado", error);
}

// Finds the UUID of a stored document by series and folio and copies it to the related UUID box.
// When the folio is not positive, the query fails or nothing is found, the box keeps what it had.
void frmRetenciones::BuscaUUIDRelacionado() {
  const Decimal folio = Hijo<CajaNumero>("txtFolioRelacionado")->Valor();
  if (folio <= Decimal()) {
    sesion_.mensajes->Muestra(QStringLiteral("Ingrese un Folio válido para buscar el UUID"), kTituloRelacionado,
                              Icono::Exclamacion);
    return;
  }
  std::optional<QString> uuid;
  try {
    // The box gives a Decimal and the query needs an integer, so the folio is rounded to no
    // decimals and read from its text: 12.00 becomes "12" and then 12.
    uuid = almacen::UuidDocumento(*sesion_.oConexion, Hijo<QLineEdit>("txtSerieRelacionado")->text(),
                                  folio.Redondea(0).Texto(0).toLongLong());
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
    return;
  }
  if (!uuid) {
    sesion_.mensajes->Muestra(QStringLiteral("El Comprobante no existe en el sistema"), kTituloRelacionado,
                              Icono::Exclamacion);
    return;
  }
  Hijo<QLineEdit>("txtUUIDRelacionado")->setText(*uuid);
}

// Brings the client's invoices with withheld taxes for the chosen months into the detail. It
// searches by sRFCCliente, the RFC kept when the client was filled in, and not by the text now in
// the RFC box.
void frmRetenciones::cmdBuscar_Click() {
  if (Hijo<ComboCaptura>("txtNombreCliente")->currentText().isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("Debe seleccionar un Cliente"), kTituloAplicacion, Icono::Ninguno);
    return;
  }
  std::vector<almacen::FacturaRetenida> facturas;
  try {
    // Both months are taken within the single year of the third box, so a search covers one
    // calendar year at most.
    facturas = almacen::FacturasRetenidas(*sesion_.oConexion, sRFCCliente, Hijo<QDateEdit>("DTPInicial")->date().month(),
                                          Hijo<QDateEdit>("DTPFinal")->date().month(),
                                          Hijo<QDateEdit>("DTPAnio")->date().year());
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, e.codigo, e.codigo, e.texto);
    return;
  }
  // An invoice in another currency stored without its exchange rate is named,
  // never summed as pesos.
  QStringList sinTipoCambio;
  // The predicate does two jobs: it notes series, folio and currency of an invoice without
  // exchange rate for the message, and returns true so that the invoice is removed from the list.
  std::erase_if(facturas, [&](const almacen::FacturaRetenida& f) {
    if (f.monedaSinTipoCambio.isEmpty()) return false;
    sinTipoCambio << QStringLiteral("%1 %2 (%3)").arg(f.serie).arg(f.folio).arg(f.monedaSinTipoCambio);
    return true;
  });
  if (!sinTipoCambio.isEmpty())
    sesion_.mensajes->Muestra(
        QStringLiteral("No se sumaron estas facturas porque están en otra moneda y no tienen guardado su Tipo de "
                       "Cambio: %1. Capture sus importes en pesos en el detalle.")
            .arg(sinTipoCambio.join(QStringLiteral(", "))),
        kTituloAplicacion, Icono::Exclamacion);
  // Stops before the totals are set to zero, so a search that leaves no usable invoice does not
  // touch the amounts already there.
  if (facturas.empty()) return;
  auto* retenido = Hijo<CajaNumero>("tdbmontototret");
  auto* operacion = Hijo<CajaNumero>("tdbmontototop");
  auto* gravado = Hijo<CajaNumero>("tdbmontototgrav");
  // The totals start from zero because they are added up invoice by invoice below.
  for (CajaNumero* c : {retenido, operacion, gravado}) c->setValor(Decimal());
  for (const almacen::FacturaRetenida& f : facturas) {
    Hijo<QCheckBox>("chckDetalle")->setChecked(true);
    const std::tuple<Decimal, const char*, const char*> impuestos[] = {
        {f.isr, "001 - ISR", "04 - Pago provisional ISR"}, {f.iva, "002 - IVA", "01 - Pago definitivo IVA"}};
    // Each invoice gives up to two lines, one for each tax with an amount above zero. The line
    // carries the invoice's folio and series, so the grid shows where it came from.
    for (const auto& [monto, impuesto, tipo] : impuestos) {
      if (monto <= Decimal()) continue;
      AgregaLinea({f.folio, f.serie, f.subtotal, QString::fromLatin1(impuesto), monto, QString::fromLatin1(tipo)});
      retenido->setValor(retenido->Valor() + monto);
    }
    // Outside the inner loop on purpose: an invoice of 1,000 with 100 of ISR and 50 of IVA gives
    // two lines with base 1,000, yet adds 1,000 once to the operation and to the taxed total, and
    // 150 to the withheld one.
    operacion->setValor(operacion->Valor() + f.subtotal);
    gravado->setValor(gravado->Valor() + f.subtotal);
  }
}

// Takes a snapshot of the form keyed by object name, so a new control is included without a change
// here as long as it has a name. Hidden tabs are read too; the ticks in `marcas` tell which
// complements were chosen.
CapturaRetencion frmRetenciones::Captura() const {
  CapturaRetencion c;
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString n = w->objectName();
    // Controls without a name, such as captions, have no key to be stored under.
    if (n.isEmpty()) continue;
    // The order of the casts matters: CajaNumero is also a QLineEdit, so it has to be tried first
    // or its amount would be stored as formatted text.
    if (auto* k = qobject_cast<CajaNumero*>(w)) c.valores[n] = k->Valor();
    else if (auto* b = qobject_cast<QComboBox*>(w)) c.textos[n] = b->currentText();
    else if (auto* e = qobject_cast<QLineEdit*>(w)) c.textos[n] = e->text();
    else if (auto* x = qobject_cast<QAbstractButton*>(w); x && x->isCheckable()) c.marcas[n] = x->isChecked();
  }
  // Date boxes match none of the casts above, so their values are read one by one.
  c.inicial = Hijo<QDateEdit>("DTPInicial")->date();
  c.final = Hijo<QDateEdit>("DTPFinal")->date();
  c.anio = Hijo<QDateEdit>("DTPAnio")->date();
  c.iIdCliente = iIdCliente;
  // The lines come from the vector and not from the grid, so the save gets the values before
  // formatting.
  c.partidas = oPartidasRet;
  c.iOpcionRetencion = iOpcionRetencion;
  return c;
}

// Option 1 generates the document and option 2 is the preview; both take the same path through
// Genera.
void frmRetenciones::cmdGenerar_Click() { Genera(1); }
void frmRetenciones::cmdPreview_Click() { Genera(2); }

// Passes the capture to the save and turns its outcome into what the user sees: a refusal leads to
// the box concerned with everything typed kept, and a finished document empties the form.
void frmRetenciones::Genera(int opcion) {
  iOpcionRetencion = opcion;
  // Not const, because the save may change it, and some of the fields are read back from it below.
  CapturaRetencion c = Captura();
  sSerieRet = c.Texto(QStringLiteral("txtSerie"));
  const ResultadoRetencion r = GeneraRetencion(sesion_, c, ganchos);
  // The save empties the fields of an unticked beneficiary block.
  for (const char* n : {"txtDescripcionConceptoNoBeneficiario", "txtRFCBeneficiario", "txtCURPBeneficiario",
                        "txtNomDenRazSocB", "txtDescripcionConceptoBeneficiario"})
    Hijo<QLineEdit>(n)->setText(c.Texto(QString::fromLatin1(n)));
  lFolioRet = r.folio;
  if (r.chequeo) {
    // A negative tab index means the refusal belongs to no tab, and the view stays where it is.
    // Otherwise the tab is made visible first, as the refusal may concern one that is still
    // hidden.
    if (r.chequeo->pestana >= 0) {
      MuestraPestana(r.chequeo->pestana, true);
      SSTab1->setCurrentIndex(r.chequeo->pestana);
    }
    if (!r.chequeo->foco.isEmpty())
      if (auto* w = findChild<QWidget*>(r.chequeo->foco)) {
        w->setFocus();
        // The box refused is scrolled into view when its tab runs below the screen.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
          if (auto* area = qobject_cast<QScrollArea*>(p)) {
            // The search climbs from the box and stops at the first scroll area, the one around
            // its page.
            area->ensureWidgetVisible(w);
            break;
          }
      }
    // Leaves before the resets, so the user can correct the refused value and try again.
    return;
  }
  // The save decides separately whether to empty the capture and the complements. The first call
  // also gets the second flag, which tells it to fetch the place of issue again.
  if (r.reinicia) ReiniciaCaptura(r.reiniciaComplementos);
  if (r.reiniciaComplementos) ReiniciaComplementos();
  // After a preview the error text and the detail flag are cleared even when the complements are
  // kept, since ReiniciaComplementos, which also does this, may not have run.
  if (opcion == 2 && r.reinicia) {
    sesion_.sErrorInsercion.clear();
    iDetalleRet = 0;
  }
  // Marked after the resets, so the emptied form is the new starting state and leaving it asks
  // nothing until something is typed.
  if (r.reinicia && guardia_) guardia_->Marca();
}

// Empties numbers and texts across the whole form, hidden tabs included. Ticks, dates and combos
// are left alone, so the branch, the series and the period serve for the next document.
void frmRetenciones::LimpiaCamposCaptura() {
  static const QStringList kConservadas = {QStringLiteral("ingresopor"), QStringLiteral("descuento"),
                                           QStringLiteral("descripret1"), QStringLiteral("descripret2")};
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString tag = w->property("Tag").toString().toLower();
    // Tried before QLineEdit because an amount box is one too; it has to be set to zero by value,
    // not given an empty text.
    if (auto* n = qobject_cast<CajaNumero*>(w)) {
      if (tag != QLatin1String("impuesto")) n->setValor(Decimal());
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // A line edit inside a combo is skipped, which is what keeps the combos' texts. Read-only
      // boxes are skipped for the headings of the complement pages, and the listed tags are exempt
      // by name.
      if (!kConservadas.contains(tag) && !qobject_cast<QComboBox*>(l->parentWidget()) && !l->isReadOnly())
        l->setText(QString());
    }
  }
}

// Empties the boxes and the detail lines. The place of issue is a plain text box and is cleared
// with the rest, so after a generated document it is fetched again from the branch that is still
// selected.
void frmRetenciones::ReiniciaCaptura(bool generado) {
  LimpiaCamposCaptura();
  if (generado) TraeLugarExpedicion();
  // Clears the cells of row 0, which BorraPartidas leaves in place. The count is set to zero only
  // after that method has used it.
  MSFGRetencion->clearContents();
  BorraPartidas();
  InicializarGrids();
  Partida = 0;
  oPartidasRet.clear();
}

// Puts the complements back to their starting state. Unticking the three complement boxes also
// hides their tabs through the toggled signals, and unticking the detail box sets its flag to
// zero.
void frmRetenciones::ReiniciaComplementos() {
  sesion_.sErrorInsercion.clear();
  iDetalleRet = 0;
  for (const char* n : {"chckDetalle", "ChckDividendos", "chkIntereses", "chkPagosExtranjero"})
    Hijo<QCheckBox>(n)->setChecked(false);
  // The headings are written again from the same constants used to build the pages.
  Hijo<QLineEdit>("txtComplementoPara")->setText(kTituloIntereses);
  for (const char* n : {"tdbMontIntNominal", "tdbMontIntReal", "tdbPerdida"}) Hijo<CajaNumero>(n)->setValor(Decimal());
  Hijo<QLineEdit>("txtTituloComplemento")->setText(kTituloExtranjeros);
  Hijo<QCheckBox>("chkNoBeneficiario")->setChecked(false);
  Hijo<QCheckBox>("chkBeneficiario")->setChecked(false);
  for (const char* n : {"txtDescripcionConceptoNoBeneficiario", "txtDescripcionConceptoBeneficiario",
                        "txtRFCBeneficiario", "txtCURPBeneficiario"})
    Hijo<QLineEdit>(n)->clear();
}

// Leaves the form after the guard agrees. Inside the main window the form sits in an MDI frame,
// and it is the frame that has to be closed, or it would stay behind empty; as a window of its own
// the form closes itself.
void frmRetenciones::cmdSalir_Click() {
  if (guardia_ && !guardia_->ConfirmaSalida()) return;
  if (auto* sub = qobject_cast<QWidget*>(parent()); sub && sub->inherits("QMdiSubWindow")) {
    sub->close();
    return;
  }
  close();
}
