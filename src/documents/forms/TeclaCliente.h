#pragma once
#include <functional>

class QComboBox;
class QKeyEvent;

// A key typed in a client search box (RFC or name) of the document forms:
// Backspace/Delete mark the box as being emptied (no completion then), Enter
// fills the client's fields through `llena`, and a printable key goes in upper
// case and filtered as the box admits (Ñ as N in an RFC). True when the key was
// handled here and must not reach the box.
bool TeclaCajaCliente(QComboBox* caja, bool rfc, const QKeyEvent* tecla, bool& borrando,
                      const std::function<void()>& llena);
