#pragma once
#include <QString>

// Whether a printout's amount in words (lblLetra) still waits for its text:
// empty, or the layout's designed placeholder, because its launcher gave it
// no words of the document's total. Only then do the stored words stand in.
inline bool LetraPorFijar(const QString& texto) {
  const QString t = texto.trimmed();
  return t.isEmpty() || t == QLatin1String("Cantidad con Letra");
}
