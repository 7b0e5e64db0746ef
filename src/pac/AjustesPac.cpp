#include "pac/AjustesPac.h"

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

QString AjustesPac::Valor(Sesion& s, const char* nombre) {
  return s.instalacion ? s.instalacion->Valor(QString::fromLatin1(nombre)).trimmed() : QString();
}

QString AjustesPac::Secreto(Sesion& s, const char* nombre) {
  // Secrets of the settings file are kept encrypted there and read back in clear.
  return s.instalacion ? s.instalacion->Valor(QString::fromLatin1(nombre)) : QString();
}

ClienteHttp::Opciones AjustesPac::Tiempos(Sesion& s) {
  ClienteHttp::Opciones o;
  bool ok = false;
  const int espera = Valor(s, kSegundosEspera).toInt(&ok);
  if (ok && espera > 0) o.segundosEspera = espera;
  const int conexion = Valor(s, kSegundosConexion).toInt(&ok);
  if (ok && conexion > 0) o.segundosConexion = conexion;
  return o;
}
