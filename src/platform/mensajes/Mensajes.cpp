#include "platform/mensajes/Mensajes.h"

#include <QApplication>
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
}  // namespace

// Every box carries the program's name as its title, whatever caption the
// routine gave (older program names, "Question", an error number): one title
// per program.
void MensajesQt::Muestra(const QString& texto, const QString&, Icono icono) {
  QMessageBox caja(IconoQt(icono), kTituloAplicacion, texto,
                   QMessageBox::Ok, QApplication::activeWindow());
  caja.exec();
}

bool MensajesQt::Pregunta(const QString& texto, const QString&, Icono icono) {
  QMessageBox caja(IconoQt(icono), kTituloAplicacion, texto,
                   QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  return caja.exec() == QMessageBox::Yes;
}
