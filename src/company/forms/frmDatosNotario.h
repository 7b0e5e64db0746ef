#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <span>

class Conexion;
class Mensajes;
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

// One check of a capture: the box it refuses, whether it fails, its message.
struct ReglaCampo {
  QWidget* campo;
  bool falla;
  const char* mensaje;
};
// The state named in the box as the catalog holds it; nothing for a blank box
// (no look-up) or a name the catalog lacks.
std::optional<QString> EntidadNotario(Conexion& con, const QComboBox& entidadFederativa);
// The notary checks both forms make, in order: CURP required, notary number
// required and a whole number, state required and in the catalog (`entidad`, as
// EntidadNotario found it).
std::array<ReglaCampo, 5> ReglasNotario(QLineEdit& curp, QLineEdit& numNotaria, QComboBox& entidadFederativa,
                                        const std::optional<QString>& entidad);
// Paints each box whose check passes; at the first that fails, runs `antes` on
// its box (a form with tabs brings the box's tab forward), paints it, shows the
// message, focuses it and returns false. True when every check passes.
bool PasaReglas(std::span<const ReglaCampo> reglas, Mensajes& m, const std::function<void(QWidget&)>& antes = {});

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
