#include <gtest/gtest.h>

#include "AyudaRetencion.h"
#include "platform/db/Conexion.h"
#include "withholding/ConsultaReporteRetencion.h"
#include "withholding/XmlRetencion.h"

namespace {

Registros Corre(EntornoCfdi& e, const QString& version, int folio) {
  const ConsultaRetencion c = ConsultaReporteRetencion(e.sesion, version, "R", folio);
  return e.con().Consulta(c.sql, c.valores);
}

class ConsultaRetencionPrueba : public ::testing::Test {
protected:
  void SetUp() override {
    PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
    Retencion(e.con(), 3, {{"MONTOTOTRET", D("60")}});
    for (const auto& [partida, monto] : {std::pair{3, "30"}, std::pair{1, "10"}, std::pair{2, "20"}})
      Fila(e.con(), "DETRETENCIONES", {{"SERIE", "R"}, {"FOLIO", 3}, {"PARTIDA", partida}, {"BASERET", D("100")},
                                       {"IMPUESTO", "001"}, {"MONTORET", D(monto)}, {"TIPOPAGRET", "04"}});
    SellaRetencion(e, 3);
  }
  EntornoCfdi e;
};

}  // namespace

TEST_F(ConsultaRetencionPrueba, ColumnasPorVersionYLineasEnOrden) {
  struct Caso {
    const char* version;
    int columnas;
  };
  for (const Caso& c : {Caso{"2.0", 70}, Caso{"", 70}, Caso{"1.0 ", 70}, Caso{"1.0", 64}}) {
    SCOPED_TRACE(c.version);
    Registros r = Corre(e, c.version, 3);
    ASSERT_EQ(r.Columnas(), c.columnas);
    EXPECT_EQ(r.NombreColumna(3).toUpper(), "FECHATIMBRADO");
    EXPECT_EQ(r.NombreColumna(4).toUpper(), c.columnas == 70 ? "VERSION" : "ANIOAPROB");
    EXPECT_EQ(r.NombreColumna(c.columnas - 1).toUpper(), "DESCRIPCIONCONCEPTOBENEFICIARIO");
    QStringList montos;
    while (r.Siguiente()) {
      montos << r.DecimalDe("MONTORET").Texto(2);
      EXPECT_EQ(r.Texto("RFCRECEP"), "XAXX010101000");
    }
    EXPECT_EQ(montos, QStringList({"10.00", "20.00", "30.00"}));
  }
  Registros r = Corre(e, "2.0", 3);
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.NombreColumna(9).toUpper(), "ISRCORRESPONDIENTE");
  EXPECT_EQ(r.Texto("VERSION"), "2.0");
  EXPECT_EQ(r.Texto("ANIONO"), "0/");
  EXPECT_TRUE(r.EsNulo("CADENATIMBRE"));
  // The issue date keeps its seconds.
  EXPECT_EQ(r.FechaHora("FECHA").toString("yyyy-MM-ddTHH:mm:ss"), "2024-03-15T09:08:07");
}

TEST_F(ConsultaRetencionPrueba, SinLineasUnaFilaYSinVersionLaUno) {
  Retencion(e.con(), 4, {{"VERSION", QVariant()}});
  SellaRetencion(e, 4);
  Registros r = Corre(e, "2.0", 4);
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("VERSION"), "1.0");
  for (const char* c : {"PARTIDA", "BASERET", "IMPUESTO", "MONTORET", "TIPOPAGRET", "CVETIPDIVOUTIL"})
    EXPECT_TRUE(r.Exacto(c).isNull()) << c;
  EXPECT_FALSE(r.Siguiente());
  // A series with a quote changes nothing of the statement.
  const ConsultaRetencion c = ConsultaReporteRetencion(e.sesion, "2.0", "R' OR '1'='1", 4);
  EXPECT_FALSE(c.sql.contains("OR '1'"));
  EXPECT_FALSE(e.con().Consulta(c.sql, c.valores).Siguiente());
}

TEST_F(ConsultaRetencionPrueba, CadenaDelTimbreSegunSuVersion) {
  const QString sello = e.con().Escalar("SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 3").toString();
  for (const char* version : {"1.0", "1.1"}) {
    SCOPED_TRACE(version);
    const QString timbre = TimbreFiscal(version, "5A3F1B2C-1111-2222-3333-444455556666", sello);
    e.con().Ejecuta("UPDATE DATOSELECTRONICA SET UUID = '5A3F1B2C-1111-2222-3333-444455556666', TIMBRADO = ? "
                    "WHERE SERIE = 'R' AND FOLIO = 3",
                    {timbre});
    Registros r = Corre(e, "2.0", 3);
    ASSERT_TRUE(r.Siguiente());
    const QString sat = QLatin1String(version) == "1.0" ? CadenaTimbreSat10(timbre.toUtf8()) : CadenaTimbreSat11(timbre.toUtf8());
    ASSERT_FALSE(sat.isEmpty());
    EXPECT_EQ(r.Texto("CADENATIMBRE"), sat);
  }
  EXPECT_EQ(CadenaTimbreRetencion(TimbreFiscal("1.0", "U-1", "S")).toString().left(9), "||1.0|U-1");
  EXPECT_FALSE(CadenaTimbreRetencion("no es un timbre").isValid());
}
