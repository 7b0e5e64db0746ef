// The SAT's rules of Retenciones 2.0 (its matrix of errors and its standard) that
// the document, the stored catalogs and the clock decide.
#include <QRegularExpression>

#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas_ret20 {
using namespace reglas;

// Attribute names come as plain literals and QLatin1String only wraps them, so a name passed here
// has to be Latin-1 text that outlives the call.
QString A(const NodoXml& n, const char* atributo) { return n.Atributo(QLatin1String(atributo)); }
// Presence, not content: an attribute written with an empty value is told apart from an absent
// one, which reading its text through A does not show.
bool Tiene(const NodoXml& n, const char* atributo) { return n.TieneAtributo(QLatin1String(atributo)); }
// When Numero gives no number the amount becomes a default Decimal, which the rules take as zero.
// An absent MontoTotExent thus adds nothing to a sum, but it also cannot be told from a written 0.
Decimal Valor(const NodoXml& n, const char* atributo) { return Numero(A(n, atributo)).value_or(Decimal()); }
NodoXml Totales(const RevisionReglas& r) { return Hijo(r.Raiz(), "Totales"); }
// The rules on RfcR, NomDenRazSocR, CurpR and DomicilioFiscalR read from this node, so they
// concern only a receiver written as Nacional.
NodoXml Nacional(const RevisionReglas& r) { return Hijo(Hijo(r.Raiz(), "Receptor"), "Nacional"); }
// An exact comparison of text, not of numbers: "28" matches, "028" or "28 " does not.
bool Clave(const RevisionReglas& r, const char* clave) { return A(r.Raiz(), "CveRetenc") == QLatin1String(clave); }

// The issue date as the SAT's pattern writes it (years 2010 to 2099), in the
// local time of the place of issue, so never ahead of the clock it is sealed or
// stamped by, read in that place's zone.
void FechaDeExpedicion(RevisionReglas& r) {
  // Static, so the expression is built on the first call and reused for later documents.
  static const QRegularExpression patron(QStringLiteral(
      "^(20[1-9][0-9])-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])T(([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9])$"));
  const QString fecha = A(r.Raiz(), "FechaExp");
  const QDateTime f = r.Fecha(fecha);
  // Neither test replaces the other. 2025-02-30T10:00:00 fits the pattern, which allows days up to
  // 31 in every month, but is no valid date; 2009-05-01T10:00:00 is a valid date, but its year is
  // outside the pattern.
  if (!patron.match(fecha).hasMatch() || !f.isValid()) {
    r.Falla(QStringLiteral("FechaExp \"%1\"").arg(fecha));
    // Stops here so that an invalid date is not compared with the clock, and the rule reports at
    // most one failure.
    return;
  }
  const QString lugar = A(r.Raiz(), "LugarExpRetenc");
  // The clock is taken for the postal code of the place of issue, and the message shows it in the
  // same format as FechaExp so that a reader can compare the two.
  const QDateTime ahora = AhoraEnLugar(r, lugar);
  if (PosteriorA(f, ahora))
    r.Falla(QStringLiteral("FechaExp %1, posterior a la hora actual en LugarExpRetenc %2: %3")
                .arg(fecha, lugar, ahora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))));
}

void LugarDelCatalogo(RevisionReglas& r) {
  const QString lugar = A(r.Raiz(), "LugarExpRetenc");
  // EnCatalogo also answers true when the catalog has no rows stored. It has then recorded a
  // request to import that catalog, once per catalog, so a code that could not be looked up is not
  // reported as wrong.
  if (!r.EnCatalogo(kCodigoPostal, lugar)) r.Falla(QStringLiteral("LugarExpRetenc ") + lugar);
}

void DescripcionDeOtrasRetenciones(RevisionReglas& r) {
  // Trimmed first, so a description made only of spaces counts as missing. Under other keys the
  // description is not looked at.
  if (Clave(r, "25") && A(r.Raiz(), "DescRetenc").trimmed().isEmpty()) r.Falla(QStringLiteral("CveRetenc 25"));
}

// Whether the document carries a complement: a child of Complemento other than
// the stamp the PAC adds.
bool ConComplemento(const RevisionReglas& r) {
  // Goes through every Complemento node and stops at the first child with another name. With no
  // Complemento, an empty one, or one holding just the stamp, the answer is false.
  for (const NodoXml& c : Hijos(r.Raiz(), "Complemento"))
    for (const NodoXml& n : c.Hijos())
      if (Local(n) != QLatin1String("TimbreFiscalDigital")) return true;
  return false;
}

