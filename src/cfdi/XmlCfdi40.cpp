#include "cfdi/XmlCfdi40.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <optional>
#include <utility>

#include "cfdi/CadenaOriginal40.h"
#include "cfdi/ComplementosVigentes.h"
#include "cfdi/ConsultasCfdi.h"
#include "cfdi/DocumentoSellado.h"
#include "cfdi/EsquemasSat.h"
#include "cfdi/Sello.h"
#include "cfdi/reglas/ReglasSat.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/MensajesRetenidos.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"

namespace q = consultas_cfdi;

namespace {

// Temporary and final names: the folder, the trimmed series, the folio; or the
// caller's file name, whose temporary file lies beside it.
bool NombresArchivo(Sesion& sesion, const QString& serie, int folio, const QString& ruta, const QString& archivo,
                    bool regeneracion, QString* temporal, QString* final) {
  if (!archivo.trimmed().isEmpty()) {
    *final = archivo.trimmed();
    const bool xml = final->endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
    *temporal = (xml ? final->left(final->size() - 4) : *final) + QStringLiteral("Temp.xml");
    return true;
  }
  const QString carpeta = regeneracion && !sesion.sRutaRegeneracion.isEmpty() ? sesion.sRutaRegeneracion : ruta;
  const QString base = serie.trimmed() + QString::number(folio);
  if (carpeta.isEmpty() || !EsNombreArchivoSeguro(base + QStringLiteral(".xml"))) return false;
  const QString prefijo = carpeta.endsWith(u'/') || carpeta.endsWith(u'\\') ? carpeta : carpeta + u'/';
  *final = prefijo + base + QStringLiteral(".xml");
  *temporal = prefijo + base + QStringLiteral("Temp.xml");
  return true;
}

ResultadoXML Falla(const QString& texto) {
  ResultadoXML r;
  r.error = texto;
  return r;
}

// The bytes of the document's file (byte-order mark, CR LF line ends); the
// document's tree goes once it is UTF-8, and that once it is the file's bytes.
QByteArray BytesDelArchivo(std::optional<DocumentoSellado>& sellado) {
  QByteArray texto = XmlUtf8DeNodo(sellado->documento.comprobante, sellado->documento.espacios);
  sellado.reset();
  return TextoArchivoUTF8(std::exchange(texto, QByteArray()));
}

// Keeps the sealed file's document in `u` for the stamped file (see CargaDocumentoSellado).
void GuardaParaTimbrado(CargaUnicaDocumento& u, DocumentoSellado&& sellado, const ComplementosCfdi* complementos,
                        bool pago) {
  u.sellado = CargaUnicaDocumento::ArbolSellado{std::move(sellado.documento), sellado.sello, sellado.huellaCadena,
                                                sellado.noCertificado, sellado.certificado, complementos, pago};
}

// The file the schemas accepted before the save's commit, when the document's
// scope keeps one for the file this write makes and its seal is still the
// stored one; taken from the scope.
std::optional<CargaUnicaDocumento::ArchivoRevisado> ArchivoYaRevisado(Sesion& sesion, const QString& serie, int folio,
                                                                      const QString& archivo,
                                                                      const ComplementosCfdi* complementos, bool pago) {
  CargaUnicaDocumento* u = CargaUnicaDe(sesion, serie, folio);
  if (!u || !u->revisado || !archivo.trimmed().isEmpty() || complementos) return std::nullopt;
  auto revisado = std::exchange(u->revisado, std::nullopt);
  if (revisado->pago != pago) return std::nullopt;
  Registros de = sesion.oConexion->Consulta(q::kSelloDocumento, {serie, folio});
  if (!de.Siguiente() || de.Texto("SELLO") != revisado->sello) return std::nullopt;
  return revisado;
}

ResultadoXML Escribe(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                     const DespachoTimbrado& despacho, const ComplementosCfdi* complementos, bool pago) {
  QString final, temporal;
  QByteArray bytes;
  auto revisado = ArchivoYaRevisado(sesion, serie, folio, archivo, complementos, pago);
  const bool yaRevisado = revisado.has_value();
  if (revisado) {
    final = revisado->final;
    temporal = revisado->temporal;
    bytes = std::move(revisado->bytes);
    revisado.reset();
  } else {
    // When the stamped file follows in the document's scope, this file takes the
    // kept load and leaves its own tree there for it.
    CargaUnicaDocumento* u = despacho.escribeTimbrado ? CargaUnicaDe(sesion, serie, folio) : nullptr;
    if (u) u->CedeALaSiguienteLectura();
    QString error;
    auto sellado = CargaDocumentoSellado(sesion, serie, folio, archivo, complementos, pago, true, &error);
    if (!sellado) return Falla(error);
    final = sellado->final;
    temporal = sellado->temporal;
    if (u) {
      bytes = TextoArchivoUTF8(XmlUtf8DeNodo(sellado->documento.comprobante, sellado->documento.espacios));
      GuardaParaTimbrado(*u, std::move(*sellado), complementos, pago);
    } else {
      bytes = BytesDelArchivo(sellado);
    }
  }
  // A file sent for stamping waits in a work folder, and the documents folder
  // gets the document's file only once it is stamped: a refused or unanswered
  // document leaves no unstamped file under its final name.
  std::optional<QTemporaryDir> trabajo;
  if (despacho.timbra) {
    trabajo.emplace();
    if (!trabajo->isValid())
      return Falla(QStringLiteral("No se pudo crear una carpeta de trabajo: ") + trabajo->errorString());
  }
  const QString escrito = trabajo ? trabajo->filePath(QFileInfo(final).fileName()) : final;
  // A temporary file left beside the final one by an earlier run goes, as the
  // file written through it would have removed it.
  if (!trabajo) QFile::remove(temporal);
  {
    QSaveFile f(escrito);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
      return Falla(QStringLiteral("No se pudo escribir el archivo %1").arg(escrito));
  }
  ResultadoXML r;
  r.escrito = true;
  r.archivo = final;
  if (despacho.timbra) {
    // Nothing goes to a PAC that the SAT schemas refuse: the document stays
    // unstamped and the message names what to correct. The bytes checked are
    // the file's, still in memory (or were, before the save's commit).
    // Nor one with a complement version the SAT no longer accepts, which every
    // PAC refuses: the user reads how to write it in today's version.
    QString invalido =
        RechazoComplementoNoVigente(bytes, QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio));
    // Nor one that breaks a rule of the SAT, which a PAC would refuse.
    if (invalido.isEmpty() && !yaRevisado)
      invalido = RechazoEsquemasYReglasSat(*sesion.oConexion, bytes,
                                           QStringLiteral("el documento %1 %2").arg(serie.trimmed()).arg(folio));
    bytes = QByteArray();
    if (!invalido.isEmpty()) {
      r.error = invalido;
      sesion.sErrorPAC = invalido;
      return r;
    }
    r.timbrado = despacho.timbra(sesion, escrito, serie, folio);
    if (!r.timbrado) return r;
    // Stamped: the stamped-file writer builds the file from the stored stamp
    // under a work name and moves it into place once, so the final name never
    // holds the unstamped file sent to the PAC. Without such a writer the sent
    // file goes in place only when it carries the stamp.
    if (despacho.escribeTimbrado) {
      despacho.escribeTimbrado(sesion, serie, folio);
    } else if (TieneTimbreFiscal(escrito)) {
      QFile::remove(final);
      if (!QFile::rename(escrito, final)) r.error = QStringLiteral("No se pudo escribir el archivo %1").arg(final);
    }
  }
  return r;
}

}  // namespace

