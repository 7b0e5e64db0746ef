#include "platform/settings/CifraTexto.h"

#include <array>

#include "platform/settings/ErrorAjustes.h"

namespace {

// The printable 8-bit codes the scrambler works on (blank and soft hyphen left out:
// a stored value must come back unchanged, and these could be trimmed or dropped).
struct Alfabeto {
  std::array<char16_t, 256> codigos{};
  std::array<int, 256> indice{};
  int largo = 0;
  Alfabeto() {
    indice.fill(-1);
    for (int c = 0x21; c <= 0xFF; ++c) {
      if ((c >= 0x7F && c <= 0xA0) || c == 0xAD) continue;
      indice[c] = largo;
      codigos[largo++] = char16_t(c);
    }
  }
};

const Alfabeto& Letras() {
  static const Alfabeto a;
  return a;
}

}  // namespace

QString CifraTexto(const QString& texto, const QString& llave) {
  if (llave.isEmpty()) throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("Invalid procedure call or argument"));
  const Alfabeto& a = Letras();
  const QByteArray k = llave.toUtf8();
  const int n = int(k.size());
  QString salida = texto;
  for (int i = 0; i < salida.size(); ++i) {
    const char16_t c = salida[i].unicode();
    if (c > 0xFF || a.indice[c] < 0) continue;
    // Position i is mapped by x -> (s - x) mod N, its own inverse.
    const unsigned b1 = quint8(k[i % n]), b2 = quint8(k[(i * 3 + 1) % n]);
    const int s = int((b1 * 7u + b2 * 13u + unsigned(i) * 31u) % unsigned(a.largo));
    const int x = a.indice[c];
    salida[i] = QChar(a.codigos[(s - x + a.largo) % a.largo]);
  }
  return salida;
}
