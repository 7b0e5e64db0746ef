#include "capture/forms/ComboCaptura.h"

#include <QFocusEvent>
#include <QSignalBlocker>

ComboCaptura::ComboCaptura(bool editable, QWidget* padre) : QComboBox(padre) {
  setEditable(editable);
  setInsertPolicy(QComboBox::NoInsert);
  if (editable) setCompleter(nullptr);  // the forms complete by themselves
  // An index change writes the item's text first and reports the index after it:
  // a text change seen while the index differs from the last reported one belongs
  // to that choice and is not a change of its own.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int indice) {
    indiceAnterior_ = indice;
    elegido_ = indice >= 0;
    if (indice >= 0) emit clic();
  });
  connect(this, &QComboBox::editTextChanged, this, [this] {
    if (currentIndex() != indiceAnterior_) return;
    elegido_ = false;
    emit cambio();
  });
}

void ComboCaptura::EligeSinEventos(int indice) {
  if (indice < 0 || indice >= count()) return;
  const QSignalBlocker bloqueo(this);
  setCurrentIndex(indice);
  if (isEditable()) setEditText(itemText(indice));
  indiceAnterior_ = indice;
  elegido_ = true;
}

void ComboCaptura::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (e->reason() != Qt::PopupFocusReason) emit perdioFoco();
}
