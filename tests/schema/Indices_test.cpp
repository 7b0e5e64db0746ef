#include "common/PlanesConsulta.h"
#include "platform/db/Dialecto.h"
#include "platform/db/SentenciasConexion.h"
#include "schema/Indices.h"
#include "schema/Tablas.h"
#include "EsquemaPrueba.h"

namespace {

class IndicesTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> con = base.Abre();
  SesionPrueba s;
  void SetUp() override {
    s.sesion.oConexion = con.get();
    CreaEsquemaCompleto(*con, QStringLiteral("ADMIN"), QStringLiteral("clave"));
  }
};

// A value of the column's type for a statement's parameter.
QVariant ValorDe(const DefTabla& t, const QString& columna) {
  const DefColumna* c = t.Columna(columna);
  return c && TipoSql::Analiza(c->tipo).nombre == QLatin1String("int") ? QVariant(1) : QVariant(QStringLiteral("A"));
}

// The reads that grow with use: a document by series and folio, a user's scratch
// rows by QUIEN and FOLIO_TEMP, a catalog by its key. On a new database each
// finds its rows through an index of the declared tables.
TEST_F(IndicesTest, CadaLecturaPorDocumentoUsuarioOClaveUsaUnIndice) {
  const struct {
    const char* nombre;
    QStringList columnas;
  } lecturas[] = {{"documento", {"SERIE", "FOLIO"}}, {"temporal", {"QUIEN", "FOLIO_TEMP"}}, {"catalogo", {}}};
  for (const auto& l : lecturas) {
    int tablas = 0;
    for (const DefTabla& t : TablasDelSistema()) {
      QStringList columnas = l.columnas;
      if (columnas.isEmpty()) {
        if (!t.nombre.startsWith(QLatin1String("CAT_"))) continue;
        columnas << t.columnas.front().nombre;
      }
      QStringList condiciones;
      QVariantList valores;
      bool tiene = true;
      for (const QString& c : columnas) {
        tiene = tiene && t.Columna(c);
        condiciones << c + QStringLiteral(" = ?");
        valores << ValorDe(t, c);
      }
      if (!tiene) continue;
      ++tablas;
      const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(t.nombre, condiciones.join(" AND "));
      EXPECT_TRUE(TablasRecorridas(*con, sql, valores).isEmpty()) << l.nombre << ": " << sql.toStdString();
    }
    EXPECT_GT(tablas, 5) << l.nombre;
  }
}

// A printout's query asks on every line for the document's first line: the
// index by series, folio and line finds it without reading the document's lines.
// A database made with the index by series and folio alone gets the wider one
// at start-up and loses the narrow one, which it serves too.
TEST_F(IndicesTest, LaPrimeraPartidaDeUnDocumentoSeBuscaPorIndice) {
  const QStringList serieFolio{"SERIE", "FOLIO"}, conPartida{"SERIE", "FOLIO", "PARTIDA"};
  const QString minimo = QStringLiteral("SELECT MIN(PARTIDA) FROM DETFAC WHERE SERIE = ? AND FOLIO = ?");
  ASSERT_TRUE(TieneIndice(*con, "DETFAC", conPartida));
  EXPECT_TRUE(LineasPlan(*con, minimo, {"A", 1}).join('\n').contains(Dialecto::NombreIndice("DETFAC", conPartida)))
      << LineasPlan(*con, minimo, {"A", 1}).join('\n').toStdString();
  con->Ejecuta(QStringLiteral("DROP INDEX %1").arg(Dialecto::NombreIndice("DETFAC", conPartida)));
  con->Ejecuta(Dialecto::CreaIndice("DETFAC", serieFolio));
  EXPECT_TRUE(CreaIndicesFaltantes(s.sesion));
  EXPECT_TRUE(TieneIndice(*con, "DETFAC", conPartida));
  EXPECT_FALSE(TieneIndice(*con, "DETFAC", serieFolio));
  EXPECT_TRUE(s.mensajes.mensajes.empty());
}

// A database made before the indexes were declared gets them from the start-up
// upkeep, once.
TEST_F(IndicesTest, ElMantenimientoAgregaLosQueFaltan) {
  const QStringList quitadas{"DETFAC", "IMPUESTOS", "CAT_CLAVEPRODSERV", "TEMP_IMPUESTOS"};
  for (const QString& t : quitadas) {
    const auto indices = IndicesDeclarados(*BuscaTabla(t));
    ASSERT_FALSE(indices.empty()) << t.toStdString();
    ASSERT_TRUE(TieneIndice(*con, t, indices.front())) << t.toStdString();
    con->Ejecuta(QStringLiteral("DROP INDEX %1").arg(Dialecto::NombreIndice(t, indices.front())));
    ASSERT_FALSE(TieneIndice(*con, t, indices.front())) << t.toStdString();
  }
  std::vector<QString> creaciones;
  ObservaSentencias(*con, [&](const QString& sql, const QVariantList&) {
    if (sql.startsWith(QLatin1String("CREATE"))) creaciones.push_back(sql);
  });
  EXPECT_TRUE(CreaIndicesFaltantes(s.sesion));
  EXPECT_EQ(creaciones.size(), quitadas.size());
  for (const QString& t : quitadas)
    EXPECT_TRUE(TieneIndice(*con, t, IndicesDeclarados(*BuscaTabla(t)).front())) << t.toStdString();
  creaciones.clear();
  EXPECT_TRUE(CreaIndicesFaltantes(s.sesion));
  EXPECT_TRUE(creaciones.empty());
  ObservaSentencias(*con, {});
  EXPECT_TRUE(s.mensajes.mensajes.empty());
}

}  // namespace
