#include "pac/forms/frmConsultaCancelacion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "pac/AlmacenCancelacion.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"
#include "platform/ui/EnCurso.h"

namespace {

const QString kPendientes = QStringLiteral("Peticiones Pendientes");
const QString kAceptacionRechazo = QString::fromUtf8("Aceptación O Rechazo");
const QString kRelacionados = QStringLiteral("Consulta Relacionados");

// What each type of consultation asks for: its medium, the controls it enables
// and the tab it brings to the front.
struct TipoConsulta {
  const QString& tipo;
  const char* medio;
  bool accion, status, uuid, fechas;
  int pestana;
};
const TipoConsulta kTipos[] = {
    {kPendientes, "SAT", true, false, false, false, 0},
    {kAceptacionRechazo, "Sistema", false, true, true, true, 1},
    {kRelacionados, "SAT", false, false, true, false, 2},
};

// Header and width (twips) of each grid's columns.
struct Columna {
  const char* titulo;
  int ancho;
};

QTableWidget* Rejilla(QWidget* padre, const char* nombre, std::initializer_list<Columna> columnas) {
  auto* g = new QTableWidget(0, static_cast<int>(columnas.size()), padre);
  g->setObjectName(QLatin1String(nombre));
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->hide();
  QStringList titulos;
  int i = 0;
  for (const Columna& c : columnas) {
    titulos << QString::fromUtf8(c.titulo);
    g->setColumnWidth(i++, TwipsAPixeles(c.ancho));
  }
  g->setHorizontalHeaderLabels(titulos);
  return g;
}

QString Fecha(const QDateTime& f) { return f.isValid() ? f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString(); }

// Appends one row of texts; `izquierda` is the column aligned to the left.
void Agrega(QTableWidget* g, const QStringList& celdas, int izquierda) {
  const int fila = g->rowCount();
  g->insertRow(fila);
  for (int c = 0; c < celdas.size(); ++c) {
    auto* item = new QTableWidgetItem(celdas[c]);
    item->setTextAlignment(Qt::AlignVCenter | (c == izquierda ? Qt::AlignLeft : Qt::AlignHCenter));
    g->setItem(fila, c, item);
  }
}

}  // namespace

const QString frmConsultaCancelacion::kSinMarca = QString(QChar(0x2610));
const QString frmConsultaCancelacion::kMarcada = QString(QChar(0x2611));

