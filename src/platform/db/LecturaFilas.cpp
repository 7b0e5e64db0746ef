#include "platform/db/LecturaFilas.h"

#include <QDebug>
#include <QLocale>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAtomicInt>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "platform/db/CamposSentencia.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Decimal.h"

// Defined by the connection, which lets it see its observers and its own text;
// it turns `parametros` into the values to bind.
QString SentenciaLecturaFilas(Conexion& con, const QString& sql, QVariantList& parametros, bool traduce = true);

namespace {

// A parameter as the connection hands it to its driver: amounts and dates as
// plain text, never through locale or time-zone conversions.
struct Parametro {
  enum class Clase { Nulo, Entero, Real, Texto, Bytes } clase = Clase::Nulo;
  qint64 entero = 0;
  double real = 0;
  std::string texto;  // UTF-8 of a text; the bytes of a byte value
};

Parametro ParametroDe(const QVariant& v) {
  Parametro p;
  if (v.isNull()) return p;
  const auto texto = [&p](const QString& t) {
    // A null text goes as NULL, as the drivers send it.
    if (t.isNull()) return;
    p.clase = Parametro::Clase::Texto;
    p.texto = t.toStdString();
  };
  if (v.userType() == qMetaTypeId<Decimal>()) {
    texto(v.value<Decimal>().Texto());
    return p;
  }
  switch (v.typeId()) {
    case QMetaType::QDateTime: texto(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))); break;
    case QMetaType::QDate: texto(v.toDate().toString(QStringLiteral("yyyy-MM-dd"))); break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      p.clase = Parametro::Clase::Entero;
      p.entero = v.toLongLong();
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      p.clase = Parametro::Clase::Real;
      p.real = v.toDouble();
      break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      p.clase = Parametro::Clase::Bytes;
      p.texto.assign(b.constData(), size_t(b.size()));
      break;
    }
    default: texto(v.toString());
  }
  return p;
}

// The statement's '?' marks as PostgreSQL's $1, $2 ...; those inside string
// literals, quoted names and comments are left as they are.
std::string ConMarcasNumeradas(const std::string& sql) {
  std::string r;
  r.reserve(sql.size() + 16);
  int n = 0;
  for (size_t i = 0; i < sql.size(); ++i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      const size_t fin = sql.find(c, i + 1);
      const size_t hasta = fin == std::string::npos ? sql.size() : fin + 1;
      r.append(sql, i, hasta - i);
      i = hasta - 1;  // a doubled quote reads as two literals side by side
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      const size_t fin = sql.find('\n', i);
      const size_t hasta = fin == std::string::npos ? sql.size() : fin;
      r.append(sql, i, hasta - i);
      i = hasta - 1;
    } else if (c == '?') {
      r += '$';
      r += std::to_string(++n);
    } else {
      r += c;
    }
  }
  return r;
}

// A statement's values as libpq takes them: numbers and texts as text, bytes
// in binary form, NULL as no value.
struct ValoresLibpq {
  std::vector<Parametro> enviados;
  std::vector<const char*> punteros;
  std::vector<int> largos, formatos;
  explicit ValoresLibpq(const QVariantList& parametros) {
    enviados.reserve(size_t(parametros.size()));
    for (const QVariant& v : parametros) enviados.push_back(ParametroDe(v));
    for (Parametro& p : enviados) {
      switch (p.clase) {
        case Parametro::Clase::Entero: p.texto = std::to_string(p.entero); break;
        case Parametro::Clase::Real: p.texto = QString::number(p.real, 'g', 17).toStdString(); break;
        default: break;
      }
      punteros.push_back(p.clase == Parametro::Clase::Nulo ? nullptr : p.texto.c_str());
      largos.push_back(int(p.texto.size()));
      formatos.push_back(p.clase == Parametro::Clase::Bytes ? 1 : 0);
    }
  }
  int Cuantos() const { return int(enviados.size()); }
};

