/*
 * Builds the window where an invoice's foreign-trade data is typed, checked and stored as the
 * scratch rows of one capture. InstalaComercioExterior registers a maker on the invoice form; the
 * maker gives the window its capture key and callbacks that read the invoice's boxes when called,
 * runs Form_Load, and then fills the window from the stored rows or from the invoice. Writing a
 * postal code refills the address lists around it, so fillers write the code before the names. The
 * grids hold the goods and their descriptions, and the counters PartidaCE and DescEspeCE, not the
 * grids' own row counts, say how many rows are real. "Guardar" gathers everything with Contenido,
 * lets ReglasAlmacenCE accept or refuse it and passes the same content to AlmacenaCE.
 */
#include "capture/comercioexterior/forms/frmComercioExterior.h"

#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/CamposNoGuardables.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "shell/forms/GuardiaCambios.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "capture/AlmacenCaptura.h"
#include "capture/comercioexterior/ModComplementoCE.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "capture/partidas/TotalesFactura.h"
#include "catalogs/CatalogosSat.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/comercioexterior/ComercioExterior.h"
#include "catalogs/ItemsCatalogo.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/ListaColonias.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/LecturaNumero.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"
#include "shell/forms/UtileriasControles.h"
#include "platform/ui/EnCurso.h"
#include "platform/ui/LargoColumnas.h"

namespace {

// Title of the messages shown through Aviso; refusals of a goods row and of the store carry other
// titles.
const QString kValidando = QStringLiteral("Validando Complemento Comercio Exterior");

// The catalog lists of the form: list, table, key column, description column.
const std::pair<ComboCaptura* frmComercioExterior::*, ListaComplemento> kListas[] = {
    {&frmComercioExterior::cmbMtraslado, ListaComplemento::MotivoTrasladoCE},
    {&frmComercioExterior::CmbCPedimento, ListaComplemento::ClavePedimentoCE},
    {&frmComercioExterior::Cmbincoterm, ListaComplemento::IncotermCE},
    {&frmComercioExterior::Cmbmercfrac, ListaComplemento::FraccionArancelariaCE},
    {&frmComercioExterior::Cmbmeruni, ListaComplemento::UnidadAduanaCE},
};

// Captions with their widths in twips. Their order is the cell order that Contenido,
// cmdModificaDetCe_Click, TDBNcambio_Change and SumaTotalUsd read by number (4 is the unit value,
// 5 the dollar value), so a column moved here must be moved there too.
const std::pair<const char*, int> kColumnasMerc[] = {{"Identificacion", 1200}, {"Frac Arancelaria", 3000},
                                                     {"Cantidad", 1200},       {"Unidad ", 1200},
                                                     {"Valor Unitario", 1200}, {"Valor Dolares", 1200}};
// Same order as the cells AgregaDesc_Click writes and ModificaDesc_Click and Contenido read back.
const char* const kColumnasDet[] = {"Identificacion", "Marca", "Modelo", "Sub Modelo", "Numero Serie"};

// A `largo` of 0 sets no limit here; the constructor may still limit the box to its database
// column. That step, Contenido and the loader all find boxes by object name, so a renamed box must
// be renamed in their lists as well.
QLineEdit* Caja(QWidget* padre, const char* nombre, int largo = 0) {
  auto* c = Nuevo<QLineEdit>(padre, nombre);
  if (largo > 0) c->setMaxLength(largo);
  return c;
}

CajaNumero* Numero(QWidget* padre, const char* nombre, const char* formato) {
  auto* c = Nuevo<CajaNumero>(padre, nombre);
  c->setFormato(QString::fromLatin1(formato));
  return c;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = Nuevo<QPushButton>(padre, nombre);
  b->setText(QString::fromUtf8(texto));
  return b;
}

// A caption and its control in a grid of pairs.
void Par(QGridLayout* g, int fila, int columna, const char* texto, QWidget* control) {
  // Each pair takes two grid columns: pair 0 uses columns 0 and 1, pair 1 uses 2 and 3, pair 2
  // uses 4 and 5.
  g->addWidget(new QLabel(QString::fromUtf8(texto)), fila, columna * 2);
  g->addWidget(control, fila, columna * 2 + 1);
}

// Caption-box pairs laid out in reading order, `columnas` pairs to a row.
void Pares(QGridLayout* g, int columnas, std::initializer_list<std::pair<const char*, QWidget*>> pares) {
  // With three pairs to a row, the fifth pair has i = 4: row 4 / 3 = 1, pair 4 % 3 = 1, so its
  // caption lands in grid column 2 and its box in column 3.
  int i = 0;
  for (const auto& [texto, control] : pares) {
    Par(g, i / columnas, i % columnas, texto, control);
    ++i;
  }
}

// Writes a text as typing would, so the box's change rule runs.
void Escribe(QWidget* w, const QString& texto) {
  // The casts make this harmless for a null pointer or another kind of widget: neither branch
  // runs.
  if (auto* c = qobject_cast<ComboCaptura*>(w)) c->setEditText(texto);
  else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(texto);
}

// A name as a person reads it: without accents, capitals or doubled blanks.
QString ComoSeLee(const QString& texto) {
  // Form D splits an accented letter into the letter and a combining mark, and the marks are then
  // dropped: " Querétaro  de Arteaga" reads as "QUERETARO DE ARTEAGA". The tilde of "ñ" goes the
  // same way, so "Peña" and "PENA" match. Use the result for comparing only, never for showing or
  // storing.
  QString r;
  for (const QChar c : texto.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r.simplified().toUpper();
}

// The entry of a list filled from a catalog that `nombre` names, as read; a
// list of one entry takes it; a name no entry has leaves the box empty for the
// user to choose. A list the catalog did not fill takes the name as it is.
void EligeDeSuLista(ComboCaptura& lista, const QString& nombre) {
  if (lista.count() == 0) {
    Escribe(&lista, nombre);
    return;
  }
  const QString buscado = ComoSeLee(nombre);
  // A list of one starts with its entry already chosen, so it is taken even for an empty or
  // different name. In a longer list the search starts from "none", an empty name skips the loop,
  // and the last of several equal readings wins.
  int elegido = lista.count() == 1 ? 0 : -1;
  for (int i = 0; i < lista.count() && !buscado.isEmpty(); ++i)
    if (ComoSeLee(lista.itemText(i)) == buscado) elegido = i;
  Escribe(&lista, elegido >= 0 ? lista.itemText(elegido) : QString());
}

// Empties a list and puts the items in, showing the first.
void Rellena(ComboCaptura& c, const QStringList& items) {
  LlenaSinElegir(c, QStringList());
  // Without items the list stays empty; going on would ask for the first of no items.
  if (items.isEmpty()) return;
  LlenaSinElegir(c, items);
  c.setEditText(items.first());
}

// The word under an address about its colonia, hidden while there is none.
QLabel* EtiquetaNota(QWidget* padre, const char* nombre) {
  auto* l = Nuevo<QLabel>(padre, nombre);
  l->setWordWrap(true);
  l->hide();
  return l;
}

// A foreign address's state list (OfreceEstadosDelPais).
void LlenaEstadoExtranjero(Conexion& con, ComboCaptura& estado, const QString& pais) {
  AlmacenCaptura almacen(con);
  OfreceEstadosDelPais(estado, almacen, pais);
}

}  // namespace

// The order matters: the pages create the controls, and the key rules, connections, column limits
// and tab order that follow use those controls. Nothing is read into the boxes here; Form_Load
// does that, and it has to run before either filler.
frmComercioExterior::frmComercioExterior(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName(QStringLiteral("frmComercioExterior"));
  setWindowTitle(QStringLiteral("Complemento de Comercio Exterior"));
  // Kept because MarcaSinCambios and cmdSalir_Click need it later; both accept that it may be
  // null.
  guardia_ = GuardiaCambios::ProtegeSalida(*this, sesion_.mensajes);
  SSTab1 = Nuevo<QTabWidget>(this, "SSTab1");
  SSTab1->addTab(ConstruyeGenerales(), QStringLiteral("Datos Generales - Comercio Exterior (1)"));
  SSTab1->addTab(ConstruyeDomicilio(true), QStringLiteral("Datos Emisor - Comercio Exterior (2)"));
  SSTab1->addTab(ConstruyeDomicilio(false), QStringLiteral("Datos Destinatario - Comercio Exterior (3)"));
  SSTab2 = Nuevo<QTabWidget>(this, "SSTab2");
  SSTab2->addTab(ConstruyeMercancias(), QStringLiteral("Mercancia - Comercio Exterior (4)"));
  SSTab2->addTab(ConstruyeDescripciones(), QStringLiteral("Descripciones Especificas - Comercio Exterior (5)"));
  // Their items join key and description with a hyphen ("FOB-FRANCO A BORDO"). The
  // customs unit keeps its own rule: its digits, two of them ("6" is 06).
  const std::pair<ComboCaptura*, const char*> claves[] = {{cmbMtraslado, "Motivo Traslado"},
                                                          {CmbCPedimento, "Clave de Pedimento"},
                                                          {Cmbincoterm, "Clave INCOTERM"},
                                                          {Cmbmercfrac, "Fracción Arancelaria"}};
  for (const auto& [combo, nombre] : claves)
    TomaClaveDeLista(*combo, *sesion_.mensajes, QString::fromUtf8(nombre), nullptr, -1, QStringLiteral("-"));

  CheckPropietario = Nuevo<QCheckBox>(this, "CheckPropietario");
  CheckPropietario->setText(QStringLiteral("Propietario"));
  lblResidenciaFiscal = Nuevo<QLabel>(this, "lblResidenciaFiscal");
  lblResidenciaFiscal->setText(QStringLiteral("Residencia Fiscal:"));
  txtPResidenciaFiscal = Combo(this, "txtPResidenciaFiscal");
  lblRegIdReceptor = Nuevo<QLabel>(this, "lblRegIdReceptor");
  lblRegIdReceptor->setText(QStringLiteral("Num. Reg. Id Trib:"));
  TxtPNumRegIdTrib = Caja(this, "TxtPNumRegIdTrib");
  cmdAlmacenar = Boton(this, "cmdAlmacenar", "Guardar");
  cmdSalir = Boton(this, "cmdSalir", "&Salir");
  auto* pie = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{CheckPropietario, lblResidenciaFiscal, txtPResidenciaFiscal,
                                                    lblRegIdReceptor, TxtPNumRegIdTrib})
    pie->addWidget(w);
  pie->addStretch(1);
  pie->addWidget(cmdAlmacenar);
  pie->addWidget(cmdSalir);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(SSTab1);
  columna->addWidget(SSTab2, 1);
  columna->addLayout(pie);

