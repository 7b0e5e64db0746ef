// The SAT's rules of Pagos 2.0 (its matrix of errors and its standard) that the
// document and the stored catalogs decide: the receipt's own CFDI header and
// concept, the totals, each payment, its related documents and their taxes.
#include <QMap>
#include <QStringList>

#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas_pagos20 {
using namespace reglas;

QString A(const NodoXml& n, const char* atributo) { return n.Atributo(QLatin1String(atributo)); }
bool Tiene(const NodoXml& n, const char* atributo) { return n.TieneAtributo(QLatin1String(atributo)); }
// A number as written, `siFalta` when the attribute is absent or no number.
Decimal Valor(const NodoXml& n, const char* atributo, int siFalta = 0) {
  return Numero(A(n, atributo)).value_or(Decimal(siFalta));
}
bool Es(const QString& valor, std::initializer_list<const char*> claves) {
  for (const char* c : claves)
    if (valor == QLatin1String(c)) return true;
  return false;
}

NodoXml Pagos(const RevisionReglas& r) { return Complemento(r.Raiz(), "Pagos"); }

QString DondePago(int n, const NodoXml& pago) {
  return QStringLiteral("pago %1 (%2 %3)").arg(n).arg(A(pago, "MonedaP"), A(pago, "Monto"));
}
QString DondeDocto(int n, int m, const NodoXml& docto) {
  return QStringLiteral("pago %1, documento %2 (%3)").arg(n).arg(m).arg(A(docto, "IdDocumento"));
}

// Each payment, numbered from 1.
template <typename F>
void CadaPago(const RevisionReglas& r, F f) {
  int n = 0;
  for (const NodoXml& pago : Hijos(Pagos(r), "Pago")) f(pago, ++n);
}
// Each related document of each payment.
template <typename F>
void CadaDocto(const RevisionReglas& r, F f) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    int m = 0;
    for (const NodoXml& docto : Hijos(pago, "DoctoRelacionado")) f(pago, n, docto, ++m);
  });
}
// Each tax of each related document: its transfers, or its retentions.
template <typename F>
void CadaImpuestoDR(const RevisionReglas& r, bool traslado, F f) {
  CadaDocto(r, [&](const NodoXml& pago, int n, const NodoXml& docto, int m) {
    for (const NodoXml& t : Hijos(Hijo(Hijo(docto, "ImpuestosDR"), traslado ? "TrasladosDR" : "RetencionesDR"),
                                  traslado ? "TrasladoDR" : "RetencionDR"))
      f(pago, n, docto, m, t);
  });
}
QString DondeImpuestoDR(int n, int m, const NodoXml& docto, const NodoXml& t) {
  return DondeDocto(n, m, docto) + QStringLiteral(", %1 %2 %3").arg(Local(t), A(t, "ImpuestoDR"), A(t, "TasaOCuotaDR"));
}

// The decimals a currency allows (c_Moneda); nullopt for a currency not in it.
std::optional<int> DecimalesMoneda(RevisionReglas& r, const QString& moneda) {
  const auto fila = r.Fila(kMoneda, moneda);
  if (!fila) return std::nullopt;
  return fila->value(QStringLiteral("DECIMALES")).toInt();
}



// ---- The receipt's CFDI header and its one concept.

void ValorDelComprobante(RevisionReglas& r, const char* atributo, const char* valor) {
  if (A(r.Raiz(), atributo) != QLatin1String(valor))
    r.Falla(QStringLiteral("%1 \"%2\"").arg(QLatin1String(atributo), A(r.Raiz(), atributo)));
}
void SinAtributoDelComprobante(RevisionReglas& r, const char* atributo) {
  if (Tiene(r.Raiz(), atributo))
    r.Falla(QStringLiteral("%1 \"%2\"").arg(QLatin1String(atributo), A(r.Raiz(), atributo)));
}
void ValorDelConcepto(RevisionReglas& r, const char* atributo, const char* valor) {
  for (const NodoXml& c : Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"))
    if (A(c, atributo) != QLatin1String(valor))
      r.Falla(QStringLiteral("Concepto, %1 \"%2\"").arg(QLatin1String(atributo), A(c, atributo)));
}
void SinAtributoDelConcepto(RevisionReglas& r, const char* atributo) {
  for (const NodoXml& c : Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"))
    if (Tiene(c, atributo)) r.Falla(QStringLiteral("Concepto, %1 \"%2\"").arg(QLatin1String(atributo), A(c, atributo)));
}

void UnSoloConcepto(RevisionReglas& r) {
  const qsizetype n = Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto").size();
  if (n != 1) r.Falla(QStringLiteral("%1 conceptos").arg(n));
}
// The concept's children other than ACuentaTerceros; its taxes have a rule of their own.
void ConceptoSinHijos(RevisionReglas& r) {
  for (const NodoXml& c : Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"))
    for (NodoXml h = c.PrimerHijo(); h; h = h.Siguiente()) {
      if (h.Nombre().startsWith(u'#')) continue;
      const QString nombre = Local(h);
      if (nombre != QLatin1String("ACuentaTerceros") && nombre != QLatin1String("Impuestos")) r.Falla(nombre);
    }
}
void ConceptoSinImpuestos(RevisionReglas& r) {
  for (const NodoXml& c : Hijos(Hijo(r.Raiz(), "Conceptos"), "Concepto"))
    if (Hijo(c, "Impuestos")) r.Falla(QStringLiteral("Concepto, Impuestos"));
}

// ---- Totales: each one the sum of its payments' taxes times TipoCambioP.

// The attributes of Totales and the payments' taxes each adds up: the retained
// tax, or the transferred tax, factor and rate, and whether it adds the bases
// (BaseP) or the amounts (ImporteP).
struct TotalDePagos {
  const char* atributo;
  bool traslado;
  const char* impuesto;
  const char* factor;
  const char* tasa;
  bool base;
};
const TotalDePagos kTotales[] = {
    {"TotalRetencionesIVA", false, "002", nullptr, nullptr, false},
    {"TotalRetencionesISR", false, "001", nullptr, nullptr, false},
    {"TotalRetencionesIEPS", false, "003", nullptr, nullptr, false},
    {"TotalTrasladosBaseIVA16", true, "002", "Tasa", "0.160000", true},
    {"TotalTrasladosImpuestoIVA16", true, "002", "Tasa", "0.160000", false},
    {"TotalTrasladosBaseIVA8", true, "002", "Tasa", "0.080000", true},
    {"TotalTrasladosImpuestoIVA8", true, "002", "Tasa", "0.080000", false},
    {"TotalTrasladosBaseIVA0", true, "002", "Tasa", "0.000000", true},
    {"TotalTrasladosImpuestoIVA0", true, "002", "Tasa", "0.000000", false},
    {"TotalTrasladosBaseIVAExento", true, "002", "Exento", nullptr, true},
};

bool Suma(const TotalDePagos& total, const NodoXml& impuestoP) {
  if (A(impuestoP, "ImpuestoP") != QLatin1String(total.impuesto)) return false;
  if (!total.traslado) return true;
  return A(impuestoP, "TipoFactorP") == QLatin1String(total.factor) &&
         (!total.tasa || Valor(impuestoP, "TasaOCuotaP", -1) == Decimal::De(QLatin1String(total.tasa)));
}
QList<NodoXml> ImpuestosP(const NodoXml& pago, bool traslado) {
  return Hijos(Hijo(Hijo(pago, "ImpuestosP"), traslado ? "TrasladosP" : "RetencionesP"),
               traslado ? "TrasladoP" : "RetencionP");
}

// Totales' attribute `i`, when written, against the payments' taxes of its group
// times each payment's TipoCambioP, rounded to cents.
template <int i>
void TotalDeImpuestos(RevisionReglas& r) {
  const TotalDePagos& total = kTotales[i];
  const NodoXml totales = Hijo(Pagos(r), "Totales");
  if (!Tiene(totales, total.atributo)) return;
  Decimal suma;
  CadaPago(r, [&](const NodoXml& pago, int) {
    for (const NodoXml& t : ImpuestosP(pago, total.traslado))
      if (Suma(total, t)) suma += Valor(t, total.base ? "BaseP" : "ImporteP") * Valor(pago, "TipoCambioP", 1);
  });
  const Decimal esperado = suma.Redondea(2);
  if (Valor(totales, total.atributo, -1) != esperado)
    r.Falla(QStringLiteral("%1 %2, la suma es %3")
                .arg(QLatin1String(total.atributo), A(totales, total.atributo), esperado.Texto(2)));
}

void MontoTotalPagos(RevisionReglas& r) {
  const NodoXml totales = Hijo(Pagos(r), "Totales");
  if (totales.EsNulo()) return;
  Decimal suma;
  CadaPago(r, [&](const NodoXml& pago, int) { suma += Valor(pago, "Monto") * Valor(pago, "TipoCambioP", 1); });
  const Decimal esperado = suma.Redondea(2);
  if (Valor(totales, "MontoTotalPagos", -1) != esperado)
    r.Falla(QStringLiteral("MontoTotalPagos %1, la suma es %2").arg(A(totales, "MontoTotalPagos"), esperado.Texto(2)));
}

// ---- Each payment.

void FormaDePagoDefinida(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (A(pago, "FormaDePagoP") == QLatin1String("99"))
      r.Falla(DondePago(n, pago) + QStringLiteral(", FormaDePagoP 99"));
  });
}
void MonedaDelPago(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (A(pago, "MonedaP") == QLatin1String("XXX")) r.Falla(DondePago(n, pago));
  });
}
void TipoCambioDeOtraMoneda(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (A(pago, "MonedaP") != QLatin1String("MXN") && !Tiene(pago, "TipoCambioP")) r.Falla(DondePago(n, pago));
  });
}
void TipoCambioDePesos(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (A(pago, "MonedaP") == QLatin1String("MXN") && Valor(pago, "TipoCambioP", -1) != Decimal(1))
      r.Falla(DondePago(n, pago) + QStringLiteral(", TipoCambioP \"%1\"").arg(A(pago, "TipoCambioP")));
  });
}
// A foreign currency at the peso's own rate, 1, lies outside every variation
// range of its day's rate: without a confirmation key no PAC stamps it.
void TipoCambioDeUnoEnOtraMoneda(RevisionReglas& r) {
  if (Tiene(r.Raiz(), "Confirmacion")) return;
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (!Es(A(pago, "MonedaP"), {"MXN", "XXX"}) && Tiene(pago, "TipoCambioP") &&
        Valor(pago, "TipoCambioP") == Decimal(1))
      r.Falla(DondePago(n, pago) + QStringLiteral(", TipoCambioP %1").arg(A(pago, "TipoCambioP")));
  });
}

