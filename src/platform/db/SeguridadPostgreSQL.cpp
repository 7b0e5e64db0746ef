#include "platform/db/SeguridadPostgreSQL.h"

#include <QHostAddress>

#include "platform/settings/ConfiguracionInstalacion.h"

bool EsServidorLocal(const QString& servidor) {
  const QString s = servidor.trimmed();
  if (s.isEmpty() || s.startsWith(QLatin1Char('/'))) return true;
  if (s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  QHostAddress direccion;
  return direccion.setAddress(s) && direccion.isLoopback();
}

namespace {
// A value of a libpq option, quoted so that blanks and quotes in it stay inside.
QString Entrecomillado(QString valor) {
  valor.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  valor.replace(QLatin1Char('\''), QLatin1String("\\'"));
  return QLatin1Char('\'') + valor + QLatin1Char('\'');
}
}  // namespace

QString OpcionesPostgreSQL(const QString& servidor) {
  QString opciones = QStringLiteral("connect_timeout=10");
  if (EsServidorLocal(servidor)) return opciones;
  opciones += QStringLiteral(";sslmode=verify-full");
  const QString ca = ConfiguracionInstalacion().Valor(QStringLiteral("PostgreSQLCertificadoCA")).trimmed();
  if (!ca.isEmpty()) opciones += QStringLiteral(";sslrootcert=") + Entrecomillado(ca);
  return opciones;
}

QString ErrorConexionPostgreSQL(const QString& servidor, const QString& error) {
  if (EsServidorLocal(servidor)) return error;
  return QStringLiteral("No se pudo establecer una conexión segura y verificada con el servidor %1 (revise el "
                        "certificado de la autoridad en el ajuste PostgreSQLCertificadoCA de la instalación): %2")
      .arg(servidor, error);
}
