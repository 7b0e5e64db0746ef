#pragma once
#include <QAbstractItemView>
#include <QTableWidget>
#include <utility>

#include "capture/forms/ComboCaptura.h"
#include "platform/ui/Twips.h"

// Small builders of the capture forms' controls: each gets its object name.

template <typename T, typename... A>
T* Nuevo(QWidget* padre, const char* nombre, A&&... a) {
  auto* w = new T(std::forward<A>(a)..., padre);
  w->setObjectName(QString::fromUtf8(nombre));
  return w;
}

inline ComboCaptura* Combo(QWidget* padre, const char* nombre, bool editable = true) {
  auto* c = new ComboCaptura(editable, padre);
  c->setObjectName(QString::fromUtf8(nombre));
  return c;
}

// A read-only grid of whole rows.
inline QTableWidget* Rejilla(QWidget* padre, const char* nombre, int altoTwips) {
  auto* g = Nuevo<QTableWidget>(padre, nombre);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setMinimumHeight(TwipsAPixeles(altoTwips));
  return g;
}

// The text of a grid cell ("" for an empty one).
inline QString Celda(const QTableWidget& grid, int fila, int columna) {
  const QTableWidgetItem* i = grid.item(fila, columna);
  return i ? i->text() : QString();
}
