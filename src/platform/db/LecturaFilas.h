#pragma once
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/db/Conexion.h"

// Reads the rows of one SELECT with '?' parameters straight from the engine:
// on SQLite a statement prepared on the connection's own sqlite3 handle, on
// PostgreSQL one PQexecParams on its libpq handle with the values bound as text
// and the rows given as text, so that a value costs neither a UTF-16 copy nor a
// variant until the caller asks for one. Parameters travel as the connection
// binds them (amounts and dates as plain text) and are checked as it checks
// them; the connection's observers see the statement. The rows are read within
// the caller's transaction. Without a handle of either engine the rows come
// through the connection. Throws ErrorBD.
class LecturaFilas {
public:
  // The kind of a value as the engine gives it: a decimal column's value is a
  // Texto, its exact digits.
  enum class Tipo { Nulo, Entero, Real, Texto };

  LecturaFilas(Conexion& conexion, const QString& sql, const QVariantList& parametros = {});
  ~LecturaFilas();
  LecturaFilas(const LecturaFilas&) = delete;
  LecturaFilas& operator=(const LecturaFilas&) = delete;

  bool Siguiente();  // moves to the next row; false at the end. Throws ErrorBD.
  int Columnas() const { return columnas_; }
  // How many rows the statement gave, when the engine tells it before they are
  // read (PostgreSQL's whole result); 0 when it does not.
  int FilasSabidas() const;

  // The values of the current row by position.
  Tipo TipoDe(int columna) const;
  bool EsNulo(int columna) const { return TipoDe(columna) == Tipo::Nulo; }
  // The value's text in UTF-8 as the engine writes it; empty for NULL. Valid
  // until the next Siguiente.
  std::string_view Bytes(int columna) const;
  // The value as the connection's variant would write it: NULL as a null text,
  // a real number at its shortest.
  QString Texto(int columna) const;
  // The value as a whole number: NULL as 0, a real or a decimal text rounded.
  qint64 Entero(int columna) const;
  double Real(int columna) const;  // NULL as 0

private:
  struct Sqlite;
  struct Libpq;
  struct Conexion_;

  int columnas_ = 0;
  std::unique_ptr<Sqlite> sqlite_;
  std::unique_ptr<Libpq> libpq_;
  std::unique_ptr<Conexion_> conexion_;
};

// Reads sent to the engine before their rows are wanted, so that the server
// runs them while the caller goes on. On PostgreSQL, outside a transaction and
// on a connection that is reading nothing, they go on its libpq handle in one
// pipeline (each statement prepared once per connection, one sync); their
// results are taken in order, up to the one asked for, and the rest before
// anything else runs on the connection. Elsewhere (SQLite, a transaction, a
// connection still reading) nothing is sent. The connection's observers see
// each statement sent, and its values are checked as the connection checks
// them; a statement refused by that check is not sent.
class LoteLecturas {
public:
  struct Lectura {
    QString sql;
    QVariantList parametros;
  };
  LoteLecturas(Conexion& conexion, std::vector<Lectura> lecturas);
  // Whether reads made now on `conexion` would be sent ahead (PostgreSQL through
  // libpq, outside a transaction).
  static bool SeEnvian(Conexion& conexion);
  ~LoteLecturas();
  LoteLecturas(const LoteLecturas&) = delete;
  LoteLecturas& operator=(const LoteLecturas&) = delete;

  const std::vector<Lectura>& Lecturas() const { return lecturas_; }
  // The rows of read `i`, their values as the connection's Consulta gives them;
  // none when it was not sent or the engine refused it: the caller then runs it
  // as it would have, and meets its error there. Each read is given once.
  std::optional<Registros> Toma(size_t i);
  // The rows of read `i`: those sent ahead (Toma), or else the connection's
  // Consulta of it, run now (its errors thrown there).
  Registros Lee(size_t i);

private:
  struct Envio;
  Conexion& conexion_;
  std::vector<Lectura> lecturas_;
  std::shared_ptr<Envio> envio_;
};
