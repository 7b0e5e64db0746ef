#include "maintenance/forms/FrmActualizacion.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/OrdenTabulador.h"
#include "platform/ui/Twips.h"

FrmActualizacion::FrmActualizacion(Sesion& sesion, const OfertaActualizacion& oferta, QWidget* padre)
    : QDialog(padre), sesion_(sesion), oferta_(oferta) {
  setObjectName(QStringLiteral("FrmActualizacion"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(sesion.sNombreProyecto + QStringLiteral(" - Actualización disponible"));
  setFixedSize(TwipsAPixeles(6360), TwipsAPixeles(5370));

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  frame1->setGeometry(RectTwips(120, 0, 6135, 3375));
  auto* lblMensaje = new QLabel(frame1);
  lblMensaje->setObjectName(QStringLiteral("LblMensaje"));
  lblMensaje->setGeometry(RectTwips(120, 240, 5775, 2895));
  lblMensaje->setWordWrap(true);
  lblMensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont fuente = lblMensaje->font();
  fuente.setPointSizeF(9.75);
  lblMensaje->setFont(fuente);

  auto* frame2 = new QGroupBox(this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  frame2->setGeometry(RectTwips(120, 3360, 6135, 1380));
  auto* label1 = new QLabel(
      QStringLiteral("En caso de presentar problemas con la actualización, puede realizar la descarga manualmente, "
                     "copiando y pegando en su navegador la siguiente URL, y copiando el ejecutable descargado a la "
                     "carpeta del sistema."),
      frame2);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(RectTwips(120, 60, 5895, 840));
  QFont chica = label1->font();
  chica.setPointSizeF(chica.pointSizeF() * 0.9);
  label1->setFont(chica);
  label1->setWordWrap(true);
  label1->setStyleSheet(QStringLiteral("color: grey"));
  auto* txtURL = new QLineEdit(oferta.sURLActualizacion, frame2);
  txtURL->setObjectName(QStringLiteral("txtURL"));
  txtURL->setGeometry(RectTwips(120, 960, 5895, 300));
  txtURL->setReadOnly(true);
  txtURL->setStyleSheet(QStringLiteral("color: grey"));
  txtURL->setCursorPosition(0);

  auto* cmdDescargar = new QPushButton(QStringLiteral("Descargar Actualización"), this);
  cmdDescargar->setObjectName(QStringLiteral("CmdDescargar"));
  auto* cmdPosponer = new QPushButton(QStringLiteral("Más tarde"), this);
  cmdPosponer->setObjectName(QStringLiteral("CmdPosponer"));
  const QString detalles = QStringLiteral("Detalles de la Actualización: \r\n") + oferta.sDescripcionActualizacion +
                           QStringLiteral("\r\n\r\n");
  if (oferta.Obligatoria()) {
    lblMensaje->setText(QStringLiteral("Hay una actualización disponible para su sistema ") + sesion.sNombreProyecto +
                        QStringLiteral(".\r\n\r\n") + detalles +
                        QStringLiteral("Es necesario instalar la actualización para poder continuar."));
    cmdDescargar->setGeometry(RectTwips(3960, 4800, 2175, 495));
    cmdPosponer->setGeometry(RectTwips(6500, 4800, 1095, 495));
    cmdPosponer->hide();
  } else {
    lblMensaje->setText(QStringLiteral("Se ha encontrado una actualización disponible para su sistema ") +
                        sesion.sNombreProyecto + QStringLiteral(".\r\n\r\n") + detalles +
                        QStringLiteral("¿Desea actualizar ahora?"));
    cmdDescargar->setGeometry(RectTwips(2760, 4800, 2175, 495));
    cmdPosponer->setGeometry(RectTwips(5040, 4800, 1095, 495));
  }
  connect(cmdPosponer, &QPushButton::clicked, this, &FrmActualizacion::Posponer);
  connect(cmdDescargar, &QPushButton::clicked, this, &FrmActualizacion::Descargar);
  OrdenTabulador::SigueLaPantalla(*this);
}

void FrmActualizacion::Posponer() {
  try {
    PosponeActualizacion(sesion_);
  } catch (const ErrorBD&) {
    // The offer comes back at the next start with the counter it had.
  }
  bActualizacionPospuesta = true;
  accept();
}

void FrmActualizacion::Descargar() {
  DescargaActualizacion(sesion_, oferta_, [](const QUrl& url) { QDesktopServices::openUrl(url); });
  reject();
}