// c_CveRetenc's "Nombre del complemento" is free text: "Sin complemento", a
// complement's name ("Dividendos", "Intereses"...), or a condition ("En caso de
// operaciones realizadas con extranjeros...", "Sector Financiero- Sólo se
// incorpora este complemento cuando..."). Only a plain name settles that the
// document must carry a complement; "Sin complemento" and a condition, which
// rests on facts outside the document, decide nothing. Which complement it is
// is not read from the text either: only a document with none is refused.
void ComplementoDeLaClave(RevisionReglas& r) {
  const QString clave = A(r.Raiz(), "CveRetenc");
  const auto fila = r.Fila(kCveRetenc, clave);
  // Fila gives nothing both for a key without a row and for a catalog without rows. The second
  // case it has already recorded itself, so this rule adds no failure in either.
  if (!fila) return;
  const QString nombre = fila->value(QStringLiteral("NOMBRECOMPLEMENTO")).trimmed();
  // The two phrases are searched for anywhere in the text and in any case: "En caso de
  // operaciones..." meets the first, "Sector Financiero- Sólo se incorpora este complemento
  // cuando..." the second.
  const bool condicion = nombre.contains(QLatin1String("en caso de"), Qt::CaseInsensitive) ||
                         nombre.contains(QLatin1String("cuando"), Qt::CaseInsensitive);
  // A row with an empty name asks for nothing. "Dividendos" meets none of these tests, so it goes
  // on to the check below.
  if (nombre.isEmpty() || condicion || nombre.compare(QLatin1String("Sin complemento"), Qt::CaseInsensitive) == 0)
    return;
  if (!ConComplemento(r)) r.Falla(QStringLiteral("CveRetenc %1 sin el complemento \"%2\"").arg(clave, nombre));
}

void SinMontosEnEnajenacionDeAcciones(RevisionReglas& r) {
  const NodoXml t = Totales(r);
  // Either amount different from zero is enough to fail, a negative one included. Absent amounts
  // read as zero and pass.
  if (Clave(r, "28") && (!Valor(t, "MontoTotGrav").EsCero() || !Valor(t, "MontoTotExent").EsCero()))
    r.Falla(QStringLiteral("CveRetenc 28, MontoTotGrav %1, MontoTotExent %2")
                .arg(A(t, "MontoTotGrav"), A(t, "MontoTotExent")));
}

// A rule's check receives nothing but the RevisionReglas, so the attribute is bound by small
// lambdas in kReglas, one row for UtilidadBimestral and one for ISRCorrespondiente.
void MayorQueCeroEnClave28(RevisionReglas& r, const char* atributo) {
  const NodoXml t = Totales(r);
  // Here an absent amount fails, since it reads as zero: under key 28 the attribute has to be
  // written and positive. "0.00" fails and "0.01" passes.
  if (Clave(r, "28") && Valor(t, atributo) <= Decimal(0))
    r.Falla(QStringLiteral("CveRetenc 28, %1 \"%2\"").arg(QLatin1String(atributo), A(t, atributo)));
}

void TipoRelacionDelCatalogo(RevisionReglas& r) {
  // Each related document with an unknown key gives its own failure; a document with no relations
  // gives none.
  for (const NodoXml& rel : Hijos(r.Raiz(), "CfdiRetenRelacionados"))
    if (!r.EnCatalogo(kTipoRelacion, A(rel, "TipoRelacion")))
      r.Falla(QStringLiteral("TipoRelacion ") + A(rel, "TipoRelacion"));
}

void RegimenDelCatalogo(RevisionReglas& r) {
  const NodoXml emisor = Hijo(r.Raiz(), "Emisor");
  if (!r.EnCatalogo(kRegimenFiscal, A(emisor, "RegimenFiscalE")))
    r.Falla(QStringLiteral("RegimenFiscalE ") + A(emisor, "RegimenFiscalE"));
}

