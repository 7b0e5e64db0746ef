#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

#include "platform/db/Conexion.h"

struct EdicionCatalogo;
class LecturaFilas;

// The SQL of the catalog imports. Table and column names come from the catalog
// definitions, never from a workbook; every value is a bound parameter.
class AlmacenCatalogosSat {
public:
  // Reports rows written so far and the total; false asks to stop.
  using Progreso = std::function<bool(qint64 hechos, qint64 total)>;

  explicit AlmacenCatalogosSat(Conexion& c) : c_(c) {}

  // Whether the database has the table.
  bool ExisteTabla(const QString& tabla) { return c_.ExisteTabla(tabla); }
  // Longest text each of `columnas` takes, in characters (0 when it has no
  // such limit), in their order: from the connection's copy of the register,
  // else from one look at the table's columns.
  std::vector<int> LongitudesTexto(const QString& tabla, const QStringList& columnas);

  // Inserts rows given one after another in `valores`, one value per column
  // (through InsercionFilas), reporting progress after each batch. Returns false
  // when `progreso` asked to stop; the caller's transaction then rolls back.
  // Each batch's values are released once written, while they are still at hand.
  bool Inserta(const QString& tabla, const QStringList& columnas, std::vector<QVariant>&& valores,
               const Progreso& progreso = {});

  // Hands `lee` a reader of the table's stored rows, `columnas` of each at
  // their positions, in the order the engine keeps them.
  void LeeFilas(const QString& tabla, const QStringList& columnas, const std::function<void(LecturaFilas&)>& lee);

  // The edition of the catalog last written into each table, by table name: a
  // table is absent when none is stored (never imported, or imported before
  // editions were kept). One query for every table.
  QHash<QString, EdicionCatalogo> EdicionesGuardadas();
  // Makes the table of editions when the database lacks it (before a write's transaction).
  void PreparaEdiciones();
  // Empties the table and records the edition written into it, from the
  // workbook `libro`, as EdicionesGuardadas then reads it (in the caller's
  // transaction).
  EdicionCatalogo VaciaYGuardaEdicion(const QString& tabla, const EdicionCatalogo& edicion, const QString& libro);

private:
  Conexion& c_;
};
