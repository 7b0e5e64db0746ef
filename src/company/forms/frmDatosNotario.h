#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
struct DatosNotario;
struct Sesion;

// Shows the notary's data in the four boxes that this form and the notaries
// capture both hold.
void MuestraDatosNotario(const DatosNotario& d, QLineEdit& curp, QLineEdit& numNotaria, QComboBox& entidadFederativa,
                         QLineEdit& adscripcion);
// A whole number of at least 1 (digits only), as the notary number must be.
bool EsEnteroPositivo(const QString& texto);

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
