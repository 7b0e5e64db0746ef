#include "capture/complementos/forms/frmComplementoINE.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

#include "capture/complementos/AlmacenComplementos.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

namespace {

const QString kOrdinario = QStringLiteral("Ordinario");
const QString kNacional = QStringLiteral("Ejecutivo Nacional");
const QString kEstatal = QStringLiteral("Ejecutivo Estatal");
const QString kValidando = QStringLiteral("Validando Complemento");

const char* const kEntidades[] = {
    "AGU - AGUASCALIENTES", "BCN - BAJA CALIFORNIA NORTE", "BCS - BAJA CALIFORNIA SUR", "CAM - CAMPECHE",
    "CHP - CHIAPAS",        "CHH - CHIHUAHUA",             "COA - COAUILA",             "COL - COLIMA",
    "DIF  - CIUDAD DE MEXICO", "DUR - DURANGO",            "GUA - GUADALAJARA",         "GRO - GUERRERO",
    "HID - HIDALGO",        "JAL - JALISCO",               "MEX - MEXICO",              "MIC - MICHOACAN",
    "MOR - MORELIA",        "NAY - NAYARIT",               "NLE - NUEVO LEON",          "OAX - OAXACA",
    "PUE - PUEBLA",         "QUE - QUERETARO",             "ROO -QUINTANA ROO",         "SLP - SAN LUIS POTOSI",
    "SIN - SINALOA",        "SON - SONORA",                "TAB - TABASCO",             "TAM - TAMAULIPAS",
    "TLA - TLAXCALA",       "VER - VERACRUZ",              "YUC - YUCATAN",             "ZAC - ZACATECAS",
};

// A combo that takes list entries only and starts with none chosen.
QComboBox* Lista(QWidget* padre, const char* nombre, const QStringList& items) {
  auto* c = new QComboBox(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->addItems(items);
  c->setCurrentIndex(-1);
  return c;
}

// An accounting id: digits only, at most six (xs:int of six digits).
QLineEdit* Contabilidad(QWidget* padre, const char* nombre) {
  auto* t = new QLineEdit(padre);
  t->setObjectName(QString::fromLatin1(nombre));
  t->setMaxLength(6);
  t->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), t));
  return t;
}

void Vacia(QComboBox* c) { c->setCurrentIndex(-1); }

}  // namespace

