#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

#include "platform/mensajes/Mensajes.h"
#include "platform/proceso/MemoriaProceso.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/ui/AplicacionProtegida.h"
#include "platform/ui/TextoCompleto.h"
#include "shell/forms/Aplicacion.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/TrasPrimerPintado.h"
#include "shell/forms/TraduccionesQt.h"
#include "pac/forms/EsperaTimbrado.h"
#include "app/RegistroPrograma.h"

int main(int argc, char** argv) {
  AjustaMemoriaProceso();
  AplicacionProtegida app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("YOQ"));
  QApplication::setApplicationName(QStringLiteral("TRAMELOX"));
  InstalaTraduccionesQt();
  InstalaTextosCompletos();
  MensajesQt mensajes;
  // An error no handler caught is told in a box and the program goes on.
  app.FijaMensajes(&mensajes);
  const auto sinMensajes = qScopeGuard([&app] { app.FijaMensajes(nullptr); });
  ConfiguracionInstalacion instalacion;
  AlmacenUsuario almacen({}, instalacion.Valor(QStringLiteral("LlaveCifrador")));
  Sesion sesion;
  sesion.mensajes = &mensajes;
  sesion.instalacion = &instalacion;
  sesion.almacen = &almacen;
  EsperaTimbrado espera;
  sesion.esperaPac = &espera;

  Aplicacion aplicacion(sesion, RegistroDelPrograma());
  QObject::connect(&aplicacion, &Aplicacion::terminar, &app, &QApplication::quit, Qt::QueuedConnection);
  // The login form is shown first; the connection (with the first-run form, the
  // damaged-database or key questions and their messages) and the update check
  // run once it has painted, before any login can be typed into it.
  aplicacion.Splash()->IniciarProyecto();
  aplicacion.Splash()->show();
  bool sinConexion = false;
  TrasPrimerPintado(aplicacion.Splash(), [&] { sinConexion = !aplicacion.Inicia(); });
  const int resultado = app.exec();
  return sinConexion ? 1 : resultado;
}
