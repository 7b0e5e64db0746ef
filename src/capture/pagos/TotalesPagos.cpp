/*
 * Adds up a receipt's totals by matching each tax row of a listed payment against a fixed table of
 * selections, whose member pointers say which total gets the base and which the amount.
 * NombreImpuesto brings key and name to one spelling so that Cumple can compare them. Sums run
 * unrounded to cents until the closing loop.
 */
#include "capture/pagos/TotalesPagos.h"

#include <array>

namespace {

struct Seleccion {
  const char* tipo;
  const char* factor;  // nullptr: any
  const char* impuesto;
  const char* tasa;    // nullptr: any
  // A null pointer means the selection feeds no such total: exempt IVA has a base but no amount,
  // and the withholdings have an amount but no base.
  Decimal TotalesPago::*base;
  Decimal TotalesPago::*importe;
};

// The seven selections of tax rows and the totals they feed.
const std::array<Seleccion, 7> kSelecciones = {{
    {"Traslado", "Exento", "IVA", nullptr, &TotalesPago::trasBaseIVAEx, nullptr},
    {"Traslado", "Tasa", "IVA", "0.000000", &TotalesPago::trasBaseIVA0, &TotalesPago::trasImpIVA0},
    {"Traslado", "Tasa", "IVA", "0.080000", &TotalesPago::trasBaseIVA8, &TotalesPago::trasImpIVA8},
    {"Traslado", "Tasa", "IVA", "0.160000", &TotalesPago::trasBaseIVA16, &TotalesPago::trasImpIVA16},
    {"Retencion", nullptr, "ISR", nullptr, nullptr, &TotalesPago::retencionesISR},
    {"Retencion", nullptr, "IVA", nullptr, nullptr, &TotalesPago::retencionesIVA},
    {"Retencion", nullptr, "IEPS", nullptr, nullptr, &TotalesPago::retencionesIEPS},
}};

// The selections exclude one another, so a row feeds at most one; an IVA transfer at a rate
// outside 0, 8 and 16 percent feeds none.
bool Cumple(const Seleccion& s, const AlmacenPagos::ImpuestoCaptura& i) {
  if (i.tipo != QLatin1String(s.tipo)) return false;
  if (s.factor && i.tipoFactor != QLatin1String(s.factor)) return false;
  if (NombreImpuesto(i.impuesto) != QLatin1String(s.impuesto)) return false;
  return !s.tasa || i.tasa == Decimal::De(QString::fromLatin1(s.tasa));
}

}  // namespace

QString NombreImpuesto(const QString& impuesto) {
  const QString t = impuesto.trimmed().toUpper();
  if (t == QLatin1String("001") || t == QLatin1String("ISR")) return QStringLiteral("ISR");
  if (t == QLatin1String("002") || t == QLatin1String("IVA")) return QStringLiteral("IVA");
  if (t == QLatin1String("003") || t == QLatin1String("IEPS")) return QStringLiteral("IEPS");
  return {};
}

TotalesPago CalculaTotalesPagos(const std::vector<PagoCapturado>& pagos,
                                const std::vector<AlmacenPagos::ImpuestoCaptura>& impuestos) {
  TotalesPago t;
  for (const PagoCapturado& p : pagos) {
    for (const Seleccion& s : kSelecciones) {
      for (const auto& i : impuestos) {
        if (i.control != p.controlRP || !Cumple(s, i)) continue;
        // With equivalence 20 and payment rate 18, a tax of 160 becomes 160 / 20 = 8.000000 and
        // adds 8 * 18 = 144 pesos.
        const Decimal equivalencia = i.equivalencia && !i.equivalencia->EsCero() ? *i.equivalencia : Decimal(1);
        if (s.base) t.*(s.base) += (i.base / equivalencia).Redondea(6, Redondeo::MitadPar) * p.tipoCambio;
        if (s.importe) t.*(s.importe) += (i.importe / equivalencia).Redondea(6, Redondeo::MitadPar) * p.tipoCambio;
      }
    }
    t.montoTotalPagos += p.monto * p.tipoCambio;
  }
  // A total added to the table must be listed here too, or it leaves unrounded.
  for (Decimal* d : {&t.trasBaseIVAEx, &t.trasBaseIVA0, &t.trasImpIVA0, &t.trasBaseIVA8, &t.trasImpIVA8, &t.trasBaseIVA16,
                     &t.trasImpIVA16, &t.retencionesISR, &t.retencionesIVA, &t.retencionesIEPS, &t.montoTotalPagos})
    *d = d->Redondea(2, Redondeo::MitadPar);
  return t;
}
