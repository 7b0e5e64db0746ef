// The SAT's rules of Comercio Exterior 2.0 (its matrix of errors and its standard) that the
// document and the stored catalogs decide.
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "cfdi/comercioexterior/ComercioExterior.h"
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas_cce20 {
using namespace reglas;

// Whether a catalog holds rows (reported as one to import when not).
bool Hay(RevisionReglas& r, const CatalogoRegla& catalogo) { return r.Importado(catalogo); }

// The name is read as Latin-1, so the literals stay plain ASCII. Rules that need a written value
// test this result for emptiness; rules about an attribute merely being there use Tiene instead,
// and the two are not interchangeable for an attribute written as "".
QString A(const NodoXml& n, const char* nombre) { return n.Atributo(QLatin1StringView(nombre)); }
// The null test comes first, so a rule can hand over a chain such as Hijo(Ce(r), "Emisor") without
// asking whether each node exists: a missing node simply has no attributes. An attribute written
// empty still counts as present.
bool Tiene(const NodoXml& n, const char* nombre) { return !n.EsNulo() && n.TieneAtributo(QLatin1StringView(nombre)); }

// Looked up again on every call, so the rules keep no state between them; each one starts from the
// review and its document alone. This is the complement's own node: its Emisor and Receptor are
// different nodes from the ones directly under the root, and several rules below compare the two.
NodoXml Ce(const RevisionReglas& r) { return Complemento(r.Raiz(), "ComercioExterior"); }
QString Tipo(const RevisionReglas& r) { return A(r.Raiz(), "TipoDeComprobante"); }
QList<NodoXml> Conceptos(const RevisionReglas& r) { return Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"); }
// Goods come in document order, and the rules that print a position count from 1 along this list.
// The link from a good to its concepts is the NoIdentificacion they share, never the position.
QList<NodoXml> Mercancias(const RevisionReglas& r) { return Hijos(Hijo(Ce(r), "Mercancias"), "Mercancia"); }
QString DondeMercancia(int n, const NodoXml& m) {
  // The number goes in first and the document's text last, because chained arg() calls scan the
  // text already inserted: a NoIdentificacion holding "%2" would otherwise swallow the next
  // argument. Messages with several texts use the arg(a, b) form, which replaces them all in one
  // pass for the same reason.
  return QStringLiteral("mercancía %1, NoIdentificacion %2").arg(n).arg(A(m, "NoIdentificacion"));
}

// A value against a pattern of c_Pais, whole. The SAT's sheet breaks a line inside
// one pattern; a line break is no part of any.
bool CumplePatron(const QString& valor, QString patron) {
  // The pattern is taken by value, so cleaning it leaves the catalog's row as it was.
  patron.remove(u'\n').remove(u'\r');
  // Anchoring wraps the whole expression, alternatives included. With a pattern like
  // [0-9]{5}|[0-9]{9}, "123456" is refused; plain ^ and $ at the ends would bind to one
  // alternative each and let it through.
  const QRegularExpression re(QRegularExpression::anchoredPattern(patron));
  // A pattern that does not compile gives false, which both callers report as a value out of form.
  // An empty pattern would match only an empty value, so the callers test for that before they
  // come here.
  return re.isValid() && re.match(valor).hasMatch();
}

// The country's row with its patterns; nullopt when it is none of c_Pais, or the
// patterns were never imported (reported).
std::optional<FilaCatalogo> PaisConFormatos(RevisionReglas& r, const QString& pais) {
  // A null list and a country without a row both end as nullopt. A caller that must tell them
  // apart, as ExportadorConfiable does, asks for the list again.
  const auto* filas = r.Filas(kPaisFormatos);
  if (!filas) return std::nullopt;
  // Keys are compared exactly, upper and lower case included, and the first row that matches wins.
  for (const FilaCatalogo& f : *filas)
    if (f.value(QStringLiteral("C_PAIS")) == pais) return f;
  // The callers that check a pattern take this as nothing to compare with and report nothing:
  // whether the country key itself exists is not decided by them.
  return std::nullopt;
}

// A tax id against its country's pattern when the country publishes one and has
// no online check (the PAC makes that one).
void RevisaIdTributario(RevisionReglas& r, const QString& id, const QString& pais, const QString& donde) {
  // Absence is not a failure here. Whether a receiver must carry an id is decided by
  // IdTributarioReceptorDeExtranjero, and an id combined with a Mexican domicile by the two rules
  // ending in EnMexico, so this one only judges the form of an id that is written next to a
  // foreign country.
  if (id.isEmpty() || pais.isEmpty() || pais == QLatin1String("MEX")) return;
  const auto f = PaisConFormatos(r, pais);
  // Any text in this column ends the check, even when the row also has a pattern.
  if (!f || !f->value(QStringLiteral("VALIDACIONIDTRIBUTARIA")).isEmpty()) return;
  const QString patron = f->value(QStringLiteral("FORMATOIDTRIBUTARIA"));
  if (!patron.isEmpty() && !CumplePatron(id, patron))
    r.Falla(QStringLiteral("%1, NumRegIdTrib %2, país %3, formato %4").arg(donde, id, pais, patron));
}

// A foreign postal code against its country's pattern; a Mexican one is checked by c_CodigoPostal.
void RevisaCodigoPostalExtranjero(RevisionReglas& r, const NodoXml& domicilio, const QString& donde) {
  // A domicile that is not in the document has no postal code to judge; whether it must exist is
  // not this rule's question.
  if (domicilio.EsNulo()) return;
  const QString pais = A(domicilio, "Pais"), cp = A(domicilio, "CodigoPostal");
  if (pais == QLatin1String("MEX")) return;
  const auto f = PaisConFormatos(r, pais);
  // With no row for the country nothing is reported, not even for an empty postal code.
  if (!f) return;
  const QString patron = f->value(QStringLiteral("FORMATOCODIGOPOSTAL"));
  // For a country with a row the postal code is required even when no pattern is published, and
  // blanks alone count as empty. The pattern is matched against the code as written, not trimmed:
  // under [0-9]{5}, "12345" passes while "1234" and "12345 " fail.
  if (cp.trimmed().isEmpty() || (!patron.isEmpty() && !CumplePatron(cp, patron)))
    r.Falla(QStringLiteral("%1, CodigoPostal \"%2\", país %3%4")
                .arg(donde, cp, pais, patron.isEmpty() ? QString() : QStringLiteral(", formato ") + patron));
}

// The domicile of the receiver and of each recipient, with where they are.
QList<std::pair<NodoXml, QString>> DomiciliosDestino(const RevisionReglas& r, bool receptor, bool destinatarios) {
  // The two flags let the templates further down share one loop for both kinds of domicile: they
  // pass Receptor and !Receptor, so one rule visits one kind. ExportadorConfiable passes true
  // twice and gets both, the receiver first.
  QList<std::pair<NodoXml, QString>> d;
  if (receptor)
    if (NodoXml dom = Hijo(Hijo(Ce(r), "Receptor"), "Domicilio")) d.append({dom, QStringLiteral("receptor")});
  if (destinatarios) {
    // The number counts recipients, not domiciles. One without a domicile adds nothing to the list
    // but still uses up its number, so "destinatario 3" is the third in the document, and two
    // domiciles of one recipient share the same text.
    int n = 0;
    for (const NodoXml& dest : Hijos(Ce(r), "Destinatario")) {
      ++n;
      for (const NodoXml& dom : Hijos(dest, "Domicilio")) d.append({dom, QStringLiteral("destinatario %1").arg(n)});
    }
  }
  return d;
}

// ---- The CFDI that carries the complement.

void TipoDeComprobante(RevisionReglas& r) {
  // An empty type fails too, and the message then ends with nothing after the name.
  const QString t = Tipo(r);
  if (t != QLatin1String("I") && t != QLatin1String("E") && t != QLatin1String("T"))
    r.Falla(QStringLiteral("TipoDeComprobante %1").arg(t));
}

// The one condition behind the two owner rules that follow. Both parts must hold, so a transfer
// with motive 02 and an invoice with motive 05 are equally on the side where owners are refused.
bool TrasladoConPropietarios(const RevisionReglas& r) {
  return Tipo(r) == QLatin1String("T") && A(Ce(r), "MotivoTraslado") == QLatin1String("05");
}

// With PropietarioProhibido this splits the documents in two: where the condition holds at least
// one owner is needed, elsewhere none may appear. A document can fail only one of the pair.
void PropietarioRequerido(RevisionReglas& r) {
  if (TrasladoConPropietarios(r) && Hijos(Ce(r), "Propietario").isEmpty()) r.Falla(QStringLiteral("MotivoTraslado 05"));
}

void PropietarioProhibido(RevisionReglas& r) {
  if (!TrasladoConPropietarios(r) && !Hijos(Ce(r), "Propietario").isEmpty())
    r.Falla(QStringLiteral("TipoDeComprobante %1, MotivoTraslado %2").arg(Tipo(r), A(Ce(r), "MotivoTraslado")));
}

// Only the export key is read. That there is a complement to object to is what
// AplicaComercioExterior20 establishes, so run on a document without one this check would still
// report Exportacion 03.
void ExportacionSinComplemento(RevisionReglas& r) {
  if (A(r.Raiz(), "Exportacion") == QLatin1String("03")) r.Falla(QStringLiteral("Exportacion 03"));
}

// As above, the presence of the complement is taken for granted and the node alone is the failure.
void SinInformacionGlobal(RevisionReglas& r) {
  if (Hijo(r.Raiz(), "InformacionGlobal")) r.Falla();
}

// Decides only what the document shows: an empty RFC and the generic one for the general public
// fail. XEXX010101000 passes, and so does any other RFC, since enrolment in l_RFC is not looked up
// here.
void RfcReceptorDeIngreso(RevisionReglas& r) {
  const QString rfc = A(Hijo(r.Raiz(), "Receptor"), "Rfc");
  if (Tipo(r) == QLatin1String("I") && (rfc.isEmpty() || rfc == QLatin1String("XAXX010101000")))
    r.Falla(QStringLiteral("Rfc \"%1\"").arg(rfc));
}

void RfcReceptorDeTraslado(RevisionReglas& r) {
  const QString receptor = A(Hijo(r.Raiz(), "Receptor"), "Rfc"), emisor = A(Hijo(r.Raiz(), "Emisor"), "Rfc");
  // The empty test is needed beside the comparison: with both RFCs missing they would be equal and
  // the document would pass.
  if (Tipo(r) == QLatin1String("T") && (receptor.isEmpty() || receptor != emisor))
    r.Falla(QStringLiteral("Rfc del receptor %1, del emisor %2").arg(receptor, emisor));
}

// Only key 02 asks for the node; a concept with any other key passes with or without it. What the
// node holds is not examined.
void ObjetoImpConImpuestos(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& c : Conceptos(r)) {
    ++n;
    if (A(c, "ObjetoImp") == QLatin1String("02") && Hijo(c, "Impuestos").EsNulo()) r.Falla(DondeConcepto(n, c));
  }
}

void ObjetoImpDeTraslado(RevisionReglas& r) {
  if (Tipo(r) != QLatin1String("T")) return;
  int n = 0;
  for (const NodoXml& c : Conceptos(r)) {
    ++n;
    // Anything but 01 fails, an empty attribute included, and each concept is reported on its own.
    if (A(c, "ObjetoImp") != QLatin1String("01"))
      r.Falla(QStringLiteral("%1, ObjetoImp %2").arg(DondeConcepto(n, c), A(c, "ObjetoImp")));
  }
}

// A check in the table receives nothing but the review, so the name of the refused node has to be
// fixed at compile time. Each instantiation serves one rule code; refusing another child of a
// concept takes a new constant and a new row.
template <const char* Nodo>
void NodoDeConceptoProhibido(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& c : Conceptos(r)) {
    ++n;
    if (Hijo(c, Nodo)) r.Falla(DondeConcepto(n, c));
  }
}
// A string literal cannot be a template argument; a named array with static storage can, hence
// these two constants. They must spell the node's local name, as Hijo looks it up with them.
constexpr char kACuentaTerceros[] = "ACuentaTerceros";
constexpr char kCuentaPredial[] = "CuentaPredial";

