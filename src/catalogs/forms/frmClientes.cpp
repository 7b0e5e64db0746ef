/*
 * Runs the dialog that adds, modifies or deletes a client. The constructor builds the boxes, loads
 * the payment form, tax regime and country lists, and connects the rules that tie boxes together:
 * generic RFC, nationality, and postal code with country and colonia. The caller fills the boxes
 * and key fields, and DespliegaCampos then turns the stored keys into list texts. On accepting,
 * the screen is captured into a Cliente, validated and cleaned unless it is a delete, and saved;
 * the list is refreshed only after a successful save.
 */
#include "catalogs/forms/frmClientes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "catalogs/forms/CajasClaveSat.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/Maestros.h"
#include "catalogs/forms/ControlesMaestros.h"
#include "catalogs/forms/ListaColonias.h"
#include "catalogs/forms/frmGridClientes.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/BotonPredeterminado.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/CajaRfc.h"
#include "shell/forms/CajasGiratorias.h"
#include "shell/forms/CamposNoGuardables.h"
#include "shell/forms/GuardiaCambios.h"
#include "shell/forms/UtileriasControles.h"

namespace {

const QString kGenericoNacional = QStringLiteral("XAXX010101000");
const QString kGenericoExtranjero = QStringLiteral("XEXX010101000");

// The client editor's own letter filter (payment-form combo).
int SoloLetrasCliente(int tecla) {
  // Backspace (8) and Enter (13) pass unchanged; a character outside the list gives 0. The
  // comparison is case-sensitive, so A (65) passes while a (97) gives 0.
  if (tecla == 8 || tecla == 13) return tecla;
  static const QString permitidos = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-., ");
  return permitidos.contains(QChar(char16_t(tecla))) ? tecla : 0;
}

// The length limit also cuts text set by code with setText, not just typing, so it must not be
// smaller than what a stored record can hold.
QLineEdit* Caja(QWidget* padre, const char* nombre, int tab, int largo) {
  auto* c = Control<QLineEdit>(padre, nombre, tab);
  c->setMaxLength(largo);
  return c;
}

}  // namespace

