#include "pac/CancelacionDfacture.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include "company/Secretos.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/ContratoSat.h"
#include "pac/ArchivosPac.h"
#include "pac/EsperaPac.h"
#include "pac/RespuestaPac.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/pki/Base64.h"
#include "platform/pki/Pfx.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

using ContratoDfacture::Op;

constexpr int kIntentos = 3;
const QString kSinConexion = QStringLiteral("Sin conexión a internet");
const QString kYoqfac = QStringLiteral("YOQFAC");

// Posts `solicitud` until an answer that loads as XML (into `d`) comes back and
// `acepta` takes it; false after the last attempt. The last attempt's failure is
// told: "Sin conexión a internet" when no answer came, else what Dfacture
// answered (its SOAP fault, or what came in place of the operation's answer).
template <typename Acepta>
bool PostaConReintentos(Sesion& s, const QString& url, const QString& accion, const QByteArray& solicitud,
                        DocumentoXml& d, Acepta acepta) {
  for (int intento = 0; intento < kIntentos; ++intento) {
    const RespuestaHttp r = EnviaConEspera(s, kTituloEnviandoSAT, url, accion, solicitud);
    if (r.bErrorTransporte) {
      s.sErrorPAC = kSinConexion;
      continue;
    }
    if (d.CargaBytes(r.cuerpo) && acepta(d)) return true;
    s.sErrorPAC = RespuestaPac::TextoRespuestaInesperada(kPacDfacture, r.iStatus, r.cuerpo);
  }
  return false;
}

QByteArray LeeArchivo(const QString& ruta) { return LeeArchivoCompleto(ruta).value_or(QByteArray()); }

// The SAT's cancellation reason and, for reason 01 only, the UUID that replaces
// the document, as the request form recorded them (both empty without a request).
struct MotivoPedido {
  QString motivo, uuidRelacionado;
};
MotivoPedido MotivoDe(Sesion& s, const QString& serie, int folio) {
  AlmacenPac::SolicitudCancelacion pedida;
  try {
    pedida = AlmacenPac::SolicitudCancelacionDe(*s.oConexion, serie, folio);
  } catch (const ErrorBD&) {
  }
  const QString motivo = pedida.motivo.trimmed();
  return {motivo, motivo == QLatin1String("01") ? pedida.uuidSustituye.trimmed() : QString()};
}

// The SAT's withholding codes 1201 and 1202, relayed as the SAT gives them,
// take the request as Dfacture's 201 and 202 do; every other code as it came.
QString CodigoRetencion(const QString& codigo) {
  if (codigo == QLatin1String("1201") || codigo == QLatin1String("1202")) return codigo.mid(1);
  return codigo;
}

// A refusal or a pending answer leaves the PAC's code and text (or, without a
// text, the one the user is shown) for the form that asked.
void DejaCodigoDelPac(Sesion& s, const QString& codigo, const QString& mensaje, const QString& aviso) {
  s.sErrorPAC = QStringLiteral("Código %1: %2").arg(codigo, mensaje.trimmed().isEmpty() ? aviso : mensaje);
}

}  // namespace

QString PasswordLlaveSerie(Sesion& s, const QString& guardado) {
  return DescifraSecreto(s, guardado).trimmed();
}

bool ConsultaAcuseDfacture(Sesion& s, const QString& serie, int folio, QString& acuse) {
  const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, cuenta, &s.sErrorPAC)) return false;
  const std::optional<QString> uuid = AlmacenPac::UuidDe(*s.oConexion, serie, folio);
  if (!uuid) return false;
  const Op op = Op::AcuseCancelacion;
  const QByteArray solicitud = ServicioDfacture::Solicitud(
      cuenta, op, {{"user", cuenta.usuario}, {"password", cuenta.password}, {"uuid", *uuid}});
  s.sErrorPAC.clear();
  DocumentoXml d;
  if (!PostaConReintentos(s, ServicioDfacture::Url(cuenta), ServicioDfacture::AccionSoap(cuenta, op), solicitud, d,
                          [](const DocumentoXml&) { return true; }))
    return false;
  QByteArray bytes = QByteArray::fromBase64(ServicioDfacture::Miembro(d, op, "acuse").trimmed().toLatin1());
  bytes.replace("\xEF\xBB\xBF", "");
  const qsizetype inicio = bytes.indexOf('<');
  acuse = QString::fromUtf8(inicio > 0 ? bytes.mid(inicio) : bytes);
  return true;
}

