/*
 * Creates the controls shared by the document capture forms, lays them out in a scrolling header
 * column and runs their common handling. The constructor makes the controls, ConstruyeEncabezado
 * and TerminaColumna place them, ConectaComunes wires them, and showEvent runs Form_Load while
 * cargada_ is unset. A receiver chosen or typed goes to LlenarCampos, which reads the client
 * through almacen_, writes it with EscribeReceptor and remembers the written texts, so that
 * OlvidaClienteAnterior can later take back just the ones the user left untouched. Postal code and
 * country changes meet in BuscaCodigoPostal, which refills the address lists or, for a country
 * abroad, drops the Mexican ones. Captura copies the controls and the members prepared by the
 * validations into one CapturaFactura.
 */
#include "capture/forms/FormaCaptura.h"

#include "shell/forms/CajaRfc.h"
#include "shell/forms/VentanasAlFrente.h"
#include "shell/forms/GuardiaCambios.h"

#include "capture/ClaveCaptura.h"
#include "capture/ReceptorTraslado.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/AlmacenCaptura.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/LimpiezaTexto.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "shell/forms/MIDYOQ.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/Twips.h"
#include "shell/TextosAyuda.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/frmAyuda.h"
#include "platform/ui/EnCurso.h"

namespace {

// A longitud of 0 sets no limit here; several boxes made that way get theirs from the largos table
// near the end of the constructor.
QLineEdit* Caja(QWidget* padre, const char* nombre, int longitud = 0) {
  auto* c = Nuevo<QLineEdit>(padre, nombre);
  if (longitud > 0) c->setMaxLength(longitud);
  return c;
}

// Writes the shown text of a box as code does (its change handling runs).
void Escribe(QWidget* caja, const QString& texto) {
  // qobject_cast gives null for a null pointer or another type, so an unknown control is skipped
  // without error; EscribeCaja relies on this when Control finds no such name. On a combo only the
  // edit text is written, not the index.
  if (auto* l = qobject_cast<QLineEdit*>(caja)) l->setText(texto);
  else if (auto* c = qobject_cast<QComboBox*>(caja)) c->setEditText(texto);
}

// The shown text of a box.
QString TextoDe(const QWidget* caja) {
  // A control that is neither a line edit nor a combo, or a null one, reads as an empty text.
  if (auto* l = qobject_cast<const QLineEdit*>(caja)) return l->text();
  if (auto* c = qobject_cast<const QComboBox*>(caja)) return c->currentText();
  return {};
}

// Empties a combo and fills it with `items`, the first one shown.
void LlenaLista(ComboCaptura* combo, const QStringList& items) {
  // Signals stay on, so the combo's handlers run during the refill. An empty list ends at index -1
  // with a blank box, because items.value(0) returns an empty string when there is no first
  // element.
  combo->clear();
  combo->addItems(items);
  combo->setCurrentIndex(items.isEmpty() ? -1 : 0);
  combo->setEditText(items.value(0));
}

// The colonias of a postal code into their list: the colonia shown stays where
// the list holds it and goes otherwise, never for one nobody chose (the code's
// only colonia is that one).
void LlenaColoniasDelCodigo(ComboCaptura* combo, const QStringList& colonias) {
  // The text must be read before clear(), which empties the box. With the list Centro, Roma,
  // Juárez and "roma" shown, the match ignores case and i becomes 1.
  const QString texto = combo->currentText().trimmed();
  int i = -1;
  for (int n = 0; n < colonias.size() && i < 0 && !texto.isEmpty(); ++n)
    if (colonias[n].compare(texto, Qt::CaseInsensitive) == 0) i = n;
  // A single colonia is taken even when the box showed something else or nothing. With several and
  // no match i stays -1, and colonias.value(-1) then gives the empty text that blanks the box.
  if (i < 0 && colonias.size() == 1) i = 0;
  combo->clear();
  combo->addItems(colonias);
  // Filling an empty QComboBox selects its first item by itself; this call puts the index where
  // the search left it, -1 included.
  combo->setCurrentIndex(i);
  combo->setEditText(colonias.value(i));
}

// Help keys are this prefix plus the control's name in capitals: txtRFC becomes
// FRMFACTURAR_TXTRFC. InstalaAyuda and MuestraAyuda must build them the same way.
const QString kPrefijoAyuda = QStringLiteral("FRMFACTURAR_");

// Controls that ask for help on the mouse only (no focus help).
bool SoloRaton(const QString& nombre) {
  // The names are compared exactly, case included, with the object names given at creation.
  // Renaming one of these controls without changing this list would make it ask for help on focus
  // as well.
  static const QStringList kSolo = {QStringLiteral("frameRFC"), QStringLiteral("MSFGImpuestos"),
                                    QStringLiteral("cmdAgregaCampo"), QStringLiteral("optAgregaPagoUUID"),
                                    QStringLiteral("optBuscaPagoFolio")};
  return kSolo.contains(nombre);
}

}  // namespace

