// The one file of the tests' library that sees the checkout's absolute path (its
// data folder): every other object, and the shared precompiled header, stays
// alike across checkouts and is taken from the compiler cache.
#include <QDir>

#include "Pruebas.h"

QString DatoPrueba(const QString& relativo) {
  const QByteArray carpeta = qgetenv("TRAMELOX_TEST_DATA");
  return QDir(carpeta.isEmpty() ? QStringLiteral(TRAMELOX_DATOS_PRUEBA) : QString::fromLocal8Bit(carpeta))
      .filePath(relativo);
}
