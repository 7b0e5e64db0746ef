// The SAT's rules of CFDI 4.0 (its matrix of errors and the Anexo 20) that the
// document and the stored catalogs decide.
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <tuple>

#include "cfdi/DocumentoCfdi.h"
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas_cfdi40 {
using namespace reglas;

// ---- Reading the document -------------------------------------------------------------------------------------

QString A(const NodoXml& n, const char* atributo) { return Atributo(n, atributo); }
// The null test comes first, so a rule can ask about a child the document lacks without checking
// it beforehand: a missing Receptor simply has no ResidenciaFiscal. The presence asked for is that
// of the attribute, not of a value in it. That matters to DescuentoSuma, where a Descuento written
// as "0.00" still counts as written.
bool Tiene(const NodoXml& n, const char* atributo) { return !n.EsNulo() && TieneAtributo(n, atributo); }
// A value as a number; zero when absent or not a number (the schema refuses the latter first).
Decimal Valor(const NodoXml& n, const char* atributo) { return Numero(A(n, atributo)).value_or(Decimal()); }

// True when the document's kind is one of the letters listed. The comparison is exact, so a
// lower-case "i" or a kind not listed gives false, and a rule limited by this test then leaves
// that document alone.
bool EsTipo(const NodoXml& raiz, std::initializer_list<const char*> tipos) {
  const QString tipo = A(raiz, "TipoDeComprobante");
  for (const char* t : tipos)
    if (tipo == QLatin1String(t)) return true;
  return false;
}
// The kinds whose header amounts are added up from the concepts. SubTotalSuma, DescuentoSuma and
// ValorUnitarioPositivo share this test, while T and P fall under the rules that ask for zeros
// (SubTotalCero and the first branch of TotalSuma). A kind added here changes those three rules at
// once.
bool EsIngresoEgresoONomina(const NodoXml& raiz) { return EsTipo(raiz, {"I", "E", "N"}); }

NodoXml Emisor(const RevisionReglas& r) { return Hijo(r.Raiz(), "Emisor"); }
NodoXml Receptor(const RevisionReglas& r) { return Hijo(r.Raiz(), "Receptor"); }
// Returned by value, which costs little: a QList shares its data until one of the copies is
// written to.
QList<NodoXml> Conceptos(const RevisionReglas& r) {
  // The address of this variable is the key under which Una keeps the list; its value plays no
  // part. Being static, it has one address for the whole run, different from that of the other
  // `clave` variables in this file. A new cached value needs a static of its own: reusing one
  // would ask for two different types under the same key.
  static const char clave = 0;
  return r.Una<QList<NodoXml>>(&clave, [&] { return Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"); });
}
NodoXml Resumen(const RevisionReglas& r) { return Hijo(r.Raiz(), "Impuestos"); }
// Looks for the complement in the document as it stands, whatever Exportacion says. The rules for
// Exportacion, for the foreign receiver and for the customs entries all take their answer from
// here, so they can't disagree on whether the document has it.
bool ConComercioExterior(const RevisionReglas& r) { return !Complemento(r.Raiz(), "ComercioExterior").EsNulo(); }

// Works on the Impuestos of a concept and on that of the document alike, as both keep their rows
// under Traslados/Traslado. The caller decides which of the two levels is read by the node it
// passes: Hijo(c, "Impuestos") for a line, Resumen(r) for the summary.
QList<NodoXml> TrasladosDe(const NodoXml& impuestos) { return Hijos(Hijo(impuestos, "Traslados"), "Traslado"); }
// The counterpart of TrasladosDe, with the same use at both levels. The element names are singular
// for the row and plural for its parent.
QList<NodoXml> RetencionesDe(const NodoXml& impuestos) { return Hijos(Hijo(impuestos, "Retenciones"), "Retencion"); }

// Where each concept is, made once for every rule of the lines.
const QStringList& DondesConceptos(const RevisionReglas& r) {
  static const char clave = 0;
  // The builder calls Conceptos, which goes to Una again with another key while this list is still
  // being made. This works because the two never ask for each other in a circle; a builder that
  // came back to its own key would find no finished value to return.
  return r.Una<QStringList>(&clave, [&] {
    const QList<NodoXml> conceptos = Conceptos(r);
    QStringList d;
    // The list is in the order of Conceptos and of the same length, which PorConcepto relies on
    // when it uses one index for both. People count from 1, hence n + 1 in the text and n in the
    // list.
    for (int n = 0; n < conceptos.size(); ++n) d << DondeConcepto(n + 1, conceptos[n]);
    return d;
  });
}

// Each concept with its number (from 1) and where it is, for the rules of the lines.
template <typename F>
void PorConcepto(RevisionReglas& r, const F& f) {
  const QList<NodoXml> conceptos = Conceptos(r);
  // A reference into what Una keeps for this review, so the texts are not built again for the
  // dozens of rules that walk the lines. It must not be held beyond the review it came from.
  const QStringList& dondes = DondesConceptos(r);
  // The callback gets the node, its number and its place. Most rules here ignore the number, since
  // the place already carries it, and leave that parameter unnamed. A `return` inside a callback
  // ends the work on that concept and not the loop, so the rules use it to pass on to the next
  // line.
  for (int n = 0; n < conceptos.size(); ++n) f(conceptos[n], n + 1, dondes[n]);
}

// The transfers or retentions of the concepts, each with where it is, made once for every rule of them.
const std::vector<std::pair<NodoXml, QString>>& ImpuestosDeConceptos(RevisionReglas& r, bool traslado) {
  // Two keys in one array: element 0 stands for the retentions and element 1 for the transfers.
  // With a single key both lists would share one entry, and the second kind asked for would get
  // the first one's rows.
  static const char claves[2] = {};
  return r.Una<std::vector<std::pair<NodoXml, QString>>>(&claves[traslado ? 1 : 0], [&] {
    std::vector<std::pair<NodoXml, QString>> v;
    // Walks the lines through PorConcepto, so the rows come out in document order: the taxes of
    // concept 1, then those of concept 2. A concept without Impuestos adds nothing to the list.
    PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
      const NodoXml impuestos = Hijo(c, "Impuestos");
      // The place is the concept's with the row's own name and tax key added, so a transfer of IVA
      // ends in ", Traslado 002". Rules that fail can pass this text on as it is or append the
      // value at fault. The conditional yields a temporary list, which the range-for keeps alive
      // until the loop ends.
      for (const NodoXml& t : traslado ? TrasladosDe(impuestos) : RetencionesDe(impuestos))
        v.emplace_back(t, QStringLiteral("%1, %2 %3").arg(donde, Local(t), A(t, "Impuesto")));
    });
    return v;
  });
}

// Each transfer or retention of each concept.
template <typename F>
void PorImpuestoDeConcepto(RevisionReglas& r, bool traslado, const F& f) {
  for (const auto& [t, donde] : ImpuestosDeConceptos(r, traslado)) f(t, donde);
}

// A catalog key, when written, must be one of the catalog's.
void ClaveEnCatalogo(RevisionReglas& r, const NodoXml& n, const char* atributo, const CatalogoRegla& catalogo,
                     const QString& donde = {}) {
  // Presence is tested before the catalog. An optional key left out is no failure here, and a
  // required one that is missing belongs to another check. A key written empty, on the other hand,
  // is present and goes on to the lookup.
  if (!Tiene(n, atributo)) return;
  const QString valor = A(n, atributo);
  // The failure names the attribute and the value, preceded by the place when there is one: header
  // rules leave `donde` empty and get "Moneda ABC", while line rules get the concept's place and a
  // comma before it.
  if (!r.EnCatalogo(catalogo, valor))
    r.Falla((donde.isEmpty() ? QString() : donde + QStringLiteral(", ")) +
            QStringLiteral("%1 %2").arg(QString::fromUtf8(atributo), valor));
}

// ---- Arithmetic -----------------------------------------------------------------------------------------------

// The decimals of the document's currency (c_Moneda); -1 when the catalog does not name it (CFDI40113 says so).
int DecimalesMoneda(RevisionReglas& r) {
  // The row is looked up by the document's own Moneda, so each currency brings its own precision
  // and no rule has to assume two decimals.
  const auto fila = r.Fila(kMoneda, A(r.Raiz(), "Moneda"));
  if (!fila) return -1;
  // toInt gives 0 when it can't read the text. Without this flag an unreadable cell would pass for
  // a currency with no decimals, and an amount such as 10.50 would be refused. With it, the cell
  // counts as unknown and the answer is -1.
  bool ok = false;
  const int d = fila->value(QStringLiteral("DECIMALES")).toInt(&ok);
  return ok ? d : -1;
}
// The decimals sums are rounded to: the currency's, or those SubTotal is written with when it is unknown.
int DecimalesDeSumas(RevisionReglas& r) {
  const int d = DecimalesMoneda(r);
  // The fallback lets the sums still be compared when the currency is unknown: with SubTotal
  // written "150.25" they are rounded to 2 decimals. Otherwise one bad Moneda would bring a string
  // of failed sums on top of its own failure. DecimalesDeMoneda takes the other way and checks
  // nothing in that case.
  return d >= 0 ? d : DecimalesEscritos(A(r.Raiz(), "SubTotal"));
}

// Made from text and not from a double literal, because binary floating point can't hold 10^-12
// exactly. It is taken off the upper factors to leave out the end of the interval: 3.335 is no
// longer a value that was written as 3.33, so the largest factor is a little below it.
const Decimal kEpsilon = Decimal::De(QStringLiteral("1e-12"));

// The written `importe` within the bounds of a x b, each factor less or more half a unit of its last written
// decimal (the upper one less 10^-12), taken down and up at the decimals the amount is written with.
void Acota(RevisionReglas& r, const QString& donde, const QString& importe, const QString& a, const QString& b) {
  // The amounts arrive as text because the number of decimals written is part of the calculation,
  // and it would be lost once turned into a number.
  const auto v = Numero(importe), x = Numero(a), y = Numero(b);
  // Without three readable numbers there are no bounds to work out. The rule then stays silent and
  // does not report an amount as out of range.
  if (!v || !x || !y) return;
  // Each factor has a margin of its own, taken from how it was written. A quantity "3" may stand
  // for anything from 2.5 to 3.5, while "3.000" leaves only 0.0005 on either side, so writing more
  // decimals narrows what is accepted.
  const Decimal ma = MediaUnidad(DecimalesEscritos(a)), mb = MediaUnidad(DecimalesEscritos(b));
  // The bounds are cut at the precision of the amount itself, with six decimals as the ceiling: an
  // amount written with eight is still compared against bounds of six.
  const int d = std::min(DecimalesEscritos(importe), 6);
  // For Cantidad "3", ValorUnitario "3.33" and Importe "9.99" the lower product is 2.5 x 3.325 =
  // 8.3125, taken down to 8.31. The upper one is just under 3.5 x 3.335 = 11.6725, taken up to
  // 11.68. An Importe from 8.31 to 11.68 passes, and 11.69 fails.
  const Decimal inferior = Abajo((*x - ma) * (*y - mb), d);
  const Decimal superior = Arriba((*x + ma - kEpsilon) * (*y + mb - kEpsilon), d);
  // Both ends belong to the range. Rounding outwards, down below and up above, keeps an amount
  // that was correctly rounded or truncated from falling out by its last digit.
  if (*v < inferior || *v > superior)
    r.Falla(QStringLiteral("%1: Importe %2 fuera de [%3, %4]").arg(donde, importe, inferior.Texto(), superior.Texto()));
}
// A tax's bounds: the rate is exact, only the base is written with decimals.
void AcotaImpuesto(RevisionReglas& r, const QString& donde, const NodoXml& t) {
  const auto v = Numero(A(t, "Importe")), base = Numero(A(t, "Base")), tasa = Numero(A(t, "TasaOCuota"));
  // An exempt transfer has neither rate nor amount, so it leaves here. A missing Importe or a
  // missing rate is TasaConImporte's to report for transfers, and repeating it here would give two
  // failures for one cause.
  if (!Tiene(t, "Importe") || !v || !base || !tasa) return;
  // The rate gets no margin, as it comes from the catalog and is not the result of rounding. That
  // makes this range much narrower than the one Acota gives for a concept.
  const Decimal m = MediaUnidad(DecimalesEscritos(A(t, "Base")));
  const int d = std::min(DecimalesEscritos(A(t, "Importe")), 6);
  // For Base "100.00", rate 0.160000 and Importe "16.00" the margin is 0.005. The lower bound is
  // 99.995 x 0.16 = 15.9992, taken down to 15.99, and the upper one is just under 100.005 x 0.16 =
  // 16.0008, taken up to 16.01. So 15.99, 16.00 and 16.01 pass, and 16.02 fails.
  const Decimal inferior = Abajo((*base - m) * *tasa, d), superior = Arriba((*base + m - kEpsilon) * *tasa, d);
  if (*v < inferior || *v > superior)
    r.Falla(QStringLiteral("%1: Importe %2 fuera de [%3, %4]")
                .arg(donde, A(t, "Importe"), inferior.Texto(), superior.Texto()));
}

// A value written with more decimals than its currency allows.
void DecimalesDeMoneda(RevisionReglas& r, const NodoXml& n, const char* atributo, const QString& donde = {}) {
  // An attribute that is not written has no decimals to count. This also covers a whole node that
  // is missing, such as the summary of a document without taxes.
  if (!Tiene(n, atributo)) return;
  const int d = DecimalesMoneda(r);
  // The limit is a maximum and not an exact count: with a currency of 2 decimals, "10", "10.5" and
  // "10.50" pass and "10.505" fails. An unknown currency (-1) checks nothing, since any amount at
  // all has more than -1 decimals and would fail.
  if (d >= 0 && DecimalesEscritos(A(n, atributo)) > d)
    r.Falla(QStringLiteral("%1%2 %3 con más de %4 decimales")
                .arg(donde.isEmpty() ? QString() : donde + QStringLiteral(", "), QLatin1String(atributo), A(n, atributo))
                .arg(d));
}
// A written value equal to a sum rounded to the currency's decimals.
void IgualASuma(RevisionReglas& r, const QString& donde, const QString& escrito, const Decimal& suma) {
  // The addends are summed with all their decimals and the result is rounded once. Three lines of
  // 10.333333 give 30.999999, which is 31.00 at two decimals, whereas rounding each line first
  // would give 30.99. The floor at 0 keeps a negative count from reaching Redondea.
  const Decimal esperado = suma.Redondea(std::max(DecimalesDeSumas(r), 0));
  // Compared as numbers, with no tolerance: one cent of difference fails. Text that is absent or
  // not a number counts as zero, so it passes when the sum is zero too. Rules that don't want that
  // check the attribute with Tiene before calling.
  if (Numero(escrito).value_or(Decimal()) != esperado)
    r.Falla(QStringLiteral("%1: %2 no es la suma %3").arg(donde, escrito, esperado.Texto()));
}

// The group a transfer adds up in: tax, factor and rate (six decimals; none when exempt).
QString GrupoTraslado(const NodoXml& t) {
  const auto tasa = Numero(A(t, "TasaOCuota"));
  // The rate is written again with six decimals so that "0.16" and "0.160000" fall in the same
  // group, "002|Tasa|0.160000". An exempt transfer gives "002|Exento|", which keeps it apart from
  // one at rate zero, "002|Tasa|0.000000". The concepts' sums and the summary's rows are matched
  // by this text, so both sides must go on using this function.
  return A(t, "Impuesto") + u'|' + A(t, "TipoFactor") + u'|' + (tasa ? tasa->Texto(6) : QString());
}
// The same group for a person to read, as "Traslado 002 Tasa 0.160000". It shows the rate as the
// document writes it, without the six decimals of GrupoTraslado, so it is meant for messages and
// not as a key.
QString NombreGrupo(const NodoXml& t) {
  return QStringLiteral("Traslado %1 %2%3")
      .arg(A(t, "Impuesto"), A(t, "TipoFactor"), Tiene(t, "TasaOCuota") ? u' ' + A(t, "TasaOCuota") : QString());
}

// The concepts' taxes added up by group: bases and amounts of the transfers, amounts of the retentions by tax.
struct SumasDeConceptos {
  // The two maps of transfers have the key of GrupoTraslado, while the one of retentions has the
  // bare tax key: the summary holds one retention per tax, whatever the rates in the concepts
  // were.
  QMap<QString, Decimal> basesTraslado, importesTraslado, retenciones;
  // The flags say whether rows exist, which the sums can't tell: a transfer at rate zero adds 0
  // and still obliges the summary to have its row and its total.
  bool trasladan = false, trasladanNoExento = false, retienen = false;
};
SumasDeConceptos SumaDeConceptos(RevisionReglas& r) {
  SumasDeConceptos s;
  for (const NodoXml& c : Conceptos(r)) {
    const NodoXml impuestos = Hijo(c, "Impuestos");
    // A concept without Impuestos gives an empty list here and below, and adds nothing.
    for (const NodoXml& t : TrasladosDe(impuestos)) {
      s.trasladan = true;
      // Whatever is not literally "Exento" counts as not exempt, a factor that is unknown
      // included. TrasladosConTotal reads this flag, because a document whose transfers are all
      // exempt needs no TotalImpuestosTrasladados.
      if (A(t, "TipoFactor") != QLatin1String("Exento")) s.trasladanNoExento = true;
      const QString grupo = GrupoTraslado(t);
      // The first row of a group creates its entry, which starts at zero. Lines of 100.00 and
      // 50.50 with the same tax, factor and rate leave a base of 150.50 under a single key.
      s.basesTraslado[grupo] += Valor(t, "Base");
      // An exempt row has no Importe and adds zero, but its entry is created all the same, next to
      // that of its base.
      s.importesTraslado[grupo] += Valor(t, "Importe");
    }
    for (const NodoXml& t : RetencionesDe(impuestos)) {
      s.retienen = true;
      // Retentions of one tax at different rates end up in one figure: ISR at 10% and at 1.25%
      // both go to "001".
      s.retenciones[A(t, "Impuesto")] += Valor(t, "Importe");
    }
  }
  return s;
}
// The entry point for the rules of the summary. The concepts are added up on the first call and
// the result is kept for the review, so the rules that compare against it don't walk the lines
// again.
SumasDeConceptos Suma(RevisionReglas& r) {
  static const char clave = 0;
  return r.Una<SumasDeConceptos>(&clave, [&] { return SumaDeConceptos(r); });
}


// ---- Comprobante ----------------------------------------------------------------------------------------------

void PatronDeFecha(RevisionReglas& r) {
  static const QRegularExpression patron(QStringLiteral(
      "^(20[1-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])T(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])$"));
  // The pattern sets the form and the ranges: years 2010 to 2099, months 01 to 12, days 01 to 31,
  // and no time zone or fractions of a second after the time.
  const QString fecha = A(r.Raiz(), "Fecha");
  // The second test is there because the pattern accepts day 30 or 31 in all months:
  // 2024-02-30T10:00:00 has the right form and is still no date.
  if (!patron.match(fecha).hasMatch() || !r.Fecha(fecha).isValid()) r.Falla(QStringLiteral("Fecha ") + fecha);
}

// The issue date is the local time of the place of issue, never later than its clock.
void FechaNoPosterior(RevisionReglas& r) {
  const QDateTime f = r.Fecha(A(r.Raiz(), "Fecha"));
  // A date that can't be read is already PatronDeFecha's failure, and there is nothing to compare
  // it with.
  if (!f.isValid()) return;
  // The clock is that of the postal code in LugarExpedicion and not the machine's. An invoice
  // issued in Tijuana at 10:00 and dated 11:00 would look right to a computer set to the time of
  // central Mexico, where it is already later.
  const QDateTime ahora = AhoraEnLugar(r, A(r.Raiz(), "LugarExpedicion"));
  if (PosteriorA(f, ahora))
    r.Falla(QStringLiteral("Fecha %1, hora actual en LugarExpedicion %2: %3")
                .arg(A(r.Raiz(), "Fecha"), A(r.Raiz(), "LugarExpedicion"),
                     ahora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
}

void FormaPagoSoloConPago(RevisionReglas& r) {
  // Presence alone is the failure, whatever the value. N is in this list and not in that of
  // MetodoPagoSoloConPago: a payroll document has a payment method but no payment form.
  if (EsTipo(r.Raiz(), {"T", "N", "P"}) && Tiene(r.Raiz(), "FormaPago"))
    r.Falla(QStringLiteral("TipoDeComprobante %1, FormaPago %2").arg(A(r.Raiz(), "TipoDeComprobante"), A(r.Raiz(), "FormaPago")));
}
// A thin function for the table of rules, whose last column takes a function of the review and
// nothing more. The other functions of one line in this file that fix a node, an attribute and a
// catalog are there for the same reason.
void FormaPagoDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, r.Raiz(), "FormaPago", kFormaPago); }
void FormaPagoDePPD(RevisionReglas& r) {
  // A PPD document without FormaPago fails as well, since what is missing is not "99". The rule
  // works in one direction: a document paid with PUE and written with 99 is not looked at here.
  if (A(r.Raiz(), "MetodoPago") == QLatin1String("PPD") && A(r.Raiz(), "FormaPago") != QLatin1String("99"))
    r.Falla(QStringLiteral("MetodoPago PPD, FormaPago %1").arg(A(r.Raiz(), "FormaPago")));
}

void SubTotalDecimales(RevisionReglas& r) { DecimalesDeMoneda(r, r.Raiz(), "SubTotal"); }
void SubTotalSuma(RevisionReglas& r) {
  // Transfers and payment receipts are left to SubTotalCero, which wants a zero whatever the lines
  // say.
  if (!EsIngresoEgresoONomina(r.Raiz())) return;
  Decimal importes;
  // Adds the Importe as written in each line, before discounts. Whether that Importe agrees with
  // quantity and unit value is ImporteDelConcepto's question, so a wrong line fails there and not
  // in the sum.
  for (const NodoXml& c : Conceptos(r)) importes += Valor(c, "Importe");
  IgualASuma(r, QStringLiteral("SubTotal"), A(r.Raiz(), "SubTotal"), importes);
}
void SubTotalCero(RevisionReglas& r) {
  // Compared as a number, so "0" and "0.00" are both accepted.
  if (EsTipo(r.Raiz(), {"T", "P"}) && !Valor(r.Raiz(), "SubTotal").EsCero())
    r.Falla(QStringLiteral("TipoDeComprobante %1, SubTotal %2").arg(A(r.Raiz(), "TipoDeComprobante"), A(r.Raiz(), "SubTotal")));
}
void DescuentoHastaSubTotal(RevisionReglas& r) {
  // A discount equal to the subtotal passes, which allows a document given free of charge.
  if (Tiene(r.Raiz(), "Descuento") && Valor(r.Raiz(), "Descuento") > Valor(r.Raiz(), "SubTotal"))
    r.Falla(QStringLiteral("Descuento %1, SubTotal %2").arg(A(r.Raiz(), "Descuento"), A(r.Raiz(), "SubTotal")));
}
// The header's discount is the sum of the lines' written discounts, and only where a line has one.
void DescuentoSuma(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  Decimal descuentos;
  // Kept apart from the sum, because lines that write "0.00" add up to zero and still oblige the
  // header to write its own Descuento.
  bool conDescuento = false;
  for (const NodoXml& c : Conceptos(r))
    if (Tiene(c, "Descuento")) {
      conDescuento = true;
      descuentos += Valor(c, "Descuento");
    }
  // From here on the document must have no discount at all: either its kind admits none or no line
  // has one. A discount in the header or in the lines is then reported, once, with the header's
  // first.
  if (!EsIngresoEgresoONomina(raiz) || !conDescuento) {
    if (Tiene(raiz, "Descuento"))
      r.Falla(QStringLiteral("TipoDeComprobante %1, Descuento %2 sin descuento en los conceptos")
                  .arg(A(raiz, "TipoDeComprobante"), A(raiz, "Descuento")));
    else if (conDescuento)
      r.Falla(QStringLiteral("TipoDeComprobante %1 con descuento en los conceptos").arg(A(raiz, "TipoDeComprobante")));
    return;
  }
  // Some line has a discount and the header does not. It is reported here with the sum that was
  // expected, because IgualASuma would read the missing value as zero and, with lines of 0.00, let
  // it pass.
  if (!Tiene(raiz, "Descuento")) {
    r.Falla(QStringLiteral("Descuento ausente, suma de los conceptos %1").arg(descuentos.Texto()));
    return;
  }
  // With lines discounted by 5.00 and 2.50 the header must say 7.50. A line without the attribute
  // adds nothing and is no obstacle.
  IgualASuma(r, QStringLiteral("Descuento"), A(raiz, "Descuento"), descuentos);
}
void DescuentoDecimales(RevisionReglas& r) { DecimalesDeMoneda(r, r.Raiz(), "Descuento"); }
void MonedaDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, r.Raiz(), "Moneda", kMoneda); }
void TipoCambioDePesos(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  // In pesos the rate may be left out, so nothing is checked unless it is written.
  if (A(raiz, "Moneda") != QLatin1String("MXN") || !Tiene(raiz, "TipoCambio")) return;
  const auto tc = Numero(A(raiz, "TipoCambio"));
  // Text that is not a number fails as well as a rate other than 1.
  if (!tc || *tc != Decimal(1)) r.Falla(QStringLiteral("Moneda MXN, TipoCambio %1").arg(A(raiz, "TipoCambio")));
}
// MXN is the peso and XXX the key for no currency, as a payment receipt uses. Whatever else is
// written counts as foreign, even a key the catalog lacks, so a misspelt currency without a rate
// is reported both here and by MonedaDelCatalogo.
bool MonedaExtranjera(const NodoXml& raiz) {
  const QString moneda = A(raiz, "Moneda");
  return moneda != QLatin1String("MXN") && moneda != QLatin1String("XXX");
}
void TipoCambioObligatorio(RevisionReglas& r) {
  if (MonedaExtranjera(r.Raiz()) && !Tiene(r.Raiz(), "TipoCambio"))
    r.Falla(QStringLiteral("Moneda ") + A(r.Raiz(), "Moneda"));
}
void TipoCambioSinMoneda(RevisionReglas& r) {
  // With TipoCambioDePesos and TipoCambioObligatorio this covers the three cases of the currency:
  // with MXN the rate is optional and must be 1, with XXX it is forbidden, and with the others it
  // is required.
  if (A(r.Raiz(), "Moneda") == QLatin1String("XXX") && Tiene(r.Raiz(), "TipoCambio"))
    r.Falla(QStringLiteral("Moneda XXX, TipoCambio ") + A(r.Raiz(), "TipoCambio"));
}
void TipoCambioPatron(RevisionReglas& r) {
  // From 1 to 18 digits, then optionally a point with 1 to 6 more. "17.123456" passes.
  // "17.1234567", ".5", "17." and "-17.5" do not, nor does one with a comma for thousands.
  static const QRegularExpression patron(QStringLiteral("^[0-9]{1,18}(\\.[0-9]{1,6})?$"));
  if (Tiene(r.Raiz(), "TipoCambio") && !patron.match(A(r.Raiz(), "TipoCambio")).hasMatch())
    r.Falla(QStringLiteral("TipoCambio ") + A(r.Raiz(), "TipoCambio"));
}
// The day's published rate is a PAC's to check; what the document alone shows is a foreign currency at par with
// the peso, a rate no currency of c_Moneda has, which stands outside every range without a confirmation.
void TipoCambioDeMonedaExtranjera(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  // Three ways out: the peso and XXX have rules of their own, a rate left out is
  // TipoCambioObligatorio's failure, and a Confirmacion excuses a rate outside the limits.
  if (!MonedaExtranjera(raiz) || !Tiene(raiz, "TipoCambio") || Tiene(raiz, "Confirmacion")) return;
  // A rate that can't be read as a number passes here in silence, as TipoCambioPatron refuses it.
  if (const auto tc = Numero(A(raiz, "TipoCambio")); tc && *tc == Decimal(1))
    r.Falla(QStringLiteral("Moneda %1, TipoCambio %2").arg(A(raiz, "Moneda"), A(raiz, "TipoCambio")));
}
void TotalSuma(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  // Done before the kinds part ways, so it covers T and P too. One document can therefore fail
  // twice under this code, once for its decimals and once for its sum.
  DecimalesDeMoneda(r, raiz, "Total");
  if (EsTipo(raiz, {"T", "P"})) {
    // No sum is worked out for these kinds: the total must be zero even if the lines or the
    // summary carry amounts.
    if (!Valor(raiz, "Total").EsCero()) r.Falla(QStringLiteral("TipoDeComprobante %1, Total %2").arg(A(raiz, "TipoDeComprobante"), A(raiz, "Total")));
    return;
  }
  // The taxes come from the document's summary and not from the concepts. The summary is checked
  // against the concepts by its own rules, so a tax that is wrong there is reported there, and
  // this sum tells whether the header agrees with the summary.
  const NodoXml resumen = Resumen(r);
  Decimal trasladados, retenidos;
  // An exempt transfer has no Importe and adds zero.
  for (const NodoXml& t : TrasladosDe(resumen)) trasladados += Valor(t, "Importe");
  for (const NodoXml& t : RetencionesDe(resumen)) retenidos += Valor(t, "Importe");
  // Local taxes add to the total as their complement states them.
  Decimal locales;
  // Goes through all the Complemento elements and all the local taxes in them, so the result does
  // not depend on how they were grouped. The local retentions are subtracted here, so `locales`
  // may be negative.
  for (const NodoXml& c : Hijos(raiz, "Complemento"))
    for (const NodoXml& l : Hijos(c, "ImpuestosLocales"))
      locales += Valor(l, "TotaldeTraslados") - Valor(l, "TotaldeRetenciones");
  // With SubTotal 1000.00, Descuento 100.00, transfers of 144.00, retentions of 90.00 and no local
  // taxes, the expected total is 1000 - 100 + 144 - 90 = 954.00. A Descuento that is absent counts
  // as zero. The rounding happens once, at the end, inside IgualASuma.
  IgualASuma(r, QStringLiteral("Total"), A(raiz, "Total"),
             Valor(raiz, "SubTotal") - Valor(raiz, "Descuento") + trasladados - retenidos + locales);
}
// The catalog's maximum amount of each kind of document; beyond it a PAC's confirmation is required.
void TotalDentroDelMaximo(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  // A confirmation lifts the limit altogether; its text is not examined here.
  if (Tiene(raiz, "Confirmacion")) return;
  const auto fila = r.Fila(kTipoDeComprobante, A(raiz, "TipoDeComprobante"));
  // A kind the catalog doesn't have is reported by TipoDeComprobanteDelCatalogo, and there is no
  // maximum to compare with.
  if (!fila) return;
  const auto maximo = Numero(fila->value(QStringLiteral("VALORMAXIMO")));
  // A cell that is empty or not a number means no limit for that kind. A total equal to the
  // maximum still passes.
  if (maximo && Valor(raiz, "Total") > *maximo)
    r.Falla(QStringLiteral("Total %1, máximo %2").arg(A(raiz, "Total"), maximo->Texto()));
}
void TipoDeComprobanteDelCatalogo(RevisionReglas& r) {
  ClaveEnCatalogo(r, r.Raiz(), "TipoDeComprobante", kTipoDeComprobante);
}
void ExportacionConComplemento(RevisionReglas& r) {
  // This rule and ExportacionSinComplemento cover the two directions: 02 needs the complement, 01
  // and 03 exclude it. Any other key is left alone by both.
  if (A(r.Raiz(), "Exportacion") == QLatin1String("02") && !ConComercioExterior(r))
    r.Falla(QStringLiteral("Exportacion 02 sin ComercioExterior"));
}
void ExportacionDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, r.Raiz(), "Exportacion", kExportacion); }
void MetodoPagoDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, r.Raiz(), "MetodoPago", kMetodoPago); }
void MetodoPagoSoloConPago(RevisionReglas& r) {
  // A payroll document (N) is not in the list, because it does carry its MetodoPago.
  if (EsTipo(r.Raiz(), {"T", "P"}) && Tiene(r.Raiz(), "MetodoPago"))
    r.Falla(QStringLiteral("TipoDeComprobante %1, MetodoPago %2").arg(A(r.Raiz(), "TipoDeComprobante"), A(r.Raiz(), "MetodoPago")));
}
void ExportacionSinComplemento(RevisionReglas& r) {
  const QString e = A(r.Raiz(), "Exportacion");
  // Written as the keys that exclude the complement and not as "other than 02", so a key the
  // catalog has besides these three is not refused here.
  if ((e == QLatin1String("01") || e == QLatin1String("03")) && ConComercioExterior(r))
    r.Falla(QStringLiteral("Exportacion %1 con ComercioExterior").arg(e));
}

