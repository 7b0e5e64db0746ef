#pragma once
#include <vector>

class QWidget;

// Tab follows the screen: the controls of a form, in the order a person reads
// them. Each section (a group box, a tab page, a frame, a scroll column, any
// widget that holds controls) is read whole where it stands, top to bottom and,
// within a row, left to right; the pages of a tab control go in their tabs'
// order. The buttons that end the form (`finales`) come after every other
// control, and a control placed outside what holds it (the keyboard-only
// buttons of some forms) after them. The order is what the form shows at the
// moment it is taken, hidden controls included where they last stood (Tab
// passes them by while they are hidden).
namespace OrdenTabulador {
// The controls of `forma` that take the focus by Tab, in that order.
std::vector<QWidget*> Orden(QWidget& forma, const std::vector<QWidget*>& finales = {});
// Puts the focus chain of `forma` in that order. A grid that is only read
// (no cell is typed into) and a box of several lines are left by Tab as any
// control is; a scroll column that holds boxes takes the focus by click only.
void Aplica(QWidget& forma, const std::vector<QWidget*>& finales = {});
// A section whose controls keep the order the form gave them (two columns of
// boxes read one after the other, search buttons after the boxes they serve):
// the section still takes its place on screen among the others.
void ConservaSuOrden(QWidget& seccion);
// From now on, the order is taken again each time the form is shown and before
// each key pressed in it, Tab and Shift+Tab among them (a panel unfolded or a box shown since
// takes its place on screen). Needs the application.
void SigueLaPantalla(QWidget& forma, std::vector<QWidget*> finales = {});
}  // namespace OrdenTabulador
