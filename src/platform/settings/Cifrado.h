#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// AES-256-GCM over OpenSSL and the owner-only key files the settings layer keeps.
namespace cifrado {

constexpr int kLargoLlave = 32;

// Prefix of every text written by CifraTexto64: tells it apart from older forms.
inline const QString kPrefijo = QStringLiteral("gcm1:");

// nonce (12 bytes) | ciphertext | tag (16 bytes). `aad` is authenticated too.
QByteArray Cifra(const QByteArray& llave, const QByteArray& claro, const QByteArray& aad = {});
std::optional<QByteArray> Descifra(const QByteArray& llave, const QByteArray& cifrado, const QByteArray& aad = {});

// Text form: kPrefijo + base64 of Cifra. DescifraTexto gives nullopt for a text
// without the prefix, badly encoded, tampered or encrypted under another key.
QString CifraTexto64(const QByteArray& llave, const QString& claro, const QByteArray& aad = {});
std::optional<QString> DescifraTexto64(const QByteArray& llave, const QString& texto, const QByteArray& aad = {});

// The key kept in `archivo` (base64 text, mode 0600). Created with random bytes
// when the file does not exist; a file that holds no valid key raises
// ErrorAjustes(ArchivoLlave). A file readable by others is narrowed to 0600.
QByteArray LlaveDeArchivo(const QString& archivo);
// Replaces the key in `archivo` (atomically, mode 0600).
void GuardaLlave(const QString& archivo, const QByteArray& llave);

}  // namespace cifrado
