#include "Pruebas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <gtest/gtest.h>

namespace {
QString Entorno(const char* nombre, const QString& defecto = {}) {
  const QByteArray v = qgetenv(nombre);
  return v.isEmpty() ? defecto : QString::fromLocal8Bit(v);
}

ParametrosConexion ParametrosServidor(const QString& base) {
  ParametrosConexion p;
  p.motor = ParametrosConexion::Motor::PostgreSQL;
  p.servidor = Entorno("TRAMELOX_PG_HOST", QStringLiteral("127.0.0.1"));
  p.puerto = Entorno("TRAMELOX_PG_PORT", QStringLiteral("5432")).toInt();
  p.usuario = Entorno("TRAMELOX_PG_USER", QStringLiteral("postgres"));
  p.password = Entorno("TRAMELOX_PG_PASSWORD");
  p.baseDatos = base;
  return p;
}
// TRAMELOX_PG_LOCALE names the locale of the test databases (e.g. "C", where the
// server's lower() and ordering know ASCII only); empty: the server's default.
QString ClausulaLocale() {
  const QString locale = Entorno("TRAMELOX_PG_LOCALE");
  if (locale.isEmpty()) return {};
  static const QRegularExpression kNombre(QStringLiteral("^[A-Za-z0-9_.@-]+$"));
  if (!kNombre.match(locale).hasMatch()) {
    ADD_FAILURE() << "TRAMELOX_PG_LOCALE no es un nombre de locale: " << locale.toStdString();
    return {};
  }
  return QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE '%1' LC_CTYPE '%1'").arg(locale);
}
}  // namespace

bool BaseDatosPrueba::EsPostgreSQL() { return Entorno("TRAMELOX_TEST_DB") == QLatin1String("postgres"); }

BaseDatosPrueba::BaseDatosPrueba() {
  if (EsPostgreSQL()) {
    const QString nombre = QStringLiteral("prueba_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(16));
    QString error;
    auto admin = Conexion::Abre(ParametrosServidor(QStringLiteral("postgres")), &error);
    if (!admin) {
      ADD_FAILURE() << "PostgreSQL no disponible: " << error.toStdString();
      return;
    }
    try {
      admin->Ejecuta(QStringLiteral("CREATE DATABASE %1").arg(nombre) + ClausulaLocale());
    } catch (const ErrorBD& e) {
      ADD_FAILURE() << "No se creó la base de prueba: " << e.texto.toStdString();
      return;
    }
    parametros_ = ParametrosServidor(nombre);
  } else {
    parametros_.motor = ParametrosConexion::Motor::SQLite;
    parametros_.archivo = carpeta_.filePath(QStringLiteral("KESTRALIM.db"));
  }
}

BaseDatosPrueba::~BaseDatosPrueba() {
  if (!EsPostgreSQL() || parametros_.baseDatos.isEmpty()) return;
  QString error;
  auto admin = Conexion::Abre(ParametrosServidor(QStringLiteral("postgres")), &error);
  if (!admin) return;
  try {
    admin->Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(parametros_.baseDatos));
  } catch (const ErrorBD&) {
  }
}

std::unique_ptr<Conexion> BaseDatosPrueba::Abre() const {
  QString error;
  auto c = Conexion::Abre(parametros_, &error);
  if (!c) ADD_FAILURE() << "No se abrió la base de prueba: " << error.toStdString();
  return c;
}

void BaseDatosPrueba::GuardaArtefacto(const QString& nombre) const {
  if (EsPostgreSQL() || Entorno("TRAMELOX_TEST_ARTIFACTS").isEmpty()) return;
  // The open connections keep recent rows in the write-ahead log beside the file:
  // a plain copy of the file alone can miss them, so the copy is a snapshot of
  // everything committed.
  const QString copia = carpeta_.filePath(QStringLiteral("artefacto-") + QFileInfo(nombre).fileName());
  QFile::remove(copia);
  try {
    Abre()->Ejecuta(QStringLiteral("VACUUM INTO ?"), {copia});
  } catch (const ErrorBD& e) {
    ADD_FAILURE() << "No se copió la base de prueba: " << e.texto.toStdString();
    return;
  }
  ::GuardaArtefacto(copia, nombre);
}

void MensajesGrabados::Muestra(const QString& texto, const QString& titulo, Icono icono) {
  mensajes.push_back({texto, titulo, icono});
}

bool MensajesGrabados::Pregunta(const QString& texto, const QString& titulo, Icono icono) {
  preguntas.push_back({texto, titulo, icono});
  if (respuestas_.empty()) return true;
  const bool r = respuestas_.front();
  respuestas_.erase(respuestas_.begin());
  return r;
}

QStringList MensajesGrabados::Textos() const {
  QStringList r;
  for (const auto& m : mensajes) r << m.texto;
  return r;
}

QString DatoPrueba(const QString& relativo) {
  return QDir(Entorno("TRAMELOX_TEST_DATA", QStringLiteral(TRAMELOX_DATOS_PRUEBA))).filePath(relativo);
}

QString CarpetaTemporal() {
  static QTemporaryDir carpeta;
  return carpeta.path();
}

void GuardaArtefacto(const QString& archivo, const QString& nombre) {
  const QString raiz = Entorno("TRAMELOX_TEST_ARTIFACTS");
  if (raiz.isEmpty()) return;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  QString sub = info ? QStringLiteral("%1.%2").arg(info->test_suite_name(), info->name()) : QStringLiteral("general");
  sub.replace(QChar('/'), QChar('_'));
  QDir dir(raiz);
  dir.mkpath(sub);
  const QString destino = dir.filePath(sub + QChar('/') + (nombre.isEmpty() ? QFileInfo(archivo).fileName() : nombre));
  QFile::remove(destino);
  QFile::copy(archivo, destino);
}