// The session needs a connection object before this runs, because the lists are read here. Both
// the session and the list window are kept without being owned, so they must outlive the dialog.
frmClientes::frmClientes(Sesion& sesion, int accion, frmGridClientes* lista, QWidget* padre)
    : QDialog(padre), Accion(accion), sesion_(sesion), lista_(lista) {
  setObjectName(QStringLiteral("frmClientes"));
  OrdenTabulador::SigueLaPantalla(*this);
  setModal(true);
  tdbCliente = Control<QSpinBox>(this, "tdbCliente", 0);
  // A QSpinBox stops at 99 by default; without this range a larger client ID would be clamped and
  // the wrong number captured.
  tdbCliente->setRange(0, std::numeric_limits<int>::max());
  txtNombreCliente = Caja(this, "txtNombreCliente", 1, 190);
  txtRFC = Caja(this, "txtRFC", 2, 13);
  txtDireccion = Caja(this, "txtDireccion", 3, 190);
  txtColonia = Control<QComboBox>(this, "txtColonia", 4);
  txtColonia->setEditable(true);
  // Without this policy, pressing Enter on a typed colonia would add it to the list as if it
  // belonged to the postal code.
  txtColonia->setInsertPolicy(QComboBox::NoInsert);
  txtColonia->lineEdit()->setMaxLength(190);
  lblColonia = new QLabel(this);
  lblColonia->setObjectName(QStringLiteral("lblColonia"));
  lblColonia->setWordWrap(true);
  lblColonia->hide();
  txtCiudad = Caja(this, "txtCiudad", 5, 190);
  txtDelegacion = Caja(this, "txtDelegacion", 6, 100);
  txtEstado = Caja(this, "txtEstado", 7, 100);
  txtCodigoPostal = Caja(this, "txtCodigoPostal", 8, 5);
  txtPais = Control<QComboBox>(this, "txtPais", 9);
  txtPais->setEditable(true);
  tdbPlazo = Control<CajaEnteraGiratoria>(this, "tdbPlazo", 10);
  tdbPlazo->setRange(-99999, 99999);
  txtCorreoElectronico = Caja(this, "txtCorreoElectronico", 11, 400);
  txtMetodoPago = Control<QComboBox>(this, "txtMetodoPago", 12);
  txtMetodoPago->setEditable(true);
  txtNumCtaPag = Caja(this, "txtNumCtaPag", 13, 100);
  // The boxes are no wider than their columns: nothing typed is cut at save.
  txtCurp = Caja(this, "txtCurp", 14, 20);
  txtNumReg = Caja(this, "txtNumReg", 15, 25);
  txtRegimenFiscalReceptor = Control<QComboBox>(this, "txtRegimenFiscalReceptor", 16);
  txtRegimenFiscalReceptor->setEditable(true);
  // The user can only pick from the list, yet code can still put in a text the list lacks, which a
  // combo that is not editable would not show.
  txtRegimenFiscalReceptor->lineEdit()->setReadOnly(true);
  auto* fraGenerico = Control<QGroupBox>(this, "fraGenerico", 17);
  fraGenerico->setTitle(QStringLiteral("RFC Genérico"));
  optNacional = Control<QRadioButton>(fraGenerico, "optNacional", 18);
  optNacional->setText(QStringLiteral("Nacional"));
  optExtranjero = Control<QRadioButton>(fraGenerico, "optExtranjero", 19);
  optExtranjero->setText(QStringLiteral("Extranjero"));
  fraNacionalidad = Control<QGroupBox>(this, "fraNacionalidad", 31);
  fraNacionalidad->setTitle(QStringLiteral("Nacionalidad"));
  opttnacional = Control<QRadioButton>(fraNacionalidad, "opttnacional", 32);
  opttnacional->setText(QStringLiteral("Nacional"));
  opttextranjero = Control<QRadioButton>(fraNacionalidad, "opttextranjero", 33);
  opttextranjero->setText(QStringLiteral("Extranjero"));
  cmdAceptar = Control<QPushButton>(this, "cmdAceptar", 34);
  cmdAceptar->setText(QStringLiteral("Aceptar"));
  Command2 = Control<QPushButton>(this, "Command2", 35);
  Command2->setText(QStringLiteral("&Salir"));

  auto* generico = new QHBoxLayout(fraGenerico);
  generico->addWidget(optNacional);
  generico->addWidget(optExtranjero);
  auto* nacionalidad = new QHBoxLayout(fraNacionalidad);
  nacionalidad->addWidget(opttnacional);
  nacionalidad->addWidget(opttextranjero);
  auto* rejilla = new QGridLayout;
  // The backslash in the RFC label keeps two question marks and a parenthesis from forming a
  // trigraph, which some compilers would replace with a bracket. The user sees three plain
  // question marks.
  const std::pair<const char*, QWidget*> filas[] = {
      {"Cliente:", tdbCliente}, {"Nombre/Razón Social:", txtNombreCliente}, {"RFC: (???*######??\?)", txtRFC},
      {"", fraGenerico}, {"Dirección:", txtDireccion}, {"Colonia:", txtColonia}, {"", lblColonia}, {"Ciudad:", txtCiudad},
      {"Delegación:", txtDelegacion}, {"Estado:", txtEstado}, {"Código Postal:", txtCodigoPostal}, {"País:", txtPais},
      {"Plazo: (Dias)", tdbPlazo}, {"Correo Electrónico:", txtCorreoElectronico}, {"Forma Pago:", txtMetodoPago},
      {"Num. de Cuenta:", txtNumCtaPag}, {"", fraNacionalidad}, {"Curp:", txtCurp},
      {"Número de Registro de Identificación Fiscal", txtNumReg}, {"Régimen Fiscal Receptor:", txtRegimenFiscalReceptor}};
  for (const auto& [etiqueta, control] : filas) AgregaFila(*rejilla, QString::fromUtf8(etiqueta), control);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(Command2);
  auto* principal = new QVBoxLayout(this);
  principal->addLayout(rejilla);
  principal->addLayout(botones);

  // Key filters of the boxes.
  for (QWidget* c : std::initializer_list<QWidget*>{txtNombreCliente, txtDireccion, txtColonia, txtCiudad, txtDelegacion,
                                                    txtEstado})
    FiltraTeclas(c, FiltraCaracteres, true);
  FiltraTeclas(txtRFC, FiltraCaracteresRFC, true);
  CajaRfc(*txtRFC);  // pasted as typed: capitals, no blanks around, never cut
  FiltraTeclas(txtCodigoPostal, FiltraNumeros, false);
  FiltraTeclas(txtMetodoPago, SoloLetrasCliente, true);
  FiltraTeclas(txtCurp, nullptr, true);
  FiltraTeclas(txtNumReg, nullptr, true);

  // Load: the two catalog combos, the caption, the disabled boxes.
  const ListaCatalogo formas = CargaLista(*sesion_.oConexion, Lista::FormaPagoFactura);
  clavesFormaPago_ = formas.claves;
  itemsFormaPago_ = formas.items;
  txtMetodoPago->addItems(itemsFormaPago_);
  // Adding items to an empty combo selects the first one. Clearing the selection keeps a new
  // client from showing, and then saving, a payment form nobody chose. The regime combo below is
  // cleared likewise.
  txtMetodoPago->setCurrentIndex(-1);
  const ListaCatalogo regimenes = CargaLista(*sesion_.oConexion, Lista::RegimenReceptorFactura);
  clavesRegimen_ = regimenes.claves;
  itemsRegimen_ = regimenes.items;
  txtRegimenFiscalReceptor->addItems(itemsRegimen_);
  txtRegimenFiscalReceptor->setCurrentIndex(-1);
  const ListaCatalogo paises = CargaLista(*sesion_.oConexion, Lista::PaisFactura);
  clavesPais_ = paises.claves;
  txtPais->addItems(paises.items);
  // Needs clavesPais_ and the combo's items in place. It also runs before the country signal is
  // connected, so this default triggers no colonia look-up.
  MuestraPais(QStringLiteral("MEX"));
  static const char* const titulos[] = {"Catálogo de Clientes", "Agregando un cliente", "Modificando un cliente",
                                        "Eliminando un cliente"};
  // An action outside 1 to 3 falls back to the general title at index 0, which keeps the array
  // access in bounds.
  setWindowTitle(QString::fromUtf8(titulos[(Accion >= 1 && Accion <= 3) ? Accion : 0]));
  // The upper bound is 30 for a delete and 0 otherwise. The nationality controls and the buttons
  // carry tab numbers from 31 up, beyond that bound.
  DeshabilitaControles(*this, 0, Accion == 3 ? 30 : 0);
  // Both boxes start disabled; choosing a nationality enables the one that goes with it.
  txtCurp->setEnabled(false);
  txtNumReg->setEnabled(false);
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("CLIENTES"), *this,
                       {{"txtNombreCliente", "CONTRIBUYENTE"}, {"txtRFC", "RFC"}, {"txtDireccion", "DIRECCION"},
                        {"txtColonia", "COLONIA"}, {"txtCiudad", "CIUDAD"}, {"txtDelegacion", "DELEGACION"},
                        {"txtEstado", "ESTADO"}, {"txtCodigoPostal", "CP"}, {"txtPais", "PAIS"},
                        {"txtCorreoElectronico", "CORREO"}, {"txtNumCtaPag", "NUMCTAPAG"}, {"txtCurp", "CURP"},
                        {"txtNumReg", "NUMREGIDTRIB"}});

  // The activated signal comes from a choice by the user, not from text set in code, so filling
  // the box leaves METODOPAGO alone. An index outside the key list yields an empty key.
  connect(txtMetodoPago, &QComboBox::activated, this, [this](int i) { METODOPAGO = clavesFormaPago_.value(i); });
  TomaClaveDeLista(*txtMetodoPago, *sesion_.mensajes, QStringLiteral("Forma de Pago"));
  connect(txtRegimenFiscalReceptor, &QComboBox::activated, this,
          [this](int i) { RegimenFiscalReceptorC = clavesRegimen_.value(i); });
  // A generic RFC takes the box at once when it is empty or holds the other
  // generic one; an RFC the user typed is replaced only once the user says so.
  auto eligeGenerico = [this](QRadioButton* opcion, const QString& rfc) {
    const QString tecleado = txtRFC->text().trimmed();
    if (!tecleado.isEmpty() && tecleado != kGenericoNacional && tecleado != kGenericoExtranjero &&
        !sesion_.mensajes->Pregunta(QStringLiteral("¿Desea reemplazar el RFC %1 por el RFC genérico %2?").arg(tecleado, rfc))) {
      // Qt ignores unchecking the selected button of an exclusive group, so exclusivity is lifted
      // for a moment. As the click has already unchecked the other option, a refusal leaves
      // neither selected and the RFC untouched. The same steps are used below wherever an option
      // is cleared.
      opcion->setAutoExclusive(false);
      opcion->setChecked(false);
      opcion->setAutoExclusive(true);
      return;
    }
    txtRFC->setText(rfc);
  };
  // Uses clicked rather than toggled, so checking the option from code does not overwrite the RFC.
  connect(optNacional, &QRadioButton::clicked, this, [this, eligeGenerico] { eligeGenerico(optNacional, kGenericoNacional); });
  connect(optExtranjero, &QRadioButton::clicked, this, [this, eligeGenerico] { eligeGenerico(optExtranjero, kGenericoExtranjero); });
  connect(txtRFC, &QLineEdit::editingFinished, this, [this] {
    // Leaving the box with any other RFC clears both options, so they never claim a generic RFC
    // the box no longer holds.
    if (txtRFC->text() == kGenericoNacional || txtRFC->text() == kGenericoExtranjero) return;
    for (QRadioButton* o : {optNacional, optExtranjero}) {
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
    }
  });
  // Switching nationality fires toggled on both buttons. The handler reads the state of both
  // instead of the signal's argument, so running twice gives the same result. Moving from Nacional
  // to Extranjero erases the CURP.
  auto nacionalidad_cambia = [this] {
    // When deleting, the boxes stay disabled and keep the stored values on view.
    if (Accion == 3) return;
    txtCurp->setEnabled(opttnacional->isChecked());
    txtNumReg->setEnabled(opttextranjero->isChecked());
    if (!opttnacional->isChecked()) txtCurp->clear();
    if (!opttextranjero->isChecked()) txtNumReg->clear();
  };
  connect(opttnacional, &QRadioButton::toggled, this, nacionalidad_cambia);
  connect(opttextranjero, &QRadioButton::toggled, this, nacionalidad_cambia);
  // A second click on the chosen nationality clears it (the client then has
  // none, and neither CURP nor registration number is asked).
  fraNacionalidad->setToolTip(QStringLiteral("Un segundo clic en la nacionalidad elegida la quita."));
  for (QRadioButton* o : {opttnacional, opttextranjero}) {
    // The pressed signal arrives before the click changes the button. By the time of clicked, the
    // button is checked either way, so only this saved state tells a second click from a first
    // one.
    connect(o, &QRadioButton::pressed, this, [this, o] { nacionalidadAlPresionar_ = o->isChecked(); });
    connect(o, &QRadioButton::clicked, this, [this, o] {
      if (!nacionalidadAlPresionar_) return;
      nacionalidadAlPresionar_ = false;
      o->setAutoExclusive(false);
      o->setChecked(false);
      o->setAutoExclusive(true);
    });
  }
  connect(txtNumCtaPag, &QLineEdit::editingFinished, this, [this] {
    // Blanks around the number do not count. An empty box is accepted and 1234 passes, while 123
    // is flagged and the focus goes back to the box.
    const int n = int(txtNumCtaPag->text().trimmed().size());
    if (n >= 1 && n <= 3) {
      ColoreaControl(*txtNumCtaPag, kColorAviso);
      if (sesion_.mensajes)
        sesion_.mensajes->Muestra(QStringLiteral("La longitud mínima para este campo es de 4 dígitos"), QStringLiteral("YOQFAC"),
                                  Icono::Informacion);
      txtNumCtaPag->setFocus();
    } else {
      ColoreaControl(*txtNumCtaPag, kColorValido);
    }
  });
  // In Mexico the list holds the postal code's colonias and follows the code and
  // the country; a colonia the code lacks is told beside the box on leaving it.
  connect(txtCodigoPostal, &QLineEdit::textChanged, this, [this] { ColoniasDelCodigo(); });
  connect(txtPais, &QComboBox::currentTextChanged, this, [this] { ColoniasDelCodigo(); });
  txtColonia->installEventFilter(this);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmClientes::cmdAceptar_Click);
  connect(Command2, &QPushButton::clicked, this, [this] {
    if (!guardia_ || guardia_->ConfirmaSalida()) reject();
  });
  // The guard exists only when the session has a message service, so its users test for null.
  // Without it, Salir closes at once.
  if (sesion_.mensajes) guardia_ = new GuardiaCambios(*this, *sesion_.mensajes, [this] { reject(); });
  BotonPredeterminado(*this, *cmdAceptar);
}

