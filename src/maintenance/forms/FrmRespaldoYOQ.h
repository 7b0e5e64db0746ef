#pragma once
#include <QWidget>
#include <functional>

struct Sesion;
class QRadioButton;
class QCheckBox;
class QLabel;

// Backup and restore of the database. The file dialogs are reached through two
// functions that tests replace.
class FrmRespaldoYOQ : public QWidget {
  Q_OBJECT
public:
  explicit FrmRespaldoYOQ(Sesion& sesion, QWidget* padre = nullptr);
  // Its fixed size (the controls are placed without a layout).
  QSize sizeHint() const override { return minimumSize(); }
  ~FrmRespaldoYOQ() override;
  void Respaldar();  // CmdRespaldar
  void Restaurar();  // CmdRestaurar
  QString ArchivoRespaldo;  // the private backup file of the last backup
  Sesion& SesionForma() { return sesion_; }

  std::function<QString(const QString& propuesto)> eligeDestino;  // save dialog; "" cancelled
  std::function<QString()> eligeOrigen;                           // open dialog; "" cancelled

signals:
  void terminar();  // the database was replaced: the program must end

private:
  void ModoRestaurar(bool restaurar);
  Sesion& sesion_;
  QRadioButton* OptRespaldo;
  QRadioButton* OptRestaurar;
  QLabel* LblAdvertencia;
  QCheckBox* ChkAcepto1;
  QCheckBox* ChkAcepto2;
  QCheckBox* ChkAcepto3;
  QCheckBox* ChkAcepto;
};
