#pragma once
#include <QSqlDatabase>
#include <QString>
#include <memory>

#include "platform/db/Esquema.h"

// Everything that differs between the embedded database and the server lives in
// one class per dialect: type translation, DDL text, catalog probes and the
// folding used for case- and accent-insensitive comparisons.
class Dialecto {
public:
  virtual ~Dialecto() = default;
  virtual QString Driver() const = 0;
  // Runs once after the connection opens (functions, pragmas, session settings).
  // The embedded dialect's LOWER() then turns every capital into its small
  // letter (its own knows ASCII only and is replaced); the server's follows the
  // database's locale, so logins are compared by the program. A read-only
  // connection changes nothing in the database: no function or journal mode is
  // created or switched there, and the server refuses its writes.
  virtual bool Prepara(QSqlDatabase& bd, bool soloLectura, QString* error) = 0;
  virtual QString TipoNativo(const TipoSql& tipo, bool identidad) const = 0;
  virtual QString DefinicionColumna(const DefColumna& c) const;
  virtual QString CreaTabla(const DefTabla& t) const;
  virtual QString AgregaColumna(const QString& tabla, const DefColumna& c) const;
  // Empty when the dialect keeps any length and type in the same storage
  // (the declared type is then only recorded in the type register).
  virtual QString CambiaTipo(const QString& tabla, const QString& columna, const TipoSql& tipo) const = 0;
  virtual bool ExisteTabla(QSqlDatabase& bd, const QString& tabla) const = 0;
  // Columns in table order with their native type text; empty when the table is missing.
  virtual QList<QPair<QString, QString>> Columnas(QSqlDatabase& bd, const QString& tabla) const = 0;
  // The SQL Server type that a native type stands for, when no declaration was recorded.
  virtual TipoSql TipoDesdeNativo(const QString& nativo) const = 0;
  virtual QString Pliega(const QString& expresion) const = 0;
  // `sentencia` (an UPDATE or INSERT) that also empties `tabla`, as one
  // statement; empty when the dialect cannot join them.
  virtual QString VaciaCon(const QString& tabla, const QString& sentencia) const = 0;
  // Identity value of the last insert into `tabla` (column `columna`).
  virtual QString UltimaIdentidad(const QString& tabla, const QString& columna) const = 0;
  // The column sets (lower case, sorted) of the table's unique indexes and keys.
  virtual QList<QStringList> ClavesUnicas(QSqlDatabase& bd, const QString& tabla) const = 0;
  QString CreaIndiceUnico(const QString& tabla, const QStringList& columnas) const;
  // A plain index: its one name (lower case, derived from table and columns), the
  // statement that creates it when missing, and the names of every index of the
  // database (lower case).
  static QString NombreIndice(const QString& tabla, const QStringList& columnas);
  static QString CreaIndice(const QString& tabla, const QStringList& columnas);
  virtual QStringList Indices(QSqlDatabase& bd) const = 0;
  // Databases of a server (empty texts where the dialect has no server).
  virtual QString ConsultaExisteBaseDatos() const { return {}; }
  virtual QString CreaBaseDatos(const QString&) const { return {}; }
  virtual QString BorraBaseDatos(const QString&) const { return {}; }
  // The user databases of the server (system and template databases left out).
  virtual QString ConsultaBasesDatos() const { return {}; }

  // Identifier as written in SQL text for this dialect: names with letters
  // outside ASCII are folded to one spelling and quoted, so Año and AÑO name
  // the same column.
  static QString Identificador(const QString& nombre);
  static std::unique_ptr<Dialecto> Crea(bool postgres);
};
