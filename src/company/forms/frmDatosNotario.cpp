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

void frmDatosNotario::CargaDatosNotario() {
  if (const std::optional<DatosNotario> d = AlmacenComplementos::LeeDatosNotario(*sesion_.oConexion))
    MuestraDatosNotario(*d, *txtCURP, *txtNumNotaria, *txtEntidadFederativa, *txtAdscripcion);
}

void frmDatosNotario::cmdAceptar_Click() {
  Mensajes& m = *sesion_.mensajes;
  const QString numero = txtNumNotaria->text().trimmed();
  std::optional<QString> entidad;
  try {
    entidad = AlmacenComplementos::EntidadFederativa(*sesion_.oConexion, txtEntidadFederativa->currentText());
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  const struct {
    QWidget* campo;
    bool falla;
    const char* mensaje;
  } reglas[] = {
      {txtCURP, txtCURP->text().trimmed().isEmpty(), "El campo CURP del Notario es requerido."},
      {txtNumNotaria, numero.isEmpty(), "El campo Num. Notaria es requerido."},
      // The number goes into an integer column and the complement: a whole number.
      {txtNumNotaria, !EsEnteroPositivo(numero), "El campo Num. Notaria debe ser un número entero."},
      {txtEntidadFederativa, txtEntidadFederativa->currentText().trimmed().isEmpty(),
       "El campo Entidad Federativa es requerido."},
      {txtEntidadFederativa, !entidad, "El campo Entidad Federativa no es válido."},
  };
  for (const auto& r : reglas) {
    if (r.falla) {
      ColoreaControl(*r.campo, kColorAviso);
      m.Muestra(QString::fromUtf8(r.mensaje), kTituloAplicacion, Icono::Exclamacion);
      r.campo->setFocus();
      return;
    }
    ColoreaControl(*r.campo, kColorValido);
  }
  try {
    AlmacenComplementos::GuardaDatosNotario(
        *sesion_.oConexion, {txtCURP->text().trimmed(), numero, *entidad, txtAdscripcion->text().trimmed()});
  } catch (const ErrorBD& e) {
    m.Muestra(e.texto, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  close();
}
