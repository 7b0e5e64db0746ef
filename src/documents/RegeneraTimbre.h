#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct Sesion;

// Rebuilding a stored stamp's fields and the QR image of a stamped document.
// Every operation leaves its failure text in `sErrorPAC`.

// The two layouts of the stamp element: 1.0 names its seals in lower case
// (selloCFD, noCertificadoSAT, selloSAT), 1.1 in upper case and adds RfcProvCertif.
enum class VersionTimbre { V10, V11 };

struct ValoresTimbre {
  QString uuid, fechaTimbrado, selloCFD, certificadoSAT, selloSAT;
};
// The stamp's values read by attribute name; nullopt when one is missing or empty.
std::optional<ValoresTimbre> LeeTimbre(const QString& timbre, VersionTimbre version);

// Writes TIMBRADO, SELLOSAT, CERTIFICADOSAT, FECHATIMBRADO and UUID of the
// document's DATOSELECTRONICA row from the stamp text. Refused, nothing written,
// when the stamp can't be read, the row is missing, the row already holds a stamp
// with another UUID, or the stamp's SelloCFD is not the document's stored seal.
bool EscribeTimbre(Sesion& s, const QString& timbre, VersionTimbre version, const QString& serie, int folio);

// Header table of a series among the given branch's series columns (invoice,
// credit, charge, discount note and, `conPagos`, payment); the last matching
// column of the last row wins; empty when none matches.
QString TablaDeSerieEnSucursal(Sesion& s, const QString& serie, const QString& sucursal, bool conPagos = true);

// A TimbreFiscalDigital 1.1 stamp: writes its fields, then renders and stores the
// QR image of the document (verification page, id, re, rr, tt, fe). True only
// when both were stored.
bool ActualizaTimbreCBB(Sesion& s, const QString& timbre, const QString& serie, int folio, const QString& sucursal);
// A TimbreFiscalDigital 1.0 stamp (a CFDI 3.0 or 3.2 document): writes its
// fields, then renders and stores the QR of that layout (re, rr, tt with ten
// integer digits and six decimals, id). True only when both were stored.
bool RegeneraTimbre(Sesion& s, const QString& timbre, const QString& serie, int folio, const QString& sucursal);
// Renders the QR text as a bitmap in memory and stores it (GuardaCBBPAC).
bool GeneraCBB(Sesion& s, const QString& textoQR, const QString& serie, const QString& folio);
// Stores the image bytes in IMGCBBPAC; empty bytes store nothing. False, with
// "Error al generar imagen CBB", when the folio is not a number, the document has
// no DATOSELECTRONICA row or the update fails.
bool GuardaCBBPAC(Sesion& s, const QString& serie, const QString& folio, const QByteArray& imagen);
