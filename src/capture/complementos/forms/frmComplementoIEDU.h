#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
struct Sesion;

// The IEDU capture (student and school recognition) of the invoice in progress:
// "Agregar" checks it and replaces the capture's TEMP_REGIEDU row.
class frmComplementoIEDU : public QWidget {
  Q_OBJECT
public:
  frmComplementoIEDU(Sesion& sesion, int claveCaptura, QWidget* padre = nullptr);

  bool ValidaDatosIEDU();
  void cmdAceptar_Click();
  void CmdCancelar_Click();

  std::function<void()> vaciaComplementos;  // empties the invoice form's list

  QLineEdit* TxtNomAlm;
  QLineEdit* txtCurp;
  QComboBox* CmbNEducativo;
  QLineEdit* TxtAutRtvoe;
  QLineEdit* TxtRfcPago;
  QLineEdit* txtVersion;
  QPushButton* cmdAceptar;
  QPushButton* CmdCancelar;

private:
  Sesion& sesion_;
  int clave_;
};
