#include "pac/ReceptorDfacture.h"

#include "pac/AlmacenCancelacion.h"
#include "pac/AlmacenPac.h"
#include "pac/ArchivosPac.h"
#include "pac/CancelacionDfacture.h"
#include "pac/ContratoSat.h"
#include "pac/EsperaPac.h"
#include "pac/RelacionadosReceptor.h"
#include "pac/ServicioDfacture.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

using ContratoDfacture::Op;

constexpr int kIntentos = 3;
const QString kSinConexion = QStringLiteral("Sin conexión a internet");
const QString kProblemas = QStringLiteral("Ocurrieron problemas al consultar los documentos pendientes: ");
const QString kErrorSellos = QStringLiteral("Ocurrió un error al obtener los sellos digitales");

void Muestra(Sesion& s, const QString& texto, Icono icono) {
  if (s.mensajes) s.mensajes->Muestra(texto, kTituloAplicacion, icono);
}

// Posts until a reply loads as XML (into `d`); false, with "Sin conexión a
// internet", after the last attempt.
bool Posta(Sesion& s, const ServicioDfacture::Cuenta& c, Op op, const QByteArray& solicitud, DocumentoXml& d) {
  s.sErrorPAC.clear();
  for (int intento = 0; intento < kIntentos; ++intento) {
    const RespuestaHttp r = EnviaSinEspera(s, ServicioDfacture::Url(c), ServicioDfacture::AccionSoap(c, op), solicitud);
    if (!r.bErrorTransporte && !r.cuerpo.isEmpty() && d.CargaBytes(r.cuerpo)) return true;
  }
  s.sErrorPAC = kSinConexion;
  return false;
}

QString Miembro(const DocumentoXml& d, Op op, const char* nombre) {
  return ServicioDfacture::Miembro(d, op, QString::fromLatin1(nombre));
}

// Texts of the per-UUID answer codes 1001 to 1006 (also the top-level warnings
// of 1002 to 1006).
const char* const kTextosRespuesta[] = {
    "No existen peticiones de cancelación en espera de respuesta para el UUID.",
    "Ya se recibió una respuesta para la petición de cancelación del UUID.",
    "Sello No Corresponde al RFC Receptor.",
    "Existe más de una petición de cancelación para el mismo UUID.",
    "El UUID es nulo no posee el formato correcto.",
    "Se rebaso el número máximo de solicitudes permitidas.",
};
QString TextoRespuesta(const QString& codigo) {
  bool ok = false;
  const int n = codigo.toInt(&ok);
  return ok && n >= 1001 && n <= 1006 && codigo.size() == 4 ? QString::fromUtf8(kTextosRespuesta[n - 1001]) : QString();
}

bool Guarda(Sesion& s, const std::function<void()>& trabajo) {
  try {
    trabajo();
    return true;
  } catch (const ErrorBD& e) {
    s.sErrorPAC = e.texto;
    Muestra(s, QStringLiteral("No se pudo guardar la respuesta del PAC: ") + e.texto, Icono::Critico);
    return false;
  }
}

}  // namespace

bool ConsultaPendientesDfacture(Sesion& s, const QString& rfc) {
  const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, c, &s.sErrorPAC) || rfc.isEmpty()) return false;
  const Op op = Op::ConsultarPendientesCFDI;
  DocumentoXml d;
  if (!Posta(s, c, op,
             ServicioDfacture::Solicitud(c, op, {{"user", c.usuario}, {"password", c.password}, {"rfcReceptor", rfc}}),
             d))
    return false;
  const QString codigo = Miembro(d, op, "codigo");
  const QString mensaje = Miembro(d, op, "mensaje");
  if (codigo == QLatin1String("1100")) {
    QStringList uuids;
    for (const NodoXml& n : d.ElementosPorNombre(QStringLiteral("a:uuids")))
      if (!n.Texto().isEmpty()) uuids << n.Texto();
    return Guarda(s, [&] { AlmacenCancelacion::ReemplazaPendientes(*s.oConexion, uuids, QStringLiteral("")); });
  }
  if (codigo == QLatin1String("1101"))
    Muestra(s, mensaje.isEmpty() ? QStringLiteral("No hay documentos pendientes") : mensaje, Icono::Informacion);
  else
    Muestra(s, kProblemas + mensaje, Icono::Critico);
  return true;
}

