/*
 * Holds a grid of variants addressed from 1, shifting each index by one for the vectors beneath.
 * Reading outside the grid gives a null value, and writing or removing there does nothing, so a
 * wrong number raises no error.
 */
#include "importacion/TablaVariante.h"

namespace {
bool EsNumerico(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: return true;
    default: return false;
  }
}
}  // namespace

void TablaVariante::Redimensiona(int filas, int columnas) {
  columnas_ = columnas;
  filas_.assign(size_t(std::max(filas, 0)), std::vector<QVariant>(size_t(columnas)));
}

int TablaVariante::AgregaFila() {
  filas_.emplace_back(size_t(columnas_));
  return Filas();
}

void TablaVariante::BorraFila(int fila) {
  if (fila >= 1 && fila <= Filas()) filas_.erase(filas_.begin() + (fila - 1));
}

QVariant TablaVariante::Valor(int fila, int columna) const {
  return Dentro(fila, columna) ? filas_[size_t(fila - 1)][size_t(columna - 1)] : QVariant();
}

void TablaVariante::Fija(int fila, int columna, const QVariant& valor) {
  if (Dentro(fila, columna)) filas_[size_t(fila - 1)][size_t(columna - 1)] = valor;
}

int TablaVariante::Busca(int columna, const QVariant& valor) const {
  if (columna < 1 || columna > columnas_) return 0;
  for (int f = 1; f <= Filas(); ++f) {
    const QVariant& v = filas_[size_t(f - 1)][size_t(columna - 1)];
    // Numbers compare by value only when both sides are numeric types: 5 matches 5.0, but the
    // number 5 does not match the text "5.0".
    if (EsNumerico(v) && EsNumerico(valor) ? v.toDouble() == valor.toDouble() : v.toString() == valor.toString())
      return f;
  }
  return 0;
}
