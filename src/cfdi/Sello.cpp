#include "cfdi/Sello.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "cfdi/ConsultasCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace q = consultas_cfdi;

namespace {

const QString kTituloSello = QStringLiteral("Generador de Sello");
const QString kErrorSelloVacio = QStringLiteral("A ocurrido un error en su certificado, archivo key o contraseña");
const QString kErrorBloque = QStringLiteral("A ocurrido un error en su certificado,archivo key o contraseña");

using Llave = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

void Muestra(Sesion& s, const QString& texto, const QString& titulo, Icono icono) {
  if (s.mensajes) s.mensajes->Muestra(texto, titulo, icono);
}

QByteArray LeeArchivo(const QString& ruta) {
  if (ruta.isEmpty()) return {};
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The private key of a PKCS#8 DER file encrypted with `password`.
Llave LeeLlavePrivada(const QString& ruta, QByteArray password) {
  const QByteArray der = LeeArchivo(ruta);
  Llave llave(nullptr, EVP_PKEY_free);
  if (!der.isEmpty()) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    if (X509_SIG* sig = d2i_X509_SIG(nullptr, &p, der.size())) {
      if (PKCS8_PRIV_KEY_INFO* info = PKCS8_decrypt(sig, password.constData(), int(password.size()))) {
        llave.reset(EVP_PKCS82PKEY(info));
        PKCS8_PRIV_KEY_INFO_free(info);
      }
      X509_SIG_free(sig);
    }
  }
  OPENSSL_cleanse(password.data(), size_t(password.size()));
  return llave;
}

Llave LeeLlavePublica(const QString& ruta) {
  const QByteArray der = LeeArchivo(ruta);
  Llave llave(nullptr, EVP_PKEY_free);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
  if (X509* cert = der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, der.size())) {
    llave.reset(X509_get_pubkey(cert));
    X509_free(cert);
  }
  return llave;
}

QString Firma(Sesion& sesion, const QString& texto, QByteArray password, const QString& rutaLlave) {
  Llave llave = LeeLlavePrivada(rutaLlave, password);
  OPENSSL_cleanse(password.data(), size_t(password.size()));
  if (!llave) {
    Muestra(sesion, QStringLiteral("La contraseña no corresponde al archivo key"), kTituloSello, Icono::Informacion);
    return {};
  }
  const QByteArray mensaje = texto.toUtf8();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  size_t largo = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, llave.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &largo, reinterpret_cast<const unsigned char*>(mensaje.constData()),
                     size_t(mensaje.size())) != 1)
    return {};
  QByteArray firma(qsizetype(largo), '\0');
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(firma.data()), &largo,
                     reinterpret_cast<const unsigned char*>(mensaje.constData()), size_t(mensaje.size())) != 1)
    return {};
  firma.resize(qsizetype(largo));
  return QString::fromLatin1(firma.toBase64());
}

QString Verifica(Sesion& sesion, const QString& sello, const QString& rutaCertificado) {
  Llave publica = LeeLlavePublica(rutaCertificado);
  if (!publica) {
    Muestra(sesion, QStringLiteral("El certificado no corresponde a la llave proporcionada"), kTituloSello,
            Icono::Informacion);
    return {};
  }
  const QByteArray bloque = QByteArray::fromBase64(sello.toLatin1());
  if (bloque.size() != EVP_PKEY_get_size(publica.get())) {
    Muestra(sesion, QStringLiteral("Key length does not match length of signature block"), kTituloAplicacion,
            Icono::Critico);
    return {};
  }
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(publica.get(), nullptr),
                                                                  EVP_PKEY_CTX_free);
  unsigned char digesto[EVP_MAX_MD_SIZE];
  size_t largo = sizeof digesto;
  if (!ctx || EVP_PKEY_verify_recover_init(ctx.get()) != 1 ||
      EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1 ||
      EVP_PKEY_CTX_set_signature_md(ctx.get(), EVP_sha256()) != 1 ||
      EVP_PKEY_verify_recover(ctx.get(), digesto, &largo, reinterpret_cast<const unsigned char*>(bloque.constData()),
                              size_t(bloque.size())) != 1 ||
      largo == 0) {
    Muestra(sesion, kErrorBloque, kTituloAplicacion, Icono::Ninguno);
    return {};
  }
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digesto), qsizetype(largo)).toHex());
}