// The store is built on *sesion.oConexion in the initializer list, so the session must already
// hold its connection when a form is created.
FormaCaptura::FormaCaptura(Sesion& sesion, QWidget* padre)
    : QWidget(padre), sesion_(sesion), almacen_(std::make_unique<AlmacenCaptura>(*sesion.oConexion)) {
  setWindowTitle(QStringLiteral("Insertar un documento"));
  OrdenTabulador::SigueLaPantalla(*this);
  // Esc leaves as "Salir" does, asking first when something was typed.
  guardiaSalida_ = GuardiaCambios::ProtegeSalida(*this, sesion.mensajes, [this] { cmdSalir->click(); });
  TabControl = Nuevo<QTabWidget>(this, "TabControl");

  // Header fields.
  cmbDocumento = Combo(this, "cmbDocumento", false);
  // Neither cmbDocumento nor cmbSucursal can be typed in, so their current text is one of their
  // items, or empty while no item is chosen. The store lookups by branch name count on that.
  cmbSucursal = Combo(this, "cmbSucursal", false);
  txtSerie = Combo(this, "txtSerie");
  txtTipoDeComprobante = Combo(this, "txtTipoDeComprobante");
  txtUsoCFDI = Combo(this, "txtUsoCFDI");
  txtRegimenFiscalReceptor = Combo(this, "txtRegimenFiscalReceptor");
  txtExportacion = Combo(this, "txtExportacion");
  txtLugarExpedicion = Caja(this, "txtLugarExpedicion");
  chckDetallado = Nuevo<QCheckBox>(this, "chckDetallado", QStringLiteral("Incluir detalle de impuestos en PDF"));
  txtObservaciones = Caja(this, "txtObservaciones");
  cmdGenerar = Nuevo<QPushButton>(this, "cmdGenerar", QStringLiteral("Generar Documento"));
  cmdPreview = Nuevo<QPushButton>(this, "cmdPreview", QStringLiteral("Vista Previa"));
  // The exit guard set above clicks this button through a lambda that reads the member when it
  // runs, so the button may be created after the guard, but it must exist before the user can
  // leave.
  cmdSalir = Nuevo<QPushButton>(this, "cmdSalir", QStringLiteral("&Salir"));
  cmdAyuda = Nuevo<QPushButton>(this, "cmdAyuda", QStringLiteral("Ayuda"));

  // Receptor.
  txtRFC = Combo(this, "txtRFC");
  txtRFC->setToolTip(QStringLiteral("Escriba y Busque a su Cliente por su RFC"));
  txtNombreCliente = Combo(this, "txtNombreCliente");
  txtNombreCliente->setToolTip(QStringLiteral("Escriba y Busque a su Cliente por su Nombre"));
  cmdBuscar = Nuevo<QPushButton>(this, "cmdBuscar", QStringLiteral("Buscar Cliente"));
  frameRFC = Nuevo<QGroupBox>(this, "frameRFC", QStringLiteral("RFC Genérico"));
  // Radio buttons exclude each other among siblings of the same parent. Having frameRFC as the
  // parent of both keeps them one group, apart from any other radio button a form adds.
  optNacional = Nuevo<QRadioButton>(frameRFC, "optNacional", QStringLiteral("Nacional"));
  optExtranjero = Nuevo<QRadioButton>(frameRFC, "optExtranjero", QStringLiteral("Extranjero"));
  auto* rfcGenerico = new QHBoxLayout(frameRFC);
  rfcGenerico->addWidget(optNacional);
  rfcGenerico->addWidget(optExtranjero);

  lblFrameDatosCliente = Nuevo<QLabel>(this, "lblFrameDatosCliente", QStringLiteral("Datos del Cliente"));
  frameDatosCliente = new PanelPlegable(QStringLiteral("frameDatosCliente"), lblFrameDatosCliente,
                                        QStringLiteral("cmdVerDatosCliente"), false, this);
  QWidget* cli = frameDatosCliente->Cuerpo();
  // A foreign receiver's ZIP takes up to 12 characters (the foreign-trade Receptor's CodigoPostal).
  txtCodigoPostal = Caja(cli, "txtCodigoPostal", 12);
  txtDireccion = Caja(cli, "txtDireccion", 190);
  txtColonia = Combo(cli, "txtColonia");
  txtCiudad = Combo(cli, "txtCiudad");
  txtEstado = Combo(cli, "txtEstado");
  txtDelegacion = Combo(cli, "txtDelegacion");
  txtPais = Combo(cli, "txtPais");
  txtCorreoElectronico = Caja(cli, "txtCorreoElectronico", 400);
  txtNumCtaPag = Caja(cli, "txtNumCtaPag", 100);
  txtNumCtaPag->setToolTip(
      QStringLiteral("Escriba por lo Menos los ultimos 4 Digitos de la Tarjeta de Crédito, Débito, etc"));
  txtResidenciaFiscal = Combo(cli, "txtResidenciaFiscal");
  txtNumIdentificadorReceptor = Caja(cli, "txtNumIdentificadorReceptor");

  // Related CFDIs.
  chkTipoRelacion = Nuevo<QCheckBox>(this, "chkTipoRelacion", QStringLiteral("¿Agregar Documentos Relacionados?"));
  frameRelacionados = new PanelPlegable(QStringLiteral("frameRelacionados"), chkTipoRelacion,
                                        QStringLiteral("cmdVerCompRelacionados"), true, this);
  QWidget* rel = frameRelacionados->Cuerpo();
  lblTipoRelacion = Nuevo<QLabel>(rel, "lblTipoRelacion", QStringLiteral("Tipo Relación:"));
  txtTipoRelacion = Combo(rel, "txtTipoRelacion");
  // The use and the regime narrow each other's list: each takes any key of its catalog.
  const struct {
    // The table copies the pointers as they are now, so it has to come after the last of these
    // five combos, txtTipoRelacion, is created. A catalogo of -1 marks a combo that is handed over
    // with a null connection.
    ComboCaptura* combo;
    const char* nombre;
    int catalogo;
  } claves[] = {{txtTipoDeComprobante, "Tipo Comprobante", -1},
                {txtUsoCFDI, "Uso CFDI", kCatUsoCFDI},
                {txtRegimenFiscalReceptor, "Régimen Fiscal Receptor", kCatRegimenFiscal},
                {txtExportacion, "Exportación", -1},
                {txtTipoRelacion, "Tipo Relación", -1}};
  for (const auto& k : claves)
    TomaClaveDeLista(*k.combo, *sesion.mensajes, QString::fromUtf8(k.nombre), k.catalogo < 0 ? nullptr : sesion.oConexion,
                     k.catalogo);
  frmTipoRel = Nuevo<QGroupBox>(rel, "frmTipoRel", QStringLiteral("Comprobantes Relacionados "));
  const QString enter = QStringLiteral("Presione Enter para agregar el documento.");
  txtSerieRelacionado = Caja(frmTipoRel, "txtSerieRelacionado");
  txtFolioRelacionado = Caja(frmTipoRel, "txtFolioRelacionado");
  txtUUID = Caja(frmTipoRel, "txtUUID", 150);
  for (QLineEdit* c : {txtSerieRelacionado, txtFolioRelacionado, txtUUID}) c->setToolTip(enter);
  cmdBuscaRelacionado = Nuevo<QPushButton>(frmTipoRel, "cmdBuscaRelacionado");
  cmdAgregaRelacionado = Nuevo<QPushButton>(frmTipoRel, "cmdAgregaRelacionado", QStringLiteral("Agregar partida"));
  cmdModificaRelacionado =
      Nuevo<QPushButton>(frmTipoRel, "cmdModificaRelacionado", QStringLiteral("Modificar Partida"));
  cmdEliminaRelacionado = Nuevo<QPushButton>(frmTipoRel, "cmdEliminaRelacionado", QStringLiteral("Eliminar partida"));
  MSFGrelacionados = Nuevo<QTableWidget>(frmTipoRel, "MSFGrelacionados");
  MSFGrelacionados->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFGrelacionados->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFGrelacionados->setMinimumHeight(TwipsAPixeles(1800));
  {
    auto* g = new QGridLayout(frmTipoRel);
    g->addWidget(new QLabel(QStringLiteral("Serie:"), frmTipoRel), 0, 0);
    g->addWidget(txtSerieRelacionado, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Folio:"), frmTipoRel), 0, 2);
    g->addWidget(txtFolioRelacionado, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("UUID:"), frmTipoRel), 1, 0);
    g->addWidget(txtUUID, 1, 1, 1, 3);
    // A UUID typed in is added by its button as well as by Enter.
    g->addWidget(cmdAgregaRelacionado, 1, 4);
    g->addWidget(cmdEliminaRelacionado, 1, 5);
    g->addWidget(MSFGrelacionados, 2, 0, 1, 6);
    // These two stay out of the layout and out of sight, but their handlers are in use: Enter in
    // the series or folio box runs the lookup, and a double click or Enter on the grid starts the
    // edit.
    for (QPushButton* b : {cmdBuscaRelacionado, cmdModificaRelacionado}) b->hide();
    auto* r = new QGridLayout(rel);
    r->setContentsMargins(0, 0, 0, 0);
    r->addWidget(lblTipoRelacion, 0, 0);
    r->addWidget(txtTipoRelacion, 0, 1);
    r->addWidget(frmTipoRel, 1, 0, 1, 2);
  }

  // Typing stops at the stored column's length, or the SAT attribute's where it
  // is shorter (issue place: a postal code; foreign tax id: 40).
  const std::pair<QWidget*, int> largos[] = {
      {txtLugarExpedicion, 5}, {txtObservaciones, 5000},   {txtRFC, 13},      {txtNombreCliente, 200},
      {txtColonia, 200},       {txtCiudad, 200},           {txtEstado, 100},  {txtDelegacion, 100},
      {txtPais, 150},          {txtNumIdentificadorReceptor, 40}, {txtSerieRelacionado, 10}};
  for (const auto& [control, largo] : largos) LimitaLargo(control, largo);

  // General data: built, read and written like any other panel, never in view.
  txtSerieAnterior = Caja(this, "txtSerieAnterior", 10);
  txtFolioAnterior = Caja(this, "txtFolioAnterior");
  txtIngresoPor = Caja(this, "txtIngresoPor", 190);
  txtIngresoPor->setText(QStringLiteral("VENTA"));
  // LimpiaCamposCaptura lowers this tag to "ingresopor" and finds it among the texts it keeps, so
  // the default VENTA survives the clearing between documents.
  txtIngresoPor->setProperty("Tag", QStringLiteral("Ingresopor"));
  txtRegimen = Caja(this, "txtRegimen", 200);
  chkPagare = Nuevo<QCheckBox>(this, "chkPagare", QStringLiteral("Pagaré"));
  chkGarantia = Nuevo<QCheckBox>(this, "chkGarantia", QStringLiteral("Garantía"));
  chkServicio = Nuevo<QCheckBox>(this, "chkServicio", QStringLiteral("Servicio"));
  chkPromocion = Nuevo<QCheckBox>(this, "chkPromocion", QStringLiteral("Promociones"));
  chkCupon = Nuevo<QCheckBox>(this, "chkCupon", QStringLiteral("Cupón"));
  frameDatosGenerales = new PanelPlegable(QStringLiteral("frameDatosGenerales"),
                                          new QLabel(QStringLiteral("Datos Generales"), this),
                                          QStringLiteral("cmdVerDatosGenerales"), false, this);
  {
    auto* g = new QGridLayout(frameDatosGenerales->Cuerpo());
    // f counts rows across both loops: the four labelled boxes take rows 0 to 3 and the five check
    // boxes rows 4 to 8.
    int f = 0;
    for (auto [texto, caja] : {std::pair<const char*, QWidget*>{"Serie Referencia:", txtSerieAnterior},
                               {"Folio Referencia:", txtFolioAnterior},
                               {"Ingreso por:", txtIngresoPor},
                               {"Régimen Fiscal:", txtRegimen}}) {
      g->addWidget(new QLabel(QString::fromUtf8(texto), frameDatosGenerales->Cuerpo()), f, 0);
      caja->setParent(frameDatosGenerales->Cuerpo());
      g->addWidget(caja, f++, 1);
    }
    for (QCheckBox* c : {chkPagare, chkGarantia, chkServicio, chkPromocion, chkCupon}) {
      c->setParent(frameDatosGenerales->Cuerpo());
      g->addWidget(c, f++, 0);
    }
  }
  frameDatosGenerales->hide();

  frameFondoEncabezado = ColumnaDesplazable(this, "frameFondoEncabezado", "ScrollBarEncabezado");
  frameMovilEncabezado = Nuevo<QWidget>(this, "frameMovilEncabezado");

  // Kept as a replaceable function rather than a method: LlenaSeries calls it when a branch has no
  // series, and tests first that it is set.
  abreFoliacion = [this] {
    // Inside the main window's area, as its toolbar opens it (brought forward
    // when already open).
    if (auto* principal = qobject_cast<MIDYOQ*>(sesion_.oPrincipal)) {
      principal->AbreForma(QStringLiteral("frmfoliacion"));
      return;
    }
    // Reached when the session's main window is null or is not a MIDYOQ. The window has no parent,
    // so WA_DeleteOnClose is what frees it.
    auto* f = new frmfoliacion(sesion_, nullptr);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
  };
}

// Defined here because std::unique_ptr needs AlmacenCaptura to be a complete type where it deletes
// it.
FormaCaptura::~FormaCaptura() = default;

