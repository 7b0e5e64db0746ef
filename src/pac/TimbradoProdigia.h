#pragma once
#include <QString>

struct Sesion;

// Prodigia stamping of a CFDI (TimbraProdigia; the SOAP action is not sent) and of
// a withholding document (TimbraRetencionProdigia). They return true once the
// stamp is stored in DATOSELECTRONICA (bTimbrado / bTimbradoRet set); a later
// failure of the QR image leaves its text in the error variable. A failure leaves
// its text in sErrorPAC (sErrorPACRet for a withholding document), which the
// rotation records in DATOS_RESPONSE.ERRORTIMBRADO; the stamp columns are never
// written with it.
bool TimbraProdigia(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString& soapAction,
                    const QString& url);
bool TimbraRetencionProdigia(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const QString& soapAction, const QString& url);
