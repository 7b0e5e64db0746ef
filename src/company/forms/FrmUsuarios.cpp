#include "company/forms/FrmUsuarios.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/Permisos.h"
#include "company/Usuarios.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/LargoColumnas.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {
const char* const kFilas[] = {"Contribuyente", "Sucursales", "CSD Certificados", "Clientes", "Artículos", "Usuarios"};
const char* const kColumnas[] = {"Agregar", "Modificar", "Eliminar", "Visualizar"};

QLabel* Encabezado(const QString& texto) {
  auto* l = new QLabel(texto);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}
}  // namespace

FrmUsuarios::FrmUsuarios(Sesion& sesion, QWidget* padre) : QWidget(padre, Qt::Window), sesion_(sesion) {
  setObjectName("FrmUsuarios");
  setWindowTitle("Usuarios");
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(TwipsAPixeles(7920), TwipsAPixeles(7440));

  auto* datos = new QGridLayout;
  TxtLogin = new QLineEdit;
  TxtContra = new QLineEdit;
  TxtContra->setEchoMode(QLineEdit::Password);
  TxtNombre = new QLineEdit;
  chkPactivado = new QCheckBox("Activado?");
  TxtLogin->setObjectName("TxtLogin");
  TxtContra->setObjectName("TxtContra");
  TxtNombre->setObjectName("TxtNombre");
  chkPactivado->setObjectName("chkPactivado");
  // The password's column holds its hash: its box takes the save's own limit.
  TxtContra->setMaxLength(kMaxPassword);
  if (sesion_.oConexion)
    LimitaCajasAColumnas(*sesion_.oConexion, QStringLiteral("USUARIOS"), {{TxtLogin, "login"}, {TxtNombre, "nombre"}});
  datos->addWidget(new QLabel("Login:"), 0, 0);
  datos->addWidget(TxtLogin, 0, 1);
  datos->addWidget(new QLabel("Contraseña:"), 1, 0);
  datos->addWidget(TxtContra, 1, 1);
  datos->addWidget(new QLabel("Nombre:"), 2, 0);
  datos->addWidget(TxtNombre, 2, 1);
  datos->addWidget(chkPactivado, 2, 2);

  auto* Frame1 = new QGroupBox("Permisos:");
  Frame1->setObjectName("Frame1");
  auto* permisos = new QGridLayout(Frame1);
  permisos->addWidget(Encabezado("C A T A L O G O S"), 0, 0, 1, 5);
  for (int c = 0; c < 4; ++c) permisos->addWidget(new QLabel(kColumnas[c]), 1, c + 1);
  for (int f = 0; f < 6; ++f) permisos->addWidget(new QLabel(kFilas[f]), f + 2, 0);
  permisos->addWidget(Encabezado("D O C U M E N T O S"), 8, 0, 1, 5);
  int libre = 9;
  for (const auto& b : TablaPermisos()) {
    if (!*b.casilla) continue;
    auto* casilla = new QCheckBox(QString::fromUtf8(b.titulo));
    casilla->setObjectName(QString::fromLatin1(b.casilla));
    casillas_.insert(QString::fromLatin1(b.columna), casilla);
    if (b.fila >= 0) {
      permisos->addWidget(casilla, b.fila + 2, b.columnaGrid + 1);
    } else {
      permisos->addWidget(casilla, libre / 2 + 5, (libre % 2) * 2, 1, 2);
      ++libre;
    }
  }

  auto* cmdAceptar = new QPushButton("&Aceptar");
  auto* cmdSalir = new QPushButton("&Salir");
  cmdAceptar->setObjectName("cmdAceptar");
  cmdSalir->setObjectName("cmdSalir");
  connect(cmdAceptar, &QPushButton::clicked, this, &FrmUsuarios::cmdAceptar_Click);
  connect(cmdSalir, &QPushButton::clicked, this, &FrmUsuarios::cmdSalir_Click);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(cmdAceptar);
  botones->addWidget(cmdSalir);

  auto* todo = new QVBoxLayout(this);
  todo->addLayout(datos);
  todo->addWidget(Frame1);
  todo->addLayout(botones);
  OrdenTabulador::SigueLaPantalla(*this);
}

void FrmUsuarios::Carga() {
  CargaPermisos(sesion_);
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(true);
  TxtLogin->clear();
  TxtContra->clear();
  TxtNombre->clear();
  chkPactivado->setChecked(false);
  for (auto* c : casillas_) c->setChecked(false);
  if (Accion == 1) {
    setWindowTitle("Agregando Usuario");
    return;
  }
  MostrarDatos();
  TxtLogin->setEnabled(false);
  if (Accion == 2) {
    setWindowTitle("Modificando Usuario");
    return;
  }
  // Delete: the record is shown with every input disabled; "Aceptar" confirms.
  setWindowTitle("Eliminando Usuario");
  for (QWidget* w : {static_cast<QWidget*>(TxtContra), static_cast<QWidget*>(TxtNombre), static_cast<QWidget*>(chkPactivado)})
    w->setEnabled(false);
  for (auto* c : casillas_) c->setEnabled(false);
}

void FrmUsuarios::MostrarDatos() {
  const auto u = AlmacenEmpresa(*sesion_.oConexion).LeeUsuario(USUARIO);
  if (!u) return;
  TxtLogin->setText(u->login);
  TxtNombre->setText(u->nombre);
  chkPactivado->setChecked(u->activado);
  for (auto it = casillas_.begin(); it != casillas_.end(); ++it) it.value()->setChecked(u->banderas.value(it.key()) == 1);
}

void FrmUsuarios::cmdAceptar_Click() {
  DatosUsuario u;
  u.login = TxtLogin->text();
  u.password = TxtContra->text();
  u.nombre = TxtNombre->text();
  u.activado = chkPactivado->isChecked();
  for (auto it = casillas_.begin(); it != casillas_.end(); ++it) u.banderas.insert(it.key(), it.value()->isChecked() ? 1 : 0);
  if (GuardaUsuario(sesion_, Accion, Accion == 1 ? QString() : USUARIO, u).ok) close();
}

void FrmUsuarios::cmdSalir_Click() {
  CargaPermisos(sesion_);
  close();
}

void FrmUsuarios::closeEvent(QCloseEvent* evento) {
  TxtContra->clear();
  emit Cerrado();
  evento->accept();
}
