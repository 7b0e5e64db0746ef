#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class Conexion;

// Writes many rows into one table within the caller's transaction, with the
// values bound as Conexion binds them and a text longer than its column refused
// with Conexion's own message. On SQLite each row runs one prepared single-row
// INSERT (the engine is in-process, so a row costs no round trip); on
// PostgreSQL each call streams its rows through one COPY ... FROM STDIN (rows
// holding values COPY's text form does not carry go in multi-row INSERTs
// through the connection), so a batch costs one round trip.
class InsercionFilas {
public:
  InsercionFilas(Conexion& conexion, const QString& tabla, const QStringList& columnas);
  ~InsercionFilas();
  InsercionFilas(const InsercionFilas&) = delete;
  InsercionFilas& operator=(const InsercionFilas&) = delete;

  // Rows a caller writes per call of Inserta: within both engines' parameter
  // limits for a multi-row INSERT; more through PostgreSQL's COPY.
  int FilasPorLote() const { return porLote_; }
  // Inserts filas[desde, hasta). Throws ErrorBD.
  void Inserta(const std::vector<QVariantList>& filas, size_t desde, size_t hasta);
  // Inserts `filas` rows given one after another in `valores`, one value per
  // column. Throws ErrorBD.
  void Inserta(const QVariant* valores, size_t filas);

private:
  struct Sqlite;
  struct Copia;
  // Refuses a text with a control character or longer than its column, as the
  // connection does.
  void RevisaTexto(int columna, const QString& texto) const;
  void InsertaVarias(const QVariant* valores, size_t filas);

  Conexion& c_;
  QString tabla_;
  QStringList columnas_;
  int porLote_ = 1;
  std::vector<int> largos_;  // declared text length per column; 0 when none
  std::unique_ptr<Sqlite> sqlite_;
  std::unique_ptr<Copia> copia_;
};
