#include "company/Captura.h"

#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"

ResultadoCaptura MuestraRequerido(Mensajes& mensajes, const QString& control) {
  const QString palabra = control.mid(3);
  mensajes.Muestra(QStringLiteral("El campo ") + palabra + QStringLiteral(" es requerido"),
                   QStringLiteral("YOQFAC (Validando  el campo ") + palabra + QStringLiteral(")"), Icono::Exclamacion);
  return ResultadoCaptura::Falla(control);
}

ResultadoCaptura MuestraCampoRequerido(Mensajes& mensajes, const QString& control) {
  mensajes.Muestra(QStringLiteral("El campo ") + control.mid(3) + QStringLiteral(" es requerido"), kTituloAplicacion,
                   Icono::Exclamacion);
  return ResultadoCaptura::Falla(control);
}

void MuestraErrorBD(Mensajes& mensajes, const ErrorBD& error) {
  mensajes.Muestra(QStringLiteral("No se guardaron los cambios: ") + error.texto, kTituloAplicacion, Icono::Critico);
}

bool EsNombreSerie(const QString& serie) {
  if (serie.isEmpty() || serie.size() > 10) return false;
  for (const QChar c : serie)
    if (!c.isLetterOrNumber() && c != QLatin1Char('-')) return false;
  return true;
}

ResultadoCaptura MuestraSerieInvalida(Mensajes& mensajes, const QString& serie, const QString& control) {
  mensajes.Muestra(QStringLiteral("La serie \"") + serie +
                       QStringLiteral("\" no es válida: admite de 1 a 10 caracteres, solo letras, números y guion (-)"),
                   kTituloAplicacion, Icono::Exclamacion);
  return ResultadoCaptura::Falla(control);
}
