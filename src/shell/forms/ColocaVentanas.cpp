#include "shell/forms/ColocaVentanas.h"
#include "shell/forms/VentanasAlFrente.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <memory>

ColocaVentanas::ColocaVentanas(QMainWindow& principal) : QObject(&principal), principal_(principal) {
  qApp->installEventFilter(this);
}

QRect ColocaVentanas::Espacio(const QMainWindow& principal) {
  const QScreen* pantalla = principal.screen() ? principal.screen() : QGuiApplication::primaryScreen();
  QRect espacio = pantalla->availableGeometry();
  for (const QToolBar* barra : principal.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    if (barra->isVisible())
      espacio.setTop(std::max(espacio.top(), barra->mapToGlobal(QPoint(0, barra->height())).y()));
  return espacio;
}

namespace {

// The window manager's frame around the window as the window system tells it
// now (none while the window is not framed): the widget's own frame geometry is
// brought up to date only when the window moves or is resized.
QMargins MarcoDe(const QWidget& ventana) {
  if (const QWindow* w = ventana.windowHandle(); w && !w->frameMargins().isNull()) return w->frameMargins();
  return QMargins(ventana.geometry().left() - ventana.frameGeometry().left(),
                  ventana.geometry().top() - ventana.frameGeometry().top(),
                  ventana.frameGeometry().right() - ventana.geometry().right(),
                  ventana.frameGeometry().bottom() - ventana.geometry().bottom());
}

// The frame a window is given room for: on each side the widest that a window
// manager's frame was seen to take, and at least a title bar's height above the
// client area and a thin border on each side. The frame is read while the
// window manager is still framing the window (its first reading may lack a
// side), so a window placed with room for the widest stays on the screen
// whichever reading was the true one.
QMargins marcoSupuesto(4, 30, 4, 4);

QMargins Mayor(const QMargins& a, const QMargins& b) {
  return QMargins(std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
                  std::max(a.bottom(), b.bottom()));
}

// Set on a window while its place waits for the window manager's frame.
const char* const kEsperaMarco = "esperaMarco";

}  // namespace

void ColocaVentanas::Coloca(QWidget& ventana, const QMainWindow& principal) {
  const QRect espacio = Espacio(principal);
  // Room for the window manager's frame: the one it gave, or the widest seen.
  marcoSupuesto = Mayor(marcoSupuesto, MarcoDe(ventana));
  const QMargins marco = marcoSupuesto;
  QRect libre = espacio.marginsRemoved(marco);
  if (ventana.minimumHeight() > libre.height()) {
    // Too tall for the room below the toolbar even at its least: it covers as
    // little of the toolbar as it must rather than leave the screen.
    const QScreen* pantalla = principal.screen() ? principal.screen() : QGuiApplication::primaryScreen();
    const int tope = pantalla->availableGeometry().marginsRemoved(marco).top();
    libre.setTop(std::max(tope, libre.bottom() + 1 - ventana.minimumHeight()));
  }
  QSize tamano = ventana.size();
  if (tamano.height() > libre.height() || tamano.width() > libre.width()) {
    tamano = tamano.boundedTo(libre.size()).expandedTo(ventana.minimumSize());
    ventana.resize(tamano);
  }
  QPoint esquina = ventana.geometry().topLeft();
  esquina.setX(std::clamp(esquina.x(), libre.left(), std::max(libre.left(), libre.right() + 1 - tamano.width())));
  esquina.setY(std::clamp(esquina.y(), libre.top(), std::max(libre.top(), libre.bottom() + 1 - tamano.height())));
  // The client area's rectangle: move() would take the frame's corner once the
  // window was shown but the client's before, when the frame is not known yet.
  if (esquina != ventana.geometry().topLeft()) ventana.setGeometry(QRect(esquina, tamano));
}

// The window a new window opens over: its owner's, else the main window.
QWidget& ColocaVentanas::Referencia(const QWidget& ventana) const {
  if (QWidget* dueno = VentanaDuena(ventana)) return *dueno;
  return principal_;
}

void ColocaVentanas::Centra(QWidget& ventana, const QWidget& sobre) {
  QRect r(QPoint(0, 0), ventana.size());
  r.moveCenter(sobre.frameGeometry().center());
  ventana.setGeometry(r);
}

bool ColocaVentanas::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::Show || !objeto->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(objeto);
  const Qt::WindowType tipo = w->windowType();
  if (w == &principal_ || !w->isWindow() || !principal_.isVisible() || enCurso_.contains(w) ||
      (tipo != Qt::Dialog && tipo != Qt::Window && tipo != Qt::Sheet) ||
      (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return false;
  // The window handles its show first (a message box takes its final size
  // then); it is placed after that and before it reaches the screen.
  const bool colocada = w->testAttribute(Qt::WA_Moved);
  const QPointer<QWidget> vive(w);
  enCurso_.insert(w);
  QCoreApplication::sendEvent(w, evento);
  enCurso_.remove(w);
  if (!vive) return true;
  // A window the program gave no place opens centred over the window it
  // belongs to, not where the window system or the toolkit would put it.
  if (!colocada) Centra(*w, Referencia(*w));
  Coloca(*w, principal_);
  if (MarcoDe(*w).isNull()) RecolocaConMarco(*w);
  return true;
}

void ColocaVentanas::RecolocaConMarco(QWidget& ventana) {
  // The window manager gives the frame a moment after the window shows, with
  // no event to the window, and it may be read halfway given: the frame is
  // looked for a few times and taken once two looks in a row find the same
  // one. Meanwhile the window is marked as waiting, so that a caller can tell
  // its place is not final; a frame that leaves the room has the window placed
  // again.
  ventana.setProperty(kEsperaMarco, true);
  auto* reloj = new QTimer(&ventana);
  reloj->setInterval(50);
  auto intentos = std::make_shared<int>(100);
  auto visto = std::make_shared<QMargins>();
  connect(reloj, &QTimer::timeout, this, [this, reloj, intentos, visto, w = QPointer<QWidget>(&ventana)] {
    if (!w) {
      reloj->deleteLater();
      return;
    }
    const QMargins marco = MarcoDe(*w);
    const bool tomado = !marco.isNull() && marco == *visto;
    *visto = marco;
    if (!tomado && w->isVisible() && --*intentos > 0) return;
    reloj->deleteLater();
    w->setProperty(kEsperaMarco, false);
    if (!tomado) return;
    marcoSupuesto = Mayor(marcoSupuesto, marco);
    if (!Espacio(principal_).contains(w->geometry().marginsAdded(marcoSupuesto))) Coloca(*w, principal_);
  });
  reloj->start();
}
