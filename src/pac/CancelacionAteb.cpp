#include "pac/CancelacionAteb.h"

#include <QDebug>
#include <QFile>
#include <optional>

#include "company/Secretos.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/ArchivosPac.h"
#include "pac/CancelacionDfacture.h"
#include "pac/ContratoAteb.h"
#include "pac/ContratoSat.h"
#include "pac/RespuestaPac.h"
#include "pac/RotacionPacs.h"
#include "pac/EsperaPac.h"
#include "pac/ServicioDfacture.h"
#include "pac/TimbradoAteb.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

constexpr int kIntentos = 3;
const QString kSinConexion = QStringLiteral("Sin conexión a internet");
const QString kErrorDatos = QStringLiteral("Error al obtener los datos del timbre");
const QString kYoqfac = QStringLiteral("YOQFAC");
const QString kErrorProcesar = QStringLiteral("Error al procesar la cancelación: Detalles: ");

void Muestra(Sesion& s, const QString& texto, const QString& titulo, Icono icono) {
  if (s.mensajes) s.mensajes->Muestra(texto, titulo, icono);
}

// The request file and the account, ready to post.
struct Solicitud {
  QByteArray documento;
  QString usuario, password;
};

std::optional<Solicitud> PreparaSolicitud(Sesion& s, const QString& ruta) {
  const auto archivo = ServicioDfacture::LeeSinSaltos(ruta);
  if (!archivo) {
    s.sErrorPAC = QStringLiteral("No se pudo leer el archivo ") + ruta;
    return std::nullopt;
  }
  const auto cuenta = LeeCuentaAteb(s);
  if (!cuenta) return std::nullopt;
  return Solicitud{*archivo, cuenta->usuario, cuenta->password};
}

void BorraSolicitud(const QString& ruta) {
  if (QFile::exists(ruta)) QFile::remove(ruta);
}

// Posts until one attempt's reply is processed; an attempt without a reply leaves
// "Sin conexión a internet" in sErrorPAC.
bool EnviaConReintentos(Sesion& s, const QString& url, const QString& soapAction, const QByteArray& sobre,
                        const std::function<bool(const RespuestaHttp&)>& procesa) {
  bool resultado = false;
  for (int intento = 0; intento < kIntentos && !resultado; ++intento) {
    const RespuestaHttp r = EnviaSinEspera(s, url, soapAction, sobre);
    if (r.bErrorTransporte) {
      s.sErrorPAC = kSinConexion;
      continue;
    }
    try {
      resultado = procesa(r);
    } catch (const ErrorBD& e) {
      // A failed store ends that reply's processing; the attempt counts as failed.
      s.sErrorPAC = e.texto;
      resultado = false;
    }
  }
  return resultado;
}

bool Cancela(Sesion& s, const QString& ruta, ContratoAteb::Operacion operacion, const QString& soapAction,
             const QString& url, const std::function<bool(const RespuestaHttp&)>& procesa) {
  const auto solicitud = PreparaSolicitud(s, ruta);
  if (!solicitud) return false;
  const QByteArray sobre = SobreAteb(operacion, ContratoAteb::Espacio(s, operacion), solicitud->usuario,
                                     solicitud->password, solicitud->documento);
  s.sErrorPAC.clear();
  const bool resultado = EnviaConReintentos(s, url, soapAction, sobre, procesa);
  BorraSolicitud(ruta);
  return resultado;
}

// Stores the accepted answer, writes its file and, once written, says so (an
// empty notice says nothing).
void GuardaAceptada(Sesion& s, const QString& serie, int folio, const QString& codigo, const QString& acuse,
                    const QString& aviso) {
  AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, acuse);
  if (GuardaAcuseCancelacion(s, RutaAcuseCancelacion(s.sRutaAcuse, serie, folio), acuse) && !aviso.isEmpty())
    Muestra(s, aviso, kTituloAplicacion, Icono::Ninguno);
}

// Shows the refusal's notice, then stores its code only and marks the answer a
// refusal for the dispatcher.
void GuardaRechazada(Sesion& s, const QString& serie, int folio, const QString& codigo, const QString& aviso) {
  s.sCodigoRechazo = codigo;
  Muestra(s, aviso, kTituloAplicacion, Icono::Ninguno);
  AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, std::nullopt);
}


