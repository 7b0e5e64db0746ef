#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// SAT's public CFDI status service (ConsultaCFDIService) as SAT publishes it: the
// one operation, its SOAP action and namespaces, the request element, the reply
// paths and texts, and the printed expression it reads. The status query and the
// test service both read this table.
namespace ContratoSat {

inline const QString kEspacioSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
// The service contract's namespace; the operation's element is in it.
inline const QString kEspacio = QStringLiteral("http://tempuri.org/");
inline const QString kEspacioResultado =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Sat.Cfdi.Negocio.ConsultaCfdi.Servicio");
inline const QString kRuta = QStringLiteral("/ConsultaCFDIService.svc");
inline const QString kConsultaRuta = QStringLiteral("?wsdl");
inline const QString kOperacion = QStringLiteral("Consulta");
inline const QString kAccion = kEspacio + QStringLiteral("IConsultaCFDIService/Consulta");
inline const QString kElementoExpresion = QStringLiteral("expresionImpresa");
inline const QString kRespuesta = QStringLiteral("ConsultaResponse");
inline const QString kResultado = QStringLiteral("ConsultaResult");

// The members of the result, read at "/s:Envelope/s:Body/ConsultaResponse/ConsultaResult/a:" + name.
inline const QString kRutaResultado = QStringLiteral("/s:Envelope/s:Body/ConsultaResponse/ConsultaResult/a:");
inline const char* const kCodigoEstatus = "CodigoEstatus";
inline const char* const kEsCancelable = "EsCancelable";
inline const char* const kEstado = "Estado";
inline const char* const kEstatusCancelacion = "EstatusCancelacion";

inline const QString kExito = QStringLiteral("S - Comprobante obtenido satisfactoriamente.");
inline const QString kExpresionNoValida = QStringLiteral("N - 601: La expresión impresa proporcionada no es válida.");
inline const QString kNoEncontrado = QStringLiteral("N - 602: Comprobante no encontrado.");

// The printed expression of a CFDI: "?re=", "&rr=", "&tt=", "&id=" and, when the
// document's seal is known, "&fe=" with its last eight characters. An "&" inside
// an RFC goes as "&amp;", as SAT reads the expression: a bare "&" ends a field.
struct Expresion {
  QString re, rr, tt, id, fe;
};
QString ExpresionImpresa(const Expresion& e);

// The expression read as SAT reads it: the fields in their order, each "&amp;"
// inside a value an "&". Nothing when a field is missing, unknown, repeated or out
// of order, or a value does not have the field's form (RFC, total, UUID, seal end).
std::optional<Expresion> LeeExpresion(const QString& texto);

// The request envelope with the expression set as the element's text (so every
// "&" of it goes escaped in the body), as UTF-8.
QByteArray Solicitud(const QString& expresion);

// The values of a document's status as the service publishes them.
inline const QString kEstadoVigente = QStringLiteral("Vigente");
inline const QString kEstadoCancelado = QStringLiteral("Cancelado");
inline const QString kEstadoNoEncontrado = QStringLiteral("No Encontrado");
inline const QString kEstatusEnProceso = QStringLiteral("En proceso");
inline const QString kEstatusRechazada = QStringLiteral("Solicitud rechazada");
inline const QString kEstatusPlazoVencido = QStringLiteral("Plazo vencido");
inline const QString kEstatusConAceptacion = QStringLiteral("Cancelado con aceptación");
inline const QString kEstatusSinAceptacion = QStringLiteral("Cancelado sin aceptación");

// One answer of the service for a document.
struct EstatusCfdi {
  QString codigoEstatus, estado, esCancelable, estatusCancelacion;
  bool Obtenido() const { return codigoEstatus == kExito; }
};

// What the SAT's status says of a cancellation request: the document is
// cancelled; the request waits for the receiver ("En proceso"); the receiver
// refused it; or the SAT does not reflect any request yet ("Vigente" without
// EstatusCancelacion: its status lags behind the cancellation service), and the
// request stays in process until it says one of the others. SinEstatus: the
// answer carries no status of the document (a code other than success).
enum class Desenlace { Cancelado, EsperaReceptor, Rechazada, SinReflejar, SinEstatus };
Desenlace DesenlaceDe(const EstatusCfdi& e);

// The SAT's cancellation codes: EstatusUUID of its acknowledgement for a CFDI
// (201 to 212) and the codes of its withholding cancellation service (1201 to
// 1309), with their meaning as the SAT publishes it and, where it asks
// something of the person, what they must do. Every adapter and fake reads it.
// Only 201 (received) and 202 (cancelled before), 1201 and 1202, take the
// request; every other code is the SAT's refusal, and the document stays as it
// was. The SAT's 211 is such a refusal: it is not the "211" the program stores
// for a request in process (AlmacenPac::CodigoEnProceso).
struct CodigoCancelacion {
  const char* codigo;
  const char* significado;
  const char* indicacion;  // nullptr: nothing to do but what the meaning says
  const char* aviso;       // the notice of a cancelled document; nullptr: the meaning is told
};
const std::vector<CodigoCancelacion>& CodigosCancelacion();
// The row of a code; for a withholding document a PAC may relay the service's
// 1201 as 201, and such a code is read as its 12xx row. nullptr when the SAT
// publishes no such code.
const CodigoCancelacion* BuscaCodigoCancelacion(const QString& codigo, bool retencion);
// Whether the code is one of the SAT's refusals of the request (a code of the
// table other than 201 and 202, 1201 and 1202).
bool EsRechazo(const QString& codigo, bool retencion);
// What the person is told of a code: the notice of a cancelled document, or
// the code's meaning and, with one, ". <indication>."; empty for a code the
// table lacks.
QString AvisoCancelacion(const QString& codigo, bool retencion);
// "Código <code>: " and the notice; empty for a code the table lacks.
QString CodigoYAviso(const QString& codigo, bool retencion);

}  // namespace ContratoSat
