// Stand-in for the installation settings while their implementation is not in
// this tree: values live in memory, with the administrator defaults.
#include <QMap>

#include "platform/settings/ConfiguracionInstalacion.h"

namespace {
QMap<QString, QString>& Valores() {
  static QMap<QString, QString> v{{QStringLiteral("AdministradorLogin"), QStringLiteral("ADMIN")},
                                  {QStringLiteral("AdministradorPassword"), QStringLiteral("ADMIN")}};
  return v;
}
}  // namespace

ConfiguracionInstalacion::ConfiguracionInstalacion(const QString& archivo) : archivo_(archivo) {}
QString ConfiguracionInstalacion::Valor(const QString& nombre) const { return Valores().value(nombre); }
void ConfiguracionInstalacion::FijaValor(const QString& nombre, const QString& valor) { Valores()[nombre] = valor; }
