#include "shell/forms/TeclaCliente.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/LetrasEspanol.h"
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
  const int filtrada = FiltraConLetrasEspanol(rfc ? FiltraCaracteresRFC : FiltraCaracteres, mayuscula.unicode());
  if (filtrada == 0) return true;
  if (filtrada == texto[0].unicode()) return false;
  // The key goes in changed (upper case): as if typed so.
  caja->lineEdit()->insert(QString(QChar(char16_t(filtrada))));
  emit caja->lineEdit()->textEdited(caja->lineEdit()->text());
  return true;
}

void CompletaCajaCliente(QComboBox* caja, bool& borrando) {
  const QString texto = caja->currentText();
  if (texto.isEmpty() || borrando) {
    borrando = false;
    return;
  }
  QStringList entradas;
  for (int i = 0; i < caja->count(); ++i) entradas << caja->itemText(i);
  const QString entrada = CompletaTexto(entradas, texto);
  if (entrada.isEmpty()) return;
  QLineEdit* linea = caja->lineEdit();
  const int p = linea->cursorPosition();
  linea->setText(entrada);
  linea->setSelection(entrada.size(), p - entrada.size());
}

void VaciaCajasCliente(const QComboBox* caja, QComboBox* rfc, QComboBox* nombre) {
  if (!caja->currentText().trimmed().isEmpty()) return;
  rfc->setEditText(QString());
  nombre->setEditText(QString());
}
