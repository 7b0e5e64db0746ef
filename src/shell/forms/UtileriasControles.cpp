#include "shell/forms/UtileriasControles.h"

#include "shell/forms/CamposNoGuardables.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/mensajes/Mensajes.h"
#include "platform/ui/EntradasPersona.h"
#include "shell/ValidacionCampos.h"
#include "shell/LimpiezaTexto.h"

bool BotonIzquierdoPresionado() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }

QString TextoDeControl(const QWidget& control) {
  for (const char* propiedad : {"text", "plainText", "currentText"}) {
    const QVariant v = control.property(propiedad);
    if (v.isValid()) return v.toString();
  }
  return {};
}

void ColoreaControl(QWidget& control, const QColor& color) {
  QPalette p = control.palette();
  p.setColor(QPalette::Base, color);
  control.setPalette(p);
}

bool ValidaCampoRequerido(Mensajes& mensajes, QWidget& caja) {
  if (!RecortaBlancos(TextoDeControl(caja)).isEmpty()) {
    ColoreaControl(caja, kColorValido);
    return false;
  }
  ColoreaControl(caja, kColorAviso);
  // The box's caption where its form gives one (its accessible name), else its
  // name without the type prefix.
  const QString nombre = caja.accessibleName().isEmpty() ? caja.objectName().mid(3) : caja.accessibleName();
  mensajes.Muestra(QStringLiteral("El campo ") + nombre + QStringLiteral(" es requerido"),
                   QStringLiteral("YOQFAC (Validando  el campo ") + nombre + QStringLiteral(")"), Icono::Exclamacion);
  caja.setFocus();
  return true;
}

bool ValidaTextoPatron(QWidget& caja, const QString& patron) {
  const bool cumple = CumplePatron(patron, TextoDeControl(caja));
  ColoreaControl(caja, cumple ? kColorValido : kColorAviso);
  return cumple;
}

namespace {
bool SinEstado(const QWidget* w) {
  if (qobject_cast<const QLabel*>(w)) return true;
  const auto* marco = qobject_cast<const QFrame*>(w);
  return marco && (marco->frameShape() == QFrame::HLine || marco->frameShape() == QFrame::VLine);
}
}  // namespace

void DeshabilitaControles(QWidget& forma, int menor, int mayor) {
  for (QWidget* control : forma.findChildren<QWidget*>()) {
    if (SinEstado(control)) continue;
    bool ok = false;
    const int tab = control->property("TabIndex").toInt(&ok);
    if (ok && tab >= menor && tab <= mayor) control->setEnabled(false);
  }
}

namespace {
// Selects the box's whole text once the focus has come in and the box (and the
// click that gave the focus) have done their own handling: at the next turn of
// the event loop, or before the first key when typing comes first (keys already
// queued behind the click), so that what is typed replaces the value shown.
// The first click after the focus came in, by whatever road (a click, Tab, or
// the window taken to the front again with the box holding the focus), leaves
// the selection whole: a move of the mouse shorter than a drag while its button
// is down (a hand's tremble, which the box would take for a selection of
// nothing and put the cursor before the value) is not passed on, and its
// release selects the whole text again. A longer drag selects what the user
// drags over; once a key was typed, a click places the cursor.
class SeleccionTotal : public QObject {
public:
  explicit SeleccionTotal(QWidget* caja) : QObject(caja), caja_(caja) {}
  bool eventFilter(QObject*, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::FocusIn: {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(evento)->reason();
        if (razon == Qt::PopupFocusReason) break;
        pendiente_ = true;
        clic_ = true;
        presionado_ = false;
        QTimer::singleShot(0, this, [this] {
          if (pendiente_) Selecciona();
        });
        break;
      }
      case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(evento)->reason() != Qt::PopupFocusReason) pendiente_ = clic_ = false;
        break;
      case QEvent::KeyPress:
        if (pendiente_) Selecciona();
        clic_ = false;
        break;
      case QEvent::MouseButtonPress:
        if (clic_ && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
          presionado_ = true;
          origen_ = static_cast<QMouseEvent*>(evento)->position().toPoint();
        }
        break;
      case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(evento);
        if (!clic_ || !presionado_ || !(m->buttons() & Qt::LeftButton)) break;
        if ((m->position().toPoint() - origen_).manhattanLength() < QApplication::startDragDistance()) return true;
        clic_ = false;  // a selection by dragging
        break;
      }
      case QEvent::MouseButtonRelease:
        if (clic_ && presionado_ && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
          clic_ = false;
          Selecciona();
        }
        break;
      default:
        break;
    }
    return false;
  }

private:
  void Selecciona() {
    pendiente_ = false;
    if (caja_) QMetaObject::invokeMethod(caja_, "selectAll");
  }
  QPointer<QWidget> caja_;
  bool pendiente_ = false;
  bool clic_ = false;        // the next click selects the whole text (none typed since the focus came)
  bool presionado_ = false;  // its press reached the box
  QPoint origen_;
};
}  // namespace

void SeleccionaAlEnfocar(QWidget& caja) {
  auto* filtro = new SeleccionTotal(&caja);
  caja.installEventFilter(filtro);
  // A spin box's clicks reach its inner line box.
  if (qobject_cast<QAbstractSpinBox*>(&caja))
    if (auto* interna = caja.findChild<QLineEdit*>()) interna->installEventFilter(filtro);
}

void RuedaSoloConFoco() { EntradasPersona::RuedaSoloConFoco(); }
void TextoVisibleEnCajas() { EntradasPersona::TextoVisibleEnCajas([](const QWidget& caja) { return EtiquetaDeCampo(caja); }); }
void FechasComoSeTeclean(QObject& dueno, Mensajes*& mensajes) { EntradasPersona::FechasComoSeTeclean(dueno, mensajes); }

void ColocaEnPantalla(QWidget& ventana, const QWidget* principal) {
  QScreen* pantalla = principal ? principal->screen() : ventana.screen();
  if (!pantalla) return;
  const QRect libre = pantalla->availableGeometry();
  // The frame (title bar and borders) is known once the window shows; until
  // then a usual one is assumed.
  QSize marco(8, 38);
  if (ventana.isVisible() && ventana.frameGeometry().size() != ventana.size())
    marco = ventana.frameGeometry().size() - ventana.size();
  QPoint origen = libre.topLeft();
  if (const auto* m = qobject_cast<const QMainWindow*>(principal); m && m->isVisible() && m->centralWidget())
    origen = m->centralWidget()->mapToGlobal(QPoint(0, 0));
  const QSize minimo = ventana.minimumSizeHint().expandedTo(ventana.minimumSize());
  if (origen.y() + minimo.height() + marco.height() > libre.bottom() + 1) origen.setY(libre.top());
  if (origen.x() + minimo.width() + marco.width() > libre.right() + 1) origen.setX(libre.left());
  origen.setX(std::max(origen.x(), libre.left()));
  origen.setY(std::max(origen.y(), libre.top()));
  const QSize cabe(libre.right() + 1 - origen.x() - marco.width(), libre.bottom() + 1 - origen.y() - marco.height());
  ventana.resize(ventana.size().boundedTo(cabe));
  ventana.move(origen);
}