std::optional<SellosSerie> LeeSellosSerie(Sesion& s, const QString& serie, FaltaSellos* falta) {
  FaltaSellos ignorada;
  if (!falta) falta = &ignorada;
  const auto archivos = AlmacenPac::ArchivosDeSerie(*s.oConexion, serie);
  const auto certificado = archivos ? RutaEnCarpetaDatos(s, archivos->certificado) : std::nullopt;
  const auto llave = archivos ? RutaEnCarpetaDatos(s, archivos->llave) : std::nullopt;
  if (!certificado || !llave) {
    *falta = FaltaSellos::SinRegistro;
    return std::nullopt;
  }
  SellosSerie r{LeeArchivo(*certificado), LeeArchivo(*llave), PasswordLlaveSerie(s, archivos->clave)};
  if (r.certificado.isEmpty() || r.llave.isEmpty()) {
    *falta = FaltaSellos::SinArchivo;
    return std::nullopt;
  }
  return r;
}

bool CreaPFXDfacture(Sesion& s, const QString& serie, ArchivoPFX& pfx) {
  if (const auto ruta = AlmacenPac::RutaSerie(*s.oConexion, serie)) s.sRutaAcuse = *ruta;
  const auto sellos = LeeSellosSerie(s, serie);
  if (!sellos) return false;
  pfx.archivo_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/pfxpkcs12-XXXXXX.pfx"));
  const QByteArray bytes = CreaPFX(sellos->certificado, sellos->llave, sellos->password, sellos->password);
  if (!bytes.isEmpty() && pfx.archivo_->open()) {
    pfx.archivo_->write(bytes);
    pfx.archivo_->flush();
  }
  if (pfx.Existe()) return true;
  if (s.mensajes) {
    s.mensajes->Muestra(QStringLiteral("El Archivo Especificado en : ") + pfx.Ruta() +
                            QStringLiteral(" de YOQ No Existe o no Contiene el Archivo"),
                        kYoqfac, Icono::Informacion);
    s.mensajes->Muestra(QStringLiteral("Error al crear el Archivo PFX"), kYoqfac, Icono::Critico);
  }
  return false;
}

bool SubePFXDfacture(Sesion& s, const QString& serie, int folio, const ArchivoPFX& pfx) {
  const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, cuenta, &s.sErrorPAC)) return false;
  const QByteArray bytes = LeeArchivo(pfx.Ruta());
  const auto datos = AlmacenPac::DatosCancelacionDe(*s.oConexion, serie, folio);
  if (!datos) return false;
  const Op op = Op::SubirPFX;
  const QByteArray solicitud = ServicioDfacture::Solicitud(cuenta, op,
                                                           {{"user", cuenta.usuario},
                                                            {"password", cuenta.password},
                                                            {"rfc", datos->rfc},
                                                            {"pfx", QString::fromLatin1(bytes.toBase64())}});
  s.sErrorPAC.clear();
  DocumentoXml d;
  return PostaConReintentos(s, ServicioDfacture::Url(cuenta), ServicioDfacture::AccionSoap(cuenta, op), solicitud, d,
                            [&](const DocumentoXml& r) {
                              return ServicioDfacture::Miembro(r, op, "codigo") == QLatin1String("100");
                            });
}

