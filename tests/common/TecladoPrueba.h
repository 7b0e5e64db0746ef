#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>

// Ctrl+A as the keyboard sends it (text "\x01").
void SeleccionaTodo(QWidget* caja);

// Ctrl+A selects the whole text of every line box of the form that `revisar`
// accepts, and of every enabled multi-line box; at least one line box is checked.
void RevisaCtrlA(QWidget& forma, const std::function<bool(const QLineEdit&)>& revisar);
