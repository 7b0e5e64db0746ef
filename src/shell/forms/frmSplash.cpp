#include "shell/forms/frmSplash.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "schema/Contrasenas.h"
#include "shell/Acceso.h"
#include "shell/ErroresFormas.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/ControlesShell.h"
#include "shell/forms/UtileriasControles.h"

namespace {
QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QString& texto, const QRect& lugar, bool derecha = true) {
  auto* l = new QLabel(texto, padre);
  l->setObjectName(nombre);
  l->setGeometry(lugar);
  if (derecha) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setStyleSheet(QStringLiteral("color: #000080;"));
  return l;
}
}  // namespace

frmSplash::frmSplash(Sesion& sesion, const RegistroModulos& registro, QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      sesion_(sesion), registro_(registro) {
  setObjectName(QStringLiteral("frmSplash"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("TRAMELOX"));
  setFixedSize(TwipsAPixeles(4905), TwipsAPixeles(3015));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setMouseTracking(true);
  // The layout's twips are those of an 8-point font.
  QFont letra = font();
  letra.setPointSize(8);
  setFont(letra);

  lblProductName_ = new QLabel(this);
  lblProductName_->setObjectName(QStringLiteral("lblProductName"));
  lblProductName_->setGeometry(RectTwips(225, 300, 4500, 600));
  lblProductName_->setAlignment(Qt::AlignCenter);
  lblProductName_->setStyleSheet(QStringLiteral("color: #000080; font-size: 20px; font-weight: bold;"));

  QLabel* etiquetaUsuario = Etiqueta(this, QStringLiteral("lblLabels(0)"), QStringLiteral("&Usuario:"), RectTwips(105, 1785, 975, 255));
  txtUserName_ = new QLineEdit(this);
  txtUserName_->setObjectName(QStringLiteral("txtUserName"));
  txtUserName_->setGeometry(RectTwips(1185, 1770, 2565, 285));
  txtUserName_->setMaxLength(15);
  txtUserName_->setToolTip(QStringLiteral("Nombre de usuario"));
  Etiqueta(this, QStringLiteral("lblLabels(2)"), QStringLiteral("Nombre:"), RectTwips(105, 2130, 975, 255));
  lblNombre_ = Etiqueta(this, QStringLiteral("lblLabels(3)"), QString(), RectTwips(1185, 2130, 3675, 255), false);
  lblNombre_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lblNombre_->setToolTip(QStringLiteral("Nombre del usuario"));
  QLabel* etiquetaPassword = Etiqueta(this, QStringLiteral("lblLabels(1)"), QStringLiteral("&Password:"), RectTwips(105, 2475, 975, 255));
  txtPassword_ = new QLineEdit(this);
  txtPassword_->setObjectName(QStringLiteral("txtPassword"));
  txtPassword_->setGeometry(RectTwips(1185, 2460, 984, 285));
  txtPassword_->setMaxLength(15);
  txtPassword_->setEchoMode(QLineEdit::Password);
  txtPassword_->setToolTip(QStringLiteral("Contraseña del usuario"));
  for (QLineEdit* caja : {txtUserName_, txtPassword_}) AplicaReglaTeclas(caja, {true, nullptr});
  etiquetaUsuario->setBuddy(txtUserName_);
  etiquetaPassword->setBuddy(txtPassword_);

  auto* lblAceptar = new EtiquetaBoton(QStringLiteral("lblAceptar"), QStringLiteral("Iniciar"), this);
  lblAceptar->setGeometry(RectTwips(2535, 2475, 660, 255));
  lblAceptar->setToolTip(QStringLiteral("Conectarse al Sistema"));
  auto* lblCancelar = new EtiquetaBoton(QStringLiteral("lblCancelar"), QStringLiteral("Salir"), this);
  lblCancelar->setGeometry(RectTwips(3210, 2475, 600, 255));
  lblCancelar->setToolTip(QStringLiteral("Salir del Sistema"));
  // Keyboard-only buttons, outside the visible area.
  auto* cmdAccept = new QPushButton(QStringLiteral("&Aceptar"), this);
  cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
  cmdAccept->setToolTip(QStringLiteral("Aceptar los datos"));
  cmdAccept->setGeometry(-200, -200, 10, 10);
  auto* cmdCancel = new QPushButton(QStringLiteral("Salir"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setToolTip(QStringLiteral("Salir"));
  cmdCancel->setGeometry(-200, -200, 10, 10);
  cmdCancel->setFocusPolicy(Qt::NoFocus);

  connect(lblAceptar, &EtiquetaBoton::clicked, this, &frmSplash::Iniciar);
  connect(cmdAccept, &QPushButton::clicked, this, &frmSplash::Iniciar);
  connect(lblCancelar, &EtiquetaBoton::clicked, this, &frmSplash::Salir);
  connect(cmdCancel, &QPushButton::clicked, this, &frmSplash::Salir);
  connect(lblCancelar, &EtiquetaBoton::apuntado, this, [this] { zonaPuntero_ = 2; });
  txtUserName_->installEventFilter(this);
}

void frmSplash::IniciarProyecto() {
  sesion_.sNombreProyecto = QStringLiteral("TRAMELOX");
  lblProductName_->setText(QStringLiteral("Facturación Electrónica"));
  // The application title replaces it, as the form's load does.
  lblProductName_->setText(kTituloAplicacion);
}

bool frmSplash::eventFilter(QObject* objeto, QEvent* evento) {
  const auto motivo = evento->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(evento)->reason() : Qt::OtherFocusReason;
  // The focus leaving for another control of the form (not another window).
  if (objeto == txtUserName_ && evento->type() == QEvent::FocusOut &&
      (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)) {
    // Checked after the focus has moved, so a message box does not fight it.
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && ValidaUsuario(true)) txtUserName_->setFocus();
    });
  }
  return QWidget::eventFilter(objeto, evento);
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) Iniciar();
  else if (e->key() == Qt::Key_Escape) Salir();
  else QWidget::keyPressEvent(e);
}

