#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
struct Sesion;

// Certificate and key of a series: adds a series or changes one.
class frmFiel : public QWidget {
  Q_OBJECT
public:
  frmFiel(Sesion& sesion, QWidget* padre = nullptr);
  int ACTION = 1;  // 1 add, 2 modify
  QString serie;   // the series to modify
  void Carga();
  // What the pickers do with the file the dialog gave.
  void EligeLlave(const QString& ruta);
  void EligeCertificado(const QString& ruta);
  void cmdGuardar_Click();

signals:
  void Cerrado();

protected:
  void closeEvent(QCloseEvent* evento) override;

private:
  void DespliegaCampos();
  // The key's and certificate's boxes show the data folder's files of those names.
  void MuestraArchivos(const QString& archivoKey, const QString& archivoCer);
  // A key or certificate path typed into its box, taken as the pickers take theirs.
  void TomaLlaveTecleada();
  void TomaCertificadoTecleado();
  void FijaTipo(const QString& texto);

  Sesion& sesion_;
  QComboBox* cmbSucursal;
  QComboBox* cmbTipoDocumento;
  QLineEdit* Txtserie;
  QLineEdit* txtUbicacion;
  QLineEdit* txtllave;
  QLineEdit* TxtArchiCerti;
  QLineEdit* TxtCertificado;
  QLineEdit* txtContrasena;
  QString tipo_;
  QString rutaKey_, rutaCer_;
};
