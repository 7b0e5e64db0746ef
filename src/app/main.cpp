#include <QApplication>

#include "platform/mensajes/Mensajes.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("YOQ"));
  QApplication::setApplicationName(QStringLiteral("TRAMELOX"));
  MensajesQt mensajes;
  mensajes.Muestra(QStringLiteral("TRAMELOX"), kTituloAplicacion, Icono::Informacion);
  return 0;
}
