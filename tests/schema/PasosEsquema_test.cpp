#include <QSet>

#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"
#include "schema/Tablas.h"
#include "EsquemaInicial.h"
#include "EsquemaPrueba.h"

namespace {

InfoColumna Info(const char* tipo) {
  const TipoSql t = TipoSql::Analiza(tipo);
  return InfoColumna{true, t.nombre, t.LongitudAlmacenada(), t.precision, t.escala};
}

TEST(EsMasAngostaTest, SoloSeAmpliaLoQueNoCabe) {
  struct Caso { const char* actual; const char* declarado; bool angosta; };
  const Caso casos[] = {
      {"varchar(5)", "varchar(10)", true},      {"varchar(10)", "varchar(10)", false},
      {"varchar(200)", "varchar(100)", false},  {"varchar(8000)", "varchar(MAX)", true},
      {"varchar(MAX)", "varchar(MAX)", false},  {"text", "varchar(MAX)", false},
      {"char(4)", "varchar(200)", true},        {"xml", "varchar(MAX)", true},
      {"decimal(12,4)", "decimal(19,6)", true}, {"decimal(19,6)", "decimal(19,6)", false},
      {"decimal(18,2)", "decimal(18,6)", true}, {"decimal(24,8)", "decimal(19,6)", false},
      {"int", "decimal(19,6)", true},           {"money", "decimal(19,6)", true},
      {"float", "decimal(18,6)", false},        {"int", "decimal(18,6)", true},
      {"decimal(18,6)", "decimal(18,6)", false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(EsMasAngosta(Info(c.actual), TipoSql::Analiza(c.declarado)), c.angosta) << c.actual << " -> " << c.declarado;
  EXPECT_FALSE(EsMasAngosta(InfoColumna{}, TipoSql::Analiza("varchar(10)")));  // a missing column is not widened
}

TEST(DeclaracionesTest, TablasDeTrabajoPorUsuarioYTablasFinalesAlMenosIgualDeAnchas) {
  const std::pair<const char*, const char*> gemelas[] = {
      {"ADDENDA", "TEMP_ADDENDA"}, {"IMPUESTOS", "TEMP_IMPUESTOS"}, {"DATOSADUANALES", "TEMP_DATOSADUANALES"},
      {"PAGOS_DETDR", "TEMP_PAGOS_DETDR"}, {"Impuestos_pagos_dr", "Temp_Impuestos_pagos_dr"}};
  for (const auto& [final, temporal] : gemelas) {
    const DefTabla* f = BuscaTabla(final);
    const DefTabla* t = BuscaTabla(temporal);
    ASSERT_TRUE(f && t) << final;
    EXPECT_TRUE(t->Columna("QUIEN") && t->Columna("FOLIO_TEMP")) << temporal;
    for (const DefColumna& c : t->columnas) {
      const DefColumna* enFinal = f->Columna(c.nombre);
      if (!enFinal) continue;
      const TipoSql tf = TipoSql::Analiza(enFinal->tipo);
      EXPECT_FALSE(EsMasAngosta(InfoColumna{true, tf.nombre, tf.LongitudAlmacenada(), tf.precision, tf.escala},
                                TipoSql::Analiza(c.tipo)))
          << final << "." << c.nombre.toStdString();
    }
  }
  // Names are unique without regard to case, and found in any spelling.
  QSet<QString> nombres;
  for (const DefTabla& t : TablasDelSistema()) {
    EXPECT_FALSE(nombres.contains(t.nombre.toUpper())) << t.nombre.toStdString();
    nombres.insert(t.nombre.toUpper());
  }
  EXPECT_EQ(BuscaTabla("temp_impuestos_pagos_dr"), BuscaTabla("Temp_Impuestos_pagos_dr"));
  EXPECT_EQ(BuscaColumna("informacionglobal", QString::fromUtf8("AÑO"))->tipo, "varchar(4)");
}

class PasosEsquemaTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  SesionPrueba s;
  void SetUp() override { s.sesion.oConexion = con.get(); }
  void Crea(std::initializer_list<const char*> tablas) {
    for (const DefTabla& t : EsquemaInicial())
      for (const char* n : tablas)
        if (t.nombre == n) ASSERT_TRUE(con->CreaTabla(t)) << n;
  }
};

TEST_F(PasosEsquemaTest, ListasMaestrasNuevasSeLlenanDeLoEmitido) {
  Crea({"FACTURAS", "DETFAC", "ARTICULOS"});
  con->Inserta("ARTICULOS", {"ARTICULO"}, {"YA-EXISTIA"});
  const QStringList cols{"SUCURSAL", "SERIE", "FOLIO", "NOMBRE", "RFC"};
  con->Inserta("FACTURAS", cols, {"M", "A", 1, "Uno", "AAA010101AAA"});
  con->Inserta("FACTURAS", cols, {"M", "A", 2, "Uno", "AAA010101AAA"});
  con->Inserta("FACTURAS", cols, {"M", "A", 3, "Dos", "BBB010101BBB"});
  con->Inserta("DETFAC", {"SERIE", "FOLIO", "ARTICULO", "PRECIO"}, {"A", 1, "X", QVariant::fromValue(Decimal::De("1"))});
  EXPECT_TRUE(CreaTablasFaltantes(s.sesion));
  EXPECT_TRUE(s.mensajes.mensajes.empty());
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 2);  // one per distinct receiver
  EXPECT_EQ(con->Escalar("SELECT CONTRIBUYENTE FROM CLIENTES WHERE RFC = ?", {"BBB010101BBB"}).toString(), "Dos");
  // The list that existed is not filled again.
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM ARTICULOS").toInt(), 1);
  for (const char* t : {"RETENCIONES", "DETRETENCIONES", "DIVIDENDOS", "COMP_INTERESES", "COMP_PAGOS_EXTRANJERO", "TEMP_ADDENDA",
                        "IMPUESTOS", "IMPUESTOS_ARTICULOS", "TEMP_IMPUESTOS", "TEMP_DATOSADUANALES", "TEMP_PAGOS_DETDR", "CAT_ADUANA",
                        "EMISOR_TIMBRADO", "CAT_CVERETENC", "CAT_TIPOPAGORET"})
    EXPECT_TRUE(con->ExisteTabla(t)) << t;
}

TEST_F(PasosEsquemaTest, SemillasIncompletasSeCompletanEnElSiguienteArranque) {
  ASSERT_TRUE(con->CreaTabla(*BuscaTabla("CAT_PAISES")));
  for (const char* c : {"AF", "AL", "DE", "AD", "AO", "AI", "AQ", "AG", "AN"})
    con->Inserta("CAT_PAISES", {"CLAVE", "DESCRIPCION"}, {c, QString("pais ") + c});
  ActualizaEsquemaBase(s.sesion);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_PAISES").toInt(), 247);
  EXPECT_EQ(con->Escalar("SELECT COUNT(DISTINCT CLAVE) FROM CAT_PAISES").toInt(), 247);
  EXPECT_EQ(con->Escalar("SELECT DESCRIPCION FROM CAT_PAISES WHERE CLAVE = ?", {"AF"}).toString(), "pais AF");  // kept
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM CAT_TIPOCONTRIBUYENTE").toInt(), 9);
}

TEST_F(PasosEsquemaTest, CantidadEnteraPasaADecimalSinPerderValores) {
  DefTabla detfac = *BuscaTabla("DETFAC");
  detfac.columnas[5].tipo = "int";  // CANTIDAD
  ASSERT_TRUE(con->CreaTabla(detfac));
  con->Inserta("DETFAC", {"SERIE", "FOLIO", "CANTIDAD"}, {"A", 1, 7});
  ActualizaEsquemaBase(s.sesion);
  const InfoColumna i = con->Columna("DETFAC", "CANTIDAD");
  EXPECT_EQ(i.tipo, "decimal");
  EXPECT_EQ(i.escala, 6);
  EXPECT_EQ(Decimal::DeVariant(con->Escalar("SELECT CANTIDAD FROM DETFAC")), Decimal::De("7"));
  con->Inserta("DETFAC", {"SERIE", "FOLIO", "CANTIDAD"}, {"A", 2, QVariant::fromValue(Decimal::De("1.123456"))});
  EXPECT_EQ(Decimal::DeVariant(con->Escalar("SELECT CANTIDAD FROM DETFAC WHERE FOLIO = 2")), Decimal::De("1.123456"));
}

TEST_F(PasosEsquemaTest, SerieYFolioRepetidosSeReportanYElArranqueSigue) {
  Crea({"FACTURAS"});
  con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO"}, {"M", "A", 1});
  con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO"}, {"N", "A", 1});
  ActualizaEsquemaBase(s.sesion);
  ASSERT_FALSE(s.mensajes.mensajes.empty());
  EXPECT_EQ(s.mensajes.mensajes.back().texto, "Ha ocurrido un Error al procesar el Alter Table");
  EXPECT_EQ(s.mensajes.mensajes.back().titulo, "TRAMELOX");
  EXPECT_EQ(s.mensajes.mensajes.back().icono, Icono::Critico);
  EXPECT_FALSE(con->TieneClaveUnica("FACTURAS", {"SERIE", "FOLIO"}));
  EXPECT_TRUE(con->Columna("FACTURAS", "METODOPAGO").existe);  // the other steps ran
  EXPECT_TRUE(con->ExisteTabla("CAT_PAISES"));
}

TEST_F(PasosEsquemaTest, AcuseDeCancelacionEsTextoLargo) {
  EXPECT_EQ(BuscaColumna("CANCELACION", "ACUSECANCELACION")->tipo, "varchar(MAX)");
  // An older database declared it varchar(8000): widened at start-up, rows kept.
  DefTabla anterior = *BuscaTabla("CANCELACION");
  for (DefColumna& c : anterior.columnas)
    if (c.nombre == "ACUSECANCELACION") c.tipo = "varchar(8000)";
  ASSERT_TRUE(con->CreaTabla(anterior));
  Crea({"FACTURAS", "DETFAC"});
  con->Inserta("CANCELACION", {"SERIE", "FOLIO", "ACUSECANCELACION"}, {"A", 1, "acuse previo"});
  EXPECT_TRUE(CreaTablasFaltantes(s.sesion));
  EXPECT_TRUE(s.mensajes.mensajes.empty()) << s.mensajes.Textos().join('|').toStdString();
  const InfoColumna acuse = con->Columna("CANCELACION", "ACUSECANCELACION");
  EXPECT_EQ(acuse.tipo, "varchar");
  EXPECT_EQ(acuse.longitud, -1);
  const QString largo(12000, QChar('x'));
  con->Ejecuta("UPDATE CANCELACION SET ACUSECANCELACION = ACUSECANCELACION || ?", {largo});
  EXPECT_EQ(con->Escalar("SELECT ACUSECANCELACION FROM CANCELACION").toString(), "acuse previo" + largo);
  const int ddl = con->ContadorDDL();
  EXPECT_TRUE(CreaTablasFaltantes(s.sesion));
  EXPECT_EQ(con->ContadorDDL(), ddl);
}

TEST_F(PasosEsquemaTest, TablaDeUsuarios) {
  // Missing: created with only the administrator.
  EXPECT_TRUE(RecreaTablaUsuarios(s.sesion));
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 1);
  EXPECT_EQ(con->Escalar("SELECT login FROM USUARIOS").toString(), "ADMIN");
  // Current layout: left as it is, whatever it holds.
  con->Ejecuta("DELETE FROM USUARIOS");
  const int ddl = con->ContadorDDL();
  EXPECT_TRUE(RecreaTablaUsuarios(s.sesion));
  EXPECT_EQ(con->ContadorDDL(), ddl);
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM USUARIOS").toInt(), 0);
}

}  // namespace

