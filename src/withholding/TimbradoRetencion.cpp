#include "withholding/TimbradoRetencion.h"

#include <QTemporaryDir>

#include "platform/sesion/Sesion.h"
#include "withholding/XmlRetencion.h"

bool TimbraRetencion20(Sesion& sesion, const QString& serie, int folio, const AdaptadoresPac& adaptadores) {
  sesion.bTimbradoRet = false;
  sesion.sErrorPACRet.clear();
  // The sealed document goes to the PAC from a work file: the documents folder
  // gets its file only once it is stamped, as an invoice's.
  QTemporaryDir trabajo;
  if (!trabajo.isValid()) {
    sesion.sErrorPACRet = QStringLiteral("No se pudo crear una carpeta de trabajo: ") + trabajo.errorString();
    return false;
  }
  const ResultadoXMLRetencion xml = GeneraXMLRetencion20(
      sesion, serie, folio, trabajo.filePath(serie.trimmed() + QString::number(folio) + QStringLiteral(".xml")));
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
