#include "capture/partidas/forms/frmDetFactura.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/partidas/ReglasPartida.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "capture/partidas/forms/RejillasPartidas.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "catalogs/Maestros.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "catalogs/forms/frmCatalogoClaves33.h"
#include "catalogs/forms/frmArticulos.h"
#include "catalogs/forms/frmGridArticulos.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LetrasEspanol.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/ControlesShell.h"
#include "shell/forms/GuardiaCambios.h"
#include "shell/forms/UtileriasControles.h"

namespace {

const QString kRango = QStringLiteral("Rango");
const QString kMascaraImporte = QStringLiteral("$###,###,##0.00####");
const QString kMascaraTasa = QStringLiteral("###0.000000");
const QString kMascaraGridImpuesto = QStringLiteral("$###,###,##0.000000");

const std::vector<ColumnaRejilla> kColumnasImpuestos = {{"Artículo", 1100}, {"TipoImpuesto", 1100}, {"Base", 1000},
                                                 {"Impuesto", 800},  {"TipoFactor", 1200},  {"TasaOCuota", 1200},
                                                 {"Importe", 1200},  {"Control", 0},        {"Partida", 0}};
const std::vector<ColumnaRejilla> kColumnasAduana = {{"Artículo", 1100}, {"Año", 800},    {"Aduana", 3500}, {"Patente", 1000},
                                              {"NumPedimento", 1200}, {"Control", 300}, {"Partida", 300}};
const std::vector<ColumnaRejilla> kColumnasArticulos = {
    {"Articulo", 1215}, {"Descripcion", 4215}, {"Unidad", 750}, {"Precio", 1005}, {"Gravado", 705}, {"%Gravado", 405},
    {"DescpDescuento ", 705}, {"%Descuento", 405}, {"ClaveProdServ", 750}, {"ClaveUnidad", 705}, {"ID", 1},
    {"ObjetoImp", 1}};

QTableWidget* Rejilla(const QString& nombre, QWidget* padre) {
  auto* g = new QTableWidget(padre);
  g->setObjectName(nombre);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

QComboBox* Combo(const QString& nombre, bool editable, QWidget* padre) {
  auto* c = new QComboBox(padre);
  c->setObjectName(nombre);
  c->setEditable(editable);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QLineEdit* Caja(const QString& nombre, QWidget* padre, int maximo = 0) {
  auto* c = new QLineEdit(padre);
  c->setObjectName(nombre);
  if (maximo > 0) c->setMaxLength(maximo);
  return c;
}

QPushButton* Boton(const QString& nombre, const QString& texto, QWidget* padre) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(nombre);
  return b;
}

// Typed characters of the description: capitals, then the shell's key filter.
class FiltroDescripcion : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.size() != 1 || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
        k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
      return false;
    const QChar c = t.at(0).toUpper();
    if (FiltraConLetrasEspanol(FiltraCaracteres, c.unicode()) == 0) return true;
    static_cast<QPlainTextEdit*>(o)->insertPlainText(QString(c));
    return true;
  }
};

// Typed characters of the unit: capitals, then SoloLetras.
class FiltroUnidad : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.size() != 1 || k->key() == Qt::Key_Backspace || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
      return false;
    const QChar c = t.at(0).toUpper();
    auto* caja = static_cast<QLineEdit*>(o);
    const auto unidad = [caja](int t) { return SoloLetras(t, caja->text()); };
    if (FiltraConLetrasEspanol(unidad, c.unicode()) == 0) return true;
    caja->insert(QString(c));
    return true;
  }
};

}  // namespace

