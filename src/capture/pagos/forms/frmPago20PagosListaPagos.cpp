/*
 * Builds a panel over the CapturaPagos it is given: a table of payments, two buttons and a grid of
 * read-only total boxes. The panel itself adds and deletes no payment; clicks go out through the
 * std::function members, which may be left empty. Figures flow one way, from captura_.totales into
 * the boxes. The constructor fills the boxes once, and later changes show only when the owner
 * calls CalculaTotalesPagos or MuestraTotales for the totals and Refresca for the rows.
 */
#include "capture/pagos/forms/frmPago20PagosListaPagos.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "capture/forms/CajaNumero.h"
#include "capture/pagos/CapturaPagos.h"
#include "capture/pagos/forms/RejillaModelo.h"
#include "platform/ui/OrdenTabulador.h"

// Only a reference to the capture is kept, so it must outlive the panel. The widgets are children
// of the panel and are deleted with it.
frmPago20PagosListaPagos::frmPago20PagosListaPagos(CapturaPagos& captura, QWidget* padre)
    : QWidget(padre), captura_(captura) {
  setObjectName(QStringLiteral("frmPago20PagosListaPagos"));
  setWindowTitle(QStringLiteral("Lista de Pagos"));
  modelo_ = new ModeloPagos(captura.pagos, this);
  MSFGPagos = RejillaModelo(this, "MSFGPagos", modelo_, 1800);
  MSFGPagos->setToolTip(QStringLiteral("Doble clic para modificar."));
  cmdNuevoPago = new QPushButton(QStringLiteral("Nuevo Pago"), this);
  cmdNuevoPago->setObjectName(QStringLiteral("cmdNuevoPago"));
  cmdNuevoPago->setToolTip(QStringLiteral("Agregar Partida Detallado"));
  cmdEliminarPago = new QPushButton(QStringLiteral("Eliminar Pago"), this);
  cmdEliminarPago->setObjectName(QStringLiteral("cmdEliminarPago"));

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* botones = new QHBoxLayout;
  botones->addWidget(cmdNuevoPago);
  botones->addWidget(cmdEliminarPago);
  botones->addStretch();
  v->addLayout(botones);
  v->addWidget(MSFGPagos);

  // The totals, as the payments 2.0 Totales node names them.
  auto* g = new QGridLayout;
  // Holds the addresses of the member pointers, because the boxes do not exist yet; the loop below
  // stores each new box through them.
  const std::vector<std::pair<const char*, CajaNumero**>> cajas = {
      {"Total Retenciones IVA:", &TDBNTotalRetencionesIVA},   {"Total Retenciones ISR:", &TDBNTotalRetencionesISR},
      {"Total Retenciones IEPS:", &TDBNTotalRetencionesIEPS}, {"Total Traslados Base IVA 16:", &TDBNTotalTrasBaseIVA16},
      {"Total Traslados Impuesto IVA 16:", &TDBNTotalTrasladosImpIVA16},
      {"Total Traslados Base IVA 8:", &TDBNTotalTrasBaseIVA8}, {"Total Traslados Impuesto IVA 8:", &TDBNTotalTrasImpIVA8},
      {"Total Traslados Base IVA 0:", &TDBNTotalTrasBaseIVA0}, {"Total Traslados Impuesto IVA 0:", &TDBNTotalTrasImpIVA0},
      {"Total Traslados Base IVA Exento:", &TDBNTotalTrasBaseIVAEx}, {"Monto Total Pagos:", &TDBNMontoTotalPagos}};
  // Runs parallel to cajas by index. A total added or moved in one list needs the same place in
  // the other, or a box gets another box's object name.
  const char* const nombres[] = {"TDBNTotalRetencionesIVA",    "TDBNTotalRetencionesISR", "TDBNTotalRetencionesIEPS",
                                 "TDBNTotalTrasBaseIVA16",     "TDBNTotalTrasladosImpIVA16", "TDBNTotalTrasBaseIVA8",
                                 "TDBNTotalTrasImpIVA8",       "TDBNTotalTrasBaseIVA0",   "TDBNTotalTrasImpIVA0",
                                 "TDBNTotalTrasBaseIVAEx",     "TDBNMontoTotalPagos"};
  for (int i = 0; i < static_cast<int>(cajas.size()); ++i) {
    auto* c = new CajaNumero(this);
    c->setObjectName(QString::fromLatin1(nombres[i]));
    c->setFormato(QStringLiteral("$###,###,###,##0.00"));
    c->setReadOnly(true);
    *cajas[i].second = c;
    // Two totals share a grid row, each as a label and a box: i = 3 gives row 1, columns 2 and 3,
    // and the last, i = 10, sits alone in row 5.
    g->addWidget(new QLabel(QString::fromUtf8(cajas[i].first), this), i / 2, (i % 2) * 2);
    g->addWidget(c, i / 2, (i % 2) * 2 + 1);
  }
  v->addLayout(g);

  // The callback is tested at each click, so the owner may set it after construction.
  connect(cmdNuevoPago, &QPushButton::clicked, this, [this] { if (NuevoPago) NuevoPago(); });
  connect(cmdEliminarPago, &QPushButton::clicked, this, [this] { if (EliminarPago) EliminarPago(); });
  // Model rows count from 0 and the callback takes a number from 1: a click on the first row sends
  // 1.
  connect(MSFGPagos, &QTableView::clicked, this, [this](const QModelIndex& i) { if (ClicPago) ClicPago(i.row() + 1); });
  // Has to follow the loop above, since the box pointers have no value until then.
  MuestraTotales();
  OrdenTabulador::SigueLaPantalla(*this);
}

