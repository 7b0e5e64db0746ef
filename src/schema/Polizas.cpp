#include "schema/Polizas.h"

#include <algorithm>

#include "platform/db/Conexion.h"
#include "schema/ConsultasEsquema.h"

namespace {

// Concept text joined to the income concept, NULL when that is NULL.
QString Concepto(const QString& prefijo, const Registros& r) {
  return r.EsNulo("INGRESOPOR") ? QString() : prefijo + r.Texto("INGRESOPOR");
}

// Lines of an income document (invoice, charge note).
void Ingreso(const Registros& r, const QString& serie, bool general, std::vector<RenglonPoliza>& salida) {
  const QDateTime fecha = r.FechaHora("FECHA");
  QString ingreso = general ? Concepto(QStringLiteral("INGRESO POR"), r)
                            : QStringLiteral("INGRESO POR ") + (r.EsNulo("INGRESOPOR") ? QStringLiteral("VENTA") : r.Texto("INGRESOPOR"));
  salida.push_back({serie, 1, r.Texto("NOMBRE"), r.DecimalDe("TOTAL"), std::nullopt, fecha});
  salida.push_back({serie, 2, ingreso, std::nullopt, r.DecimalDe("SUBTOTAL"), fecha});
  salida.push_back({serie, 3, general ? QStringLiteral("IVA POR PAGAR") : QStringLiteral("IVA POR PAGAR "), std::nullopt,
                    r.DecimalDe("TOTALIMPUESTO"), fecha});
}

// Lines of an outgoing document (credit, discount note). The single entry
// charges the income and VAT back; the monthly one credits them.
void Egreso(const Registros& r, const QString& serie, bool general, std::vector<RenglonPoliza>& salida) {
  const QDateTime fecha = r.FechaHora("FECHA");
  auto lado = [&](const QString& columna, bool cargo) {
    const Decimal v = r.DecimalDe(columna);
    return cargo ? std::pair{std::optional<Decimal>(v), std::optional<Decimal>()}
                 : std::pair{std::optional<Decimal>(), std::optional<Decimal>(v)};
  };
  const auto [c1, a1] = lado(QStringLiteral("SUBTOTAL"), !general);
  const auto [c2, a2] = lado(QStringLiteral("TOTALIMPUESTO"), !general);
  const auto [c3, a3] = lado(QStringLiteral("TOTAL"), general);
  salida.push_back({serie, 1, Concepto(QStringLiteral("EGRESO POR"), r), c1, a1, fecha});
  salida.push_back({serie, 1, QStringLiteral("IVA"), c2, a2, fecha});
  salida.push_back({serie, 2, r.Texto("NOMBRE"), c3, a3, fecha});
}

void OrdenaPorTipo(std::vector<RenglonPoliza>& r) {
  std::stable_sort(r.begin(), r.end(), [](const RenglonPoliza& a, const RenglonPoliza& b) { return a.tipo < b.tipo; });
}

}  // namespace

std::vector<RenglonPoliza> Poliza(Conexion& con, const QString& serie, int folio) {
  std::vector<RenglonPoliza> r;
  Registros d = con.Consulta(ConsultasEsquema::kDocumentoPoliza.arg(QStringLiteral("FACTURAS")), {serie, folio});
  while (d.Siguiente()) Ingreso(d, QString(), false, r);
  OrdenaPorTipo(r);
  return r;
}

std::vector<RenglonPoliza> PolizaNC(Conexion& con, const QString& serie, int folio, int tipo) {
  static const char* const kTablas[] = {"NOTASCRED", "NOTASCARGO", "NOTASDESC"};
  std::vector<RenglonPoliza> r;
  if (tipo < 1 || tipo > 3) return r;
  Registros d = con.Consulta(ConsultasEsquema::kDocumentoPoliza.arg(QString::fromLatin1(kTablas[tipo - 1])), {serie, folio});
  while (d.Siguiente()) Egreso(d, QString(), false, r);
  OrdenaPorTipo(r);
  return r;
}

std::vector<RenglonPoliza> PolizaGeneral(Conexion& con, int mes, int anio) {
  std::vector<RenglonPoliza> r;
  if (mes < 1 || mes > 12) return r;
  const QDateTime desde(QDate(anio, mes, 1), QTime(0, 0));
  const QDateTime hasta = desde.addMonths(1);
  const std::pair<const char*, bool> kTablas[] = {
      {"FACTURAS", true}, {"NOTASCARGO", true}, {"NOTASCRED", false}, {"NOTASDESC", false}};
  for (const auto& [tabla, ingreso] : kTablas) {
    Registros d = con.Consulta(ConsultasEsquema::kDocumentosMes.arg(QString::fromLatin1(tabla)), {desde, hasta});
    while (d.Siguiente()) {
      const QString serie = d.Texto("SERIE") + QString::number(d.Entero("FOLIO"));
      if (ingreso) Ingreso(d, serie, true, r);
      else Egreso(d, serie, true, r);
    }
  }
  std::stable_sort(r.begin(), r.end(), [](const RenglonPoliza& a, const RenglonPoliza& b) {
    return a.serie != b.serie ? a.serie < b.serie : a.tipo < b.tipo;
  });
  return r;
}
