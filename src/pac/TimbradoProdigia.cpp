#include "pac/TimbradoProdigia.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/AlmacenTimbradoPac.h"
#include "pac/ContratoProdigia.h"
#include "pac/FormateaXmlTimbrado.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioProdigia.h"
#include "pac/TimbradoDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kTituloError = QStringLiteral("Error al Timbrar");
const QString kMarcaPrueba = QStringLiteral("*** generado en modo de pruebas ***");

struct ClaseProdigia {
  const char* clave;
  const char* campoDocumento;
  const char* rutaTimbre;
  bool enviaSoapAction;
  QString Sesion::*error;
  bool Sesion::*timbrado;
};

const ClaseProdigia kCFDI{"TIMBRADO", "cfdiXml", "cfdi:Comprobante/cfdi:Complemento/tfd:TimbreFiscalDigital", false,
                          &Sesion::sErrorPAC, &Sesion::bTimbrado};
const ClaseProdigia kRetencion{"TIMBRADORETENCION", "xml",
                               "retenciones:Retenciones/retenciones:Complemento/tfd:TimbreFiscalDigital", true,
                               &Sesion::sErrorPACRet, &Sesion::bTimbradoRet};

void Muestra(Sesion& s, const QString& texto, Icono icono) {
  if (s.mensajes) s.mensajes->Muestra(texto, kTituloError, icono);
}

// QR text of the stamped document: a CFDI from the document itself, a
// withholding document from the database.
std::optional<QString> TextoQR(Sesion& s, const ClaseProdigia& c, const DocumentoXml& timbrado, const QString& serie,
                               int folio) {
  if (&c == &kRetencion) {
    const auto q = AlmacenPac::DatosQRRetencion(*s.oConexion, serie, folio);
    if (!q) return std::nullopt;
    return TextoQRRetencion(*q);
  }
  const NodoXml tfd = timbrado.SeleccionaNodo(QString::fromLatin1(c.rutaTimbre));
  const NodoXml emisor = timbrado.SeleccionaNodo("cfdi:Comprobante/cfdi:Emisor");
  const NodoXml receptor = timbrado.SeleccionaNodo("cfdi:Comprobante/cfdi:Receptor");
  if (!tfd || !emisor || !receptor) return std::nullopt;
  const NodoXml raiz = timbrado.Raiz();
  return TextoQRCFDI(AjustesPac::Valor(s, AjustesPac::kVerificacionSAT), tfd.Atributo("UUID"),
                     emisor.Atributo("Rfc"), receptor.Atributo("Rfc"), Decimal::De(raiz.Atributo("Total")),
                     raiz.Atributo("Sello"));
}

