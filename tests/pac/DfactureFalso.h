#pragma once
#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <utility>

#include "pac/ContratoDfacture.h"
#include "platform/xml/DocumentoXml.h"

// How the Dfacture service (a WCF endpoint with a basic SOAP 1.1 binding) takes a
// request before any operation runs, read from the contract table the adapters
// use: the content type must be text/xml; the SOAPAction must be the action of an
// operation of the contract in the service namespace, or the endpoint answers
// its ActionNotSupported fault; the body must hold that operation's element in
// that namespace with the operation's parameters, named and ordered as the
// contract has them, or the request is refused with the formatter's
// DeserializationFailed fault. (WCF itself reads a parameter out of place as
// absent; the fake refuses it outright, so that no departure goes unnoticed.)

inline const QString kEspacioDfacturePruebas = QStringLiteral("http://tempuri.org/");

struct SolicitudDfacture {
  const ContratoDfacture::Operacion* operacion = nullptr;  // nullptr: refused
  QHash<QString, QString> valores;                          // the parameters by name
  // The refusal: its HTTP status, content type and body.
  int status = 200;
  std::string tipo, cuerpo;

  bool Aceptada() const { return operacion != nullptr; }
  QString Valor(const char* nombre) const { return valores.value(QString::fromLatin1(nombre)); }
  // The document of a stamping request (its parameter xml, in base64), decoded once.
  const QByteArray& Documento() const {
    if (!documento) documento = QByteArray::fromBase64(Valor("xml").toLatin1());
    return *documento;
  }
  bool Es(ContratoDfacture::Op op) const { return operacion && operacion->op == op; }

private:
  mutable std::optional<QByteArray> documento;
};

namespace dfacture_falso {

inline std::string Falla(const QString& codigo, const QString& espacioCodigo, const QString& texto) {
  return QStringLiteral("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
                        "<faultcode xmlns:a=\"%1\">a:%2</faultcode><faultstring xml:lang=\"en-US\">%3</faultstring>"
                        "</s:Fault></s:Body></s:Envelope>")
      .arg(espacioCodigo, codigo, texto.toHtmlEscaped())
      .toStdString();
}

// Local name and namespace of an element, the prefix resolved through the
// declarations of the element and its ancestors.
inline std::pair<QString, QString> NombreYEspacio(const NodoXml& n) {
  const QString nombre = n.Nombre();
  const qsizetype dos = nombre.indexOf(QLatin1Char(':'));
  const QString declaracion = dos < 0 ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + nombre.left(dos);
  for (NodoXml e = n; e; e = e.Padre())
    if (e.TieneAtributo(declaracion)) return {nombre.mid(dos + 1), e.Atributo(declaracion)};
  return {nombre.mid(dos + 1), QString()};
}

inline QList<NodoXml> Elementos(const NodoXml& n) {
  QList<NodoXml> r;
  for (const NodoXml& h : n.Hijos())
    if (!h.Nombre().startsWith(QLatin1Char('#'))) r << h;
  return r;
}

}  // namespace dfacture_falso

// The request as the service reads it; a refusal carries the answer it gets.
inline SolicitudDfacture LeeSolicitudDfacture(const QString& tipo, QString accion, const QByteArray& cuerpo,
                                              const QString& espacio = kEspacioDfacturePruebas) {
  using namespace dfacture_falso;
  SolicitudDfacture r;
  r.status = 500;
  r.tipo = "text/xml; charset=utf-8";
  if (!tipo.startsWith(QLatin1String("text/xml"))) {
    r.status = 415;
    r.tipo = "text/plain";
    r.cuerpo = QStringLiteral("Cannot process the message because the content type '%1' was not the expected type "
                              "'text/xml; charset=utf-8'.")
                   .arg(tipo)
                   .toStdString();
    return r;
  }
  if (accion.size() >= 2 && accion.startsWith(QLatin1Char('"')) && accion.endsWith(QLatin1Char('"')))
    accion = accion.mid(1, accion.size() - 2);
  const ContratoDfacture::Operacion* op = nullptr;
  for (const ContratoDfacture::Operacion& o : ContratoDfacture::Operaciones())
    if (ContratoDfacture::AccionSoap(espacio, o) == accion) op = &o;
  if (!op) {
    r.cuerpo = Falla(QStringLiteral("ActionNotSupported"),
                     QStringLiteral("http://schemas.microsoft.com/ws/2005/05/addressing/none"),
                     QStringLiteral("The message with Action '%1' cannot be processed at the receiver, due to a "
                                    "ContractFilter mismatch at the EndpointDispatcher. This may be because of either a "
                                    "contract mismatch (mismatched Actions between sender and receiver) or a "
                                    "binding/security mismatch between the sender and the receiver.  Check that sender "
                                    "and receiver have the same contract and the same binding (including security "
                                    "requirements, e.g. Message, Transport, None).")
                         .arg(accion));
    return r;
  }
  DocumentoXml d;
  if (!d.CargaBytes(cuerpo)) {
    r.status = 400;
    r.tipo = "text/html";
    r.cuerpo = "<html><body>Bad Request</body></html>";
    return r;
  }
  auto noEsperado = [&](const QString& esperado, const QString& espacioEsperado, const NodoXml& hallado) {
    const auto [nombre, espacioHallado] = hallado ? NombreYEspacio(hallado) : std::pair<QString, QString>();
    const QString encontrado = hallado ? QStringLiteral("Found node type 'Element' with name '%1' and namespace '%2'")
                                             .arg(nombre, espacioHallado)
                                       : QStringLiteral("Found node type 'EndElement'");
    r.cuerpo = Falla(QStringLiteral("DeserializationFailed"),
                     QStringLiteral("http://schemas.microsoft.com/net/2005/12/windowscommunicationfoundation/dispatcher"),
                     QStringLiteral("The formatter threw an exception while trying to deserialize the message: Error in "
                                    "deserializing body of request message for operation '%1'. Expected to find node "
                                    "type 'Element' with name '%2' and namespace '%3'. %4")
                         .arg(op->nombre, esperado, espacioEsperado, encontrado));
    return r;
  };
  const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
  const NodoXml raiz = d.Raiz();
  NodoXml cuerpoSoap;
  for (const NodoXml& h : Elementos(raiz))
    if (NombreYEspacio(h) == std::pair<QString, QString>(QStringLiteral("Body"), kSoap)) cuerpoSoap = h;
  if (NombreYEspacio(raiz) != std::pair<QString, QString>(QStringLiteral("Envelope"), kSoap) || !cuerpoSoap)
    return noEsperado(QStringLiteral("Envelope"), kSoap, raiz);
  const QList<NodoXml> enCuerpo = Elementos(cuerpoSoap);
  const NodoXml elemento = enCuerpo.isEmpty() ? NodoXml() : enCuerpo.first();
  if (!elemento || NombreYEspacio(elemento) != std::pair<QString, QString>(op->nombre, espacio))
    return noEsperado(op->nombre, espacio, elemento);
  const QList<NodoXml> hijos = Elementos(elemento);
  for (qsizetype i = 0; i < op->parametros.size() || i < hijos.size(); ++i) {
    const NodoXml hijo = i < hijos.size() ? hijos[i] : NodoXml();
    const QString esperado = i < op->parametros.size() ? op->parametros[i] : QString();
    if (!hijo || NombreYEspacio(hijo) != std::pair<QString, QString>(esperado, espacio))
      return noEsperado(esperado.isEmpty() ? QStringLiteral("(fin de ") + op->nombre + ")" : esperado, espacio, hijo);
    r.valores.insert(esperado, hijo.Texto());
  }
  r.operacion = op;
  r.status = 200;
  r.cuerpo.clear();
  return r;
}

