#include "pac/AjustesPac.h"

#include "company/Secretos.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

QString AjustesPac::Valor(Sesion& s, const char* nombre) {
  return s.instalacion ? s.instalacion->Valor(QString::fromLatin1(nombre)).trimmed() : QString();
}

std::optional<QString> AjustesPac::PasswordCuentaContribuyente(Sesion& s, const QString& usuario, const QString& guardado,
                                                               QString* error) {
  bool legible = true;
  QString claro = DescifraSecreto(s, guardado, FormaAnterior::TextoPlano, &legible);
  if (legible) return claro;
  *error = TextoSecretoIlegible(QStringLiteral("la contraseña de la cuenta de timbrado ") + usuario.trimmed(),
                                QStringLiteral("\"Contribuyente\", pestaña \"Configuración de Timbrado\""));
  return std::nullopt;
}

QString AjustesPac::SecretoCuenta(Sesion& s, const char* nombre, const QString& cuenta, QString* error) {
  error->clear();
  if (!s.instalacion) return {};
  bool legible = true;
  const QString claro = s.instalacion->Valor(QString::fromLatin1(nombre), &legible);
  if (!legible)
    *error = TextoSecretoIlegible(QStringLiteral("la contraseña de la cuenta ") + cuenta,
                                  QStringLiteral("el ajuste %1 del archivo de instalación %2")
                                      .arg(QString::fromLatin1(nombre), s.instalacion->Archivo()));
  return claro;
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
