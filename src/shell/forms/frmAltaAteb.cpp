/*
 * Builds a modal dialog from two tables of boxes, one for the database connection and one for the
 * taxpayer, and turns what is typed into session data and an open connection. AgregaCaja registers
 * each box in cajas_ under its object name, and the other methods reach it by that name through
 * Caja. The search path checks the RFC, looks for an existing taxpayer and fills the boxes from
 * it. The acceptance path validates, fills the session, tries the sign-up when one is configured,
 * then creates the database and connects, leaving the outcome in OKCFDi.
 */
#include "shell/forms/frmAltaAteb.h"
#include "shell/forms/CajaRfc.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "schema/CreaBaseDatos.h"
#include "shell/AltaAteb.h"
#include "shell/LimpiezaTexto.h"
#include "shell/RegistroModulos.h"
#include "shell/ValidacionCampos.h"
#include "shell/forms/ControlesShell.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/Espera.h"
#include "shell/forms/GuardiaCambios.h"

namespace {
const QString kCapturaFrame1 = QStringLiteral("Conexión a Base Datos");
const QString kErrorFrame1 = QStringLiteral("Error en Conexión a Base de Datos");

// The data fields, in the order the acceptance checks them after the RFC.
struct Campo {
  // Object name of the box and its key in cajas_, so it must be unique across both tables.
  const char* nombre;
  const char* etiqueta;
  // Longest text accepted; 0 sets no limit of its own and leaves the line edit's default.
  int largo;
  const char* ayuda;
  bool mayusculas;
  // Key filter, or null for a box that takes any key.
  int (*filtro)(int);
};
// The order here is also the order of the rows on the form. A new row gets its box from the
// constructor's loop, but FijaValores, Valores, AplicaEncontrado and FijaSesionDesdeCampos name
// their boxes one by one and need it added by hand.
const Campo kCamposDatos[] = {
    {"txtRFC", "RFC:", 13, "Ingrese el RFC", true, nullptr},
    {"txtanombrede", "Registrado a nombre de:", 0, "Ingrese la Razón Social como aparece en sus Sellos Digitales", true, nullptr},
    {"txtDireccion", "Dirección:", 190, "Calle / Dirección Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtNumExterior", "Num Ext:", 0, "Num Exterior Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtNumInterior", "Num Int:", 0, "Num Interior Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtColonia", "Colonia:", 190, "Colonia Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtCiudad", "Ciudad:", 190, "Ciudad Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtDelegacion", "Delegación:", 100, "Delegacion/Municipio Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtEstado", "Estado:", 100, "Estado Fiscal como aparec en su Cedula", true, FiltraCaracteres},
    {"txtCodigoPostal", "Código Postal:", 5, "Código Postal Fiscal como aparec en su Cedula", false, FiltraNumeros},
    {"txtPais", "País:", 150, "Pais", true, FiltraCaracteres},
    {"txtEmail", "Correo:", 100, "Ingrese un Correo Válido Personal", false, nullptr},
};
// The ampersand in a caption gives the box its Alt shortcut through the form layout's label.
// MuestraSinConexion walks this same table to empty the boxes.
const Campo kCamposConexion[] = {
    {"txtServerName", "&Servidor:", 0, "Nombre del servidor de base de datos", false, nullptr},
    {"txtUserName", "&Usuario:", 0, "Usuario del servidor de base de datos", false, nullptr},
    {"txtPassword", "&Contraseña:", 0, "Clave de acceso del usuario de la base de datos", false, nullptr},
    {"txtDatabase", "&Base de Datos:", 0, "Nombre de la base de datos", true, nullptr},
};
// Checked in this order, stopping at the first empty box. The house numbers are left out, so they
// are optional; the RFC and the e-mail have checks of their own in CumpleRequeridos.
const char* const kRequeridos[] = {"txtanombrede", "txtDireccion", "txtColonia",    "txtCiudad",
                                   "txtDelegacion", "txtEstado",   "txtCodigoPostal", "txtPais"};
}  // namespace

