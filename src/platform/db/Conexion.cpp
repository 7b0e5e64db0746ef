#include "platform/db/Conexion.h"
#include "platform/db/ConsultaContinua.h"

#include <atomic>

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDebug>
#include <QHash>
#include <QSet>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/db/CamposSentencia.h"
#include "platform/db/Dialecto.h"
#include "platform/db/LecturaFilas.h"
#include "platform/db/SeguridadPostgreSQL.h"
#include "platform/db/SentenciasConexion.h"

namespace {

QAtomicInt gContador;

// The register of declared T-SQL types, so that probes answer with the types the
// schema was declared with on either dialect.
const QString kTablaTipos = QStringLiteral("TRAMELOX_TIPOS");

bool EsLetraIdentificador(QChar c) { return c.isLetterOrNumber() || c == QChar('_') || c == QChar('$') || c == QChar('#'); }

// What the rows of a run share: the positions of the columns by the names asked
// for, kept with a statement the connection keeps across its runs (each name is
// looked for once per statement), and what gives the statement back. Every
// Registros's `prestamo_` is one of these, made in this file.
struct LecturaRegistros {
  struct Posiciones {
    QStringList nombres;            // the columns they were found among
    QList<bool> decimales;          // by position, for the current run: a decimal column
    // A PostgreSQL statement kept prepared gives the same columns on every run
    // (the server refuses to run it once its table changes), so its record is
    // read on the first run only; SQLite prepares again silently, and is read
    // every time.
    bool columnasFijas = false;
    std::optional<QSqlRecord> campos;
    QHash<QString, int> porNombre;  // name as asked -> position, -1 when absent
  };
  std::shared_ptr<Posiciones> posiciones = std::make_shared<Posiciones>();
  std::shared_ptr<void> devuelve;
  bool continua = false;  // read as the server sends it (ConsultaContinua)
  // The connection's reads sent ahead, taken in before the statement is let go:
  // the driver, finishing it, would take their results for its own.
  std::weak_ptr<std::function<void()>> anticipadas;
  std::shared_ptr<int> continuasVivas;  // counts these rows while alive, when read as they come
  ~LecturaRegistros() {
    if (continuasVivas) --*continuasVivas;
    const auto pendientes = anticipadas.lock();
    if (!pendientes || !*pendientes) return;
    const std::function<void()> recoge = std::move(*pendientes);
    *pendientes = nullptr;
    recoge();
  }
};

LecturaRegistros& Lectura(const std::shared_ptr<void>& prestamo) { return *static_cast<LecturaRegistros*>(prestamo.get()); }

// Another handle on the same prepared statement: QSqlQuery is implicitly shared,
// and a kept statement is shared on purpose with the rows of its last run. Qt
// deprecates the copy to stop accidental sharing, hence the one explicit place.
QSqlQuery Comparte(const QSqlQuery& q) {
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  return q;
  QT_WARNING_POP
}

// A row-returning statement kept by a connection, and whether rows of its last
// run are still alive.
struct ConsultaGuardada {
  explicit ConsultaGuardada(QSqlQuery q) : consulta(std::move(q)) {}
  ConsultaGuardada(const ConsultaGuardada& o)
      : consulta(Comparte(o.consulta)), ocupada(o.ocupada), posiciones(o.posiciones) {}
  ConsultaGuardada(ConsultaGuardada&&) = default;
  ConsultaGuardada& operator=(const ConsultaGuardada& o) { return *this = ConsultaGuardada(o); }
  ConsultaGuardada& operator=(ConsultaGuardada&&) = default;
  QSqlQuery consulta;
  std::shared_ptr<bool> ocupada = std::make_shared<bool>(false);
  std::shared_ptr<LecturaRegistros::Posiciones> posiciones = std::make_shared<LecturaRegistros::Posiciones>();
};

// What a connection keeps between statements: the statements prepared once and
// run again (those whose rows are read at once: changes and single values), the
// identity column of each table, and the observer of the tests.
struct EstadoConexion {
  QHash<QString, QSqlQuery> sentencias;
  // Row-returning statements kept the same way; one that is still being read
  // (rows alive) is not run again: a nested query of the same text gets its own.
  QHash<QString, ConsultaGuardada> consultas;
  std::optional<QHash<QString, QString>> identidades;
  // Columns written by each INSERT or UPDATE text, and the declared text
  // lengths of each table (upper-case names), for the length check.
  QHash<QString, CamposSentencia> campos;
  QHash<QString, QHash<QString, int>> largos;
  // The declared decimals of each table's decimal columns, read with the lengths:
  // the embedded database keeps any number of decimals, the server its column's.
  QHash<QString, QHash<QString, int>> escalas;
  bool largosLeidos = false;
  // Tables found outside a transaction (upper-case names).
  QSet<QString> tablas;
  std::function<void(const QString&, const QVariantList&)> observador;
  bool continua = false;  // the statement being run is read as it comes (ConsultaContinua)
};
constexpr int kMaxSentencias = 256;

QMutex gMutexEstados;
QHash<const Conexion*, std::shared_ptr<EstadoConexion>> gEstados;

EstadoConexion& Estado(const Conexion* c) {
  QMutexLocker bloqueo(&gMutexEstados);
  std::shared_ptr<EstadoConexion>& e = gEstados[c];
  if (!e) e = std::make_shared<EstadoConexion>();
  return *e;
}

void OlvidaEstado(const Conexion* c) {
  std::shared_ptr<EstadoConexion> e;
  {
    QMutexLocker bloqueo(&gMutexEstados);
    e = gEstados.take(c);
  }
  // The statements go before the connection closes.
}

// Statements that change the schema the kept statements were prepared against.
bool CambiaEsquema(const QString& sql) {
  const QString inicio = sql.trimmed().left(6).toUpper();
  return inicio.startsWith(QLatin1String("CREATE")) || inicio.startsWith(QLatin1String("ALTER")) ||
         inicio.startsWith(QLatin1String("DROP"));
}

QSqlQuery NuevaSentencia(QSqlDatabase& bd) {
  QSqlQuery q(bd);
  // SQLite's rows are read as they are stepped through, none kept behind (a
  // scrollable query keeps a copy of every row read until it runs again). The
  // PostgreSQL driver reads a forward-only result row by row from the server,
  // which another statement on the connection interrupts: there the result is
  // read whole, as libpq's compact text.
  q.setForwardOnly(bd.driverName() == QLatin1String("QSQLITE"));
  // Decimal columns come back as their exact text, never through a double.
  q.setNumericalPrecisionPolicy(QSql::HighPrecision);
  return q;
}

void Vincula(QSqlQuery& q, const QVariantList& parametros) {
  for (int i = 0; i < parametros.size(); ++i) {
    const QVariant& v = parametros.at(i);
    // Amounts and dates travel as plain text, never through locale or time-zone
    // conversions of the driver.
    if (v.userType() == qMetaTypeId<Decimal>()) q.bindValue(i, v.value<Decimal>().Texto());
    else if (v.typeId() == QMetaType::QDateTime && !v.isNull())
      q.bindValue(i, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    else if (v.typeId() == QMetaType::QDate && !v.isNull())
      q.bindValue(i, v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    else q.bindValue(i, v);
  }
}

// A statement kept for reuse holds its values until its next run: a large text
// or byte value (a document's original string) goes as soon as it has run.
void SueltaValoresGrandes(QSqlQuery& q, const QVariantList& parametros) {
  constexpr qsizetype kGrande = 64 * 1024;
  for (int i = 0; i < parametros.size(); ++i) {
    const QVariant& v = parametros.at(i);
    const bool grande = (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->size() > kGrande) ||
                        (v.typeId() == QMetaType::QByteArray && static_cast<const QByteArray*>(v.constData())->size() > kGrande);
    if (grande) q.bindValue(i, QVariant());
  }
}

// Ends a kept statement's run. The PostgreSQL driver otherwise keeps the run's
// whole result (every row it sent) until the statement runs again; discarding
// the result set lets it go now. SQLite holds none: there it does nothing.
void TerminaCorrida(QSqlQuery& q) {
  if (q.isActive() && !q.isForwardOnly()) q.nextResult();
  q.finish();
}

// A value too long for a column whose length the type register does not know,
// refused by the server ("value too long for type character varying(20)"): the
// first text parameter of a known column longer than the limit is the one.
std::optional<QString> CampoDemasiadoLargo(const QString& mensaje, const QString& sql, const QVariantList& parametros) {
  static const QRegularExpression kLimite(QStringLiteral("\\((\\d+)\\)"));
  const QRegularExpressionMatch m = kLimite.match(mensaje);
  if (!m.hasMatch()) return std::nullopt;
  const int maximo = m.captured(1).toInt();
  const CamposSentencia campos = AnalizaCamposSentencia(sql);
  for (qsizetype i = 0; i < parametros.size() && i < campos.columnas.size(); ++i) {
    if (parametros[i].typeId() != QMetaType::QString || campos.columnas[i].isEmpty()) continue;
    const qsizetype caracteres = CaracteresDe(parametros[i].toString());
    if (caracteres > maximo) return TextoDemasiadoLargo(campos.columnas[i], maximo, caracteres);
  }
  return std::nullopt;
}

// The user is told what failed, never the statement nor its values; the whole
// goes to the log.
ErrorBD ErrorDe(const QSqlQuery& q, const QString& sql, const QVariantList& parametros = {}) {
  const QSqlError e = q.lastError();
  qWarning().noquote() << "Error de base de datos:" << e.text() << "en la sentencia:" << sql;
  ErrorBD r = ErrorDelServidor(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
  if (r.codigo == QLatin1String("22001")) r.texto = CampoDemasiadoLargo(r.texto, sql, parametros).value_or(r.texto);
  return r;
}

ErrorBD ErrorDeTransaccion(const QSqlDatabase& bd) {
  return ErrorDelServidor(bd.lastError().text(), bd.lastError().nativeErrorCode());
}

// The declared length of a text type; 0 for any other type or MAX.
int LargoDeclarado(const QString& tipo) {
  const TipoSql t = TipoSql::Analiza(tipo);
  return t.longitud > 0 && t.nombre.endsWith(QLatin1String("char")) ? t.longitud : 0;
}

// The decimals a decimal column keeps (money: four); -1 for any other type.
int EscalaDeclarada(const QString& tipo) {
  const TipoSql t = TipoSql::Analiza(tipo);
  if (t.nombre == QLatin1String("decimal") || t.nombre == QLatin1String("numeric")) return t.escala;
  if (t.nombre == QLatin1String("money") || t.nombre == QLatin1String("smallmoney")) return 4;
  return -1;
}

// Keeps one column's declared length and decimals as the register holds them.
void AnotaTipo(EstadoConexion& estado, const QString& tabla, const QString& columna, int largo, int escala) {
  const QString t = tabla.toUpper(), c = columna.toUpper();
  if (largo > 0) estado.largos[t].insert(c, largo);
  else if (auto l = estado.largos.find(t); l != estado.largos.end()) l->remove(c);
  if (escala >= 0) estado.escalas[t].insert(c, escala);
  else if (auto e = estado.escalas.find(t); e != estado.escalas.end()) e->remove(c);
}

// The declared text lengths of every table, read once per connection when a
// written statement first needs them or before its first transaction begins
// (never inside one, where a read before a write would keep an embedded
// database's writer waiting on another's), and kept up to date by the
// connection's own schema changes. A connection that only reads (the start up to
// the login window) never reads them.
// Only text types have a length (the register writes their names in lower case,
// e.g. "varchar(20)"); the few distinct type texts are parsed once each. On
// SQLite the register's thousands of rows are stepped through the engine itself,
// as the driver would copy every value into UTF-16 and a variant.
void CargaLargos(EstadoConexion& estado, QSqlDatabase& bd) {
  if (estado.largosLeidos) return;
  estado.largosLeidos = true;
  estado.largos.clear();
  estado.escalas.clear();
  const bool sqlite = bd.driverName() == QLatin1String("QSQLITE");
  static const char kLee[] =
      "SELECT TABLA, COLUMNA, TIPO FROM TRAMELOX_TIPOS WHERE TIPO LIKE '%char%' OR TIPO LIKE 'decimal%' OR "
      "TIPO LIKE 'numeric%' OR TIPO LIKE '%money'";
  QHash<QString, std::pair<int, int>> porTipo;
  const auto agrega = [&](const QString& tabla, const QString& columna, const QString& tipo) {
    auto hallado = porTipo.constFind(tipo);
    if (hallado == porTipo.constEnd()) hallado = porTipo.insert(tipo, {LargoDeclarado(tipo), EscalaDeclarada(tipo)});
    if (hallado->first > 0) estado.largos[tabla.toUpper()].insert(columna.toUpper(), hallado->first);
    if (hallado->second >= 0) estado.escalas[tabla.toUpper()].insert(columna.toUpper(), hallado->second);
  };
  if (sqlite) {
    const QVariant h = bd.driver()->handle();
    auto* db = h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
    sqlite3_stmt* st = nullptr;
    if (!db || sqlite3_prepare_v2(db, kLee, -1, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return;
    }
    const auto texto = [st](int i) {
      return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    };
    while (sqlite3_step(st) == SQLITE_ROW) agrega(texto(0), texto(1), texto(2));
    sqlite3_finalize(st);
    return;
  }
  QSqlQuery q(bd);
  q.setForwardOnly(true);
  if (!q.exec(QLatin1String(kLee))) return;
  while (q.next()) agrega(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
}

// Whether a statement only reads: its first word is SELECT.
bool SoloLee(const QString& sql) {
  const QStringView t = QStringView(sql).trimmed();
  return t.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && (t.size() == 6 || !t[6].isLetterOrNumber());
}

// Text values are checked before they reach the server, the same on both
// engines, naming the column: a control character is refused, and so is a value
// longer than its column (with its limit). A query compares such a text instead
// of storing it: as no stored text holds one (every write refuses it), it matches
// nothing, and the query runs with NULL in its place, which matches nothing on
// either engine (the server could not even be sent a NUL). Returns the values
// to bind.
QVariantList RevisaValores(EstadoConexion& estado, QSqlDatabase& bd, const QString& sql, const QVariantList& parametros) {
  bool hayTexto = false;
  for (const QVariant& v : parametros)
    if (v.typeId() == QMetaType::QString) { hayTexto = true; break; }
  if (!hayTexto) return parametros;
  auto hallados = estado.campos.constFind(sql);
  if (hallados == estado.campos.constEnd()) {
    if (estado.campos.size() >= 1024) estado.campos.clear();
    hallados = estado.campos.insert(sql, AnalizaCamposSentencia(sql));
  }
  const CamposSentencia& campos = hallados.value();
  QVariantList valores = parametros;
  for (qsizetype i = 0; i < parametros.size(); ++i) {
    const QVariant& v = parametros.at(i);
    if (v.typeId() != QMetaType::QString) continue;
    const QString rechazo = TextoConControl(i < campos.columnas.size() ? campos.columnas[i] : QString(), v.toString());
    if (rechazo.isEmpty()) continue;
    if (campos.tabla.isEmpty() && SoloLee(sql)) {
      valores[i] = QVariant(QMetaType(QMetaType::QString));
      continue;
    }
    qWarning().noquote() << "Carácter de control en el valor" << i + 1 << "de la sentencia:" << sql;
    throw ErrorBD{rechazo, kCodigoValorRechazado};
  }
  if (campos.tabla.isEmpty()) return valores;
  CargaLargos(estado, bd);
  const auto tabla = estado.largos.constFind(campos.tabla);
  if (tabla == estado.largos.constEnd()) return valores;
  const QHash<QString, int>& largos = tabla.value();
  for (qsizetype i = 0; i < parametros.size() && i < campos.columnas.size(); ++i) {
    const QVariant& v = parametros.at(i);
    if (v.typeId() != QMetaType::QString || campos.columnas[i].isEmpty()) continue;
    const int maximo = largos.value(campos.columnas[i], 0);
    if (maximo <= 0 || v.toString().size() <= maximo) continue;
    const qsizetype caracteres = CaracteresDe(v.toString());
    if (caracteres <= maximo) continue;
    // As the server does, blanks beyond the limit are no error.
    qsizetype fin = v.toString().size();
    while (fin > 0 && v.toString().at(fin - 1) == QChar(' ')) --fin;
    if (CaracteresDe(v.toString().left(fin)) <= maximo) continue;
    qWarning().noquote() << "Valor demasiado largo para" << campos.tabla + QLatin1Char('.') + campos.columnas[i]
                         << "en la sentencia:" << sql;
    throw ErrorBD{TextoDemasiadoLargo(campos.columnas[i], maximo, caracteres), kCodigoValorLargo};
  }
  return valores;
}

// On the embedded database an amount goes with the decimals its column declares,
// rounded as the server rounds it (half away from zero): the same capture is the
// same stored document on both engines. The server rounds by itself.
QVariantList ConEscalas(EstadoConexion& estado, QSqlDatabase& bd, const QString& sql, const QVariantList& parametros) {
  if (bd.driverName() != QLatin1String("QSQLITE")) return parametros;
  bool hayDecimal = false;
  for (const QVariant& v : parametros)
    if (v.userType() == qMetaTypeId<Decimal>()) { hayDecimal = true; break; }
  if (!hayDecimal) return parametros;
  auto hallados = estado.campos.constFind(sql);
  if (hallados == estado.campos.constEnd()) {
    if (estado.campos.size() >= 1024) estado.campos.clear();
    hallados = estado.campos.insert(sql, AnalizaCamposSentencia(sql));
  }
  const CamposSentencia& campos = hallados.value();
  if (campos.tabla.isEmpty()) return parametros;
  CargaLargos(estado, bd);
  const auto tabla = estado.escalas.constFind(campos.tabla);
  if (tabla == estado.escalas.constEnd()) return parametros;
  QVariantList r = parametros;
  for (qsizetype i = 0; i < r.size() && i < campos.columnas.size(); ++i) {
    if (r.at(i).userType() != qMetaTypeId<Decimal>() || campos.columnas[i].isEmpty()) continue;
    const auto escala = tabla->constFind(campos.columnas[i]);
    if (escala == tabla->constEnd()) continue;
    const Decimal v = r.at(i).value<Decimal>();
    const Decimal redondeado = v.Redondea(escala.value());
    if (redondeado != v) r[i] = QVariant::fromValue(redondeado);
  }
  return r;
}

}  // namespace

ErrorBD ErrorDelServidor(const QString& mensaje, const QString& codigo) {
  // Connection exceptions (class 08) and the server ending the session (57P0x);
  // libpq tells a connection that broke under it by these texts, with no code.
  static const char* const kPerdida[] = {"server closed the connection unexpectedly", "no connection to the server",
                                         "could not receive data from server", "could not send data to server",
                                         "terminating connection", "ssl syscall error", "connection to server was lost",
                                         "ssl connection has been closed unexpectedly"};
  bool perdida = codigo.startsWith(QLatin1String("08")) || codigo.startsWith(QLatin1String("57P0"));
  const QString minusculas = mensaje.toLower();
  for (const char* t : kPerdida) perdida = perdida || minusculas.contains(QLatin1String(t));
  if (perdida) return ErrorBD{QStringLiteral("Se perdió la conexión con el servidor de la base de datos."), kCodigoConexionPerdida};
  return ErrorBD{MensajeSinSentencia(mensaje, codigo), codigo};
}

void ObservaSentencias(Conexion& con, std::function<void(const QString&, const QVariantList&)> observador) {
  Estado(&con).observador = std::move(observador);
}

int SentenciasPreparadas(const Conexion& con) { return int(Estado(&con).sentencias.size()); }

// A statement that LecturaFilas runs on the engine's own handle is seen by the
// observers and its text values are checked as the connection's own; the text
// is the one the engine runs (when `traduce`).
QString SentenciaLecturaFilas(Conexion& con, const QString& sql, QVariantList& parametros, bool traduce) {
  if (con.observador_) con.observador_(sql);
  EstadoConexion& estado = Estado(&con);
  if (estado.observador) estado.observador(sql, parametros);
  parametros = RevisaValores(estado, con.Bd(), sql, parametros);
  return traduce ? con.Traduce(sql) : QString();
}

Registros ConsultaContinua(Conexion& con, const QString& sql, const QVariantList& parametros) {
  EstadoConexion& estado = Estado(&con);
  estado.continua = true;
  struct Fin {
    EstadoConexion& e;
    ~Fin() { e.continua = false; }
  } fin{estado};
  return con.Consulta(sql, parametros);
}

// ---------------------------------------------------------------- Registros


Registros::Registros(QSqlQuery consulta) : Registros(std::move(consulta), std::make_shared<LecturaRegistros>()) {}

Registros::Registros(QSqlQuery consulta, std::shared_ptr<void> prestamo)
    : consulta_(std::move(consulta)), prestamo_(std::move(prestamo)) {
  // The first row is read ahead to know whether there is any; Siguiente gives it first.
  vacio_ = !consulta_.isSelect() || !consulta_.next();
  adelantada_ = !vacio_;
  LecturaRegistros::Posiciones& p = *Lectura(prestamo_).posiciones;
  if (p.columnasFijas && p.campos) {
    campos_ = *p.campos;
    return;
  }
  campos_ = consulta_.record();
  campos_.clearValues();
  if (p.columnasFijas) p.campos = campos_;
  // Kinds are read for every run: SQLite types an expression column by its value.
  p.decimales.resize(campos_.count());
  for (int i = 0; i < campos_.count(); ++i) p.decimales[i] = campos_.field(i).metaType().id() == QMetaType::Double;
  // The positions found in an earlier run hold while the statement gives the
  // same columns (a table changed under a `SELECT *` gives others).
  bool iguales = p.nombres.size() == campos_.count();
  for (int i = 0; i < campos_.count() && iguales; ++i) iguales = p.nombres.at(i) == campos_.fieldName(i);
  if (iguales) return;
  p.nombres.clear();
  for (int i = 0; i < campos_.count(); ++i) p.nombres << campos_.fieldName(i);
  p.porNombre.clear();
}

Registros::Registros(std::shared_ptr<const FilasLeidas> filas)
    : leidas_(std::move(filas)), prestamo_(std::make_shared<LecturaRegistros>()) {
  campos_ = leidas_->campos;
  vacio_ = leidas_->filas.empty();
  LecturaRegistros::Posiciones& p = *Lectura(prestamo_).posiciones;
  for (int i = 0; i < campos_.count(); ++i) {
    p.nombres << campos_.fieldName(i);
    p.decimales << (campos_.field(i).metaType().id() == QMetaType::Double);
  }
}

bool Registros::Siguiente() {
  if (leidas_) {
    if (fila_ <= leidas_->filas.size()) ++fila_;
    return fila_ <= leidas_->filas.size();
  }
  if (adelantada_) {
    adelantada_ = false;
    return true;
  }
  if (consulta_.next()) return true;
  // Rows read as they come report a failure of the server at their end.
  if (prestamo_ && Lectura(prestamo_).continua && consulta_.lastError().isValid()) throw ErrorDe(consulta_, consulta_.lastQuery());
  return false;
}

int Registros::Indice(const QString& columna) const {
  if (!prestamo_) return -1;  // moved from
  LecturaRegistros::Posiciones& p = *Lectura(prestamo_).posiciones;
  const auto hallada = p.porNombre.constFind(columna);
  if (hallada != p.porNombre.constEnd()) return hallada.value();
  int r = -1;
  for (int i = 0; i < p.nombres.size() && r < 0; ++i)
    if (p.nombres.at(i).compare(columna, Qt::CaseInsensitive) == 0) r = i;
  p.porNombre.insert(columna, r);
  return r;
}

namespace {
// Decimal columns come from the server as their exact text; a plain value keeps
// the number type that both engines have always given (exact readers use
// DecimalDe). A NULL stays NULL: SQLite gives it as an empty text.
QVariant ComoNumero(const QVariant& v, const QSqlField& campo) {
  if (!v.isNull() && v.typeId() == QMetaType::QString && campo.metaType().id() == QMetaType::Double)
    return Decimal::De(v.toString()).ADouble();
  return v;
}

}  // namespace

// A value of the current row; nothing before the first Siguiente, as on a scrollable result.
QVariant Registros::Leido(int i) const {
  if (leidas_) return fila_ == 0 || fila_ > leidas_->filas.size() ? QVariant() : leidas_->filas[fila_ - 1].value(i);
  return adelantada_ ? QVariant() : consulta_.value(i);
}

// The column's kind comes from the positions, read once per statement: a
// QSqlField copied for every value costs more than the value.
QVariant Registros::ComoNumero(int i) const {
  QVariant v = Leido(i);
  if (!prestamo_ || v.isNull() || v.typeId() != QMetaType::QString) return v;
  const QList<bool>& decimales = Lectura(prestamo_).posiciones->decimales;
  if (i >= 0 && i < decimales.size() && decimales.at(i))
    return Decimal::De(v.toString()).ADouble();
  return v;
}

QVariant Registros::Valor(const QString& columna) const {
  const int i = Indice(columna);
  return i < 0 ? QVariant() : ComoNumero(i);
}
QVariant Registros::Valor(int indice) const { return ComoNumero(indice); }
QVariant Registros::Exacto(const QString& columna) const {
  const int i = Indice(columna);
  return i < 0 ? QVariant() : Leido(i);
}
QVariant Registros::Exacto(int indice) const { return Leido(indice); }
QString Registros::Texto(const QString& columna) const {
  const QVariant v = Valor(columna);
  return v.isNull() ? QString() : v.toString();
}
QString Registros::Texto(int indice) const {
  const QVariant v = Valor(indice);
  return v.isNull() ? QString() : v.toString();
}
qint64 Registros::Entero(const QString& columna) const {
  const QVariant v = Exacto(columna);
  // Exact decimals come as text ("5.000000"): rounded, as a double would be.
  if (v.typeId() == QMetaType::QString) return Decimal::De(v.toString()).Redondea(0).ParteEntera();
  return v.toLongLong();
}
Decimal Registros::DecimalDe(const QString& columna) const { return Decimal::DeVariant(Exacto(columna)); }
QDateTime Registros::FechaHora(const QString& columna) const { return FechaHora(Indice(columna)); }
QDateTime Registros::FechaHora(int indice) const {
  if (indice < 0) return {};
  const QVariant v = ComoNumero(indice);
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
  QString t = v.toString().trimmed();
  t.replace(QChar(' '), QChar('T'));
  QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!d.isValid()) d = QDateTime::fromString(t, Qt::ISODate);
  if (!d.isValid()) d = QDate::fromString(t.left(10), Qt::ISODate).startOfDay();
  return d;
}
bool Registros::EsNulo(const QString& columna) const { return Valor(columna).isNull(); }
int Registros::Columnas() const { return campos_.count(); }
QString Registros::NombreColumna(int indice) const { return campos_.fieldName(indice); }
const QStringList& Registros::NombresColumnas() const {
  static const QStringList kNinguna;
  return prestamo_ ? Lectura(prestamo_).posiciones->nombres : kNinguna;
}

// ---------------------------------------------------------------- Conexion

Conexion::~Conexion() {
  for (const QString& nombre : presencias_.keys()) {
    try {
      QuitaPresencia(nombre);
    } catch (const ErrorBD&) {
    }
  }
  RecogeLecturasAnticipadas();
  OlvidaEstado(this);
  if (bd_.isValid()) {
    if (nivel_ > 0) bd_.rollback();
    bd_.close();
  }
  bd_ = QSqlDatabase();
  if (!nombreConexion_.isEmpty()) QSqlDatabase::removeDatabase(nombreConexion_);
}

std::unique_ptr<Conexion> Conexion::Abre(const ParametrosConexion& p, QString* error) {
  std::unique_ptr<Conexion> c(new Conexion());
  c->parametros_ = p;
  const bool pg = p.motor == ParametrosConexion::Motor::PostgreSQL;
  c->dialecto_ = Dialecto::Crea(pg);
  c->nombreConexion_ = QStringLiteral("tramelox_%1").arg(gContador.fetchAndAddRelaxed(1));
  c->bd_ = QSqlDatabase::addDatabase(c->dialecto_->Driver(), c->nombreConexion_);
  if (pg) {
    c->bd_.setHostName(p.servidor);
    c->bd_.setPort(p.puerto);
    c->bd_.setUserName(p.usuario);
    c->bd_.setPassword(p.password);
    c->bd_.setDatabaseName(p.baseDatos);
    c->bd_.setConnectOptions(OpcionesPostgreSQL(p.servidor));
  } else {
    c->bd_.setDatabaseName(p.archivo);
    // The wait for another connection's lock holds from the open on.
    c->bd_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaOcupadaMs));
  }
  if (!c->bd_.open()) {
    if (error) *error = pg ? ErrorConexionPostgreSQL(p.servidor, c->bd_.lastError().text()) : c->bd_.lastError().text();
    return nullptr;
  }
  if (!c->dialecto_->Prepara(c->bd_, false, error)) return nullptr;
  if (!c->dialecto_->ExisteTabla(c->bd_, kTablaTipos)) {
    DefTabla tipos{kTablaTipos,
                   {{"TABLA", "varchar(128)", false}, {"COLUMNA", "varchar(128)", false}, {"TIPO", "varchar(50)", false}},
                   {"TABLA", "COLUMNA"}};
    QSqlQuery q(c->bd_);
    if (!q.exec(c->dialecto_->CreaTabla(tipos)) && !c->dialecto_->ExisteTabla(c->bd_, kTablaTipos)) {
      if (error) *error = q.lastError().text();
      return nullptr;
    }
  }
  return c;
}

QString Conexion::Traduce(const QString& sql) const {
  // Rewrites identifiers with letters outside ASCII to their one spelling; string
  // literals, quoted identifiers and comments are left as they are.
  QString r;
  r.reserve(sql.size() + 16);
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n) {
    const QChar c = sql[i];
    if (c == QChar('\'') || c == QChar('"')) {
      const qsizetype inicio = i++;
      while (i < n) {
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      r += sql.mid(inicio, i - inicio);
    } else if (c == QChar('-') && i + 1 < n && sql[i + 1] == QChar('-')) {
      const qsizetype fin = sql.indexOf(QChar('\n'), i);
      const qsizetype hasta = fin < 0 ? n : fin;
      r += sql.mid(i, hasta - i);
      i = hasta;
    } else if (c.isLetter() || c == QChar('_')) {
      const qsizetype inicio = i;
      bool ascii = true;
      while (i < n && EsLetraIdentificador(sql[i])) {
        if (sql[i].unicode() > 127) ascii = false;
        ++i;
      }
      const QString palabra = sql.mid(inicio, i - inicio);
      r += ascii ? palabra : Dialecto::Identificador(palabra);
    } else {
      r += c;
      ++i;
    }
  }
  return r;
}

QSqlQuery Conexion::Prepara(const QString& sql, const QVariantList& parametros) {
  if (observador_) observador_(sql);
  EstadoConexion& estado = Estado(this);
  if (estado.observador) estado.observador(sql, parametros);
  QSqlQuery q = NuevaSentencia(Bd());
  if (estado.continua) q.setForwardOnly(true);
  // Without parameters the text runs as it is (the server does not prepare DDL).
  if (parametros.isEmpty()) {
    if (CambiaEsquema(sql)) {
      estado.sentencias.clear();
      estado.consultas.clear();
      estado.identidades.reset();
    }
    if (!q.exec(Traduce(sql))) throw ErrorDe(q, sql);
    return q;
  }
  const QVariantList valores = RevisaValores(estado, Bd(), sql, parametros);
  if (!q.prepare(Traduce(sql))) throw ErrorDe(q, sql);
  Vincula(q, ConEscalas(estado, Bd(), sql, valores));
  if (!q.exec()) throw ErrorDe(q, sql, parametros);
  return q;
}

// A statement whose rows are read at once is prepared once per connection and run
// again with new values; it is reset right after, so that it holds nothing open.
template <typename Lee>
static auto Conexion_Reusa(Conexion& con, QSqlDatabase& bd, const QString& sql, const QVariantList& parametros,
                    const std::function<QString(const QString&)>& traduce, const Conexion::Observador& observador,
                    Lee&& lee) {
  if (observador) observador(sql);
  EstadoConexion& estado = Estado(&con);
  if (estado.observador) estado.observador(sql, parametros);
  const QVariantList valores = RevisaValores(estado, bd, sql, parametros);
  auto hallada = estado.sentencias.find(sql);
  if (hallada == estado.sentencias.end()) {
    QSqlQuery q = NuevaSentencia(bd);
    if (!q.prepare(traduce(sql))) throw ErrorDe(q, sql);
    if (estado.sentencias.size() >= kMaxSentencias) estado.sentencias.clear();
    hallada = estado.sentencias.insert(sql, q);
  }
  QSqlQuery& q = hallada.value();
  Vincula(q, ConEscalas(estado, bd, sql, valores));
  if (!q.exec()) {
    const ErrorBD e = ErrorDe(q, sql, parametros);
    estado.sentencias.erase(hallada);
    throw e;
  }
  auto r = lee(q);
  TerminaCorrida(q);
  SueltaValoresGrandes(q, parametros);
  return r;
}

// A query with parameters is prepared once per connection and run again while no
// rows of its last run are alive; its rows are released (the statement reset, so
// that it holds no lock) when the last copy of them goes.
Registros Conexion::Consulta(const QString& sql, const QVariantList& parametros) {
  EstadoConexion& estado = Estado(this);
  auto nuevaLectura = [&] {
    auto l = std::make_shared<LecturaRegistros>();
    l->continua = estado.continua;
    l->anticipadas = anticipadas_;
    if (l->continua) {
      l->continuasVivas = continuasVivas_;
      ++*continuasVivas_;
    }
    return l;
  };
  if (parametros.isEmpty()) return Registros(Prepara(sql, parametros), nuevaLectura());
  // A statement read as it comes is kept apart from the same text read whole.
  const QString clave = estado.continua ? QStringLiteral("\x1f") + sql : sql;
  auto hallada = estado.consultas.find(clave);
  if (hallada != estado.consultas.end() && *hallada->ocupada) return Registros(Prepara(sql, parametros), nuevaLectura());
  if (observador_) observador_(sql);
  if (estado.observador) estado.observador(sql, parametros);
  const QVariantList valores = RevisaValores(estado, Bd(), sql, parametros);
  if (hallada == estado.consultas.end()) {
    QSqlQuery q = NuevaSentencia(Bd());
    if (estado.continua) q.setForwardOnly(true);
    if (!q.prepare(Traduce(sql))) throw ErrorDe(q, sql);
    if (estado.consultas.size() >= kMaxSentencias) estado.consultas.clear();
    hallada = estado.consultas.insert(clave, ConsultaGuardada(std::move(q)));
    hallada->posiciones->columnasFijas = EsPostgreSQL();
  }
  QSqlQuery q = Comparte(hallada->consulta);
  Vincula(q, valores);
  if (!q.exec()) {
    const ErrorBD e = ErrorDe(q, sql, parametros);
    estado.consultas.erase(hallada);
    throw e;
  }
  std::shared_ptr<bool> ocupada = hallada->ocupada;
  *ocupada = true;
  auto lectura = nuevaLectura();
  lectura->posiciones = hallada->posiciones;
  lectura->devuelve = std::shared_ptr<void>(nullptr, [q = Comparte(q), ocupada](void*) mutable {
    TerminaCorrida(q);
    *ocupada = false;
  });
  return Registros(std::move(q), std::move(lectura));
}

int Conexion::Ejecuta(const QString& sql, const QVariantList& parametros) {
  if (parametros.isEmpty()) return Prepara(sql, parametros).numRowsAffected();
  return Conexion_Reusa(*this, Bd(), sql, parametros, [this](const QString& t) { return Traduce(t); },
                        observador_, [](QSqlQuery& q) { return q.numRowsAffected(); });
}

int Conexion::EjecutaVaciando(const QString& tabla, const QString& sql, const QVariantList& parametros) {
  const QString junta = dialecto_->VaciaCon(tabla, sql);
  if (junta.isEmpty()) {
    const int filas = Ejecuta(sql, parametros);  // its values are checked before anything changes
    Ejecuta(QStringLiteral("DELETE FROM %1").arg(tabla));
    return filas;
  }
  LecturaFilas r(*this, junta + QStringLiteral(" RETURNING 1"), parametros);
  int filas = 0;
  while (r.Siguiente()) ++filas;
  return filas;
}

QVariant Conexion::Escalar(const QString& sql, const QVariantList& parametros) {
  auto primera = [](QSqlQuery& q) { return q.next() ? ComoNumero(q.value(0), q.record().field(0)) : QVariant(); };
  if (parametros.isEmpty()) {
    QSqlQuery q = Prepara(sql, parametros);
    return primera(q);
  }
  return Conexion_Reusa(*this, Bd(), sql, parametros, [this](const QString& t) { return Traduce(t); }, observador_,
                        primera);
}

Decimal Conexion::EscalarDecimal(const QString& sql, const QVariantList& parametros) {
  auto primera = [](QSqlQuery& q) { return q.next() ? Decimal::DeVariant(q.value(0)) : Decimal(); };
  if (parametros.isEmpty()) {
    QSqlQuery q = Prepara(sql, parametros);
    return primera(q);
  }
  return Conexion_Reusa(*this, Bd(), sql, parametros, [this](const QString& t) { return Traduce(t); }, observador_,
                        primera);
}

qint64 Conexion::Inserta(const QString& tabla, const QStringList& columnas, const QVariantList& valores) {
  QStringList marcas;
  for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
  const QString insercion =
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(", "), marcas.join(", "));
  // The identity column, when the table declares one in the type register (read
  // once per table and connection), comes back from the insert itself: one
  // statement per row.
  EstadoConexion& estado = Estado(this);
  if (!estado.identidades) estado.identidades.emplace();
  const QString clave = tabla.toUpper();
  auto hallada = estado.identidades->constFind(clave);
  if (hallada == estado.identidades->constEnd()) {
    const QVariant columna = Escalar(
        QStringLiteral("SELECT COLUMNA FROM TRAMELOX_TIPOS WHERE TABLA = ? AND TIPO = 'identity'"), {clave});
    hallada = estado.identidades->insert(clave, columna.isValid() ? columna.toString() : QString());
  }
  const QString identidad = hallada.value();
  if (identidad.isEmpty()) {
    Ejecuta(insercion, valores);
    return 0;
  }
  return Escalar(insercion + QStringLiteral(" RETURNING ") + Dialecto::Identificador(identidad), valores).toLongLong();
}

bool Conexion::ExisteTabla(const QString& tabla) {
  if (observador_) observador_(QStringLiteral("EXISTE ") + tabla);
  // A table found outside a transaction stays known to the connection (tables
  // are dropped only through BorraTabla): printing asks for the same optional
  // tables on every document.
  if (nivel_ > 0) return dialecto_->ExisteTabla(Bd(), tabla);
  EstadoConexion& estado = Estado(this);
  const QString clave = tabla.toUpper();
  if (estado.tablas.contains(clave)) return true;
  const bool existe = dialecto_->ExisteTabla(Bd(), tabla);
  if (existe) estado.tablas.insert(clave);
  return existe;
}

QStringList Conexion::ColumnasDe(const QString& tabla) {
  if (observador_) observador_(QStringLiteral("COLUMNAS ") + tabla);
  QStringList r;
  for (const auto& c : dialecto_->Columnas(Bd(), tabla)) r << c.first;
  return r;
}

bool Conexion::LargosTexto(const QString& tabla, const QStringList& columnas, std::vector<int>* largos) {
  EstadoConexion& estado = Estado(this);
  CargaLargos(estado, Bd());
  largos->assign(size_t(columnas.size()), 0);
  const auto hallada = estado.largos.constFind(tabla.toUpper());
  if (hallada == estado.largos.constEnd() || hallada->isEmpty()) return false;
  for (qsizetype i = 0; i < columnas.size(); ++i) (*largos)[size_t(i)] = hallada->value(columnas[i].toUpper(), 0);
  return true;
}

InfoColumna Conexion::Columna(const QString& tabla, const QString& columna) {
  if (observador_) observador_(QStringLiteral("COLUMNAS ") + tabla);
  return Describe(tabla, columna, dialecto_->Columnas(Bd(), tabla));
}

std::vector<InfoColumna> Conexion::Columnas(const QString& tabla, const QStringList& columnas) {
  if (observador_) observador_(QStringLiteral("COLUMNAS ") + tabla);
  const QList<QPair<QString, QString>> nativas = dialecto_->Columnas(Bd(), tabla);
  // The register's types of the table's columns, in one look.
  QHash<QString, QString> registrados;
  if (!nativas.isEmpty()) {
    Registros tipos = Consulta(QStringLiteral("SELECT COLUMNA, TIPO FROM TRAMELOX_TIPOS WHERE TABLA = ?"), {tabla.toUpper()});
    while (tipos.Siguiente()) registrados.insert(tipos.Valor(0).toString().toUpper(), tipos.Valor(1).toString());
  }
  std::vector<InfoColumna> r;
  r.reserve(size_t(columnas.size()));
  for (const QString& c : columnas) r.push_back(Describe(tabla, c, nativas, &registrados));
  return r;
}

InfoColumna Conexion::Describe(const QString& tabla, const QString& columna,
                               const QList<QPair<QString, QString>>& nativas,
                               const QHash<QString, QString>* registrados) {
  InfoColumna info;
  QString nativo;
  for (const auto& c : nativas) {
    if (c.first.compare(columna, Qt::CaseInsensitive) == 0) {
      info.existe = true;
      nativo = c.second;
      break;
    }
  }
  if (!info.existe) return info;
  TipoSql t;
  const QVariant registrado =
      !registrados ? Escalar(QStringLiteral("SELECT TIPO FROM TRAMELOX_TIPOS WHERE TABLA = ? AND COLUMNA = ?"),
                             {tabla.toUpper(), columna.toUpper()})
      : registrados->contains(columna.toUpper()) ? QVariant(registrados->value(columna.toUpper()))
                                                 : QVariant();
  if (registrado.isValid() && registrado.toString() != QLatin1String("identity")) t = TipoSql::Analiza(registrado.toString());
  else if (registrado.isValid()) t = TipoSql::Analiza("int");
  else t = dialecto_->TipoDesdeNativo(nativo);
  info.tipo = t.nombre;
  info.longitud = t.LongitudAlmacenada();
  info.precision = t.precision;
  info.escala = t.escala;
  return info;
}

void Conexion::RegistraTipo(const QString& tabla, const DefColumna& columna) {
  EstadoConexion& estado = Estado(this);
  CargaLargos(estado, Bd());  // before the change below, which the register then holds too
  estado.identidades.reset();
  AnotaTipo(estado, tabla, columna.nombre, columna.identidad ? 0 : LargoDeclarado(columna.tipo),
            columna.identidad ? -1 : EscalaDeclarada(columna.tipo));
  const QString tipo = columna.identidad ? QStringLiteral("identity") : TipoSql::Analiza(columna.tipo).Texto();
  Ejecuta(QStringLiteral("DELETE FROM TRAMELOX_TIPOS WHERE TABLA = ? AND COLUMNA = ?"),
          {tabla.toUpper(), columna.nombre.toUpper()});
  Ejecuta(QStringLiteral("INSERT INTO TRAMELOX_TIPOS (TABLA, COLUMNA, TIPO) VALUES (?, ?, ?)"),
          {tabla.toUpper(), columna.nombre.toUpper(), tipo});
}

namespace {
template <typename F>
bool Intenta(QString* error, F&& f) {
  try {
    f();
    return true;
  } catch (const ErrorBD& e) {
    if (error) *error = e.texto;
    return false;
  }
}
}  // namespace

bool Conexion::CreaTabla(const DefTabla& tabla, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Transaccion t(*this);
    Ejecuta(dialecto_->CreaTabla(tabla));
    for (const auto& c : tabla.columnas) RegistraTipo(tabla.nombre, c);
    t.Confirma();
  });
}

