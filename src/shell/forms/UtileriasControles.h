#pragma once
#include <QColor>
#include <QString>

class QDateTimeEdit;
class QObject;
class QWidget;
class Mensajes;

// Colours of a checked box.
inline const QColor kColorValido(255, 255, 255);
inline const QColor kColorAviso(255, 255, 128);

// True while the left mouse button is held down.
bool BotonIzquierdoPresionado();

// The text of a box: the "text" property (line edits, labels, buttons), the
// "plainText" one (text edits) or the "currentText" one (combo boxes).
QString TextoDeControl(const QWidget& control);
// Paints the box's background (its Base role).
void ColoreaControl(QWidget& control, const QColor& color);

// Required field: false (and a white box) when the box holds text other than
// blanks; otherwise a light-yellow box, the message "El campo <name> es
// requerido" (the object name without its three-letter prefix), the focus moved
// to the box, and true.
bool ValidaCampoRequerido(Mensajes& mensajes, QWidget& caja);

// True (white box) when the box's text is empty or matches the pattern; false
// (light-yellow box) otherwise.
bool ValidaTextoPatron(QWidget& caja, const QString& patron);

// Disables the controls of a form whose tab position lies in [menor, mayor].
// A control's tab position is its dynamic property "TabIndex" (an int, set by the
// form when it builds its controls); controls without it, and labels, pictures and
// lines, are left as they are. Nothing is enabled.
void DeshabilitaControles(QWidget& forma, int menor, int mayor);

// A box that selects its whole text when it takes the focus (by key or by
// mouse), so that typing replaces the value shown ("0" becomes what is typed).
// Takes line edits and spin boxes.
void SeleccionaAlEnfocar(QWidget& caja);
// In every window of the program, the mouse wheel over a drop-down list, or a
// number, date or month box, that does not hold the focus leaves its value
// alone and scrolls what holds the box (a person scrolling a form turns no "PZA"
// into "TON" and no "diciembre" into "abril"). Installed once, for the whole
// program.
void RuedaSoloConFoco();
// In every window of the program, a whole date typed in a date box is that
// date, from whatever part the click left the cursor in ("05/03/2024" over the
// day is 05/03/2024, not the 5th of some other month); a date that cannot be read
// is refused in words through the sink `mensajes` points to at the time, while
// `dueno` lives. Tab and
// Shift+Tab leave the box for the next or previous control, the date typed kept
// ("15", Tab, "Juárez" puts the street in the next box, not in the month), and a
// click selects the day, month or year clicked, so that typing replaces it.
// Installed once, for the whole program.
void FechasComoSeTeclean(QObject& dueno, Mensajes*& mensajes);
// In every window of the program, a one-line box keeps what it shows: a tab or
// line break typed, pasted or dropped becomes one blank, and characters that
// show nothing (zero-width, direction marks, byte-order mark) are taken out, the
// box named by its caption in a word. Installed once, for the whole program.
void TextoVisibleEnCajas();

// Places a top-level window inside the screen that `principal` is on (the
// screen of the window itself without one): at the top left of the main
// window's form area, below its menu and toolbar, or at the screen's top left
// when that leaves too little room; the window is shrunk to the free space so
// that its title bar and buttons stay visible.
void ColocaEnPantalla(QWidget& ventana, const QWidget* principal);
