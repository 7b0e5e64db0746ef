#include "pac/CancelacionMultiPac.h"

#include <utility>
#include <vector>

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/CancelacionAteb.h"
#include "pac/CancelacionDfacture.h"
#include "pac/CancelacionProdigia.h"
#include "pac/ConsultaEstatusSAT.h"
#include "pac/ContratoProdigia.h"
#include "pac/ReceptorDfacture.h"
#include "pac/RotacionPacs.h"
#include "pac/SolicitudesFirmadas.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/MensajesRetenidos.h"
#include "platform/sesion/Sesion.h"

namespace {

constexpr int kIntentosReceptor = 4;

struct ClaseCancelacion {
  AlmacenPac::Servicio servicio;
  QMap<QString, OperacionCancelacion> OperacionesCancelacion::*operaciones;
  bool consultaSAT;
};
const ClaseCancelacion kCFDI{AlmacenPac::Servicio::Cancelacion, &OperacionesCancelacion::cfdi, true};
const ClaseCancelacion kRetencion{AlmacenPac::Servicio::CancelacionRetencion, &OperacionesCancelacion::retencion,
                                  false};

// Prodigia's cancelled codes are its contract's (95 and 98 besides 201 and 202,
// 1201 and 1202 for withholding documents).
bool CodigoCancelado(const QString& pac, const QString& codigo, bool retencion) {
  if (pac == kPacProdigia) return ContratoProdigia::CodigoCancelado(codigo, retencion);
  return codigo == QLatin1String("201") || codigo == QLatin1String("202");
}

// Holds back the boxes an adapter and the status query show while the PAC
// answers, so that the answer, whatever it was, is told once, by the form that
// asked, with everything they said. Questions are asked at once.
class AvisosDelPac : public MensajesRetenidos {
public:
  using MensajesRetenidos::MensajesRetenidos;
  // Not joined into an answer (an error thrown past it): shown as they came.
  ~AvisosDelPac() override {
    Devuelve();
    if (Anterior())
      for (const Aviso& a : std::exchange(avisos_, {})) Anterior()->Muestra(a.texto, a.titulo, a.icono);
  }
  bool Pregunta(const QString& texto, const QString& titulo, Icono icono) override {
    return Anterior() && Anterior()->Pregunta(texto, titulo, icono);
  }
  // Shows nothing; the texts held that `texto` does not say already, after it.
  QString Junta(QString texto) {
    Devuelve();
    for (const Aviso& a : std::exchange(avisos_, {}))
      if (!texto.contains(a.texto.trimmed())) texto += (texto.isEmpty() ? QString() : QStringLiteral("\r\n")) + a.texto.trimmed();
    return texto;
  }
};

// The PAC that stamped the document; the first of the rotation when the
// document records none of the known PACs.
QString PacDelDocumento(Sesion& s, const QString& serie, int folio) {
  QString pac;
  try {
    pac = AlmacenPac::UltimoPac(*s.oConexion, serie, folio);
  } catch (const ErrorBD&) {
  }
  if (pac == kPacAteb || pac == kPacDfacture || pac == kPacProdigia) return pac;
  return CargaRotacionPacs(s).first();
}

ResultadoCancelacion Cancela(Sesion& s, const ClaseCancelacion& clase, const QString& rutaSolicitud,
                             const QString& serie, int folio, const QString& tabla, const OperacionesCancelacion& op) {
  ResultadoCancelacion r;
  if (!AlmacenPac::EsTablaEncabezado(tabla)) {
    r.texto = QStringLiteral("La tabla del documento no es una tabla de documentos: ") + tabla;
    return r;
  }
  auto termina = [&](ResultadoCancelacion::Estado estado) {
    r.estado = estado;
    if (r.texto.isEmpty()) r.texto = s.sErrorPAC.trimmed();
    return r;
  };
  try {
    r.pac = PacDelDocumento(s, serie, folio);
    const DireccionPac direccion = DireccionServicioPac(s, r.pac, clase.servicio);
    r.url = direccion.url;
    const auto operacion = (op.*clase.operaciones).value(r.pac);
    if (!operacion) {
      r.texto = QStringLiteral("No hay una operación de cancelación para el PAC ") + r.pac;
      return r;
    }
    if (r.url.isEmpty()) {
      r.texto = QStringLiteral("El PAC %1 no tiene configurada la dirección de su servicio de cancelación (Lista de "
                               "PACs o ajustes de la instalación); no se envió la solicitud.")
                    .arg(r.pac);
      return r;
    }
    if (r.pac == kPacAteb && op.generaSolicitudCancelacion &&
        !op.generaSolicitudCancelacion(s, serie, folio, tabla))
      return termina(ResultadoCancelacion::Estado::NoCancelada);
    const AlmacenPac::EstadoCancelacion previo = AlmacenPac::LeeEstadoCancelacion(*s.oConexion, serie, folio);
    const QString antes = previo.codigo.toString().trimmed();
    AvisosDelPac avisos(s.mensajes);
    s.sCodigoRechazo.clear();
    const bool sigue = operacion(s, rutaSolicitud, serie, folio, tabla, direccion.soap, r.url);
    // A refusal is told by the adapter, never by the stored code: the SAT's 211
    // refuses the request, while a stored "211" is a request in process.
    const QString rechazo = std::exchange(s.sCodigoRechazo, QString()).trimmed();
    // The adapter's text of the PAC's answer, before the SAT status query
    // replaces it.
    r.texto = s.sErrorPAC.trimmed();
    const QString respuesta = AlmacenPac::CodigoCancelacion(*s.oConexion, serie, folio).trimmed();
    // The form tells the answer in one message, with what was held back.
    auto responde = [&](ResultadoCancelacion::Estado estado) {
      r.texto = avisos.Junta(r.texto);
      return termina(estado);
    };
    if (!sigue || !rechazo.isEmpty() ||
        !(CodigoCancelado(r.pac, respuesta, !clase.consultaSAT) || AlmacenPac::CodigoEnProceso(respuesta))) {
      // Refused, or no answer (unreachable, an HTTP error, a time-out): the
      // document stays as it was, with the code and acknowledgement of an
      // earlier request the PAC took.
      AlmacenPac::RestauraEstadoCancelacion(*s.oConexion, serie, folio, previo);
      if (!rechazo.isEmpty())
        r.codigo = rechazo;
      else if (respuesta != antes)
        r.codigo = respuesta;
      r.texto = avisos.Junta(r.texto);
      s.sErrorPAC = r.texto;
      return termina(ResultadoCancelacion::Estado::NoCancelada);
    }
    std::optional<ContratoSat::EstatusCfdi> sat;
    const bool consultaSAT = clase.consultaSAT && op.consultaEstatusSAT;
    if (consultaSAT) {
      sat = op.consultaEstatusSAT(s, serie, folio);
      // The PAC answered: its text stays, not the status query's lost connection.
      if (!sat) s.sErrorPAC = r.texto;
    }
    const QString codigo = AlmacenPac::CodigoCancelacion(*s.oConexion, serie, folio).trimmed();
    if (CodigoCancelado(r.pac, codigo, !clase.consultaSAT)) {
      AlmacenPac::MarcaCancelada(*s.oConexion, tabla, serie, folio);
      r.codigo = codigo;
      return responde(ResultadoCancelacion::Estado::Cancelada);
    }
    if (AlmacenPac::CodigoEnProceso(codigo)) {
      r.codigo = codigo;
      using ContratoSat::Desenlace;
      const Desenlace d = sat ? ContratoSat::DesenlaceDe(*sat) : Desenlace::SinEstatus;
      if (consultaSAT && d == Desenlace::SinEstatus)
        r.espera = ResultadoCancelacion::Espera::SinEstatusSAT;
      else if (consultaSAT && d == Desenlace::SinReflejar)
        r.espera = ResultadoCancelacion::Espera::SatSinReflejar;
      return responde(ResultadoCancelacion::Estado::Pendiente);
    }
    // Taken by the PAC, and the SAT's status says the receiver refused it: that
    // is the outcome told, not the request's receipt.
    if (codigo != antes) r.codigo = codigo;
    if (sat && ContratoSat::DesenlaceDe(*sat) == ContratoSat::Desenlace::Rechazada)
      r.texto = QStringLiteral("El receptor rechazó la solicitud de cancelación (Estatus SAT: \"%1\").")
                    .arg(sat->estatusCancelacion);
    return responde(ResultadoCancelacion::Estado::NoCancelada);
  } catch (const ErrorBD& e) {
    r.texto = e.texto;
    r.estado = ResultadoCancelacion::Estado::NoCancelada;
    return r;
  }
}

// A receiver-side operation bound to its arguments; empty when not provided.
template <typename F, typename... A>
std::function<bool()> Liga(Sesion& s, const F& f, const A&... a) {
  if (!f) return {};
  return [&s, &f, &a...] { return f(s, a...); };
}

bool IntentaReceptor(Sesion& s, const std::function<bool()>& llamada) {
  CargaRotacionPacs(s);  // the list is rebuilt; these requests always go to Dfacture
  bool resultado = false;
  for (int intento = 0; intento < kIntentosReceptor; ++intento) {
    s.sStatusHTTP.clear();
    resultado = llamada && llamada();
    if (resultado || s.sStatusHTTP == QLatin1String("200")) break;
  }
  return resultado;
}

// The withholding cancellation through Dfacture: build the series' PFX, upload it
// and send the cancellation; the PFX file is removed when this returns. False
// when the cancellation got no answer, as for every PAC.
bool CancelaRetencionPorDfacture(Sesion& s, const QString&, const QString& serie, int folio, const QString&,
                                 const QString& soap, const QString& url) {
  ArchivoPFX pfx;
  if (!CreaPFXDfacture(s, serie, pfx)) return false;
  SubePFXDfacture(s, serie, folio, pfx);
  return CancelaRetencionDfacture(s, serie, folio, soap, url);
}

// The dispatcher goes on only with an answer the PAC gave and processed, and
// then by the code stored: a PAC that could not be reached, answered an HTTP
// error or nothing in time, or refused, ends the cancellation. Otherwise the
// code of an earlier request the PAC took (211) would read as this one's.
template <bool (*Adaptador)(Sesion&, const QString&, const QString&, int, const QString&, const QString&)>
bool PorAteb(Sesion& s, const QString& ruta, const QString& serie, int folio, const QString&, const QString& soap,
             const QString& url) {
  return Adaptador(s, ruta, serie, folio, soap, url);
}

template <bool retencion>
bool PorProdigia(Sesion& s, const QString& ruta, const QString& serie, int folio, const QString&, const QString&,
                 const QString& url) {
  return CancelaProdigia(s, ruta, serie, folio, url, retencion) == ResultadoProdigia::Aceptada;
}

}  // namespace