bool CancelaRetencionDfacture(Sesion& s, const QString& serie, int folio, const QString&, const QString& url) {
  const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, cuenta, &s.sErrorPAC)) return false;
  const auto datos = AlmacenPac::DatosCancelacionDe(*s.oConexion, serie, folio);
  if (!datos) return false;
  const MotivoPedido pedido = MotivoDe(s, serie, folio);
  const Op op = Op::CancelacionRetenciones;
  const QByteArray solicitud = ServicioDfacture::Solicitud(cuenta, op,
                                                           {{"user", cuenta.usuario},
                                                            {"password", cuenta.password},
                                                            {"rfc", datos->rfc},
                                                            {"uuid", datos->uuid},
                                                            {"password_pfx", PasswordLlaveSerie(s, datos->contras)},
                                                            {"motivo", pedido.motivo},
                                                            {"uuidRelacionado", pedido.uuidRelacionado}});
  s.sErrorPAC.clear();
  DocumentoXml d;
  // Only an answer that carries a code is an answer: an HTTP error page, a SOAP
  // fault or an empty result is told by what came (PostaConReintentos) and
  // changes nothing.
  if (!PostaConReintentos(s, url, ServicioDfacture::AccionSoap(cuenta, op), solicitud, d, [&](const DocumentoXml& r) {
        return !ServicioDfacture::Miembro(r, op, "codigo").trimmed().isEmpty();
      }))
    return false;
  const QString codigo = CodigoRetencion(ServicioDfacture::Miembro(d, op, "codigo"));
  const QString mensaje = ServicioDfacture::Miembro(d, op, "mensaje");
  QString acuse;
  if (codigo == QLatin1String("201") || codigo == QLatin1String("202")) ConsultaAcuseDfacture(s, serie, folio, acuse);
  return ProcesaCancelacionRetencionDfacture(s, acuse, serie, folio, codigo, mensaje);
}

bool ProcesaCancelacionRetencionDfacture(Sesion& s, const QString& acuse, const QString& serie, int folio,
                                         const QString& respondido, const QString& mensaje) {
  const QString codigo = CodigoRetencion(respondido);
  auto muestra = [&](const QString& texto, const QString& titulo, Icono icono) {
    if (s.mensajes) s.mensajes->Muestra(texto, titulo, icono);
  };
  // Every code the SAT publishes is told from its table: 201 and 202 as the
  // document cancelled, a refusal by its meaning.
  const QString aviso = ContratoSat::AvisoCancelacion(codigo, true);
  if (codigo != QLatin1String("201") && codigo != QLatin1String("202")) {
    // A refusal, but for Dfacture's own codes of a request in process.
    if (!AlmacenPac::CodigoEnProceso(codigo)) s.sCodigoRechazo = codigo;
    DejaCodigoDelPac(s, codigo, mensaje, aviso);
  }
  try {
    if (codigo == QLatin1String("201") || codigo == QLatin1String("202")) {
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, acuse);
      if (GuardaAcuseCancelacion(s, RutaAcuseCancelacion(s.sRutaAcuse, serie, folio), acuse)) muestra(aviso, kTituloAplicacion, Icono::Ninguno);
    } else if (!aviso.isEmpty()) {
      muestra(aviso, kTituloAplicacion, Icono::Ninguno);
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, std::nullopt);
    } else {
      // A refusal: its code and text (DejaCodigoDelPac) go in the one message
      // that the cancellation form shows.
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, QString());
    }
  } catch (const ErrorBD&) {
    // A failed update is not reported; the dispatcher reads the stored code.
  }
  return true;
}

bool GuardaAcuseCancelacion(Sesion& s, const QString& ruta, const QString& texto) {
  QFile f(ruta);
  if (!ruta.isEmpty() && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto.toUtf8()) >= 0) return true;
  if (s.mensajes)
    s.mensajes->Muestra(QStringLiteral("Falló la creación del archivo de Acuse de Cancelación"), kTituloAplicacion,
                        Icono::Critico);
  return false;
}