bool RespondeSolicitudDfacture(Sesion& s, const QString& rfc, const QString& uuid, const QString& respuesta) {
  const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, c, &s.sErrorPAC)) return false;
  std::optional<SellosSerie> sellos;
  try {
    sellos = LeeSellosSerie(s, AlmacenCancelacion::SerieFactura(*s.oConexion));
  } catch (const ErrorBD&) {
  }
  if (!sellos) {
    Muestra(s, kErrorSellos, Icono::Critico);
    return false;
  }
  if (rfc.isEmpty()) return false;
  // The service takes an acceptance and a rejection through two operations;
  // another word is neither, and nothing is sent.
  const QString palabra = respuesta.toUpper();
  const bool acepta = palabra == QLatin1String("ACEPTACION");
  const bool rechaza = palabra == QLatin1String("RECHAZO");
  if (!acepta && !rechaza) {
    s.sErrorPAC = QStringLiteral("La respuesta \"%1\" no es Aceptación ni Rechazo").arg(respuesta);
    return false;
  }
  const Op op = acepta ? Op::AceptacionCFDI : Op::RechazoCFDI;
  DocumentoXml d;
  if (!Posta(s, c, op,
             ServicioDfacture::Solicitud(c, op,
                                         {{"user", c.usuario},
                                          {"password", c.password},
                                          {"rfc", rfc},
                                          {"certificado", QString::fromLatin1(sellos->certificado.toBase64())},
                                          {"llave", QString::fromLatin1(sellos->llave.toBase64())},
                                          {"password_llave", sellos->password},
                                          {"uuid", uuid}}),
             d))
    return false;
  const QString codigo = Miembro(d, op, "codigo");
  const QString mensaje = Miembro(d, op, "mensaje");
  if (codigo == QLatin1String("1000")) {
    std::vector<AlmacenCancelacion::Respuesta> filas;
    for (const NodoXml& item : d.ElementosPorNombre(QStringLiteral("a:ListaResultado"))) {
      const QString codigoItem = d.TextoDe(QStringLiteral("a:codigo"), item).value_or(QString());
      if (codigoItem.isEmpty()) continue;
      QString status = TextoRespuesta(codigoItem);
      if (codigoItem == QLatin1String("1000"))
        status = acepta ? QString::fromUtf8("Aceptación") : QStringLiteral("Rechazo");
      // Answered (1000), nothing left to answer (1001) or answered before (1002):
      // the request is no longer pending; any other code leaves it pending.
      const bool respondida = codigoItem == QLatin1String("1000") || codigoItem == QLatin1String("1001") ||
                              codigoItem == QLatin1String("1002");
      filas.push_back({d.TextoDe(QStringLiteral("a:uuid"), item).value_or(QString()), codigoItem, status, respondida});
    }
    return Guarda(s, [&] { AlmacenCancelacion::GuardaRespuestas(*s.oConexion, filas); });
  }
  if (codigo == QLatin1String("1101")) {
    if (mensaje.isEmpty())
      Muestra(s, TextoRespuesta(QStringLiteral("1001")), Icono::Exclamacion);
    else
      Muestra(s, mensaje, Icono::Informacion);
  } else if (codigo != QLatin1String("1001") && !TextoRespuesta(codigo).isEmpty()) {
    Muestra(s, TextoRespuesta(codigo), Icono::Exclamacion);
  } else {
    Muestra(s, kProblemas + mensaje, Icono::Critico);
  }
  return true;
}

bool ConsultaRelacionadosDfacture(Sesion& s, const QString& rfc, const QString& uuid) {
  const ServicioDfacture::Cuenta c = ServicioDfacture::LeeCuenta(s);
  if (!ServicioDfacture::PasaGuardia(s, c, &s.sErrorPAC)) return false;
  std::optional<SellosSerie> sellos;
  try {
    sellos = LeeSellosSerie(s, AlmacenCancelacion::SerieFactura(*s.oConexion));
  } catch (const ErrorBD&) {
  }
  if (!sellos) return false;
  const Op op = Op::ConsultarRelacionadosCFDI;
  const QByteArray solicitud = ServicioDfacture::Solicitud(
      c, op,
      {{"user", c.usuario},
       {"password", c.password},
       {"uuid", uuid},
       {"rfc", rfc},
       {"certificado", QString::fromLatin1(sellos->certificado.toBase64())},
       {"llave", QString::fromLatin1(sellos->llave.toBase64())},
       {"password_llave", sellos->password}});
  s.sErrorPAC.clear();
  const RespuestaHttp r = EnviaSinEspera(s, ServicioDfacture::Url(c), ServicioDfacture::AccionSoap(c, op), solicitud);
  if (r.bErrorTransporte) return false;
  s.sStatusHTTP = r.StatusHTTP();
  DocumentoXml d;
  d.CargaBytes(r.cuerpo);  // a reply that is not XML has no code
  const QString codigo = Miembro(d, op, "codigo");
  if (codigo == QLatin1String("2000")) {
    const auto filas = RelacionadosDeRespuesta(d, QStringLiteral("a:"), QStringLiteral("value"));
    return Guarda(s, [&] { AlmacenCancelacion::ReemplazaRelacionados(*s.oConexion, uuid, filas); });
  }
  if (const QString aviso = AvisoRelacionados(codigo, uuid); !aviso.isEmpty()) {
    s.sErrorPAC = aviso;
    Muestra(s, aviso, Icono::Ninguno);
  }
  return false;
}