void frmPago20PagosListaPagos::InicializarGrid() {
  const auto& columnas = modelo_->Columnas();
  for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
    // A declared width of 0 means a hidden column; other widths are converted to pixels and raised
    // to at least 40.
    MSFGPagos->setColumnHidden(i, columnas[i].ancho == 0);
    if (columnas[i].ancho > 0) MSFGPagos->setColumnWidth(i, std::max(TwipsAPixeles(columnas[i].ancho), 40));
  }
}

void frmPago20PagosListaPagos::CalculaTotalesPagos() {
  captura_.CalculaTotalesPagos();
  MuestraTotales();
}

void frmPago20PagosListaPagos::MuestraTotales() {
  const TotalesPago& t = captura_.totales;
  const std::vector<std::pair<CajaNumero*, Decimal>> v = {
      {TDBNTotalRetencionesIVA, t.retencionesIVA},   {TDBNTotalRetencionesISR, t.retencionesISR},
      {TDBNTotalRetencionesIEPS, t.retencionesIEPS}, {TDBNTotalTrasBaseIVA16, t.trasBaseIVA16},
      {TDBNTotalTrasladosImpIVA16, t.trasImpIVA16},  {TDBNTotalTrasBaseIVA8, t.trasBaseIVA8},
      {TDBNTotalTrasImpIVA8, t.trasImpIVA8},         {TDBNTotalTrasBaseIVA0, t.trasBaseIVA0},
      {TDBNTotalTrasImpIVA0, t.trasImpIVA0},         {TDBNTotalTrasBaseIVAEx, t.trasBaseIVAEx},
      {TDBNMontoTotalPagos, t.montoTotalPagos}};
  for (const auto& [c, d] : v) {
    // Keeps the box from signalling a change while a total is merely being displayed; the block
    // ends with each pass of the loop.
    const QSignalBlocker b(c);
    c->setValor(d);
  }
}

void frmPago20PagosListaPagos::Refresca() {
  modelo_->Refresca();
  AjustaColumnas(MSFGPagos);
  // partidaIDPago counts from 1, so 3 selects row 2, and 0 leaves the selection alone. The index
  // is taken after the model is refreshed, so it refers to the new rows.
  if (captura_.partidaIDPago > 0) MSFGPagos->setCurrentIndex(modelo_->index(captura_.partidaIDPago - 1, 0));
}
