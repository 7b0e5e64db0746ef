#pragma once
#include <QComboBox>

// A combo box of the capture forms with the events the forms' handlers rely on:
//  - clic: an item was chosen by its index, by the user or by code (choosing the
//    item already chosen, or emptying the list, raises nothing);
//  - cambio: the shown text changed by typing or by code (setEditText), not by
//    choosing an item;
//  - perdioFoco: the focus left the box (not into its own drop-down list);
//  - reelegido: the user chose from the open list the item already chosen (a
//    form that opens a window for an item opens it again).
class ComboCaptura : public QComboBox {
  Q_OBJECT
public:
  explicit ComboCaptura(bool editable, QWidget* padre = nullptr);
  // The item chosen from the list, or -1 once the text was typed or written after
  // the choice.
  int IndiceElegido() const { return elegido_ ? currentIndex() : -1; }
  // After a change made with the signals blocked: takes the current item as the
  // last one reported, chosen by nobody.
  void Sincroniza() {
    indiceAnterior_ = currentIndex();
    elegido_ = false;
  }

  // The list opens at least as wide as its longest item, so that no item shows
  // cut.
  void showPopup() override;

  // Chooses an item from code without raising clic or cambio, as if the user had
  // picked it: the box shows the item's text and IndiceElegido() gives it.
  void EligeSinEventos(int indice);

signals:
  void clic();
  void cambio();
  void perdioFoco();
  void reelegido();

protected:
  void focusOutEvent(QFocusEvent* e) override;

private:
  int indiceAnterior_ = -1;
  int indiceAlAbrir_ = -1;  // the item chosen when the list opened, -1 once used
  bool elegido_ = false;
  QString textoAyuda_;  // the tooltip this box wrote (its text), not one of the form's
};
