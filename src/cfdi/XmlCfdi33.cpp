#include "cfdi/XmlCfdi33.h"

#include <QFile>
#include <QSaveFile>

#include "cfdi/CadenaOriginal33.h"
#include "cfdi/ConsultasCfdi33.h"
#include "cfdi/DocumentoCfdi33.h"
#include "cfdi/EsquemasSat.h"
#include "cfdi/Pagos33.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlTimbrado33.h"
#include "pac/RotacionPacs.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi33;

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX (generando XML)");

struct Corrida {
  Sesion& sesion;
  ResultadoXML resultado;
  // Stops the run: the message is shown and left where the callers read it.
  ResultadoXML& Falla(const QString& texto, bool muestra = true) {
    resultado.error = texto;
    sesion.sErrorPAC = texto;
    if (muestra && sesion.mensajes) sesion.mensajes->Muestra(texto, kTitulo, Icono::Exclamacion);
    return resultado;
  }
};

using CargaDocumento33 = std::function<std::optional<DocumentoCfdi>(QString* error)>;

ResultadoXML Escribe33(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                       const CargaDocumento33& carga, const EscribeTimbrado33& escribeTimbrado) {
  sesion.bTimbrado = false;
  sesion.sErrorPAC.clear();
  Corrida c{sesion, {}};
  Conexion& con = *sesion.oConexion;
  const QString clave = QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio);

  Registros de = con.Consulta(q::kDatosElectronica, {serie, folio});
  if (!de.Siguiente() || de.Texto("SELLO").trimmed().isEmpty())
    return c.Falla(QStringLiteral("El documento %1 no está sellado; no se escribe su XML").arg(clave));
  if (!de.Texto("UUID").trimmed().isEmpty() || !de.Texto("TIMBRADO").trimmed().isEmpty())
    return c.Falla(QStringLiteral("El documento %1 ya está timbrado; su XML no se escribe de nuevo ni se vuelve a "
                                  "timbrar")
                       .arg(clave),
                   false);
  const QString sello = de.Texto("SELLO").trimmed();
  const QString noCertificado = de.Texto("NOCERTIFICADO").trimmed();
  const QString cadena = de.Texto("CADENAORIG");

  Registros cf = con.Consulta(q::kClafielSerie, {serie.trimmed()});
  if (!cf.Siguiente()) return c.Falla(QStringLiteral("La serie %1 no tiene certificado registrado").arg(serie.trimmed()));
  QString temporal, final;
  if (!NombresArchivo33(serie, folio, cf.Texto("RUTA"), archivo, &temporal, &final))
    return c.Falla(QStringLiteral("La serie %1 no tiene una carpeta de salida válida").arg(serie.trimmed()));
  c.resultado.archivo = final;
  const auto certificado = CertificadoQueSello(sesion, serie, noCertificado);
  if (!certificado)
    return c.Falla(QStringLiteral("No se pudo leer el certificado de la serie %1 (%2); no se escribe el XML del "
                                  "documento %3")
                       .arg(serie.trimmed(), cf.Texto("ARCHIVOCER").trimmed(), clave));
  // The stamped file carries the series' current certificate: a document sealed
  // with another one goes to no PAC, whose stamp could then not be written.
  QString motivo;
  if (!CertificadoActualSerie33(sesion, serie, cf.Texto("ARCHIVOCER").trimmed(), noCertificado, clave, &motivo))
    return c.Falla(motivo);

  QString error;
  auto documento = carga(&error);
  if (!documento) return c.Falla(error);
  NodoCfdi& raiz = documento->comprobante;
  if (AtributoCfdi* n = raiz.Busca(QStringLiteral("NoCertificado"))) n->valor = noCertificado;
  // The XML carries the sealed values or nothing: rows changed after sealing would
  // give a document whose seal the PAC rejects.
  if (CadenaOriginal33(*documento) != cadena)
    return c.Falla(QStringLiteral("Los datos del documento %1 ya no corresponden a su cadena original sellada; no se "
                                  "escribe su XML")
                       .arg(clave));
  if (!VerificaFirma(*certificado, cadena.toUtf8(), ConvierteBase64ABytes(sello)))
    return c.Falla(QStringLiteral("El sello del documento %1 no se verifica con el certificado %2; no se escribe su XML")
                       .arg(clave, certificado->NumeroCertificado()));
  raiz.InsertaDespues(QStringLiteral("Fecha"), QStringLiteral("Sello"), sello);
  raiz.InsertaDespues(QStringLiteral("NoCertificado"), QStringLiteral("Certificado"), certificado->Base64());

  const QByteArray xml = XmlDeNodo(raiz, documento->espacios).toUtf8();
  // Nothing goes to a PAC that the SAT schemas refuse, and such a file does not
  // replace the final one.
  const QString invalido = RevisaEsquemasSat(xml);
  if (!invalido.isEmpty()) return c.Falla(invalido);
  {
    QSaveFile f(temporal);
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size() || !f.commit())
      return c.Falla(QStringLiteral("No se pudo escribir el archivo %1").arg(temporal));
  }
  if (!ConvierteArchivoUTF8(temporal, final)) {
    QFile::remove(temporal);
    return c.Falla(QStringLiteral("No se pudo escribir el archivo %1").arg(final));
  }
  c.resultado.escrito = true;
  c.resultado.timbrado = TimbraCFDIMultiPac(sesion, final, serie, folio);
  if (!c.resultado.timbrado) {
    c.resultado.error = sesion.sErrorPAC;
    return c.resultado;
  }
  // The stamped rewrite decides what the final file holds and says so.
  const ResultadoXML t = escribeTimbrado(sesion, serie, folio);
  c.resultado.escrito = t.escrito;
  if (!t.archivo.isEmpty()) c.resultado.archivo = t.archivo;
  c.resultado.error = t.error;
  return c.resultado;
}

}  // namespace

