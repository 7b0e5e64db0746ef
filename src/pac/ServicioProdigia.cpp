#include "pac/ServicioProdigia.h"

#include "pac/AjustesPac.h"
#include "pac/EsperaPac.h"
#include "pac/RotacionPacs.h"
#include "platform/sesion/Sesion.h"

namespace ServicioProdigia {
namespace {

struct Operacion {
  const char* clave;
  const char* solicitud;
  const char* solicitudPrueba;
  const char* respuesta;
  const char* respuestaPrueba;
  bool retenciones;
  const char* passwd;  // name of the password field
  // The operation's own fields after the account, with the test-only tail.
  const char* modoPrueba;
};

const Operacion kOperaciones[] = {
    {"TIMBRADO", "tim:timbrado", "tim:timbradoPrueba", "ns2:timbradoResponse", "ns3:timbradoPruebaResponse", false,
     "passwd", nullptr},
    {"CANCELACION", "tim:cancelar", "tim:cancelarConOpciones", "ns2:cancelarResponse",
     "ns2:cancelarConOpcionesResponse", false, "passwd", "    <opciones>MODO_PRUEBA:3</opciones>"},
    {"TIMBRADORETENCION", "timret:timbradoRet", "timret:timbradoRet", "ns2:timbradoRetResponse",
     "ns2:timbradoRetResponse", true, "password", nullptr},
    {"CANCELACIONRETENCIONES", "timret:cancelarRet", "timret:cancelarRet", "ns2:cancelarRetResponse",
     "ns2:cancelarRetResponse", true, "passwd", nullptr},
};

const Operacion* Busca(const QString& clave) {
  for (const Operacion& o : kOperaciones)
    if (clave == QLatin1String(o.clave)) return &o;
  return nullptr;
}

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
  const Operacion* o = Busca(clave);
  if (!o) return {};
  return QString::fromLatin1(ambiente == kPrueba ? o->solicitudPrueba : o->solicitud);
}

QString ElementoRespuestaProdigia(const QString& clave, const QString& ambiente) {
  const Operacion* o = Busca(clave);
  if (!o) return {};
  return QString::fromLatin1(ambiente == kPrueba ? o->respuestaPrueba : o->respuesta);
}

Cuenta LeeCuenta(Sesion& s) {
  Cuenta c{AjustesPac::Valor(s, "ProdigiaContrato"), AjustesPac::Valor(s, "ProdigiaUsuario"), QString(),
           AjustesPac::Valor(s, "ProdigiaEspacioTimbrado"), AjustesPac::Valor(s, "ProdigiaEspacioRetenciones")};
  c.password = AjustesPac::SecretoCuenta(s, "ProdigiaPassword", QStringLiteral("Prodigia ") + c.usuario, &c.errorPassword);
  return c;
}

QByteArray SolicitudProdigia(const QString& clave, const Cuenta& c, const QList<Campo>& campos,
                             const QString& ambiente) {
  const Operacion* o = Busca(clave);
  if (!o) return {};
  const QString elemento = ElementoSolicitudProdigia(clave, ambiente);
  const QString prefijo = o->retenciones ? QStringLiteral("timret") : QStringLiteral("tim");
  QString r = QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:%1=\"%2\"><soapenv:Header/><soapenv:Body>    <%3>")
                  .arg(prefijo, (o->retenciones ? c.espacioRetenciones : c.espacioTimbrado).toHtmlEscaped(), elemento);
  r += Linea("contrato", c.contrato, false) + Linea("usuario", c.usuario, false) +
       Linea(QString::fromLatin1(o->passwd), c.password, false);
  for (const Campo& campo : campos) r += Linea(campo.nombre, campo.valor, campo.documento);
  if (clave == QLatin1String("TIMBRADORETENCION"))
    r += Linea("modoPrueba", ambiente == kPrueba ? "true" : "false", false);
  if (o->modoPrueba && ambiente == kPrueba) r += QString::fromLatin1(o->modoPrueba);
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
    *error = r.TextoErrorEstado() + QStringLiteral(" , Respuesta recibida: ") + r.Texto();
    return {};
  }
  return r.Texto();
}

}  // namespace ServicioProdigia