frmDetFactura::frmDetFactura(Sesion& sesion, AnfitrionPartidas& anfitrion, QWidget* padre)
    : QWidget(padre, Qt::Window), sesion_(sesion), anfitrion_(anfitrion) {
  setObjectName(QStringLiteral("frmDetFactura"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("Partida del documento"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* raiz = new QVBoxLayout(this);
  raiz->addWidget(CreaBusqueda());
  SSTab1 = new QTabWidget(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  // Each tab scrolls when the screen leaves the dialog too little height.
  auto desplazable = [this](QWidget* pagina) {
    auto* a = new QScrollArea(this);
    a->setWidgetResizable(true);
    a->setFrameShape(QFrame::NoFrame);
    a->setWidget(pagina);
    return a;
  };
  SSTab1->addTab(desplazable(CreaArticulo()), QStringLiteral("Artículos"));
  SSTab1->addTab(desplazable(CreaImpuestos()), QStringLiteral("Impuestos Artículos"));
  SSTab1->addTab(desplazable(CreaAduana()), QStringLiteral("Información Aduana"));
  raiz->addWidget(SSTab1);
  auto* botones = new QHBoxLayout;
  cmdAceptar = Boton(QStringLiteral("cmdAceptar"), QStringLiteral("Agregar a Factura"), this);
  CmdCancelar = Boton(QStringLiteral("CmdCancelar"), QStringLiteral("Atrás"), this);
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(CmdCancelar);
  raiz->addLayout(botones);
  Conecta();
  Carga();
  // Esc is "Atrás", after a question when something was typed.
  guardia_ = new GuardiaCambios(*this, *sesion_.mensajes, [this] { CmdCancelar_Click(); });
  // Typing starts in the line's article box, not in the search above it.
  txtArticulo->setFocus();
}

void frmDetFactura::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Inside the screen, below the main window's toolbar.
  if (!e->spontaneous()) ColocaEnPantalla(*this, sesion_.oPrincipal);
}

QWidget* frmDetFactura::CreaBusqueda() {
  auto* w = new QWidget(this);
  auto* l = new QGridLayout(w);
  cmbBuscar = Combo(QStringLiteral("cmbBuscar"), false, w);
  cmbBuscar->addItems({QStringLiteral("Articulo"), QStringLiteral("Descripcion")});
  cmbBuscar->setToolTip(QStringLiteral("Seleccione el Tipo de Búsqueda"));
  cmbBuscarFiltros = Combo(QStringLiteral("cmbBuscarFiltros"), true, w);
  cmbBuscarFiltros->addItems(
      {QStringLiteral("Buscar al Inicio"), QStringLiteral("Buscar en Medio"), QStringLiteral("Buscar al Final")});
  cmbBuscarFiltros->setToolTip(QStringLiteral("Seleccione para Filtrar la Búsqueda"));
  TxtBusqueda = Caja(QStringLiteral("TxtBusqueda"), w);
  TxtBusqueda->setToolTip(QStringLiteral("Escriba y Busque por Descripción o clave de Artículo"));
  AplicaReglaTeclas(TxtBusqueda, {true, FiltraCaracteres});
  CmdNuevo = Boton(QStringLiteral("CmdNuevo"), QStringLiteral("Agregar Nuevo"), w);
  DataGridPartidas = Rejilla(QStringLiteral("DataGridPartidas"), w);
  DataGridPartidas->setToolTip(QStringLiteral("DETALLE DE PARTIDA"));
  l->addWidget(new QLabel(QStringLiteral("Buscar por:"), w), 0, 0);
  l->addWidget(cmbBuscar, 0, 1);
  l->addWidget(cmbBuscarFiltros, 0, 2);
  l->addWidget(TxtBusqueda, 0, 3);
  l->addWidget(CmdNuevo, 0, 4);
  l->addWidget(DataGridPartidas, 1, 0, 1, 5);
  return w;
}

QWidget* frmDetFactura::CreaArticulo() {
  auto* marco = new QGroupBox(QStringLiteral("**"), this);
  auto* f = new QFormLayout(marco);
  txtArticulo = Caja(QStringLiteral("txtArticulo"), marco, 20);
  AplicaReglaTeclas(txtArticulo, {true, FiltraCaracteres});
  txtDescripcion = new QPlainTextEdit(marco);
  txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
  txtDescripcion->setToolTip(QStringLiteral("Describa la Descripción del Artículo"));
  txtDescripcion->installEventFilter(new FiltroDescripcion(txtDescripcion));
  txtDescripcion->setTabChangesFocus(true);
  CmbUnidad = Combo(QStringLiteral("CmbUnidad"), true, marco);
  for (const char* u : {"PZA", "SERV", "MTS", "LTS", "KGS", "PULG", "M2", "M3", "TON", "NO APLICA"})
    CmbUnidad->addItem(QString::fromLatin1(u));
  CmbUnidad->setEditText(QStringLiteral("PZA"));
  CmbUnidad->lineEdit()->installEventFilter(new FiltroUnidad(CmbUnidad));
  tdbCantidad = new CajaNumerica(QStringLiteral("tdbCantidad"), QStringLiteral("#########.######"), marco);
  tdbPrecio = new CajaNumerica(QStringLiteral("tdbPrecio"), QStringLiteral("$###,###,##0.00####"), marco);
  tdbPorcentajeIva = new CajaNumerica(QStringLiteral("tdbPorcentajeIva"), QStringLiteral("#0"), marco);
  tdbPorcentajeIva->FijaValor(Decimal(16));
  tdbImpuesto = new CajaNumerica(QStringLiteral("tdbImpuesto"),
                                 QStringLiteral("$#,###,###,###,##0.00; -$#,###,###,###,##0.00"), marco);
  txtDescuento = Caja(QStringLiteral("txtDescuento"), marco);
  txtDescuento->setText(QStringLiteral("Descuento:"));
  tdbPorcentajeDscto = new CajaNumerica(QStringLiteral("tdbPorcentajeDscto"), QStringLiteral("#0.00"), marco);
  tdbDescuentoArt = new CajaNumerica(QStringLiteral("tdbDescuentoArt"), kMascaraImporte, marco);
  tdbImporte = new CajaNumerica(QStringLiteral("tdbImporte"), kMascaraImporte, marco);
  ChkGrabado = new QCheckBox(QStringLiteral("Gravado"), marco);
  ChkGrabado->setObjectName(QStringLiteral("ChkGrabado"));
  txtClaveProdServ = Caja(QStringLiteral("txtClaveProdServ"), marco);
  cmdBuscarClaveProdServ = Boton(QStringLiteral("cmdBuscarClaveProdServ"), QStringLiteral("..."), marco);
  txtClaveUnidad = Caja(QStringLiteral("txtClaveUnidad"), marco);
  CmdBuscarClaveUnidad = Boton(QStringLiteral("CmdBuscarClaveUnidad"), QStringLiteral("..."), marco);
  txtObjetoImp = Combo(QStringLiteral("txtObjetoImp"), true, marco);
  TomaClaveDeCatalogo(*txtClaveProdServ, *sesion_.oConexion, kCatClaveProdServ, *sesion_.mensajes,
                      QStringLiteral("Clave Producto/Servicio"), cmdBuscarClaveProdServ);
  TomaClaveDeCatalogo(*txtClaveUnidad, *sesion_.oConexion, kCatClaveUnidad, *sesion_.mensajes,
                      QStringLiteral("Clave Unidad"), CmdBuscarClaveUnidad);
  TomaClaveDeLista(*txtObjetoImp, *sesion_.mensajes, QStringLiteral("Objeto de Impuesto"));
  txtCuentaPredial = Caja(QStringLiteral("txtCuentaPredial"), marco);

  auto fila = [marco](std::initializer_list<QWidget*> controles) {
    auto* w = new QWidget(marco);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controles) h->addWidget(c);
    return w;
  };
  f->addRow(QStringLiteral("Artículo:"), txtArticulo);
  f->addRow(QStringLiteral("Descripción:"), txtDescripcion);
  f->addRow(QStringLiteral("Unidad:"), CmbUnidad);
  f->addRow(QStringLiteral("Cantidad:"), tdbCantidad);
  f->addRow(QStringLiteral("Precio:"), tdbPrecio);
  f->addRow(QStringLiteral("Impuesto:"), fila({tdbPorcentajeIva, new QLabel(QStringLiteral("%"), marco), tdbImpuesto}));
  f->addRow(txtDescuento, fila({tdbPorcentajeDscto, new QLabel(QStringLiteral("%"), marco), tdbDescuentoArt}));
  f->addRow(QStringLiteral("Importe:"), tdbImporte);
  f->addRow(QString(), ChkGrabado);
  f->addRow(QStringLiteral("ClaveProdServ:"), fila({txtClaveProdServ, cmdBuscarClaveProdServ}));
  f->addRow(QStringLiteral("ClaveUnidad:"), fila({txtClaveUnidad, CmdBuscarClaveUnidad}));
  f->addRow(QStringLiteral("Objeto de Imp.:"), txtObjetoImp);
  f->addRow(QStringLiteral("Cuenta Predial "), txtCuentaPredial);
  return marco;
}

QWidget* frmDetFactura::CreaImpuestos() {
  auto* marco = new QGroupBox(QStringLiteral("Impuestos"), this);
  auto* l = new QGridLayout(marco);
  MSFGDetImpuestos = Rejilla(QStringLiteral("MSFGDetImpuestos"), marco);
  txtTipoImpuesto = Combo(QStringLiteral("txtTipoImpuesto"), false, marco);
  txtTipoImpuesto->addItems({QStringLiteral("Retencion"), QStringLiteral("Traslado")});
  txtTipoImpuesto->setCurrentIndex(-1);
  txtImpuesto = Combo(QStringLiteral("txtImpuesto"), true, marco);
  txtTipoFactor = Combo(QStringLiteral("txtTipoFactor"), true, marco);
  txtTasaOCuota = Combo(QStringLiteral("txtTasaOCuota"), true, marco);
  for (auto [combo, nombre] : {std::pair{txtImpuesto, "Impuesto"}, std::pair{txtTipoFactor, "Tipo Factor"}})
    TomaClaveDeLista(*combo, *sesion_.mensajes, QString::fromUtf8(nombre));
  tdbBaseImpuesto = new CajaNumerica(QStringLiteral("tdbBaseImpuesto"), kMascaraImporte, marco);
  tdbImporteImpuesto = new CajaNumerica(QStringLiteral("tdbImporteImpuesto"), kMascaraImporte, marco);
  tdbRangoTasaOCuota = new CajaDecimalGiratoria(marco);
  tdbRangoTasaOCuota->setObjectName(QStringLiteral("tdbRangoTasaOCuota"));
  tdbRangoTasaOCuota->setDecimals(6);
  tdbRangoTasaOCuota->setButtonSymbols(QAbstractSpinBox::NoButtons);
  tdbRangoTasaOCuota->setRange(0, 0);
  SeleccionaAlEnfocar(*tdbRangoTasaOCuota);
  updRangoTasaOCuota = new Girador(QStringLiteral("updRangoTasaOCuota"), marco);
  lblRangoTasaOCuota = new QLabel(QStringLiteral("- - -"), marco);
  lblRangoTasaOCuota->setObjectName(QStringLiteral("lblRangoTasaOCuota"));
  cmdAgregaImpuesto = Boton(QStringLiteral("cmdAgregaImpuesto"), QStringLiteral("Agregar"), marco);
  cmdModificaImpuesto = Boton(QStringLiteral("cmdModificaImpuesto"), QStringLiteral("Modificar"), marco);
  cmdEliminaImpuesto = Boton(QStringLiteral("cmdEliminaImpuesto"), QStringLiteral("Eliminar"), marco);
  int r = 0;
  for (auto [texto, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
           {"Tipo Impuesto:", txtTipoImpuesto}, {"Impuesto:", txtImpuesto}, {"Tipo Factor:", txtTipoFactor},
           {"Tasa o Cuota:", txtTasaOCuota}, {"Base:", tdbBaseImpuesto}, {"Importe:", tdbImporteImpuesto}}) {
    l->addWidget(new QLabel(QString::fromUtf8(texto), marco), r, 0);
    l->addWidget(control, r++, 1);
  }
  l->addWidget(tdbRangoTasaOCuota, 3, 2);
  l->addWidget(updRangoTasaOCuota, 3, 3);
  l->addWidget(lblRangoTasaOCuota, 3, 4);
  l->addWidget(cmdAgregaImpuesto, r, 0);
  l->addWidget(cmdModificaImpuesto, r, 1);
  l->addWidget(cmdEliminaImpuesto, r++, 2);
  l->addWidget(MSFGDetImpuestos, r, 0, 1, 5);
  return marco;
}

QWidget* frmDetFactura::CreaAduana() {
  auto* marco = new QGroupBox(QStringLiteral("Información Aduanera"), this);
  auto* l = new QGridLayout(marco);
  MSFGAduana = Rejilla(QStringLiteral("MSFGAduana"), marco);
  txtNumPedimento = Caja(QStringLiteral("txtNumPedimento"), marco, 7);
  DTPFecha = new QDateEdit(marco);
  DTPFecha->setObjectName(QStringLiteral("DTPFecha"));
  DTPFecha->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
  txtAduana = Combo(QStringLiteral("txtAduana"), true, marco);
  txtPatente = Combo(QStringLiteral("txtPatente"), true, marco);
  TomaClaveDeLista(*txtPatente, *sesion_.mensajes, QStringLiteral("Patente"));
  cmdAgregarAduana = Boton(QStringLiteral("cmdAgregarAduana"), QStringLiteral("Agregar"), marco);
  cmdModificarAduana = Boton(QStringLiteral("cmdModificarAduana"), QStringLiteral("Modificar"), marco);
  cmdEliminarAduana = Boton(QStringLiteral("cmdEliminarAduana"), QStringLiteral("Eliminar"), marco);
  int r = 0;
  for (auto [texto, control] : std::initializer_list<std::pair<const char*, QWidget*>>{
           {"Número de Pedimento:", txtNumPedimento}, {"Año de Validación:", DTPFecha}, {"Aduana:", txtAduana},
           {"Patente:", txtPatente}}) {
    l->addWidget(new QLabel(QString::fromUtf8(texto), marco), r, 0);
    l->addWidget(control, r++, 1, 1, 2);
  }
  l->addWidget(cmdAgregarAduana, r, 0);
  l->addWidget(cmdModificarAduana, r, 1);
  l->addWidget(cmdEliminarAduana, r++, 2);
  l->addWidget(MSFGAduana, r, 0, 1, 3);
  return marco;
}

void frmDetFactura::Conecta() {
  for (CajaNumerica* c : {tdbCantidad, tdbPrecio, tdbImpuesto, tdbDescuentoArt, tdbPorcentajeIva, tdbPorcentajeDscto})
    connect(c, &CajaNumerica::validar, this, &frmDetFactura::CalcularValores);
  connect(txtTipoImpuesto, &QComboBox::activated, this, &frmDetFactura::CambiaTipoImpuesto);
  connect(txtImpuesto, &QComboBox::editTextChanged, this, [this] { CambiaTasas(false); });
  connect(txtTipoFactor, &QComboBox::editTextChanged, this, [this] { CambiaTasas(true); });
  connect(txtTasaOCuota, &QComboBox::editTextChanged, this, &frmDetFactura::CambiaTasa);
  connect(tdbBaseImpuesto, &CajaNumerica::valorCambiado, this, &frmDetFactura::CalcularImpuesto);
  connect(tdbRangoTasaOCuota, &QDoubleSpinBox::valueChanged, this, &frmDetFactura::CalcularImpuesto);
  connect(updRangoTasaOCuota, &Girador::paso, this, [this](int pasos) {
    const Decimal v = Decimal::DeDouble(tdbRangoTasaOCuota->value()) + Decimal::De(QStringLiteral("0.001")) * Decimal(pasos);
    tdbRangoTasaOCuota->setValue(AcotaRango(v, Decimal::DeDouble(tdbRangoTasaOCuota->maximum())).ADouble());
  });
  connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmDetFactura::cmdAgregaImpuesto_Click);
  connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmDetFactura::cmdModificaImpuesto_Click);
  connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmDetFactura::cmdEliminaImpuesto_Click);
  connect(txtAduana, &QComboBox::activated, this, [this] {
    const QStringList p = AlmacenPartidas(*sesion_.oConexion, sesion_.sUsuario).PatentesDeAduana(txtAduana->currentText());
    const QSignalBlocker b(txtPatente);
    txtPatente->clear();
    txtPatente->addItems(p);
  });
  connect(cmdAgregarAduana, &QPushButton::clicked, this, &frmDetFactura::cmdAgregarAduana_Click);
  connect(cmdModificarAduana, &QPushButton::clicked, this, &frmDetFactura::cmdModificarAduana_Click);
  connect(cmdEliminarAduana, &QPushButton::clicked, this, &frmDetFactura::cmdEliminarAduana_Click);
  connect(TxtBusqueda, &QLineEdit::textChanged, this, &frmDetFactura::Busca);
  connect(DataGridPartidas->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmDetFactura::Ordena);
  connect(DataGridPartidas, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { EligeArticulo(r); });
  connect(txtArticulo, &QLineEdit::editingFinished, this, &frmDetFactura::BuscaArticuloTecleado);
  connect(cmdBuscarClaveProdServ, &QPushButton::clicked, this, [this] {
    (new frmCatalogoClaves33(sesion_, QStringLiteral("ClaveProdServ"), this, this))->show();
  });
  connect(CmdBuscarClaveUnidad, &QPushButton::clicked, this, [this] {
    (new frmCatalogoClaves33(sesion_, QStringLiteral("ClaveUnidad"), this, this))->show();
  });
  connect(CmdNuevo, &QPushButton::clicked, this, [this] {
    auto* f = new frmGridArticulos(sesion_, this);
    f->setWindowFlag(Qt::Window);
    f->setWindowModality(Qt::ApplicationModal);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
  });
  connect(cmdAceptar, &QPushButton::clicked, this, &frmDetFactura::cmdAceptar_Click);
  connect(CmdCancelar, &QPushButton::clicked, this, &frmDetFactura::CmdCancelar_Click);
}

