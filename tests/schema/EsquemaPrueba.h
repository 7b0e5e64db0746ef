#pragma once
// Shared by the schema tests: a session over a test database and the place
// where CreaBaseDatos builds the program's database.
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/CreaBaseDatos.h"

// The parameters of a database that does not exist yet: on SQLite the test
// database's own file (not created until opened), on PostgreSQL a new name on
// the test server, dropped at the end.
class DestinoCreacion {
public:
  explicit DestinoCreacion(const BaseDatosPrueba& base) : p_(base.Parametros()) {
    if (BaseDatosPrueba::EsPostgreSQL())
      p_.baseDatos = QStringLiteral("KESTRALIM_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    else if (QFileInfo::exists(p_.archivo))  // the test database is in use: a file beside it
      p_.archivo = QFileInfo(p_.archivo).absolutePath() + QStringLiteral("/KESTRALIM_nueva.db");
  }
  ~DestinoCreacion() {
    if (!BaseDatosPrueba::EsPostgreSQL()) return;
    ParametrosConexion servidor = p_;
    servidor.baseDatos = QStringLiteral("postgres");
    if (auto admin = Conexion::Abre(servidor)) {
      try {
        admin->Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(p_.baseDatos));
      } catch (const ErrorBD&) {
      }
    }
  }
  const ParametrosConexion& Parametros() const { return p_; }
  bool Existe() const {
    if (!BaseDatosPrueba::EsPostgreSQL()) return QFileInfo::exists(p_.archivo);
    ParametrosConexion servidor = p_;
    servidor.baseDatos = QStringLiteral("postgres");
    auto admin = Conexion::Abre(servidor);
    return admin && admin->ExisteBaseDatos(p_.baseDatos);
  }

private:
  ParametrosConexion p_;
};

struct SesionPrueba {
  ConfiguracionInstalacion instalacion{CarpetaTemporal() + QStringLiteral("/instalacion.ini")};
  MensajesGrabados mensajes;
  Sesion sesion;
  SesionPrueba() {
    sesion.instalacion = &instalacion;
    sesion.mensajes = &mensajes;
    sesion.sUsuario = QStringLiteral("PRUEBA");
  }
};
