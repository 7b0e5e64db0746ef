#pragma once
#include <QDialog>
#include <memory>

#include "maintenance/Migracion.h"

struct Sesion;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableWidget;

// The migration from an older installation: connect to the edition's source,
// pick one of its databases, preview it and copy the ticked sections.
class FrmMigrarDatos : public QDialog {
  Q_OBJECT
public:
  explicit FrmMigrarDatos(Sesion& sesion, QWidget* padre = nullptr);
  ~FrmMigrarDatos() override;
  void Conectar();
  void Desconectar();
  void EligeBase(int indice);
  void Copiar();
  MigracionDatos& Migracion() { return *migracion_; }

private:
  void AgregaMensaje(const QString& texto);
  void LimpiarCmbBDYoqfac();
  void LimpiarMSFG();
  void LlenaGrid(int seccion);
  QString Instancia() const;

  Sesion& sesion_;
  std::unique_ptr<MigracionDatos> migracion_;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QLabel* LblOrigenDatos;
  QLineEdit* txtUsuario;
  QLineEdit* txtPassword;
  QComboBox* CmbBDYoqfac;
  QLabel* LblRfcOrigen;
  QLabel* LblRfcDestino;
  QListWidget* List1;
  std::array<QCheckBox*, kSecciones> casillas_{};
  std::array<QTableWidget*, kSecciones> grids_{};
  std::array<QLabel*, kSecciones> totales_{};
};