// ---- InformacionGlobal and CfdiRelacionados -------------------------------------------------------------------

NodoXml Global(const RevisionReglas& r) { return Hijo(r.Raiz(), "InformacionGlobal"); }
void GlobalObligatoria(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  // All four conditions must hold. The generic RFC under another name, as in a sale to a customer
  // who gives no RFC, is no global invoice and needs no such node. The name is compared exactly,
  // in capitals and without an accent.
  if (EsTipo(r.Raiz(), {"I"}) && A(receptor, "Rfc") == QLatin1String("XAXX010101000") &&
      A(receptor, "Nombre") == QLatin1String("PUBLICO EN GENERAL") && Global(r).EsNulo())
    r.Falla(QStringLiteral("Receptor XAXX010101000 PUBLICO EN GENERAL sin InformacionGlobal"));
}
// 05 is the key for two-month periods. It decides which of the two ranges of Meses applies, so the
// rule of the regime and both rules of the months read it from here.
bool Bimestral(const NodoXml& global) { return A(global, "Periodicidad") == QLatin1String("05"); }
void PeriodicidadBimestral(RevisionReglas& r) {
  // The issuer's regime is examined only for a two-month period; the other periods admit any
  // regime.
  if (Bimestral(Global(r)) && A(Emisor(r), "RegimenFiscal") != QLatin1String("621"))
    r.Falla(QStringLiteral("Periodicidad 05, RegimenFiscal %1").arg(A(Emisor(r), "RegimenFiscal")));
}
void MesesDeLaPeriodicidad(RevisionReglas& r, bool bimestral) {
  const NodoXml global = Global(r);
  // Each document is examined by one of the two rules that call this function: the one whose
  // `bimestral` agrees with its period. The other leaves here, so a wrong month is reported under
  // one code and not under both.
  if (global.EsNulo() || Bimestral(global) != bimestral) return;
  bool ok = false;
  const int mes = A(global, "Meses").toInt(&ok);
  // Single months go from 1 to 12 and pairs of months from 13 to 18, so 13 is January and February
  // and 18 is November and December. "07" is read as 7. With a monthly period "13" fails, and with
  // a two-month one "12" does. Text that is not a whole number fails in both cases.
  if (!ok || (bimestral ? mes < 13 || mes > 18 : mes < 1 || mes > 12))
    r.Falla(QStringLiteral("Periodicidad %1, Meses %2").arg(A(global, "Periodicidad"), A(global, "Meses")));
}
void MesesNoBimestrales(RevisionReglas& r) { MesesDeLaPeriodicidad(r, false); }
void MesesBimestrales(RevisionReglas& r) { MesesDeLaPeriodicidad(r, true); }
void AnioDeLaGlobal(RevisionReglas& r) {
  const NodoXml global = Global(r);
  if (global.EsNulo()) return;
  // The year is taken from the review's own clock, so all the rules of one review see the same
  // source of time.
  const int actual = r.Ahora().date().year();
  bool ok = false;
  const int anio = A(global, "Año").toInt(&ok);
  // With 2025 as the current year, 2020 to 2025 pass, while 2019 and 2026 fail. Around New Year
  // this is what allows a global invoice of December to be issued in January.
  if (!ok || anio > actual || anio < actual - 5) r.Falla(QStringLiteral("Año %1").arg(A(global, "Año")));
}

