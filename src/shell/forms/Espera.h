#pragma once
#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>

// Runs a remote call off the user-interface thread behind a small wait window,
// keeping the display alive, and gives its result. The call carries its own
// time-outs, so the wait always ends.
template <typename Trabajo>
auto EsperaTrabajo(QWidget* padre, const QString& texto, Trabajo trabajo) {
  using Resultado = decltype(trabajo());
  QProgressDialog espera(texto, QString(), 0, 0, padre);
  espera.setObjectName(QStringLiteral("frmEspera"));
  espera.setWindowModality(Qt::WindowModal);
  espera.setMinimumDuration(500);
  QFutureWatcher<Resultado> vigia;
  QEventLoop ciclo;
  QObject::connect(&vigia, &QFutureWatcher<Resultado>::finished, &ciclo, &QEventLoop::quit);
  vigia.setFuture(QtConcurrent::run(trabajo));
  if (!vigia.isFinished()) ciclo.exec(QEventLoop::ExcludeUserInputEvents);
  return vigia.result();
}