QString RealComoTexto(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

// A decimal's text as the connection reads a whole number from it: rounded.
qint64 EnteroDeTexto(const QString& t) { return Decimal::De(t).Redondea(0).ParteEntera(); }

// A number the server wrote, read without regard to the process's locale.
template <typename T>
T NumeroDe(std::string_view b) {
  T n{};
  std::from_chars(b.data(), b.data() + b.size(), n);
  return n;
}

}  // namespace

// ---------------------------------------------------------------- SQLite

// The statement prepared on the connection's own sqlite3 handle; the kinds of
// the current row are read as it is stepped to, before any conversion.
struct LecturaFilas::Sqlite {
  sqlite3* bd = nullptr;
  sqlite3_stmt* sentencia = nullptr;
  QString sql;
  std::vector<Tipo> tipos;
  ~Sqlite() { sqlite3_finalize(sentencia); }

  [[noreturn]] void Falla(int codigo) const {
    const QString texto = QString::fromUtf8(sqlite3_errmsg(bd)).trimmed();
    qWarning().noquote() << "Error de base de datos:" << texto << "en la sentencia:" << sql;
    throw ErrorBD{texto.isEmpty() ? QStringLiteral("Error de SQLite %1").arg(codigo) : texto, QString::number(codigo)};
  }

  void Vincula(const QVariantList& parametros) {
    for (int i = 0; i < parametros.size(); ++i) {
      const Parametro p = ParametroDe(parametros.at(i));
      int r = SQLITE_OK;
      switch (p.clase) {
        case Parametro::Clase::Nulo: r = sqlite3_bind_null(sentencia, i + 1); break;
        case Parametro::Clase::Entero: r = sqlite3_bind_int64(sentencia, i + 1, p.entero); break;
        case Parametro::Clase::Real: r = sqlite3_bind_double(sentencia, i + 1, p.real); break;
        case Parametro::Clase::Texto:
          r = sqlite3_bind_text(sentencia, i + 1, p.texto.data(), int(p.texto.size()), SQLITE_TRANSIENT);
          break;
        case Parametro::Clase::Bytes:
          r = sqlite3_bind_blob(sentencia, i + 1, p.texto.data(), int(p.texto.size()), SQLITE_TRANSIENT);
          break;
      }
      if (r != SQLITE_OK) Falla(r);
    }
  }

  bool Siguiente() {
    const int r = sqlite3_step(sentencia);
    if (r == SQLITE_DONE) return false;
    if (r != SQLITE_ROW) Falla(r);
    for (int i = 0; i < int(tipos.size()); ++i) {
      switch (sqlite3_column_type(sentencia, i)) {
        case SQLITE_NULL: tipos[size_t(i)] = Tipo::Nulo; break;
        case SQLITE_INTEGER: tipos[size_t(i)] = Tipo::Entero; break;
        case SQLITE_FLOAT: tipos[size_t(i)] = Tipo::Real; break;
        default: tipos[size_t(i)] = Tipo::Texto;
      }
    }
    return true;
  }
  std::string_view Bytes(int i) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sentencia, i));
    return t ? std::string_view(t, size_t(sqlite3_column_bytes(sentencia, i))) : std::string_view();
  }
};

// ---------------------------------------------------------------- PostgreSQL

// The whole result of one PQexecParams on the connection's libpq handle, in
// text form, and the kind of each column from its type.
struct LecturaFilas::Libpq {
  PGconn* bd = nullptr;
  PGresult* resultado = nullptr;
  QString sql;
  std::vector<Tipo> tipos;  // by column, for values that are not NULL
  int filas = 0;
  int fila = -1;
  ~Libpq() { PQclear(resultado); }

  [[noreturn]] void Falla() {
    // The reason as the connection reports a server's error: its message and
    // its SQLSTATE.
    const QString codigo = QString::fromLatin1(resultado ? PQresultErrorField(resultado, PG_DIAG_SQLSTATE) : nullptr);
    QString texto = QString::fromUtf8(PQerrorMessage(bd)).trimmed();
    if (!codigo.isEmpty()) texto += QStringLiteral("(%1)").arg(codigo);
    qWarning().noquote() << "Error de base de datos:" << texto << "en la sentencia:" << sql;
    throw ErrorDelServidor(texto, codigo);
  }

