#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class FrmTimbrarStatus;

// Drives the wait window around one post: Caption, Init, Value = 1 (shown, line
// printed), Value = 0 (closed), Terminar.
class ClsOnReadyStateHttp {
public:
  ClsOnReadyStateHttp();
  ~ClsOnReadyStateHttp();
  ClsOnReadyStateHttp(const ClsOnReadyStateHttp&) = delete;
  ClsOnReadyStateHttp& operator=(const ClsOnReadyStateHttp&) = delete;

  // Takes the window: title = caption, centred on the screen, top-most. Not shown.
  void Init(FrmTimbrarStatus* ventana);
  int Value() const { return valor_; }
  // 1 shows the window with the caption printed; 0 closes it; without a window
  // nothing happens.
  void Value(int valor);
  QString Caption() const { return caption_; }
  void Caption(const QString& texto);
  void Terminar();

private:
  QPointer<FrmTimbrarStatus> ventana_;
  QMetaObject::Connection descarga_;
  QString caption_;
  int valor_ = 0;
};