void frmDetFactura::Carga() {
  move(0, 0);
  DTPFecha->setDate(sesion_.oConexion->Ahora().date());
  EncabezaRejilla(DataGridPartidas, kColumnasArticulos);
  DataGridPartidas->setRowCount(0);
  LlenaComboAduanaPartida(sesion_, *txtAduana);
  LlenaComboPatentePartida(sesion_, *txtPatente);
  LlenaComboObjetoImpPartida(sesion_, *txtObjetoImp);
  InicializarGrids();
  {
    const QSignalBlocker a(txtTasaOCuota), b(txtTipoFactor), c(txtImpuesto);
    LlenaComboTasaOCuotaPartida(sesion_, *txtTasaOCuota);
    LlenaComboTipoFactorPartida(sesion_, *txtTipoFactor);
    LlenaComboImpuestoPartida(sesion_, *txtImpuesto);
    for (QComboBox* x : {txtTasaOCuota, txtTipoFactor, txtImpuesto}) x->setEditText(QString());
  }
  SSTab1->setCurrentIndex(0);
  FijaRango(false);
  if (anfitrion_.Documento() == kFacturaGlobal && anfitrion_.OpcionCaptura() == 1) PresetGlobal();
  if (anfitrion_.Documento() != kTraslado) SeleccionaItemPorClaveODescripcion(*txtObjetoImp, QStringLiteral("02"));
}

