#include "pac/forms/frmPacs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "catalogs/forms/ControlesMaestros.h"
#include "company/Secretos.h"
#include "pac/AlmacenPac.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/UtileriasControles.h"

namespace {

// The heading above the fields: bold 13.5-point, highlight colour, centred.
QLabel* Titulo(QWidget* forma, const QString& texto) {
  auto* l = new QLabel(texto, forma);
  l->setObjectName(QStringLiteral("Label1"));
  QFont f = l->font();
  f.setBold(true);
  f.setPointSizeF(13.5);
  l->setFont(f);
  l->setAlignment(Qt::AlignCenter);
  l->setForegroundRole(QPalette::Highlight);
  return l;
}

QComboBox* ComboPac(QWidget* forma, int tab) {
  auto* c = Control<QComboBox>(forma, "cmbPac", tab);
  c->setEditable(true);
  c->setEditText(QStringLiteral("Seleccione Pac"));
  return c;
}

QPushButton* Boton(QWidget* forma, const char* nombre, const QString& texto, int tab) {
  auto* b = Control<QPushButton>(forma, nombre, tab);
  b->setText(texto);
  return b;
}

// Fixed-size child window without minimise and maximise buttons.
void Ventana(QWidget& forma, const QString& nombre, const QString& titulo) {
  forma.setObjectName(nombre);
  forma.setWindowTitle(titulo);
  forma.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  forma.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Muestra(Sesion& s, const QString& texto, Icono icono = Icono::Ninguno) {
  if (s.mensajes) s.mensajes->Muestra(texto, kTituloAplicacion, icono);
}

}  // namespace

frmPacs::frmPacs(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  Label1 = Titulo(this, QStringLiteral("Consulta de Acceso de Pacs"));
  auto numero = [this](const char* nombre, int tab) {
    auto* n = Control<QSpinBox>(this, nombre, tab);
    n->setRange(0, 2147483647);
    return n;
  };
  TDBNID = numero("TDBNID", 0);
  TDBNPartida = numero("TDBNPartida", 1);
  TDBNPrincipal = numero("TDBNPrincipal", 2);
  cmbPac = ComboPac(this, 3);
  auto texto = [this](const char* nombre, int tab) { return Control<QLineEdit>(this, nombre, tab); };
  txtURLSoap = texto("txtURLSoap", 4);
  txtUrlPost = texto("txtUrlPost", 5);
  txtUrlSoapCancelacion = texto("txtUrlSoapCancelacion", 6);
  txtUrlPostCancelacion = texto("txtUrlPostCancelacion", 7);
  txtUrlSoapRet = texto("txtUrlSoapRet", 8);
  txtUrlPostRet = texto("txtUrlPostRet", 9);
  txtUrlSoapRetCancelacion = texto("txtUrlSoapRetCancelacion", 10);
  txtUrlPostRetCancelacion = texto("txtUrlPostRetCancelacion", 11);
  cmdAceptar = Boton(this, "cmdAceptar", QStringLiteral("Aceptar"), 12);
  cmdCancelar = Boton(this, "cmdCancelar", QStringLiteral("Salir"), 13);

  auto* datos = new QGridLayout;
  AgregaFila(*datos, QStringLiteral("ID"), TDBNID);
  AgregaFila(*datos, QStringLiteral("Partida"), TDBNPartida);
  AgregaFila(*datos, QStringLiteral("Principal"), TDBNPrincipal);
  AgregaFila(*datos, QStringLiteral("Nombre Pac:"), cmbPac);
  auto marco = [this](const QString& titulo, const std::vector<std::pair<QString, QLineEdit*>>& cajas) {
    auto* g = new QGroupBox(titulo, this);
    auto* r = new QGridLayout(g);
    for (const auto& [etiqueta, caja] : cajas) {
      caja->setMinimumWidth(420);
      AgregaFila(*r, etiqueta, caja);
    }
    return g;
  };
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(cmdCancelar);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(Label1);
  principal->addLayout(datos);
  principal->addWidget(marco(QStringLiteral("Timbrado y Cancelación"),
                             {{QStringLiteral("Url Soap:"), txtURLSoap},
                              {QStringLiteral("Url Post:"), txtUrlPost},
                              {QStringLiteral("Url Soap Cancelación:"), txtUrlSoapCancelacion},
                              {QStringLiteral("Url Post Cancelación:"), txtUrlPostCancelacion}}));
  principal->addWidget(marco(QStringLiteral("Timbrado y Cancelación de Retenciones"),
                             {{QStringLiteral("Url Soap Retenciones:"), txtUrlSoapRet},
                              {QStringLiteral("Url Post Retenciones:"), txtUrlPostRet},
                              {QStringLiteral("Url Soap Ret Cancelación:"), txtUrlSoapRetCancelacion},
                              {QStringLiteral("Url Post Ret Cancelación:"), txtUrlPostRetCancelacion}}));
  principal->addLayout(botones);
  Ventana(*this, QStringLiteral("frmPacs"), QStringLiteral("Consulta de Acceso de Pacs"));
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("PACS"), *this,
                       {{"cmbPac", "PAC"}, {"txtURLSoap", "URLSOAP"}, {"txtUrlPost", "URLPOST"},
                        {"txtUrlSoapCancelacion", "URLSOAPCAN"}, {"txtUrlPostCancelacion", "URLPOSTCAN"},
                        {"txtUrlSoapRet", "URLSOAPRET"}, {"txtUrlPostRet", "URLPOSTRET"},
                        {"txtUrlSoapRetCancelacion", "URLSOAPRETCAN"}, {"txtUrlPostRetCancelacion", "URLPOSTRETCAN"}});

