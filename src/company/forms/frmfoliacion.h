#pragma once
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;
class frmFiel;
struct Sesion;

// The series list: searches series by series or document kind and opens the
// certificate window to add or change one.
class frmfoliacion : public QWidget {
  Q_OBJECT
public:
  frmfoliacion(Sesion& sesion, QWidget* padre = nullptr);
  frmFiel* Fiel() const { return fiel_; }
  // Activation: reloads the user's flags and runs the current search.
  void Activa();
  void Busca();

protected:
  bool event(QEvent* evento) override;

private:
  void cmbBusqueda_Click();
  void AbreFiel(int accion);
  void Elimina();

  Sesion& sesion_;
  QComboBox* cmbBusqueda;
  QLineEdit* txtBusqueda;
  QComboBox* cmbTipoDocumento;
  QTableWidget* FIELES;
  QPointer<frmFiel> fiel_;
};
