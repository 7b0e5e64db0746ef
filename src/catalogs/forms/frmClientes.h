#pragma once
#include <QDialog>
#include <QStringList>

#include "catalogs/AlmacenMaestros.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
struct Sesion;
class frmGridClientes;
class GuardiaCambios;

// Client editor ("Catálogo de Clientes"): adds, changes or deletes one CLIENTES
// row. The list sets Accion (1 add, 2 modify, 3 delete), fills the boxes, calls
// DespliegaCampos and opens it modally.
class frmClientes : public QDialog {
  Q_OBJECT
public:
  frmClientes(Sesion& sesion, int accion, frmGridClientes* lista = nullptr, QWidget* padre = nullptr);

  void DespliegaCampos();
  // Shows a stored country: its catalog item when it names one (a key, or a name
  // typed by hand in older rows), else the text as stored.
  void MuestraPais(const QString& guardado);
  // Shows a stored colonia of a Mexican address as its postal code's item.
  void MuestraColonia();
  void cmdAceptar_Click();
  Cliente ClienteCapturado() const;

  int Accion = 0;
  QString METODOPAGO;
  QString RegimenFiscalReceptorC;

  QSpinBox *tdbCliente, *tdbPlazo;
  QLineEdit *txtNombreCliente, *txtRFC, *txtDireccion, *txtCiudad, *txtDelegacion, *txtEstado, *txtCodigoPostal,
      *txtCorreoElectronico, *txtNumCtaPag, *txtCurp, *txtNumReg;
  // The colonia: in Mexico, one of its postal code's c_Colonia rows ("5803 -
  // PERIODISTAS"), typed by key or name, stored as its key; abroad, free text.
  QComboBox* txtColonia;
  // What the colonia is when it is none of its code's (kept as written), or
  // what changed in it with the postal code.
  QLabel* lblColonia;
  // The country, chosen from the SAT's c_Pais ("USA - Estados Unidos (los)") and stored as its key.
  QComboBox *txtPais, *txtMetodoPago, *txtRegimenFiscalReceptor;
  QRadioButton *optNacional, *optExtranjero, *opttnacional, *opttextranjero;
  QGroupBox* fraNacionalidad;
  QPushButton *cmdAceptar, *Command2;

protected:
  void showEvent(QShowEvent* e) override;
  // Leaving the colonia box (not into its own list) shows it as its item, or
  // tells beside it that it is none of its code's.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  bool CamposValidos();
  bool EnMexico() const;
  // The postal code's colonias into the list, when the address is in Mexico.
  void ColoniasDelCodigo();
  // The word beside the colonia of a Mexican address that names none of its
  // postal code's colonias, or several; true when there is one.
  bool NotaDeColonia();
  void Nota(const QString& texto);
  QString coloniaOfrecida_;  // the shared name whose colonias were last offered
  Sesion& sesion_;
  GuardiaCambios* guardia_ = nullptr;  // Esc asks before dropping what was typed
  bool nacionalidadAlPresionar_ = false;  // the option pressed was already the chosen one
  frmGridClientes* lista_;
  QStringList clavesFormaPago_, itemsFormaPago_, clavesRegimen_, itemsRegimen_, clavesPais_;
};
