#pragma once
#include <QAbstractTableModel>
#include <algorithm>
#include <QStringList>
#include <vector>

#include "capture/pagos/CapturaPagos.h"
#include "capture/pagos/DatosPago.h"

// The grids of the payment capture as table models over the typed values: each
// cell shows its value through its column's display mask (Qt::DisplayRole) and
// keeps the value itself behind it (Qt::UserRole: a Decimal, a date or a text).
// An empty list shows one empty row, as the grids always did.

// Column headers and widths (twips) of one grid.
struct ColumnaModelo {
  const char* encabezado;
  int ancho;
};

class ModeloPagosBase : public QAbstractTableModel {
  Q_OBJECT
public:
  using QAbstractTableModel::QAbstractTableModel;
  virtual const std::vector<ColumnaModelo>& Columnas() const = 0;
  virtual int Filas() const = 0;
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : std::max(1, Filas()); }
  int columnCount(const QModelIndex& p = {}) const override {
    return p.isValid() ? 0 : static_cast<int>(Columnas().size());
  }
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
  void Refresca() {
    beginResetModel();
    endResetModel();
  }
};

// The payment list MSFGPagos.
class ModeloPagos : public ModeloPagosBase {
  Q_OBJECT
public:
  ModeloPagos(const std::vector<PagoCapturado>& pagos, QObject* padre = nullptr)
      : ModeloPagosBase(padre), pagos_(pagos) {}
  const std::vector<ColumnaModelo>& Columnas() const override;
  int Filas() const override { return static_cast<int>(pagos_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override;

private:
  const std::vector<PagoCapturado>& pagos_;
};

// The related documents MSFGDR of the payment being edited.
class ModeloDocumentosPago : public ModeloPagosBase {
  Q_OBJECT
public:
  ModeloDocumentosPago(const std::vector<DocumentoPago>& docs, QObject* padre = nullptr)
      : ModeloPagosBase(padre), docs_(docs) {}
  const std::vector<ColumnaModelo>& Columnas() const override;
  int Filas() const override { return static_cast<int>(docs_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override;

private:
  const std::vector<DocumentoPago>& docs_;
};

// The editor's tax grid MSFGDetImpuestos.
class ModeloImpuestosDR : public ModeloPagosBase {
  Q_OBJECT
public:
  ModeloImpuestosDR(const std::vector<ImpuestoDR>& imp, QObject* padre = nullptr)
      : ModeloPagosBase(padre), imp_(imp) {}
  const std::vector<ColumnaModelo>& Columnas() const override;
  int Filas() const override { return static_cast<int>(imp_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override;

private:
  const std::vector<ImpuestoDR>& imp_;
};

// The list of the search of payable invoices MSFGDocumentos; column 0 is the
// mark, a check box.
class ModeloBusquedaPago : public ModeloPagosBase {
  Q_OBJECT
public:
  ModeloBusquedaPago(std::vector<FilaBusqueda>& filas, QObject* padre = nullptr)
      : ModeloPagosBase(padre), filas_(filas) {}
  const std::vector<ColumnaModelo>& Columnas() const override;
  int Filas() const override { return static_cast<int>(filas_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  bool setData(const QModelIndex& i, const QVariant& v, int rol) override;
  int Marcados() const;

private:
  std::vector<FilaBusqueda>& filas_;
};

// A date as "dd/mmm/yyyy" with the Spanish month abbreviation, whatever the locale.
QString FechaCorta(const QDate& fecha);
