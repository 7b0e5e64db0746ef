#pragma once
#include <QObject>
#include <QSet>

class QMainWindow;
class QWidget;

// Keeps every window the program opens over its main window on the screen and
// below the main window's toolbar: a dialog, message box or form window the
// program gave no place opens centred over the window it belongs to (its
// parent's, the active one or the main window); one that would leave the
// screen's free area or cover the toolbar is moved down and in, and made shorter
// when it is taller than the room left (its layout or scroll area takes it). A
// window that cannot be made that short covers as little of the toolbar as it
// must, so that all of it stays on the screen. A window placed while its frame
// was not known yet is placed again once the window manager gives the frame;
// until then its property "esperaMarco" is true (false once its place is final).
class ColocaVentanas : public QObject {
public:
  explicit ColocaVentanas(QMainWindow& principal);
  // The room a window of the program has: the screen's free area below the
  // main window's toolbar.
  static QRect Espacio(const QMainWindow& principal);
  static void Coloca(QWidget& ventana, const QMainWindow& principal);
  static void Centra(QWidget& ventana, const QWidget& sobre);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  QWidget& Referencia(const QWidget& ventana) const;
  void RecolocaConMarco(QWidget& ventana);

  QMainWindow& principal_;
  QSet<QWidget*> enCurso_;  // windows whose show event is being handled
};