namespace {

// Dfacture's own answer codes of a CFDI cancellation and what the user is told;
// the SAT's codes (202 to 206) are told from the SAT's table. Codes 201 and 202
// store the acknowledgement and write its file; the others store the code.
struct AvisoCancelacion {
  const char* codigo;
  const char* texto;
  Icono icono;
};
const AvisoCancelacion kAvisosCFDI[] = {
    {"402", "El UUID enviado no tiene un formato correcto", Icono::Ninguno},
    {"602", "Comprobante no encontrado.", Icono::Critico},
    {"211", "Comprobante enviado a Cancelar, Pendiente de respuesta.", Icono::Exclamacion},
    {"214", "Comprobante en Proceso de cancelación.", Icono::Exclamacion},
};

// The document's receiver RFC and total as the request carries them (both empty
// when the header row is missing).
std::pair<QString, QString> ReceptorYTotal(Conexion& con, const QString& tabla, const QString& serie, int folio) {
  if (!AlmacenPac::EsTablaEncabezado(tabla) || tabla.toUpper() == QLatin1String("RETENCIONES")) return {};
  Registros r = con.Consulta(QStringLiteral("SELECT RFC, TOTAL FROM %1 WHERE SERIE = ? AND FOLIO = ? LIMIT 1")
                                 .arg(tabla.toUpper()),
                             {serie, folio});
  if (!r.Siguiente()) return {};
  return {r.Texto("RFC"), r.DecimalDe("TOTAL").TextoMinimo()};
}

}  // namespace

bool CancelaCFDIDfacture(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                         const QString& tabla, const QString&, const QString& url) {
  const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, cuenta, &s.sErrorPAC)) return false;
  FaltaSellos falta;
  const auto sellos = LeeSellosSerie(s, serie, &falta);
  if (!sellos) {
    if (falta == FaltaSellos::SinRegistro && s.mensajes)
      s.mensajes->Muestra(QStringLiteral("Ocurrió un error al obtener los sellos digitales"), kTituloAplicacion,
                          Icono::Critico);
    s.sErrorPAC = QStringLiteral("Ocurrió un error al obtener los sellos digitales");
    return false;
  }
  const auto [receptor, total] = ReceptorYTotal(*s.oConexion, tabla, serie, folio);
  const auto datos = AlmacenPac::DatosCancelacionDe(*s.oConexion, serie, folio);
  if (!datos) return false;
  const MotivoPedido pedido = MotivoDe(s, serie, folio);
  const Op op = Op::CancelarCFDI;
  const QByteArray solicitud = ServicioDfacture::Solicitud(
      cuenta, op,
      {{"user", cuenta.usuario},
       {"password", cuenta.password},
       {"rfcEmisor", datos->rfc},
       {"rfcReceptor", receptor},
       {"uuid", datos->uuid},
       {"total", total},
       {"certificado", QString::fromLatin1(sellos->certificado.toBase64())},
       {"llave", QString::fromLatin1(sellos->llave.toBase64())},
       {"password_llave", sellos->password},
       {"motivo", pedido.motivo},
       {"uuidRelacionado", pedido.uuidRelacionado}});
  s.sErrorPAC.clear();
  DocumentoXml d;
  // Only an answer that carries a code is an answer: a fault, an error page or an
  // empty body changes nothing and counts as a failed attempt.
  const QString rutaCodigo = ServicioDfacture::RutaResultado(op, QStringLiteral("codigo"));
  if (!PostaConReintentos(s, url, ServicioDfacture::AccionSoap(cuenta, op), solicitud, d, [&](const DocumentoXml& r) {
        return !r.TextoDe(rutaCodigo).value_or(QString()).isEmpty();
      }))
    return false;
  if (QFile::exists(rutaSolicitud)) QFile::remove(rutaSolicitud);
  const QString codigo = d.TextoDe(rutaCodigo).value_or(QString());
  const QString mensaje = ServicioDfacture::Miembro(d, op, QStringLiteral("mensaje"));
  std::optional<QString> acuse;
  if (codigo == QLatin1String("201") || codigo == QLatin1String("202")) {
    QString texto;
    if (ConsultaAcuseDfacture(s, serie, folio, texto) && !texto.trimmed().isEmpty()) acuse = texto;
  }
  return RegistraCodigoCancelacionDfacture(s, acuse, serie, folio, codigo, mensaje);
}

