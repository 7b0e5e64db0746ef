#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class EtiquetaBoton;
struct Sesion;
struct RegistroModulos;

// The start-up and login form. It lives for the whole run: hidden after a valid
// login, and closing it ends the program.
class frmSplash : public QWidget {
  Q_OBJECT
public:
  frmSplash(Sesion& sesion, const RegistroModulos& registro, QWidget* padre = nullptr);

  void IniciarProyecto();
  bool OK = false;

  // Looks the typed user up; true when the login must not go on (message shown).
  // `alSalirDelCampo`: the check of the focus leaving the box, which lets the user
  // reach "Salir" with the mouse without a complaint.
  bool ValidaUsuario(bool alSalirDelCampo = false);
  // "Iniciar": the user, then the password; on success emits sesionIniciada.
  void Iniciar();
  // "Salir".
  void Salir();

signals:
  void sesionIniciada();
  void salir();

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

private:
  Sesion& sesion_;
  const RegistroModulos& registro_;
  QLineEdit* txtUserName_;
  QLineEdit* txtPassword_;
  QLabel* lblNombre_;
  QLabel* lblProductName_;
  QString passwordGuardado_;
  QString loginGuardado_;  // the login of the user found, as stored
  int zonaPuntero_ = 0;
};
