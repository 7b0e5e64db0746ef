#pragma once
#include <QString>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;

// The final file of a stamped CFDI 4.0 invoice, note or transfer
// (GeneraXMLTimbrado40) or payment receipt (GeneraXMLTimbradoPago40), rebuilt
// whole from the database each time: the document exactly as GeneraXML40 /
// GeneraXMLPago40 sealed it (same tree, same complements), the stamp stored in
// DATOSELECTRONICA.TIMBRADO as the last child of cfdi:Complemento, and the
// customer addenda (ADDENDA rows not named LIVERPOOL) in cfdi:Addenda; then the
// namespace fix-up and indentation (FormateaXMLTimbrado).
//
// The file goes to the series' folder (CLAFIEL.RUTA) as series, folio and ".xml",
// or to `archivo` when given. It is written to a temporary file first and only a
// complete, checked file replaces the previous one, which otherwise stays as it was.
//
// Nothing is written when the document is not sealed and stamped, when its rows no
// longer give its stored original string, when its seal does not verify with the
// certificate that sealed it (found by the number stored with the seal, even after
// the series' certificate was renewed), when the stored stamp is not a
// TimbreFiscalDigital of this seal, or when an addenda is not well-formed XML (the
// error names the addenda). For a stamped document whose file could not be
// written the writer removes an unstamped file left under the default final name
// (the sealed file sent to the PAC), keeps a stamped one, and tells the user,
// through the session's messages, that the document is stamped and its stamp
// stored, so that nobody issues it again; `error` holds the same reason.
// `timbrado` is true when the document has its stamp. The database is only read.
//
// `complementos` must be the same that sealed the document (see GeneraXML40).
ResultadoXML GeneraXMLTimbrado40(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                                 const ComplementosCfdi* complementos = nullptr);
ResultadoXML GeneraXMLTimbradoPago40(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {});
