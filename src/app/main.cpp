#include <QApplication>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/Aplicacion.h"
#include "shell/forms/frmSplash.h"

// The forms and upkeep steps of the areas built after the shell: each area adds
// its own here as it arrives.
static RegistroModulos RegistroDelPrograma() {
  RegistroModulos r;
  return r;
}

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("YOQ"));
  QApplication::setApplicationName(QStringLiteral("TRAMELOX"));
  MensajesQt mensajes;
  ConfiguracionInstalacion instalacion;
  AlmacenUsuario almacen({}, instalacion.Valor(QStringLiteral("LlaveCifrador")));
  Sesion sesion;
  sesion.mensajes = &mensajes;
  sesion.instalacion = &instalacion;
  sesion.almacen = &almacen;

  Aplicacion aplicacion(sesion, RegistroDelPrograma());
  QObject::connect(&aplicacion, &Aplicacion::terminar, &app, &QApplication::quit, Qt::QueuedConnection);
  if (!aplicacion.Inicia()) return 1;
  aplicacion.Splash()->show();
  return app.exec();
}
