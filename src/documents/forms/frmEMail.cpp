/*
 * Sends one message from a modal dialog and shows the sender's progress. MuestraFrmEMail copies
 * the values in with Toma and runs the dialog; the first show queues Command1_Click, which hands
 * them to a clsCDOmail and starts it on a pool thread. The sender's callbacks are queued back to
 * the dialog, where they add status lines or end the dialog with accept or reject. While enviando_
 * is true the dialog refuses to close and to start a second sending, so both outcome handlers
 * clear it first.
 */
#include "documents/forms/frmEMail.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/mail/clsCDOmail.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

frmEMail::frmEMail(Sesion& sesion, QWidget* padre) : QDialog(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("frmEMail"));
  setWindowTitle(QStringLiteral("Enviando Mail..."));
  setModal(true);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  auto* l = new QVBoxLayout(this);
  lblStatus = new QLabel(QStringLiteral("Status"), this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  QFont negrita = lblStatus->font();
  negrita.setBold(true);
  lblStatus->setFont(negrita);
  lstStatus = new QListWidget(this);
  lstStatus->setObjectName(QStringLiteral("lstStatus"));
  lblProgress = new QLabel(QString::fromUtf8("Progreso del Envío..."), this);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->setFont(negrita);
  lblProgress->setAlignment(Qt::AlignCenter);
  Command1 = new QPushButton(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // Hidden and kept out of the layout: the sending is started by showEvent, which calls the same
  // slot as a click.
  Command1->hide();
  l->addWidget(lblStatus);
  l->addWidget(lstStatus);
  l->addWidget(lblProgress);
  connect(Command1, &QPushButton::clicked, this, &frmEMail::Command1_Click);
  resize(TwipsAPixeles(6600), TwipsAPixeles(4200));
  OrdenTabulador::SigueLaPantalla(*this);
}

frmEMail::~frmEMail() = default;

void frmEMail::Toma(const DatosCorreo& d) {
  VServer = d.VServer;
  VPort = d.VPort;
  VFrom = d.VFrom;
  VSubject = d.VSubject;
  VAddress = d.VAddress;
  VMensaje = d.VMensaje;
  VAuthentication = d.VAuthentication;
  VSSL = d.VSSL;
  VUsuarioCorreo = d.VUsuarioCorreo;
  VPasswordCorreo = d.VPasswordCorreo;
  VArchivoPDF = d.VArchivoPDF;
  VArchivoXML = d.VArchivoXML;
}

// iniciado_ limits the automatic start to the first show. The zero timer puts the sending off
// until control returns to the event loop, so this event is finished before Command1_Click runs.
void frmEMail::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Form_Activate: the sending starts as soon as the form is shown.
  if (!iniciado_) {
    iniciado_ = true;
    QTimer::singleShot(0, this, &frmEMail::Command1_Click);
  }
}

void frmEMail::closeEvent(QCloseEvent* e) {
  // The form closes with the sending's outcome, not before.
  if (enviando_) e->ignore();
  else QDialog::closeEvent(e);
}

// Escape reaches a dialog through reject, not closeEvent, so the same guard is needed here.
// oMail_Error also ends through this override and must clear enviando_ beforehand, or the dialog
// would stay open.
void frmEMail::reject() {
  if (!enviando_) QDialog::reject();
}

void frmEMail::Command1_Click() {
  if (enviando_) return;
  oMail = std::make_shared<clsCDOmail>();
  lstStatus->clear();
  clsCDOmail& m = *oMail;
  m.Servidor = VServer;
  m.puerto = VPort;
  m.UseAuntentificacion = VAuthentication;
  m.ssl = VSSL;
  m.USUARIO = VUsuarioCorreo;
  m.Password = VPasswordCorreo;
  m.Asunto = VSubject;
  m.de = VFrom;
  m.para = VAddress;
  m.Mensaje = VMensaje;
  m.AdjuntoPDF = VArchivoPDF;
  m.AdjuntoXML = VArchivoXML;
  // Without an installation configuration, ArchivoCA keeps the value the new sender was created
  // with.
  if (sesion_.instalacion) m.ArchivoCA = sesion_.instalacion->Valor(QStringLiteral("CorreoArchivoCA"));
  // The sender's events come from its thread; each runs here, in order.
  QPointer<frmEMail> yo(this);
  // The callback holds a QPointer, not a bare this, and the queued lambda tests it again because
  // the form may be gone by the time the event is delivered.
  m.Status = [yo](const QString& linea) {
    QMetaObject::invokeMethod(yo, [yo, linea] { if (yo) yo->oMail_Status(linea); }, Qt::QueuedConnection);
  };
  m.EnvioCompleto = [yo] {
    QMetaObject::invokeMethod(yo, [yo] { if (yo) yo->oMail_EnvioCompleto(); }, Qt::QueuedConnection);
  };
  m.Error = [yo](const QString& d, const QVariant& n) {
    QMetaObject::invokeMethod(yo, [yo, d, n] { if (yo) yo->oMail_Error(d, n); }, Qt::QueuedConnection);
  };
  // Set before the task starts, so no outcome can arrive while the form still counts as idle.
  enviando_ = true;
  setCursor(Qt::WaitCursor);
  // The task owns its own share of the sender, which therefore lives until Enviar_Backup returns,
  // even if the form is destroyed or oMail is replaced.
  std::shared_ptr<clsCDOmail> envio = oMail;
  (void)QtConcurrent::run([envio] { envio->Enviar_Backup(); });
}

void frmEMail::oMail_Status(const QString& linea) {
  lstStatus->addItem(linea);
  // Making the new line current and scrolling to it keeps the latest step in view; clearing the
  // selection then removes the highlight.
  lstStatus->setCurrentRow(lstStatus->count() - 1);
  lstStatus->scrollToItem(lstStatus->item(lstStatus->count() - 1));
  lstStatus->clearSelection();
  if (alEvento) alEvento(QStringLiteral("Status"));
}

void frmEMail::oMail_EnvioCompleto() {
  // The hook runs before any change, so it sees the form still in its sending state and without
  // the message box.
  if (alEvento) alEvento(QStringLiteral("EnvioCompleto"));
  enviando_ = false;
  unsetCursor();
  sesion_.mensajes->Muestra(QStringLiteral("Mensaje enviado"), kTituloAplicacion, Icono::Informacion);
  accept();
}

void frmEMail::oMail_Error(const QString& descripcion, const QVariant& numero) {
  if (alEvento) alEvento(QStringLiteral("Error"));
  enviando_ = false;
  unsetCursor();
  // The box is titled with the program's name; an error number goes into the text.
  bool esNumero = false;
  // A number is added only when the value converts to a nonzero integer: 25 gives the description,
  // a blank line and "Número de error: 25", while 0 or a non-numeric text leaves the description
  // alone.
  const qlonglong n = numero.toLongLong(&esNumero);
  const QString texto = esNumero && n != 0 ? descripcion + QStringLiteral("\n\nNúmero de error: ") + QString::number(n)
                                           : descripcion;
  sesion_.mensajes->Muestra(texto, kTituloAplicacion, Icono::Critico);
  reject();
}

// Toma has to come before exec, since Command1_Click reads the fields once the form is shown. The
// result of exec is dropped, so the caller does not learn whether the message was sent.
void MuestraFrmEMail(Sesion& sesion, const DatosCorreo& datos) {
  frmEMail f(sesion, sesion.oPrincipal);
  f.Toma(datos);
  f.exec();
}
