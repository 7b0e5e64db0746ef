#include "company/forms/FiltroTeclas.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "company/ReglasCaptura.h"
#include "platform/ui/LetrasEspanol.h"

FiltroTeclas::FiltroTeclas(QWidget* caja, const QString& filtro, bool mayusculas)
    : QObject(caja), filtro_(filtro), mayusculas_(mayusculas) {}

bool FiltroTeclas::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  const auto* tecla = static_cast<QKeyEvent*>(evento);
  const QString texto = tecla->text();
  if (texto.size() != 1) return false;  // navigation keys carry no character
  // Shortcuts (Ctrl+A, Ctrl+C, ...) and control characters other than
  // Backspace and Enter are the box's own.
  if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (texto[0].unicode() < 32 && texto[0].unicode() != 8 && texto[0].unicode() != 13) return false;
  QChar c = texto[0];
  if (mayusculas_) c = c.toUpper();
  const int resultado = filtro_.isEmpty() ? c.unicode()
                                           : FiltraConLetrasEspanol([this](int t) { return FiltraTecla(filtro_, t); },
                                                                    c.unicode());
  if (resultado == 0) return true;
  if (resultado == texto[0].unicode() || resultado == 8 || resultado == 13) return false;
  QLineEdit* linea = qobject_cast<QLineEdit*>(objeto);
  if (!linea)
    if (auto* combo = qobject_cast<QComboBox*>(objeto)) linea = combo->lineEdit();
  if (linea) linea->insert(QString(QChar(static_cast<char16_t>(resultado))));
  return true;
}

void InstalaFiltro(QWidget* caja, const QString& filtro, bool mayusculas) {
  if (filtro.isEmpty() && !mayusculas) return;
  caja->installEventFilter(new FiltroTeclas(caja, filtro, mayusculas));
}
