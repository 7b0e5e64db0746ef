/*
 * Edits one article and its taxes in a window that adds, modifies or deletes according to ACTION
 * (1, 2 or 3). The constructor builds the controls, fills the lists and the tax grid, and then
 * connects the cascade in which tax type, tax and factor decide the rates on offer. Taxes change
 * only in the grid until cmdAceptar_Click checks the boxes, gathers everything with
 * ArticuloCapturado and passes it to GuardaArticulo along with the removed partidas.
 * renglonesImpuesto_ counts the filled grid rows and may be lower than the rows shown, as a grid
 * without taxes keeps a blank one.
 */
#include "catalogs/forms/frmArticulos.h"

#include <QCloseEvent>

#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/CamposNoGuardables.h"
#include "platform/ui/BotonPredeterminado.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/GuardiaCambios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/Maestros.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "catalogs/forms/frmCatalogoClaves33.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/Twips.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/CuerpoDesplazable.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// These values index both the grid's columns and kColumnasImpuesto, so the two orders must agree.
// The width 0 of Partida makes the constructor hide that column, yet its cells still tell a stored
// tax from a newly typed one.
enum ColImpuesto { kTipo, kImpuesto, kFactor, kTasa, kPartida };
constexpr ColumnaGrid kColumnasImpuesto[] = {{"TipoImpuesto", 1100}, {"Impuesto", 1800}, {"TipoFactor", 1200},
                                             {"TasaOCuota", 1200}, {"Partida", 0}};
// Compared exactly, case included, with the text of the rate combo: this item means that the rate
// is taken from tdbRangoTasaOCuota.
const QString kRango = QStringLiteral("Rango");

// The unit combo's own filter: capitals, digits, "-", "." and blank, while the
// trimmed text has fewer than 10 characters.
int SoloLetrasUnidad(const QComboBox* combo, int tecla) {
  // Backspace (8) and Enter (13) pass before the length is looked at; otherwise a full box could
  // not be corrected.
  if (tecla == 8 || tecla == 13) return tecla;
  static const QString permitidos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-. ");
  // With 9 characters one more is accepted, with 10 none. Blanks at either end do not count,
  // because the text is trimmed first.
  if (!permitidos.contains(QChar(char16_t(tecla))) || combo->currentText().trimmed().size() >= 10) return 0;
  return tecla;
}

QComboBox* Combo(QWidget* padre, const char* nombre, int tab, bool editable) {
  auto* c = Control<QComboBox>(padre, nombre, tab);
  c->setEditable(editable);
  // By default Enter in an editable combo adds the typed text to its items, which would mix free
  // text into the catalog lists.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, int tab, const char* texto) {
  auto* b = Control<QPushButton>(padre, nombre, tab);
  b->setText(QString::fromUtf8(texto));
  return b;
}

// A list that is not editable can show only its own items: for an unknown text findText gives -1
// and nothing stays selected.
void PonTexto(QComboBox* c, const QString& t) {
  if (c->isEditable()) c->setEditText(t);
  else c->setCurrentIndex(c->findText(t));
}

}  // namespace

