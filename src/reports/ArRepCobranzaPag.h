#pragma once
#include "platform/numeros/Decimal.h"
#include "platform/reports/Reporte.h"

// "Reporte de Recibos de Pagos": one line per payment and the document it
// pays (landscape), cancelled receipts highlighted and left out of the totals;
// the outstanding balance is the documents' total less the amounts paid.
// Design: disenos/ArRepCobranzaPag.json.
class ARREPCOBRANZAPAG : public Reporte {
public:
  ARREPCOBRANZAPAG();

private:
  void Detalle();
  void PieReporte();
  Decimal totalFacturas_, abonos_, saldos_;
};
