#include "maintenance/InfoSistema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>

#include "maintenance/Actualizaciones.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/AlmacenUsuario.h"
#include "platform/settings/ConfiguracionInstalacion.h"

QList<QPair<QString, QString>> InformacionSistema(const Sesion& s) {
  QList<QPair<QString, QString>> r;
  r << qMakePair(QStringLiteral("Programa"), s.sNombreProyecto + QStringLiteral(" ") + VersionEnEjecucion());
  r << qMakePair(QStringLiteral("Fecha del programa"), FechaEjecutable());
  r << qMakePair(QStringLiteral("Sistema operativo"), QSysInfo::prettyProductName());
  r << qMakePair(QStringLiteral("Núcleo"), QSysInfo::kernelType() + QStringLiteral(" ") + QSysInfo::kernelVersion());
  r << qMakePair(QStringLiteral("Arquitectura"), QSysInfo::currentCpuArchitecture());
  r << qMakePair(QStringLiteral("Equipo"), s.sNombrePC.isEmpty() ? QSysInfo::machineHostName() : s.sNombrePC);
  r << qMakePair(QStringLiteral("Qt"), QString::fromLatin1(qVersion()));
  QString base = QStringLiteral("sin conexión");
  if (s.oConexion) {
    const ParametrosConexion& p = s.oConexion->Parametros();
    base = p.motor == ParametrosConexion::Motor::SQLite
               ? QStringLiteral("SQLite: ") + p.archivo
               : QStringLiteral("PostgreSQL: %1 en %2:%3").arg(p.baseDatos, p.servidor).arg(p.puerto);
  }
  r << qMakePair(QStringLiteral("Base de datos"), base);
  r << qMakePair(QStringLiteral("Carpeta de datos"), CarpetaDatosSesion(s));
  if (s.almacen) r << qMakePair(QStringLiteral("Ajustes del usuario"), s.almacen->ArchivoValores());
  if (s.instalacion) r << qMakePair(QStringLiteral("Ajustes de la instalación"), s.instalacion->Archivo());
  return r;
}

bool GetKeyValue(const QString& archivo, const QString& seccion, const QString& nombre, QString* valor) {
  valor->clear();
  if (!QFileInfo(archivo).isFile()) return false;
  QSettings ajustes(archivo, QSettings::IniFormat);
  if (ajustes.status() != QSettings::NoError) return false;
  const QString clave = seccion.isEmpty() ? nombre : seccion + QLatin1Char('/') + nombre;
  if (!ajustes.contains(clave)) return false;
  const QVariant v = ajustes.value(clave);
  if (v.typeId() == QMetaType::QStringList) {
    *valor = v.toStringList().join(QLatin1Char(','));
    return true;
  }
  *valor = v.toString();
  return true;
}