// ---- Emisor and Receptor --------------------------------------------------------------------------------------

void LugarDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, r.Raiz(), "LugarExpedicion", kCodigoPostal); }
// The receiver's postal code is matched by the PAC against the SAT's register;
// one that is no key of c_CodigoPostal can never match it.
// A receiver with the issuer's own RFC (a transfer's) takes the company's fiscal
// postal code, not a client's: the remedy names where that one is kept.
bool ReceptorConRfcDelEmisor(const RevisionReglas& r) {
  const QString rfc = A(Receptor(r), "Rfc");
  // The empty test keeps a document without either RFC from passing for one the company issued to
  // itself.
  return !rfc.isEmpty() && rfc == A(Emisor(r), "Rfc");
}
void DomicilioDelCatalogo(RevisionReglas& r) {
  // Shares the code CFDI40147 with DomicilioDelEmisorEnCatalogo. The two conditions exclude each
  // other, so a wrong postal code is reported once, with the remedy that leads to where that code
  // is kept: the client's record or the company's own.
  if (!ReceptorConRfcDelEmisor(r)) ClaveEnCatalogo(r, Receptor(r), "DomicilioFiscalReceptor", kCodigoPostal);
}
void DomicilioDelEmisorEnCatalogo(RevisionReglas& r) {
  if (ReceptorConRfcDelEmisor(r)) ClaveEnCatalogo(r, Receptor(r), "DomicilioFiscalReceptor", kCodigoPostal);
}
void RegimenDelEmisor(RevisionReglas& r) { ClaveEnCatalogo(r, Emisor(r), "RegimenFiscal", kRegimenFiscal); }
// The regime of the issuer's or the receiver's kind of person (its RFC's length).
void RegimenDePersona(RevisionReglas& r, const NodoXml& parte, const char* atributo) {
  const QString rfc = A(parte, "Rfc"), regimen = A(parte, atributo);
  // An absent party or a regime not written is no failure of this rule, which judges whether two
  // values agree and needs both.
  if (parte.EsNulo() || regimen.isEmpty()) return;
  // Compared with false instead of negated with `!`. Should the helper answer with an empty
  // std::optional, that is not equal to false and nothing is reported, while `!` would take "not
  // known" for "no". The rules of ImpuestoAdmite and TasaEnCatalogo are written the same way.
  if (RegimenDeSuPersona(r, regimen, rfc) == false)
    r.Falla(QStringLiteral("Rfc %1, %2 %3").arg(rfc, QLatin1String(atributo), regimen));
}
void RegimenDePersonaDelEmisor(RevisionReglas& r) { RegimenDePersona(r, Emisor(r), "RegimenFiscal"); }
void RegimenDePersonaDelReceptor(RevisionReglas& r) { RegimenDePersona(r, Receptor(r), "RegimenFiscalReceptor"); }
// The generic RFC of foreign receivers. The one of the public in general, XAXX010101000, is a
// national one and gives false here, though the rules that use EsGenerico treat both alike.
bool EsRfcExtranjero(const QString& rfc) { return rfc == QLatin1String("XEXX010101000"); }
void PublicoEnGeneral(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  // The other way round from GlobalObligatoria: here the name is what obliges the RFC. It holds
  // for all kinds of document, whether they are global invoices or not.
  if (A(receptor, "Nombre") == QLatin1String("PUBLICO EN GENERAL") && A(receptor, "Rfc") != QLatin1String("XAXX010101000"))
    r.Falla(QStringLiteral("Nombre PUBLICO EN GENERAL, Rfc ") + A(receptor, "Rfc"));
}
void DomicilioDelGenerico(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  // A generic receiver has no address of its own in the register, so the place of issue stands in
  // for it. The two are compared as text, and both must be the same five digits.
  if (EsGenerico(A(receptor, "Rfc")) && A(receptor, "DomicilioFiscalReceptor") != A(r.Raiz(), "LugarExpedicion"))
    r.Falla(QStringLiteral("Rfc %1, DomicilioFiscalReceptor %2, LugarExpedicion %3")
                .arg(A(receptor, "Rfc"), A(receptor, "DomicilioFiscalReceptor"), A(r.Raiz(), "LugarExpedicion")));
}
void ResidenciaDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, Receptor(r), "ResidenciaFiscal", kPais); }
// A receiver who is not the generic foreign one is national: no foreign residence or tax id.
void SoloExtranjero(RevisionReglas& r, const char* atributo) {
  const NodoXml receptor = Receptor(r);
  // Any RFC other than XEXX010101000 counts as national here, XAXX010101000 included. Writing the
  // attribute is enough to fail, whatever its value.
  if (Tiene(receptor, atributo) && !EsRfcExtranjero(A(receptor, "Rfc")))
    r.Falla(QStringLiteral("Rfc %1, %2 %3").arg(A(receptor, "Rfc"), QLatin1String(atributo), A(receptor, atributo)));
}
void ResidenciaDeNacional(RevisionReglas& r) { SoloExtranjero(r, "ResidenciaFiscal"); }
void ResidenciaNoMexico(RevisionReglas& r) {
  // MEX is a valid key of c_Pais, so ResidenciaDelCatalogo lets it through. It needs a rule of its
  // own because the attribute means a residence abroad.
  if (A(Receptor(r), "ResidenciaFiscal") == QLatin1String("MEX")) r.Falla(QStringLiteral("ResidenciaFiscal MEX"));
}
void ResidenciaObligatoria(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  if (Tiene(receptor, "ResidenciaFiscal")) return;
  // Two independent grounds. A foreign receiver needs the residence when there is a foreign trade
  // complement, and a NumRegIdTrib needs it whoever the receiver is. A foreign receiver with
  // neither the complement nor the tax id may go without it.
  if ((EsRfcExtranjero(A(receptor, "Rfc")) && ConComercioExterior(r)) || Tiene(receptor, "NumRegIdTrib"))
    r.Falla(QStringLiteral("Rfc %1 sin ResidenciaFiscal").arg(A(receptor, "Rfc")));
}
void NumRegIdTribDeNacional(RevisionReglas& r) { SoloExtranjero(r, "NumRegIdTrib"); }
void NumRegIdTribObligatorio(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  // Asks for the tax id under the first of the two grounds of ResidenciaObligatoria. A foreign
  // receiver in an export with neither attribute therefore fails both rules, one for each missing
  // value.
  if (EsRfcExtranjero(A(receptor, "Rfc")) && ConComercioExterior(r) && !Tiene(receptor, "NumRegIdTrib"))
    r.Falla(QStringLiteral("Rfc XEXX010101000 con ComercioExterior sin NumRegIdTrib"));
}
void RegimenDelReceptor(RevisionReglas& r) { ClaveEnCatalogo(r, Receptor(r), "RegimenFiscalReceptor", kRegimenFiscal); }
// The three values that depend on one another, so that whoever reads the failure can see which of
// them to change. The rules of the generic regime and of the use both report with it.
QString DondeReceptor(const NodoXml& receptor) {
  return QStringLiteral("Rfc %1, RegimenFiscalReceptor %2, UsoCFDI %3")
      .arg(A(receptor, "Rfc"), A(receptor, "RegimenFiscalReceptor"), A(receptor, "UsoCFDI"));
}
void RegimenDelGenerico(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  // A regime not written fails too, since it isn't 616.
  if (EsGenerico(A(receptor, "Rfc")) && A(receptor, "RegimenFiscalReceptor") != QLatin1String("616"))
    r.Falla(DondeReceptor(receptor));
}
void UsoDelCatalogo(RevisionReglas& r) { ClaveEnCatalogo(r, Receptor(r), "UsoCFDI", kUsoCfdi); }
// The receiver's regime among those c_UsoCFDI lists for the use.
void UsoDelRegimen(RevisionReglas& r) {
  const NodoXml receptor = Receptor(r);
  const auto fila = r.Fila(kUsoCfdi, A(receptor, "UsoCFDI"));
  // A use that is not in the catalog has no list of regimes. UsoDelCatalogo reports it.
  if (!fila) return;
  static const QRegularExpression coma(QStringLiteral("\\s*,\\s*"));
  // Trimmed here because the split takes away the blanks around the commas but not those at the
  // two ends of the cell, which would leave " 601" as the first key.
  const QString lista = fila->value(QStringLiteral("C_REGIMENFISCALRECEPTOR")).trimmed();
  // A cell such as "601, 603,606" becomes the keys 601, 603 and 606, and the regime must equal one
  // of them in full. A search in the whole text would also accept fragments such as "60". An empty
  // cell sets no limit.
  if (!lista.isEmpty() && !lista.split(coma).contains(A(receptor, "RegimenFiscalReceptor")))
    r.Falla(DondeReceptor(receptor));
}

