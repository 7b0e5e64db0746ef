#pragma once
#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct Sesion;

// "Manifiesto DFacture": the taxpayer's certificate, key and key password; Dfacture
// signs its manifesto with them, the signed PDF is saved in the data folder and
// opened in the desktop's PDF viewer for the user to read, and "He leído y acepto"
// records the acceptance. The opener sets SRfcCliente, SNombreContribuyente and
// NVeces, shows the form modally and reads FirmoManifiesto once it hides.
class frmManifiestoDfacture : public QDialog {
  Q_OBJECT
public:
  explicit frmManifiestoDfacture(Sesion& sesion, QWidget* padre = nullptr);

  QString SRfcCliente, SNombreContribuyente;
  int NVeces = 0;
  bool FirmoManifiesto = false;

  // True when the data are not complete (the first failing check stops).
  bool validainformacion();
  void cmdFirmar_Click();

  // The file chooser (filter) and the PDF opener; tests put their own.
  std::function<QString(const QString& filtro)> eligeArchivo;
  std::function<void(const QString& pdf)> abrePdf;

  QLabel *Label28, *lblRFC, *Label27, *lblContribuyente, *Label1, *Label3, *Label2, *Label8, *Label4, *Label6;
  QGroupBox* Frame1;
  QLineEdit *TxtArchiCerti, *txtllave, *txtContraseña, *TxtCertificado;
  QPushButton *cmdArchivoCer, *cmdArchivoLlave, *cmdFirmar, *cmdAceptar, *cmdCancelar;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void Form_Load();
  void LimpiaArchivos();
  bool CertificadoValido(const QString& ruta);
  Sesion& sesion_;
  bool cargada_ = false;
  QString rutaCertificado_, rutaLlave_, nombreLlave_;
};

// The form's opener: the session's taxpayer RFC and name, the choice to sign
// later offered, shown modally; true when the manifesto was signed and accepted.
// `prepara` runs on the form before it shows (tests drive it from there).
bool AbreManifiestoDfacture(Sesion& sesion, QWidget* padre,
                            const std::function<void(frmManifiestoDfacture&)>& prepara = {});