// The key password kept in CLAFIEL.CLAVE: encrypted with the installation key;
// a value stored by an earlier installation as bare base64 text is read as such.
QByteArray PasswordLlave(Sesion& sesion, const QString& clave) {
  bool ok = false;
  QString claro;
  if (sesion.instalacion) claro = sesion.instalacion->Descifra(clave, &ok);
  QByteArray r = ok ? claro.toUtf8() : QByteArray::fromBase64(clave.toLatin1());
  OPENSSL_cleanse(claro.data(), size_t(claro.size()) * sizeof(QChar));
  return r;
}

}  // namespace

QString RutaArchivoDatos(const Sesion& sesion, const QString& nombre) {
  if (nombre.isEmpty() || nombre.contains(u'/') || nombre.contains(u'\\') || nombre.contains(QStringLiteral("..")))
    return {};
  return sesion.sCarpetaDatos + u'/' + nombre;
}

QString FirmaCadena(Sesion& sesion, const QString& cadena, const QString& serie) {
  Registros r = sesion.oConexion->Consulta(q::kTipoDocumentoSerie, {serie});
  if (!r.Siguiente()) throw ErrorBD{QStringLiteral("La serie %1 no tiene certificado").arg(serie), {}};
  return Firma(sesion, cadena, PasswordLlave(sesion, r.Texto("CLAVE")), RutaArchivoDatos(sesion, r.Texto("ARCHIVO")));
}

QString FirmaCadenaConLlave(Sesion& sesion, const QString& texto, const QString& password,
                            const QString& archivoLlave) {
  return Firma(sesion, texto, password.toUtf8(), RutaArchivoDatos(sesion, archivoLlave));
}

QString VerificaSello(Sesion& sesion, const QString& sello, const QString& serie) {
  if (sello.isEmpty()) {
    Muestra(sesion, kErrorSelloVacio, kTituloAplicacion, Icono::Ninguno);
    return {};
  }
  Registros r = sesion.oConexion->Consulta(q::kTipoDocumentoSerie, {serie});
  if (!r.Siguiente()) throw ErrorBD{QStringLiteral("La serie %1 no tiene certificado").arg(serie), {}};
  return Verifica(sesion, sello, RutaArchivoDatos(sesion, r.Texto("ARCHIVOCER")));
}

QString VerificaSelloConCertificado(Sesion& sesion, const QString& sello, const QString& archivoCertificado) {
  if (sello.isEmpty()) {
    Muestra(sesion, kErrorSelloVacio, kTituloAplicacion, Icono::Ninguno);
    return {};
  }
  return Verifica(sesion, sello, RutaArchivoDatos(sesion, archivoCertificado));
}

QString CertificadoSerie(Sesion& sesion, const QString& serie) {
  Registros r = sesion.oConexion->Consulta(q::kTipoDocumentoSerie, {serie.trimmed()});
  if (!r.Siguiente()) return {};
  const QByteArray der = LeeArchivo(RutaArchivoDatos(sesion, r.Texto("ARCHIVOCER")));
  const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
  X509* cert = der.isEmpty() ? nullptr : d2i_X509(nullptr, &p, der.size());
  if (!cert) return {};
  X509_free(cert);
  return QString::fromLatin1(der.toBase64());
}

void GeneraSello(Sesion& sesion, const QString& serie, int folio) {
  Conexion& con = *sesion.oConexion;
  Registros r = con.Consulta(q::kDatosElectronica, {serie, folio});
  if (!r.Siguiente()) {
    Muestra(sesion, QStringLiteral("Aun no se genera la Cadena Original del documento"),
            QStringLiteral("Generador de Sellos"), Icono::Informacion);
    return;
  }
  const QString cadena = r.Texto("CADENAORIG");
  if (cadena.isEmpty()) return;
  const QString sello = FirmaCadena(sesion, cadena, serie);
  const QString digesto = VerificaSello(sesion, sello, serie);
  if (digesto.isEmpty()) return;
  // A seal is kept only when it opens under the series' certificate into the
  // digest of the stored string: anything else would be rejected by the PAC.
  if (digesto != QString::fromLatin1(QCryptographicHash::hash(cadena.toUtf8(), QCryptographicHash::Sha256).toHex())) {
    Muestra(sesion, kErrorBloque, kTituloAplicacion, Icono::Ninguno);
    return;
  }
  Transaccion t(con);
  con.Ejecuta(q::kActualizaSello, {sello, digesto, folio, serie});
  t.Confirma();
}
