// The search for the taxpayer among an earlier installation's databases only
// looks: the databases it opens are left exactly as they were.
#include <QCryptographicHash>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "shell/BusquedaContribuyente.h"

namespace {

const char* kVarsis =
    "CREATE TABLE VARSIS (CONTRIBUYENTE varchar(150), DIRECCION varchar(150), COLONIA varchar(150), "
    "CIUDAD varchar(100), DELEGACION varchar(150), ESTADO varchar(100), PAIS varchar(150), CP varchar(10), "
    "RFC varchar(30), REMITENTE varchar(100))";
const char* kFila =
    "INSERT INTO VARSIS VALUES ('ESCUELA KEMPER URGATE', 'Calle 1', 'Centro', 'Villahermosa', 'Centro', "
    "'Tabasco', 'México', '86000', 'EKU9003173C9', 'ventas@eku.mx')";

// Runs statements on a database through the driver alone, as another program
// would have left it.
void Ejecuta(const QString& driver, const std::function<void(QSqlDatabase&)>& prepara, const QStringList& sentencias) {
  const QString nombre = QUuid::createUuid().toString();
  {
    QSqlDatabase bd = QSqlDatabase::addDatabase(driver, nombre);
    prepara(bd);
    ASSERT_TRUE(bd.open());
    QSqlQuery q(bd);
    for (const QString& s : sentencias) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    bd.close();
  }
  QSqlDatabase::removeDatabase(nombre);
}

QByteArray Huella(const QString& carpeta) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files, QDir::Name)) {
    h.addData(f.fileName().toUtf8());
    QFile a(f.filePath());
    if (a.open(QIODevice::ReadOnly)) h.addData(a.readAll());
  }
  return h.result();
}

}  // namespace

TEST(BusquedaContribuyente, LeeSinCambiarLaBaseAnterior) {
  QTemporaryDir carpeta;
  const QString rfc = "EKU9003173C9";
  if (!BaseDatosPrueba::EsPostgreSQL()) {
    const QString datos = carpeta.filePath("datos");
    QDir().mkpath(datos);
    Ejecuta("QSQLITE", [&](QSqlDatabase& bd) { bd.setDatabaseName(datos + "/KESTRALIM_2019.db"); },
            {kVarsis, kFila});
    const QByteArray antes = Huella(datos);
    const auto hallado = BuscaContribuyenteExistente({QString(), QString(), QString(), "KESTRALIM"}, datos,
                                                     {"KESTRALIM_"}, rfc);
    ASSERT_TRUE(hallado);
    EXPECT_EQ(hallado->baseDatos, "KESTRALIM_2019");
    EXPECT_EQ(hallado->datos.nombre, "ESCUELA KEMPER URGATE");
    EXPECT_EQ(hallado->datos.pais, "México");
    // Same files, same bytes: no journal switched, no table added.
    EXPECT_EQ(QDir(datos).entryList(QDir::Files), QStringList{"KESTRALIM_2019.db"});
    EXPECT_EQ(Huella(datos), antes);
    GuardaArtefacto(datos + "/KESTRALIM_2019.db", "anterior.db");
    return;
  }

  const QString host = qEnvironmentVariable("TRAMELOX_PG_HOST", "127.0.0.1");
  const int puerto = qEnvironmentVariable("TRAMELOX_PG_PORT", "5432").toInt();
  const QString usuario = qEnvironmentVariable("TRAMELOX_PG_USER", "postgres");
  const QString base = "KESTRALIM_VIEJA_" + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
  auto servidor = [&](const QString& bd) {
    return [&, bd](QSqlDatabase& d) {
      d.setHostName(host);
      d.setPort(puerto);
      d.setUserName(usuario);
      d.setPassword(qEnvironmentVariable("TRAMELOX_PG_PASSWORD"));
      d.setDatabaseName(bd);
    };
  };
  Ejecuta("QPSQL", servidor("postgres"), {"CREATE DATABASE \"" + base + "\""});
  Ejecuta("QPSQL", servidor(base), {kVarsis, kFila});
  const auto hallado = BuscaContribuyenteExistente(
      {host + ":" + QString::number(puerto), usuario, qEnvironmentVariable("TRAMELOX_PG_PASSWORD"), "KESTRALIM"},
      carpeta.path(), {base}, rfc);
  ASSERT_TRUE(hallado);
  EXPECT_EQ(hallado->baseDatos, base);
  EXPECT_EQ(hallado->datos.nombre, "ESCUELA KEMPER URGATE");
  // Nothing was created in it: no function, no type register.
  Ejecuta("QPSQL", servidor(base),
          {"DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_proc WHERE proname LIKE 'tramelox%') OR "
           "EXISTS (SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
           "AND table_name <> 'varsis') THEN RAISE EXCEPTION 'la base anterior cambió'; END IF; END $$"});
  Ejecuta("QPSQL", servidor("postgres"), {"DROP DATABASE \"" + base + "\" WITH (FORCE)"});
}
