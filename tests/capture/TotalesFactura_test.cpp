/*
 * Checks how an invoice's totals come out of its captured lines, and the helpers around them. The
 * parameterised cases add their lines through AgregaPartida to a test database, then ask
 * CalculaTotalFactura for the sums, with the decimals that DecimalesDeMoneda gives for the
 * currency. CalculaTotales is tried without a session, on lines filled in by hand. The remaining
 * tests walk tables of their own: the amount in words, the currency's decimals and the limits of
 * the amount boxes.
 */
#include "capture/partidas/TotalesFactura.h"

#include "PartidasPrueba.h"

namespace {

// One invoice and what it must add up to. The amounts are text so that D reads them as exact
// decimals, with no binary float in between. gruposTraslado leaves retentions out: one IVA
// transfer beside ISR and IVA retentions still expects 1.
struct CasoTotales {
  const char* nombre;
  std::vector<PartidaCapturada> lineas;
  const char* moneda;
  const char* subtotal;
  const char* descuento;
  const char* traslados;
  const char* retenidos;
  const char* total;
  int gruposTraslado;
  const char* documento = "Factura";
};

class TotalesFacturaTest : public ::testing::TestWithParam<CasoTotales> {};

TEST_P(TotalesFacturaTest, SumaPorGrupoYRedondeaUnaVezALaMoneda) {
  const CasoTotales& caso = GetParam();
  BasePartidas b;
  // Another user's scratch tax under the same folio counts in nobody else's totals.
  b.con->Inserta(QStringLiteral("TEMP_IMPUESTOS"),
                 {"CONTROL", "PARTIDA", "RETENCIONOTRASLADO", "IMPUESTO", "TIPOFACTOR", "TASAOCUOTA", "IMPORTE",
                  "FOLIO_TEMP", "QUIEN"},
                 {1, 1, "Traslado", "IVA", "Tasa", QVariant::fromValue(D("0.16")), QVariant::fromValue(D("999")), 1, "OTRO"});
  CapturaPartidas c;
  for (const auto& l : caso.lineas)
    ASSERT_TRUE(AgregaPartida(b.sesion, c, l, QString::fromUtf8(caso.documento), Decimal(0)));
  OpcionesTotales o;
  o.moneda = QString::fromLatin1(caso.moneda);
  // The 2 applies only when the currency's decimals aren't known; JPY gets 0.
  o.decimales = DecimalesDeMoneda(b.sesion, o.moneda, 2);
  const TotalesFactura t = CalculaTotalFactura(b.sesion, c, o);
  EXPECT_EQ(t.subtotal, D(caso.subtotal));
  EXPECT_EQ(t.descuento, D(caso.descuento));
  EXPECT_EQ(t.totalTraslados, D(caso.traslados));
  EXPECT_EQ(t.totalRetenidos, D(caso.retenidos));
  EXPECT_EQ(t.total, D(caso.total)) << t.total.Texto().toStdString();
  EXPECT_EQ(static_cast<int>(t.traslados.size()), caso.gruposTraslado);
}

const char* const T = "Traslado";
const char* const R = "Retencion";

INSTANTIATE_TEST_SUITE_P(
    Casos, TotalesFacturaTest,
    ::testing::Values(
        CasoTotales{"SinLineas", {}, "MXN", "0", "0", "0", "0", "0", 0},
        CasoTotales{"Iva16", {Linea("2", "50", "0", {Imp(T, "IVA", "Tasa", "0.16", "100", "16")})},
                    "MXN - Peso Mexicano", "100", "0", "16", "0", "116", 1},
        CasoTotales{"FacturaGlobal",
                    {Linea("1", "86.21", "0", {Imp(T, "IVA", "Tasa", "0.16", "86.21", "13.7936")}),
                     Linea("1", "43.10", "0", {Imp(T, "IVA", "Tasa", "0.16", "43.10", "6.896")})},
                    "MXN", "129.31", "0", "20.69", "0", "150.00", 1, "Factura Global"},
        CasoTotales{"Iva0YExento",
                    {Linea("1", "100", "0", {Imp(T, "IVA", "Tasa", "0", "100", "0")}),
                     Linea("1", "50", "0", {Imp(T, "IVA", "Exento", "0", "50", "0")})},
                    "MXN", "150", "0", "0", "0", "150", 2},
        CasoTotales{"IepsTasaYCuotaConIva",
                    {Linea("1", "100", "0",
                           {Imp(T, "IEPS", "Tasa", "0.265", "100", "26.5"), Imp(T, "IVA", "Tasa", "0.16", "100", "16")}),
                     Linea("10", "20", "0", {Imp(T, "IEPS", "Cuota", "5.9195", "10", "59.195")})},
                    "MXN", "300", "0", "101.70", "0", "401.70", 3},
        CasoTotales{"RetencionesIsrEIva",
                    {Linea("1", "1000", "0",
                           {Imp(T, "IVA", "Tasa", "0.16", "1000", "160"), Imp(R, "ISR", "Tasa", "0.10", "1000", "100"),
                            Imp(R, "IVA", "Tasa", "0.106667", "1000", "106.667")})},
                    "MXN", "1000", "0", "160", "206.67", "953.33", 1},
        CasoTotales{"DescuentoBajaLaBase",
                    {Linea("2", "50", "10", {Imp(T, "IVA", "Tasa", "0.16", "90", "14.4")})},
                    "MXN", "100", "10", "14.40", "0", "104.40", 1},
        CasoTotales{"GrupoSumadoAntesDeRedondear",
                    {Linea("1", "6.28125", "0", {Imp(T, "IVA", "Tasa", "0.16", "6.28125", "1.005")}),
                     Linea("1", "6.28125", "0", {Imp(T, "IVA", "Tasa", "0.16", "6.28125", "1.005")})},
                    "MXN", "12.56", "0", "2.01", "0", "14.57", 1},
        CasoTotales{"ObjetoImpuesto01NoCuenta",
                    {Linea("1", "100", "0", {Imp(T, "IVA", "Tasa", "0.16", "100", "16")}, "01")},
                    "MXN", "100", "0", "0", "0", "100", 0},
        CasoTotales{"ImpuestoFueraDelCatalogoNoCuenta",
                    {Linea("1", "100", "0", {Imp(T, "IVA", "Tasa", "0.16", "100", "16"),
                                             Imp(T, "IMPUESTO LOCAL", "Tasa", "0.02", "100", "2")})},
                    "MXN", "100", "0", "16", "0", "116", 1},
        CasoTotales{"MonedaSinDecimales",
                    {Linea("1", "1000.5", "0.4", {Imp(T, "IVA", "Tasa", "0.16", "1000.1", "160.016")}),
                     Linea("1", "99.5", "0", {Imp(R, "ISR", "Tasa", "0.10", "99.5", "9.95")})},
                    "JPY", "1100", "0", "160", "10", "1250", 1}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(TotalesFactura, ImpuestoDelDocumentoPorPartidaOPorPorcentaje) {
  CapturaPartidas c;
  for (const char* imp : {"1.004", "1.004"}) {
    LineaPartida l;
    l.importe = D("10.333333");
    l.descuento = D("0.333333");
    l.impuesto = D(imp);
    c.oPartidas.push_back(l);
  }
  OpcionesTotales o;
  o.moneda = QStringLiteral("MXN");
  // A whole percentage, unlike the 0.16 fractions of the line taxes above.
  o.porcentajeIva = D("16");
  // Per line: the lines' tax as the grid shows it, two decimals each.
  o.impuestoPorPartida = true;
  // Each 1.004 is rounded to 1.00 before adding; adding first would give 2.008 and so 2.01.
  EXPECT_EQ(CalculaTotales(c, o).impuesto, D("2.00"));
  // Otherwise the percentage on the unrounded sums: (20.666666 - 0.666666) x 16%.
  o.impuestoPorPartida = false;
  o.retencionISR = D("1");
  o.ieps = D("0.5");
  const TotalesFactura t = CalculaTotales(c, o);
  EXPECT_EQ(t.impuesto, D("3.2"));
  EXPECT_EQ(t.subtotal, D("20.67"));
  EXPECT_EQ(t.descuento, D("0.67"));
  // 20 + 3.2 of tax + 0.5 of IEPS - 1 of ISR retention = 22.7: the last two enter as money, not as
  // rates.
  EXPECT_EQ(t.total, D("22.7"));
}

// Pesos go in parentheses with M.N., dollars and euros have a name after the cents, and GBP is
// printed as its code. Case doesn't matter in the key: "eur - Euro" reads as EUR. The result is
// empty without a currency and at 1000000000.00, while 999999999.99 still has words.
TEST(TotalesFactura, ImporteConLetraSigueATodaMoneda) {
  struct Caso {
    const char* total;
    const char* moneda;
    const char* letra;
  };
  for (const Caso& c : std::vector<Caso>{
           {"1160.50", "MXN - Peso Mexicano", "(UN MIL CIENTO SESENTA PESOS 50/100 M.N.)"},
           {"1160.50", "USD - Dólar americano", "UN MIL CIENTO SESENTA 50/100 DOLARES"},
           {"21", "EUR", "VEINTIUN 00/100 EUROS"},
           {"21", "eur - Euro", "VEINTIUN 00/100 EUROS"},
           {"5", "GBP - Libra Esterlina", "CINCO 00/100 GBP"},
           {"999999999.99", "MXN", "(NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS "
                                   "NOVENTA Y NUEVE PESOS 99/100 M.N.)"},
           {"1000000000.00", "MXN", ""},
           {"10", "", ""},
       }) {
    EXPECT_EQ(ImporteEnLetra(D(c.total), QString::fromUtf8(c.moneda)), QString::fromUtf8(c.letra))
        << c.total << " " << c.moneda;
  }
}

// For the known currencies the fallback differs from the right answer (4 against 2, 2 against 0),
// so a result that merely echoed it would fail. Only XXZ gets its fallback back.
TEST(TotalesFactura, DecimalesDeLaMoneda) {
  BasePartidas b;
  EXPECT_EQ(DecimalesDeMoneda(b.sesion, QStringLiteral("MXN - Peso Mexicano"), 4), 2);
  EXPECT_EQ(DecimalesDeMoneda(b.sesion, QStringLiteral("CLP"), 2), 0);
  EXPECT_EQ(DecimalesDeMoneda(b.sesion, QStringLiteral("XXZ"), 3), 3);
}

// A discount may equal the total but not pass it: 116 on 116 is taken, 117 isn't. An IVA retention
// one cent over, 116.01, is refused too. At the top, 9999999999999.00 is too large and one cent
// less is taken.
TEST(TotalesFactura, CajasDeImporteFueraDeLimite) {
  struct Caso {
    CajaImporte caja;
    const char* valor;
    const char* total;
    // Null stands for an accepted value, compared below as an empty string.
    const char* mensaje;
  };
  for (const Caso& c : std::vector<Caso>{
           {CajaImporte::Descuento, "117", "116", "El Monto total por factura no puede ser menor que cero"},
           {CajaImporte::Descuento, "116", "116", nullptr},
           {CajaImporte::RetencionISR, "200", "116", "El Monto total por factura no puede ser menor de cero"},
           {CajaImporte::RetencionIVA, "116.01", "116", "El Monto total por factura no puede ser menor de cero"},
           {CajaImporte::OtrasRetenciones, "1", "116", nullptr},
           {CajaImporte::Subtotal, "9999999999999.00", "1", "El Monto total por factura ha sido excedido"},
           {CajaImporte::Ieps, "9999999999998.99", "1", nullptr},
       }) {
    const auto r = RevisaCajaImporte(c.caja, D(c.valor), D(c.total));
    EXPECT_EQ(r.value_or(QString()), c.mensaje ? QString::fromUtf8(c.mensaje) : QString()) << c.valor;
  }
}

}  // namespace
