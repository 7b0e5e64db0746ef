#include "pac/RespuestaPac.h"
#include "pac/RotacionPacs.h"
#include "pac/CancelacionProdigia.h"

#include <QDebug>
#include <QFile>

#include "company/Secretos.h"
#include "pac/AlmacenPac.h"
#include "pac/ArchivosPac.h"
#include "pac/ContratoProdigia.h"
#include "pac/ContratoSat.h"
#include "pac/FormateaXmlTimbrado.h"
#include "pac/ServicioProdigia.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kTitulo = QStringLiteral("Error al Cancelar");
const QString kErrorRespuesta = QStringLiteral("Ocurrió un error al procesar la respuesta XML del Web Service Error");

QString ErrorCancelacion(const QString& codigo, const QString& separador, const QString& mensaje) {
  return QStringLiteral("Error al cancelar\r\nCódigo de respuesta: ") + codigo + QStringLiteral(".\r\n") + separador +
         QStringLiteral("Mensaje de respuesta: ") + mensaje;
}

// The series' certificate, key and key password; nullopt when a file name is
// unsafe or a file cannot be read.
struct LlavesSerie {
  QByteArray certificado, llave;
  QString password;
};
std::optional<LlavesSerie> LeeLlavesSerie(Sesion& s, const QString& serie) {
  const auto archivos = AlmacenPac::ArchivosDeSerie(*s.oConexion, serie);
  if (!archivos) return std::nullopt;
  const auto rutaCer = RutaEnCarpetaDatos(s, archivos->certificado);
  const auto rutaKey = RutaEnCarpetaDatos(s, archivos->llave);
  const auto cer = rutaCer ? LeeArchivoCompleto(*rutaCer) : std::nullopt;
  const auto key = rutaKey ? LeeArchivoCompleto(*rutaKey) : std::nullopt;
  if (!cer || !key) return std::nullopt;
  return LlavesSerie{*cer, *key, DescifraSecreto(s, archivos->clave)};
}

// The acknowledgement text of an accepted answer and, in production, its file.
QString GuardaAcuse(const QString& base64, const QString& archivo) {
  const auto bytes = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!bytes) return {};
  DocumentoXml acuse;
  // A text that is not XML is kept as it came and no file is written.
  if (!acuse.CargaBytes(*bytes)) return QString::fromUtf8(*bytes);
  const QString texto = acuse.Xml();
  IndentaNodoXML(acuse.Raiz(), 0);
  if (!archivo.isEmpty()) {
    QFile::remove(archivo);
    acuse.Guarda(archivo);
  }
  return texto;
}

