/*
 * Catches what event handlers throw, at the one point through which Qt delivers events to objects.
 * An ordinary exception goes to Reporta, which logs it and may show a box; std::bad_alloc goes to
 * SinMemoria, which stops commits, shows a last box and ends the program through termina_. Two
 * flags are shared by both paths: reportando_ is set while a box is up and terminando_ once the
 * end has begun, and either one leaves later exceptions to the log alone.
 */
#include "platform/ui/AplicacionProtegida.h"

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaEnum>

#include <exception>
#include <new>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

namespace {

// A null event counts as type 0, "None"; a type without a name in the enum gives an empty text.
QString NombreEvento(const QEvent* evento) {
  return QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(evento ? evento->type() : 0));
}

QString NombreReceptor(const QObject* receptor) {
  return receptor ? QString::fromLatin1(receptor->metaObject()->className()) + u' ' + receptor->objectName()
                  : QString();
}

// An event the person sends one at a time: each failure of it is told.
bool EsUnActo(const QEvent* evento) {
  if (!evento) return false;
  switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Close:
      return true;
    // The first press of a held key is an act; its automatic repeats are not.
    case QEvent::KeyPress:
      return !static_cast<const QKeyEvent*>(evento)->isAutoRepeat();
    default:
      return false;
  }
}

}  // namespace

AplicacionProtegida::AplicacionProtegida(int& argc, char** argv) : QApplication(argc, argv) {
  // Installs the default ending, so that termina_ can be called from the start.
  FijaTerminacion(nullptr);
}

AplicacionProtegida* AplicacionProtegida::Actual() { return dynamic_cast<AplicacionProtegida*>(instance()); }

QString AplicacionProtegida::TextoDelError(const QString& detalle) {
  return QStringLiteral("No se pudo completar la operación: %1\n\nEl programa sigue abierto con lo que capturó.")
      .arg(detalle.isEmpty() ? QStringLiteral("ocurrió un error inesperado.") : detalle);
}

QString AplicacionProtegida::TextoSinMemoria() {
  return QStringLiteral("El equipo se quedó sin memoria y el programa se cerrará.\n\nLo que se estaba guardando "
                        "no se guardó; lo ya guardado se conserva. Cierre otros programas y vuelva a abrir éste.");
}

void AplicacionProtegida::FijaTerminacion(std::function<void()> termina) {
  // An empty function asks for the default, which keeps termina_ callable in every case.
  termina_ = termina ? std::move(termina) : std::function<void()>([] {
    Conexion::SinConfirmar();
    QCoreApplication::exit(kSalidaSinMemoria);
  });
  terminando_ = false;
  repetibles_.clear();
}

// Events sent from inside a handler pass here too, so an exception stops at the innermost delivery
// and the outer handler goes on after its sendEvent. After a catch the event is returned as not
// handled.
bool AplicacionProtegida::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const std::bad_alloc&) {
    SinMemoria(receptor, evento);
  } catch (const ErrorBD& e) {
    Reporta(receptor, evento, e.texto);
  } catch (const std::exception& e) {
    Reporta(receptor, evento, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Reporta(receptor, evento, QString());
  }
  return false;
}

void AplicacionProtegida::SinMemoria(QObject* receptor, QEvent* evento) {
  // Building the log line takes memory and may throw again, which must not keep the ending from
  // being reached.
  try {
    qCritical().noquote() << "Sin memoria en un manejador de eventos:" << NombreReceptor(receptor)
                          << NombreEvento(evento);
  } catch (...) {
  }
  if (terminando_) return;
  // Set before the box is shown: a second failure while it is up is logged and returns above, so
  // termina_ runs once.
  terminando_ = true;
  // Nothing written halfway is kept from here on, whatever runs before the end.
  Conexion::SinConfirmar();
  if (mensajes_) {
    reportando_ = true;
    try {
      mensajes_->Muestra(TextoSinMemoria(), QStringLiteral("TRAMELOX (Error)"), Icono::Critico);
    } catch (...) {
    }
    reportando_ = false;
  }
  // Reached even when the box could not be shown.
  termina_();
}

void AplicacionProtegida::Reporta(QObject* receptor, QEvent* evento, const QString& detalle) {
  const QString donde = NombreReceptor(receptor);
  const QString tipo = NombreEvento(evento);
  qCritical().noquote() << "Excepción en un manejador de eventos:" << donde << tipo << "-" << detalle;
  // One box at a time: an exception while the box is up (its own events) is
  // only logged; so is one after the program began to end.
  if (!mensajes_ || reportando_ || terminando_) return;
  // A fault that comes back on every paint, timer or queued call is told once.
  if (!EsUnActo(evento)) {
    // Receiver, event type and detail together make the fault: the same timer failing with another
    // detail is told again.
    const QString falla = donde + u'|' + tipo + u'|' + detalle;
    if (repetibles_.contains(falla)) return;
    repetibles_.insert(falla);
  }
  reportando_ = true;
  try {
    mensajes_->Muestra(TextoDelError(detalle), QStringLiteral("TRAMELOX (Error)"), Icono::Critico);
  } catch (...) {
    qCritical() << "No se pudo mostrar el error";
  }
  // Reached also when Muestra throws; left set, the flag would silence every later error.
  reportando_ = false;
}