void frmDetFactura::PresetGlobal() {
  txtClaveProdServ->setText(QStringLiteral("01010101"));
  txtClaveUnidad->setText(QStringLiteral("ACT"));
  CmbUnidad->setEditText(QString());
  txtDescripcion->setPlainText(QStringLiteral("Venta"));
  tdbCantidad->FijaValor(Decimal(1));
}

void frmDetFactura::InicializarGrids() {
  EncabezaRejilla(MSFGDetImpuestos, kColumnasImpuestos);
  EncabezaRejilla(MSFGAduana, kColumnasAduana);
  PintaImpuestos();
  PintaAduanas();
}

void frmDetFactura::PintaImpuestos() {
  std::vector<QStringList> filas;
  for (const auto& i : impuestos_)
    filas.push_back({i.articulo, i.tipo, FormatoMascara(i.base, kMascaraGridImpuesto), i.impuesto, i.tipoFactor,
                     FormatoMascara(i.tasa, kMascaraTasa), FormatoMascara(i.importe, kMascaraGridImpuesto),
                     i.control ? QString::number(i.control) : QString(), i.partida ? QString::number(i.partida) : QString()});
  EscribeRenglones(MSFGDetImpuestos, filas);
}

void frmDetFactura::PintaAduanas() {
  std::vector<QStringList> filas;
  for (const auto& a : aduanas_)
    filas.push_back({a.articulo, QLocale().toString(a.fecha, QLocale::ShortFormat), a.aduana, a.patente, a.numero,
                     a.control ? QString::number(a.control) : QString(), a.partida ? QString::number(a.partida) : QString()});
  EscribeRenglones(MSFGAduana, filas);
}

