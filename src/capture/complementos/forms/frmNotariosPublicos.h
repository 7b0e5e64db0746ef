#pragma once
#include <QWidget>
#include <functional>

class CajaNumero;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
struct Sesion;

// The notaries' list fillers: each appends its catalog's descriptions to the
// combo; the country list then selects México by its key (MEX).
void LlenaComboTipoInmueble(Sesion& s, QComboBox& combo);
void LlenaComboEntidadesFederativas(Sesion& s, QComboBox& combo);
void LlenaComboPaisNotarios(Sesion& s, QComboBox& combo);

// The notaries capture of the invoice in progress: the properties, the
// operation, the notary, the sellers and the buyers. "Aceptar" checks it and
// replaces the capture's scratch rows under its notaries folio, handed to the
// invoice form; opening it again reloads them.
class frmNotariosPublicos : public QWidget {
  Q_OBJECT
public:
  frmNotariosPublicos(Sesion& sesion, int folioTempNotarios, QWidget* padre = nullptr);

  std::function<void(int)> fijaFolioTempNotarios;  // the invoice form's lFolioTempNotarios

  // One side of the operation: its inputs, its grid and the grid's state.
  struct Lado {
    QLineEdit* txtNombre;
    QLineEdit* txtApellidoPat;
    QLineEdit* txtApellidoMat;
    QLineEdit* txtRfc;
    QLineEdit* txtCurp;
    QCheckBox* chkCopropiedad;
    QCheckBox* chkPersonaMoral;
    QLabel* lblPorcentaje;
    CajaNumero* tdbPorcentaje;
    QPushButton* cmdAgrega;
    QPushButton* cmdModifica;
    QPushButton* cmdElimina;
    QTableWidget* MSFG;
    int partida = 0;  // data rows of the grid
    int opcion = 0;   // 0 adding, 2 modifying row `renglon`
    int renglon = 0;
    bool enajenante;
  };

  QTabWidget* SSTab1;
  QLineEdit* txtVersion;
  QComboBox* txtTipoInmueble;
  QLineEdit* txtCalle;
  QLineEdit* txtNoExterior;
  QLineEdit* txtNoInterior;
  QLineEdit* txtColonia;
  QLineEdit* txtLocalidad;
  QLineEdit* txtReferencia;
  QLineEdit* txtMunicipio;
  QLineEdit* txtCodigoPostal;
  QComboBox* txtEstado;
  QComboBox* txtPais;
  QPushButton* cmdAgregaInmueble;
  QPushButton* cmdModificaInmueble;
  QPushButton* cmdEliminaInmueble;
  QTableWidget* MSFGInmuebles;
  QLineEdit* txtNumInstNotarial;
  QDateEdit* dtpFechaInsNotarial;
  CajaNumero* tdbMontoOperacion;
  CajaNumero* tdbSubtotal;
  CajaNumero* tdbIVA;
  QLineEdit* txtCURP;
  QLineEdit* txtNumNotaria;
  QComboBox* txtEntidadFederativa;
  QLineEdit* txtAdscripcion;
  Lado enajenantes;
  Lado adquirientes;
  QPushButton* cmdAceptar;
  QPushButton* cmdCancelar;

  int PartidaInmuebles = 0;
  int OpcionInmuebles = 0;
  int RenglonInmuebles = 0;

  void InicializarGridsNotarios();
  void cmdAgregaInmueble_Click();
  void cmdModificaInmueble_Click();
  void cmdEliminaInmueble_Click();
  void cmdAgregaPersona_Click(Lado& l);
  void cmdModificaPersona_Click(Lado& l);
  void cmdEliminaPersona_Click(Lado& l);
  void chkCopropiedad_Click(Lado& l);
  void cmdAceptar_Click();

private:
  void ConstruyeLado(Lado& l, QWidget* padre, const QString& nombre);
  void PrecargaDatosNotario();
  void CargaTempNotarios();
  void LimpiaCamposInmueble();
  void LimpiaCamposPersona(Lado& l);
  void FijaCopropiedad(Lado& l, bool marcada);
  // Paints the field, shows the warning and focuses it when `falla`; true then.
  bool Rechaza(QWidget* campo, bool falla, const QString& mensaje);
  Sesion& sesion_;
  int folio_;
};
