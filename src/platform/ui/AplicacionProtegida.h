#pragma once
#include <QApplication>
#include <QSet>

#include <functional>

class Mensajes;

// The program's application object. Its one addition is the last guard of the
// event loop: an exception that leaves an event handler (a box's check, a
// button's click, a timer) is logged and told in one box through the message
// sink, and the loop goes on with every window as it was, instead of the
// program ending with what the person typed.
//
// The same fault coming back on events the person did not send one by one (a
// paint, a timer, a queued call, a held key) is told once and then only logged;
// each click or key press that fails is told. Out of memory is logged and told
// once, and the program ends: no transaction commits any more (what was being
// written is undone) and the event loop is left.
class AplicacionProtegida : public QApplication {
public:
  AplicacionProtegida(int& argc, char** argv);
  bool notify(QObject* receptor, QEvent* evento) override;

  // The sink that tells the person; none (the default): the log only.
  void FijaMensajes(Mensajes* mensajes) { mensajes_ = mensajes; }
  Mensajes* MensajesFijados() const { return mensajes_; }
  // The running application when it is one of these, else null.
  static AplicacionProtegida* Actual();
  // What the guard tells of an exception it caught (also what it logs).
  static QString TextoDelError(const QString& detalle);
  // What it tells when memory ran out.
  static QString TextoSinMemoria();
  // The exit code of the program ended for want of memory.
  static constexpr int kSalidaSinMemoria = 3;

  // How the program ends after running out of memory (default: no more commits,
  // then exit(kSalidaSinMemoria)); setting it also clears a past ending and the
  // faults already told (tests).
  void FijaTerminacion(std::function<void()> termina);

private:
  void Reporta(QObject* receptor, QEvent* evento, const QString& detalle);
  void SinMemoria(QObject* receptor, QEvent* evento);
  Mensajes* mensajes_ = nullptr;
  bool reportando_ = false;
  bool terminando_ = false;
  std::function<void()> termina_;
  QSet<QString> repetibles_;  // faults of events not sent one by one, already told
};
