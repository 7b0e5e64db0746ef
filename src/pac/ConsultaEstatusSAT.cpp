#include "pac/ConsultaEstatusSAT.h"

#include <algorithm>

#include "pac/AjustesPac.h"
#include "pac/AlmacenCancelacion.h"
#include "pac/AlmacenPac.h"
#include "pac/ContratoProdigia.h"
#include "pac/ContratoSat.h"
#include "pac/EsperaPac.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

constexpr int kIntentos = 3;
// Each attempt waits at most this long (or the PAC calls' shorter time-outs): a
// person waits for the three attempts, not for three PAC stamping calls.
constexpr int kSegundosIntento = 10;
constexpr int kSegundosConexion = 5;
const QString kSinConexion = QStringLiteral("Sin conexión a internet");

ClienteHttp::Opciones TiemposConsulta(Sesion& s) {
  ClienteHttp::Opciones o = AjustesPac::Tiempos(s);
  o.segundosEspera = std::min(o.segundosEspera, kSegundosIntento);
  o.segundosConexion = std::min(o.segundosConexion, kSegundosConexion);
  return o;
}

QString Url(Sesion& s) {
  QString base = AjustesPac::Valor(s, AjustesPac::kSatEstatusDireccion);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + ContratoSat::kRuta + ContratoSat::kConsultaRuta;
}

// A code that already stands for a cancelled document (SAT's 201 and 202, and the
// codes under which Prodigia reports a cancellation that the receiver accepted or
// let expire).
bool CodigoDeCancelado(const QString& codigo) { return ContratoProdigia::CodigoCancelado(codigo, false); }

}  // namespace

QString ExpresionImpresa(const QString& emisor, const QString& receptor, const QString& total, const QString& uuid,
                         const QString& sello) {
  return ContratoSat::ExpresionImpresa({emisor, receptor, total, uuid, sello.trimmed()});
}

bool LeeRespuestaEstatusSAT(Sesion& s, const QByteArray& respuesta, const QString& uuid, const QString& serie,
                            int folio, const QString& modo, const QString& tabla, ContratoSat::EstatusCfdi* leido) {
  DocumentoXml d;
  d.CargaBytes(respuesta);  // a reply that is not XML reads as a document without elements
  auto lee = [&](const char* miembro) {
    return d.TextoDe(ContratoSat::kRutaResultado + QLatin1String(miembro)).value_or(QString());
  };
  ContratoSat::EstatusCfdi e;
  e.codigoEstatus = lee(ContratoSat::kCodigoEstatus);
  if (!e.Obtenido()) {
    if (leido) *leido = e;
    s.mensajes->Muestra(QStringLiteral("Ocurrieron problemas al consultar los documentos pendientes: ") +
                            e.codigoEstatus,
                        kTituloAplicacion, Icono::Critico);
    return true;
  }
  e.estado = lee(ContratoSat::kEstado);
  e.esCancelable = lee(ContratoSat::kEsCancelable);
  e.estatusCancelacion = lee(ContratoSat::kEstatusCancelacion);
  if (leido) *leido = e;
  const ContratoSat::Desenlace desenlace = ContratoSat::DesenlaceDe(e);
  try {
    if (const auto actual = AlmacenCancelacion::CodigoActual(*s.oConexion, serie, folio)) {
      const bool hayCodigo = actual->isValid();
      const QString codigoActual = actual->toString();
      const bool enProceso = hayCodigo && AlmacenPac::CodigoEnProceso(codigoActual);
      std::optional<std::pair<QString, int>> nuevo;
      using ContratoSat::Desenlace;
      if (desenlace == Desenlace::EsperaReceptor)
        nuevo = {QStringLiteral("211"), 0};
      else if (desenlace == Desenlace::Cancelado && (enProceso || (hayCodigo && codigoActual.isEmpty())))
        nuevo = {QStringLiteral("201"), 1};
      else if (desenlace == Desenlace::Cancelado && hayCodigo && CodigoDeCancelado(codigoActual))
        nuevo = {codigoActual, 1};  // the PAC's cancelled code stays; the document is marked
      else if (desenlace == Desenlace::Rechazada && enProceso)
        nuevo = {QStringLiteral(""), 0};  // empty, not NULL
      // "Vigente" without a request's status: the SAT does not reflect the
      // request yet; it stays in process, its code and acknowledgement kept.
      if (nuevo) AlmacenCancelacion::AplicaEstatus(*s.oConexion, tabla, serie, folio, nuevo->first, nuevo->second);
    }
  } catch (const ErrorBD& err) {
    s.mensajes->Muestra(QStringLiteral("No se pudo guardar el estatus del documento: ") + err.texto, kTituloAplicacion,
                        Icono::Critico);
    return true;
  }
  if (modo == QLatin1String("PASIVA")) {
    QString texto = QStringLiteral("Comprobante: ") + uuid;
    const std::pair<const char*, QString> lineas[] = {{"Estado: ", e.estado},
                                                      {"Estado de cancelación: ", e.estatusCancelacion},
                                                      {"Información del comprobante: ", e.esCancelable}};
    for (const auto& [titulo, valor] : lineas)
      if (!valor.isEmpty()) texto += QStringLiteral("\r\n") + QString::fromUtf8(titulo) + valor + QLatin1Char('.');
    s.mensajes->Muestra(texto, kTituloAplicacion, Icono::Informacion);
  }
  return true;
}