bool RegistraCodigoCancelacionDfacture(Sesion& s, const std::optional<QString>& acuse, const QString& serie,
                                       int folio, const QString& codigo, const QString& mensaje) {
  auto muestra = [&](const QString& texto, const QString& titulo, Icono icono) {
    if (s.mensajes) s.mensajes->Muestra(texto, titulo, icono);
  };
  const AvisoCancelacion* aviso = nullptr;
  for (const auto& a : kAvisosCFDI)
    if (codigo == QLatin1String(a.codigo)) aviso = &a;
  // The SAT's notice of the code (202 among them); empty for Dfacture's own.
  const QString avisoSat = aviso ? QString() : ContratoSat::AvisoCancelacion(codigo, false);
  if (codigo != QLatin1String("201") && codigo != QLatin1String("202"))
    DejaCodigoDelPac(s, codigo, mensaje, aviso ? QString::fromUtf8(aviso->texto) : avisoSat);
  // Every code but those that take the request (201, 202, and Dfacture's own
  // 211 and 214 of a request waiting for the receiver) is a refusal.
  if (codigo != QLatin1String("201") && codigo != QLatin1String("202") && !AlmacenPac::CodigoEnProceso(codigo))
    s.sCodigoRechazo = codigo;
  try {
    const QString carpeta = AlmacenPac::RutaSerie(*s.oConexion, serie).value_or(QString());
    if (codigo == QLatin1String("201") || codigo == QLatin1String("202")) {
      // Without the acknowledgement the code is stored and the earlier
      // acknowledgement stays; no empty file is written. A request the SAT took
      // (201) stays in process, as with every PAC, until the SAT's status settles
      // it; the form that asked tells the outcome.
      const bool tomada = codigo == QLatin1String("201");
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, tomada ? QStringLiteral("211") : codigo, acuse);
      if (tomada) {
        // The SAT received the request: told by the SAT's meaning of 201, with
        // the request in process; Dfacture's own words of it go to the log. The
        // failure of the acknowledgement's fetch is told as such.
        if (!mensaje.trimmed().isEmpty())
          qInfo().noquote() << QStringLiteral("Dfacture, cancelación de %1%2: %3").arg(serie).arg(folio).arg(mensaje);
        s.sErrorPAC = ContratoSat::CodigoYAviso(codigo, false);
        if (acuse)
          GuardaAcuseCancelacion(s, RutaAcuseCancelacion(carpeta, serie, folio), *acuse);
        else
          s.sErrorPAC += (s.sErrorPAC.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                         QStringLiteral("No se pudo obtener su Acuse de Cancelación; consulte su estatus más tarde.");
      } else if (!acuse) {
        // Told with the cancellation's result, in the form's one message.
        s.sErrorPAC = QStringLiteral("No se pudo obtener su Acuse de Cancelación; consulte su estatus más tarde.");
      } else if (GuardaAcuseCancelacion(s, RutaAcuseCancelacion(carpeta, serie, folio), *acuse)) {
        muestra(avisoSat, kTituloAplicacion, Icono::Ninguno);
      }
    } else if (aviso) {
      muestra(QString::fromUtf8(aviso->texto), kTituloAplicacion, aviso->icono);
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, std::nullopt);
    } else if (!avisoSat.isEmpty()) {
      muestra(avisoSat, kTituloAplicacion, Icono::Ninguno);
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, std::nullopt);
    } else {
      // A refusal: its code and text (DejaCodigoDelPac) go in the one message
      // that the cancellation form shows.
      AlmacenPac::GuardaCancelacion(*s.oConexion, serie, folio, codigo, QStringLiteral(""));
    }
  } catch (const ErrorBD&) {
    // The PAC's code and text stay before the failure's: a pending or refused
    // answer is still told as the PAC gave it.
    const QString falla = QStringLiteral("Error al obtener los datos del timbre");
    s.sErrorPAC = s.sErrorPAC.isEmpty() ? falla : s.sErrorPAC + QStringLiteral("\r\n") + falla;
  }
  return true;
}
