#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/CifraTexto.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/ErrorAjustes.h"
#include "platform/settings/Registro.h"

namespace {

QByteArray Bytes(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int Modo(const QString& archivo) {
  struct stat st {};
  return stat(QFile::encodeName(archivo).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Every printable 8-bit character, the characters an INI file treats specially,
// and blanks at both ends.
QString TextoDificil() {
  QString t = QStringLiteral("  Ñandú ; a=b, \"c\" \\d @e #f [g] ");
  for (int c = 0x20; c <= 0xFF; ++c)
    if (c < 0x7F || c > 0x9F) t += QChar(c);
  return t + QStringLiteral(" € ");
}

const QString kLlave = QStringLiteral("Tq7#YoQx");
const QString kClaveExcel = QStringLiteral("Software\\Microsoft\\Jet\\4.0\\Engines\\Excel");

}  // namespace

TEST(AlmacenUsuario, PasswordCifradoNoQuedaEnClaroYSeLeeDeVuelta) {
  QTemporaryDir dir;
  const QString clave = QStringLiteral("S3creta-Contraseña!");
  {
    AlmacenUsuario a(dir.path(), kLlave);
    a.EscribeProtegido(AlmacenUsuario::kPassword, clave);
  }
  AlmacenUsuario a(dir.path(), kLlave);
  const QByteArray archivo = Bytes(a.ArchivoValores());
  ASSERT_FALSE(archivo.isEmpty());
  for (const QByteArray& claro : {clave.toUtf8(), clave.toLatin1(), clave.toUtf8().toBase64(), clave.toLatin1().toBase64(),
                                  QByteArray("S3creta")})
    EXPECT_FALSE(archivo.contains(claro)) << claro.constData();
  bool ok = false;
  EXPECT_EQ(a.LeeProtegido(AlmacenUsuario::kPassword, &ok), clave);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Modo(a.ArchivoLlave()), 0600);
  EXPECT_FALSE(QFileInfo(a.ArchivoLlave()).absolutePath().isEmpty());
  EXPECT_EQ(QFileInfo(a.ArchivoLlave()).absolutePath(), QFileInfo(a.ArchivoValores()).absolutePath());
}

TEST(AlmacenUsuario, ValorProtegidoIlegibleSeLeeVacioSinFallar) {
  QTemporaryDir dir, otroUsuario;
  AlmacenUsuario a(dir.path(), kLlave);
  a.EscribeProtegido(AlmacenUsuario::kPassword, QStringLiteral("clave"));
  const QString guardado = a.Lee(AlmacenUsuario::kPassword);
  QString alterado = guardado;
  alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');

  struct Caso { const char* nombre; QString valor; };
  const Caso casos[] = {
      {"un byte alterado", alterado},
      {"base64 dañado", guardado.left(10) + QStringLiteral("%%%")},
      {"cortado", guardado.left(12)},
  };
  for (const auto& c : casos) {
    a.Escribe(AlmacenUsuario::kPassword, c.valor);
    bool ok = true;
    EXPECT_EQ(a.LeeProtegido(AlmacenUsuario::kPassword, &ok), QString()) << c.nombre;
    EXPECT_FALSE(ok) << c.nombre;
  }
  // Copied to another user's store: that user's key cannot read it.
  AlmacenUsuario b(otroUsuario.path(), kLlave);
  b.Escribe(AlmacenUsuario::kPassword, guardado);
  bool ok = true;
  EXPECT_EQ(b.LeeProtegido(AlmacenUsuario::kPassword, &ok), QString());
  EXPECT_FALSE(ok);
  // The same ciphertext under another value name does not pass either.
  a.Escribe(QStringLiteral("Otro"), guardado);
  EXPECT_EQ(a.LeeProtegido(QStringLiteral("Otro"), &ok), QString());
  EXPECT_FALSE(ok);
}

TEST(AlmacenUsuario, PasswordAntiguoEnFormaRevueltaSeLeePorCifraTexto) {
  QTemporaryDir dir;
  AlmacenUsuario a(dir.path(), kLlave);
  a.Escribe(AlmacenUsuario::kPassword, CifraTexto(QStringLiteral("antigua"), kLlave));
  bool ok = false;
  EXPECT_EQ(a.LeeProtegido(AlmacenUsuario::kPassword, &ok), QStringLiteral("antigua"));
  EXPECT_TRUE(ok);
}

TEST(AlmacenUsuario, PrimerArranqueTodoVacioYValoresRevueltosSobrevivenAlArchivo) {
  QTemporaryDir dir;
  AlmacenUsuario a(dir.path(), kLlave);
  for (const QString& n : {AlmacenUsuario::kServer, AlmacenUsuario::kUserName, AlmacenUsuario::kDatabase}) EXPECT_EQ(a.Lee(n), QString());
  EXPECT_EQ(a.LeeProtegido(AlmacenUsuario::kPassword), QString());
  const QString revueltos[] = {AlmacenUsuario::kCopyRegC, AlmacenUsuario::kRFC, AlmacenUsuario::kDireccion,
                               AlmacenUsuario::kColonia, AlmacenUsuario::kCiudad, AlmacenUsuario::kDelegacion,
                               AlmacenUsuario::kEstado, AlmacenUsuario::kPais, AlmacenUsuario::kCP, AlmacenUsuario::kEmail};
  for (const QString& n : revueltos) EXPECT_EQ(a.LeeCifrado(n), QString()) << n.toStdString();

  const QString texto = TextoDificil();
  a.EscribeCifrado(AlmacenUsuario::kDireccion, texto);
  AlmacenUsuario b(dir.path(), kLlave);
  EXPECT_EQ(b.LeeCifrado(AlmacenUsuario::kDireccion), texto);
  EXPECT_FALSE(Bytes(b.ArchivoValores()).contains("Ñandú"));
  b.Escribe(AlmacenUsuario::kServer, texto);
  EXPECT_EQ(AlmacenUsuario(dir.path(), kLlave).Lee(AlmacenUsuario::kServer), texto);
  // The store is the QSettings file of organisation "YOQ", application "TRAMELOX".
  EXPECT_TRUE(b.ArchivoValores().endsWith(QStringLiteral("/TRAMELOX.conf")));
}

TEST(CifraTexto, IdaYVueltaConservaLargoYNoProduceCaracteresDeControl) {
  const QString textos[] = {QString(), QStringLiteral("A"), QStringLiteral("PEÑA MUÑOZ JOSÉ ÁNGEL"),
                            QStringLiteral("Av. Insurgentes Sur Num. Ext. 1234 Num. Int.5-B"),
                            QStringLiteral("correo@dominio.com.mx"), TextoDificil()};
  const QString llaves[] = {kLlave, QStringLiteral("x"), QStringLiteral("ñÑ€12345")};
  for (const QString& k : llaves)
    for (const QString& t : textos) {
      const QString r = CifraTexto(t, k);
      EXPECT_EQ(r.size(), t.size());
      EXPECT_EQ(CifraTexto(r, k), t) << t.toStdString();
      for (QChar c : r) EXPECT_TRUE(c.unicode() >= 0x20 && (c.unicode() < 0x7F || c.unicode() > 0x9F)) << int(c.unicode());
    }
  EXPECT_NE(CifraTexto(QStringLiteral("PEÑA MUÑOZ"), kLlave), QStringLiteral("PEÑA MUÑOZ"));
  EXPECT_NE(CifraTexto(QStringLiteral("PEÑA MUÑOZ"), kLlave), CifraTexto(QStringLiteral("PEÑA MUÑOZ"), QStringLiteral("otra")));
  try {
    CifraTexto(QStringLiteral("texto"), QString());
    ADD_FAILURE() << "una llave vacía debe fallar";
  } catch (const ErrorAjustes& e) {
    EXPECT_EQ(e.Numero(), 5);
  }
}

TEST(Registro, ValoresPorTipo) {
  QTemporaryDir dir;
  Registro r(dir.path());
  const auto hklm = ClaveRaiz::LocalMachine;
  ASSERT_TRUE(r.CreaSubclave(hklm, kClaveExcel));

  QByteArray binario(3000, '\0');
  for (int i = 0; i < binario.size(); ++i) binario[i] = char(i * 7 % 256);
  struct Caso { const char* nombre; QVariant escrito; QVariant leido; };
  const Caso casos[] = {
      {"REG_SZ", QStringLiteral("Configuración Ñ"), QStringLiteral("Configuración Ñ")},
      {"REG_SZ vacío", QString(""), QString("")},
      {"REG_BINARY 3000 bytes", binario, binario},
      {"REG_DWORD de 16 bits", QVariant::fromValue<short>(0), QVariant(qint32(0))},
      {"REG_DWORD de 16 bits negativo", QVariant::fromValue<short>(-2), QVariant(qint32(-2))},
      {"REG_DWORD de 32 bits", QVariant(qint32(8)), QVariant(qint32(8))},
      {"REG_DWORD FFFFFFFF", QVariant(quint32(0xFFFFFFFFu)), QVariant(qint32(-1))},
  };
  for (const auto& c : casos) {
    ASSERT_TRUE(r.GuardaValorRegistro(hklm, kClaveExcel, QStringLiteral("Valor"), c.escrito)) << c.nombre;
    const QVariant v = r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("Valor"));
    EXPECT_EQ(v.typeId(), c.leido.typeId()) << c.nombre;
    EXPECT_EQ(v, c.leido) << c.nombre;
  }
  // Raw values of the two kinds the program never writes.
  r.GuardaValorCrudo(hklm, kClaveExcel, QStringLiteral("Ruta"), TipoValorRegistro::ExpandSz, QByteArray("%TEMP%\\x\0", 9));
  EXPECT_EQ(r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("Ruta")), QStringLiteral("%TEMP%\\x"));
  r.GuardaValorCrudo(hklm, kClaveExcel, QStringLiteral("Lista"), TipoValorRegistro::MultiSz, QByteArray("uno\0dos\0\0", 9));
  EXPECT_EQ(r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("Lista")), QString::fromLatin1("uno\0dos", 7));
  r.GuardaValorCrudo(hklm, kClaveExcel, QStringLiteral("Todo"), TipoValorRegistro::Dword, QByteArray(4, '\xFF'));
  EXPECT_EQ(r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("Todo")), QVariant(qint32(-1)));
  // Subkey paths and names are compared without regard to case.
  EXPECT_EQ(r.LeeValorRegistro(hklm, kClaveExcel.toUpper(), QStringLiteral("TODO")), QVariant(qint32(-1)));
}

