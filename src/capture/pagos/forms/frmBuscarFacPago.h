#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "capture/pagos/CapturaPagos.h"

class CajaNumero;
class ModeloBusquedaPago;
class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Buscar Documentos": the stamped PPD invoices of the receipt's client that still
// carry a balance; the marked ones are added to the payment being edited.
class frmBuscarFacPago : public QDialog {
  Q_OBJECT
public:
  frmBuscarFacPago(CapturaPagos& captura, QWidget* padre = nullptr);
  QString RFCCLiente, NombreCliente;
  int PartidaDoc() const { return static_cast<int>(filas_.size()); }

  QLabel *LblRfcCliente, *LblNombreCliente;
  QCheckBox *CHKFECHA, *chkSaldo;
  QDateEdit *dtpFecha, *dtpFechaFin;
  CajaNumero *tdbSaldoMin, *tdbSaldoMax;
  QPushButton *cmdBuscar, *cmdAceptar;
  QTableView* MSFGDocumentos;

  void Carga();  // labels, dates, and the first search
  void BuscarDocumentos();
  void cmdAceptar_Click();
  std::function<void()> alAgregar;  // the payment form shows the grid, amount and totals again

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void CambiaMarca(const QModelIndex& i);  // ticks or clears the row's mark
  CapturaPagos& captura_;
  std::vector<FilaBusqueda> filas_;
  ModeloBusquedaPago* modelo_;
};
