#pragma once
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
struct Sesion;

// "Regenerador de Documentos": rewrites the stamp fields of one document stamped
// with a TimbreFiscalDigital 1.0 stamp from the stamp text shown (loaded from the
// database or pasted) and rebuilds its QR image.
class frmRegeneradorCBB : public QWidget {
  Q_OBJECT
public:
  explicit frmRegeneradorCBB(Sesion& sesion, QWidget* padre = nullptr);

  QLabel* lblTimbre;
  QPlainTextEdit* txtTimbre;
  QComboBox* cmbSucursal;
  QComboBox* cmbSerie;
  QLineEdit* txtFolio;
  QToolButton* CmdMostrarTimbre;
  QPushButton* cmdRegTimbre;

  void cmbSucursal_Click();
  void CmdMostrarTimbre_Click();
  void cmdRegTimbre_Click();

private:
  void CargaSucursales();
  void CargaSeries();
  // The folio box as a number; nullopt (and a message) when it is not one.
  std::optional<int> Folio();
  Sesion& s_;
};
