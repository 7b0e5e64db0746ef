#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;
class FrmUsuarios;
struct Sesion;

// The user list: searches users by login or name and opens the user editor.
class brwusuarios : public QWidget {
  Q_OBJECT
public:
  brwusuarios(Sesion& sesion, QWidget* padre = nullptr);
  // The editor opened by the last command (null when none is open).
  FrmUsuarios* Editor() const { return editor_; }
  // Activation: selects "Nombre" and queries again.
  void Activa();

protected:
  bool event(QEvent* evento) override;

private:
  void Consulta(const QString& columna);
  void AbreEditor(int accion);

  Sesion& sesion_;
  QLineEdit* Text1;
  QComboBox* Combo1;
  QTableWidget* DGRIDCLIENTE;
  QPointer<FrmUsuarios> editor_;
};