TEST(Registro, ErroresYAusentes) {
  QTemporaryDir dir;
  Registro r(dir.path());
  const auto hklm = ClaveRaiz::LocalMachine;
  ASSERT_TRUE(r.CreaSubclave(hklm, kClaveExcel));
  // A subkey that does not exist is not created by a write.
  EXPECT_FALSE(r.GuardaValorRegistro(hklm, QStringLiteral("Software\\NoExiste"), QStringLiteral("X"), QVariant(1)));
  EXPECT_FALSE(r.ExisteSubclave(hklm, QStringLiteral("Software\\NoExiste")));
  EXPECT_FALSE(r.GuardaValorRegistro(ClaveRaiz::CurrentUser, kClaveExcel, QStringLiteral("X"), QVariant(1)));
  // Missing subkey or value: the default, or an empty value.
  EXPECT_EQ(r.LeeValorRegistro(hklm, QStringLiteral("Software\\NoExiste"), QStringLiteral("X"), 8), QVariant(8));
  EXPECT_FALSE(r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("TypeGuessRows")).isValid());

  struct Caso { const char* nombre; QVariant valor; };
  const Caso noSoportados[] = {
      {"fecha", QDate(2024, 1, 31)},
      {"doble", QVariant(1.5)},
      {"entero de 64 bits", QVariant(qint64(1))},
      {"vacío", QVariant()},
  };
  for (const auto& c : noSoportados) {
    try {
      r.GuardaValorRegistro(hklm, kClaveExcel, QStringLiteral("X"), c.valor);
      ADD_FAILURE() << c.nombre << " debía fallar";
    } catch (const ErrorAjustes& e) {
      EXPECT_EQ(e.Numero(), 1001) << c.nombre;
      EXPECT_EQ(e.Descripcion(), QStringLiteral("Unsupported value type")) << c.nombre;
    }
  }
  EXPECT_FALSE(r.LeeValorRegistro(hklm, kClaveExcel, QStringLiteral("X")).isValid());
}

