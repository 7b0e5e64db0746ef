#pragma once
#include <QHeaderView>
#include <QTableView>

#include "capture/pagos/ModelosPago.h"
#include "platform/ui/Twips.h"

// Visible columns at least as wide as their header and their texts, never
// narrower than the grid's own width.
inline void AjustaColumnas(QTableView* v) {
  auto* m = qobject_cast<ModeloPagosBase*>(v->model());
  if (!m) return;
  const auto& columnas = m->Columnas();
  for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
    if (v->isColumnHidden(i)) continue;
    v->resizeColumnToContents(i);
    v->setColumnWidth(i, std::max(v->columnWidth(i), TwipsAPixeles(columnas[i].ancho)));
  }
}

// A read-only grid view of whole rows over one of the payment models, with the
// model's headers and widths (a width of 0 hides the column).
inline QTableView* RejillaModelo(QWidget* padre, const char* nombre, ModeloPagosBase* modelo, int altoTwips) {
  auto* v = new QTableView(padre);
  v->setObjectName(QString::fromLatin1(nombre));
  v->setModel(modelo);
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setSelectionBehavior(QAbstractItemView::SelectRows);
  v->setSelectionMode(QAbstractItemView::SingleSelection);
  v->verticalHeader()->setVisible(false);
  v->setMinimumHeight(TwipsAPixeles(altoTwips));
  const auto& columnas = modelo->Columnas();
  for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
    v->setColumnHidden(i, columnas[i].ancho == 0);
    if (columnas[i].ancho > 0) v->setColumnWidth(i, std::max(TwipsAPixeles(columnas[i].ancho), 40));
  }
  v->setWordWrap(false);
  AjustaColumnas(v);
  return v;
}

// The selected row of a grid view counted from 1 (0 when none).
inline int FilaElegida(const QTableView* v) {
  const QModelIndex i = v->currentIndex();
  return i.isValid() ? i.row() + 1 : 0;
}
