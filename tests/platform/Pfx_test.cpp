#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "common/Pruebas.h"
#include "platform/pki/Pfx.h"

namespace {
QByteArray Lee(const QString& nombre) {
  QFile f(DatoPrueba("pki/" + nombre));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

TEST(Pfx, OpenSSLAbreElPfxConSuCertificadoYLlave) {
  const QByteArray pfx = CreaPFX(Lee("EKU9003173C9.cer"), Lee("EKU9003173C9.key"), "12345678a", "clave pfx");
  ASSERT_FALSE(pfx.isEmpty());
  const QString archivo = CarpetaTemporal() + "/EKU9003173C9.pfx";
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(pfx);
  f.close();
  QProcess openssl;
  openssl.start("openssl", {"pkcs12", "-in", archivo, "-passin", "pass:clave pfx", "-nodes"});
  ASSERT_TRUE(openssl.waitForFinished(30000));
  const QString salida = QString::fromLatin1(openssl.readAllStandardOutput());
  EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
  EXPECT_TRUE(salida.contains("BEGIN CERTIFICATE"));
  EXPECT_TRUE(salida.contains("BEGIN PRIVATE KEY"));

  // Wrong key password, a key of another certificate, an empty file.
  EXPECT_TRUE(CreaPFX(Lee("EKU9003173C9.cer"), Lee("EKU9003173C9.key"), "otra", "x").isEmpty());
  EXPECT_TRUE(CreaPFX(Lee("EKU9003173C9.cer"), Lee("CSD01_AAA010101AAA.key"), "12345678a", "x").isEmpty());
  EXPECT_TRUE(CreaPFX({}, Lee("EKU9003173C9.key"), "12345678a", "x").isEmpty());
}