bool Conexion::AgregaColumna(const QString& tabla, const DefColumna& columna, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Transaccion t(*this);
    Ejecuta(dialecto_->AgregaColumna(tabla, columna));
    RegistraTipo(tabla, columna);
    t.Confirma();
  });
}

bool Conexion::CambiaTipoColumna(const QString& tabla, const QString& columna, const QString& tipo, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Transaccion t(*this);
    const QString sql = dialecto_->CambiaTipo(tabla, columna, TipoSql::Analiza(tipo));
    if (!sql.isEmpty()) Ejecuta(sql);
    RegistraTipo(tabla, DefColumna{columna, tipo});
    t.Confirma();
  });
}

bool Conexion::BorraColumna(const QString& tabla, const QString& columna, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Transaccion t(*this);
    Ejecuta(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Dialecto::Identificador(tabla), Dialecto::Identificador(columna)));
    Ejecuta(QStringLiteral("DELETE FROM TRAMELOX_TIPOS WHERE TABLA = ? AND COLUMNA = ?"), {tabla.toUpper(), columna.toUpper()});
    t.Confirma();
    AnotaTipo(Estado(this), tabla, columna, 0, -1);
  });
}

bool Conexion::BorraTabla(const QString& tabla, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Estado(this).tablas.remove(tabla.toUpper());
    Transaccion t(*this);
    Ejecuta(QStringLiteral("DROP TABLE %1").arg(Dialecto::Identificador(tabla)));
    Ejecuta(QStringLiteral("DELETE FROM TRAMELOX_TIPOS WHERE TABLA = ?"), {tabla.toUpper()});
    t.Confirma();
    Estado(this).largos.remove(tabla.toUpper());
    Estado(this).escalas.remove(tabla.toUpper());
  });
}