// The foreign receiver's tax id in cfdi:Receptor against the pattern of its residence.
void IdTributarioReceptorDelCfdi(RevisionReglas& r) {
  // This is the receiver of the CFDI, whose country is its ResidenciaFiscal. The receiver inside
  // the complement is a separate node with its own id and takes its country from its domicile:
  // IdTributarioReceptor checks that one.
  const NodoXml receptor = Hijo(r.Raiz(), "Receptor");
  RevisaIdTributario(r, A(receptor, "NumRegIdTrib"), A(receptor, "ResidenciaFiscal"), QStringLiteral("receptor"));
}

// ---- The ComercioExterior node.

void UnaSolaVez(RevisionReglas& r) {
  // Counted over the whole tree rather than through Ce, which hands back a single node and would
  // hide a second one, or one nested in the wrong place.
  const qsizetype n = Descendientes(r.Raiz(), "ComercioExterior").size();
  if (n > 1) r.Falla(QStringLiteral("%1 nodos ComercioExterior").arg(n));
}

void HijoDeComplemento(RevisionReglas& r) {
  // Every node found is judged by its direct parent, by local name, so the prefix does not matter.
  // One placed deeper inside Complemento, within another complement, fails as well.
  for (const NodoXml& ce : Descendientes(r.Raiz(), "ComercioExterior"))
    if (Local(ce.Padre()) != QLatin1String("Complemento")) r.Falla(QStringLiteral("dentro de %1").arg(ce.Padre().Nombre()));
}

void ComplementosQueConviven(RevisionReglas& r) {
  // Local names, compared without prefix. ComercioExterior has to be in its own list, as the walk
  // below meets it among the children of Complemento and would otherwise refuse it.
  static const QSet<QString> admitidos = {"ComercioExterior",  "TimbreFiscalDigital", "ImpuestosLocales",
                                          "LeyendasFiscales",  "CFDIRegistroFiscal",  "CartaPorte"};
  // Each Complemento node is walked, as a document may split its complements over several.
  // Children whose name begins with '#' are text, comments and the like: no XML element can have
  // such a name, so nothing real is skipped.
  for (const NodoXml& c : Hijos(r.Raiz(), "Complemento"))
    for (NodoXml h = c.PrimerHijo(); h; h = h.Siguiente())
      if (!h.Nombre().startsWith(u'#') && !admitidos.contains(Local(h))) r.Falla(h.Nombre());
}

void MotivoConEnajenacion(RevisionReglas& r) {
  // The relation is demanded for motive 01 only; all other motives leave here.
  if (A(Ce(r), "MotivoTraslado") != QLatin1String("01")) return;
  // Eight, four, four, four and twelve hexadecimal digits in either case, 36 characters with the
  // hyphens. Only the structure is tested, not whether the related document exists or is a sale.
  static const QRegularExpression uuid(
      QStringLiteral("^[a-fA-F0-9]{8}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{4}-[a-fA-F0-9]{12}$"));
  // One well-formed UUID in one group that names its relation is enough, and the search stops
  // there. A group without TipoRelacion is passed over together with all its UUIDs, and any
  // relation key that is not empty will do. The failure comes only after every group has been
  // tried.
  for (const NodoXml& rel : Hijos(r.Raiz(), "CfdiRelacionados"))
    if (!A(rel, "TipoRelacion").isEmpty())
      for (const NodoXml& u : Hijos(rel, "CfdiRelacionado"))
        if (uuid.match(A(u, "UUID")).hasMatch()) return;
  r.Falla(QStringLiteral("MotivoTraslado 01"));
}

// The document's type is not asked here, unlike in PropietarioRequerido. An invoice with motive 05
// therefore fails this rule without an owner and PropietarioProhibido with one, so motive 05
// cannot pass outside a transfer.
void MotivoConPropietario(RevisionReglas& r) {
  if (A(Ce(r), "MotivoTraslado") == QLatin1String("05") && Hijos(Ce(r), "Propietario").isEmpty())
    r.Falla(QStringLiteral("MotivoTraslado 05"));
}

void NumCertificadoOrigen(RevisionReglas& r) {
  const NodoXml ce = Ce(r);
  const bool certificado = A(ce, "CertificadoOrigen") == QLatin1String("1");
  // The two sides must agree, which covers four cases in one test: "1" with a number and "0"
  // without one pass; "1" without a number and "0" with one fail. Presence is what counts, so a
  // number written empty is still a number registered.
  if (certificado != Tiene(ce, "NumCertificadoOrigen"))
    r.Falla(QStringLiteral("CertificadoOrigen %1").arg(A(ce, "CertificadoOrigen")));
}

void ExportadorConfiable(RevisionReglas& r) {
  // Without the attribute there is nothing to justify and no catalog is consulted.
  if (!Tiene(Ce(r), "NumeroExportadorConfiable")) return;
  QStringList paises;
  // The countries of the tax residence, of the receiver's domicile and of every recipient's
  // domicile are gathered in one list, as a single one in the European Union is enough.
  if (const QString residencia = A(Hijo(r.Raiz(), "Receptor"), "ResidenciaFiscal"); !residencia.isEmpty())
    paises << residencia;
  for (const auto& [dom, donde] : DomiciliosDestino(r, true, true)) paises << A(dom, "Pais");
  for (const QString& p : paises) {
    const auto f = PaisConFormatos(r, p);
    if (!f) {
      // No row may mean an unknown country or a catalog that was never imported. In the second
      // case nothing can be decided, so the rule leaves without a failure; in the first the
      // remaining countries still get their chance.
      if (!r.Filas(kPaisFormatos)) return;
      continue;
    }
    // The column can name more than one grouping, so the text is searched for within it rather
    // than compared whole.
    if (f->value(QStringLiteral("AGRUPACIONES")).contains(QStringLiteral("Unión Europea"))) return;
  }
  // Also reached when no country was found at all: the loop does not run and the message says
  // "ninguno".
  r.Falla(QStringLiteral("países %1").arg(paises.isEmpty() ? QStringLiteral("ninguno") : paises.join(u',')));
}

void IncotermDeExportacion(RevisionReglas& r) {
  // Other export keys pass with or without an Incoterm, and the key's own validity is not checked
  // here.
  if (A(r.Raiz(), "Exportacion") == QLatin1String("02") && A(Ce(r), "Incoterm").isEmpty())
    r.Falla(QStringLiteral("Exportacion 02"));
}

void TotalUsd(RevisionReglas& r) {
  Decimal suma(0);
  // Terms are added as written and rounded once at the end, not one by one: 10.004 and 10.004 make
  // 20.008, so the total must be 20.01, where rounding each first would give 20.00. A value that
  // cannot be read adds zero.
  for (const NodoXml& m : Mercancias(r)) suma += Numero(A(m, "ValorDolares")).value_or(Decimal(0));
  const auto total = Numero(A(Ce(r), "TotalUSD"));
  // A total that is missing or unreadable fails, and it has to be tested before it is
  // dereferenced. There is no tolerance: one cent of difference is a failure.
  if (!total || *total != suma.Redondea(2))
    r.Falla(QStringLiteral("TotalUSD %1, suma de ValorDolares %2").arg(A(Ce(r), "TotalUSD"), suma.Redondea(2).Texto(2)));
}

// ---- Issuer and owners.

void CurpProhibida(RevisionReglas& r) {
  // The RFC comes from the CFDI's issuer and the CURP from the complement's issuer. A CURP
  // attribute written empty is already a failure, as its presence is what is refused.
  if (EsMoral(A(Hijo(r.Raiz(), "Emisor"), "Rfc")) && Tiene(Hijo(Ce(r), "Emisor"), "Curp"))
    r.Falla(QStringLiteral("Curp %1").arg(A(Hijo(Ce(r), "Emisor"), "Curp")));
}

void CurpRequerida(RevisionReglas& r) {
  // Thirteen characters make the RFC of a natural person, twelve that of a company. Here an empty
  // CURP counts as missing, the opposite of CurpProhibida, which objects to the bare attribute.
  if (A(Hijo(r.Raiz(), "Emisor"), "Rfc").size() == 13 && A(Hijo(Ce(r), "Emisor"), "Curp").isEmpty())
    r.Falla(QStringLiteral("Rfc %1").arg(A(Hijo(r.Raiz(), "Emisor"), "Rfc")));
}

// Null when either the issuer node or its domicile is missing. The rules that use it test for that
// and report nothing, so an absent domicile fails none of them.
NodoXml DomicilioEmisor(const RevisionReglas& r) { return Hijo(Hijo(Ce(r), "Emisor"), "Domicilio"); }

void PaisEmisor(RevisionReglas& r) {
  // With a domicile present, an empty Pais is different from MEX and fails.
  if (NodoXml d = DomicilioEmisor(r); d && A(d, "Pais") != QLatin1String("MEX")) r.Falla(QStringLiteral("Pais %1").arg(A(d, "Pais")));
}

// A Mexican domicile's state, municipality and locality in their catalogs, the
// colony (a four-digit key) among its postal code's and the postal code of its
// state, municipality and locality: the rules of the issuer's and, in Mexico, of
// the receiver's and the recipients' domiciles.
enum class Parte { Estado, Municipio, Localidad, Colonia, CodigoPostal };

