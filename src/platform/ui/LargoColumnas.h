#pragma once
#include <initializer_list>
#include <utility>

#include <QList>
#include <QPair>
#include <QString>

class Conexion;
class QWidget;

// The declared length in characters of `columna` of `tabla`; 0 when it has none
// (MAX, numbers, a missing column or table).
int LargoDeColumna(Conexion& con, const QString& tabla, const QString& columna);

// Capture boxes stop typing at their column's length: each box (a line box, or
// an editable combo's line) gets as its maximum the declared length in
// characters of its column of `tabla`. A column without a length (MAX, numbers,
// a missing column) leaves its box as it was, and so does a box already held
// to fewer characters.
void LimitaCajasAColumnas(Conexion& con, const QString& tabla, const QList<QPair<QWidget*, QString>>& cajas);

// The same for the boxes of `forma` named by object name, each with its column:
// a capture form calls it once with its table of boxes (nothing without a
// connection).
void LimitaCajasAColumnas(Conexion* con, const QString& tabla, QWidget& forma,
                          std::initializer_list<std::pair<const char*, const char*>> cajas);