OperacionesCancelacion OperacionesCancelacion::Predeterminadas() {
  OperacionesCancelacion o;
  o.cfdi.insert(kPacAteb, &PorAteb<&CancelaCFDIATEB>);
  o.cfdi.insert(kPacDfacture, &CancelaCFDIDfacture);
  o.cfdi.insert(kPacProdigia, &PorProdigia<false>);
  o.retencion.insert(kPacAteb, &PorAteb<&CancelaRetencionATEB>);
  o.retencion.insert(kPacDfacture, &CancelaRetencionPorDfacture);
  o.retencion.insert(kPacProdigia, &PorProdigia<true>);
  o.generaSolicitudCancelacion = GeneraSolicitudCancelacion;
  o.consultaPendientes = ConsultaPendientesDfacture;
  o.respondeSolicitud = RespondeSolicitudDfacture;
  o.consultaRelacionados = ConsultaRelacionadosDfacture;
  o.consultaEstatusSAT = [](Sesion& s, const QString& serie, int folio) {
    return ConsultaEstatusSATDe(s, serie, folio, QStringLiteral("MASIVO"));
  };
  return o;
}

ResultadoCancelacion CancelaCFDIMultiPac(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                                         const QString& tabla, const OperacionesCancelacion& op) {
  return Cancela(s, kCFDI, rutaSolicitud, serie, folio, tabla, op);
}

ResultadoCancelacion CancelaRetencionMultiPac(Sesion& s, const QString& rutaSolicitud, const QString& serie,
                                              int folio, const QString& tabla, const OperacionesCancelacion& op) {
  return Cancela(s, kRetencion, rutaSolicitud, serie, folio, tabla, op);
}

bool ConsultaPendientesMultiPac(Sesion& s, const QString& rfc, const OperacionesCancelacion& op) {
  return IntentaReceptor(s, Liga(s, op.consultaPendientes, rfc));
}

bool RespondePendientesMultiPac(Sesion& s, const QString& rfc, const QString& uuid, const QString& respuesta,
                                const OperacionesCancelacion& op) {
  return IntentaReceptor(s, Liga(s, op.respondeSolicitud, rfc, uuid, respuesta));
}

bool ConsultaRelacionadosMultiPac(Sesion& s, const QString& rfc, const QString& uuid, const OperacionesCancelacion& op) {
  return IntentaReceptor(s, Liga(s, op.consultaRelacionados, rfc, uuid));
}