frmConsultaCancelacion::frmConsultaCancelacion(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("frmConsultaCancelacion"));
  setWindowTitle(QString::fromUtf8("Servicios De Cancelación"));
  auto combo = [this](const char* nombre, const QStringList& elementos) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(nombre));
    c->addItems(elementos);
    c->setCurrentIndex(-1);
    return c;
  };
  auto boton = [this](const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QLatin1String(nombre));
    return b;
  };
  CmbCon = combo("CmbCon", {kPendientes, kAceptacionRechazo, kRelacionados});
  cmbStatus = combo("cmbStatus", {QStringLiteral("Todos"), QStringLiteral("Aceptacion"), QStringLiteral("Rechazo")});
  // Holders of the medium and of the company's RFC and name; never shown.
  CmbConPor = combo("CmbConPor", {QStringLiteral("SAT"), QStringLiteral("Sistema")});
  CmbRSocial = combo("CmbRSocial", {});
  CmbRfc = combo("CmbRfc", {});
  for (QWidget* w : {CmbConPor, CmbRSocial, CmbRfc}) w->hide();
  TxtUuid = new QLineEdit(this);
  TxtUuid->setObjectName(QStringLiteral("TxtUuid"));
  TxtUuid->setMinimumWidth(TwipsAPixeles(4095));
  CmdConsultar = boton("CmdConsultar", QStringLiteral("Consultar"));
  Frame1 = new QGroupBox(QString::fromUtf8("Seleccionar Acción"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Opt1 = new QRadioButton(QStringLiteral("Aceptacion"), Frame1);
  Opt1->setObjectName(QStringLiteral("Opt1"));
  Opt2 = new QRadioButton(QStringLiteral("Rechazo"), Frame1);
  Opt2->setObjectName(QStringLiteral("Opt2"));
  cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
  cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
  auto* acciones = new QGridLayout(Frame1);
  acciones->addWidget(Opt1, 0, 0);
  acciones->addWidget(Opt2, 1, 0);
  acciones->addWidget(cmdAceptar, 0, 1, 2, 1);
  auto* frame3 = new QGroupBox(this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  CHKFECHA = new QCheckBox(QStringLiteral("Considerar Fecha"), frame3);
  CHKFECHA->setObjectName(QStringLiteral("CHKFECHA"));
  auto fecha = [frame3](const char* nombre) {
    auto* d = new QDateEdit(frame3);
    d->setObjectName(QLatin1String(nombre));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  dtpfecha = fecha("dtpfecha");
  dtpfechafin = fecha("dtpfechafin");
  auto* fechas = new QGridLayout(frame3);
  fechas->addWidget(CHKFECHA, 0, 0, 1, 2);
  fechas->addWidget(new QLabel(QStringLiteral("Desde:"), frame3), 1, 0);
  fechas->addWidget(new QLabel(QStringLiteral("Hasta:"), frame3), 1, 1);
  fechas->addWidget(dtpfecha, 2, 0);
  fechas->addWidget(dtpfechafin, 2, 1);

  auto* opciones = new QGroupBox(QString::fromUtf8("Datos de Búsqueda"), this);
  opciones->setObjectName(QStringLiteral("FrmDbOpciones"));
  auto* rejilla = new QGridLayout(opciones);
  rejilla->addWidget(new QLabel(QStringLiteral("Tipo de Consulta:"), opciones), 0, 0);
  rejilla->addWidget(CmbCon, 0, 1);
  rejilla->addWidget(CmdConsultar, 0, 2);
  rejilla->addWidget(new QLabel(QStringLiteral("Filtrar por Status:"), opciones), 1, 0);
  rejilla->addWidget(cmbStatus, 1, 1);
  rejilla->addWidget(new QLabel(QStringLiteral("UUID"), opciones), 2, 0);
  rejilla->addWidget(TxtUuid, 2, 1, 1, 2);
  rejilla->addWidget(Frame1, 0, 3, 2, 1);
  rejilla->addWidget(frame3, 2, 3, 2, 1);
  rejilla->setColumnStretch(1, 1);

  SSTDOCUMENTO = new QTabWidget(this);
  SSTDOCUMENTO->setObjectName(QStringLiteral("SSTDOCUMENTO"));
  MSFPeticiones = Rejilla(SSTDOCUMENTO, "MSFPeticiones",
                          {{"Seleccionar", 1300}, {"Folio Fiscal", 4100}, {"Fecha", 2600}, {"Status", 1800}});
  MSFAR = Rejilla(SSTDOCUMENTO, "MSFAR", {{"Folio Fiscal", 4100}, {"Fecha", 2600}, {"Status", 3600}});
  MSFDR = Rejilla(SSTDOCUMENTO, "MSFDR",
                  {{"RFC Emisor", 1700}, {"Folio Fiscal", 4100}, {"Tipo Relación", 1500}, {"Fecha", 2600}});
  SSTDOCUMENTO->addTab(MSFPeticiones, QStringLiteral("Peticiones Pendientes"));
  SSTDOCUMENTO->addTab(MSFAR, QString::fromUtf8("Aceptación o Rechazo"));
  SSTDOCUMENTO->addTab(MSFDR, QStringLiteral("Documentos Relacionados"));
  cmdCerrar = boton("cmdCerrar", QStringLiteral("Cerrar"));

  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(cmdCerrar);
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(opciones);
  todo->addWidget(SSTDOCUMENTO, 1);
  todo->addLayout(pie);
  resize(TwipsAPixeles(11500), TwipsAPixeles(7400));

  for (QWidget* w : {static_cast<QWidget*>(cmbStatus), static_cast<QWidget*>(TxtUuid), static_cast<QWidget*>(Opt1),
                     static_cast<QWidget*>(Opt2), static_cast<QWidget*>(cmdAceptar), static_cast<QWidget*>(CHKFECHA)})
    w->setEnabled(false);
  connect(CmbCon, &QComboBox::currentIndexChanged, this, [this] { CmbCon_Click(); });
  connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
  connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
  connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);
  connect(MSFPeticiones, &QTableWidget::cellClicked, this, [this](int f, int c) { MSFPeticiones_Click(f, c); });
  MSFPeticiones->installEventFilter(this);
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmConsultaCancelacion::Aviso(const QString& texto) {
  if (sesion_.mensajes) sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Ninguno);
}

void frmConsultaCancelacion::Form_Load() {
  dtpfecha->setDate(QDate::currentDate());
  dtpfechafin->setDate(QDate::currentDate());
  CmbRSocial->clear();
  CmbRfc->clear();
  RenglonesPeticiones = RenglonesAR = RenglonesDR = 0;
  for (QTableWidget* g : {MSFPeticiones, MSFAR, MSFDR}) g->setRowCount(0);
  try {
    for (const auto& c : AlmacenCancelacion::Contribuyentes(*sesion_.oConexion)) {
      CmbRSocial->addItem(c.empresa);
      CmbRfc->addItem(c.rfc);
    }
    // Each opening starts from an empty list of pending requests.
    AlmacenCancelacion::VaciaPendientes(*sesion_.oConexion);
  } catch (const ErrorBD& e) {
    Aviso(QStringLiteral("No se pudieron leer los datos del contribuyente: ") + e.texto);
  }
  CmbRSocial->setCurrentIndex(CmbRSocial->count() > 0 ? 0 : -1);
  CmbRfc->setCurrentIndex(CmbRfc->count() > 0 ? 0 : -1);
}

void frmConsultaCancelacion::CmbCon_Click() {
  for (const TipoConsulta& t : kTipos) {
    if (CmbCon->currentText() != t.tipo) continue;
    CmbConPor->setCurrentText(QLatin1String(t.medio));
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Opt1), static_cast<QWidget*>(Opt2),
                       static_cast<QWidget*>(cmdAceptar)})
      w->setEnabled(t.accion);
    cmbStatus->setEnabled(t.status);
    TxtUuid->setEnabled(t.uuid);
    if (!t.uuid) TxtUuid->clear();
    for (QWidget* w : {static_cast<QWidget*>(CHKFECHA), static_cast<QWidget*>(dtpfecha),
                       static_cast<QWidget*>(dtpfechafin)})
      w->setEnabled(t.fechas);
    SSTDOCUMENTO->setCurrentIndex(t.pestana);
  }
}

