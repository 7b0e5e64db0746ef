#pragma once
#include <QVariant>
#include <vector>

// A buffer of the import: a table of variant cells whose rows and columns are
// counted from 1. Rows are appended at the end and removed anywhere; the
// number of columns is fixed when the table is dimensioned.
class TablaVariante {
public:
  explicit TablaVariante(int columnas = 1) : columnas_(columnas) {}

  // Gives the table `filas` rows of `columnas` empty cells.
  void Redimensiona(int filas, int columnas);
  // Empties the table and keeps its columns.
  void Vacia() { filas_.clear(); }
  int Filas() const { return int(filas_.size()); }
  int Columnas() const { return columnas_; }
  // Appends a row of empty cells and returns its number.
  int AgregaFila();
  void BorraFila(int fila);
  // The cell; a null value outside the table.
  QVariant Valor(int fila, int columna) const;
  void Fija(int fila, int columna, const QVariant& valor);
  // The first row, from row 1, whose cell in `columna` equals `valor` (numbers
  // compared as numbers, anything else as text); 0 when there is none.
  int Busca(int columna, const QVariant& valor) const;

private:
  bool Dentro(int fila, int columna) const {
    return fila >= 1 && fila <= Filas() && columna >= 1 && columna <= columnas_;
  }
  int columnas_;
  std::vector<std::vector<QVariant>> filas_;
};