// The issuer's colony is checked when written as a key; a Mexican receiver's or recipient's (`coloniaEsClave`) is
// always one, free text refused.
void RevisaDomicilioMexicano(RevisionReglas& r, const NodoXml& d, const QString& donde, Parte parte,
                             bool coloniaEsClave = false) {
  // Each call examines a single part, so every rule code reports its own fault and no other: a
  // domicile with a bad state and a bad colony gives two failures under two codes. The values are
  // read up front because most parts need a neighbour to build their catalog key.
  const QString estado = A(d, "Estado"), municipio = A(d, "Municipio"), localidad = A(d, "Localidad");
  const QString colonia = A(d, "Colonia"), cp = A(d, "CodigoPostal");
  switch (parte) {
    case Parte::Estado:
      // The state is always looked up, even when empty. Its catalog covers several countries, so
      // the key carries the country in front, as in MEX/JAL.
      if (!r.EnCatalogo(kEstado, QStringLiteral("MEX/") + estado)) r.Falla(QStringLiteral("%1, Estado %2").arg(donde, estado));
      break;
    case Parte::Municipio:
      // Optional: an absent municipality passes. The key includes the state because municipality
      // numbers are only unique within one; 001 alone would be found for almost any state.
      if (Tiene(d, "Municipio") && !r.EnCatalogo(kMunicipio, estado + u'/' + municipio))
        r.Falla(QStringLiteral("%1, Municipio %2 del estado %3").arg(donde, municipio, estado));
      break;
    case Parte::Localidad:
      // Same scheme as the municipality: optional, and keyed by the state since the numbers start
      // over in each.
      if (Tiene(d, "Localidad") && !r.EnCatalogo(kLocalidad, estado + u'/' + localidad))
        r.Falla(QStringLiteral("%1, Localidad %2 del estado %3").arg(donde, localidad, estado));
      break;
    case Parte::Colonia: {
      static const QRegularExpression cuatro(QStringLiteral("^[0-9]{4}$"));
      // Exactly four digits make a key; anything else, three digits included, is taken as free
      // text.
      const bool clave = cuatro.match(colonia).hasMatch();
      // A key is looked up together with its postal code: colony 0347 under 44100 becomes
      // 44100/0347, so a real colony of another code fails. Free text such as "Centro" passes for
      // the issuer and fails where coloniaEsClave is set. An absent colony passes in both, which
      // is why the second half asks for the attribute.
      if ((clave && !r.EnCatalogo(kColonia, cp + u'/' + colonia)) || (!clave && coloniaEsClave && Tiene(d, "Colonia")))
        r.Falla(QStringLiteral("%1, Colonia %2 del código postal %3").arg(donde, colonia, cp));
      break;
    }
    case Parte::CodigoPostal: {
      const auto f = r.Fila(kCodigoPostal, cp);
      // No row has two causes. Hay tells them apart: when the catalog was never imported it
      // reports that and nothing is held against the document; when it holds rows, the postal code
      // is simply not one of them. Either way there is no row to compare and the function must end
      // before f is used.
      if (!f) {
        if (Hay(r, kCodigoPostal)) r.Falla(QStringLiteral("%1, CodigoPostal %2").arg(donde, cp));
        return;
      }
      // A municipality or locality is compared where both the domicile and the
      // postal code name one (the SAT leaves some codes without them).
      const auto mismo = [&](const char* columna, const char* atributo, const QString& valor) {
        // Three ways to agree: the domicile does not name the part, the postal code's row leaves
        // it blank, or both say the same. A row with locality 03 refuses a domicile with 05, but
        // accepts one with no locality; a row with a blank locality accepts 05.
        const QString delCodigo = f->value(QLatin1String(columna));
        return !Tiene(d, atributo) || delCodigo.isEmpty() || delCodigo == valor;
      };
      // The state gets no such leniency: it must equal the row's even if one of them is empty.
      const bool igual = f->value(QStringLiteral("C_ESTADO")) == estado && mismo("C_MUNICIPIO", "Municipio", municipio) &&
                         mismo("C_LOCALIDAD", "Localidad", localidad);
      // The message shows the state, municipality and locality of the catalog's row, not the ones
      // in the document, so the reader sees what the postal code calls for.
      if (!igual)
        r.Falla(QStringLiteral("%1, CodigoPostal %2 (del estado %3, municipio %4, localidad %5)")
                    .arg(donde, cp, f->value(QStringLiteral("C_ESTADO")), f->value(QStringLiteral("C_MUNICIPIO")),
                         f->value(QStringLiteral("C_LOCALIDAD"))));
      break;
    }
  }
}

// Instantiated once for each Parte in the table. It leaves coloniaEsClave at its default, so the
// issuer's colony may be free text.
template <Parte P>
void DomicilioEmisorEnCatalogo(RevisionReglas& r) {
  if (NodoXml d = DomicilioEmisor(r)) RevisaDomicilioMexicano(r, d, QStringLiteral("emisor"), P);
}

// Each owner's tax id against the pattern of its residence.
void IdTributarioPropietario(RevisionReglas& r) {
  // The counter rises inside the argument, once for each owner, whether or not its id ends up
  // being checked. An owner without id or residence is skipped by RevisaIdTributario.
  int n = 0;
  for (const NodoXml& p : Hijos(Ce(r), "Propietario"))
    RevisaIdTributario(r, A(p, "NumRegIdTrib"), A(p, "ResidenciaFiscal"), QStringLiteral("propietario %1").arg(++n));
}

// ---- Receiver and recipients.

NodoXml ReceptorCe(const RevisionReglas& r) { return Hijo(Ce(r), "Receptor"); }

// The receiver's tax id here: a foreign receiver's (XEXX010101000) carries it,
// any other receiver's does not.
void IdTributarioReceptorDeExtranjero(RevisionReglas& r) {
  const QString rfc = A(Hijo(r.Raiz(), "Receptor"), "Rfc");
  // The RFC is the one in the CFDI's receiver, the tax id the one in the complement's. Both
  // directions belong to one code: the generic foreign RFC without an id fails, any other RFC with
  // one fails, and at most one of the two messages is given.
  const bool extranjero = rfc == QLatin1String("XEXX010101000"), tiene = Tiene(ReceptorCe(r), "NumRegIdTrib");
  if (extranjero && !tiene) r.Falla(QStringLiteral("Rfc XEXX010101000 sin cce20:Receptor/@NumRegIdTrib"));
  if (!extranjero && tiene)
    r.Falla(QStringLiteral("Rfc %1, cce20:Receptor/@NumRegIdTrib %2").arg(rfc, A(ReceptorCe(r), "NumRegIdTrib")));
}

void IdTributarioReceptorEnMexico(RevisionReglas& r) {
  const NodoXml rec = ReceptorCe(r);
  // Goes by the country of the domicile, not by the RFC. Taken with the rule above, a receiver
  // with XEXX010101000 must have an id and so cannot have a Mexican domicile: without the id it
  // fails there, with it here.
  if (Tiene(rec, "NumRegIdTrib") && A(Hijo(rec, "Domicilio"), "Pais") == QLatin1String("MEX"))
    r.Falla(QStringLiteral("NumRegIdTrib %1, Pais MEX").arg(A(rec, "NumRegIdTrib")));
}

// The receiver's tax id here against the pattern of its domicile's country.
void IdTributarioReceptor(RevisionReglas& r) {
  const NodoXml rec = ReceptorCe(r);
  // A receiver without a domicile has no country to look a pattern up for, and RevisaIdTributario
  // then leaves it alone.
  if (Tiene(rec, "NumRegIdTrib"))
    RevisaIdTributario(r, A(rec, "NumRegIdTrib"), A(Hijo(rec, "Domicilio"), "Pais"), QStringLiteral("receptor"));
}

// Receptor chooses whose domicile is read and P which part, so ten of the table's rules share this
// body. Domiciles abroad are skipped, as the catalogs of municipalities, localities, colonies and
// postal codes are Mexican ones.
template <bool Receptor, Parte P>
void DomicilioDestinoEnCatalogo(RevisionReglas& r) {
  // The final true makes the colony a key: free text is refused here, unlike in the issuer's
  // domicile.
  for (const auto& [dom, donde] : DomiciliosDestino(r, Receptor, !Receptor))
    if (A(dom, "Pais") == QLatin1String("MEX")) RevisaDomicilioMexicano(r, dom, donde, P, true);
}

// A state of a country that c_Estado lists states of is one of them; any other is free text.
template <bool Receptor>
void EstadoDestino(RevisionReglas& r) {
  for (const auto& [dom, donde] : DomiciliosDestino(r, Receptor, !Receptor)) {
    const QString pais = A(dom, "Pais"), estado = A(dom, "Estado");
    // This country key is passed over before any catalog is touched, so whatever state is written
    // with it is accepted.
    if (pais == QLatin1String("ZZZ")) continue;
    // Without the catalog of states no domicile can be judged, so the whole rule ends rather than
    // going on to the next one.
    if (!r.Importado(kEstado)) return;
    // Both read by key; a value with blanks around it or the '/' joining the pair is no key of the catalog.
    const auto clave = [](const QString& v) { return v == v.trimmed() && !v.contains(u'/'); };
    // Asks first whether the catalog has states for the country at all. For one that has none the
    // state is free text and everything passes; a country that is not a clean key is treated the
    // same way.
    const bool conEstados = clave(pais) && r.Fila(kEstadosDelPais, pais).has_value();
    // "USA" with "TX" looks up USA/TX. "TX " with a trailing blank is no key, so it is never
    // looked up and fails, since the country does have states.
    const bool esta = conEstados && clave(estado) && r.EnCatalogo(kEstado, pais + u'/' + estado);
    if (conEstados && !esta) r.Falla(QStringLiteral("%1, Estado %2 del país %3").arg(donde, estado, pais));
  }
}

template <bool Receptor>
void CodigoPostalDestinoExtranjero(RevisionReglas& r) {
  // Every domicile is handed over unfiltered: the callee itself leaves out the Mexican ones, which
  // belong to DomicilioDestinoEnCatalogo with the postal code part.
  for (const auto& [dom, donde] : DomiciliosDestino(r, Receptor, !Receptor)) RevisaCodigoPostalExtranjero(r, dom, donde);
}

void UnDestinatarioEnTraslado(RevisionReglas& r) {
  const qsizetype n = Hijos(Ce(r), "Destinatario").size();
  // The upper limit only: a transfer with no recipient passes this rule, and other types may have
  // several.
  if (Tipo(r) == QLatin1String("T") && n > 1) r.Falla(QStringLiteral("%1 destinatarios").arg(n));
}