bool Conexion::TieneClaveUnica(const QString& tabla, const QStringList& columnas) {
  QStringList buscadas;
  for (const auto& c : columnas) buscadas << Dialecto::Identificador(c).remove(QChar('"')).toLower();
  buscadas.sort();
  for (const QStringList& u : dialecto_->ClavesUnicas(Bd(), tabla))
    if (u == buscadas) return true;
  return false;
}

bool Conexion::CreaClaveUnica(const QString& tabla, const QStringList& columnas, QString* error) {
  return Intenta(error, [&] {
    ++ddl_;
    Ejecuta(dialecto_->CreaIndiceUnico(tabla, columnas));
  });
}

bool Conexion::EsNombreBaseDatos(const QString& nombre) {
  static const QRegularExpression patron(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  return patron.match(nombre).hasMatch();
}

namespace {
void ExigeServidor(const QString& sql, const QString& nombre) {
  if (sql.isEmpty()) throw ErrorBD{QStringLiteral("Esta base de datos no está en un servidor")};
  if (!Conexion::EsNombreBaseDatos(nombre))
    throw ErrorBD{QStringLiteral("Nombre de base de datos no válido: %1").arg(nombre)};
}
}  // namespace

bool Conexion::ExisteBaseDatos(const QString& nombre) {
  ExigeServidor(dialecto_->ConsultaExisteBaseDatos(), nombre);
  return Escalar(dialecto_->ConsultaExisteBaseDatos(), {nombre}).isValid();
}

void Conexion::CreaBaseDatos(const QString& nombre) {
  ExigeServidor(dialecto_->CreaBaseDatos(nombre), nombre);
  ++ddl_;
  Ejecuta(dialecto_->CreaBaseDatos(nombre));
}

void Conexion::BorraBaseDatos(const QString& nombre) {
  ExigeServidor(dialecto_->BorraBaseDatos(nombre), nombre);
  ++ddl_;
  Ejecuta(dialecto_->BorraBaseDatos(nombre));
}

QStringList Conexion::BasesDatos() {
  const QString sql = dialecto_->ConsultaBasesDatos();
  if (sql.isEmpty()) throw ErrorBD{QStringLiteral("Esta base de datos no está en un servidor")};
  QStringList nombres;
  Registros r = Consulta(sql);
  while (r.Siguiente()) nombres << r.Texto(QStringLiteral("datname"));
  return nombres;
}

void Conexion::Inicia() {
  if (nivel_ == 0) {
    CargaLargos(Estado(this), Bd());
    if (EsPostgreSQL()) {
      if (!Bd().transaction()) throw ErrorDeTransaccion(Bd());
    } else {
      // The write lock now, or after the wait an error here: a deferred
      // transaction that has read is refused at its first write, without any
      // wait, when another connection wrote since its read began.
      QSqlQuery q(Bd());
      if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) throw ErrorDe(q, QStringLiteral("BEGIN IMMEDIATE"));
    }
    revertida_ = false;
  }
  ++nivel_;
}

