#pragma once
// The parts of the .xls reader: the OLE2 container (libgsf), the BIFF8 records
// of the workbook stream, and the child process that reads a file through them.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <tuple>
#include <vector>

#include "platform/workbook/LibroTrabajo.h"

namespace libro_detalle {

// What reading an .xls file came to.
enum class ResultadoXls : qint32 {
  Leido,
  Danado,          // not an OLE2 file, or a damaged one
  SinLibro,        // an OLE2 file without a workbook stream (another Office document)
  VersionAntigua,  // a BIFF5 or older workbook (Excel 95 and before)
  Cifrado,         // a workbook encrypted with a password
};

// One worksheet as its records give it: each cell with a value, by row and
// column from 0, in the order of the records. `legible` is false when the
// sheet's records are cut short or cannot be found.
struct HojaXls {
  QString nombre;
  bool legible = false;
  std::vector<std::tuple<int, int, Celda>> celdas;
};

// The workbook stream ("Workbook") of an OLE2 file's bytes; "Book", the stream
// of Excel 95 and before, gives VersionAntigua.
ResultadoXls FlujoLibroOle(const QByteArray& archivo, QByteArray* flujo);

// The worksheets of a BIFF8 workbook stream, in the order of the workbook.
ResultadoXls LeeBiff8(const QByteArray& flujo, std::vector<HojaXls>* hojas);

// An .xls file's bytes read into its worksheets, in this process: what the
// reading child runs.
ResultadoXls LeeLibroXls(const QByteArray& archivo, std::vector<HojaXls>* hojas);

// How long the child may take over one workbook, and how much address space it
// may take beyond what it starts with.
inline constexpr int kEsperaLecturaMs = 120000;
inline constexpr qint64 kMemoriaLectura = qint64(768) << 20;

// Runs `trabajo` in a short-lived child process, its bytes in *salida. False
// when the child crashed, failed, took longer than `esperaMs` or ran out of its
// `memoria` bytes; the child is then stopped.
bool EjecutaAparte(const std::function<QByteArray()>& trabajo, QByteArray* salida,
                   int esperaMs = kEsperaLecturaMs, qint64 memoria = kMemoriaLectura);

// Starts `programa` with `argumentos` as a new process (not a copy of this
// one) and takes what it writes on its standard output into *salida. False
// when it cannot start, crashes, ends with another status than 0 or takes
// longer than `esperaMs`; it is then stopped.
bool EjecutaPrograma(const QString& programa, const QStringList& argumentos, QByteArray* salida,
                     int esperaMs = kEsperaLecturaMs);

// The reader program (tramelox_lector_xls): beside the running executable, as
// the build puts it beside the program, else where the build tree made it (the
// tests' and benchmarks' programs live elsewhere); empty when neither exists.
QString ProgramaLectorXls();

// Reads the .xls file `ruta` in the reader program, bounded by `esperaMs` and
// `memoria` as EjecutaAparte, its stream in *salida. Without the reader
// program the read runs in a copy of this process (EjecutaAparte).
bool LeeXlsAparte(const QString& ruta, QByteArray* salida, int esperaMs = kEsperaLecturaMs,
                  qint64 memoria = kMemoriaLectura);

// The reader program's work: `argumentos` are the file and the bytes of
// address space it may take beyond what it starts with; the file's stream goes
// to the standard output. The program's exit status.
int LectorXlsPrincipal(int argc, char** argv);

}  // namespace libro_detalle
