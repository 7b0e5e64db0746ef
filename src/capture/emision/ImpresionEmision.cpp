#include "capture/emision/ImpresionEmision.h"

#include "cfdi/XmlTimbrado40.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/Reporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/GeneraReporte.h"
#include "shell/Comandos.h"

void ImprimeDocumento(Sesion& s, const PeticionImpresion& p) {
  QString error;
  try {
    if (p.lanzador == QLatin1String("GeneraReporteFactura")) {
      GeneraReporteFactura(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.impuestoPartida, p.desglose,
                           p.addendaPdf, p.vistaPrevia, p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReporteNota")) {
      GeneraReporteNota(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.tipoNota, p.impuestoPartida,
                        p.desglose, p.vistaPrevia, p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReporteTraslado")) {
      GeneraReporteTraslado(s, p.consulta, p.version, p.serie, p.folio, p.opcion, 0, p.desglose, p.addendaPdf, p.vistaPrevia,
                            p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReportePago")) {
      GeneraReportePago(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.impuestoPartida, p.desglose, p.vistaPrevia,
                        p.mantenAbierto);
    } else {
      s.mensajes->Muestra(TextoModuloNoDisponible(p.lanzador), kTituloAplicacion, Icono::Informacion);
    }
    return;
  } catch (const ErrorReporte& e) {
    error = e.texto;
  } catch (const ErrorBD& e) {
    error = e.texto;
  }
  s.mensajes->Muestra(QStringLiteral("No se pudo imprimir el documento ") + p.serie.trimmed() +
                          QString::number(p.folio) + QStringLiteral(": ") + error,
                      kTituloAplicacion, Icono::Exclamacion);
}

void EscribeArchivoTimbrado(Sesion& s, const QString& serie, int folio) {
  GeneraXMLTimbrado40(s, serie, folio);
}
