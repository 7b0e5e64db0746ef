/*
 * Turns a sealed withholding document into its XML file, in the 2.0 or the 1.0 layout. Prepara
 * gathers the rows, the seal, the certificate, the stored stamp and the target path, and stops at
 * the first that is missing or does not match. The writers then build the text in a Lineas and
 * pass it to Guarda, which parses it before touching the disk. Raiz and Complementos work as a
 * pair: the dividends element relies on the namespace the root tag declares. Database errors are
 * caught in both writers, so their callers get the reason in the result's error text.
 */
#include "withholding/XmlRetencion.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "cfdi/TextoCfdi.h"
#include "platform/archivos/RutaEnCarpeta.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Pki.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"
#include "withholding/CadenaRetencion20.h"
#include "withholding/ConsultasRetencion.h"
#include "withholding/DocumentoRetencion.h"

namespace q = consultas_retencion;

namespace {

const QString kSat = QStringLiteral("http://www.sat.gob.mx/esquemas/retencionpago/");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The complements: the name TieneComplementoRetencion takes, their table, prefix,
// and namespace and schema paths under the SAT's retencionpago address.
struct Complemento {
  const char* nombre;
  const char* tabla;
  const char* prefijo;
  const char* espacio;
  const char* esquema;
};
// The order matters: Complementos takes entry 1 for interest and entry 2 for payments abroad
// through ComplementoDe, so a new entry goes at the end. The first field stays in capitals, since
// TieneComplementoRetencion compares it with an upper-cased name.
const Complemento kComplementos[] = {
    {"DIVIDENDOS", "DIVIDENDOS", "dividendos", "1/dividendos", "1/dividendos/dividendos.xsd"},
    {"INTERESES", "COMP_INTERESES", "intereses", "1/intereses", "1/intereses/intereses.xsd"},
    {"PAGOSALEXTRANJERO", "COMP_PAGOS_EXTRANJERO", "pagosaextranjeros", "1/pagosaextranjeros",
     "1/pagosaextranjeros/pagosaextranjeros.xsd"},
};
const Complemento& ComplementoDe(int i) { return kComplementos[i]; }

QString Espacio(const Complemento& c) { return kSat + QLatin1String(c.espacio); }
// The namespace and its schema file parted by one blank, which is how xsi:schemaLocation lists its
// pairs. Raiz appends such pairs to the root's list and Complementos writes one in the interest
// and foreign-payment elements.
QString Par(const Complemento& c) { return Espacio(c) + u' ' + kSat + QLatin1String(c.esquema); }

// One attribute: a blank, the name and the escaped value in double quotes.
QString Atr(const char* nombre, const QString& valor) {
  // The leading blank lets calls be chained straight after an element name: Atr("MesIni", "03")
  // gives a blank and MesIni="03". An empty value is still written, as MesIni="", so an attribute
  // that may be absent goes through AtrOpcional.
  return QStringLiteral(" ") + QLatin1String(nombre) + QStringLiteral("=\"") + cfdi::EscapaAtributoXML(valor) + u'"';
}
// Leaves out the whole attribute, name included, when the value is empty. The blank belongs to
// Atr, so nothing stays behind between its neighbours.
QString AtrOpcional(const char* nombre, const QString& valor) { return valor.isEmpty() ? QString() : Atr(nombre, valor); }

// Gathers the document's lines in order; nothing reaches the disk until Guarda asks for the joined
// text. The tabs are layout and play no part in which element holds which.
class Lineas {
public:
  void Agrega(int tabs, const QString& texto) { lineas_ << QString(tabs, u'\t') + texto; }
  // CR LF goes between the lines and once more after the last: lines "a" and "b" give a, CR LF, b,
  // CR LF.
  QString Texto() const { return lineas_.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }

private:
  QStringList lineas_;
};

// Builds the root start tag for a major version given as "2" or "1"; the namespace, the schema
// file name and the Version attribute all derive from that one digit. The tag is left open, so
// each writer appends its own attributes and the closing bracket.
QString Raiz(Sesion& s, const QString& version, const QString& serie, int folio) {
  // With version "2" this is the namespace ending in "2", a blank, and the path ending in
  // "2/retencionpagov2.xsd". The loop below adds one more pair for each complement found.
  QString ubicaciones = kSat + version + u' ' + kSat + version + QStringLiteral("/retencionpagov") + version +
                        QStringLiteral(".xsd");
  QString t = QStringLiteral("<retenciones:Retenciones xmlns:retenciones=\"") + kSat + version + u'"';
  // A complement is declared when its table has a row for this document. Complementos writes the
  // dividends element without an xmlns of its own, so its prefix has to be declared here; the
  // other two declare theirs again on their own elements.
  for (const Complemento& c : kComplementos)
    if (TieneComplementoRetencion(s, QLatin1String(c.nombre), serie, folio)) {
      t += QStringLiteral(" xmlns:") + QLatin1String(c.prefijo) + QStringLiteral("=\"") + Espacio(c) + u'"';
      ubicaciones += u' ' + Par(c);
    }
  return t + QStringLiteral(" xmlns:xsi=\"") + kXsi + QStringLiteral("\" xsi:schemaLocation=\"") + ubicaciones +
         QStringLiteral("\" Version=\"") + version + QStringLiteral(".0\"");
}

// The issue date as the sealed original string holds it: the first field after
// the version and certificate number that is a date and time.
QString FechaDeCadena(const QString& cadena) {
  // Anchored at the start but not at the end, so a value with an offset after the seconds matches
  // as well and is returned whole. Static, so the pattern is built once.
  static const QRegularExpression fecha(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}"));
  // The first two characters, the opening bars, are skipped so that field 0 is the version and
  // field 1 the certificate number. The date is then looked for in fields 2 and 3 alone, which
  // allows one other field before it and keeps a later date from being taken for the issue date.
  const QStringList campos = cadena.mid(2).split(u'|');
  for (int i = 2; i < campos.size() && i <= 3; ++i)
    if (fecha.match(campos.at(i)).hasMatch()) return campos.at(i);
  return {};
}

// What both writers need besides the rows.
struct Sellado {
  // The document's rows as read. The fields below hold what came from the seal: `timbre` is empty
  // for a document without a UUID, and `final` is the path Guarda will write.
  DocumentoRetencion d;
  QString cadena, sello, noCertificado, certificado, fechaExp, timbre, final;
};

// Collects and cross-checks everything before a line of XML is built. Each refusal fills *error
// and returns nothing; a database error is not caught here but goes up to the writer's handler.
// The order counts: the certificate number and the stamp are compared with values read from the
// electronic row first.
std::optional<Sellado> Prepara(Sesion& s, const QString& serie, int folio, const QString& archivo, QString* error) {
  Conexion& con = *s.oConexion;
  const QString clave = serie.trimmed() + QString::number(folio);
  Sellado r;
  const auto d = LeeDocumentoRetencion(con, serie, folio, error);
  if (!d) return std::nullopt;
  r.d = *d;
  QString uuid;
  {
    Registros e = con.Consulta(q::kDatosElectronica, {serie, folio});
    // A missing row and a row with an empty seal are the same case here: the document has not been
    // sealed, so there is nothing to write.
    if (!e.Siguiente() || e.Texto(QStringLiteral("SELLO")).isEmpty()) {
      *error = QStringLiteral("El documento %1 no está sellado; no se escribe su XML").arg(clave);
      return std::nullopt;
    }
    r.cadena = e.Texto(QStringLiteral("CADENAORIG"));
    r.sello = e.Texto(QStringLiteral("SELLO"));
    r.noCertificado = e.Texto(QStringLiteral("NOCERTIFICADO")).trimmed();
    uuid = e.Texto(QStringLiteral("UUID")).trimmed();
    r.timbre = e.Texto(QStringLiteral("TIMBRADO")).trimmed();
  }
  QString ruta;
  {
    Registros c = con.Consulta(q::kSerie, {serie.trimmed()});
    if (!c.Siguiente()) {
      *error = QStringLiteral("La serie %1 no tiene certificado registrado").arg(serie.trimmed());
      return std::nullopt;
    }
    ruta = c.Texto(QStringLiteral("RUTA"));
    // The certificate is read from its file under the data folder each time, because the row gives
    // only the file's name while the XML needs its contents in Base64.
    const auto cer = Certificado::DeArchivo(RutaEnCarpeta(s.sCarpetaDatos, c.Texto(QStringLiteral("ARCHIVOCER"))));
    if (!cer) {
      *error = QStringLiteral("No se pudo leer el certificado de la serie %1").arg(serie.trimmed());
      return std::nullopt;
    }
    // The file carries the certificate that sealed the document, or none.
    if (cer->NumeroCertificado().trimmed() != r.noCertificado) {
      *error = kCertificadoNoCorresponde;
      return std::nullopt;
    }
    r.certificado = cer->Base64();
  }
  // Taken from the sealed string and not from the document's row, so the FechaExp written is the
  // very text the seal covers.
  r.fechaExp = FechaDeCadena(r.cadena);
  if (r.fechaExp.isEmpty()) {
    *error = QStringLiteral("La cadena original del documento %1 no tiene su fecha de expedición").arg(clave);
    return std::nullopt;
  }
  // Without a UUID the document counts as not stamped, and whatever text the stamp column holds is
  // dropped. With one, the stamp has to pass the check below before it may enter the file.
  if (uuid.isEmpty()) {
    r.timbre.clear();
  } else {
    DocumentoXml t;
    // The part after the last colon is compared, so "tfd:TimbreFiscalDigital" and an unprefixed
    // name both pass. The stamp repeats the seal it was given for, under either spelling of the
    // attribute; comparing it with the stored seal keeps the stamp of an earlier sealing out of
    // the file.
    const bool propio = t.Carga(r.timbre) && t.Raiz().Nombre().section(u':', -1) == QLatin1String("TimbreFiscalDigital") &&
                        (t.Raiz().Atributo(QStringLiteral("selloCFD")) == r.sello ||
                         t.Raiz().Atributo(QStringLiteral("SelloCFD")) == r.sello);
    if (!propio) {
      *error = QStringLiteral("El timbre guardado del documento %1 no corresponde a su sello").arg(clave);
      return std::nullopt;
    }
  }
  // A path from the caller is used as given, apart from blanks at its ends, and the series' folder
  // is then neither needed nor checked. That is how an unstamped document goes to a work file
  // instead of the output folder.
  if (!archivo.trimmed().isEmpty()) {
    r.final = archivo.trimmed();
  } else {
    const QString nombre = serie.trimmed() + QString::number(folio) + QStringLiteral(".xml");
    // The series is part of the file name, so the name is checked before it is joined to the
    // folder. An empty folder is refused too, since the file would otherwise land at the root.
    if (ruta.trimmed().isEmpty() || !EsNombreArchivoSeguro(nombre)) {
      *error = QStringLiteral("La serie %1 no tiene una carpeta de salida válida").arg(serie.trimmed());
      return std::nullopt;
    }
    // Adds a slash only when the folder does not already end in one of either kind: "salida" and
    // "salida/" both give "salida/A15.xml" for series A, folio 15.
    r.final = (ruta.endsWith(u'/') || ruta.endsWith(u'\\') ? ruta : ruta + u'/') + nombre;
  }
  return r;
}

// The dividends, interest and payments-to-foreigners elements, as both versions write them.
void Complementos(const DocumentoRetencion& d, Lineas& l) {
  // The element opened in this first line is closed three statements from the end of the block,
  // with the optional Remanente between; an early exit added here would leave it open and Guarda
  // would refuse the text.
  if (const auto& v = d.dividendos) {
    QString t = QStringLiteral("<dividendos:Dividendos Version=\"1.0\"> <dividendos:DividOUtil") +
                Atr("CveTipDivOUtil", v->cveTipDivOUtil) + Atr("MontISRAcredRetMexico", ImporteRetencion(v->retDivNac)) +
                Atr("MontISRAcredRetExtranjero", ImporteRetencion(v->retDivExt));
    // Optional amounts are left out when zero, whereas the two amounts above are written even as
    // zero. The same test guards the three amounts further down.
    if (!v->retSDivExt.EsCero()) t += Atr("MontRetExtDivExt", ImporteRetencion(v->retSDivExt));
    t += Atr("TipoSocDistrDiv", v->tipoSocDistrDiv);
    if (!v->isrAcredNac.EsCero()) t += Atr("MontISRAcredNal", ImporteRetencion(v->isrAcredNac));
    if (!v->divAcumNac.EsCero()) t += Atr("MontDivAcumNal", ImporteRetencion(v->divAcumNac));
    if (!v->divAcumExt.EsCero()) t += Atr("MontDivAcumExt", ImporteRetencion(v->divAcumExt));
    l.Agrega(2, t + QStringLiteral("/>"));
    // The remainder is an element of its own, placed after DividOUtil, and appears only for a
    // proportion other than zero.
    if (!v->proporcionRem.EsCero())
      l.Agrega(1, QStringLiteral("<dividendos:Remanente") + Atr("ProporcionRem", ProporcionRetencion(v->proporcionRem)) +
                      QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</dividendos:Dividendos>"));
  }
  if (const auto& i = d.intereses) {
    // Entry 1 of kComplementos, the interest complement; the index has to follow that table's
    // order.
    const Complemento& c = ComplementoDe(1);
    l.Agrega(2, QStringLiteral("<intereses:Intereses xmlns:intereses=\"") + Espacio(c) +
                    QStringLiteral("\" xsi:schemaLocation=\"") + Par(c) + QStringLiteral("\" Version=\"1.0\"") +
                    Atr("SistFinanciero", i->sistFinanciero) + Atr("RetiroAORESRetInt", i->retiroAORESRetInt) +
                    Atr("OperFinancDerivad", i->operFinancDerivad) + Atr("MontIntNominal", ImporteRetencion(i->nominal)) +
                    Atr("MontIntReal", ImporteRetencion(i->real)) + Atr("Perdida", ImporteRetencion(i->perdida)) +
                    QStringLiteral("/>"));
  }
  if (const auto& p = d.pagosExtranjero) {
    // Entry 2 of kComplementos, the payments abroad.
    const Complemento& c = ComplementoDe(2);
    // Opened here and closed at the end of the block, since up to two child elements may come
    // between. A filled country brings NoBeneficiario and a filled RFC brings Beneficiario, each
    // on its own, so both, one or neither can appear.
    l.Agrega(2, QStringLiteral("<pagosaextranjeros:Pagosaextranjeros xmlns:pagosaextranjeros=\"") + Espacio(c) +
                    QStringLiteral("\" xsi:schemaLocation=\"") + Par(c) + QStringLiteral("\" Version=\"1.0\"") +
                    Atr("EsBenefEfectDelCobro", p->esBenefEfectDelCobro) + u'>');
    if (!p->pais.isEmpty())
      l.Agrega(2, QStringLiteral("<pagosaextranjeros:NoBeneficiario ") + Atr("PaisDeResidParaEfecFisc", p->pais) +
                      Atr("ConceptoPago", p->conceptoNoBeneficiario) +
                      Atr("DescripcionConcepto", p->descripcionNoBeneficiario) + QStringLiteral("/>"));
    if (!p->rfcBeneficiario.isEmpty())
      l.Agrega(2, QStringLiteral("<pagosaextranjeros:Beneficiario ") + Atr("RFC", p->rfcBeneficiario) +
                      Atr("CURP", p->curpBeneficiario) + Atr("NomDenRazSocB", p->nombreBeneficiario) +
                      Atr("ConceptoPago", p->conceptoBeneficiario) +
                      Atr("DescripcionConcepto", p->descripcionBeneficiario) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</pagosaextranjeros:Pagosaextranjeros>"));
  }
}

// The whole file replaces the final one only once it is complete and well formed.
ResultadoXMLRetencion Guarda(const Sellado& s, const Lineas& l) {
  // Parses the text first and opens the file afterwards, so a malformed document costs nothing on
  // disk. On failure `escrito` stays false, while `archivo` already names the intended path.
  ResultadoXMLRetencion r;
  r.archivo = s.final;
  const QString texto = l.Texto();
  DocumentoXml prueba;
  if (!prueba.Carga(texto)) {
    r.error = QStringLiteral("El XML del documento %1%2 no está bien formado: %3")
                  .arg(s.d.serie.trimmed())
                  .arg(s.d.folio)
                  .arg(prueba.RazonError());
    return r;
  }
  // QSaveFile writes to a temporary file and puts it in place of the final one at commit. The
  // conditions below run in order: a failed open or a short write never reaches commit, and the
  // destructor then discards the temporary file.
  QSaveFile f(s.final);
  // The byte-order mark is put before the encoded bytes here, after the parse, which saw the text
  // without it.
  const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    r.error = QStringLiteral("No se pudo escribir el archivo %1").arg(s.final);
    return r;
  }
  r.escrito = true;
  return r;
}

// The result of a document that stopped before Guarda: not written, no path, only the reason.
ResultadoXMLRetencion Falla(const QString& error) {
  ResultadoXMLRetencion r;
  r.error = error;
  return r;
}

}  // namespace

// The name is matched in capitals, so "Intereses" finds INTERESES. The table name put into the SQL
// text comes from kComplementos and not from the argument; series and folio go as query
// parameters.
bool TieneComplementoRetencion(Sesion& sesion, const QString& complemento, const QString& serie, int folio) {
  const QString nombre = complemento.toUpper();
  for (const Complemento& c : kComplementos)
    if (nombre == QLatin1String(c.nombre)) try {
        return sesion.oConexion->Escalar(q::kTieneComplemento.arg(QLatin1String(c.tabla)), {serie, folio}).toLongLong() > 0;
      } catch (const ErrorBD&) {
        return false;
      }
  return false;
}

QString RaizRetencion20(Sesion& sesion, const QString& serie, int folio) {
  return Raiz(sesion, QStringLiteral("2"), serie, folio);
}

QString RaizRetencion10(Sesion& sesion, const QString& serie, int folio) {
  return Raiz(sesion, QStringLiteral("1"), serie, folio);
}

// Writes the 2.0 file in five steps: prepare, compare the original string, build the lines, close
// the tags and save. CadenaRetencion20 recomputes the string from the same rows that fill the
// attributes below, so a row changed after sealing stops the writer before any output.
ResultadoXMLRetencion GeneraXMLRetencion20(Sesion& sesion, const QString& serie, int folio, const QString& archivo) {
  QString error;
  std::optional<Sellado> s;
  try {
    s = Prepara(sesion, serie, folio, archivo, &error);
    if (!s) return Falla(error);
    // The file must carry the very values that were sealed.
    if (CadenaRetencion20(s->d) != s->cadena)
      return Falla(QStringLiteral("Los datos del documento %1%2 ya no corresponden a su cadena original; no se "
                                  "escribe su XML")
                       .arg(serie.trimmed())
                       .arg(folio));
    const DocumentoRetencion& d = s->d;
    Lineas l;
    l.Agrega(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // RaizRetencion20 leaves the tag open; the bracket at the end of this statement closes it. An
    // attribute added to the root has to go before that bracket.
    l.Agrega(0, RaizRetencion20(sesion, serie, folio) + Atr("FolioInt", QString::number(folio)) + Atr("Sello", s->sello) +
                    Atr("NoCertificado", s->noCertificado) + Atr("Certificado", s->certificado) +
                    Atr("FechaExp", s->fechaExp) + Atr("LugarExpRetenc", d.lugarExpedicion) +
                    Atr("CveRetenc", d.cveRetenc) + AtrOpcional("DescRetenc", d.descRetenc) + u'>');
    // The pair holds the kind of relation first and the related UUID second.
    if (d.relacionado)
      l.Agrega(1, QStringLiteral("<retenciones:CfdiRetenRelacionados") + Atr("TipoRelacion", d.relacionado->first) +
                      Atr("UUID", d.relacionado->second) + QStringLiteral(" />"));
    l.Agrega(1, QStringLiteral("<retenciones:Emisor") + Atr("RfcE", d.rfcEmisor) +
                    AtrOpcional("NomDenRazSocE", d.nombreEmisor) + Atr("RegimenFiscalE", d.regimenFiscalE) +
                    QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("<retenciones:Receptor") + Atr("NacionalidadR", d.nacionalidad) + u'>');
    // The receiver holds one child according to the nationality's exact text, capital included.
    // With any other text neither branch runs and the element is written without a child.
    if (d.nacionalidad == QLatin1String("Nacional"))
      l.Agrega(1, QStringLiteral("<retenciones:Nacional") + Atr("RfcR", d.rfcReceptor) +
                      AtrOpcional("NomDenRazSocR", d.nombreReceptor) + AtrOpcional("CurpR", d.curpReceptor) +
                      Atr("DomicilioFiscalR", d.domicilioFiscalR) + QStringLiteral("/>"));
    else if (d.nacionalidad == QLatin1String("Extranjero"))
      l.Agrega(1, QStringLiteral("<retenciones:Extranjero") + AtrOpcional("NumRegIdTribR", d.numRegIdTrib) +
                      Atr("NomDenRazSocR", d.nombreReceptor) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</retenciones:Receptor>"));
    l.Agrega(1, QStringLiteral("<retenciones:Periodo") + Atr("MesIni", MesRetencion(d.mesIni)) +
                    Atr("MesFin", MesRetencion(d.mesFin)) + Atr("Ejercicio", AnioRetencion(d.ejercicio)) +
                    QStringLiteral("/>"));
    QString totales = QStringLiteral("<retenciones:Totales") + Atr("MontoTotOperacion", ImporteMXNRetencion(d.totalOperacion)) +
                      Atr("MontoTotGrav", ImporteMXNRetencion(d.totalGravado)) +
                      Atr("MontoTotExent", ImporteMXNRetencion(d.totalExento)) +
                      Atr("MontoTotRet", ImporteMXNRetencion(d.totalRetenido));
    // Written only above zero: a profit of 0.00 leaves UtilidadBimestral out altogether, and the
    // same goes for the tax below.
    if (d.utilidadBimestral > Decimal(0)) totales += Atr("UtilidadBimestral", ImporteMXNRetencion(d.utilidadBimestral));
    if (d.isrCorrespondiente > Decimal(0)) totales += Atr("ISRCorrespondiente", ImporteMXNRetencion(d.isrCorrespondiente));
    l.Agrega(1, totales + u'>');
    // BaseRet depends on whether the line has a base, not on its amount: a base of zero is
    // written, an absent one is left out.
    for (const LineaRetencion& p : d.lineas)
      l.Agrega(2, QStringLiteral("<retenciones:ImpRetenidos") +
                      (p.base ? Atr("BaseRet", ImporteMXNRetencion(*p.base)) : QString()) +
                      AtrOpcional("ImpuestoRet", p.impuesto) + Atr("MontoRet", ImporteMXNRetencion(p.monto)) +
                      Atr("TipoPagoRet", p.tipoPago) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</retenciones:Totales>"));
    const bool complementos = d.dividendos || d.intereses || d.pagosExtranjero;
    // The Complemento element appears only when it will have content: a complement, a stamp or
    // both. The stamp goes in last, so a document sent for stamping and the same one rewritten
    // afterwards differ here by that one insertion.
    if (complementos || !s->timbre.isEmpty()) {
      l.Agrega(complementos ? 1 : 0, QStringLiteral("<retenciones:Complemento>"));
      Complementos(d, l);
      if (!s->timbre.isEmpty()) l.Agrega(2, s->timbre);
      l.Agrega(0, QStringLiteral("</retenciones:Complemento>"));
    }
    l.Agrega(0, QStringLiteral("</retenciones:Retenciones>"));
    return Guarda(*s, l);
  } catch (const ErrorBD& e) {
    return Falla(e.texto);
  }
}

// Works like the 2.0 writer, with the 1.0 names for attributes, but does not recompute the
// original string: the checks are those of Prepara. Amounts go through ImporteRetencion here,
// where 2.0 uses ImporteMXNRetencion for its totals.
ResultadoXMLRetencion GeneraXMLRetencion10(Sesion& sesion, const QString& serie, int folio, const QString& archivo) {
  QString error;
  try {
    const auto s = Prepara(sesion, serie, folio, archivo, &error);
    if (!s) return Falla(error);
    const DocumentoRetencion& d = s->d;
    // A 1.0 issue date carries its offset; one stored without it is read as central time.
    const QString fecha = s->fechaExp.size() == 19 ? s->fechaExp + QStringLiteral("-06:00") : s->fechaExp;
    // Gives the month without a leading zero, March as "3". An invalid date gives an empty text,
    // and the attribute is then written empty.
    const auto mes = [](const QDateTime& f) { return f.isValid() ? QString::number(f.date().month()) : QString(); };
    Lineas l;
    l.Agrega(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
    l.Agrega(0, RaizRetencion10(sesion, serie, folio) + Atr("FolioInt", QString::number(folio)) + Atr("Sello", s->sello) +
                    Atr("NumCert", s->noCertificado) + Atr("Cert", s->certificado) + Atr("FechaExp", fecha) +
                    Atr("CveRetenc", d.cveRetenc) + AtrOpcional("DescRetenc", d.descRetenc) + u'>');
    l.Agrega(1, QStringLiteral("<retenciones:Emisor") + Atr("RFCEmisor", d.rfcEmisor) +
                    AtrOpcional("NomDenRazSocE", d.nombreEmisor) +
                    (d.curpEmisor.isEmpty() ? QString() : QStringLiteral("  ") + Atr("CURPE", d.curpEmisor)) +
                    QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("<retenciones:Receptor") + Atr("Nacionalidad", d.nacionalidad) + u'>');
    if (d.nacionalidad == QLatin1String("Nacional"))
      l.Agrega(1, QStringLiteral("<retenciones:Nacional") + Atr("RFCRecep", d.rfcReceptor) +
                      AtrOpcional("NomDenRazSocR", d.nombreReceptor) + AtrOpcional("CURPR", d.curpReceptor) +
                      QStringLiteral("/>"));
    else if (d.nacionalidad == QLatin1String("Extranjero"))
      l.Agrega(1, QStringLiteral("<retenciones:Extranjero") + AtrOpcional("NumRegIdTrib", d.numRegIdTrib) +
                      Atr("NomDenRazSocR", d.nombreReceptor) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</retenciones:Receptor>"));
    l.Agrega(1, QStringLiteral("<retenciones:Periodo") + Atr("MesIni", mes(d.mesIni)) + Atr("MesFin", mes(d.mesFin)) +
                    Atr("Ejerc", AnioRetencion(d.ejercicio)) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("<retenciones:Totales") + Atr("montoTotOperacion", ImporteRetencion(d.totalOperacion)) +
                    Atr("montoTotGrav", ImporteRetencion(d.totalGravado)) +
                    Atr("montoTotExent", ImporteRetencion(d.totalExento)) +
                    Atr("montoTotRet", ImporteRetencion(d.totalRetenido)) + u'>');
    for (const LineaRetencion& p : d.lineas)
      l.Agrega(2, QStringLiteral("<retenciones:ImpRetenidos") +
                      (p.base ? Atr("BaseRet", ImporteRetencion(*p.base)) : QString()) +
                      AtrOpcional("Impuesto", p.impuesto) + Atr("montoRet", ImporteRetencion(p.monto)) +
                      Atr("TipoPagoRet", p.tipoPago) + QStringLiteral("/>"));
    l.Agrega(1, QStringLiteral("</retenciones:Totales>"));
    // Unlike in 2.0, this element is written for every document, even one with neither complement
    // nor stamp.
    l.Agrega(1, QStringLiteral("<retenciones:Complemento>"));
    Complementos(d, l);
    if (!s->timbre.isEmpty()) l.Agrega(2, s->timbre);
    l.Agrega(0, QStringLiteral("</retenciones:Complemento>"));
    l.Agrega(0, QStringLiteral("</retenciones:Retenciones>"));
    return Guarda(*s, l);
  } catch (const ErrorBD& e) {
    // A database error at any step, from reading the rows to building the root, ends as this
    // result; nothing has been saved by then, because Guarda runs last.
    return Falla(e.texto);
  }
}
