#pragma once

class QPushButton;
class QWidget;

// Enter in a dialog window presses its default button, as Qt's dialogs do: from
// any box that leaves Enter to its window (a box of one line, a list, a number
// or date box; a box of several lines keeps Enter for its text), while a push
// button that holds the focus is the one Enter presses. A QDialog takes the
// button as its default; a window of another kind does the same through a
// filter of its own. A default button hidden or disabled is not pressed.
void BotonPredeterminado(QWidget& ventana, QPushButton& boton);