  // `clicked` answers the user, not setChecked, so code that sets the box must call
  // CheckPropietario_Click itself, as Form_Load does.
  connect(CheckPropietario, &QCheckBox::clicked, this, [this] { CheckPropietario_Click(); });
  // Two signals lead to the same rule, so that typing a key and picking it from the list are
  // treated alike.
  connect(cmbMtraslado, &ComboCaptura::cambio, this, [this] { cmbMtraslado_Change(); });
  connect(cmbMtraslado, &ComboCaptura::clic, this, [this] { cmbMtraslado_Change(); });
  connect(CmbCerOr, &ComboCaptura::cambio, this, [this] { CmbCerOr_Change(); });
  connect(txtECurp, &QLineEdit::textChanged, this, [this] { txtECurp_Change(); });
  // textChanged also fires when code writes the box. The fillers count on that: writing the postal
  // code with Escribe is what loads the address lists. Switching this to textEdited would leave
  // those lists unfilled.
  connect(txtECodigoPostal, &QLineEdit::textChanged, this, [this] { txtECodigoPostal_Change(); });
  connect(txtECodigoPostal, &QLineEdit::editingFinished, this, [this] { txtECodigoPostal_LostFocus(); });
  connect(TxtDCodigoPostal, &QLineEdit::textChanged, this, [this] { TxtDCodigoPostal_Change(); });
  connect(TxtDCodigoPostal, &QLineEdit::editingFinished, this, [this] { TxtDCodigoPostal_LostFocus(); });
  connect(TxtDNumRegIdTrib, &QLineEdit::textChanged, this, [this] { TxtDNumRegIdTrib_Change(); });
  // A colonia is typed by its key or name and completes against its postal
  // code's list; leaving the box shows its item, or refuses it naming it.
  for (const bool emisor : {true, false}) {
    ComboCaptura* c = emisor ? txtEColonia : txtDColonia;
    CompletaPorContenido(*c);
    // A colonia chosen from the list ends what the word under the address told.
    connect(c, &QComboBox::activated, this, [this, emisor] { NotaColoniaDe(emisor, QString()); });
    connect(c, &ComboCaptura::perdioFoco, this, [this, emisor, c] {
      // A text that cannot be stored is no colonia to look up: "Guardar" names it.
      if (!AvisoNoGuardable(*c).isEmpty()) return;
      try {
        // RevisaColonia shows a message and moves the focus while it works, which can make this
        // box lose focus again. Without the flag the refusal could start a second time inside
        // itself.
        if (revisandoColonia_) return;
        // Going to the address's postal code corrects that first: its lookup then
        // keeps the colonia or lets it go, so the boxes are mended in any order.
        if (QApplication::focusWidget() == (emisor ? txtECodigoPostal : TxtDCodigoPostal)) return;
        // A refused text stays as typed so the user can correct it; only an accepted one is
        // replaced by its list item.
        if (!RevisaColonia(emisor)) MuestraColoniaDe(emisor);
        NotaColoniaDe(emisor, QString());
      } catch (const ErrorBD& e) {
        Aviso(e.texto);
      }
    });
  }
  connect(cmdDestinatarioCliente, &QPushButton::clicked, this, [this] { cmdDestinatarioCliente_Click(); });
  connect(TDBNcambio, &CajaNumero::valorCambiado, this, [this] { TDBNcambio_Change(); });
  // The dollar value has to follow both a value set or taken by the box and the digits still being
  // typed, which the box has not yet taken as its value.
  for (CajaNumero* n : {TDBNmercan, TDBNmervalun}) {
    connect(n, &CajaNumero::valorCambiado, this, [this] { ValorUsdDeLoTecleado(); });
    connect(n, &QLineEdit::textEdited, this, [this] { ValorUsdDeLoTecleado(); });
  }
  connect(cmdAgregaDetCe, &QPushButton::clicked, this, [this] { cmdAgregaDetCe_Click(); });
  connect(cmdModificaDetCe, &QPushButton::clicked, this, [this] { cmdModificaDetCe_Click(); });
  connect(cmdEliminaDetCe, &QPushButton::clicked, this, [this] { cmdEliminaDetCe_Click(); });
  connect(AgregaDesc, &QPushButton::clicked, this, [this] { AgregaDesc_Click(); });
  connect(ModificaDesc, &QPushButton::clicked, this, [this] { ModificaDesc_Click(); });
  connect(EliminaDesc, &QPushButton::clicked, this, [this] { EliminaDesc_Click(); });
  connect(cmdAlmacenar, &QPushButton::clicked, this, [this] { cmdAlmacenar_Click(); });
  connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
  // Choosing or changing a refused field turns it white again.
  for (QWidget* w : findChildren<QWidget*>()) {
    // A combo is handled through its own signals, and the line edit inside it is skipped by the
    // parent test below, so one control is not connected twice.
    if (auto* c = qobject_cast<ComboCaptura*>(w)) {
      connect(c, &ComboCaptura::cambio, this, [c] { ColoreaControl(*c, kColorValido); });
      connect(c, &ComboCaptura::clic, this, [c] { ColoreaControl(*c, kColorValido); });
    } else if (auto* l = qobject_cast<QLineEdit*>(w); l && !qobject_cast<QComboBox*>(l->parentWidget())) {
      // textEdited comes from typing alone, so a text written by code does not remove the warning
      // colour.
      connect(l, &QLineEdit::textEdited, this, [l] { ColoreaControl(*l, kColorValido); });
    }
  }
  // Each box the store writes as typed takes no more than its column holds.
  if (sesion_.oConexion)
    for (const CajaDeColumnaCE& c : CajasDeColumnasCE())
      if (auto* l = findChild<QLineEdit*>(QString::fromLatin1(c.caja)); l && !qobject_cast<CajaNumero*>(l))
        LimitaCajasAColumnas(*sesion_.oConexion, QString::fromLatin1(c.tabla), {{l, QString::fromLatin1(c.columna)}});
  resize(TwipsAPixeles(15000), TwipsAPixeles(10500));
  // Goes last, when the controls and their layouts are in place.
  OrdenTabulador::SigueLaPantalla(*this);
}

// The page is created without a parent; the tab widget takes ownership when addTab receives it.
QWidget* frmComercioExterior::ConstruyeGenerales() {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  cmbMtraslado = Combo(p, "cmbMtraslado");
  CmbCPedimento = Combo(p, "CmbCPedimento");
  CmbCerOr = Combo(p, "CmbCerOr");
  Txtncer = Caja(p, "Txtncer");
  Txtnconf = Caja(p, "Txtnconf");
  Cmbincoterm = Combo(p, "Cmbincoterm");
  // The dollar rate as the element writes it: two to six decimals.
  TDBNcambio = Numero(p, "TDBNcambio", "$#,###,##0.00####");
  TDBNTUSD = Numero(p, "TDBNTUSD", "$##,###,###,##0.00");
  Txtobscom = Caja(p, "Txtobscom", 300);
  txtVersion = Caja(p, "txtVersion");
  // The version is the one the SAT accepts; it is not the user's to type.
  txtVersion->setReadOnly(true);
  Txtncer->setMaxLength(40);
  Txtnconf->setMaxLength(50);
  Pares(g, 2, {{"Motivo Traslado:", cmbMtraslado}, {"Clave de pedimento:", CmbCPedimento},
               {"Cert. Origen:", CmbCerOr}, {"Num. Certificado Origen:", Txtncer},
               {"Número Exportador Confiable:", Txtnconf}, {"Clave INCOTERM:", Cmbincoterm},
               {"Tipo de Cambio:", TDBNcambio}, {"Total USD", TDBNTUSD},
               {"Observaciones", Txtobscom}, {"Versión:", txtVersion}});
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  return p;
}

