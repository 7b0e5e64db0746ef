#include "pac/ServicioProdigia.h"

#include <algorithm>

#include "pac/AjustesPac.h"
#include "pac/ContratoProdigia.h"
#include "pac/EsperaPac.h"
#include "pac/RespuestaPac.h"
#include "pac/RotacionPacs.h"
#include "platform/sesion/Sesion.h"

namespace ServicioProdigia {
namespace {

// The test-only tail of the cancellation request.
const QString kOpcionesPrueba = QStringLiteral("    <opciones>MODO_PRUEBA:3</opciones>");

QString Linea(const QString& nombre, const QString& valor, bool documento) {
  QString v = valor;
  if (documento)
    v = QStringLiteral("<![CDATA[") + v.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>")) +
        QStringLiteral("]]>");
  else
    v = v.toHtmlEscaped();
  return QStringLiteral("        <%1>%2</%1>").arg(nombre, v);
}

}  // namespace

QString ElementoSolicitudProdigia(const QString& clave, const QString& ambiente) {
  const ContratoProdigia::Operacion* o = ContratoProdigia::Busca(clave);
  if (!o) return {};
  return QString::fromLatin1(o->prefijo) + QLatin1Char(':') +
         QString::fromLatin1(ambiente == kPrueba ? o->nombrePrueba : o->nombre);
}

QString ElementoRespuestaProdigia(const QString& clave, const QString& ambiente) {
  const ContratoProdigia::Operacion* o = ContratoProdigia::Busca(clave);
  if (!o) return {};
  return QString::fromLatin1(ambiente == kPrueba ? o->respuestaPrueba : o->respuesta);
}

Cuenta LeeCuenta(Sesion& s) {
  Cuenta c{AjustesPac::Valor(s, "ProdigiaContrato"), AjustesPac::Valor(s, "ProdigiaUsuario"), QString(),
           ContratoProdigia::kEspacioTimbrado, AjustesPac::Valor(s, ContratoProdigia::kAjusteEspacioRetenciones)};
  c.password = AjustesPac::SecretoCuenta(s, "ProdigiaPassword", QStringLiteral("Prodigia ") + c.usuario, &c.errorPassword);
  return c;
}

QByteArray SolicitudProdigia(const QString& clave, const Cuenta& c, const QList<Campo>& campos,
                             const QString& ambiente) {
  const ContratoProdigia::Operacion* o = ContratoProdigia::Busca(clave);
  if (!o) return {};
  const QString elemento = ElementoSolicitudProdigia(clave, ambiente);
  QString r = QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"%1\" xmlns:%2=\"%3\"><soapenv:Header/><soapenv:Body>    <%4>")
                  .arg(ContratoProdigia::kEspacioSoap, QString::fromLatin1(o->prefijo),
                       (o->retenciones ? c.espacioRetenciones : c.espacioTimbrado).toHtmlEscaped(), elemento);
  r += Linea("contrato", c.contrato, false) + Linea("usuario", c.usuario, false) +
       Linea(QString::fromLatin1(o->passwd), c.password, false);
  // The operation's own elements in the contract's order; the caller gives their values.
  for (const QString& nombre : o->campos) {
    const auto campo = std::find_if(campos.begin(), campos.end(), [&](const Campo& x) { return x.nombre == nombre; });
    if (campo != campos.end())
      r += Linea(nombre, campo->valor, campo->documento);
    else if (nombre == QLatin1String("modoPrueba"))
      r += Linea(nombre, ambiente == kPrueba ? "true" : "false", false);
    else
      r += Linea(nombre, QString(), false);
  }
  if (clave == QLatin1String("CANCELACION") && ambiente == kPrueba) r += kOpcionesPrueba;
  r += QStringLiteral("    </%1></soapenv:Body></soapenv:Envelope>").arg(elemento);
  return r.toUtf8();
}

QString EnviaSolicitudProdigia(Sesion& s, const QString& url, const QString& soapAction, const QByteArray& solicitud,
                               QString* error, bool* incierto) {
  error->clear();
  const RespuestaHttp r =
      EnviaConEspera(s, QStringLiteral(" Enviando petición, espere un momento... "), url, soapAction, solicitud);
  s.sStatusHTTP = r.StatusHTTP();
  if (incierto) *incierto = PostIncierto(r);
  if (r.bErrorTransporte) {
    *error = r.TextoErrorTransporte();
    return {};
  }
  if (r.iStatus != 200) {
    // Told by its HTTP status, or its SOAP fault, as every PAC's; the page that
    // came goes to the log.
    *error = RespuestaPac::TextoRespuestaInesperada(kPacProdigia, r.iStatus, r.cuerpo);
    return {};
  }
  return r.Texto();
}

}  // namespace ServicioProdigia
