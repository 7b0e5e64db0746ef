#include "platform/pki/CodigoPagina.h"

namespace {
// Bytes 0x80 to 0x9F; the others match Latin-1. Zero marks an unassigned byte,
// which the system maps to the control character of the same value.
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QChar CaracterCodigoPagina(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F && kAltos[byte - 0x80] != 0) return QChar(kAltos[byte - 0x80]);
  return QChar(byte);
}

QByteArray ACodigoPagina(const QString& texto) {
  QByteArray salida;
  salida.reserve(texto.size());
  for (const QChar c : texto) {
    const char16_t u = c.unicode();
    char byte = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      byte = static_cast<char>(u);
    } else {
      for (int i = 0; i < 32; ++i) {
        if (kAltos[i] == u || (kAltos[i] == 0 && u == 0x80 + i)) {
          byte = static_cast<char>(0x80 + i);
          break;
        }
      }
    }
    salida.append(byte);
  }
  return salida;
}

QString DeCodigoPagina(const QByteArray& bytes) {
  QString salida;
  salida.reserve(bytes.size());
  for (const char b : bytes) salida.append(CaracterCodigoPagina(static_cast<unsigned char>(b)));
  return salida;
}
