#pragma once
#include <QDialog>

#include "maintenance/Actualizaciones.h"

struct Sesion;
class QLabel;
class QLineEdit;
class QPushButton;

// The update offer shown at start-up. "Más tarde" postpones it (while the counter
// allows); "Descargar Actualización" and the close box end the program.
class FrmActualizacion : public QDialog {
  Q_OBJECT
public:
  FrmActualizacion(Sesion& sesion, const OfertaActualizacion& oferta, QWidget* padre = nullptr);
  bool Pospuesta() const { return bActualizacionPospuesta; }
  void Posponer();
  void Descargar();

private:
  Sesion& sesion_;
  OfertaActualizacion oferta_;
  bool bActualizacionPospuesta = false;
};