void IdTributarioDestinatarioEnMexico(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& d : Hijos(Ce(r), "Destinatario")) {
    ++n;
    // The id belongs to the recipient and the country to each of its domiciles, so a recipient
    // with two Mexican domiciles is reported twice under the same number.
    for (const NodoXml& dom : Hijos(d, "Domicilio"))
      if (Tiene(d, "NumRegIdTrib") && A(dom, "Pais") == QLatin1String("MEX"))
        r.Falla(QStringLiteral("destinatario %1, NumRegIdTrib %2, Pais MEX").arg(n).arg(A(d, "NumRegIdTrib")));
  }
}

void IdTributarioDestinatario(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& d : Hijos(Ce(r), "Destinatario")) {
    ++n;
    // Checked against the country of each domicile in turn. A Mexican domicile and a recipient
    // without an id are skipped in RevisaIdTributario, so this rule and the one above never report
    // the same domicile.
    for (const NodoXml& dom : Hijos(d, "Domicilio"))
      RevisaIdTributario(r, A(d, "NumRegIdTrib"), A(dom, "Pais"), QStringLiteral("destinatario %1").arg(n));
  }
}

// ---- Goods and their concepts.

void ConceptoConNoIdentificacion(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& c : Conceptos(r)) {
    ++n;
    // An attribute written empty fails like a missing one: the rules on goods find their concepts
    // through this value.
    if (A(c, "NoIdentificacion").isEmpty()) r.Falla(DondeConcepto(n, c));
  }
}

void MercanciaConConcepto(RevisionReglas& r) {
  QSet<QString> ids;
  // Collected beforehand so each good costs one lookup. The check runs one way only: a concept
  // that has no good is not reported here.
  for (const NodoXml& c : Conceptos(r)) ids.insert(A(c, "NoIdentificacion"));
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    if (!ids.contains(A(m, "NoIdentificacion"))) r.Falla(DondeMercancia(n, m));
  }
}

void MercanciaSinRepetir(RevisionReglas& r) {
  QSet<QString> vistas;
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // The separator keeps different pairs apart: "A1" with "2" and "A" with "12" would both read
    // "A12" without it. U+001F is not allowed in XML 1.0 text, so no attribute can contain it and
    // forge a match.
    const QString par = A(m, "NoIdentificacion") + u'\x1f' + A(m, "FraccionArancelaria");
    // The first of a set passes and every later one is reported. Goods without a fraction take
    // part with an empty one, so two of them with the same NoIdentificacion repeat each other.
    if (vistas.contains(par))
      r.Falla(QStringLiteral("%1, FraccionArancelaria %2").arg(DondeMercancia(n, m), A(m, "FraccionArancelaria")));
    vistas.insert(par);
  }
}

// The concepts of a good's NoIdentificacion.
QList<NodoXml> ConceptosDe(const RevisionReglas& r, const QString& id) {
  // Several concepts may share one number, so this is a list, in document order. It is empty when
  // none matches; a loop over it then does nothing, and the good itself is reported by
  // MercanciaConConcepto.
  QList<NodoXml> l;
  for (const NodoXml& c : Conceptos(r))
    if (A(c, "NoIdentificacion") == id) l << c;
  return l;
}

// Each good without customs quantity of a transfer, with its concepts.
template <typename F>
void EnTrasladoSinCantidadAduana(RevisionReglas& r, const F& f) {
  // Calls f for each pair of good and concept with the same NoIdentificacion. Two goods sharing a
  // number bring the same concept round twice, so a faulty one is reported twice.
  if (Tipo(r) != QLatin1String("T")) return;
  for (const NodoXml& m : Mercancias(r)) {
    // Presence alone excuses the good; whether its customs quantity makes sense is for other
    // rules.
    if (Tiene(m, "CantidadAduana")) continue;
    for (const NodoXml& c : ConceptosDe(r, A(m, "NoIdentificacion"))) f(m, c);
  }
}

void CantidadDeTraslado(RevisionReglas& r) {
  // Up to fourteen whole digits and three decimals. A point needs at least one digit behind it, so
  // "5." fails, as do a sign and "1.2345".
  static const QRegularExpression patron(QStringLiteral("^[0-9]{1,14}(\\.([0-9]{1,3}))?$"));
  EnTrasladoSinCantidadAduana(r, [&](const NodoXml& m, const NodoXml& c) {
    const QString v = A(c, "Cantidad");
    const auto n = Numero(v);
    // The pattern still lets "0" and "0.000" through, and the minimum of 0.001 stops them. The
    // number is tested for having been read before it is compared.
    if (!patron.match(v).hasMatch() || !n || *n < Decimal::De(QStringLiteral("0.001")))
      r.Falla(QStringLiteral("NoIdentificacion %1, Cantidad %2").arg(A(m, "NoIdentificacion"), v));
  });
}

void UnidadDeTraslado(RevisionReglas& r) {
  EnTrasladoSinCantidadAduana(r, [&](const NodoXml& m, const NodoXml& c) {
    // Unidad is the concept's own unit text. In this case it stands in for the missing customs
    // unit and therefore has to be a key of that catalog; descriptive text such as "Pieza" is not.
    if (!r.EnCatalogo(kUnidadAduana, A(c, "Unidad")))
      r.Falla(QStringLiteral("NoIdentificacion %1, Unidad \"%2\"").arg(A(m, "NoIdentificacion"), A(c, "Unidad")));
  });
}

void ValorUnitarioDeTraslado(RevisionReglas& r) {
  // Up to sixteen whole digits and four decimals, the widest form accepted for any currency.
  static const QRegularExpression patron(QStringLiteral("^[0-9]{1,16}(\\.([0-9]{1,4}))?$"));
  // Within the pattern, no more decimals than the document's currency takes (c_Moneda; CFDI40113 names one outside it).
  const auto moneda = r.Fila(kMoneda, A(r.Raiz(), "Moneda"));
  // Tells a currency with zero decimals from one whose decimals are unknown. It turns true only
  // when the column reads as an integer; with no row or no number the 0 below means nothing and
  // the pattern alone decides.
  bool conDecimales = false;
  const int decimales = moneda ? moneda->value(QStringLiteral("DECIMALES")).toInt(&conDecimales) : 0;
  EnTrasladoSinCantidadAduana(r, [&](const NodoXml& m, const NodoXml& c) {
    // The currency can only narrow the pattern. With two decimals, "10.125" fits the pattern and
    // still fails; with zero, "10.5" does. The decimals are counted as written, so "10.500" has
    // three. Zero as a value passes, unlike in CantidadDeTraslado.
    if (!patron.match(A(c, "ValorUnitario")).hasMatch() ||
        (conDecimales && DecimalesEscritos(A(c, "ValorUnitario")) > decimales))
      r.Falla(QStringLiteral("NoIdentificacion %1, ValorUnitario %2").arg(A(m, "NoIdentificacion"), A(c, "ValorUnitario")));
  });
}

// Half a unit of the last written decimal of a value.
Decimal MediaUnidad(const QString& escrito) {
  // Works on the text because trailing zeros carry the precision: "12.5" gives 0.05, "12.50" gives
  // 0.005 and "12" gives 0.5.
  return Decimal::De(QStringLiteral("5e-%1").arg(DecimalesEscritos(escrito) + 1));
}
Decimal Arriba(const Decimal& v) {
  // Rounds up to the cent: 12.341 is cut to 12.34, which is less, so 12.35 comes back; 12.34 is
  // not changed by the cut and stays.
  const Decimal t = v.Redondea(2, Redondeo::Trunca);
  return t < v ? t + Decimal::De(QStringLiteral("0.01")) : t;
}
// Taken off the upper factors in ValorDolaresDeAduana, so that the half unit above a value is
// approached but not reached.
const Decimal kEpsilon = Decimal::De(QStringLiteral("0.000000000001"));

// The bounds of the dollars of the concepts' amounts S (written `escritoS`),
// as the foreign-trade form states them too. A document in pesos has the rate 1, exact.
LimitesValorDolares LimitesDeImporte(const RevisionReglas& r, const QString& escritoS) {
  const NodoXml raiz = r.Raiz();
  const QString tc = A(raiz, "TipoCambio");
  // A missing rate is handled like pesos, whatever the currency says.
  const bool pesos = A(raiz, "Moneda") == QLatin1String("MXN") || tc.isEmpty();
  // The rate travels as text, not as a number, so the decimals it was written with are still there
  // for the margin. A TipoCambioUSD that is missing or unreadable counts as 1.
  return LimitesDolaresDeImporte(escritoS, pesos ? QString() : tc,
                                 Numero(A(Ce(r), "TipoCambioUSD")).value_or(Decimal(1)));
}

// The text of a sum written with the most decimals of its terms.
QString Escrito(const Decimal& v, int decimales) { return v.Redondea(decimales).Texto(decimales); }

// For each NoIdentificacion whose goods are worth neither 0 nor 1 dollars, on an
// invoice or a credit note: the sum of its goods' dollars against the bounds of
// the sum of its concepts' amounts.
void ValorDolaresDeConceptos(RevisionReglas& r) {
  const QString tipo = Tipo(r);
  // Transfers have no amounts to compare the dollars with and leave here.
  if (tipo != QLatin1String("I") && tipo != QLatin1String("E")) return;
  QMap<QString, Decimal> dolares;
  QSet<QString> excluidos;
  for (const NodoXml& m : Mercancias(r)) {
    const QString id = A(m, "NoIdentificacion");
    const Decimal v = Numero(A(m, "ValorDolares")).value_or(Decimal(0));
    // The exclusion covers the whole NoIdentificacion, not just this good: with goods of 1 and 500
    // dollars under one number, neither is compared. An unreadable or missing value counts as zero
    // and excludes its number too.
    if (v.EsCero() || v == Decimal(1)) excluidos.insert(id);
    // Operator [] creates the entry with a default Decimal the first time a number is seen, so
    // goods with the same number pile up in one sum.
    dolares[id] += v;
  }
  // The map is ordered by key, so failures come out by NoIdentificacion and not in document order.
  for (auto i = dolares.cbegin(); i != dolares.cend(); ++i) {
    if (excluidos.contains(i.key())) continue;
    Decimal s(0);
    int decimales = 0;
    for (const NodoXml& c : ConceptosDe(r, i.key())) {
      s += Numero(A(c, "Importe")).value_or(Decimal(0));
      // The sum is written with the most precise of its terms: "100" and "50.25" give 150.25 with
      // two decimals. Taking the least precise would widen the range for all of them.
      decimales = std::max(decimales, DecimalesEscritos(A(c, "Importe")));
    }
    const LimitesValorDolares l = LimitesDeImporte(r, Escrito(s, decimales));
    // Both ends are admitted: dollars equal to either bound pass.
    if (i.value() < l.inferior || i.value() > l.superior)
      r.Falla(QStringLiteral("NoIdentificacion %1: ValorDolares %2, Importe %3 lo admite de %4 a %5")
                  .arg(i.key(), i.value().TextoMinimo(), Escrito(s, decimales), l.inferior.Texto(2), l.superior.Texto(2)));
  }
}

