/*
 * Computes the totals of the captured document in two passes. CalculaTotales derives subtotal,
 * discount and a first total from the lines; CalculaTotalesImpuestos then reads the grouped
 * scratch tax rows and replaces that total and its words. CalculaTotalFactura runs both in this
 * order, which is required because the second pass uses the subtotal and discount of the first.
 * SumaPorImpuesto later splits the groups that the second pass has rounded.
 */
#include "capture/partidas/TotalesFactura.h"

#include <QList>
#include <QPair>

#include "catalogs/ItemsCatalogo.h"
#include "cfdi/DocumentoCfdi.h"
#include "platform/sesion/Sesion.h"
#include "shell/ImporteLetra.h"

namespace {

const Decimal kMaximoLetra = Decimal::De(QStringLiteral("999999999.99"));
const Decimal kMaximoDocumento = Decimal::De(QStringLiteral("9999999999999.99"));

// Upper-casing lets a key typed as "mxn" match the word table and the catalog key.
QString ClaveMoneda(const QString& moneda) { return ObtenerClaveTexto(moneda, QStringLiteral("-"), -1).toUpper(); }

// Sums the groups, each rounded first.
Decimal SumaRedondeada(std::vector<GrupoImpuesto>& grupos, int decimales) {
  // Writes the rounded amounts back into the groups, so that the groups shown add up to the total.
  // At two decimals, 10.004 and 20.004 give 10.00 + 20.00 = 30.00, whereas rounding their sum
  // would give 30.01.
  Decimal suma;
  for (auto& g : grupos) {
    g.importe = g.importe.Redondea(decimales);
    suma += g.importe;
  }
  return suma;
}

}  // namespace

// Lines are not rounded to the currency one by one: three lines of 10.004 sum to 30.012 and give
// 30.01, not 30.00.
Decimal SubtotalPartidas(const CapturaPartidas& c, int decimales) {
  Decimal importes;
  for (const auto& l : c.oPartidas) importes += l.importe.Redondea(6);
  return importes.Redondea(decimales);
}

TotalesFactura CalculaTotales(const CapturaPartidas& c, const OpcionesTotales& o) {
  TotalesFactura t;
  // Two discount sums are kept because they differ in rounding: descuentos serves only as the base
  // of the percentage tax, and descuentosEscritos becomes the document's discount.
  Decimal importes, descuentos, descuentosEscritos;
  for (const auto& l : c.oPartidas) {
    // The values as the line grid shows them: amounts with six decimals, the
    // line's tax with two.
    importes += l.importe.Redondea(6);
    descuentos += l.descuento.Redondea(6);
    // The document's discount is the sum of its concepts' discounts as the
    // CFDI writes them, each at the decimals of its written amount.
    descuentosEscritos += DescuentoConcepto(l.cantidad, l.precio, l.importe, l.descuento, o.decimales);
    if (o.impuestoPorPartida) t.impuesto += l.impuesto.Redondea(2);
  }
  // Amounts of 1000 with discounts of 100 at 16 percent give 144. Without lines the tax keeps its
  // initial value.
  if (!o.impuestoPorPartida && !c.oPartidas.empty())
    t.impuesto = (importes - descuentos) * o.porcentajeIva * Decimal::De(QStringLiteral("0.01"));
  t.subtotal = SubtotalPartidas(c, o.decimales);
  t.descuento = descuentosEscritos.Redondea(o.decimales);
  // This total uses the tax and withholding values from the options and is not rounded.
  t.total = t.subtotal - t.descuento + t.impuesto - o.retencionISR - o.retencionIVA - o.otrasRetenciones + o.ieps +
            o.impuestosLocales;
  t.importeLetra = ImporteEnLetra(t.total, o.moneda);
  return t;
}

