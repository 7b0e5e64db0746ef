#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <vector>

class QDateTimeEdit;

// True under a window manager (any platform but offscreen).
bool ConManejadorDeVentanas();
// Under a window manager a window is shown, framed, activated and placed again
// a moment after the program shows it; offscreen all of it comes at once. Waits
// for that, so that a test sees the same window either way: until the program
// no longer waits for the window's frame to place it.
void EsperaManejador(QWidget& ventana);

// A shown window resized, waiting for the window manager to resize it (offscreen
// at once).
void Redimensiona(QWidget& ventana, QSize tamano);

// The window shown and active as the program counts it (QApplication's active
// window), waiting for the window manager as a person waits to see it in front.
void ActivaVentana(QWidget& ventana);

// A click of a person on `destino` (at `donde`, its middle when not given; a
// point no other window covers) in a window that is not the active one: under a
// window manager the pointer's own click (xdotool), which the window manager
// answers by activating the window; offscreen the window activated and the
// click sent. Waits for the window to be the active one.
void ClicComoPersona(QWidget* destino, QPoint donde = {});

// A person's click into a box with the left button (at `donde`, the box's middle
// when not given) in its window made active, then `texto` typed key by key
// into the control that took the focus.
void ClicYEscribe(QWidget* caja, const QString& texto, QPoint donde = {});

// A click as a hand gives it: the press, a turn of the event loop, the mouse
// moved by one pixel with the button still down, the release and another turn;
// then `texto` typed key by key into the control that took the focus.
void ClicTemblorosoYEscribe(QWidget* caja, const QString& texto);

// A click into a date box's text just past `antes` (past the whole text when
// null): "3" of "30/12/2026" is its day, "30/1" its month.
void ClicEnFecha(QDateTimeEdit& fecha, const char* antes);

// Ctrl+A as the keyboard sends it (text "\x01").
void SeleccionaTodo(QWidget* caja);

// Ctrl+A selects the whole text of every line box of the form that `revisar`
// accepts, and of every enabled multi-line box; at least one line box is checked.
void RevisaCtrlA(QWidget& forma, const std::function<bool(const QLineEdit&)>& revisar);

// The characters no database stores, each as a person pastes it (never typed):
// NUL, U+0001, ESC, the non-characters U+FFFE and U+FFFF, and a lone high and a
// lone low surrogate; with its name and the code the refusal gives.
struct CaracterNoGuardable {
  const char* nombre;
  char16_t codigo;
  const char* clase;  // as the refusal says it: "de control", "no válido", "incompleto"
};
const std::vector<CaracterNoGuardable>& CaracteresNoGuardables();
// "ANTES<c>DESPUES": the character inside a text.
QString TextoConCaracter(const CaracterNoGuardable& c);
// The refusal that names `campo` for a text holding `c`.
QString AvisoDeCaracter(const QString& campo, const CaracterNoGuardable& c);

// A person's paste: a click into the box (its window made active), its text
// selected with Ctrl+A, `texto` put on the clipboard and Ctrl+V pressed.
void Pega(QWidget* caja, const QString& texto);