bool Conexion::Responde() {
  if (!Bd().isOpen()) return false;
  QSqlQuery q(Bd());
  return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

void Conexion::BloqueaNombre(const QString& nombre) {
  if (!EnTransaccion()) throw ErrorBD{QStringLiteral("El bloqueo de %1 requiere una transacción").arg(nombre)};
  if (!EsPostgreSQL()) return;
  // The lock's key is the same number on every workstation: the first eight
  // bytes of the name's SHA-256.
  const QByteArray resumen = QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha256);
  qint64 clave = 0;
  for (int i = 0; i < 8; ++i) clave = (clave << 8) | quint8(resumen.at(i));
  Escalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(?)) AS BLOQUEO"), {clave});
}

namespace {
// The two keys of a presence's advisory lock: a class of this program's own and
// 31 bits of the name's SHA-256, the same on every workstation. The lock of a
// folio's name (BloqueaNombre) takes the one-key form, another space of keys.
constexpr qint64 kClasePresencia = 0x54524D58;  // "TRMX"
qint64 ClavePresencia(const QString& nombre) {
  const QByteArray resumen = QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha256);
  qint64 clave = 0;
  for (int i = 0; i < 4; ++i) clave = (clave << 8) | quint8(resumen.at(i));
  return clave & 0x7FFFFFFF;
}
}  // namespace

