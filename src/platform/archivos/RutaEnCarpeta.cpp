#include "platform/archivos/RutaEnCarpeta.h"

#include <QDir>
#include <QFileInfo>

bool EsNombreArchivoSeguro(const QString& nombre) {
  return !nombre.isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
         !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(0)) && nombre != QLatin1String(".");
}

QString RutaEnCarpeta(const QString& carpeta, const QString& nombre) {
  if (!EsNombreArchivoSeguro(nombre)) return {};
  return QDir(carpeta).filePath(nombre);
}

namespace {
QString CarpetaCanonica(const QString& carpeta) {
  const QFileInfo f(QDir::cleanPath(carpeta.trimmed()));
  const QString canonica = f.canonicalFilePath();
  return canonica.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonica;
}
}  // namespace

bool MismaCarpeta(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  return CarpetaCanonica(a).compare(CarpetaCanonica(b), Qt::CaseInsensitive) == 0;
}
