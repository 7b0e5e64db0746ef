#include "company/Secretos.h"

#include "platform/pki/Base64.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

QString CifraSecreto(const Sesion& sesion, const QString& claro) {
  if (claro.isEmpty()) return {};
  return sesion.instalacion->Cifra(claro);
}

QString DescifraSecreto(const Sesion& sesion, const QString& guardado) {
  if (guardado.isEmpty()) return {};
  bool ok = false;
  const QString claro = sesion.instalacion->Descifra(guardado, &ok);
  return ok ? claro : DecodificaBase64(guardado);
}
