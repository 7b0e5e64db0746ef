#include "platform/db/InsercionFilas.h"

#include <QDebug>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/db/CamposSentencia.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Esquema.h"
#include "platform/numeros/Decimal.h"

namespace {
// Bound values per statement: well under the limits of both engines.
constexpr int kParametrosPorLote = 2000;
// Values per COPY, which binds none: fewer, larger statements save the server
// round trips of each, while a caller still reports progress often.
constexpr int kValoresPorCopia = 10000;

QString SqlInsertaVarias(const QString& tabla, const QStringList& columnas, int filas) {
  const QString una = QStringLiteral("(") + QStringList(columnas.size(), QStringLiteral("?")).join(QChar(',')) + QChar(')');
  return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, columnas.join(QChar(','))) +
         QStringList(filas, una).join(QChar(','));
}

// Table and column names as the connection writes them in its statements.
QString Nombres(const QStringList& nombres) {
  QStringList r;
  for (const QString& n : nombres) r << Dialecto::Identificador(n);
  return r.join(QChar(','));
}

// The declared length of each of `columnas`, as the connection checks it: from
// the connection's copy of the register, or from one look at the register when
// the copy holds none of the table's (a table another connection made); 0 for
// any other type or MAX.
std::vector<int> LargosDeclarados(Conexion& c, const QString& tabla, const QStringList& columnas) {
  std::vector<int> largos;
  if (c.LargosTexto(tabla, columnas, &largos)) return largos;
  largos.clear();
  QHash<QString, int> porColumna;
  Registros r = c.Consulta(QStringLiteral("SELECT COLUMNA, TIPO FROM TRAMELOX_TIPOS WHERE TABLA = ?"), {tabla.toUpper()});
  while (r.Siguiente()) {
    const TipoSql t = TipoSql::Analiza(r.Valor(1).toString());
    porColumna.insert(r.Valor(0).toString().toUpper(),
                      t.longitud > 0 && t.nombre.endsWith(QLatin1String("char")) ? t.longitud : 0);
  }
  for (const QString& columna : columnas) largos.push_back(porColumna.value(columna.toUpper(), 0));
  return largos;
}
// Texts are read four UTF-16 units at a time, as one 64-bit word, where the
// machine keeps the first unit in the word's low bits.
constexpr bool kPorPalabras = std::endian::native == std::endian::little;
constexpr uint64_t kUnos = 0x0001000100010001ull;
constexpr uint64_t kAltos = 0x8000800080008000ull;

uint64_t Palabra(const char16_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
// Whether some unit of `w` is below `n` (at most 0x8000). A borrow may mark
// the wrong unit, but only when a lower one is below `n`: the answer for the
// word as a whole is exact.
constexpr bool AlgunoBajo(uint64_t w, uint16_t n) { return ((w - kUnos * n) & ~w & kAltos) != 0; }

// Whether the text holds a control character other than tab and line ends, or
// a lone surrogate. Groups of four units all between 0x20 and 0x7FFF hold
// neither; from the first other group on the units are read one by one.
bool TieneControl(const char16_t* p, qsizetype n) {
  qsizetype k = 0;
  if constexpr (kPorPalabras)
    for (; k + 4 <= n; k += 4) {
      const uint64_t w = Palabra(p + k);
      if (AlgunoBajo(w, 0x20) || (w & kAltos)) break;
    }
  return PrimeraUnidadRechazada(p, k, n) < n;
}

// The UTF-8 of a text, the bytes either engine stores for it; false (and the
// text left to SQLite's own conversion) when it holds a lone surrogate.
bool EnUtf8(const QString& t, std::string* b) {
  const char16_t* p = reinterpret_cast<const char16_t*>(t.utf16());
  const qsizetype n = t.size();
  b->resize(size_t(n) * 3);
  char* o = b->data();
  for (qsizetype k = 0; k < n; ++k) {
    // Four ASCII units at once: their low bytes are the UTF-8.
    if constexpr (kPorPalabras) {
      while (k + 4 <= n) {
        const uint64_t w = Palabra(p + k);
        if (w & 0xFF80FF80FF80FF80ull) break;
        const uint32_t bytes = uint32_t((w & 0xFF) | (w >> 8 & 0xFF00) | (w >> 16 & 0xFF0000) | (w >> 24 & 0xFF000000));
        std::memcpy(o, &bytes, sizeof bytes);
        o += 4;
        k += 4;
      }
      if (k == n) break;
    }
    char32_t c = p[k];
    if (c < 0x80) {
      *o++ = char(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c > 0xDBFF || k + 1 >= n || p[k + 1] < 0xDC00 || p[k + 1] > 0xDFFF) return false;
      c = 0x10000 + ((c - 0xD800) << 10) + (p[++k] - 0xDC00);
    }
    if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      *o++ = char(0xE0 | (c >> 12));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
      *o++ = char(0xF0 | (c >> 18));
      *o++ = char(0x80 | ((c >> 12) & 0x3F));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *o++ = char(0x80 | (c & 0x3F));
  }
  b->resize(size_t(o - b->data()));
  return true;
}

}  // namespace

