#pragma once
#include <QApplication>

class Mensajes;

// The program's application object. Its one addition is the last guard of the
// event loop: an exception that leaves an event handler (a box's check, a
// button's click, a timer) is logged and told in one box through the message
// sink, and the loop goes on with every window as it was, instead of the
// program ending with what the person typed.
class AplicacionProtegida : public QApplication {
public:
  AplicacionProtegida(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;

  // The sink that tells the person; none (the default): the log only.
  void FijaMensajes(Mensajes* mensajes) { mensajes_ = mensajes; }
  // The running application when it is one of these, else null.
  static AplicacionProtegida* Actual();
  // What the guard tells of an exception it caught (also what it logs).
  static QString TextoDelError(const QString& detalle);

private:
  void Reporta(QObject* receptor, QEvent* evento, const QString& detalle);
  Mensajes* mensajes_ = nullptr;
  bool reportando_ = false;
};
