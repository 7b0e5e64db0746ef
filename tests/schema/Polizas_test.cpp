#include "schema/Polizas.h"
#include "schema/Tablas.h"
#include "EsquemaPrueba.h"

namespace {

class PolizasTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  void SetUp() override {
    for (const char* t : {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC"}) ASSERT_TRUE(con->CreaTabla(*BuscaTabla(t)));
  }
  void Documento(const char* tabla, const char* serie, int folio, const QVariant& ingresoPor, const QDateTime& fecha) {
    con->Inserta(tabla, {"SUCURSAL", "SERIE", "FOLIO", "NOMBRE", "SUBTOTAL", "TOTALIMPUESTO", "TOTAL", "INGRESOPOR", "FECHA"},
                 {"MATRIZ", serie, folio, "Cliente", QVariant::fromValue(Decimal::De("100")), QVariant::fromValue(Decimal::De("16")),
                  QVariant::fromValue(Decimal::De("116")), ingresoPor, fecha});
  }
};

QString Texto(const std::vector<RenglonPoliza>& r) {
  QStringList l;
  for (const auto& x : r)
    l << QStringLiteral("%1|%2|%3|%4|%5").arg(x.serie).arg(x.tipo).arg(x.campo.isNull() ? "NULL" : x.campo,
                                                                      x.cargo ? x.cargo->Texto(2) : "-", x.abono ? x.abono->Texto(2) : "-");
  return l.join("\n");
}

TEST_F(PolizasTest, AsientosDeUnDocumento) {
  const QDateTime f(QDate(2024, 3, 5), QTime(10, 0));
  Documento("FACTURAS", "A", 1, QVariant(), f);
  Documento("FACTURAS", "A", 2, "SERVICIOS", f);
  Documento("NOTASCRED", "NC", 1, "DEVOLUCION", f);
  Documento("NOTASDESC", "ND", 1, QVariant(), f);
  struct Caso { const char* nombre; std::vector<RenglonPoliza> obtenido; const char* esperado; };
  const Caso casos[] = {
      {"factura sin concepto", Poliza(*con, "A", 1), "|1|Cliente|116.00|-\n|2|INGRESO POR VENTA|-|100.00\n|3|IVA POR PAGAR |-|16.00"},
      {"factura con concepto", Poliza(*con, "A", 2), "|1|Cliente|116.00|-\n|2|INGRESO POR SERVICIOS|-|100.00\n|3|IVA POR PAGAR |-|16.00"},
      {"factura que no existe", Poliza(*con, "A", 9), ""},
      {"nota de credito", PolizaNC(*con, "NC", 1, 1), "|1|EGRESO PORDEVOLUCION|100.00|-\n|1|IVA|16.00|-\n|2|Cliente|-|116.00"},
      {"nota de descuento sin concepto", PolizaNC(*con, "ND", 1, 3), "|1|NULL|100.00|-\n|1|IVA|16.00|-\n|2|Cliente|-|116.00"},
      {"tipo fuera de la lista", PolizaNC(*con, "NC", 1, 4), ""},
  };
  for (const auto& c : casos) EXPECT_EQ(Texto(c.obtenido).toStdString(), c.esperado) << c.nombre;
}

TEST_F(PolizasTest, AsientosDelMesPorSerieYTipo) {
  Documento("FACTURAS", "B", 1, "VENTA", QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
  Documento("NOTASCRED", "A", 7, "DEV", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
  Documento("FACTURAS", "C", 1, "VENTA", QDateTime(QDate(2024, 4, 1), QTime(0, 0)));  // next month
  Documento("NOTASCARGO", "D", 1, QVariant(), QDateTime(QDate(2024, 2, 29), QTime(12, 0)));  // month before
  EXPECT_EQ(Texto(PolizaGeneral(*con, 3, 2024)).toStdString(),
            "A7|1|EGRESO PORDEV|-|100.00\nA7|1|IVA|-|16.00\nA7|2|Cliente|116.00|-\n"
            "B1|1|Cliente|116.00|-\nB1|2|INGRESO PORVENTA|-|100.00\nB1|3|IVA POR PAGAR|-|16.00");
}

}  // namespace
