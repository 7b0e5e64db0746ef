#include "schema/Contrasenas.h"

#include <QByteArray>
#include <QStringList>

#include "platform/db/Conexion.h"
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr int kIteraciones = 210000;
constexpr int kLongitudSal = 16;
constexpr int kLongitudHash = 32;

QByteArray Deriva(const QString& password, const QByteArray& sal, int iteraciones) {
  const QByteArray clave = password.toUpper().toUtf8();
  QByteArray r(kLongitudHash, '\0');
  if (PKCS5_PBKDF2_HMAC(clave.constData(), static_cast<int>(clave.size()),
                        reinterpret_cast<const unsigned char*>(sal.constData()), static_cast<int>(sal.size()), iteraciones,
                        EVP_sha256(), kLongitudHash, reinterpret_cast<unsigned char*>(r.data())) != 1)
    return {};
  return r;
}

}  // namespace

QString HashContrasena(const QString& password) {
  QByteArray sal(kLongitudSal, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kLongitudSal) != 1) return {};
  const QByteArray hash = Deriva(password, sal, kIteraciones);
  if (hash.isEmpty()) return {};
  return QStringLiteral("pbkdf2$%1$%2$%3")
      .arg(kIteraciones)
      .arg(QString::fromLatin1(sal.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool VerificaContrasena(const QString& password, const QString& almacenada) {
  const QStringList partes = almacenada.split(QChar('$'));
  if (partes.size() != 4 || partes[0] != QLatin1String("pbkdf2")) return false;
  bool ok = false;
  const int iteraciones = partes[1].toInt(&ok);
  if (!ok || iteraciones < 1 || iteraciones > 10000000) return false;
  const QByteArray sal = QByteArray::fromBase64(partes[2].toLatin1());
  const QByteArray esperado = QByteArray::fromBase64(partes[3].toLatin1());
  if (sal.isEmpty() || esperado.size() != kLongitudHash) return false;
  const QByteArray calculado = Deriva(password, sal, iteraciones);
  return calculado.size() == esperado.size() &&
         CRYPTO_memcmp(calculado.constData(), esperado.constData(), static_cast<size_t>(esperado.size())) == 0;
}

QString ClaveLogin(const QString& login) {
  qsizetype i = 0, j = login.size();
  while (i < j && login[i] == QChar(' ')) ++i;
  while (j > i && login[j - 1] == QChar(' ')) --j;
  return login.mid(i, j - i).toCaseFolded();
}

std::optional<QString> LoginGuardado(Conexion& con, const QString& login, const QString& columna) {
  // The accounts are few: each stored login is compared here under the rule.
  const QString clave = ClaveLogin(login);
  const QString tecleado = login.trimmed();
  std::optional<QString> hallado;
  Registros r = con.Consulta(QStringLiteral("SELECT %1 FROM USUARIOS").arg(columna));
  while (r.Siguiente()) {
    const QString guardado = r.Texto(columna);
    if (ClaveLogin(guardado) != clave) continue;
    if (guardado.trimmed() == tecleado) return guardado;
    if (!hallado) hallado = guardado;
  }
  return hallado;
}
