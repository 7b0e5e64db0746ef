// A workbook from outside, opened and every sheet read as the catalog import
// reads it. An .xls (LIBRO_XLS) is read in this process by the same function
// the reading child runs, so the sanitizers see it; an .xlsx (EXTENSION_LIBRO)
// through LibroTrabajo::Abre.
#include <unistd.h>

#include <QFile>

#include "platform/workbook/LibroTrabajo.h"
#include "platform/workbook/LibroXls.h"

namespace {

void Recorre(const Hoja& hoja) {
  for (const FilaHoja& fila : hoja.filas)
    for (const auto& [columna, celda] : fila) (void)celda.Texto();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t n) {
#ifdef LIBRO_XLS
  std::vector<libro_detalle::HojaXls> hojas;
  const QByteArray archivo = QByteArray::fromRawData(reinterpret_cast<const char*>(datos), qsizetype(n));
  if (libro_detalle::LeeLibroXls(archivo, &hojas) != libro_detalle::ResultadoXls::Leido) return 0;
  for (const auto& h : hojas) {
    libro_detalle::Armador a;
    bool dentro = true;
    for (const auto& [fila, columna, celda] : h.celdas) dentro = dentro && a.Pon(fila, columna, celda);
    if (dentro) Recorre(a.Arma(h.nombre, false));
  }
#else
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
    if (libro->LeeHoja(h, &hoja, &error)) Recorre(hoja);
  }
#endif
  return 0;
}