// One builder serves both address pages, and `emisor` decides which set of members is created.
// Each call leaves the other set untouched, so the constructor must call it once with true and
// once with false before anything uses the boxes.
QWidget* frmComercioExterior::ConstruyeDomicilio(bool emisor) {
  auto* p = new QWidget;
  auto* g = new QGridLayout(p);
  if (emisor) {
    txtECurp = Caja(p, "txtECurp", 25);
    txtECurp->setToolTip(QStringLiteral("CURP de Contribuyente"));
    txtEPais = Combo(p, "txtEPais");
    txtECodigoPostal = Caja(p, "txtECodigoPostal", 5);
    txtEDireccion = Caja(p, "txtEDireccion", 100);
    TxtENumInt = Caja(p, "TxtENumInt");
    TxtENumExt = Caja(p, "TxtENumExt");
    txtEColonia = Combo(p, "txtEColonia");
    txtECiudad = Combo(p, "txtECiudad");
    TxtERef = Caja(p, "TxtERef", 25);
    txtEDelegacion = Combo(p, "txtEDelegacion");
    txtEEstado = Combo(p, "txtEEstado");
    Pares(g, 3, {{"CURP:", txtECurp}, {"País:", txtEPais}, {"Código Postal:", txtECodigoPostal},
                 {"Dirección:", txtEDireccion}, {"Num. Int.:", TxtENumInt}, {"Num. Ext.:", TxtENumExt},
                 {"Colonia:", txtEColonia}, {"Localidad:", txtECiudad}, {"Referencia:", TxtERef},
                 {"Municipio:", txtEDelegacion}, {"Estado:", txtEEstado}});
    lblEColonia = EtiquetaNota(p, "lblEColonia");
    // Eleven pairs, three to a row, occupy rows 0 to 3, so rowCount() gives 4, the first free row.
    // The note spans the full width.
    g->addWidget(lblEColonia, g->rowCount(), 0, 1, g->columnCount());
  } else {
    TxtDNumRegIdTrib = Caja(p, "TxtDNumRegIdTrib");
    TxtDNumRegIdTrib->setToolTip(QStringLiteral("Requerido en caso de que el receptor sea extranjero."));
    TxtDNombre = Caja(p, "TxtDNombre");
    txtDPais = Combo(p, "txtDPais");
    // A recipient abroad has its own country's code (up to the twelve characters the SAT admits).
    TxtDCodigoPostal = Caja(p, "TxtDCodigoPostal", 12);
    TxtDDireccion = Caja(p, "TxtDDireccion", 190);
    TxtDNumInt = Caja(p, "TxtDNumInt");
    TxtDNumExt = Caja(p, "TxtDNumExt");
    txtDColonia = Combo(p, "txtDColonia");
    txtDCiudad = Combo(p, "txtDCiudad");
    TxtDRef = Caja(p, "TxtDRef", 25);
    txtDDelegacion = Combo(p, "txtDDelegacion");
    txtDEstado = Combo(p, "txtDEstado");
    Pares(g, 3, {{"Num. Reg. Id Trib:", TxtDNumRegIdTrib}, {"Nombre:", TxtDNombre}, {"País:", txtDPais},
                 {"Código Postal:", TxtDCodigoPostal}, {"Dirección:", TxtDDireccion}, {"Num. Int.:", TxtDNumInt},
                 {"Num. Ext.:", TxtDNumExt}, {"Colonia:", txtDColonia}, {"Localidad:", txtDCiudad},
                 {"Referencia:", TxtDRef}, {"Municipio:", txtDDelegacion}, {"Estado:", txtDEstado}});
    cmdDestinatarioCliente = Boton(p, "cmdDestinatarioCliente", "Copiar los datos del cliente");
    cmdDestinatarioCliente->setToolTip(
        QStringLiteral("Llena el destinatario con el nombre, el número de registro y el domicilio del receptor de la factura"));
    // Twelve pairs at three to a row fill rows 0 to 3 and the button takes row 4. The number is
    // fixed: a thirteenth pair would fall into the same cells.
    g->addWidget(cmdDestinatarioCliente, 4, 0, 1, 2);
    lblDColonia = EtiquetaNota(p, "lblDColonia");
    g->addWidget(lblDColonia, g->rowCount(), 0, 1, g->columnCount());
  }
  // Odd columns hold the controls and even ones the captions, so spare width goes to the boxes.
  for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
  return p;
}

QWidget* frmComercioExterior::ConstruyeMercancias() {
  auto* p = new QWidget;
  auto* v = new QVBoxLayout(p);
  auto* g = new QGridLayout;
  TxtMerIden = Caja(p, "TxtMerIden");
  Cmbmercfrac = Combo(p, "Cmbmercfrac");
  Cmbmeruni = Combo(p, "Cmbmeruni");
  TDBNmercan = Numero(p, "TDBNmercan", "#########.######");
  TDBNmervalun = Numero(p, "TDBNmervalun", "$###,###,##0.00####");
  TDBNmervausd = Numero(p, "TDBNmervausd", "$###,###,##0.00####");
  const std::pair<const char*, QWidget*> cajas[] = {{"Identificación", TxtMerIden}, {"Frac. Aranc.", Cmbmercfrac},
                                                    {"Unidad", Cmbmeruni},          {"Cantidad", TDBNmercan},
                                                    {"Valor Unit", TDBNmervalun},   {"Valor USD", TDBNmervausd}};
  // Caption and box share one column: the counter moves on only after the box is placed.
  int c = 0;
  for (const auto& [texto, w] : cajas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto)), 0, c);
    g->addWidget(w, 1, c++);
  }
  // Column 1 is the tariff list, whose items carry a description after the key and need the room.
  g->setColumnStretch(1, 3);
  v->addLayout(g);
  auto* b = new QHBoxLayout;
  cmdAgregaDetCe = Boton(p, "cmdAgregaDetCe", "Agregar");
  cmdModificaDetCe = Boton(p, "cmdModificaDetCe", "Modificar");
  cmdEliminaDetCe = Boton(p, "cmdEliminaDetCe", "Eliminar");
  for (QWidget* w : {cmdAgregaDetCe, cmdModificaDetCe, cmdEliminaDetCe}) b->addWidget(w);
  b->addStretch(1);
  v->addLayout(b);
  MSFlexMerc = Rejilla(p, "MSFlexMerc", 1500);
  v->addWidget(MSFlexMerc, 1);
  return p;
}

QWidget* frmComercioExterior::ConstruyeDescripciones() {
  auto* p = new QWidget;
  auto* v = new QVBoxLayout(p);
  auto* g = new QGridLayout;
  TxtDEIden = Caja(p, "TxtDEIden");
  Txtmermarca = Caja(p, "Txtmermarca");
  Txtmermodelo = Caja(p, "Txtmermodelo");
  Txtmersubmodelo = Caja(p, "Txtmersubmodelo");
  Txtmerserie = Caja(p, "Txtmerserie");
  const std::pair<const char*, QWidget*> cajas[] = {{"Identificación", TxtDEIden}, {"Marca", Txtmermarca},
                                                    {"Modelo", Txtmermodelo},       {"SubModelo", Txtmersubmodelo},
                                                    {"Número Serie", Txtmerserie}};
  int c = 0;
  for (const auto& [texto, w] : cajas) {
    g->addWidget(new QLabel(QString::fromUtf8(texto)), 0, c);
    g->addWidget(w, 1, c++);
  }
  v->addLayout(g);
  auto* b = new QHBoxLayout;
  AgregaDesc = Boton(p, "AgregaDesc", "Agregar");
  ModificaDesc = Boton(p, "ModificaDesc", "Modificar");
  EliminaDesc = Boton(p, "EliminaDesc", "Eliminar");
  for (QWidget* w : {AgregaDesc, ModificaDesc, EliminaDesc}) b->addWidget(w);
  b->addStretch(1);
  v->addLayout(b);
  MSFlexDet = Rejilla(p, "MSFlexDet", 1500);
  v->addWidget(MSFlexDet, 1);
  return p;
}

void frmComercioExterior::EncabezadosGridsCE() {
  // The counts here must equal the lengths of the two caption tables, since the loops below run
  // over those tables.
  MSFlexMerc->setColumnCount(6);
  int c = 0;
  // Each column at least as wide as its header, so that no header shows cut.
  auto ancho = [](QTableWidget& g, const QString& texto, int twips) {
    return qMax(TwipsAPixeles(twips), g.horizontalHeader()->fontMetrics().horizontalAdvance(texto) + 16);
  };
  for (const auto& [texto, twips] : kColumnasMerc) {
    MSFlexMerc->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(texto)));
    MSFlexMerc->setColumnWidth(c++, ancho(*MSFlexMerc, QString::fromUtf8(texto), twips));
  }
  MSFlexDet->setColumnCount(5);
  c = 0;
  for (const char* texto : kColumnasDet) {
    MSFlexDet->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(texto)));
    MSFlexDet->setColumnWidth(c++, TwipsAPixeles(3000));
  }
}