  void Ejecuta(const std::string& sql, const QVariantList& parametros) {
    const ValoresLibpq v(parametros);
    // Each value's type is the one its place in the statement asks for, as a
    // quoted literal's would be.
    resultado = PQexecParams(bd, sql.c_str(), v.Cuantos(), nullptr, v.punteros.data(), v.largos.data(), v.formatos.data(), 0);
    const ExecStatusType estado = PQresultStatus(resultado);
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) Falla();
    filas = PQntuples(resultado);
    tipos.resize(size_t(PQnfields(resultado)));
    actuales.assign(tipos.size(), Tipo::Nulo);  // no row before the first Siguiente
    valores.assign(tipos.size(), std::string_view());
    for (int i = 0; i < int(tipos.size()); ++i) {
      switch (PQftype(resultado, i)) {
        case 20: case 21: case 23: case 26: tipos[size_t(i)] = Tipo::Entero; break;  // int8, int2, int4, oid
        case 700: case 701: tipos[size_t(i)] = Tipo::Real; break;                    // float4, float8
        default: tipos[size_t(i)] = Tipo::Texto;
      }
    }
  }
  // The current row's kinds and texts, read from the result once per row.
  std::vector<Tipo> actuales;
  std::vector<std::string_view> valores;

  bool Siguiente() {
    if (++fila >= filas) return false;
    for (int i = 0; i < int(tipos.size()); ++i) {
      const bool nulo = PQgetisnull(resultado, fila, i);
      actuales[size_t(i)] = nulo ? Tipo::Nulo : tipos[size_t(i)];
      valores[size_t(i)] =
          nulo ? std::string_view() : std::string_view(PQgetvalue(resultado, fila, i), size_t(PQgetlength(resultado, fila, i)));
    }
    return true;
  }
};

// ---------------------------------------------------------------- any other driver

// The rows through the connection, each value of the current row kept as text.
struct LecturaFilas::Conexion_ {
  explicit Conexion_(Registros r) : registros(std::move(r)) {}
  Registros registros;
  QStringList nombres;
  std::vector<Tipo> tipos;
  std::vector<std::string> textos;
  std::vector<double> reales;

  bool Siguiente() {
    if (!registros.Siguiente()) return false;
    for (int i = 0; i < int(nombres.size()); ++i) {
      const QVariant v = registros.Exacto(nombres.at(i));
      Tipo& t = tipos[size_t(i)];
      t = Tipo::Texto;
      reales[size_t(i)] = 0;
      const int tipo = v.typeId();
      if (v.isNull()) {
        t = Tipo::Nulo;
      } else if (tipo == QMetaType::Double || tipo == QMetaType::Float) {
        t = Tipo::Real;
        reales[size_t(i)] = v.toDouble();
      } else if (tipo != QMetaType::QString && tipo != QMetaType::QByteArray && v.canConvert<qlonglong>()) {
        t = Tipo::Entero;
      }
      textos[size_t(i)] = t == Tipo::Nulo ? std::string() : t == Tipo::Real ? RealComoTexto(reales[size_t(i)]).toStdString()
                                                                            : v.toString().toStdString();
    }
    return true;
  }
};

// ---------------------------------------------------------------- LecturaFilas

namespace {
// The connection's libpq handle when its text comes as UTF-8, the encoding the
// driver sets; null on any other engine or driver.
PGconn* HandleLibpq(Conexion& conexion, const QVariant& h) {
  if (!h.isValid() || !conexion.EsPostgreSQL()) return nullptr;
  // The driver hands its libpq handle under the struct's own name.
  const bool libpq = qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0;
  PGconn* bd = libpq ? *static_cast<PGconn* const*>(h.data()) : nullptr;
  return bd && qstrcmp(pg_encoding_to_char(PQclientEncoding(bd)), "UTF8") == 0 ? bd : nullptr;
}
}  // namespace

