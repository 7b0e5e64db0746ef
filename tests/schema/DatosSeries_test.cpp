#include "schema/PasosArranque.h"
#include "schema/Tablas.h"
#include "EsquemaPrueba.h"

namespace {

class DatosSeriesTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  SesionPrueba s;
  void SetUp() override {
    s.sesion.oConexion = con.get();
    for (const char* t : {"CLAFIEL", "SUCURSALES", "APROBACION", "CAT_REGIMENFISCAL"}) ASSERT_TRUE(con->CreaTabla(*BuscaTabla(t)));
  }
  QString Fila(const char* serie) {
    Registros r = con->Consulta("SELECT TIPO_DOCUMENTO, SUCURSAL FROM CLAFIEL WHERE serie = ?", {serie});
    return r.Siguiente() ? r.Texto("TIPO_DOCUMENTO") + "/" + r.Texto("SUCURSAL") : "sin fila";
  }
};

TEST_F(DatosSeriesTest, TipoYSucursalDeCadaSerie) {
  con->Inserta("SUCURSALES", {"SUCURSAL", "SERIEFACTURA", "SERIENOTACREDITO", "SERIEPAGO", "SERIERET"}, {"01", "A", "A", "P", "r"});
  con->Inserta("SUCURSALES", {"SUCURSAL", "SERIEPAGO", "SERIETRASLADO"}, {"02", "B", "T"});
  con->Inserta("SUCURSALES", {"SUCURSAL", "SERIEFACTURA"}, {"03", "B"});
  for (auto [serie, tipo] : {std::pair{"A", ""}, {"B", ""}, {"T  ", ""}, {"R", ""}, {"X", ""}, {"P", "Facturas"}})
    con->Inserta("CLAFIEL", {"serie", "TIPO_DOCUMENTO"}, {serie, tipo});
  EXPECT_TRUE(CompletaTipoDocumentoClafiel(s.sesion));
  struct Caso { const char* serie; const char* esperado; };
  for (const Caso& c : {Caso{"A", "Facturas/01"},       // invoice column before credit-note column
                        Caso{"B", "Facturas/03"},       // the branch read last wins
                        Caso{"T  ", "Traslados/02"},    // trailing blanks of the series ignored
                        Caso{"R", "/"},                 // another letter case does not match
                        Caso{"X", "/"},                 // no branch holds it
                        Caso{"P", "Facturas/"}})        // a kind already set is kept
    EXPECT_EQ(Fila(c.serie).toStdString(), c.esperado) << c.serie;
}

TEST_F(DatosSeriesTest, NumeroDeCertificadoNuncaVacio) {
  struct Caso { const char* nombre; std::vector<QVariant> clafiel; std::vector<std::pair<const char*, int>> aprobaciones; QStringList esperado; };
  const Caso casos[] = {
      {"sin fuente no se borra nada", {QVariant(), ""}, {}, {"", ""}},
      {"de la aprobacion activa mas reciente", {QVariant(), ""}, {{"111", 1}, {"222", 1}, {"333", 0}}, {"222", "222"}},
      {"de la primera serie con numero, en orden de serie", {QVariant(), "999", "888"}, {{"222", 1}}, {"999", "999", "999"}},
  };
  for (const Caso& c : casos) {
    con->Ejecuta("DELETE FROM CLAFIEL");
    con->Ejecuta("DELETE FROM APROBACION");
    int i = 0;
    for (const QVariant& cert : c.clafiel) con->Inserta("CLAFIEL", {"serie", "CERTIFICADO"}, {QString("S%1").arg(i++), cert});
    i = 0;
    for (const auto& [cert, activo] : c.aprobaciones) {
      con->Inserta("APROBACION", {"SERIE", "ANIOAPROB", "NOAPROB", "CERTIFICADO", "ACTIVO", "CUANDO"},
                   {"A", 2010, QString::number(i), cert, activo, QDateTime(QDate(2010, 1, 1 + i), QTime(0, 0))});
      ++i;
    }
    EXPECT_TRUE(CompletaCertificadoClafiel(s.sesion)) << c.nombre;
    QStringList obtenido;
    Registros r = con->Consulta("SELECT COALESCE(CERTIFICADO, '') AS C FROM CLAFIEL ORDER BY serie");
    while (r.Siguiente()) obtenido << r.Texto("C");
    EXPECT_EQ(obtenido.join(","), c.esperado.join(",")) << c.nombre;
  }
}

TEST_F(DatosSeriesTest, RegimenDeSucursalComoClaveDelCatalogo) {
  con->Inserta("CAT_REGIMENFISCAL", {"C_REGIMENFISCAL", "DESCRIPCION"}, {"601", "General de Ley Personas Morales"});
  con->Inserta("CAT_REGIMENFISCAL", {"C_REGIMENFISCAL", "DESCRIPCION"}, {"626", QString::fromUtf8("Régimen Simplificado de Confianza")});
  struct Caso { const char* sucursal; QVariant regimen; QString esperado; };
  const Caso casos[] = {
      {"01", QVariant(), ""},                                     // no regime: left alone, the rest go on
      {"02", "REGIMEN SIMPLIFICADO DE CONFIANZA", "626"},          // description, case and accents ignored
      {"03", "601", "601"},                                       // already a key
      {"04", "Regimen desconocido", "Regimen desconocido"},       // not in the catalog: kept
  };
  for (const Caso& c : casos) con->Inserta("SUCURSALES", {"SUCURSAL", "REGIMEN"}, {c.sucursal, c.regimen});
  EXPECT_TRUE(NormalizaRegimenSucursales(s.sesion));
  for (const Caso& c : casos)
    EXPECT_EQ(con->Escalar("SELECT COALESCE(REGIMEN, '') FROM SUCURSALES WHERE SUCURSAL = ?", {c.sucursal}).toString(), c.esperado)
        << c.sucursal;
}

}  // namespace