// Lays out the ten common fields, then the form's own pairs in the order given, then the client
// and related-document panels. The controls are moved from the form into the new container, so
// this is meant to run once, before TerminaColumna.
void FormaCaptura::ConstruyeEncabezado(QVBoxLayout* columna, const std::vector<std::pair<QString, QWidget*>>& propios) {
  auto* fijos = new QWidget(frameMovilEncabezado);
  auto* g = new QGridLayout(fijos);
  const std::pair<QString, QWidget*> comunes[] = {
      {QStringLiteral("Tipo de Documento"), cmbDocumento},
      {QStringLiteral("Sucursal:"), cmbSucursal},
      {QStringLiteral("Serie:"), txtSerie},
      {QStringLiteral("Tipo Comprobante:"), txtTipoDeComprobante},
      {QStringLiteral("Lugar de Expedición:"), txtLugarExpedicion},
      {QStringLiteral("Cliente:"), txtNombreCliente},
      {QStringLiteral("RFC:"), txtRFC},
      {QStringLiteral("Uso CFDI:"), txtUsoCFDI},
      {QStringLiteral("Rég Fiscal Receptor:"), txtRegimenFiscalReceptor},
      {QStringLiteral("Exportación:"), txtExportacion},
  };
  int i = 0;
  auto pon = [&](const QString& etiqueta, QWidget* w) {
    // Two fields share a row, each taking a label column and a box column. Field 3 falls on row 1
    // with its label in column 2 and its box in column 3.
    const int fila = i / 2, col = (i % 2) * 2;
    g->addWidget(new QLabel(etiqueta, fijos), fila, col);
    w->setParent(fijos);
    g->addWidget(w, fila, col + 1);
    ++i;
  };
  for (const auto& [e, w] : comunes) pon(e, w);
  for (const auto& [e, w] : propios) pon(e, w);
  // Rounds up to the first free row. Ten common fields fill rows 0 to 4; with three of the form's
  // own, i is 13 and this gives row 7, below the half-filled row 6.
  const int fila = (i + 1) / 2;
  cmdBuscar->setParent(fijos);
  frameRFC->setParent(fijos);
  chckDetallado->setParent(fijos);
  g->addWidget(cmdBuscar, fila, 0, 1, 1);
  g->addWidget(frameRFC, fila, 1, 1, 1);
  g->addWidget(chckDetallado, fila, 2, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Observaciones:"), fijos), fila + 1, 0);
  txtObservaciones->setParent(fijos);
  g->addWidget(txtObservaciones, fila + 1, 1, 1, 3);
  // Both columns of boxes share the room the labels leave.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  columna->addWidget(fijos);

  auto* c = new QGridLayout(frameDatosCliente->Cuerpo());
  c->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, QWidget*> cliente[] = {
      {"Código Postal:", txtCodigoPostal}, {"Dirección:", txtDireccion},
      {"Colonia:", txtColonia},            {"Ciudad:", txtCiudad},
      {"Estado:", txtEstado},              {"Delegación:", txtDelegacion},
      {"País:", txtPais},                  {"Correo Electrónico:", txtCorreoElectronico},
      {"Num. Cta.", txtNumCtaPag},         {"Residencia Fiscal:", txtResidenciaFiscal},
      {"Num. Reg. Id. Trib.:", txtNumIdentificadorReceptor}};
  int k = 0;
  for (const auto& [e, w] : cliente) {
    c->addWidget(new QLabel(QString::fromUtf8(e), frameDatosCliente->Cuerpo()), k / 2, (k % 2) * 2);
    c->addWidget(w, k / 2, (k % 2) * 2 + 1);
    ++k;
  }
  // A form without a term box returns null here and the row is simply not built. The eleven fields
  // above leave k at 11, so the term goes to row 5, column 2, beside the foreign tax id.
  if (QLineEdit* plazo = CajaPlazo()) {
    plazo->setParent(frameDatosCliente->Cuerpo());
    auto* fila = new QHBoxLayout;
    fila->addWidget(plazo);
    fila->addWidget(new QLabel(QStringLiteral("(Dias)"), frameDatosCliente->Cuerpo()));
    c->addWidget(new QLabel(QStringLiteral("Plazo:"), frameDatosCliente->Cuerpo()), k / 2, (k % 2) * 2);
    c->addLayout(fila, k / 2, (k % 2) * 2 + 1);
  }
  columna->addWidget(frameDatosCliente);
  columna->addWidget(frameRelacionados);
}

void FormaCaptura::TamanoInicial(int anchoTwips, int altoTwips) {
  // Only the width is enlarged by a third: 600 pixels become 800. The product is taken before the
  // division, since 4 / 3 on its own would be 1 in integer arithmetic.
  resize(TwipsAPixeles(anchoTwips) * 4 / 3, TwipsAPixeles(altoTwips));
}

void FormaCaptura::TerminaColumna(QVBoxLayout* columna) {
  // The stretch takes the spare height below the last block, so the header stays packed at the top
  // of a tall window.
  columna->addStretch();
  // Until now frameMovilEncabezado was a plain child of the form. It is handed over once its
  // column is filled, and from then on the scroll area owns it and sizes it, being set to resize
  // its widget.
  frameFondoEncabezado->setWidget(frameMovilEncabezado);
  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdAyuda);
  botones->addStretch();
  for (QPushButton* b : {cmdPreview, cmdGenerar, cmdSalir}) botones->addWidget(b);
  // This becomes the form's one top-level layout. Qt accepts a single layout per widget, so
  // calling this method twice would leave the second one without effect.
  auto* forma = new QVBoxLayout(this);
  forma->addWidget(TabControl);
  forma->addLayout(botones);
}

// Wires the controls every capture form shares. Call it once per form: the lambdas connected here
// cannot be recognised as duplicates, so a second call would run each handler twice for one event.
void FormaCaptura::ConectaComunes() {
  // Receptor.
  Conecta(txtRFC, &ComboCaptura::cambio, [this] {
    // The clearing goes first. A text of blanks is emptied by BorrarAutoCompletar, and
    // AutoCompletar then sees an empty box and writes nothing back; in the other order the blanks
    // could be completed to some item.
    BorrarAutoCompletar(txtRFC);
    AutoCompletar(txtRFC);
  });
  Conecta(txtNombreCliente, &ComboCaptura::cambio, [this] {
    BorrarAutoCompletar(txtNombreCliente);
    AutoCompletar(txtNombreCliente);
  });
  Conecta(txtRFC, &ComboCaptura::clic, [this] {
    if (!txtRFC->currentText().trimmed().isEmpty()) LlenarCampos(false);
  });
  Conecta(txtNombreCliente, &ComboCaptura::clic, [this] {
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) LlenarCampos(true);
  });
  Conecta(txtRFC, &ComboCaptura::perdioFoco, [this] {
    if (txtRFC->currentText().trimmed().isEmpty()) return;
    LlenarCampos(false);
    // Read again after LlenarCampos, which may have replaced the typed text with the RFC stored
    // for the client.
    const QString rfc = txtRFC->currentText();
    if (rfc != kRFCGenericoNacional && rfc != kRFCGenericoExtranjero) {
      // Both options off: an exclusive group keeps one on, so lift it meanwhile.
      const bool exclusivo = optNacional->autoExclusive();
      // setChecked(false) on the checked button of an exclusive group has no effect, which is why
      // the flag is lifted on both and put back afterwards. These calls emit toggled but not
      // clicked, so EligeRfcGenerico does not run.
      optNacional->setAutoExclusive(false);
      optExtranjero->setAutoExclusive(false);
      optNacional->setChecked(false);
      optExtranjero->setChecked(false);
      optNacional->setAutoExclusive(exclusivo);
      optExtranjero->setAutoExclusive(exclusivo);
    }
  });
  Conecta(txtNombreCliente, &ComboCaptura::perdioFoco, [this] {
    if (!txtNombreCliente->currentText().trimmed().isEmpty()) LlenarCampos(true);
  });
  for (ComboCaptura* c : {txtRFC, txtNombreCliente}) {
    // FiltraEvento compares key presses with the line edit and focus changes with the combo
    // itself, so the filter goes on both objects.
    c->lineEdit()->installEventFilter(this);
    c->installEventFilter(this);
  }
  Conecta(optNacional, &QRadioButton::clicked, [this] { EligeRfcGenerico(kRFCGenericoNacional); });
  Conecta(optExtranjero, &QRadioButton::clicked, [this] { EligeRfcGenerico(kRFCGenericoExtranjero); });
  Conecta(cmdBuscar, &QPushButton::clicked, &FormaCaptura::cmdBuscar_Click);

  // Postal code: every change looks it up; leaving the box looks it up again
  // only when the code differs from the last one looked up, so that a colonia or
  // locality picked since is kept.
  Conecta(txtCodigoPostal, &QLineEdit::textChanged, [this] {
    ultimoCP_ = txtCodigoPostal->text();
    BuscaCodigoPostal();
  });
  txtCodigoPostal->installEventFilter(this);
  txtFolioRelacionado->installEventFilter(this);
  txtNumCtaPag->installEventFilter(this);
  // A country abroad chosen after the postal code, or Mexico chosen again after
  // one, looks the code up again for that country once the text names one of the
  // catalog's countries; a Mexican address loaded with its client is kept.
  Conecta(txtPais, &QComboBox::currentTextChanged, [this] {
    // ultimoPais_ is the country of the last lookup. From empty to MEX nothing is looked up, from
    // MEX to USA it is, and from USA back to MEX it is again. A half-typed name gives an empty key
    // and waits. With no postal code BuscaCodigoPostal returns before recording the country, so
    // the comparison still holds the earlier one.
    const QString pais = ModComplementoCE::ClavePaisReceptor(sesion_, txtPais->currentText());
    if (pais.isEmpty() || pais == ultimoPais_) return;
    const auto extranjero = [](const QString& clave) { return !clave.isEmpty() && clave != QLatin1String("MEX"); };
    if (extranjero(pais) || extranjero(ultimoPais_)) BuscaCodigoPostal();
  });

  // Related CFDIs.
  Conecta(chkTipoRelacion, &QCheckBox::clicked, [this] {
    MuestraRelacionados(chkTipoRelacion->isChecked());
    if (frameRelacionados->Plegado()) MuestraAyuda(QStringLiteral("frameRelacionados"));
  });
  Conecta(cmdBuscaRelacionado, &QPushButton::clicked, &FormaCaptura::cmdBuscaRelacionado_Click);
  Conecta(cmdAgregaRelacionado, &QPushButton::clicked, &FormaCaptura::cmdAgregaRelacionado_Click);
  Conecta(cmdModificaRelacionado, &QPushButton::clicked, &FormaCaptura::cmdModificaRelacionado_Click);
  Conecta(cmdEliminaRelacionado, &QPushButton::clicked, &FormaCaptura::cmdEliminaRelacionado_Click);
  Conecta(txtSerieRelacionado, &QLineEdit::returnPressed, &FormaCaptura::cmdBuscaRelacionado_Click);
  Conecta(txtFolioRelacionado, &QLineEdit::returnPressed, &FormaCaptura::cmdBuscaRelacionado_Click);
  Conecta(txtUUID, &QLineEdit::returnPressed, &FormaCaptura::cmdAgregaRelacionado_Click);
  Conecta(MSFGrelacionados, &QTableWidget::cellDoubleClicked, &FormaCaptura::cmdModificaRelacionado_Click);
  MSFGrelacionados->installEventFilter(this);

  // Header.
  connect(chckDetallado, &QCheckBox::toggled, this, [this](bool m) { bDetalleImpuestosPDF = m ? 1 : 0; });
  const std::pair<QCheckBox*, QString LeyendasDocumento::*> opciones[] = {
      {chkPagare, &LeyendasDocumento::sTextoPagare},
      {chkGarantia, &LeyendasDocumento::sTextoGarantia},
      {chkServicio, &LeyendasDocumento::sTextoServicio},
      {chkPromocion, &LeyendasDocumento::sTextoPromocion},
      {chkCupon, &LeyendasDocumento::sTextoCupon}};
  for (const auto& [caja, campo] : opciones)
    connect(caja, &QCheckBox::toggled, this, [this, campo = campo](bool marcada) {
      // Captura reads leyendas, so an unticked option sends an empty text. Unticking saves the
      // current text first, including one changed after loading, and ticking again brings that
      // same text back.
      if (marcada) {
        leyendas.*campo = leyendasGuardadas.*campo;
      } else {
        leyendasGuardadas.*campo = leyendas.*campo;
        leyendas.*campo = QString();
      }
    });

  // Panels, help and key filters.
  Conecta(frameDatosCliente, &PanelPlegable::clicPlegado, [this] { MuestraAyuda(QStringLiteral("frameDatosCliente")); });
  Conecta(frameRelacionados, &PanelPlegable::clicPlegado, [this] { MuestraAyuda(QStringLiteral("frameRelacionados")); });
  Conecta(cmdAyuda, &QPushButton::clicked, [this] {
    if (!sesion_.ayuda) return;
    if (sesion_.ayuda->bAyudaActiva()) sesion_.ayuda->OcultarAyuda();
    else sesion_.ayuda->MostrarAyuda(*this);
  });
  for (QWidget* w : std::initializer_list<QWidget*>{txtDireccion, txtColonia, txtCiudad, txtDelegacion, txtEstado,
                                                   txtPais, txtSerieAnterior, txtRegimen, txtNumCtaPag})
    FiltraTeclas(w, FiltraCaracteres, true);
  FiltraTeclas(txtFolioAnterior, FiltraNumeros, false);
  FiltraTeclas(txtIngresoPor, nullptr, true);
  FiltraTeclas(txtRFC, FiltraCaracteresRFC, true);
  CajaRfc(*txtRFC);  // pasted as typed: capitals, no blanks around, never cut
  FiltraTeclas(txtNombreCliente, FiltraCaracteres, true);
}

