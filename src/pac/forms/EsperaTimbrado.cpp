#include "pac/forms/EsperaTimbrado.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "pac/forms/ClsOnReadyStateHttp.h"
#include "pac/forms/FrmTimbrarStatus.h"

RespuestaHttp EsperaTimbrado::Envia(const QString& titulo, const std::function<RespuestaHttp()>& envio) {
  FrmTimbrarStatus ventana;
  ClsOnReadyStateHttp estado;
  estado.Caption(titulo);
  estado.Init(&ventana);
  estado.Value(1);
  QFutureWatcher<RespuestaHttp> vigia;
  QEventLoop espera;
  QObject::connect(&vigia, &QFutureWatcher<RespuestaHttp>::finished, &espera, &QEventLoop::quit);
  vigia.setFuture(QtConcurrent::run(envio));
  if (!vigia.isFinished()) espera.exec(QEventLoop::ExcludeUserInputEvents);
  const RespuestaHttp r = vigia.result();
  estado.Value(0);
  estado.Terminar();
  return r;
}