// The issuer's regime of its kind of person (its RFC's length).
void RegimenDePersona(RevisionReglas& r) {
  const NodoXml emisor = Hijo(r.Raiz(), "Emisor");
  const QString rfc = A(emisor, "RfcE"), regimen = A(emisor, "RegimenFiscalE");
  // An empty regime is left to RegimenDelCatalogo, so that the same gap is not also reported as a
  // mismatch with the kind of person.
  if (emisor.EsNulo() || regimen.isEmpty()) return;
  if (RegimenDeSuPersona(r, regimen, rfc) == false)
    r.Falla(QStringLiteral("RfcE %1, RegimenFiscalE %2").arg(rfc, regimen));
}

// "PUBLICO EN GENERAL", with or without its accent, is the name of the generic RFC.
void PublicoEnGeneral(RevisionReglas& r) {
  const NodoXml n = Nacional(r);
  // Capitals come before the replacement below, so one replacement covers both ú and Ú: " Público
  // en general " ends as "PUBLICO EN GENERAL". Spaces between the words are kept as written, so a
  // doubled one prevents the match.
  QString nombre = A(n, "NomDenRazSocR").trimmed().toUpper();
  nombre.replace(u'Ú', u'U');
  // Works in one direction: the name demands the generic RFC, but the generic RFC under another
  // name is not reported here. The message quotes the name as the document writes it, not the
  // normalized copy.
  if (nombre == QLatin1String("PUBLICO EN GENERAL") && A(n, "RfcR") != QLatin1String("XAXX010101000"))
    r.Falla(QStringLiteral("RfcR %1, NomDenRazSocR %2").arg(A(n, "RfcR"), A(n, "NomDenRazSocR")));
}

void SinCurpDePersonaMoral(RevisionReglas& r) {
  const NodoXml n = Nacional(r);
  // Tests that CurpR is present, so even an empty CurpR fails for a legal person.
  if (EsMoral(A(n, "RfcR")) && Tiene(n, "CurpR"))
    r.Falla(QStringLiteral("RfcR %1, CurpR %2").arg(A(n, "RfcR"), A(n, "CurpR")));
}

void DomicilioDelRfcGenerico(RevisionReglas& r) {
  const NodoXml n = Nacional(r);
  // Postal codes are compared as text, so a leading zero counts. For any other RFC the two codes
  // may differ.
  if (A(n, "RfcR") == QLatin1String("XAXX010101000") && A(n, "DomicilioFiscalR") != A(r.Raiz(), "LugarExpRetenc"))
    r.Falla(QStringLiteral("DomicilioFiscalR %1, LugarExpRetenc %2")
                .arg(A(n, "DomicilioFiscalR"), A(r.Raiz(), "LugarExpRetenc")));
}

void PeriodoEnOrden(RevisionReglas& r) {
  const NodoXml p = Hijo(r.Raiz(), "Periodo");
  // Equal months pass; 3 to 2 fails. toInt gives 0 for text that is not a number, so an unreadable
  // MesFin fails against any positive MesIni.
  if (!p.EsNulo() && A(p, "MesIni").toInt() > A(p, "MesFin").toInt())
    r.Falla(QStringLiteral("MesIni %1, MesFin %2").arg(A(p, "MesIni"), A(p, "MesFin")));
}

// The year the information is of: the current one or one of the five before it.
void EjercicioReciente(RevisionReglas& r) {
  const NodoXml p = Hijo(r.Raiz(), "Periodo");
  if (p.EsNulo()) return;
  bool ok = false;
  const int ejercicio = A(p, "Ejercicio").toInt(&ok);
  const int anio = r.Ahora().date().year();
  // Both ends are included: with a clock in 2025, the years 2020 to 2025 pass, while 2019 and 2026
  // fail. Text that is not a whole number fails too.
  if (!ok || ejercicio > anio || ejercicio < anio - 5)
    r.Falla(QStringLiteral("Ejercicio %1, año en curso %2").arg(A(p, "Ejercicio")).arg(anio));
}

void OperacionEsGravadoMasExento(RevisionReglas& r) {
  const NodoXml t = Totales(r);
  if (t.EsNulo()) return;
  const Decimal suma = Valor(t, "MontoTotGrav") + Valor(t, "MontoTotExent");
  // No tolerance is given: 1000.00 taxed and 250.50 exempt need exactly 1250.50, and 1250.51
  // fails.
  if (Valor(t, "MontoTotOperacion") != suma)
    r.Falla(QStringLiteral("MontoTotOperacion %1, la suma es %2").arg(A(t, "MontoTotOperacion"), suma.TextoMinimo()));
}