  connect(cmdAceptar, &QPushButton::clicked, this, &frmPacs::Aceptar);
  connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmPacs::showEvent(QShowEvent* e) {
  if (!cargada_) Carga();
  cargada_ = true;
  QWidget::showEvent(e);
}

void frmPacs::Carga() {
  if (Accion == 1) {
    setWindowTitle(QStringLiteral("Agregando un Pac"));
    DeshabilitaControles(*this, 0, 2);
    const QString texto = cmbPac->currentText();
    try {
      cmbPac->addItems(AlmacenPac::NombresPacs(*sesion_.oConexion));
    } catch (const ErrorBD& e) {
      Muestra(sesion_, QStringLiteral("No se pudo leer la lista de PACs: ") + e.texto, Icono::Critico);
    }
    cmbPac->setEditText(texto);
  } else if (Accion == 2 || Accion == 3) {
    setWindowTitle(Accion == 2 ? QStringLiteral("Modificando un Pac") : QStringLiteral("Eliminando un Pac"));
    DeshabilitaControles(*this, 0, 3);
  }
}

qint64 frmPacs::TraeIDMaximo() { return AlmacenPac::TraeIDMaximo(*sesion_.oConexion); }

QStringList frmPacs::Urls() const {
  QStringList r;
  for (const QLineEdit* c : {txtURLSoap, txtUrlPost, txtUrlSoapCancelacion, txtUrlPostCancelacion, txtUrlSoapRet,
                             txtUrlPostRet, txtUrlSoapRetCancelacion, txtUrlPostRetCancelacion})
    r << c->text();
  return r;
}

void frmPacs::Aceptar() {
  // Every required field is checked, so each empty one is marked and reported.
  bool falta = false;
  for (QLineEdit* c : {txtURLSoap, txtUrlPost, txtUrlSoapCancelacion, txtUrlPostCancelacion})
    if (sesion_.mensajes && ValidaCampoRequerido(*sesion_.mensajes, *c)) falta = true;
  if (falta) return;
  try {
    if (Accion == 1) {
      ID = int(TraeIDMaximo());
      AlmacenPac::AgregaPac(*sesion_.oConexion, ID, cmbPac->currentText(), Urls());
      Muestra(sesion_, QStringLiteral("Datos Almacenados Correctamente."));
    } else if (Accion == 2) {
      AlmacenPac::ModificaPac(*sesion_.oConexion, TDBNID->value(), cmbPac->currentText(), Urls());
      Muestra(sesion_, QStringLiteral("Datos Modificados Correctamente."));
    }
  } catch (const ErrorBD& e) {
    // Nothing was written: the window stays open with what was typed.
    Muestra(sesion_, QStringLiteral("No se pudieron guardar los datos del PAC: ") + e.texto, Icono::Critico);
    return;
  }
  close();
}

frmUsuariosPacs::frmUsuariosPacs(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  Label1 = Titulo(this, QStringLiteral("Configuración de Usuarios PACS"));
  cmbPac = ComboPac(this, 0);
  auto texto = [this](const char* nombre, int tab) {
    auto* c = Control<QLineEdit>(this, nombre, tab);
    c->setMaxLength(99);
    c->setMinimumWidth(300);
    return c;
  };
  txtUserPac = texto("txtUserPac", 1);
  txtUserPac->setToolTip(QStringLiteral("Nombre de usuario para servicio de Timbrado"));
  txtPasswordPac = texto("txtPasswordPac", 2);
  txtPasswordPac->setToolTip(QString::fromUtf8("Contraseña de usuario para el servicio de Timbrado"));
  txtPasswordPac->setEchoMode(QLineEdit::Password);
  txtContrato = texto("txtContrato", 3);
  CmdGuardar = Boton(this, "CmdGuardar", QStringLiteral("&Guardar"), 4);
  cmdCancelar = Boton(this, "cmdCancelar", QStringLiteral("Salir"), 5);

  auto* datos = new QGridLayout;
  AgregaFila(*datos, QStringLiteral("Nombre Pac:"), cmbPac);
  AgregaFila(*datos, QStringLiteral("Usuario:"), txtUserPac);
  AgregaFila(*datos, QStringLiteral("Contraseña:"), txtPasswordPac);
  AgregaFila(*datos, QStringLiteral("Contrato:"), txtContrato);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(CmdGuardar);
  botones->addWidget(cmdCancelar);
  auto* principal = new QVBoxLayout(this);
  principal->addWidget(Label1);
  principal->addLayout(datos);
  principal->addLayout(botones);
  Ventana(*this, QStringLiteral("frmUsuariosPacs"), QStringLiteral("Configuración de Usuarios Pacs"));
  // The password's column holds its encrypted form, longer than what is typed.
  LimitaCajasAColumnas(sesion_.oConexion, QStringLiteral("USUARIOSPACS"), *this,
                       {{"cmbPac", "PAC"}, {"txtUserPac", "USUARIOPAC"}, {"txtContrato", "CONTRATO"}});

  connect(CmdGuardar, &QPushButton::clicked, this, &frmUsuariosPacs::Guardar);
  connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmUsuariosPacs::showEvent(QShowEvent* e) {
  if (!cargada_ && Accion == 2) {
    setWindowTitle(QStringLiteral("Modificando un Pac"));
    DeshabilitaControles(*this, 0, 1);
  }
  cargada_ = true;
  QWidget::showEvent(e);
}

void frmUsuariosPacs::Guardar() {
  if (Accion != 1 && Accion != 2) return;
  try {
    const QString cifrado = CifraSecreto(sesion_, txtPasswordPac->text());
    if (Accion == 1)
      AlmacenPac::AgregaUsuarioPac(*sesion_.oConexion, sesion_.sRFCContribuyente, cmbPac->currentText(),
                                   txtUserPac->text(), cifrado);
    else
      AlmacenPac::ModificaUsuarioPac(*sesion_.oConexion, cmbPac->currentText(), txtUserPac->text(), cifrado,
                                     txtContrato->text());
  } catch (const ErrorBD& e) {
    Muestra(sesion_, QStringLiteral("No se pudieron guardar los datos del usuario: ") + e.texto, Icono::Critico);
    return;
  }
  Muestra(sesion_, QStringLiteral("Datos Modificados Correctamente."));
  close();
}
