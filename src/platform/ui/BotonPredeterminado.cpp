/*
 * Gives a window its Enter button: a QDialog through Qt's own default button, another window
 * through an event filter that it owns as parent.
 */
#include "platform/ui/BotonPredeterminado.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

bool EsEnter(const QKeyEvent& k) {
  // The keypad's Enter carries KeypadModifier, which is ignored; Shift+Enter or Ctrl+Enter does
  // not count.
  const auto modificadores = k.modifiers() & ~Qt::KeypadModifier;
  return modificadores == Qt::NoModifier && (k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter);
}

// The Enter that no control of the window took reaches the window itself.
class EnterDeVentana : public QObject {
public:
  EnterDeVentana(QWidget& ventana, QPushButton& boton) : QObject(&ventana), ventana_(ventana), boton_(&boton) {
    ventana.installEventFilter(this);
  }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto != &ventana_ || evento->type() != QEvent::KeyPress || !EsEnter(*static_cast<QKeyEvent*>(evento)))
      return false;
    auto* enfocado = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // A focused push button of this window goes before the default one, which may have been
    // deleted by now and then reads as null.
    QPushButton* boton = enfocado && ventana_.isAncestorOf(enfocado) ? enfocado : boton_.data();
    if (boton && boton->isVisible() && boton->isEnabled()) boton->click();
    // Enter is consumed even when no button could be pressed.
    return true;
  }

private:
  QWidget& ventana_;
  QPointer<QPushButton> boton_;
};

}  // namespace

void BotonPredeterminado(QWidget& ventana, QPushButton& boton) {
  if (qobject_cast<QDialog*>(&ventana)) {
    boton.setDefault(true);
    return;
  }
  new EnterDeVentana(ventana, boton);
}
