#pragma once
#include <QString>
#include <QVariant>

#include <vector>

#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportadorCatalogos.h"

// The catalog sheets' reader lives in FilasCatalogo.cpp: FilasCatalogo finds
// each sheet's heading row, converts its rows into the catalog's columns and
// leaves out the rows whose key an earlier row had (ClavesVistas), and
// ImportadorCatalogos::Lee runs it over a catalog's sheets. This is what the
// importer's other files share of it.
namespace importacion_detalle {

// Rows above the headers that a sheet may have: the SAT publishes its catalogs
// with title rows above each sheet's column names.
constexpr size_t kRenglonesTitulo = 10;

// A heading's text folded for comparison: letter case, accents and blanks do not matter.
QString PliegaEncabezado(const QString& texto);

// Key columns: a catalog's key, a masked column or a SAT key column (C_...).
// Their blanks around are dropped, leading ones as trailing ones.
bool EsClave(const DefCatalogo& def, const ColumnaCatalogo& col);

}  // namespace importacion_detalle

// What a reader leaves for its writer, or why it stopped.
struct ImportadorCatalogos::Lectura {
  // The rows' values one after another, one per catalog column.
  std::vector<QVariant> valores;
  enum class Estado { Bien, ErrorLectura, SinRegistros, SinHoja, SinColumna, Valor } estado = Estado::Bien;
  QString detalle;
  qint64 vencidas = 0;  // rows left out because their validity ended
  EdicionCatalogo edicion;  // of its sheets: the latest date; legible when every sheet's was
};