LecturaFilas::LecturaFilas(Conexion& conexion, const QString& sql, const QVariantList& parametros) {
  const QVariant h = conexion.Bd().driver()->handle();
  if (h.isValid() && conexion.EsPostgreSQL()) {
    if (PGconn* bd = HandleLibpq(conexion, h)) {
      auto l = std::make_unique<Libpq>();
      l->bd = bd;
      l->sql = sql;
      QVariantList valores = parametros;
      l->Ejecuta(ConMarcasNumeradas(SentenciaLecturaFilas(conexion, sql, valores).toStdString()), valores);
      columnas_ = int(l->tipos.size());
      libpq_ = std::move(l);
      return;
    }
  } else if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
    if (sqlite3* bd = *static_cast<sqlite3* const*>(h.data())) {
      auto s = std::make_unique<Sqlite>();
      s->bd = bd;
      s->sql = sql;
      QVariantList valores = parametros;
      const QByteArray texto = SentenciaLecturaFilas(conexion, sql, valores).toUtf8();
      const int r = sqlite3_prepare_v2(bd, texto.constData(), int(texto.size()), &s->sentencia, nullptr);
      if (r != SQLITE_OK) s->Falla(r);
      s->Vincula(valores);
      columnas_ = sqlite3_column_count(s->sentencia);
      s->tipos.resize(size_t(columnas_));
      sqlite_ = std::move(s);
      return;
    }
  }
  auto c = std::make_unique<Conexion_>(conexion.Consulta(sql, parametros));
  for (int i = 0; i < c->registros.Columnas(); ++i) c->nombres << c->registros.NombreColumna(i);
  columnas_ = int(c->nombres.size());
  c->tipos.resize(size_t(columnas_));
  c->textos.resize(size_t(columnas_));
  c->reales.resize(size_t(columnas_));
  conexion_ = std::move(c);
}

LecturaFilas::~LecturaFilas() = default;

bool LecturaFilas::Siguiente() {
  if (sqlite_) return sqlite_->Siguiente();
  if (libpq_) return libpq_->Siguiente();
  return conexion_->Siguiente();
}

LecturaFilas::Tipo LecturaFilas::TipoDe(int i) const {
  if (i < 0 || i >= columnas_) return Tipo::Nulo;
  if (sqlite_) return sqlite_->tipos[size_t(i)];
  if (libpq_) return libpq_->actuales[size_t(i)];
  return conexion_->tipos[size_t(i)];
}

int LecturaFilas::FilasSabidas() const { return libpq_ ? libpq_->filas : 0; }

std::string_view LecturaFilas::Bytes(int i) const {
  if (TipoDe(i) == Tipo::Nulo) return {};
  if (sqlite_) return sqlite_->Bytes(i);
  if (libpq_) return libpq_->valores[size_t(i)];
  return conexion_->textos[size_t(i)];
}

