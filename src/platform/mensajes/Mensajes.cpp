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

void MensajesQt::Muestra(const QString& texto, const QString& titulo, Icono icono) {
  QMessageBox caja(IconoQt(icono), titulo.isEmpty() ? kTituloAplicacion : titulo, texto,
                   QMessageBox::Ok, QApplication::activeWindow());
  caja.exec();
}

bool MensajesQt::Pregunta(const QString& texto, const QString& titulo, Icono icono) {
  QMessageBox caja(IconoQt(icono), titulo.isEmpty() ? kTituloAplicacion : titulo, texto,
                   QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  return caja.exec() == QMessageBox::Yes;
}
