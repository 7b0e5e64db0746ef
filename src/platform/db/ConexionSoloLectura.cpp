/*
 * Opens a database for reading under a Qt connection name of its own and returns query rows as
 * maps. Abre sets the options of the engine and lets the dialect finish the session; Consulta and
 * the destructor then find the connection again through nombre_ alone, since Qt's registry holds
 * it.
 */
#include "platform/db/ConexionSoloLectura.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "platform/db/Dialecto.h"
#include "platform/db/SeguridadPostgreSQL.h"

namespace {
QAtomicInt gContador;
}

ConexionSoloLectura::~ConexionSoloLectura() {
  {
    // The handle lives in an inner block because removeDatabase expects no QSqlDatabase copy to be
    // left; false keeps the lookup from opening the connection again.
    QSqlDatabase bd = QSqlDatabase::database(nombre_, false);
    if (bd.isValid()) bd.close();
  }
  QSqlDatabase::removeDatabase(nombre_);
}

std::unique_ptr<ConexionSoloLectura> ConexionSoloLectura::Abre(const ParametrosConexion& p, QString* error) {
  const bool pg = p.motor == ParametrosConexion::Motor::PostgreSQL;
  auto dialecto = Dialecto::Crea(pg);
  // Declared before bd, so that when a failed open returns, bd goes first and this destructor can
  // then remove the connection.
  std::unique_ptr<ConexionSoloLectura> c(new ConexionSoloLectura());
  c->nombre_ = QStringLiteral("tramelox_lectura_%1").arg(gContador.fetchAndAddRelaxed(1));
  QSqlDatabase bd = QSqlDatabase::addDatabase(dialecto->Driver(), c->nombre_);
  if (pg) {
    bd.setHostName(p.servidor);
    bd.setPort(p.puerto);
    bd.setUserName(p.usuario);
    bd.setPassword(p.password);
    bd.setDatabaseName(p.baseDatos);
    bd.setConnectOptions(OpcionesPostgreSQL(p.servidor));
  } else {
    bd.setDatabaseName(p.archivo);
    bd.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
  }
  if (!bd.open()) {
    if (error) *error = pg ? ErrorConexionPostgreSQL(p.servidor, bd.lastError().text()) : bd.lastError().text();
    return nullptr;
  }
  if (!dialecto->Prepara(bd, true, error)) return nullptr;
  return c;
}

std::vector<QVariantMap> ConexionSoloLectura::Consulta(const QString& sql, const QVariantList& parametros) {
  QSqlQuery q(QSqlDatabase::database(nombre_, false));
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw ErrorBD{q.lastError().text(), q.lastError().nativeErrorCode()};
  for (const QVariant& v : parametros) q.addBindValue(v);
  if (!q.exec()) throw ErrorBD{q.lastError().text(), q.lastError().nativeErrorCode()};
  std::vector<QVariantMap> filas;
  while (q.next()) {
    QVariantMap fila;
    const QSqlRecord r = q.record();
    // insert replaces an equal key: of two columns id and ID, the later one stays.
    for (int i = 0; i < r.count(); ++i) fila.insert(r.fieldName(i).toUpper(), q.value(i));
    filas.push_back(std::move(fila));
  }
  return filas;
}
