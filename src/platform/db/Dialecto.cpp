/*
 * Turns table definitions and catalog questions into the SQL of SQLite or PostgreSQL behind one
 * interface. Crea picks the class; Prepara must then run on the open connection, because it
 * provides tramelox_pliega, which Pliega writes into SQL and the SQLite name lookups call. The DDL
 * methods only return text for the caller to run, while the catalog probes query the connection
 * they are given. Identificador fixes how names are spelled in that text, and the PostgreSQL
 * probes rely on NombreNativo giving the same spelling. The dialect objects hold no state: what
 * Prepara sets up lives in the connection or the database.
 */
#include "platform/db/Dialecto.h"
#include "platform/db/Conexion.h"

#include <QCryptographicHash>

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

namespace {

// An empty text counts as ASCII. Identificador quotes a name or not by this answer, and
// NombreIndice adds a hash by it.
bool EsAscii(const QString& s) {
  for (QChar c : s)
    if (c.unicode() > 127) return false;
  return true;
}

// Letters folded for comparisons: lower case without accents.
const QString kConAcento = QString::fromUtf8("áéíóúàèìòùäëïöüâêîôûñçÁÉÍÓÚÀÈÌÒÙÄËÏÖÜÂÊÎÔÛÑÇ");
// Matched to kConAcento by position, so both must keep the same length and order. The server's
// function is built from the same two strings: an edit here changes its body, and Prepara then
// replaces it on the next writable connection.
const QString kSinAcento = QString::fromUtf8("aeiouaeiouaeiouaeiouncaeiouaeiouaeiouaeiounc");

// Lower case comes first, so the small half of the table is enough here: "AÑO" becomes "año" and
// then "ano". One character replaces one, so the length holds during the loop, and a letter
// missing from the table stays as it is.
QString PliegaTexto(const QString& s) {
  QString r = s.toLower();
  for (qsizetype i = 0; i < r.size(); ++i) {
    const qsizetype k = kConAcento.indexOf(r[i]);
    if (k >= 0) r[i] = kSinAcento[k];
  }
  return r;
}

// LOWER() of the embedded database for every letter, not only ASCII, as the
// server's lower() does.
void FuncionMinusculas(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // NULL must stay NULL, as SQL's own functions keep it; sqlite3_value_text would give a null
  // pointer for it.
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray r = QString::fromUtf8(texto).toLower().toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes before this returns, which is needed because r is
  // destroyed at the end of the function.
  sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// Gives SQL the same folding as PliegaTexto, so a comparison made in a statement and one made in
// the program agree.
void FuncionPliega(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
    sqlite3_result_null(ctx);
    return;
  }
  const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const QByteArray r = PliegaTexto(QString::fromUtf8(texto)).toUtf8();
  sqlite3_result_text(ctx, r.constData(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
}

// The embedded engine's own handle of a connection.
sqlite3* Manejador(QSqlDatabase& bd) {
  // The variant holds a sqlite3* and data() points at that stored pointer, hence the extra
  // dereference. The result is null when the driver has no valid handle, and callers have to test
  // for it.
  const QVariant h = bd.driver()->handle();
  return h.isValid() ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
}

class DialectoSQLite : public Dialecto {
public:
  QString Driver() const override { return QStringLiteral("QSQLITE"); }

  bool Prepara(QSqlDatabase& bd, bool soloLectura, QString* error) override {
    // Functions registered on the connection live in this program only.
    sqlite3* db = Manejador(bd);
    // Functions belong to one connection, so they are registered again at each open, read-only
    // ones included: the catalog lookups below need tramelox_pliega there too. Registering "lower"
    // with the same argument count and encoding takes the place of the built-in one.
    if (!db ||
        sqlite3_create_function(db, "tramelox_pliega", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FuncionPliega,
                                nullptr, nullptr) != SQLITE_OK ||
        sqlite3_create_function(db, "lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, FuncionMinusculas,
                                nullptr, nullptr) != SQLITE_OK) {
      if (error) *error = QStringLiteral("No se pudo registrar la función de comparación");
      return false;
    }
    // Every statement of the connection waits for another's lock the same time,
    // the start of a transaction (BEGIN IMMEDIATE) included.
    sqlite3_busy_timeout(db, Conexion::kEsperaOcupadaMs);
    QSqlQuery q(bd);
    // A read-only connection stops here, since switching to WAL is recorded in the database file.
    // On the others foreign_keys has to be set at each open, because SQLite keeps that setting per
    // connection.
    if (soloLectura) return true;
    q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    return true;
  }

  QString TipoNativo(const TipoSql& t, bool identidad) const override {
    // SQLite accepts AUTOINCREMENT only on a column typed exactly INTEGER, so the declared integer
    // type is dropped.
    if (identidad) return QStringLiteral("INTEGER");
    const QString& n = t.nombre;
    // A negative length stands for no limit and gives TEXT; varchar with length 50 gives
    // VARCHAR(50).
    if (n == "varchar" || n == "nvarchar" || n == "char" || n == "nchar")
      return t.longitud < 0 ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(%1)").arg(t.longitud);
    if (n == "text" || n == "ntext" || n == "xml") return QStringLiteral("TEXT");
    if (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint" || n == "bit") return QStringLiteral("INTEGER");
    // TipoDesdeNativo recognises money by exactly this precision and scale, so the two must change
    // together.
    if (n == "money" || n == "smallmoney") return QStringLiteral("NUMERIC(19,4)");
    if (n == "decimal" || n == "numeric") return QStringLiteral("NUMERIC(%1,%2)").arg(t.precision).arg(t.escala);
    if (n == "float" || n == "real") return QStringLiteral("REAL");
    if (n == "datetime" || n == "smalldatetime" || n == "date" || n == "datetime2") return QStringLiteral("DATETIME");
    if (n == "image" || n == "varbinary" || n == "binary") return QStringLiteral("BLOB");
    return n.toUpper();
  }

  QString DefinicionColumna(const DefColumna& c) const override {
    // SQLite wants the key and AUTOINCREMENT inside the column's own definition. The column's nulo
    // and defecto are not written, and CreaTabla has to leave out the table's PRIMARY KEY clause
    // to match.
    if (c.identidad)
      return Identificador(c.nombre) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    return Dialecto::DefinicionColumna(c);
  }

  QString CreaTabla(const DefTabla& t) const override {
    // An identity column is the table's rowid key in SQLite; a declared primary
    // key then becomes a unique key.
    for (const auto& c : t.columnas) {
      // With identity Id and declared key (Codigo), the result has Id INTEGER PRIMARY KEY
      // AUTOINCREMENT and UNIQUE (Codigo). Work is done on a copy because t is the caller's
      // definition.
      if (c.identidad && !t.clavePrimaria.isEmpty() &&
          !(t.clavePrimaria.size() == 1 && t.clavePrimaria[0].compare(c.nombre, Qt::CaseInsensitive) == 0)) {
        DefTabla copia = t;
        copia.unicos.push_back(copia.clavePrimaria);
        copia.clavePrimaria.clear();
        return Dialecto::CreaTabla(copia);
      }
      // Reached when the key is empty or is the identity column itself, letter case ignored. It is
      // cleared because the column already declares it, and SQLite refuses a second PRIMARY KEY in
      // one table.
      if (c.identidad) {
        DefTabla copia = t;
        copia.clavePrimaria.clear();
        return Dialecto::CreaTabla(copia);
      }
    }
    return Dialecto::CreaTabla(t);
  }

  QString CambiaTipo(const QString&, const QString&, const TipoSql&) const override {
    return {};  // SQLite keeps any length in any column: only the register changes
  }

  // The stored name of a table, found with letter case and accents ignored; ""
  // when there is none. The name as written (ASCII case ignored) is tried
  // first: folding every stored name costs more than the plain comparison. An
  // ASCII name folds as NOCASE compares, so after that only the stored names
  // with other letters are folded.
  static QString NombreGuardado(QSqlDatabase& bd, const QString& tabla) {
    // length() counts characters in a text but bytes in a blob, so they differ just for names with
    // letters outside ASCII: "Año" has 3 characters and 4 bytes and is folded, while "Obras" has 5
    // of each and gives 0 without calling the function.
    const char* const plegada = EsAscii(tabla)
        ? "CASE WHEN length(name) <> length(CAST(name AS BLOB)) THEN tramelox_pliega(name) = tramelox_pliega(?) "
          "ELSE 0 END"
        : "tramelox_pliega(name) = tramelox_pliega(?)";
    // The order matters: the first comparison that finds a row ends the search, so a name stored
    // as written wins over one that only matches once folded.
    for (const char* comparacion : {"name = ? COLLATE NOCASE", plegada}) {
      QSqlQuery q(bd);
      q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND ") + QLatin1String(comparacion));
      q.addBindValue(tabla);
      if (q.exec() && q.next()) return q.value(0).toString();
    }
    return {};
  }

  // The engine's own lookup answers from the schema it keeps in memory (ASCII
  // letter case ignored, as NOCASE); the stored names are folded one by one only
  // when it finds nothing.
  static bool HallaComoEsta(QSqlDatabase& bd, const QString& tabla) {
    sqlite3* db = Manejador(bd);
    // With a null column name SQLite only reports whether the table exists, and it answers with an
    // error for a view. "main" keeps attached and temporary databases out of the search.
    return db && sqlite3_table_column_metadata(db, "main", tabla.toUtf8().constData(), nullptr, nullptr, nullptr,
                                               nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  bool ExisteTabla(QSqlDatabase& bd, const QString& tabla) const override {
    return HallaComoEsta(bd, tabla) || !NombreGuardado(bd, tabla).isEmpty();
  }

  // A name the engine finds as written (ASCII letter case ignored, as PRAGMA
  // table_info finds it) needs no look through the stored names.
  QList<QPair<QString, QString>> Columnas(QSqlDatabase& bd, const QString& tabla) const override {
    QList<QPair<QString, QString>> r;
    const QString nombre = HallaComoEsta(bd, tabla) ? tabla : NombreGuardado(bd, tabla);
    if (nombre.isEmpty()) return r;
    QSqlQuery p(bd);
    if (!p.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(nombre).replace('"', "\"\"")))) return r;
    while (p.next()) r.append({p.value(1).toString(), p.value(2).toString()});
    return r;
  }

  // Several declared types share one native type, so this cannot always give back the original:
  // decimal(19,4) and money are both stored as NUMERIC(19,4), and both come out as money.
  TipoSql TipoDesdeNativo(const QString& nativo) const override {
    TipoSql t = TipoSql::Analiza(nativo);
    if (t.nombre == "integer") t.nombre = "int";
    if (t.nombre == "text") t = TipoSql::Analiza("varchar(MAX)");
    if (t.nombre == "blob") t.nombre = "image";
    if (t.nombre == "numeric" && t.precision == 19 && t.escala == 4) t = TipoSql::Analiza("money");
    return t;
  }

  QString Pliega(const QString& e) const override { return QStringLiteral("tramelox_pliega(%1)").arg(e); }

  // Its WITH clause holds no DELETE.
  QString VaciaCon(const QString&, const QString&) const override { return {}; }

  // The engine keeps this value per connection and not per table, so it has to be read on the same
  // connection before another insert there.
  QString UltimaIdentidad(const QString&, const QString&) const override {
    return QStringLiteral("SELECT last_insert_rowid()");
  }

  QList<QStringList> ClavesUnicas(QSqlDatabase& bd, const QString& tabla) const override {
    QList<QStringList> r;
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND tramelox_pliega(name) = tramelox_pliega(?)"));
    q.addBindValue(tabla);
    if (!q.exec() || !q.next()) return r;
    const QString nombre = q.value(0).toString().replace('"', "\"\"");
    QSqlQuery indices(bd);
    if (!indices.exec(QStringLiteral("PRAGMA index_list(\"%1\")").arg(nombre))) return r;
    while (indices.next()) {
      // In index_list position 1 is the index name and 2 its unique flag; in index_info position 2
      // is the column name.
      if (indices.value(2).toInt() != 1) continue;
      QSqlQuery info(bd);
      if (!info.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(indices.value(1).toString().replace('"', "\"\""))))
        continue;
      QStringList columnas;
      while (info.next()) columnas << info.value(2).toString().toLower();
      // Sorted so that a key on (B, A) equals one on (A, B) when the caller compares column sets.
      columnas.sort();
      r << columnas;
    }
    return r;
  }

  // Lower case as NombreIndice writes its names, so that a plain comparison finds them.
  QStringList Indices(QSqlDatabase& bd) const override {
    QStringList r;
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) return r;
    while (q.next()) r << q.value(0).toString().toLower();
    return r;
  }
};

// The server folds unquoted names to lower case and its catalogs compare exactly, so the probes
// here pass names through NombreNativo first.
class DialectoPostgreSQL : public Dialecto {
public:
  QString Driver() const override { return QStringLiteral("QPSQL"); }

  bool Prepara(QSqlDatabase& bd, bool soloLectura, QString* error) override {
    QSqlQuery q(bd);
    // The setting holds for the later transactions of the session, and the open fails without it.
    // Nothing is created on this path, so the text from Pliega works on such a connection only if
    // the database already has the function.
    if (soloLectura) {
      q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
      if (!q.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
        if (error) *error = q.lastError().text();
        return false;
      }
      return true;
    }
    // This exact text, outer spaces included, is both compared with prosrc and used to create the
    // function; if the two differed, the function would be replaced at each connect. translate
    // pairs the strings by position, and the accented capitals are listed for locales where
    // lower() leaves them alone.
    const QString cuerpo = QStringLiteral(" SELECT translate(lower($1), '%1', '%2') ").arg(kConAcento, kSinAcento);
    q.exec(QStringLiteral("SET client_min_messages TO WARNING"));
    // A statement that waits longer than this for a lock fails instead of hanging.
    q.exec(QStringLiteral("SET lock_timeout = '15s'"));
    // Replaced only when it is missing or its body differs: a replacement on
    // every connect writes the catalog and locks the function for nothing.
    QSqlQuery actual(bd);
    if (actual.exec(QStringLiteral("SELECT p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                   "WHERE p.proname = 'tramelox_pliega' AND n.nspname = current_schema()")) &&
        actual.next() && actual.value(0).toString() == cuerpo)
      return true;
    // Dollar quoting lets the body keep its single quotes undoubled. IMMUTABLE is what PostgreSQL
    // demands of a function used in an index expression.
    const QString funcion = QStringLiteral("CREATE OR REPLACE FUNCTION tramelox_pliega(text) RETURNS text AS $$") +
                            cuerpo + QStringLiteral("$$ LANGUAGE sql IMMUTABLE");
    if (!q.exec(funcion)) {
      // Two workstations may race to create it: it is enough that it exists.
      QSqlQuery existe(bd);
      // Asked through a query of its own, so that q still holds the error of the failed creation
      // for the message below.
      if (!(existe.exec(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'tramelox_pliega'")) && existe.next())) {
        if (error) *error = q.lastError().text();
        return false;
      }
    }
    return true;
  }

  QString TipoNativo(const TipoSql& t, bool identidad) const override {
    // BY DEFAULT lets an insert bring its own identity value, which ALWAYS would refuse unless the
    // statement overrides it.
    if (identidad) return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY");
    const QString& n = t.nombre;
    if (n == "varchar" || n == "nvarchar")
      return t.longitud < 0 ? QStringLiteral("TEXT") : QStringLiteral("VARCHAR(%1)").arg(t.longitud);
    // The server refuses CHAR(0), so a zero or negative length becomes 1.
    if (n == "char" || n == "nchar") return QStringLiteral("CHAR(%1)").arg(std::max(1, t.longitud));
    if (n == "text" || n == "ntext" || n == "xml") return QStringLiteral("TEXT");
    if (n == "int") return QStringLiteral("INTEGER");
    if (n == "bigint") return QStringLiteral("BIGINT");
    // PostgreSQL has no one-byte integer, and its boolean does not take plain numbers in an
    // insert, so these share the smallest integer type.
    if (n == "smallint" || n == "tinyint" || n == "bit") return QStringLiteral("SMALLINT");
    if (n == "money" || n == "smallmoney") return QStringLiteral("NUMERIC(19,4)");
    if (n == "decimal" || n == "numeric") return QStringLiteral("NUMERIC(%1,%2)").arg(t.precision).arg(t.escala);
    if (n == "float") return QStringLiteral("DOUBLE PRECISION");
    if (n == "real") return QStringLiteral("REAL");
    if (n == "date") return QStringLiteral("DATE");
    if (n == "datetime" || n == "smalldatetime" || n == "datetime2") return QStringLiteral("TIMESTAMP");
    if (n == "image" || n == "varbinary" || n == "binary") return QStringLiteral("BYTEA");
    return n.toUpper();
  }

  // The USING cast is needed because the server converts by itself only where an assignment cast
  // exists, which text to integer lacks. For Nota and varchar(50) it reads TYPE VARCHAR(50) USING
  // Nota::VARCHAR(50); such an explicit cast cuts longer values to 50 characters without an error.
  QString CambiaTipo(const QString& tabla, const QString& columna, const TipoSql& tipo) const override {
    const QString nativo = TipoNativo(tipo, false);
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
        .arg(Identificador(tabla), Identificador(columna), nativo);
  }

  // The name goes into the text as the driver writes a bound value (the driver
  // prepares a statement with PREPARE, EXECUTE and DEALLOCATE: three round trips
  // for one probe).
  bool ExisteTabla(QSqlDatabase& bd, const QString& tabla) const override {
    // The field is given the string type so that formatValue returns a quoted and escaped literal,
    // ready to be joined to the query.
    QSqlField nombre{QString(), QMetaType(QMetaType::QString)};
    nombre.setValue(NombreNativo(tabla));
    QSqlQuery q(bd);
    return q.exec(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                 "AND table_name = ") +
                  bd.driver()->formatValue(nombre)) &&
           q.next();
  }

  // Read from pg_catalog, the same names and types that information_schema's
  // view gives for a table's columns (format_type of the column's own type,
  // its length or precision taken from its modifier) at a small part of the
  // server's cost; the name goes into the text as ExisteTabla writes it.
  QList<QPair<QString, QString>> Columnas(QSqlDatabase& bd, const QString& tabla) const override {
    QList<QPair<QString, QString>> r;
    QSqlField nombre{QString(), QMetaType(QMetaType::QString)};
    nombre.setValue(NombreNativo(tabla));
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    // Without such a table the inner SELECT gives NULL, no row matches, and the list is empty.
    // attnum above 0 leaves out system columns, and attisdropped those that were dropped but keep
    // their catalog entry. format_type with NULL gives the bare type name that the comparisons
    // below expect.
    if (!q.exec(QStringLiteral(
            "SELECT a.attname, format_type(a.atttypid, NULL), a.atttypmod FROM pg_attribute a "
            "WHERE a.attrelid = (SELECT c.oid FROM pg_class c "
            "WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) "
            "AND c.relkind IN ('r', 'v', 'm', 'f', 'p') AND c.relname = ") +
                bd.driver()->formatValue(nombre) +
                QStringLiteral(") AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")))
      return r;
    while (q.next()) {
      QString tipo = q.value(1).toString();
      const int modificador = q.value(2).toInt();
      // A text type's modifier is its length plus 4; a numeric's holds its
      // precision and scale; -1 when the column declares none.
      const int largo = modificador >= 4 ? modificador - 4 : 0;
      // varchar(50) has modifier 54, so largo is 50. numeric(19,4) has 19 * 65536 + 4 + 4 =
      // 1245192, so largo is 1245188: its high 16 bits give 19 and its low 16 bits give 4. With no
      // modifier (-1) the texts are varchar(0) and numeric(0,0).
      if (tipo == "character varying") tipo = QStringLiteral("varchar(%1)").arg(largo);
      else if (tipo == "character") tipo = QStringLiteral("char(%1)").arg(largo);
      else if (tipo == "numeric")
        tipo = QStringLiteral("numeric(%1,%2)").arg(modificador >= 4 ? (largo >> 16) & 0xFFFF : 0).arg(largo & 0xFFFF);
      r.append({q.value(0).toString(), tipo});
    }
    return r;
  }

  TipoSql TipoDesdeNativo(const QString& nativo) const override {
    TipoSql t = TipoSql::Analiza(nativo);
    // startsWith is used because the server's full name is "timestamp without time zone".
    if (t.nombre == "integer") t.nombre = "int";
    else if (t.nombre == "text") t = TipoSql::Analiza("varchar(MAX)");
    else if (t.nombre == "bytea") t.nombre = "image";
    else if (t.nombre.startsWith("timestamp")) t.nombre = "datetime";
    else if (t.nombre == "double precision") t.nombre = "float";
    // The money test comes first: once numeric is renamed to decimal it would no longer match.
    if (t.nombre == "numeric" && t.precision == 19 && t.escala == 4) t = TipoSql::Analiza("money");
    else if (t.nombre == "numeric") t.nombre = "decimal";
    // Only the name was replaced in some branches above, so the type is parsed again from its new
    // text.
    return TipoSql::Analiza(t.Texto());
  }

  QString Pliega(const QString& e) const override { return QStringLiteral("tramelox_pliega(%1)").arg(e); }

  // Both parts of the statement see the same snapshot, so sentencia still reads the rows that the
  // DELETE removes, and the DELETE runs even though nothing refers to vaciada. The two texts are
  // put in by one arg call, so a %1 inside sentencia is left alone.
  QString VaciaCon(const QString& tabla, const QString& sentencia) const override {
    return QStringLiteral("WITH vaciada AS (DELETE FROM %1) %2").arg(Identificador(tabla), sentencia);
  }

  // currval is kept per session, so inserts from other connections do not disturb it; it fails if
  // this session has not yet drawn from the sequence. The column argument is matched exactly, with
  // no case folding, hence NombreNativo.
  QString UltimaIdentidad(const QString& tabla, const QString& columna) const override {
    return QStringLiteral("SELECT currval(pg_get_serial_sequence('%1', '%2'))")
        .arg(NombreNativo(tabla), NombreNativo(columna));
  }

  QList<QStringList> ClavesUnicas(QSqlDatabase& bd, const QString& tabla) const override {
    QList<QStringList> r;
    QSqlQuery q(bd);
    // One row per unique index, its columns joined in name order and split again below. A primary
    // key's index is marked indisunique too, so it is in the list.
    q.prepare(QStringLiteral(
        "SELECT string_agg(a.attname, ',' ORDER BY a.attname) FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY(i.indkey) "
        "WHERE i.indisunique AND n.nspname = current_schema() AND c.relname = ? GROUP BY i.indexrelid"));
    q.addBindValue(NombreNativo(tabla));
    if (!q.exec()) return r;
    while (q.next()) r << q.value(0).toString().toLower().split(QChar(','));
    return r;
  }

  QStringList Indices(QSqlDatabase& bd) const override {
    QStringList r;
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"))) return r;
    while (q.next()) r << q.value(0).toString().toLower();
    return r;
  }

  QString ConsultaExisteBaseDatos() const override { return QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"); }
  // The server refuses to create or drop a database inside a transaction block. The quotes keep
  // the letter case of the name, so ConsultaExisteBaseDatos has to be bound with the same
  // spelling.
  QString CreaBaseDatos(const QString& nombre) const override {
    return QStringLiteral("CREATE DATABASE \"%1\"").arg(nombre);
  }
  QString BorraBaseDatos(const QString& nombre) const override {
    return QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(nombre);
  }
  QString ConsultaBasesDatos() const override {
    return QStringLiteral("SELECT datname FROM pg_database WHERE NOT datistemplate AND datname <> 'postgres' "
                          "ORDER BY datname");
  }

private:
  // How the server stores an identifier written by Identificador().
  static QString NombreNativo(const QString& nombre) {
    // Lower case fits both forms: Obras is written unquoted and folded by the server to obras,
    // while AÑO is already written as "año" in quotes.
    return nombre.toLower();
  }
};

}  // namespace

// ASCII names stay unquoted and leave letter case to the engine. Others are lowered here because
// the server's folding of such letters depends on its encoding and locale. A change of this rule
// has to be repeated in NombreNativo, or the PostgreSQL probes will miss tables.
QString Dialecto::Identificador(const QString& nombre) {
  if (EsAscii(nombre)) return nombre;
  return QStringLiteral("\"%1\"").arg(nombre.toLower());
}

// defecto goes in as raw SQL, so a text default must bring its own quotes. An int column Orden
// that is not null and has default 0 becomes Orden INTEGER NOT NULL DEFAULT 0.
QString Dialecto::DefinicionColumna(const DefColumna& c) const {
  QString d = Identificador(c.nombre) + QChar(' ') + TipoNativo(TipoSql::Analiza(c.tipo), c.identidad);
  if (!c.nulo) d += QStringLiteral(" NOT NULL");
  if (!c.defecto.isEmpty()) d += QStringLiteral(" DEFAULT ") + c.defecto;
  return d;
}

QString Dialecto::CreaTabla(const DefTabla& t) const {
  QStringList partes;
  // A virtual call: for SQLite it reaches the override that puts the key in the identity column.
  for (const auto& c : t.columnas) partes << DefinicionColumna(c);
  auto lista = [](const QStringList& cols) {
    QStringList r;
    for (const auto& c : cols) r << Identificador(c);
    return r.join(QStringLiteral(", "));
  };
  if (!t.clavePrimaria.isEmpty()) partes << QStringLiteral("PRIMARY KEY (%1)").arg(lista(t.clavePrimaria));
  for (const auto& u : t.unicos) partes << QStringLiteral("UNIQUE (%1)").arg(lista(u));
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(Identificador(t.nombre), partes.join(QStringLiteral(", ")));
}

// Obras with (Codigo, Fase) gives CREATE UNIQUE INDEX UX_OBRAS_CODIGO_FASE ON Obras (Codigo,
// Fase). There is no IF NOT EXISTS, so running it twice fails, as it does when the rows already
// hold duplicates.
QString Dialecto::CreaIndiceUnico(const QString& tabla, const QStringList& columnas) const {
  QStringList cols;
  for (const auto& c : columnas) cols << Identificador(c);
  QString nombre = QStringLiteral("UX_%1_%2").arg(tabla, columnas.join(QChar('_'))).toUpper();
  return QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
      .arg(Identificador(nombre), Identificador(tabla), cols.join(QStringLiteral(", ")));
}

// Obras with (Codigo) gives ix_obras_codigo. Indexes are found again by this name alone, so
// another rule would make CreaIndice build a second index beside the existing one.
QString Dialecto::NombreIndice(const QString& tabla, const QStringList& columnas) {
  QString nombre = QStringLiteral("ix_%1_%2").arg(tabla, columnas.join(QChar('_'))).toLower();
  // The server keeps 63 bytes of a name: a longer one ends in a hash of the whole.
  if (!EsAscii(nombre) || nombre.size() > 60)
    nombre = nombre.left(40) + QChar('_') +
             QString::fromLatin1(QCryptographicHash::hash(nombre.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
  QString r;
  // What is left outside ASCII letters, digits and "_" becomes "_": ix_año_mes plus its hash
  // starts with ix_a_o_mes_. The result needs no quotes for its characters and has one byte per
  // character.
  for (QChar c : nombre) r += c.unicode() < 128 && (c.isLetterOrNumber() || c == QChar('_')) ? c : QChar('_');
  return r;
}

// IF NOT EXISTS looks at the index name and not at its columns, which is why the name has to be
// derived from them.
QString Dialecto::CreaIndice(const QString& tabla, const QStringList& columnas) {
  QStringList cols;
  for (const auto& c : columnas) cols << Identificador(c);
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
      .arg(NombreIndice(tabla, columnas), Identificador(tabla), cols.join(QStringLiteral(", ")));
}

// On a table that already has rows, both engines refuse a NOT NULL column without a default, so c
// needs a defecto in that case.
QString Dialecto::AgregaColumna(const QString& tabla, const DefColumna& c) const {
  return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Identificador(tabla), DefinicionColumna(c));
}

std::unique_ptr<Dialecto> Dialecto::Crea(bool postgres) {
  if (postgres) return std::make_unique<DialectoPostgreSQL>();
  return std::make_unique<DialectoSQLite>();
}
