#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "pac/AlmacenPac.h"

class DocumentoXml;
struct Sesion;

// The PAC names the rotation knows.
inline const QString kPacAteb = QStringLiteral("ATEB");
inline const QString kPacDfacture = QStringLiteral("DFACTURE");
inline const QString kPacProdigia = QStringLiteral("PRODIGIA");

// Rotation list: the active PACs of YOQ_MULTIPAC by PRINCIPAL, upper-cased, only
// the three known names; Dfacture alone when none qualifies or the table cannot
// be read. Without a configuration service (ConfiguracionPacsDireccion), which
// fills that table, the installation setting RotacionPacs names the list instead
// when it names a known PAC.
QStringList CargaRotacionPacs(Sesion& s);

// Where one service of a PAC is posted, as the user configured it: the SOAP
// action and post URL of the PAC's PACS row; what the row leaves null or empty
// (all of it, without a row) is the PAC's own address in the installation
// settings: Dfacture's service address and the operation's action in its
// namespace, the service's path on Prodigia's host, Ateb's stamping addresses
// (AtebTimbradoDireccion, AtebTimbradoRetencionesDireccion) with its operation's
// action in its namespace; Ateb's other services have no address there.
struct DireccionPac {
  QString soap, url;
};
DireccionPac DireccionServicioPac(Sesion& s, const QString& pac, AlmacenPac::Servicio servicio);

// One stamping attempt through one PAC: (xml path, serie, folio, SOAP action, post
// URL) -> true when the stamp is stored. It sets sStatusHTTP when it posts,
// leaves its error text in sErrorPAC (CFDI) or sErrorPACRet (withholding) and sets
// TimbreIncierto() when the PAC may have stamped without the answer arriving.
using AdaptadorTimbrado = std::function<bool(Sesion&, const QString& rutaXml, const QString& serie, int folio,
                                             const QString& soapAction, const QString& url)>;

// The adapters of each PAC by name. The application uses Predeterminados(); tests
// register adapters of their own.
struct AdaptadoresPac {
  QMap<QString, AdaptadorTimbrado> cfdi;
  QMap<QString, AdaptadorTimbrado> retencion;
  static AdaptadoresPac Predeterminados();
};

// Tries the PACs of the rotation in turn, at most four attempts, recording the PAC
// before each post and its error text in DATOS_RESPONSE after each. A stored stamp
// (bTimbrado / bTimbradoRet) counts as success and ends the rotation; a document
// that already holds a stamp is not posted at all. Only a definite refusal or a
// post that never reached the PAC moves on to the next PAC; after an attempt
// whose outcome is unknown (TimbreIncierto()) every further attempt goes to that
// same PAC, which answers "already stamped" with the stamp, so one document never
// gets two CFDIs. A PAC that cannot be used as it is set up (PacInutilizable())
// is not asked again, and the rotation ends when no PAC is left. A document
// recorded as sent to a PAC by an earlier call goes to that PAC alone, whatever
// it answers, unless that PAC answered that post with its refusal (PacRechazo()):
// it holds no stamp, and a refused retry says so. Still unstamped while such a PAC may hold
// the stamp: false, TimbreIncierto() set and the error text names that PAC. The
// CFDI dispatch also ends at the first definite answer with HTTP status 200.
bool TimbraCFDIMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                        const AdaptadoresPac& adaptadores = AdaptadoresPac::Predeterminados());
bool TimbraRetencionMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const AdaptadoresPac& adaptadores = AdaptadoresPac::Predeterminados());

// The outcome of the session's last stamping attempt is unknown: its post may
// have reached the PAC but no readable answer came (time-out or cut connection
// after the request went out, an empty or unreadable answer, a stamp announced
// but not readable), so the PAC may hold a stamp this program does not know yet.
// Set by the adapters; the dispatchers clear it before each attempt and leave it
// set when they end with the outcome still unknown.
void MarcaTimbreIncierto(Sesion& s);
bool TimbreIncierto(const Sesion& s);
void OlvidaTimbreIncierto(Sesion& s);

// The PAC of the session's last stamping attempt answered with its refusal (a
// code of its own that says it did not stamp the document). Set by the
// adapters; the dispatchers clear it before each attempt.
void MarcaPacRechazo(Sesion& s);
bool PacRechazo(const Sesion& s);
void OlvidaPacRechazo(Sesion& s);

// The PAC of the session's last stamping attempt cannot be used as it is set up
// (its stored password does not decrypt, its account may not serve this RFC): a
// retry would fail the same way and show the same message again, so the rotation
// asks that PAC no more for the document. Set by the adapters before they post;
// the dispatchers clear it before each attempt.
void MarcaPacInutilizable(Sesion& s);
bool PacInutilizable(const Sesion& s);
void OlvidaPacInutilizable(Sesion& s);

// True when a failed post may still have reached the PAC: a time-out or a cut
// connection after the request went out; a gateway's status (502, 503, 504);
// any other status but 200 whose body is not the PAC's own SOAP answer (an HTML
// page of a proxy or a web server, an empty body).
struct RespuestaHttp;
bool PostIncierto(const RespuestaHttp& r);

// What a clerk reads when a PAC's answer lacks the element that carries its
// result: which PAC, that its answer could not be read, and that the document
// stays unstamped to be stamped again.
QString RespuestaPacIlegible(const QString& pac, const QString& serie, int folio);
// The same of an answer read: when it is a SOAP fault, the fault's own text and
// code come first.
QString RespuestaPacIlegible(const QString& pac, const QString& serie, int folio, const DocumentoXml& respuesta);

// Counts one stamp in today's row of YOQ_CONSUMOTIMBRADO; failures are ignored.
void RegistraConsumoTimbre(Sesion& s);
