#include "pac/ConfiguracionPacs.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/EsperaPac.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

struct Operacion {
  const char* nombre;
  const char* ruta;
  const char* cuerpo;
};
const Operacion kMultipac{"ConsultaMultipac", "/yoqfac/yoq/ConsultaMultipac.php", "  <ConsultaMultipac/>"};
const Operacion kURLMultipac{"ConsultaURLMultipac", "/yoqfac/yoq/ConsultaURLMultipac.php", "  <ConsultaURLMultipac/>"};
const Operacion kUsuariosPacs{"ConsultaUsuariosPacs", "/yoqfac/yoq/ConsultaUsuariosPacs.php",
                              "  <ConsultaUsuariosPacs>     <rfc>string</rfc>  </ConsultaUsuariosPacs>"};

const QString kTituloConsulta = QStringLiteral(" Consultando la configuración de los PAC... ");

RespuestaConfiguracion LeeRespuesta(const Operacion& op, const QByteArray& texto) {
  RespuestaConfiguracion r;
  DocumentoXml d;
  if (!d.CargaBytes(texto)) {
    r.error = QStringLiteral("ErrDescription: ") + d.RazonError();
    return r;
  }
  if (const auto falla = d.TextoDe("/soap:Envelope/soap:Body/soap:Fault/faultstring")) {
    r.error = *falla;
    return r;
  }
  const auto resp =
      d.TextoDe(QStringLiteral("/SOAP-ENV:Envelope/SOAP-ENV:Body/ns1:%1Response/Resp").arg(op.nombre));
  if (!resp) {
    r.error = QStringLiteral("ErrDescription: ");
    return r;
  }
  r.ok = true;
  r.respuesta = resp->trimmed();
  return r;
}

RespuestaConfiguracion Arma(Sesion& s, const Operacion& op) {
  RespuestaConfiguracion r;
  QString base = AjustesPac::Valor(s, AjustesPac::kConfiguracionDireccion);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QString uri = base + QString::fromLatin1(op.ruta);
  DocumentoXml d;
  const QString sobre =
      QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
          "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"%1\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
          "SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><SOAP-ENV:Body>%2</SOAP-ENV:Body>"
          "</SOAP-ENV:Envelope>")
          .arg(uri.toHtmlEscaped(), QString::fromLatin1(op.cuerpo));
  if (!d.Carga(sobre)) {
    r.error = d.RazonError();
    return r;
  }
  if (&op == &kUsuariosPacs)
    d.SeleccionaNodo("/SOAP-ENV:Envelope/SOAP-ENV:Body/ConsultaUsuariosPacs/rfc").FijaTexto(s.sRFCContribuyente);

  const RespuestaHttp http = EnviaConEspera(s, kTituloConsulta, uri + QStringLiteral("?wsdl"),
                                            uri + QLatin1Char('#') + QString::fromLatin1(op.nombre), d.BytesUtf8());
  if (http.bErrorTransporte) {
    r.error = http.TextoErrorTransporte();
    return r;
  }
  if (http.iStatus == 200) return LeeRespuesta(op, http.cuerpo);
  if (http.iStatus == 500 || http.iStatus == 404) r.error = http.TextoErrorEstado();
  return r;
}

// Records of a reply: "||f1|f2|...||" one after another. Each record's fields
// start at its first non-empty field; nullopt when a record has fewer than `minimo`.
std::optional<std::vector<QStringList>> RegistrosDe(const QString& texto, int minimo) {
  std::vector<QStringList> r;
  for (const QString& pieza : texto.split(QStringLiteral("||||"))) {
    QStringList campos = pieza.split(QLatin1Char('|'));
    while (!campos.isEmpty() && campos.first().isEmpty()) campos.removeFirst();
    if (campos.size() < minimo) return std::nullopt;
    r.push_back(campos.mid(0, minimo));
  }
  return r;
}

