#pragma once
#include <QWidget>
#include <memory>

#include "maintenance/CambioContribuyente.h"

struct Sesion;
class QLineEdit;
class QTableWidget;
class QGroupBox;

// Corrects the taxpayer's name and RFC as the CSD certificate writes them: the
// main taxpayer above, and in a multi-company installation a chosen company below.
class FrmReinicializarSistema : public QWidget {
  Q_OBJECT
public:
  explicit FrmReinicializarSistema(Sesion& sesion, QWidget* padre = nullptr);
  // Its fixed size (the controls are placed without a layout).
  QSize sizeHint() const override { return minimumSize(); }
  ~FrmReinicializarSistema() override;
  void MostrarBD();
  void EligeEmpresa(int fila);            // double-click on the grid
  void ActualizarContribuyente();         // upper "Actualizar"
  void ActualizarMultiContribuyente();    // lower "Actualizar"

private:
  bool RfcValido(QLineEdit* caja);
  Sesion& sesion_;
  std::unique_ptr<CambioContribuyente> cambio_;
  QLineEdit* txtContribuyente;
  QLineEdit* txtRFC;
  QGroupBox* marcoEmpresas_;
  QTableWidget* DGEmpresas;
  QLineEdit* txtContribuyenteMultiContribuyente;
  QLineEdit* txtRFCMultiContribuyente;
  QLineEdit* TxtDB;
};
