#include "platform/pki/Base64.h"

#include "platform/pki/CodigoPagina.h"

namespace {
constexpr char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr long kNumeroErrorBase64 = -2147221504L;

int Indice(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

QString CaracterBase64(int indice) {
  if (indice < 0 || indice > 63) return {};
  return QString(QChar(kAlfabeto[indice]));
}

int IndiceBase64(const QString& caracter) {
  if (caracter.size() != 1 || caracter[0].unicode() > 127) return -1;
  return Indice(static_cast<char>(caracter[0].unicode()));
}

QString CodificaBase64(const QString& texto) {
  const QByteArray b = ACodigoPagina(texto);
  QString salida;
  for (qsizetype i = 0; i < b.size(); i += 3) {
    const int n = static_cast<int>(std::min<qsizetype>(3, b.size() - i));
    const unsigned c1 = static_cast<unsigned char>(b[i]);
    const unsigned c2 = n > 1 ? static_cast<unsigned char>(b[i + 1]) : 0;
    const unsigned c3 = n > 2 ? static_cast<unsigned char>(b[i + 2]) : 0;
    salida += QChar(kAlfabeto[c1 / 4]);
    salida += QChar(kAlfabeto[(c1 % 4) * 16 + c2 / 16]);
    if (n > 1) salida += QChar(kAlfabeto[(c2 % 16) * 4 + c3 / 64]);
    if (n > 2) salida += QChar(kAlfabeto[c3 % 64]);
  }
  return salida;
}

QString DecodificaBase64(const QString& texto) {
  QByteArray bytes;
  for (qsizetype i = 0; i < texto.size(); i += 4) {
    int k[4];
    for (int j = 0; j < 4; ++j)
      k[j] = i + j < texto.size() ? IndiceBase64(QString(texto[i + j])) : -1;
    // Sums may be negative for a lenient group; only the low eight bits count.
    if (k[1] >= 0) bytes.append(static_cast<char>((k[0] * 4 + k[1] / 16) & 0xFF));
    if (k[1] >= 0 && k[2] >= 0) bytes.append(static_cast<char>((k[1] * 16 + k[2] / 4) & 0xFF));
    if (k[1] >= 0 && k[2] >= 0 && k[3] >= 0) bytes.append(static_cast<char>((k[2] * 64 + k[3]) & 0xFF));
  }
  return DeCodigoPagina(bytes);
}

QByteArray TextoABytes(const QString& texto) {
  QByteArray b;
  b.reserve(texto.size());
  for (const QChar c : texto) b.append(c.unicode() <= 255 ? static_cast<char>(c.unicode()) : '?');
  return b;
}

QString BytesATexto(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QString CodificaBytesBase64(const QByteArray& bytes, qsizetype cuenta) {
  const qsizetype n = std::clamp<qsizetype>(cuenta, 0, bytes.size());
  if (n == 0) return {};
  const qsizetype datos = (4 * n + 2) / 3;
  QString salida(4 * ((n + 2) / 3), QLatin1Char('='));
  qsizetype o = 0;
  for (qsizetype i = 0; i < n; i += 3) {
    const unsigned b1 = static_cast<unsigned char>(bytes[i]);
    const unsigned b2 = i + 1 < n ? static_cast<unsigned char>(bytes[i + 1]) : 0;
    const unsigned b3 = i + 2 < n ? static_cast<unsigned char>(bytes[i + 2]) : 0;
    const unsigned idx[4] = {b1 / 4, (b1 % 4) * 16 + b2 / 16, (b2 % 16) * 4 + b3 / 64, b3 % 64};
    for (unsigned k : idx) {
      if (o < datos) salida[o] = QChar(kAlfabeto[k]);
      ++o;
    }
  }
  return salida;
}

QString BytesABase64(const QByteArray& bytes) { return CodificaBytesBase64(bytes, bytes.size()); }

QString TextoABase64(const QString& texto) { return BytesABase64(TextoABytes(texto)); }

QByteArray DecodificaBytesBase64(const QString& base64) {
  const QByteArray entrada = TextoABytes(base64);
  if (entrada.size() % 4 != 0)
    throw ErrorBase64{kNumeroErrorBase64, QStringLiteral("Length of Base64 encoded input string is not a multiple of 4.")};
  qsizetype largo = entrada.size();
  while (largo > 0 && entrada[largo - 1] == '=') --largo;
  const qsizetype total = largo * 3 / 4;
  QByteArray salida;
  salida.reserve(total);
  for (qsizetype i = 0; i < largo; i += 4) {
    int k[4];
    for (int j = 0; j < 4; ++j) {
      // The first two places are always read; later places beyond the data count as "A".
      const char c = (j < 2 || i + j < largo) ? entrada[i + j] : 'A';
      k[j] = (static_cast<unsigned char>(c) > 127) ? -1 : Indice(c);
      if (k[j] < 0)
        throw ErrorBase64{kNumeroErrorBase64, QStringLiteral("Illegal character in Base64 encoded data.")};
    }
    const char grupo[3] = {static_cast<char>((k[0] * 4 + k[1] / 16) & 0xFF),
                           static_cast<char>(((k[1] % 16) * 16 + k[2] / 4) & 0xFF),
                           static_cast<char>(((k[2] % 4) * 64 + k[3]) & 0xFF)};
    for (char b : grupo)
      if (salida.size() < total) salida.append(b);
  }
  return salida;
}

QString Base64ATexto(const QString& base64) {
  if (base64.isEmpty()) return {};
  return BytesATexto(DecodificaBytesBase64(base64));
}
