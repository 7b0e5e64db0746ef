#include "shell/forms/CajaRfc.h"

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

QString RfcEscrito(const QString& texto) { return texto.trimmed().toUpper(); }

void CajaRfc(QWidget& caja) {
  QLineEdit* linea = qobject_cast<QLineEdit*>(&caja);
  if (auto* combo = qobject_cast<QComboBox*>(&caja)) linea = combo->lineEdit();
  if (!linea) return;
  // A paste is taken whole and trimmed afterwards: a length limit would cut the
  // blanks' share of a pasted RFC off its end.
  linea->setMaxLength(32767);
  QObject::connect(linea, &QLineEdit::textEdited, linea, [linea](const QString& texto) {
    const QString rfc = RfcEscrito(texto);
    if (rfc == texto) return;
    // The cursor keeps its place among the characters that stay.
    int inicio = 0;
    while (inicio < texto.size() && texto.at(inicio).isSpace()) ++inicio;
    const int cursor = std::clamp(linea->cursorPosition() - inicio, 0, static_cast<int>(rfc.size()));
    linea->setText(rfc);
    linea->setCursorPosition(cursor);
    linea->setModified(true);
    // Those who follow the typing see the text as it now stands.
    emit linea->textEdited(rfc);
  });
}
