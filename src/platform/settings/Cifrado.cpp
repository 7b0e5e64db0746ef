#include "platform/settings/Cifrado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/aes.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/modes.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/settings/ErrorAjustes.h"

namespace cifrado {
namespace {

constexpr int kLargoNonce = 12;
constexpr int kLargoEtiqueta = 16;

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Contexto NuevoContexto() { return Contexto(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

QByteArray Aleatorio(int n) {
  QByteArray b(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), n) != 1)
    throw ErrorAjustes(ErrorAjustes::ArchivoLlave, QStringLiteral("No se pudieron generar bytes aleatorios"));
  return b;
}

[[noreturn]] void FallaLlave(const QString& archivo, const QString& motivo) {
  throw ErrorAjustes(ErrorAjustes::ArchivoLlave,
                     QStringLiteral("Archivo de llave %1: %2").arg(QDir::toNativeSeparators(archivo), motivo));
}

// Writes `contenido` to a fresh owner-only file beside `archivo` and moves it in
// place: with `reemplaza` false an existing file wins (two programs starting at once
// end with one key).
bool EscribeArchivoPrivado(const QString& archivo, const QByteArray& contenido, bool reemplaza) {
  QDir().mkpath(QFileInfo(archivo).absolutePath());
  QByteArray temporal = QFile::encodeName(archivo + QStringLiteral(".XXXXXX"));
  const int fd = mkstemp(temporal.data());  // created 0600
  if (fd < 0) FallaLlave(archivo, QStringLiteral("no se pudo crear"));
  fchmod(fd, S_IRUSR | S_IWUSR);
  const bool escrito = write(fd, contenido.constData(), size_t(contenido.size())) == contenido.size() && fsync(fd) == 0;
  close(fd);
  if (!escrito) {
    unlink(temporal.constData());
    FallaLlave(archivo, QStringLiteral("no se pudo escribir"));
  }
  const QByteArray destino = QFile::encodeName(archivo);
  int r = reemplaza ? rename(temporal.constData(), destino.constData()) : link(temporal.constData(), destino.constData());
  const bool hecho = r == 0;
  if (!reemplaza || !hecho) unlink(temporal.constData());
  return hecho;
}

}  // namespace

QByteArray Cifra(const QByteArray& llave, const QByteArray& claro, const QByteArray& aad) {
  if (llave.size() != kLargoLlave)
    throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("Llave de cifrado inválida"));
  const QByteArray nonce = Aleatorio(kLargoNonce);
  QByteArray salida(claro.size() + 16, '\0');
  QByteArray etiqueta(kLargoEtiqueta, '\0');
  auto ctx = NuevoContexto();
  int n = 0, total = 0;
  const auto* k = reinterpret_cast<const unsigned char*>(llave.constData());
  const auto* iv = reinterpret_cast<const unsigned char*>(nonce.constData());
  auto* out = reinterpret_cast<unsigned char*>(salida.data());
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kLargoNonce, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) == 1;
  if (ok && !aad.isEmpty())
    ok = EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()),
                           int(aad.size())) == 1;
  ok = ok && EVP_EncryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(claro.constData()),
                               int(claro.size())) == 1;
  total = n;
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), out + total, &n) == 1;
  total += n;
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kLargoEtiqueta, etiqueta.data()) == 1;
  if (!ok) throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("No se pudo cifrar el valor"));
  salida.truncate(total);
  return nonce + salida + etiqueta;
}

// Read with the cipher's block function and OpenSSL's GCM mode directly: the
// EVP layer's first cipher look-up builds the table of every cipher of the
// default provider, which costs more than the start-up's whole reading of the
// stored values (the AES-256-GCM result and the tag check are the same).
std::optional<QByteArray> Descifra(const QByteArray& llave, const QByteArray& cifrado, const QByteArray& aad) {
  if (llave.size() != kLargoLlave || cifrado.size() < kLargoNonce + kLargoEtiqueta) return std::nullopt;
  const auto* datos = reinterpret_cast<const unsigned char*>(cifrado.constData());
  const int largo = int(cifrado.size()) - kLargoNonce - kLargoEtiqueta;
  QByteArray salida(largo, '\0');
  AES_KEY programa;
  GCM128_CONTEXT* gcm = nullptr;
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED  // deprecated in OpenSSL 3.0, still part of its interface
  if (AES_set_encrypt_key(reinterpret_cast<const unsigned char*>(llave.constData()), kLargoLlave * 8, &programa) == 0)
    gcm = CRYPTO_gcm128_new(&programa, reinterpret_cast<block128_f>(AES_encrypt));
  QT_WARNING_POP
  bool ok = gcm != nullptr;
  if (ok) CRYPTO_gcm128_setiv(gcm, datos, kLargoNonce);
  if (ok && !aad.isEmpty())
    ok = CRYPTO_gcm128_aad(gcm, reinterpret_cast<const unsigned char*>(aad.constData()), size_t(aad.size())) == 0;
  ok = ok && CRYPTO_gcm128_decrypt(gcm, datos + kLargoNonce, reinterpret_cast<unsigned char*>(salida.data()),
                                   size_t(largo)) == 0;
  ok = ok && CRYPTO_gcm128_finish(gcm, datos + kLargoNonce + largo, kLargoEtiqueta) == 0;  // checks the tag
  if (gcm) CRYPTO_gcm128_release(gcm);
  OPENSSL_cleanse(&programa, sizeof programa);
  if (!ok) {
    OPENSSL_cleanse(salida.data(), size_t(salida.size()));
    return std::nullopt;
  }
  return salida;
}

QString CifraTexto64(const QByteArray& llave, const QString& claro, const QByteArray& aad) {
  return kPrefijo + QString::fromLatin1(Cifra(llave, claro.toUtf8(), aad).toBase64());
}

std::optional<QString> DescifraTexto64(const QByteArray& llave, const QString& texto, const QByteArray& aad) {
  if (!texto.startsWith(kPrefijo)) return std::nullopt;
  const auto decodificado = QByteArray::fromBase64Encoding(texto.mid(kPrefijo.size()).toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
  if (!decodificado) return std::nullopt;
  const auto claro = Descifra(llave, *decodificado, aad);
  if (!claro) return std::nullopt;
  return QString::fromUtf8(*claro);
}

QByteArray LlaveDeArchivo(const QString& archivo) {
  for (int intento = 0; intento < 2; ++intento) {
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly)) {
      const QByteArray llave = QByteArray::fromBase64(f.readAll().trimmed());
      if (llave.size() != kLargoLlave) FallaLlave(archivo, QStringLiteral("no contiene una llave válida"));
      if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                             QFileDevice::WriteOther))
        chmod(QFile::encodeName(archivo).constData(), S_IRUSR | S_IWUSR);
      return llave;
    }
    if (f.exists()) FallaLlave(archivo, QStringLiteral("no se puede leer"));
    const QByteArray nueva = Aleatorio(kLargoLlave);
    if (EscribeArchivoPrivado(archivo, nueva.toBase64() + '\n', false)) return nueva;
    // Another program created it first: read that one.
  }
  FallaLlave(archivo, QStringLiteral("no se pudo crear"));
}

void GuardaLlave(const QString& archivo, const QByteArray& llave) {
  if (llave.size() != kLargoLlave)
    throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("La llave debe tener 32 bytes"));
  if (!EscribeArchivoPrivado(archivo, llave.toBase64() + '\n', true))
    FallaLlave(archivo, QStringLiteral("no se pudo reemplazar"));
}

}  // namespace cifrado
