#include "platform/mensajes/Mensajes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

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

// The window a box belongs to: the active one, else the program's main window,
// so that it opens over it and stays in front of it.
QWidget* Padre() {
  if (QWidget* activa = QApplication::activeWindow()) return activa;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}
}  // namespace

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