frmAltaAteb::frmAltaAteb(Sesion& sesion, const RegistroModulos& registro, ConexionSesion& conexion, QWidget* padre)
    : QDialog(padre), sesion_(sesion), registro_(registro), conexion_(conexion) {
  GuardiaCambios::Protege(*this, sesion_.mensajes);
  setObjectName(QStringLiteral("frmAltaAteb"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral(" Registro Datos de Alta de Usuario"));
  setModal(true);
  auto* raiz = new QVBoxLayout(this);

  Frame1_ = new QGroupBox(kCapturaFrame1, this);
  Frame1_->setObjectName(QStringLiteral("Frame1"));
  auto* forma1 = new QFormLayout(Frame1_);
  // The filter column is not passed on for these rows: they get the capitals rule at most, which
  // here means txtDatabase.
  for (const Campo& c : kCamposConexion)
    AgregaCaja(Frame1_, forma1, c.nombre, QString::fromUtf8(c.etiqueta), c.largo, QString::fromUtf8(c.ayuda),
               {c.mayusculas, nullptr});
  // Caja finds a box only after AgregaCaja has registered it, so these calls must stay below the
  // loop.
  Caja("txtPassword")->setEchoMode(QLineEdit::Password);
  Caja("txtServerName")->setPlaceholderText(QStringLiteral("(base de datos integrada)"));
  raiz->addWidget(Frame1_);

  Frame2_ = new QGroupBox(QStringLiteral("Datos Registro de Alta"), this);
  Frame2_->setObjectName(QStringLiteral("Frame2"));
  auto* forma2 = new QFormLayout(Frame2_);
  for (const Campo& c : kCamposDatos) {
    // A null filter becomes an empty std::function, which AgregaCaja tests as "no filter".
    ReglaTeclas regla{c.mayusculas, c.filtro ? std::function<int(int)>(c.filtro) : std::function<int(int)>()};
    AgregaCaja(Frame2_, forma2, c.nombre, QString::fromUtf8(c.etiqueta), c.largo, QString::fromUtf8(c.ayuda), regla);
  }
  // The RFC search button beside the RFC box.
  QLineEdit* rfc = Caja("txtRFC");
  CajaRfc(*rfc);  // pasted as typed: capitals, no blanks around, never cut
  auto* filaRfc = new QWidget(Frame2_);
  auto* hRfc = new QHBoxLayout(filaRfc);
  hRfc->setContentsMargins(0, 0, 0, 0);
  auto* CmdRFC = new QPushButton(QStringLiteral("…"), filaRfc);
  CmdRFC->setObjectName(QStringLiteral("CmdRFC"));
  CmdRFC->setAutoDefault(false);
  // A helper beside the box, out of the Tab chain: Enter in the form runs the
  // same search.
  CmdRFC->setFocusPolicy(Qt::NoFocus);
  // The row widget takes the box's cell in the form layout. This must come before setParent: once
  // the box has another parent, the layout no longer holds it and there would be nothing to
  // replace.
  forma2->replaceWidget(rfc, filaRfc);
  rfc->setParent(filaRfc);
  hRfc->addWidget(rfc);
  hRfc->addWidget(CmdRFC);
  // Starting value for a required box; FijaValores and AplicaEncontrado overwrite it.
  Caja("txtPais")->setText(QStringLiteral("MEXICO"));
  raiz->addWidget(Frame2_);

  auto* botones = new QHBoxLayout;
  auto* lblAceptar = new EtiquetaBoton(QStringLiteral("lblAceptar"), QStringLiteral("Aceptar"), this);
  auto* lblCancelar = new EtiquetaBoton(QStringLiteral("lblCancelar"), QStringLiteral("Cancelar"), this);
  botones->addStretch();
  botones->addWidget(lblAceptar);
  botones->addWidget(lblCancelar);
  raiz->addLayout(botones);
  // Keyboard-only buttons: Enter starts the RFC search, Esc cancels.
  auto* cmdOK = new QPushButton(QStringLiteral("&Aceptar"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setToolTip(QStringLiteral("Aceptar los datos"));
  cmdOK->setDefault(true);
  // With no size the button is not seen, yet it stays a shown widget, so it can still act as the
  // default button and answer its shortcut.
  cmdOK->setFixedSize(0, 0);
  auto* cmdCancel = new QPushButton(QStringLiteral("&Cancelar"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setToolTip(QStringLiteral("Salir"));
  cmdCancel->setFixedSize(0, 0);
  cmdCancel->setAutoDefault(false);
  // Unseen, so Tab does not stop on them.
  cmdOK->setFocusPolicy(Qt::NoFocus);
  cmdCancel->setFocusPolicy(Qt::NoFocus);
  setFixedWidth(TwipsAPixeles(6090));

  // The default button leads to the search, not to the acceptance: Acepta is reached from
  // lblAceptar. Likewise cmdCancel rejects directly, while lblCancelar goes through Cancela, which
  // also clears OKCFDi.
  connect(CmdRFC, &QPushButton::clicked, this, &frmAltaAteb::BuscaRFC);
  connect(cmdOK, &QPushButton::clicked, this, &frmAltaAteb::BuscaRFC);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmAltaAteb::Acepta);
  connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmAltaAteb::Cancela);
  rfc->setFocus();
}

// Creates one box with its caption, limits and key rule, adds it as a row of the form and
// registers it for Caja. The frame owns the box; cajas_ holds a plain pointer to it.
QLineEdit* frmAltaAteb::AgregaCaja(QWidget* marco, QFormLayout* forma, const char* nombre, const QString& etiqueta,
                                   int largo, const QString& ayuda, const ReglaTeclas& regla) {
  auto* caja = new QLineEdit(marco);
  caja->setObjectName(QString::fromLatin1(nombre));
  if (largo > 0) caja->setMaxLength(largo);
  // The mnemonic mark and the colon are taken out: "&Base de Datos:" gives "Base de Datos".
  caja->setToolTip(ayuda);
  // A required box is named in its message by its caption ("Registrado a nombre de").
  caja->setAccessibleName(QString(etiqueta).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
  if (regla.mayusculas || regla.filtro) AplicaReglaTeclas(caja, regla);
  forma->addRow(etiqueta, caja);
  cajas_.insert(caja->objectName(), caja);
  return caja;
}

// Gives null for a name that was never registered. The callers use the result without testing it,
// so the names they pass must match the tables letter for letter.
QLineEdit* frmAltaAteb::Caja(const char* nombre) const { return cajas_.value(QString::fromLatin1(nombre)); }

// Leaves the server empty, so its placeholder shows, and proposes the predefined database name.
void frmAltaAteb::FijaDefaultsConexion() {
  Caja("txtServerName")->clear();
  Caja("txtUserName")->clear();
  Caja("txtPassword")->clear();
  Caja("txtDatabase")->setText(kBaseDatosPredeterminada);
}

// Empties all four boxes, the database name included, unlike FijaDefaultsConexion, which puts the
// predefined name back.
void frmAltaAteb::MuestraSinConexion() {
  Frame1_->setTitle(kErrorFrame1);
  for (const Campo& c : kCamposConexion) Caja(c.nombre)->clear();
}

// The saved address goes whole into txtDireccion, and the two house number boxes are not touched.
// Valores joins the three boxes again when reading back.
void frmAltaAteb::FijaValores(const ValoresGuardados& v) {
  Caja("txtServerName")->setText(v.conexion.servidor);
  Caja("txtUserName")->setText(v.conexion.usuario);
  Caja("txtPassword")->setText(v.conexion.password);
  Caja("txtDatabase")->setText(v.conexion.baseDatos);
  const IdentidadContribuyente& i = v.identidad;
  // The pairs hold references into v, not copies, so the array must not outlive this call.
  const std::pair<const char*, const QString&> campos[] = {
      {"txtanombrede", i.nombre}, {"txtRFC", i.rfc},         {"txtDireccion", i.direccion},
      {"txtColonia", i.colonia},  {"txtCiudad", i.ciudad},   {"txtDelegacion", i.delegacion},
      {"txtEstado", i.estado},    {"txtPais", i.pais},       {"txtCodigoPostal", i.cp},
      {"txtEmail", i.correo}};
  for (const auto& [nombre, valor] : campos) Caja(nombre)->setText(valor);
}

ValoresConexion frmAltaAteb::ValoresDeConexion() const {
  // Filled by position: server, user, password, database. All four are strings, so a swapped pair
  // would still compile.
  return {Caja("txtServerName")->text(), Caja("txtUserName")->text(), Caja("txtPassword")->text(),
          Caja("txtDatabase")->text()};
}

ValoresGuardados frmAltaAteb::Valores() const {
  ValoresGuardados v;
  v.conexion = ValoresDeConexion();
  auto t = [&](const char* n) { return Caja(n)->text(); };
  // Also filled by position, so the order must follow that of the members of
  // IdentidadContribuyente, not that of the rows on the form.
  v.identidad = {t("txtanombrede"), t("txtRFC"),
                 ComponeDireccion(t("txtDireccion"), t("txtNumExterior"), t("txtNumInterior")),
                 t("txtColonia"),   t("txtCiudad"), t("txtDelegacion"), t("txtEstado"), t("txtPais"),
                 t("txtCodigoPostal"), t("txtEmail")};
  return v;
}

// Searches with the connection typed at this moment, not with one already open, so the connection
// boxes must be filled in before the search.
void frmAltaAteb::BuscaRFC() {
  QLineEdit* rfc = Caja("txtRFC");
  if (RFCRechazado()) return;
  // The setting is a list split at semicolons: "A;B" gives two prefixes, and an empty setting
  // gives one empty prefix. Without an installation the list has no elements.
  const QStringList prefijos =
      sesion_.instalacion ? sesion_.instalacion->Valor(QStringLiteral("PrefijosBDAnteriores")).split(QLatin1Char(';'))
                          : QStringList();
  const auto encontrado = BuscaContribuyenteExistente(
      ValoresDeConexion(), CarpetaDatosDe(sesion_), prefijos,
      rfc->text());
  // When nothing is found the boxes keep what the user typed.
  if (encontrado) AplicaEncontrado(*encontrado);
}

// Overwrites the boxes with the data found, even where a found value is empty. The RFC, being the
// search key, and the house numbers stay as they are.
void frmAltaAteb::AplicaEncontrado(const ContribuyenteEncontrado& e) {
  const IdentidadContribuyente& d = e.datos;
  const std::pair<const char*, const QString&> campos[] = {
      {"txtanombrede", d.nombre}, {"txtDireccion", d.direccion}, {"txtColonia", d.colonia},
      {"txtCiudad", d.ciudad},    {"txtDelegacion", d.delegacion}, {"txtEstado", d.estado},
      {"txtPais", d.pais},        {"txtCodigoPostal", d.cp},       {"txtEmail", d.correo}};
  for (const auto& [nombre, valor] : campos) Caja(nombre)->setText(valor);
}

// True means refused, as with ValidaCampoRequerido. Text made only of blanks counts as empty.
bool frmAltaAteb::ValidaMailCliente(QLineEdit* caja) {
  if (RecortaBlancos(caja->text()).isEmpty()) {
    ColoreaControl(*caja, kColorAviso);
    sesion_.mensajes->Muestra(QStringLiteral("El campo Email es requerido"), kTituloAplicacion, Icono::Exclamacion);
    caja->setFocus();
    return true;
  }
  ColoreaControl(*caja, kColorValido);
  // The domain must end in one or more dotted groups of two or three word characters, such as
  // ".com.mx"; one without a dot fails. The text is tested as typed, with no trimming.
  if (CumplePatron(QStringLiteral("\\w+([\\.-]?\\w+)*@\\w+([\\.-]?\\w+)*(\\.\\w{2,3})+"), caja->text())) return false;
  sesion_.mensajes->Muestra(QStringLiteral("El campo Email está mal escrito o es incorrecto"), kTituloAplicacion,
                            Icono::Exclamacion);
  return true;
}

bool frmAltaAteb::RFCRechazado() {
  QLineEdit* rfc = Caja("txtRFC");
  // ValidaRFC answers true for an RFC it refuses, so false is the good case here.
  if (!ValidaRFC(rfc->text())) return false;
  ColoreaControl(*rfc, kColorAviso);
  sesion_.mensajes->Muestra(QStringLiteral("Configuración del RFC no válida"), QStringLiteral("YOQFAC (validando RFC)"),
                            Icono::Exclamacion);
  rfc->setFocus();
  return true;
}

// The helpers return true on refusal, and this method turns that round: true means the form may go
// on. It stops at the first refusal, so one message appears at a time. The required check comes
// first, so an empty RFC is reported as missing rather than as badly formed.
bool frmAltaAteb::CumpleRequeridos() {
  if (ValidaCampoRequerido(*sesion_.mensajes, *Caja("txtRFC"))) return false;
  // An RFC of the wrong shape is reported as the RFC search reports it, so that
  // "Aceptar" never does nothing silently.
  if (RFCRechazado()) return false;
  for (const char* nombre : kRequeridos)
    if (ValidaCampoRequerido(*sesion_.mensajes, *Caja(nombre))) return false;
  return !ValidaMailCliente(Caja("txtEmail"));
}

// Copies the boxes to the session, as typed or in trimmed capitals; the boxes do not change. The
// address is not among these values: Acepta sets it from the composed one.
void frmAltaAteb::FijaSesionDesdeCampos(bool mayusculas) {
  auto t = [&](const char* n) {
    const QString texto = Caja(n)->text();
    return mayusculas ? texto.toUpper().trimmed() : texto;
  };
  sesion_.sRFCContribuyente = t("txtRFC");
  sesion_.sContribuyente = t("txtanombrede");
  sesion_.sColoniaContribuyente = t("txtColonia");
  sesion_.sCiudadContribuyente = t("txtCiudad");
  sesion_.sDelegacionContribuyente = t("txtDelegacion");
  sesion_.sEstadoContribuyente = t("txtEstado");
  sesion_.sPaisContribuyente = t("txtPais");
  sesion_.sCPContribuyente = t("txtCodigoPostal");
  sesion_.sCorreoContribuyente = t("txtEmail");
}

void frmAltaAteb::Acepta() {
  if (!CumpleRequeridos()) return;
  // The sign-up reads the taxpayer from the session, so the session must be filled before it
  // starts.
  FijaSesionDesdeCampos(false);
  sesion_.sDireccionContribuyente = Valores().identidad.direccion;
  const CuentaAltaAteb cuenta =
      sesion_.instalacion ? CuentaAltaAteb::DeInstalacion(*sesion_.instalacion) : CuentaAltaAteb{};
  // The sign-up is attempted only when the installation names its service. Its
  // failure is shown once with its cause and does not stop the installation: the
  // database and the company record are created all the same.
  if (cuenta.Configurada()) {
    const Sesion& s = sesion_;
    // The work captures local copies of the account and options, and the session by reference. It
    // does not touch the dialog, but the session must stay alive until EsperaTrabajo returns.
    const ClienteHttp::Opciones opciones = opcionesAlta;
    const ResultadoAltaAteb alta =
        EsperaTrabajo(this, QStringLiteral("Registrando el alta con el PAC..."),
                      [&s, cuenta, opciones] { return RegistraClienteATEB(s, cuenta, opciones); });
    if (!alta.exito)
      sesion_.mensajes->Muestra(QStringLiteral("No se pudo Generar el Registro de Alta con el PAC, intente nuevamente: \n"
                                               " Descripción del Error: ") +
                                    alta.sErrorAltaATEB,
                                kTituloAplicacion, Icono::Ninguno);
  }
  // Written again in capitals after the sign-up, which thus gets the text as typed, while the
  // database step gets the capitals. The e-mail box has no capitals rule, so its text is turned
  // here.
  FijaSesionDesdeCampos(true);
  // The database on the server the user typed is created when it lacks it.
  const ValoresConexion valores = ValoresDeConexion();
  // The connection is tried only if the creation step reached the server, since && stops at the
  // first false.
  OKCFDi = CreaBaseDatosDe(sesion_, valores).conexionMaster && conexion_.AbreConexion(sesion_, valores);
  hide();
  // The dialog closes on failure too, with Rejected; only the validation at the top keeps it open.
  done(OKCFDi ? QDialog::Accepted : QDialog::Rejected);
}

// Clears the result before closing, so that a caller reading OKCFDi does not find a success.
void frmAltaAteb::Cancela() {
  OKCFDi = false;
  reject();
}