void RetenidoConImpuestos(RevisionReglas& r) {
  const NodoXml t = Totales(r);
  // Only asks that some ImpRetenidos exists; whether the amounts add up is for RetenidoEsLaSuma.
  if (Valor(t, "MontoTotRet") > Decimal(0) && Hijos(t, "ImpRetenidos").isEmpty())
    r.Falla(QStringLiteral("MontoTotRet ") + A(t, "MontoTotRet"));
}

void RetenidoEsLaSuma(RevisionReglas& r) {
  const NodoXml t = Totales(r);
  // The sum is compared only for a positive total.
  if (Valor(t, "MontoTotRet") <= Decimal(0)) return;
  Decimal suma;
  for (const NodoXml& i : Hijos(t, "ImpRetenidos")) suma += Valor(i, "MontoRet");
  // With parts of 60.00 and 40.00 the total must be 100.00. A positive total without any
  // ImpRetenidos leaves the sum at zero and fails here as well as in RetenidoConImpuestos.
  if (Valor(t, "MontoTotRet") != suma)
    r.Falla(QStringLiteral("MontoTotRet %1, la suma es %2").arg(A(t, "MontoTotRet"), suma.TextoMinimo()));
}

// Each kind of payment is one c_TipoPagoRet gives for the withheld tax ("Tipo impuesto").
void TipoPagoDelImpuesto(RevisionReglas& r) {
  for (const NodoXml& i : Hijos(Totales(r), "ImpRetenidos")) {
    const QString tipo = A(i, "TipoPagoRet"), impuesto = A(i, "ImpuestoRet");
    // The review keeps the rows it has read, so several withheld taxes with the same key do not
    // query the catalog again.
    const auto fila = r.Fila(kTipoPagoRet, tipo);
    if (!fila) continue;  // a key outside the catalog is another rule's
    const QString suyo = fila->value(QStringLiteral("TIPOIMPUESTO")).trimmed();
    // Compared as text: a row whose tax is "001" accepts ImpuestoRet "001" and refuses "002" or an
    // empty one. Each mismatched item gets its own failure.
    if (suyo != impuesto)
      r.Falla(QStringLiteral("TipoPagoRet %1 (impuesto %2), ImpuestoRet \"%3\"").arg(tipo, suyo, impuesto));
  }
}

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {"Reten20103", "El campo FechaExp no cumple con el patrón requerido.",
     "La fecha de expedición es la hora local del lugar de expedición y no puede ser posterior a la hora actual: "
     "revise el reloj del equipo y vuelva a generar el documento.",
     FechaDeExpedicion},
    {"Reten20104", "El campo LugarExpRetenc no contiene un valor del catálogo c_CodigoPostal.",
     "El código postal del lugar de expedición no es del catálogo c_CodigoPostal del SAT: corrija el código postal "
     "de la sucursal que emite.",
     LugarDelCatalogo},
    {"Reten20106", "El campo DescRetenc debe existir.",
     "Con la clave de retención 25 (otro tipo de retenciones) escriba su descripción.", DescripcionDeOtrasRetenciones},
    {"Reten20107", "El campo CveRetenc no contiene el complemento asociado a la clave.",
     "La clave de retención pide su complemento (c_CveRetenc, \"Nombre del complemento\"): agréguelo al documento o "
     "elija la clave que corresponde.",
     ComplementoDeLaClave},
    {"Reten20108", "Los campos MontoTotGrav y MontoTotExent contienen un valor diferente de cero.",
     "Con la clave de retención 28 los montos gravado y exento de los totales deben ser cero.",
     SinMontosEnEnajenacionDeAcciones},
    {"Reten20109", "El campo TipoRelacion no contiene un valor del catálogo c_TipoRelacion.",
     "El tipo de relación del documento relacionado no está en el catálogo c_TipoRelacion.", TipoRelacionDelCatalogo},
    {"Reten20111", "El campo RegimenFiscalE, no contiene un valor del catálogo c_RegimenFiscalE.",
     "El régimen fiscal del emisor no está en el catálogo c_RegimenFiscal: elija otro.", RegimenDelCatalogo},
    {"Reten20112", "La clave del campo RegimenFiscalE debe corresponder con el tipo de persona (física o moral).",
     "El régimen fiscal del emisor no es de su tipo de persona (RFC de 12 posiciones persona moral, de 13 persona "
     "física): elija en la empresa un régimen que le corresponda.",
     RegimenDePersona},
    {"Reten20116",
     "El valor del campo NomDenRazSocR debe pertenecer al nombre asociadoa al  RFC registrado en el campo RfcR del "
     "Receptor. El valor del campo NomDenRazSocR debe ser “PÚBLICO EN GENERAL” siempre que el campo RfcR del Receptor "
     "contenga el valor XAXX010101000.",
     "El receptor \"PUBLICO EN GENERAL\" lleva el RFC genérico XAXX010101000.", PublicoEnGeneral},
    {"Reten20117", "El campo RfcR no corresponde a persona física.",
     "Un receptor persona moral (RFC de 12 posiciones) no lleva CURP: quítela.", SinCurpDePersonaMoral},
    {"Reten20120",
     "El valor del campo DomicilioFiscalR debe pertenecer al RFC registrado en el campo RfcR. El valor del campo "
     "DomicilioFiscalR debe ser igual al valor del atributo LugarExpRetenc, si el valor del atributo RfcR es "
     "XAXX010101000.",
     "Con el RFC genérico XAXX010101000 el domicilio fiscal del receptor es el lugar de expedición: corríjalo.",
     DomicilioDelRfcGenerico},
    {"Reten20122", "El valor del campo MesIni no es menor o igual que el valor registrado en el campo MesFin.",
     "El mes inicial del periodo no puede ser posterior al mes final.", PeriodoEnOrden},
    {"Reten20126",
     "El valor registrado en el campo Ejercicio, no es igual al año en curso o no contiene un valor de hasta 5 "
     "ejercicios anteriores.",
     "El ejercicio es el año en curso o uno de los cinco anteriores: corríjalo.", EjercicioReciente},
    {"Reten20127",
     "El valor del campo MontoTotOperacion no es igual a la suma de los atributos MontoTotGrav y MontoTotExent.",
     "El monto total de la operación es la suma del monto gravado y el exento: corríjalo.",
     OperacionEsGravadoMasExento},
    {"Reten20130", "No existen los Impuestos Retenidos.",
     "Con un monto total retenido mayor que cero escriba los impuestos retenidos.", RetenidoConImpuestos},
    {"Reten20131", "El valor del campo MontoTotRet no es igual a la suma de los campos MontoRet.",
     "El monto total retenido es la suma de los montos de los impuestos retenidos: corríjalo.", RetenidoEsLaSuma},
    {"Reten20132", "El valor del campo UtilidadBimestral no es mayor que cero.",
     "Con la clave de retención 28 la utilidad bimestral debe ser mayor que cero.",
     [](RevisionReglas& r) { MayorQueCeroEnClave28(r, "UtilidadBimestral"); }},
    {"Reten20133", "El valor del campo ISRCorrespondiente no es mayor que cero.",
     "Con la clave de retención 28 el ISR correspondiente debe ser mayor que cero.",
     [](RevisionReglas& r) { MayorQueCeroEnClave28(r, "ISRCorrespondiente"); }},
    {"Reten20135",
     "El valor del campo TipoPagoRet no corresponde con el tipo de impuesto asociado con el valor registrado en el "
     "campo ImpuestoRet.",
     "El tipo de pago de un impuesto retenido no es de ese impuesto en el catálogo c_TipoPagoRet: elija en la partida "
     "un tipo de pago del impuesto retenido.",
     TipoPagoDelImpuesto},
};

}  // namespace reglas_ret20

// RevisaReglasSat runs this set only when this is true, so the checks above can take the root to
// be a Retenciones of version 2.0. The version is compared as text, and "2" would not match.
bool AplicaRetenciones20(const NodoXml& raiz) {
  return reglas::Local(raiz) == QLatin1String("Retenciones") &&
         raiz.Atributo(QStringLiteral("Version")) == QLatin1String("2.0");
}

// A view of the constant array, not a copy, valid for the whole run; ConjuntosReglasSat keeps it
// in a static table. Rows run in array order, which is also the order of the failures. Before each
// check the review is told its row, and Falla takes the code and texts from there, which is why
// the checks pass only the detail.
std::span<const ReglaSat> ReglasRetenciones20() { return reglas_ret20::kReglas; }
