#include "withholding/TimbradoRetencion.h"

#include "platform/sesion/Sesion.h"
#include "withholding/XmlRetencion.h"

bool TimbraRetencion20(Sesion& sesion, const QString& serie, int folio, const AdaptadoresPac& adaptadores) {
  sesion.bTimbradoRet = false;
  sesion.sErrorPACRet.clear();
  const ResultadoXMLRetencion xml = GeneraXMLRetencion20(sesion, serie, folio);
  if (!xml.escrito) {
    sesion.sErrorPACRet = xml.error;
    return false;
  }
  if (!TimbraRetencionMultiPac(sesion, xml.archivo, serie, folio, adaptadores)) return false;
  const ResultadoXMLRetencion timbrado = GeneraXMLRetencion20(sesion, serie, folio);
  if (!timbrado.escrito) {
    sesion.sErrorPACRet = QStringLiteral("El documento %1%2 quedó timbrado y su timbre está guardado, pero no se pudo "
                                         "escribir su XML timbrado: %3")
                              .arg(serie.trimmed())
                              .arg(folio)
                              .arg(timbrado.error);
    return false;
  }
  return true;
}
