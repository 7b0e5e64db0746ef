#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Sesion;

// "Selección Catálogo Complemento Carta Porte": lists a SAT catalog, narrows it
// as the user types, and on "Aceptar" (or a double click) writes the chosen
// row's key into the caller's control.
class frmSeleccionCatalogoCP : public QDialog {
  Q_OBJECT
public:
  explicit frmSeleccionCatalogoCP(Sesion& sesion, QWidget* padre = nullptr);

  // Set by the caller before showing it.
  short CATALOGO = 0;
  QWidget* Target = nullptr;  // a combo box or a text box
  QString ParameterTipoTransporte, ParameterPais, ParameterEstado, ParameterCodigoPostal;
  // A description the dialog opens searching for (rows whose description holds
  // it); cleared on closing, as the parameters are.
  QString DescripcionBuscada;

  // Prepares the dialog for CATALOGO and shows it modally.
  int exec() override;
  // Writes the key, a blank and the description of a catalog row into a combo's
  // text; nothing for catalog 6, a combo that takes no typed text or a key the
  // catalog lacks. Clears the parameters, as a close does.
  void SetComboDisplayValue(QComboBox* combo, int catalogo, const QString& clave);

  void Form_Load();
  void Busca();
  void cmdAceptar_Click();

  QLabel* Label1;
  QLabel* Label2;
  QComboBox* CmbBuscarPor;
  QLineEdit* TxtValor;
  QComboBox* CmbCondiciones;
  QTableWidget* DataGrid;
  QPushButton* cmdAceptar;
  QPushButton* cmdCerrar;

protected:
  void done(int r) override;

private:
  Sesion& sesion_;
  bool cargado_ = false;
  bool sinValores_ = false;  // the catalog lists nothing under the parent value
};