// Whether every related document of the payment is in the payment's currency.
bool TodoEnSuMoneda(const NodoXml& pago) {
  for (const NodoXml& d : Hijos(pago, "DoctoRelacionado"))
    if (A(d, "MonedaDR") != A(pago, "MonedaP")) return false;
  return true;
}

void PagadoDentroDelMonto(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (!TodoEnSuMoneda(pago)) return;
    Decimal pagado;
    for (const NodoXml& d : Hijos(pago, "DoctoRelacionado")) pagado += Valor(d, "ImpPagado");
    if (pagado > Valor(pago, "Monto"))
      r.Falla(DondePago(n, pago) + QStringLiteral(", pagado %1").arg(pagado.TextoMinimo()));
  });
}

// The bounds of the amount in the payment's currency that a related document's
// ImpPagado in another currency stands for, at EquivalenciaDR: each value less
// or more half a unit of its last written decimal (ten decimals for an
// EquivalenciaDR 1 among documents of several currencies), the lower bound
// truncated and the upper one rounded up to the payment currency's decimals.
struct Limites {
  Decimal inferior, superior;
};
// Nullopt for an equivalence too small to bound (zero, which the schema refuses).
std::optional<Limites> LimitesDePagado(const NodoXml& docto, bool mezcla, int decimalesPago) {
  const QString pagado = A(docto, "ImpPagado"), equivalencia = A(docto, "EquivalenciaDR");
  const Decimal p = Valor(docto, "ImpPagado"), e = Valor(docto, "EquivalenciaDR", 1);
  const int dp = DecimalesEscritos(pagado);
  const int de = mezcla && e == Decimal(1) ? 10 : std::min(DecimalesEscritos(equivalencia), 10);
  const Decimal epsilon = Unidad(10);
  if (e <= MediaUnidad(de)) return std::nullopt;
  const Decimal inferior = (p - MediaUnidad(dp)) / (e + MediaUnidad(de) - epsilon);
  const Decimal superior = (p + MediaUnidad(dp) - epsilon) / (e - MediaUnidad(de));
  return Limites{inferior.Redondea(decimalesPago, Redondeo::Trunca), Arriba(superior, decimalesPago)};
}

// With related documents in other currencies, a Monto below the sum of their
// converted amounts must be within the sums of the bounds of each.
void MontoEntreLimites(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (TodoEnSuMoneda(pago)) return;
    const auto decimales = DecimalesMoneda(r, A(pago, "MonedaP"));
    if (!decimales) return;
    const QList<NodoXml> doctos = Hijos(pago, "DoctoRelacionado");
    bool enSuMoneda = false;
    for (const NodoXml& d : doctos) enSuMoneda = enSuMoneda || A(d, "MonedaDR") == A(pago, "MonedaP");
    Decimal convertido, inferior, superior;
    for (const NodoXml& d : doctos) {
      const auto l = LimitesDePagado(d, enSuMoneda && doctos.size() > 1, *decimales);
      if (!l) return;
      convertido += Valor(d, "ImpPagado") / Valor(d, "EquivalenciaDR", 1);
      inferior += l->inferior;
      superior += l->superior;
    }
    const Decimal monto = Valor(pago, "Monto");
    if (convertido.Redondea(*decimales, Redondeo::Trunca) <= monto) return;
    if (monto < inferior || monto > superior)
      r.Falla(DondePago(n, pago) + QStringLiteral(", Monto fuera de [%1, %2]").arg(inferior.Texto(), superior.Texto()));
  });
}

void MontoMayorQueCero(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (Valor(pago, "Monto") <= Decimal(0)) r.Falla(DondePago(n, pago));
  });
}

void DecimalesDelMonto(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    const auto d = DecimalesMoneda(r, A(pago, "MonedaP"));
    if (d && DecimalesEscritos(A(pago, "Monto")) > *d)
      r.Falla(DondePago(n, pago) + QStringLiteral(", %1 decimales como máximo").arg(*d));
  });
}

// An attribute of the payment the matrix allows only with some forms of payment.
void SoloConFormas(RevisionReglas& r, const char* atributo, std::initializer_list<const char*> formas) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (Tiene(pago, atributo) && !Es(A(pago, "FormaDePagoP"), formas))
      r.Falla(DondePago(n, pago) +
              QStringLiteral(", FormaDePagoP %1 con %2").arg(A(pago, "FormaDePagoP"), QLatin1String(atributo)));
  });
}
void RfcOrdenanteSoloBancario(RevisionReglas& r) {
  SoloConFormas(r, "RfcEmisorCtaOrd", {"02", "03", "04", "05", "06", "28", "29"});
}
void CuentaOrdenanteSoloBancaria(RevisionReglas& r) {
  SoloConFormas(r, "CtaOrdenante", {"02", "03", "04", "05", "06", "28", "29"});
}
// A written account matches, whole, the pattern c_FormaPago publishes for the payment's form; a form whose
// column sets no pattern ("No", "Opcional") is another rule's (CRP20224, CRP20228, CRP20212).
void CuentaConSuPatron(RevisionReglas& r, const char* atributo, const CatalogoRegla& catalogo) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (!Tiene(pago, atributo)) return;
    const auto fila = r.Fila(catalogo, A(pago, "FormaDePagoP"));
    if (!fila) return;
    const QString patron = fila->value(QString::fromLatin1(catalogo.leidas[0]));
    if (CumplePatronCuenta(patron, A(pago, atributo)) == false)
      r.Falla(DondePago(n, pago) + QStringLiteral(", FormaDePagoP %1, %2 %3 (patrón %4)")
                                       .arg(A(pago, "FormaDePagoP"), QLatin1String(atributo), A(pago, atributo), patron));
  });
}
void CuentaOrdenanteConSuPatron(RevisionReglas& r) { CuentaConSuPatron(r, "CtaOrdenante", kPatronOrdenante); }
void CuentaBeneficiariaConSuPatron(RevisionReglas& r) { CuentaConSuPatron(r, "CtaBeneficiario", kPatronBeneficiaria); }
void RfcBeneficiarioSoloBancario(RevisionReglas& r) {
  SoloConFormas(r, "RfcEmisorCtaBen", {"02", "03", "04", "05", "28", "29"});
}
void CuentaBeneficiariaSoloBancaria(RevisionReglas& r) {
  SoloConFormas(r, "CtaBeneficiario", {"02", "03", "04", "05", "28", "29"});
}
void CadenaSoloConTransferencia(RevisionReglas& r) { SoloConFormas(r, "TipoCadPago", {"03"}); }

