#pragma once
#include <QDateTime>
#include <QString>
#include <QTimeZone>

// A TimbreFiscalDigital as a PAC returns it: the attributes in the SAT's order,
// the namespace and xsi:schemaLocation a real stamp carries, and a SelloSAT of
// 344 characters signed (RSA SHA-256) with the SAT test key EKU9003173C9 over the
// string of the SAT's stamp transform (cadenaoriginal_TFD_1_1.xslt, or the 1.0 one),
// so that it verifies with that certificate as a real stamp verifies with the
// SAT's. Every fake PAC of the tests builds its stamps here.
struct TimbreSat {
  QString version = QStringLiteral("1.1");  // "1.1", or "1.0" for 3.2 and withholding 1.0 documents
  QString uuid, fecha, rfcProvCertif, selloCFD, noCertificadoSAT, selloSAT;

  // A new stamp of a document's seal: a new UUID, the time now unless given.
  static TimbreSat De(const QString& selloCFD, const QString& version = QStringLiteral("1.1"),
                      const QString& uuid = {}, const QString& fecha = {});
  // The stamp a PAC gives a withholding document now, after its FechaExp: a
  // TimbreFiscalDigital 1.1 for a 2.0 document, as the SAT's Retenciones 2.0
  // standard names it, and 1.0 for a 1.0 one.
  static TimbreSat DeRetencion(const QByteArray& documento, const QString& uuid = {});
  // The element, with SelloSAT (or without it, for the SAT's transform).
  QString Elemento(bool conSello = true) const;
  // The stamp's original string as the SAT's transform gives it.
  QString Cadena() const;
};

// The document with the stamp element `tfd` as its last complement, as a PAC
// returns it; `prefijo` is the root's prefix ("cfdi" or "retenciones").
QByteArray ConTimbre(const QByteArray& xml, const QString& prefijo, const QString& tfd);

// The SAT's TimbreFiscalDigital 1.0 transform (3.2 and withholding 1.0 stamps).
QString CadenaTimbreSat10(const QByteArray& timbre);

// The fake PACs' clock: the time they stamp at and check a document's date
// against, in Mexico City's local time as the documents write their dates. Now, unless the test's documents are of another day: a test that
// writes document headers with their dates (Fila) lives an hour after the latest,
// until its test environment ends (an invalid time puts the clock back to now).
QDateTime AhoraPac();
void FijaAhoraPac(const QDateTime& momento);
// Fixes the clock at `momento` unless it is fixed at a later time already.
void AdelantaAhoraPac(const QDateTime& momento);
// Documents write their dates in the issuer's local time, America/Mexico_City
// unless the issuer says otherwise; a PAC reads them at that zone.
QTimeZone ZonaDocumentos();
// A document's date ("yyyy-MM-ddTHH:mm:ss") at that zone; invalid when it is none.
QDateTime FechaDeDocumento(const QString& fecha);
// The clock a document's date may not pass: the PAC's, or the system's when the
// test set the PAC's back to its fixtures' day (the program dates what it writes
// today), in the documents' zone.
QDateTime RelojDeFechasPac();
// The PAC's clock as a document's date writes it.
QString AhoraPacComoDocumento(qint64 segundos = 0);
// The time a fake PAC stamps a posted document at: its clock, or the document's
// own date (Fecha, fecha or FechaExp) when the test made it later than its
// fixtures' day; no stamp is dated before its document.
QString FechaTimbradoDe(const QByteArray& documento);

// The PAC's RFC in the SAT's published stamp examples.
inline const QString kRfcProvCertifPrueba = QStringLiteral("SPR190613I52");
// The certificate whose key signs SelloSAT, under tests/data.
inline const QString kCertificadoSatPrueba = QStringLiteral("pki/EKU9003173C9.cer");