ResultadoProdigia Procesa(Sesion& s, const QString& respuesta, const QString& errorPost, const QString& carpeta,
                          const QString& serie, int folio, bool retencion) {
  Conexion& con = *s.oConexion;
  // A refusal stores its code (none when the answer gave none) and marks the
  // answer a refusal for the dispatcher; an answer that is not Prodigia's
  // stores nothing. Either is told once: the text goes to sErrorPAC and its box.
  const auto falla = [&](const QString& codigo, const QString& texto, Icono icono) {
    if (!codigo.isEmpty()) {
      s.sCodigoRechazo = codigo;
      AlmacenPac::GuardaCodigoCancelacion(con, serie, folio, codigo, QString());
    }
    s.sErrorPAC = texto;
    if (s.mensajes) s.mensajes->Muestra(texto, kTitulo, icono);
    return ResultadoProdigia::Rechazada;
  };
  if (!errorPost.isEmpty() && respuesta.isEmpty()) return falla(QString(), errorPost, Icono::Exclamacion);
  DocumentoXml d;
  // An answer that came and is not the operation's is told as what came.
  if (!d.Carga(respuesta))
    return falla(QString(), RespuestaPac::TextoRespuestaInesperada(kPacProdigia, 0, respuesta.toUtf8()), Icono::Critico);
  if (const auto fallaSoap = RespuestaPac::LeeFallaSoap(d))
    return falla(QString(), RespuestaPac::TextoFallaSoap(kPacProdigia, *fallaSoap), Icono::Critico);
  const QString rutaRetorno =
      retencion ? QStringLiteral("S:Envelope/S:Body/") +
                      ServicioProdigia::ElementoRespuestaProdigia(QStringLiteral("CANCELACIONRETENCIONES")) +
                      QStringLiteral("/return")
                : ContratoProdigia::kRetorno;
  const auto retorno = d.TextoDe(rutaRetorno);
  if (!retorno)
    return falla(QString(), RespuestaPac::TextoRespuestaInesperada(kPacProdigia, 0, respuesta.toUtf8()),
                 Icono::Critico);
  DocumentoXml interno;
  const auto statusOk = interno.Carga(*retorno) ? interno.TextoDe(ContratoProdigia::kCancelStatusOk) : std::nullopt;
  if (!statusOk)
    return falla(QString(), kErrorRespuesta + QStringLiteral(": La respuesta no contiene el estado de la cancelación"),
                 Icono::Critico);

  if (*statusOk != QLatin1String("true")) {
    const QString codigo = interno.TextoDe(ContratoProdigia::kCancelCodigo).value_or(QString());
    return falla(codigo,
                 ErrorCancelacion(codigo, retencion ? QString() : QStringLiteral(" "),
                                  interno.TextoDe(ContratoProdigia::kCancelMensaje).value_or(QString())),
                 Icono::Critico);
  }

  const auto codigoSAT = interno.TextoDe(ContratoProdigia::kCancelCodigoUUID);
  if (!codigoSAT)
    return falla(QString(), kErrorRespuesta + QStringLiteral(": La respuesta no contiene el código de la cancelación"),
                 Icono::Critico);
  QString codigo = codigoSAT->trimmed();
  const QString acuse =
      GuardaAcuse(interno.TextoDe(ContratoProdigia::kCancelAcuse).value_or(QString()),
                  RutaAcuseCancelacion(carpeta, serie, folio));
  if (!retencion) {
    // Accepted or waiting for the receiver: in process until SAT's status settles
    // it; cancelled with the receiver's acceptance or at the end of its term (95,
    // 98) as the dispatcher reads it.
    const QString respondido = codigo;
    codigo = ContratoProdigia::CodigoGuardado(codigo);
    // The SAT's refusals (its 211 among them) are refusals, whatever the code
    // stored for them reads as.
    if (ContratoSat::EsRechazo(respondido, false)) s.sCodigoRechazo = respondido;
    AlmacenPac::GuardaCodigoCancelacion(con, serie, folio, codigo, acuse);
    // A code that does not cancel (in process, or refused) is told for the
    // form: a code the SAT publishes by the SAT's meaning (its 201, a request
    // received, stays in process whatever words Prodigia gives it, which go to
    // the log), any other by Prodigia's text of it.
    if (!ContratoProdigia::CodigoCancelado(codigo, false)) {
      const QString texto = interno.TextoDe(ContratoProdigia::kCancelMensajeUUID).value_or(QString()).trimmed();
      s.sErrorPAC = ContratoSat::CodigoYAviso(respondido, false);
      if (s.sErrorPAC.isEmpty())
        s.sErrorPAC = texto.isEmpty() ? texto : QStringLiteral("Código %1: %2").arg(respondido, texto);
      else if (!texto.isEmpty())
        qInfo().noquote() << QStringLiteral("Prodigia, cancelación de %1%2: %3 %4").arg(serie).arg(folio).arg(respondido, texto);
    }
    return ResultadoProdigia::Aceptada;
  }
  AlmacenPac::GuardaCodigoCancelacion(con, serie, folio, codigo, acuse);
  if (codigo == QLatin1String("1201") || codigo == QLatin1String("1202")) return ResultadoProdigia::Aceptada;
  s.sCodigoRechazo = codigo;
  s.sErrorPAC = ErrorCancelacion(codigo, QString(), ContratoSat::AvisoCancelacion(codigo, true));
  if (s.mensajes) s.mensajes->Muestra(s.sErrorPAC, kTitulo, Icono::Critico);
  return ResultadoProdigia::Rechazada;
}

}  // namespace

