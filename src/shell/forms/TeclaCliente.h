#pragma once
#include <functional>

class QComboBox;
class QKeyEvent;

// A key typed in a client search box (RFC or name) of the documents browser:
// Backspace/Delete mark the box as being emptied (no completion then), Enter
// fills the client's fields through `llena`, and a printable key goes in upper
// case and filtered as the box admits (Ñ as N in an RFC). True when the key was
// handled here and must not reach the box.
bool TeclaCajaCliente(QComboBox* caja, bool rfc, const QKeyEvent* tecla, bool& borrando,
                      const std::function<void()>& llena);

// Completes the box's text in place from its own entries, the completed part
// selected; nothing while the box is being emptied (which ends the emptying).
void CompletaCajaCliente(QComboBox* caja, bool& borrando);
// A client search box left blank empties both boxes, RFC and name.
void VaciaCajasCliente(const QComboBox* caja, QComboBox* rfc, QComboBox* nombre);
