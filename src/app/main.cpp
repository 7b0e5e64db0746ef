#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "company/Permisos.h"
#include "pac/ConfiguracionPacs.h"
#include "pac/TablasMultiPac.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/Aplicacion.h"
#include "shell/forms/frmSplash.h"
#include "shell/forms/MIDYOQ.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"

// The forms and upkeep steps of the areas built after the shell: each area adds
// its own here as it arrives. A step that reports its own failures returns true.

// A form shown, not modal, as a child window of the main window's area.
template <typename Forma>
static RegistroModulos::AbreForma Hija(bool arriba = false) {
  return [arriba](Sesion& s, QWidget* principal) {
    auto* f = new Forma(s);
    auto* m = qobject_cast<MIDYOQ*>(principal);
    if (!m) {
      f->setParent(principal, f->windowFlags());
      f->show();
      return;
    }
    QMdiSubWindow* ventana = m->Area()->addSubWindow(f);
    ventana->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QObject::destroyed, ventana, &QWidget::close);
    if (arriba) ventana->move(0, 0);
    ventana->show();
  };
}

static RegistroModulos RegistroDelPrograma() {
  RegistroModulos r;
  r.cargaPermisos = CargaPermisos;
  auto paso = [](void (*f)(Sesion&)) {
    return [f](Sesion& s) {
      f(s);
      return true;
    };
  };
  r.pasos[QStringLiteral("CreaTablasMultiPac")] = paso(CreaTablasMultiPac);
  r.pasos[QStringLiteral("ActualizaConfiguracionPacs")] = paso(ActualizaConfiguracionPacs);
  r.pasos[QStringLiteral("DescargaUsuariosPacs")] = paso(DescargaUsuariosPacs);
  r.formas[QStringLiteral("frmImportaCatalogos40")] = Hija<frmImportaCatalogos40>();
  r.formas[QStringLiteral("frmImportaCatalogosCartaPorte")] = Hija<frmImportaCatalogosCartaPorte>(true);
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
