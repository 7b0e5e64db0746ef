/*
 * Encrypts and decrypts with AES-256-GCM and manages the files that hold the keys. The text
 * functions wrap the binary ones with UTF-8, base64 and a prefix, and take the key as bytes, which
 * callers usually get first from the key file. Encryption and key file errors are thrown as
 * ErrorAjustes, whereas decryption reports failure as an empty optional. New key files are built
 * under a temporary name and appear under their final one only when complete.
 */
#include "platform/settings/Cifrado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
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

// The pointer may be null when allocation fails, which is why both users test ctx before the first
// OpenSSL call.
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
  // The temporary file is in the same folder because rename and link work only within one file
  // system.
  QByteArray temporal = QFile::encodeName(archivo + QStringLiteral(".XXXXXX"));
  const int fd = mkstemp(temporal.data());  // created 0600
  if (fd < 0) FallaLlave(archivo, QStringLiteral("no se pudo crear"));
  fchmod(fd, S_IRUSR | S_IWUSR);
  // A short write counts as failure, and fsync comes before the final name is given, so that name
  // does not point to a half-written key.
  const bool escrito = write(fd, contenido.constData(), size_t(contenido.size())) == contenido.size() && fsync(fd) == 0;
  close(fd);
  if (!escrito) {
    unlink(temporal.constData());
    FallaLlave(archivo, QStringLiteral("no se pudo escribir"));
  }
  const QByteArray destino = QFile::encodeName(archivo);
  // rename replaces an existing destination in one step; link fails if the destination exists, so
  // the first program's key stays.
  int r = reemplaza ? rename(temporal.constData(), destino.constData()) : link(temporal.constData(), destino.constData());
  const bool hecho = r == 0;
  // After a successful link the file has two names and the temporary one must go; after a
  // successful rename it is already gone.
  if (!reemplaza || !hecho) unlink(temporal.constData());
  return hecho;
}

}  // namespace

// Each call draws a new nonce, since GCM must not reuse one under the same key; equal texts
// therefore give different results.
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
  // The order matters: choose the cipher, set the nonce length, and only then load key and nonce.
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kLargoNonce, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, k, iv) == 1;
  // A null output buffer marks this input as authenticated data, which must precede the text.
  if (ok && !aad.isEmpty())
    ok = EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()),
                           int(aad.size())) == 1;
  ok = ok && EVP_EncryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(claro.constData()),
                               int(claro.size())) == 1;
  total = n;
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), out + total, &n) == 1;
  total += n;
  // The tag exists only after the final step.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kLargoEtiqueta, etiqueta.data()) == 1;
  if (!ok) throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("No se pudo cifrar el valor"));
  salida.truncate(total);
  // A 5-byte text gives 12 + 5 + 16 = 33 bytes, which CifraTexto64 turns into 44 base64 characters
  // after the prefix.
  return nonce + salida + etiqueta;
}

std::optional<QByteArray> Descifra(const QByteArray& llave, const QByteArray& cifrado, const QByteArray& aad) {
  // The minimum is 12 + 16 = 28 bytes, which is an encrypted empty text and decrypts to an empty
  // array, not to nullopt.
  if (llave.size() != kLargoLlave || cifrado.size() < kLargoNonce + kLargoEtiqueta) return std::nullopt;
  const QByteArray nonce = cifrado.left(kLargoNonce);
  const QByteArray cuerpo = cifrado.mid(kLargoNonce, cifrado.size() - kLargoNonce - kLargoEtiqueta);
  QByteArray etiqueta = cifrado.right(kLargoEtiqueta);
  QByteArray salida(cuerpo.size() + 16, '\0');
  auto ctx = NuevoContexto();
  int n = 0, total = 0;
  auto* out = reinterpret_cast<unsigned char*>(salida.data());
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kLargoNonce, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(llave.constData()),
                               reinterpret_cast<const unsigned char*>(nonce.constData())) == 1;
  if (ok && !aad.isEmpty())
    ok = EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.constData()),
                           int(aad.size())) == 1;
  // These bytes are not yet verified, so they stay in the local buffer until the final step
  // accepts the tag.
  ok = ok && EVP_DecryptUpdate(ctx.get(), out, &n, reinterpret_cast<const unsigned char*>(cuerpo.constData()),
                               int(cuerpo.size())) == 1;
  total = n;
  // The expected tag must be set before the final step, which compares it with the computed one.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kLargoEtiqueta, etiqueta.data()) == 1;
  ok = ok && EVP_DecryptFinal_ex(ctx.get(), out + total, &n) == 1;  // checks the tag
  if (!ok) return std::nullopt;
  salida.truncate(total + n);
  return salida;
}

QString CifraTexto64(const QByteArray& llave, const QString& claro, const QByteArray& aad) {
  return kPrefijo + QString::fromLatin1(Cifra(llave, claro.toUtf8(), aad).toBase64());
}

std::optional<QString> DescifraTexto64(const QByteArray& llave, const QString& texto, const QByteArray& aad) {
  if (!texto.startsWith(kPrefijo)) return std::nullopt;
  // Strict decoding rejects foreign characters instead of skipping them, so damaged text ends here
  // as nullopt.
  const auto decodificado = QByteArray::fromBase64Encoding(texto.mid(kPrefijo.size()).toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
  if (!decodificado) return std::nullopt;
  const auto claro = Descifra(llave, *decodificado, aad);
  if (!claro) return std::nullopt;
  return QString::fromUtf8(*claro);
}

QByteArray LlaveDeArchivo(const QString& archivo) {
  // Two passes suffice for the race at creation: if another program's file appears between the
  // failed open and the link, the second pass reads it.
  for (int intento = 0; intento < 2; ++intento) {
    QFile f(archivo);
    if (f.open(QIODevice::ReadOnly)) {
      // The trim drops the newline written after the base64 text; the length check then catches
      // damaged or truncated contents.
      const QByteArray llave = QByteArray::fromBase64(f.readAll().trimmed());
      if (llave.size() != kLargoLlave) FallaLlave(archivo, QStringLiteral("no contiene una llave válida"));
      if (f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                             QFileDevice::WriteOther))
        chmod(QFile::encodeName(archivo).constData(), S_IRUSR | S_IWUSR);
      return llave;
    }
    // An existing file that cannot be opened is an error, never a reason to create a key: a new
    // one could not decrypt values already stored.
    if (f.exists()) FallaLlave(archivo, QStringLiteral("no se puede leer"));
    const QByteArray nueva = Aleatorio(kLargoLlave);
    // The new key is returned only if this call's file took the name, so the caller never encrypts
    // under a key that was not kept.
    if (EscribeArchivoPrivado(archivo, nueva.toBase64() + '\n', false)) return nueva;
    // Another program created it first: read that one.
  }
  FallaLlave(archivo, QStringLiteral("no se pudo crear"));
}

// Values encrypted under the previous key no longer decrypt after this, so a caller that needs
// them must read them first and write them again.
void GuardaLlave(const QString& archivo, const QByteArray& llave) {
  if (llave.size() != kLargoLlave)
    throw ErrorAjustes(ErrorAjustes::ArgumentoInvalido, QStringLiteral("La llave debe tener 32 bytes"));
  if (!EscribeArchivoPrivado(archivo, llave.toBase64() + '\n', true))
    FallaLlave(archivo, QStringLiteral("no se pudo reemplazar"));
}

}  // namespace cifrado
