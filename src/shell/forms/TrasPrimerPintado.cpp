#include "shell/forms/TrasPrimerPintado.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the window's paints and the input to it (and to its controls): the
// first paint, or the time limit, posts the work; a press before it has run runs
// it at once. The work runs once and the watcher then goes.
class Vigia : public QObject {
public:
  Vigia(QWidget* ventana, std::function<void()> trabajo) : QObject(ventana), ventana_(ventana), trabajo_(std::move(trabajo)) {}

  void Ejecuta() {
    if (!trabajo_) return;
    auto trabajo = std::move(trabajo_);
    trabajo_ = nullptr;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
    trabajo();
  }

  void Dispara() {
    if (!disparado_) QTimer::singleShot(0, this, [this] { Ejecuta(); });
    disparado_ = true;
  }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (!trabajo_ || !objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    switch (evento->type()) {
      case QEvent::Paint:
        if (w == ventana_) Dispara();
        break;
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        if (w == ventana_ || ventana_->isAncestorOf(w)) Ejecuta();
        break;
      default:
        break;
    }
    return false;
  }

private:
  QWidget* ventana_;
  std::function<void()> trabajo_;
  bool disparado_ = false;
};

}  // namespace

void TrasPrimerPintado(QWidget* ventana, std::function<void()> trabajo, int esperaMaximaMs) {
  auto* vigia = new Vigia(ventana, std::move(trabajo));
  QCoreApplication::instance()->installEventFilter(vigia);
  QTimer::singleShot(esperaMaximaMs, vigia, [vigia] { vigia->Dispara(); });
}
