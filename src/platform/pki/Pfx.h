#pragma once
#include <QByteArray>
#include <QString>

// A PKCS#12 (PFX) bundle of a SAT certificate (.cer, DER) and its encrypted
// private key (.key, PKCS#8 DER), protected with `passwordPfx`. The key file is
// opened with `passwordLlave` (Windows-1252 bytes, as the key files are made).
// Empty when a file cannot be read, the password is wrong or the key does not
// belong to the certificate.
QByteArray CreaPFX(const QByteArray& cerDER, const QByteArray& keyDER, const QString& passwordLlave,
                   const QString& passwordPfx);
