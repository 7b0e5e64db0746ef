#pragma once
#include <functional>

class QWidget;

// Runs `trabajo` once, as soon as `ventana` has painted for the first time (its
// paint handled, the window on screen), so that slow work of the start (opening
// the database) comes after the window is seen instead of before it. A key or
// mouse press on the window that comes before then runs it first, before the
// press reaches the window: what the window does with input always finds the
// work done. A window that has not painted within `esperaMaximaMs` of the call
// runs it then all the same (a start minimised, a platform that never exposes
// it). The work runs on the window's thread.
void TrasPrimerPintado(QWidget* ventana, std::function<void()> trabajo, int esperaMaximaMs = 1000);
