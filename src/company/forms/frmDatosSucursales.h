#pragma once
#include <QDialog>
#include <QList>
#include <QMap>
#include <QPair>

class QComboBox;
class QLineEdit;
class QSpinBox;
class GuardiaCambios;
struct Sesion;

// The branch editor: adds branches or changes one (modal over the company form).
class frmDatosSucursales : public QDialog {
  Q_OBJECT
public:
  frmDatosSucursales(Sesion& sesion, QWidget* padre = nullptr);
  QString opcion = "NUEVO";  // "NUEVO" or "ACTUALIZAR"
  QString IDSUCURSAL;
  void Carga();
  void cmdGuardarSuc_Click();

protected:
  void closeEvent(QCloseEvent* evento) override;

private:
  void LimpiaCamposSucursal();

  Sesion& sesion_;
  QMap<QString, QLineEdit*> cajas_;  // by control name
  QSpinBox* TDBNImpuesto;
  QComboBox* CmbRegimen;
  QString sRegimenSucursal;
  QList<QPair<QString, QString>> arrRegimenes;
  GuardiaCambios* guardia_ = nullptr;
};
