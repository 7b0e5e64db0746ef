/*
 * Signs the taxpayer up with the PAC through one SOAP call. The account is read from the
 * installation settings, the envelope is built from it and the session, and the reply is reduced
 * to a success flag and an error text. RegistraClienteATEB runs the whole path but does not call
 * Configurada, so its caller has to check that first.
 */
#include "shell/AltaAteb.h"

#include <QXmlStreamWriter>

#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"
#include "shell/LimpiezaTexto.h"

namespace {
const QString kSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
}

bool CuentaAltaAteb::Configurada() const { return !RecortaBlancos(direccion).isEmpty(); }

CuentaAltaAteb CuentaAltaAteb::DeInstalacion(const ConfiguracionInstalacion& i) {
  // Values are matched to members by position, and all five are QString: a changed order would
  // still compile and send the wrong data.
  return {i.Valor(QStringLiteral("AtebUsuario")), i.Valor(QStringLiteral("AtebPassword")),
          i.Valor(QStringLiteral("AtebRazonSocial")), i.Valor(QStringLiteral("AtebServicioAdmin")),
          i.Valor(QStringLiteral("AtebNamespaceAdmin"))};
}

QByteArray SolicitudAltaATEB(const Sesion& s, const CuentaAltaAteb& cuenta) {
  QByteArray bytes;
  QXmlStreamWriter w(&bytes);
  w.writeStartDocument(QStringLiteral("1.0"));
  w.writeStartElement(QStringLiteral("soap:Envelope"));
  w.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  w.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
  w.writeAttribute(QStringLiteral("xmlns:soap"), kSoap);
  w.writeStartElement(QStringLiteral("soap:Header"));
  w.writeStartElement(QStringLiteral("AuthenticationSoapHeader"));
  // Declared on the element just opened, so User and Password fall in the service's namespace
  // while the soap elements keep their prefix.
  w.writeDefaultNamespace(cuenta.espacioNombres);
  w.writeTextElement(QStringLiteral("User"), cuenta.usuario);
  w.writeTextElement(QStringLiteral("Password"), cuenta.password);
  w.writeEndElement();
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("soap:Body"));
  w.writeStartElement(QStringLiteral("ClienteAdd2"));
  w.writeDefaultNamespace(cuenta.espacioNombres);
  w.writeTextElement(QStringLiteral("RFC"), s.sRFCContribuyente);
  w.writeTextElement(QStringLiteral("RazonSocial"), RecortaBlancos(s.sContribuyente));
  w.writeTextElement(QStringLiteral("ContactoEmail"), s.sCorreoContribuyente);
  // Also closes the elements still open: ClienteAdd2, Body and Envelope.
  w.writeEndDocument();
  return bytes;
}

ResultadoAltaAteb LeeRespuestaAltaATEB(const QString& respuesta, const CuentaAltaAteb& cuenta) {
  ResultadoAltaAteb r;
  DocumentoXml doc;
  if (!doc.Carga(respuesta)) {
    // Not XML: a failure, with the reply as the error text.
    r.sErrorAltaATEB = QStringLiteral("ErrDescription: ") + respuesta;
    return r;
  }
  if (const auto falla = doc.TextoDe(QStringLiteral("/soap:Envelope/soap:Body/soap:Fault/faultstring"))) {
    const QString texto = RecortaBlancos(*falla);
    const QString yaExiste = QStringLiteral("Server was unable to process request. ---> El RFC ya existe como cliente para ") +
                             cuenta.razonSocial + QStringLiteral(".");
    // The match is exact: with razonSocial "X" the fault must end in "para X." to count as
    // success. An empty name never matches.
    r.exito = !cuenta.razonSocial.isEmpty() && texto == yaExiste;
    if (!r.exito) r.sErrorAltaATEB = texto;
    return r;
  }
  // A reply without a TimbradoUsr node is a failure, even when it came with status 200.
  r.exito = doc.SeleccionaNodo(QStringLiteral(
                "/soap:Envelope/soap:Body/ClienteAdd2Response/ClienteAdd2Result/TimbradoUsr"))
                .Nativo() != nullptr;
  if (!r.exito) r.sErrorAltaATEB = QStringLiteral("ErrDescription: ") + respuesta;
  return r;
}

ResultadoAltaAteb RegistraClienteATEB(const Sesion& s, const CuentaAltaAteb& cuenta,
                                      const ClienteHttp::Opciones& opciones) {
  if (RecortaBlancos(cuenta.usuario).isEmpty() || RecortaBlancos(cuenta.password).isEmpty())
    return {false, QStringLiteral("Debe especificar usuario y contraseña Ateb ClienteADD2, YOQFAC")};
  // The SOAP action joins namespace and operation with nothing between, so the setting must bring
  // its own final separator.
  const RespuestaHttp http = ClienteHttp::PostSoap(cuenta.direccion, cuenta.espacioNombres + QStringLiteral("ClienteAdd2"),
                                                   SolicitudAltaATEB(s, cuenta), opciones);
  // SOAP 1.1 services answer faults with status 500; any other status, or no
  // answer at all, is a failure whose text says what happened, so that the
  // first-run form can show the real cause.
  if (http.bErrorTransporte) return {false, http.TextoErrorTransporte()};
  if (http.iStatus != 200 && http.iStatus != 500) return {false, http.TextoErrorEstado()};
  // A fault sent with status 500 gets here too, so an already registered RFC can still end as
  // success.
  return LeeRespuestaAltaATEB(http.Texto(), cuenta);
}
