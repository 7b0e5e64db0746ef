#include "shell/forms/VentanasAlFrente.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>
#include <QWindow>

namespace {

// Qt names a window's transient parent from its parent widget but tells the
// window system so only for dialogs, and names none for a dialog without a
// parent: a window of its own is made a dialog of its owner's window before it
// reaches the screen, at every showing. It keeps its frame and buttons but for
// minimising: the window manager minimises a dialog with its owner, the whole
// program with it.
class DuenoDeVentanas : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    const Qt::WindowType tipo = w->windowType();
    if (!w->isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog) || qobject_cast<QMainWindow*>(w)) return false;
    QWindow* ventana = w->windowHandle();
    if (!ventana) return false;
    if (!ventana->transientParent()) {
      QWidget* dueno = VentanaDuena(*w);
      if (!dueno || !dueno->windowHandle() || dueno->windowHandle() == ventana) return false;
      ventana->setTransientParent(dueno->windowHandle());
    }
    if (ventana->type() == Qt::Window)
      ventana->setFlags((ventana->flags() & ~(Qt::WindowType_Mask | Qt::WindowMinimizeButtonHint)) | Qt::Dialog);
    return false;
  }
};

}  // namespace

QWidget* VentanaDuena(const QWidget& ventana) {
  if (const QWidget* padre = ventana.parentWidget(); padre && padre->window()->isVisible()) return padre->window();
  if (QWidget* activa = QApplication::activeWindow();
      activa && activa != &ventana && activa->isVisible() && activa->windowType() != Qt::Popup)
    return activa;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &ventana && w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

void VentanasDeSuDueno() {
  static DuenoDeVentanas* filtro = nullptr;
  if (filtro || !qApp) return;
  filtro = new DuenoDeVentanas(qApp);
  qApp->installEventFilter(filtro);
}

void TraeAlFrente(QWidget& ventana) {
  if (ventana.isMinimized()) ventana.showNormal();
  ventana.show();
  ventana.raise();
  ventana.activateWindow();
}
