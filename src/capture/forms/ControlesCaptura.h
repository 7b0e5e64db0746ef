#pragma once
#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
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

// Typing stops at `largo` characters, in a box or in an editable combo.
inline void LimitaLargo(QWidget* control, int largo) {
  if (auto* caja = qobject_cast<QLineEdit*>(control)) caja->setMaxLength(largo);
  else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
    combo->lineEdit()->setMaxLength(largo);
}

// Replaces a combo's list without choosing an item and without raising its
// events; its shown text ends empty.
inline void LlenaSinElegir(ComboCaptura& combo, const QStringList& items) {
  const QSignalBlocker bloqueo(combo);
  combo.clear();
  combo.addItems(items);
  combo.setCurrentIndex(-1);
  if (combo.isEditable()) combo.setEditText(QString());
  combo.Sincroniza();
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

// A tab page's scroll column: a borderless viewport whose vertical bar (named
// `barra`) moves the column 100 twips a step and 500 a page.
inline QScrollArea* ColumnaDesplazable(QWidget* padre, const char* nombre, const char* barra) {
  auto* a = Nuevo<QScrollArea>(padre, nombre);
  a->setWidgetResizable(true);
  a->setFrameShape(QFrame::NoFrame);
  a->verticalScrollBar()->setObjectName(QString::fromLatin1(barra));
  a->verticalScrollBar()->setSingleStep(TwipsAPixeles(100));
  a->verticalScrollBar()->setPageStep(TwipsAPixeles(500));
  return a;
}