QString Conexion::RutaPresencia(const QString& nombre) const {
  // The file is named by the name's digest alone, so that no stored value
  // reaches a path; it lives in a folder beside the database file.
  const QString archivo = parametros_.archivo;
  const QString base = archivo.isEmpty() || archivo.startsWith(QLatin1Char(':'))
                           ? QDir::tempPath() + QStringLiteral("/tramelox-memoria-%1").arg(qint64(getpid()))
                           : QFileInfo(archivo).absoluteFilePath();
  return base + QStringLiteral(".presencias/") +
         QString::fromLatin1(QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Sha256).toHex().left(40));
}

void Conexion::MarcaPresencia(const QString& nombre) {
  if (presencias_.contains(nombre)) return;
  if (EsPostgreSQL()) {
    Escalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_lock(CAST(? AS INTEGER), CAST(? AS INTEGER))) AS PRESENCIA"),
            {kClasePresencia, ClavePresencia(nombre)});
    presencias_.insert(nombre, -1);
    return;
  }
  const QString ruta = RutaPresencia(nombre);
  QDir().mkpath(QFileInfo(ruta).absolutePath());
  const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw ErrorBD{QStringLiteral("No se pudo crear la marca de presencia ") + ruta, {}};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw ErrorBD{QStringLiteral("Otra conexión tiene ya la marca de presencia ") + nombre, {}};
  }
  presencias_.insert(nombre, fd);
}

