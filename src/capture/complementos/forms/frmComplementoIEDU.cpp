#include "capture/complementos/forms/frmComplementoIEDU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "capture/complementos/AlmacenComplementos.h"
#include "company/forms/FiltroTeclas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"

namespace {

const QStringList kNiveles = {QStringLiteral("Preescolar"), QStringLiteral("Primaria"), QStringLiteral("Secundaria"),
                              QStringLiteral("Profesional técnico"), QStringLiteral("Bachillerato o su equivalente")};

QLineEdit* Caja(QWidget* padre, const char* nombre, int largo, bool mayusculas) {
  auto* t = new QLineEdit(padre);
  t->setObjectName(QString::fromLatin1(nombre));
  t->setMaxLength(largo);
  if (mayusculas) InstalaFiltro(t, {}, true);
  return t;
}

}  // namespace

frmComplementoIEDU::frmComplementoIEDU(Sesion& sesion, int claveCaptura, QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion), clave_(claveCaptura) {
  setObjectName(QStringLiteral("frmComplementoIEDU"));
  setWindowTitle(QStringLiteral("Agregando Complemento IEDU"));
  // Each box holds no more than its column (AUTRVOE 100, VERSION 5).
  TxtNomAlm = Caja(this, "TxtNomAlm", 300, true);
  txtCurp = Caja(this, "txtCurp", 18, true);
  CmbNEducativo = new QComboBox(this);
  CmbNEducativo->setObjectName(QStringLiteral("CmbNEducativo"));
  CmbNEducativo->setEditable(true);
  CmbNEducativo->addItems(kNiveles);
  CmbNEducativo->setCurrentIndex(-1);
  CmbNEducativo->setEditText(QString());
  TxtAutRtvoe = Caja(this, "TxtAutRtvoe", 100, false);
  TxtRfcPago = Caja(this, "TxtRfcPago", 13, true);
  txtVersion = Caja(this, "txtVersion", 5, false);
  txtVersion->setText(QStringLiteral("1.0"));
  cmdAceptar = new QPushButton(QStringLiteral("Agregar"), this);
  cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
  CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));

  auto* titulo = new QLabel(QStringLiteral("Complemento IEDU"), this);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.4);
  titulo->setFont(f);
  auto* marco = new QGroupBox(QStringLiteral("Datos IEDU"), this);
  auto* m = new QGridLayout(marco);
  const std::pair<const char*, QWidget*> filas[] = {
      {"Nombre del Alumno", TxtNomAlm}, {"CURP:", txtCurp},        {"Nivel de Educación:", CmbNEducativo},
      {"AUTRVOE:", TxtAutRtvoe},        {"RFC Pago:", TxtRfcPago}, {"Versión:", txtVersion}};
  int i = 0;
  for (const auto& [etiqueta, control] : filas) {
    m->addWidget(new QLabel(QString::fromUtf8(etiqueta), marco), i, 0);
    m->addWidget(control, i++, 1);
  }
  TxtNomAlm->setMinimumWidth(320);
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(titulo, 0, 0, 1, 2);
  rejilla->addWidget(marco, 1, 0, 1, 2);
  rejilla->addWidget(cmdAceptar, 2, 0);
  rejilla->addWidget(CmdCancelar, 2, 1);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmComplementoIEDU::cmdAceptar_Click);
  connect(CmdCancelar, &QPushButton::clicked, this, &frmComplementoIEDU::CmdCancelar_Click);
  OrdenTabulador::SigueLaPantalla(*this);
}

// The checks test the texts trimmed: a name of blanks is no name.
bool frmComplementoIEDU::ValidaDatosIEDU() {
  const QString rfc = TxtRfcPago->text().trimmed();
  const QString nivel = CmbNEducativo->currentText().trimmed();
  const struct {
    bool falla;
    const char* mensaje;
    QWidget* foco;
  } reglas[] = {
      {txtVersion->text().trimmed() != QLatin1String("1.0"), "La versión debe ser 1.0", txtVersion},
      {TxtNomAlm->text().trimmed().isEmpty(), "Debe ingresar el nombre del Alumno", TxtNomAlm},
      {txtCurp->text().trimmed().size() < 18, "La CURP debe tener un tamaño de 18 carcteres", txtCurp},
      {nivel.isEmpty(), "Debes ingresar el nivel educativo", CmbNEducativo},
      {!kNiveles.contains(nivel), "Debes ingresar un nivel educativo valido", CmbNEducativo},
      {TxtAutRtvoe->text().trimmed().isEmpty(), "Debes ingresar AutRtvoe valido", TxtAutRtvoe},
      {!rfc.isEmpty() && rfc.size() != 12 && rfc.size() != 13, "Debes ingresar un RFC valido", TxtRfcPago},
  };
  for (const auto& r : reglas) {
    if (!r.falla) continue;
    sesion_.mensajes->Muestra(QString::fromUtf8(r.mensaje), QStringLiteral("Validando Complemento"), Icono::Exclamacion);
    r.foco->setFocus();
    return false;
  }
  return true;
}

void frmComplementoIEDU::cmdAceptar_Click() {
  if (!ValidaDatosIEDU()) return;
  try {
    AlmacenComplementos::GuardaTempIEDU(sesion_, clave_,
                                        {txtVersion->text().trimmed(), TxtNomAlm->text().trimmed(),
                                         txtCurp->text().trimmed(), CmbNEducativo->currentText().trimmed(),
                                         TxtAutRtvoe->text().trimmed(), TxtRfcPago->text().trimmed()});
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, QStringLiteral("Validando Complemento"), Icono::Exclamacion);
    return;
  }
  close();
}

void frmComplementoIEDU::CmdCancelar_Click() {
  if (vaciaComplementos) vaciaComplementos();
  close();
}
