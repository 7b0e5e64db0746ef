#include "company/forms/Rejillas.h"

#include <QHeaderView>
#include <QTableWidget>

QTableWidget* NuevaRejilla(const QString& nombre, const QString& titulo, const QStringList& columnas) {
  auto* r = new QTableWidget(0, static_cast<int>(columnas.size()));
  r->setObjectName(nombre);
  r->setToolTip(titulo);
  r->setHorizontalHeaderLabels(columnas);
  r->setEditTriggers(QAbstractItemView::NoEditTriggers);
  r->setSelectionBehavior(QAbstractItemView::SelectRows);
  r->setSelectionMode(QAbstractItemView::SingleSelection);
  // The last column takes the room the others leave.
  r->horizontalHeader()->setStretchLastSection(true);
  r->resizeColumnsToContents();
  return r;
}

void LlenaRejilla(QTableWidget& rejilla, const QList<QStringList>& filas) {
  rejilla.setRowCount(0);
  for (const QStringList& fila : filas) {
    const int n = rejilla.rowCount();
    rejilla.insertRow(n);
    for (int c = 0; c < rejilla.columnCount(); ++c) rejilla.setItem(n, c, new QTableWidgetItem(fila.value(c)));
  }
  // Every caption and value shows whole: each column as wide as its widest.
  rejilla.resizeColumnsToContents();
  if (rejilla.rowCount() > 0) rejilla.setCurrentCell(0, 0);
}