bool LeeRespuestaEstatusDfacture(Sesion& s, const QString& respuesta, const QString& documento, const QString& serie,
                                 int folio, const QString& modo) {
  DocumentoXml d;
  if (respuesta.trimmed().isEmpty() || !d.Carga(respuesta)) {
    s.sErrorPAC = kSinConexion;
    return false;
  }
  const Op op = Op::ConsultarEstatusCFDI;
  const QString codigo = Miembro(d, op, "codigo");
  const QString mensaje = Miembro(d, op, "mensaje");
  const bool pasiva = modo == QLatin1String("PASIVA");
  if (codigo == QLatin1String("100")) {
    const QString estado = Miembro(d, op, "estado");
    const QString cancelable = Miembro(d, op, "EsCancelable");
    const QString estatus = Miembro(d, op, "EstatusCancelacion");
    try {
      const auto actual = AlmacenCancelacion::CodigoActual(*s.oConexion, serie, folio);
      const QString codigoActual = actual ? actual->toString() : QString();
      if (actual && estado == QLatin1String("Cancelado") && AlmacenPac::CodigoEnProceso(codigoActual)) {
        const QString tabla = AlmacenCancelacion::TablaDeSerie(*s.oConexion, serie);
        if (tabla.isEmpty()) {
          s.sErrorPAC = QStringLiteral("La serie ") + serie + QStringLiteral(" no tiene un tipo de documento conocido");
        } else {
          std::optional<QString> acuse;
          QString texto;
          if (ConsultaAcuseDfacture(s, serie, folio, texto) && !texto.trimmed().isEmpty()) acuse = texto;
          AlmacenCancelacion::ConfirmaCancelacion(*s.oConexion, tabla, serie, folio, acuse);
          if (acuse) {
            const QString carpeta = AlmacenPac::RutaSerie(*s.oConexion, serie).value_or(QString());
            GuardaAcuseCancelacion(s, carpeta.isEmpty() ? QString() : RutaAcuseCancelacion(carpeta, serie, folio),
                                   *acuse);
          }
        }
      } else if (actual && codigoActual == QLatin1String("211") &&
                 ContratoSat::DesenlaceDe({ContratoSat::kExito, estado, cancelable, estatus}) ==
                     ContratoSat::Desenlace::Rechazada) {
        // Only the receiver's refusal ends a request in process; "Vigente"
        // without a request's status is the SAT not reflecting it yet.
        AlmacenCancelacion::QuitaCodigoCancelacion(*s.oConexion, serie, folio);
      }
    } catch (const ErrorBD& e) {
      s.sErrorPAC = e.texto;
      Muestra(s, QStringLiteral("No se pudo guardar la respuesta del PAC: ") + e.texto, Icono::Critico);
    }
    if (pasiva) {
      QString texto = QStringLiteral("Comprobante: ") + documento;
      const std::pair<const char*, QString> partes[] = {
          {"Estado: ", estado}, {"Estado de cancelación: ", estatus}, {"Información del comprobante: ", cancelable}};
      for (const auto& [etiqueta, valor] : partes)
        if (!valor.isEmpty()) texto += QStringLiteral("\r\n") + QString::fromUtf8(etiqueta) + valor + QLatin1Char('.');
      Muestra(s, texto, Icono::Informacion);
    }
    return true;
  }
  struct Aviso {
    const char* codigo;
    const char* texto;
  };
  static const Aviso kAvisos[] = {{"215", "Alguno de los parámetros de entrada no es válido"},
                                  {"602", "Comprobante no encontrado"},
                                  {"601", "La expresión impresa no es válida"}};
  for (const Aviso& a : kAvisos)
    if (codigo == QLatin1String(a.codigo)) {
      if (pasiva) Muestra(s, mensaje.isEmpty() ? QString::fromUtf8(a.texto) : mensaje, Icono::Informacion);
      return true;
    }
  Muestra(s, kProblemas + mensaje, Icono::Critico);
  return !codigo.isEmpty();
}