std::optional<qint64> Entero(const QString& campo, bool guionCero) {
  if (guionCero && campo == QLatin1String("-")) return 0;
  bool ok = false;
  const qint64 v = campo.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

template <typename F>
bool Reemplaza(F&& f) {
  try {
    f();
    return true;
  } catch (const ErrorBD&) {
    return false;
  }
}

}  // namespace

RespuestaConfiguracion ArmaConsultaMultipac(Sesion& s) { return Arma(s, kMultipac); }
RespuestaConfiguracion ArmaConsultaURLMultipac(Sesion& s) { return Arma(s, kURLMultipac); }
RespuestaConfiguracion ArmaConsultaUsuariosPacs(Sesion& s) { return Arma(s, kUsuariosPacs); }

bool GuardaListaPacs(Sesion& s, const QString& texto) {
  const auto registros = RegistrosDe(texto, 7);
  if (!registros) return false;
  std::vector<AlmacenPac::FilaMultiPac> filas;
  for (const QStringList& c : *registros) {
    const auto id = Entero(c[0], false), activo = Entero(c[2], true), principal = Entero(c[3], true),
               horas = Entero(c[6], false);
    if (!id || !activo || !principal || !horas) return false;
    filas.push_back({*id, c[1], *activo, *principal, *horas});
  }
  return Reemplaza([&] { AlmacenPac::ReemplazaMultiPac(*s.oConexion, filas); });
}

bool GuardaURLsPacs(Sesion& s, const QString& texto) {
  std::vector<AlmacenPac::FilaPacs> filas;
  int barras = 0;
  QString id;
  QStringList campos(11);
  for (const QChar c : texto) {
    if (c != QLatin1Char('|')) {
      if (barras == 2)
        id += c;
      else if (barras >= 3 && barras <= 13)
        campos[barras - 3] += c;
      continue;
    }
    if (++barras == 15) {
      const auto numero = Entero(id, false), partida = Entero(campos[1], false), principal = Entero(campos[2], false);
      if (!numero || !partida || !principal) return false;
      filas.push_back({*numero, campos[0], *partida, *principal, campos.mid(3)});
    } else if (barras == 16) {
      barras = 1;
      id.clear();
      campos = QStringList(11);
    }
  }
  // A record whose closing bars are missing is not written.
  return Reemplaza([&] { AlmacenPac::ReemplazaPacs(*s.oConexion, filas); });
}

bool GuardaUsuariosPacs(Sesion& s, const QString& texto) {
  const auto registros = RegistrosDe(texto, 5);
  if (!registros || !s.instalacion) return false;
  std::vector<AlmacenPac::FilaUsuarioPac> filas;
  for (const QStringList& c : *registros) filas.push_back({c[0], c[1], c[2], s.instalacion->Cifra(c[3]), c[4]});
  return Reemplaza([&] { AlmacenPac::ReemplazaUsuariosPacs(*s.oConexion, filas); });
}

void ActualizaConfiguracionPacs(Sesion& s) {
  const RespuestaConfiguracion lista = ArmaConsultaMultipac(s);
  if (lista.ok && !lista.respuesta.isEmpty() && !GuardaListaPacs(s, lista.respuesta)) return;
  const RespuestaConfiguracion urls = ArmaConsultaURLMultipac(s);
  if (urls.ok && !urls.respuesta.isEmpty()) GuardaURLsPacs(s, urls.respuesta);
}

void DescargaUsuariosPacs(Sesion& s) {
  const RespuestaConfiguracion r = ArmaConsultaUsuariosPacs(s);
  if (r.ok && !r.respuesta.isEmpty()) GuardaUsuariosPacs(s, r.respuesta);
}

bool FaltanUsuariosPacs(Sesion& s) {
  try {
    return !AlmacenPac::TieneUsuariosPacs(*s.oConexion, s.sRFCContribuyente);
  } catch (const ErrorBD&) {
    return false;
  }
}