bool TieneTimbreFiscal(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) && f.readAll().contains("<tfd:TimbreFiscalDigital");
}

QString RevisaEsquemasAntesDeConfirmar(Sesion& sesion, const QString& serie, int folio, bool pago) {
  MensajesRetenidos retenidos(sesion.mensajes);
  CargaUnicaDocumento unaLectura(sesion, serie, folio);
  // A document that cannot be built whole (a line outside the stored catalogs, a
  // complement without its rows) is refused here, before its folio, in the one
  // message of the save; the load is the scope's, which the seal below reuses.
  {
    QString error;
    std::optional<DocumentoCfdi> propio;
    if (!LeeDocumentoCfdi(sesion, serie, folio, &error, &propio, nullptr) && !error.isEmpty())
      return QStringLiteral("Este documento de la serie %1 no se puede armar, así que no se guardó ni tomó "
                            "folio. Corrija lo siguiente y vuelva a intentarlo:\n• %2")
          .arg(serie.trimmed(), error);
  }
  if (!GeneraCadenaOriginalSellada40(sesion, serie, folio, pago)) return {};
  QString error;
  auto sellado = CargaDocumentoSellado(sesion, serie, folio, {}, nullptr, pago, true, &error);
  if (!sellado) return {};
  // The bytes checked are those of the file the issue after the commit writes:
  // the scope of the save keeps them for it.
  CargaUnicaDocumento::ArchivoRevisado archivo{{}, sellado->sello, sellado->temporal, sellado->final, pago};
  archivo.bytes = BytesDelArchivo(sellado);
  // The schemas, then the SAT's rules, on the very bytes that will be sealed and sent:
  // a document a PAC would refuse is not kept, and its folio is not spent.
  QString rechazo = RechazoEsquemasYReglasSat(*sesion.oConexion, archivo.bytes,
                                              QStringLiteral("este documento de la serie %1").arg(serie.trimmed()));
  if (rechazo.isEmpty()) unaLectura.raiz->revisado = std::move(archivo);
  return rechazo;
}

