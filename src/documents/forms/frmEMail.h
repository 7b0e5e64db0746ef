#pragma once
#include <QDialog>
#include <memory>

#include "documents/CorreoDocumento.h"

class QLabel;
class QListWidget;
class QPushButton;
class clsCDOmail;
struct Sesion;

// "Enviando Mail...": sends one message as soon as it is shown, lists each step
// of the sender and closes itself after the outcome message. The sending runs
// off the user-interface thread; the form stays painted and its events come back
// to this thread.
class frmEMail : public QDialog {
  Q_OBJECT
public:
  explicit frmEMail(Sesion& sesion, QWidget* padre = nullptr);
  ~frmEMail() override;

  // Public members, set before the form is shown.
  QString VServer, VPort, VFrom, VAddress, VSubject, VMensaje, VUsuarioCorreo, VPasswordCorreo;
  bool VAuthentication = false, VSSL = false;
  QString VArchivoPDF, VArchivoXML;
  void Toma(const DatosCorreo& d);

  QListWidget* lstStatus;
  QLabel* lblStatus;
  QLabel* lblProgress;
  QPushButton* Command1;

  void Command1_Click();

  // Runs each event handler as the sender raises it (tests look at the form then).
  std::function<void(const QString& evento)> alEvento;

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

private:
  void oMail_Status(const QString& linea);
  void oMail_EnvioCompleto();
  void oMail_Error(const QString& descripcion, const QVariant& numero);
  Sesion& sesion_;
  std::shared_ptr<clsCDOmail> oMail;
  bool iniciado_ = false;
  bool enviando_ = false;
};

// AbreCorreoDocumento's form: shows frmEMail modally with the values and returns
// once it closed.
void MuestraFrmEMail(Sesion& sesion, const DatosCorreo& datos);
