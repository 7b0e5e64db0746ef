#pragma once
#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Sesion;

// The INE 1.1 capture of the invoice in progress: process, committee, accounting
// id and the entities. "Agregar A Factura" checks it and writes the capture's
// TEMP_REGINE rows under its INE folio, handed to the invoice form.
class frmComplementoINE : public QWidget {
  Q_OBJECT
public:
  frmComplementoINE(Sesion& sesion, QWidget* padre = nullptr);

  bool validardatos();

  int FolioTempINE = 0;                      // the capture's INE folio (0: none yet)
  std::function<void(int)> fijaFolioTempINE;  // the invoice form's FolioTempINE
  std::function<void()> vaciaComplementos;    // empties the invoice form's list

  QComboBox* cmboperacion;
  QComboBox* cmbcomite;
  QLineEdit* txtcontabilidad;
  QComboBox* cmbentidad;
  QComboBox* cmbambito;
  QLineEdit* txtclaveContabilidad;
  QPushButton* cmdRegistrar;
  QPushButton* cmdElimina;
  QTableWidget* MSFlexGridINE;
  QPushButton* cmdAceptar;
  QPushButton* CmdCancelar;
  short partidas = 0;  // registered entities

  void cmboperacion_Click();
  void cmbcomite_Click();
  void cmdRegistrar_Click();
  void cmdElimina_Click();
  void cmdAceptar_Click();
  void CmdCancelar_Click();

private:
  Sesion& sesion_;
};
