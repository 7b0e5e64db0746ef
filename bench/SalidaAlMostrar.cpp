// Loaded with LD_PRELOAD into a Qt program started by the start-up bench: ends
// the process as soon as the first top-level window of the class named by
// TRAMELOX_BENCH_VENTANA is on screen, so that the process's CPU time is the
// cost from start to that window shown. The program itself is not changed.
//
// A window is drawn while its platform window handles an expose or update
// request (its widgets painted, then the picture flushed to the screen). That
// event is delivered here at once; once it has been handled with the window
// painted, the process ends, before any work the program left for later (posted
// events, timers) runs.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace {

class Vigia : public QObject {
public:
  explicit Vigia(QByteArray clase) : clase_(std::move(clase)) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::Paint && objeto->isWidgetType()) {
      auto* w = static_cast<QWidget*>(objeto);
      if (w->isWindow() && w->inherits(clase_.constData())) pintada_ = true;
      return false;
    }
    if (entregando_ || !objeto->isWindowType() || (tipo != QEvent::Expose && tipo != QEvent::UpdateRequest)) return false;
    if (!EsDeLaClase(static_cast<QWindow*>(objeto))) return false;
    entregando_ = true;
    QCoreApplication::sendEvent(objeto, evento);
    entregando_ = false;
    // No destructor runs (nothing of the program's end is counted).
    if (pintada_) std::_Exit(0);
    return true;
  }

private:
  bool EsDeLaClase(QWindow* ventana) const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowHandle() == ventana && w->inherits(clase_.constData())) return true;
    return false;
  }

  QByteArray clase_;
  bool pintada_ = false;
  bool entregando_ = false;
};

void Instala() {
  const QByteArray clase = qgetenv("TRAMELOX_BENCH_VENTANA");
  if (clase.isEmpty()) return;
  QCoreApplication::instance()->installEventFilter(new Vigia(clase));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instala)
