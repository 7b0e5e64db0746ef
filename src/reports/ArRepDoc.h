#pragma once
#include "platform/numeros/Decimal.h"
#include "platform/reports/Reporte.h"

// Summary list of issued documents ("Reporte de Documentos Emitidos"): one
// line per document of the statement it is given, cancelled ones highlighted
// and left out of the totals. Design: disenos/ArRepDoc.json.
class ARREPDOC : public Reporte {
public:
  ARREPDOC();

private:
  void Detalle();
  void PieReporte();
  Decimal subtotal_, descuento_, traslados_, retenciones_, total_;
};

// A layout description of disenos/ (the file name, e.g. "ArRepDoc.json").
QJsonObject DisenoGestion(const QString& archivo);
// The mask of the amounts of the management reports.
inline const QString kMonedaGestion = QStringLiteral("$#,##0.00");

// The amount columns of the list's rows, converted exactly (NULL as 0).
Decimal ImporteFila(const Reporte& r, const QString& columna);
// Background of a listed document: light red when cancelled, else white.
QColor FondoEstatus(bool cancelado);
