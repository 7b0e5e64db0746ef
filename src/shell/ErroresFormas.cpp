#include "shell/ErroresFormas.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"

void ReportaErrorInsercion(Sesion& sesion, const QString& contexto, const QString& numero,
                           const QString& descripcion) {
  if (RecortaBlancos(contexto).compare(kErrorInsercion, Qt::CaseInsensitive) == 0) {
    sesion.mensajes->Muestra(
        QStringLiteral("Hay más columnas INSERT que columnas VALUES, ó Cambie en su Sistema Operativo la "
                       "Configuración de Idioma Regional a México, e inténtelo nuevamente"),
        QStringLiteral("Insertando Partidas"), Icono::Exclamacion);
    sesion.sErrorInsercion = kErrorInsercion;
    return;
  }
  sesion.mensajes->Muestra(QStringLiteral("Ha ocurrido un error, inténtelo nuevamente ") + numero +
                               QStringLiteral(": ") + descripcion,
                           kTituloAplicacion, Icono::Exclamacion);
}

namespace {
// The engine's text as a sentence: trimmed, with its closing stop.
QString Causa(const ErrorBD& e) {
  QString causa = e.texto.trimmed();
  if (causa.isEmpty()) causa = QStringLiteral("la base de datos no aceptó la escritura");
  if (!causa.endsWith(u'.')) causa += u'.';
  return causa;
}

void RegistraError(const char* donde, const ErrorBD& e) {
  qWarning().noquote() << donde << "- código del motor:" << (e.codigo.isEmpty() ? QStringLiteral("(ninguno)") : e.codigo)
                       << "-" << e.texto;
}
}  // namespace

void ReportaGuardadoFallido(Sesion& sesion, const QString& que, const ErrorBD& e) {
  RegistraError("No se guardó", e);
  if (e.codigo == kErrorInsercion) {
    ReportaErrorInsercion(sesion, e.codigo, e.codigo, e.texto);
    return;
  }
  if (ConexionPerdida(e)) {
    sesion.mensajes->Muestra(e.texto + QStringLiteral(" No se guardó nada."), kTituloAplicacion, Icono::Critico);
    return;
  }
  sesion.mensajes->Muestra(QStringLiteral("No se guardó %1: %2\n\nNo quedó nada guardado y no se usó ningún folio; lo "
                                          "capturado sigue en la forma. Corrija lo indicado, o inténtelo nuevamente "
                                          "si no se indica nada que corregir.")
                               .arg(que, Causa(e)),
                           kTituloAplicacion, Icono::Exclamacion);
}

QString TextoEmisionInterrumpida(const QString& clave, const ErrorBD& e, const QString& que, bool femenino) {
  RegistraError("Emisión interrumpida", e);
  const QString vocal = femenino ? QStringLiteral("a") : QStringLiteral("o");
  const QString pronombre = femenino ? QStringLiteral("la") : QStringLiteral("lo");
  return QStringLiteral("%1 %2 quedó guardad%3, pero su emisión no terminó: %4 No %5 capture de nuevo: "
                        "búsquel%3 en \"Documentos\", que termina su emisión.")
      .arg(que, clave, vocal, Causa(e), pronombre);
}

int AbreArchivoAsociado(Mensajes& mensajes, const QString& ruta, int /*modoVentana*/, const QString& programa) {
  // An address with a scheme (https:, mailto:) goes to the opener as it is; a
  // local path is checked first so that the user is told what is missing.
  const QUrl url(ruta);
  const bool direccion = url.scheme().size() > 1 && !url.isLocalFile();
  if (!direccion) {
    const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : ruta);
    if (!info.dir().exists()) {
      mensajes.Muestra(QStringLiteral("Error: Ruta no encontrada."), kTituloAplicacion, Icono::Ninguno);
      return 3;
    }
    if (!info.exists()) {
      mensajes.Muestra(QStringLiteral("Error: Archivo no encontrado."), kTituloAplicacion, Icono::Ninguno);
      return 2;
    }
  }
  // The opener lives on its own: one that keeps running (the program itself, on
  // desktops where xdg-open waits for it) is left to run and deleted when it ends.
  auto* proceso = new QProcess;
  QObject::connect(proceso, &QProcess::finished, proceso, &QObject::deleteLater);
  proceso->start(programa, {ruta});
  if (!proceso->waitForStarted(5000)) {
    delete proceso;
    mensajes.Muestra(QStringLiteral("Error: Insuficiente Memoria o Recursos."), kTituloAplicacion, Icono::Ninguno);
    return 0;
  }
  if (!proceso->waitForFinished(5000)) return -1;
  const bool abierto = proceso->exitStatus() == QProcess::NormalExit && proceso->exitCode() == 0;
  if (abierto) return -1;
  // xdg-open ends with 3 when no tool is found and 4 when the action failed: no
  // program handles the file, and the desktop has no common chooser to start.
  return 0;
}
