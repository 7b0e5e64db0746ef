#pragma once
#include <QDialog>
#include <QMap>

#include "platform/http/ClienteHttp.h"
#include "shell/BusquedaContribuyente.h"
#include "shell/ConexionSesion.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class EtiquetaBoton;
struct Sesion;
struct RegistroModulos;

// First-run form: the database connection and the taxpayer, signed up with the
// Ateb PAC on acceptance. An empty server is the embedded database; a typed host
// ("host" or "host:port") is a PostgreSQL server with the user's own login.
class frmAltaAteb : public QDialog {
  Q_OBJECT
public:
  frmAltaAteb(Sesion& sesion, const RegistroModulos& registro, ConexionSesion& conexion, QWidget* padre = nullptr);

  // The server (or the data folder) of the start-up's connection did not answer:
  // the connection frame shows its error caption and its fields are emptied.
  void MuestraSinConexion();

  // The fields the start-up fills and reads back.
  void FijaValores(const ValoresGuardados& v);
  ValoresGuardados Valores() const;  // "sDireccion" composed with the house numbers
  ValoresConexion ValoresDeConexion() const;
  void FijaDefaultsConexion();

  bool OKCFDi = false;
  // Time-outs of the sign-up call.
  ClienteHttp::Opciones opcionesAlta{30, 10};

  // The RFC search and the acceptance (the buttons call them).
  void BuscaRFC();
  void Acepta();
  void Cancela();

  bool ValidaMailCliente(QLineEdit* caja);

private:
  QLineEdit* Caja(const char* nombre) const;
  QLineEdit* AgregaCaja(QWidget* marco, class QFormLayout* forma, const char* nombre, const QString& etiqueta,
                        int largo, const QString& ayuda, const struct ReglaTeclas& regla);
  void AplicaEncontrado(const ContribuyenteEncontrado& e);
  bool CumpleRequeridos();
  // Reports an RFC of the wrong shape (colour, message, focus); true when refused.
  bool RFCRechazado();
  void FijaSesionDesdeCampos(bool mayusculas);

  Sesion& sesion_;
  const RegistroModulos& registro_;
  ConexionSesion& conexion_;
  QGroupBox* Frame1_;
  QGroupBox* Frame2_;
  QMap<QString, QLineEdit*> cajas_;
};