// Marks each named control that has a help text with a ClaveAyuda property, which FiltraEvento
// later looks for. It sees only the children that exist at the time of the call, so it must follow
// the creation of the form's controls. Installing the filter again on a control that already has
// it does not make events arrive twice.
void FormaCaptura::InstalaAyuda() {
  setMouseTracking(true);
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) {
    const QString nombre = w->objectName();
    if (nombre.isEmpty()) continue;
    const QString clave = kPrefijoAyuda + nombre.toUpper();
    // The two names listed apart get their key even when TextoAyuda has no text for it.
    if (TextoAyuda(clave) || nombre == QLatin1String("MSFGImpuestos") || nombre == QLatin1String("cmdVerPagoImpuestos")) {
      w->setProperty("ClaveAyuda", clave);
      w->installEventFilter(this);
    }
  }
}

// Does nothing in a session without a help window, so callers need no test of their own.
void FormaCaptura::MuestraAyuda(const QString& control) {
  if (sesion_.ayuda) sesion_.ayuda->MuestraAyudaControl(kPrefijoAyuda + control.toUpper());
}

// Runs a handler and turns a database error into a message. What f did before the error stays done
// and the rest of it is skipped; exceptions of other types pass through.
void FormaCaptura::Protegido(const std::function<void()>& f) {
  try {
    f();
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo leer o guardar en la base de datos: ") + e.texto,
                              sesion_.sNombreProyecto, Icono::Critico);
  }
}

bool FormaCaptura::eventFilter(QObject* objeto, QEvent* evento) {
  // Starts as false and stays so if FiltraEvento fails with a database error, so the event still
  // reaches its control instead of being lost.
  bool consumido = false;
  Protegido([&] { consumido = FiltraEvento(objeto, evento); });
  return consumido;
}

// Handles in turn help, the refresh of the client lists, the fields checked on leaving, and the
// keys. It returns true just for Enter in the two receiver boxes and in the related grid;
// everything else goes on to the control.
bool FormaCaptura::FiltraEvento(QObject* objeto, QEvent* evento) {
  auto* w = qobject_cast<QWidget*>(objeto);
  const QEvent::Type tipo = evento->type();
  if (w == this) {
    if (tipo == QEvent::Enter) MuestraAyuda(QStringLiteral("FORM"));
    return false;
  }
  // Help: focus, and the mouse over buttons, grids and the generic-RFC frame.
  if (w && w->property("ClaveAyuda").isValid()) {
    // Check boxes and radio buttons are QAbstractButton too, so they ask for help under the mouse.
    // Text boxes and combos do it on focus alone, which keeps the help from changing as the
    // pointer crosses the form.
    const bool raton = qobject_cast<QAbstractButton*>(w) || qobject_cast<QTableWidget*>(w) || qobject_cast<QGroupBox*>(w);
    if ((tipo == QEvent::FocusIn && !SoloRaton(w->objectName())) || (tipo == QEvent::Enter && raton))
      MuestraAyuda(w->objectName());
  }
  // Clients stored since the lists were filled (from the client list, or on
  // another workstation) are offered as soon as the user turns to them.
  if (tipo == QEvent::FocusIn && (w == txtRFC || w == txtNombreCliente) &&
      static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason)
    RefrescaClientes();
  // A focus loss with the popup reason is the box opening its own list or menu, not the user
  // leaving it, so none of the checks below run for it.
  if (tipo == QEvent::FocusOut && static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) {
    // Tab out of the related folio brings its UUID, as Enter does; "Agregar
    // partida" (or Enter in the UUID box) then adds it.
    const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
    // Leaving with the mouse looks nothing up. While a row is being edited the lookup is skipped
    // as well, because BuscaUUIDRelacionado empties the UUID box and ends the edit.
    if (w == txtFolioRelacionado && (razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason) &&
        !bModificaRelacionado && !txtFolioRelacionado->text().trimmed().isEmpty())
      BuscaUUIDRelacionado(false);
    if (w == txtCodigoPostal && txtCodigoPostal->text() != ultimoCP_) {
      ultimoCP_ = txtCodigoPostal->text();
      BuscaCodigoPostal();
    }
    if (w == txtNumCtaPag) {
      const auto n = txtNumCtaPag->text().trimmed().size();
      // An empty account number is accepted. Lengths 1 to 3 warn, colour the box and bring the
      // focus back to it; length 0, or 4 and more, restores the valid colour.
      if (n >= 1 && n <= 3) {
        sesion_.mensajes->Muestra(QStringLiteral("En el NumDeCuenta La longitud mínima para este campo es de 4 dígitos"),
                                  TituloCuenta(), Icono::Informacion);
        ColoreaControl(*txtNumCtaPag, kColorAviso);
        txtNumCtaPag->setFocus();
      } else {
        ColoreaControl(*txtNumCtaPag, kColorValido);
      }
    }
  }
  if (tipo == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    for (ComboCaptura* c : {txtRFC, txtNombreCliente}) {
      if (objeto != c->lineEdit()) continue;
      // Tells the next AutoCompletar to leave the text alone. With "AC" completed to "ACME SA",
      // Backspace removes the selected tail and leaves "AC", which would otherwise be completed
      // again at once, so the user could never shorten it.
      if ((tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete) && !c->currentText().isEmpty()) bTeclaBorrado = true;
      if (enter) {
        c->hidePopup();
        if (!c->currentText().trimmed().isEmpty()) LlenarCampos(c == txtNombreCliente);
        // Consumed here, so Enter only loads the client and does not go on to the line edit's own
        // handling.
        return true;
      }
    }
    if (objeto == MSFGrelacionados && enter) {
      cmdModificaRelacionado_Click();
      return true;
    }
  }
  return false;
}

// ---- Lists ----

