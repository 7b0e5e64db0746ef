#include "company/Secretos.h"

#include "platform/pki/Base64.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"

QString CifraSecreto(const Sesion& sesion, const QString& claro) {
  if (claro.isEmpty()) return {};
  return sesion.instalacion->Cifra(claro);
}

QString DescifraSecreto(const Sesion& sesion, const QString& guardado, FormaAnterior anterior) {
  if (guardado.isEmpty()) return {};
  if (guardado.startsWith(cifrado::kPrefijo)) return sesion.instalacion ? sesion.instalacion->Descifra(guardado) : QString();
  return anterior == FormaAnterior::Base64 ? DecodificaBase64(guardado) : guardado;
}