TEST(ConfiguracionInstalacion, ValoresPorDefectoYSecretosCifrados) {
  QTemporaryDir dir;
  ConfiguracionInstalacion c(dir.filePath(QStringLiteral("instalacion.ini")));
  EXPECT_EQ(c.Valor(QStringLiteral("ZonaHoraria")), QStringLiteral("America/Mexico_City"));
  EXPECT_EQ(c.Valor(QStringLiteral("RFCExentoEmisorSAT")), QString());
  EXPECT_EQ(c.Valor(QStringLiteral("LlaveCifrador")).size(), 8);
  EXPECT_EQ(c.Valor(QStringLiteral("NoDefinido")), QString());
  for (const QString& n : ConfiguracionInstalacion::Nombres()) EXPECT_EQ(c.Valor(n), c.Valor(n.toLower()));

  c.FijaValor(QStringLiteral("ZonaHoraria"), QStringLiteral("America/Tijuana"));
  EXPECT_EQ(ConfiguracionInstalacion(c.Archivo()).Valor(QStringLiteral("ZonaHoraria")), QStringLiteral("America/Tijuana"));

  const QString secreto = QStringLiteral("Reventa-2024");
  ASSERT_TRUE(ConfiguracionInstalacion::EsSecreto(QStringLiteral("AtebPassword")));
  c.FijaValor(QStringLiteral("AtebPassword"), secreto);
  const QByteArray archivo = Bytes(c.Archivo());
  EXPECT_FALSE(archivo.contains(secreto.toUtf8()));
  EXPECT_FALSE(archivo.contains(secreto.toUtf8().toBase64()));
  bool ok = false;
  EXPECT_EQ(c.Valor(QStringLiteral("AtebPassword"), &ok), secreto);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Modo(c.ArchivoLlave()), 0600);

  // A secret typed in clear into the file is read and encrypted in place.
  {
    QSettings s(c.Archivo(), QSettings::IniFormat);
    s.setValue(QStringLiteral("PasswordAdminYoqfac"), QStringLiteral("EnClaro1"));
  }
  EXPECT_EQ(c.Valor(QStringLiteral("PasswordAdminYoqfac")), QStringLiteral("EnClaro1"));
  EXPECT_FALSE(Bytes(c.Archivo()).contains("EnClaro1"));
  EXPECT_EQ(c.Valor(QStringLiteral("PasswordAdminYoqfac")), QStringLiteral("EnClaro1"));
}