// A database whose catalogs were imported before c_Impuesto kept its uses, c_FormaPago its accounts' patterns and
// c_ClaveProdServ its transfers and complement gets those columns empty (NULL: the rules ask for the catalog
// again) and keeps its rows.
TEST_F(PasosEsquemaTest, CatalogosAnterioresGananLasColumnasDeSusReglas) {
  const struct {
    const char* tabla;
    const char* clave;
    const char* valor;
    QStringList nuevas;
  } catalogos[] = {
      {"CAT_IMPUESTO", "C_IMPUESTO", "002", {"RETENCION", "TRASLADO"}},
      {"CAT_FORMAPAGO", "C_FORMAPAGO", "02", {"PATRONCUENTAORDENANTE", "PATRONCUENTABENEFICIARIA"}},
      {"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "01010101", {"IVATRASLADADO", "IEPSTRASLADADO", "COMPLEMENTO"}},
  };
  for (const auto& c : catalogos) {
    DefTabla anterior = *BuscaTabla(QString::fromLatin1(c.tabla));
    std::erase_if(anterior.columnas, [&](const DefColumna& d) { return c.nuevas.contains(d.nombre); });
    ASSERT_EQ(anterior.columnas.size(), 2u) << c.tabla;
    ASSERT_TRUE(con->CreaTabla(anterior)) << c.tabla;
    con->Inserta(QString::fromLatin1(c.tabla), {QString::fromLatin1(c.clave), QStringLiteral("DESCRIPCION")},
                 {QString::fromLatin1(c.valor), QStringLiteral("importada antes")});
  }
  EXPECT_TRUE(ActualizaColumnas40(s.sesion));
  for (const auto& c : catalogos) {
    SCOPED_TRACE(c.tabla);
    for (const QString& n : c.nuevas) {
      EXPECT_TRUE(con->Columna(QString::fromLatin1(c.tabla), n).existe) << n.toStdString();
      EXPECT_EQ(con->Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(QLatin1String(c.tabla), n))
                    .toInt(),
                1);
    }
    EXPECT_EQ(con->Escalar(QStringLiteral("SELECT DESCRIPCION FROM %1 WHERE %2 = ?")
                               .arg(QLatin1String(c.tabla), QLatin1String(c.clave)),
                           {QString::fromLatin1(c.valor)})
                  .toString(),
              "importada antes");
  }
}
