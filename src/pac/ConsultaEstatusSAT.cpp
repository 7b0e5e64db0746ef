#include "pac/ConsultaEstatusSAT.h"

#include "pac/AjustesPac.h"
#include "pac/AlmacenCancelacion.h"
#include "pac/EsperaPac.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace {

constexpr int kIntentos = 3;
const QString kSinConexion = QStringLiteral("Sin conexión a internet");
// The service contract's namespace, as SAT publishes it.
const QString kEspacio = QStringLiteral("http://tempuri.org/");
const QString kRuta = QStringLiteral("/ConsultaCFDIService.svc?wsdl");
const QString kResultado = QStringLiteral("/s:Envelope/s:Body/ConsultaResponse/ConsultaResult/a:");
const QString kExito = QStringLiteral("S - Comprobante obtenido satisfactoriamente.");

QByteArray Solicitud(const QString& expresion) {
  DocumentoXml d;
  d.Carga(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header/><s:Body>"
                         "<Consulta xmlns=\"%1\"><expresionImpresa>string</expresionImpresa></Consulta>"
                         "</s:Body></s:Envelope>")
              .arg(kEspacio));
  d.SeleccionaNodo(QStringLiteral("//expresionImpresa")).FijaTexto(expresion);
  return d.BytesUtf8();
}

QString Url(Sesion& s) {
  QString base = AjustesPac::Valor(s, AjustesPac::kSatEstatusDireccion);
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + kRuta;
}

}  // namespace

QString ExpresionImpresa(const QString& emisor, const QString& receptor, const QString& total, const QString& uuid) {
  return QStringLiteral("?re=") + emisor + QStringLiteral("&rr=") + receptor + QStringLiteral("&tt=") + total +
         QStringLiteral("&id=") + uuid;
}

bool LeeRespuestaEstatusSAT(Sesion& s, const QByteArray& respuesta, const QString& uuid, const QString& serie,
                            int folio, const QString& modo, const QString& tabla) {
  DocumentoXml d;
  d.CargaBytes(respuesta);  // a reply that is not XML reads as a document without elements
  auto lee = [&](const char* miembro) { return d.TextoDe(kResultado + QLatin1String(miembro)).value_or(QString()); };
  const QString codigo = lee("CodigoEstatus");
  if (codigo != kExito) {
    s.mensajes->Muestra(QStringLiteral("Ocurrieron problemas al consultar los documentos pendientes: ") + codigo,
                        kTituloAplicacion, Icono::Critico);
    return true;
  }
  const QString estado = lee("Estado");
  const QString esCancelable = lee("EsCancelable");
  const QString estatus = lee("EstatusCancelacion");
  try {
    if (const auto actual = AlmacenCancelacion::CodigoActual(*s.oConexion, serie, folio)) {
      const bool hayCodigo = actual->isValid();
      const QString codigoActual = actual->toString();
      const bool enProceso = hayCodigo && (codigoActual == QLatin1String("211") || codigoActual == QLatin1String("214"));
      std::optional<std::pair<QString, int>> nuevo;
      if (estatus == QLatin1String("En proceso"))
        nuevo = {QStringLiteral("211"), 0};
      else if (estado == QLatin1String("Cancelado") && (enProceso || (hayCodigo && codigoActual.isEmpty())))
        nuevo = {QStringLiteral("201"), 1};
      else if (estado == QLatin1String("Vigente") && enProceso)
        nuevo = {QStringLiteral(""), 0};  // empty, not NULL
      if (nuevo) AlmacenCancelacion::AplicaEstatus(*s.oConexion, tabla, serie, folio, nuevo->first, nuevo->second);
    }
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(QStringLiteral("No se pudo guardar el estatus del documento: ") + e.texto, kTituloAplicacion,
                        Icono::Critico);
    return true;
  }
  if (modo == QLatin1String("PASIVA")) {
    QString texto = QStringLiteral("Comprobante: ") + uuid;
    const std::pair<const char*, QString> lineas[] = {
        {"Estado: ", estado}, {"Estado de cancelación: ", estatus}, {"Informacion del comprobante: ", esCancelable}};
    for (const auto& [titulo, valor] : lineas)
      if (!valor.isEmpty()) texto += QStringLiteral("\r\n") + QString::fromUtf8(titulo) + valor + QLatin1Char('.');
    s.mensajes->Muestra(texto, kTituloAplicacion, Icono::Informacion);
  }
  return true;
}

bool ConsultaEstatusSAT(Sesion& s, const QString& serie, int folio, const QString& modo) {
  if (!s.oConexion) return false;
  QString tabla;
  std::optional<AlmacenCancelacion::DatosEstatus> datos;
  try {
    tabla = AlmacenCancelacion::TablaDeSerie(*s.oConexion, serie);
    if (tabla.isEmpty()) return false;
    datos = AlmacenCancelacion::DatosEstatusDe(*s.oConexion, tabla, serie, folio);
  } catch (const ErrorBD&) {
    return false;
  }
  if (!datos) return false;
  const QString total = FormatoMascara(datos->total, QStringLiteral("#################0.00####"));
  const QByteArray solicitud = Solicitud(ExpresionImpresa(datos->emisor, datos->receptor, total, datos->uuid));
  s.sErrorPAC.clear();
  const QString accion = kEspacio + QStringLiteral("IConsultaCFDIService/Consulta");
  for (int intento = 0; intento < kIntentos; ++intento) {
    const RespuestaHttp r = EnviaConEspera(s, QStringLiteral(" Consultando Estatus en el SAT... "), Url(s), accion,
                                           solicitud);
    if (r.bErrorTransporte || r.cuerpo.isEmpty()) continue;
    if (LeeRespuestaEstatusSAT(s, r.cuerpo, datos->uuid, serie, folio, modo, tabla)) return true;
  }
  s.sErrorPAC = kSinConexion;
  return false;
}