bool ConsultaEstatusSAT(Sesion& s, const QString& serie, int folio, const QString& modo) {
  return ConsultaEstatusSATDe(s, serie, folio, modo).has_value();
}

std::optional<ContratoSat::EstatusCfdi> ConsultaEstatusSATDe(Sesion& s, const QString& serie, int folio,
                                                            const QString& modo) {
  if (!s.oConexion) return std::nullopt;
  QString tabla;
  std::optional<AlmacenCancelacion::DatosEstatus> datos;
  try {
    tabla = AlmacenCancelacion::TablaDeSerie(*s.oConexion, serie);
    if (tabla.isEmpty()) return std::nullopt;
    datos = AlmacenCancelacion::DatosEstatusDe(*s.oConexion, tabla, serie, folio);
  } catch (const ErrorBD&) {
    return std::nullopt;
  }
  if (!datos) return std::nullopt;
  const QString total = FormatoMascara(datos->total, QStringLiteral("#################0.00####"));
  const QByteArray solicitud =
      ContratoSat::Solicitud(ExpresionImpresa(datos->emisor, datos->receptor, total, datos->uuid, datos->sello));
  s.sErrorPAC.clear();
  const QString url = Url(s);
  const ClienteHttp::Opciones tiempos = TiemposConsulta(s);
  for (int intento = 0; intento < kIntentos; ++intento) {
    const RespuestaHttp r = EnviaConEspera(s, QStringLiteral(" Consultando Estatus en el SAT... "), url,
                                           ContratoSat::kAccion, solicitud, tiempos);
    if (r.bErrorTransporte || r.cuerpo.isEmpty()) continue;
    ContratoSat::EstatusCfdi leido;
    if (LeeRespuestaEstatusSAT(s, r.cuerpo, datos->uuid, serie, folio, modo, tabla, &leido)) return leido;
  }
  s.sErrorPAC = kSinConexion;
  // Asked by the user, the silence is told: nothing came back and nothing changed.
  if (modo == QLatin1String("PASIVA") && s.mensajes)
    s.mensajes->Muestra(QStringLiteral("El servicio de consulta de estatus del SAT no respondió en %1 intentos "
                                       "(hasta %2 segundos en total; %3). El estatus del documento %4 no ha cambiado.")
                            .arg(kIntentos)
                            .arg(kIntentos * tiempos.segundosEspera)
                            .arg(url, serie + QString::number(folio)),
                        kTituloAplicacion, Icono::Exclamacion);
  return std::nullopt;
}