bool NombresArchivo33(const QString& serie, int folio, const QString& ruta, const QString& archivo, QString* temporal,
                      QString* final) {
  if (!archivo.trimmed().isEmpty()) {
    *final = archivo.trimmed();
    const bool xml = final->endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    *temporal = (xml ? final->left(final->size() - 4) : *final) + QStringLiteral("Temp.xml");
    return true;
  }
  const QString base = serie.trimmed() + QString::number(folio);
  if (ruta.trimmed().isEmpty() || !EsNombreArchivoSeguro(base + QStringLiteral(".xml"))) return false;
  const QString carpeta = ruta.endsWith(u'/') || ruta.endsWith(u'\\') ? ruta : ruta + u'/';
  *final = carpeta + base + QStringLiteral(".xml");
  *temporal = carpeta + base + QStringLiteral("Temp.xml");
  return true;
}

ResultadoXML GeneraXML33(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                         const ComplementosCfdi* complementos, const EscribeTimbrado33& escribeTimbrado) {
  return Escribe33(
      sesion, serie, folio, archivo,
      [&](QString* error) { return CargaDocumentoCfdi33(sesion, serie, folio, error, complementos); },
      escribeTimbrado ? escribeTimbrado : EscribeTimbrado33([complementos](Sesion& s, const QString& se, int fo) {
        return GeneraXMLTimbrado33(s, se, fo, {}, complementos);
      }));
}

ResultadoXML GeneraXMLPago33(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                             const EscribeTimbrado33& escribeTimbrado) {
  return Escribe33(
      sesion, serie, folio, archivo, [&](QString* error) { return CargaPago33(sesion, serie, folio, error); },
      escribeTimbrado ? escribeTimbrado : EscribeTimbrado33([](Sesion& s, const QString& se, int fo) {
        return GeneraXMLTimbradoPago33(s, se, fo);
      }));
}
