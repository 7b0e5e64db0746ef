#pragma once
#include <QList>
#include <QStringList>

class QTableWidget;

// A read-only grid of whole rows with its column captions and caption text; its
// columns are as wide as their captions and values, the last one takes the rest.
QTableWidget* NuevaRejilla(const QString& nombre, const QString& titulo, const QStringList& columnas);
// Replaces the grid's rows, widens the columns to them and makes the first one current.
void LlenaRejilla(QTableWidget& rejilla, const QList<QStringList>& filas);
