#include "pac/TimbradoDfacture.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenPac.h"
#include "pac/AlmacenTimbradoPac.h"
#include "pac/EsperaPac.h"
#include "pac/ImagenQRTimbre.h"
#include "pac/RotacionPacs.h"
#include "pac/ServicioDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

#include <algorithm>
#include <utility>

namespace {

const QString kErrorDatosTimbre = QStringLiteral("Error al obtener los datos del timbre");
const QString kEspacioTFD = QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital");
const QString kEsquemaTFD =
    QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd");
const QString kEspacioXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

using ContratoDfacture::Op;

struct ClaseDfacture {
  bool retencion;     // TimbrarRetenciones; a CFDI goes to the operation of its version
  const char* frase;  // of the text of a status other than 200
  QString Sesion::*error;
  bool Sesion::*timbrado;
  // Stores the stamp of an answer with code "100" or "506" and makes the QR image.
  bool (*procesa)(Sesion&, Op, const DocumentoXml&, const QString& codigo, const QString& serie, int folio);
};

// The stamp element of a document's text or bytes: from its start tag to the
// first "/>" after it (CortaTimbre).
template <typename Vista, typename Texto>
Texto CortaTimbreDe(const Texto& documento) {
  const qsizetype inicio = documento.indexOf(Vista("<tfd:TimbreFiscalDigital"));
  if (inicio < 0) return {};
  const qsizetype fin = documento.indexOf(Vista("/>"), inicio);
  if (fin < 0) return {};
  return documento.mid(inicio, fin + 2 - inicio);
}

// The stamp element (as CortaTimbre cuts it) of the stamped document that the
// answer carries in a:xml, base64; empty when there is none. Only the element
// is made text: the document stays bytes, read as the text it would give.
QString TimbreDelDocumentoTimbrado(const DocumentoXml& d, Op op) {
  const NodoXml n = d.SeleccionaNodo(ServicioDfacture::RutaResultado(op, "xml"));
  if (!n) return {};
  QByteArray base64 = n.TextoUtf8();
  // Text beyond ASCII is trimmed and narrowed as the text it is.
  const bool ascii = std::all_of(base64.cbegin(), base64.cend(), [](char c) { return uchar(c) < 0x80; });
  base64 = ascii ? std::move(base64).trimmed() : QString::fromUtf8(base64).trimmed().toLatin1();
  const auto bytes = QByteArray::fromBase64Encoding(std::exchange(base64, {}), QByteArray::AbortOnBase64DecodingErrors);
  if (!bytes || bytes.decoded.isEmpty()) return {};
  return QString::fromUtf8(CortaTimbreDe<QByteArrayView>(bytes.decoded));
}

// The stamp element as stored for a CFDI: TFD 1.1, attributes in the SAT's order,
// values escaped so the element stays well formed.
QString ElementoTFD11(const AlmacenPac::Timbre& t, const QString& rfcProv, const QString& selloCFD) {
  auto a = [](const QString& nombre, const QString& valor) {
    return QStringLiteral(" %1=\"%2\"").arg(nombre, valor.toHtmlEscaped());
  };
  return QStringLiteral("<tfd:TimbreFiscalDigital") + a("xmlns:tfd", kEspacioTFD) + a("xmlns:xsi", kEspacioXsi) +
         a("xsi:schemaLocation", kEspacioTFD + QLatin1Char(' ') + kEsquemaTFD) + a("Version", "1.1") +
         a("UUID", t.uuid) + a("FechaTimbrado", t.fechaTimbrado) + a("RfcProvCertif", rfcProv) +
         a("SelloCFD", selloCFD) + a("NoCertificadoSAT", t.certificadoSAT) + a("SelloSAT", t.selloSAT) +
         QStringLiteral("  />");
}

// Stores the stamp and sets the flag; false with the stamp-data text when the row
// is missing or the update fails.
bool GuardaTimbre(Sesion& s, const ClaseDfacture& c, const AlmacenPac::Timbre& t, const QString& serie, int folio) {
  bool guardado = false;
  try {
    guardado = AlmacenPac::GuardaTimbre(*s.oConexion, serie, folio, t, s.sRFCContribuyente, s.sNombrePC);
  } catch (const ErrorBD&) {
  }
  if (!guardado) {
    s.*c.error = AlmacenPac::TimbreSinGuardar(*s.oConexion, kErrorDatosTimbre);
    return false;
  }
  s.*c.timbrado = !t.uuid.trimmed().isEmpty();
  return s.*c.timbrado;
}

// QR image of a stored stamp; its failure is reported and the stamp stays a success.
void ImagenDelTimbre(Sesion& s, const ClaseDfacture& c, const std::optional<QString>& textoQR, const QString& serie,
                     int folio) {
  ImagenQRDelTimbre(s, textoQR, serie, folio, &(s.*c.error));
}

bool ProcesaTimbreCFDI(Sesion& s, Op op, const DocumentoXml& d, const QString& codigo, const QString& serie,
                       int folio);
bool ProcesaTimbreRetencion(Sesion& s, Op op, const DocumentoXml& d, const QString& codigo, const QString& serie,
                            int folio);

const ClaseDfacture kCFDI{false, "Al Timbrar la Factura: ", &Sesion::sErrorPAC, &Sesion::bTimbrado, &ProcesaTimbreCFDI};
const ClaseDfacture kRetencion{true, "Al Timbrar el Recibo: ", &Sesion::sErrorPACRet, &Sesion::bTimbradoRet,
                               &ProcesaTimbreRetencion};

bool ProcesaTimbreCFDI(Sesion& s, Op op, const DocumentoXml& d, const QString& codigo, const QString& serie,
                       int folio) {
  static const char* const kNombres[] = {"UUID", "FechaTimbrado", "RfcProvCertif", "SelloCFD", "NoCertificadoSAT",
                                         "SelloSAT"};
  QStringList valores;
  if (codigo == QLatin1String("100")) {
    for (const char* n : kNombres)
      valores << ServicioDfacture::Miembro(d, op, QStringLiteral("Timbre/a:") + n);
  } else {
    const QString elemento = TimbreDelDocumentoTimbrado(d, op);
    for (const char* n : kNombres) valores << AtributoDeTexto(elemento, QString::fromLatin1(n));
  }
  // A stamp without its UUID, date or seals is not stored.
  for (const QString& v : valores)
    if (v.trimmed().isEmpty()) {
      s.sErrorPAC = kErrorDatosTimbre;
      return false;
    }
  AlmacenPac::Timbre t;
  t.uuid = valores[0];
  t.fechaTimbrado = valores[1];
  t.certificadoSAT = valores[4];
  t.selloSAT = valores[5];
  t.timbrado = ElementoTFD11(t, valores[2], valores[3]);
  if (!GuardaTimbre(s, kCFDI, t, serie, folio)) return false;

  std::optional<QString> textoQR;
  try {
    if (const auto q = AlmacenPac::DatosQRDocumento(*s.oConexion, serie, folio))
      textoQR = TextoQRCFDI(AjustesPac::Valor(s, AjustesPac::kVerificacionSAT), q->uuid, q->emisor, q->receptor,
                            q->total, q->sello);
  } catch (const ErrorBD&) {
  }
  ImagenDelTimbre(s, kCFDI, textoQR, serie, folio);
  return true;
}

bool ProcesaTimbreRetencion(Sesion& s, Op op, const DocumentoXml& d, const QString&, const QString& serie,
                            int folio) {
  AlmacenPac::Timbre t;
  t.timbrado = TimbreDelDocumentoTimbrado(d, op);
  t.selloSAT = AtributoDelTimbre(t.timbrado, QStringLiteral("SelloSAT"));
  t.certificadoSAT = AtributoDelTimbre(t.timbrado, QStringLiteral("NoCertificadoSAT"));
  t.uuid = AtributoDeTexto(t.timbrado, "UUID");
  t.fechaTimbrado = AtributoDeTexto(t.timbrado, "FechaTimbrado");
  // A stamp without its UUID, the SAT's seal or its certificate is no stamp to store.
  if (t.timbrado.isEmpty() || !t.Completo()) {
    s.sErrorPACRet = kErrorDatosTimbre;
    return false;
  }
  if (!GuardaTimbre(s, kRetencion, t, serie, folio)) return false;
  std::optional<QString> textoQR;
  try {
    if (const auto q = AlmacenPac::DatosQRRetencion(*s.oConexion, serie, folio))
      textoQR = TextoQRRetencion(*q);
  } catch (const ErrorBD&) {
  }
  ImagenDelTimbre(s, kRetencion, textoQR, serie, folio);
  return true;
}

// The post goes to the operation of the document's kind (and, for a CFDI, of its
// version), with that operation's SOAP action; the reply is read by its paths.
bool Timbra(Sesion& s, const ClaseDfacture& c, const QString& rutaXml, const QString& serie, int folio) {
  s.*c.timbrado = false;
  QString& error = s.*c.error;
  const ServicioDfacture::Cuenta cuenta = ServicioDfacture::LeeCuenta(s);
  try {
    if (!ServicioDfacture::PasaGuardia(s, cuenta, &error)) {
      MarcaPacInutilizable(s);
      return false;
    }
  } catch (const ErrorBD& e) {
    error = e.texto;
    return false;
  }
  Op op = Op::TimbrarRetenciones;
  QByteArray solicitud;
  {
    // The file's bytes go once encoded, and the encoding once the request holds it.
    QByteArray base64;
    {
      const auto archivo = ServicioDfacture::LeeSinSaltos(rutaXml);
      if (!archivo) {
        error = QStringLiteral("No se pudo leer el archivo ") + rutaXml;
        return false;
      }
      if (!c.retencion) {
        const QString version = ContratoDfacture::VersionDocumento(*archivo);
        const ContratoDfacture::Operacion* timbrado = ContratoDfacture::OperacionTimbrado(version);
        if (!timbrado) {
          error = QStringLiteral("Dfacture no timbra comprobantes de la versión \"%1\": ").arg(version) + rutaXml;
          return false;
        }
        op = timbrado->op;
      }
      base64 = archivo->toBase64();
    }
    solicitud = ServicioDfacture::Solicitud(cuenta, op, {{"user", cuenta.usuario}, {"password", cuenta.password}},
                                            QStringLiteral("xml"), base64);
  }
  error.clear();

  RespuestaHttp r = EnviaConEspera(s, kTituloEnviandoSAT, ServicioDfacture::Url(cuenta),
                                   ServicioDfacture::AccionSoap(cuenta, op), solicitud);
  solicitud = QByteArray();  // sent: the reply is read without it
  s.sStatusHTTP = r.StatusHTTP();
  if (r.bErrorTransporte) {
    error = r.TextoErrorTransporte();
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  if (r.iStatus != 200) {
    error = r.TextoErrorEstado() + QString::fromLatin1(c.frase) + serie + QString::number(folio);
    // A gateway's status or a page that is not the PAC's: it may have stamped.
    if (PostIncierto(r)) MarcaTimbreIncierto(s);
    return false;
  }
  DocumentoXml d;
  // The answer is read from its tree: its bytes go once it is loaded.
  if (!d.CargaBytes(std::exchange(r.cuerpo, {}))) {
    // An empty or cut answer: the service may have stamped the document.
    MarcaTimbreIncierto(s);
    error = QStringLiteral("Ocurrió un error al procesar la respuesta XML del Web Service Error Code: %1 Razón:  %2")
                .arg(d.CodigoError())
                .arg(d.RazonError());
    return false;
  }
  const QString rutaCodigo = ServicioDfacture::RutaResultado(op, "codigo");
  const auto codigo = d.TextoDe(rutaCodigo);
  if (!codigo) {
    error = RespuestaPacIlegible(kPacDfacture, serie, folio, d);
    return false;
  }
  if (*codigo != QLatin1String("100") && *codigo != QLatin1String("506")) {
    MarcaPacRechazo(s);
    error = QStringLiteral("Problema: \r\nDocumento: ") + serie + QString::number(folio) +
            QStringLiteral("\r\n Código: ") + *codigo + QStringLiteral("\r\n Mensaje: ") +
            ServicioDfacture::Miembro(d, op, "mensaje") + QStringLiteral("\r\n Detalle: ") +
            ServicioDfacture::Miembro(d, op, "mensajedetallado");
    return false;
  }
  // Code 100 or 506 says the service holds a stamp: when it could not be stored
  // here, asking again gives it back with code 506.
  const bool guardado = c.procesa(s, op, d, *codigo, serie, folio);
  if (!(s.*c.timbrado)) MarcaTimbreIncierto(s);
  return guardado;
}

}  // namespace

QString AtributoDeTexto(const QString& elemento, const QString& nombre) {
  for (const QChar comilla : {QLatin1Char('"'), QLatin1Char('\'')}) {
    const QString buscado = nombre + QLatin1Char('=') + comilla;
    qsizetype i = 0;
    // The name must start an attribute, not end another one ("UUID" in "xUUID").
    while ((i = elemento.indexOf(buscado, i)) >= 0 && i > 0 && !elemento.at(i - 1).isSpace()) ++i;
    if (i < 0) continue;
    const qsizetype inicio = i + buscado.size();
    const qsizetype fin = elemento.indexOf(comilla, inicio);
    if (fin < 0) return {};
    return elemento.mid(inicio, fin - inicio);
  }
  return {};
}

QString AtributoDelTimbre(const QString& timbre, const QString& nombre11) {
  const QString v = AtributoDeTexto(timbre, nombre11);
  if (!v.isEmpty() || nombre11.isEmpty()) return v;
  return AtributoDeTexto(timbre, nombre11.left(1).toLower() + nombre11.mid(1));
}

QString CortaTimbre(const QString& documento) { return CortaTimbreDe<QLatin1StringView>(documento); }

bool TimbraDfacture(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString&,
                    const QString&) {
  return Timbra(s, kCFDI, rutaXml, serie, folio);
}

bool TimbraRetencionDfacture(Sesion& s, const QString& rutaXml, const QString& serie, int folio, const QString&,
                             const QString&) {
  return Timbra(s, kRetencion, rutaXml, serie, folio);
}