frmArticulos::frmArticulos(Sesion& sesion, int accion, qint64 claveArt, QWidget* padre)
    : QWidget(padre, Qt::Window), ACTION(accion), ClaveArt(claveArt), sesion_(sesion) {
  setObjectName(QStringLiteral("frmArticulos"));
  OrdenTabulador::SigueLaPantalla(*this);
  tdbClave = Control<QSpinBox>(this, "tdbClave", 0);
  // A QSpinBox stops at 99 unless told otherwise, which would cut larger keys.
  tdbClave->setRange(0, std::numeric_limits<int>::max());
  txtArticulo = Control<QLineEdit>(this, "txtArticulo", 1);
  txtArticulo->setMaxLength(20);
  cmbUnidad = Combo(this, "cmbUnidad", 2, true);
  cmbUnidad->addItems({QStringLiteral("PZA"), QStringLiteral("SERV"), QStringLiteral("MTS"), QStringLiteral("LTS"),
                       QStringLiteral("KGS"), QStringLiteral("PULG"), QStringLiteral("M2"), QStringLiteral("M3"),
                       QStringLiteral("TON"), QStringLiteral("NO APLICA")});
  cmbUnidad->setCurrentIndex(0);
  txtClaveProdServ = Control<QLineEdit>(this, "txtClaveProdServ", 3);
  txtClaveUnidad = Control<QLineEdit>(this, "txtClaveUnidad", 4);
  txtDescripcion = Control<QPlainTextEdit>(this, "txtDescripcion", 5);
  txtDescripcion->setToolTip(QStringLiteral("Describa la Descripción del Artículo"));
  tdbPrecio = Control<QLineEdit>(this, "tdbPrecio", 6);
  // Up to 13 whole digits (with or without grouping commas) and two decimals; a
  // comma is taken as typed, so that one that is no grouping ("1,5") is told at
  // "Aceptar" instead of being dropped unseen.
  tdbPrecio->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?(?!(?:,*\\d){14})[\\d,]*(\\.\\d{0,2})?")), tdbPrecio));
  tdbPrecio->setText(QStringLiteral("0.00"));
  SeleccionaAlEnfocar(*tdbPrecio);  // typing replaces the "0.00" shown
  ChkGrabado = Control<QCheckBox>(this, "ChkGrabado", 16);
  ChkGrabado->hide();  // the taxed-flag frame is never visible
  auto* fraDescuento = Control<QGroupBox>(this, "fraDescuento", 17);
  fraDescuento->setTitle(QStringLiteral("Descuento"));
  fraDescuento->setToolTip(QStringLiteral("Descuento Aplica al Facturar"));
  tdbPorcentajeDscto = Control<CajaEnteraGiratoria>(fraDescuento, "tdbPorcentajeDscto", 18);
  tdbPorcentajeDscto->setRange(0, 99);
  SeleccionaAlEnfocar(*tdbPorcentajeDscto);
  txtDescuento = Control<QLineEdit>(fraDescuento, "txtDescuento", 20);
  txtDescuento->setMaxLength(45);
  txtDescuento->setText(QStringLiteral("Descuento:"));
  tdbPorcentajeIva = Control<CajaEnteraGiratoria>(this, "tdbPorcentajeIva", 21);
  tdbPorcentajeIva->setRange(0, 99);
  tdbPorcentajeIva->hide();
  cmdBuscarClaveProdServ = Boton(this, "cmdBuscarClaveProdServ", 25, "...");
  cmdBuscarClaveUnidad = Boton(this, "cmdBuscarClaveUnidad", 26, "...");
  auto* fraImpuestos = Control<QGroupBox>(this, "fraImpuestos", 27);
  fraImpuestos->setTitle(QStringLiteral("Impuestos"));
  txtTipoImpuesto = Combo(fraImpuestos, "txtTipoImpuesto", 28, false);
  txtTipoImpuesto->addItems({QStringLiteral("Retencion"), QStringLiteral("Traslado")});
  txtTipoImpuesto->setCurrentIndex(-1);
  cmdEliminaImpuesto = Boton(fraImpuestos, "cmdEliminaImpuesto", 29, "Eliminar");
  cmdModificaImpuesto = Boton(fraImpuestos, "cmdModificaImpuesto", 30, "Modificar");
  cmdAgregaImpuesto = Boton(fraImpuestos, "cmdAgregaImpuesto", 31, "Agregar");
  txtObjetoImp = Combo(this, "txtObjetoImp", 32, true);
  // The connection and the message service are dereferenced from here on, so the session must hold
  // both before this form is built.
  TomaClaveDeCatalogo(*txtClaveProdServ, *sesion_.oConexion, kCatClaveProdServ, *sesion_.mensajes,
                      QStringLiteral("Clave Producto/Servicio"), cmdBuscarClaveProdServ);
  TomaClaveDeCatalogo(*txtClaveUnidad, *sesion_.oConexion, kCatClaveUnidad, *sesion_.mensajes,
                      QStringLiteral("Clave Unidad"), cmdBuscarClaveUnidad);
  TomaClaveDeLista(*txtObjetoImp, *sesion_.mensajes, QStringLiteral("Objeto de Impuesto"));
  txtTasaOCuota = Combo(fraImpuestos, "txtTasaOCuota", 33, true);
  txtTipoFactor = Combo(fraImpuestos, "txtTipoFactor", 34, true);
  cmdAceptar = Boton(this, "cmdAceptar", 35, "Aceptar");
  txtImpuesto = Combo(fraImpuestos, "txtImpuesto", 36, true);
  cmdCancelar = Boton(this, "cmdCancelar", 37, "Salir");
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("ARTICULOS"), *this,
                       {{"txtArticulo", "ARTICULO"}, {"cmbUnidad", "UNIDAD"}, {"txtClaveProdServ", "CLAVEPRODSERV"},
                        {"txtClaveUnidad", "CLAVEUNIDAD"}, {"txtDescuento", "DESCRIPDESCUENTO"}});
  MSFGImpuestosArticulo = Control<QTableWidget>(fraImpuestos, "MSFGImpuestosArticulo", 38);
  tdbRangoTasaOCuota = Control<CajaDecimalGiratoria>(fraImpuestos, "tdbRangoTasaOCuota", 43);
  // cmdAgregaImpuesto_Click reads this box as text and parses it as a number, so the decimal sign
  // has to be a point whatever the system's language. With six decimals a value of 0.16 reads
  // "0.160000".
  tdbRangoTasaOCuota->setLocale(QLocale::c());
  tdbRangoTasaOCuota->setDecimals(6);
  tdbRangoTasaOCuota->setButtonSymbols(QAbstractSpinBox::NoButtons);
  // Nothing but 0 fits until CambiaTasas sets the maximum that belongs to the chosen tax.
  tdbRangoTasaOCuota->setRange(0, 0);
  SeleccionaAlEnfocar(*tdbRangoTasaOCuota);
  updRangoTasaOCuota = Control<QWidget>(fraImpuestos, "updRangoTasaOCuota", 44);
  auto* arriba = new QToolButton(updRangoTasaOCuota);
  arriba->setArrowType(Qt::UpArrow);
  auto* abajo = new QToolButton(updRangoTasaOCuota);
  abajo->setArrowType(Qt::DownArrow);
  auto* flechas = new QVBoxLayout(updRangoTasaOCuota);
  flechas->setContentsMargins(0, 0, 0, 0);
  flechas->addWidget(arriba);
  flechas->addWidget(abajo);
  lblRangoTasaOCuota = new QLabel(QStringLiteral("- - -"), fraImpuestos);
  lblRangoTasaOCuota->setObjectName(QStringLiteral("lblRangoTasaOCuota"));

  // Layout.
  auto* datos = new QGridLayout;
  // The box and its button become children of the wrapper, which has no parent of its own yet; it
  // gets one when the data grid is added to the scrolling body's layout.
  auto conBoton = [](QWidget* caja, QWidget* boton) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(caja, 1);
    h->addWidget(boton);
    return w;
  };
  const std::pair<const char*, QWidget*> filas[] = {
      {"Clave:", tdbClave}, {"Artículo / Código :", txtArticulo}, {"Unidad:", cmbUnidad},
      {"ClaveProdServ:", conBoton(txtClaveProdServ, cmdBuscarClaveProdServ)},
      {"ClaveUnidad:", conBoton(txtClaveUnidad, cmdBuscarClaveUnidad)}, {"Descripción:", txtDescripcion},
      {"Precio:", tdbPrecio}, {"Objeto de Impuesto:", txtObjetoImp}};
  for (const auto& [etiqueta, control] : filas) AgregaFila(*datos, QString::fromUtf8(etiqueta), control);
  auto* descuento = new QHBoxLayout(fraDescuento);
  descuento->addWidget(txtDescuento, 1);
  descuento->addWidget(tdbPorcentajeDscto);
  descuento->addWidget(new QLabel(QStringLiteral("%")));
  auto* impuestos = new QGridLayout(fraImpuestos);
  AgregaFila(*impuestos, QStringLiteral("Tipo de Impuesto:"), txtTipoImpuesto);
  AgregaFila(*impuestos, QStringLiteral("Impuesto:"), txtImpuesto);
  AgregaFila(*impuestos, QStringLiteral("Tipo Factor:"), txtTipoFactor);
  AgregaFila(*impuestos, QStringLiteral("Tasa o Cuota:"), txtTasaOCuota);
  auto* rango = new QHBoxLayout;
  rango->addWidget(tdbRangoTasaOCuota);
  rango->addWidget(updRangoTasaOCuota);
  rango->addWidget(lblRangoTasaOCuota, 1);
  // rowCount() is the first free row below those already added, so the blocks that follow stack up
  // without fixed numbers; adding a tax field above needs no change here.
  impuestos->addLayout(rango, impuestos->rowCount(), 1);
  auto* botonesImp = new QHBoxLayout;
  for (QPushButton* b : {cmdAgregaImpuesto, cmdModificaImpuesto, cmdEliminaImpuesto}) botonesImp->addWidget(b);
  impuestos->addLayout(botonesImp, impuestos->rowCount(), 0, 1, 2);
  impuestos->addWidget(MSFGImpuestosArticulo, impuestos->rowCount(), 0, 1, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(cmdCancelar);
  // The data scroll on a short screen; "Aceptar" and "Salir" stay in view.
  auto* desplazable = new CuerpoDesplazable(this, "desplazableArticulo");
  auto* cuerpo = new QVBoxLayout(desplazable->widget());
  cuerpo->setContentsMargins(0, 0, 0, 0);
  cuerpo->addLayout(datos);
  cuerpo->addWidget(fraDescuento);
  cuerpo->addWidget(fraImpuestos);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(desplazable, 1);
  principal->addLayout(botones);

  FiltraTeclas(txtArticulo, FiltraCaracteres, true);
  FiltraTeclas(txtDescripcion, FiltraCaracteres, true);
  FiltraTeclas(cmbUnidad, [this](int t) { return SoloLetrasUnidad(cmbUnidad, t); }, true);
  // QPlainTextEdit has no maximum length, so a longer text, a pasted one for instance, is cut
  // after the fact. The cut emits textChanged again, but with 1400 characters the condition is
  // false and the recursion ends. setPlainText also moves the cursor to the start and clears the
  // undo history.
  connect(txtDescripcion, &QPlainTextEdit::textChanged, this, [this] {
    if (txtDescripcion->toPlainText().size() > 1400) txtDescripcion->setPlainText(txtDescripcion->toPlainText().left(1400));
  });

  // Load.
  MSFGImpuestosArticulo->setColumnCount(5);
  QStringList titulos;
  for (const auto& c : kColumnasImpuesto) titulos << QString::fromLatin1(c.titulo);
  MSFGImpuestosArticulo->setHorizontalHeaderLabels(titulos);
  for (int i = 0; i < 5; ++i) {
    MSFGImpuestosArticulo->setColumnWidth(i, TwipsAPixeles(kColumnasImpuesto[i].anchoTwips));
    MSFGImpuestosArticulo->setColumnHidden(i, kColumnasImpuesto[i].anchoTwips == 0);
  }
  // This blank row is not counted in renglonesImpuesto_, which is why the first tax is written
  // into it and only later ones insert a row.
  MSFGImpuestosArticulo->setRowCount(1);
  MSFGImpuestosArticulo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFGImpuestosArticulo->setSelectionBehavior(QAbstractItemView::SelectRows);
  Conexion& c = *sesion_.oConexion;
  LlenaCombo(c, *txtImpuesto, Lista::ImpuestoPartida);
  LlenaCombo(c, *txtTipoFactor, Lista::TipoFactorPartida);
  LlenaCombo(c, *txtTasaOCuota, Lista::TasaOCuotaPartida);
  // Filling a list may leave one of its items showing; a tax has to be chosen on purpose, so the
  // three boxes start empty.
  for (QComboBox* combo : {txtImpuesto, txtTipoFactor, txtTasaOCuota}) combo->setEditText(QString());
  FijaRango(false);
  LlenaCombo(c, *txtObjetoImp, Lista::ObjetoImpPartida);
  static const char* const titulosModo[] = {"Catálogo de Artículos", "Agregando un artículo", "Modificando un artículo",
                                            "Eliminando un artículo"};
  // An ACTION outside 1 to 3 falls back to the general title at index 0, which keeps the array
  // access in range.
  setWindowTitle(QString::fromUtf8(titulosModo[(ACTION >= 1 && ACTION <= 3) ? ACTION : 0]));
  DeshabilitaControles(*this, 0, ACTION == 3 ? 32 : 0);
  // Disabling a group box disables its children as well, so in delete mode the taxes and the
  // discount can be seen but not changed.
  if (ACTION == 3) fraImpuestos->setEnabled(false), fraDescuento->setEnabled(false);
  if (ACTION == 2 || ACTION == 3) CargaImpuestosArticulo();

  // The tax cascade.
  connect(txtTipoImpuesto, &QComboBox::currentTextChanged, this, &frmArticulos::CambiaTipoImpuesto);
  // editTextChanged also fires while the user types, so the rates are looked up for partial texts
  // too, not just for a chosen item.
  connect(txtImpuesto, &QComboBox::editTextChanged, this, [this] { CambiaTasas(false); });
  connect(txtTipoFactor, &QComboBox::editTextChanged, this, [this] { CambiaTasas(true); });
  connect(txtTasaOCuota, &QComboBox::editTextChanged, this, &frmArticulos::CambiaTasa);
  // setValue holds the result inside the range, so the arrows need no checks of their own: with a
  // maximum of 0.35, one step up from 0.3495 stops at 0.35, and one step down from 0.0005 stops at
  // 0.
  connect(arriba, &QToolButton::clicked, this, [this] { tdbRangoTasaOCuota->setValue(tdbRangoTasaOCuota->value() + 0.001); });
  connect(abajo, &QToolButton::clicked, this, [this] { tdbRangoTasaOCuota->setValue(tdbRangoTasaOCuota->value() - 0.001); });
  // activated comes from the user's choice and not from code, so a text set by the program does
  // not take the warning colour away.
  connect(txtObjetoImp, &QComboBox::activated, this, [this] { ColoreaControl(*txtObjetoImp, kColorValido); });
  connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdAgregaImpuesto_Click);
  connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdModificaImpuesto_Click);
  connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmArticulos::cmdEliminaImpuesto_Click);
  connect(cmdBuscarClaveProdServ, &QPushButton::clicked, this, [this] { AbreClaves(QStringLiteral("ClaveProdServ")); });
  connect(cmdBuscarClaveUnidad, &QPushButton::clicked, this, [this] { AbreClaves(QStringLiteral("ClaveUnidad")); });
  connect(cmdAceptar, &QPushButton::clicked, this, &frmArticulos::cmdAceptar_Click);
  connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
  // "Salir", Esc and the close button ask before dropping what was typed;
  // Enter accepts.
  guardia_ = GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes, [this] { close(); });
  BotonPredeterminado(*this, *cmdAceptar);
}

