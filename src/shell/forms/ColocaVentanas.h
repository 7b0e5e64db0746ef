#pragma once
#include <QObject>

class QMainWindow;
class QWidget;

// Keeps every window the program opens over its main window on the screen and
// below the main window's toolbar: a dialog or form window that would leave the
// screen's free area or cover the toolbar is moved down and in, and made shorter
// when it is taller than the room left (its layout or scroll area takes it).
class ColocaVentanas : public QObject {
public:
  explicit ColocaVentanas(QMainWindow& principal);
  // The room a window of the program has: the screen's free area below the
  // main window's toolbar.
  static QRect Espacio(const QMainWindow& principal);
  static void Coloca(QWidget& ventana, const QMainWindow& principal);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  QMainWindow& principal_;
};