// ---- Conceptos ------------------------------------------------------------------------------------------------

// A key the person chose is corrected where it was chosen; a key the kind of
// document fixes (84111506 of a payment receipt, 01010101 of a global invoice) is
// the SAT's, and only a stored catalog that lacks it can be mended.
void ProductoDelCatalogo(RevisionReglas& r) {
  // Only the payment receipt is recognised by its kind; the global invoice is recognised by its
  // InformacionGlobal node.
  const bool pago = A(r.Raiz(), "TipoDeComprobante") == QLatin1String("P");
  const bool fija = pago || !Global(r).EsNulo();
  // Worked out once, before the lines, as it depends on the document and not on the concept.
  // `pago` goes first in choosing the words.
  const QString remedio =
      fija ? RemedioClaveFija(pago ? QStringLiteral("un recibo de pago") : QStringLiteral("una factura global"),
                              QStringLiteral("c_ClaveProdServ"))
           : QStringLiteral("corríjala en el artículo o en la partida");
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // Does not go through ClaveEnCatalogo, for two reasons: the remedy has to be added to the
    // message, and here a key that is missing must go to the lookup and not be passed over.
    if (!r.EnCatalogo(kClaveProdServ, A(c, "ClaveProdServ"))) r.Falla(donde + QStringLiteral("; ") + remedio);
  });
}
// Whether the concept or its document carries a complement (the stamp aside). The catalog's column names the
// complement in words of its own, which no published table ties to the complements' elements: a document with
// some complement is not refused on a guess of which one the words mean, one with none lacks it for certain.
bool LlevaAlgunComplemento(const NodoXml& raiz, const NodoXml& concepto) {
  // Looks in both places a complement can be, the document's and the concept's own. The children
  // are walked one by one since any name will do. Nodes whose name starts with # are skipped, as
  // otherwise a blank or a comment between elements could pass for a complement. The stamp is
  // added to documents in general and says nothing about the product.
  for (const NodoXml& padre : {Hijo(raiz, "Complemento"), Hijo(concepto, "ComplementoConcepto")})
    for (NodoXml c = padre.PrimerHijo(); c; c = c.Siguiente())
      if (!c.Nombre().startsWith(u'#') && Local(c) != QLatin1String("TimbreFiscalDigital")) return true;
  return false;
}
void ProductoConSuComplemento(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    const auto fila = r.Fila(kProductoObligaciones, A(c, "ClaveProdServ"));
    // A key without a row and a row with an empty cell both end as an empty text, which asks for
    // nothing.
    const QString complemento = fila ? fila->value(QStringLiteral("COMPLEMENTO")) : QString();
    if (!complemento.isEmpty() && !LlevaAlgunComplemento(r.Raiz(), c))
      r.Falla(QStringLiteral("%1 sin el complemento %2").arg(donde, complemento));
  });
}
// The transfers of IVA (002) and IEPS (003) a key marks "Sí" ("Opcional" obliges none) are on its concept.
void ProductoConSusImpuestos(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    const auto fila = r.Fila(kProductoObligaciones, A(c, "ClaveProdServ"));
    // Here the absence of a row means that the key obliges no tax. Whether the key exists at all
    // is ProductoDelCatalogo's to say, against another catalog.
    if (!fila) return;
    // Only the transfers are read: a retention of IVA does not fulfil the obligation to transfer
    // it.
    const QList<NodoXml> traslados = TrasladosDe(Hijo(c, "Impuestos"));
    // Each tuple joins a column of the catalog, the tax key to look for and the name to show. The
    // deduction of std::tuple turns the literals into const char*, so both tuples have the same
    // type and fit in one braced list. Another tax with its own column needs just one more tuple.
    for (const auto& [columna, impuesto, nombre] :
         {std::tuple{"IVATRASLADADO", "002", "IVA"}, std::tuple{"IEPSTRASLADADO", "003", "IEPS"}}) {
      if (!EsSi(fila->value(QLatin1String(columna)))) continue;
      // On an empty list none_of is true, so a concept without taxes fails when its key asks for
      // one. The tax key is all that is compared, so an exempt transfer of IVA or one at rate zero
      // fulfils the obligation.
      if (std::none_of(traslados.begin(), traslados.end(),
                       [&](const NodoXml& t) { return A(t, "Impuesto") == QLatin1String(impuesto); }))
        r.Falla(QStringLiteral("%1 sin Traslado %2 (%3)").arg(donde, QLatin1String(impuesto), QLatin1String(nombre)));
    }
  });
}
void ValorUnitarioPositivo(RevisionReglas& r) {
  // In transfers and payment receipts the lines are usually worth zero, so those kinds are not
  // examined.
  if (!EsIngresoEgresoONomina(r.Raiz())) return;
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // A value that is absent or unreadable counts as zero and fails as well.
    if (Valor(c, "ValorUnitario") <= Decimal()) r.Falla(donde + QStringLiteral(", ValorUnitario ") + A(c, "ValorUnitario"));
  });
}
void ImporteDelConcepto(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // The order of the arguments matters: the written amount first, then its two factors. The
    // factors may change places with each other, but not with the amount. It holds for all kinds
    // of document, as 0 = 1 x 0 fits the range in a payment receipt.
    Acota(r, donde, A(c, "Importe"), A(c, "Cantidad"), A(c, "ValorUnitario"));
  });
}
void DescuentoDecimalesDelImporte(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // The text of the SAT speaks of the same number of decimals, while the test asks for no more
    // than those of Importe. With Importe "10.00" a Descuento of "5", "5.0" or "5.00" passes, and
    // one of "5.001" fails. It compares with the line's own amount and not with the currency.
    if (Tiene(c, "Descuento") && DecimalesEscritos(A(c, "Descuento")) > DecimalesEscritos(A(c, "Importe")))
      r.Falla(QStringLiteral("%1, Descuento %2, Importe %3").arg(donde, A(c, "Descuento"), A(c, "Importe")));
  });
}
void DescuentoHastaImporte(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // A discount equal to the amount passes and leaves the line at zero. As each line is held to
    // this, a large discount on one can't be hidden behind the amounts of the others.
    if (Tiene(c, "Descuento") && Valor(c, "Descuento") > Valor(c, "Importe"))
      r.Falla(QStringLiteral("%1, Descuento %2, Importe %3").arg(donde, A(c, "Descuento"), A(c, "Importe")));
  });
}
void ObjetoImpDelCatalogo(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) { ClaveEnCatalogo(r, c, "ObjetoImp", kObjetoImp, donde); });
}
void ObjetoImpConImpuestos(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // Asks for the Impuestos node and no more. If it is there but empty, the failure is
    // ImpuestosNoVacios'.
    if (A(c, "ObjetoImp") == QLatin1String("02") && Hijo(c, "Impuestos").EsNulo())
      r.Falla(donde + QStringLiteral(", ObjetoImp 02 sin Impuestos"));
  });
}
void ObjetoImpSinImpuestos(RevisionReglas& r) {
  // The keys with which the node must not be there at all. 02 obliges it, and 06, 07 and 08
  // restrict which taxes it may hold, in ObjetoImpDeImpuestos. A key newly added to the catalog is
  // refused by none of these until it is put in one of the lists.
  static const QStringList sinImpuestos = {"01", "03", "04", "05"};
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // An empty Impuestos node is a failure here too, since what is tested is its presence.
    if (sinImpuestos.contains(A(c, "ObjetoImp")) && !Hijo(c, "Impuestos").EsNulo())
      r.Falla(donde + QStringLiteral(", ObjetoImp ") + A(c, "ObjetoImp"));
  });
}
// The taxes of a concept whose ObjetoImp admits none of `prohibidos`, and, for 07, must transfer IEPS.
void ObjetoImpDeImpuestos(RevisionReglas& r, const QStringList& objetos, const QStringList& prohibidos, bool conIeps) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // The two rules that call this pass different keys, so a concept is examined by one of them at
    // most.
    if (!objetos.contains(A(c, "ObjetoImp"))) return;
    const NodoXml impuestos = Hijo(c, "Impuestos");
    bool ieps = false;
    // Transfers and retentions are joined in one list because the prohibition applies to both.
    // Local(t) tells them apart afterwards, both in the message and in the test of the IEPS.
    for (const NodoXml& t : TrasladosDe(impuestos) + RetencionesDe(impuestos)) {
      // One failure for each row that is not allowed: with ObjetoImp 06, a transfer of 002 and a
      // retention of 002 give two. A retention of ISR (001) is in neither list and passes.
      if (prohibidos.contains(A(t, "Impuesto")))
        r.Falla(QStringLiteral("%1, ObjetoImp %2, %3 %4").arg(donde, A(c, "ObjetoImp"), Local(t), A(t, "Impuesto")));
      // A retention of 003 does not count: what 07 asks for is that the IEPS be transferred.
      if (Local(t) == QLatin1String("Traslado") && A(t, "Impuesto") == QLatin1String("003")) ieps = true;
    }
    // Outside the loop on the rows, so a concept with 07 and no taxes at all fails as well. With
    // 06 or 08 `conIeps` is false, and a concept without taxes is correct.
    if (conIeps && !ieps) r.Falla(QStringLiteral("%1, ObjetoImp %2 sin Traslado 003").arg(donde, A(c, "ObjetoImp")));
  });
}
// The two rules differ in nothing but these arguments. 06 and 08 forbid both IVA and IEPS, while
// 07 forbids the IVA and demands the other.
void ObjetoImpSinIvaNiIeps(RevisionReglas& r) { ObjetoImpDeImpuestos(r, {"06", "08"}, {"002", "003"}, false); }
void ObjetoImpSoloIeps(RevisionReglas& r) { ObjetoImpDeImpuestos(r, {"07"}, {"002"}, true); }
void ImpuestosNoVacios(RevisionReglas& r) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    const NodoXml impuestos = Hijo(c, "Impuestos");
    // A node that is absent is no failure: whether there must be one depends on ObjetoImp. An
    // element Traslados or Retenciones without rows inside counts as empty.
    if (!impuestos.EsNulo() && TrasladosDe(impuestos).isEmpty() && RetencionesDe(impuestos).isEmpty())
      r.Falla(donde + QStringLiteral(", Impuestos vacío"));
  });
}
// The SAT has one code for transfers and another for retentions, with the same condition. The
// pairs of rules below follow this pattern: a common function with the flag `traslado`, and two
// wrappers that fix it, since the table takes functions of the review alone.
void BasePositiva(RevisionReglas& r, bool traslado) {
  PorImpuestoDeConcepto(r, traslado, [&](const NodoXml& t, const QString& donde) {
    // Strictly greater than zero, also for an exempt transfer, which has no rate but does state
    // the base it exempts. A base not written reads as zero and fails.
    if (Valor(t, "Base") <= Decimal()) r.Falla(donde + QStringLiteral(", Base ") + A(t, "Base"));
  });
}
void BaseTrasladoPositiva(RevisionReglas& r) { BasePositiva(r, true); }
void BaseRetencionPositiva(RevisionReglas& r) { BasePositiva(r, false); }
// A concept's transfer (retention) of a tax c_Impuesto lets be transferred (retained): ISR is only retained.
void ImpuestoDelCatalogo(RevisionReglas& r, bool traslado) {
  PorImpuestoDeConcepto(r, traslado, [&](const NodoXml& t, const QString& donde) {
    // It is not enough for the key to be in the catalog: the question is whether it can be used in
    // this direction. ISR (001) passes as a retention and fails as a transfer. The place already
    // ends with the tax key, so the message adds nothing to it.
    if (ImpuestoAdmite(r, A(t, "Impuesto"), traslado) == false) r.Falla(donde);
  });
}
void ImpuestoTrasladoDelCatalogo(RevisionReglas& r) { ImpuestoDelCatalogo(r, true); }
void ImpuestoRetencionDelCatalogo(RevisionReglas& r) { ImpuestoDelCatalogo(r, false); }
void FactorDelCatalogo(RevisionReglas& r, bool traslado) {
  PorImpuestoDeConcepto(r, traslado, [&](const NodoXml& t, const QString& donde) {
    if (!r.EnCatalogo(kTipoFactor, A(t, "TipoFactor"))) r.Falla(donde + QStringLiteral(", TipoFactor ") + A(t, "TipoFactor"));
  });
}
void FactorTrasladoDelCatalogo(RevisionReglas& r) { FactorDelCatalogo(r, true); }
void FactorRetencionDelCatalogo(RevisionReglas& r) { FactorDelCatalogo(r, false); }
void ExentoSinTasa(RevisionReglas& r) {
  PorImpuestoDeConcepto(r, true, [&](const NodoXml& t, const QString& donde) {
    // Writing either of them is a failure, even as zero. An exempt transfer and one at rate zero
    // are different things to the SAT, and it is the absence of these two attributes that shows
    // the first.
    if (A(t, "TipoFactor") == QLatin1String("Exento") && (Tiene(t, "TasaOCuota") || Tiene(t, "Importe")))
      r.Falla(donde + QStringLiteral(", Exento con TasaOCuota o Importe"));
  });
}
void TasaConImporte(RevisionReglas& r) {
  PorImpuestoDeConcepto(r, true, [&](const NodoXml& t, const QString& donde) {
    // The complement of ExentoSinTasa: any factor other than Exento, an unknown one too, must have
    // both attributes. Together the two rules leave no transfer unexamined.
    if (A(t, "TipoFactor") != QLatin1String("Exento") && (!Tiene(t, "TasaOCuota") || !Tiene(t, "Importe")))
      r.Falla(QStringLiteral("%1, %2 sin TasaOCuota o Importe").arg(donde, A(t, "TipoFactor")));
  });
}
void TasaDelCatalogo(RevisionReglas& r, bool traslado) {
  PorImpuestoDeConcepto(r, traslado, [&](const NodoXml& t, const QString& donde) {
    // An exempt transfer has no rate to look up, and a rate missing where it is due is
    // TasaConImporte's failure.
    if (!Tiene(t, "TasaOCuota")) return;
    // The rate is looked up together with its tax, its factor and its direction, as one number can
    // be valid for one tax and not for another: 0.160000 is a rate of IVA, which does not make it
    // one of IEPS.
    if (TasaEnCatalogo(r, A(t, "Impuesto"), A(t, "TipoFactor"), A(t, "TasaOCuota"), traslado) == false)
      r.Falla(QStringLiteral("%1, %2 %3").arg(donde, A(t, "TipoFactor"), A(t, "TasaOCuota")));
  });
}
void TasaTrasladoDelCatalogo(RevisionReglas& r) { TasaDelCatalogo(r, true); }
void TasaRetencionDelCatalogo(RevisionReglas& r) { TasaDelCatalogo(r, false); }
void ImporteDeImpuesto(RevisionReglas& r, bool traslado) {
  // The same bounds for both directions, on the row's own base and rate. The summary has no such
  // rule, since its amounts are sums of these rows and are checked as sums.
  PorImpuestoDeConcepto(r, traslado, [&](const NodoXml& t, const QString& donde) { AcotaImpuesto(r, donde, t); });
}
void ImporteTrasladado(RevisionReglas& r) { ImporteDeImpuesto(r, true); }
void ImporteRetenido(RevisionReglas& r) { ImporteDeImpuesto(r, false); }
void RetencionNoExenta(RevisionReglas& r) {
  PorImpuestoDeConcepto(r, false, [&](const NodoXml& t, const QString& donde) {
    // The other factors are judged by FactorRetencionDelCatalogo. Exento needs its own rule
    // because it is in c_TipoFactor and would pass there.
    if (A(t, "TipoFactor") == QLatin1String("Exento")) r.Falla(donde + QStringLiteral(", Exento"));
  });
}