std::optional<DocumentoSellado> CargaDocumentoSellado(Sesion& sesion, const QString& serie, int folio,
                                                      const QString& archivo, const ComplementosCfdi* complementos,
                                                      bool pago, bool regeneracion, QString* error,
                                                      QString* archivoFinal) {
  Conexion& con = *sesion.oConexion;
  const QString clave = QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio);
  auto falla = [error](const QString& texto) {
    *error = texto;
    return std::nullopt;
  };
  Registros s = con.Consulta(q::kTipoDocumentoSerie, {serie});
  if (!s.Siguiente()) return falla(QStringLiteral("La serie %1 no está registrada").arg(serie.trimmed()));
  const bool esPago = s.Texto("TIPO_DOCUMENTO") == QLatin1String("Pagos");
  if (esPago != pago)
    return falla(QStringLiteral("La serie %1 no es de %2").arg(serie.trimmed(),
                                                              pago ? QStringLiteral("recibos de pago")
                                                                   : QStringLiteral("facturas, notas o traslados")));
  DocumentoSellado d;
  if (!NombresArchivo(sesion, serie, folio, s.Texto("RUTA"), archivo, regeneracion, &d.temporal, &d.final))
    return falla(QStringLiteral("La serie %1 no tiene una carpeta de salida válida").arg(serie.trimmed()));
  if (archivoFinal) *archivoFinal = d.final;

  Registros de = con.Consulta(q::kDatosElectronica, {serie, folio});
  if (!de.Siguiente() || de.Texto("SELLO").isEmpty())
    return falla(QStringLiteral("El documento %1 no está sellado; no se escribe su XML").arg(clave));
  d.sello = de.Texto("SELLO");
  d.uuid = de.Texto("UUID").trimmed();
  d.timbrado = de.Texto("TIMBRADO");
  const QString noCertificado = de.Texto("NOCERTIFICADO").trimmed();
  const QString cadena = de.Texto("CADENAORIG");
  // The certificate that sealed the document, which may no longer be the series' one.
  const auto certificado = CertificadoQueSello(sesion, serie, noCertificado);
  if (!certificado)
    return falla(QStringLiteral("No se pudo leer el certificado de la serie %1").arg(serie.trimmed()));
  if (!VerificaFirma(*certificado, cadena.toUtf8(), ConvierteBase64ABytes(d.sello)))
    d.errorSello = QStringLiteral("el sello del documento %1 no se verifica con el certificado %2 (el certificado "
                                  "número %3 con el que se selló no se encontró en la carpeta de datos)")
                       .arg(clave, certificado->NumeroCertificado(), noCertificado);
  d.noCertificado = noCertificado;
  d.certificado = certificado->Base64();
  // The tree the sealed file of this scope was written from, while it carries
  // what is stored now (see CargaUnicaDocumento::sellado): the same tree this
  // load would build. The string is kept by its digest, not held whole.
  CargaUnicaDocumento* u = CargaUnicaDe(sesion, serie, folio);
  if (u)
    d.huellaCadena = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(cadena.constData()), cadena.size() * qsizetype(sizeof(QChar))),
        QCryptographicHash::Sha256);
  if (u && u->sellado) {
    auto a = std::exchange(u->sellado, std::nullopt);
    if (a->pago == pago && a->complementos == complementos && a->sello == d.sello &&
        a->huellaCadena == d.huellaCadena && a->noCertificado == noCertificado && a->certificado == d.certificado) {
      u->cede = false;  // this was the read the scope gave its load to
      d.documento = std::move(a->documento);
      return d;
    }
  }
  // The XML carries the sealed values or nothing: rows changed after sealing
  // would give a document whose seal the PAC rejects.
  auto daLaCadena = [&](std::optional<DocumentoCfdi>& documento) {
    if (!documento) return false;
    if (AtributoCfdi* n = documento->comprobante.Busca(QStringLiteral("NoCertificado"))) n->valor = noCertificado;
    return CadenaOriginal40(*documento) == cadena;
  };
  auto documento = CargaDocumentoCfdi(sesion, serie, folio, error, complementos);
  bool sellada = daLaCadena(documento);
  // A stamped document is written as it was stamped: what today's checks of a
  // new document refuse and the writer of its day left out (a colonia its postal
  // code lacks) stays out, while its rows still give the sealed string.
  if (!sellada && !d.uuid.isEmpty()) {
    QString errorComoSellado;
    auto comoSellado = CargaDocumentoCfdiComoSellado(sesion, serie, folio, &errorComoSellado, complementos);
    if (comoSellado) {
      sellada = daLaCadena(comoSellado);
      documento = std::move(comoSellado);
    }
  }
  if (!documento)
    return falla(error->isEmpty() ? QStringLiteral("No se pudo leer el documento %1").arg(clave) : *error);
  if (!sellada)
    return falla(QStringLiteral("Los datos del documento %1 ya no corresponden a su cadena original sellada; "
                                "no se escribe su XML")
                     .arg(clave));
  error->clear();
  d.documento = std::move(*documento);
  NodoCfdi& raiz = d.documento.comprobante;
  raiz.InsertaDespues(QStringLiteral("Fecha"), QStringLiteral("Sello"), d.sello);
  raiz.InsertaDespues(QStringLiteral("NoCertificado"), QStringLiteral("Certificado"), d.certificado);
  return d;
}