TEST(ConfiguracionInstalacion, CifraYDescifraConLaLlaveDeLaInstalacion) {
  QTemporaryDir uno, otro;
  ConfiguracionInstalacion a(uno.filePath(QStringLiteral("instalacion.ini")));
  ConfiguracionInstalacion b(otro.filePath(QStringLiteral("instalacion.ini")));
  const QString claro = QStringLiteral("contraseña PAC ñ");
  const QString cifrado = a.Cifra(claro);
  EXPECT_FALSE(cifrado.contains(claro));
  EXPECT_NE(a.Cifra(claro), cifrado);  // a fresh nonce each time
  bool ok = false;
  EXPECT_EQ(a.Descifra(cifrado, &ok), claro);
  EXPECT_TRUE(ok);
  // Another installation's key cannot read it, until it is given the same key.
  EXPECT_EQ(b.Descifra(cifrado, &ok), QString());
  EXPECT_FALSE(ok);
  b.FijaLlave(a.Llave());
  EXPECT_EQ(b.Descifra(cifrado, &ok), claro);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Modo(b.ArchivoLlave()), 0600);
  EXPECT_EQ(a.Descifra(QStringLiteral("texto sin cifrar"), &ok), QString());
  EXPECT_FALSE(ok);
  EXPECT_THROW(b.FijaLlave(QByteArray(5, 'x')), ErrorAjustes);
}