// Whether a good or its concepts are a service (UnidadAduana 99, ClaveUnidad E48).
bool EsServicio(const RevisionReglas& r, const NodoXml& m) {
  // The good's own unit settles it without going through the concepts.
  if (A(m, "UnidadAduana") == QLatin1String("99")) return true;
  // One concept with E48 is enough, even if others with the same number have another unit. Both
  // fraction rules and ValorDolaresCeroDeServicio depend on this answer, so a change here moves
  // all three.
  for (const NodoXml& c : ConceptosDe(r, A(m, "NoIdentificacion")))
    if (A(c, "ClaveUnidad") == QLatin1String("E48")) return true;
  return false;
}

void FraccionDeServicio(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // The counterpart of FraccionRequerida: a service may not have the attribute, everything else
    // must, and a good falls under exactly one of them. An attribute written empty is present, so
    // it fails here and satisfies the other.
    if (EsServicio(r, m) && Tiene(m, "FraccionArancelaria"))
      r.Falla(QStringLiteral("%1, FraccionArancelaria %2").arg(DondeMercancia(n, m), A(m, "FraccionArancelaria")));
  }
}

void FraccionRequerida(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    if (!EsServicio(r, m) && !Tiene(m, "FraccionArancelaria")) r.Falla(DondeMercancia(n, m));
  }
}

// The fraction's row when it is valid at the document's date; nullopt when it is
// out of date (*hay true), none of the catalog or the catalog is missing (*hay false).
std::optional<FilaCatalogo> FraccionVigente(RevisionReglas& r, const QString& fraccion, bool* hay) {
  *hay = false;
  // The flag starts out false and is raised only once a row is found, so the caller can word its
  // message. The pointer is written without a test and must not be null.
  const auto f = r.Fila(kFraccion, fraccion);
  if (!f) return std::nullopt;
  *hay = true;
  // Only the day counts; the time of issue is dropped so that a fraction is good for the whole of
  // its last day.
  const QDate fecha = r.Fecha(A(r.Raiz(), "Fecha")).date();
  const QDate desde = QDate::fromString(f->value(QStringLiteral("INICIOVIGENCIA")), Qt::ISODate);
  const QDate hasta = QDate::fromString(f->value(QStringLiteral("FINVIGENCIA")), Qt::ISODate);
  // The first and last days belong to the period. A bound that is empty or unreadable does not
  // limit, so a row without an end stays in force, and a document whose own date cannot be read
  // gets the row whatever its dates.
  if (fecha.isValid() && ((desde.isValid() && fecha < desde) || (hasta.isValid() && fecha > hasta))) return std::nullopt;
  return f;
}

// A fraction's unit of measure (UMT); "" when its row does not say, and the
// rules that compare with it leave it: a catalog stored before its units were
// imported is reported, once, as one to import again.
QString UmtDe(RevisionReglas& r, const FilaCatalogo& f) {
  return r.Importado(kFraccionUnidad) ? f.value(QStringLiteral("C_UNIDAD")) : QString();
}

void FraccionVigenteYSuUmt(RevisionReglas& r) {
  // Leaving on an empty list first avoids asking for a catalog the document does not need. Without
  // rows the rule must stop, or every fraction would be reported as outside the catalog.
  if (Mercancias(r).isEmpty() || !Hay(r, kFraccion)) return;
  // A catalog stored before its validity dates were imported is to be imported again.
  Hay(r, kFraccionVigencia);
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // A good without a fraction is FraccionRequerida's concern.
    if (!Tiene(m, "FraccionArancelaria")) continue;
    bool hay = false;
    // The flag decides the wording below: true means the row exists but not for this day, false
    // that the catalog has no such fraction.
    const auto f = FraccionVigente(r, A(m, "FraccionArancelaria"), &hay);
    if (!f) {
      r.Falla(QStringLiteral("%1, FraccionArancelaria %2 %3")
                  .arg(DondeMercancia(n, m), A(m, "FraccionArancelaria"),
                       hay ? QStringLiteral("no vigente el %1").arg(A(r.Raiz(), "Fecha").left(10))
                           : QStringLiteral("fuera del catálogo")));
      // A fraction not in force is reported for that alone. Its unit is left to UnidadAduanaEsUmt,
      // which looks only at such fractions, so one wrong unit is not reported under two codes.
      continue;
    }
    const QString umt = UmtDe(r, *f);
    // A good that names no customs unit passes here; UnidadDeConceptoEsUmt then holds its concepts
    // to the same UMT.
    if (Tiene(m, "UnidadAduana") && !umt.isEmpty() && A(m, "UnidadAduana") != umt)
      r.Falla(QStringLiteral("%1, UnidadAduana %2, UMT de la fracción %3").arg(DondeMercancia(n, m), A(m, "UnidadAduana"), umt));
  }
}

void UnidadDeConceptoEsUmt(RevisionReglas& r) {
  for (const NodoXml& m : Mercancias(r)) {
    // Takes over where FraccionVigenteYSuUmt has nothing to compare: goods with a fraction but no
    // customs unit of their own.
    if (!Tiene(m, "FraccionArancelaria") || Tiene(m, "UnidadAduana")) continue;
    bool hay = false;
    const auto f = FraccionVigente(r, A(m, "FraccionArancelaria"), &hay);
    // Out of date or unknown fractions were already reported by the rule above, so they are not
    // repeated.
    if (!f) continue;
    const QString umt = UmtDe(r, *f);
    if (umt.isEmpty()) continue;
    // Every concept of the good must match, and each that does not is reported. Keys are compared
    // as text, so "6" is not "06".
    for (const NodoXml& c : ConceptosDe(r, A(m, "NoIdentificacion")))
      if (A(c, "Unidad").isEmpty() || A(c, "Unidad") != umt)
        r.Falla(QStringLiteral("NoIdentificacion %1, Unidad \"%2\", UMT %3").arg(A(m, "NoIdentificacion"), A(c, "Unidad"), umt));
  }
}

// Samples (fraction 9801000100): the dollars of their goods against the
// discount of their concepts, in dollars.
constexpr char kMuestras[] = "9801000100";

void DescuentoDeMuestras(RevisionReglas& r) {
  for (const NodoXml& m : Mercancias(r))
    if (A(m, "FraccionArancelaria") == QLatin1String(kMuestras)) {
      // One concept with the attribute is enough, and its amount does not matter here:
      // DolaresDeMuestras weighs it against the dollars.
      bool descuento = false;
      for (const NodoXml& c : ConceptosDe(r, A(m, "NoIdentificacion"))) descuento = descuento || Tiene(c, "Descuento");
      if (!descuento) r.Falla(QStringLiteral("NoIdentificacion %1 sin Descuento").arg(A(m, "NoIdentificacion")));
    }
}

void DolaresDeMuestras(RevisionReglas& r) {
  QMap<QString, Decimal> dolares;
  for (const NodoXml& m : Mercancias(r))
    if (A(m, "FraccionArancelaria") == QLatin1String(kMuestras))
      dolares[A(m, "NoIdentificacion")] += Numero(A(m, "ValorDolares")).value_or(Decimal(0));
  for (auto i = dolares.cbegin(); i != dolares.cend(); ++i) {
    Decimal descuento(0);
    int decimales = 0;
    for (const NodoXml& c : ConceptosDe(r, i.key())) {
      // All concepts of the number contribute; one without a discount adds zero.
      descuento += Numero(A(c, "Descuento")).value_or(Decimal(0));
      decimales = std::max(decimales, DecimalesEscritos(A(c, "Descuento")));
    }
    const LimitesValorDolares l = LimitesDeImporte(r, Escrito(descuento, decimales));
    // Only the upper bound is used, as the rule sets a ceiling: samples declared for less than
    // their discount pass.
    if (i.value() > l.superior)
      r.Falla(QStringLiteral("NoIdentificacion %1: ValorDolares %2, Descuento %3 (hasta %4 dólares)")
                  .arg(i.key(), i.value().TextoMinimo(), Escrito(descuento, decimales), l.superior.Texto(2)));
  }
}

// From 0 to 3, so the callers can tell none, some and all apart with one number.
int AtributosAduana(const NodoXml& m) {
  return int(Tiene(m, "CantidadAduana")) + int(Tiene(m, "UnidadAduana")) + int(Tiene(m, "ValorUnitarioAduana"));
}

void AtributosAduanaJuntos(RevisionReglas& r) {
  QMap<QString, int> conceptos, mercancias;
  // Counted over the whole document before any good is judged, since the first of a repeated pair
  // has to be recognised as repeated too.
  for (const NodoXml& c : Conceptos(r)) ++conceptos[A(c, "NoIdentificacion")];
  for (const NodoXml& m : Mercancias(r)) ++mercancias[A(m, "NoIdentificacion")];
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    const QString id = A(m, "NoIdentificacion");
    const int a = AtributosAduana(m);
    // Repeated in either list is enough. value() answers 0 for a number no concept has and does
    // not insert it.
    const bool repetido = conceptos.value(id) > 1 || mercancias.value(id) > 1;
    // All three pass in any case. One or two fail in any case. None passes for a good that appears
    // once and fails for a repeated one, which cannot do without them.
    if ((a > 0 || repetido) && a < 3) r.Falla(DondeMercancia(n, m) + (repetido ? QStringLiteral(", repetida") : QString()));
  }
}

void AtributosAduanaEnTodas(RevisionReglas& r) {
  bool alguna = false;
  // Needs its own pass: a good that comes before the first complete one must be reported too, and
  // that is not known until the list has been read.
  for (const NodoXml& m : Mercancias(r)) alguna = alguna || AtributosAduana(m) == 3;
  if (!alguna) return;
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // With counts of 3, 0 and 2, the second and third goods fail. With 0 and 2 no good is
    // complete, so this rule is silent and AtributosAduanaJuntos reports the second.
    if (AtributosAduana(m) < 3) r.Falla(DondeMercancia(n, m));
  }
}

// The unit of a fraction out of date (one in date is CCE161's).
void UnidadAduanaEsUmt(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    if (!Tiene(m, "UnidadAduana") || !Tiene(m, "FraccionArancelaria")) continue;
    bool hay = false;
    if (FraccionVigente(r, A(m, "FraccionArancelaria"), &hay)) continue;
    // FraccionVigente gives no row for a fraction out of date, so it is fetched again without
    // regard to its dates. A fraction the catalog does not have leaves the unit empty, and nothing
    // is compared.
    const auto f = r.Fila(kFraccion, A(m, "FraccionArancelaria"));
    const QString umt = f ? UmtDe(r, *f) : QString();
    if (!umt.isEmpty() && umt != A(m, "UnidadAduana"))
      r.Falla(QStringLiteral("%1, UnidadAduana %2, UMT %3").arg(DondeMercancia(n, m), A(m, "UnidadAduana"), umt));
  }
}

