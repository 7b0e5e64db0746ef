#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "catalogs/importacion/CatalogosSat.h"

class LecturaFilas;

// The read rows' keys, each once: views into one text.
using ClavesLeidas = std::unordered_set<std::u16string_view>;

// The stored keys that the rows read lack, for the check of a sheet of the
// same edition as the stored catalog. The stored rows come from a reader
// (Guardadas), their key columns first in the order of Columnas; each is
// looked up among the rows read (`valores`, a row after another, one value per
// catalog column), whatever order the engine gives them in.
//
// A key is its columns' texts joined by " / ": a decimal by its digits without
// trailing zeros, however the engine keeps it, as the sheet's value is; any
// other value with its blanks around dropped.
class ClavesQueFaltan {
public:
  ClavesQueFaltan(const DefCatalogo& def, const std::vector<QVariant>& valores);
  ClavesQueFaltan(const ClavesQueFaltan&) = delete;
  ClavesQueFaltan& operator=(const ClavesQueFaltan&) = delete;

  // The catalog's key columns; none when it has no key to compare.
  const QStringList& Columnas() const { return columnas_; }
  // Every row of `guardadas`, its key columns at the positions of Columnas.
  void Guardadas(LecturaFilas& guardadas);
  // The stored keys that no row read has, sorted.
  QStringList Faltan() const;

private:
  bool EnSuLugar(const LecturaFilas& fila) const;
  void LlenaLeidas();

  const DefCatalogo& def_;
  const std::vector<QVariant>& valores_;
  const size_t ancho_;
  QStringList columnas_;
  std::vector<size_t> indices_;  // each key column's place among the catalog's
  size_t enOrden_ = 0;           // stored rows matched in place so far
  bool hayLeidas_ = false;
  // The read rows' keys, one after another in one text, made whole before the
  // views into it are taken (so that no growth of the text moves them).
  std::u16string texto_;
  ClavesLeidas leidas_;
  std::u16string clave_;  // the stored key under way
  QStringList faltan_;
};
