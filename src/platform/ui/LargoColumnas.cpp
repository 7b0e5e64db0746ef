/*
 * Caps the text that capture boxes accept at the declared size of their database columns; the
 * overload taking object names resolves them to widgets and hands those to the other, which looks
 * up each column in turn.
 */
#include "platform/ui/LargoColumnas.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QWidget>

#include "platform/db/Conexion.h"

int LargoDeColumna(Conexion& con, const QString& tabla, const QString& columna) {
  InfoColumna info;
  try {
    info = con.Columna(tabla, columna);
  } catch (const ErrorBD&) {
    // A failed lookup counts as no length, so the caller leaves that box as it was.
    return 0;
  }
  // Character types only: an nvarchar with a stored length of 100 gives 50, a varchar gives 100.
  if (!info.existe || !info.tipo.endsWith(QLatin1String("char")) || info.longitud <= 0) return 0;
  // The storage length of a national type counts two bytes per character.
  return info.tipo.startsWith(QLatin1Char('n')) ? info.longitud / 2 : info.longitud;
}

void LimitaCajasAColumnas(Conexion& con, const QString& tabla, const QList<QPair<QWidget*, QString>>& cajas) {
  for (const auto& [caja, columna] : cajas) {
    auto* linea = qobject_cast<QLineEdit*>(caja);
    if (auto* combo = qobject_cast<QComboBox*>(caja); combo && combo->isEditable()) linea = combo->lineEdit();
    if (!linea) continue;
    const int largo = LargoDeColumna(con, tabla, columna);
    if (largo > 0 && linea->maxLength() > largo) linea->setMaxLength(largo);
  }
}

void LimitaCajasAColumnas(Conexion* con, const QString& tabla, QWidget& forma,
                          std::initializer_list<std::pair<const char*, const char*>> cajas) {
  if (!con) return;
  QList<QPair<QWidget*, QString>> halladas;
  // A name not found is logged and skipped; the other boxes still get their limits.
  for (const auto& [caja, columna] : cajas)
    if (auto* w = forma.findChild<QWidget*>(QString::fromLatin1(caja)))
      halladas.append({w, QString::fromLatin1(columna)});
    else
      qWarning() << "LimitaCajasAColumnas:" << forma.objectName() << "no tiene" << caja;
  LimitaCajasAColumnas(*con, tabla, halladas);
}
