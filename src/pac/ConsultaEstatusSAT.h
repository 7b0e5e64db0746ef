#pragma once
#include <QString>
#include <optional>

#include "pac/ContratoSat.h"

struct Sesion;

// SAT's public CFDI status service: what SAT knows of one stamped document, and
// the document's cancellation code (DATOSELECTRONICA and CANCELACION) and
// cancelled flag brought into line with it. `modo` "PASIVA" shows SAT's answer;
// any other mode ("MASIVO") shows only errors.
//
// False, with nothing posted, when the series' kind is none of the five document
// kinds, the document is a withholding document or its rows are missing; False
// with "Sin conexión a internet" in sErrorPAC when no reply came after the last
// attempt; in "PASIVA" mode the user is then told that SAT's service did not
// answer and the status is unchanged. True once a reply was read, whatever it said.
bool ConsultaEstatusSAT(Sesion& s, const QString& serie, int folio, const QString& modo);
// The same, with what the service answered: nullopt when it was not asked or
// did not answer.
std::optional<ContratoSat::EstatusCfdi> ConsultaEstatusSATDe(Sesion& s, const QString& serie, int folio,
                                                            const QString& modo);

// The printed expression of a document: "?re=", "&rr=", "&tt=" (total with two to
// six decimals), "&id=" and, with a seal, "&fe=" its last eight characters; an "&"
// of an RFC goes as "&amp;" (ContratoSat).
QString ExpresionImpresa(const QString& emisor, const QString& receptor, const QString& total, const QString& uuid,
                         const QString& sello);

// Evaluates one reply of the service for the document (header table `tabla`):
// writes the new code and flag, shows the messages, and leaves what it read in
// `leido`. A request in process stays so until the SAT reports the document
// cancelled or the request refused. False only when the XML engine could not
// run at all.
bool LeeRespuestaEstatusSAT(Sesion& s, const QByteArray& respuesta, const QString& uuid, const QString& serie,
                            int folio, const QString& modo, const QString& tabla,
                            ContratoSat::EstatusCfdi* leido = nullptr);
