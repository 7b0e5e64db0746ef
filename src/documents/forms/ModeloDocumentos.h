#pragma once
#include <QAbstractTableModel>
#include <QStringList>

#include "documents/BusquedaDocumentos.h"

// The rows of the documents browser's list: each row the twelve cells that
// BuscaDocumentos reads, in its column order, titled as the grid's columns.
// The view asks only for the rows it draws, so a long result is shown at once.
class ModeloDocumentos : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ModeloDocumentos(QObject* padre = nullptr);

  // Replaces every row; a view over the model loses its selection.
  void Reemplaza(FilasDocumentos filas);
  // The cells of a row (empty texts for a row out of range).
  QStringList Fila(int fila) const;
  // One cell of a row in range.
  QStringView Celda(int fila, int columna) const { return filas_.Celda(size_t(fila), columna); }

  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
  FilasDocumentos filas_;
};
