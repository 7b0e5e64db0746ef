#pragma once
#include <QDialog>
#include <functional>

#include "capture/pagos/AlmacenPagos.h"
#include "capture/pagos/DetallePago.h"

class CapturaPagos;
class CajaNumero;
class ComboCaptura;
class ModeloImpuestosDR;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Detalle de Documento": edits one related document of a payment and its taxes.
// Modeless; it stores to the payment and document it was opened on.
class frmDetPago : public QDialog {
  Q_OBJECT
public:
  frmDetPago(CapturaPagos& captura, QWidget* padre = nullptr);
  // Loads grid row `fila` (from 1) of the payment being edited into the fields.
  bool Abre(int fila);
  // The grid row it was opened on (0 before).
  int FilaAbierta() const { return fila_; }
  // The box of the grid's column `columna` takes the focus with its value
  // selected, so that what is typed replaces it (the first box without one).
  void EnfocaColumna(int columna);
  // Closes the editor to open another row: at once when nothing was typed in
  // it, else once the person agrees to leave what was typed. False when the
  // person keeps it open.
  bool Suelta();
  DetallePago detalle;

  QLabel* lblUUID;
  QLineEdit* txtSerieDR;
  CajaNumero* tdbFolioDR;
  QLineEdit* txtNumParcialidad;
  CajaNumero *TDBImpSaldoAnt, *TDBImpPagado, *TDBImpSaldoInsoluto, *TDBTCambioDR, *TDBEquivalenciaDR;
  ComboCaptura *txtMonedaDR, *txtMetodoPagoDR, *txtObjetoImp;
  QPushButton* cmdAgregarPartidaDR;
  // Tax frame.
  ComboCaptura *txtTipoImpuesto, *txtImpuesto, *txtTipoFactor, *txtTasaOCuota;
  CajaNumero *tdbRangoTasaOCuota, *tdbBaseImpuesto, *tdbImporteImpuesto;
  QLabel* lblRangoTasaOCuota;
  QPushButton *cmdAgregaImpuesto, *cmdModificaImpuesto, *cmdEliminaImpuesto;
  QTableView* MSFGDetImpuestos;

  void cmdAgregarPartidaDR_Click();
  void cmdAgregaImpuesto_Click();
  void cmdModificaImpuesto_Click();
  void cmdEliminaImpuesto_Click();
  void CalcularImpuesto();

  // After a store: the payment form shows the grid, amount and totals again.
  std::function<void()> alGuardar;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void CascadaFactor();
  void CascadaTasaPorImpuesto();
  void CascadaTasaPorFactor();
  void ReiniciaTasa();
  void LlenaTasas(const std::vector<TasaCatalogoPago>& tasas);
  void EligeTasa();
  void Marca(const Rechazo& r);
  void TomaCampos();
  void MuestraImpuestos();
  CapturaPagos& captura_;
  ModeloImpuestosDR* modelo_;
  bool llenando_ = false;
  int fila_ = 0;
};
