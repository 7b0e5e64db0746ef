#include "shell/LimpiezaTexto.h"

namespace {

bool SeQuita(QChar c) {
  switch (c.unicode()) {
    case 0x000D: case 0x000A: case 0x0009: case 0x000B: case 0x0008: case 0x0060:
    case 0x00F8: case 0x00D8: return true;
    default: return false;
  }
}

QChar Sustituto(QChar c, bool guionLargo) {
  switch (c.unicode()) {
    case 0x00F1: return QChar(0x00D1);  // ñ -> Ñ
    case 0x00E0: return QChar(0x00C0);  // à -> À
    case 0x00E8: return QChar(0x00C8);
    case 0x00EC: return QChar(0x00CC);
    case 0x00F2: return QChar(0x00D2);
    case 0x00F9: return QChar(0x00D9);
    case 0x00B4: case 0x2019: return QLatin1Char('\'');  // ´ ’ -> '
    case 0x201C: return QLatin1Char('"');                // “ -> "
    case 0x2013: return guionLargo ? QLatin1Char('-') : c;  // – -> -
    default: return c;
  }
}

// The end trim runs before the removals and the collapse after them, so blanks
// that a removed character separated from an end stay as one blank there.
QString Limpia(const QString& texto, bool guionLargo) {
  const QString recortado = RecortaBlancos(texto);
  QString r;
  r.reserve(recortado.size());
  for (QChar c : recortado) {
    if (SeQuita(c)) continue;
    const QChar s = Sustituto(c, guionLargo);
    if (s == QLatin1Char(' ') && r.endsWith(QLatin1Char(' '))) continue;
    r += s;
  }
  return r;
}

}  // namespace

QString RecortaBlancos(const QString& texto) {
  qsizetype i = 0, f = texto.size();
  while (i < f && texto.at(i) == QLatin1Char(' ')) ++i;
  while (f > i && texto.at(f - 1) == QLatin1Char(' ')) --f;
  return texto.mid(i, f - i);
}

QString LimpiaTexto(const QString& texto) { return Limpia(texto, true); }

QString DepuraTexto(const QString& texto) { return Limpia(texto, false); }

QString DejaSoloNumeros(const QString& texto) {
  QString r;
  for (QChar c : texto)
    if (c == QLatin1Char(',') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) r += c;
  return r.isEmpty() ? texto : r;
}

QString DuplicaApostrofes(const QString& texto) {
  QString r = texto;
  return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}
