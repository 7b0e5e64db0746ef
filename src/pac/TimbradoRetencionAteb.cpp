#include "pac/TimbradoRetencionAteb.h"

#include <optional>

#include "company/Secretos.h"
#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/AlmacenTimbradoPac.h"
#include "pac/ContratoAteb.h"
#include "pac/EsperaPac.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/RecuperaTimbreAteb.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "pac/TimbradoDfacture.h"
#include "pac/TimbradoAteb.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

const QString kErrorDatosTimbre = QStringLiteral("Error al obtener los datos del timbre");
constexpr auto kOperacion = ContratoAteb::Operacion::GeneraTimbreRetencion;

// The PAC's reasons inside an error result, without the quotes of the attribute
// form, joined by blanks; nullopt when it gives none in either of Ateb's forms.
std::optional<QString> DescripcionError(const ContratoAteb::ErrorAteb& error) {
  if (error.descripciones.isEmpty()) return std::nullopt;
  QStringList textos;
  for (QString d : error.descripciones) {
    if (d.size() >= 2 && d.front() == d.back() && (d.front() == u'"' || d.front() == u'\''))
      d = d.mid(1, d.size() - 2);
    textos << d;
  }
  return textos.join(QLatin1Char(' '));
}

// The stamp's values as its element holds them (TimbreFiscalDigital 1.0 names,
// or 1.1 ones); nullopt when the text is no stamp element.
std::optional<AlmacenPac::Timbre> LeeTimbre(const QString& texto, QString* selloCFD) {
  DocumentoXml d;
  if (!d.Carga(texto)) return std::nullopt;
  const NodoXml t = d.Raiz();
  if (t.Nombre().section(u':', -1) != QLatin1String("TimbreFiscalDigital")) return std::nullopt;
  AlmacenPac::Timbre r;
  r.timbrado = texto;
  r.uuid = t.Atributo(QStringLiteral("UUID")).trimmed();
  r.fechaTimbrado = t.Atributo(QStringLiteral("FechaTimbrado"));
  // Either spelling is read whatever the version says: a PAC may answer a 2.0
  // document with a 1.0 stamp's names.
  r.certificadoSAT = AtributoDelTimbre(texto, QStringLiteral("NoCertificadoSAT"));
  r.selloSAT = AtributoDelTimbre(texto, QStringLiteral("SelloSAT"));
  *selloCFD = AtributoDelTimbre(texto, QStringLiteral("SelloCFD"));
  return r;
}

// The seal stored with the document.
QString SelloDocumento(Conexion& con, const QString& serie, int folio) {
  return con.Escalar(QStringLiteral("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"), {serie, folio})
      .toString();
}

// Stores a stamp of this document, counts it and makes its QR image.
bool GuardaTimbreRetencion(Sesion& s, const QString& texto, const QString& serie, int folio) {
  QString selloCFD;
  const auto t = LeeTimbre(texto, &selloCFD);
  if (!t || !t->Completo() || t->fechaTimbrado.isEmpty()) {
    // Ateb may hold a stamp this program could not read: asking it again gives it back.
    s.sErrorPACRet = kErrorDatosTimbre;
    MarcaTimbreIncierto(s);
    return false;
  }
  bool guardado = false;
  try {
    if (selloCFD != SelloDocumento(*s.oConexion, serie, folio)) {
      s.sErrorPACRet = QStringLiteral("El timbre recibido no corresponde al sello del documento %1%2")
                           .arg(serie.trimmed())
                           .arg(folio);
      MarcaTimbreIncierto(s);
      return false;
    }
    guardado = AlmacenPac::GuardaTimbre(*s.oConexion, serie, folio, *t, s.sRFCContribuyente, s.sNombrePC);
  } catch (const ErrorBD&) {
  }
  if (!guardado) {
    s.sErrorPACRet = AlmacenPac::TimbreSinGuardar(*s.oConexion, kErrorDatosTimbre);
    MarcaTimbreIncierto(s);
    return false;
  }
  s.bTimbradoRet = true;

  // The stamp is stored: from here on a failure only leaves its text.
  std::optional<QString> textoQR;
  try {
    if (const auto q = AlmacenPac::DatosQRRetencion(*s.oConexion, serie, folio))
      textoQR = TextoQRRetencion(*q);
  } catch (const ErrorBD&) {
  }
  QString error;
  ImagenQRDelTimbre(s, textoQR, serie, folio, &error);
  if (!error.isEmpty())
    s.sErrorPACRet = QStringLiteral("No se pudo inicializar el codificador de la imagen QR: ") + error;
  else
    AvisaTimbrePrueba(s, texto);
  return true;
}