// ---- A cuenta de terceros -------------------------------------------------------------------------------------

const QLatin1String kRfcIntermediacion("EXT990101NI1");
template <typename F>
void PorTercero(RevisionReglas& r, const F& f) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // Most concepts have no such node, and they are passed over: the declaration in the `if` tests
    // that the node exists before the callback gets it. The callbacks may therefore take it for
    // present.
    if (const NodoXml t = Hijo(c, "ACuentaTerceros")) f(t, donde);
  });
}
void TerceroDistinto(RevisionReglas& r) {
  PorTercero(r, [&](const NodoXml& t, const QString& donde) {
    const QString rfc = A(t, "RfcACuentaTerceros");
    // Compared with both parties, as a third party has to be someone else. The message gives the
    // RFC once and does not say which of the two it equals.
    if (rfc == A(Emisor(r), "Rfc") || rfc == A(Receptor(r), "Rfc"))
      r.Falla(donde + QStringLiteral(", RfcACuentaTerceros ") + rfc);
  });
}
void NombreDeIntermediacion(RevisionReglas& r) {
  // One text in two literals, joined by the compiler. The blank after "TERCEROS A" is part of it:
  // without it the words would run together and the right name would never match. The comparison
  // is exact, capitals and accents included.
  static const QString nombre = QStringLiteral(
      "EXPEDICIÓN DE CFDI POR RESIDENTES EN MÉXICO QUE PRESTAN SERVICIOS DE INTERMEDIACIÓN ENTRE TERCEROS A "
      "OFERENTES DE BIENES Y SERVICIOS RESIDENTES EN EL EXTRANJERO");
  PorTercero(r, [&](const NodoXml& t, const QString& donde) {
    if (A(t, "RfcACuentaTerceros") == kRfcIntermediacion && A(t, "NombreACuentaTerceros") != nombre)
      r.Falla(donde + QStringLiteral(", NombreACuentaTerceros ") + A(t, "NombreACuentaTerceros"));
  });
}
void RegimenDelTercero(RevisionReglas& r) {
  PorTercero(r, [&](const NodoXml& t, const QString& donde) {
    // The attribute is optional for ClaveEnCatalogo, so a third party without a regime does not
    // fail here.
    ClaveEnCatalogo(r, t, "RegimenFiscalACuentaTerceros", kRegimenFiscal, donde);
  });
}
void RegimenDeIntermediacion(RevisionReglas& r) {
  PorTercero(r, [&](const NodoXml& t, const QString& donde) {
    // 616 is the regime without tax obligations, the same that RegimenDelGenerico asks of generic
    // receivers. Any other fails, even if it is in the catalog.
    if (A(t, "RfcACuentaTerceros") == kRfcIntermediacion && A(t, "RegimenFiscalACuentaTerceros") != QLatin1String("616"))
      r.Falla(donde + QStringLiteral(", RegimenFiscalACuentaTerceros ") + A(t, "RegimenFiscalACuentaTerceros"));
  });
}
void DomicilioDeIntermediacion(RevisionReglas& r) {
  PorTercero(r, [&](const NodoXml& t, const QString& donde) {
    // Follows the idea of DomicilioDelGenerico: whoever has no address in the register takes that
    // of the place of issue. Both rules must go on reading the same LugarExpedicion.
    if (A(t, "RfcACuentaTerceros") == kRfcIntermediacion &&
        A(t, "DomicilioFiscalACuentaTerceros") != A(r.Raiz(), "LugarExpedicion"))
      r.Falla(QStringLiteral("%1, DomicilioFiscalACuentaTerceros %2, LugarExpedicion %3")
                  .arg(donde, A(t, "DomicilioFiscalACuentaTerceros"), A(r.Raiz(), "LugarExpedicion")));
  });
}

// ---- Customs information and parts ----------------------------------------------------------------------------

// Each NumeroPedimento of the concepts (or of their parts).
template <typename F>
void PorPedimento(RevisionReglas& r, bool partes, const F& f) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    // The customs information can hang from the concept or from each of its parts, and the SAT
    // gives each level its own code. This flag chooses one level and never mixes them, so an entry
    // number is reported under the code of where it stands.
    if (!partes) {
      for (const NodoXml& i : Hijos(c, "InformacionAduanera")) f(A(i, "NumeroPedimento"), donde);
      return;
    }
    int m = 0;
    for (const NodoXml& p : Hijos(c, "Parte")) {
      // Counted before looking inside, so a part without customs information also takes its number
      // and "parte 3" is the third one written. The count starts again in each concept.
      ++m;
      for (const NodoXml& i : Hijos(p, "InformacionAduanera"))
        f(A(i, "NumeroPedimento"), QStringLiteral("%1, parte %2").arg(donde).arg(m));
    }
  });
}
// A customs entry's number as the SAT writes it: year, customs office, patent and sequence, two blanks apart;
// the office a key of c_Aduana and the patent one of c_PatenteAduanal.
void EstructuraDePedimento(RevisionReglas& r, bool partes) {
  static const QRegularExpression patron(QStringLiteral("^([0-9]{2})  ([0-9]{2})  ([0-9]{4})  ([0-9]{7})$"));
  PorPedimento(r, partes, [&](const QString& numero, const QString& donde) {
    // In "23  47  3807  3000001" group 1 is the year 23, group 2 the customs office 47, group 3
    // the patent 3807 and group 4 the sequence. Of the year and the sequence nothing is checked
    // beyond their number of digits. With one blank between groups, or with none, the pattern does
    // not match.
    const auto m = patron.match(numero);
    if (!m.hasMatch()) {
      r.Falla(donde + QStringLiteral(", NumeroPedimento ") + numero);
      // Without a match there are no groups to look up, and the two tests below would report an
      // empty office and an empty patent.
      return;
    }
    // The office and the patent are looked up separately and neither test stops the other, so a
    // number with both wrong gives two failures. The keys go as text, which keeps a leading zero
    // such as that of office "07".
    if (!r.EnCatalogo(kAduana, m.captured(2)))
      r.Falla(
          QStringLiteral("%1, NumeroPedimento %2: la aduana %3 no es de c_Aduana").arg(donde, numero, m.captured(2)));
    if (!r.EnCatalogo(kPatenteAduanal, m.captured(3)))
      r.Falla(QStringLiteral("%1, NumeroPedimento %2: la patente %3 no es de c_PatenteAduanal")
                  .arg(donde, numero, m.captured(3)));
  });
}
void PedimentoDelConcepto(RevisionReglas& r) { EstructuraDePedimento(r, false); }
void PedimentoDeLaParte(RevisionReglas& r) { EstructuraDePedimento(r, true); }
void PedimentoSinComercioExterior(RevisionReglas& r, bool partes) {
  // Despite the name, it is the presence of the complement that sets this rule to work. Without
  // foreign trade the numbers are allowed and nothing is examined.
  if (!ConComercioExterior(r)) return;
  PorPedimento(r, partes, [&](const QString& numero, const QString& donde) {
    // Each number found is a failure in itself, well written or not. One that is also malformed is
    // reported by EstructuraDePedimento as well.
    r.Falla(donde + QStringLiteral(", NumeroPedimento ") + numero);
  });
}
void PedimentoDelConceptoSinComercioExterior(RevisionReglas& r) { PedimentoSinComercioExterior(r, false); }
void PedimentoDeLaParteSinComercioExterior(RevisionReglas& r) { PedimentoSinComercioExterior(r, true); }
template <typename F>
void PorParte(RevisionReglas& r, const F& f) {
  PorConcepto(r, [&](const NodoXml& c, int, const QString& donde) {
    int m = 0;
    // The same numbering as PorPedimento, so that "parte 2" is the same part in all the messages
    // of a concept. Concepts without parts never reach the callback.
    for (const NodoXml& p : Hijos(c, "Parte")) f(p, QStringLiteral("%1, parte %2").arg(donde).arg(++m));
  });
}
void ProductoDeLaParte(RevisionReglas& r) {
  PorParte(r, [&](const NodoXml& p, const QString& donde) { ClaveEnCatalogo(r, p, "ClaveProdServ", kClaveProdServ, donde); });
}
void ValorUnitarioDeLaParte(RevisionReglas& r) {
  PorParte(r, [&](const NodoXml& p, const QString& donde) {
    // The unit value of a part is optional, unlike that of a concept, so it is judged only when
    // written. The kind of document makes no difference here.
    if (Tiene(p, "ValorUnitario") && Valor(p, "ValorUnitario") <= Decimal())
      r.Falla(donde + QStringLiteral(", ValorUnitario ") + A(p, "ValorUnitario"));
  });
}
void ImporteDeLaParte(RevisionReglas& r) {
  PorParte(r, [&](const NodoXml& p, const QString& donde) {
    // Both are optional in a part. Without this test a missing value would reach Acota as empty
    // text, which has no decimals to measure; with it, the same range is applied as to a concept.
    if (Tiene(p, "Importe") && Tiene(p, "ValorUnitario"))
      Acota(r, donde, A(p, "Importe"), A(p, "Cantidad"), A(p, "ValorUnitario"));
  });
}

// ---- The document's tax summary -------------------------------------------------------------------------------