// The single-row INSERT prepared on the connection's own sqlite3 handle.
struct InsercionFilas::Sqlite {
  sqlite3* bd = nullptr;
  sqlite3_stmt* sentencia = nullptr;
  QString sql;
  ~Sqlite() { sqlite3_finalize(sentencia); }

  ErrorBD Error(int codigo) const {
    const QString texto = QString::fromUtf8(sqlite3_errmsg(bd)).trimmed();
    qWarning().noquote() << "Error de base de datos:" << texto << "en la sentencia:" << sql;
    return ErrorBD{texto.isEmpty() ? QStringLiteral("Error de SQLite %1").arg(codigo) : texto, QString::number(codigo)};
  }
  [[noreturn]] void Falla(int codigo) const { throw Error(codigo); }

  // UTF-8 of each column's text of the row under way (storage reused).
  std::vector<std::string> utf8;

  // Binds a value the way the Qt SQLite driver binds what the connection hands it.
  int Vincula(int i, const QVariant& v, int tipo) {
    if (v.isNull()) return sqlite3_bind_null(sentencia, i);
    // The driver binds a null text as NULL.
    if (tipo == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
      return sqlite3_bind_null(sentencia, i);
    if (tipo == qMetaTypeId<Decimal>()) return Texto(i, v.value<Decimal>().Texto());
    switch (tipo) {
      case QMetaType::Int:
      case QMetaType::Bool: return sqlite3_bind_int(sentencia, i, v.toInt());
      case QMetaType::UInt:
      case QMetaType::LongLong: return sqlite3_bind_int64(sentencia, i, v.toLongLong());
      case QMetaType::ULongLong: return sqlite3_bind_int64(sentencia, i, sqlite3_int64(v.toULongLong()));
      case QMetaType::Double: return sqlite3_bind_double(sentencia, i, v.toDouble());
      case QMetaType::QString: {
        const QString& t = *static_cast<const QString*>(v.constData());
        std::string& b = utf8[size_t(i - 1)];
        // The row outlives the step, so the text is bound in place.
        if (!EnUtf8(t, &b)) return sqlite3_bind_text16(sentencia, i, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
        return sqlite3_bind_text(sentencia, i, b.data(), int(b.size()), SQLITE_STATIC);
      }
      default: return Texto(i, v.toString());
    }
  }
  int Texto(int i, const QString& t) {
    return sqlite3_bind_text16(sentencia, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
  }

};

// COPY ... FROM STDIN on the connection's own libpq handle, in text form: a
// row per line, values split by tabs, NULL as \N. The text goes to the server
// in pieces as it is written, so the server reads rows while later ones are
// written.
struct InsercionFilas::Copia {
  PGconn* bd = nullptr;
  QByteArray sql;
  std::string datos;  // the text not yet sent (storage reused)
  std::string utf8;
  bool abierta = false;

  // Whether COPY's text form carries the value as the connection would bind it.
  static bool Admite(const QVariant& v) {
    const int tipo = v.userType();
    return tipo == QMetaType::QString || v.isNull() || tipo == qMetaTypeId<Decimal>() || tipo == QMetaType::Int ||
           tipo == QMetaType::UInt || tipo == QMetaType::LongLong;
  }

  // Appends a value that Admite takes, in COPY's text form.
  void Agrega(const QVariant& v) {
    const int tipo = v.userType();
    if (tipo == QMetaType::QString) {
      const QString& t = *static_cast<const QString*>(v.constData());
      // The driver sends a null text as NULL.
      if (t.isNull()) {
        datos += "\\N";
        return;
      }
      if (!EnUtf8(t, &utf8)) utf8 = t.toUtf8().toStdString();
      Escapa(utf8);
      return;
    }
    if (v.isNull()) {
      datos += "\\N";
      return;
    }
    if (tipo == qMetaTypeId<Decimal>()) {
      utf8 = v.value<Decimal>().Texto().toStdString();
      Escapa(utf8);
      return;
    }
    datos += std::to_string(v.toLongLong());
  }

  // Backslash, tab, line feed and carriage return are the only bytes that
  // COPY's text form reads as other than themselves.
  void Escapa(const std::string& t) {
    size_t desde = 0;
    for (size_t i = 0; i < t.size(); ++i) {
      const char* como;
      switch (t[i]) {
        case '\\': como = "\\\\"; break;
        case '\t': como = "\\t"; break;
        case '\n': como = "\\n"; break;
        case '\r': como = "\\r"; break;
        default: continue;
      }
      datos.append(t, desde, i - desde);
      datos += como;
      desde = i + 1;
    }
    datos.append(t, desde, std::string::npos);
  }

  // Starts the COPY; throws ErrorBD with the server's reason.
  void Abre() {
    datos.clear();
    PGresult* r = PQexec(bd, sql.constData());
    if (PQresultStatus(r) != PGRES_COPY_IN) Falla(r);
    PQclear(r);
    abierta = true;
  }
  // Sends the text written so far.
  void Manda() {
    if (!datos.empty() && PQputCopyData(bd, datos.data(), int(datos.size())) != 1) {
      Aborta();
      Falla(nullptr);
    }
    datos.clear();
  }
  // Sends the rest, ends the COPY and takes its result; throws ErrorBD with the
  // server's reason.
  void Cierra() {
    Manda();
    abierta = false;
    PQputCopyEnd(bd, nullptr);
    PGresult* r = PQgetResult(bd);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) Falla(r);
    PQclear(r);
    while ((r = PQgetResult(bd))) PQclear(r);
  }
  // Gives up a COPY under way: the server drops its rows.
  void Aborta() {
    if (!abierta) return;
    abierta = false;
    PQputCopyEnd(bd, "no se pudieron enviar las filas");
    while (PGresult* r = PQgetResult(bd)) PQclear(r);
  }
  [[noreturn]] void Falla(PGresult* r) {
    // The reason as the connection reports a server's error: its message and
    // its SQLSTATE.
    const QString codigo = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
    QString texto = QString::fromUtf8(PQerrorMessage(bd)).trimmed();
    if (!codigo.isEmpty()) texto += QStringLiteral("(%1)").arg(codigo);
    PQclear(r);
    while ((r = PQgetResult(bd))) PQclear(r);
    qWarning().noquote() << "Error de base de datos:" << texto << "en la sentencia:" << QString::fromUtf8(sql);
    throw ErrorDelServidor(texto, codigo);
  }
};

InsercionFilas::InsercionFilas(Conexion& conexion, const QString& tabla, const QStringList& columnas)
    : c_(conexion), tabla_(tabla), columnas_(columnas) {
  porLote_ = std::max(1, kParametrosPorLote / std::max<int>(1, int(columnas.size())));
  const QVariant h = c_.Bd().driver()->handle();
  if (!h.isValid()) return;
  if (c_.EsPostgreSQL()) {
    // The driver hands its libpq handle under the struct's own name.
    const bool libpq = qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0;
    PGconn* bd = libpq ? *static_cast<PGconn* const*>(h.data()) : nullptr;
    // COPY's text goes as UTF-8, the encoding the driver sets.
    if (!bd || qstrcmp(pg_encoding_to_char(PQclientEncoding(bd)), "UTF8") != 0) return;
    largos_ = LargosDeclarados(c_, tabla, columnas);
    auto copia = std::make_unique<Copia>();
    copia->bd = bd;
    copia->sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(Dialecto::Identificador(tabla), Nombres(columnas)).toUtf8();
    copia_ = std::move(copia);
    porLote_ = std::max(1, kValoresPorCopia / std::max<int>(1, int(columnas.size())));
    return;
  }
  sqlite3* bd = qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
  if (!bd) return;
  largos_ = LargosDeclarados(c_, tabla, columnas);
  auto s = std::make_unique<Sqlite>();
  s->bd = bd;
  s->utf8.resize(size_t(columnas.size()));
  s->sql = SqlInsertaVarias(tabla, columnas, 1);
  const QByteArray sql = s->sql.toUtf8();
  const int r = sqlite3_prepare_v2(bd, sql.constData(), int(sql.size()), &s->sentencia, nullptr);
  if (r != SQLITE_OK) s->Falla(r);
  sqlite_ = std::move(s);
}

InsercionFilas::~InsercionFilas() = default;

void InsercionFilas::RevisaTexto(int columna, const QString& t) const {
  // The column's name is written only into a refusal: a text without control
  // characters costs one pass over its characters.
  // constData(), unlike utf16(), leaves a null text null.
  const char16_t* p = reinterpret_cast<const char16_t*>(t.constData());
  const bool conControl = TieneControl(p, t.size());
  if (const QString rechazo = conControl ? TextoConControl(columnas_.value(columna).toUpper(), t) : QString(); !rechazo.isEmpty()) {
    qWarning().noquote() << "Carácter de control en" << tabla_.toUpper() + QLatin1Char('.') + columnas_.value(columna);
    throw ErrorBD{rechazo, QStringLiteral("22021")};
  }
  const int maximo = columna < int(largos_.size()) ? largos_[size_t(columna)] : 0;
  if (maximo <= 0 || t.size() <= maximo) return;
  const qsizetype caracteres = CaracteresDe(t);
  if (caracteres <= maximo) return;
  // As the server does, blanks beyond the limit are no error.
  qsizetype fin = t.size();
  while (fin > 0 && t.at(fin - 1) == QChar(' ')) --fin;
  if (CaracteresDe(t.left(fin)) <= maximo) return;
  const QString nombre = columnas_.value(columna).toUpper();
  qWarning().noquote() << "Valor demasiado largo para" << tabla_.toUpper() + QLatin1Char('.') + nombre;
  throw ErrorBD{TextoDemasiadoLargo(nombre, maximo, caracteres), QStringLiteral("22001")};
}

void InsercionFilas::Inserta(const std::vector<QVariantList>& filas, size_t desde, size_t hasta) {
  hasta = std::min(hasta, filas.size());
  if (desde >= hasta) return;
  std::vector<QVariant> valores;
  valores.reserve((hasta - desde) * size_t(columnas_.size()));
  for (size_t f = desde; f < hasta; ++f)
    for (int i = 0; i < columnas_.size(); ++i) valores.push_back(filas[f].value(i));
  Inserta(valores.data(), hasta - desde);
}

void InsercionFilas::InsertaVarias(const QVariant* valores, size_t filas) {
  // The connection checks the lengths of these itself.
  const size_t ancho = size_t(columnas_.size());
  for (size_t hechas = 0; hechas < filas;) {
    const size_t n = std::min(filas - hechas, size_t(std::max(1, kParametrosPorLote / std::max<int>(1, int(ancho)))));
    QVariantList lista;
    lista.reserve(qsizetype(n * ancho));
    for (size_t k = 0; k < n * ancho; ++k) lista << valores[hechas * ancho + k];
    c_.Ejecuta(SqlInsertaVarias(tabla_, columnas_, int(n)), lista);
    hechas += n;
  }
}

void InsercionFilas::Inserta(const QVariant* valores, size_t filas) {
  const int ancho = int(columnas_.size());
  if (filas == 0 || ancho == 0) return;
  if (copia_) {
    Copia& c = *copia_;
    // Every value is checked before the COPY starts: a refused text leaves the
    // transaction usable, and a value COPY's text form does not carry sends the
    // rows through the multi-row insert.
    for (size_t k = 0; k < filas * size_t(ancho); ++k) {
      const QVariant& v = valores[k];
      if (!Copia::Admite(v)) return InsertaVarias(valores, filas);
      if (v.userType() == QMetaType::QString)
        RevisaTexto(int(k % size_t(ancho)), *static_cast<const QString*>(v.constData()));
    }
    constexpr size_t kTrozo = 65536;
    c.Abre();
    try {
      for (size_t f = 0; f < filas; ++f) {
        const QVariant* fila = valores + f * size_t(ancho);
        for (int i = 0; i < ancho; ++i) {
          if (i > 0) c.datos += '\t';
          c.Agrega(fila[i]);
        }
        c.datos += '\n';
        if (c.datos.size() >= kTrozo) c.Manda();
      }
    } catch (...) {
      c.Aborta();
      throw;
    }
    c.Cierra();
    return;
  }
  if (!sqlite_) return InsertaVarias(valores, filas);
  Sqlite& s = *sqlite_;
  for (size_t f = 0; f < filas; ++f) {
    const QVariant* fila = valores + f * size_t(ancho);
    for (int i = 0; i < ancho; ++i) {
      const QVariant& v = fila[i];
      const int tipo = v.userType();
      if (tipo == QMetaType::QString) RevisaTexto(i, *static_cast<const QString*>(v.constData()));
      if (const int r = s.Vincula(i + 1, v, tipo); r != SQLITE_OK) s.Falla(r);
    }
    const int r = sqlite3_step(s.sentencia);
    if (r != SQLITE_DONE) {
      const ErrorBD e = s.Error(r);
      sqlite3_reset(s.sentencia);
      throw e;
    }
    sqlite3_reset(s.sentencia);
  }
}