void BancoExtranjeroOrdenante(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (A(pago, "RfcEmisorCtaOrd") == QLatin1String("XEXX010101000") && !Tiene(pago, "NomBancoOrdExt"))
      r.Falla(DondePago(n, pago));
  });
}

// CertPago, CadPago and SelloPago come with TipoCadPago, and only with it.
template <bool conCadena>
void CampoDeCadena(RevisionReglas& r, const char* atributo) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    if (Tiene(pago, "TipoCadPago") == conCadena && Tiene(pago, atributo) != conCadena)
      r.Falla(DondePago(n, pago) + QStringLiteral(", %1").arg(QLatin1String(atributo)));
  });
}

// ---- Each related document.

void MonedaDelDocto(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (A(d, "MonedaDR") == QLatin1String("XXX")) r.Falla(DondeDocto(n, m, d));
  });
}
void EquivalenciaDeOtraMoneda(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml& pago, int n, const NodoXml& d, int m) {
    if (A(d, "MonedaDR") != A(pago, "MonedaP") && !Tiene(d, "EquivalenciaDR"))
      r.Falla(DondeDocto(n, m, d) +
              QStringLiteral(", MonedaDR %1, MonedaP %2").arg(A(d, "MonedaDR"), A(pago, "MonedaP")));
  });
}
void EquivalenciaDeLaMismaMoneda(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml& pago, int n, const NodoXml& d, int m) {
    // In the payment's currency the equivalence is written, and is 1: an absent one is no "1".
    if (A(d, "MonedaDR") == A(pago, "MonedaP") &&
        (!Tiene(d, "EquivalenciaDR") || Valor(d, "EquivalenciaDR") != Decimal(1)))
      r.Falla(DondeDocto(n, m, d) + (Tiene(d, "EquivalenciaDR")
                                         ? QStringLiteral(", EquivalenciaDR \"%1\"").arg(A(d, "EquivalenciaDR"))
                                         : QStringLiteral(", sin EquivalenciaDR")));
  });
}
void MayorQueCero(RevisionReglas& r, const char* atributo) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (Valor(d, atributo) <= Decimal(0))
      r.Falla(DondeDocto(n, m, d) + QStringLiteral(", %1 %2").arg(QLatin1String(atributo), A(d, atributo)));
  });
}
void DecimalesDelDocto(RevisionReglas& r, const char* atributo) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    const auto decimales = DecimalesMoneda(r, A(d, "MonedaDR"));
    if (decimales && DecimalesEscritos(A(d, atributo)) > *decimales)
      r.Falla(DondeDocto(n, m, d) + QStringLiteral(", %1 %2: %3 decimales como máximo")
                                        .arg(QLatin1String(atributo), A(d, atributo))
                                        .arg(*decimales));
  });
}
void SaldoInsoluto(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    const Decimal esperado = Valor(d, "ImpSaldoAnt") - Valor(d, "ImpPagado");
    const Decimal insoluto = Valor(d, "ImpSaldoInsoluto", -1);
    if (insoluto != esperado || insoluto < Decimal(0))
      r.Falla(DondeDocto(n, m, d) + QStringLiteral(", ImpSaldoInsoluto %1, ImpSaldoAnt - ImpPagado = %2")
                                        .arg(A(d, "ImpSaldoInsoluto"), esperado.TextoMinimo()));
  });
}
void ObjetoImpDelCatalogo(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (!r.EnCatalogo(kObjetoImp, A(d, "ObjetoImpDR")))
      r.Falla(DondeDocto(n, m, d) + QStringLiteral(", ObjetoImpDR %1").arg(A(d, "ObjetoImpDR")));
  });
}
void ObjetoConImpuestos(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (A(d, "ObjetoImpDR") == QLatin1String("02") && !Hijo(d, "ImpuestosDR")) r.Falla(DondeDocto(n, m, d));
  });
}
void ObjetoSinImpuestos(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (Es(A(d, "ObjetoImpDR"), {"01", "03", "04", "05"}) && Hijo(d, "ImpuestosDR"))
      r.Falla(DondeDocto(n, m, d) + QStringLiteral(", ObjetoImpDR %1").arg(A(d, "ObjetoImpDR")));
  });
}
// The taxes of a related document, transfers and retentions.
QList<NodoXml> ImpuestosDR(const NodoXml& d) {
  const NodoXml i = Hijo(d, "ImpuestosDR");
  return Hijos(Hijo(i, "TrasladosDR"), "TrasladoDR") + Hijos(Hijo(i, "RetencionesDR"), "RetencionDR");
}
void ObjetoSinIvaNiIeps(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (!Es(A(d, "ObjetoImpDR"), {"06", "08"})) return;
    for (const NodoXml& t : ImpuestosDR(d))
      if (Es(A(t, "ImpuestoDR"), {"002", "003"}))
        r.Falla(DondeDocto(n, m, d) +
                QStringLiteral(", ObjetoImpDR %1 con %2 %3").arg(A(d, "ObjetoImpDR"), Local(t), A(t, "ImpuestoDR")));
  });
}
void ObjetoSinIvaConIeps(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (A(d, "ObjetoImpDR") != QLatin1String("07")) return;
    bool ieps = false;
    for (const NodoXml& t : ImpuestosDR(d)) {
      if (A(t, "ImpuestoDR") == QLatin1String("002"))
        r.Falla(DondeDocto(n, m, d) + QStringLiteral(", ObjetoImpDR 07 con %1 002").arg(Local(t)));
      ieps = ieps || (Local(t) == QLatin1String("TrasladoDR") && A(t, "ImpuestoDR") == QLatin1String("003"));
    }
    if (!ieps) r.Falla(DondeDocto(n, m, d) + QStringLiteral(", ObjetoImpDR 07 sin TrasladoDR 003"));
  });
}
void ImpuestosDRConContenido(RevisionReglas& r) {
  CadaDocto(r, [&](const NodoXml&, int n, const NodoXml& d, int m) {
    if (Hijo(d, "ImpuestosDR") && ImpuestosDR(d).isEmpty()) r.Falla(DondeDocto(n, m, d));
  });
}