bool ProcesaCancelacionATEB(Sesion& s, const RespuestaHttp& respuesta, const QString& serie, int folio) {
  const QByteArray& cuerpo = respuesta.cuerpo;
  const int estado = respuesta.iStatus == 200 ? 0 : respuesta.iStatus;  // an HTTP error is named
  const ContratoAteb::DefOperacion& op = ContratoAteb::De(ContratoAteb::Operacion::CancelaCFDIs);
  const QString kRuta = ContratoAteb::RutaResultado(op) + QLatin1Char('/');
  const QString& kCodigo = op.miembros[0];
  const QString& kMensaje = op.miembros[1];
  const QString& kAcuse = op.miembros[2];
  DocumentoXml d;
  if (!d.CargaBytes(cuerpo) || !d.SeleccionaNodo(QStringLiteral("/soap:Envelope/soap:Body"))) {
    // An answer came: what Ateb answered is told, never a lost connection.
    s.sErrorPAC = RespuestaPac::TextoRespuestaInesperada(kPacAteb, estado, cuerpo);
    AlmacenPac::GuardaAcuseCancelacion(*s.oConexion, serie, folio, s.sErrorPAC);
    return false;
  }
  const auto codigo = d.TextoDe(kRuta + kCodigo);
  const auto mensaje = d.TextoDe(kRuta + kMensaje);
  if (!codigo || !mensaje) {
    s.sErrorPAC = RespuestaPac::TextoRespuestaInesperada(kPacAteb, estado, cuerpo);
    return false;
  }
  const QString texto = QString::fromUtf8(cuerpo);
  if (!codigo->isEmpty()) {
    s.sCodigoRechazo = *codigo;
    s.sErrorPAC = mensaje->trimmed();  // Ateb's text, which the form shows beside the stored code
    Muestra(s, kErrorProcesar + *codigo + QStringLiteral(" Mensaje: ") + *mensaje, kYoqfac, Icono::Critico);
    AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, *codigo, DesescapaXMLAcuse(texto));
    return true;
  }
  const auto acuse = d.TextoDe(kRuta + kAcuse);
  DocumentoXml documentoAcuse;
  const auto estatus = acuse && documentoAcuse.Carga(*acuse)
                           ? documentoAcuse.TextoDe(QStringLiteral("/Acuse/Folios/EstatusUUID"))
                           : std::nullopt;
  if (!estatus) {
    s.sErrorPAC = kErrorDatos;
    return false;
  }
  const QString guardado = QString(*acuse).remove(QLatin1Char('\n'));
  // A request the SAT took stays in process until its status settles it; the
  // form that asked tells the outcome. Every other code of the SAT's table is
  // its refusal, told by its meaning.
  if (*estatus == QLatin1String("201")) {
    // The SAT received the request: it is told by the SAT's meaning of 201, with
    // the request in process; Ateb's own words of it go to the log.
    if (!mensaje->trimmed().isEmpty())
      qInfo().noquote() << QStringLiteral("Ateb, cancelación de %1%2: %3").arg(serie).arg(folio).arg(*mensaje);
    s.sErrorPAC = ContratoSat::CodigoYAviso(*estatus, false);
    GuardaAceptada(s, serie, folio, QStringLiteral("211"), guardado, QString());
  } else if (*estatus == QLatin1String("202")) {
    GuardaAceptada(s, serie, folio, QStringLiteral("202"), guardado, ContratoSat::AvisoCancelacion(*estatus, false));
  } else if (ContratoSat::EsRechazo(*estatus, false)) {
    GuardaRechazada(s, serie, folio, *estatus, ContratoSat::AvisoCancelacion(*estatus, false));
  } else {
    // An acknowledgement of a status the SAT does not publish: its status and
    // Ateb's text for the form, the whole answer in the log. Stored as this
    // answer's code and read as a refusal, so that the code of an earlier
    // request in process does not read as this one's.
    s.sErrorPAC = mensaje->trimmed().isEmpty()
                      ? QStringLiteral("El SAT respondió el estatus %1, que no es de una cancelación.").arg(*estatus)
                      : QStringLiteral("Estatus %1: %2").arg(*estatus, mensaje->trimmed());
    qWarning().noquote() << QStringLiteral("Ateb, cancelación de %1%2, estatus %3: %4").arg(serie).arg(folio).arg(*estatus, texto);
    s.sCodigoRechazo = *estatus;
    AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, *estatus, std::nullopt);
  }
  return true;
}

