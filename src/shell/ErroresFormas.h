#pragma once
#include <QString>

struct ErrorBD;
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

// The one box of a save that failed and kept nothing (its transaction undone,
// no folio spent): what failed, in words, that nothing was kept and what to do.
// `que` names what was being saved ("el documento", "el recibo de pago"). The
// engine's code goes to the log, not to the box. A lost server is told as such;
// kErrorInsercion keeps its own report (ReportaErrorInsercion).
void ReportaGuardadoFallido(Sesion& sesion, const QString& que, const ErrorBD& error);
// The word for a document that is saved but whose issue (seal, stamp, file,
// marks) stopped on a database error, `clave` its series and folio; the engine's
// code goes to the log. `que` names the document with its article ("El
// documento", "La retención"); `femenino` makes the rest of the words agree.
QString TextoEmisionInterrumpida(const QString& clave, const ErrorBD& error,
                                 const QString& que = QStringLiteral("El documento"), bool femenino = false);

// Opens a file or an address with the program the desktop associates with it
// (xdg-open, or `programa` in its place). Returns -1 when it was opened; otherwise
// 2 "Error: Archivo no encontrado." or 3 "Error: Ruta no encontrada." for a local
// path that is missing, 0 "Error: Insuficiente Memoria o Recursos." when the
// opener cannot be started, and 0 with no message when no program handles it.
// `modoVentana` is kept for the callers (1, a normal window); the desktop decides.
int AbreArchivoAsociado(Mensajes& mensajes, const QString& ruta, int modoVentana = 1,
                        const QString& programa = QStringLiteral("xdg-open"));