void Conexion::QuitaPresencia(const QString& nombre) {
  const auto p = presencias_.constFind(nombre);
  if (p == presencias_.constEnd()) return;
  const int fd = p.value();
  presencias_.remove(nombre);
  if (fd < 0) {
    if (bd_.isOpen())
      Escalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_unlock(CAST(? AS INTEGER), CAST(? AS INTEGER))) AS PRESENCIA"),
              {kClasePresencia, ClavePresencia(nombre)});
    return;
  }
  // Removed while still locked: a connection that opens it meanwhile finds the
  // lock free only once the mark is gone.
  QFile::remove(RutaPresencia(nombre));
  ::close(fd);
}

bool Conexion::PresenciaViva(const QString& nombre) {
  if (presencias_.contains(nombre)) return true;
  if (EsPostgreSQL())
    return Escalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted "
                                  "AND classid = CAST(? AS INTEGER) AND objid = CAST(? AS INTEGER) AND objsubid = 2 "
                                  "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())"),
                   {kClasePresencia, ClavePresencia(nombre)})
               .toLongLong() > 0;
  const int fd = ::open(QFile::encodeName(RutaPresencia(nombre)).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool viva = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return viva;
}

bool Conexion::EsOcupada(const ErrorBD& e) const {
  // PostgreSQL: serialization_failure, deadlock_detected, lock_not_available.
  static const QStringList kCodigos = {QStringLiteral("40001"), QStringLiteral("40P01"), QStringLiteral("55P03")};
  if (EsPostgreSQL()) return kCodigos.contains(e.codigo);
  // SQLite: SQLITE_BUSY with any of its extended codes.
  bool numero = false;
  const int codigo = e.codigo.toInt(&numero);
  return numero && (codigo & 0xFF) == SQLITE_BUSY;
}

