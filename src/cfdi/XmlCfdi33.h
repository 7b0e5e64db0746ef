#pragma once
#include <QString>
#include <functional>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;

// The stamped-file rewrite that a writer hands a stamped document to; it returns
// its outcome, so that nobody reports a file that was not written.
using EscribeTimbrado33 = std::function<ResultadoXML(Sesion&, const QString& serie, int folio)>;

// Writes the CFDI 3.3 XML of a saved and sealed invoice or note (GeneraXML33) or
// payment receipt (GeneraXMLPago33) from the same document model its original
// string came from, into the series' output folder as series, folio and ".xml",
// or into `archivo` when given; checks it against the SAT schemas and hands it to
// PAC stamping (TimbraCFDIMultiPac), then, when the stamp was stored, to
// `escribeTimbrado` (by default the stamped-file rewrite GeneraXMLTimbrado33 or
// GeneraXMLTimbradoPago33, whose outcome becomes the result). bTimbrado and
// sErrorPAC are cleared first. A step that fails stops the run with its message
// (also left in sErrorPAC), so no incomplete or invalid file reaches a PAC; the
// final file is replaced only by a complete one. A document whose stamp is stored
// is neither written over nor stamped again.
ResultadoXML GeneraXML33(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                         const ComplementosCfdi* complementos = nullptr, const EscribeTimbrado33& escribeTimbrado = {});
ResultadoXML GeneraXMLPago33(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                             const EscribeTimbrado33& escribeTimbrado = {});

// The temporary and final names of a 3.3 file: the series' folder (`ruta`), the
// trimmed series and the folio; or the caller's `archivo`, whose temporary file
// lies beside it. False when the series' folder or name is not usable.
bool NombresArchivo33(const QString& serie, int folio, const QString& ruta, const QString& archivo, QString* temporal,
                      QString* final);
