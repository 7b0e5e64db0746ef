#pragma once
#include <QString>
#include <functional>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;

// Writes the CFDI 3.3 XML of a saved and sealed invoice or note (GeneraXML33)
// from the same document model its original string came from, into the series'
// output folder as series, folio and ".xml", or into `archivo` when given; checks
// it against the SAT schemas and hands it to PAC stamping (TimbraCFDIMultiPac),
// then, when the stamp was stored, to `escribeTimbrado` (the stamped-file
// rewrite). bTimbrado and sErrorPAC are cleared first. A step that fails stops
// the run with its message (also left in sErrorPAC), so no incomplete or invalid
// file reaches a PAC; the final file is replaced only by a complete one. A
// document whose stamp is stored is neither written over nor stamped again.
ResultadoXML GeneraXML33(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                         const ComplementosCfdi* complementos = nullptr,
                         const std::function<void(Sesion&, const QString& serie, int folio)>& escribeTimbrado = {});