void SinImpuestosTrasladoOPago(RevisionReglas& r) {
  // The node itself is the failure, even if it is empty or adds up to zero. A payment receipt
  // states its taxes inside its own complement.
  if (EsTipo(r.Raiz(), {"T", "P"}) && !Resumen(r).EsNulo())
    r.Falla(QStringLiteral("TipoDeComprobante %1 con Impuestos").arg(A(r.Raiz(), "TipoDeComprobante")));
}
// The first of the rules on the document's summary. If there is no summary, the decimals check
// finds no attribute and says nothing.
void TotalRetenidoDecimales(RevisionReglas& r) { DecimalesDeMoneda(r, Resumen(r), "TotalImpuestosRetenidos"); }
void TotalRetenidoSuma(RevisionReglas& r) {
  const NodoXml resumen = Resumen(r);
  // A total not written is for RetencionesConTotal and RetencionConTotal to report. Left to
  // IgualASuma it would read as zero and give a third failure for the same cause.
  if (!Tiene(resumen, "TotalImpuestosRetenidos")) return;
  Decimal suma;
  // Added up from the summary's own rows and not from the concepts. The check goes by steps: the
  // concepts against the rows in ImporteRetenidoSuma, the rows against their total here, and the
  // total of the document in TotalSuma. A failure thus points to the step that broke.
  for (const NodoXml& t : RetencionesDe(resumen)) suma += Valor(t, "Importe");
  IgualASuma(r, QStringLiteral("TotalImpuestosRetenidos"), A(resumen, "TotalImpuestosRetenidos"), suma);
}
void TotalTrasladadoDecimales(RevisionReglas& r) { DecimalesDeMoneda(r, Resumen(r), "TotalImpuestosTrasladados"); }
void TotalTrasladadoSuma(RevisionReglas& r) {
  const NodoXml resumen = Resumen(r);
  // As with the retentions, the missing total has its own rule, TrasladosConTotal, which knows
  // that exempt transfers need none.
  if (!Tiene(resumen, "TotalImpuestosTrasladados")) return;
  Decimal suma;
  // Exempt rows add zero, as they carry no Importe.
  for (const NodoXml& t : TrasladosDe(resumen)) suma += Valor(t, "Importe");
  IgualASuma(r, QStringLiteral("TotalImpuestosTrasladados"), A(resumen, "TotalImpuestosTrasladados"), suma);
}
// Retentions in the concepts ask for the summary's, and the summary's for their total.
void RetencionesConTotal(RevisionReglas& r) {
  const NodoXml resumen = Resumen(r);
  // At most one of the two failures is reported: if the whole Retenciones element is missing,
  // asking for its total as well would add nothing. Once the element is there, the second branch
  // looks for the total.
  if (Suma(r).retienen && Hijo(resumen, "Retenciones").EsNulo())
    r.Falla(QStringLiteral("conceptos con retenciones sin Impuestos/Retenciones"));
  else if (!Hijo(resumen, "Retenciones").EsNulo() && !Tiene(resumen, "TotalImpuestosRetenidos"))
    r.Falla(QStringLiteral("Retenciones sin TotalImpuestosRetenidos"));
}
// The summary's retentions and transfers, as the concepts': of taxes c_Impuesto lets be retained or transferred.
void ImpuestoDelResumen(RevisionReglas& r, bool traslado) {
  const NodoXml resumen = Resumen(r);
  // The same question as ImpuestoDelCatalogo asks of the concepts, on the rows of the summary.
  // Both levels are checked because the summary is written separately and could name a tax the
  // concepts don't have.
  for (const NodoXml& t : traslado ? TrasladosDe(resumen) : RetencionesDe(resumen))
    if (ImpuestoAdmite(r, A(t, "Impuesto"), traslado) == false)
      r.Falla(QStringLiteral("%1, Impuesto %2").arg(Local(t), A(t, "Impuesto")));
}
void ImpuestoRetenidoDelCatalogo(RevisionReglas& r) { ImpuestoDelResumen(r, false); }
void UnaRetencionPorImpuesto(RevisionReglas& r) {
  QSet<QString> vistos;
  for (const NodoXml& t : RetencionesDe(Resumen(r))) {
    // The first row of a tax passes and each later one fails, so three rows of 001 give two
    // failures. The key is the tax alone, as in the map `retenciones`: with two rows each would be
    // compared with the full sum of the tax, and neither half would match.
    if (vistos.contains(A(t, "Impuesto"))) r.Falla(QStringLiteral("Retencion %1 repetida").arg(A(t, "Impuesto")));
    vistos.insert(A(t, "Impuesto"));
  }
}
void RetencionConTotal(RevisionReglas& r) {
  const NodoXml resumen = Resumen(r);
  // Looks at the rows, whereas RetencionesConTotal looks at the element that holds them. When rows
  // exist without a total both report it, each under its own code.
  if (!RetencionesDe(resumen).isEmpty() && !Tiene(resumen, "TotalImpuestosRetenidos"))
    r.Falla(QStringLiteral("Retencion sin TotalImpuestosRetenidos"));
}
void ImporteRetenidoDecimales(RevisionReglas& r) {
  // The message names the row by its tax, which is enough to find it because a tax may have one
  // row only.
  for (const NodoXml& t : RetencionesDe(Resumen(r)))
    DecimalesDeMoneda(r, t, "Importe", QStringLiteral("Retencion ") + A(t, "Impuesto"));
}
void ImporteRetenidoSuma(RevisionReglas& r) {
  const SumasDeConceptos s = Suma(r);
  // Each row is compared with everything the concepts retained of that tax, whatever the rates:
  // 100.00 and 12.50 of ISR in two lines ask for a row of 112.50. If no concept retains it,
  // value() gives zero and an amount above zero fails.
  for (const NodoXml& t : RetencionesDe(Resumen(r)))
    IgualASuma(r, QStringLiteral("Retencion ") + A(t, "Impuesto"), A(t, "Importe"), s.retenciones.value(A(t, "Impuesto")));
}
// Transfers in the concepts ask for the summary's, and those not exempt for their total.
void TrasladosConTotal(RevisionReglas& r) {
  const NodoXml resumen = Resumen(r);
  const SumasDeConceptos s = Suma(r);
  // Exempt transfers also count for the first test: they oblige the summary to have its Traslados,
  // with the base exempted. The total is asked for only if some transfer is not exempt, as exempt
  // ones have no amounts to add.
  if (s.trasladan && Hijo(resumen, "Traslados").EsNulo())
    r.Falla(QStringLiteral("conceptos con traslados sin Impuestos/Traslados"));
  else if (s.trasladanNoExento && !Tiene(resumen, "TotalImpuestosTrasladados"))
    r.Falla(QStringLiteral("traslados sin TotalImpuestosTrasladados"));
}
void ExentoDelResumen(RevisionReglas& r) {
  // What ExentoSinTasa asks of the concepts, asked of the summary: an exempt row states base, tax
  // and factor, and a rate or an amount of zero is as wrong there as any other.
  for (const NodoXml& t : TrasladosDe(Resumen(r)))
    if (A(t, "TipoFactor") == QLatin1String("Exento") && (Tiene(t, "TasaOCuota") || Tiene(t, "Importe")))
      r.Falla(NombreGrupo(t) + QStringLiteral(" con TasaOCuota o Importe"));
}
void BaseDelResumenDecimales(RevisionReglas& r) {
  // The base of a summary row is a sum already rounded, so the limit of the currency applies to
  // it. The bases of the concepts may carry more decimals and have no such rule here.
  for (const NodoXml& t : TrasladosDe(Resumen(r))) DecimalesDeMoneda(r, t, "Base", NombreGrupo(t));
}
void BaseDelResumen(RevisionReglas& r, bool exento) {
  // A copy of the sums, whose maps share their data with the one kept for the review, so nothing
  // is added up again.
  const SumasDeConceptos s = Suma(r);
  // `exento` splits the rows between two rules, as the SAT gives them different codes. Each row
  // agrees with one value of the flag, so it is checked once. With lines of 100.00 and 50.50 at
  // 0.160000, the row of that group must have Base 150.50; a row whose group no concept has is
  // compared with zero.
  for (const NodoXml& t : TrasladosDe(Resumen(r)))
    if ((A(t, "TipoFactor") == QLatin1String("Exento")) == exento)
      IgualASuma(r, NombreGrupo(t) + QStringLiteral(" Base"), A(t, "Base"), s.basesTraslado.value(GrupoTraslado(t)));
}
void BaseDelResumenSuma(RevisionReglas& r) { BaseDelResumen(r, false); }
void BaseExentaDelResumenSuma(RevisionReglas& r) { BaseDelResumen(r, true); }
void ImpuestoTrasladadoDelCatalogo(RevisionReglas& r) { ImpuestoDelResumen(r, true); }
void UnTrasladoPorGrupo(RevisionReglas& r) {
  QSet<QString> vistos;
  for (const NodoXml& t : TrasladosDe(Resumen(r))) {
    // Uses the key of the sums and not the text as written, so rows with "0.16" and "0.160000" are
    // the same group and the second is reported. Rows of 0.080000 and 0.160000 are different
    // groups and may stand together, and so may an exempt one.
    if (vistos.contains(GrupoTraslado(t))) r.Falla(NombreGrupo(t) + QStringLiteral(" repetido"));
    vistos.insert(GrupoTraslado(t));
  }
}
void TasaDelResumen(RevisionReglas& r) {
  // The final `true` asks for the rates of transfers. Exempt rows have no rate and are passed over
  // by the first test.
  for (const NodoXml& t : TrasladosDe(Resumen(r)))
    if (Tiene(t, "TasaOCuota") && TasaEnCatalogo(r, A(t, "Impuesto"), A(t, "TipoFactor"), A(t, "TasaOCuota"), true) == false) r.Falla(NombreGrupo(t));
}
void ImporteDelResumenDecimales(RevisionReglas& r) {
  // The group in the message tells apart two rows of the same tax, which the tax key alone would
  // not do when there are several rates.
  for (const NodoXml& t : TrasladosDe(Resumen(r))) DecimalesDeMoneda(r, t, "Importe", NombreGrupo(t));
}
void ImporteDelResumenSuma(RevisionReglas& r) {
  // Read from the concepts' rows as written, not worked out again as base by rate. Lines of
  // 0.333333 and 0.333333 add up to 0.666666 and ask for 0.67, while a rate applied to an already
  // rounded base could differ by a cent.
  const SumasDeConceptos s = Suma(r);
  // Rows without Importe are skipped, as the exempt ones must be. Those that have it are looked up
  // with the same GrupoTraslado that filed the sums, so a rate written with fewer decimals still
  // finds its group.
  for (const NodoXml& t : TrasladosDe(Resumen(r)))
    if (Tiene(t, "Importe"))
      IgualASuma(r, NombreGrupo(t) + QStringLiteral(" Importe"), A(t, "Importe"), s.importesTraslado.value(GrupoTraslado(t)));
}

