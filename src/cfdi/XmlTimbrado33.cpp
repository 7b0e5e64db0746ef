/*
 * Rebuilds stamped 3.3 documents from the database and hands them to the writer shared with 4.0.
 * Each entry point picks a loader for its kind of document and passes it, wrapped in
 * CargaSellado33, to EscribeArchivoTimbrado, which calls it only once it has found a stored UUID.
 * CargaSellado33 resolves the file names, reads the stored seal, checks the certificate and
 * compares the rebuilt original string with the sealed one. The writer then adds stamp and addenda
 * and replaces the file.
 */
#include "cfdi/XmlTimbrado33.h"

#include "cfdi/ArchivoTimbrado.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/ConsultasCfdi33.h"
#include "cfdi/DocumentoCfdi33.h"
#include "cfdi/Pagos33.h"
#include "cfdi/XmlCfdi33.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi33;

namespace {

// The writer appends this after a blank to its warning about a stamped document without a file, so
// it must read as a sentence of its own.
const QString kAvisoDuplicar = QStringLiteral(
    "Su archivo XML timbrado puede escribirse de nuevo con «Duplicar XML» una vez corregida la causa.");

using CargaCfdi33 = std::function<std::optional<DocumentoCfdi>(QString* error)>;

}  // namespace

std::unique_ptr<Certificado> CertificadoActualSerie33(Sesion& sesion, const QString& serie, const QString& archivoCer,
                                                      const QString& noCertificado, const QString& clave, QString* error) {
  // An empty file name takes the same exit as an unreadable certificate, without a path being
  // built from it.
  auto certificado =
      archivoCer.isEmpty() ? nullptr : Certificado::DeArchivo(RutaEnCarpeta(sesion.sCarpetaDatos, archivoCer));
  if (!certificado) {
    *error = QStringLiteral("No se pudo leer el certificado de la serie %1 (%2)").arg(serie.trimmed(), archivoCer);
    return nullptr;
  }
  // Another certificate would break the seal of a document sealed before it.
  if (certificado->NumeroCertificado().trimmed() != noCertificado.trimmed()) {
    *error = QStringLiteral("el certificado actual de la serie %1 es el número %2 y el documento %3 se selló con "
                            "el certificado número %4; su XML timbrado no se escribe con otro certificado")
                 .arg(serie.trimmed(), certificado->NumeroCertificado().trimmed(), clave, noCertificado.trimmed());
    return nullptr;
  }
  return certificado;
}

namespace {

// The sealed 3.3 document for its stamped file, with the series' current
// certificate, which must be the one whose number was stored with the seal.
std::optional<DocumentoSellado> CargaSellado33(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                                               const CargaCfdi33& carga, QString* error, QString* final) {
  Conexion& con = *sesion.oConexion;
  // Series "A " with folio 12 reads "A 12" in the messages.
  const QString clave = QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio);
  auto falla = [error](const QString& texto) {
    *error = texto;
    return std::nullopt;
  };
  Registros cf = con.Consulta(q::kClafielSerie, {serie.trimmed()});
  if (!cf.Siguiente()) return falla(QStringLiteral("La serie %1 no tiene certificado registrado").arg(serie.trimmed()));
  DocumentoSellado d;
  // The final name goes out before the seal is looked at: when a later step fails, the writer
  // needs it to find and remove an unstamped file left under the default name. If this step fails,
  // the name stays empty and nothing is removed.
  if (!NombresArchivo33(serie, folio, cf.Texto("RUTA"), archivo, &d.temporal, &d.final))
    return falla(QStringLiteral("La serie %1 no tiene una carpeta de salida válida").arg(serie.trimmed()));
  *final = d.final;

  Registros de = con.Consulta(q::kDatosElectronica, {serie, folio});
  if (!de.Siguiente() || de.Texto("SELLO").trimmed().isEmpty())
    return falla(QStringLiteral("El documento %1 no está sellado; no se escribe su XML").arg(clave));
  d.sello = de.Texto("SELLO").trimmed();
  d.uuid = de.Texto("UUID").trimmed();
  d.timbrado = de.Texto("TIMBRADO");
  const QString noCertificado = de.Texto("NOCERTIFICADO").trimmed();
  const QString cadena = de.Texto("CADENAORIG");

  QString motivo;
  const auto certificado =
      CertificadoActualSerie33(sesion, serie, cf.Texto("ARCHIVOCER").trimmed(), noCertificado, clave, &motivo);
  if (!certificado) return falla(motivo);
  // A bad signature does not stop the load; it travels in errorSello and the writer refuses the
  // document. The check covers the stored string, which the comparison further down ties to the
  // rebuilt data.
  if (!VerificaFirma(*certificado, cadena.toUtf8(), ConvierteBase64ABytes(d.sello)))
    d.errorSello = QStringLiteral("el sello del documento %1 no se verifica con el certificado %2")
                       .arg(clave, noCertificado);
  auto documento = carga(error);
  // A reason given by the loader is kept; the general text only fills in for an empty one.
  if (!documento)
    return falla(error->isEmpty() ? QStringLiteral("No se pudo leer el documento %1").arg(clave) : *error);
  d.documento = std::move(*documento);
  NodoCfdi& raiz = d.documento.comprobante;
  // The certificate number is part of the original string, so the sealed one must be in place
  // before the comparison.
  if (AtributoCfdi* n = raiz.Busca(QStringLiteral("NoCertificado"))) n->valor = noCertificado;
  // The file carries the sealed values or nothing.
  if (CadenaOriginal33(d.documento) != cadena)
    return falla(QStringLiteral("Los datos del documento %1 ya no corresponden a su cadena original sellada; "
                                "no se escribe su XML")
                     .arg(clave));
  // Seal and certificate are not part of the original string and join the tree only after it has
  // matched.
  raiz.InsertaDespues(QStringLiteral("Fecha"), QStringLiteral("Sello"), d.sello);
  raiz.InsertaDespues(QStringLiteral("NoCertificado"), QStringLiteral("Certificado"), certificado->Base64());
  return d;
}

}  // namespace

ResultadoXML GeneraXMLTimbrado33(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                                 const ComplementosCfdi* complementos) {
  // The captures refer to this call's arguments, which is enough because the writer runs the
  // loader before it returns.
  const CargaCfdi33 carga = [&](QString* error) {
    return CargaDocumentoCfdi33(sesion, serie, folio, error, complementos);
  };
  return EscribeArchivoTimbrado(
      sesion, serie, folio, archivo,
      [&](QString* error, QString* final) { return CargaSellado33(sesion, serie, folio, archivo, carga, error, final); },
      kAvisoDuplicar);
}

ResultadoXML GeneraXMLTimbradoPago33(Sesion& sesion, const QString& serie, int folio, const QString& archivo) {
  // Only the loader differs from invoices; the checks on seal, certificate and original string are
  // the same.
  const CargaCfdi33 carga = [&](QString* error) { return CargaPago33(sesion, serie, folio, error); };
  return EscribeArchivoTimbrado(
      sesion, serie, folio, archivo,
      [&](QString* error, QString* final) { return CargaSellado33(sesion, serie, folio, archivo, carga, error, final); },
      kAvisoDuplicar);
}
