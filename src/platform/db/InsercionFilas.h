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
// PostgreSQL rows go in multi-row INSERTs through the connection, so that a
// batch costs one round trip.
class InsercionFilas {
public:
  InsercionFilas(Conexion& conexion, const QString& tabla, const QStringList& columnas);
  ~InsercionFilas();
  InsercionFilas(const InsercionFilas&) = delete;
  InsercionFilas& operator=(const InsercionFilas&) = delete;

  // Rows written per call of Inserta that keep a multi-row INSERT within both
  // engines' parameter limits.
  int FilasPorLote() const { return porLote_; }
  // Inserts filas[desde, hasta). Throws ErrorBD.
  void Inserta(const std::vector<QVariantList>& filas, size_t desde, size_t hasta);

private:
  struct Sqlite;
  // Refuses a text longer than its column, as the connection does.
  void RevisaLongitud(int columna, const QString& texto) const;

  Conexion& c_;
  QString tabla_;
  QStringList columnas_;
  int porLote_ = 1;
  std::vector<int> largos_;  // declared text length per column; 0 when none
  std::unique_ptr<Sqlite> sqlite_;
};