// Rules of the related documents' transfers (true) or retentions (false).
template <bool traslado>
void BaseDRMayorQueCero(RevisionReglas& r) {
  CadaImpuestoDR(r, traslado, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (Valor(t, "BaseDR") <= Decimal(0))
      r.Falla(DondeImpuestoDR(n, m, d, t) + QStringLiteral(", BaseDR ") + A(t, "BaseDR"));
  });
}
template <bool traslado>
void ImpuestoDRDelCatalogo(RevisionReglas& r) {
  CadaImpuestoDR(r, traslado, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (ImpuestoAdmite(r, A(t, "ImpuestoDR"), traslado) == false) r.Falla(DondeImpuestoDR(n, m, d, t));
  });
}
template <bool traslado>
void TipoFactorDRDelCatalogo(RevisionReglas& r) {
  CadaImpuestoDR(r, traslado, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (!r.EnCatalogo(kTipoFactor, A(t, "TipoFactorDR")))
      r.Falla(DondeImpuestoDR(n, m, d, t) + QStringLiteral(", TipoFactorDR ") + A(t, "TipoFactorDR"));
  });
}
void RetencionDRNoExenta(RevisionReglas& r) {
  CadaImpuestoDR(r, false, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (A(t, "TipoFactorDR") == QLatin1String("Exento")) r.Falla(DondeImpuestoDR(n, m, d, t));
  });
}
template <bool traslado>
void TasaDRDelCatalogo(RevisionReglas& r) {
  CadaImpuestoDR(r, traslado, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (Tiene(t, "TasaOCuotaDR") &&
        TasaEnCatalogo(r, A(t, "ImpuestoDR"), A(t, "TipoFactorDR"), A(t, "TasaOCuotaDR"), traslado) == false)
      r.Falla(DondeImpuestoDR(n, m, d, t) + QStringLiteral(", TipoFactorDR ") + A(t, "TipoFactorDR"));
  });
}
// ImporteDR within BaseDR x TasaOCuotaDR, each value less or more half a unit of
// its last written decimal: the lower bound rounded down, the upper one up, at
// ImporteDR's decimals.
template <bool traslado>
void ImporteDRDentroDeLimites(RevisionReglas& r) {
  CadaImpuestoDR(r, traslado, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (!Tiene(t, "ImporteDR")) return;
    const Decimal b = Valor(t, "BaseDR"), tasa = Valor(t, "TasaOCuotaDR");
    const Decimal mb = MediaUnidad(DecimalesEscritos(A(t, "BaseDR")));
    const int di = DecimalesEscritos(A(t, "ImporteDR"));
    const Decimal inferior = Abajo((b - mb) * tasa, di), superior = Arriba((b + mb) * tasa, di);
    const Decimal importe = Valor(t, "ImporteDR");
    if (importe < inferior || importe > superior)
      r.Falla(DondeImpuestoDR(n, m, d, t) + QStringLiteral(", ImporteDR %1 fuera de [%2, %3]")
                                                .arg(A(t, "ImporteDR"), inferior.Texto(), superior.Texto()));
  });
}
void TrasladoDRExento(RevisionReglas& r) {
  CadaImpuestoDR(r, true, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (A(t, "TipoFactorDR") == QLatin1String("Exento") && (Tiene(t, "TasaOCuotaDR") || Tiene(t, "ImporteDR")))
      r.Falla(DondeImpuestoDR(n, m, d, t));
  });
}
void TrasladoDRConTasa(RevisionReglas& r) {
  CadaImpuestoDR(r, true, [&](const NodoXml&, int n, const NodoXml& d, int m, const NodoXml& t) {
    if (Es(A(t, "TipoFactorDR"), {"Tasa", "Cuota"}) && (!Tiene(t, "TasaOCuotaDR") || !Tiene(t, "ImporteDR")))
      r.Falla(DondeImpuestoDR(n, m, d, t) + QStringLiteral(", TipoFactorDR ") + A(t, "TipoFactorDR"));
  });
}

// ---- The taxes of each payment (ImpuestosP).

// The group a payment's or a related document's tax belongs to: tax, factor and
// rate, of the attributes ending in `s` ("P" or "DR").
QString Grupo(const NodoXml& t, const QString& s) {
  const QString tasa = t.TieneAtributo(QStringLiteral("TasaOCuota") + s)
                           ? Numero(t.Atributo(QStringLiteral("TasaOCuota") + s)).value_or(Decimal(-1)).Texto(6)
                           : QString();
  return t.Atributo(QStringLiteral("Impuesto") + s) + u' ' + t.Atributo(QStringLiteral("TipoFactor") + s) + u' ' + tasa;
}

template <bool traslado>
void ImpuestoPDelCatalogo(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    for (const NodoXml& t : ImpuestosP(pago, traslado))
      if (ImpuestoAdmite(r, A(t, "ImpuestoP"), traslado) == false)
        r.Falla(DondePago(n, pago) + QStringLiteral(", %1 %2").arg(Local(t), A(t, "ImpuestoP")));
  });
}
// One RetencionP a tax, one TrasladoP a tax, factor and rate.
template <bool traslado>
void UnoPorGrupo(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    QStringList vistos;
    for (const NodoXml& t : ImpuestosP(pago, traslado)) {
      const QString g = traslado ? Grupo(t, QStringLiteral("P")) : A(t, "ImpuestoP");
      if (vistos.contains(g)) r.Falla(DondePago(n, pago) + QStringLiteral(", %1 %2 repetido").arg(Local(t), g));
      vistos << g;
    }
  });
}

// Totales must carry the attribute of each group the payments' taxes have: the
// retained taxes' (CRP20264), the bases' (CRP20267) or the amounts' (CRP20273).
void TotalesDeLosImpuestos(RevisionReglas& r, bool traslado, bool base) {
  const NodoXml totales = Hijo(Pagos(r), "Totales");
  QStringList faltan;
  CadaPago(r, [&](const NodoXml& pago, int) {
    for (const TotalDePagos& total : kTotales) {
      if (total.traslado != traslado || (traslado && total.base != base) || Tiene(totales, total.atributo)) continue;
      for (const NodoXml& t : ImpuestosP(pago, traslado))
        if (Suma(total, t) && !faltan.contains(QLatin1String(total.atributo))) faltan << QLatin1String(total.atributo);
    }
  });
  if (!faltan.isEmpty()) r.Falla(QStringLiteral("falta %1").arg(faltan.join(QStringLiteral(", "))));
}
void TotalesDeRetenciones(RevisionReglas& r) { TotalesDeLosImpuestos(r, false, false); }
void TotalesDeBases(RevisionReglas& r) { TotalesDeLosImpuestos(r, true, true); }
void TotalesDeImportes(RevisionReglas& r) { TotalesDeLosImpuestos(r, true, false); }

