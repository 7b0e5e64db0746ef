#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

struct Sesion;

// The PAC names the rotation knows.
inline const QString kPacAteb = QStringLiteral("ATEB");
inline const QString kPacDfacture = QStringLiteral("DFACTURE");
inline const QString kPacProdigia = QStringLiteral("PRODIGIA");

// Rotation list: the active PACs of YOQ_MULTIPAC by PRINCIPAL, upper-cased, only
// the three known names; Dfacture alone when none qualifies or the table cannot
// be read.
QStringList CargaRotacionPacs(Sesion& s);

// One stamping attempt through one PAC: (xml path, serie, folio, SOAP action, post
// URL) -> true when the stamp is stored. It sets sStatusHTTP when it posts and
// leaves its error text in sErrorPAC (CFDI) or sErrorPACRet (withholding).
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
// and its error text in DATOS_RESPONSE after each. A stored stamp (bTimbrado /
// bTimbradoRet) counts as success and ends the rotation, so no document is stamped
// twice. The CFDI dispatch also ends at the first answer with HTTP status 200.
bool TimbraCFDIMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                        const AdaptadoresPac& adaptadores = AdaptadoresPac::Predeterminados());
bool TimbraRetencionMultiPac(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const AdaptadoresPac& adaptadores = AdaptadoresPac::Predeterminados());

// Counts one stamp in today's row of YOQ_CONSUMOTIMBRADO; failures are ignored.
void RegistraConsumoTimbre(Sesion& s);