// Only a show requested by the program sets the baseline. A spontaneous one, such as restoring a
// minimized window, would otherwise turn pending edits into the unchanged state.
void frmClientes::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // What the list filled in is the unchanged state.
  if (guardia_ && !e->spontaneous()) guardia_->Marca();
}

// Watches for the focus leaving the colonia box. It only reacts to the event and passes it on to
// the base class, so the combo still handles it.
bool frmClientes::eventFilter(QObject* objeto, QEvent* evento) {
  // Opening the list (or its completer's) is no leaving: it is a popup window.
  if (objeto == txtColonia && evento->type() == QEvent::FocusOut && isVisible() &&
      static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason &&
      QApplication::activePopupWidget() != txtColonia->view()->window() && !txtColonia->view()->isVisible()) {
    // Comes first so that a stored key has been replaced by its name before the text is checked
    // and compared.
    MuestraColonia();
    // A shared name is offered once: left again as it is, it stays as written.
    const QString texto = txtColonia->currentText();
    // NotaDeColonia stands first because it must refresh the note on every leave; the query for
    // shared names runs only if the cheaper conditions hold.
    if (NotaDeColonia() && EnMexico() && texto != coloniaOfrecida_ &&
        ColoniasDelNombre(*sesion_.oConexion, txtCodigoPostal->text(), texto).size() > 1) {
      // Recorded before the offer is made, so losing the focus again during it does not start a
      // second one.
      coloniaOfrecida_ = texto;
      OfreceColoniasDelNombre(*txtColonia);
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

// Accepts whatever ClavePais can resolve. The position in clavesPais_ doubles as the combo index,
// so both lists must keep the same order. A text with no match is shown as it is.
void frmClientes::MuestraPais(const QString& guardado) {
  const int i = int(clavesPais_.indexOf(ClavePais(*sesion_.oConexion, guardado)));
  if (i >= 0) txtPais->setCurrentIndex(i);
  else txtPais->setEditText(guardado);
}

// A database error counts as not being in Mexico: the colonia checks are skipped and the text
// stays as typed.
bool frmClientes::EnMexico() const {
  try {
    return ClavePais(*sesion_.oConexion, txtPais->currentText()) == QLatin1String("MEX");
  } catch (const ErrorBD&) {
    return false;
  }
}

// Reloads the colonias after a change of code or country. In Mexico, a partial code such as 0660
// returns early, while 06600 or an empty box goes on. Outside Mexico an empty code is passed
// whatever the box holds.
void frmClientes::ColoniasDelCodigo() {
  try {
    const QString cp = txtCodigoPostal->text().trimmed();
    // A code being typed keeps the list of the last whole one.
    if (EnMexico() && !cp.isEmpty() && cp.size() != 5) return;
    // A colonia chosen from the list of another code does not stay with this one;
    // a text as an older version stored it does.
    const QString nota = ColoniasDelNuevoCodigo(*sesion_.oConexion, *txtColonia, EnMexico() ? cp : QString(), false);
    // NotaDeColonia rewrites the label, blank included, so it has to run before the other note is
    // shown. Its own note wins; the one about the changed code appears only if there is none.
    if (!NotaDeColonia() && !nota.isEmpty()) Nota(nota);
  } catch (const ErrorBD& e) {
    if (sesion_.mensajes) sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Critico);
  }
}

void frmClientes::MuestraColonia() {
  if (!EnMexico()) return;
  try {
    // The leading :: below is required, because this member hides the free function of the same
    // name. If the look-up fails, the box keeps its text.
    const QString texto = txtColonia->currentText();
    ::MuestraColonia(*txtColonia, ClaveColonia(*sesion_.oConexion, txtCodigoPostal->text(), texto), texto);
  } catch (const ErrorBD&) {
  }
}

// Refreshes the note and the color of the box, and returns true when there is something to tell. A
// database error becomes the note, so it also returns true. Outside Mexico both are reset.
bool frmClientes::NotaDeColonia() {
  QString nota;
  try {
    if (EnMexico()) nota = NotaColonia(*sesion_.oConexion, txtCodigoPostal->text(), txtColonia->currentText());
  } catch (const ErrorBD& e) {
    nota = e.texto;
  }
  Nota(nota);
  ColoreaControl(*txtColonia, nota.isEmpty() ? kColorValido : kColorAviso);
  return !nota.isEmpty();
}

void frmClientes::Nota(const QString& texto) {
  lblColonia->setText(texto);
  lblColonia->setVisible(!texto.isEmpty());
}

// Call it after the boxes, METODOPAGO and RegimenFiscalReceptorC have been filled. With no RFC or
// a client number of 0 it only refreshes the colonias and leaves the other combos alone.
void frmClientes::DespliegaCampos() {
  ColoniasDelCodigo();
  if (txtRFC->text().isEmpty() || tdbCliente->value() == 0) return;
  if (METODOPAGO.isEmpty()) txtMetodoPago->setEditText(QString());
  if (RegimenFiscalReceptorC.isEmpty()) txtRegimenFiscalReceptor->setEditText(QString());
  if (!METODOPAGO.isEmpty()) {
    const ValorCombo v = ResuelveClaveLista(clavesFormaPago_, itemsFormaPago_, METODOPAGO, true);
    txtMetodoPago->setEditText(v.texto);
    // Keeps the resolved key, since ClienteCapturado falls back on METODOPAGO when the box's text
    // is not a list item. The regime key below stays as stored.
    METODOPAGO = v.clave;
  }
  if (!RegimenFiscalReceptorC.isEmpty()) {
    const ValorCombo v = ResuelveClaveLista(clavesRegimen_, itemsRegimen_, RegimenFiscalReceptorC, false);
    txtRegimenFiscalReceptor->setEditText(v.texto);
  }
}

// Stops at the first box that fails, so the user gets one message at a time. ValidaCampoRequerido
// and RFCClienteInvalido return true for a bad value, which is why true leads to returning false
// here.
bool frmClientes::CamposValidos() {
  Mensajes& m = *sesion_.mensajes;
  if (ValidaCampoRequerido(m, *txtNombreCliente) || ValidaCampoRequerido(m, *txtRFC)) return false;
  if (RFCClienteInvalido(txtRFC->text())) {
    ColoreaControl(*txtRFC, kColorAviso);
    m.Muestra(QStringLiteral("Configuración del RFC no válida"), QStringLiteral("YOQFAC (validando RFC)"), Icono::Exclamacion);
    txtRFC->setFocus();
    return false;
  }
  ColoreaControl(*txtRFC, kColorValido);
  // The colonia may stay empty: no CFDI 4.0 receiver carries it, and the
  // documents that seal one ask for it at their own box.
  for (QWidget* c : std::initializer_list<QWidget*>{txtDireccion, txtCiudad, txtEstado, txtCodigoPostal, txtPais})
    if (ValidaCampoRequerido(m, *c)) return false;
  // A country the documents can carry: one of the SAT's (when its catalog is imported).
  if (!clavesPais_.isEmpty() && ClavePais(*sesion_.oConexion, txtPais->currentText()).isEmpty()) {
    ColoreaControl(*txtPais, kColorAviso);
    // A text shared by several countries has no single key either, so it gets a message naming the
    // ambiguity instead of the one about a country missing from the catalog.
    const QStringList varios = PaisesQueComparten(*sesion_.oConexion, txtPais->currentText());
    m.Muestra(!varios.isEmpty() ? AvisoPaisAmbiguo(txtPais->currentText(), varios)
                                : QStringLiteral("El País \"%1\" no está en el catálogo de países del SAT: elíjalo de la lista.")
                                      .arg(txtPais->currentText().trimmed()),
              QStringLiteral("YOQFAC (validando País)"), Icono::Exclamacion);
    txtPais->setFocus();
    return false;
  }
  ColoreaControl(*txtPais, kColorValido);
  // A CURP belongs to a person: asked of a national whose RFC is a person's
  // (13 characters), never of a company's (12).
  if (opttnacional->isChecked() && txtRFC->text().trimmed().size() == 13 && ValidaCampoRequerido(m, *txtCurp))
    return false;
  if (opttextranjero->isChecked() && ValidaCampoRequerido(m, *txtNumReg)) return false;
  return true;
}

// Builds the record from the screen without validating it. It does query the database, to turn the
// colonia and the country into keys.
Cliente frmClientes::ClienteCapturado() const {
  Cliente c;
  c.id = tdbCliente->value();
  c.contribuyente = txtNombreCliente->text();
  c.rfc = txtRFC->text();
  c.direccion = txtDireccion->text();
  c.colonia = txtColonia->currentText().trimmed();
  // A Mexican address keeps its colonia's key; a name its code lacks (or shares
  // among several) stays as typed, as older versions stored every colonia.
  if (EnMexico()) {
    const QString clave = ClaveColonia(*sesion_.oConexion, txtCodigoPostal->text(), c.colonia);
    if (!clave.isEmpty()) c.colonia = clave;
  }
  c.ciudad = txtCiudad->text();
  c.delegacion = txtDelegacion->text();
  c.estado = txtEstado->text();
  c.cp = txtCodigoPostal->text();
  const QString pais = ClavePais(*sesion_.oConexion, txtPais->currentText());
  // A country that resolves to no key is kept as typed, so its text is not lost.
  c.pais = pais.isEmpty() ? txtPais->currentText().trimmed() : pais;
  c.plazo = tdbPlazo->value();
  c.correo = txtCorreoElectronico->text();
  // The payment form the box shows: a key typed, never picked from the list, is kept too.
  const int forma = int(itemsFormaPago_.indexOf(txtMetodoPago->currentText()));
  c.metodoPago = forma >= 0 ? clavesFormaPago_.value(forma) : METODOPAGO;
  c.numCtaPag = txtNumCtaPag->text();
  // With neither option checked, the nationality is saved empty.
  c.nacionalidad = opttnacional->isChecked() ? QStringLiteral("Nacional")
                   : opttextranjero->isChecked() ? QStringLiteral("Extranjero") : QString();
  c.curp = txtCurp->text();
  c.numRegIdTrib = txtNumReg->text();
  // Taken from the field rather than the box: the field holds the key, and the box only its
  // display text.
  c.regimenFiscalReceptor = RegimenFiscalReceptorC;
  return c;
}

void frmClientes::cmdAceptar_Click() {
  // A box holding a character no database stores is named before any look-up.
  if (Accion != 3 && AvisaCampoNoGuardable(*sesion_.mensajes, *this)) return;
  // Captured before validation, which works on the boxes and not on this copy. For a delete it
  // goes to GuardaCliente without being validated or cleaned.
  Cliente c = ClienteCapturado();
  if (Accion != 3) {
    if (!CamposValidos()) return;
    LimpiaCliente(c);
    // The user sees the cleaned texts.
    const std::pair<QLineEdit*, QString> limpias[] = {
        {txtNombreCliente, c.contribuyente}, {txtDireccion, c.direccion}, {txtCiudad, c.ciudad},
        {txtEstado, c.estado}, {txtCodigoPostal, c.cp}, {txtNumCtaPag, c.numCtaPag}};
    // Setting the postal code fires ColoniasDelCodigo, and showing the country can do so too. Both
    // therefore come before the colonia is written, or the reload could change it.
    for (const auto& [caja, texto] : limpias) caja->setText(texto);
    MuestraPais(c.pais);
    // The captured colonia may be a key by now; MuestraColonia then shows its name again, and the
    // note is worked out from that final text.
    txtColonia->setEditText(c.colonia);
    MuestraColonia();
    NotaDeColonia();
  }
  try {
    // The cast relies on the action numbers matching the values of ModoEdicion. If the save
    // returns false or throws, the dialog stays open with the entered data and the list is not
    // refreshed.
    if (!GuardaCliente(sesion_, static_cast<ModoEdicion>(Accion), c)) return;
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(QStringLiteral("No se pudo guardar el cliente: ") + e.texto, kTituloAplicacion, Icono::Critico);
    return;
  }
  if (lista_) lista_->ActualizaGridClientes();
  accept();
}