// The related documents' taxes of a payment by group, each converted to the
// payment's currency (divided by EquivalenciaDR): bases and amounts.
struct SumasDR {
  QMap<QString, Decimal> bases, importes;
};
SumasDR SumaImpuestosDR(const NodoXml& pago, bool traslado) {
  SumasDR s;
  for (const NodoXml& d : Hijos(pago, "DoctoRelacionado")) {
    const Decimal equivalencia = Valor(d, "EquivalenciaDR", 1);
    if (equivalencia == Decimal(0)) continue;
    for (const NodoXml& t : Hijos(Hijo(Hijo(d, "ImpuestosDR"), traslado ? "TrasladosDR" : "RetencionesDR"),
                                  traslado ? "TrasladoDR" : "RetencionDR")) {
      const QString g = traslado ? Grupo(t, QStringLiteral("DR")) : A(t, "ImpuestoDR");
      s.bases[g] += Valor(t, "BaseDR") / equivalencia;
      s.importes[g] += Valor(t, "ImporteDR") / equivalencia;
    }
  }
  return s;
}
// A payment's tax value equals its sum at the decimals it is written with, at
// least those of MonedaP.
void IgualALaSuma(RevisionReglas& r, const NodoXml& pago, int n, const NodoXml& t, const char* atributo,
                  const Decimal& suma) {
  const int d = std::max(DecimalesEscritos(A(t, atributo)), DecimalesMoneda(r, A(pago, "MonedaP")).value_or(0));
  const Decimal esperado = suma.Redondea(d);
  if (Valor(t, atributo, -1) != esperado)
    r.Falla(DondePago(n, pago) +
            QStringLiteral(", %1 %2 %3, la suma es %4")
                .arg(Local(t), A(t, "ImpuestoP"), QLatin1String(atributo) + u' ' + A(t, atributo), esperado.Texto(d)));
}
void ImportePRetenido(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    const SumasDR s = SumaImpuestosDR(pago, false);
    for (const NodoXml& t : ImpuestosP(pago, false))
      IgualALaSuma(r, pago, n, t, "ImporteP", s.importes.value(A(t, "ImpuestoP")));
  });
}
// Base and amount of a payment's transfer: exempt (true) or with a rate (false).
template <bool exento, bool base>
void TrasladoPIgualALaSuma(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    const SumasDR s = SumaImpuestosDR(pago, true);
    for (const NodoXml& t : ImpuestosP(pago, true)) {
      if ((A(t, "TipoFactorP") == QLatin1String("Exento")) != exento || (!base && !Tiene(t, "ImporteP"))) continue;
      const QString g = Grupo(t, QStringLiteral("P"));
      IgualALaSuma(r, pago, n, t, base ? "BaseP" : "ImporteP", base ? s.bases.value(g) : s.importes.value(g));
    }
  });
}
void TrasladoPExento(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    for (const NodoXml& t : ImpuestosP(pago, true))
      if (A(t, "TipoFactorP") == QLatin1String("Exento") && (Tiene(t, "TasaOCuotaP") || Tiene(t, "ImporteP")))
        r.Falla(DondePago(n, pago) + QStringLiteral(", TrasladoP %1 Exento").arg(A(t, "ImpuestoP")));
  });
}
void TasaPDelCatalogo(RevisionReglas& r) {
  CadaPago(r, [&](const NodoXml& pago, int n) {
    for (const NodoXml& t : ImpuestosP(pago, true))
      if (Tiene(t, "TasaOCuotaP") &&
          TasaEnCatalogo(r, A(t, "ImpuestoP"), A(t, "TipoFactorP"), A(t, "TasaOCuotaP"), true) == false)
        r.Falla(DondePago(n, pago) + QStringLiteral(", TrasladoP %1").arg(Grupo(t, QStringLiteral("P"))));
  });
}

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {"CRP20101", "El valor del campo TipoDeComprobante debe ser \"P\"",
     "Un recibo de pago es de tipo \"P\" (TipoDeComprobante).",
     [](RevisionReglas& r) { ValorDelComprobante(r, "TipoDeComprobante", "P"); }},
    {"CRP20102", "El valor del campo Exportacion debe ser \"01\"",
     "Un recibo de pago lleva Exportacion \"01 - No aplica\".",
     [](RevisionReglas& r) { ValorDelComprobante(r, "Exportacion", "01"); }},
    {"CRP20103", "El valor del campo SubTotal debe ser cero \"0\".", "El SubTotal de un recibo de pago es \"0\".",
     [](RevisionReglas& r) { ValorDelComprobante(r, "SubTotal", "0"); }},
    {"CRP20104", "El valor del campo Moneda debe ser \"XXX\".",
     "La moneda de un recibo de pago es \"XXX\"; la del pago va en cada pago (MonedaP).",
     [](RevisionReglas& r) { ValorDelComprobante(r, "Moneda", "XXX"); }},
    {"CRP20105", "El campo FormaPago no se debe registrar en el CFDI.",
     "Un recibo de pago no lleva forma de pago en el comprobante: va en cada pago (FormaDePagoP).",
     [](RevisionReglas& r) { SinAtributoDelComprobante(r, "FormaPago"); }},
    {"CRP20106", "El campo MetodoPago no se debe registrar en el CFDI.",
     "Un recibo de pago no lleva método de pago: quítelo.",
     [](RevisionReglas& r) { SinAtributoDelComprobante(r, "MetodoPago"); }},
    {"CRP20107", "El campo CondicionesDePago no se debe registrar en el CFDI.",
     "Un recibo de pago no lleva condiciones de pago: quítelas.",
     [](RevisionReglas& r) { SinAtributoDelComprobante(r, "CondicionesDePago"); }},
    {"CRP20108", "El campo Descuento no se debe registrar en el CFDI.",
     "Un recibo de pago no lleva descuento: quítelo.",
     [](RevisionReglas& r) { SinAtributoDelComprobante(r, "Descuento"); }},
    {"CRP20109", "El campo TipoCambio no se debe registrar en el CFDI.",
     "Un recibo de pago no lleva tipo de cambio en el comprobante: va en cada pago (TipoCambioP).",
     [](RevisionReglas& r) { SinAtributoDelComprobante(r, "TipoCambio"); }},
    {"CRP20110", "El valor del campo Total debe ser cero \"0\".", "El Total de un recibo de pago es \"0\".",
     [](RevisionReglas& r) { ValorDelComprobante(r, "Total", "0"); }},
    {"CRP20111", "Solo debe existir un Concepto en el CFDI.", "Un recibo de pago lleva un solo concepto.",
     UnSoloConcepto},
    {"CRP20112", "Si no existe el nodo AcuentaTerceros, no se deben registrar apartados dentro de Conceptos",
     "El concepto de un recibo de pago no lleva apartados (salvo A cuenta de terceros): quítelos.", ConceptoSinHijos},
    {"CRP20113", "El valor del campo ClaveProdServ debe ser \"84111506\".",
     "El concepto de un recibo de pago lleva la clave de producto \"84111506\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "ClaveProdServ", "84111506"); }},
    {"CRP20114", "El campo NoIdentificacion no se debe registrar en el CFDI.",
     "El concepto de un recibo de pago no lleva número de identificación: quítelo.",
     [](RevisionReglas& r) { SinAtributoDelConcepto(r, "NoIdentificacion"); }},
    {"CRP20115", "El valor del campo Cantidad debe ser \"1\".",
     "El concepto de un recibo de pago lleva cantidad \"1\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "Cantidad", "1"); }},
    {"CRP20116", "El valor del campo ClaveUnidad debe ser \"ACT\".",
     "El concepto de un recibo de pago lleva la clave de unidad \"ACT\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "ClaveUnidad", "ACT"); }},
    {"CRP20117", "El campo Unidad no se debe registrar en el CFDI.",
     "El concepto de un recibo de pago no lleva unidad: quítela.",
     [](RevisionReglas& r) { SinAtributoDelConcepto(r, "Unidad"); }},
    {"CRP20118", "El valor del campo Descripcion debe ser \"Pago\".",
     "El concepto de un recibo de pago lleva la descripción \"Pago\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "Descripcion", "Pago"); }},
    {"CRP20119", "El valor del campo ValorUnitario debe ser cero \"0\".",
     "El valor unitario del concepto de un recibo de pago es \"0\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "ValorUnitario", "0"); }},
    {"CRP20120", "El valor del campo Importe debe ser cero \"0\".",
     "El importe del concepto de un recibo de pago es \"0\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "Importe", "0"); }},
    {"CRP20121", "El campo Descuento no se debe registrar en el CFDI.",
     "El concepto de un recibo de pago no lleva descuento: quítelo.",
     [](RevisionReglas& r) { SinAtributoDelConcepto(r, "Descuento"); }},
    {"CRP20122", "El valor del campo ObjetoImp debe ser \"01\".",
     "El concepto de un recibo de pago lleva ObjetoImp \"01 - No objeto de impuesto\".",
     [](RevisionReglas& r) { ValorDelConcepto(r, "ObjetoImp", "01"); }},
    {"CRP20123", "No se debe registrar el apartado de Impuestos en el CFDI.",
     "El concepto de un recibo de pago no lleva impuestos: los impuestos van en cada documento pagado.",
     ConceptoSinImpuestos},
    {"CRP20201",
     "El valor del campo TotalRetencionesIVA no es igual al redondeo de la suma del resultado de multiplicar cada uno "
     "de los importes de los atributos ImporteP de los impuestos retenidos registrados en el elemento RetencionP donde "
     "el atributo ImpuestoP contenga el valor IVA por el valor registrado en el atributo TipoCambioP de cada nodo "
     "Pago.",
     "El total de IVA retenido de los pagos (TotalRetencionesIVA) es la suma de sus retenciones de IVA por su tipo de "
     "cambio, a centavos: corríjalo.",
     TotalDeImpuestos<0>},
    {"CRP20202",
     "El valor del campo TotalRetencionesISR no es igual al redondeo de la suma del resultado  de multiplicar cada uno "
     "de los importes de los atributos ImporteP de los impuestos retenidos registrados en el elemento RetencionP donde "
     "el atributo ImpuestoP contenga el valor ISR por el valor registrado en el atributo TipoCambioP de cada nodo "
     "Pago.",
     "El total de ISR retenido de los pagos (TotalRetencionesISR) es la suma de sus retenciones de ISR por su tipo de "
     "cambio, a centavos: corríjalo.",
     TotalDeImpuestos<1>},
    {"CRP20203",
     "El valor del campo TotalRetencionesIEPS no es igual al redondeo de la suma del resultado de multiplicar cada uno "
     "de los importes de los atributos ImporteP de los impuestos retenidos registrados en el elemento RetencionP donde "
     "el atributo ImpuestoP contenga el valor IEPS por el valor registrado en el atributo TipoCambioP de cada nodo "
     "Pago.",
     "El total de IEPS retenido de los pagos (TotalRetencionesIEPS) es la suma de sus retenciones de IEPS por su tipo "
     "de cambio, a centavos: corríjalo.",
     TotalDeImpuestos<2>},
    {"CRP20204",
     "El valor del campo TotalTrasladosBaseIVA16 no es igual al redondeo de la suma del resultado de multiplicar cada "
     "uno de los importes de los atributos BaseP de los impuestos trasladados registrados en el elemento TrasladoP "
     "donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y en TasaOCuotaP el valor "
     "0.160000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "La base total de IVA al 16 % de los pagos es la suma de sus bases al 16 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<3>},
    {"CRP20205",
     "El valor del campo TotalTrasladosImpuestoIVA16 no es  igual al redondeo de la suma del resultado de multiplicar "
     "cada uno de los importes de los atributos ImporteP de los impuestos trasladados registrados en el elemento "
     "TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y en TasaOCuotaP "
     "el valor 0.160000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "El IVA total al 16 % de los pagos es la suma de sus importes al 16 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<4>},
    {"CRP20206",
     "El valor del campo TotalTrasladosBaseIVA8 no es igual al redondeo de la suma del resultado de multiplicar cada "
     "uno de los importes de los atributos BaseP de los impuestos trasladados registrados en el elemento TrasladoP "
     "donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y en TasaOCuotaP el valor "
     "0.080000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "La base total de IVA al 8 % de los pagos es la suma de sus bases al 8 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<5>},
    {"CRP20207",
     "El valor del campo TotalTrasladosImpuestoIVA8 no es igual al redondeo de la suma del resultado de multiplicar  "
     "cada uno de los importes de los atributos ImporteP de los impuestos trasladados registrados en el elemento "
     "TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y TasaOCuotaP el "
     "valor 0.080000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "El IVA total al 8 % de los pagos es la suma de sus importes al 8 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<6>},
    {"CRP20208",
     "El valor del campo TotalTrasladosBaseIVA0 no es igual al redondeo de la suma del resultado de multiplicar cada "
     "uno de los importes de los atributos BaseP de los impuestos trasladados registrados en el elemento TrasladoP "
     "donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y en TasaOCuotaP el valor "
     "0.000000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "La base total de IVA al 0 % de los pagos es la suma de sus bases al 0 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<7>},
    {"CRP20209",
     "El valor del campo TotalTrasladosImpuestoIVA0 no es  igual al redondeo de la suma del resultado de multiplicar "
     "cada uno de los importes de los atributos ImporteP de los impuestos trasladados registrados en el elemento "
     "TrasladoP donde los atributos contengan en ImpuestoP el valor IVA, en TipoFactorP el valor Tasa y en TasaOCuotaP "
     "el valor 0.000000, por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "El IVA total al 0 % de los pagos es la suma de sus importes al 0 % por su tipo de cambio, a centavos.",
     TotalDeImpuestos<8>},
    {"CRP20210",
     "El valor del campo TotalTrasladosBaseExento no es igual al redondeo de la suma del resultado de multiplicar cada "
     "uno de los importes de los atributos BaseP de los impuestos trasladados registrados en el elemento TrasladoP "
     "donde los atributos contengan en ImpuestoP el valor IVA y en TipoFactorP el valor Exento, por el valor "
     "registrado en el atributo TipoCambioP de cada nodo Pago.",
     "La base total exenta de IVA de los pagos es la suma de sus bases exentas por su tipo de cambio, a centavos.",
     TotalDeImpuestos<9>},
    {"CRP20211",
     "El valor del campo MontoTotalPagos no es igual al redondeo de la suma del resultado de multiplicar cada uno de "
     "los atributos Monto por el valor registrado en el atributo TipoCambioP de cada nodo Pago.",
     "El monto total de los pagos (MontoTotalPagos) es la suma de cada monto por su tipo de cambio, a centavos.",
     MontoTotalPagos},
    {"CRP20212", "El valor del campo FormaDePagoP debe ser distinto de \"99\".",
     "La forma de pago de un pago no puede ser \"99 - Por definir\": elija la forma en que se pagó.",
     FormaDePagoDefinida},
    {"CRP20213", "El campo MonedaP debe ser distinto de \"XXX\"",
     "La moneda de un pago no puede ser \"XXX\": elija la moneda en que se pagó.", MonedaDelPago},
    {"CRP20214", "El campo TipoCambioP se debe registrar.",
     "Un pago en una moneda distinta de MXN lleva su tipo de cambio: escríbalo.", TipoCambioDeOtraMoneda},
    {"CRP20215", "El campo TipoCambioP debe contener el valor \"1\".",
     "Un pago en pesos (MXN) lleva tipo de cambio \"1\".", TipoCambioDePesos},
    {"CRP20216",
     "Cuando el valor del campo TipoCambioP se encuentre fuera de los límites establecidos, debe existir el campo "
     "Confirmacion",
     "Un pago en otra moneda no puede llevar tipo de cambio 1 (el del peso): escriba el tipo de cambio del día del "
     "pago.",
     TipoCambioDeUnoEnOtraMoneda},
    {"CRP20218", "El valor del campo Monto no es mayor que cero \"0\".", "El monto de un pago debe ser mayor que cero.",
     MontoMayorQueCero},
    {"CRP20217",
     "La suma de los valores registrados en el campo ImpPagado de los apartados DoctoRelacionado no es menor o igual "
     "que el valor del campo Monto.",
     "Lo pagado a los documentos en la moneda del pago (ImpPagado) suma más que el monto del pago: corrija el monto o "
     "lo pagado.",
     PagadoDentroDelMonto},
    {"CRP20219",
     "El valor del campo Monto debe tener hasta la cantidad de decimales que soporte la moneda registrada en el campo "
     "MonedaP.",
     "El monto de un pago lleva a lo más los decimales de su moneda: redondéelo.", DecimalesDelMonto},
    {"CRP20276", "El valor del campo Monto no se encuentra entre el límite inferior y superior permitido.",
     "El monto del pago no cubre lo pagado a los documentos en otra moneda convertido con su equivalencia, ni dentro "
     "del "
     "margen de redondeo: corrija el monto o la equivalencia.",
     MontoEntreLimites},
    {"CRP20221", "El campo RfcEmisorCtaOrd no se debe registrar.",
     "El RFC del banco ordenante solo se escribe con forma de pago 02, 03, 04, 05, 06, 28 o 29: quítelo.",
     RfcOrdenanteSoloBancario},
    {"CRP20223", "El campo NomBancoOrdExt se debe registrar.",
     "Con el RFC de banco extranjero XEXX010101000 escriba el nombre del banco ordenante.", BancoExtranjeroOrdenante},
    {"CRP20224", "El campo CtaOrdenante no se debe registrar.",
     "La cuenta ordenante solo se escribe con forma de pago 02, 03, 04, 05, 06, 28 o 29: quítela.",
     CuentaOrdenanteSoloBancaria},
    {"CRP20225", "El campo CtaOrdenante no cumple con el patrón requerido.",
     "La cuenta ordenante no cumple el patrón que el catálogo c_FormaPago del SAT da a su forma de pago (el "
     "patrón va entre paréntesis): corríjala.",
     CuentaOrdenanteConSuPatron},
    {"CRP20226", "El campo CtaBeneficiario no cumple con el patrón requerido.",
     "La cuenta beneficiaria no cumple el patrón que el catálogo c_FormaPago del SAT da a su forma de pago (el "
     "patrón va entre paréntesis): corríjala.",
     CuentaBeneficiariaConSuPatron},
    {"CRP20227", "El campo RfcEmisorCtaBen no se debe registrar.",
     "El RFC del banco beneficiario solo se escribe con forma de pago 02, 03, 04, 05, 28 o 29: quítelo.",
     RfcBeneficiarioSoloBancario},
    {"CRP20228", "El campo CtaBeneficiario no se debe registrar.",
     "La cuenta beneficiaria solo se escribe con forma de pago 02, 03, 04, 05, 28 o 29: quítela.",
     CuentaBeneficiariaSoloBancaria},
    {"CRP20229", "El campo TipoCadPago no se debe registrar.",
     "El tipo de cadena de pago solo se escribe con forma de pago 03 (transferencia): quítelo.",
     CadenaSoloConTransferencia},
    {"CRP20230", "El campo CertPago se debe registrar.",
     "Con tipo de cadena de pago escriba el certificado del pago (CertPago).",
     [](RevisionReglas& r) { CampoDeCadena<true>(r, "CertPago"); }},
    {"CRP20231", "El campo CertPago no se debe registrar.",
     "Sin tipo de cadena de pago no se escribe el certificado del pago (CertPago): quítelo.",
     [](RevisionReglas& r) { CampoDeCadena<false>(r, "CertPago"); }},
    {"CRP20232", "El campo CadPago se debe registrar.",
     "Con tipo de cadena de pago escriba la cadena del pago (CadPago).",
     [](RevisionReglas& r) { CampoDeCadena<true>(r, "CadPago"); }},
    {"CRP20233", "El campo CadPago no se debe registrar.",
     "Sin tipo de cadena de pago no se escribe la cadena del pago (CadPago): quítela.",
     [](RevisionReglas& r) { CampoDeCadena<false>(r, "CadPago"); }},
    {"CRP20234", "El campo SelloPago se debe registrar.",
     "Con tipo de cadena de pago escriba el sello del pago (SelloPago).",
     [](RevisionReglas& r) { CampoDeCadena<true>(r, "SelloPago"); }},
    {"CRP20235", "El campo SelloPago no se debe registrar.",
     "Sin tipo de cadena de pago no se escribe el sello del pago (SelloPago): quítelo.",
     [](RevisionReglas& r) { CampoDeCadena<false>(r, "SelloPago"); }},
    {"CRP20236", "El valor del campo MonedaDR debe ser distinto de \"XXX\"",
     "La moneda de un documento pagado no puede ser \"XXX\": escriba la de la factura.", MonedaDelDocto},
    {"CRP20237", "El campo EquivalenciaDR se debe registrar.",
     "Un documento pagado en otra moneda que la del pago lleva su equivalencia (EquivalenciaDR): escríbala.",
     EquivalenciaDeOtraMoneda},
    {"CRP20238", "El campo EquivalenciaDR debe contener el valor \"1\".",
     "Un documento en la moneda del pago lleva equivalencia \"1\".", EquivalenciaDeLaMismaMoneda},
    {"CRP20239", "El campo ImpSaldoAnt debe mayor a cero.",
     "El saldo anterior de un documento pagado debe ser mayor que cero.",
     [](RevisionReglas& r) { MayorQueCero(r, "ImpSaldoAnt"); }},
    {"CRP20240",
     "El valor del campo ImpSaldoAnt debe tener hasta la cantidad de decimales que soporte la moneda registrada en el "
     "campo MonedaDR.",
     "El saldo anterior de un documento lleva a lo más los decimales de su moneda: redondéelo.",
     [](RevisionReglas& r) { DecimalesDelDocto(r, "ImpSaldoAnt"); }},
    {"CRP20241", "El campo ImpPagado debe mayor a cero.", "Lo pagado a un documento debe ser mayor que cero.",
     [](RevisionReglas& r) { MayorQueCero(r, "ImpPagado"); }},
    {"CRP20242",
     "El valor del campo ImpPagado debe tener hasta la cantidad de decimales que soporte la moneda registrada en el "
     "campo MonedaDR.",
     "Lo pagado a un documento lleva a lo más los decimales de su moneda: redondéelo.",
     [](RevisionReglas& r) { DecimalesDelDocto(r, "ImpPagado"); }},
    {"CRP20243",
     "El valor del campo ImpSaldoInsoluto debe tener hasta la cantidad de decimales que soporte la moneda registrada "
     "en el campo MonedaDR.",
     "El saldo insoluto de un documento lleva a lo más los decimales de su moneda: redondéelo.",
     [](RevisionReglas& r) { DecimalesDelDocto(r, "ImpSaldoInsoluto"); }},
    {"CRP20244",
     "El campo ImpSaldoInsoluto debe ser mayor o igual a cero y calcularse con la suma de los campos ImpSaldoAnt menos "
     "el ImpPagado.",
     "El saldo insoluto de un documento es su saldo anterior menos lo pagado, y no puede ser negativo: corríjalo.",
     SaldoInsoluto},
    {"CRP20245", "El campo ObjetoImpDR, debe tener un valor del catálogo c_ObjetoImp.",
     "El objeto de impuesto de un documento pagado (ObjetoImpDR) no está en el catálogo c_ObjetoImp.",
     ObjetoImpDelCatalogo},
    {"CRP20246", "El nodo hijo ImpuestosDR del nodo DoctoRelacionado debe existir.",
     "Un documento pagado con ObjetoImpDR 02 lleva sus impuestos: escríbalos.", ObjetoConImpuestos},
    {"CRP20247", "El nodo hijo de ImpuestosDR del nodo DoctoRelacionado, no debe existir.",
     "Un documento pagado con ObjetoImpDR 01, 03, 04 o 05 no lleva impuestos: quítelos.", ObjetoSinImpuestos},
    {"CRP20278",
     "Cuando se registre el valor \"06\" o \"08\" en el campo ObjetoImpDR, el valor del campo ImpuestoDR de los nodos "
     "hijo RetencionDR y/o TrasladoDR del nodo DoctoRelacionado debe ser distinto de los valores \"002\" (IVA) y/o "
     "\"003\" (IEPS).",
     "Un documento pagado con ObjetoImpDR 06 u 08 no lleva IVA (002) ni IEPS (003): quítelos.", ObjetoSinIvaNiIeps},
    {"CRP20279",
     "Cuando se registre  el valor “07\" en el campo ObjetoImpDR, el valor del campo ImpuestoDR de los nodos hijo "
     "RetencionDR y/o TrasladoDR del nodo DoctoRelacionado debe ser distinto del valor \"002\" (IVA); debe existir al "
     "menos un nodo hijo TrasladoDR con el valor \"003\" (IEPS).",
     "Un documento pagado con ObjetoImpDR 07 no lleva IVA (002) y lleva el traslado de IEPS (003): corríjalo.",
     ObjetoSinIvaConIeps},
    {"CRP20248",
     "En caso de utilizar el nodo Impuestos en un documento relacionado, se deben incluir impuestos  de traslados y/o "
     "retenciones.",
     "Los impuestos de un documento pagado llevan al menos un traslado o una retención.", ImpuestosDRConContenido},
    {"CRP20249", "El valor del campo BaseDR que corresponde a Retención debe ser mayor que cero.",
     "La base de una retención de un documento pagado debe ser mayor que cero.", BaseDRMayorQueCero<false>},
    {"CRP20250",
     "El valor del campo ImpuestoDR que corresponde a Retención no contiene un valor del catálogo c_Impuesto.",
     "El impuesto de una retención de un documento pagado debe ser uno que el catálogo c_Impuesto permite retener.",
     ImpuestoDRDelCatalogo<false>},
    {"CRP20251",
     "El valor del campo TipoFactorDR que corresponde a Retención no contiene un valor del catálogo c_TipoFactor.",
     "El tipo de factor de una retención de un documento pagado no está en el catálogo c_TipoFactor.",
     TipoFactorDRDelCatalogo<false>},
    {"CRP20252",
     "El valor registrado en el campo TipoFactorDR que corresponde a Retención debe ser distinto de Exento.",
     "Una retención de un documento pagado no puede ser Exenta.", RetencionDRNoExenta},
    {"CRP20253",
     "El valor del campo TasaOCuotaDR que corresponde a Retención, no contiene un valor del catálogo c_TasaOcuota o se "
     "encuentra fuera de rango.",
     "La tasa o cuota de una retención de un documento pagado no es una de c_TasaOCuota para su impuesto y factor.",
     TasaDRDelCatalogo<false>},
    {"CRP20254",
     "El valor del campo ImporteDR que corresponde a Retención no se encuentra entre el limite inferior y superior "
     "permitido.",
     "El importe de una retención de un documento pagado no corresponde a su base por su tasa: corríjalo.",
     ImporteDRDentroDeLimites<false>},
    {"CRP20255", "El valor del campo BaseDR que corresponde a Traslado debe ser mayor que cero",
     "La base de un traslado de un documento pagado debe ser mayor que cero.", BaseDRMayorQueCero<true>},
    {"CRP20256",
     "El valor del campo ImpuestoDR que corresponde a Traslado no contiene un valor del catálogo c_Impuesto.",
     "El impuesto de un traslado de un documento pagado debe ser uno que el catálogo c_Impuesto permite trasladar: el ISR (001) sólo se retiene.",
     ImpuestoDRDelCatalogo<true>},
    {"CRP20257",
     "El valor del campo TipoFactorDR que corresponde a Traslado no contiene un valor del catálogo c_TipoFactor.",
     "El tipo de factor de un traslado de un documento pagado no está en el catálogo c_TipoFactor.",
     TipoFactorDRDelCatalogo<true>},
    {"CRP20258",
     "Si el valor registrado en el campo TipoFactorDR es Exento no se deben registrar los campos TasaOCuotaDR ni "
     "ImporteDR.",
     "Un traslado exento de un documento pagado no lleva tasa ni importe: quítelos.", TrasladoDRExento},
    {"CRP20259",
     "Si el valor registrado en el campo TipoFactorDR que corresponde a Traslado es Tasa o Cuota, se deben registrar "
     "los campos TasaOCuotaDR e ImporteDR.",
     "Un traslado a tasa o cuota de un documento pagado lleva su tasa y su importe: escríbalos.", TrasladoDRConTasa},
    {"CRP20260",
     "El valor del campo TasaOCuotaDR que corresponde a Traslado no contiene un valor del catálogo c_TasaOcuota o se "
     "encuentra fuera de rango.",
     "La tasa o cuota de un traslado de un documento pagado no es una de c_TasaOCuota para su impuesto y factor.",
     TasaDRDelCatalogo<true>},
    {"CRP20261",
     "El valor del campo ImporteDR o que corresponde a Traslado no se encuentra entre el limite inferior y superior "
     "permitido.",
     "El importe de un traslado de un documento pagado no corresponde a su base por su tasa: corríjalo.",
     ImporteDRDentroDeLimites<true>},
    {"CRP20262", "El campo ImpuestoP no contiene un valor del catálogo c_Impuesto.",
     "El impuesto de una retención del pago debe ser uno que el catálogo c_Impuesto permite retener.", ImpuestoPDelCatalogo<false>},
    {"CRP20263", "Debe haber sólo un registro por cada tipo de impuesto retenido.",
     "El pago lleva una sola retención por impuesto.", UnoPorGrupo<false>},
    {"CRP20264",
     "Debe existir al menos uno de los campos TotalRetencionesIVA, TotalRetencionesISR, TotalRetencionesIEPS.",
     "Con retenciones en los pagos, escriba en los totales el total de cada impuesto retenido.", TotalesDeRetenciones},
    {"CRP20265",
     "El campo ImporteP  que corresponde a Retención, no es igual a la suma de los importes de los impuestos retenidos "
     "registrados en el documento relacionado donde el impuesto sea igual al campo ImpuestoP de este elemento.",
     "La retención del pago es la suma de las retenciones de ese impuesto de sus documentos, convertidas a la moneda "
     "del "
     "pago.",
     ImportePRetenido},
    {"CRP20266", "Deben existir los campos BaseP, ImpuestoP y TipoFactorP",
     "Un traslado exento del pago lleva solo base, impuesto y tipo de factor: quite tasa e importe.", TrasladoPExento},
    {"CRP20267",
     "Debe existir al menos uno de los campos TotalTrasladosBaseIVA16 y/o TotalTrasladosBaseIVA8 y/o "
     "TotalTrasladosBaseIVA0 y/o TotalTrasladosBaseIVAExento.",
     "Con traslados de IVA en los pagos, escriba en los totales la base de cada tasa o exenta.", TotalesDeBases},
    {"CRP20268",
     "El campo BaseP que corresponde a Traslado, no es igual a la suma de los importes de las bases registrados en los "
     "documentos relacionados donde el impuesto del documento relacionado sea igual al campo ImpuestoP de este "
     "elemento y la TasaOCuotaDR del documento relacionado sea igual al campo TasaOCuotaP de este elemento.",
     "La base del traslado del pago es la suma de las bases de ese impuesto y tasa de sus documentos, convertidas a la "
     "moneda del pago.",
     (TrasladoPIgualALaSuma<false, true>)},
    {"CRP20269",
     "El importe del campo BaseP que corresponde a Traslado, no es igual a la suma de los importes de las bases "
     "registrados en los documentos relacionados.",
     "La base exenta del pago es la suma de las bases exentas de sus documentos, convertidas a la moneda del pago.",
     (TrasladoPIgualALaSuma<true, true>)},
    {"CRP20270", "El campo ImpuestoP que corresponde a Traslado no contiene un valor del catálogo c_Impuesto.",
     "El impuesto de un traslado del pago debe ser uno que el catálogo c_Impuesto permite trasladar: el ISR (001) sólo se retiene.", ImpuestoPDelCatalogo<true>},
    {"CRP20271", "Debe haber sólo un registro con la misma combinación de impuesto, factor y tasa por cada traslado.",
     "El pago lleva un solo traslado por impuesto, tipo de factor y tasa.", UnoPorGrupo<true>},
    {"CRP20272",
     "El valor seleccionado debe corresponder a un valor del catálogo Tasa O Cuota donde la columna impuesto "
     "corresponda con el campo ImpuestoP y la columna factor corresponda con el campo TipoFactorP.",
     "La tasa o cuota de un traslado del pago no es una de c_TasaOCuota para su impuesto y factor.", TasaPDelCatalogo},
    {"CRP20273",
     "Deben existir al menos uno de los campos TotalTrasladosImpuestoIVA16, TotalTrasladosImpuestoIVA8, "
     "TotalTrasladosImpuestoIVA0 cuando existan conceptos con un TipoFactor distinto a Exento.",
     "Con traslados de IVA a tasa en los pagos, escriba en los totales el IVA de cada tasa.", TotalesDeImportes},
    {"CRP20274",
     "El campo ImporteP que corresponde a Traslado, no es igual a la suma de los importes de los impuestos registrados "
     "en el documento relacionado donde el impuesto del documento relacionado sea igual al campo ImpuestoP de este "
     "elemento y la TasaOCuotaP del documento relacionado sea igual al campo TasaOCuotaP de este elemento.",
     "El importe del traslado del pago es la suma de los importes de ese impuesto y tasa de sus documentos, "
     "convertidos "
     "a la moneda del pago.",
     (TrasladoPIgualALaSuma<false, false>)},
};

}  // namespace reglas_pagos20

bool AplicaPagos20(const NodoXml& raiz) {
  return reglas::Complemento(raiz, "Pagos").Atributo(QStringLiteral("Version")) == QLatin1String("2.0");
}

std::span<const ReglaSat> ReglasPagos20() { return reglas_pagos20::kReglas; }
