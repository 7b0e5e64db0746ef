#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "TimbreSat.h"

struct Sesion;
class ServidorHttpPrueba;
namespace httplib {
struct Request;
}
class Conexion;
struct SolicitudDfacture;

// A stamping service on 127.0.0.1 that speaks the Dfacture protocol and checks
// what a real PAC checks before it stamps (RevisaComoPac: the SAT schemas, the
// certificate's number, the seal, the SAT's arithmetic), refusing with the SAT's
// code and text. It stamps what passes with a TimbreFiscalDigital 1.1 made as a
// PAC makes it (TimbreSat) and answers code 100 with the stamp's members and the
// stamped document; a document it already stamped (same seal) gets code 506 with
// the stamped document, as Dfacture answers. It cancels (CancelarCFDI, code
// 201, and its AcuseCancelacion) only a document it stamped, of the issuer that
// sealed it; any other UUID gets code 205. Withholding 2.0 documents
// (operation TimbrarRetenciones) get a TimbreFiscalDigital 1.0 once they pass
// what a PAC checks of them (RevisaRetencionComoPac). A request is taken as the service takes
// it (LeeSolicitudDfacture, RechazoDfacture): a CFDI 4.0 through TimbrarCFDI40
// and a 3.3 through TimbrarCFDI33, each answered for its own operation; any
// departure from the contract gets the service's fault or code. Link library
// `pac_falso`.
class PacFalso {
public:
  struct Timbre : TimbreSat {
    QByteArray xml;  // the file as received
  };

  PacFalso();  // listening from here on
  ~PacFalso();

  QString Url() const;  // scheme, host and port
  // From now on every request gets this HTTP status and no stamp (0: stamp again).
  void FallaConEstado(int status);
  // From now on every stamping request gets its operation's answer without any
  // member (no code, no stamp), as a service answers when it breaks mid-way.
  void RespondeSinResultado();
  std::vector<Timbre> Timbres() const;
  // Runs after each new stamp is made and before its answer goes out (a test
  // kills the issuing process there).
  void AlTimbrar(std::function<void()> accion);
  int Peticiones() const;
  // The UUIDs it cancelled, in order.
  QStringList Cancelados() const;
  // The CPU time its handlers have spent answering so far, in ms (on their own
  // threads): what a bench takes away to count the program's time alone.
  double CpuAtendiendoMs() const { return double(cpuNs_.load()) / 1e6; }

  // Points the session at this service as its Dfacture PAC (installation
  // settings): a short connection time-out, and an answer awaited long enough
  // for the first validation against the large Carta Porte schemas on a busy machine.
  void ConfiguraDfacture(Sesion& s) const;
  // The PAC rotation: the given names in order, all active (YOQ_MULTIPAC, created
  // when missing).
  static void FijaRotacion(Sesion& s, const QStringList& pacs);
  // A Prodigia account whose service address has nobody listening: a PAC that is down.
  static void ProdigiaCaido(Sesion& s);

  // The stamp's original string as the SAT's TFD 1.1 transform gives it.
  static QString CadenaTimbre(const Timbre& t);

private:
  QString Cancelacion(const SolicitudDfacture& solicitud);
  void Atiende(const httplib::Request& req, int* status, std::string* respuesta, std::string* tipo);
  std::unique_ptr<ServidorHttpPrueba> servidor_;
  mutable std::mutex candado_;
  std::vector<Timbre> timbres_;
  QStringList cancelados_;
  int peticiones_ = 0;
  int falla_ = 0;
  bool sinResultado_ = false;
  std::function<void()> alTimbrar_;
  std::atomic<long long> cpuNs_{0};
};

class EntornoCfdi;
// CargaFacturaReal, to be stamped: its series records the number of the
// certificate it seals with (the test one), as the series form records it when
// that file is chosen; a PAC refuses a document whose NoCertificado is not its
// certificate's, or whose issuer is not the certificate's taxpayer (the issuer
// becomes EKU9003173C9).
void CargaFacturaRealParaTimbrar(EntornoCfdi& e);

// The members of a Dfacture stamping answer (<a:Timbre>...</a:Timbre>) for a stamp.
QString MiembrosTimbreDfacture(const TimbreSat& t);

// What every stamped file of (serie, folio) must satisfy, checked against what no
// one here wrote: valid against the SAT schemas, its SAT original string is the
// stored one and its seal verifies with the certificate it carries; one stamp, the
// last complement, of this seal, the last stamp that `pac` gave, whose SAT stamp
// string and SelloSAT verify. No temporary file is left beside it. `cfdi33`: a
// CFDI 3.3 file, checked against the 3.3 schemas and transform.
void RevisaArchivoTimbrado(Conexion& con, const QString& serie, int folio, const QString& archivo,
                           const PacFalso& pac, bool cfdi33 = false);