// Returns the grids, counters, pending changes and address notes to their starting state. It
// neither clears the typed boxes nor touches the stored capture, which is why it can run both
// after storing and when leaving.
void frmComercioExterior::Reinicia() {
  for (QTableWidget* g : {MSFlexMerc, MSFlexDet}) {
    g->clearContents();
    // One blank row stays on view although the counters are 0. For that reason the rows are
    // counted by PartidaCE and DescEspeCE and not by rowCount().
    g->setRowCount(1);
  }
  PartidaCE = DescEspeCE = 0;
  cambiandoMerc_ = cambiandoDesc_ = false;
  for (const bool emisor : {true, false}) NotaColoniaDe(emisor, QString());
  filaMerc_ = filaDesc_ = 0;
}

// Brings the window to its empty state: headers, lists, blank boxes, defaults. It must run before
// PrellenaFormaCE or CargaFormaCEDesdeTemp, because it would wipe what they write. A database
// error leaves through here to the maker, which discards the window.
void frmComercioExterior::Form_Load() {
  move(0, 0);
  EncabezadosGridsCE();
  Reinicia();
  Conexion& con = *sesion_.oConexion;
  for (const auto& [combo, lista] : kListas) LlenaSinElegir(*(this->*combo), CargaLista(con, lista).items);
  LlenaSinElegir(*CmbCerOr, {QStringLiteral("0 - No funge como certificado de origen"),
                             QStringLiteral("1 - Funge como certificado de origen")});
  // The country lists by name, Mexico preselected by its key.
  const ListaCatalogo paises = CargaLista(con, Lista::Pais);
  for (ComboCaptura* c : {txtEPais, txtDPais, txtPResidenciaFiscal}) {
    LlenaSinElegir(*c, paises.items);
    if (paises.defecto >= 0) c->EligeSinEventos(paises.defecto);
  }
  // The line edit inside a combo is skipped, or the countries just preselected would be blanked.
  // Signals are blocked so that clearing a box does not run its change rule, such as a postal code
  // lookup or a warning.
  for (QLineEdit* l : findChildren<QLineEdit*>())
    if (!qobject_cast<QComboBox*>(l->parentWidget())) {
      const QSignalBlocker b(l);
      l->clear();
    }
  // Number boxes are line edits too and were blanked by the loop above, so their zero has to be
  // set after it.
  for (CajaNumero* n : findChildren<CajaNumero*>()) n->setValor(Decimal());
  // Written after the clearing loop, which would otherwise erase it.
  txtVersion->setText(QStringLiteral("2.0"));
  CheckPropietario->setChecked(false);
  // Called by hand because setChecked emits no `clicked`; it hides the owner's boxes to match the
  // unticked state.
  CheckPropietario_Click();
  // A first setting taken from the invoice's document name. Both fillers later decide cmbMtraslado
  // again from the voucher type text, "T - Traslado".
  const bool traslado = documento && documento() == QLatin1String("Traslado");
  cmbMtraslado->setEnabled(traslado);
  CheckPropietario->setEnabled(traslado);
  SSTab1->setCurrentIndex(0);
  SSTab2->setCurrentIndex(0);
}

void frmComercioExterior::Aviso(const QString& texto) { sesion_.mensajes->Muestra(texto, kValidando, Icono::Exclamacion); }

// The owner's boxes are hidden, not emptied: Contenido still gathers their text while they are out
// of sight.
void frmComercioExterior::CheckPropietario_Click() {
  for (QWidget* w : std::initializer_list<QWidget*>{lblResidenciaFiscal, txtPResidenciaFiscal, lblRegIdReceptor,
                                                    TxtPNumRegIdTrib})
    w->setVisible(CheckPropietario->isChecked());
}

// Runs on typing, on picking and when a filler writes the box. Key "01" brings one reminder for
// each related document whose UUID is empty; the choice itself is not undone.
void frmComercioExterior::cmbMtraslado_Change() {
  const QString clave = ObtenerClaveCombo(*cmbMtraslado);
  if (clave == QLatin1String("01") && uuidsRelacionados)
    for (const QString& uuid : uuidsRelacionados())
      if (uuid.isEmpty()) Aviso(QStringLiteral("Debe existir un Documento Relacionado con su Respectivo UUID."));
  // Only key "05" leaves the owner's box available. Disabling it keeps its tick as it was.
  CheckPropietario->setEnabled(clave == QLatin1String("05"));
}

// A reminder only: the choice stands and the number can be typed afterwards.
void frmComercioExterior::CmbCerOr_Change() {
  if (ObtenerClaveCombo(*CmbCerOr) == QLatin1String("1") && Txtncer->text().isEmpty())
    Aviso(QStringLiteral("Debe Registrarse un valor en Número Certificado Origen."));
}

// A 12-character RFC belongs to a legal entity, which has no CURP; a person's RFC has 13. When the
// company's RFC cannot be read the empty text has size 0 and nothing is refused.
void frmComercioExterior::txtECurp_Change() {
  const QString rfc = RfcEmpresaCE(*sesion_.oConexion).value_or(QString());
  if (rfc.size() == 12 && !txtECurp->text().trimmed().isEmpty()) {
    Aviso(QStringLiteral("No debe de ir la CURP cuando la Longitud es de 12 Caracteres."));
    // clear() fires textChanged and enters this method again; the test for an empty text above
    // ends that second pass without another message.
    txtECurp->clear();
  }
}

// `fila` counts from 1, like the counters: row 1 is grid index 0. The first row therefore fills
// the blank one that Reinicia leaves, and the grid grows only beyond it. setItem hands each cell
// to the grid, which deletes the one it replaces.
void frmComercioExterior::EscribeFila(QTableWidget& grid, int fila, const QStringList& celdas) {
  if (grid.rowCount() < fila) grid.setRowCount(fila);
  for (int c = 0; c < celdas.size(); ++c) grid.setItem(fila - 1, c, new QTableWidgetItem(celdas[c]));
}

