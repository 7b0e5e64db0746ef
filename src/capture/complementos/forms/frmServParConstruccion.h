#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
struct Sesion;

// The partial-construction-services capture: the permit and the property's
// address; "Guardar" checks it and replaces the capture's TEMP_REGSPCONSTRUCCION row.
class frmServParConstruccion : public QWidget {
  Q_OBJECT
public:
  frmServParConstruccion(Sesion& sesion, int claveCaptura, QWidget* padre = nullptr);

  void cmdAlmacenar_Click();

  QLineEdit* txtVersion;
  QLineEdit* txtNumPerLicoAut;
  QLineEdit* txtImbDireccion;
  QLineEdit* TxtImbNumExt;
  QLineEdit* TxtImbNumInt;
  QLineEdit* txtImbColonia;
  QLineEdit* TxtImbLocalidad;
  QLineEdit* TxtImbMunicipio;
  QComboBox* TxtImbEstado;
  QLineEdit* TxtImbRef;
  QLineEdit* TxtImbCodigoPostal;
  QPushButton* cmdAlmacenar;
  QPushButton* cmdSalir;

private:
  Sesion& sesion_;
  int clave_;
};
