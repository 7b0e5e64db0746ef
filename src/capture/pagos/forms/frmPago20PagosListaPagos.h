#pragma once
#include <QWidget>
#include <functional>

class CapturaPagos;
class CajaNumero;
class ModeloPagos;
class QPushButton;
class QTableView;

// The payment list panel ("Lista de Pagos") of the payment form: the payments of
// the receipt, the buttons that add and delete one, and the receipt totals.
class frmPago20PagosListaPagos : public QWidget {
  Q_OBJECT
public:
  frmPago20PagosListaPagos(CapturaPagos& captura, QWidget* padre = nullptr);
  QTableView* MSFGPagos;
  QPushButton* cmdNuevoPago;
  QPushButton* cmdEliminarPago;
  CajaNumero *TDBNTotalRetencionesIVA, *TDBNTotalRetencionesISR, *TDBNTotalRetencionesIEPS, *TDBNTotalTrasBaseIVA16,
      *TDBNTotalTrasladosImpIVA16, *TDBNTotalTrasBaseIVA8, *TDBNTotalTrasImpIVA8, *TDBNTotalTrasBaseIVA0,
      *TDBNTotalTrasImpIVA0, *TDBNTotalTrasBaseIVAEx, *TDBNMontoTotalPagos;

  // Recomputes and shows the totals.
  void CalculaTotalesPagos();
  void MuestraTotales();
  // The list shows the payments again, the one being edited selected.
  void Refresca();
  void InicializarGrid();

  // Forwarded to the payment form.
  std::function<void()> NuevoPago, EliminarPago;
  std::function<void(int)> ClicPago;

private:
  CapturaPagos& captura_;
  ModeloPagos* modelo_;
};