// One row a rule: {code, the SAT's text, what a person reads, its check}, in the matrix's order.
const ReglaSat kReglas[] = {
    {"CFDI40101", "El campo Fecha no cumple con el patrón requerido.",
     "La fecha del documento debe escribirse AAAA-MM-DDThh:mm:ss, en la hora local del lugar de expedición.",
     PatronDeFecha},
    {"401", "El rango de la fecha de generación no debe de ser mayor a 72 horas para la emisión del timbre.",
     "La fecha del documento es posterior a la hora actual del lugar de expedición (la de su código postal en "
     "c_CodigoPostal): emítalo con la fecha y hora de hoy de ese lugar.",
     FechaNoPosterior},
    {"CFDI40103", "Si existe el tipo de comprobante T, N o P el campo FormaPago no debe existir.",
     "Un traslado, un recibo de pago o una nómina no llevan forma de pago: quítela.", FormaPagoSoloConPago},
    {"CFDI40104", "El campo FormaPago no contiene un valor del catálogo c_FormaPago.",
     "La forma de pago no es una clave del catálogo c_FormaPago del SAT: elija una de la lista.", FormaPagoDelCatalogo},
    {"CFDI40105", "El campo FormaPago no contiene el valor \"99\".",
     "Con método de pago PPD (pago en parcialidades o diferido) la forma de pago debe ser \"99 - Por definir\".",
     FormaPagoDePPD},
    {"CFDI40107", "El valor de este campo SubTotal excede la cantidad de decimales que soporta la moneda.",
     "El subtotal lleva más decimales de los que admite la moneda: redondéelo.", SubTotalDecimales},
    {"CFDI40108", "El TipoDeComprobante es I,E o N, el importe registrado en el campo no es igual al redondeo de la "
                  "suma de los importes de los conceptos registrados.",
     "El subtotal debe ser la suma de los importes de los conceptos, redondeada a los decimales de la moneda.",
     SubTotalSuma},
    {"CFDI40109", "El TipoDeComprobante es T o P y el importe no es igual a 0, o cero con decimales.",
     "Un traslado o un recibo de pago llevan subtotal 0.", SubTotalCero},
    {"CFDI40110", "El valor registrado en el campo Descuento no es menor o igual que el campo Subtotal.",
     "El descuento del documento no puede ser mayor que su subtotal.", DescuentoHastaSubTotal},
    {"CFDI40111", "El TipoDeComprobante no es I,E o N, y un concepto incluye el campo descuento.",
     "El descuento del documento debe ser la suma de los descuentos escritos en los conceptos (y no escribirse si "
     "ningún concepto lo lleva, ni en un traslado o un recibo de pago).",
     DescuentoSuma},
    {"CFDI40112", "El valor del campo Descuento excede la cantidad de decimales que soporta la moneda.",
     "El descuento lleva más decimales de los que admite la moneda: redondéelo.", DescuentoDecimales},
    {"CFDI40113", "El campo Moneda no contiene un valor del catálogo c_Moneda.",
     "La moneda no es una clave del catálogo c_Moneda del SAT: elija una de la lista.", MonedaDelCatalogo},
    {"CFDI40114", "El campo TipoCambio no tiene el valor \"1\" y la moneda indicada es MXN.",
     "Un documento en pesos (MXN) lleva tipo de cambio 1, o ninguno.", TipoCambioDePesos},
    {"CFDI40115", "El campo TipoCambio se debe registrar cuando el campo Moneda tiene un valor distinto de MXN y XXX.",
     "Un documento en moneda extranjera debe llevar el tipo de cambio del día.", TipoCambioObligatorio},
    {"CFDI40116", "El campo TipoCambio no se debe registrar cuando el campo Moneda tiene el valor XXX.",
     "Un documento sin moneda (XXX) no lleva tipo de cambio: quítelo.", TipoCambioSinMoneda},
    {"CFDI40117", "El campo TipoCambio no cumple con el patrón requerido.",
     "El tipo de cambio debe ser un número con hasta 6 decimales.", TipoCambioPatron},
    {"CFDI40118", "Cuando el valor del campo TipoCambio se encuentre fuera de los límites establecidos, debe existir "
                  "el campo Confirmacion.",
     "Una moneda extranjera no vale 1 peso: escriba el tipo de cambio del día.", TipoCambioDeMonedaExtranjera},
    {"CFDI40119", "El campo Total no corresponde con la suma del subtotal, menos los descuentos aplicables, más las "
                  "contribuciones recibidas (impuestos trasladados - federales o locales, derechos, productos, "
                  "aprovechamientos, aportaciones de seguridad social, contribuciones de mejoras) menos los impuestos "
                  "retenidos y/o locales.",
     "El total debe ser el subtotal menos el descuento, más los impuestos trasladados y menos los retenidos, a los "
     "decimales de la moneda.",
     TotalSuma},
    {"CFDI40120", "Cuando el valor del campo Total se encuentre fuera de los límites establecidos, debe existir el "
                  "campo Confirmacion.",
     "El total pasa del máximo que el SAT admite para este tipo de documento sin clave de confirmación del PAC.",
     TotalDentroDelMaximo},
    {"CFDI40121", "El campo TipoDeComprobante, no contiene un valor del catálogo c_TipoDeComprobante.",
     "El tipo de documento no es una clave del catálogo c_TipoDeComprobante del SAT.", TipoDeComprobanteDelCatalogo},
    {"CFDI40122", "El campo Exportacion contiene el valor \"02\", el CFDI debe contener el complemento para Comercio "
                  "Exterior.",
     "Una exportación definitiva (02) lleva el complemento de Comercio Exterior: captúrelo.", ExportacionConComplemento},
    {"CFDI40123", "El campo Exportacion no contiene un valor del catálogo c_Exportacion.",
     "La clave de exportación no es del catálogo c_Exportacion del SAT.", ExportacionDelCatalogo},
    {"CFDI40124", "El campo MetodoPago, no contiene un valor del catálogo c_MetodoPago.",
     "El método de pago debe ser PUE o PPD.", MetodoPagoDelCatalogo},
    {"CFDI40125", "Se debe omitir el campo MetodoPago cuando el TipoDeComprobante es T o P.",
     "Un traslado o un recibo de pago no llevan método de pago: quítelo.", MetodoPagoSoloConPago},
    {"CFDI40126", "El campo LugarExpedicion, no contiene un valor del catálogo c_CodigoPostal.",
     "El código postal del lugar de expedición no es del catálogo c_CodigoPostal del SAT: corrija el código postal "
     "de la sucursal que emite.",
     LugarDelCatalogo},
    {"CFDI40130", "Cuando el tipo de comprobante sea Ingreso y el campo Rfc del nodo receptor corresponda al valor "
                  "\"XAXX010101000\" y el campo Nombre del nodo Receptor contenga la descripción “PUBLICO EN GENERAL”, "
                  "el nodo Información Global debe existir.",
     "Una factura global al público en general lleva su información global (periodicidad, meses y año).",
     GlobalObligatoria},
    {"CFDI40132", "El campo RegimenFiscal, no contiene el valor 621",
     "La periodicidad bimestral (05) es sólo del régimen 621 (Incorporación Fiscal).", PeriodicidadBimestral},
    {"CFDI40134", "El campo Meses, no contiene alguno de los valores “01”, “02”, “03”, “04”, “05”, “06”, “07”, “08”, "
                  "“09”, “10”, “11” o \"12\".",
     "Con una periodicidad que no es bimestral, el mes de la factura global va de 01 a 12.", MesesNoBimestrales},
    {"CFDI40135", "El campo Meses, no contiene alguno de los valores “13”, “14”, “15”, “16”, “17” o “18”.",
     "Con periodicidad bimestral, el bimestre de la factura global va de 13 a 18.", MesesBimestrales},
    {"CFDI40136", "El valor registrado en el campo Año, no es igual al año en curso o no contiene un valor de hasta 5 "
                  "ejercicios anteriores.",
     "El año de la factura global debe ser el actual o uno de los cinco anteriores.", AnioDeLaGlobal},
    {"CFDI40140", "El campo RegimenFiscal, no contiene un valor del catálogo c_RegimenFiscal.",
     "El régimen fiscal del emisor no es del catálogo c_RegimenFiscal del SAT.", RegimenDelEmisor},
    {"CFDI40141", "La clave del campo RegimenFiscal debe corresponder con el tipo de persona (fisica o moral).",
     "El régimen fiscal del emisor no es de su tipo de persona (RFC de 12 posiciones persona moral, de 13 persona "
     "física): elija en la sucursal que emite un régimen que le corresponda.",
     RegimenDePersonaDelEmisor},
    {"CFDI40146", "El campo RFC del receptor debe contener el valor \"XAXX010101000\".",
     "Un receptor llamado PUBLICO EN GENERAL lleva el RFC genérico XAXX010101000.", PublicoEnGeneral},
    {"CFDI40147", "El campo DomicilioFiscalReceptor del receptor, debe encontrarse en la lista de RFC inscritos no "
                  "cancelados en el SAT.",
     "El código postal del domicilio fiscal del receptor no es del catálogo c_CodigoPostal del SAT: escriba en el "
     "cliente el de su constancia de situación fiscal.",
     DomicilioDelCatalogo},
    {"CFDI40147", "El campo DomicilioFiscalReceptor del receptor, debe encontrarse en la lista de RFC inscritos no "
                  "cancelados en el SAT.",
     "El receptor es la propia empresa emisora, y su código postal fiscal no es del catálogo c_CodigoPostal del SAT: "
     "captúrelo en «Contribuyente» (ventana «Datos del Contribuyente», pestaña «Datos Fiscales de Contribuyente», "
     "casilla «CP») como dice su constancia de situación fiscal y genere el documento de nuevo.",
     DomicilioDelEmisorEnCatalogo},
    {"CFDI40149", "El campo DomicilioFiscalReceptor, no es igual al valor del campo LugarExpedicion.",
     "Con un RFC genérico (XAXX010101000 o XEXX010101000), el domicilio fiscal del receptor es el código postal del "
     "lugar de expedición.",
     DomicilioDelGenerico},
    {"CFDI40150", "El campo ResidenciaFiscal, no contiene un valor del catálogo c_Pais.",
     "La residencia fiscal del receptor no es un país del catálogo c_Pais del SAT.", ResidenciaDelCatalogo},
    {"CFDI40151", "El RFC del receptor es de un RFC registrado en el SAT o un RFC genérico nacional y existe el campo "
                  "ResidenciaFiscal.",
     "Un receptor nacional no lleva residencia fiscal: quítela, o use el RFC XEXX010101000 si es extranjero.",
     ResidenciaDeNacional},
    {"CFDI40152", "El valor del campo ResidenciaFiscal no puede ser MEX.",
     "La residencia fiscal de un receptor extranjero no puede ser México (MEX).", ResidenciaNoMexico},
    {"CFDI40153", "Se debe registrar un valor de acuerdo al catálogo c_Pais en en el campo ResidenciaFiscal, cuando en "
                  "el en el campo NumRegIdTrib se registre información.",
     "Un receptor extranjero (XEXX010101000) de una exportación, o uno con número de registro tributario, lleva su "
     "residencia fiscal: escoja su país en Residencia Fiscal de los datos del receptor.",
     ResidenciaObligatoria},
    {"CFDI40154", "El valor del campo es un RFC inscrito no cancelado en el SAT o un RFC genérico nacional, y se "
                  "registró el campo NumRegIdTrib.",
     "Un receptor nacional no lleva número de registro tributario extranjero: quítelo.", NumRegIdTribDeNacional},
    {"CFDI40155", "Para registrar el campo NumRegIdTrib, el CFDI debe contener el complemento de comercio exterior y "
                  "el RFC del receptor debe ser un RFC genérico extranjero.",
     "Un receptor extranjero (XEXX010101000) de una exportación lleva su número de registro tributario: captúrelo en "
     "Num. Reg. Id. Trib. de los datos del receptor (o en el cliente).",
     NumRegIdTribObligatorio},
    {"CFDI40157", "El campo RegimenFiscalR, no contiene un valor del catálogo c_RegimenFiscal.",
     "El régimen fiscal del receptor no es del catálogo c_RegimenFiscal del SAT.", RegimenDelReceptor},
    {"CFDI40158", "La clave del campo RegimenFiscalR debe corresponder con el tipo de persona (física o moral).",
     "El régimen fiscal del receptor no es de su tipo de persona (RFC de 12 posiciones persona moral, de 13 persona "
     "física): elija en el cliente un régimen que le corresponda.",
     RegimenDePersonaDelReceptor},
    {"CFDI40159", "La clave del campo RegimenFiscalR no corresponde de acuerdo al RFC del receptor.",
     "Con un RFC genérico el régimen fiscal del receptor es 616 (Sin obligaciones fiscales).", RegimenDelGenerico},
    {"CFDI40160", "El campo UsoCFDI, no contiene un valor del catálogo c_UsoCFDI.",
     "El uso del CFDI no es del catálogo c_UsoCFDI del SAT.", UsoDelCatalogo},
    {"CFDI40161", "La clave del campo UsoCFDI debe corresponder con el tipo de persona (física o moral) y el régimen "
                  "correspondiente conforme al catálogo c_UsoCFDI.",
     "El uso del CFDI no admite el régimen fiscal del receptor: elija un uso que el catálogo c_UsoCFDI permita para "
     "ese régimen.",
     UsoDelRegimen},
    {"CFDI40162", "El campo ClaveProdServ, no contiene un valor del catálogo c_ClaveProdServ.",
     "La clave de producto o servicio del concepto no está en el catálogo c_ClaveProdServ del SAT guardado.",
     ProductoDelCatalogo},
    {"CFDI40163", "No existe el complemento requerido para el valor de ClaveProdServ.",
     "La clave de producto o servicio del concepto pide, en el catálogo c_ClaveProdServ del SAT, un complemento que el "
     "documento no lleva: agréguelo o use la clave que corresponde.",
     ProductoConSuComplemento},
    {"CFDI40164", "No está declarado el impuesto relacionado con el valor de ClaveProdServ.",
     "La clave de producto o servicio del concepto pide, en el catálogo c_ClaveProdServ del SAT, el traslado de IVA o "
     "IEPS que el concepto no lleva: agréguelo en los impuestos del artículo.",
     ProductoConSusImpuestos},
    {"CFDI40166", "El valor valor del campo ValorUnitario debe ser mayor que cero (0) cuando el tipo de comprobante es "
                  "Ingreso, Egreso o Nomina.",
     "El valor unitario del concepto debe ser mayor que cero.", ValorUnitarioPositivo},
    {"CFDI40167", "El valor del campo Importe no se encuentra entre el limite inferior y superior permitido.",
     "El importe del concepto debe ser su cantidad por su valor unitario, redondeado a los decimales que escribe.",
     ImporteDelConcepto},
    {"CFDI40168", "El valor del campo Descuento no contiene la misma cantidad de decimales registrados en el campo "
                  "Importe del concepto.",
     "El descuento del concepto no puede llevar más decimales que su importe.", DescuentoDecimalesDelImporte},
    {"CFDI40169", "El valor del campo Descuento es mayor que el campo Importe.",
     "El descuento del concepto no puede ser mayor que su importe.", DescuentoHastaImporte},
    {"CFDI40170", "El campo ObjetoImp, no contiene un valor del catálogo c_ObjetoImp.",
     "El objeto de impuesto del concepto no es del catálogo c_ObjetoImp del SAT.", ObjetoImpDelCatalogo},
    {"CFDI40171", "El nodo concepto, no contiene el nodo hijo Impuestos.",
     "Un concepto objeto de impuesto (02) debe llevar sus impuestos: captúrelos, o cambie el objeto de impuesto.",
     ObjetoImpConImpuestos},
    {"CFDI40172", "El nodo hijo Impuestos del nodo Concepto, no debe existir.",
     "Un concepto con objeto de impuesto 01, 03, 04 o 05 no lleva impuestos: quítelos, o cambie el objeto de "
     "impuesto.",
     ObjetoImpSinImpuestos},
    {"CFDI140226", "Cuando en el campo ObjetoImp se registre el valor \"06\" o \"08\", los valores \"002\" (IVA) y/o "
                   "\"003\" (IEPS) en el campo \"Impuesto\" de los nodo hijos “Retencion” y/o \"Traslado\" del elemento "
                   "“Retenciones” y/o \"Traslados\" a nivel Concepto no deben existir.",
     "Un concepto con objeto de impuesto 06 u 08 no lleva IVA ni IEPS.", ObjetoImpSinIvaNiIeps},
    {"CFDI140227", "Cuando en el campo ObjetoImp se registre el valor \"07\", el valor \"002\" (IVA) en el campo "
                   "\"Impuesto\" de los nodos hijo “Retencion” y/o \"Traslado\" del elemento “Retenciones” y/o "
                   "\"Traslados\" a nivel Concepto no debe existir; debe existir el valor \"003\" (IEPS) en el campo "
                   "“Impuesto” del nodo hijo \"Traslado\" del elemento \"Traslados\" a nivel Concepto.",
     "Un concepto con objeto de impuesto 07 no lleva IVA y debe trasladar IEPS.", ObjetoImpSoloIeps},
    {"CFDI40173", "En caso de utilizar el nodo Impuestos en un concepto, se deben incluir impuestos de traslado y/o "
                  "retenciones.",
     "Los impuestos del concepto están vacíos: capture un traslado o una retención.", ImpuestosNoVacios},
    {"CFDI40174", "El valor del campo Base que corresponde a Traslado debe ser mayor que cero.",
     "La base de un impuesto trasladado debe ser mayor que cero.", BaseTrasladoPositiva},
    {"CFDI40175", "El valor del campo Impuesto que corresponde a Traslado no contiene un valor del catálogo c_Impuesto.",
     "El impuesto trasladado debe ser uno que el catálogo c_Impuesto del SAT permite trasladar (su columna Traslado): el ISR (001) sólo se retiene.", ImpuestoTrasladoDelCatalogo},
    {"CFDI40176", "El valor del campo TipoFactor que corresponde a Traslado no contiene un valor del catálogo "
                  "c_TipoFactor.",
     "El tipo de factor del impuesto trasladado debe ser Tasa, Cuota o Exento.", FactorTrasladoDelCatalogo},
    {"CFDI40177", "Si el valor registrado en el campo TipoFactor que corresponde a Traslado es Exento no se deben "
                  "registrar los campos TasaOCuota ni Importe.",
     "Un traslado exento no lleva tasa ni importe.", ExentoSinTasa},
    {"CFDI40178", "Si el valor registrado en el campo TipoFactor que corresponde a Traslado es Tasa o Cuota, se deben "
                  "registrar los campos TasaOCuota e Importe.",
     "Un traslado por tasa o cuota lleva su tasa y su importe.", TasaConImporte},
    {"CFDI40179", "El valor del campo TasaOCuota que corresponde a Traslado no contiene un valor del catálogo "
                  "c_TasaOcuota o se encuentra fuera de rango.",
     "La tasa o cuota trasladada no es del catálogo c_TasaOCuota del SAT para ese impuesto y factor.",
     TasaTrasladoDelCatalogo},
    {"CFDI40180", "El valor del campo Importe o que corresponde a Traslado no se encuentra entre el limite inferior y "
                  "superior permitido.",
     "El importe trasladado debe ser la base por la tasa, redondeado a los decimales que escribe.", ImporteTrasladado},
    {"CFDI40181", "El valor del campo Base que corresponde a Retención debe ser mayor que cero.",
     "La base de un impuesto retenido debe ser mayor que cero.", BaseRetencionPositiva},
    {"CFDI40182", "El valor del campo Impuesto que corresponde a Retención no contiene un valor del catálogo "
                  "c_Impuesto.",
     "El impuesto retenido debe ser uno que el catálogo c_Impuesto del SAT permite retener (su columna Retención).", ImpuestoRetencionDelCatalogo},
    {"CFDI40183", "El valor del campo TipoFactor que corresponde a Retención no contiene un valor del catálogo "
                  "c_TipoFactor.",
     "El tipo de factor del impuesto retenido no es del catálogo c_TipoFactor del SAT.", FactorRetencionDelCatalogo},
    {"CFDI40184", "Si el valor registrado en el campo TipoFactor que corresponde a Retención debe ser distinto de "
                  "Exento.",
     "Una retención no puede ser exenta.", RetencionNoExenta},
    {"CFDI40185", "El valor del campo TasaOCuota que corresponde a Retención, no contiene un valor del catálogo "
                  "c_TasaOcuota o se encuentra fuera de rango.",
     "La tasa o cuota retenida no es del catálogo c_TasaOCuota del SAT o sale de su rango.", TasaRetencionDelCatalogo},
    {"CFDI40186", "El valor del campo Importe que corresponde a Retención no se encuentra entre el limite inferior y "
                  "superior permitido.",
     "El importe retenido debe ser la base por la tasa, redondeado a los decimales que escribe.", ImporteRetenido},
    {"CFDI40188", "El valor del campo RfcACuentaTerceros, debe ser diferente de los valores de los campos Rfc del "
                  "Emisor y Receptor.",
     "El RFC a cuenta de terceros no puede ser el del emisor ni el del receptor.", TerceroDistinto},
    {"CFDI40189", "El valor registrado debe encontrarse en la lista de RFC inscritos no cancelados en el SAT, en otro "
                  "caso debe contener la descripción “EXPEDICIÓN DE CFDI POR RESIDENTES EN MÉXICO QUE PRESTAN "
                  "SERVICIOS DE INTERMEDIACIÓN ENTRE TERCEROS A OFERENTES DE BIENES Y SERVICIOS RESIDENTES EN EL "
                  "EXTRANJERO”.",
     "Con el RFC EXT990101NI1 el nombre a cuenta de terceros es el que fija el SAT para la intermediación con "
     "residentes en el extranjero.",
     NombreDeIntermediacion},
    {"CFDI40191", "El campo RegimenFiscalACuentaTerceros, no contiene un valor del catálogo c_RegimenFiscal.",
     "El régimen fiscal a cuenta de terceros no es del catálogo c_RegimenFiscal del SAT.", RegimenDelTercero},
    {"CFDI140223", "El valor registrado en el atributo RegimenFiscalACuentaTerceros es distinto a “616”.",
     "Con el RFC EXT990101NI1 el régimen a cuenta de terceros es 616.", RegimenDeIntermediacion},
    {"CFDI40193", "El valor registrado en el atributo DomicilioFiscalACuentaTerceros, debe pertenecer al nombre "
                  "asociado al RFC registrado en el campo Rfc del tercero, o debe ser igual al valor del atributo "
                  "\"LugarExpedicion\".",
     "Con el RFC EXT990101NI1 el domicilio fiscal a cuenta de terceros es el lugar de expedición.",
     DomicilioDeIntermediacion},
    {"CFDI40194", "El número de pedimento es inválido.",
     "El número de pedimento del concepto debe escribirse año, aduana, patente y número, separados por dos "
     "espacios (\"23  47  3807  3000001\"), con una aduana del catálogo c_Aduana y una patente del catálogo "
     "c_PatenteAduanal.",
     PedimentoDelConcepto},
    {"CFDI40195", "El NumeroPedimento no debe existir si se incluye el complemento de comercio exterior.",
     "Un documento con comercio exterior no lleva número de pedimento en sus conceptos.",
     PedimentoDelConceptoSinComercioExterior},
    {"CFDI40196", "El campo ClaveProdServ, no contiene un valor del catálogo c_ClaveProdServ.",
     "La clave de producto o servicio de la parte no es del catálogo c_ClaveProdServ del SAT.", ProductoDeLaParte},
    {"CFDI40197", "El valor del campo ValorUnitario debe ser mayor que cero (0).",
     "El valor unitario de la parte debe ser mayor que cero.", ValorUnitarioDeLaParte},
    {"CFDI40198", "El valor del campo Importe no se encuentra entre el limite inferior y superior permitido.",
     "El importe de la parte debe ser su cantidad por su valor unitario.", ImporteDeLaParte},
    {"CFDI40199", "El número de pedimento es inválido.",
     "El número de pedimento de la parte debe escribirse año, aduana, patente y número, separados por dos "
     "espacios, con una aduana del catálogo c_Aduana y una patente del catálogo c_PatenteAduanal.",
     PedimentoDeLaParte},
    {"CFDI40200", "El NumeroPedimento no debe existir si se incluye el complemento de comercio exterior.",
     "Un documento con comercio exterior no lleva número de pedimento en las partes de sus conceptos.",
     PedimentoDeLaParteSinComercioExterior},
    {"CFDI40201", "Cuando el TipoDeComprobante sea T o P, el elemento Impuestos no debe existir.",
     "Un traslado o un recibo de pago no llevan resumen de impuestos.", SinImpuestosTrasladoOPago},
    {"CFDI40202", "El valor del campo TotalImpuestosRetenidos debe tener hasta la cantidad de decimales que soporte la "
                  "moneda.",
     "El total de impuestos retenidos lleva más decimales de los que admite la moneda.", TotalRetenidoDecimales},
    {"CFDI40203", "El valor del campo TotalImpuestosRetenidos debe ser igual a la suma de los importes registrados en "
                  "el elemento hijo Retencion.",
     "El total de impuestos retenidos debe ser la suma de las retenciones del resumen.", TotalRetenidoSuma},
    {"CFDI40204", "El valor del campo TotalImpuestosTrasladados debe tener hasta la cantidad de decimales que soporte "
                  "la moneda.",
     "El total de impuestos trasladados lleva más decimales de los que admite la moneda.", TotalTrasladadoDecimales},
    {"CFDI40205", "El valor del campo TotalImpuestosTrasladados no es igual a la suma de los importes registrados en el "
                  "elemento hijo Traslado.",
     "El total de impuestos trasladados debe ser la suma de los traslados del resumen.", TotalTrasladadoSuma},
    {"CFDI40206", "Debe existir el campo TotalImpuestosRetenidos.",
     "Las retenciones de los conceptos van también en el resumen de impuestos, con su total.", RetencionesConTotal},
    {"CFDI40207", "El campo Impuesto no contiene un valor del catálogo c_Impuesto.",
     "El impuesto retenido del resumen debe ser uno que el catálogo c_Impuesto del SAT permite retener (su columna Retención).", ImpuestoRetenidoDelCatalogo},
    {"CFDI40208", "Debe haber sólo un registro por cada tipo de impuesto retenido.",
     "El resumen lleva una sola retención por impuesto.", UnaRetencionPorImpuesto},
    {"CFDI40209", "Debe existir el campo TotalImpuestosRetenidos.",
     "Las retenciones del resumen llevan su total de impuestos retenidos.", RetencionConTotal},
    {"CFDI40210", "El valor del campo Importe correspondiente a Retención debe tener hasta la cantidad de decimales que "
                  "soporte la moneda.",
     "El importe retenido del resumen lleva más decimales de los que admite la moneda.", ImporteRetenidoDecimales},
    {"CFDI40211", "El campo Importe correspondiente a Retención no es igual al redondeo de la suma de los importes de "
                  "los impuestos retenidos registrados en los conceptos donde el impuesto sea igual al campo impuesto "
                  "de este elemento.",
     "El importe retenido del resumen debe ser la suma de las retenciones de ese impuesto en los conceptos.",
     ImporteRetenidoSuma},
    {"CFDI40212", "Debe existir el campo TotalImpuestosTrasladados.",
     "Los traslados de los conceptos van también en el resumen de impuestos, con su total.", TrasladosConTotal},
    {"CFDI40213", "Deben exitir los campos Base, Impuesto y TipoFactor",
     "Un traslado exento del resumen lleva sólo base, impuesto y tipo de factor.", ExentoDelResumen},
    {"CFDI40214", "El valor del campo Importe correspondiente a Traslado debe tener hasta la cantidad de decimales que "
                  "soporte la moneda.",
     "La base de un traslado del resumen lleva más decimales de los que admite la moneda.", BaseDelResumenDecimales},
    {"CFDI40215", "El campo Importe correspondiente a Traslado no es igual al redondeo de la suma de los importes de "
                  "las bases trasladados registrados en los conceptos donde el impuesto del concepto sea igual al campo "
                  "impuesto de este elemento y la TasaOCuota del concepto sea igual al campo TasaOCuota de este "
                  "elemento.",
     "La base de un traslado del resumen debe ser la suma de las bases de los conceptos con el mismo impuesto, factor "
     "y tasa.",
     BaseDelResumenSuma},
    {"CFDI40216", "El importe del campo Base correspondiente a Traslado no es igual al redondeo de la suma de los "
                  "importes de las bases trasladados registrados en los conceptos.",
     "La base de un traslado exento del resumen debe ser la suma de las bases exentas de los conceptos.",
     BaseExentaDelResumenSuma},
    {"CFDI40217", "El campo Impuesto no contiene un valor del catálogo c_Impuesto.",
     "El impuesto trasladado del resumen debe ser uno que el catálogo c_Impuesto del SAT permite trasladar (su columna Traslado): el ISR (001) sólo se retiene.", ImpuestoTrasladadoDelCatalogo},
    {"CFDI40218", "Debe haber sólo un registro con la misma combinación de impuesto, factor y tasa por cada traslado.",
     "El resumen lleva un solo traslado por impuesto, factor y tasa.", UnTrasladoPorGrupo},
    {"CFDI40219", "El valor seleccionado debe corresponder a un valor del catalogo donde la columna impuesto "
                  "corresponda con el campo impuesto y la columna factor corresponda con el campo TipoFactor.",
     "La tasa o cuota de un traslado del resumen no es del catálogo c_TasaOCuota del SAT.", TasaDelResumen},
    {"CFDI40220", "El valor del campo Importe correspondiente a Traslado debe tener hasta la cantidad de decimales que "
                  "soporte la moneda.",
     "El importe de un traslado del resumen lleva más decimales de los que admite la moneda.",
     ImporteDelResumenDecimales},
    {"CFDI40221", "El campo Importe correspondiente a Traslado no es igual al redondeo de la suma de los importes de "
                  "los impuestos trasladados registrados en los conceptos donde el impuesto del concepto sea igual al "
                  "campo impuesto de este elemento y la TasaOCuota del concepto sea igual al campo TasaOCuota de este "
                  "elemento.",
     "El importe de un traslado del resumen debe ser la suma de los importes de los conceptos con el mismo impuesto, "
     "factor y tasa.",
     ImporteDelResumenSuma},
    {"CFDI40222", "El complemento de Comercio Exterior no debe existir cuando el campo Exportacion contenga un valor "
                  "igual a \"01\" o “03” del catálogo de CFDI c_Exportacion.",
     "Con exportación 01 o 03 el documento no lleva comercio exterior: quítelo, o use la clave 02.",
     ExportacionSinComplemento},
};

}  // namespace reglas_cfdi40

// Both conditions are needed: other documents of the SAT have a Version attribute too, and earlier
// CFDI share the name Comprobante. The name is compared without its prefix, so cfdi:Comprobante
// fits. The version is compared as text: "4.0" is accepted and "4" is not.
bool AplicaCfdi40(const NodoXml& raiz) {
  return reglas::Local(raiz) == QLatin1String("Comprobante") && raiz.Atributo(QStringLiteral("Version")) == QLatin1String("4.0");
}

// A view of the table and not a copy. The table lives as long as the program, so the view stays
// valid wherever it is kept, and its size follows the rows without a count to maintain. The order
// is that of the rows, and a code can appear more than once, as CFDI40147 does.
std::span<const ReglaSat> ReglasCfdi40() { return reglas_cfdi40::kReglas; }
