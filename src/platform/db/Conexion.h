#pragma once
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Esquema.h"
#include "platform/numeros/Decimal.h"

class Dialecto;

// Rows read already: each value as the connection's driver gives it
// (Registros::Exacto), the columns' names and kinds as its record gives them.
struct FilasLeidas {
  QSqlRecord campos;
  std::vector<QVariantList> filas;
};

// Rows of a query. Columns are found by name without regard to case (accents and
// non-ASCII letters included); the first of two equal names wins.
class Registros {
public:
  explicit Registros(QSqlQuery consulta);
  // Rows of a statement kept by the connection: `prestamo` gives it back when
  // the last copy of these rows goes.
  Registros(QSqlQuery consulta, std::shared_ptr<void> prestamo);
  // Rows read already, given as a query's rows are.
  explicit Registros(std::shared_ptr<const FilasLeidas> filas);
  bool Siguiente();                       // moves to the next row; false at the end
  bool Vacio() const { return vacio_; }   // the query returned no row at all
  // A decimal column's value as a double, as both engines have always given it.
  QVariant Valor(const QString& columna) const;
  QVariant Valor(int indice) const;
  // The value as the engine gives it: a decimal column's exact text on the server.
  QVariant Exacto(const QString& columna) const;
  QVariant Exacto(int indice) const;
  QString Texto(const QString& columna) const;     // NULL as ""
  QString Texto(int indice) const;
  qint64 Entero(const QString& columna) const;     // NULL as 0
  Decimal DecimalDe(const QString& columna) const; // exact; NULL as 0
  QDateTime FechaHora(const QString& columna) const;  // NULL as an invalid date
  QDateTime FechaHora(int indice) const;
  bool EsNulo(const QString& columna) const;
  int Columnas() const;
  QString NombreColumna(int indice) const;
  // Every column's name, by position, as NombreColumna gives it.
  const QStringList& NombresColumnas() const;

private:
  int Indice(const QString& columna) const;
  QVariant ComoNumero(int indice) const;
  QVariant Leido(int indice) const;  // the current row's value; nothing before the first row
  QSqlQuery consulta_;
  std::shared_ptr<const FilasLeidas> leidas_;
  size_t fila_ = 0;  // of leidas_, from 1 once moved to
  // Names and types of the columns, read once: asking the query for its record
  // copies every value of the current row.
  QSqlRecord campos_;
  bool vacio_ = true;
  bool adelantada_ = false;  // on the first row, read ahead: the next Siguiente stays there
  std::shared_ptr<void> prestamo_;
};

struct ErrorBD {
  QString texto;
  QString codigo;  // native error code of the server, when known
};

// The SQLSTATE of a connection to the database server that was lost (the server
// stopped, restarted or ended the session): the statement did not run, and a
// transaction it was part of is undone.
inline const QString kCodigoConexionPerdida = QStringLiteral("08006");
// A server's error as the user reads it (MensajeSinSentencia), and a lost
// connection, which the client library reports in English, in Spanish.
ErrorBD ErrorDelServidor(const QString& mensaje, const QString& codigo);
inline bool ConexionPerdida(const ErrorBD& e) { return e.codigo == kCodigoConexionPerdida; }
// The SQLSTATEs of a text value the connection refuses before it reaches the
// server, naming its column: a character that cannot be stored, a text longer
// than its column.
inline const QString kCodigoValorRechazado = QStringLiteral("22021");
inline const QString kCodigoValorLargo = QStringLiteral("22001");

struct ParametrosConexion {
  enum class Motor { SQLite, PostgreSQL };
  Motor motor = Motor::SQLite;
  QString archivo;      // SQLite: database file
  QString servidor;     // PostgreSQL: host
  int puerto = 5432;
  QString usuario;
  QString password;
  QString baseDatos;    // PostgreSQL database name
};

// The session's one connection. Statements use positional '?' parameters only;
// values from users or files are never pasted into SQL text. SQL is written in the
// portable subset both dialects accept (COALESCE, LIMIT, ||, CASE ...); the
// dialect-specific parts (DDL, catalog probes, folding for comparisons) live in
// the dialect classes.
class Conexion {
public:
  ~Conexion();
  static std::unique_ptr<Conexion> Abre(const ParametrosConexion& p, QString* error = nullptr);

  ParametrosConexion::Motor Motor() const { return parametros_.motor; }
  bool EsPostgreSQL() const { return Motor() == ParametrosConexion::Motor::PostgreSQL; }
  const ParametrosConexion& Parametros() const { return parametros_; }
  // The driver's connection; reads sent ahead on it (LoteLecturas) are taken in
  // first, since anything else run on it would meet their results.
  QSqlDatabase& Bd() {
    RecogeLecturasAnticipadas();
    return bd_;
  }