// The text between the first `abre` and the first `cierra` after it.
QString EntreMarcas(const QString& texto, const QString& abre, const QString& cierra) {
  const qsizetype inicio = texto.indexOf(abre);
  const qsizetype fin = texto.indexOf(cierra);
  if (inicio < 0 || fin < 0) return {};
  const qsizetype largo = fin - inicio - abre.size();
  return largo > 0 ? texto.mid(inicio + abre.size(), largo) : QString();
}

bool ProcesaCancelacionRetencionATEB(Sesion& s, const RespuestaHttp& respuesta, const QString& serie, int folio) {
  const QByteArray& cuerpo = respuesta.cuerpo;
  const QString restaurada = DesescapaXMLAcuseRet(QString::fromUtf8(cuerpo));
  // The service writes its code after a ";" ("<CodEstatus>;1201"); a PAC may
  // relay the 12xx codes by their last three digits.
  const QString leido = ExtraeCodEstatus(restaurada);
  const QString estatus = (leido.startsWith(QLatin1Char(';')) ? leido.mid(1) : leido).trimmed();
  const QString clave = estatus.size() == 3 && estatus.startsWith(QLatin1Char('2')) ? QLatin1Char('1') + estatus : estatus;
  if (clave == QLatin1String("1201")) {
    GuardaAceptada(s, serie, folio, QStringLiteral("201"), restaurada, ContratoSat::AvisoCancelacion(clave, true));
  } else if (clave == QLatin1String("1202")) {
    GuardaAceptada(s, serie, folio, QStringLiteral("202"), restaurada, ContratoSat::AvisoCancelacion(clave, true));
  } else if (ContratoSat::EsRechazo(clave, true)) {
    // Stored as the CFDI's codes are (1203 as "203"); the 13xx as they came.
    const QString guardado = clave.startsWith(QLatin1String("12")) ? clave.right(3) : clave;
    GuardaRechazada(s, serie, folio, guardado, ContratoSat::AvisoCancelacion(clave, true));
  } else if (estatus.isEmpty()) {
    // Not the operation's answer (an error page, a SOAP fault, an HTTP error):
    // told by its HTTP status or Ateb's fault code and text, the whole answer
    // in the log; the attempt failed and nothing is stored.
    s.sErrorPAC =
        RespuestaPac::TextoRespuestaInesperada(kPacAteb, respuesta.iStatus == 200 ? 0 : respuesta.iStatus, cuerpo);
    return false;
  } else {
    // A code the SAT does not publish: told with the code, the whole answer in
    // the log; read as a refusal and stored as it came.
    s.sErrorPAC = QStringLiteral("El SAT respondió el código %1, que no es de una cancelación.").arg(estatus);
    qWarning().noquote() << QStringLiteral("Ateb, cancelación de %1%2, código %3: %4").arg(serie).arg(folio).arg(estatus, restaurada);
    s.sCodigoRechazo = estatus;
    AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, estatus, std::nullopt);
  }
  return true;
}

}  // namespace

std::optional<CuentaAteb> LeeCuentaAteb(Sesion& s) {
  std::optional<AlmacenPac::CuentaVarsis> cuenta;
  try {
    cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
  } catch (const ErrorBD& e) {
    s.sErrorPAC = e.texto;
    return std::nullopt;
  }
  if (!cuenta) return std::nullopt;
  if (!cuenta->usuario.isValid() || !cuenta->password.isValid()) {
    s.sErrorPAC = QStringLiteral("Debe especificar usuario y contraseña para timbrado");
    return std::nullopt;
  }
  const std::optional<QString> password =
      AjustesPac::PasswordCuentaContribuyente(s, cuenta->usuario.toString(), cuenta->password.toString(), &s.sErrorPAC);
  if (!password) return std::nullopt;
  return CuentaAteb{cuenta->usuario.toString(), *password};
}

