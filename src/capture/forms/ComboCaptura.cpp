#include "capture/forms/ComboCaptura.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QSignalBlocker>

ComboCaptura::ComboCaptura(bool editable, QWidget* padre) : QComboBox(padre) {
  setEditable(editable);
  setInsertPolicy(QComboBox::NoInsert);
  // A long item does not widen the box beyond a usual width (the layout may give
  // it more); its list opens as wide as the items need (showPopup).
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
  // A text longer than the box reads whole in its tooltip (unless the form gave
  // the box a tooltip of its own).
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
    if (!toolTip().isEmpty() && toolTip() != textoAyuda_) return;
    textoAyuda_ = texto;
    setToolTip(texto);
  });
  if (editable) setCompleter(nullptr);  // the forms complete by themselves
  // A text written by the program or chosen while the user is not typing in the
  // box shows from its start: the catalog key ("G03 - ...") stays in view in a
  // narrow box. Typed text (the line's modified flag) keeps its cursor, and so does
  // a text the form has already replaced while this change was being reported.
  connect(this, &QComboBox::currentTextChanged, this, [this](const QString& texto) {
    if (!isEditable() || lineEdit()->hasFocus() || lineEdit()->isModified() || lineEdit()->text() != texto) return;
    lineEdit()->setCursorPosition(0);
  });
  // An index change writes the item's text first and reports the index after it:
  // a text change seen while the index differs from the last reported one belongs
  // to that choice and is not a change of its own.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int indice) {
    indiceAnterior_ = indice;
    elegido_ = indice >= 0;
    if (indice >= 0) emit clic();
  });
  connect(this, &QComboBox::activated, this, [this](int indice) {
    const bool mismo = indice >= 0 && indice == indiceAlAbrir_;
    indiceAlAbrir_ = -1;
    if (mismo) emit reelegido();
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
  if (isEditable() && e->reason() != Qt::PopupFocusReason) lineEdit()->setCursorPosition(0);
  if (e->reason() != Qt::PopupFocusReason) emit perdioFoco();
}

void ComboCaptura::showPopup() {
  QAbstractItemView* lista = view();
  const int barra = count() > maxVisibleItems() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
  lista->setTextElideMode(Qt::ElideNone);
  lista->setMinimumWidth(lista->sizeHintForColumn(0) + barra + 2 * lista->frameWidth() + 8);
  indiceAlAbrir_ = currentIndex();
  QComboBox::showPopup();
}
