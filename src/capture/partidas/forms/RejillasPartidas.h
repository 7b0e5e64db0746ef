#pragma once
#include <QStringList>
#include <vector>

#include "capture/partidas/Partidas.h"

class QTableWidget;

// The flex grids of the line forms: one header row (the grid's header) and at
// least one data row, so an empty grid shows one blank row.
void EncabezaRejilla(QTableWidget* g, const std::vector<ColumnaRejilla>& columnas);
void EscribeRenglones(QTableWidget* g, const std::vector<QStringList>& filas);
