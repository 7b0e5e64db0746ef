#include "documents/ComandosDocumentos.h"

#include "documents/AlmacenDocumentos.h"
#include "documents/BusquedaDocumentos.h"
#include "documents/CorreoDocumento.h"
#include "documents/TiposDocumento.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "shell/Comandos.h"

namespace {

const QString kEnProceso = QStringLiteral("En Proceso De Cancelación");

void NoDisponible(Sesion& s, ComandoDocumento c) {
  s.mensajes->Muestra(TextoModuloNoDisponible(QString::fromUtf8(DefinicionDe(c).titulo)), kTituloAplicacion,
                      Icono::Informacion);
}

bool ConsultaEstatus(Sesion& s, const ServiciosDocumentos& sv, const QString& serie, int folio, const QString& modo) {
  if (!sv.consultaEstatusSAT) {
    NoDisponible(s, ComandoDocumento::EstatusSAT);
    return false;
  }
  return sv.consultaEstatusSAT(s, serie, folio, modo);
}

void Busca(const ServiciosDocumentos& sv) {
  if (sv.buscar) sv.buscar();
}

QString DeDocumento(const FilaDocumento& f, const ContextoComando& c) {
  return QStringLiteral("Serie ") + f.serie + QStringLiteral(" y Folio ") + QString::number(f.folio) +
         QStringLiteral(" de ") + c.textoTipo + QStringLiteral(" ?");
}

void Cancela(Sesion& s, const ContextoComando& c, const FilaDocumento& f, const ServiciosDocumentos& sv) {
  Conexion& con = *s.oConexion;
  if (const auto pago = AlmacenDocumentos::PagoActivoDe(con, f.serie, f.folio)) {
    s.mensajes->Muestra(QStringLiteral("El Documento con Serie ") + f.serie + QStringLiteral(" y Folio ") +
                            QString::number(f.folio) + QStringLiteral(" No puede ser Cancelado ya que cuenta con el Pago ") +
                            pago->first.trimmed() + QString::number(pago->second) + QStringLiteral(" Activo."),
                        kTituloAplicacion, Icono::Ninguno);
    Busca(sv);
    return;
  }
  // A request in process is not sent again: the SAT's status tells when it ends
  // (cancelled, or refused by the receiver and the document valid again).
  if (f.status == kEnProceso) {
    if (s.mensajes->Pregunta(QStringLiteral("El Documento se encuentra en Proceso de Cancelación. ¿Desea Consultar el "
                                            "Nuevo Status en el SAT del Documento con ") +
                                 DeDocumento(f, c),
                             kTituloConfirmacion)) {
      ConsultaEstatus(s, sv, f.serie, f.folio, QStringLiteral("PASIVA"));
      Busca(sv);
    }
    return;
  }
  const bool cancelada = f.status == QLatin1String("Cancelada");
  if (f.uuid.isEmpty() && !cancelada &&
      s.mensajes->Pregunta(QStringLiteral("El Documento no cuenta con un Folio Fiscal. ¿Desea realizar una "
                                          "Cancelación Interna al Documento con ") +
                               DeDocumento(f, c),
                           kTituloConfirmacion)) {
    AlmacenDocumentos::CancelaInterna(con, *c.tipo, f.serie, f.folio);
    Busca(sv);
    return;
  }
  if (cancelada) {
    s.mensajes->Muestra(QStringLiteral("El Documento ya ha sido Cancelado."), kTituloAplicacion, Icono::Ninguno);
    return;
  }
  if (!s.mensajes->Pregunta(QStringLiteral("¿Está Seguro de Cancelar el Documento con ") + DeDocumento(f, c),
                            kTituloConfirmacion))
    return;
  if (!sv.abreCancelacion) {
    NoDisponible(s, ComandoDocumento::Cancelar);
    return;
  }
  sv.abreCancelacion(s, {f.sucursal, f.serie, f.folio, f.total, f.uuid, c.tipo->tabla, f.rfc});
}

void Envia(Sesion& s, const ContextoComando& c, const ServiciosDocumentos& sv) {
  const bool completos = AjustesCorreoCompletos(*s.oConexion);
  if (!c.fila) return;
  const FilaDocumento& f = *c.fila;
  // Each reason told by itself, the document's state first.
  if (f.status != QLatin1String("Timbrada")) {
    s.mensajes->Muestra(QStringLiteral("No se puede enviar el Documento, ya que el CFDI no está Timbrado (su estado es "
                                       "\"%1\").")
                            .arg(f.status.trimmed()),
                        kTituloAplicacion, Icono::Ninguno);
    return;
  }
  if (f.correo.isEmpty()) {
    s.mensajes->Muestra(QStringLiteral("No se puede enviar el Documento, ya que el cliente no cuenta con un correo; "
                                       "regístrelo en su ficha de cliente."),
                        kTituloAplicacion, Icono::Ninguno);
    return;
  }
  if (!completos) {
    s.mensajes->Muestra(kMsgAjustesCorreoIncompletos, kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (sv.enviaCorreo) sv.enviaCorreo(s, c.tipo->tabla, f.serie, f.folio, f.nombre, f.correo);
}

}  // namespace

const std::vector<DefComandoDocumento>& ComandosDocumentos() {
  using C = ComandoDocumento;
  static const std::vector<DefComandoDocumento> comandos = {
      {C::Cancelar, "cmdCancelarXML", "Cancelar Documento", "p_cancelar_documentos",
       " no tiene permisos para Cancelar Documentos"},
      {C::EstatusSAT, "cmdStatusXML", "Estatus SAT", "p_statussat_documentos",
       " no tiene permisos para Consultar el Status de Documentos en el SAT"},
      {C::DuplicarXML, "cmdDuplicadoXML", "Duplicar XML", "p_duplicadoxml_documentos",
       " no tiene permisos para Duplicar XML"},
      {C::VisualizarPDF, "cmdVisualizarPDF", "Visualizar PDF", "p_visualizarpdf_documentos",
       " no tiene permisos para visualizar PDF"},
      {C::Enviar, "cmdEnviarDocto", "Enviar Documento", "p_enviar_documentos",
       " no tiene permisos para Enviar Documentos"},
  };
  return comandos;
}

const DefComandoDocumento& DefinicionDe(ComandoDocumento c) {
  for (const DefComandoDocumento& d : ComandosDocumentos())
    if (d.comando == c) return d;
  return ComandosDocumentos().front();
}

FilaDocumento FilaDocumento::DeCeldas(const QStringList& c) {
  FilaDocumento f;
  auto celda = [&](int i) { return i < c.size() ? c[i] : QString(); };
  f.serie = celda(kColSerie);
  f.folio = celda(kColFolio).toInt();
  f.nombre = celda(kColNombre);
  f.status = celda(kColStatus);
  f.correo = celda(kColCorreo);
  f.sucursal = celda(kColSucursal);
  f.total = celda(kColTotal).toDouble();
  f.uuid = celda(kColUUID);
  f.rfc = celda(kColRFCReceptor);
  return f;
}

void EjecutaComandoDocumento(Sesion& s, ComandoDocumento comando, const ContextoComando& c,
                             const ServiciosDocumentos& sv) {
  const DefComandoDocumento& d = DefinicionDe(comando);
  if (!s.TienePermiso(QLatin1String(d.permiso))) {
    s.mensajes->Muestra(s.sUsuario + QString::fromUtf8(d.negativa), kTituloAplicacion, Icono::Informacion);
    return;
  }
  if (c.listaVacia || !c.tipo) return;
  try {
    if (comando == ComandoDocumento::Enviar) {
      Envia(s, c, sv);
      return;
    }
    if (!c.fila) return;
    const FilaDocumento& f = *c.fila;
    switch (comando) {
      case ComandoDocumento::Cancelar: Cancela(s, c, f, sv); break;
      case ComandoDocumento::EstatusSAT: ConsultaEstatus(s, sv, f.serie, f.folio, QStringLiteral("PASIVA")); break;
      case ComandoDocumento::DuplicarXML:
      case ComandoDocumento::VisualizarPDF:
        if (sv.muestraDocumento)
          sv.muestraDocumento(s, comando == ComandoDocumento::DuplicarXML ? QStringLiteral("XML") : QStringLiteral("PDF"),
                              c.tipo->tabla, f.serie, f.folio);
        break;
      case ComandoDocumento::Enviar: break;
    }
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(QStringLiteral("No se pudo completar \"") + QString::fromUtf8(d.titulo) +
                            QStringLiteral("\" por un error de la base de datos: ") + e.texto,
                        kTituloAplicacion, Icono::Exclamacion);
  }
}

void BarridoEstatusCancelacion(Sesion& s, const ServiciosDocumentos& sv) {
  std::optional<std::pair<QString, int>> doc;
  try {
    doc = AlmacenDocumentos::DocumentoEnCancelacion(*s.oConexion);
  } catch (const ErrorBD& e) {
    s.mensajes->Muestra(QStringLiteral("No se pudieron consultar los documentos en proceso de cancelación: ") + e.texto,
                        kTituloAplicacion, Icono::Exclamacion);
    return;
  }
  if (!doc) return;
  if (!s.mensajes->Pregunta(QStringLiteral("Tiene Documentos con Estatus \"") + kEnProceso +
                                QStringLiteral("\", Puede mandar a Consultar Nuevamente su Estatus, ¿Desea Consultar "
                                               "el Estatus de sus Documentos.?"),
                            kTituloConfirmacion))
    return;
  ConsultaEstatus(s, sv, doc->first, doc->second, QStringLiteral("MASIVO"));
}
