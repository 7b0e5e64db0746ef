#pragma once
#include <QString>
#include <memory>
#include <optional>

class Certificado;
struct DocumentoCfdi;
struct Sesion;

// The seal of a document's original string with its series' key and certificate
// (CLAFIEL ARCHIVO, CLAVE and ARCHIVOCER; files in the installation's data
// folder). Signing and opening seals are the PKI layer's; failures show their
// message and give "".

// The series' files and password are read once per connection and kept with the
// opened key and certificate; a seal pass reads them again first (ReleeSerie), so
// that a change made from another workstation is used from then on.

// Seals `cadena` with the series' key and the password kept in CLAFIEL.CLAVE.
QString FirmaCadena(Sesion& sesion, const QString& cadena, const QString& serie);
// Opens the seal with the series' certificate: the digest it carries, in hex.
QString VerificaSello(Sesion& sesion, const QString& sello, const QString& serie);
// Reads the series' files and password afresh for the seals that follow.
void ReleeSerie(Sesion& sesion, const QString& serie);

// A document's seal and the digest it opens into, in hexadecimal, as its
// DATOSELECTRONICA row keeps them (SELLO and CERTIFICADO).
struct SelloDocumento {
  QString sello;
  QString digesto;
};

// Seal pass: signs the stored original string of (serie, folio) and stores seal
// and digest in its DATOSELECTRONICA row, only when the seal opens under the
// series' certificate into the digest of that very string.
void GeneraSello(Sesion& sesion, const QString& serie, int folio);

// The seal pass of an issue, where the save may have sealed the row already:
// a stored seal that opens, under the series' current certificate (read
// afresh), into the digest of the stored string, with that digest stored beside
// it, is kept as it is (the same key would sign the same string into the same
// seal). Any other row goes through GeneraSello, with its messages.
void AseguraSello(Sesion& sesion, const QString& serie, int folio);

// The same for a document just loaded and its original string, stored by the
// caller with the row it writes: the series' files are those read with the
// document (kept for the seals that follow, as ReleeSerie does). Nothing when
// the seal cannot be made or does not open into the string's digest (the
// message is shown).
std::optional<SelloDocumento> GeneraSello(Sesion& sesion, const DocumentoCfdi& documento, const QString& cadena);

// The series' certificate file as one line of base64 text; "" when it cannot be read.
QString CertificadoSerie(Sesion& sesion, const QString& serie);

// The certificate that sealed a document of `serie`, found by the number stored
// with its seal (`numero`): the series' own certificate, or another one that the
// installation keeps (any series' or approval's certificate file, or a .cer file
// of the data folder), so that a document sealed before the series' certificate
// was renewed keeps its own. When none has that number, the series' current
// certificate (its seal must then verify with it). nullptr when that cannot be read.
std::unique_ptr<Certificado> CertificadoQueSello(Sesion& sesion, const QString& serie, const QString& numero);