QString CarpetaDeRuta(const QString& ruta) {
  const qsizetype i = std::max(ruta.lastIndexOf(QLatin1Char('/')), ruta.lastIndexOf(QLatin1Char('\\')));
  return i < 0 ? QString() : ruta.left(i + 1);
}

QString ArmaUUIDsCancelacion(Sesion& s, const QString& serie, int folio) {
  const auto c = AlmacenPac::SolicitudCancelacionDe(*s.oConexion, serie, folio);
  QStringList campos = {c.uuid, c.rfcReceptor, AlmacenPac::RfcEmpresa(*s.oConexion).value_or(QString()),
                        c.total.Texto(2), c.motivo};
  if (c.motivo == QLatin1String("01")) campos << c.uuidSustituye;
  return campos.join(QLatin1Char('|'));
}

QString ArmaUUIDsCancelacionRet(Sesion& s, const QString& serie, int folio) {
  const auto c = AlmacenPac::SolicitudCancelacionDe(*s.oConexion, serie, folio);
  QStringList campos = {c.uuid, c.motivo};
  if (c.motivo == QLatin1String("01")) campos << c.uuidSustituye;
  return campos.join(QLatin1Char('|'));
}

ResultadoProdigia CancelaProdigia(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                                  const QString& url, bool retencion) {
  try {
    const auto llaves = LeeLlavesSerie(s, serie);
    if (!llaves) {
      s.sErrorPAC = QStringLiteral("No se pudieron leer el certificado y la llave de la serie ") + serie;
      return ResultadoProdigia::Interrumpida;
    }
    const ServicioProdigia::Cuenta cuenta = ServicioProdigia::LeeCuenta(s);
    if (!cuenta.errorPassword.isEmpty()) {
      s.sErrorPAC = cuenta.errorPassword;
      return ResultadoProdigia::Interrumpida;
    }
    const QString clave = retencion ? QStringLiteral("CANCELACIONRETENCIONES") : QStringLiteral("CANCELACION");
    const QByteArray solicitud = ServicioProdigia::SolicitudProdigia(
        clave, cuenta,
        {{QStringLiteral("rfcEmisor"), AlmacenPac::RfcEmpresa(*s.oConexion).value_or(QString())},
         {QStringLiteral("arregloUUID"),
          retencion ? ArmaUUIDsCancelacionRet(s, serie, folio) : ArmaUUIDsCancelacion(s, serie, folio)},
         {QStringLiteral("cert"), QString::fromLatin1(llaves->certificado.toBase64())},
         {QStringLiteral("key"), QString::fromLatin1(llaves->llave.toBase64())},
         {QStringLiteral("keyPass"), llaves->password}});
    QString errorPost;
    const QString respuesta = ServicioProdigia::EnviaSolicitudProdigia(s, url, QString(), solicitud, &errorPost);
    const ResultadoProdigia r =
        Procesa(s, respuesta, errorPost, CarpetaDeRuta(rutaSolicitud), serie, folio, retencion);
    if (QFile::exists(rutaSolicitud)) QFile::remove(rutaSolicitud);
    return r;
  } catch (const ErrorBD& e) {
    s.sErrorPAC = e.texto;
    return ResultadoProdigia::Interrumpida;
  }
}

bool CancelaCFDIProdigia(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio, const QString&,
                         const QString&, const QString& url) {
  return CancelaProdigia(s, rutaSolicitud, serie, folio, url, false) == ResultadoProdigia::Aceptada;
}

bool CancelaRetencionProdigia(Sesion& s, const QString& rutaSolicitud, const QString& serie, int folio,
                              const QString&, const QString&, const QString& url) {
  return CancelaProdigia(s, rutaSolicitud, serie, folio, url, true) == ResultadoProdigia::Aceptada;
}
