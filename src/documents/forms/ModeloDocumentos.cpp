#include "documents/forms/ModeloDocumentos.h"

ModeloDocumentos::ModeloDocumentos(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloDocumentos::Reemplaza(FilasDocumentos filas) {
  beginResetModel();
  filas_ = std::move(filas);
  endResetModel();
}

QStringList ModeloDocumentos::Fila(int fila) const {
  if (fila < 0 || fila >= rowCount()) return QStringList(kColumnasDocumentos);
  return filas_.Celdas(size_t(fila));
}

int ModeloDocumentos::rowCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : int(filas_.size());
}

int ModeloDocumentos::columnCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : kColumnasDocumentos;
}

QVariant ModeloDocumentos::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= kColumnasDocumentos) return {};
  if (rol != Qt::DisplayRole && rol != Qt::EditRole) return {};
  return filas_.Celda(size_t(indice.row()), indice.column()).toString();
}

QVariant ModeloDocumentos::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= kColumnasDocumentos)
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
  return QString::fromLatin1(ColumnasGridDocumentos()[seccion].titulo);
}

Qt::ItemFlags ModeloDocumentos::flags(const QModelIndex& indice) const {
  return indice.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}