QString LecturaFilas::Texto(int i) const {
  switch (TipoDe(i)) {
    case Tipo::Nulo: return {};
    case Tipo::Real: return RealComoTexto(Real(i));
    case Tipo::Entero: {
      // SQLite would write the number into a buffer of its own first.
      if (sqlite_) return QString::number(sqlite3_column_int64(sqlite_->sentencia, i));
      const std::string_view b = Bytes(i);
      return QString::fromLatin1(b.data(), qsizetype(b.size()));
    }
    case Tipo::Texto: break;
  }
  const std::string_view b = Bytes(i);
  // An empty text is shared, not made for each value.
  if (b.empty()) return QStringLiteral("");
  return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

qint64 LecturaFilas::Entero(int i) const {
  switch (TipoDe(i)) {
    case Tipo::Nulo: return 0;
    case Tipo::Entero:
      if (sqlite_) return sqlite3_column_int64(sqlite_->sentencia, i);
      return NumeroDe<qint64>(Bytes(i));
    case Tipo::Real: return qRound64(Real(i));
    case Tipo::Texto: break;
  }
  return EnteroDeTexto(Texto(i));
}

double LecturaFilas::Real(int i) const {
  switch (TipoDe(i)) {
    case Tipo::Nulo: return 0;
    case Tipo::Entero:
    case Tipo::Real:
      if (sqlite_) return sqlite3_column_double(sqlite_->sentencia, i);
      if (conexion_ && TipoDe(i) == Tipo::Real) return conexion_->reales[size_t(i)];
      return NumeroDe<double>(Bytes(i));
    case Tipo::Texto: break;
  }
  return Decimal::De(Texto(i)).ADouble();
}

// ---------------------------------------------------------------- LoteLecturas

namespace {

// The kind Qt's PostgreSQL driver gives a column of type `oid`, among those
// whose values are read here as it reads them; UnknownType for the others.
QMetaType::Type TipoQt(Oid oid) {
  switch (oid) {
    case 16: return QMetaType::Bool;                                       // bool
    case 20: return QMetaType::LongLong;                                   // int8
    case 21: case 23: case 24: case 26: case 28: case 29: return QMetaType::Int;  // int2, int4, regproc, oid, xid, cid
    case 700: case 701: case 1700: return QMetaType::Double;               // float4, float8, numeric
    case 1082: return QMetaType::QDate;                                    // date
    case 1114: return QMetaType::QDateTime;                                // timestamp
    case 17: return QMetaType::QByteArray;                                 // bytea
    case 702: case 703: case 1083: case 1184: case 1266: return QMetaType::UnknownType;  // times with zones, times
    default: return QMetaType::QString;
  }
}

// A value as the driver reads it from its text (decimals as their exact text).
QVariant ValorQt(QMetaType::Type tipo, Oid oid, const char* v, int largo) {
  switch (tipo) {
    case QMetaType::Bool: return QVariant(v[0] == 't');
    case QMetaType::LongLong: {
      const QByteArray b = QByteArray::fromRawData(v, largo);
      return v[0] == '-' ? QVariant(b.toLongLong()) : QVariant(b.toULongLong());
    }
    case QMetaType::Int: return QVariant(std::atoi(v));
    case QMetaType::Double: {
      if (oid == 1700) return QString::fromLatin1(v, largo);
      bool ok = false;
      const double d = QByteArray::fromRawData(v, largo).toDouble(&ok);
      if (ok) return d;
      if (qstricmp(v, "NaN") == 0) return qQNaN();
      if (qstricmp(v, "Infinity") == 0) return qInf();
      if (qstricmp(v, "-Infinity") == 0) return -qInf();
      return {};
    }
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(v, largo), Qt::ISODate);
    case QMetaType::QDateTime: return QDateTime::fromString(QString::fromLatin1(v, largo), Qt::ISODate);
    case QMetaType::QByteArray: {
      size_t n = 0;
      unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
      const QByteArray r(reinterpret_cast<const char*>(b), qsizetype(n));
      PQfreemem(b);
      return r;
    }
    default: return QString::fromUtf8(v, largo);
  }
}

// The rows of a read's results (one, or one a row and an empty one at the
// end) as the driver gives them; null when a column is of a kind not read here.
std::shared_ptr<FilasLeidas> FilasDe(const std::vector<PGresult*>& resultados) {
  auto f = std::make_shared<FilasLeidas>();
  const PGresult* r = resultados.front();
  const int columnas = PQnfields(r);
  std::vector<QMetaType::Type> tipos;
  for (int c = 0; c < columnas; ++c) {
    const QMetaType::Type t = TipoQt(PQftype(r, c));
    if (t == QMetaType::UnknownType) return nullptr;
    tipos.push_back(t);
    f->campos.append(QSqlField(QString::fromUtf8(PQfname(r, c)), QMetaType(t)));
  }
  for (const PGresult* parte : resultados) {
    for (int i = 0; i < PQntuples(parte); ++i) {
      QVariantList fila;
      fila.reserve(columnas);
      for (int c = 0; c < columnas; ++c)
        fila << (PQgetisnull(parte, i, c)
                     ? QVariant(QMetaType(tipos[size_t(c)]), nullptr)
                     : ValorQt(tipos[size_t(c)], PQftype(parte, c), PQgetvalue(parte, i, c), PQgetlength(parte, i, c)));
      f->filas.push_back(std::move(fila));
    }
  }
  return f;
}

QAtomicInt gPreparadasLote;

}  // namespace

