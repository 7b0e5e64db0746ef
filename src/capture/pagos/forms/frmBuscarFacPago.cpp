#include "capture/pagos/forms/frmBuscarFacPago.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "capture/forms/CajaNumero.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/pagos/ModelosPago.h"
#include "capture/pagos/forms/RejillaModelo.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "shell/forms/frmAyuda.h"

frmBuscarFacPago::frmBuscarFacPago(CapturaPagos& captura, QWidget* padre) : QDialog(padre), captura_(captura) {
  setObjectName(QStringLiteral("frmBuscarFacPago"));
  OrdenTabulador::SigueLaPantalla(*this);
  setWindowTitle(QStringLiteral("Buscar Documentos"));
  setModal(false);
  LblRfcCliente = Nuevo<QLabel>(this, "LblRfcCliente");
  LblNombreCliente = Nuevo<QLabel>(this, "LblNombreCliente");
  for (QLabel* l : {LblRfcCliente, LblNombreCliente}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #008080;"));
  }
  auto* fechas = new QGroupBox(this);
  fechas->setObjectName(QStringLiteral("frameConsiderarFecha"));
  CHKFECHA = Nuevo<QCheckBox>(fechas, "CHKFECHA", QStringLiteral("Considerar fecha?:"));
  dtpFecha = Nuevo<QDateEdit>(fechas, "dtpFecha");
  dtpFechaFin = Nuevo<QDateEdit>(fechas, "dtpFechaFin");
  for (QDateEdit* d : {dtpFecha, dtpFechaFin}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
  {
    auto* h = new QHBoxLayout(fechas);
    h->addWidget(CHKFECHA);
    h->addWidget(new QLabel(QStringLiteral("Desde:"), fechas));
    h->addWidget(dtpFecha);
    h->addWidget(new QLabel(QStringLiteral("Hasta:"), fechas));
    h->addWidget(dtpFechaFin);
  }
  auto* saldos = new QGroupBox(this);
  saldos->setObjectName(QStringLiteral("frameConsiderarSaldo"));
  chkSaldo = Nuevo<QCheckBox>(saldos, "chkSaldo", QStringLiteral("Considerar saldo?:"));
  tdbSaldoMin = Nuevo<CajaNumero>(saldos, "tdbSaldoMin");
  tdbSaldoMax = Nuevo<CajaNumero>(saldos, "tdbSaldoMax");
  {
    auto* h = new QHBoxLayout(saldos);
    h->addWidget(chkSaldo);
    h->addWidget(new QLabel(QStringLiteral("Saldo Min."), saldos));
    h->addWidget(tdbSaldoMin);
    h->addWidget(new QLabel(QStringLiteral("Saldo Max."), saldos));
    h->addWidget(tdbSaldoMax);
  }
  for (QCheckBox* c : {CHKFECHA, chkSaldo}) {
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
  }
  cmdBuscar = Nuevo<QPushButton>(this, "cmdBuscar", QStringLiteral("Buscar"));
  cmdAceptar = Nuevo<QPushButton>(this, "cmdAceptar", QStringLiteral("Agregar a Factura"));
  modelo_ = new ModeloBusquedaPago(filas_, this);
  MSFGDocumentos = RejillaModelo(this, "MSFGDocumentos", modelo_, 3210);
  MSFGDocumentos->setToolTip(QStringLiteral("Marque la casilla a la izquierda de los documentos que desea agregar."));
  MSFGDocumentos->horizontalHeader()->setMinimumSectionSize(24);
  MSFGDocumentos->setColumnWidth(0, 28);
  MSFGDocumentos->installEventFilter(this);
  MSFGDocumentos->viewport()->setMouseTracking(true);
  MSFGDocumentos->viewport()->installEventFilter(this);

  auto* v = new QVBoxLayout(this);
  auto* cliente = new QHBoxLayout;
  cliente->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
  cliente->addWidget(LblRfcCliente);
  cliente->addWidget(LblNombreCliente, 1);
  v->addLayout(cliente);
  auto* filtros = new QHBoxLayout;
  filtros->addWidget(fechas);
  filtros->addWidget(saldos);
  filtros->addWidget(cmdBuscar);
  v->addLayout(filtros);
  v->addWidget(MSFGDocumentos, 1);
  v->addWidget(cmdAceptar, 0, Qt::AlignRight);
  resize(TwipsAPixeles(10500), TwipsAPixeles(5310));

  connect(cmdBuscar, &QPushButton::clicked, this, &frmBuscarFacPago::BuscarDocumentos);
  connect(cmdAceptar, &QPushButton::clicked, this, &frmBuscarFacPago::cmdAceptar_Click);
  // A click anywhere on a row's mark cell toggles it.
  connect(MSFGDocumentos, &QTableView::clicked, this, [this](const QModelIndex& i) { CambiaMarca(i); });
}

void frmBuscarFacPago::CambiaMarca(const QModelIndex& i) {
  if (i.column() != 0 || i.row() >= PartidaDoc()) return;
  const bool marcado = filas_.at(i.row()).marcado;
  modelo_->setData(i, marcado ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool frmBuscarFacPago::eventFilter(QObject* o, QEvent* e) {
  // The mouse released on a mark cell toggles it here, once: the view would
  // otherwise toggle it a second time when the click falls on the check box.
  if (o == MSFGDocumentos->viewport() && e->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(e);
    const QModelIndex i = MSFGDocumentos->indexAt(m->position().toPoint());
    if (m->button() == Qt::LeftButton && i.isValid() && i.column() == 0) {
      CambiaMarca(i);
      return true;
    }
  }
  if ((o == MSFGDocumentos && e->type() == QEvent::FocusIn) ||
      (o == MSFGDocumentos->viewport() && e->type() == QEvent::MouseMove)) {
    Sesion& s = captura_.sesion();
    if (s.ayuda) s.ayuda->MuestraAyudaControl(QStringLiteral("FRMBUSCARFACPAGO_MSFGDOCUMENTOS"));
  }
  return QDialog::eventFilter(o, e);
}

void frmBuscarFacPago::Carga() {
  LblRfcCliente->setText(RFCCLiente);
  LblNombreCliente->setText(NombreCliente);
  dtpFecha->setDate(QDate::currentDate());
  dtpFechaFin->setDate(QDate::currentDate());
  BuscarDocumentos();
}

void frmBuscarFacPago::BuscarDocumentos() {
  AlmacenPagos::Filtro f{RFCCLiente, NombreCliente, std::nullopt};
  if (CHKFECHA->isChecked()) f.fechas = std::make_pair(dtpFecha->date(), dtpFechaFin->date());
  std::optional<std::pair<Decimal, Decimal>> saldo;
  if (chkSaldo->isChecked()) saldo = std::make_pair(tdbSaldoMin->Valor(), tdbSaldoMax->Valor());
  std::vector<FilaBusqueda> nuevas;
  try {
    nuevas = captura_.BuscaDocumentos(f, saldo);
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
    return;
  }
  filas_ = std::move(nuevas);
  modelo_->Refresca();
  AjustaColumnas(MSFGDocumentos);
  MSFGDocumentos->setColumnWidth(0, 28);
}

void frmBuscarFacPago::cmdAceptar_Click() {
  const bool completo = captura_.AgregaMarcados(filas_);
  if (alAgregar) alAgregar();
  if (completo) close();
}
