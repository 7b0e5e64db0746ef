#include "capture/partidas/forms/RejillasPartidas.h"

#include <QHeaderView>
#include <QTableWidget>
#include <algorithm>

#include "platform/ui/Twips.h"

void EncabezaRejilla(QTableWidget* g, const std::vector<ColumnaRejilla>& columnas) {
  if (!g) return;
  g->setColumnCount(static_cast<int>(columnas.size()));
  QStringList t;
  for (const auto& c : columnas) t << QString::fromUtf8(c.titulo);
  g->setHorizontalHeaderLabels(t);
  for (int i = 0; i < static_cast<int>(columnas.size()); ++i) {
    g->setColumnWidth(i, TwipsAPixeles(columnas[i].ancho));
    g->setColumnHidden(i, columnas[i].ancho == 0);
  }
}

void EscribeRenglones(QTableWidget* g, const std::vector<QStringList>& filas) {
  if (!g) return;
  g->clearContents();
  g->setRowCount(std::max<int>(1, static_cast<int>(filas.size())));
  for (int r = 0; r < static_cast<int>(filas.size()); ++r)
    for (int c = 0; c < filas[r].size(); ++c) g->setItem(r, c, new QTableWidgetItem(filas[r][c]));
  // A shown column is at least as wide as its heading and its values, so that
  // amounts read whole; its given width stays the least.
  const QAbstractItemView* vista = g;
  for (int c = 0; c < g->columnCount(); ++c)
    if (!g->isColumnHidden(c))
      g->setColumnWidth(c, std::max({g->columnWidth(c), vista->sizeHintForColumn(c), g->horizontalHeader()->sectionSizeHint(c)}));
}