// Removes row r of a sub-grid, noting a stored row's PARTIDA; says so when the
// line has no row left.
template <typename Fila>
void frmDetFactura::QuitaRenglon(std::vector<Fila>& filas, std::vector<int>& eliminadas, int r, const QString& vacio,
                                 const QString& titulo) {
  if (r < static_cast<int>(filas.size())) {
    if (filas[r].partida != 0) eliminadas.push_back(filas[r].partida);
    filas.erase(filas.begin() + r);
  }
  if (filas.empty()) sesion_.mensajes->Muestra(vacio, titulo, Icono::Informacion);
}

int frmDetFactura::RenglonElegido(QTableWidget* grid) const { return std::max(0, grid->currentRow()); }

bool frmDetFactura::Rechaza(const QString& control, const QString& texto, const QString& titulo, bool colorea) {
  QWidget* w = findChild<QWidget*>(control);
  if (w && colorea) {
    ColoreaControl(*w, kColorAviso);
    w->setFocus();
  }
  sesion_.mensajes->Muestra(texto, titulo, Icono::Exclamacion);
  return false;
}

void frmDetFactura::CalcularValores() {
  ValoresLinea v;
  v.cantidad = tdbCantidad->Valor();
  v.precio = tdbPrecio->Valor();
  v.porcentajeIva = tdbPorcentajeIva->Valor();
  v.porcentajeDescuento = tdbPorcentajeDscto->Valor();
  v.descuento = tdbDescuentoArt->Valor();
  v = ::CalcularValores(v);
  tdbImpuesto->FijaValor(v.impuesto);
  tdbDescuentoArt->FijaValor(v.descuento);
  tdbImporte->FijaValor(v.importe);
  tdbBaseImpuesto->FijaValor(v.base);
  RecalculaImpuestosPartida();
}

void frmDetFactura::RecalculaImpuestosPartida() {
  const Decimal base = tdbBaseImpuesto->Valor();
  for (auto& i : impuestos_) {
    i.base = base;
    i.importe = i.tasa * base;
  }
  PintaImpuestos();
}

void frmDetFactura::CalcularImpuesto() {
  tdbImporteImpuesto->FijaValor(ImporteImpuesto(txtTasaOCuota->currentText(),
                                                Decimal::DeDouble(tdbRangoTasaOCuota->value()),
                                                tdbBaseImpuesto->Valor()));
}

void frmDetFactura::FijaRango(bool activo) {
  for (QWidget* w : std::initializer_list<QWidget*>{tdbRangoTasaOCuota, lblRangoTasaOCuota, updRangoTasaOCuota})
    w->setEnabled(activo);
}

void frmDetFactura::CambiaTipoImpuesto() {
  VaciaComboSinEventos(*txtTipoFactor);
  txtImpuesto->setEditText(QString());
  CambiaTasas(false);
  AgregaFactoresSinEventos(*sesion_.oConexion, *txtTipoFactor, txtTipoImpuesto->currentText());
}

void frmDetFactura::CambiaTasas(bool porFactor) {
  VaciaComboSinEventos(*txtTasaOCuota);
  tdbImporteImpuesto->FijaValor(Decimal(0));
  {
    const QSignalBlocker b(tdbRangoTasaOCuota);
    tdbRangoTasaOCuota->setRange(0, 0);
    tdbRangoTasaOCuota->setValue(0);
  }
  lblRangoTasaOCuota->setText(QStringLiteral("- - -"));
  FijaRango(false);
  const QString tipo = txtTipoImpuesto->currentText();
  const OpcionesTasa o =
      porFactor ? TasasDeFactor(*sesion_.oConexion, tipo, txtImpuesto->currentText(), txtTipoFactor->currentText())
                : TasasDeImpuesto(*sesion_.oConexion, tipo, txtImpuesto->currentText(), txtTipoFactor->currentText());
  tdbRangoTasaOCuota->setMaximum(o.maximoRango.ADouble());
  {
    const QSignalBlocker b(txtTasaOCuota);
    txtTasaOCuota->addItems(o.items);
    txtTasaOCuota->setCurrentIndex(-1);
    txtTasaOCuota->setEditText(QString());
  }
  if (porFactor) {
    const bool exento = txtTipoFactor->currentText() == QStringLiteral("Exento");
    txtTasaOCuota->setEnabled(!exento);
    tdbImporteImpuesto->setEnabled(!exento);
  }
}

