#include "maintenance/forms/FormasMantenimiento.h"

#include <QCoreApplication>
#include <QFutureWatcher>

#include "maintenance/Actualizaciones.h"
#include "maintenance/forms/FrmActualizacion.h"
#include "maintenance/forms/FrmMigrarDatos.h"
#include "maintenance/forms/FrmReinicializarSistema.h"
#include "maintenance/forms/FrmRespaldoYOQ.h"
#include "maintenance/forms/frmAbout.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/FormasHijas.h"
#include "shell/forms/MIDYOQ.h"

namespace {

// The updater downloads report a file they could not save once they finish.
void VigilaDescargas(Sesion& s) {
  for (QFuture<ResultadoDescarga>& descarga : DescargaArchivosActualizador(s)) {
    auto* vigia = new QFutureWatcher<ResultadoDescarga>(QCoreApplication::instance());
    QObject::connect(vigia, &QFutureWatcher<ResultadoDescarga>::finished, vigia, [vigia, &s] {
      const ResultadoDescarga r = vigia->result();
      if (!r.error.isEmpty() && s.mensajes) s.mensajes->Muestra(r.error, s.sNombreProyecto, Icono::Ninguno);
      vigia->deleteLater();
    });
    vigia->setFuture(descarga);
  }
}

bool PasoVerificaActualizacion(Sesion& s) {
  VigilaDescargas(s);
  const bool termina = VerificaActualizacion(s, [&s](const OfertaActualizacion& oferta) {
    FrmActualizacion dialogo(s, oferta);
    dialogo.exec();
    return dialogo.Pospuesta();
  });
  if (termina) TerminaPrograma(s);
  return true;
}

}  // namespace


void RegistraMantenimiento(RegistroModulos& r) {
  r.pasos[QStringLiteral("VerificaActualizacion")] = PasoVerificaActualizacion;
  r.pasos[QStringLiteral("RegistraVersionInstalada")] = [](Sesion& s) {
    RegistraVersionInstalada(s);
    return true;
  };
  r.formas[QStringLiteral("FrmRespaldoYOQ")] = FormaHija<FrmRespaldoYOQ>(false, [](FrmRespaldoYOQ& f) {
    QObject::connect(&f, &FrmRespaldoYOQ::terminar, &f, [&f] { TerminaPrograma(f.SesionForma()); });
  });
  r.formas[QStringLiteral("frmAbout")] = FormaHija<frmAbout>(true);
  r.formas[QStringLiteral("FrmReinicializarSistema")] = FormaHija<FrmReinicializarSistema>(true);
}

void TerminaPrograma(Sesion& s) {
  if (auto* m = qobject_cast<MIDYOQ*>(s.oPrincipal)) emit m->terminar();
  // Queued, so that it also ends a program whose event loop has not started yet
  // (the update check runs before it).
  else QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}