// The pipeline sent: its commands in order (a statement's preparation, a
// read), and what came back for each read once taken in. Results are taken in
// order, up to the read asked for; the rest stay with the server until asked
// for or until anything else uses the connection.
struct LoteLecturas::Envio {
  PGconn* bd = nullptr;
  Conexion* conexion = nullptr;
  std::vector<QString> sentencias;  // by read
  struct Orden {
    size_t lectura;
    enum class Clase { Ajuste, Preparacion, Lectura } clase;
  };
  std::vector<Orden> ordenes;
  size_t tomadas = 0;  // orders whose results are in
  bool roto = false;
  // By read; empty when not sent, not come or refused. libpq leaves a pipeline's
  // first command in the single-row mode the driver set for its last statement:
  // then its rows come one a result.
  std::vector<std::vector<PGresult*>> resultados;
  bool pendiente = false;
  ~Envio() {
    for (auto& partes : resultados) Suelta(partes);
  }
  static void Suelta(std::vector<PGresult*>& partes) {
    for (PGresult* r : partes) PQclear(r);
    partes.clear();
  }

  // Takes in the results up to read `hasta` (all of them, to the sync, and
  // leaves pipeline mode when that is the last or none is named). A read
  // whose statement failed or was not prepared is prepared again next time.
  void Recoge(size_t hasta = std::numeric_limits<size_t>::max()) {
    if (!pendiente) return;
    for (size_t k = 0; k < tomadas; ++k)
      if (ordenes[k].clase == Orden::Clase::Lectura && ordenes[k].lectura == hasta) return;  // in already
    while (tomadas < ordenes.size()) {
      const Orden& o = ordenes[tomadas++];
      TomaOrden(o);
      if (o.clase == Orden::Clase::Lectura && o.lectura == hasta) break;
    }
    if (tomadas < ordenes.size()) return;
    pendiente = false;
    for (int i = 0; i < 4 && !roto; ++i) {
      PGresult* r = PQgetResult(bd);
      if (!r) continue;
      const bool sincronia = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
      PQclear(r);
      if (sincronia) break;
    }
    if (!PQexitPipelineMode(bd)) qWarning().noquote() << "No se pudo terminar el envío de lecturas:" << PQerrorMessage(bd);
  }

private:
  void TomaOrden(const Orden& o) {
    PGresult* r = roto ? nullptr : PQgetResult(bd);
    if (!r) {
      // The connection broke: what is left is read again by its callers.
      roto = true;
      Falla(o.lectura);
      return;
    }
    std::vector<PGresult*> partes{r};
    while (PGresult* resto = PQgetResult(bd)) partes.push_back(resto);  // up to this command's end
    const bool lectura = o.clase == Orden::Clase::Lectura;
    bool bien = true;
    for (size_t k = 0; k < partes.size(); ++k) {
      const ExecStatusType estado = PQresultStatus(partes[k]);
      bien = bien && (!lectura ? estado == PGRES_COMMAND_OK
                               : estado == PGRES_TUPLES_OK || (estado == PGRES_SINGLE_TUPLE && k + 1 < partes.size()));
    }
    if (!bien && o.clase != Orden::Clase::Ajuste) Falla(o.lectura);
    if (!lectura || !bien) {
      Suelta(partes);
      return;
    }
    Suelta(resultados[o.lectura]);
    resultados[o.lectura] = std::move(partes);
  }
  void Falla(size_t lectura) { conexion->preparadasLote_.remove(sentencias[lectura]); }
};