void frmConsultaCancelacion::CmdConsultar_Click() {
  const QString tipo = CmbCon->currentText();
  if (CmbCon->currentIndex() < 0) {
    Aviso(QStringLiteral("Seleccione el Tipo de Consulta a Realizar."));
    return;
  }
  CmbCon_Click();
  if (tipo == kRelacionados && TxtUuid->text().isEmpty()) {
    Aviso(QStringLiteral("Debe ingresar un Folio Fiscal."));
    return;
  }
  try {
    const EnCurso espera(nullptr, {}, true);
    if (tipo == kPendientes) {
      if (ConsultaPendientesMultiPac(sesion_, CmbRfc->currentText(), operaciones)) VisualizarGridDBPeticiones();
    } else if (tipo == kRelacionados) {
      const QString uuid = TxtUuid->text().trimmed();
      MSFDR->setRowCount(0);
      RenglonesDR = 0;
      if (ConsultaRelacionadosMultiPac(sesion_, CmbRfc->currentText(), uuid, operaciones)) TraerRelacionados(uuid);
    } else {
      TraerConsultaARechazo();
    }
  } catch (const ErrorBD& e) {
    Aviso(QStringLiteral("Ocurrió un error al consultar la base de datos: ") + e.texto);
  }
}

void frmConsultaCancelacion::cmdAceptar_Click() {
  if (CmbCon->currentText() != kPendientes) return;
  if (!Opt1->isChecked() && !Opt2->isChecked()) {
    Aviso(QString::fromUtf8("Debe elegir una acción a realizar: Aceptación o Rechazo."));
    return;
  }
  const QString respuesta = Opt1->isChecked() ? Opt1->text() : Opt2->text();
  if (RenglonesPeticiones == 0) {
    Aviso(QStringLiteral("Debe seleccionar un registro."));
    return;
  }
  QStringList marcadas;
  for (int f = 0; f < RenglonesPeticiones; ++f)
    if (MSFPeticiones->item(f, 0) && MSFPeticiones->item(f, 0)->text() == kMarcada)
      marcadas << MSFPeticiones->item(f, 1)->text();
  try {
    const EnCurso espera(nullptr, {}, true);
    // Every marked request gets the same answer; the answers of this batch
    // replace what the answers grid showed.
    bool primera = true;
    for (const QString& uuid : marcadas) {
      if (!RespondePendientesMultiPac(sesion_, CmbRfc->currentText(), uuid, respuesta, operaciones)) continue;
      if (primera) MSFAR->setRowCount(0);
      primera = false;
      for (const auto& r : AlmacenCancelacion::Respuestas(*sesion_.oConexion, uuid))
        Agrega(MSFAR, {r.uuid, Fecha(r.fecha), r.status}, 0);
    }
    RenglonesAR = 0;
    VisualizarGridDBPeticiones();
  } catch (const ErrorBD& e) {
    Aviso(QStringLiteral("Ocurrió un error al consultar la base de datos: ") + e.texto);
  }
}

