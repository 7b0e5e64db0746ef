#pragma once
#include <QWidget>

#include "pac/CancelacionMultiPac.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
struct Sesion;

// "Servicios De Cancelación": the company's console as receiver of
// cancellations. It lists the requests that await its answer (asked to the PAC),
// answers the marked ones at once with acceptance or rejection, lists the
// answers already given (filtered by status, UUID and dates) and the documents
// related to a UUID (asked to the PAC). The PAC calls and the tables are the
// cancellation services'; the console only shows what they left.
class frmConsultaCancelacion : public QWidget {
  Q_OBJECT
public:
  explicit frmConsultaCancelacion(Sesion& sesion, QWidget* padre = nullptr);

  // The PAC operations; the program's own unless a test sets others.
  OperacionesCancelacion operaciones = OperacionesCancelacion::Predeterminadas();

  // Marks of a request row: unmarked and marked box.
  static const QString kSinMarca;
  static const QString kMarcada;

  void Form_Load();
  void CmbCon_Click();
  void CmdConsultar_Click();
  void cmdAceptar_Click();
  // A click on a request's mark toggles it.
  void MSFPeticiones_Click(int fila, int columna);

  QComboBox *CmbCon, *cmbStatus, *CmbConPor, *CmbRSocial, *CmbRfc;
  QLineEdit* TxtUuid;
  QGroupBox* Frame1;
  QRadioButton *Opt1, *Opt2;
  QPushButton *CmdConsultar, *cmdAceptar, *cmdCerrar;
  QCheckBox* CHKFECHA;
  QDateEdit *dtpfecha, *dtpfechafin;
  QTabWidget* SSTDOCUMENTO;
  QTableWidget *MSFPeticiones, *MSFAR, *MSFDR;
  int RenglonesPeticiones = 0, RenglonesAR = 0, RenglonesDR = 0;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Aviso(const QString& texto);
  void VisualizarGridDBPeticiones();
  void TraerRelacionados(const QString& uuid);
  void TraerConsultaARechazo();

  Sesion& sesion_;
};
