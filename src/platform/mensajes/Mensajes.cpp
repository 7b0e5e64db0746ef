#include "platform/mensajes/Mensajes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include "platform/ui/EntradasPersona.h"

namespace {
QMessageBox::Icon IconoQt(Icono icono) {
  switch (icono) {
    case Icono::Informacion: return QMessageBox::Information;
    case Icono::Exclamacion: return QMessageBox::Warning;
    case Icono::Critico: return QMessageBox::Critical;
    case Icono::Pregunta: return QMessageBox::Question;
    case Icono::Ninguno: break;
  }
  return QMessageBox::NoIcon;
}

// Whether `ventana` lies behind `dialogo`: the window it was opened over, or one
// further down that chain.
bool Detras(const QWidget* ventana, const QWidget* dialogo) {
  for (const QWidget* w = dialogo->parentWidget(); w; w = w->parentWidget()) {
    w = w->window();
    if (w == ventana) return true;
  }
  return false;
}

// The window a box belongs to, so that it opens over it and stays in front of it:
// the window of the last input, or a dialog awaiting an answer that was opened
// over it since. One closed since (a picker, a list) hands over to the modal
// window in front, else to the window it was shown over. Else the active window,
// else the main window.
QWidget* Padre() {
  // A focus change is told to the box that loses the focus (its checks run then)
  // before the click that caused it reaches the other window, so the code that
  // runs on any input is the code of the window of the last input.
  QWidget* w = EntradasPersona::UltimaVentana();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && !modal->isVisible()) modal = nullptr;
  if (w && w->isVisible()) return modal && modal != w && Detras(w, modal) ? modal : w;
  if (modal) return modal;
  while (w && !w->isVisible()) w = w->parentWidget() ? w->parentWidget()->window() : nullptr;
  if (w) return w;
  if (QWidget* activa = QApplication::activeWindow()) return activa;
  for (QWidget* v : QApplication::topLevelWidgets())
    if (v->isVisible() && qobject_cast<QMainWindow*>(v)) return v;
  return nullptr;
}
}  // namespace

MensajesQt::MensajesQt() { EntradasPersona::UltimaVentana(); }

// Every box carries the program's name as its title, whatever caption the
// routine gave (older program names, "Question", an error number): one title
// per program.
void MensajesQt::Muestra(const QString& texto, const QString&, Icono icono) {
  QMessageBox caja(IconoQt(icono), kTituloAplicacion, texto,
                   QMessageBox::Ok, Padre());
  caja.exec();
}

bool MensajesQt::Pregunta(const QString& texto, const QString&, Icono icono) {
  QMessageBox caja(IconoQt(icono), kTituloAplicacion, texto,
                   QMessageBox::Yes | QMessageBox::No, Padre());
  return caja.exec() == QMessageBox::Yes;
}
