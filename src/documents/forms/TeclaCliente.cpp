#include "documents/forms/TeclaCliente.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "shell/ValidacionCampos.h"

bool TeclaCajaCliente(QComboBox* caja, bool rfc, const QKeyEvent* tecla, bool& borrando,
                      const std::function<void()>& llena) {
  const int k = tecla->key();
  if ((k == Qt::Key_Backspace || k == Qt::Key_Delete) && !caja->currentText().isEmpty()) {
    borrando = true;
    return false;
  }
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    caja->hidePopup();
    if (!caja->currentText().trimmed().isEmpty()) llena();
    return true;
  }
  const QString texto = tecla->text();
  if (texto.size() != 1 || texto[0].unicode() < 32) return false;
  const QChar mayuscula = texto[0].toUpper();
  const int filtrada = rfc ? FiltraCaracteresRFC(mayuscula.unicode()) : FiltraCaracteres(mayuscula.unicode());
  if (filtrada == 0) return true;
  if (filtrada == texto[0].unicode()) return false;
  // The key goes in changed (upper case, Ñ as N): as if typed so.
  caja->lineEdit()->insert(QString(QChar(char16_t(filtrada))));
  emit caja->lineEdit()->textEdited(caja->lineEdit()->text());
  return true;
}
