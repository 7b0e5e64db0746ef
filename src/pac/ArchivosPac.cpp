#include "pac/ArchivosPac.h"

#include <QDir>
#include <QFile>

#include "platform/sesion/Sesion.h"

bool NombreArchivoSeguro(const QString& nombre) {
  return !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
         !nombre.contains(QLatin1String(".."));
}

std::optional<QString> RutaEnCarpetaDatos(const Sesion& s, const QString& nombre) {
  if (nombre.trimmed().isEmpty() || !NombreArchivoSeguro(nombre)) return std::nullopt;
  return QDir(s.sCarpetaDatos).filePath(nombre);
}

std::optional<QByteArray> LeeArchivoCompleto(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

QString RutaAcuseCancelacion(const QString& carpeta, const QString& serie, int folio) {
  if (!NombreArchivoSeguro(serie)) return {};
  return carpeta + QStringLiteral("CancelXMLAcuse") + serie + QString::number(folio) + QStringLiteral(".xml");
}