void frmDetFactura::CambiaTasa() {
  if (txtTasaOCuota->currentText().isEmpty()) {
    txtTasaOCuota->setEditText(QStringLiteral("0"));
    return;
  }
  const bool rango = txtTasaOCuota->currentText() == kRango;
  if (rango)
    lblRangoTasaOCuota->setText(QStringLiteral("0.000000 - ") +
                                FormatoMascara(Decimal::DeDouble(tdbRangoTasaOCuota->maximum()), kMascaraTasa));
  FijaRango(rango);
  CalcularImpuesto();
}

void frmDetFactura::LimpiaCapturaImpuesto() {
  txtImpuesto->setEditText(QString());
  txtTipoFactor->setEditText(QString());
  txtTasaOCuota->setEditText(QString());
  tdbImporteImpuesto->FijaValor(Decimal(0));
}

void frmDetFactura::cmdAgregaImpuesto_Click() {
  const QString tipo = txtTipoImpuesto->currentText();
  auto r = RevisaImpuesto(anfitrion_.Documento(), tipo, txtImpuesto->currentText(), txtTipoFactor->currentText(),
                          txtTasaOCuota->currentText());
  if (!r)
    r = RevisaImpuestoCatalogo(*sesion_.oConexion, tipo, txtImpuesto->currentText(), txtTipoFactor->currentText(),
                               txtTasaOCuota->currentText());
  if (r) {
    Rechaza(r->control, r->texto, r->titulo, r->colorea);
    if (!r->colorea) findChild<QWidget*>(r->control)->setFocus();
    return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{txtTipoImpuesto, txtImpuesto, txtTipoFactor, txtTasaOCuota})
    ColoreaControl(*w, kColorValido);
  ImpuestoPartida i;
  i.articulo = txtArticulo->text();
  i.tipo = tipo;
  i.base = tdbBaseImpuesto->Valor();
  i.impuesto = txtImpuesto->currentText();
  i.tipoFactor = txtTipoFactor->currentText();
  const QString tasa = txtTasaOCuota->currentText();
  i.tasa = tasa == kRango ? Decimal::DeDouble(tdbRangoTasaOCuota->value()).Redondea(6) : Decimal::De(tasa);
  i.importe = tdbImporteImpuesto->Valor();
  if (VImpuestos != 0 && partidaDet >= 0 && partidaDet < partidaDetImpuesto()) {
    i.articulo = impuestos_[partidaDet].articulo;
    i.control = impuestos_[partidaDet].control;
    i.partida = impuestos_[partidaDet].partida;
    impuestos_[partidaDet] = i;
  } else {
    impuestos_.push_back(i);
  }
  VImpuestos = 0;
  PintaImpuestos();
  LimpiaCapturaImpuesto();
}

void frmDetFactura::cmdModificaImpuesto_Click() {
  if (partidaDetImpuesto() < 1) return;
  const int r = std::min(RenglonElegido(MSFGDetImpuestos), partidaDetImpuesto() - 1);
  const ImpuestoPartida i = impuestos_[r];
  txtTipoImpuesto->setCurrentText(i.tipo);
  CambiaTipoImpuesto();
  tdbBaseImpuesto->FijaValor(i.base);
  txtImpuesto->setEditText(i.impuesto);
  txtTipoFactor->setEditText(i.tipoFactor);
  const QString tasa = FormatoMascara(i.tasa, kMascaraTasa);
  if (txtTasaOCuota->findText(tasa) >= 0) {
    txtTasaOCuota->setCurrentIndex(txtTasaOCuota->findText(tasa));
  } else if (txtTasaOCuota->findText(kRango) >= 0) {
    txtTasaOCuota->setCurrentIndex(txtTasaOCuota->findText(kRango));
    tdbRangoTasaOCuota->setValue(i.tasa.ADouble());
  } else if (txtTasaOCuota->count() > 0) {
    txtTasaOCuota->setCurrentIndex(txtTasaOCuota->count() - 1);
  }
  tdbImporteImpuesto->FijaValor(i.importe);
  partidaDet = r;
  VImpuestos = 2;
}

void frmDetFactura::cmdEliminaImpuesto_Click() {
  QuitaRenglon(impuestos_, impuestosEliminados_, RenglonElegido(MSFGDetImpuestos), QStringLiteral("No existen Impuestos"),
               QStringLiteral("YOQFAC (validando partidas)"));
  VImpuestos = 0;
  PintaImpuestos();
  LimpiaCapturaImpuesto();
}

void frmDetFactura::LimpiaCapturaAduana() {
  txtAduana->setEditText(QString());
  txtPatente->setEditText(QString());
  txtNumPedimento->clear();
}

void frmDetFactura::cmdAgregarAduana_Click() {
  if (anfitrion_.Documento() == kFacturaGlobal) {
    sesion_.mensajes->Muestra(QStringLiteral("No está permitido ingresar Información Aduanera para una Factura Global."),
                              QStringLiteral("TRAMELOX"), Icono::Exclamacion);
    return;
  }
  AduanaPartida a;
  a.articulo = txtArticulo->text();
  a.fecha = DTPFecha->date();
  a.aduana = txtAduana->currentText();
  a.patente = FormateaPatente(txtPatente->currentText());
  a.numero = txtNumPedimento->text();
  if (VAduana != 0 && partidaDetA >= 0 && partidaDetA < partidaDetAduana()) {
    if (a.numero.isEmpty()) {
      sesion_.mensajes->Muestra(QStringLiteral("Ingrese un Número de Pedimento."), kTituloAplicacion, Icono::Ninguno);
    } else {
      a.control = aduanas_[partidaDetA].control;
      a.partida = aduanas_[partidaDetA].partida;
      aduanas_[partidaDetA] = a;
      VAduana = 0;
    }
  } else {
    if (txtPatente->currentText().isEmpty() || a.aduana.isEmpty() || a.numero.isEmpty())
      sesion_.mensajes->Muestra(QStringLiteral("Ingrese la información faltante."), kTituloAplicacion, Icono::Ninguno);
    else
      aduanas_.push_back(a);
    VAduana = 0;
  }
  PintaAduanas();
  LimpiaCapturaAduana();
}

