#include "platform/pki/Pfx.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "platform/pki/CodigoPagina.h"

QByteArray CreaPFX(const QByteArray& cerDER, const QByteArray& keyDER, const QString& passwordLlave,
                   const QString& passwordPfx) {
  if (cerDER.isEmpty() || keyDER.isEmpty()) return {};
  const unsigned char* p = reinterpret_cast<const unsigned char*>(cerDER.constData());
  X509* cert = d2i_X509(nullptr, &p, static_cast<long>(cerDER.size()));
  if (!cert) return {};
  QByteArray clave = ACodigoPagina(passwordLlave);
  BIO* bio = BIO_new_mem_buf(keyDER.constData(), static_cast<int>(keyDER.size()));
  EVP_PKEY* llave = d2i_PKCS8PrivateKey_bio(bio, nullptr, nullptr, clave.data());
  BIO_free(bio);
  OPENSSL_cleanse(clave.data(), clave.size());
  QByteArray r;
  if (llave && X509_check_private_key(cert, llave) == 1) {
    QByteArray pfxClave = ACodigoPagina(passwordPfx);
    PKCS12* p12 = PKCS12_create(pfxClave.constData(), nullptr, llave, cert, nullptr, 0, 0, 0, 0, 0);
    OPENSSL_cleanse(pfxClave.data(), pfxClave.size());
    if (p12) {
      unsigned char* salida = nullptr;
      const int n = i2d_PKCS12(p12, &salida);
      if (n > 0) r = QByteArray(reinterpret_cast<const char*>(salida), n);
      OPENSSL_free(salida);
      PKCS12_free(p12);
    }
  }
  EVP_PKEY_free(llave);
  X509_free(cert);
  return r;
}
