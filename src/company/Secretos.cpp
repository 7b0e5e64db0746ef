#include "company/Secretos.h"

#include "platform/pki/Base64.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {
struct ColumnaSecreta {
  const char* tabla;
  const char* columna;
  FormaAnterior anterior;
};
// The secret columns whose older form is not base64.
constexpr ColumnaSecreta kColumnas[] = {
    {"VARSIS", "PASSWORDPAC", FormaAnterior::TextoPlano},
    {"PACS", "PASSWORDPAC", FormaAnterior::TextoPlano},
    {"USUARIOSPACS", "PASSWORDPAC", FormaAnterior::TextoPlano},
};
}  // namespace

FormaAnterior FormaAnteriorDe(const QString& tabla, const QString& columna) {
  for (const auto& c : kColumnas)
    if (tabla.compare(QLatin1String(c.tabla), Qt::CaseInsensitive) == 0 &&
        columna.compare(QLatin1String(c.columna), Qt::CaseInsensitive) == 0)
      return c.anterior;
  return FormaAnterior::Base64;
}

QString CifraSecreto(const Sesion& sesion, const QString& claro) {
  if (claro.isEmpty()) return {};
  return sesion.instalacion->Cifra(claro);
}

QString DescifraSecreto(const Sesion& sesion, const QString& guardado, FormaAnterior anterior, bool* ok) {
  if (ok) *ok = true;
  if (guardado.isEmpty()) return {};
  if (guardado.startsWith(cifrado::kPrefijo)) {
    if (!sesion.instalacion) {
      if (ok) *ok = false;
      return {};
    }
    return sesion.instalacion->Descifra(guardado, ok);
  }
  return anterior == FormaAnterior::Base64 ? DecodificaBase64(guardado) : guardado;
}

QString DescifraSecretoDe(const Sesion& sesion, const QString& tabla, const QString& columna, const QString& guardado,
                          bool* ok) {
  return DescifraSecreto(sesion, guardado, FormaAnteriorDe(tabla, columna), ok);
}

QString TextoSecretoIlegible(const QString& que, const QString& donde) {
  return QStringLiteral("No se pudo descifrar %1 guardada: la llave de la instalación de este equipo no es la que la "
                        "cifró. Escríbala de nuevo%2.")
      .arg(que, donde.isEmpty() ? QString() : QStringLiteral(" en ") + donde);
}
