#include "company/forms/frmDatosNotario.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "company/DatosNotario.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/UtileriasControles.h"

frmDatosNotario::frmDatosNotario(Sesion& sesion, QWidget* padre)
    : QWidget(padre, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion) {
  setObjectName(QStringLiteral("frmDatosNotario"));
  setWindowTitle(QStringLiteral("Datos Notario"));
  auto caja = [this](const char* nombre, int largo) {
    auto* t = new QLineEdit(this);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setMaxLength(largo);
    return t;
  };
  // No box holds more than its column (and the complement's length).
  txtCURP = caja("txtCURP", 18);
  txtNumNotaria = caja("txtNumNotaria", 9);
  txtEntidadFederativa = new QComboBox(this);
  txtEntidadFederativa->setObjectName(QStringLiteral("txtEntidadFederativa"));
  txtEntidadFederativa->setEditable(true);
  txtAdscripcion = caja("txtAdscripcion", 255);
  cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
  cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

  auto* marco = new QGroupBox(this);
  QFont f = marco->font();
  f.setBold(true);
  marco->setFont(f);
  auto* m = new QGridLayout(marco);
  const std::pair<const char*, QWidget*> filas[] = {{"CURP:", txtCURP},
                                                    {"Num. Notaria:", txtNumNotaria},
                                                    {"Entidad Federativa:", txtEntidadFederativa},
                                                    {"Adscripción:", txtAdscripcion}};
  int i = 0;
  for (const auto& [etiqueta, control] : filas) {
    m->addWidget(new QLabel(QString::fromUtf8(etiqueta), marco), i, 0);
    control->setFont(QFont());
    m->addWidget(control, i++, 1);
  }
  txtAdscripcion->setMinimumWidth(280);
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(marco, 0, 0, 1, 2);
  rejilla->addWidget(cmdAceptar, 1, 0);
  rejilla->addWidget(cmdCancelar, 1, 1);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmDatosNotario::cmdAceptar_Click);
  connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
  try {
    txtEntidadFederativa->addItems(AlmacenComplementos::EntidadesFederativas(*sesion_.oConexion));
    txtEntidadFederativa->setCurrentIndex(-1);
    txtEntidadFederativa->setEditText(QString());
    CargaDatosNotario();
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
  }
  OrdenTabulador::SigueLaPantalla(*this);
}

void MuestraDatosNotario(const DatosNotario& d, QLineEdit& curp, QLineEdit& numNotaria, QComboBox& entidadFederativa,
                         QLineEdit& adscripcion) {
  curp.setText(d.curp);
  numNotaria.setText(d.numNotaria);
  entidadFederativa.setEditText(d.entidadFederativa);
  adscripcion.setText(d.adscripcion);
}

bool EsEnteroPositivo(const QString& texto) {
  bool ok = false;
  const int n = texto.toInt(&ok);
  return ok && n >= 1 && !texto.isEmpty() && texto.front().isDigit();
}

std::optional<QString> EntidadNotario(Conexion& con, const QComboBox& entidadFederativa) {
  const QString texto = entidadFederativa.currentText().trimmed();
  if (texto.isEmpty()) return std::nullopt;
  return AlmacenComplementos::EntidadFederativa(con, texto);
}

std::array<ReglaCampo, 5> ReglasNotario(QLineEdit& curp, QLineEdit& numNotaria, QComboBox& entidadFederativa,
                                        const std::optional<QString>& entidad) {
  const QString numero = numNotaria.text().trimmed();
  return {{
      {&curp, curp.text().trimmed().isEmpty(), "El campo CURP del Notario es requerido."},
      {&numNotaria, numero.isEmpty(), "El campo Num. Notaria es requerido."},
      // The number goes into an integer column and the complement: a whole number.
      {&numNotaria, !EsEnteroPositivo(numero), "El campo Num. Notaria debe ser un número entero."},
      {&entidadFederativa, entidadFederativa.currentText().trimmed().isEmpty(),
       "El campo Entidad Federativa es requerido."},
      {&entidadFederativa, !entidad, "El campo Entidad Federativa no es válido."},
  }};
}

bool PasaReglas(std::span<const ReglaCampo> reglas, Mensajes& m, const std::function<void(QWidget&)>& antes) {
  for (const ReglaCampo& r : reglas) {
    if (!r.falla) {
      ColoreaControl(*r.campo, kColorValido);
      continue;
    }
    if (antes) antes(*r.campo);
    ColoreaControl(*r.campo, kColorAviso);
    m.Muestra(QString::fromUtf8(r.mensaje), kTituloAplicacion, Icono::Exclamacion);
    r.campo->setFocus();
    return false;
  }
  return true;
}

void frmDatosNotario::CargaDatosNotario() {
  if (const std::optional<DatosNotario> d = AlmacenComplementos::LeeDatosNotario(*sesion_.oConexion))
    MuestraDatosNotario(*d, *txtCURP, *txtNumNotaria, *txtEntidadFederativa, *txtAdscripcion);
}

void frmDatosNotario::cmdAceptar_Click() {
  Mensajes& m = *sesion_.mensajes;
  std::optional<QString> entidad;
  try {
    entidad = EntidadNotario(*sesion_.oConexion, *txtEntidadFederativa);
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (!PasaReglas(ReglasNotario(*txtCURP, *txtNumNotaria, *txtEntidadFederativa, entidad), m)) return;
  const QString numero = txtNumNotaria->text().trimmed();
  try {
    AlmacenComplementos::GuardaDatosNotario(
        *sesion_.oConexion, {txtCURP->text().trimmed(), numero, *entidad, txtAdscripcion->text().trimmed()});
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  close();
}
