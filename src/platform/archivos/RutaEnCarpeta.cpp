#include "platform/archivos/RutaEnCarpeta.h"

#include <QDir>

bool EsNombreArchivoSeguro(const QString& nombre) {
  return !nombre.isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\')) &&
         !nombre.contains(QLatin1String("..")) && !nombre.contains(QChar(0)) && nombre != QLatin1String(".");
}

QString RutaEnCarpeta(const QString& carpeta, const QString& nombre) {
  if (!EsNombreArchivoSeguro(nombre)) return {};
  return QDir(carpeta).filePath(nombre);
}
