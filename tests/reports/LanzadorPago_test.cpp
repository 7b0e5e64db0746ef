/*
 * Checks the values PreparaImpresionPago works out for the payment receipt P 15, such as the
 * footer's height, the note's texts and the caption. Each case rewrites the same PAGOS row and
 * prepares it again; at the end GeneraReportePago runs the whole report.
 */
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/Reporte.h"
#include "reports/GeneraReporte.h"

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

TEST(LanzadorPago, ValoresDelReciboParaSuLayout) {
  EntornoCfdi e;
  CargaPago20(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  struct Caso {
    const char *pagare, *garantia, *cupon, *servicio, *promocion;
    int alto;
    const char *tasa, *plazo;
  };
  // The rate is the text before the first bar and the term is the rest without bars, so "1/2/3"
  // gives "1%" and "23". A lone "5" leaves the term empty although PLAZO is 30.
  const Caso casos[] = {
      {"", "", "", "", "", 3570, "", ""},
      {"5/30", "", "", "", "", 6855, "5%", "30"},
      {"5", "", "c.png", "", "", 8925, "5%", ""},
      {"/30", "G", "c.png", "", "p.png", 10895, "%", "30"},
      {"1/2/3", "", "", "", "", 6855, "1%", "23"},
      {"", "G", "", "", "", 7500, "", ""},
      {"", "G", "c.png", "", "", 11010, "", ""},
      {"", "G", "c.png", "S", "p.png", 10895, "", ""},
  };
  for (const Caso& c : casos) {
    // All five columns are written in each round, so nothing carries over from the previous case.
    e.con().Ejecuta(QStringLiteral("UPDATE PAGOS SET PAGARE = ?, GARANTIA = ?, CUPON = ?, SERVICIO = ?, PROMOCION = ?, PLAZO = 30"),
                    {Str(c.pagare), Str(c.garantia), Str(c.cupon), Str(c.servicio), Str(c.promocion)});
    const ImpresionPago p = PreparaImpresionPago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 1, false, false);
    EXPECT_EQ(p.altoPie, c.alto) << c.pagare << c.garantia << c.cupon << c.servicio << c.promocion;
    EXPECT_EQ(p.textos.value(QStringLiteral("LBLPORINT")), Str(c.tasa));
    EXPECT_EQ(p.textos.value(QStringLiteral("LBLPPLAZO")), Str(c.plazo));
    EXPECT_EQ(p.mostrarimg, c.alto == 3570 ? 0 : 1);
    // The guarantee gets its own position only without a note: "/30" with "G" expects -1.
    EXPECT_EQ(p.arribaGarantia, (*c.garantia && !*c.pagare) ? 5670 : -1);
    EXPECT_EQ(p.registros, 2);
    EXPECT_EQ(p.caption, QStringLiteral("P  15"));
    EXPECT_TRUE(p.version40);
    if (*c.pagare) {
      EXPECT_EQ(p.textos.value(QStringLiteral("DIAPAGARE")), QStringLiteral("13/07/2023"));
      EXPECT_EQ(p.textos.value(QStringLiteral("IMPAGARE")), QStringLiteral("$ 15,000.00"));
      EXPECT_EQ(p.textos.value(QStringLiteral("Label55")), QStringLiteral("P   15"));
    }
  }
  // The 4.0 query returns the receipt's one row.
  const ImpresionPago p = PreparaImpresionPago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 1, false, false);
  EXPECT_EQ(p.consulta.parametros.size(), 3);
  // PAGOS still holds the last case here, with guarantee, coupon, service and promotion filled.
  EXPECT_NO_THROW(GeneraReportePago(e.sesion, QString(), QStringLiteral("4.0"), QStringLiteral("P"), 15, 1, 0, 1, false, false));
}

}  // namespace