LoteLecturas::LoteLecturas(Conexion& conexion, std::vector<Lectura> lecturas)
    : conexion_(conexion), lecturas_(std::move(lecturas)) {
  if (lecturas_.empty() || !conexion.EsPostgreSQL() || conexion.EnTransaccion()) return;
  // Reads sent ahead earlier are taken in here.
  PGconn* bd = HandleLibpq(conexion, conexion.Bd().driver()->handle());
  if (!bd || PQpipelineStatus(bd) != PQ_PIPELINE_OFF) return;
  // The end of a statement read as it came that no rows read any more, as
  // the driver takes it before it sends anything.
  if (PQtransactionStatus(bd) == PQTRANS_ACTIVE && *conexion.continuasVivas_ == 0)
    while (PGresult* r = PQgetResult(bd)) PQclear(r);
  if (PQtransactionStatus(bd) != PQTRANS_IDLE) return;
  // The checks first: a statement they refuse is left to its caller.
  std::vector<bool> van(lecturas_.size(), false);
  for (size_t i = 0; i < lecturas_.size(); ++i) {
    try {
      SentenciaLecturaFilas(conexion, lecturas_[i].sql, lecturas_[i].parametros, false);
      van[i] = true;
    } catch (const ErrorBD&) {
    }
  }
  if (std::find(van.begin(), van.end(), true) == van.end() || !PQenterPipelineMode(bd)) return;
  auto envio = std::make_shared<Envio>();
  envio->bd = bd;
  envio->conexion = &conexion;
  for (const Lectura& l : lecturas_) envio->sentencias.push_back(l.sql);
  envio->resultados.resize(lecturas_.size());
  // Reads by key, whose plan does not depend on the values: each is planned
  // once, when first run, and not again for every run. The setting lasts for
  // the pipeline's own transaction: put back at its end, undone with it when
  // a read fails.
  const auto ajusta = [&](const char* sql) {
    if (PQsendQueryParams(bd, sql, 0, nullptr, nullptr, nullptr, nullptr, 0)) envio->ordenes.push_back({0, Envio::Orden::Clase::Ajuste});
  };
  ajusta("SET plan_cache_mode = force_generic_plan");
  for (size_t i = 0; i < lecturas_.size(); ++i) {
    if (!van[i]) continue;
    QByteArray& nombre = conexion.preparadasLote_[lecturas_[i].sql];
    if (nombre.isEmpty()) {
      nombre = "tramelox_lote_" + QByteArray::number(gPreparadasLote.fetchAndAddRelaxed(1) + 1);
      const std::string texto = ConMarcasNumeradas(conexion.Traduce(lecturas_[i].sql).toStdString());
      if (!PQsendPrepare(bd, nombre.constData(), texto.c_str(), 0, nullptr)) break;
      envio->ordenes.push_back({i, Envio::Orden::Clase::Preparacion});
    }
    const ValoresLibpq v(lecturas_[i].parametros);
    if (!PQsendQueryPrepared(bd, nombre.constData(), v.Cuantos(), v.punteros.data(), v.largos.data(), v.formatos.data(), 0))
      break;
    envio->ordenes.push_back({i, Envio::Orden::Clase::Lectura});
    // The server sends each read's rows as soon as it has them, not at the end.
    PQsendFlushRequest(bd);
  }
  ajusta("RESET plan_cache_mode");
  PQpipelineSync(bd);
  envio->pendiente = true;
  envio_ = envio;
  *conexion.anticipadas_ = [envio] { envio->Recoge(); };
}

bool LoteLecturas::SeEnvian(Conexion& conexion) {
  return conexion.EsPostgreSQL() && !conexion.EnTransaccion() && HandleLibpq(conexion, conexion.Bd().driver()->handle());
}

LoteLecturas::~LoteLecturas() {
  // Only one batch is pending on a connection at a time: a pending one is this.
  if (envio_ && envio_->pendiente) conexion_.RecogeLecturasAnticipadas();
}

std::optional<Registros> LoteLecturas::Toma(size_t i) {
  if (!envio_ || i >= envio_->resultados.size()) return std::nullopt;
  envio_->Recoge(i);
  std::vector<PGresult*> partes = std::exchange(envio_->resultados[i], {});
  if (partes.empty()) return std::nullopt;
  std::shared_ptr<FilasLeidas> filas = FilasDe(partes);
  Envio::Suelta(partes);
  if (!filas) return std::nullopt;
  return Registros(std::move(filas));
}

Registros LoteLecturas::Lee(size_t i) {
  if (std::optional<Registros> enviada = Toma(i)) return std::move(*enviada);
  return conexion_.Consulta(lecturas_[i].sql, lecturas_[i].parametros);
}
