#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct Sesion;

// "Consulta de Acceso de Pacs": adds a PACS row (Accion 1) or changes the eight
// endpoints of the row shown (Accion 2). The mode's caption, disabled fields and
// PAC choices are applied once, when the window first shows.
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
// encrypted) and the contract of every USUARIOSPACS row of the PAC shown.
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
