#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "capture/partidas/AlmacenPartidas.h"
#include "capture/partidas/Partidas.h"

struct Sesion;

// The totals of the document being captured: subtotal and discount from the
// lines, the transferred and withheld tax totals from the user's scratch tax rows
// (each CFDI group summed, then rounded once to the currency's decimals), the
// total and the amount in words.

struct OpcionesTotales {
  QString moneda;               // currency key, or the combo text "MXN - Peso Mexicano"
  int decimales = 2;            // decimals of the currency
  bool impuestoPorPartida = false;
  Decimal porcentajeIva;        // document tax percentage when not per line
  Decimal retencionISR, retencionIVA, otrasRetenciones, ieps;
  Decimal impuestosLocales;     // stored local taxes of the capture, transferred less withheld
};

struct TotalesFactura {
  Decimal subtotal, descuento;
  Decimal impuesto;                      // document tax box (lines' tax or percentage)
  Decimal totalTraslados, totalRetenidos;
  Decimal total;
  QString importeLetra;
  std::vector<GrupoImpuesto> traslados;  // each group's amount rounded to the currency
  std::vector<GrupoImpuesto> retenciones;
};

// From the lines: subtotal rounded to the currency, the discount as the sum of
// the lines' discounts as the CFDI writes them (DescuentoConcepto), the document tax
// (sum of the lines' tax as the grid shows it, or the percentage on the
// unrounded amounts less discounts) and the first total with the withholding and
// IEPS boxes.
TotalesFactura CalculaTotales(const CapturaPartidas& c, const OpcionesTotales& o);
// The subtotal of the lines as the totals compute it: their amounts at six
// decimals, summed and rounded to the currency's decimals.
Decimal SubtotalPartidas(const CapturaPartidas& c, int decimales);
// From the scratch tax rows of folio `folioTemp`: the two tax totals and the total
// subtotal - discount + transferred - withheld, rounded to the currency.
void CalculaTotalesImpuestos(Sesion& s, int folioTemp, const OpcionesTotales& o, TotalesFactura& t);
// Both, as after every change of the lines.
TotalesFactura CalculaTotalFactura(Sesion& s, const CapturaPartidas& c, const OpcionesTotales& o);

// The document's taxes by kind, from the rounded groups of CalculaTotalesImpuestos:
// withheld ISR (001), withheld IVA (002), other withholdings, transferred IVA
// (002) and transferred IEPS (003), as the XML carries them. Each amount box of
// the totals shows its own; the "IVA" box shows the transferred IVA.
struct ImportesPorImpuesto {
  Decimal retencionISR, retencionIVA, otrasRetenciones, iva, ieps;
};
ImportesPorImpuesto SumaPorImpuesto(const TotalesFactura& t);

// Total of the amount boxes after the user edits one: subtotal - discount +
// transferred - withheld, not rounded.
Decimal TotalDeCajas(const Decimal& subtotal, const Decimal& descuento, const Decimal& traslados,
                     const Decimal& retenidos);

// The amount in words of a total in a currency (key or combo text): PESOS,
// DOLARES, EUROS for MXN, USD, EUR, otherwise the currency key as its word;
// empty above 999,999,999.99 or without a currency.
QString ImporteEnLetra(const Decimal& total, const QString& moneda);

// Decimals of a currency: its DECIMALES, 2 when NULL, `actual` when the key is
// not in the catalog.
int DecimalesDeMoneda(Sesion& s, const QString& moneda, int actual);

// The checks of the amount boxes when the user leaves one: the refusal message
// (the box then goes back to 0 and nothing is recomputed), or nullopt.
enum class CajaImporte { Descuento, RetencionISR, RetencionIVA, OtrasRetenciones, Subtotal, Ieps };
std::optional<QString> RevisaCajaImporte(CajaImporte caja, const Decimal& valor, const Decimal& total);
