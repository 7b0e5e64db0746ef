#pragma once
#include <vector>

#include "capture/pagos/AlmacenPagos.h"
#include "capture/pagos/DatosPago.h"

// The receipt totals from the payments (key, exchange rate, amount) and the taxes
// of their related documents: each tax amount is taken to its payment's currency
// by its document's equivalence (to six decimals, half to even) and to pesos by
// the payment's rate; each total is rounded to two decimals, half to even, at the
// end. Taxes of no listed payment count nowhere; a missing or zero equivalence
// counts as 1.
TotalesPago CalculaTotalesPagos(const std::vector<PagoCapturado>& pagos,
                                const std::vector<AlmacenPagos::ImpuestoCaptura>& impuestos);

// The tax name of a key or name: "IVA" for "002" or "IVA", and so on; empty for others.
QString NombreImpuesto(const QString& impuesto);
