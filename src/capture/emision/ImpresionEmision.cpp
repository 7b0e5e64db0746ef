/*
 * Sends a print request to the report routine its launcher text names, and turns a report or
 * database error into one message for the user. Complement launchers are recognised first, then
 * four launcher names are compared exactly, and a name that matches none gets an information
 * notice. Both exception types leave their text in the same variable, so the wording after the try
 * depends on the preview state and not on the kind of error. The stamped XML has its own entry,
 * which hands over to the CFDI 4.0 writer.
 */
#include "capture/emision/ImpresionEmision.h"

#include "cfdi/XmlTimbrado40.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/reports/Reporte.h"
#include "platform/sesion/Sesion.h"
#include "reports/GeneraReporte.h"
#include "reports/ImprimeComplemento.h"
#include "shell/Comandos.h"

void ImprimeDocumento(Sesion& s, const PeticionImpresion& p) {
  QString error;
  try {
    if (EsLanzadorComplemento(p.lanzador)) {
      ImprimeDocumentoComplemento(s, p.lanzador, p.encabezado, p.serie, p.folio, p.opcion, p.desglose, p.tipoNota);
    } else if (p.lanzador == QLatin1String("GeneraReporteFactura")) {
      GeneraReporteFactura(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.impuestoPartida, p.desglose,
                           p.addendaPdf, p.vistaPrevia, p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReporteNota")) {
      GeneraReporteNota(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.tipoNota, p.impuestoPartida,
                        p.desglose, p.vistaPrevia, p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReporteTraslado")) {
      // The 0 stands where the invoice call passes impuestoPartida, so that field of the request
      // has no effect on a transfer.
      GeneraReporteTraslado(s, p.consulta, p.version, p.serie, p.folio, p.opcion, 0, p.desglose, p.addendaPdf, p.vistaPrevia,
                            p.mantenAbierto);
    } else if (p.lanzador == QLatin1String("GeneraReportePago")) {
      GeneraReportePago(s, p.consulta, p.version, p.serie, p.folio, p.opcion, p.impuestoPartida, p.desglose, p.vistaPrevia,
                        p.mantenAbierto);
    } else {
      s.mensajes->Muestra(TextoModuloNoDisponible(p.lanzador), kTituloAplicacion, Icono::Informacion);
    }
    // A finished printout and the notice for an unknown launcher both leave here; what follows the
    // catches runs only with an error text.
    return;
  } catch (const ErrorReporte& e) {
    error = e.texto;
  } catch (const ErrorBD& e) {
    error = e.texto;
  }
  while (error.endsWith(u'.')) error.chop(1);
  // Final dots were cut from the error because the issue message adds its own after it. Series "A
  // " with folio 12 is named A12.
  const QString documento = p.serie.trimmed() + QString::number(p.folio);
  const bool vistaPrevia = p.vistaPrevia || p.lanzador.startsWith(QLatin1String("VistaPrevia"));
  // After issue the stamp is stored: the document stays issued and only its PDF is missing.
  s.mensajes->Muestra(vistaPrevia ? QStringLiteral("No se pudo imprimir el documento %1: %2").arg(documento, error)
                                  : QStringLiteral("El documento %1 quedó timbrado y su timbre está guardado, pero no se generó su PDF: "
                                                   "%2.\r\n\r\nNo vuelva a emitir el documento; regenere su PDF desde Documentos.")
                                        .arg(documento, error),
                      kTituloAplicacion, Icono::Exclamacion);
}

void EscribeArchivoTimbrado(Sesion& s, const QString& serie, int folio) {
  GeneraXMLTimbrado40(s, serie, folio);
}