void frmDetFactura::cmdModificarAduana_Click() {
  if (partidaDetAduana() < 1) return;
  const int r = std::min(RenglonElegido(MSFGAduana), partidaDetAduana() - 1);
  const AduanaPartida& a = aduanas_[r];
  DTPFecha->setDate(a.fecha);
  txtAduana->setEditText(a.aduana);
  txtPatente->setEditText(a.patente);
  txtNumPedimento->setText(a.numero);
  partidaDetA = r;
  VAduana = 2;
}

void frmDetFactura::cmdEliminarAduana_Click() {
  QuitaRenglon(aduanas_, aduanasEliminadas_, RenglonElegido(MSFGAduana), QStringLiteral("No existen Aduanas"),
               QStringLiteral("TRAMELOX (validando partidas)"));
  VAduana = 0;
  PintaAduanas();
  LimpiaCapturaAduana();
}

void frmDetFactura::Busca() {
  const QString t = Conexion::EscapaLike(TxtBusqueda->text());
  const QString filtro = cmbBuscarFiltros->currentText();
  QString patron = t + QStringLiteral("%");  // any other filter text searches from the start
  if (filtro == QStringLiteral("Buscar en Medio")) patron = QStringLiteral("%") + t + QStringLiteral("%");
  else if (filtro == QStringLiteral("Buscar al Final")) patron = QStringLiteral("%") + t;
  if (cmbBuscar->currentIndex() >= 0) {
    const QString columna = cmbBuscar->currentText() == QStringLiteral("Descripcion") ? QStringLiteral("DESCRIPCION")
                                                                                       : QStringLiteral("ARTICULO");
    articulos_ = AlmacenPartidas(*sesion_.oConexion, sesion_.sUsuario).BuscaArticulos(columna, patron);
    Ordena(-1);
  }
  LimpiaPartida();
}

void frmDetFactura::Ordena(int columna) {
  if (columna == 0 || columna == 1)
    articulos_ = AlmacenPartidas(*sesion_.oConexion, sesion_.sUsuario)
                     .BuscaArticulos(columna == 0 ? QStringLiteral("ARTICULO") : QStringLiteral("DESCRIPCION"), std::nullopt);
  else if (columna >= 0)
    return;  // other headers leave the list as it is
  std::vector<QStringList> filas;
  for (const auto& a : articulos_)
    filas.push_back({a.articulo, a.descripcion, a.unidad, FormatoMascara(a.precio, QStringLiteral("$#,###,##0.0000")),
                     QString::number(a.gravado), a.pGravado.TextoMinimo(), a.descripDescuento, a.pDescuento.TextoMinimo(),
                     a.claveProdServ, a.claveUnidad, QString::number(a.id), a.objetoImp});
  EscribeRenglones(DataGridPartidas, filas);
  DataGridPartidas->setRowCount(static_cast<int>(filas.size()));
}

void frmDetFactura::LimpiaPartida() {
  txtArticulo->clear();
  txtDescripcion->clear();
  CmbUnidad->setEditText(QString());
  for (CajaNumerica* c : {tdbCantidad, tdbPrecio, tdbImpuesto, tdbDescuentoArt, tdbImporte, tdbPorcentajeIva,
                          tdbPorcentajeDscto})
    c->FijaValor(Decimal(0));
  ChkGrabado->setChecked(false);
  txtDescuento->setText(QStringLiteral("DESCUENTO"));
  txtClaveProdServ->clear();
  txtClaveUnidad->clear();
  txtCuentaPredial->clear();
  impuestos_.clear();
  aduanas_.clear();
  VImpuestos = VAduana = 0;
  InicializarGrids();
}

void frmDetFactura::EligeArticulo(int renglon) {
  if (renglon < 0 || renglon >= static_cast<int>(articulos_.size())) return;
  const ArticuloBuscado a = articulos_[renglon];
  LimpiaPartida();
  txtArticulo->setText(a.articulo);
  txtDescripcion->setPlainText(a.descripcion);
  CmbUnidad->setEditText(a.unidad);
  tdbCantidad->setFocus();
  tdbCantidad->FijaValor(Decimal(0));
  tdbPrecio->FijaValor(a.precio.Redondea(4));
  ChkGrabado->setChecked(a.gravado != 0);
  tdbPorcentajeIva->FijaValor(a.pGravado);
  txtDescuento->setText(a.descripDescuento);
  tdbPorcentajeDscto->FijaValor(a.pDescuento);
  tdbDescuentoArt->FijaValor(Decimal(0));
  tdbImporte->FijaValor(Decimal(0));
  txtClaveProdServ->setText(ObtenerClaveCatalogo(*sesion_.oConexion, a.claveProdServ, kCatClaveProdServ));
  txtClaveUnidad->setText(ObtenerClaveCatalogo(*sesion_.oConexion, a.claveUnidad, kCatClaveUnidad));
  SeleccionaItemPorClaveODescripcion(*txtObjetoImp, a.objetoImp);
  impuestos_ = AlmacenPartidas(*sesion_.oConexion, sesion_.sUsuario).ImpuestosDeArticulo(a.id);
  PintaImpuestos();
}