frmComplementoINE::frmComplementoINE(Sesion& sesion, QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), sesion_(sesion) {
  setObjectName(QStringLiteral("frmComplementoINE"));
  setWindowTitle(QStringLiteral("Agregando Complemento INE"));
  cmboperacion = Lista(this, "cmboperacion", {kOrdinario, QStringLiteral("Precampaña"), QStringLiteral("Campaña")});
  cmbcomite = Lista(this, "cmbcomite", {kNacional, kEstatal, QStringLiteral("Directivo Estatal")});
  txtcontabilidad = Contabilidad(this, "txtcontabilidad");
  QStringList entidades;
  for (const char* e : kEntidades) entidades << QString::fromLatin1(e);
  cmbentidad = Lista(this, "cmbentidad", entidades);
  cmbambito = Lista(this, "cmbambito", {QStringLiteral("Local"), QStringLiteral("Federal")});
  txtclaveContabilidad = Contabilidad(this, "txtclaveContabilidad");
  cmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
  cmdRegistrar->setObjectName(QStringLiteral("cmdRegistrar"));
  cmdElimina = new QPushButton(QStringLiteral("Eliminar"), this);
  cmdElimina->setObjectName(QStringLiteral("cmdElimina"));
  MSFlexGridINE = new QTableWidget(1, 3, this);
  MSFlexGridINE->setObjectName(QStringLiteral("MSFlexGridINE"));
  MSFlexGridINE->setHorizontalHeaderLabels({QStringLiteral("Entidad"), QStringLiteral("Ambito"), QStringLiteral("IDContabilida")});
  MSFlexGridINE->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGridINE->setSelectionBehavior(QAbstractItemView::SelectRows);
  const int anchos[] = {2000, 3600, 2600};
  for (int i = 0; i < 3; ++i) MSFlexGridINE->setColumnWidth(i, TwipsAPixeles(anchos[i]));
  MSFlexGridINE->verticalHeader()->hide();
  cmdAceptar = new QPushButton(QStringLiteral("Agregar A Factura"), this);
  cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
  CmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));

  auto* titulo = new QLabel(QStringLiteral("Complemento INE"), this);
  QFont f = titulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.4);
  titulo->setFont(f);
  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(titulo, 0, 0, 1, 4);
  rejilla->addWidget(new QLabel(QStringLiteral("Tipo Proceso:"), this), 1, 0);
  rejilla->addWidget(cmboperacion, 1, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("Tipo Comite:"), this), 1, 2);
  rejilla->addWidget(cmbcomite, 1, 3);
  rejilla->addWidget(new QLabel(QStringLiteral("Contabilidad:"), this), 2, 0);
  rejilla->addWidget(txtcontabilidad, 2, 1);
  auto* marco = new QGroupBox(QStringLiteral("Entidades"), this);
  auto* m = new QGridLayout(marco);
  m->addWidget(new QLabel(QStringLiteral("Entidad:"), marco), 0, 0);
  m->addWidget(cmbentidad, 0, 1);
  m->addWidget(new QLabel(QStringLiteral("Ambito:"), marco), 0, 2);
  m->addWidget(cmbambito, 0, 3);
  m->addWidget(new QLabel(QStringLiteral("Clave Contabilidad"), marco), 1, 0);
  m->addWidget(txtclaveContabilidad, 1, 1);
  m->addWidget(cmdRegistrar, 1, 2);
  m->addWidget(cmdElimina, 1, 3);
  m->addWidget(MSFlexGridINE, 2, 0, 1, 4);
  rejilla->addWidget(marco, 3, 0, 1, 4);
  rejilla->addWidget(cmdAceptar, 4, 2);
  rejilla->addWidget(CmdCancelar, 4, 3);
  MSFlexGridINE->setMinimumWidth(TwipsAPixeles(2000 + 3600 + 2600 + 300));

  connect(cmboperacion, &QComboBox::activated, this, &frmComplementoINE::cmboperacion_Click);
  connect(cmbcomite, &QComboBox::activated, this, &frmComplementoINE::cmbcomite_Click);
  connect(cmdRegistrar, &QPushButton::clicked, this, &frmComplementoINE::cmdRegistrar_Click);
  connect(cmdElimina, &QPushButton::clicked, this, &frmComplementoINE::cmdElimina_Click);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmComplementoINE::cmdAceptar_Click);
  connect(CmdCancelar, &QPushButton::clicked, this, &frmComplementoINE::CmdCancelar_Click);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmComplementoINE::cmboperacion_Click() {
  if (cmboperacion->currentText() == kOrdinario) {
    cmbcomite->setEnabled(true);
    if (cmbcomite->currentText() == kNacional) txtcontabilidad->setEnabled(true);
    return;
  }
  cmdRegistrar->setEnabled(true);
  cmdElimina->setEnabled(true);
  cmbcomite->setEnabled(false);
  Vacia(cmbcomite);
  txtcontabilidad->setEnabled(false);
  txtcontabilidad->clear();
}

void frmComplementoINE::cmbcomite_Click() {
  const QString comite = cmbcomite->currentText();
  const bool ordinario = cmboperacion->currentText() == kOrdinario;
  if (comite == kNacional) {
    if (ordinario) txtcontabilidad->setEnabled(true);
    cmdRegistrar->setEnabled(false);
    cmdElimina->setEnabled(false);
    for (QComboBox* c : {cmbentidad, cmbambito}) {
      c->setEnabled(false);
      Vacia(c);
    }
    txtclaveContabilidad->setEnabled(false);
    txtclaveContabilidad->clear();
    return;
  }
  if (comite == kEstatal && ordinario) {
    txtclaveContabilidad->setEnabled(true);
    txtcontabilidad->setEnabled(false);
    txtcontabilidad->clear();
  } else if (ordinario) {
    txtcontabilidad->setEnabled(true);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cmdRegistrar, cmdElimina, cmbentidad, cmbambito, txtclaveContabilidad})
    w->setEnabled(true);
}

