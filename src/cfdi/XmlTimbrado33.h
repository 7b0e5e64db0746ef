#pragma once
#include <QString>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/XmlCfdi40.h"

struct Sesion;
class Certificado;

// The final file of a stamped CFDI 3.3 invoice or note (GeneraXMLTimbrado33) or
// payment receipt with the payments complement 1.0 (GeneraXMLTimbradoPago33),
// rebuilt whole from the database: the document exactly as GeneraXML33 /
// GeneraXMLPago33 sealed it (same tree, LIVERPOOL detallista lines included), the
// stamp stored in DATOSELECTRONICA.TIMBRADO as the last child of
// cfdi:Complemento and the customer addenda in cfdi:Addenda; then the namespace
// fix-up and indentation (FormateaXMLTimbrado). The file goes to the series'
// folder (CLAFIEL.RUTA) as series, folio and ".xml", or to `archivo` when given,
// through a temporary file: the previous file stays unless a complete one
// replaces it.
//
// The file carries the series' current certificate, so it is written only when
// that certificate's number is the NoCertificado stored with the seal; otherwise
// it is refused with both numbers. Nothing is written either when the document is
// not sealed and stamped, its rows no longer give its stored original string, its
// seal does not verify, its stamp is not a TimbreFiscalDigital of this seal, or an
// addenda or stored line is not XML (the error names it). A stamped document whose
// file could not be written is reported to the user as stamped, with the reason,
// and that its file can be written again; `error` holds the reason. The database
// is only read.
ResultadoXML GeneraXMLTimbrado33(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {},
                                 const ComplementosCfdi* complementos = nullptr);
ResultadoXML GeneraXMLTimbradoPago33(Sesion& sesion, const QString& serie, int folio, const QString& archivo = {});

// The series' current certificate (CLAFIEL.ARCHIVOCER in the data folder), the
// one the stamped file carries, when its number is `noCertificado`; otherwise
// null, with the reason in `error`. The issue step asks it before stamping, so
// that no document is stamped whose stamped file could not then be written.
std::unique_ptr<Certificado> CertificadoActualSerie33(Sesion& sesion, const QString& serie, const QString& archivoCer,
                                                      const QString& noCertificado, const QString& clave, QString* error);