void frmDetFactura::BuscaArticuloTecleado() {
  const QString codigo = txtArticulo->text().trimmed();
  if (codigo.isEmpty()) return;
  const auto l = AlmacenPartidas(*sesion_.oConexion, sesion_.sUsuario).LineaFacturada(codigo);
  if (!l) return;
  txtArticulo->setText(l->articulo);
  txtDescripcion->setPlainText(l->descripcion);
  tdbPrecio->FijaValor(l->precio);
  CmbUnidad->setEditText(l->unidad);
  if (l->objetoImp) {
    if (l->objetoImp->isEmpty()) txtObjetoImp->setEditText(QString());
    else SeleccionaItemPorClaveODescripcion(*txtObjetoImp, *l->objetoImp);
  }
}

void frmDetFactura::LlenaPartida(const PartidaGuardada& g, int fila) {
  const LineaPartida& l = g.linea;
  txtArticulo->setText(l.articulo);
  txtDescripcion->setPlainText(l.descripcion);
  tdbCantidad->FijaValor(l.cantidad);
  CmbUnidad->setEditText(l.unidad);
  tdbPrecio->FijaValor(l.precio);
  tdbImpuesto->FijaValor(l.impuesto);
  tdbDescuentoArt->FijaValor(l.descuento);
  tdbImporte->FijaValor(l.importe);
  SeleccionaItemPorClaveODescripcion(*txtObjetoImp, l.objetoImp);
  partidasel = fila;
  txtClaveProdServ->setText(l.claveProdServ);
  txtClaveUnidad->setText(l.claveUnidad);
  txtCuentaPredial->setText(l.cuentaPredial);
  tdbBaseImpuesto->FijaValor(l.importe - l.descuento);
  impuestos_ = g.impuestos;
  aduanas_ = g.aduanas;
  impuestosEliminados_.clear();
  aduanasEliminadas_.clear();
  PintaImpuestos();
  PintaAduanas();
  if (guardia_) guardia_->Marca();
}

void frmDetFactura::cmdAceptar_Click() {
  // A box holding a character no database stores is named before any look-up.
  if (AvisaCampoNoGuardable(*sesion_.mensajes, *this)) return;
  CamposPartida p;
  p.documento = anfitrion_.Documento();
  p.unidad = CmbUnidad->currentText();
  p.descripcion = txtDescripcion->toPlainText();
  p.cantidad = tdbCantidad->Valor();
  p.precio = tdbPrecio->Valor();
  p.porcentajeDescuento = tdbPorcentajeDscto->Valor();
  p.descuento = tdbDescuentoArt->Valor();
  p.agregar = anfitrion_.OpcionCaptura() == 1;
  p.claveProdServ = txtClaveProdServ->text();
  p.claveUnidad = txtClaveUnidad->text();
  p.cuentaPredial = txtCuentaPredial->text();
  p.objetoImp = txtObjetoImp->currentText();
  p.impuestos = partidaDetImpuesto();
  for (QWidget* w : std::initializer_list<QWidget*>{CmbUnidad, txtDescripcion, tdbCantidad, tdbPrecio, txtClaveProdServ,
                                                    txtClaveUnidad})
    ColoreaControl(*w, kColorValido);
  const auto rechazo = RevisaPartida(*sesion_.oConexion, p);
  // What the rules set (presets, trimmed or resolved keys) goes back into the boxes.
  if (p.documento == kFacturaGlobal) {
    PresetGlobal();
    txtCuentaPredial->clear();
  }
  txtClaveProdServ->setText(p.claveProdServ);
  txtClaveUnidad->setText(p.claveUnidad);
  if (p.documento == kTraslado) SeleccionaItemPorClaveODescripcion(*txtObjetoImp, QStringLiteral("01"));
  if (rechazo) {
    Rechaza(rechazo->control, rechazo->texto, rechazo->titulo, rechazo->colorea);
    return;
  }
  CalcularValores();
  PartidaCapturada c;
  LineaPartida& l = c.linea;
  l.articulo = txtArticulo->text();
  l.descripcion = txtDescripcion->toPlainText();
  l.cantidad = tdbCantidad->Valor();
  l.unidad = CmbUnidad->currentText();
  l.precio = tdbPrecio->Valor();
  l.impuesto = tdbImpuesto->Valor();
  l.descuento = tdbDescuentoArt->Valor();
  l.importe = tdbImporte->Valor();
  l.claveProdServ = p.claveProdServ;
  l.claveUnidad = p.claveUnidad;
  l.cuentaPredial = txtCuentaPredial->text();
  l.objetoImp = p.claveObjetoImp;
  c.porcentajeDescuento = tdbPorcentajeDscto->Valor();
  c.impuestos = impuestos_;
  c.aduanas = aduanas_;
  c.impuestosEliminados = impuestosEliminados_;
  c.aduanasEliminadas = aduanasEliminadas_;
  const bool agregar = anfitrion_.OpcionCaptura() == 1;
  const auto r = anfitrion_.GuardaPartida(c, agregar ? -1 : partidasel);
  if (r == AnfitrionPartidas::Guardado::Fallida) return;
  if (!agregar) {
    close();
    return;
  }
  LimpiaCamposCaptura();
  impuestos_.clear();
  aduanas_.clear();
  VImpuestos = VAduana = 0;
  InicializarGrids();
  txtArticulo->setFocus();
  SSTab1->setCurrentIndex(0);
  guardia_->Marca();
}

void frmDetFactura::LimpiaCamposCaptura() {
  for (QLineEdit* c : findChildren<QLineEdit*>()) {
    if (c == txtDescuento || qobject_cast<QComboBox*>(c->parent()) || qobject_cast<QAbstractSpinBox*>(c->parent()))
      continue;
    if (auto* n = qobject_cast<CajaNumerica*>(c)) {
      if (n != tdbPorcentajeIva) n->FijaValor(Decimal(0));
    } else {
      c->clear();
    }
  }
  txtDescripcion->clear();
}

void frmDetFactura::CmdCancelar_Click() {
  if (!guardia_ || guardia_->ConfirmaSalida()) close();
}
