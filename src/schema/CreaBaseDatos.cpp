#include "schema/CreaBaseDatos.h"
#include "schema/Indices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/ConsultasEsquema.h"
#include "schema/Contrasenas.h"
#include "schema/Semillas.h"
#include "schema/Tablas.h"

QString ArchivoBaseDatosLocal(const QString& carpetaDatos, const QString& nombre) {
  return QDir(carpetaDatos).filePath(nombre + QStringLiteral(".db"));
}

bool InsertaAdministrador(Conexion& con, const QString& login, const QString& password) {
  if (LoginGuardado(con, login)) return false;
  QStringList columnas{QStringLiteral("login"),    QStringLiteral("password"), QStringLiteral("nombre"),
                       QStringLiteral("sucursal"), QStringLiteral("Activado"), QStringLiteral("p_todo"),
                       QStringLiteral("LOGINCLAVE")};
  const QString hash = HashContrasena(password);
  if (hash.isEmpty()) throw ErrorBD{QStringLiteral("No se pudo calcular la contraseña del administrador")};
  QVariantList valores{login, hash, QStringLiteral("Administrador"), 1, 1, 1, ClaveLogin(login)};
  for (const QString& b : BanderasPermiso()) {
    columnas << b;
    valores << 1;
  }
  con.Inserta(QStringLiteral("USUARIOS"), columnas, valores);
  return true;
}

void CreaEsquemaCompleto(Conexion& con, const QString& loginAdministrador, const QString& passwordAdministrador) {
  Transaccion t(con);
  for (const DefTabla& tabla : TablasDelSistema()) {
    QString error;
    if (!con.CreaTabla(tabla, &error)) throw ErrorBD{error};
    CreaIndices(con, tabla);
  }
  if (!SiembraPaises(con) || !SiembraTiposContribuyente(con))
    throw ErrorBD{QStringLiteral("No se pudieron sembrar los catálogos de países y tipos de contribuyente")};
  InsertaAdministrador(con, loginAdministrador, passwordAdministrador);
  t.Confirma();
}

namespace {

// The administrator of a new database; an empty login (with `error`) when the
// installation settings lack it, which only matters when a database is created.
struct Administrador {
  QString login, password, error;
};

Administrador LeeAdministrador(const Sesion& sesion) {
  Administrador a;
  if (!sesion.instalacion) {
    a.error = QStringLiteral("Falta la configuración de la instalación");
    return a;
  }
  a.login = sesion.instalacion->Valor(kAjusteAdministradorLogin).trimmed();
  a.password = sesion.instalacion->Valor(kAjusteAdministradorPassword);
  if (a.login.isEmpty() || a.password.isEmpty()) {
    a.login.clear();
    a.error = QStringLiteral("La configuración de la instalación no tiene el usuario administrador");
  }
  return a;
}

// SQLite: the file is built under a scratch name and renamed once complete.
ResultadoCreaBaseDatos CreaArchivo(const ParametrosConexion& p, const Administrador& a) {
  ResultadoCreaBaseDatos r;
  const QFileInfo destino(p.archivo);
  if (!QDir().mkpath(destino.absolutePath())) {
    r.error = QStringLiteral("No se pudo crear la carpeta de datos %1").arg(destino.absolutePath());
    return r;
  }
  r.conexionMaster = true;
  if (destino.exists() && destino.size() > 0) return r;
  if (a.login.isEmpty()) {
    r.error = a.error;
    return r;
  }

  const QString temporal = p.archivo + QStringLiteral(".creando");
  auto borraTemporal = [&] {
    for (const char* sufijo : {"", "-wal", "-shm", "-journal"}) QFile::remove(temporal + QString::fromLatin1(sufijo));
  };
  borraTemporal();
  {
    ParametrosConexion pt = p;
    pt.archivo = temporal;
    auto con = Conexion::Abre(pt, &r.error);
    if (!con) {
      borraTemporal();
      return r;
    }
    try {
      CreaEsquemaCompleto(*con, a.login, a.password);
    } catch (const ErrorBD& e) {
      r.error = e.texto;
      con.reset();
      borraTemporal();
      return r;
    }
  }
  // The database holds password hashes and encrypted secrets: its owner only.
  QFile::setPermissions(temporal, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QFileInfo ahora(p.archivo);
  if (ahora.exists() && ahora.size() == 0) QFile::remove(p.archivo);
  // rename never replaces a file: when another program finished first, its database stays.
  if (!QFile::rename(temporal, p.archivo)) {
    borraTemporal();
    if (QFileInfo(p.archivo).size() == 0) r.error = QStringLiteral("No se pudo crear el archivo %1").arg(p.archivo);
    return r;
  }
  borraTemporal();
  r.creada = true;
  return r;
}

// PostgreSQL: CREATE DATABASE through the server's "postgres" database, then the
// schema in one transaction; a failed schema drops the database just created.
ResultadoCreaBaseDatos CreaEnServidor(const ParametrosConexion& p, const Administrador& a) {
  ResultadoCreaBaseDatos r;
  ParametrosConexion servidor = p;
  servidor.baseDatos = QStringLiteral("postgres");
  auto admin = Conexion::Abre(servidor, &r.error);
  if (!admin) return r;
  r.conexionMaster = true;
  if (!Conexion::EsNombreBaseDatos(p.baseDatos)) {
    r.error = QStringLiteral("Nombre de base de datos no válido: %1").arg(p.baseDatos);
    return r;
  }
  try {
    if (admin->ExisteBaseDatos(p.baseDatos)) return r;
    if (a.login.isEmpty()) {
      r.error = a.error;
      return r;
    }
    try {
      admin->CreaBaseDatos(p.baseDatos);
    } catch (const ErrorBD& e) {
      // Another workstation may have created it in the meantime.
      if (admin->ExisteBaseDatos(p.baseDatos)) return r;
      r.error = e.texto;
      return r;
    }
    QString error;
    bool completa = false;
    if (auto con = Conexion::Abre(p, &error)) {
      try {
        CreaEsquemaCompleto(*con, a.login, a.password);
        completa = true;
      } catch (const ErrorBD& e) {
        error = e.texto;
      }
    }
    if (!completa) {
      r.error = error;
      admin->BorraBaseDatos(p.baseDatos);
      return r;
    }
    r.creada = true;
  } catch (const ErrorBD& e) {
    r.error = e.texto;
  }
  return r;
}

}  // namespace

QString NombreEquipo() { return QSysInfo::machineHostName().left(15); }

ResultadoCreaBaseDatos CreaBaseDatos(Sesion& sesion, const ParametrosConexion& p) {
  sesion.sNombrePC = NombreEquipo();
  const Administrador a = LeeAdministrador(sesion);
  const ResultadoCreaBaseDatos r = p.motor == ParametrosConexion::Motor::PostgreSQL ? CreaEnServidor(p, a) : CreaArchivo(p, a);
  sesion.bConexionMaster = r.conexionMaster;
  return r;
}
