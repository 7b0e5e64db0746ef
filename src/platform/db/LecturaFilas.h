#pragma once
#include <QString>
#include <QVariantList>
#include <memory>
#include <string_view>
#include <vector>

class Conexion;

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