QByteArray TextoArchivoUTF8(const QByteArray& utf8) {
  QByteArray salida;
  salida.reserve(utf8.size() + utf8.size() / 16 + 8);
  salida += "\xEF\xBB\xBF";
  // CR is one byte that no multi-byte UTF-8 sequence contains.
  qsizetype inicio = 0;
  while (inicio < utf8.size()) {
    qsizetype fin = utf8.indexOf('\r', inicio);
    if (fin < 0) fin = utf8.size();
    salida.append(utf8.constData() + inicio, fin - inicio);
    salida += "\r\n";
    inicio = fin + 1;
    if (inicio < utf8.size() && utf8.at(inicio) == '\n') ++inicio;
  }
  return salida;
}

bool ConvierteArchivoUTF8(const QString& origen, const QString& destino) {
  QFile fuente(origen);
  if (!fuente.open(QIODevice::ReadOnly)) return false;
  // Through text, so that bytes that are not UTF-8 become replacement characters.
  const QByteArray salida = TextoArchivoUTF8(QString::fromUtf8(fuente.readAll()).toUtf8());
  fuente.close();
  QSaveFile f(destino);
  if (!f.open(QIODevice::WriteOnly) || f.write(salida) != salida.size() || !f.commit()) return false;
  QFile::remove(origen);
  return true;
}

ResultadoXML GeneraXML40(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                         const DespachoTimbrado& despacho, const ComplementosCfdi* complementos) {
  return Escribe(sesion, serie, folio, archivo, despacho, complementos, false);
}

ResultadoXML GeneraXMLPago40(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                             const DespachoTimbrado& despacho) {
  return Escribe(sesion, serie, folio, archivo, despacho, nullptr, true);
}