void ValorUnitarioAduanaPositivo(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // Judges only goods that have both attributes; missing ones belong to AtributosAduanaJuntos.
    // An unreadable value counts as zero and fails, and so does a negative one.
    if (Tiene(m, "UnidadAduana") && A(m, "UnidadAduana") != QLatin1String("99") && Tiene(m, "ValorUnitarioAduana") &&
        Numero(A(m, "ValorUnitarioAduana")).value_or(Decimal(0)) <= Decimal(0))
      r.Falla(QStringLiteral("%1, ValorUnitarioAduana %2").arg(DondeMercancia(n, m), A(m, "ValorUnitarioAduana")));
  }
}

// A good with customs quantity: its dollars within CantidadAduana by
// ValorUnitarioAduana, each give or take half its last written decimal, or 1 (0 for 99).
void ValorDolaresDeAduana(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    if (!Tiene(m, "CantidadAduana") || A(m, "UnidadAduana") == QLatin1String("99")) continue;
    // An unreadable value becomes -1 and so cannot pass for the 1 that is exempt in the next line.
    const Decimal dolares = Numero(A(m, "ValorDolares")).value_or(Decimal(-1));
    if (dolares == Decimal(1)) continue;
    const QString c = A(m, "CantidadAduana"), v = A(m, "ValorUnitarioAduana");
    // Quantity "10" at "5.00" has margins of 0.5 and 0.005. Written "10.000" the quantity's margin
    // shrinks to 0.0005, and the range narrows from 47.45 to 52.56 down to 49.94 to 50.06.
    const Decimal mc = MediaUnidad(c), mv = MediaUnidad(v);
    const Decimal cd = Numero(c).value_or(Decimal(0)), vd = Numero(v).value_or(Decimal(0));
    // With those margins 9.5 by 4.995 is 47.4525, cut down to 47.45. The lower bound is cut and
    // the upper one raised, so going to whole cents never shuts out a value the exact range
    // admits.
    const Decimal inferior = ((cd - mc) * (vd - mv)).Redondea(2, Redondeo::Trunca);
    // Just under 10.5 by 5.005, or 52.5525, raised to 52.56. Dollars of 50 pass, 47.44 and 52.57
    // do not.
    const Decimal superior = Arriba((cd + mc - kEpsilon) * (vd + mv - kEpsilon));
    if (dolares < inferior || dolares > superior)
      r.Falla(QStringLiteral("%1, ValorDolares %2: CantidadAduana %3 por ValorUnitarioAduana %4 lo admite de %5 a %6")
                  .arg(DondeMercancia(n, m), A(m, "ValorDolares"), c, v, inferior.Texto(2), superior.Texto(2)));
  }
}

void FraccionConUnidad99(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // Narrower than FraccionDeServicio, which also counts ClaveUnidad E48: a good with unit 99 and
    // a fraction fails both rules, each under its own code.
    if (A(m, "UnidadAduana") == QLatin1String("99") && Tiene(m, "FraccionArancelaria"))
      r.Falla(QStringLiteral("%1, FraccionArancelaria %2").arg(DondeMercancia(n, m), A(m, "FraccionArancelaria")));
  }
}

