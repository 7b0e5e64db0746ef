#pragma once
#include <QString>

struct Sesion;

struct ResultadoXMLRetencion {
  bool escrito = false;  // the final file holds the document
  QString archivo;       // the final file
  QString error;         // why nothing was written
};

// The XML of a sealed withholding document, version 2.0 (GeneraXMLRetencion20)
// or 1.0 (GeneraXMLRetencion10, the rebuild of a stored, stamped 1.0 document),
// written from the same reading of the rows as its original string: one element
// per line, TAB indentation, CR LF, UTF-8 with a byte-order mark. The file goes
// to the series' folder (CLAFIEL.RUTA) as series, folio and ".xml", or to
// `archivo` when given; the stored stamp, when the document has one, closes its
// retenciones:Complemento.
//
// A failed step stops the writer and nothing is written; an earlier file stays as
// it was, since the final file is replaced only by a complete one. It refuses a
// document without its original string and seal, a series whose certificate
// cannot be read or whose number is not the one stored with the seal ("El
// Certificado no corresponde al del Documento."), a 2.0 document whose rows no
// longer give its stored string, a stored stamp that is not this seal's, and a
// file name that would leave its folder.
ResultadoXMLRetencion GeneraXMLRetencion20(Sesion& sesion, const QString& serie, int folio,
                                           const QString& archivo = {});
ResultadoXMLRetencion GeneraXMLRetencion10(Sesion& sesion, const QString& serie, int folio,
                                           const QString& archivo = {});

// The root start tag up to its Version attribute, without ">", declaring the
// namespaces of the complements the document has.
QString RaizRetencion20(Sesion& sesion, const QString& serie, int folio);
QString RaizRetencion10(Sesion& sesion, const QString& serie, int folio);

// Whether the document has a row of the complement "DIVIDENDOS", "INTERESES" or
// "PAGOSALEXTRANJERO" (any letter case); false for any other name or a failure.
bool TieneComplementoRetencion(Sesion& sesion, const QString& complemento, const QString& serie, int folio);

// Message of a series whose certificate is not the one that sealed the document.
inline const QString kCertificadoNoCorresponde = QStringLiteral("El Certificado no corresponde al del Documento.");
