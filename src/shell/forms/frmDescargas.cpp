/*
 * Shows a small window whose download button hands the installer's address, read from the
 * installation settings, to the system's browser, and whose exit button goes through cerrar.
 */
#include "shell/forms/frmDescargas.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/Twips.h"

frmDescargas::frmDescargas(Sesion& sesion, QWidget* padre) : QWidget(padre), sesion_(sesion) {
  setObjectName(QStringLiteral("frmDescargas"));
  setWindowTitle(QStringLiteral("Descargas"));
  setFixedSize(TwipsAPixeles(3225), TwipsAPixeles(1425));
  auto* capa = new QVBoxLayout(this);
  auto* cmdDescargar = new QPushButton(QStringLiteral("Descargar Supremo"), this);
  cmdDescargar->setObjectName(QStringLiteral("cmdDescargar"));
  auto* cmdSalir = new QPushButton(QStringLiteral("&Salir"), this);
  cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
  capa->addWidget(cmdDescargar);
  capa->addWidget(cmdSalir, 0, Qt::AlignRight);
  connect(cmdDescargar, &QPushButton::clicked, this, &frmDescargas::Descargar);
  connect(cmdSalir, &QPushButton::clicked, this, &frmDescargas::cerrar);
}

void frmDescargas::Descargar() {
  // The browser fetches the installer; nothing is run here.
  const QString direccion = sesion_.instalacion ? sesion_.instalacion->Valor(QStringLiteral("DescargaSoporteRemoto")) : QString();
  const QUrl url(direccion);
  // Without an installation the address is empty, which QUrl reports as not valid, so the button
  // does nothing. The scheme test keeps out others such as "file", which openUrl would pass to
  // whatever program handles them. QUrl lowercases the scheme, so "HTTPS" passes too.
  if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
    QDesktopServices::openUrl(url);
}
