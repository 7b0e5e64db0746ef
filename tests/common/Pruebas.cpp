#include "Pruebas.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <map>
#include <set>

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

namespace {
bool MotorPostgreSQL() { return Entorno("TRAMELOX_TEST_DB") == QLatin1String("postgres"); }
QString NombreMotor() { return MotorPostgreSQL() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"); }

// A program labelled as making no test database runs on one engine only (see
// tests/CMakeLists.txt): asking for the engine there is a mislabel that would
// leave its tests unrun on the other.
void RevisaUsoBase() {
  if (Entorno("TRAMELOX_PRUEBA_SIN_BASE").isEmpty()) return;
  ADD_FAILURE() << "Este programa está en TRAMELOX_PRUEBAS_SIN_BASE (tests/CMakeLists.txt) pero usa una base de "
                   "prueba: quítelo de esa lista para que corra también sobre PostgreSQL";
}
}  // namespace

bool BaseDatosPrueba::EsPostgreSQL() {
  RevisaUsoBase();
  return MotorPostgreSQL();
}

namespace {
QString NombreUnico(const char* prefijo) {
  return QStringLiteral("%1_%2").arg(QLatin1String(prefijo), QUuid::createUuid().toString(QUuid::Id128).left(16));
}

// The connection to the server's "postgres" database that creates and drops the
// test databases. One serves the whole program (one per thread, as a connection
// belongs to its thread): each new one costs the server a process start, tens
// of milliseconds of its time, and a test needs two (creating and dropping its
// database). The main thread's is closed by BorraPlantillasPrueba, never by the
// exit's destructors.
std::unique_ptr<Conexion>& AdministracionDelHilo() {
  static auto* principal = new std::unique_ptr<Conexion>();
  thread_local std::unique_ptr<Conexion> otro;
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() ? *principal : otro;
}

Conexion* Administracion(bool informa = true) {
  std::unique_ptr<Conexion>& admin = AdministracionDelHilo();
  if (!admin) {
    QString error;
    admin = Conexion::Abre(ParametrosServidor(QStringLiteral("postgres")), &error);
    if (!admin && informa) ADD_FAILURE() << "PostgreSQL no disponible: " << error.toStdString();
  }
  return admin.get();
}

// Test databases are copied file by file: the server's default since version 15
// writes every page of the copy to its log, several times slower for the
// whole-schema templates.
QString EstrategiaCopia(Conexion& admin) {
  static const QString estrategia = admin.Escalar(QStringLiteral("SHOW server_version_num")).toInt() >= 150000
                                        ? QStringLiteral(" STRATEGY FILE_COPY")
                                        : QString();
  return estrategia;
}

void BorraBaseServidor(const QString& nombre) {
  Conexion* admin = Administracion(false);
  if (!admin) return;
  try {
    admin->Ejecuta(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nombre));
  } catch (const ErrorBD&) {
  }
}

// The SQLite file and, when the last connection left one, its write-ahead log.
bool CopiaArchivoSqlite(const QString& origen, const QString& destino) {
  for (const QString& sufijo : {QString(), QStringLiteral("-wal")}) {
    if (!QFileInfo::exists(origen + sufijo)) continue;
    QFile::remove(destino + sufijo);
    if (!QFile::copy(origen + sufijo, destino + sufijo)) return false;
  }
  return true;
}

// Templates of this program by the name the fixtures give them: a PostgreSQL
// database or an SQLite file.
std::map<QString, QString>& Plantillas() {
  static std::map<QString, QString> plantillas;
  return plantillas;
}
// Those of them that the run's programs share (dropped at the end of the run).
std::set<QString>& Compartidas() {
  static std::set<QString> compartidas;
  return compartidas;
}
const QString& Compartida(const QString& plantilla) { return *Compartidas().insert(plantilla).first; }

// Builds a template: a database of its own that `prepara` fills through a
// connection closed before any copy is made of it.
QString CreaPlantilla(const std::function<void(Conexion&)>& prepara) {
  ParametrosConexion p;
  if (MotorPostgreSQL()) {
    Conexion* admin = Administracion();
    if (!admin) return {};
    p = ParametrosServidor(NombreUnico("plantilla"));
    try {
      admin->Ejecuta(QStringLiteral("CREATE DATABASE %1").arg(p.baseDatos) + ClausulaLocale() + EstrategiaCopia(*admin));
    } catch (const ErrorBD& e) {
      ADD_FAILURE() << "No se creó la plantilla de prueba en PostgreSQL: " << e.texto.toStdString();
      return {};
    }
  } else {
    p.motor = ParametrosConexion::Motor::SQLite;
    p.archivo = CarpetaTemporal() + QChar('/') + NombreUnico("plantilla") + QStringLiteral(".db");
  }
  const QString plantilla = MotorPostgreSQL() ? p.baseDatos : p.archivo;
  try {
    QString error;
    auto con = Conexion::Abre(p, &error);
    if (!con) throw ErrorBD{error};
    prepara(*con);
  } catch (const ErrorBD& e) {
    if (MotorPostgreSQL()) BorraBaseServidor(plantilla);
    ADD_FAILURE() << "No se preparó la plantilla de prueba en " << NombreMotor().toStdString() << ": "
                  << e.texto.toStdString();
    return {};
  } catch (...) {
    if (MotorPostgreSQL()) BorraBaseServidor(plantilla);
    throw;
  }
  return plantilla;
}

// The run's template of `plantilla` made at `donde`: the one another program
// left, or this program's, shared once `prepara` has run without a failure. One
// program builds it while the others wait on its lock file.
QString PlantillaCompartida(const QString& carpeta, const QString& plantilla,
                            const std::function<void(Conexion&)>& prepara, const std::source_location& donde) {
  const QString clave = QStringLiteral("%1|%2|%3:%4|%5")
                            .arg(carpeta, plantilla, QString::fromUtf8(donde.file_name()))
                            .arg(donde.line())
                            .arg(Entorno("TRAMELOX_PG_LOCALE"));
  const QString nombre =
      QStringLiteral("plantilla_") +
      QString::fromLatin1(QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
  const QString archivo = QDir(carpeta).filePath(nombre + QStringLiteral(".db"));
  QLockFile candado(QDir(carpeta).filePath(nombre + QStringLiteral(".lock")));
  candado.setStaleLockTime(0);  // a slow build is not a stale one; a dead builder's lock is
  if (!candado.lock()) {
    ADD_FAILURE() << "No se tomó la plantilla compartida " << nombre.toStdString();
    return {};
  }
  if (MotorPostgreSQL()) {
    Conexion* admin = Administracion();
    if (!admin) return {};
    if (admin->ExisteBaseDatos(nombre)) return Compartida(nombre);
  } else if (QFileInfo::exists(archivo)) {
    return Compartida(archivo);
  }
  const bool fallaba = ::testing::Test::HasFailure();
  const QString propia = CreaPlantilla(prepara);
  if (propia.isEmpty() || (!fallaba && ::testing::Test::HasFailure())) return propia;  // kept by this program only
  if (MotorPostgreSQL()) {
    Conexion* admin = Administracion();
    if (!admin) return propia;
    admin->Ejecuta(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(propia, nombre));
    return Compartida(nombre);
  }
  // The template's connection is closed: its log was folded into the file.
  if (QFileInfo::exists(propia + QStringLiteral("-wal")) || !QFile::rename(propia, archivo)) return propia;
  return Compartida(archivo);
}
}  // namespace

BaseDatosPrueba::BaseDatosPrueba() {
  RevisaUsoBase();
  Crea({});
}

BaseDatosPrueba::BaseDatosPrueba(const QString& plantilla, const std::function<void(Conexion&)>& prepara,
                                 const std::source_location& donde) {
  RevisaUsoBase();
  auto& plantillas = Plantillas();
  auto p = plantillas.find(plantilla);
  if (p == plantillas.end()) {
    const QString carpeta = Entorno("TRAMELOX_TEST_PLANTILLAS");
    const QString creada = carpeta.isEmpty() ? CreaPlantilla(prepara) : PlantillaCompartida(carpeta, plantilla, prepara, donde);
    if (creada.isEmpty()) {
      fallo_ = QStringLiteral("No hay base de prueba en %1: no se hizo su plantilla \"%2\"").arg(NombreMotor(), plantilla);
      return;
    }
    p = plantillas.emplace(plantilla, creada).first;
  }
  Crea(p->second);
}

void BaseDatosPrueba::Crea(const QString& plantilla) {
  if (MotorPostgreSQL()) {
    const QString nombre = NombreUnico("prueba");
    Conexion* admin = Administracion();
    if (!admin) {
      fallo_ = QStringLiteral("No hay base de prueba en PostgreSQL: el servidor no está disponible");
      return;
    }
    try {
      // A copy inherits its template's locale; a database of its own takes the tests' locale.
      admin->Ejecuta((plantilla.isEmpty() ? QStringLiteral("CREATE DATABASE %1").arg(nombre) + ClausulaLocale()
                                          : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(nombre, plantilla)) +
                     EstrategiaCopia(*admin));
    } catch (const ErrorBD& e) {
      fallo_ = QStringLiteral("No se creó la base de prueba en PostgreSQL: ") + e.texto;
      ADD_FAILURE() << fallo_.toStdString();
      return;
    }
    parametros_ = ParametrosServidor(nombre);
  } else {
    parametros_.motor = ParametrosConexion::Motor::SQLite;
    parametros_.archivo = carpeta_.filePath(QStringLiteral("KESTRALIM.db"));
    if (!plantilla.isEmpty() && !CopiaArchivoSqlite(plantilla, parametros_.archivo))
      ADD_FAILURE() << "No se copió la base de prueba SQLite de " << plantilla.toStdString();
  }
}

void BorraPlantillasPrueba() {
  if (MotorPostgreSQL())
    for (const auto& [nombre, base] : Plantillas())
      if (!Compartidas().contains(base)) BorraBaseServidor(base);
  Plantillas().clear();
  Compartidas().clear();
  AdministracionDelHilo().reset();
}

BaseDatosPrueba::~BaseDatosPrueba() {
  if (MotorPostgreSQL() && !parametros_.baseDatos.isEmpty()) BorraBaseServidor(parametros_.baseDatos);
}

std::unique_ptr<Conexion> BaseDatosPrueba::Abre() const {
  // With no database made, the default parameters would name an SQLite file.
  if (!fallo_.isEmpty()) {
    ADD_FAILURE() << fallo_.toStdString();
    return nullptr;
  }
  QString error;
  auto c = Conexion::Abre(parametros_, &error);
  if (!c)
    ADD_FAILURE() << "No se abrió la base de prueba en " << NombreMotor().toStdString() << ": " << error.toStdString();
  return c;
}

void BaseDatosPrueba::GuardaArtefacto(const QString& nombre) const {
  if (MotorPostgreSQL() || Entorno("TRAMELOX_TEST_ARTIFACTS").isEmpty()) return;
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

QString CarpetaTemporal() {
  static QTemporaryDir carpeta;
  return carpeta.path();
}

namespace {
QString EscribeEn(const QString& carpeta, const QString& nombre, const QByteArray& datos) {
  QDir().mkpath(carpeta);
  const QString ruta = QDir(carpeta).filePath(nombre);
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
  f.write(datos);
  return ruta;
}

QByteArray LeePki(const QString& nombre) {
  QFile f(DatoPrueba(QStringLiteral("pki/") + nombre));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
  return f.readAll();
}
}  // namespace

QByteArray LlaveConIteraciones(const QByteArray& conteo) {
  QByteArray der = LeePki(QStringLiteral("EKU9003173C9.key"));
  // The PBKDF2 count is INTEGER 0x0800 at byte 44; a longer one makes the
  // lengths of the four enclosing sequences and of the whole structure grow.
  EXPECT_EQ(der.mid(44, 4), QByteArray::fromHex("02020800"));
  const int crece = static_cast<int>(conteo.size()) - 2;
  der.replace(44, 4, QByteArray(1, '\x02') + char(conteo.size()) + conteo);
  const struct { int posicion; int longitud; } sobres[] = {{33, 14}, {20, 27}, {18, 51}, {5, 64}};
  for (const auto& s : sobres) {
    EXPECT_EQ(quint8(der[s.posicion]), s.longitud);
    der[s.posicion] = char(s.longitud + crece);
  }
  EXPECT_EQ(der.mid(1, 3), QByteArray::fromHex("82050E"));
  der[3] = char(0x0E + crece);
  return der;
}

QString LlaveDeDerivacionDesmedida(const QString& carpeta, const QString& nombre) {
  // 2^31 as a positive INTEGER takes five bytes.
  return EscribeEn(carpeta, nombre, LlaveConIteraciones(QByteArray::fromHex("0080000000")));
}

QString CertificadoCortado(const QString& carpeta, const QString& nombre) {
  const QByteArray der = LeePki(QStringLiteral("EKU9003173C9.cer"));
  return EscribeEn(carpeta, nombre, der.left(der.size() / 2));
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

int CorreRevision(const QString& nombre, const QString& carpeta, QString* salida) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("python3"), {DatoPrueba(QStringLiteral("../../scripts/") + nombre), carpeta});
  const bool termino = p.waitForFinished(300000);
  if (salida) *salida = QString::fromUtf8(p.readAll());
  return termino && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QStringList OpcionesZbarQr() {
  return {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sdisable"),
          QStringLiteral("-Sqrcode.enable")};
}

QString LeeQrConZbar(const QStringList& imagenes) {
  QProcess p;
  p.start(QStringLiteral("zbarimg"), OpcionesZbarQr() + imagenes);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}