void Conexion::EnTransaccionReintentada(const std::function<void()>& trabajo, int intentos) {
  for (int intento = 1;; ++intento) {
    const bool exterior = EnTransaccion();
    try {
      Transaccion t(*this);
      trabajo();
      t.Confirma();
      return;
    } catch (const ErrorBD& e) {
      if (exterior || intento >= intentos || !EsOcupada(e)) throw;
      qWarning().noquote() << "Base de datos ocupada por otra conexión; se intenta de nuevo (" << intento << "):"
                           << e.texto;
    }
  }
}

namespace {
std::atomic<bool> gSinConfirmar{false};
}  // namespace

void Conexion::SinConfirmar(bool sinConfirmar) { gSinConfirmar = sinConfirmar; }

void Conexion::Confirma() {
  if (nivel_ <= 0) return;
  if (--nivel_ == 0) {
    if (gSinConfirmar) {
      Bd().rollback();
      throw ErrorBD{QStringLiteral("El programa se está cerrando: no se guardó lo que estaba a medio escribir.")};
    }
    if (revertida_) {
      Bd().rollback();
      throw ErrorBD{QStringLiteral("La transacción fue revertida por un paso anterior")};
    }
    if (!Bd().commit()) {
      const ErrorBD e = ErrorDeTransaccion(Bd());
      Bd().rollback();
      throw e;
    }
  }
}

void Conexion::Revierte() {
  if (nivel_ <= 0) return;
  if (--nivel_ == 0) Bd().rollback();
  else revertida_ = true;  // an inner scope failed: the outermost must not commit
}

QString Conexion::Pliega(const QString& expresion) const { return dialecto_->Pliega(expresion); }

QString Conexion::EscapaLike(const QString& valor) {
  QString r;
  for (QChar c : valor) {
    if (c == QChar('\\') || c == QChar('%') || c == QChar('_')) r += QChar('\\');
    r += c;
  }
  return r;
}

QDateTime Conexion::Ahora() const {
  // Second precision, as the audit columns have always been read back.
  QDateTime d = QDateTime::currentDateTime().toTimeZone(zona_);
  d = QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
  return d;
}
