// The payment-level tax summary: rows selected by the payment's key, filed under
// its position, groups numbered by tax, factor and rate, amounts divided by each
// document's equivalence and rounded after the sum.
#include "PagosPrueba.h"
#include "capture/pagos/GuardaImpuestosPago.h"

namespace {

class GuardaImpuestosPagoTest : public ::testing::Test, public BaseFactura {
protected:
  void Documento(int control, int partida, const char* equivalencia) {
    con->Inserta("PAGOS_DETDR", {"SERIE", "FOLIO", "PARTIDA", "CONTROL_RP", "EQUIVALENCIA_DR"},
                 {"P", 100, partida, control, equivalencia ? D(equivalencia).AVariant() : QVariant()});
  }
  void Impuesto(int control, int partidaDR, const char* tipo, const char* impuesto, const char* factor, const char* tasa,
                const char* base, const char* importe) {
    con->Inserta("Impuestos_pagos_dr",
                 {"Serie", "Folio", "Tipo_impuesto", "Base", "Impuesto", "Tipo_factor", "Tasa_ocuota", "Importe", "Control_rp",
                  "Partida_dr", "Partida_impuesto"},
                 {"P", 100, tipo, D(base).AVariant(), impuesto, factor, D(tasa).AVariant(), D(importe).AVariant(), control,
                  partidaDR, 1});
  }
  QStringList Traslados() {
    QStringList v;
    Registros r = con->Consulta("SELECT Partida_rp, Partida, Impuestop, Tipofactorp, Tasaocuotap, Basep, Importep "
                                "FROM Impuestos_trasladosp ORDER BY Partida_rp, Partida");
    while (r.Siguiente())
      v << QStringLiteral("%1.%2 %3 %4 %5 %6 %7")
               .arg(r.Entero("Partida_rp")).arg(r.Entero("Partida")).arg(r.Texto("Impuestop"), r.Texto("Tipofactorp"))
               .arg(T(r.DecimalDe("Tasaocuotap")), T(r.DecimalDe("Basep")), T(r.DecimalDe("Importep")));
    return v;
  }
  QStringList Retenciones() {
    QStringList v;
    Registros r = con->Consulta("SELECT Partida_rp, Partida, Impuestop, Importep FROM Impuestos_retencionesp "
                                "ORDER BY Partida_rp, Partida");
    while (r.Siguiente())
      v << QStringLiteral("%1.%2 %3 %4").arg(r.Entero("Partida_rp")).arg(r.Entero("Partida")).arg(r.Texto("Impuestop"))
               .arg(T(r.DecimalDe("Importep")));
    return v;
  }
};

TEST_F(GuardaImpuestosPagoTest, LlaveYPosicionAparteConEquivalenciasUnoYDos) {
  // Payment key 1 at position 1; key 2 was deleted; key 3 now sits at position 2.
  // Both payments have a document numbered 1, with different equivalences.
  Documento(1, 1, "4");
  Documento(3, 1, "1");
  Documento(3, 2, "2");
  Impuesto(1, 1, "Traslado", "002", "Tasa", "0.16", "400", "64");
  Impuesto(3, 1, "Traslado", "002", "Tasa", "0.16", "10.000001", "1.6");
  Impuesto(3, 2, "Traslado", "002", "Tasa", "0.16", "0.000001", "1.6");
  Impuesto(3, 1, "Traslado", "002", "Exento", "0", "50", "0");
  Impuesto(3, 2, "Traslado", "001", "Tasa", "0.1", "100", "10");
  Impuesto(3, 1, "Retencion", "002", "Tasa", "0.106667", "100", "10.6667");
  Impuesto(3, 2, "Retencion", "001", "Tasa", "0.1", "100", "10");
  Impuesto(3, 1, "Retencion", "001", "Tasa", "0.0125", "100", "1.25");
  for (const auto& [control, posicion] : {std::pair{1, 1}, std::pair{3, 2}}) {
    GuardaImpuestosPago(*con, "P", 100, control, posicion, false);
    GuardaImpuestosPago(*con, "P", 100, control, posicion, true);
  }
  // Key 3's first transfer: 10.000001 + 0.000001 / 2 = 10.0000015, rounded half to
  // even after the sum (10.000002); rounding each part first would give 10.000001.
  EXPECT_EQ(Traslados(), QStringList({"1.1 002 Tasa 0.16 100 16", "2.1 001 Tasa 0.1 50 5", "2.2 002 Exento 0 50 0",
                                      "2.3 002 Tasa 0.16 10.000002 2.4"}));
  EXPECT_EQ(Retenciones(), QStringList({"2.1 001 1.25", "2.2 001 5", "2.3 002 10.6667"}));
  // A payment without taxes of a kind writes nothing of it.
  GuardaImpuestosPago(*con, "P", 100, 2, 3, false);
  EXPECT_EQ(Traslados().size(), 4);
}

}  // namespace