  // Runs a statement. Throws ErrorBD on failure.
  Registros Consulta(const QString& sql, const QVariantList& parametros = {});
  int Ejecuta(const QString& sql, const QVariantList& parametros = {});  // rows affected
  // Empties `tabla` and runs `sql` (an UPDATE or INSERT with parameters of
  // another table): on PostgreSQL in one statement, unprepared (its text
  // differs for each table), so both cost one round trip. The rows `sql` changed.
  int EjecutaVaciando(const QString& tabla, const QString& sql, const QVariantList& parametros);
  // First column of the first row, or an invalid QVariant when there is no row
  // (a decimal as a double, as Registros::Valor).
  QVariant Escalar(const QString& sql, const QVariantList& parametros = {});
  Decimal EscalarDecimal(const QString& sql, const QVariantList& parametros = {});  // exact; none as 0
  // Inserts one row naming its columns; returns the new identity value when the
  // table has one (else 0).
  qint64 Inserta(const QString& tabla, const QStringList& columnas, const QVariantList& valores);

  // Catalog probes, answered in SQL Server terms.
  bool ExisteTabla(const QString& tabla);
  InfoColumna Columna(const QString& tabla, const QString& columna);
  // Columna of each of `columnas`, in their order, from one look at the
  // table's columns (a catalog query costs the server more than the lookups).
  std::vector<InfoColumna> Columnas(const QString& tabla, const QStringList& columnas);
  QStringList ColumnasDe(const QString& tabla);  // in table order
  // The declared text length of each of `columnas` (0: no such limit), as the
  // connection's own length check holds them: the register read once per
  // connection, no query per table. False (and zeros) when the register holds
  // no text column of the table.
  bool LargosTexto(const QString& tabla, const QStringList& columnas, std::vector<int>* largos);

  // DDL from a declaration; each returns false and sets *error on failure.
  bool CreaTabla(const DefTabla& tabla, QString* error = nullptr);
  bool AgregaColumna(const QString& tabla, const DefColumna& columna, QString* error = nullptr);
  // Changes a column's declared type (widening, varchar to text, money to decimal).
  bool CambiaTipoColumna(const QString& tabla, const QString& columna, const QString& tipo,
                         QString* error = nullptr);
  bool BorraColumna(const QString& tabla, const QString& columna, QString* error = nullptr);
  bool BorraTabla(const QString& tabla, QString* error = nullptr);
  // Unique keys: whether the table has one on exactly these columns (in any
  // order), and adding one as a unique index.
  bool TieneClaveUnica(const QString& tabla, const QStringList& columnas);
  bool CreaClaveUnica(const QString& tabla, const QStringList& columnas, QString* error = nullptr);
  // Schema statements run through this connection (creations, additions, type
  // changes, drops), so that callers can tell whether an upkeep changed anything.
  int ContadorDDL() const { return ddl_; }

  // Sees every statement before it runs, the catalog probes as "EXISTE <tabla>"
  // and "COLUMNAS <tabla>"; an ErrorBD thrown by it fails that statement. Tests
  // log statements and make one fail through it.
  using Observador = std::function<void(const QString& sentencia)>;
  void FijaObservador(Observador observador) { observador_ = std::move(observador); }

  // Databases of the server this connection reaches (PostgreSQL): whether one
  // exists, creating and dropping one. The name must be a plain identifier
  // (letters, digits, underscore); it is kept in its letter case. Throw ErrorBD.
  bool ExisteBaseDatos(const QString& nombre);
  void CreaBaseDatos(const QString& nombre);
  void BorraBaseDatos(const QString& nombre);
  QStringList BasesDatos();  // the server's user databases, by name
  static bool EsNombreBaseDatos(const QString& nombre);

  // Whether the connection still reaches its database, asked with a statement
  // of its own (past the observers): false once the server is gone or has
  // ended the session.
  bool Responde();

  // Transactions; nesting is counted, only the outermost commits. On SQLite the
  // outermost takes the database's write lock as it begins (waiting for it as
  // every statement waits, kEsperaOcupadaMs), so that no transaction that has
  // read finds, at its first write, that another wrote meanwhile.
  void Inicia();
  void Confirma();
  void Revierte();
  bool EnTransaccion() const { return nivel_ > 0; }
  // From now on no transaction of any connection of the program commits: the
  // outermost Confirma rolls back and throws (the program is ending after a
  // failure that left it unsound, and nothing written halfway may be kept).
  // `false` lifts it (tests).
  static void SinConfirmar(bool sinConfirmar = true);

  // Inside a transaction: waits for, and holds until the transaction ends, the
  // lock of a name that every connection takes before it draws the next number
  // of a sequence (a series' folio), so that two never draw the same one. On
  // PostgreSQL an advisory lock of the transaction; SQLite's transaction holds
  // the write lock of the whole database already.
  void BloqueaNombre(const QString& nombre);

