#include "pac/ConfiguracionPacs.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/EsperaPac.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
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

const QString kLista = QStringLiteral("la lista de PAC");
const QString kUrls = QStringLiteral("las direcciones de los PAC");
const QString kCuentas = QStringLiteral("las cuentas de los PAC");

bool Rechaza(QString* motivo, const QString& tabla, const QString& porque) {
  if (motivo) *motivo = tabla + QStringLiteral(": ") + porque;
  return false;
}

template <typename F>
bool Reemplaza(QString* motivo, const QString& tabla, F&& f) {
  try {
    f();
    return true;
  } catch (const ErrorBD& e) {
    return Rechaza(motivo, tabla, e.texto);
  }
}

// A reply that came but could not be used is told to the user once; the tables
// keep the configuration they had.
void AvisaConfiguracionRechazada(Sesion& s, const QString& motivo) {
  if (!s.mensajes) return;
  s.mensajes->Muestra(QStringLiteral("La configuración de los PAC recibida del servicio no se pudo usar y se conserva "
                                     "la anterior (") + motivo + QStringLiteral(")."),
                      kTituloAplicacion, Icono::Exclamacion);
}

}  // namespace

RespuestaConfiguracion ArmaConsultaMultipac(Sesion& s) { return Arma(s, kMultipac); }
RespuestaConfiguracion ArmaConsultaURLMultipac(Sesion& s) { return Arma(s, kURLMultipac); }
RespuestaConfiguracion ArmaConsultaUsuariosPacs(Sesion& s) { return Arma(s, kUsuariosPacs); }

bool GuardaListaPacs(Sesion& s, const QString& texto, QString* motivo) {
  const auto registros = RegistrosDe(texto, 7);
  if (!registros) return Rechaza(motivo, kLista, QStringLiteral("un registro está incompleto"));
  std::vector<AlmacenPac::FilaMultiPac> filas;
  for (const QStringList& c : *registros) {
    const auto id = Entero(c[0], false), activo = Entero(c[2], true), principal = Entero(c[3], true),
               horas = Entero(c[6], false);
    if (!id || !activo || !principal || !horas || c[1].trimmed().isEmpty())
      return Rechaza(motivo, kLista, QStringLiteral("un registro tiene un valor no válido"));
    filas.push_back({*id, c[1], *activo, *principal, *horas});
  }
  return Reemplaza(motivo, kLista, [&] { AlmacenPac::ReemplazaMultiPac(*s.oConexion, filas); });
}

bool GuardaURLsPacs(Sesion& s, const QString& texto, QString* motivo) {
  // Walked with a bar counter: a record is "||" + twelve fields + "||". Only a
  // reply made wholly of complete records replaces the table, so a cut or
  // garbled reply never leaves the PACs without their addresses.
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
      else
        return Rechaza(motivo, kUrls, QStringLiteral("hay texto fuera de los registros"));
      continue;
    }
    if (++barras == 15) {
      const auto numero = Entero(id, false), partida = Entero(campos[1], false), principal = Entero(campos[2], false);
      if (!numero || !partida || !principal || campos[0].trimmed().isEmpty())
        return Rechaza(motivo, kUrls, QStringLiteral("un registro tiene un valor no válido"));
      filas.push_back({*numero, campos[0], *partida, *principal, campos.mid(3)});
    } else if (barras == 16) {
      barras = 1;
      id.clear();
      campos = QStringList(11);
    }
  }
  if (barras != 15) return Rechaza(motivo, kUrls, QStringLiteral("el último registro está incompleto"));
  return Reemplaza(motivo, kUrls, [&] { AlmacenPac::ReemplazaPacs(*s.oConexion, filas); });
}

bool GuardaUsuariosPacs(Sesion& s, const QString& texto, QString* motivo) {
  const auto registros = RegistrosDe(texto, 5);
  if (!registros) return Rechaza(motivo, kCuentas, QStringLiteral("un registro está incompleto"));
  if (!s.instalacion) return Rechaza(motivo, kCuentas, QStringLiteral("no hay configuración de la instalación"));
  std::vector<AlmacenPac::FilaUsuarioPac> filas;
  for (const QStringList& c : *registros) filas.push_back({c[0], c[1], c[2], s.instalacion->Cifra(c[3]), c[4]});
  return Reemplaza(motivo, kCuentas, [&] { AlmacenPac::ReemplazaUsuariosPacs(*s.oConexion, filas); });
}

void ActualizaConfiguracionPacs(Sesion& s) {
  QString motivo;
  const RespuestaConfiguracion lista = ArmaConsultaMultipac(s);
  if (lista.ok && !lista.respuesta.isEmpty() && !GuardaListaPacs(s, lista.respuesta, &motivo)) {
    AvisaConfiguracionRechazada(s, motivo);
    return;
  }
  const RespuestaConfiguracion urls = ArmaConsultaURLMultipac(s);
  if (urls.ok && !urls.respuesta.isEmpty() && !GuardaURLsPacs(s, urls.respuesta, &motivo))
    AvisaConfiguracionRechazada(s, motivo);
}

void DescargaUsuariosPacs(Sesion& s) {
  const RespuestaConfiguracion r = ArmaConsultaUsuariosPacs(s);
  QString motivo;
  if (r.ok && !r.respuesta.isEmpty() && !GuardaUsuariosPacs(s, r.respuesta, &motivo))
    AvisaConfiguracionRechazada(s, motivo);
}

bool FaltanUsuariosPacs(Sesion& s) {
  try {
    return !AlmacenPac::TieneUsuariosPacs(*s.oConexion, s.sRFCContribuyente);
  } catch (const ErrorBD&) {
    return false;
  }
}
