#pragma once
#include <QMap>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct Sesion;

// The user editor: shows one user in one mode and writes his row.
class FrmUsuarios : public QWidget {
  Q_OBJECT
public:
  FrmUsuarios(Sesion& sesion, QWidget* padre = nullptr);
  // 1 add, 2 modify, 3 delete; USUARIO is the login chosen in the list.
  int Accion = 1;
  QString USUARIO;
  // The load: reloads the flags and shows the user by mode.
  void Carga();

signals:
  void Cerrado();

protected:
  void closeEvent(QCloseEvent* evento) override;

private:
  void MostrarDatos();
  void cmdAceptar_Click();
  void cmdSalir_Click();

  Sesion& sesion_;
  QLineEdit* TxtLogin;
  QLineEdit* TxtContra;
  QLineEdit* TxtNombre;
  QCheckBox* chkPactivado;
  QMap<QString, QCheckBox*> casillas_;  // by flag column
};