namespace {
// The five entities restored in order; `mayor` is the text taken for ">".
QString Restaura(const QString& texto, const QString& mayor) {
  const std::pair<QString, QString> kEntidades[] = {{QStringLiteral("&amp;"), QStringLiteral("&")},
                                                    {mayor, QStringLiteral(">")},
                                                    {QStringLiteral("&lt;"), QStringLiteral("<")},
                                                    {QStringLiteral("&quot;"), QStringLiteral("\"")},
                                                    {QStringLiteral("&apos;"), QStringLiteral("'")}};
  QString r = texto;
  for (const auto& [entidad, caracter] : kEntidades) r.replace(entidad, caracter);
  return r;
}
}  // namespace

QString DesescapaXMLAcuseRet(const QString& texto) { return Restaura(texto, QStringLiteral("&gt")); }

QString DesescapaXMLAcuse(const QString& texto) {
  // One pass: a reference produced by restoring another ("&amp;lt;" gives
  // "&lt;") is text of the acknowledgement and stays as it is.
  static const std::pair<QLatin1String, QChar> kEntidades[] = {{QLatin1String("&amp;"), QLatin1Char('&')},
                                                               {QLatin1String("&gt;"), QLatin1Char('>')},
                                                               {QLatin1String("&lt;"), QLatin1Char('<')},
                                                               {QLatin1String("&quot;"), QLatin1Char('"')},
                                                               {QLatin1String("&apos;"), QLatin1Char('\'')}};
  QString r;
  r.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size();) {
    bool hecho = false;
    if (texto.at(i) == QLatin1Char('&'))
      for (const auto& [entidad, caracter] : kEntidades)
        if (QStringView(texto).mid(i).startsWith(entidad)) {
          r += caracter;
          i += entidad.size();
          hecho = true;
          break;
        }
    if (!hecho) r += texto.at(i++);
  }
  return r;
}

QString ExtraeCodEstatus(const QString& texto) {
  return EntreMarcas(texto, QStringLiteral("<CodEstatus>"), QStringLiteral("</CodEstatus>"));
}

QString ExtraeResultadoCancelacionSimple(const QString& texto) {
  const QString resultado =
      QString::fromLatin1(ContratoAteb::De(ContratoAteb::Operacion::CancelacionSimple).nombre) + QStringLiteral("Result>");
  return EntreMarcas(texto, QLatin1Char('<') + resultado, QStringLiteral("</") + resultado);
}

bool CancelaCFDIATEB(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                     const QString& soapAction, const QString& url) {
  return Cancela(s, rutaSolicitud, ContratoAteb::Operacion::CancelaCFDIs, soapAction, url,
                 [&](const RespuestaHttp& r) { return ProcesaCancelacionATEB(s, r, serie, folio); });
}

bool CancelaRetencionATEB(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                          const QString& soapAction, const QString& url) {
  return Cancela(s, rutaSolicitud, ContratoAteb::Operacion::CancelacionSimple, soapAction, url,
                 [&](const RespuestaHttp& r) { return ProcesaCancelacionRetencionATEB(s, r, serie, folio); });
}

bool ConsultaRelacionadosATEB(Sesion& s, const QString& rutaSolicitud, const LectorRelacionados& lee) {
  const auto solicitud = PreparaSolicitud(s, rutaSolicitud);
  if (!solicitud) return false;
  constexpr auto kOperacion = ContratoAteb::Operacion::ConsultaRelacionados;
  const QString espacio = ContratoAteb::Espacio(s, kOperacion);
  const QByteArray sobre =
      SobreAteb(kOperacion, espacio, solicitud->usuario, solicitud->password, solicitud->documento);
  s.sErrorPAC.clear();
  const RespuestaHttp r =
      EnviaSinEspera(s, AjustesPac::Valor(s, AjustesPac::kAtebCancelacion),
                     ContratoAteb::AccionSoap(espacio, QString::fromLatin1(ContratoAteb::De(kOperacion).nombre)), sobre);
  bool resultado = false;
  if (r.bErrorTransporte) {
    s.sErrorPAC = kSinConexion;
  } else {
    s.sStatusHTTP = r.StatusHTTP();
    resultado = lee && lee(s, r.Texto());
  }
  BorraSolicitud(rutaSolicitud);
  return resultado;
}
