#include "platform/ui/AplicacionProtegida.h"

#include <QDebug>
#include <QEvent>
#include <QMetaEnum>

#include <exception>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

AplicacionProtegida::AplicacionProtegida(int& argc, char** argv) : QApplication(argc, argv) {}

AplicacionProtegida* AplicacionProtegida::Actual() { return dynamic_cast<AplicacionProtegida*>(instance()); }

QString AplicacionProtegida::TextoDelError(const QString& detalle) {
  return QStringLiteral("No se pudo completar la operación: %1\n\nEl programa sigue abierto con lo que capturó.")
      .arg(detalle.isEmpty() ? QStringLiteral("ocurrió un error inesperado.") : detalle);
}

bool AplicacionProtegida::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const ErrorBD& e) {
    Reporta(receptor, evento, e.texto);
  } catch (const std::exception& e) {
    Reporta(receptor, evento, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Reporta(receptor, evento, QString());
  }
  return false;
}

void AplicacionProtegida::Reporta(QObject* receptor, QEvent* evento, const QString& detalle) {
  const QString texto = TextoDelError(detalle);
  qCritical().noquote() << "Excepción en un manejador de eventos:"
                        << (receptor ? QString::fromLatin1(receptor->metaObject()->className()) + u' ' + receptor->objectName()
                                     : QString())
                        << QMetaEnum::fromType<QEvent::Type>().valueToKey(evento ? evento->type() : 0) << "-" << detalle;
  // One box at a time: an exception while the box is up (its own events) is
  // only logged.
  if (!mensajes_ || reportando_) return;
  reportando_ = true;
  try {
    mensajes_->Muestra(texto, QStringLiteral("TRAMELOX (Error)"), Icono::Critico);
  } catch (...) {
    qCritical() << "No se pudo mostrar el error";
  }
  reportando_ = false;
}
