#pragma once
#include <QString>

struct Sesion;

// Dfacture stamping adapters (operations TimbrarCFDI33 and TimbrarRetenciones),
// with the adapter call of the rotation. The post goes to the Dfacture service
// address of the settings; `url` is accepted and not used. They return true once
// the stamp is stored (bTimbrado / bTimbradoRet set); a later failure of the QR
// image leaves its text in the error variable and does not undo the success.
bool TimbraDfacture(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString& soapAction,
                    const QString& url);
bool TimbraRetencionDfacture(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const QString& soapAction, const QString& url);

// The value of attribute `nombre` inside an element's text (first occurrence of
// the name, case-sensitive, up to its closing quote); empty when absent.
QString AtributoDeTexto(const QString& elemento, const QString& nombre);
// The text from the first "<tfd:TimbreFiscalDigital" through the first "/>" after
// it; empty when absent.
QString CortaTimbre(const QString& documento);