// "Salir" and a successful "Aceptar" both arrive here through close(). Ignoring the event keeps
// the window open with all that was typed.
void frmArticulos::closeEvent(QCloseEvent* e) {
  if (guardia_ && !guardia_->ConfirmaSalida()) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

void frmArticulos::AbreClaves(const QString& catalogo) {
  // The window is shown without blocking this form and deletes itself when closed, so no pointer
  // to it is kept here.
  auto* d = new frmCatalogoClaves33(sesion_, catalogo, this, parentWidget());
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
}

// Without conPartida the hidden fifth cell is left alone: a stored tax that is modified keeps its
// partida, and a new one has none. The table owns the items and deletes the one that a cell held
// before. A list shorter than the columns gives empty cells.
void frmArticulos::EscribeRenglon(int renglon, const QStringList& valores, bool conPartida) {
  for (int col = 0; col < (conPartida ? 5 : 4); ++col)
    MSFGImpuestosArticulo->setItem(renglon, col, new QTableWidgetItem(valores.value(col)));
}

void frmArticulos::CargaImpuestosArticulo() {
  for (const ImpuestoArticulo& i : AlmacenMaestros(*sesion_.oConexion).ImpuestosDe(ClaveArt)) {
    // The first tax takes the blank row made by the constructor. Three taxes therefore insert two
    // rows, and renglonesImpuesto_ is always the index of the row to write next.
    if (renglonesImpuesto_ > 0) MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
    EscribeRenglon(renglonesImpuesto_++, {i.retencionOTraslado, i.impuesto, i.tipoFactor, TextoTasa(i.tasaOCuota),
                                          QString::number(i.partida)}, true);
  }
}

void frmArticulos::FijaRango(bool activo) {
  for (QWidget* w : {static_cast<QWidget*>(tdbRangoTasaOCuota), updRangoTasaOCuota, static_cast<QWidget*>(lblRangoTasaOCuota)})
    w->setEnabled(activo);
}

void frmArticulos::CambiaTipoImpuesto() {
  VaciaComboSinEventos(*txtTipoFactor);
  // If the box held text, this already runs CambiaTasas through its signal. An empty box emits
  // nothing, so the explicit call below is needed for the rates to follow the new type in that
  // case too.
  txtImpuesto->setEditText(QString());
  CambiaTasas(false);
  // The factors on offer depend on the tax type, so they are filled again from its current text
  // once the rates have been reset.
  AgregaFactoresSinEventos(*sesion_.oConexion, *txtTipoFactor, txtTipoImpuesto->currentText());
}

// Resets the rate list and the range, then fills them from the texts now in the boxes. porFactor
// tells which box changed: the factor (true) or the tax or its type (false), each with its own
// look-up.
void frmArticulos::CambiaTasas(bool porFactor) {
  VaciaComboSinEventos(*txtTasaOCuota);
  // The old limit goes first, so that a value typed for the previous tax cannot survive under the
  // new one. Raising the maximum below leaves the value at 0.
  tdbRangoTasaOCuota->setRange(0, 0);
  tdbRangoTasaOCuota->setValue(0);
  lblRangoTasaOCuota->setText(QStringLiteral("- - -"));
  FijaRango(false);
  const QString tipo = txtTipoImpuesto->currentText();
  const OpcionesTasa o = porFactor ? TasasDeFactor(*sesion_.oConexion, tipo, txtImpuesto->currentText(), txtTipoFactor->currentText())
                                   : TasasDeImpuesto(*sesion_.oConexion, tipo, txtImpuesto->currentText(), txtTipoFactor->currentText());
  tdbRangoTasaOCuota->setMaximum(o.maximoRango.ADouble());
  {
    // The first item added to an empty combo becomes current and would call CambiaTasa. Under the
    // blocker the list ends with nothing chosen, and the range stays disabled as set above.
    const QSignalBlocker b(txtTasaOCuota);
    txtTasaOCuota->addItems(o.items);
    txtTasaOCuota->setCurrentIndex(-1);
    txtTasaOCuota->setEditText(QString());
  }
  // An exempt factor has no rate to choose. Only a change of the factor touches this state; after
  // a change of the tax the box stays enabled or disabled as it was.
  if (porFactor) txtTasaOCuota->setEnabled(txtTipoFactor->currentText() != QLatin1String("Exento"));
}

// The range opens only while the combo shows "Rango". On any other text the label keeps its last
// limits until CambiaTasas puts the dashes back.
void frmArticulos::CambiaTasa() {
  const bool rango = txtTasaOCuota->currentText() == kRango;
  if (rango)
    lblRangoTasaOCuota->setText(QStringLiteral("0.000000 - ") + TextoTasa(Decimal::DeDouble(tdbRangoTasaOCuota->maximum())));
  FijaRango(rango);
}

// The tax type stays, so another tax of the same type can follow at once. The signals of these
// boxes run the cascade again: emptying a factor that was "Exento" goes through CambiaTasas(true)
// and so enables the rate box.
void frmArticulos::LimpiaCamposImpuesto() {
  txtImpuesto->setEditText(QString());
  txtTipoFactor->setEditText(QString());
  txtTasaOCuota->setEditText(QString());
}

// Marks the box, tells the reason and then puts the focus on it, last, so that the user ends on
// the box to correct. The result is always true; the callers here discard it to warn and leave in
// one statement.
bool frmArticulos::Falla(QWidget* control, const QString& texto, const QString& titulo) {
  ColoreaControl(*control, kColorAviso);
  sesion_.mensajes->Muestra(texto, titulo, Icono::Exclamacion);
  control->setFocus();
  return true;
}

void frmArticulos::cmdAgregaImpuesto_Click() {
  const QString tipo = txtTipoImpuesto->currentText();
  if (tipo != QLatin1String("Traslado") && tipo != QLatin1String("Retencion"))
    return void(Falla(txtTipoImpuesto, QStringLiteral("El tipo de Impuesto es requerido.")));
  // A box that passes gets its normal colour back at once, so after a later refusal only the
  // failing one is still marked.
  ColoreaControl(*txtTipoImpuesto, kColorValido);
  if (txtImpuesto->currentText().trimmed().isEmpty()) return void(Falla(txtImpuesto, QStringLiteral("El Impuesto es requerido.")));
  ColoreaControl(*txtImpuesto, kColorValido);
  if (txtTipoFactor->currentText().trimmed().isEmpty())
    return void(Falla(txtTipoFactor, QStringLiteral("El Tipo Factor es requerido.")));
  ColoreaControl(*txtTipoFactor, kColorValido);
  const bool exento = txtTipoFactor->currentText() == QLatin1String("Exento");
  QString tasa = txtTasaOCuota->currentText().trimmed();
  if (!exento && tasa.isEmpty()) return void(Falla(txtTasaOCuota, QStringLiteral("La Tasa O Cuota es requerido.")));
  // From here on tasa holds a figure and not the list's word; the range box gives, for example,
  // "0.106667".
  if (tasa == kRango) tasa = tdbRangoTasaOCuota->text();
  // Only an exempt factor can still be without a rate at this point, as the others were refused
  // above; it is stored as 0.
  if (tasa.isEmpty()) tasa = QStringLiteral("0");
  // A rate is stored as a number: a typed text that is none is refused here.
  if (!Decimal::Analiza(tasa)) return void(Falla(txtTasaOCuota, QStringLiteral("La Tasa O Cuota debe ser un número.")));
  ColoreaControl(*txtTasaOCuota, kColorValido);
  const QStringList valores{tipo, txtImpuesto->currentText(), txtTipoFactor->currentText(), tasa};
  // Mode 0 appends a tax. Otherwise cmdModificaImpuesto_Click has loaded a row into the boxes, and
  // that same row is overwritten, its partida left in place.
  if (modoImpuesto_ == 0) {
    if (renglonesImpuesto_ > 0) MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
    EscribeRenglon(renglonesImpuesto_++, valores, false);
  } else {
    EscribeRenglon(renglonModifica_, valores, false);
  }
  modoImpuesto_ = 0;
  LimpiaCamposImpuesto();
}

void frmArticulos::cmdModificaImpuesto_Click() {
  if (renglonesImpuesto_ == 0) return;
  // currentRow() is -1 when no cell is current; the first row is taken then.
  const int r = std::max(0, MSFGImpuestosArticulo->currentRow());
  auto celda = [&](int c) { return MSFGImpuestosArticulo->item(r, c) ? MSFGImpuestosArticulo->item(r, c)->text() : QString(); };
  // The order matters: type, tax and factor each set off the cascade that empties the rates, so
  // the rate is looked for only after the three are in place, when the list is the one that
  // belongs to them.
  PonTexto(txtTipoImpuesto, celda(kTipo));
  txtImpuesto->setEditText(celda(kImpuesto));
  txtTipoFactor->setEditText(celda(kFactor));
  const QString tasa = celda(kTasa);
  const int i = txtTasaOCuota->findText(tasa);
  if (i >= 0) {
    txtTasaOCuota->setCurrentIndex(i);
  } else if (txtTasaOCuota->findText(kRango) >= 0) {
    // Choosing "Rango" first enables the range box through CambiaTasa. Its maximum must already be
    // set by the cascade, because setValue would cut a larger rate down to it.
    txtTasaOCuota->setCurrentIndex(txtTasaOCuota->findText(kRango));
    tdbRangoTasaOCuota->setValue(tasa.toDouble());
  } else {
    // A stored rate that the list no longer holds is kept as it was.
    txtTasaOCuota->setEditText(tasa);
  }
  // The grid has not changed yet. Row and mode are remembered so that the next click on "Agregar"
  // writes the boxes back to this row instead of adding one.
  renglonModifica_ = r;
  modoImpuesto_ = 2;
}

void frmArticulos::cmdEliminaImpuesto_Click() {
  const int r = std::max(0, MSFGImpuestosArticulo->currentRow());
  const QTableWidgetItem* partida = MSFGImpuestosArticulo->item(r, kPartida);
  // Only a tax that came from the database has a partida, and it is noted for GuardaArticulo to
  // work on at "Aceptar". One added in this session simply leaves the grid.
  if (partida && !partida->text().isEmpty()) partidasEliminadas_.push_back(partida->text().toInt());
  // The last tax must leave a blank row behind, as the next one is written into row 0 without
  // inserting. With one tax the grid goes from one row to two and back to one, now blank, and the
  // count drops from 1 to 0.
  if (renglonesImpuesto_ < 2) {
    MSFGImpuestosArticulo->insertRow(MSFGImpuestosArticulo->rowCount());
    MSFGImpuestosArticulo->removeRow(r);
    sesion_.mensajes->Muestra(QStringLiteral("No existen Impuestos"), QStringLiteral("YOQFAC (validando partidas)"), Icono::Informacion);
  } else {
    MSFGImpuestosArticulo->removeRow(r);
  }
  // The click may also come with no tax at all, and the count must not go below 0.
  if (renglonesImpuesto_ > 0) --renglonesImpuesto_;
  // Also gives up a pending modification: renglonModifica_ could now point to a row that has moved
  // or gone.
  modoImpuesto_ = 0;
  LimpiaCamposImpuesto();
}

Articulo frmArticulos::ArticuloCapturado() const {
  Articulo a;
  a.id = tdbClave->value();
  a.articulo = txtArticulo->text();
  a.descripcion = txtDescripcion->toPlainText();
  a.unidad = cmbUnidad->currentText();
  // A price that cannot be read becomes a default Decimal. When adding or modifying,
  // cmdAceptar_Click has refused such a text before this runs; when deleting, no check was made.
  a.precio = LeeNumero(tdbPrecio->text()).valor.value_or(Decimal());
  // The taxed flag and the IVA percentage sit in hidden controls, but their values still travel
  // with the article.
  a.gravado = ChkGrabado->isChecked() ? 1 : 0;
  a.pGravado = Decimal(tdbPorcentajeIva->value());
  a.descripDescuento = txtDescuento->text();
  a.pDescuento = Decimal(tdbPorcentajeDscto->value());
  a.clavePRODSERV = txtClaveProdServ->text().trimmed();
  a.claveUnidad = txtClaveUnidad->text().trimmed();
  a.objetoImp = ObtenerClaveCombo(*txtObjetoImp);
  // The limit is the count of taxes and not the grid's rowCount(), which would also take in the
  // blank row.
  for (int r = 0; r < renglonesImpuesto_; ++r) {
    auto celda = [&](int c) { return MSFGImpuestosArticulo->item(r, c) ? MSFGImpuestosArticulo->item(r, c)->text() : QString(); };
    // A new tax has no partida cell; its empty text turns into 0, while a stored one keeps its
    // number.
    a.impuestos.push_back({celda(kPartida).toInt(), celda(kTipo), celda(kImpuesto), celda(kFactor), Decimal::De(celda(kTasa))});
  }
  return a;
}

void frmArticulos::cmdAceptar_Click() {
  // Deleting skips all the checks, so an article whose data would no longer pass them can still be
  // removed.
  if (ACTION != 3) {
    Mensajes& m = *sesion_.mensajes;
    // A box holding a character no database stores is named before any look-up.
    if (AvisaCampoNoGuardable(m, *this)) return;
    if (const LecturaNumero precio = LeeNumero(tdbPrecio->text()); !precio.motivo.isEmpty())
      return void(Falla(tdbPrecio, AvisoNumeroRechazado(EtiquetaDeCampo(*tdbPrecio), tdbPrecio->text(), precio.motivo)));
    // Trimming comes first so that a box holding only blanks counts as empty in the required-field
    // check that follows.
    txtClaveProdServ->setText(txtClaveProdServ->text().trimmed());
    txtClaveUnidad->setText(txtClaveUnidad->text().trimmed());
    // ValidaCampoRequerido gives true for a box that fails, and || stops at the first one, so the
    // user is told about one box at a time.
    if (ValidaCampoRequerido(m, *txtDescripcion) || ValidaCampoRequerido(m, *txtClaveProdServ) || ValidaCampoRequerido(m, *txtClaveUnidad)) return;
    // Each box then holds the catalog's own key, whatever the case or the
    // description typed: the article keeps what a line seals.
    Conexion& c = *sesion_.oConexion;
    const struct {
      QLineEdit* caja;
      int catalogo;
      const char* mensaje;
    } claves[] = {{txtClaveProdServ, kCatClaveProdServ, "La Clave Producto/Servicio no es válida."},
                  {txtClaveUnidad, kCatClaveUnidad, "La Clave Unidad no es válida."}};
    for (const auto& k : claves) {
      // An empty key means that the catalog does not know the text. A found key is written back to
      // the box, where ArticuloCapturado reads it; that is why the article is gathered only after
      // this loop.
      const QString clave = ObtenerClaveCatalogo(c, k.caja->text(), k.catalogo);
      if (clave.isEmpty()) return void(Falla(k.caja, QString::fromUtf8(k.mensaje)));
      k.caja->setText(clave);
    }
    if (txtObjetoImp->currentText().isEmpty())
      return void(Falla(txtObjetoImp, QStringLiteral("El campo ObjetoImp es requerido"),
                        QStringLiteral("TRAMELOX (Validando  el campo ObjetoImp)")));
  }
  Articulo a = ArticuloCapturado();
  ResultadoArticulo r;
  try {
    // ACTION is cast straight to ModoEdicion, so the numbers 1, 2 and 3 must keep the same meaning
    // in both.
    r = GuardaArticulo(sesion_, static_cast<ModoEdicion>(ACTION), a, partidasEliminadas_);
  } catch (const ErrorBD& e) {
    // The form stays open with its contents after a database error, so the user can try again.
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo guardar el artículo: ") + e.texto, kTituloAplicacion, Icono::Critico);
    return;
  }
  // A repeated code sends the user back to the code box. Every result other than Guardado leaves
  // the window open.
  if (r == ResultadoArticulo::CodigoRepetido) txtArticulo->setFocus();
  if (r != ResultadoArticulo::Guardado) return;
  // Must come before close(), because closeEvent asks this same guard whether the window may go.
  if (guardia_) guardia_->Marca();
  close();
}
