#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct Sesion;

// "Consulta de Acceso de Pacs": adds a PACS row (Accion 1) or changes the eight
// endpoints of the row shown (Accion 2). Accion 3 ("Eliminando un Pac", fields
// disabled as in change mode) writes nothing: deleting a PAC row is not offered.
// The mode's caption, disabled fields and PAC choices are applied once, when the
// window first shows.
class frmPacs : public QWidget {
  Q_OBJECT
public:
  explicit frmPacs(Sesion& sesion, QWidget* padre = nullptr);

  int Accion = 0;
  int ID = 0;
  qint64 TraeIDMaximo();

  QLabel* Label1;
  QSpinBox *TDBNID, *TDBNPartida, *TDBNPrincipal;
  QComboBox* cmbPac;
  QLineEdit *txtURLSoap, *txtUrlPost, *txtUrlSoapCancelacion, *txtUrlPostCancelacion;
  QLineEdit *txtUrlSoapRet, *txtUrlPostRet, *txtUrlSoapRetCancelacion, *txtUrlPostRetCancelacion;
  QPushButton *cmdAceptar, *cmdCancelar;

  void Aceptar();

protected:
  void showEvent(QShowEvent* e) override;

private:
  void Carga();
  QStringList Urls() const;
  Sesion& sesion_;
  bool cargada_ = false;
};

// "Configuración de Usuarios Pacs": changes the user, the password (stored
// encrypted) and the contract of every USUARIOSPACS row of the PAC shown
// (Accion 2), or adds one account of the taxpayer's RFC (Accion 1, no contract).
class frmUsuariosPacs : public QWidget {
  Q_OBJECT
public:
  explicit frmUsuariosPacs(Sesion& sesion, QWidget* padre = nullptr);

  int Accion = 0;

  QLabel* Label1;
  QComboBox* cmbPac;
  QLineEdit *txtUserPac, *txtPasswordPac, *txtContrato;
  QPushButton *CmdGuardar, *cmdCancelar;

  void Guardar();

protected:
  void showEvent(QShowEvent* e) override;

private:
  Sesion& sesion_;
  bool cargada_ = false;
};