void frmComplementoINE::cmdRegistrar_Click() {
  if (partidas >= 1) MSFlexGridINE->insertRow(MSFlexGridINE->rowCount());
  ++partidas;
  const QString valores[] = {cmbentidad->currentText(), cmbambito->currentText(), txtclaveContabilidad->text()};
  for (int c = 0; c < 3; ++c) MSFlexGridINE->setItem(partidas - 1, c, new QTableWidgetItem(valores[c]));
  cmbentidad->setFocus();
}

void frmComplementoINE::cmdElimina_Click() {
  const int fila = std::max(0, MSFlexGridINE->currentRow());
  if (partidas <= 1) {
    MSFlexGridINE->insertRow(MSFlexGridINE->rowCount());
    MSFlexGridINE->removeRow(std::min(fila, MSFlexGridINE->rowCount() - 1));
    sesion_.mensajes->Muestra(QStringLiteral("No existen partidas de Complemento INE"),
                              QStringLiteral("TRAMELOX (validando partidas)"), Icono::Informacion);
  } else if (fila < partidas) {
    MSFlexGridINE->removeRow(fila);
  } else {
    return;  // the selected row holds no entity
  }
  if (partidas > 0) --partidas;
}

bool frmComplementoINE::validardatos() {
  const QString proceso = cmboperacion->currentText();
  const QString comite = cmbcomite->currentText();
  Mensajes& m = *sesion_.mensajes;
  if (proceso == kOrdinario && comite.isEmpty()) {
    m.Muestra(QStringLiteral("Si selecciona Tipo de Proceso \"Ordinario\", debe seleccionar valor para el campo Tipo Comite"),
              kValidando, Icono::Exclamacion);
    cmbcomite->setFocus();
    return false;
  }
  if ((proceso == QStringLiteral("Precampaña") || proceso == QStringLiteral("Campaña")) && !comite.isEmpty()) {
    m.Muestra(QStringLiteral("Si elige el tipo de proceso \"") + proceso +
                  QStringLiteral("\" el campo Tipo Comité debe quedar vació."),
              kTituloAplicacion, Icono::Ninguno);
    return false;
  }
  if (proceso == kOrdinario && comite == kNacional && txtcontabilidad->text().trimmed().isEmpty()) {
    m.Muestra(QStringLiteral("Los datos no están correctos, no puede agregar el complemento a la Factura"), kValidando,
              Icono::Exclamacion);
    return false;
  }
  return true;
}

void frmComplementoINE::cmdAceptar_Click() {
  const QString comite = cmbcomite->currentText();
  if (comite != kNacional && partidas == 0) {
    sesion_.mensajes->Muestra(QStringLiteral("No Hay Partidas Agregadas"), QStringLiteral("Insertando Complemento INE"),
                              Icono::Exclamacion);
    return;
  }
  if (!validardatos()) return;
  const QString proceso = cmboperacion->currentText();
  std::vector<AlmacenComplementos::FilaINE> filas;
  if (proceso == kOrdinario && comite == kNacional) {
    filas.push_back({0, proceso, comite, txtcontabilidad->text(), {}, {}, {}});
  } else {
    for (int n = 0; n < partidas; ++n) {
      auto celda = [&](int c) {
        const QTableWidgetItem* i = MSFlexGridINE->item(n, c);
        return i ? i->text() : QString();
      };
      filas.push_back({n + 1, proceso, comite, txtcontabilidad->text(), celda(0).left(3), celda(1), celda(2)});
    }
  }
  try {
    FolioTempINE = AlmacenComplementos::GuardaTempINE(sesion_, FolioTempINE, filas);
  } catch (const ErrorBD& e) {
    sesion_.mensajes->Muestra(e.texto, QStringLiteral("Insertando Complemento INE"), Icono::Exclamacion);
    return;
  }
  if (fijaFolioTempINE) fijaFolioTempINE(FolioTempINE);
  close();
}

void frmComplementoINE::CmdCancelar_Click() {
  if (vaciaComplementos) vaciaComplementos();
  close();
}
