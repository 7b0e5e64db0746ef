#pragma once
#include <QString>

struct Sesion;

// Ateb's stamping of a withholding document (operation GeneraTimbre of its
// withholding service, the file's base64 in xmlBytes) with the company's Ateb
// account of VARSIS. The reply and its stamp are read through the XML layer; a
// stamp is stored (DATOSELECTRONICA, counted, QR image in IMGCBBPAC) only when it
// is a TimbreFiscalDigital of this document's seal with its UUID, date and SAT
// seal. True once the stamp is stored (bTimbradoRet), whatever fails after it;
// else false with the reason in sErrorPACRet. The "already stamped" answer
// fetches that stamp through the recovery service and stores it the same way.
bool TimbraRetencionATEB(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                         const QString& soapAction, const QString& url);

// Shows the test-stamp warning when the stamp's root says "Timbre de prueba".
void AvisaTimbrePrueba(Sesion& s, const QString& timbre);
