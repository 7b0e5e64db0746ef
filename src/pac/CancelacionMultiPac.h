#pragma once
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

#include "pac/ContratoSat.h"

struct Sesion;

// The PAC calls of a cancellation, by PAC name: (request path, serie, folio,
// header table, SOAP action, post URL) -> true when the PAC answered and its
// answer was processed, so the dispatcher goes on to read the stored
// cancellation code; false when the cancellation ends there (no answer, an HTTP
// error, a time-out, a refusal).
using OperacionCancelacion = std::function<bool(Sesion&, const QString& rutaSolicitud, const QString& serie,
                                                int folio, const QString& tabla, const QString& soapAction,
                                                const QString& url)>;

struct OperacionesCancelacion {
  QMap<QString, OperacionCancelacion> cfdi;
  QMap<QString, OperacionCancelacion> retencion;
  // Writes the signed SAT cancellation request at the request path (and records
  // the series' folder in sRutaAcuse) before an Ateb cancellation; false stops
  // it. Unset: the file already at the request path is sent.
  std::function<bool(Sesion&, const QString& serie, int folio, const QString& tabla)> generaSolicitudCancelacion;
  // The SAT status query in its silent mode, run after a CFDI cancellation: what
  // the SAT's service answered; nullopt when it did not.
  std::function<std::optional<ContratoSat::EstatusCfdi>(Sesion&, const QString& serie, int folio)> consultaEstatusSAT;
  // Receiver-side operations of the Dfacture service.
  std::function<bool(Sesion&, const QString& rfc)> consultaPendientes;
  std::function<bool(Sesion&, const QString& rfc, const QString& uuid, const QString& respuesta)> respondeSolicitud;
  std::function<bool(Sesion&, const QString& rfc, const QString& uuid)> consultaRelacionados;
  // What this area provides (Ateb and Prodigia cancellations, withholding
  // cancellation through Dfacture); the cancellation area adds its own operations.
  static OperacionesCancelacion Predeterminadas();
};

// How a cancellation ended. The document is marked cancelled only when
// `estado` is Cancelada; otherwise it is left as it was. `pac` and `url` are
// the PAC asked and the address posted to, `codigo` the cancellation code
// this request left on the document (a code stored by an earlier request is
// not repeated) and `texto` the PAC's own text of its answer (or why no
// answer came), then what the adapter and the SAT status query had to show,
// which they do not show themselves: the form tells it all in one message.
// Both empty when the PAC gave none.
struct ResultadoCancelacion {
  enum class Estado { Cancelada, Pendiente, NoCancelada };
  Estado estado = Estado::NoCancelada;
  QString pac, url, codigo, texto;
  // Why a request the PAC took is Pendiente: the SAT has it waiting for the
  // receiver; its status could not be asked; or it does not reflect the request
  // yet (its status lags). "Estatus SAT" settles the last two.
  enum class Espera { Receptor, SinEstatusSAT, SatSinReflejar };
  Espera espera = Espera::Receptor;
  explicit operator bool() const { return estado == Estado::Cancelada; }
};

// Cancels through the PAC that stamped the document (PROVEEDORTIMBRADO of its
// DATOS_RESPONSE row), or the first PAC of the rotation when none is recorded,
// at the address the user configured for that PAC's cancellation service
// (DireccionServicioPac); then marks the document cancelled in its header
// table when the stored code is a cancelled one for that PAC. A stored code
// the browser shows as in process (the receiver has still to answer) is
// Pendiente.
ResultadoCancelacion CancelaCFDIMultiPac(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                                         const QString& tabla, const OperacionesCancelacion& op);
ResultadoCancelacion CancelaRetencionMultiPac(Sesion& s, const QString& rutaSolicitud, const QString& serie,
                                              int folio, const QString& tabla, const OperacionesCancelacion& op);

// Receiver-side requests, always to Dfacture: up to four attempts, ended by a true
// result or an answer with HTTP status 200.
bool ConsultaPendientesMultiPac(Sesion& s, const QString& rfc, const OperacionesCancelacion& op);
bool RespondePendientesMultiPac(Sesion& s, const QString& rfc, const QString& uuid, const QString& respuesta,
                                const OperacionesCancelacion& op);
bool ConsultaRelacionadosMultiPac(Sesion& s, const QString& rfc, const QString& uuid, const OperacionesCancelacion& op);