void FormaCaptura::CargaSucursalesYClientes(std::function<void()> trasSucursal) {
  // Branches come before clients: with no branch the method stops early and leaves both client
  // lists empty. With one, the first branch is chosen and shown, trasSucursal runs, and the
  // clients are loaded last.
  const std::vector<SucursalCaptura> sucursales = almacen_->Sucursales();
  QStringList nombres;
  for (const auto& s : sucursales) nombres << s.sucursal;
  LlenaSinElegir(*cmbSucursal, nombres);
  {
    // Without the blockers, emptying the boxes would raise cambio, and BorrarAutoCompletar would
    // clear the whole receiver while the form is still loading.
    const QSignalBlocker b1(txtNombreCliente), b2(txtRFC);
    txtNombreCliente->clear();
    txtRFC->clear();
  }
  if (cmbSucursal->count() == 0) return;
  cmbSucursal->setCurrentIndex(0);  // runs the branch's click handling
  MuestraSucursal();
  if (trasSucursal) trasSucursal();
  txtNombreCliente->setEditText(QString());
  txtRFC->setEditText(QString());
  // Both queries finish before either combo is filled, so a database error cannot leave one list
  // loaded and the other empty.
  const std::pair<ComboCaptura*, std::vector<ItemCliente>> listas[] = {{txtRFC, almacen_->ClientesPorRFC()},
                                                                          {txtNombreCliente, almacen_->ClientesPorNombre()}};
  for (const auto& [combo, items] : listas) {
    const QSignalBlocker b(combo);
    for (const ItemCliente& c : items) combo->addItem(c.texto, c.id);
    combo->setCurrentIndex(-1);
    // The index changed with signals blocked, so indiceAnterior_ may be stale. If it differed from
    // the current index, the combo would take the next typed letter for part of an item choice and
    // raise no cambio, and neither completion nor clearing would run.
    combo->Sincroniza();
  }
}

// Runs each time the user enters a receiver box, so it first compares the texts and ids, in order,
// with the stored clients and rebuilds only a list that differs.
void FormaCaptura::RefrescaClientes() {
  const std::pair<ComboCaptura*, std::vector<ItemCliente>> listas[] = {{txtRFC, almacen_->ClientesPorRFC()},
                                                                          {txtNombreCliente, almacen_->ClientesPorNombre()}};
  for (const auto& [combo, items] : listas) {
    bool igual = int(items.size()) == combo->count();
    for (int i = 0; igual && i < combo->count(); ++i)
      igual = combo->itemText(i) == items[size_t(i)].texto && combo->itemData(i) == QVariant(items[size_t(i)].id);
    if (igual) continue;
    // The list changes under what the box shows, which stays as it is.
    const QSignalBlocker b(combo);
    const QString texto = combo->currentText();
    // Remembers the item by its client id, because its row can move: a client added ahead of row 3
    // pushes it to row 4. An invalid QVariant stands for no item.
    const QVariant elegido = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
    combo->clear();
    for (const ItemCliente& c : items) combo->addItem(c.texto, c.id);
    combo->setCurrentIndex(elegido.isValid() ? combo->findData(elegido) : -1);
    // setCurrentIndex writes the item's text into the box, so the text the user had there is put
    // back after it, not before.
    combo->setEditText(texto);
    combo->Sincroniza();
  }
}

// Copies the branch's regime, postal code and tax rate to the form. A branch the store does not
// find leaves them as they were, and a form without a rate box skips that step.
void FormaCaptura::MuestraSucursal() {
  const auto s = almacen_->Sucursal(cmbSucursal->currentText());
  if (!s) return;
  txtRegimen->setText(RegimenSucursal(s->regimen));
  txtLugarExpedicion->setText(s->cp);
  if (CajaNumero* iva = CajaIva()) iva->setValor(s->iva);
}

void FormaCaptura::CargaOpciones() {
  // Emptied before the company is read, so that without a company record no legend of an earlier
  // load remains.
  leyendas = {};
  leyendasGuardadas = {};
  const auto e = almacen_->Empresa();
  if (!e) return;
  const std::tuple<QCheckBox*, const EmpresaCaptura::Opcion*, QString LeyendasDocumento::*> opciones[] = {
      {chkPagare, &e->pagare, &LeyendasDocumento::sTextoPagare},
      {chkServicio, &e->servicio, &LeyendasDocumento::sTextoServicio},
      {chkGarantia, &e->garantia, &LeyendasDocumento::sTextoGarantia},
      {chkPromocion, &e->promociones, &LeyendasDocumento::sTextoPromocion},
      {chkCupon, &e->cupones, &LeyendasDocumento::sTextoCupon}};
  for (const auto& [caja, opcion, campo] : opciones) {
    if (opcion->activa) {
      leyendas.*campo = opcion->texto;
      // Both copies are filled before the box is ticked. If the tick changes the box, its toggled
      // handler copies leyendasGuardadas into leyendas, which would blank the text if the saved
      // one were still empty; if the box was already ticked no handler runs, so leyendas has to be
      // set directly too.
      leyendasGuardadas.*campo = opcion->texto;
      caja->setEnabled(true);
      caja->setChecked(true);
    } else {
      caja->setEnabled(false);
    }
  }
}

void FormaCaptura::LlenaSeries(const QString& documento) {
  txtSerie->setEditText(QString());
  const QStringList series = almacen_->Series(cmbSucursal->currentText(), sTipoDocumentoSerie);
  // The old list goes before the new one is known to exist, so a branch without series never keeps
  // offering those of the previous branch.
  LlenaSinElegir(*txtSerie, {});
  if (series.isEmpty()) {
    // Said once for a branch and kind: the form's load and the first choice of
    // its kind both fill the list.
    const QString sinSerie = cmbSucursal->currentText() + QLatin1Char('|') + sTipoDocumentoSerie;
    // Skips both the message and the opening of the series window when this branch and kind were
    // the last ones warned about.
    if (sinSerie == sinSerieAvisada_) return;
    sinSerieAvisada_ = sinSerie;
    sesion_.mensajes->Muestra(QStringLiteral("La Sucursal no cuenta con Serie para ese Tipo de Documento ") + documento +
                                  QStringLiteral(", Ingrese una Serie en Sellos Digitales"),
                              sesion_.sNombreProyecto, Icono::Ninguno);
    if (abreFoliacion) abreFoliacion();
    return;
  }
  // Once a branch and kind do have series the warning is armed again, so going back to one without
  // them is told anew.
  sinSerieAvisada_.clear();
  QStringList items;
  // A blank series is listed as a single space, so it is an item with a text that can be chosen
  // and seen as not empty.
  for (const QString& s : series) items << (s.trimmed().isEmpty() ? QStringLiteral(" ") : s);
  LlenaSinElegir(*txtSerie, items);
  // The filling was silent and left the index at -1; this change to 0 is the one that raises clic
  // for whoever follows the series.
  txtSerie->setCurrentIndex(0);
}

// An unknown document kind, or one without a header table, leaves both table names as they were,
// so they always change as a pair.
void FormaCaptura::TraeTablas() {
  const TipoDocumentoCaptura* t = BuscaTipoDocumento(cmbDocumento->currentText());
  if (!t || QString::fromLatin1(t->encabezado).isEmpty()) return;
  tablaEncabezado = QString::fromLatin1(t->encabezado);
  tablaDetalle = QString::fromLatin1(t->detalle);
}

// Returns true when the document cannot go on and false when it is valid. sSerieDocumento is
// emptied first and set only on success, so after a failure Captura carries no series from an
// earlier document.
bool FormaCaptura::ValidaCampoDocumento() {
  sSerieDocumento.clear();
  if (cmbDocumento->currentText().isEmpty()) {
    ValidaCampoRequerido(*sesion_.mensajes, *cmbDocumento);
    return true;
  }
  const auto serie = almacen_->SerieRegistrada(cmbSucursal->currentText(), sTipoDocumentoSerie, txtSerie->currentText());
  // No registered row fails without a message; a row whose series is blank is told to the user
  // below.
  if (!serie) return true;
  if (serie->trimmed().isEmpty()) {
    const TipoDocumentoCaptura* t = BuscaTipoDocumento(cmbDocumento->currentText());
    sesion_.mensajes->Muestra(QStringLiteral("No ha ingresado la Serie en Formato de Impresion para ") +
                                  (t ? QString::fromUtf8(t->tipoSerie) : sTipoDocumentoSerie) +
                                  QStringLiteral(" en los Sellos Digitales."),
                              sesion_.sNombreProyecto, Icono::Exclamacion);
    return true;
  }
  sSerieDocumento = serie->trimmed();
  return false;
}

// ---- Receptor ----

void FormaCaptura::AutoCompletar(ComboCaptura* caja) {
  // Set while a text is being written by code: the setEditText below raises cambio, which leads
  // back here, and without this test the completion would start over inside itself.
  if (completando_) return;
  const QString texto = caja->currentText();
  // The deletion mark serves for one change only: it is dropped here whether or not there was
  // anything to complete.
  if (texto.isEmpty() || bTeclaBorrado) {
    bTeclaBorrado = false;
    return;
  }
  for (int i = 0; i < caja->count(); ++i) {
    const QString item = caja->itemText(i);
    if (!item.startsWith(texto, Qt::CaseInsensitive)) continue;
    QLineEdit* l = caja->lineEdit();
    // Taken before the text is replaced, since writing a line edit's text moves its cursor to the
    // end.
    const int inicio = l->cursorPosition();
    {
      const EnCurso completando(&completando_);
      caja->setEditText(item);
    }
    // The negative length selects backwards, leaving the cursor where the user was typing. With
    // "AC" typed and the item "ACME SA", size 7 and inicio 2 give setSelection(7, -5): "ME SA" is
    // selected and the next key replaces it.
    l->setSelection(int(item.size()), inicio - int(item.size()));
    return;
  }
}

