// A second workstation joining a shared database and the installation key.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/Pruebas.h"
#include "platform/pki/ChequeosCertificado.h"
#include "platform/pki/Pki.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/LlaveInstalacion.h"

namespace {

TEST(LlaveInstalacion, SegundoEquipoRecibeLaLlaveOSeRechaza) {
  BaseDatosPrueba bd;
  QTemporaryDir primerEquipo, segundoEquipo;
  ConfiguracionInstalacion primera(primerEquipo.filePath("instalacion.ini"));
  ConfiguracionInstalacion segunda(segundoEquipo.filePath("instalacion.ini"));
  auto con1 = bd.Abre();
  auto con2 = bd.Abre();

  // The first workstation makes the installation's key and stores a secret with it.
  EXPECT_EQ(RevisaLlaveInstalacion(*con1, primera), EstadoLlaveInstalacion::Nueva);
  EXPECT_EQ(RevisaLlaveInstalacion(*con1, primera), EstadoLlaveInstalacion::Coincide);
  const QString guardado = primera.Cifra("12345678a");

  // The second one, with a key of its own, is told so and reads no secret.
  EXPECT_EQ(RevisaLlaveInstalacion(*con2, segunda), EstadoLlaveInstalacion::Ajena);
  bool ok = true;
  EXPECT_EQ(segunda.Descifra(guardado, &ok), "");
  EXPECT_FALSE(ok);

  // A wrong key, or text that is not a key, is refused and changes nothing.
  QTemporaryDir tercerEquipo;
  ConfiguracionInstalacion otra(tercerEquipo.filePath("instalacion.ini"));
  for (const QString& mala : {ExportaLlaveInstalacion(otra), QStringLiteral("no es una llave"), QString()}) {
    EXPECT_FALSE(AdoptaLlaveInstalacion(*con2, segunda, mala)) << mala.toStdString();
    EXPECT_EQ(RevisaLlaveInstalacion(*con2, segunda), EstadoLlaveInstalacion::Ajena);
  }

  // Given the administrator's export (here the key file itself), it reads the
  // secrets and seals with the series' key.
  ASSERT_TRUE(AdoptaLlaveInstalacion(*con2, segunda, primera.ArchivoLlave()));
  EXPECT_EQ(RevisaLlaveInstalacion(*con2, segunda), EstadoLlaveInstalacion::Coincide);
  const QString password = segunda.Descifra(guardado, &ok);
  EXPECT_TRUE(ok);
  MensajesGrabados mensajes;
  EXPECT_TRUE(PruebaLlaveCertificadoRutas(mensajes, DatoPrueba("pki/EKU9003173C9.cer"),
                                          DatoPrueba("pki/EKU9003173C9.key"), password))
      << mensajes.Textos().join("|").toStdString();
}

}  // namespace
