// A workbook from outside (.xls or .xlsx by EXTENSION_LIBRO): opened and every
// sheet read, as the catalog import reads it.
#include <unistd.h>

#include <QFile>

#include "platform/workbook/LibroTrabajo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
  static const QString ruta = QStringLiteral("/tmp/tramelox-fuzz-%1" EXTENSION_LIBRO).arg(::getpid());
  {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(reinterpret_cast<const char*>(datos), qint64(n));
  }
  QString error;
  auto libro = LibroTrabajo::Abre(ruta, &error);
  if (!libro) return 0;
  for (const QString& h : libro->Hojas()) {
    Hoja hoja;
    if (libro->LeeHoja(h, &hoja, &error))
      for (const FilaHoja& fila : hoja.filas)
        for (const auto& [columna, celda] : fila) (void)celda.Texto();
  }
  return 0;
}