// Acts only when the watched box is blank, and then empties the whole receiver. Emptying the other
// receiver box raises its own cambio and enters here again; that ends because writing an empty
// text over an empty one signals no change.
void FormaCaptura::BorrarAutoCompletar(ComboCaptura* vigilada) {
  if (!vigilada->currentText().trimmed().isEmpty()) return;
  for (QWidget* c : std::initializer_list<QWidget*>{txtRFC, txtNombreCliente, txtDireccion, txtColonia, txtCiudad,
                                                   txtEstado, txtDelegacion, txtPais, txtCodigoPostal})
    Escribe(c, QString());
  if (QLineEdit* plazo = CajaPlazo(); plazo && !plazo->text().isEmpty()) plazo->setText(QStringLiteral("0"));
  txtCorreoElectronico->clear();
  txtNumCtaPag->clear();
  // No receiver: its regime, residence and tax id go with it too.
  OlvidaClienteAnterior();
}

void FormaCaptura::LlenarCampos(bool porNombre) {
  // A document that fixes its own receiver must not have it replaced, whichever event led here.
  if (ReceptorFijo()) return;
  ComboCaptura* caja = porNombre ? txtNombreCliente : txtRFC;
  const int indice = caja->IndiceElegido();
  // The id counts only while the chosen item stands. Once the text was typed over, IndiceElegido()
  // is -1, the id passed is 0 and the search goes by the text.
  const qint64 id = indice >= 0 ? caja->itemData(indice).toLongLong() : 0;
  const std::vector<ClienteCaptura> clientes = almacen_->BuscaClientes(porNombre, caja->currentText().trimmed(), id);
  if (clientes.empty()) {
    // A name of no client changes nothing; an RFC of none is another receiver.
    if (porNombre) return;
    OlvidaClienteAnterior();
    AplicaRfcGenerico();
    return;
  }
  for (const ClienteCaptura& c : clientes) EscribeReceptor(c);
  AplicaRfcGenerico();
  escritoDelCliente_.clear();
  // The texts are remembered after AplicaRfcGenerico, so they are the ones finally shown. Taken
  // earlier, a postal code or regime adjusted there would look like the user's own edit, and
  // OlvidaClienteAnterior would leave it behind for the next receiver.
  RecuerdaEscrito(CajasDelCliente());
}

void FormaCaptura::EligeRfcGenerico(const QString& rfc) {
  // The RFC is written first because OlvidaClienteAnterior compares the box with the RFC of the
  // remembered client; with the old RFC still shown it would return without emptying anything.
  txtRFC->setEditText(rfc);
  OlvidaClienteAnterior();
  AplicaRfcGenerico();
}

void FormaCaptura::AplicaRfcGenerico() {
  const QString rfc = txtRFC->currentText().trimmed();
  if (rfc != kRFCGenericoNacional && rfc != kRFCGenericoExtranjero) return;
  std::vector<QWidget*> escritas;
  // A regime that already is 616 is neither rewritten nor added to escritas by this step, so it is
  // remembered only if the client's own load wrote it.
  if (ObtenerClaveTexto(txtRegimenFiscalReceptor->currentText()) != QLatin1String("616")) {
    LlenaRegimenDelCliente(QStringLiteral("616"));
    escritas.push_back(txtRegimenFiscalReceptor);
  }
  // A foreign receiver's postal code box holds its ZIP abroad (the foreign-trade
  // address); the CFDI carries the place of issue for it all the same.
  const QString lugar = txtLugarExpedicion->text().trimmed();
  if (rfc == kRFCGenericoNacional && !lugar.isEmpty() && txtCodigoPostal->text() != lugar) {
    // The address texts stay as they were: only the postal code changes.
    const std::vector<ComboCaptura*> domicilio = {txtEstado, txtDelegacion, txtCiudad, txtColonia};
    QStringList textos;
    for (ComboCaptura* c : domicilio) textos << c->currentText();
    // This fires the postal code lookup, which refills the four address combos and their texts.
    // That is why their texts were saved above and are put back just below.
    txtCodigoPostal->setText(lugar);
    for (size_t i = 0; i < domicilio.size(); ++i)
      if (domicilio[i]->currentText() != textos[int(i)]) domicilio[i]->setEditText(textos[int(i)]);
    escritas.push_back(txtCodigoPostal);
  }
  UsoDeRfcGenerico();
  if (!escritas.empty()) RecuerdaEscrito(escritas);
}

// The boxes whose contents belong to a client. The RFC is left out on purpose: it is what tells
// one client from the next. A box added here is emptied with the client through
// OlvidaClienteAnterior, so it must be a kind that method handles.
std::vector<QWidget*> FormaCaptura::CajasDelCliente() const {
  std::vector<QWidget*> cajas = {txtNombreCliente, txtCodigoPostal,       txtDireccion,         txtColonia,
                                 txtCiudad,        txtEstado,             txtDelegacion,        txtPais,
                                 txtCorreoElectronico, txtNumCtaPag,      txtRegimenFiscalReceptor,
                                 txtResidenciaFiscal,  txtNumIdentificadorReceptor};
  if (QLineEdit* plazo = CajaPlazo()) cajas.push_back(plazo);
  return cajas;
}

// Adds to what is remembered or replaces it, without dropping the other boxes; AplicaRfcGenerico
// can so record the one or two it changed. A full reload empties the record beforehand.
void FormaCaptura::RecuerdaEscrito(const std::vector<QWidget*>& cajas) {
  rfcDelCliente_ = txtRFC->currentText().trimmed();
  for (QWidget* caja : cajas) escritoDelCliente_.insert(caja, TextoDe(caja));
}

void FormaCaptura::OlvidaClienteAnterior() {
  // The same RFC means the same client, so leaving the RFC box again without changing it empties
  // nothing.
  if (escritoDelCliente_.isEmpty() || txtRFC->currentText().trimmed() == rfcDelCliente_) return;
  // The record is emptied before any box is touched. Clearing boxes runs their handlers, and one
  // that leads back here finds nothing to forget and returns.
  const QHash<QWidget*, QString> escrito = std::exchange(escritoDelCliente_, {});
  // The untouched boxes are listed before the first is emptied, since emptying one can change
  // another through its handlers. If the client wrote the street and colonia and the user retyped
  // the colonia, the street is taken back and the colonia stays.
  std::vector<QWidget*> intactas;
  for (QWidget* caja : CajasDelCliente())
    if (const auto i = escrito.find(caja); i != escrito.end() && TextoDe(caja) == *i && !i->isEmpty())
      intactas.push_back(caja);
  for (QWidget* caja : intactas) {
    if (caja == CajaPlazo()) {
      CajaPlazo()->setText(QStringLiteral("0"));
    } else if (caja == txtRegimenFiscalReceptor) {
      LlenaRegimenDelCliente(QString());
    } else if (caja == txtNombreCliente) {
      // Emptying the name box would clear the receptor, the RFC box with it.
      const QSignalBlocker b(txtNombreCliente);
      txtNombreCliente->setCurrentIndex(-1);
      txtNombreCliente->setEditText(QString());
      // Needed because both changes above were made with signals blocked; it brings the combo's
      // last reported index in line with -1.
      txtNombreCliente->Sincroniza();
    } else if (auto* combo = qobject_cast<QComboBox*>(caja)) {
      // When the text was typed the index may already be -1, and this call then changes nothing;
      // the separate setEditText is what empties the box in that case.
      combo->setCurrentIndex(-1);
      combo->setEditText(QString());
    } else if (auto* linea = qobject_cast<QLineEdit*>(caja)) {
      linea->clear();
    }
  }
}

void FormaCaptura::EscribeReceptor(const ClienteCaptura& c) {
  txtRFC->setEditText(c.rfc);
  txtNombreCliente->setEditText(c.contribuyente);
  // Must come before the address texts. Changing the code runs the lookup, which fills state,
  // municipality, city and colonia from its lists; the client's stored texts are then written over
  // those. In the reverse order the lookup would replace the client's address.
  txtCodigoPostal->setText(c.cp);
  txtDireccion->setText(c.direccion);
  const std::pair<ComboCaptura*, const QString*> combos[] = {
      {txtColonia, &c.colonia}, {txtCiudad, &c.ciudad}, {txtEstado, &c.estado}, {txtDelegacion, &c.delegacion},
      {txtPais, &c.pais}};
  for (const auto& [combo, texto] : combos) combo->setEditText(*texto);
  // The client's country as its catalog item; a client abroad has it as its
  // fiscal residence too, with its tax id. A country that names no catalog
  // country is no country at all: neither Mexico nor a residence, and the tax id
  // the client holds stays for the country the user chooses.
  const QString pais = ClavePais(*sesion_.oConexion, c.pais);
  if (!pais.isEmpty()) {
    SeleccionaItemPorClaveODescripcion(*txtPais, pais);
    SeleccionaItemPorClaveODescripcion(*txtResidenciaFiscal, pais);
  } else {
    txtResidenciaFiscal->setCurrentIndex(-1);
    txtResidenciaFiscal->setEditText(QString());
  }
  // A Mexican client keeps its colonia's c_Colonia key: the invoice shows its name.
  if (pais == QLatin1String("MEX"))
    if (const QString nombre = NombreColonia(*sesion_.oConexion, c.cp, c.colonia); !nombre.isEmpty())
      txtColonia->setEditText(LimpiaTexto(nombre));
  txtNumIdentificadorReceptor->setText(pais == QLatin1String("MEX") ? QString() : c.numRegIdTrib);
  if (QLineEdit* plazo = CajaPlazo())
    plazo->setText(plazo->text().isEmpty() ? QStringLiteral("0") : QString::number(c.plazo));
  txtCorreoElectronico->setText(c.correo);
  txtNumCtaPag->setText(c.numCtaPag);
  LlenaRegimenDelCliente(c.regimenFiscalReceptor.trimmed());
  // Comes last because the setEditText calls above can mark both boxes as typed. Choosing the
  // client again by id makes IndiceElegido() valid, so a later LlenarCampos looks for this same
  // client and not just for its text.
  EligeCliente(c.id);
}