void frmSplash::mouseMoveEvent(QMouseEvent* e) {
  zonaPuntero_ = 0;
  QWidget::mouseMoveEvent(e);
}

bool frmSplash::ValidaUsuario(bool alSalirDelCampo) {
  if (alSalirDelCampo && BotonIzquierdoPresionado() && zonaPuntero_ != 0) return false;
  // A lookup always starts from nothing: no earlier user's password is kept.
  passwordGuardado_.clear();
  loginGuardado_.clear();
  lblNombre_->clear();
  txtUserName_->setText(txtUserName_->text().trimmed());
  try {
    if (!sesion_.oConexion) throw ErrorBD{QStringLiteral("No hay conexión con la base de datos"), QStringLiteral("3704")};
    const auto usuario = BuscaUsuarioActivo(*sesion_.oConexion, txtUserName_->text());
    if (!usuario) {
      sesion_.mensajes->Muestra(QStringLiteral("¡No existe el Usuario! o Está Inactivo\nInténtelo nuevamente"),
                                kTituloAplicacion, Icono::Ninguno);
      return true;
    }
    passwordGuardado_ = usuario->password;
    loginGuardado_ = usuario->login;
    ColoreaControl(*txtUserName_, kColorValido);
    lblNombre_->setText(usuario->nombre);
    return false;
  } catch (const ErrorBD& e) {
    ReportaErrorInsercion(sesion_, QStringLiteral("Validate del Splash"), e.codigo, e.texto);
    return true;
  }
}

void frmSplash::Iniciar() {
  if (ValidaUsuario()) return;
  const QString tecleado = txtPassword_->text().toUpper();
  const bool correcto = !passwordGuardado_.isEmpty() && VerificaContrasena(tecleado, passwordGuardado_);
  if (!correcto) {
    sesion_.mensajes->Muestra(QStringLiteral("¡Password inválido!\nInténtelo nuevamente"), kTituloAplicacion,
                              Icono::Ninguno);
    txtPassword_->selectAll();
    txtPassword_->setFocus();
    return;
  }
  OK = true;
  // The login as stored: rights, audit columns and each user's scratch rows
  // then find the same user whatever letter case was typed.
  sesion_.sUsuario = loginGuardado_;
  hide();
  emit sesionIniciada();
}

void frmSplash::Salir() {
  OK = false;
  emit salir();
}
