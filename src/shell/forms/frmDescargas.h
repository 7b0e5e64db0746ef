#pragma once
#include <QWidget>

struct Sesion;

// Downloads: the installer of the remote-support tool, fetched by the browser
// from the address of the installation's settings.
class frmDescargas : public QWidget {
  Q_OBJECT
public:
  explicit frmDescargas(Sesion& sesion, QWidget* padre = nullptr);
  void Descargar();

signals:
  void cerrar();

private:
  Sesion& sesion_;
};
