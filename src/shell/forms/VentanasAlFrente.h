#pragma once

class QWidget;

// In the whole program, every window opened for another one (a line dialog, a
// complement or addenda form, a list) is the window system's dialog of the
// window it serves, and one opened with no parent (a report preview) of the
// main window: the window manager keeps it in front of that window, so a click
// on the form never hides it behind. Installed once, for the whole program.
void VentanasDeSuDueno();

// The window a window of its own belongs to and opens over: its parent's window
// while shown; for one opened with no parent (a report preview, a dialog of the
// program's own) or over a hidden one, the window the person works in, else the
// program's main window; null when none is shown.
QWidget* VentanaDuena(const QWidget& ventana);

// Shows a window opened earlier (restored when minimised) in front of the
// others and gives it the focus: the command that opened it, pressed again,
// brings it forward.
void TraeAlFrente(QWidget& ventana);
