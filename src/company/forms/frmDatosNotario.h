#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
struct Sesion;

// The notary's default data, which the notaries capture pre-fills: CURP, notary
// number, state and adscription, kept as the one row of DATOSNOTARIO.
class frmDatosNotario : public QWidget {
  Q_OBJECT
public:
  frmDatosNotario(Sesion& sesion, QWidget* padre = nullptr);

  void cmdAceptar_Click();

  QLineEdit* txtCURP;
  QLineEdit* txtNumNotaria;
  QComboBox* txtEntidadFederativa;
  QLineEdit* txtAdscripcion;
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;

private:
  void CargaDatosNotario();
  Sesion& sesion_;
};
