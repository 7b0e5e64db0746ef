#include "withholding/TimbradoRetencion.h"

#include <QFile>
#include <QTemporaryDir>

#include "cfdi/EsquemasSat.h"
#include "cfdi/reglas/ReglasSat.h"
#include "platform/mensajes/MensajesRetenidos.h"
#include "platform/sesion/Sesion.h"
#include "withholding/CadenaRetencion20.h"
#include "withholding/XmlRetencion.h"

namespace {

// The sealed document's XML written into a work file of `trabajo` and checked
// against the SAT schemas and rules: "" with the file in `archivo`, or why it
// cannot go, naming the document as `documento`.
QString EscribeYRevisa(Sesion& sesion, const QString& serie, int folio, const QString& documento,
                       const QTemporaryDir& trabajo, QString* archivo) {
  if (!trabajo.isValid()) return QStringLiteral("No se pudo crear una carpeta de trabajo: ") + trabajo.errorString();
  const ResultadoXMLRetencion xml = GeneraXMLRetencion20(
      sesion, serie, folio, trabajo.filePath(serie.trimmed() + QString::number(folio) + QStringLiteral(".xml")));
  if (!xml.escrito) return xml.error;
  *archivo = xml.archivo;
  QFile f(xml.archivo);
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("No se pudo leer el archivo %1").arg(xml.archivo);
  const QByteArray bytes = f.readAll();
  // The schemas, then the rules of the SAT, which a PAC would refuse the document for.
  return RechazoEsquemasYReglasSat(*sesion.oConexion, bytes, documento);
}

}  // namespace

QString RevisaRetencionAntesDeConfirmar(Sesion& sesion, const QString& serie, int folio) {
  MensajesRetenidos retenidos(sesion.mensajes);
  if (!GeneraCadenaRetencion20(sesion, serie, folio)) return {};
  GeneraSelloRetencion(sesion, serie, folio);
  QTemporaryDir trabajo;
  QString archivo;
  // The folio is not the document's until the save commits: another
  // workstation takes it when this one is refused.
  const QString error = EscribeYRevisa(sesion, serie, folio,
                                       QStringLiteral("esta retención de la serie %1").arg(serie.trimmed()), trabajo, &archivo);
  // Only the schemas' refusal stops the save; a document not yet sealed is the issue step's.
  return archivo.isEmpty() ? QString() : error;
}

bool TimbraRetencion20(Sesion& sesion, const QString& serie, int folio, const AdaptadoresPac& adaptadores) {
  sesion.bTimbradoRet = false;
  sesion.sErrorPACRet.clear();
  // The sealed document goes to the PAC from a work file: the documents folder
  // gets its file only once it is stamped, as an invoice's. Nothing the SAT
  // schemas refuse is sent.
  QTemporaryDir trabajo;
  QString archivo;
  const QString documento = QStringLiteral("la retención %1 %2").arg(serie.trimmed()).arg(folio);
  if (const QString error = EscribeYRevisa(sesion, serie, folio, documento, trabajo, &archivo); !error.isEmpty()) {
    sesion.sErrorPACRet = error;
    return false;
  }
  if (!TimbraRetencionMultiPac(sesion, archivo, serie, folio, adaptadores)) return false;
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