void FormaCaptura::EscribeCaja(const QString& nombre, const QString& texto) {
  // The document writes its own receiver: no client's values are left in it.
  escritoDelCliente_.clear();
  // Holds off AutoCompletar until the method returns, so a receiver text written by the document
  // is not extended to a longer item that starts the same way.
  const EnCurso completando(&completando_);
  Escribe(Control(nombre), texto);
}

void FormaCaptura::EligeCliente(qint64 id) {
  // Both combos carry the client's id as item data but in different orders, so each finds its own
  // row. An id that is not listed gives -1, which EligeSinEventos ignores.
  for (ComboCaptura* caja : {txtRFC, txtNombreCliente}) caja->EligeSinEventos(caja->findData(id));
}

void FormaCaptura::CargaClientePorRFC(const QString& rfc) {
  txtRFC->setEditText(rfc);
  if (!txtRFC->currentText().trimmed().isEmpty()) LlenarCampos(false);
}

void FormaCaptura::cmdBuscar_Click() {
  // A list still on screen is brought forward instead of opening a second one.
  if (ultimaLista_ && ultimaLista_->isVisible()) {
    TraeAlFrente(*ultimaLista_);
    return;
  }
  auto* lista = new frmGridClientes(sesion_, 5, this, this);
  lista->setAttribute(Qt::WA_DeleteOnClose);
  // A receiver the document fixes takes no client: the list writes nothing, and says why.
  lista->admiteCliente = [forma = QPointer<FormaCaptura>(this)] {
    if (!forma) return false;
    if (!forma->ReceptorFijo()) return true;
    forma->sesion_.mensajes->Muestra(ClienteNoTomadoEnTraslado(), forma->sesion_.sNombreProyecto, Icono::Informacion);
    return false;
  };
  // The QPointer turns null if the form is destroyed, so a choice made after that is dropped.
  // EligeCliente raises no events, so the receiver is loaded once, by the explicit call, rather
  // than once for each combo.
  lista->alElegir = [forma = QPointer<FormaCaptura>(this)](qint64 id) {
    if (!forma) return;
    forma->EligeCliente(id);
    // The chosen client's whole receptor, its country and tax id included.
    forma->LlenarCampos(false);
  };
  TraeAlFrente(*lista);
  lista->setFocus();
  ultimaLista_ = lista;
}

void OfreceEstadosDelPais(ComboCaptura& estado, AlmacenCaptura& almacen, const QString& pais) {
  const QString actual = estado.currentText();
  const EstadosPais e = almacen.EstadosDelPais(pais, actual);
  // A country for which the store has no states keeps the box exactly as it is, list and text.
  if (e.estados.isEmpty()) return;
  LlenaSinElegir(estado, e.estados);
  // LlenaSinElegir left the box empty, so the text is written again: the state the store matched
  // to it, or the user's own text when none matched.
  estado.setEditText(e.elegido.isEmpty() ? actual : e.elegido);
}

// Refills the address for the code and country shown. An empty code changes nothing, and neither
// does a code the store does not know in Mexico; an empty country is treated as Mexico.
void FormaCaptura::BuscaCodigoPostal() {
  const QString cp = txtCodigoPostal->text();
  if (cp.isEmpty()) return;
  // A receiver abroad: its ZIP code is not one of Mexico's postal codes (77001,
  // Houston's, is also one of Quintana Roo's); its state is offered from its
  // country's states and the rest of its address stays as typed.
  const QString pais = ModComplementoCE::ClavePaisReceptor(sesion_, txtPais->currentText());
  ultimoPais_ = pais;
  if (!pais.isEmpty() && pais != QLatin1String("MEX")) {
    OlvidaDomicilioMexicano();
    OfreceEstadosDelPais(*txtEstado, *almacen_, pais);
    return;
  }
  const auto d = almacen_->Domicilio(cp);
  if (!d) return;
  // The order state, municipality, locality, colonia must match the combos array in
  // OlvidaDomicilioMexicano, which pairs the lists and boxes by position.
  domicilioMexicano_ = {d->estados, d->municipios, d->localidades, d->colonias};
  LlenaLista(txtEstado, d->estados);
  LlenaLista(txtDelegacion, d->municipios);
  LlenaLista(txtCiudad, d->localidades);
  LlenaColoniasDelCodigo(txtColonia, d->colonias);
}

void FormaCaptura::OlvidaDomicilioMexicano() {
  // Taken and emptied in one step, so each lookup is undone at most once. With no lookup pending
  // the list is empty and the loop below does not run.
  const QList<QStringList> listas = std::exchange(domicilioMexicano_, {});
  ComboCaptura* const combos[] = {txtEstado, txtDelegacion, txtCiudad, txtColonia};
  for (int n = 0; n < listas.size(); ++n) {
    ComboCaptura* combo = combos[n];
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    if (items != listas[n]) continue;  // a list changed since: what it shows was not the lookup's
    const QString texto = combo->currentText();
    combo->clear();
    // Only a text that came from the lookup is removed. With a list holding just "Quintana Roo",
    // that text is blanked, while a typed "Texas" stays in the box without the list.
    combo->setEditText(listas[n].contains(texto) ? QString() : texto);
  }
}

// ---- Related CFDIs ----

void FormaCaptura::InicializarGridRelacionados() {
  MSFGrelacionados->setColumnCount(2);
  MSFGrelacionados->setHorizontalHeaderLabels({QStringLiteral("TipoRelacion"), QStringLiteral("UUID")});
  MSFGrelacionados->setColumnWidth(0, TwipsAPixeles(5200));
  MSFGrelacionados->setColumnWidth(1, TwipsAPixeles(4000));
  // The grid keeps at least one row, blank when there are no entries. PartidaRelacionados, not the
  // row count, says how many rows are filled.
  if (MSFGrelacionados->rowCount() == 0) MSFGrelacionados->setRowCount(1);
}

void FormaCaptura::MuestraRelacionados(bool marcada) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblTipoRelacion, txtTipoRelacion, frmTipoRel}) w->setEnabled(marcada);
  // Alterna flips the panel, so it is called only when the state is wrong: ticked while folded, or
  // unticked while open. Repeating the call with the same value leaves the panel as it is.
  if (marcada == frameRelacionados->Plegado()) frameRelacionados->Alterna();
}

void FormaCaptura::LimpiarGridRelacionados() {
  MSFGrelacionados->clearContents();
  MSFGrelacionados->setRowCount(1);
  PartidaRelacionados = 0;
  InicializarGridRelacionados();
  // The next document starts without related documents: the option unticked,
  // its boxes empty.
  chkTipoRelacion->setChecked(false);
  // setChecked does not emit clicked, the signal the check box is wired to, so the panel is folded
  // and disabled by hand here.
  MuestraRelacionados(false);
  for (QLineEdit* c : {txtSerieRelacionado, txtFolioRelacionado, txtUUID}) c->clear();
  bModificaRelacionado = false;
}

void FormaCaptura::cmdBuscaRelacionado_Click() { BuscaUUIDRelacionado(true); }

// Returns true only when a UUID was put in its box. A folio that is not a number ends it quietly,
// before the UUID box or the edit mode is touched. With agrega the document found is also added to
// the grid.
bool FormaCaptura::BuscaUUIDRelacionado(bool agrega) {
  bool numero = false;
  const qint64 folio = txtFolioRelacionado->text().trimmed().toLongLong(&numero);
  if (!numero) return false;
  txtUUID->clear();
  bModificaRelacionado = false;
  const DocumentoRelacionado d = almacen_->BuscaRelacionado(txtSerieRelacionado->text().trimmed(), folio);
  if (!d.existe) {
    sesion_.mensajes->Muestra(QStringLiteral("No existe ese documento"), sesion_.sNombreProyecto, Icono::Ninguno);
    return false;
  }
  if (d.uuid.isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("Ese documento no está timbrado"), sesion_.sNombreProyecto, Icono::Ninguno);
    return false;
  }
  // Tabbing on past a document already related brings nothing to add twice.
  if (!agrega)
    for (int f = 0; f < PartidaRelacionados; ++f)
      if (const QTableWidgetItem* i = MSFGrelacionados->item(f, 1); i && i->text() == d.uuid) return false;
  txtUUID->setText(d.uuid);
  // This method and the add handler call each other, but not without end: the UUID box has its
  // text by now, so the add handler goes on to write the row instead of searching again.
  if (agrega) cmdAgregaRelacionado_Click();
  return true;
}