void frmConsultaCancelacion::MSFPeticiones_Click(int fila, int columna) {
  if (columna != 0 || fila < 0 || fila >= RenglonesPeticiones) return;
  QTableWidgetItem* marca = MSFPeticiones->item(fila, 0);
  if (!marca || marca->text().isEmpty()) return;
  marca->setText(marca->text() == kSinMarca ? kMarcada : kSinMarca);
}

bool frmConsultaCancelacion::eventFilter(QObject* objeto, QEvent* evento) {
  // The space bar toggles the selected request's mark.
  if (objeto == MSFPeticiones && evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Space) {
    MSFPeticiones_Click(MSFPeticiones->currentRow(), 0);
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

void frmConsultaCancelacion::VisualizarGridDBPeticiones() {
  MSFPeticiones->setRowCount(0);
  RenglonesPeticiones = 0;
  for (const auto& p : AlmacenCancelacion::Pendientes(*sesion_.oConexion)) {
    Agrega(MSFPeticiones, {kSinMarca, p.uuid, Fecha(p.fecha), p.status}, 1);
    MSFPeticiones->item(RenglonesPeticiones, 0)->setFont(QFont(font().family(), 14));
    ++RenglonesPeticiones;
  }
}

void frmConsultaCancelacion::TraerRelacionados(const QString& uuid) {
  MSFDR->setRowCount(0);
  RenglonesDR = 0;
  for (const auto& r : AlmacenCancelacion::Relacionados(*sesion_.oConexion, uuid)) {
    Agrega(MSFDR, {r.rfcEmisor, r.uuidRel, r.tipo, Fecha(r.fecha)}, 1);
    ++RenglonesDR;
  }
}

void frmConsultaCancelacion::TraerConsultaARechazo() {
  AlmacenCancelacion::FiltroRespuestas filtro;
  if (cmbStatus->currentText() != QLatin1String("Todos")) filtro.status = cmbStatus->currentText();
  if (!TxtUuid->text().isEmpty()) filtro.uuid = TxtUuid->text().trimmed();
  if (CHKFECHA->isChecked()) filtro.dias = std::make_pair(dtpfecha->date(), dtpfechafin->date());
  MSFAR->setRowCount(0);
  RenglonesAR = 0;
  for (const auto& r : AlmacenCancelacion::ConsultaRespuestas(*sesion_.oConexion, filtro)) {
    Agrega(MSFAR, {r.uuid, Fecha(r.fecha), r.status}, 0);
    ++RenglonesAR;
  }
}
