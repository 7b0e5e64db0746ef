#pragma once
#include <QGroupBox>
#include <functional>

#include "capture/cartaporte/SubformasCP.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"

class ComboCaptura;
class Conexion;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmSeleccionCatalogoCP;
struct Sesion;

// The address block ("Domicilio") of the transport figure and location
// sub-forms: the country decides which fields are typed and which come from a
// catalog; for Mexico the postal code fills the municipality and the locality.
//
// The cascade relies on change handlers that run also when code sets a text:
// the country combo's `cambio` (its shown text changed, by the picker, a load or
// the completion) and the postal code's `textChanged` (typed, picked, loaded or
// cleared by the cascade).
class DomicilioCP : public QGroupBox {
  Q_OBJECT
public:
  enum class Variante { Figura, Ubicacion };
  DomicilioCP(Sesion& sesion, frmSeleccionCatalogoCP& selector, Variante variante, QWidget* padre = nullptr);

  SubformaCP::MuestraSelector muestraSelector;

  void CmbPaisDomicilio_Change();
  void CodigoPostalDomicilio_Change();
  // Country, state and postal code present (the country as a key its catalog
  // knows), and the keys of the address those of their catalogs the SAT checks
  // them against; the first missing or wrong one is marked and reported.
  bool ValidaDomicilioCP();

  // The address columns of a row (Pais as the country's key).
  SubformasCP::FilaCP Fila() const;
  // Typing stops at the length of the boxes' columns in `tabla`.
  void LimitaAColumnas(Conexion* con, const QString& tabla);
  // Puts a stored address back: the country first, then the other fields in the
  // sub-form's order (the location sets the postal code before municipality and
  // locality, the figure sets it last).
  void Carga(const SubformasCP::FilaCP& fila);

  ComboCaptura* CmbPaisDomicilio;
  QLineEdit* TxtEstadoDomicilio;
  QLineEdit* CodigoPostalDomicilio;
  QLineEdit* TxtMunicipioDomicilio;
  QLineEdit* TxtLocalidadDomicilio;
  QLineEdit* TxtColoniaDomicilio;
  QLineEdit* TxtCalleDomicilio;
  QLineEdit* TxtNumExteriorDomicilio;
  QLineEdit* TxtNumInteriorDomicilio;
  QLineEdit* TxtReferenciaDomicilio;
  QPushButton* CmdBuscarPais;
  QPushButton* CmdBuscarEstado;
  QPushButton* CmdBuscarCodigoPostal;
  QPushButton* CmdBuscarMunicipio;
  QPushButton* CmdBuscarLocalidad;
  QPushButton* CmdBuscarColonia;
  // The word under the colonia that tells what a changed postal code did to it
  // with no one choosing (hidden while there is none).
  QLabel* lblNotaColonia;
  // Inside the block in the figure sub-form; the location sub-form has its own.
  QCheckBox* checkConsiderarDomicilio = nullptr;

private:
  bool EsMexico() const;
  // The country is Mexico, the United States or Canada, whose states are c_Estado keys.
  bool ConEstados() const;
  // A state typed in small letters becomes its c_Estado key.
  void CompletaEstado();
  QString ClavesFueraDeCatalogo(QLineEdit*& caja);
  // A colonia typed by a name several colonias of the postal code share: the
  // picker opens with those, to choose one by its key.
  void ColoniaDeNombreCompartido();
  // Shows the word under the colonia; it goes once the box holds something else.
  void NotaColonia(const QString& texto);
  void Protegido(const std::function<void()>& accion);
  void Busca(QWidget* target, int catalogo, const QString& parametro);

  Sesion& sesion_;
  frmSeleccionCatalogoCP& selector_;
  Variante variante_;
  QString coloniaDeLaNota_;
  // The colonia the postal code being typed took out, while its box stays empty.
  QString coloniaQuitada_;
};