  // A mark of presence under a name, held by this connection until QuitaPresencia
  // or until the connection ends, a program that stops or is killed included:
  // what another workstation asks to tell work still running from work whose
  // program is gone. On PostgreSQL an advisory lock of the session, which the
  // server drops with it; on SQLite a lock on a file beside the database, which
  // the system drops with the process. Throw ErrorBD.
  void MarcaPresencia(const QString& nombre);
  void QuitaPresencia(const QString& nombre);
  // Whether some connection (this one too) holds the presence of `nombre`.
  bool PresenciaViva(const QString& nombre);

  // Runs `trabajo` in a transaction of its own and commits it; when it fails
  // because another workstation held the database (SQLite still locked after the
  // wait, a PostgreSQL deadlock or serialization failure) it is run again, up to
  // `intentos` times. Inside an outer transaction it runs once: only the outer
  // one can be run again.
  void EnTransaccionReintentada(const std::function<void()>& trabajo, int intentos = kIntentosOcupada);
  // Whether a failure is of that kind: the same work may succeed when run again.
  bool EsOcupada(const ErrorBD& e) const;
  // How long an SQLite statement waits for another connection's lock.
  static constexpr int kEsperaOcupadaMs = 30000;
  static constexpr int kIntentosOcupada = 20;

  // Case- and accent-insensitive comparison, the same on both dialects:
  // Pliega("DESCRIPCION") gives an SQL expression to compare with Pliega("?").
  QString Pliega(const QString& expresion) const;
  // Escapes % and _ (and the escape character) of a value for LIKE ... ESCAPE '\'.
  static QString EscapaLike(const QString& valor);

  // Local time of the installation (America/Mexico_City by default).
  QDateTime Ahora() const;
  void FijaZonaHoraria(const QTimeZone& zona) { zona_ = zona; }
  const QTimeZone& ZonaHoraria() const { return zona_; }
  // A time of Ahora() (its wall clock, the installation's) as the instant it is, in the installation's zone.
  QDateTime EnSuZona(const QDateTime& ahora) const { return QDateTime(ahora.date(), ahora.time(), zona_); }

private:
  friend QString SentenciaLecturaFilas(Conexion& con, const QString& sql, QVariantList& parametros, bool traduce);
  friend class LoteLecturas;
  Conexion() = default;
  // What takes in the results of the reads a LoteLecturas sent ahead while the
  // engine still holds them (empty when none are pending); rows given by the
  // connection take them in too before they let their statement go.
  std::shared_ptr<std::function<void()>> anticipadas_ = std::make_shared<std::function<void()>>();
  void RecogeLecturasAnticipadas() {
    if (!*anticipadas_) return;
    const std::function<void()> recoge = std::move(*anticipadas_);
    *anticipadas_ = nullptr;
    recoge();
  }
  // How many rows read as they come (ConsultaContinua) are alive: none, and
  // the driver has no rows left to give.
  std::shared_ptr<int> continuasVivas_ = std::make_shared<int>(0);
  // The statements LoteLecturas prepared on the server, by their text.
  QHash<QString, QByteArray> preparadasLote_;
  QString Traduce(const QString& sql) const;
  QSqlQuery Prepara(const QString& sql, const QVariantList& parametros);
  void RegistraTipo(const QString& tabla, const DefColumna& columna);
  // Columna of one column, given the table's columns with their native types.
  // `registrados`: the register's types of the table's columns (upper-case
  // names), when read already; else the register is asked for this column.
  InfoColumna Describe(const QString& tabla, const QString& columna, const QList<QPair<QString, QString>>& nativas,
                       const QHash<QString, QString>* registrados = nullptr);

  ParametrosConexion parametros_;
  QSqlDatabase bd_;
  QString nombreConexion_;
  std::unique_ptr<Dialecto> dialecto_;
  int nivel_ = 0;
  int ddl_ = 0;
  Observador observador_;
  bool revertida_ = false;
  // The presences this connection holds, with the file each holds locked on
  // SQLite (-1 on PostgreSQL).
  QHash<QString, int> presencias_;
  QString RutaPresencia(const QString& nombre) const;
  QTimeZone zona_ = QTimeZone("America/Mexico_City");
};

// Scoped transaction: commits only through Confirma(); rolls back when it goes out
// of scope unconfirmed (an exception or an early return).
class Transaccion {
public:
  explicit Transaccion(Conexion& c) : c_(c) { c_.Inicia(); }
  ~Transaccion() { if (!hecha_) try { c_.Revierte(); } catch (...) {} }
  void Confirma() { c_.Confirma(); hecha_ = true; }
  Transaccion(const Transaccion&) = delete;
  Transaccion& operator=(const Transaccion&) = delete;

private:
  Conexion& c_;
  bool hecha_ = false;
};
