#pragma once
#include <QString>

struct Sesion;
class Mensajes;

// The provider's code for a statement it cannot execute.
inline const QString kErrorInsercion = QStringLiteral("-2147217900");

// The common error report of the forms' error handlers. `contexto` is the number of
// the error being handled, as text, or a fixed label of the place; `numero` and
// `descripcion` are the error's own. Shows one message; on kErrorInsercion it also
// sets sesion.sErrorInsercion, which stops the capture forms' generate and preview.
void ReportaErrorInsercion(Sesion& sesion, const QString& contexto, const QString& numero,
                           const QString& descripcion);

// Opens a file or an address with the program the desktop associates with it
// (xdg-open, or `programa` in its place). Returns -1 when it was opened; otherwise
// 2 "Error: Archivo no encontrado." or 3 "Error: Ruta no encontrada." for a local
// path that is missing, 0 "Error: Insuficiente Memoria o Recursos." when the
// opener cannot be started, and 0 with no message when no program handles it.
// `modoVentana` is kept for the callers (1, a normal window); the desktop decides.
int AbreArchivoAsociado(Mensajes& mensajes, const QString& ruta, int modoVentana = 1,
                        const QString& programa = QStringLiteral("xdg-open"));