// Expects t to come from CalculaTotales. With folio 0 the groups in t are summed as they stand, so
// they should be empty at that point.
void CalculaTotalesImpuestos(Sesion& s, int folioTemp, const OpcionesTotales& o, TotalesFactura& t) {
  // Folio 0: the capture has no scratch tax row.
  if (folioTemp != 0) {
    AlmacenPartidas a(*s.oConexion, s.sUsuario.trimmed());
    t.retenciones = a.GruposImpuestos(folioTemp, QStringLiteral("Retencion"));
    t.traslados = a.GruposImpuestos(folioTemp, QStringLiteral("Traslado"));
  }
  t.totalRetenidos = SumaRedondeada(t.retenciones, o.decimales).Redondea(o.decimales);
  t.totalTraslados = SumaRedondeada(t.traslados, o.decimales).Redondea(o.decimales);
  // Withholdings and IEPS come from the groups here, so their option values are left out to avoid
  // counting them twice. Local taxes are not in the groups and are added separately.
  t.total = (t.subtotal - t.descuento + t.totalTraslados - t.totalRetenidos + o.impuestosLocales).Redondea(o.decimales);
  t.importeLetra = ImporteEnLetra(t.total, o.moneda);
}

TotalesFactura CalculaTotalFactura(Sesion& s, const CapturaPartidas& c, const OpcionesTotales& o) {
  TotalesFactura t = CalculaTotales(c, o);
  CalculaTotalesImpuestos(s, c.FolioTempImpuestos, o, t);
  return t;
}

// A withheld key other than 001 and 002 falls into the other withholdings, while a transferred key
// other than 002 and 003 is added to none of the five amounts.
ImportesPorImpuesto SumaPorImpuesto(const TotalesFactura& t) {
  ImportesPorImpuesto s;
  for (const auto& g : t.retenciones) {
    if (g.clave == QLatin1String("001")) s.retencionISR += g.importe;
    else if (g.clave == QLatin1String("002")) s.retencionIVA += g.importe;
    else s.otrasRetenciones += g.importe;
  }
  for (const auto& g : t.traslados) {
    if (g.clave == QLatin1String("002")) s.iva += g.importe;
    else if (g.clave == QLatin1String("003")) s.ieps += g.importe;
  }
  return s;
}

Decimal TotalDeCajas(const Decimal& subtotal, const Decimal& descuento, const Decimal& traslados,
                     const Decimal& retenidos) {
  return subtotal - descuento + traslados - retenidos;
}

QString ImporteEnLetra(const Decimal& total, const QString& moneda) {
  const QString clave = ClaveMoneda(moneda);
  // Exactly 999,999,999.99 still gets its words.
  if (clave.isEmpty() || total > kMaximoLetra) return QString();
  static const QList<QPair<QString, QString>> kPalabras = {
      {QStringLiteral("MXN"), QStringLiteral("PESOS")},
      {QStringLiteral("USD"), QStringLiteral("DOLARES")},
      {QStringLiteral("EUR"), QStringLiteral("EUROS")}};
  QString palabra = clave;
  for (const auto& [k, p] : kPalabras)
    if (k == clave) palabra = p;
  return ConvierteImporteALetra(total, palabra);
}

int DecimalesDeMoneda(Sesion& s, const QString& moneda, int actual) {
  const QString clave = ClaveMoneda(moneda);
  // A blank currency keeps the current decimals without a catalog lookup.
  if (clave.isEmpty()) return actual;
  return AlmacenPartidas(*s.oConexion, s.sUsuario).DecimalesMoneda(clave).value_or(actual);
}

std::optional<QString> RevisaCajaImporte(CajaImporte caja, const Decimal& valor, const Decimal& total) {
  switch (caja) {
    case CajaImporte::Descuento:
      // Equality passes: a value of 100 against a total of 100 leaves 0 and is accepted, while 150
      // leaves -50 and is refused.
      if (total - valor < Decimal(0)) return QStringLiteral("El Monto total por factura no puede ser menor que cero");
      break;
    case CajaImporte::RetencionISR:
    case CajaImporte::RetencionIVA:
    case CajaImporte::OtrasRetenciones:
      if (total - valor < Decimal(0)) return QStringLiteral("El Monto total por factura no puede ser menor de cero");
      break;
    case CajaImporte::Subtotal:
    case CajaImporte::Ieps:
      // These two boxes raise the total, so they are tested against the upper limit instead of
      // zero.
      if (valor + total > kMaximoDocumento) return QStringLiteral("El Monto total por factura ha sido excedido");
      break;
  }
  return std::nullopt;
}