// The service's own refusal, with its code, of a request that it read but whose
// values it does not take; empty when it takes them: a stamping operation given
// a document of another version, a cancellation whose reason is not one of the
// SAT's 01 to 04, or whose replacing UUID is missing for reason 01 or given for
// another reason, a receiver's answer whose UUID is not one.
inline std::optional<std::pair<QString, QString>> RechazoDfacture(const SolicitudDfacture& s) {
  using ContratoDfacture::Op;
  static const QRegularExpression kUuid(
      QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
  if ((s.Es(Op::AceptacionCFDI) || s.Es(Op::RechazoCFDI)) && !kUuid.match(s.Valor("uuid")).hasMatch())
    return std::pair{QStringLiteral("1005"), QStringLiteral("El UUID es nulo no posee el formato correcto.")};
  if (s.Es(Op::TimbrarCFDI33) || s.Es(Op::TimbrarCFDI40)) {
    const QString version = ContratoDfacture::VersionDocumento(s.Documento());
    if (ContratoDfacture::OperacionTimbrado(version) != s.operacion)
      return std::pair{QStringLiteral("301"),
                       QStringLiteral("XML mal formado: la versión %1 del comprobante no se timbra con %2")
                           .arg(version, s.operacion->nombre)};
  }
  if (s.Es(Op::CancelarCFDI) || s.Es(Op::CancelacionRetenciones)) {
    static const QStringList kMotivos = {"01", "02", "03", "04"};
    const QString motivo = s.Valor("motivo");
    const QString relacionado = s.Valor("uuidRelacionado");
    const bool valido = kMotivos.contains(motivo) &&
                        (motivo == QLatin1String("01") ? kUuid.match(relacionado).hasMatch() : relacionado.isEmpty());
    if (!valido)
      return std::pair{QStringLiteral("215"), QStringLiteral("Alguno de los parámetros de entrada no es válido")};
  }
  return std::nullopt;
}

// A reply of the contract in the test service namespace.
inline std::string RespuestaContratoDfacture(const ContratoDfacture::Operacion& op, const QString& miembros) {
  return ContratoDfacture::Respuesta(kEspacioDfacturePruebas, op, miembros).toStdString();
}

// Takes a request of a test server (cpp-httplib's request and response) as the
// service does: true when it goes on to its operation (read into *leida), false
// with the service's fault or refusal already written as the answer.
template <typename Peticion, typename Respuesta>
bool AtiendeContratoDfacture(const Peticion& req, Respuesta& res, SolicitudDfacture* leida = nullptr) {
  SolicitudDfacture solicitud = LeeSolicitudDfacture(QString::fromStdString(req.get_header_value("Content-Type")),
                                                     QString::fromStdString(req.get_header_value("SOAPAction")),
                                                     QByteArray::fromStdString(req.body));
  if (!solicitud.Aceptada()) {
    res.status = solicitud.status;
    res.set_content(solicitud.cuerpo, solicitud.tipo);
    return false;
  }
  if (const auto rechazo = RechazoDfacture(solicitud)) {
    res.set_content(RespuestaContratoDfacture(*solicitud.operacion, "<a:codigo>" + rechazo->first +
                                                                        "</a:codigo><a:mensaje>" +
                                                                        rechazo->second.toHtmlEscaped() + "</a:mensaje>"),
                    "text/xml; charset=utf-8");
    return false;
  }
  if (leida) *leida = std::move(solicitud);
  return true;
}
