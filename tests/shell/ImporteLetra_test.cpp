/*
 * Compares the words ConvierteImporteALetra writes for an amount and a currency with a table of
 * expected texts. The rows fix the two layouts, the number words up to the hundreds of millions,
 * the rounding of cents and the upper limit. Each row is checked with a non-fatal expectation that
 * prints its amount, so one run shows all the failing rows.
 */
#include <gtest/gtest.h>

#include "shell/ImporteLetra.h"

TEST(ImporteLetra, TablaDeImportes) {
  struct Caso { const char* importe; const char* moneda; const char* esperado; };
  // Pesos go in parentheses with the cents after the currency and M.N. at the end; the other
  // currencies here have no parentheses and put the cents before the name. Rounding can carry:
  // 0.995 becomes 100 cents, so the text says UN and 00/100. A minus sign is dropped, and
  // 1000000000, the first amount with ten digits, gives an empty text.
  const Caso casos[] = {
      {"0", "PESOS", "(CERO PESOS 00/100 M.N.)"},
      {"0.50", "PESOS", "(CERO PESOS 50/100 M.N.)"},
      {"1", "PESOS", "(UN PESOS 00/100 M.N.)"},
      {"16", "PESOS", "(DIECISEIS PESOS 00/100 M.N.)"},
      {"21", "PESOS", "(VEINTIUN PESOS 00/100 M.N.)"},
      {"31", "PESOS", "(TREINTA Y UN PESOS 00/100 M.N.)"},
      {"100", "PESOS", "(CIEN PESOS 00/100 M.N.)"},
      {"101", "PESOS", "(CIENTO UN PESOS 00/100 M.N.)"},
      {"1000", "PESOS", "(UN MIL PESOS 00/100 M.N.)"},
      {"1234.56", "PESOS", "(UN MIL DOSCIENTOS TREINTA Y CUATRO PESOS 56/100 M.N.)"},
      {"10500", "PESOS", "(DIEZ MIL QUINIENTOS PESOS 00/100 M.N.)"},
      {"21000", "PESOS", "(VEINTIUN MIL PESOS 00/100 M.N.)"},
      {"110000", "PESOS", "(CIENTO DIEZ MIL PESOS 00/100 M.N.)"},
      {"1000000", "PESOS", "(UN MILLON PESOS 00/100 M.N.)"},
      {"1010000", "PESOS", "(UN MILLON DIEZ MIL PESOS 00/100 M.N.)"},
      {"2000000", "PESOS", "(DOS MILLONES PESOS 00/100 M.N.)"},
      {"20000000", "PESOS", "(VEINTE MILLONES PESOS 00/100 M.N.)"},
      {"200000000", "PESOS", "(DOSCIENTOS MILLONES PESOS 00/100 M.N.)"},
      {"999999999.99", "PESOS",
       "(NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS "
       "99/100 M.N.)"},
      {"-35.20", "PESOS", "(TREINTA Y CINCO PESOS 20/100 M.N.)"},
      {"1", "DOLARES", "UN 00/100 DOLARES"},
      {"1234.50", "euros", "UN MIL DOSCIENTOS TREINTA Y CUATRO 50/100 EUROS"},
      {"12", " pesos ", "(DOCE PESOS 00/100 M.N.)"},
      // Cents are rounded half away from zero, exactly (no binary fraction).
      {"2.675", "PESOS", "(DOS PESOS 68/100 M.N.)"},
      {"0.995", "PESOS", "(UN PESOS 00/100 M.N.)"},
      {"21000000", "PESOS", "(VEINTIUN MILLONES PESOS 00/100 M.N.)"},
      {"1001001", "PESOS", "(UN MILLON UN MIL UN PESOS 00/100 M.N.)"},
      {"45.07", "PESOS", "(CUARENTA Y CINCO PESOS 07/100 M.N.)"},
      {"1000000000", "PESOS", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ConvierteImporteALetra(Decimal::De(c.importe), c.moneda), QString::fromUtf8(c.esperado)) << c.importe;
}
