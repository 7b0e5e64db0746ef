#include "addenda/forms/frmAddendaSanofi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "addenda/forms/RejillaAddenda.h"
#include "platform/numeros/Formato.h"

frmAddendaSanofi::frmAddendaSanofi(Sesion& sesion, QWidget* padre) : FormaCampos(sesion, DefinicionSanofi(), padre) {
  auto* caja = new QGroupBox(this);
  auto* fila = new QHBoxLayout(caja);
  optOrdenCompra = new QRadioButton(QStringLiteral("Orden de Compra"), caja);
  optOrdenCompra->setObjectName(QStringLiteral("optOrdenCompra"));
  optSolicitudPago = new QRadioButton(QStringLiteral("Solicitud de Pago"), caja);
  optSolicitudPago->setObjectName(QStringLiteral("optSolicitudPago"));
  fila->addWidget(optOrdenCompra);
  fila->addWidget(optSolicitudPago);
  fila->addStretch(1);
  cuerpo->insertWidget(cuerpo->count() - 1, caja);  // above the grid
  connect(optOrdenCompra, &QRadioButton::clicked, this, &frmAddendaSanofi::optOrdenCompra_Click);
  connect(optSolicitudPago, &QRadioButton::clicked, this, &frmAddendaSanofi::optSolicitudPago_Click);
}

void frmAddendaSanofi::Habilita(bool ordenCompra) {
  RejillaAddenda& r = *rejillas.front();
  r.Entrada(QStringLiteral("tdbCuentaPuente"))->setEnabled(!ordenCompra);
  for (const char* o : {"tdbNumLinea", "tdbUnidades", "cmbUnidadMedida", "tdbNumEntrada"})
    r.Entrada(QLatin1String(o))->setEnabled(ordenCompra);
}

void frmAddendaSanofi::optOrdenCompra_Click() {
  RejillaAddenda& r = *rejillas.front();
  if (r.iNumPartidas == 0) return;
  for (int i = 1; i <= r.iNumPartidas; ++i) r.FijaCelda(i, 4, QStringLiteral("0000000000"));
  Habilita(true);
}

void frmAddendaSanofi::optSolicitudPago_Click() {
  RejillaAddenda& r = *rejillas.front();
  if (r.iNumPartidas == 0) return;
  for (int i = 1; i <= r.iNumPartidas; ++i) {
    r.FijaCelda(i, 2, FormatoMascara(Decimal(i), QStringLiteral("0000")));
    r.FijaCelda(i, 5, QStringLiteral("1.00"));
    r.FijaCelda(i, 8, QStringLiteral("PZ - PIEZA"));
    r.FijaCelda(i, 3, QStringLiteral("0000000000"));
  }
  Habilita(false);
}