bool ProcesaTimbreRetencionATEB(Sesion& s, const QString& rutaXml, const QString& resultado, const QString& serie,
                                int folio) {
  s.bTimbradoRet = false;
  const auto error = ContratoAteb::LeeErrorAteb(resultado);
  if (!error) return GuardaTimbreRetencion(s, resultado, serie, folio);
  if (const auto d = DescripcionError(*error)) s.sErrorPACRet = QStringLiteral("Problema: ") + *d;
  if (!ContratoAteb::EsYaTimbrado(*error)) {
    MarcaPacRechazo(s);
    return false;
  }

  // Stamped before: that stamp is fetched and stored like a new one.
  const QString recuperado = RecuperaTimbreATEB(s, rutaXml, serie, folio);
  if (recuperado.contains(QLatin1String("Error"))) {
    const auto errorRec = ContratoAteb::LeeErrorAteb(recuperado);
    if (const auto d = errorRec ? DescripcionError(*errorRec) : std::nullopt)
      s.sErrorPACRet = QStringLiteral("ProblemaRec: ") + *d;
    // Only Ateb can give that stamp back.
    MarcaTimbreIncierto(s);
    return false;
  }
  return GuardaTimbreRetencion(s, recuperado, serie, folio);
}

}  // namespace

void AvisaTimbrePrueba(Sesion& s, const QString& timbre) {
  DocumentoXml d;
  if (!s.mensajes || !d.Carga(timbre)) return;
  if (d.Raiz().Atributo(QStringLiteral("Leyenda")) == QLatin1String("Timbre de prueba"))
    s.mensajes->Muestra(QStringLiteral("El Comprobante se ha timbrado correctamente pero se ha detectado que ha sido en "
                                       "modo pruebas por lo que el comprobante posiblemente no sea válido, si es usted "
                                       "cliente final contacte a soporte técnico YOQ"),
                        QStringLiteral("Alerta De Timbrado"), Icono::Critico);
}

bool TimbraRetencionATEB(Sesion& s, const QString& rutaXml, const QString& serie, int folio,
                         const QString& soapAction, const QString& url) {
  const auto archivo = ServicioDfacture::LeeSinSaltos(rutaXml);
  if (!archivo) {
    s.sErrorPACRet = QStringLiteral("No se pudo leer el archivo ") + rutaXml;
    return false;
  }
  std::optional<AlmacenPac::CuentaVarsis> cuenta;
  try {
    cuenta = AlmacenPac::CuentaPacVarsis(*s.oConexion);
  } catch (const ErrorBD& e) {
    s.sErrorPACRet = e.texto;
    return false;
  }
  if (!cuenta) return false;
  if (!cuenta->usuario.isValid() || !cuenta->password.isValid()) {
    s.sErrorPACRet = QStringLiteral("Debe especificar usuario y contraseña para timbrado, YOQFAC");
    return false;
  }
  std::optional<QString> password =
      AjustesPac::PasswordCuentaContribuyente(s, cuenta->usuario.toString(), cuenta->password.toString(), &s.sErrorPACRet);
  if (!password) {
    MarcaPacInutilizable(s);
    return false;
  }
  const QByteArray sobre = SobreAteb(kOperacion, ContratoAteb::Espacio(s, kOperacion), cuenta->usuario.toString(),
                                     *password, *archivo);
  password->fill(u'\0');
  s.sErrorPACRet.clear();

  const RespuestaHttp r = EnviaConEspera(s, kTituloEnviandoSAT, url, soapAction, sobre);
  s.sStatusHTTP = r.StatusHTTP();
  if (r.bErrorTransporte) {
    s.sErrorPACRet = r.TextoErrorTransporte();
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  if (r.iStatus != 200) {
    s.sErrorPACRet = r.TextoErrorEstado() + QStringLiteral("Al Timbrar el Recibo: ") + serie + QString::number(folio);
    // A gateway's status or a page that is not the PAC's: it may have stamped.
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  DocumentoXml d;
  if (!d.CargaBytes(r.cuerpo)) {
    // An empty or cut answer: Ateb may have stamped the document.
    MarcaTimbreIncierto(s);
    s.sErrorPACRet = QStringLiteral("Ocurrió un error al procesar la respuesta XML del Web Service Error Code: %1 Razón:  %2")
                         .arg(d.CodigoError())
                         .arg(d.RazonError());
    return false;
  }
  const QString rutaResultado = ContratoAteb::RutaResultado(ContratoAteb::De(kOperacion));
  const auto resultado = d.TextoDe(rutaResultado);
  if (!resultado) {
    MarcaTimbreIncierto(s);
    s.sErrorPACRet = RespuestaPacIlegible(kPacAteb, serie, folio, d);
    return false;
  }
  return ProcesaTimbreRetencionATEB(s, rutaXml, *resultado, serie, folio);
}