// A good worth 0 dollars is a service outside the customs value (UnidadAduana 99
// or ClaveUnidad E48); its dollars against its concept's amount are CCE158's.
void ValorDolaresCeroDeServicio(RevisionReglas& r) {
  int n = 0;
  for (const NodoXml& m : Mercancias(r)) {
    ++n;
    // Missing or unreadable dollars are read as -1 and pass, so only a zero actually written is
    // judged. ValorDolaresDeConceptos leaves out numbers with a zero, and this rule says when that
    // zero is allowed.
    if (Numero(A(m, "ValorDolares")).value_or(Decimal(-1)).EsCero() && !EsServicio(r, m))
      r.Falla(QStringLiteral("%1, ValorDolares %2").arg(DondeMercancia(n, m), A(m, "ValorDolares")));
  }
}

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {"CCE101", "El atributo cfdi:Comprobante:TipoDeComprobante no cumple con alguno de los valores permitidos para este "
               "complemento.",
     "Comercio Exterior sólo se emite en un ingreso (I), un egreso (E) o un traslado (T).", TipoDeComprobante},
    {"CCE102", "El nodo Propietario se debe registrar cuando el atributo cfdi:Comprobante:TipoDeComprobante tiene el "
               "valor \"T\" y MotivoTraslado tiene la clave \"05\".",
     "Un traslado con motivo \"05\" lleva al propietario de las mercancías: márquelo en Comercio Exterior y capture su "
     "residencia fiscal y su registro tributario.",
     PropietarioRequerido},
    {"CCE103", "El nodo Propietario no se debe registrar cuando el atributo cfdi:Comprobante:TipoDeComprobante tiene un "
               "valor distinto de \"T\" y MotivoTraslado tiene una clave distinta de \"05\".",
     "El propietario sólo se registra en un traslado con motivo \"05\": quítelo en Comercio Exterior.",
     PropietarioProhibido},
    {"CCE105", "La clave registrada en el atributo Exportacion contiene el valor \"03\", el complemento de Comercio "
               "Exterior no debe existir.",
     "Una exportación temporal (Exportacion 03) no lleva Comercio Exterior: cambie la clave de exportación o quite el "
     "complemento.",
     ExportacionSinComplemento},
    {"CCE106", "Se registro información en el nodo InformacionGlobal y no debe existir registro.",
     "Una factura global no lleva Comercio Exterior: quite la información global o el complemento.", SinInformacionGlobal},
    {"CCE107", "El atributo cfdi:Comprobante:Receptor:Rfc no tiene un RFC registrado en la lista de RFC inscritos no "
               "cancelados del SAT (l_RFC), ni el valor  \"XEXX010101000\" o se encuentra vacío.",
     "En una factura de exportación el RFC del receptor es el de un contribuyente inscrito o, si es extranjero, "
     "XEXX010101000 (nunca el de público en general).",
     RfcReceptorDeIngreso},
    {"CCE108", "El atributo cfdi:Comprobante:Receptor:Rfc tiene un valor diferente al registrado en el atributo "
               "cfdi:Comprobante:Emisor:Rfc o se encuentra vacío.",
     "En un traslado con Comercio Exterior el RFC del receptor es el del emisor.", RfcReceptorDeTraslado},
    {"CCE109", "Se registró la clave \"02\" en el atributo \"ObjetoImp\" y no se tiene información registrada en el nodo "
               "cfdi:Concepto:Impuestos",
     "Una partida objeto de impuesto (ObjetoImp 02) lleva sus impuestos (en exportación, el IVA a tasa 0 %).",
     ObjetoImpConImpuestos},
    {"CCE110", "El campo TipoDeComprobante tiene el valor \"T\" y la clave registrada en el campo \"ObjetoImp\" es "
               "diferente de 01.",
     "En un traslado con Comercio Exterior cada partida es \"01 - No objeto de impuesto\".", ObjetoImpDeTraslado},
    {"CCE111", "Se registró información en el nodo \"ACuentaTerceros\" y no debe existir.",
     "Una partida de Comercio Exterior no se factura a cuenta de terceros: quite los datos del tercero.",
     NodoDeConceptoProhibido<kACuentaTerceros>},
    {"CCE112", "Se registró información en el nodo \"CuentaPredial\" y no debe existir.",
     "Una partida de Comercio Exterior no lleva cuenta predial: quítela.", NodoDeConceptoProhibido<kCuentaPredial>},
    {"CFDI40156", "El campo NumRegIdTrib no cumple con el patrón correspondiente.",
     "El número de registro tributario del receptor no tiene la forma que el SAT publica para su país de residencia "
     "fiscal (en Estados Unidos y Canadá, nueve dígitos): corríjalo en los datos del receptor.",
     IdTributarioReceptorDelCfdi},
    {"CCE113", "El nodo cce20:ComercioExterior no puede registrarse más de una vez.",
     "El documento lleva un solo complemento de Comercio Exterior.", UnaSolaVez},
    {"CCE114", "El nodo cce20:ComercioExterior debe registrarse como un nodo hijo del nodo Complemento en el CFDI.",
     "El complemento de Comercio Exterior va directamente dentro del nodo Complemento.", HijoDeComplemento},
    {"CCE115", "El nodo cce20:ComercioExterior solo puede coexistir con los complementos Timbre Fiscal Digital, otros "
               "derechos e impuestos, leyendas fiscales, CFDI registro fiscal y Carta Porte.",
     "Comercio Exterior sólo convive con impuestos locales, leyendas fiscales, registro fiscal y Carta Porte: quite el "
     "otro complemento.",
     ComplementosQueConviven},
    {"CCE116", "Se registró la clave \"01\" en el atributo cce20:ComercioExterior:MotivoTraslado y no existe el atributo "
               "cfdi:Relacionados:TipoRelacion o el UUID de la factura de la enajenación no se registró o no cumple con "
               "la estructura.",
     "Un traslado con motivo \"01\" se relaciona con la factura de la venta: agregue su folio fiscal (UUID) y el tipo "
     "de relación.",
     MotivoConEnajenacion},
    {"CCE117", "Se registró la clave \"05\" en el atributo cce20:ComercioExterior:MotivoTraslado y no existe al menos un "
               "nodo \"Propietario\".",
     "Con motivo de traslado \"05\" capture al propietario de las mercancías.", MotivoConPropietario},
    {"CCE118", "El valor de cce20:ComercioExterior:CertificadoOrigen es \"0\" y se registró el atributo "
               "cce20:ComercioExterior:NumCertificadoOrigen",
     "El número de certificado de origen va sólo cuando hay certificado (\"1\"), y entonces es obligatorio.",
     NumCertificadoOrigen},
    {"CCE119", "Se registró el atributo cce20:ComercioExterior:NumeroExportadorConfiable y la clave de país del "
               "receptor o del destinatario no corresponde a un país del catálogo catCFDI:c_Pais donde la columna "
               "Agrupación tenga el valor Unión Europea.",
     "El número de exportador confiable sólo va cuando el receptor o el destinatario está en un país de la Unión "
     "Europea: quítelo.",
     ExportadorConfiable},
    {"CCE120", "El atributo “cfdi:Comprobante:Exportacion” contiene el valor \"02\" y  este atributo debe contener un "
               "valor.",
     "Una exportación definitiva (Exportacion 02) lleva su INCOTERM: escójalo en Comercio Exterior.",
     IncotermDeExportacion},
    {"CCE122", "El atributo cce20:ComercioExterior:TotalUSD no coincide con la suma de ValorDolares de las mercancías.",
     "El Total USD de Comercio Exterior es la suma de los Valor USD de las mercancías, redondeada a centavos.", TotalUsd},
    {"CCE123", "La longitud del atributo Rfc del nodo cfdi:Comprobante:Emisor es igual a 12 y se registró el atributo "
               "cce20:ComercioExterior:Emisor:Curp.",
     "Un emisor persona moral no lleva CURP en Comercio Exterior: bórrela.", CurpProhibida},
    {"CCE124", "Debe registrarse el atributo cce20:ComercioExterior:Emisor:Curp.",
     "Un emisor persona física lleva su CURP en Comercio Exterior: captúrela.", CurpRequerida},
    {"CCE125", "El atributo cce20:ComercioExterior:Emisor:Domicilio:Pais contiene una clave distinta de \"MEX\".",
     "El domicilio del emisor en Comercio Exterior está en México (MEX).", PaisEmisor},
    {"CCE126", "El atributo cce20:ComercioExterior:Emisor:Domicilio:Estado contiene una clave distinta del catálogo "
               "catCFDI:c_Estado donde la columna c_Pais tiene el valor \"MEX\".",
     "El estado del emisor es una clave de estado de México del catálogo del SAT.",
     DomicilioEmisorEnCatalogo<Parte::Estado>},
    {"CCE127", "El atributo cce20:ComercioExterior:Emisor:Domicilio:Municipio contiene una clave distinta del catálogo "
               "catCFDI:c_Municipio donde la columna clave de c_Estado debe ser igual a la clave registrada en el "
               "atributo Estado.",
     "El municipio del emisor es uno de su estado en el catálogo del SAT.", DomicilioEmisorEnCatalogo<Parte::Municipio>},
    {"CCE128", "El atributo cce20:ComercioExterior:Emisor:Domicilio:Localidad contiene una clave distinta del catálogo "
               "catCFDI:c_Localidad donde la columna clave de c_Estado debe ser igual a la clave registrada en el "
               "atributo Estado.",
     "La localidad del emisor es una de su estado en el catálogo del SAT.", DomicilioEmisorEnCatalogo<Parte::Localidad>},
    {"CCE129", "El atributo cce20:ComercioExterior:Emisor:Domicilio:Colonia contiene una clave distinta del catálogo "
               "catCFDI:c_Colonia donde la columna c_CodigoPostal debe ser igual a la clave registrada en el atributo "
               "CodigoPostal.",
     "La colonia del emisor es una de su código postal en el catálogo del SAT.", DomicilioEmisorEnCatalogo<Parte::Colonia>},
    {"CCE130", "El atributo cce20:ComercioExterior:Emisor:Domicilio:CodigoPostal contiene una clave distinta del "
               "catálogo catCFDI:c_CodigoPostal donde la columna clave de c_Estado debe ser igual a la clave registrada "
               "en el atributo Estado, la columna clave de c_Municipio debe ser igual a la clave registrada en el "
               "atributo Municipio y si existe el atributo de Localidad, la columna clave de c_Localidad debe ser igual "
               "a la clave registrada en el atributo Localidad.",
     "El código postal del emisor es uno del catálogo del SAT, de su estado, municipio y localidad.",
     DomicilioEmisorEnCatalogo<Parte::CodigoPostal>},
    {"CCE132", "El atributo cce20:ComercioExterior:Propietario:NumRegIdTrib no cumple con el patrón publicado en la "
               "columna \"Formato de registro de identidad tributaria\" del país indicado en el atributo "
               "cce1:Propietario:ResidenciaFiscal.",
     "El registro tributario del propietario no tiene la forma que el SAT publica para su país de residencia.",
     IdTributarioPropietario},
    {"CCE133", "No se registró información en el atributo \"NumRegIdTrib\" del nodo \"Receptor \".",
     "Un receptor extranjero (XEXX010101000) lleva en Comercio Exterior su número de registro tributario (Num. Reg. "
     "Id. Trib. de los datos del receptor), y un receptor nacional no lo lleva.",
     IdTributarioReceptorDeExtranjero},
    {"CCE134", "La clave del país de residencia fiscal del receptor registrada en el nodo Receptor:Domicilio es igual si "
               "\"MEX\" y se registró el atributo NumRegIdTrib.",
     "Un receptor con domicilio en México no lleva registro tributario extranjero.", IdTributarioReceptorEnMexico},
    {"CCE135", "El atributo cce20:ComercioExterior:Receptor:NumRegIdTrib tiene un valor que no existe en el registro del "
               "país, no cumple con el patrón publicado en la columna \"Formato de registro de identidad tributaria\" "
               "indicado en el atributo cfdi:Comprobante:Receptor:Domicilio:Pais.",
     "El número de registro tributario del receptor no tiene la forma que el SAT publica para su país (en Estados "
     "Unidos y Canadá, nueve dígitos): corríjalo en los datos del receptor.",
     IdTributarioReceptor},
    {"CCE136", "La clave del atributo Pais es \"MEX\" y el atributo cce20:ComercioExterior:Receptor:Domicilio:Colonia no "
               "tiene una clave del catálogo de colonia o la clave registrada en la columna código postal es diferente "
               "de la registrada en el atributo \"CodigoPostal\"; o la clave numérica es diferente de cuatro posiciones.",
     "La colonia del receptor en México es una de su código postal en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<true, Parte::Colonia>},
    {"CCE137", "La clave del atributo Pais es \"MEX\", el atributo cce20:ComercioExterior:Receptor:Domicilio:Localidad "
               "tiene un valor no registrado en el catálogo de localidades catCFDI:c_Localidad; o la clave de la "
               "columna c_Estado es distinta a la registrada en el atributo \"Estado\".",
     "La localidad del receptor en México es una de su estado en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<true, Parte::Localidad>},
    {"CCE138", "La clave del atributo Pais es \"MEX\" y el atributo cce20:ComercioExterior:Receptor:Domicilio:Municipio "
               "tiene un valor no registrado en el catálogo de Municipios catCFDI:c_Municipio; o la columna c_Estado es "
               "diferente a la clave registrada en el atributo Estado.",
     "El municipio del receptor en México es uno de su estado en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<true, Parte::Municipio>},
    {"CCE139", "El atributo cce20:ComercioExterior:Receptor:Domicilio:Estado tiene una clave diferente del catálogo de "
               "estados catCFDI:c_Estado, o el valor de la columna c_Pais es diferente a la clave del país registrada "
               "en el atributo Pais.",
     "El estado del receptor es una clave de estado de su país en el catálogo del SAT (México, Estados Unidos, Canadá).",
     EstadoDestino<true>},
    {"CCE140", "La clave registrada en el atributo Pais es distinta de “MEX” y el valor del atributo "
               "cce20:ComercioExterior:Receptor:Domicilio:CodigoPostal no cumple con el patrón especificado en el "
               "catálogo de países publicado en el portal del SAT para dicha clave, o se encuentra vacío.",
     "El código postal del receptor no tiene la forma que el SAT publica para su país (en Estados Unidos, 12345 o "
     "12345-6789, sin espacios): corríjalo.",
     CodigoPostalDestinoExtranjero<true>},
    {"CCE141", "El atributo cce20:ComercioExterior:Receptor:Domicilio:CodigoPostal no contiene una clave del catálogo de "
               "códigos postales catCFDI:c_CodigoPostal; o el valor de la columna c_Estado es diferente de la clave "
               "registrada en el atributo Estado; o la columna c_Municipio es diferente de la clave registrada en el "
               "atributo Municipio; o la columna c_Localidad es distinta a la clave registrada en el atributo Localidad.",
     "El código postal del receptor en México es uno del catálogo del SAT, de su estado, municipio y localidad.",
     DomicilioDestinoEnCatalogo<true, Parte::CodigoPostal>},
    {"CCE142", "Se registró más de un Destinatario, para el tipo de comprobante \"T\".",
     "Un traslado con Comercio Exterior lleva un solo destinatario.", UnDestinatarioEnTraslado},
    {"CCE143", "El atributo cce20:ComercioExterior:Destinatario:NumRegIdTrib no tiene un valor y la clave del país "
               "indicado en el atributo cce20:ComercioExterior:Destinatario:Domicilio:Pais es distinto de \"MEX\".",
     "Un destinatario con domicilio en México no lleva registro tributario extranjero.", IdTributarioDestinatarioEnMexico},
    {"CCE144", "El atributo cce20:ComercioExterior:Destinatario:NumRegIdTrib  tiene un valor que no existe en el "
               "registro del país, no cumple con el patrón publicado en la columna \"Formato de registro de identidad "
               "tributaria\" indicado en el atributo cce20:ComercioExterior:Destinatario:Domicilio:Pais, o no contiene "
               "un valor.",
     "El registro tributario del destinatario no tiene la forma que el SAT publica para su país.",
     IdTributarioDestinatario},
    {"CCE145", "La clave del atributo Pais es \"MEX\" y el atributo cce20:ComercioExterior:Destinatario:Domicilio:Colonia "
               "no tiene una clave del catálogo de colonia o la clave registrada en la columna código postal es "
               "diferente de la registrada en el atributo \"CodigoPostal\"; o la clave numérica es diferente de cuatro "
               "posiciones.",
     "La colonia del destinatario en México es una de su código postal en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<false, Parte::Colonia>},
    {"CCE146", "La clave del atributo Pais es \"MEX\" y el atributo "
               "cce20:ComercioExterior:Destinatario:Domicilio:Localidad tiene un valor no registrado en el catálogo de "
               "localidades catCFDI:c_Localidad; o la clave de la columna c_Estado es distinta a la registrada en el "
               "atributo \"Estado\".",
     "La localidad del destinatario en México es una de su estado en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<false, Parte::Localidad>},
    {"CCE147", "La clave del atributo Pais es \"MEX\" y el atributo "
               "cce20:ComercioExterior:Destinatario:Domicilio:Municipio tiene un valor no registrado en el catálogo de "
               "Municipios catCFDI:c_Municipio; o la columna c_Estado es diferente a la clave registrada en el atributo "
               "Estado.",
     "El municipio del destinatario en México es uno de su estado en el catálogo del SAT.",
     DomicilioDestinoEnCatalogo<false, Parte::Municipio>},
    {"CCE148", "El atributo cce20:ComercioExterior:Destinatario:Domicilio:Estado tiene una clave diferente del catálogo "
               "de estados catCFDI:c_Estado, o el valor de la columna c_Pais es diferente a la clave del país registrada "
               "en el atributo Pais.",
     "El estado del destinatario es una clave de estado de su país en el catálogo del SAT.", EstadoDestino<false>},
    {"CCE149", "La clave registrada en el atributo Pais es distinta de “MEX” y valor del atributo "
               "cce20:ComercioExterior:Destinatario:Domicilio:CodigoPostal no cumple con el patrón especificado en el "
               "catálogo de países publicado en el portal del SAT para dicha clave, o se encuentra vacío.",
     "El código postal del destinatario no tiene la forma que el SAT publica para su país: corríjalo.",
     CodigoPostalDestinoExtranjero<false>},
    {"CCE150", "El atributo cce20:ComercioExterior:Destinatario:Domicilio:CodigoPostal no contiene una clave del "
               "catálogo de códigos postales catCFDI:c_CodigoPostal; o el valor de la columna c_Estado es diferente de "
               "la clave registrada en el atributo Estado; o la columna c_Municipio es diferente de la clave registrada "
               "en el atributo Municipio; o la columna c_Localidad es distinta a la clave registrada en el atributo "
               "Localidad.",
     "El código postal del destinatario en México es uno del catálogo del SAT, de su estado, municipio y localidad.",
     DomicilioDestinoEnCatalogo<false, Parte::CodigoPostal>},
    {"CCE151", "Alguno de los conceptos registrados en el nodo cfdi:Comprobante:Conceptos no contiene el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:NoIdentificacion.",
     "Cada partida de una factura con Comercio Exterior lleva su número de identificación (el de su mercancía).",
     ConceptoConNoIdentificacion},
    {"CCE152", "El valor registrado en el atributo cce20:ComercioExterior:Mercancias:Mercancia:NoIdentificacion no "
               "corresponde con alguno de los atributos cfdi:Comprobante:Conceptos:Concepto:NoIdentificacion.",
     "Cada mercancía de Comercio Exterior corresponde a una partida con su mismo número de identificación.",
     MercanciaConConcepto},
    {"CCE153", "Los valores registrados en los atributos \"NoIdentificacion\" y \"FraccionArancelaria\" se repiten en un "
               "elemento \"Mercancia\".",
     "Una mercancía está dos veces (mismo número de identificación y fracción arancelaria): deje una sola.",
     MercanciaSinRepetir},
    {"CCE154", "El tipo de comprobante es \"T\", no existe el atributo Mercancia:CantidadAduana y el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:Cantidad no cumple con alguno de los valores permitidos cuando no "
               "existe el atributo cce20:ComercioExterior:Mercancias:Mercancia:CantidadAduana.",
     "En un traslado sin cantidad en aduana, la cantidad de la partida es de 0.001 en adelante con hasta tres "
     "decimales.",
     CantidadDeTraslado},
    {"CCE155", "El tipo de comprobante es \"T\", no existe el atributo Mercancia:CantidadAduana y el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:Unidad no cumple con alguno de los valores del catálogo "
               "catComExt:c_UnidadAduana cuando no existe el atributo "
               "cce20:ComercioExterior:Mercancias:Mercancia:CantidadAduana.",
     "En un traslado sin cantidad en aduana, la unidad de la partida es una clave de unidad de aduana del SAT.",
     UnidadDeTraslado},
    {"CCE156", "El tipo de comprobante es \"T\", no existe el atributo Mercancia:CantidadAduana y el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:ValorUnitario no cumple con alguno de los valores permitidos cuando "
               "no se registra el atributo cce20:ComercioExterior:Mercancias:Mercancia:CantidadAduana.",
     "En un traslado sin cantidad en aduana, el valor unitario de la partida lleva hasta cuatro decimales.",
     ValorUnitarioDeTraslado},
    {"CCE158", "La suma de los campos cce20:ComercioExterior:Mercancias:Mercancia:ValorDolares no corresponde con la "
               "suma de los importes a nivel Concepto cuando el atributo NoIdentificacion de Concepto sea igual al de "
               "Mercancia, se encuentra fuera de los valores mínimo y máximo calculados, o los valores registrados en "
               "cce20:ComercioExterior:Mercancias:Mercancia:ValorDolares son \"0\" o \"1\", o los a tributos "
               "NoIdentificacion de Concepto y Mercancia son distintos; o el tipo de comprobante es distinto de \"I\" o "
               "\"E\".",
     "El Valor USD de la mercancía no es el importe de sus partidas convertido a dólares (importe × tipo de cambio ÷ "
     "tipo de cambio USD): corríjalo en Comercio Exterior.",
     ValorDolaresDeConceptos},
    {"CCE159", "El atributo cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria contiene un valor cuando el "
               "atributo cce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana tiene el valor \"99\" o el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:ClaveUnidad tiene el valor \"E48\".",
     "Un servicio (unidad de aduana 99 o clave de unidad E48) no lleva fracción arancelaria: quítela.",
     FraccionDeServicio},
    {"CCE160", "El atributo cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria no existe y el atributo "
               "cce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana tiene una clave distinta de \"99\"; o el "
               "atributo cfdi:Comprobante:Conceptos:Concepto:ClaveUnidad tiene una clave distinta de \"E48\".",
     "Cada mercancía que no es un servicio lleva su fracción arancelaria: escójala en Comercio Exterior.",
     FraccionRequerida},
    {"CCE161", "El valor registrado en el atributo cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria no se "
               "encuentra vigente conforme al catálogo catComExt:c_FraccionArancelaria y el valor del atributo "
               "UnidadAduana es diferente al especificado en la columna \"UMT\" del catálogo "
               "catComExt:c_FraccionArancelaria.",
     "La fracción arancelaria no está vigente en el catálogo del SAT a la fecha del documento (las de ocho dígitos son "
     "de la versión 1.1), o su unidad de aduana no es la de la fracción: escoja una fracción vigente de diez dígitos.",
     FraccionVigenteYSuUmt},
    {"CCE162", "El atributo Unidad del concepto no corresponde con el atributo "
               "cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria de acuerdo a la columna \"UMT” del "
               "catálogo catComExt:c_FraccionArancelaria, o el atributo Unidad tiene un valor no válido o está vacío.",
     "Sin unidad de aduana, la unidad de la partida es la unidad de medida de tarifa (UMT) de su fracción arancelaria.",
     UnidadDeConceptoEsUmt},
    {"CCE163", "El valor registrado en el atributo FraccionArancelaria es \"9801000100\" y los valores del atributo "
               "cfdi:Comprobante:Conceptos:Concepto:Descuento que se suman, no contienen el mismo valor en el atributo "
               "NoIdentificacion; o dicha suma no coincide con la conversión a la moneda que se expresa en el "
               "comprobante.",
     "Las muestras (fracción 9801000100) se facturan con su valor descontado en sus partidas.", DescuentoDeMuestras},
    {"CCE164", "La suma del atributo cce20:ComercioExterior:Mercancias:Mercancia:ValorDolares es mayor a la suma de los "
               "valores del atributo cfdi:Comprobante:Conceptos:Concepto:Descuento.",
     "El Valor USD de las muestras no puede pasar del descuento de sus partidas en dólares.", DolaresDeMuestras},
    {"CCE165", "No se registró todos o alguno de los atributos CantidadAduana, UnidadAduana o ValorUnitarioAduana, o el "
               "atributo NoIdentificacion registrado en los conceptos son diferentes .",
     "Cantidad, unidad y valor unitario en aduana van los tres juntos, y siempre en una mercancía de varias partidas.",
     AtributosAduanaJuntos},
    {"CCE166", "No se registraron todos o alguno de los atributos CantidadAduana, UnidadAduana o ValorUnitarioAduana.",
     "Si una mercancía lleva cantidad, unidad y valor unitario en aduana, todas los llevan.", AtributosAduanaEnTodas},
    {"CCE167", "El valor registrado en el atributo cce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana no se "
               "encuentra en el catálogo de fracciones arancelarias catComExt:c_FraccionArancelaria columna \"UMT\", o el "
               "valor de la columna c_FraccionArancelaria es distinta a la clave registrada en el atributo "
               "cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria.",
     "La unidad de aduana de la mercancía es la unidad de medida de tarifa (UMT) de su fracción arancelaria.",
     UnidadAduanaEsUmt},
    {"CCE168", "El valor del atributo\ncce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana es igual a \"99\" o el "
               "atributo cce20:ComercioExterior:Mercancias:Mercancia:ValorUnitarioAduana es igual a cero.",
     "Una mercancía que no es un servicio (unidad de aduana distinta de 99) lleva un valor unitario en aduana mayor que "
     "cero.",
     ValorUnitarioAduanaPositivo},
    {"CCE169", "El atributo cce20:ComercioExterior:Mercancias:ValorDolares de cada mercancía registrada debe ser mayor o "
               "igual que el límite inferior y menor o igual que el límite superior o uno, cuando la normatividad lo "
               "permita y exista el atributo cce20:ComercioExterior:Mercancias:Mercancia:CantidadAduana.",
     "El Valor USD de la mercancía no es su cantidad en aduana por su valor unitario en aduana: corríjalo en Comercio "
     "Exterior.",
     ValorDolaresDeAduana},
    {"CCE170", "El valor del atributo cce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana es distinto a \"99\" o "
               "existe el atributo cce20:ComercioExterior:Mercancias:Mercancia:FraccionArancelaria.",
     "Una mercancía con unidad de aduana 99 (servicio) no lleva fracción arancelaria.", FraccionConUnidad99},
    {"CCE172", "El valor del atributo ValorDolares es diferente al producto del valor del atributo "
               "cfdi:Comprobante:Conceptos:Concepto:Importe por el valor del atributo cfdi:Comprobante:TipoCambio y "
               "dividido entre el valor del atributo cce20:ComercioExterior:TipoDeCambioUSD; o es diferente de Cero, "
               "cuando el atributo cce20:ComercioExterior:Mercancias:Mercancia:UnidadAduana o el atributo "
               "cfdi:Comprobante:Conceptos:Concepto:ClaveUnidad tienen el valor \"99\" y \"E48\" respectivamente, que "
               "corresponde a los servicios y el servicio no forma parte del valor en aduana.",
     "Un Valor USD de cero es sólo de un servicio que no forma parte del valor en aduana (unidad de aduana 99 o clave "
     "de unidad E48): capture el valor en dólares de la mercancía.",
     ValorDolaresCeroDeServicio},
};

}  // namespace reglas_cce20

// The version is compared as text, so only "2.0" exactly brings these rules in. The checks above
// take for granted that this held, as several of them report on the document without looking for
// the complement.
bool AplicaComercioExterior20(const NodoXml& raiz) { return reglas::Complemento(raiz, "ComercioExterior").Atributo(QStringLiteral("Version")) == QLatin1String("2.0"); }

// A view over the table, not a copy. The array has static storage, so the span stays valid for the
// life of the program, and its size follows the rows: a new rule needs only its entry in the
// table.
std::span<const ReglaSat> ReglasComercioExterior20() { return reglas_cce20::kReglas; }
