#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/Conexion.h"

// The tables (or their aliases, in capitals) that a statement reads whole,
// according to the engine's own plan: EXPLAIN QUERY PLAN on SQLite (an automatic
// index built for the statement counts as a whole read), EXPLAIN on PostgreSQL
// with sequential scans priced out, so that any usable index is taken and a
// sequential scan left in the plan means there is none.
QStringList TablasRecorridas(Conexion& con, const QString& sql, const QVariantList& parametros);
// The lines of that plan, as the engine writes them.
QStringList LineasPlan(Conexion& con, const QString& sql, const QVariantList& parametros);

// Every statement a piece of work runs on the connection, with its parameters.
class BitacoraSentencias {
public:
  explicit BitacoraSentencias(Conexion& con);
  ~BitacoraSentencias();
  struct Sentencia {
    QString sql;
    QVariantList parametros;
  };
  const std::vector<Sentencia>& Sentencias() const { return sentencias_; }
  void Limpia() { sentencias_.clear(); }

private:
  Conexion& con_;
  std::vector<Sentencia> sentencias_;
};

// Checks that `dadas` are the rows the connection gave as `leidas`: the same
// columns, and each value of the same kind, NULL or not, equal and written the
// same, read exactly and as a plain number. `que` names the read in failures.
void RegistrosIguales(Registros dadas, Registros leidas, const std::string& que);