void FormaCaptura::cmdAgregaRelacionado_Click() {
  // Without a typed UUID, the document of the series and folio typed is looked
  // up and added, as Enter in those boxes does.
  bool folio = false;
  txtFolioRelacionado->text().trimmed().toLongLong(&folio);
  if (!bModificaRelacionado && folio && txtUUID->text().trimmed().isEmpty()) {
    cmdBuscaRelacionado_Click();
    return;
  }
  if (ValidaCampoRequerido(*sesion_.mensajes, *txtUUID)) return;
  const QString tipo = txtTipoRelacion->currentText().trimmed();
  const QString uuid = txtUUID->text().trimmed();
  if (bModificaRelacionado) {
    // currentRow() is -1 when no cell is current; the first row is used then.
    const int fila = std::max(0, MSFGrelacionados->currentRow());
    // The table owns its items: setItem deletes the one that was in the cell and takes over the
    // new one.
    MSFGrelacionados->setItem(fila, 0, new QTableWidgetItem(tipo));
    MSFGrelacionados->setItem(fila, 1, new QTableWidgetItem(uuid));
    txtTipoRelacion->setEditText(QString());
    txtUUID->clear();
    bModificaRelacionado = false;
    return;
  }
  AgregaRenglon(*MSFGrelacionados, PartidaRelacionados, tipo, uuid);
  // The relation type is left in its combo, so several documents with the same relation can be
  // added one after another; only saving an edited row empties it.
  txtUUID->clear();
}

void FormaCaptura::cmdModificaRelacionado_Click() {
  const int fila = std::max(0, MSFGrelacionados->currentRow());
  txtTipoRelacion->setEditText(Celda(*MSFGrelacionados, fila, 0));
  txtTipoRelacion->setFocus();
  txtUUID->setText(Celda(*MSFGrelacionados, fila, 1));
  txtUUID->setFocus();
  // From now on the add button and Enter in the UUID box write over the current row instead of
  // adding one, until that write or a lookup turns the flag off.
  bModificaRelacionado = true;
}

void FormaCaptura::cmdEliminaRelacionado_Click() {
  EliminaRenglon(*MSFGrelacionados, PartidaRelacionados, QStringLiteral("No existen partidas de Comprobantes Relacionados"));
}

void FormaCaptura::AgregaRenglon(QTableWidget& grid, short& contador, const QString& columna0,
                                 const QString& columna1) {
  // With no entries the blank row is already there and gets used. The first call leaves one row
  // and contador 1, writing row 0; the second adds a row, makes contador 2 and writes row 1.
  if (contador > 0) grid.setRowCount(grid.rowCount() + 1);
  ++contador;
  grid.setItem(contador - 1, 0, new QTableWidgetItem(columna0));
  grid.setItem(contador - 1, 1, new QTableWidgetItem(columna1));
}

void FormaCaptura::EliminaRenglon(QTableWidget& grid, short& contador, const QString& aviso) {
  const int fila = std::max(0, grid.currentRow());
  if (contador <= 1) {
    // Adding a row before removing one keeps the grid from ending without any. With one entry it
    // goes from 1 row to 2 and back to 1 blank row, and contador drops to 0. With three entries
    // the other branch simply leaves two.
    grid.setRowCount(grid.rowCount() + 1);
    grid.removeRow(fila);
    sesion_.mensajes->Muestra(aviso, QStringLiteral("YOQFAC (validando partidas)"), Icono::Informacion);
  } else {
    grid.removeRow(fila);
  }
  if (contador > 0) --contador;
}

// Without a guard there is nothing to ask, and leaving is allowed.
bool FormaCaptura::ConfirmaSalida() { return !guardiaSalida_ || guardiaSalida_->ConfirmaSalida(); }

void FormaCaptura::MarcaSinCambios() {
  if (guardiaSalida_) guardiaSalida_->Marca();
}

void FormaCaptura::showEvent(QShowEvent* e) {
  // Loads when the form is first shown rather than in the constructor, and before the base class
  // handles the event. A database error during the load is told to the user and the form still
  // appears. Once cargada_ is set, hiding and showing the form does not load it again.
  if (!cargada_) Protegido([this] { Form_Load(); });
  QWidget::showEvent(e);
}

// ---- Clearing and reading ----

bool FormaCaptura::EsPropio(const QWidget* control) const {
  // Walks up the parents to the form. A window on the way, such as the client list that
  // cmdBuscar_Click opens with this form as parent, means the control belongs to that window and
  // not to this form. A null control gives false.
  for (const QWidget* w = control; w && w != this; w = w->parentWidget())
    if (w->isWindow()) return false;
  return control != nullptr;
}

QWidget* FormaCaptura::Control(const QString& nombre) const {
  // findChildren also descends into child windows, where a control may have the same name, so the
  // first match that is the form's own is taken. Returns null when there is none.
  for (QWidget* w : findChildren<QWidget*>(nombre))
    if (EsPropio(w)) return w;
  return nullptr;
}

void FormaCaptura::LimpiaCamposCaptura() {
  static const QStringList kConservadas = {QStringLiteral("ingresopor"), QStringLiteral("descuento"),
                                           QStringLiteral("descripret1"), QStringLiteral("descripret2")};
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!EsPropio(w)) continue;
    const QString tag = w->property("Tag").toString().toLower();
    // Numeric boxes are tested first so that they are reset to zero through setValor, except those
    // tagged "impuesto", which keep their value.
    if (auto* n = qobject_cast<CajaNumero*>(w)) {
      if (tag != QLatin1String("impuesto")) n->setValor(Decimal());
    } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
      // The inner line edits of combos and spin boxes are skipped, so chosen items and dates
      // survive the clearing. Tags are compared in lower case, which is why the kept names are
      // written that way.
      if (!kConservadas.contains(tag) && !qobject_cast<QComboBox*>(l->parentWidget()) &&
          !qobject_cast<QAbstractSpinBox*>(l->parentWidget()))
        l->setText(QString());
    }
  }
}

// Takes a snapshot of the form without changing it. The printed series and the table names come
// from members, not from controls, so ValidaCampoDocumento and TraeTablas must have run for the
// document being captured.
CapturaFactura FormaCaptura::Captura() const {
  CapturaFactura c;
  c.cmbDocumento = cmbDocumento->currentText();
  c.cmbSucursal = cmbSucursal->currentText();
  c.txtSerie = txtSerie->currentText();
  c.sSerieDocumento = sSerieDocumento;
  c.sTipoDocumentoSerie = sTipoDocumentoSerie;
  c.tablaEncabezado = tablaEncabezado;
  c.tablaDetalle = tablaDetalle;
  c.txtTipoDeComprobante = txtTipoDeComprobante->currentText();
  c.txtIngresoPor = txtIngresoPor->text();
  c.txtRegimen = txtRegimen->text();
  c.txtLugarExpedicion = txtLugarExpedicion->text();
  c.txtUsoCFDI = txtUsoCFDI->currentText();
  c.txtExportacion = txtExportacion->currentText();
  c.txtObservaciones = txtObservaciones->text();
  c.txtSerieAnterior = txtSerieAnterior->text();
  c.txtFolioAnterior = txtFolioAnterior->text();
  c.chckDetallado = chckDetallado->isChecked();
  c.leyendas = leyendas;
  ReceptorCaptura& r = c.receptor;
  r.txtRFC = txtRFC->currentText();
  r.txtNombreCliente = txtNombreCliente->currentText();
  r.txtCodigoPostal = txtCodigoPostal->text();
  r.txtDireccion = txtDireccion->text();
  r.txtColonia = txtColonia->currentText();
  r.txtCiudad = txtCiudad->currentText();
  r.txtEstado = txtEstado->currentText();
  r.txtDelegacion = txtDelegacion->currentText();
  r.txtPais = txtPais->currentText();
  r.txtPlazo = CajaPlazo() ? CajaPlazo()->text() : QString();
  r.txtCorreoElectronico = txtCorreoElectronico->text();
  r.txtNumCtaPag = txtNumCtaPag->text();
  r.txtRegimenFiscalReceptor = txtRegimenFiscalReceptor->currentText();
  r.txtResidenciaFiscal = txtResidenciaFiscal->currentText();
  r.txtNumIdentificadorReceptor = txtNumIdentificadorReceptor->text();
  c.chkTipoRelacion = chkTipoRelacion->isChecked();
  c.txtTipoRelacion = txtTipoRelacion->currentText();
  // Stops at the number of filled entries, so the blank row of an empty grid is not taken for a
  // related document; the row count is a second bound.
  for (int f = 0; f < PartidaRelacionados && f < MSFGrelacionados->rowCount(); ++f)
    c.relacionados.push_back({Celda(*MSFGrelacionados, f, 0), Celda(*MSFGrelacionados, f, 1)});
  // Called last, so the code it runs finds the common part already filled in and can add to it or
  // change it.
  CompletaCaptura(c);
  return c;
}

void FormaCaptura::BorraTemporalesAlCargar(const QStringList& tablas) {
  for (const QString& t : tablas) almacen_->BorraTemporal(t, sesion_.sUsuario);
}

void FormaCaptura::CargaClaveCaptura() {
  ClaveCaptura::LimpiaSobrantes(sesion_);
  RenuevaClaveCaptura();
}

void FormaCaptura::SueltaClaveCaptura() { ClaveCaptura::Suelta(sesion_, FolioTempCaptura); }

void FormaCaptura::RenuevaClaveCaptura() {
  // The new key is drawn before the old one is freed, so it is another number.
  const int nueva = ClaveCaptura::Toma(sesion_);
  ClaveCaptura::Suelta(sesion_, FolioTempCaptura);
  // Stored last: the line above still needs the old number to free it. If drawing a new key
  // throws, neither line runs and the form goes on holding the key it had.
  FolioTempCaptura = nueva;
}