// Puts the boxes into the grid, as a new row or over the one being changed. All refusals return
// before anything is written, so the typed values and a pending change survive them.
void frmComercioExterior::cmdAgregaDetCe_Click() {
  // A text no database stores is named before any look-up or the grid takes it.
  if (AvisaCampoNoGuardable(*sesion_.mensajes, {TxtMerIden, Cmbmercfrac, Cmbmeruni})) return;
  if (ValidaCampoRequerido(*sesion_.mensajes, *TxtMerIden)) return;
  if (Cmbmercfrac->currentText().trimmed().isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("El campo fracción Arancelaria es Requerido."), kTituloAplicacion,
                              Icono::Exclamacion);
    return;
  }
  if (Cmbmeruni->currentText().trimmed().isEmpty()) {
    sesion_.mensajes->Muestra(QStringLiteral("El campo Unidad es Requerido."), kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  // Cells follow the grid's order and not that of the boxes on screen: the quantity is cell 2 and
  // the unit cell 3. Numbers are kept as text that Decimal::De reads back later.
  const QStringList celdas = {TxtMerIden->text(),        Cmbmercfrac->currentText(),  TDBNmercan->Valor().TextoMinimo(),
                              Cmbmeruni->currentText(),  TDBNmervalun->Valor().TextoMinimo(),
                              TDBNmervausd->Valor().TextoMinimo()};
  if (const auto rechazo = RechazoValorDolares({celdas[0], celdas[1], celdas[2], celdas[3], celdas[4], celdas[5]})) {
    sesion_.mensajes->Muestra(*rechazo, kTituloAplicacion, Icono::Exclamacion);
    TDBNmervausd->setFocus();
    return;
  }
  // A pending change overwrites its own row and leaves PartidaCE alone; the row number and flag
  // are cleared together so that the next "Agregar" adds a row.
  if (cambiandoMerc_) {
    EscribeFila(*MSFlexMerc, filaMerc_, celdas);
    filaMerc_ = 0;
    cambiandoMerc_ = false;
    // The unit is emptied only after a change; after adding a new row it stays for the next one.
    Cmbmeruni->setEditText(QString());
  } else {
    // The counter goes up first, because EscribeFila counts from 1: with two goods the new one is
    // written as row 3, index 2.
    EscribeFila(*MSFlexMerc, ++PartidaCE, celdas);
  }
  TxtMerIden->clear();
  Cmbmercfrac->setEditText(QString());
  // Setting these boxes triggers ValorUsdDeLoTecleado. The quantity goes to zero first, so that
  // the calculation stops at its zero test, and the dollar value is cleared last.
  for (CajaNumero* n : {TDBNmercan, TDBNmervalun, TDBNmervausd}) n->setValor(Decimal());
  SumaTotalUsd();
}

namespace {

// The value a number box holds as typed so far (it takes the value when left):
// a text that is no number yet counts as the value it held.
Decimal Tecleado(const CajaNumero& caja) { return LeeNumero(caja.text()).valor.value_or(caja.Valor()); }

}  // namespace

// Proposes the dollar value from quantity and unit value, rounding each factor first so that the
// product agrees with the figures as written. A quantity of 1.2346 counts as 1.235, so at 100 a
// unit the value is 123.50; the unrounded product would give 123.46. A dollar value typed by hand
// lasts until either factor changes again.
void frmComercioExterior::ValorUsdDeLoTecleado() {
  const Decimal cantidad = Tecleado(*TDBNmercan), unitario = Tecleado(*TDBNmervalun);
  // With either factor missing, zero or negative, the dollar value stays as it is; it is not set
  // to zero.
  if (cantidad <= Decimal(0) || unitario <= Decimal(0)) return;
  // As the element writes them: the quantity with three decimals, the unit value with two to six.
  TDBNmervausd->setValor(
      (cantidad.Redondea(kDecimalesCantidadAduana) * Decimal::De(TextoValorUnitarioAduana(unitario))).Redondea(2));
}

// Recalculates the goods that came from the invoice when the dollar rate changes. A prefill marked
// `dolares` keeps its figures, and so does a window without prefilled lines, as there is no price
// to start from.
void frmComercioExterior::TDBNcambio_Change() {
  if (prellenado_.dolares || prellenado_.lineas.empty()) return;
  bool cambio = false;
  // Both limits are needed: with five rows on the grid and three prefilled lines, the last two
  // were added by hand and have no line to read.
  for (int i = 0; i < PartidaCE && i < int(prellenado_.lineas.size()); ++i) {
    const LineaPrellenadoCE& l = prellenado_.lineas[size_t(i)];
    // Rows and lines are matched by position, so the article is checked too. If the lines were A,
    // B, C and row A was removed, row 0 now holds B against line A and keeps its figures.
    if (Celda(*MSFlexMerc, i, 0) != l.articulo) continue;
    const auto d = DolaresDe(l.precio, l.importe, prellenado_.tipoCambioDocumento, TDBNcambio->Valor());
    // When no dollar figures can be worked out, the row keeps the ones it has.
    if (!d) continue;
    MSFlexMerc->setItem(i, 4, new QTableWidgetItem(d->valorUnitario.TextoMinimo()));
    MSFlexMerc->setItem(i, 5, new QTableWidgetItem(d->valorDolares.TextoMinimo()));
    cambio = true;
  }
  if (cambio) SumaTotalUsd();
}

// "Total USD" is the sum of the goods' dollar values, as the complement states it.
void frmComercioExterior::SumaTotalUsd() {
  // Rounds once, after adding: 1.004 + 1.004 is 2.008 and gives 2.01, while rounding each value
  // first would give 2.00. Reading up to PartidaCE leaves out the blank row. The result replaces
  // whatever total the box held, prefilled or typed.
  Decimal total;
  for (int i = 0; i < PartidaCE; ++i) total += Decimal::De(Celda(*MSFlexMerc, i, 5));
  TDBNTUSD->setValor(total.Redondea(2));
}

// Copies the selected row into the boxes and remembers its number; the row stays on the grid
// unaltered until "Agregar" writes over it. Choosing another row meanwhile drops the pending
// change and the typed text, not the first row.
void frmComercioExterior::cmdModificaDetCe_Click() {
  if (PartidaCE <= 0) return;
  // With nothing selected currentRow() is -1, so `fila` is 0 and the next test leaves.
  const int fila = MSFlexMerc->currentRow() + 1;
  if (fila < 1 || fila > PartidaCE) return;
  // The row already being changed keeps what was typed into it.
  if (cambiandoMerc_ && filaMerc_ == fila) return;
  TxtMerIden->setText(Celda(*MSFlexMerc, fila - 1, 0));
  Cmbmercfrac->setEditText(Celda(*MSFlexMerc, fila - 1, 1));
  // Setting the quantity, and the unit value below, makes ValorUsdDeLoTecleado write a calculated
  // dollar value.
  TDBNmercan->setValor(Decimal::De(Celda(*MSFlexMerc, fila - 1, 2)));
  Cmbmeruni->setEditText(Celda(*MSFlexMerc, fila - 1, 3));
  TDBNmervalun->setValor(Decimal::De(Celda(*MSFlexMerc, fila - 1, 4)));
  // Has to come after the quantity and the unit value: it puts back the row's own dollar value,
  // which may have been typed by hand and differ from the product.
  TDBNmervausd->setValor(Decimal::De(Celda(*MSFlexMerc, fila - 1, 5)));
  filaMerc_ = fila;
  cambiandoMerc_ = true;
}

// Removes the selected row; a pending change of the grid is cancelled, so it
// never writes over another row or past the end.
void frmComercioExterior::EliminaFila(QTableWidget& grid, int& contador, bool& cambiando, int& filaCambio) {
  // Cancelled even if no row ends up removed. The boxes keep their text, so a following "Agregar"
  // adds it as a new row.
  cambiando = false;
  filaCambio = 0;
  const int fila = grid.currentRow();
  // With one row or none the grid is emptied without looking at the selection, leaving the blank
  // row. Otherwise a valid selection is needed: with 3 rows, index 1 is removed and the counter
  // becomes 2.
  if (contador < 2) {
    grid.clearContents();
    grid.setRowCount(1);
    sesion_.mensajes->Muestra(QStringLiteral("No existen partidas en la factura"),
                              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Informacion);
  } else if (fila >= 0 && fila < contador) {
    grid.removeRow(fila);
  } else {
    return;
  }
  // An invalid selection has already returned, so the counter drops only with a real row; the test
  // keeps an empty grid at 0 instead of -1.
  if (contador > 0) --contador;
}

void frmComercioExterior::cmdEliminaDetCe_Click() {
  EliminaFila(*MSFlexMerc, PartidaCE, cambiandoMerc_, filaMerc_);
  SumaTotalUsd();
}

// Works like cmdAgregaDetCe_Click, for the specific descriptions. The identification and the brand
// are required; model, submodel and serial number may be empty.
void frmComercioExterior::AgregaDesc_Click() {
  if (AvisaCampoNoGuardable(*sesion_.mensajes, {TxtDEIden, Txtmermarca, Txtmermodelo, Txtmersubmodelo, Txtmerserie}))
    return;
  // The `||` stops at the first missing box, so the user gets one message at a time.
  if (ValidaCampoRequerido(*sesion_.mensajes, *TxtDEIden) || ValidaCampoRequerido(*sesion_.mensajes, *Txtmermarca))
    return;
  const QStringList celdas = {TxtDEIden->text(), Txtmermarca->text(), Txtmermodelo->text(), Txtmersubmodelo->text(),
                              Txtmerserie->text()};
  if (cambiandoDesc_) {
    EscribeFila(*MSFlexDet, filaDesc_, celdas);
    filaDesc_ = 0;
    cambiandoDesc_ = false;
  } else {
    EscribeFila(*MSFlexDet, ++DescEspeCE, celdas);
  }
  for (QLineEdit* l : {TxtDEIden, Txtmermarca, Txtmermodelo, Txtmersubmodelo, Txtmerserie}) l->clear();
  Txtmermarca->setFocus();
}

void frmComercioExterior::ModificaDesc_Click() {
  if (DescEspeCE <= 0) return;
  const int fila = MSFlexDet->currentRow() + 1;
  if (fila < 1 || fila > DescEspeCE) return;
  if (cambiandoDesc_ && filaDesc_ == fila) return;  // keeps what was typed into it
  // The boxes are listed in column order, so the counter that steps through them also picks the
  // cell.
  int c = 0;
  for (QLineEdit* l : {TxtDEIden, Txtmermarca, Txtmermodelo, Txtmersubmodelo, Txtmerserie})
    l->setText(Celda(*MSFlexDet, fila - 1, c++));
  filaDesc_ = fila;
  cambiandoDesc_ = true;
}

void frmComercioExterior::EliminaDesc_Click() { EliminaFila(*MSFlexDet, DescEspeCE, cambiandoDesc_, filaDesc_); }

// Takes one snapshot of the window for the rules and the store, without changing anything. Texts
// are keyed by object name, the same names that rejections and the loader use. A good or
// description still in its boxes and not added is not among the rows.
FormaCE frmComercioExterior::Contenido() const {
  FormaCE f;
  for (QWidget* w : findChildren<QWidget*>()) {
    // Combos come first; the line edit inside each is skipped, since it would repeat the text
    // under another name. Number boxes are left out here because the rate and the total travel as
    // values. Hidden boxes are included.
    if (auto* c = qobject_cast<ComboCaptura*>(w)) f.textos[c->objectName()] = c->currentText();
    else if (auto* l = qobject_cast<QLineEdit*>(w); l && !qobject_cast<CajaNumero*>(w) &&
                                                      !qobject_cast<QComboBox*>(l->parentWidget()))
      f.textos[l->objectName()] = l->text();
  }
  f.tipoCambio = TDBNcambio->Valor();
  f.totalUsd = TDBNTUSD->Valor();
  f.curpHabilitada = txtECurp->isEnabled();
  // The callbacks are optional: without them the type is an empty text and the invoice's data keep
  // their defaults.
  f.tipoComprobante = tipoComprobante ? tipoComprobante() : QString();
  // Asked for now and not when the window opened, so changes made to the invoice in between are
  // taken into account.
  if (factura) {
    const Factura d = factura();
    f.moneda = d.moneda;
    f.tipoCambioDocumento = d.tipoCambio;
    f.conceptos = d.conceptos;
  }
  // Reads the counted rows only; the blank row of an empty grid would otherwise be stored as a
  // good.
  for (int i = 0; i < PartidaCE; ++i)
    f.mercancias.push_back({Celda(*MSFlexMerc, i, 0), Celda(*MSFlexMerc, i, 1), Celda(*MSFlexMerc, i, 2),
                            Celda(*MSFlexMerc, i, 3), Celda(*MSFlexMerc, i, 4), Celda(*MSFlexMerc, i, 5)});
  for (int i = 0; i < DescEspeCE; ++i)
    f.descripciones.push_back({Celda(*MSFlexDet, i, 0), Celda(*MSFlexDet, i, 1), Celda(*MSFlexDet, i, 2),
                               Celda(*MSFlexDet, i, 3), Celda(*MSFlexDet, i, 4)});
  return f;
}

// Checks go from the cheapest to the full rules: texts that cannot be stored, list texts longer
// than their column, then ReglasAlmacenCE. Each failure shows its message and returns with the
// window still open and nothing stored.
void frmComercioExterior::cmdAlmacenar_Click() {
  if (AvisaCampoNoGuardable(*sesion_.mensajes, *this)) return;
  // A list takes its catalog's names, so its box is not held to its column: a
  // text longer than the column is named by the list's caption (a colonia of
  // its list is written as its key).
  for (const CajaDeColumnaCE& c : CajasDeColumnasCE())
    if (auto* lista = findChild<ComboCaptura*>(QString::fromLatin1(c.caja));
        lista && (c.talCual || lista->findText(lista->currentText()) < 0))
      if (AvisaCampoDemasiadoLargo(*sesion_.mensajes, *lista,
                                   LargoDeColumna(*sesion_.oConexion, QString::fromLatin1(c.tabla),
                                                  QString::fromLatin1(c.columna))))
        return;
  // The same snapshot is judged and stored, so what is written is exactly what passed the rules.
  const FormaCE f = Contenido();
  try {
    if (const auto rechazo = ReglasAlmacenCE(*sesion_.oConexion, f)) {
      // The refused control's tab comes forward.
      if (rechazo->pestana >= 0 && rechazo->pestana < 3) SSTab1->setCurrentIndex(rechazo->pestana);
      if (rechazo->pestana == 3) SSTab2->setCurrentIndex(0);
      // A rejection may name no control; then only the message is shown.
      if (QWidget* w = rechazo->control.isEmpty() ? nullptr : findChild<QWidget*>(rechazo->control)) {
        // Colour and focus are set before the message, so the control is already marked while the
        // user reads it.
        ColoreaControl(*w, kColorAviso);
        w->setFocus();
      }
      sesion_.mensajes->Muestra(rechazo->mensaje, rechazo->titulo, rechazo->icono);
      return;
    }
    // A database error here is shown by the catch below, and the window stays open with everything
    // typed, ready for another try.
    AlmacenaCE(sesion_, ClaveCaptura, f);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  sesion_.mensajes->Muestra(QStringLiteral("Información de Comercio Exterior Almacenada."), kTituloAplicacion,
                            Icono::Ninguno);
  Reinicia();
  close();
}

void frmComercioExterior::closeEvent(QCloseEvent* e) {
  QWidget::closeEvent(e);
  // Tested after the base class has handled the event, so the callback does not run for a close
  // that was refused.
  if (e->isAccepted() && alCerrar) alCerrar();
}

// The maker calls this once filling is done, so that values loaded by code do not count as the
// user's changes.
void frmComercioExterior::MarcaSinCambios() {
  if (guardia_) guardia_->Marca();
}

// If the user decides to stay, nothing is reset. Leaving discards only what the window holds; the
// rows stored by an earlier "Guardar" remain.
void frmComercioExterior::cmdSalir_Click() {
  if (guardia_ && !guardia_->ConfirmaSalida()) return;
  Reinicia();
  close();
}

// Refills one address from its postal code. State, municipality and locality are replaced by the
// first entry of their new lists, so a caller holding better names must write them after the code.
// The three flags after `emisor` pass unchanged to ListasPorCodigoPostal.
void frmComercioExterior::LlenaDomicilio(bool emisor, bool estado, bool mexico, bool todasLasLocalidades) {
  QLineEdit* cp = emisor ? txtECodigoPostal : TxtDCodigoPostal;
  const ListasDomicilioCE l =
      ListasPorCodigoPostal(*sesion_.oConexion, cp->text(), estado, mexico, todasLasLocalidades);
  // This runs at each keystroke, so a code that is unfinished or unknown leaves the lists and
  // texts as they were.
  if (!l.encontrado) return;
  Rellena(*(emisor ? txtEEstado : txtDEstado), l.estados);
  Rellena(*(emisor ? txtEDelegacion : txtDDelegacion), l.municipios);
  Rellena(*(emisor ? txtECiudad : txtDCiudad), l.localidades);
  // The colonia stays where it is one of the new code's, and is never one nobody chose.
  ComboCaptura& colonia = *(emisor ? txtEColonia : txtDColonia);
  // Remembered before the list is refilled, to see afterwards whether the shown colonia changed.
  const QString antes = colonia.currentText();
  const QString nota = ColoniasDelNuevoCodigo(*sesion_.oConexion, colonia, cp->text(), true);
  colonia.Sincroniza();
  // The word stays while the box holds what it tells of (the code's lookup runs
  // again as its box is left).
  if (!nota.isEmpty() || colonia.currentText() != antes) NotaColoniaDe(emisor, nota);
}

void frmComercioExterior::NotaColoniaDe(bool emisor, const QString& texto) {
  QLabel* l = emisor ? lblEColonia : lblDColonia;
  l->setText(texto);
  l->setVisible(!texto.isEmpty());
}

void frmComercioExterior::MuestraColoniaDe(bool emisor) {
  ComboCaptura* c = emisor ? txtEColonia : txtDColonia;
  // The colonia catalog goes by Mexican postal codes, so a recipient abroad keeps the text as
  // typed.
  if (!emisor && PaisDestinatario() != QLatin1String("MEX")) return;
  const QString texto = c->currentText();
  MuestraColonia(*c, ClaveColonia(*sesion_.oConexion, (emisor ? txtECodigoPostal : TxtDCodigoPostal)->text(), texto), texto);
}

// Returns true when the colonia was refused and the user has been told, false when it is accepted
// or the recipient is abroad. A database error is treated as a refusal, with its own text as the
// message, so the caller does not accept a colonia that could not be checked.
bool frmComercioExterior::RevisaColonia(bool emisor) {
  ComboCaptura* c = emisor ? txtEColonia : txtDColonia;
  QString rechazo;
  try {
    if (!emisor && PaisDestinatario() != QLatin1String("MEX")) return false;
    rechazo = RechazoColonia(*sesion_.oConexion, (emisor ? txtECodigoPostal : TxtDCodigoPostal)->text(), c->currentText(),
                             emisor ? QStringLiteral("la lista Colonia de los Datos Emisor")
                                    : QStringLiteral("la lista Colonia de los Datos Destinatario"));
  } catch (const ErrorBD& e) {
    rechazo = e.texto;
  }
  if (rechazo.isEmpty()) return false;
  {
    // Raised for this block only. It covers the message and the focus change, and is down again
    // before the list of shared names is offered.
    const EnCurso revisando(&revisandoColonia_);
    // Page 1 is the issuer and page 2 the recipient, in the order the constructor adds them.
    SSTab1->setCurrentIndex(emisor ? 1 : 2);
    ColoreaControl(*c, kColorAviso);
    Aviso(rechazo);
    c->setFocus();
  }
  // A name the code's colonias share: the list of those, to choose one.
  if (ColoniasDelNombre(*sesion_.oConexion, (emisor ? txtECodigoPostal : TxtDCodigoPostal)->text(), c->currentText())
          .size() > 1)
    OfreceColoniasDelNombre(*c);
  return true;
}

// Worked out from the text shown at each call, so there is no stored key to fall out of step with
// the box. It reads the catalog and can throw ErrorBD.
QString frmComercioExterior::PaisDestinatario() const {
  return ObtenerClaveCatalogo(*sesion_.oConexion, txtDPais->currentText(), kCatPais);
}

void frmComercioExterior::txtECodigoPostal_Change() { LlenaDomicilio(true, true, true, false); }

void frmComercioExterior::txtECodigoPostal_LostFocus() {
  const QString pais = txtEPais->currentText();
  if (pais == QStringLiteral("México") || pais == QLatin1String("MEX")) LlenaDomicilio(true, true, true, false);
}

// A recipient abroad: its postal code is not the SAT's Mexican one, its state
// comes from its country's states.
void frmComercioExterior::TxtDCodigoPostal_Change() {
  // Three cases: "MEX" looks the code up and fills the whole address, "ZZZ" has no lists to offer,
  // and any other country fills only its states. The country box must therefore be right before
  // the code is written.
  const QString pais = PaisDestinatario();
  if (pais == QLatin1String("MEX")) LlenaDomicilio(false, true, true, true);
  else if (pais != QLatin1String("ZZZ")) LlenaEstadoExtranjero(*sesion_.oConexion, *txtDEstado, pais);
}

void frmComercioExterior::TxtDCodigoPostal_LostFocus() {
  // Same three cases as while typing, except that the last flag is false here, so the localities
  // are requested differently once the box is left.
  const QString pais = PaisDestinatario();
  if (pais == QLatin1String("MEX")) LlenaDomicilio(false, true, true, false);
  else if (pais != QLatin1String("ZZZ")) LlenaEstadoExtranjero(*sesion_.oConexion, *txtDEstado, pais);
}

void frmComercioExterior::TxtDNumRegIdTrib_Change() {
  // textChanged fires when the box is emptied, and that is the moment this reminds the user;
  // nothing is blocked.
  if (rfcReceptor && rfcReceptor() == QLatin1String("XEXX010101000") && TxtDNumRegIdTrib->text().isEmpty())
    Aviso(QStringLiteral("Si el RFC del Receptor es \"XEXX010101000\" entonces es necesario agregar un valor en Num Reg "
                         "ID Trib del Receptor"));
}

// The client's name, tax number and address into the recipient's boxes: the
// country first, then the postal code (whose rule fills the address lists),
// then the names as the client has them.
void frmComercioExterior::cmdDestinatarioCliente_Click() {
  if (!cliente) return;
  // Read once, so all the copied values come from the same moment of the invoice.
  const Cliente c = cliente();
  const ModComplementoCE::ReceptorCE& d = c.domicilio;
  Conexion& con = *sesion_.oConexion;
  // A client's country that names no catalog country is no country, never
  // Mexico: nothing is copied until it is chosen from the list.
  if (d.pais.isEmpty() && !c.pais.trimmed().isEmpty()) {
    Aviso(ModComplementoCE::TextoPaisFuera(c.pais, PaisesQueComparten(con, c.pais)));
    return;
  }
  const QString pais = d.pais.isEmpty() ? QString() : NombrePais(con, d.pais);
  // The country goes in before the postal code because TxtDCodigoPostal_Change reads it: with
  // Mexico still shown, a foreign ZIP would be looked up as a Mexican code. A client without any
  // country leaves the recipient's as it is.
  if (!pais.isEmpty()) txtDPais->setEditText(pais);
  const std::pair<QWidget*, QString> cajas[] = {
      {TxtDCodigoPostal, d.codigoPostal}, {TxtDNombre, c.nombre},   {TxtDNumRegIdTrib, d.numRegIdTrib},
      {TxtDDireccion, d.calle},           {txtDColonia, d.colonia}, {txtDCiudad, d.localidad},
      {txtDDelegacion, d.municipio},      {txtDEstado, d.estado}};
  // Empty client values are written too and clear their boxes, so nothing of an earlier recipient
  // is left among these fields.
  for (const auto& [w, v] : cajas) Escribe(w, v);
  // Abroad, the client's state as its country's catalog names it.
  const QString clave = PaisDestinatario();
  if (clave != QLatin1String("MEX") && clave != QLatin1String("ZZZ")) LlenaEstadoExtranjero(con, *txtDEstado, clave);
  // In Mexico, the client's colonia as its postal code's item; one the code lacks
  // is told, naming the client's box to correct.
  if (clave == QLatin1String("MEX") && !d.colonia.isEmpty()) {
    const QString colonia = ClaveColonia(con, d.codigoPostal, d.colonia);
    if (colonia.isEmpty()) {
      // The colonia is only pointed out: the rest of the copied data stays.
      SSTab1->setCurrentIndex(2);
      ColoreaControl(*txtDColonia, kColorAviso);
      Aviso(TextoColoniaRechazada(con, d.codigoPostal, d.colonia, QStringLiteral("la lista Colonia de los datos del cliente")));
    } else {
      MuestraColonia(*txtDColonia, colonia, d.colonia);
    }
  }
}

// Fills an empty window from the invoice and the company's data. The dollar total shown is the
// prefill's own; it becomes the sum of the rows only when a row is added, changed, removed or
// recalculated.
void frmComercioExterior::PrellenaFormaCE(const PrellenadoCE& p) {
  // Stored first because setting the rate below fires TDBNcambio_Change, which reads it. PartidaCE
  // is still 0 at that point, so no row is recalculated.
  prellenado_ = p;
  TDBNcambio->setValor(p.tipoCambio);
  TDBNTUSD->setValor(p.total);
  const bool traslado = tipoComprobante && tipoComprobante() == QLatin1String("T - Traslado");
  if (!traslado) cmbMtraslado->setEditText(QString());
  cmbMtraslado->setEnabled(traslado);
  // Without company data the issuer's address stays as Form_Load left it.
  if (p.hayEmpresa) {
    // The postal code first: its rule fills the colony, locality, municipality
    // and state lists from the SAT's catalogs, and each takes the entry of its
    // list that the stored name is, never a name the list lacks.
    const std::pair<QWidget*, QString> cajas[] = {{txtECodigoPostal, p.cp}, {txtECurp, p.curp},
                                                  {txtEDireccion, p.direccion}, {TxtERef, p.referencia}};
    for (const auto& [w, v] : cajas) Escribe(w, v);
    for (const auto& [lista, nombre] : {std::pair{txtECiudad, p.ciudad}, std::pair{txtEDelegacion, p.delegacion},
                                        std::pair{txtEEstado, p.estado}})
      EligeDeSuLista(*lista, nombre);
    // The company's colonia as its postal code's item (a list of one takes it).
    const QString colonia = ClaveColonia(*sesion_.oConexion, p.cp, p.colonia);
    if (!colonia.isEmpty()) MuestraColonia(*txtEColonia, colonia, p.colonia);
    else if (txtEColonia->count() != 1) txtEColonia->setEditText(QString());
    // Twelve characters mean a legal entity, so the CURP is emptied and its box disabled; with 13
    // the box is open. Contenido passes this state on in curpHabilitada.
    const bool doce = p.rfc.size() == 12;
    if (doce) txtECurp->clear();
    txtECurp->setEnabled(!doce);
  }
  int i = 0;
  for (const FilaMercanciaCE& m : p.mercancias)
    EscribeFila(*MSFlexMerc, ++i, {m.identificacion, m.fraccion, m.cantidad, m.unidad, m.valorUnitario, m.valorDolares});
  // Set once the rows are written; until then the other methods would see no goods.
  PartidaCE = int(p.mercancias.size());
}

// Fills the window from the capture's stored rows. Since prellenado_ is not set on this road, a
// later change of the rate does not recalculate the stored goods.
void frmComercioExterior::CargaFormaCEDesdeTemp() {
  PartidaCE = DescEspeCE = 0;
  cmbMtraslado->setEditText(QString());
  // Without a stored capture the boxes keep what Form_Load gave them, and only the voucher type
  // and CURP rules below still apply.
  const std::optional<FormaCE> f = LeeCapturaCE(sesion_, ClaveCaptura);
  if (f) {
    // Each address's country and postal code go first: the code's rule fills the
    // address lists, and the stored names written after it are what stays.
    static const char* const kOrden[] = {
        "cmbMtraslado", "CmbCPedimento", "CmbCerOr", "Txtncer", "Txtnconf", "Cmbincoterm", "Txtobscom", "txtEPais",
        "txtECodigoPostal", "txtECurp", "txtEDireccion", "TxtENumExt",
        "TxtENumInt", "txtEColonia", "txtECiudad", "TxtERef", "txtEDelegacion", "txtEEstado", "txtDPais",
        "TxtDCodigoPostal", "TxtDNumRegIdTrib", "TxtDNombre", "TxtDDireccion", "TxtDNumExt", "TxtDNumInt",
        "txtDColonia", "txtDCiudad", "TxtDRef", "txtDDelegacion", "txtDEstado", "TxtPNumRegIdTrib",
        "txtPResidenciaFiscal"};
    for (const char* caja : kOrden) {
      // A name that matches no control is skipped in silence, so a renamed box would simply stop
      // being loaded; keep kOrden in step with the names given at construction.
      if (QWidget* w = findChild<QWidget*>(QLatin1String(caja))) Escribe(w, f->T(caja));
      if (QLatin1String(caja) == QLatin1String("Txtobscom")) {
        // The numbers are not among the texts, so they go in here, by value. The stored total is
        // shown as saved, not added up again.
        TDBNcambio->setValor(f->tipoCambio);
        TDBNTUSD->setValor(f->totalUsd);
      }
    }
    // The colonias stored as their keys show as their postal codes' items.
    for (const bool emisor : {true, false}) MuestraColoniaDe(emisor);
    int i = 0;
    for (const FilaMercanciaCE& m : f->mercancias)
      EscribeFila(*MSFlexMerc, ++i, {m.identificacion, m.fraccion, m.cantidad, m.unidad, m.valorUnitario, m.valorDolares});
    PartidaCE = i;
    i = 0;
    for (const FilaDescripcionCE& d : f->descripciones)
      EscribeFila(*MSFlexDet, ++i, {d.identificacion, d.marca, d.modelo, d.subModelo, d.numeroSerie});
    DescEspeCE = i;
  }
  // Judged by the invoice's present voucher type, which may differ from the one at the time of
  // storing: a stored transfer reason is dropped when the invoice is no longer "T - Traslado".
  const bool traslado = tipoComprobante && tipoComprobante() == QLatin1String("T - Traslado");
  if (!traslado) cmbMtraslado->setEditText(QString());
  cmbMtraslado->setEnabled(traslado);
  CheckPropietario->setEnabled(traslado);
  // If the company's RFC cannot be read, the CURP box keeps its text and state.
  if (const auto rfc = RfcEmpresaCE(*sesion_.oConexion)) {
    const bool doce = rfc->size() == 12;
    if (doce) txtECurp->clear();
    txtECurp->setEnabled(!doce);
  }
}

namespace {

// LlenaDomicilioReceptorCE: the invoice's receiver address lists from its postal code.
void LlenaDomicilioReceptorCE(frmFacturar& f) {
  Conexion& con = *f.SesionCaptura().oConexion;
  const QString texto = f.txtPais->currentText();
  // The country counts as a given key if either reading says so: the key of the chosen item or the
  // catalog key of the text. A name typed without choosing its item is thus still recognised.
  const QString porItem = ObtenerClaveCombo(*f.txtPais);
  const QString porCatalogo = ObtenerClaveCatalogo(con, texto, kCatPais);
  auto es = [&](const char* clave) { return porItem == QLatin1String(clave) || porCatalogo == QLatin1String(clave); };
  if (es("ZZZ")) return;
  // A receiver abroad: its ZIP code is no Mexican postal code (77001 is one of
  // Quintana Roo's); its state is one of its country's.
  if (!es("MEX")) {
    LlenaEstadoExtranjero(con, *f.txtEstado, ModComplementoCE::ClavePaisReceptor(f.SesionCaptura(), texto));
    return;
  }
  const ListasDomicilioCE l = ListasPorCodigoPostal(con, f.txtCodigoPostal->text(), true, true, false);
  // An unknown code leaves the receiver's address on the invoice as it is.
  if (!l.encontrado) return;
  Rellena(*f.txtEstado, l.estados);
  Rellena(*f.txtDelegacion, l.municipios);
  Rellena(*f.txtCiudad, l.localidades);
  // The receiver's colonia stays: as the list's entry when it names one, else as
  // typed, for "Generar" to name its box; none is chosen for it but the code's only one.
  const QString colonia = f.txtColonia->currentText();
  LlenaSinElegir(*f.txtColonia, l.colonias);
  // Applies to an empty colonia in the end: if the receiver had one, the block below writes over
  // this.
  if (l.colonias.size() == 1) f.txtColonia->setEditText(l.colonias.first());
  if (!colonia.trimmed().isEmpty()) {
    const QString clave = ClaveColonia(con, f.txtCodigoPostal->text(), colonia);
    const QString nombre = clave.isEmpty() ? QString() : LimpiaTexto(NombreColonia(con, f.txtCodigoPostal->text(), clave));
    // contains() compares exactly. A text whose catalog name is an entry becomes that entry; any
    // other, such as a "Centro" the code does not have, is put back as it was typed.
    f.txtColonia->setEditText(l.colonias.contains(nombre) ? nombre : colonia);
  }
}

}  // namespace

// Registers the maker of the window under the complement's name. The maker returns the window
// without showing it, or null after a database error it has already told the user about. Its
// callbacks hold the invoice form by reference; the window is that form's child and does not
// outlive it.
void InstalaComercioExterior(frmFacturar& forma) {
  forma.formasComplemento[QStringLiteral("COMERCIO EXTERIOR")] = [](frmFacturar& f, QWidget* abierta) -> QWidget* {
    Sesion& s = f.SesionCaptura();
    // Chosen again while open: the open form comes to the front as it is.
    if (abierta) return abierta;
    auto* ce = new frmComercioExterior(s, &f);
    // Closing destroys the window, so a later opening builds a new one and fills it again from the
    // stored rows or the invoice.
    ce->setAttribute(Qt::WA_DeleteOnClose);
    // Key and callbacks go in before Form_Load and the fillers, which already use them.
    ce->ClaveCaptura = f.FolioTempCaptura;
    ce->documento = [&f] { return f.cmbDocumento->currentText(); };
    ce->tipoComprobante = [&f] { return f.txtTipoDeComprobante->currentText(); };
    ce->rfcReceptor = [&f] { return f.txtRFC->currentText(); };
    ce->cliente = [&f] {
      auto t = [](const QString& texto) { return texto.trimmed(); };
      // Filled by position in the order of ReceptorCE's fields; they are all texts, so two swapped
      // entries would compile unnoticed. The country travels twice, as its key and as typed, so
      // that cmdDestinatarioCliente_Click can tell an unrecognised country from a blank one.
      return frmComercioExterior::Cliente{
          t(f.txtNombreCliente->currentText()),
          {t(f.txtNumIdentificadorReceptor->text()), t(f.txtDireccion->text()), t(f.txtColonia->currentText()),
           t(f.txtCiudad->currentText()), t(f.txtDelegacion->currentText()), t(f.txtEstado->currentText()),
           ModComplementoCE::ClavePaisReceptor(f.SesionCaptura(), t(f.txtPais->currentText())),
           t(f.txtCodigoPostal->text())},
          t(f.txtPais->currentText())};
    };
    ce->factura = [&f] {
      Sesion& s = f.SesionCaptura();
      frmComercioExterior::Factura r;
      // For "MXN" and "XXX" the rate below is left empty; for other currencies it is a text with
      // six decimals, so 17.5 goes as "17.500000".
      r.moneda = ObtenerClaveCombo(*f.txtMoneda);
      const int decimales = DecimalesDeMoneda(s, r.moneda, 2);
      // As the document writes them: a TipoCambio with six decimals outside
      // pesos, each concept's Importe with the decimals of its rounding.
      if (r.moneda != QLatin1String("MXN") && r.moneda != QLatin1String("XXX"))
        r.tipoCambio = f.tdbTipoCambio->Valor().Redondea(6).Texto(6);
      if (f.partidas)
        for (const LineaPartida& l : f.partidas->Captura().oPartidas)
          r.conceptos.push_back({l.articulo.trimmed(), ImporteEscrito(l.cantidad.Redondea(6) * l.precio.Redondea(6),
                                                                      l.importe.Redondea(6), decimales)});
      return r;
    };
    ce->uuidsRelacionados = [&f] {
      QStringList r;
      for (int i = 0; i <= f.MSFGrelacionados->currentRow() && i < f.MSFGrelacionados->rowCount(); ++i)
        r << Celda(*f.MSFGrelacionados, i, 1);
      return r;
    };
    try {
      // Updates the invoice's own address boxes first, so the window starts from the refreshed
      // receiver.
      LlenaDomicilioReceptorCE(f);
      const bool vacio = ModComplementoCE::VerificaTempCEVacio(s, f.FolioTempCaptura);
      // Asked only when something is stored. Answering no fills the window from the invoice, while
      // the stored rows stay as they are until "Guardar".
      const bool edita = !vacio && s.mensajes->Pregunta(QStringLiteral("Tienes datos Guardados en este modulo, ¿Desea editarlo?"),
                                                         QStringLiteral("Comercio Exterior"), Icono::Pregunta);
      // Needed on both roads: the fillers write into lists and boxes prepared here.
      ce->Form_Load();
      if (edita) {
        ce->CargaFormaCEDesdeTemp();
      } else {
        // The lines keep the invoice's order, because TDBNcambio_Change later matches them to the
        // grid rows by position.
        std::vector<LineaPrellenadoCE> lineas;
        if (f.partidas)
          for (const LineaPartida& l : f.partidas->Captura().oPartidas)
            lineas.push_back({l.articulo, l.cantidad, l.precio, l.importe});
        ce->PrellenaFormaCE(PrellenaCE(*s.oConexion, f.txtMoneda->currentText(), f.tdbTipoCambio->Valor(),
                                       f.tdbTotal->Valor(), lineas, f.cmbSucursal->currentText()));
      }
      // After either filler, so that leaving an untouched window finds no changes to ask about.
      ce->MarcaSinCambios();
    } catch (const ErrorBD& e) {
      s.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
      // Deleted outright because it was never handed over; close() would run closeEvent for a
      // window nobody has seen.
      delete ce;
      return nullptr;
    }
    return ce;
  };
}