bool Timbra(Sesion& s, const ClaseProdigia& c, const QString& rutaXml, const QString& serie, int folio,
            const QString& soapAction, const QString& url) {
  s.*c.timbrado = false;
  QString& error = s.*c.error;
  // A failure is the adapter's error text (recorded by the rotation) and, past
  // the post, a message.
  const auto falla = [&](const QString& texto, Icono icono) {
    error = texto;
    if (&c == &kRetencion && icono != Icono::Ninguno && texto.startsWith("Error al timbrar")) s.sErrorPAC = texto;
    if (icono != Icono::Ninguno) Muestra(s, texto, icono);
    return false;
  };
  const auto inesperado = [&](const QString& descripcion) {
    return falla(QStringLiteral("Ha ocurrido un error inesperado: ") + descripcion, Icono::Critico);
  };

  DocumentoXml documento;
  if (!documento.CargaArchivo(rutaXml))
    return inesperado(QStringLiteral("No se pudo leer el archivo ") + rutaXml);
  const QString xml = &c == &kCFDI ? MueveNamespacesRaiz(documento.Xml()) : documento.Xml();

  const ServicioProdigia::Cuenta cuenta = ServicioProdigia::LeeCuenta(s);
  if (!cuenta.errorPassword.isEmpty()) {
    MarcaPacInutilizable(s);
    return falla(cuenta.errorPassword, Icono::Exclamacion);
  }
  const QString clave = QString::fromLatin1(c.clave);
  const QByteArray solicitud = ServicioProdigia::SolicitudProdigia(
      clave, cuenta,
      {{QString::fromLatin1(c.campoDocumento), xml, true}, {"opciones", ContratoProdigia::kOpcionYaTimbrado, false}});
  QString errorPost;
  bool postIncierto = false;
  const QString respuesta = ServicioProdigia::EnviaSolicitudProdigia(s, url, c.enviaSoapAction ? soapAction : QString(),
                                                                     solicitud, &errorPost, &postIncierto);
  if (!errorPost.isEmpty() && respuesta.isEmpty()) {
    if (postIncierto) MarcaTimbreIncierto(s);
    return falla(errorPost, Icono::Ninguno);
  }

  // An answer that is empty, cut or not XML leaves the outcome unknown: Prodigia
  // may have stamped the document, and asking again gives that stamp (code 307).
  // Its text is kept, with no message box of its own: the rotation asks again and
  // the issue shows the outcome once.
  const auto incierto = [&](const QString& texto) {
    MarcaTimbreIncierto(s);
    return falla(texto, Icono::Ninguno);
  };
  DocumentoXml d;
  if (!d.Carga(respuesta))
    return incierto(QStringLiteral("Ocurrió un error al procesar la respuesta XML del Web Service Error Code: %1 Razón:  %2")
                        .arg(d.CodigoError())
                        .arg(d.RazonError()));
  // An answer without its result says which PAC could not be read and that the
  // document stays unstamped; the issue shows it, once.
  const auto ilegible = [&] { return falla(RespuestaPacIlegible(kPacProdigia, serie, folio, d), Icono::Ninguno); };
  const auto retorno = d.TextoDe(ContratoProdigia::kRetorno);
  if (!retorno) return ilegible();
  DocumentoXml interno;
  if (!interno.Carga(*retorno))
    return incierto(QStringLiteral("Ha ocurrido un error inesperado: La respuesta interna no es XML válido"));
  const auto ok = interno.TextoDe(ContratoProdigia::kTimbradoOk);
  const auto codigo = interno.TextoDe(ContratoProdigia::kTimbradoCodigo);
  if (!ok || !codigo) return ilegible();
  const auto mensaje = interno.TextoDe(ContratoProdigia::kTimbradoMensaje);
  if (*codigo != ContratoProdigia::kCodigoYaTimbrado && *ok != QLatin1String("true")) {
    if (!mensaje && &c == &kRetencion) return ilegible();
    MarcaPacRechazo(s);
    return falla(QStringLiteral("Error al timbrar\r\nCódigo de respuesta: ") + *codigo +
                     QStringLiteral(".\r\n Mensaje de respuesta: ") + mensaje.value_or(QString()),
                 Icono::Exclamacion);
  }

  // Stamp obtained: the stamped document comes whole, base64 of its UTF-8 text.
  // Until it is stored here, a failure leaves Prodigia holding a stamp we lack.
  const auto sinGuardar = [&](const QString& descripcion) {
    return incierto(QStringLiteral("Ha ocurrido un error inesperado: ") + descripcion);
  };
  const auto base64 = QByteArray::fromBase64Encoding(
      interno.TextoDe(ContratoProdigia::kTimbradoXml).value_or(QString()).trimmed().toLatin1(),
      QByteArray::AbortOnBase64DecodingErrors);
  DocumentoXml timbrado;
  if (!base64 || !timbrado.Carga(QString::fromUtf8(*base64)))
    return sinGuardar(QStringLiteral("El documento timbrado de la respuesta no se pudo leer"));
  const NodoXml tfd = timbrado.SeleccionaNodo(QString::fromLatin1(c.rutaTimbre));
  if (!tfd) return sinGuardar(QStringLiteral("El documento timbrado no contiene el timbre"));
  AlmacenPac::Timbre t;
  t.timbrado = tfd.Xml();
  t.selloSAT = interno.TextoDe(ContratoProdigia::kTimbradoSelloSAT).value_or(QString());
  t.certificadoSAT = interno.TextoDe(ContratoProdigia::kTimbradoCertificadoSAT).value_or(QString());
  t.fechaTimbrado = interno.TextoDe(ContratoProdigia::kTimbradoFecha).value_or(QString());
  for (const QString& ruta : ContratoProdigia::kTimbradoUUID)
    if (t.uuid.trimmed().isEmpty()) t.uuid = interno.TextoDe(ruta).value_or(QString());
  // An answer that names the folio fiscal, the SAT's seal or its certificate in no
  // element still carries them in the stamp, in its version's spelling.
  if (t.uuid.trimmed().isEmpty()) t.uuid = tfd.Atributo(QStringLiteral("UUID"));
  if (t.selloSAT.trimmed().isEmpty()) t.selloSAT = AtributoDelTimbre(t.timbrado, QStringLiteral("SelloSAT"));
  if (t.certificadoSAT.trimmed().isEmpty())
    t.certificadoSAT = AtributoDelTimbre(t.timbrado, QStringLiteral("NoCertificadoSAT"));
  if (t.uuid.trimmed().isEmpty()) return sinGuardar(QStringLiteral("La respuesta no contiene el UUID"));
  if (!t.Completo()) return sinGuardar(QStringLiteral("El timbre no contiene el sello o el certificado del SAT"));
  try {
    if (!AlmacenPac::GuardaTimbre(*s.oConexion, serie, folio, t, s.sRFCContribuyente, s.sNombrePC))
      return sinGuardar(QStringLiteral("No existe el registro del documento ") + serie + QString::number(folio));
  } catch (const ErrorBD& e) {
    return sinGuardar(AlmacenPac::TimbreSinGuardar(*s.oConexion, e.texto));
  }
  s.*c.timbrado = true;
  error.clear();

  // The stamp is stored: from here on a failure only leaves its text.
  std::optional<QString> textoQR;
  try {
    textoQR = TextoQR(s, c, timbrado, serie, folio);
  } catch (const ErrorBD&) {
  }
  ImagenQRDelTimbre(s, textoQR, serie, folio, &error);
  if (mensaje && mensaje->trimmed() == kMarcaPrueba && s.mensajes)
    s.mensajes->Muestra(QStringLiteral("El Comprobante se ha timbrado correctamente pero se ha detectado que ha sido en "
                                       "modo pruebas por lo que el comprobante posiblemente no sea válido, si es usted "
                                       "cliente final contacte a soporte técnico YOQ"),
                        QStringLiteral("Alerta De Timbrado"), Icono::Critico);
  return true;
}

}  // namespace

bool TimbraProdigia(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString& soapAction,
                    const QString& url) {
  return Timbra(s, kCFDI, rutaXml, serie, folio, soapAction, url);
}

bool TimbraRetencionProdigia(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                             const QString& soapAction, const QString& url) {
  return Timbra(s, kRetencion, rutaXml, serie, folio, soapAction, url);
}
