#pragma once
#include <QWidget>
#include <functional>

#include "addenda/AddendaLiverpool.h"

class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
struct Sesion;

// The Liverpool detallista, captured while the invoice is: "Guardar" builds its
// lines from this form and the invoice in capture and parks them for the
// invoice's save; "Salir" changes nothing.
class frmAddendaLiverpool : public QWidget {
  Q_OBJECT
public:
  explicit frmAddendaLiverpool(Sesion& sesion, QWidget* padre = nullptr);

  // The temporary folio of the parked lines; 0 while none is drawn.
  qint32 FolioTemp = 0;
  // Reads the invoice in capture.
  std::function<AddendaLiverpool::Documento()> documento;
  // Draws the temporary folio of a first "Guardar".
  std::function<qint32()> tomaFolio;
  // Hands the folio and the capture back to the invoice form once parked.
  std::function<void(qint32 folio, const AddendaLiverpool::Captura&)> guardado;

  QComboBox* cmbfac;
  QLineEdit* TxtOrden;
  QDateTimeEdit* DTFecRef;
  QComboBox* CMBTOKEN;
  QLineEdit* TXTTOKEN;
  QLineEdit* TxtContraRecibo;
  QDateTimeEdit* DTPCRecibo;
  QLineEdit* Txtglnbuyer;
  QLineEdit* TxtCtoCompras;
  QLineEdit* TxtglnVendedor;
  QLineEdit* Text1;
  QLineEdit* Txtcargo;
  QComboBox* cmbgenerado;
  QComboBox* CmbTDes;
  QDoubleSpinBox* TDBNdesc;
  QComboBox* CmbDescCGlobal;
  QDoubleSpinBox* TDBNdescglobal;
  QPushButton* cmdGuardar;
  QPushButton* cmdCancelar;

  AddendaLiverpool::Captura Captura() const;
  void cmdGuardar_Click();
  void CmdCancelar_Click() { close(); }

private:
  Sesion& sesion_;
};
