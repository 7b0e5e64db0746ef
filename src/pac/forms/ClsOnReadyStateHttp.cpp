#include "pac/forms/ClsOnReadyStateHttp.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "pac/forms/FrmTimbrarStatus.h"

ClsOnReadyStateHttp::ClsOnReadyStateHttp()
    : caption_(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()) {}

ClsOnReadyStateHttp::~ClsOnReadyStateHttp() { Terminar(); }

void ClsOnReadyStateHttp::Init(FrmTimbrarStatus* ventana) {
  QObject::disconnect(descarga_);
  ventana_ = ventana;
  if (!ventana_) return;
  // A window closed by the user is let go: later writes do nothing.
  descarga_ = QObject::connect(ventana_, &FrmTimbrarStatus::Descargada, ventana_, [this] { ventana_ = nullptr; });
  ventana_->setWindowTitle(caption_);
  if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
    const QRect r = pantalla->geometry();
    ventana_->move(r.x() + (r.width() - ventana_->frameGeometry().width()) / 2,
                   r.y() + (r.height() - ventana_->frameGeometry().height()) / 2);
  }
}

void ClsOnReadyStateHttp::Value(int valor) {
  if (!ventana_) return;
  if (!ventana_->isVisible()) ventana_->show();
  valor_ = valor;
  ventana_->FijaLinea(valor == 1 ? QStringLiteral("      ") +
                                       (caption_.isEmpty() ? QStringLiteral("Timbrando Espere...   ") : caption_)
                                 : QString());
  ventana_->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (valor == 0 && ventana_) ventana_->close();
}

void ClsOnReadyStateHttp::Caption(const QString& texto) {
  caption_ = texto;
  if (ventana_) ventana_->setWindowTitle(texto);
}

void ClsOnReadyStateHttp::Terminar() {
  if (ventana_) ventana_->close();
  QObject::disconnect(descarga_);
  ventana_ = nullptr;
}
