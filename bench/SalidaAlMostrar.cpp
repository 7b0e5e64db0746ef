// Loaded with LD_PRELOAD into a Qt program started by the start-up bench: ends
// the process as soon as the first top-level window of the class named by
// TRAMELOX_BENCH_VENTANA has painted, so that the process's CPU time is the
// cost from start to that window on screen. The program itself is not changed.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class Vigia : public QObject {
public:
  explicit Vigia(QByteArray clase) : clase_(std::move(clase)) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Paint && !visto_ && objeto->isWidgetType()) {
      auto* w = static_cast<QWidget*>(objeto);
      if (w->isWindow() && w->inherits(clase_.constData())) {
        visto_ = true;
        // After this paint has been handled; no destructor runs (nothing of the
        // program's end is counted).
        QTimer::singleShot(0, [] { std::_Exit(0); });
      }
    }
    return false;
  }

private:
  QByteArray clase_;
  bool visto_ = false;
};

void Instala() {
  const QByteArray clase = qgetenv("TRAMELOX_BENCH_VENTANA");
  if (clase.isEmpty()) return;
  QCoreApplication::instance()->installEventFilter(new Vigia(clase));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instala)
