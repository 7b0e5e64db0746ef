#pragma once
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <optional>

struct Sesion;

// The PFX of a series while one cancellation uses it: a private temporary file
// (owner-only), removed when the object goes.
class ArchivoPFX {
public:
  QString Ruta() const { return archivo_ ? archivo_->fileName() : QString(); }
  bool Existe() const { return archivo_ && archivo_->size() > 0; }
  std::unique_ptr<QTemporaryFile> archivo_;
};

// Dfacture operations of the cancellation side. Their posts follow the Dfacture
// conventions and leave sStatusHTTP alone; a post without answer, or an answer
// that is not XML, is tried again up to three times and leaves "Sin conexión a
// internet" in sErrorPAC.

// The SAT acknowledgement of the document's cancellation, as XML text.
bool ConsultaAcuseDfacture(Sesion& s, const QString& serie, int folio, QString& acuse);
// Builds the series' PFX from the active approval row's certificate, key and key
// password (files in the installation's data folder); sets sRutaAcuse to the
// series' output folder. Shows its two messages when no PFX comes out.
bool CreaPFXDfacture(Sesion& s, const QString& serie, ArchivoPFX& pfx);
// Uploads the PFX for the company's RFC; true when the service answers "100".
bool SubePFXDfacture(Sesion& s, const QString& serie, int folio, const ArchivoPFX& pfx);
// Cancels a withholding document (CancelacionRetenciones, with the reason and,
// for reason 01, the replacing UUID that the request form recorded) at the post
// URL given, with the operation's SOAP action of the contract (`soapAction` is
// not used); stores the code and the acknowledgement and tells the user the
// outcome. The SAT's 1201 and 1202, relayed as they are, count as 201 and 202.
// A code other than those leaves "Código <code>: <PAC's text>" in sErrorPAC.
bool CancelaRetencionDfacture(Sesion& s, const QString& serie, int folio, const QString& soapAction,
                              const QString& url);
bool ProcesaCancelacionRetencionDfacture(Sesion& s, const QString& acuse, const QString& serie, int folio,
                                         const QString& codigo, const QString& mensaje);
// Writes an acknowledgement file; shows its failure message and returns false
// when it cannot.
bool GuardaAcuseCancelacion(Sesion& s, const QString& ruta, const QString& texto);

// The signing material of a series: its certificate and key files (CLAFIEL's
// ARCHIVOCER and ARCHIVO, in the installation's data folder) and the key password
// in clear. The one reader of every Dfacture call that sends or packs a key.
struct SellosSerie {
  QByteArray certificado, llave;
  QString password;
};
enum class FaltaSellos { SinRegistro, SinArchivo };
// nullopt with the reason in *falta (no CLAFIEL row or no file names; a file that
// is missing, empty or unreadable).
std::optional<SellosSerie> LeeSellosSerie(Sesion& s, const QString& serie, FaltaSellos* falta = nullptr);

// Cancels a CFDI through Dfacture's CancelarCFDI at the post URL given, with the
// operation's SOAP action of the contract (`soapAction` is not used), the reason
// and, for reason 01, the replacing UUID (uuidRelacionado) that the request form
// recorded; stores the answer code (and, for 201 and 202, the acknowledgement
// and its file) and tells the user the outcome. True when an answer with a code was recorded; false when
// the guard refused, the signing material or the document's data are missing, or
// no answer with a code came (nothing is then stored and the request file stays).
bool CancelaCFDIDfacture(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                         const QString& tabla, const QString& soapAction, const QString& url);
// Records one answer code of a CFDI cancellation (the table of codes); true. A
// code other than 201 and 202 (211, pending the receiver's answer, among them)
// leaves "Código <code>: <PAC's text>" in sErrorPAC (the text shown when the PAC
// sent none), for the form that asked.
bool RegistraCodigoCancelacionDfacture(Sesion& s, const std::optional<QString>& acuse, const QString& serie,
                                       int folio, const QString& codigo, const QString& mensaje);

// The key password of a series in clear: the stored value decrypted with the
// installation key (base64 of an older store is still read).
QString PasswordLlaveSerie(Sesion& s, const QString& guardado);
