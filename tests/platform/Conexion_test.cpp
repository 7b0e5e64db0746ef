#include <gtest/gtest.h>

#include <QScopeGuard>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/db/ConsultaContinua.h"
#include "platform/db/LecturaFilas.h"
#include "platform/db/SentenciasConexion.h"

namespace {

DefTabla TablaPrueba() {
  return DefTabla{QStringLiteral("CLIENTES_PRUEBA"),
                  {{"ID", "int", false, {}, true},
                   {"NOMBRE", "varchar(50)", false},
                   {"Año", "int"},
                   {"IMPORTE", "money"},
                   {"TASA", "decimal(19,6)"},
                   {"ACTIVO", "bit", false, "1"},
                   {"CADENA", "varchar(MAX)"},
                   {"ALTA", "datetime"}},
                  {"ID"}};
}

class ConexionTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> c = base.Abre();
};

TEST_F(ConexionTest, CreaTablaYProbaColumnasEnTerminosDeSqlServer) {
  ASSERT_FALSE(c->ExisteTabla("CLIENTES_PRUEBA"));
  QString error;
  ASSERT_TRUE(c->CreaTabla(TablaPrueba(), &error)) << error.toStdString();
  EXPECT_TRUE(c->ExisteTabla("clientes_prueba"));

  struct Caso { const char* columna; const char* tipo; int longitud; };
  const Caso casos[] = {{"NOMBRE", "varchar", 50}, {"IMPORTE", "money", 8}, {"TASA", "decimal", 9},
                        {"ACTIVO", "bit", 1},      {"CADENA", "varchar", -1}, {"ALTA", "datetime", 8},
                        {"AÑO", "int", 4}};
  for (const auto& caso : casos) {
    const InfoColumna i = c->Columna("CLIENTES_PRUEBA", QString::fromUtf8(caso.columna));
    EXPECT_TRUE(i.existe) << caso.columna;
    EXPECT_EQ(i.tipo.toStdString(), caso.tipo) << caso.columna;
    EXPECT_EQ(i.longitud, caso.longitud) << caso.columna;
  }
  EXPECT_FALSE(c->Columna("CLIENTES_PRUEBA", "NO_EXISTE").existe);

  ASSERT_TRUE(c->CambiaTipoColumna("CLIENTES_PRUEBA", "NOMBRE", "varchar(120)", &error)) << error.toStdString();
  EXPECT_EQ(c->Columna("CLIENTES_PRUEBA", "NOMBRE").longitud, 120);
  ASSERT_TRUE(c->AgregaColumna("CLIENTES_PRUEBA", {"RFC", "varchar(13)"}, &error)) << error.toStdString();
  EXPECT_EQ(c->ColumnasDe("CLIENTES_PRUEBA").size(), 9);
  base.GuardaArtefacto("conexion.db");
}

// A table made by a plain CREATE TABLE, which the type register does not know:
// its columns are described from the engine's own catalog, one look for all.
TEST_F(ConexionTest, DescribeColumnasSinRegistroDesdeElCatalogoDelMotor) {
  c->Ejecuta(QStringLiteral("CREATE TABLE NATIVA_PRUEBA (CLAVE VARCHAR(17), LETRAS CHAR(3), MONTO DECIMAL(12,3), "
                            "CUENTA INTEGER)"));
  struct Caso { const char* columna; const char* tipo; int longitud; int precision; int escala; };
  const Caso casos[] = {{"CLAVE", "varchar", 17, 0, 0},
                        {"LETRAS", "char", 3, 0, 0},
                        {"MONTO", "decimal", 9, 12, 3},
                        {"CUENTA", "int", 4, 0, 0}};
  QStringList columnas;
  for (const Caso& caso : casos) columnas << QString::fromUtf8(caso.columna);
  columnas << QStringLiteral("NO_EXISTE");
  const std::vector<InfoColumna> info = c->Columnas(QStringLiteral("NATIVA_PRUEBA"), columnas);
  ASSERT_EQ(info.size(), std::size(casos) + 1);
  for (size_t k = 0; k < std::size(casos); ++k) {
    const Caso& caso = casos[k];
    EXPECT_TRUE(info[k].existe) << caso.columna;
    EXPECT_EQ(info[k].tipo.toStdString(), caso.tipo) << caso.columna;
    EXPECT_EQ(info[k].longitud, caso.longitud) << caso.columna;
    if (caso.precision > 0) {
      EXPECT_EQ(info[k].precision, caso.precision) << caso.columna;
      EXPECT_EQ(info[k].escala, caso.escala) << caso.columna;
    }
  }
  EXPECT_FALSE(info.back().existe);
  EXPECT_EQ(c->ColumnasDe(QStringLiteral("NATIVA_PRUEBA")).join(',').toUpper(), QStringLiteral("CLAVE,LETRAS,MONTO,CUENTA"));
}

TEST_F(ConexionTest, InsertaConParametrosYLeeValoresExactos) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const QString nombre = QString::fromUtf8("O'Brien; DROP TABLE CLIENTES_PRUEBA; -- Ñandú");
  const qint64 id = c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "Año", "IMPORTE", "TASA", "ALTA"},
                               {nombre, 2024, QVariant::fromValue(Decimal::De("1234567.8912")),
                                QVariant::fromValue(Decimal::De("0.160000")), QDateTime(QDate(2026, 1, 31), QTime(13, 5, 7))});
  EXPECT_EQ(id, 1);
  EXPECT_EQ(c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"Segundo"}), 2);

  // Non-ASCII identifiers in any spelling name the same column.
  Registros r = c->Consulta(QString::fromUtf8("SELECT NOMBRE, AÑO, año AS OTRO, IMPORTE, TASA, ACTIVO, ALTA "
                                              "FROM CLIENTES_PRUEBA WHERE Año = ?"),
                            {2024});
  ASSERT_FALSE(r.Vacio());
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("nombre"), nombre);
  EXPECT_EQ(r.Entero(QString::fromUtf8("Año")), 2024);
  EXPECT_EQ(r.Entero("OTRO"), 2024);
  EXPECT_EQ(r.DecimalDe("IMPORTE").Texto(4), "1234567.8912");
  EXPECT_EQ(r.DecimalDe("TASA").Texto(6), "0.160000");
  EXPECT_EQ(r.Entero("ACTIVO"), 1);
  EXPECT_EQ(r.FechaHora("ALTA"), QDateTime(QDate(2026, 1, 31), QTime(13, 5, 7)));
  EXPECT_FALSE(r.Siguiente());
  EXPECT_TRUE(c->ExisteTabla("CLIENTES_PRUEBA"));
}

// Decimal columns read back every digit they were given, never through a double
// (which keeps only 15 significant digits).
TEST_F(ConexionTest, DecimalesSeLeenExactos) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  struct Caso { const char* importe; const char* tasa; };
  const Caso casos[] = {{"123456789012.3456", "1234567.123456"},
                        {"-98765432109.8765", "0.000001"},
                        {"0.0001", "9999999.999999"},
                        {"0.1000", "1.100000"}};
  int id = 0;
  for (const auto& caso : casos) {
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "Año", "IMPORTE", "TASA"},
               {"exacto", ++id, QVariant::fromValue(Decimal::De(caso.importe)), QVariant::fromValue(Decimal::De(caso.tasa))});
    Registros r = c->Consulta("SELECT IMPORTE, TASA FROM CLIENTES_PRUEBA WHERE Año = ?", {id});
    ASSERT_TRUE(r.Siguiente());
    EXPECT_EQ(r.DecimalDe("IMPORTE").Texto(4).toStdString(), caso.importe);
    EXPECT_EQ(r.DecimalDe("TASA").Texto(6).toStdString(), caso.tasa);
    EXPECT_EQ(r.Entero("TASA"), Decimal::De(caso.tasa).Redondea(0).ParteEntera()) << caso.tasa;
  }
  // A sum made in binary by the engine reads as the decimal it stands for.
  EXPECT_EQ(c->EscalarDecimal("SELECT SUM(TASA) FROM CLIENTES_PRUEBA WHERE Año IN (2, 4)").Texto(6), "1.100001");
  EXPECT_EQ(c->EscalarDecimal("SELECT IMPORTE FROM CLIENTES_PRUEBA WHERE Año = 1").Texto(4), "123456789012.3456");
  // A NULL decimal reads as NULL on both engines, not as zero.
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "Año"}, {"sin importe", 9});
  Registros nulo = c->Consulta("SELECT IMPORTE FROM CLIENTES_PRUEBA WHERE Año = 9");
  ASSERT_TRUE(nulo.Siguiente());
  EXPECT_TRUE(nulo.EsNulo("IMPORTE"));
  EXPECT_TRUE(nulo.Valor("IMPORTE").isNull());
  EXPECT_EQ(nulo.Texto("IMPORTE"), QString());
  EXPECT_TRUE(nulo.DecimalDe("IMPORTE").EsCero());
}

// An amount with more decimals than its column declares is kept with the
// column's decimals, rounded half away from zero, on both engines alike: by an
// insert, by an update and by a statement kept for reuse.
TEST_F(ConexionTest, CadaImporteSeGuardaConLosDecimalesDeSuColumna) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  struct Caso {
    const char* tecleado;
    const char* importe;  // money: four decimals
    const char* tasa;     // decimal(19,6)
  };
  const Caso casos[] = {{"33.33333333", "33.3333", "33.333333"},
                        {"99.99999999", "100.0000", "100.000000"},
                        {"0.00000050", "0.0000", "0.000001"},
                        {"-2.00004999", "-2.0000", "-2.000050"},
                        {"-2.00005000", "-2.0001", "-2.000050"},
                        {"1.5", "1.5000", "1.500000"}};
  int id = 0;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tecleado);
    const QVariant valor = QVariant::fromValue(Decimal::De(caso.tecleado));
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "Año", "IMPORTE", "TASA"}, {"redondeo", ++id, valor, valor});
    auto lee = [&] {
      Registros r = c->Consulta("SELECT IMPORTE, TASA FROM CLIENTES_PRUEBA WHERE Año = ?", {id});
      EXPECT_TRUE(r.Siguiente());
      return std::pair{r.DecimalDe("IMPORTE"), r.DecimalDe("TASA")};
    };
    EXPECT_EQ(lee().first, Decimal::De(caso.importe));
    EXPECT_EQ(lee().second, Decimal::De(caso.tasa));
    c->Ejecuta("UPDATE CLIENTES_PRUEBA SET IMPORTE = ?, TASA = ? WHERE Año = ?", {QVariant::fromValue(Decimal(0)), QVariant::fromValue(Decimal(0)), id});
    c->Ejecuta("UPDATE CLIENTES_PRUEBA SET IMPORTE = ?, TASA = ? WHERE Año = ?", {valor, valor, id});
    EXPECT_EQ(lee().first, Decimal::De(caso.importe));
    EXPECT_EQ(lee().second, Decimal::De(caso.tasa));
  }
  // The sum of what was kept, not of what was typed.
  EXPECT_EQ(c->EscalarDecimal("SELECT SUM(TASA) FROM CLIENTES_PRUEBA WHERE Año IN (1, 2)").Texto(6), "133.333333");
}

// A long result (more values than the driver's cache grows by at once) gives
// every row once and in order, the first only from the first Siguiente, while
// another statement runs between its rows; an empty one is Vacio.
TEST_F(ConexionTest, ResultadoLargoSeRecorreUnaVezEnOrden) {
  const QString serie = QStringLiteral(
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) SELECT I, I * 2 AS DOBLE FROM N");
  Registros r = c->Consulta(serie, {25000});
  ASSERT_FALSE(r.Vacio());
  EXPECT_TRUE(r.Valor("I").isNull()) << "no row is current before the first Siguiente";
  int filas = 0, fueraDeOrden = 0;
  while (r.Siguiente()) {
    ++filas;
    if (r.Entero("I") != filas || r.Entero("DOBLE") != 2 * filas) ++fueraDeOrden;
    if (filas == 3) EXPECT_EQ(c->Escalar("SELECT 7").toInt(), 7);
  }
  EXPECT_EQ(filas, 25000);
  EXPECT_EQ(fueraDeOrden, 0);
  EXPECT_FALSE(r.Siguiente());

  Registros vacia = c->Consulta(serie + QStringLiteral(" WHERE I > ?"), {5, 10});
  EXPECT_TRUE(vacia.Vacio());
  EXPECT_FALSE(vacia.Siguiente());
}

// Rows read through at once come as a whole read gives them, in order, with
// their columns also when there is none; the statement runs again once read.
// A failure while the rows come is an error, never a short result.
TEST_F(ConexionTest, ResultadoLeidoDeCorridoIgualAlLeidoEntero) {
  const QString serie = QStringLiteral(
      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
      "SELECT I, I * 2 AS DOBLE, CAST(I AS DECIMAL(19,6)) / 4 AS CUARTO, 'fila ' || CAST(I AS VARCHAR(10)) AS TEXTO FROM N");
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    Registros entera = c->Consulta(serie, {25000});
    Registros corrida = ConsultaContinua(*c, serie, {25000});
    ASSERT_EQ(corrida.Columnas(), entera.Columnas());
    for (int i = 0; i < entera.Columnas(); ++i) EXPECT_EQ(corrida.NombreColumna(i), entera.NombreColumna(i));
    int filas = 0, distintas = 0;
    while (corrida.Siguiente()) {
      ASSERT_TRUE(entera.Siguiente());
      ++filas;
      for (int i = 0; i < entera.Columnas(); ++i)
        if (corrida.Valor(i) != entera.Valor(i) || corrida.Valor(i).metaType() != entera.Valor(i).metaType()) ++distintas;
    }
    EXPECT_FALSE(entera.Siguiente());
    EXPECT_EQ(filas, 25000);
    EXPECT_EQ(distintas, 0);
  }
  Registros vacia = ConsultaContinua(*c, serie + QStringLiteral(" WHERE I > ?"), {5, 10});
  EXPECT_TRUE(vacia.Vacio());
  EXPECT_EQ(vacia.Columnas(), 4);
  EXPECT_FALSE(vacia.Siguiente());

  if (c->EsPostgreSQL()) {
    // The server fails at row 20,000: the failure is thrown, whether it reaches
    // the client with the first rows or after them, never taken for the end.
    const QString falla =
        QStringLiteral("SELECT I, 1 / (20000 - I) AS X FROM generate_series(1, CAST(? AS INTEGER)) AS G(I)");
    EXPECT_THROW(
        {
          Registros r = ConsultaContinua(*c, falla, {25000});
          while (r.Siguiente()) {}
        },
        ErrorBD);
  }
  EXPECT_EQ(c->Escalar("SELECT 7").toInt(), 7);
}

TEST_F(ConexionTest, TransaccionSinConfirmarSeRevierte) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  {
    Transaccion t(*c);
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"Perdido"});
  }
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA").toInt(), 0);
  {
    Transaccion t(*c);
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"Guardado"});
    t.Confirma();
  }
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA").toInt(), 1);
  // A failing statement inside a transaction leaves nothing behind.
  try {
    Transaccion t(*c);
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"Otro"});
    c->Ejecuta("INSERT INTO NO_EXISTE (X) VALUES (1)");
    t.Confirma();
  } catch (const ErrorBD&) {
  }
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA").toInt(), 1);
}

// Once the program ends for want of memory no transaction commits: the rows it
// wrote go back, and the next run of the program commits again.
TEST_F(ConexionTest, TrasSinConfirmarNadaSeConfirma) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const auto libera = qScopeGuard([] { Conexion::SinConfirmar(false); });
  {
    Transaccion t(*c);
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"A medias"});
    Conexion::SinConfirmar();
    EXPECT_THROW(t.Confirma(), ErrorBD);
  }
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA").toInt(), 0);
  EXPECT_FALSE(c->EnTransaccion());
  Conexion::SinConfirmar(false);
  Transaccion t(*c);
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"Guardado"});
  t.Confirma();
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA").toInt(), 1);
}

// A table is remembered once found, but not one that a transaction created and
// rolled back, nor one dropped.
TEST_F(ConexionTest, ExisteTablaSigueAlEsquema) {
  {
    Transaccion t(*c);
    ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
    EXPECT_TRUE(c->ExisteTabla("CLIENTES_PRUEBA"));
  }
  EXPECT_FALSE(c->ExisteTabla("CLIENTES_PRUEBA"));
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  EXPECT_TRUE(c->ExisteTabla("CLIENTES_PRUEBA"));
  EXPECT_TRUE(c->ExisteTabla("clientes_prueba"));
  ASSERT_TRUE(c->BorraTabla("CLIENTES_PRUEBA"));
  EXPECT_FALSE(c->ExisteTabla("CLIENTES_PRUEBA"));
}

TEST_F(ConexionTest, ComparacionSinMayusculasNiAcentosYLikeEscapado) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  for (const char* n : {"Régimen Simplificado de Confianza", "100% natural", "100 natural", "a_b", "axb"})
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString::fromUtf8(n)});
  const QString igual = QStringLiteral("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE %1 = %2")
                            .arg(c->Pliega("NOMBRE"), c->Pliega("?"));
  EXPECT_EQ(c->Escalar(igual, {QString::fromUtf8("REGIMEN SIMPLIFICADO DE CONFIANZA")}).toInt(), 1);
  const QString like = QStringLiteral("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE %1 LIKE %2 ESCAPE '\\'")
                           .arg(c->Pliega("NOMBRE"), c->Pliega("?"));
  EXPECT_EQ(c->Escalar(like, {"%" + Conexion::EscapaLike("100%") + "%"}).toInt(), 1);
  EXPECT_EQ(c->Escalar(like, {Conexion::EscapaLike("a_b")}).toInt(), 1);
}

// On PostgreSQL the folding function is written when it is missing or its body
// differs; a connection that finds it as it should be leaves it untouched.
TEST_F(ConexionTest, FuncionDePliegueSeReescribeSoloSiCambia) {
  if (!BaseDatosPrueba::EsPostgreSQL()) return;  // SQLite folds in the program
  const QString version = QStringLiteral(
      "SELECT xmin::text FROM pg_proc WHERE proname = 'tramelox_pliega' AND pronamespace = current_schema()::regnamespace");
  const QString escrita = c->Escalar(version).toString();
  ASSERT_FALSE(escrita.isEmpty());
  c.reset();
  c = base.Abre();
  EXPECT_EQ(c->Escalar(version).toString(), escrita);
  c->Ejecuta(QStringLiteral("CREATE OR REPLACE FUNCTION tramelox_pliega(text) RETURNS text AS $$ SELECT $1 $$ "
                            "LANGUAGE sql IMMUTABLE"));
  c.reset();
  c = base.Abre();
  EXPECT_EQ(c->Escalar(QString::fromUtf8("SELECT tramelox_pliega('RÉGIMEN Ñ')")).toString(), QString::fromUtf8("regimen n"));
}

TEST_F(ConexionTest, ErroresDeSqlSeInformanSinRomper) {
  EXPECT_THROW(c->Consulta("SELECT * FROM TABLA_QUE_NO_EXISTE"), ErrorBD);
  QString error;
  EXPECT_FALSE(c->AgregaColumna("TABLA_QUE_NO_EXISTE", {"X", "int"}, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST_F(ConexionTest, ClavesUnicasYCuentaDeSentenciasDeEsquema) {
  const int antes = c->ContadorDDL();
  DefTabla t{"DOCS_PRUEBA", {{"SUCURSAL", "varchar(10)", false}, {"SERIE", "varchar(10)", false}, {"FOLIO", "int", false}},
             {"SUCURSAL", "SERIE", "FOLIO"}};
  ASSERT_TRUE(c->CreaTabla(t));
  EXPECT_EQ(c->ContadorDDL(), antes + 1);
  EXPECT_TRUE(c->TieneClaveUnica("DOCS_PRUEBA", {"FOLIO", "SERIE", "SUCURSAL"}));
  EXPECT_FALSE(c->TieneClaveUnica("DOCS_PRUEBA", {"SERIE", "FOLIO"}));
  c->Inserta("DOCS_PRUEBA", {"SUCURSAL", "SERIE", "FOLIO"}, {"A", "X", 1});
  QString error;
  ASSERT_TRUE(c->CreaClaveUnica("DOCS_PRUEBA", {"SERIE", "FOLIO"}, &error)) << error.toStdString();
  EXPECT_EQ(c->ContadorDDL(), antes + 2);
  EXPECT_TRUE(c->TieneClaveUnica("docs_prueba", {"folio", "serie"}));
  EXPECT_THROW(c->Inserta("DOCS_PRUEBA", {"SUCURSAL", "SERIE", "FOLIO"}, {"B", "X", 1}), ErrorBD);
  // Probes and plain statements are not schema changes.
  c->Columna("DOCS_PRUEBA", "SERIE");
  c->Ejecuta("DELETE FROM DOCS_PRUEBA");
  EXPECT_EQ(c->ContadorDDL(), antes + 2);
}

// Statements whose rows are read at once are prepared once and run again; an
// insert is one statement, its identity included; a schema change or a failed
// run never leaves a stale statement behind.
TEST_F(ConexionTest, SentenciasReusadasYUnaSentenciaPorInsercion) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const int preparadas = SentenciasPreparadas(*c);
  int sentencias = 0;
  ObservaSentencias(*c, [&](const QString&, const QVariantList&) { ++sentencias; });
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "IMPORTE"}, {QStringLiteral("N%1").arg(i), i}), i);
    EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ID <= ?", {i}).toInt(), i);
  }
  ObservaSentencias(*c, {});
  EXPECT_EQ(sentencias, 101);  // and, once, the table's identity column
  EXPECT_EQ(SentenciasPreparadas(*c), preparadas + 3);
  if (BaseDatosPrueba::EsPostgreSQL()) {
    const int antes = c->Escalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE ? = ?", {1, 1}).toInt();
    for (int i = 0; i < 20; ++i) c->Escalar("SELECT NOMBRE FROM CLIENTES_PRUEBA WHERE ID = ?", {i});
    EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM pg_prepared_statements WHERE ? = ?", {1, 1}).toInt(), antes + 1);
  }

  // A column added after a statement was kept: the statement sees it.
  ASSERT_TRUE(c->AgregaColumna("CLIENTES_PRUEBA", {"RFC", "varchar(13)"}));
  EXPECT_EQ(c->Ejecuta("UPDATE CLIENTES_PRUEBA SET RFC = ? WHERE ID <= ?", {"XAXX010101000", 10}), 10);
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE RFC = ? AND ID <= ?", {"XAXX010101000", 50}).toInt(), 10);
  // A failed run is reported; the next one runs.
  {
    Transaccion t(*c);
    EXPECT_THROW(c->Ejecuta("INSERT INTO CLIENTES_PRUEBA (ID, NOMBRE) VALUES (?, ?)", {1, "repetido"}), ErrorBD);
  }
  EXPECT_EQ(c->Ejecuta("INSERT INTO CLIENTES_PRUEBA (ID, NOMBRE) VALUES (?, ?)", {51, "nuevo"}), 1);
  // Nothing kept open holds the table.
  QString error;
  EXPECT_TRUE(c->BorraTabla("CLIENTES_PRUEBA", &error)) << error.toStdString();
}

// A kept statement that let go of a large value after its run takes the values
// of each later run whole, large or small.
TEST_F(ConexionTest, SentenciaReusadaConValorGrandeGuardaCadaValorEntero) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const QString grande = QStringLiteral("ñ|%1|").arg(QString(100000, u'x'));
  const QString otraGrande = QString(70000, u'y') + QStringLiteral("á");
  const QString sql = QStringLiteral("INSERT INTO CLIENTES_PRUEBA (ID, NOMBRE, CADENA) VALUES (?, ?, ?)");
  EXPECT_EQ(c->Ejecuta(sql, {1, "uno", grande}), 1);
  EXPECT_EQ(c->Ejecuta(sql, {2, "dos", "corta"}), 1);
  EXPECT_EQ(c->Ejecuta(sql, {3, "tres", otraGrande}), 1);
  const QStringList esperadas = {grande, QStringLiteral("corta"), otraGrande};
  for (int id = 1; id <= 3; ++id)
    EXPECT_EQ(c->Escalar("SELECT CADENA FROM CLIENTES_PRUEBA WHERE ID = ?", {id}).toString(), esperadas[id - 1]) << id;
  QString error;
  EXPECT_TRUE(c->BorraTabla("CLIENTES_PRUEBA", &error)) << error.toStdString();
}

// A query is prepared once and run again once its rows are gone; a query of the
// same text run while the first one's rows are still read gets its own rows.
TEST_F(ConexionTest, ConsultasReusadasSinPisarFilasVivas) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  for (int i = 1; i <= 3; ++i) c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "IMPORTE"}, {QStringLiteral("N%1").arg(i), i});
  const QString sql = QStringLiteral("SELECT ID, NOMBRE FROM CLIENTES_PRUEBA WHERE ID >= ? ORDER BY ID");
  QStringList externas;
  {
    Registros r = c->Consulta(sql, {1});
    while (r.Siguiente()) {
      externas << r.Texto("NOMBRE");
      Registros anidada = c->Consulta(sql, {r.Entero("ID") + 1});
      int filas = 0;
      while (anidada.Siguiente()) ++filas;
      EXPECT_EQ(filas, 3 - r.Entero("ID"));
      Registros copia = anidada;  // a copy of the rows keeps them
    }
  }
  EXPECT_EQ(externas, QStringList({"N1", "N2", "N3"}));
  if (BaseDatosPrueba::EsPostgreSQL()) {
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE ? = ?");
    const int antes = c->Escalar(cuenta, {1, 1}).toInt();
    for (int i = 0; i < 20; ++i) {
      Registros r = c->Consulta("SELECT NOMBRE FROM CLIENTES_PRUEBA WHERE ID = ? AND IMPORTE >= ?", {2, 0});
      ASSERT_TRUE(r.Siguiente());
      EXPECT_EQ(r.Texto("NOMBRE"), "N2");
    }
    EXPECT_EQ(c->Escalar(cuenta, {1, 1}).toInt(), antes + 1);
  }
  // A kept query sees a column added after it was prepared.
  const QString todas = QStringLiteral("SELECT * FROM CLIENTES_PRUEBA WHERE ID = ?");
  const int columnas = c->Consulta(todas, {1}).Columnas();
  ASSERT_TRUE(c->AgregaColumna("CLIENTES_PRUEBA", {"RFC", "varchar(13)"}));
  EXPECT_EQ(c->Consulta(todas, {1}).Columnas(), columnas + 1);
  // Rows read and dropped hold nothing open: the table can go.
  QString error;
  EXPECT_TRUE(c->BorraTabla("CLIENTES_PRUEBA", &error)) << error.toStdString();
}

// A kept query's rows go with the last copy of them: the statement stays
// prepared for its next run but holds none of the rows it sent.
TEST_F(ConexionTest, ConsultaGuardadaNoRetieneSusFilasLeidas) {
  const QString sql = QStringLiteral(
                          "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) SELECT I, '%1' AS "
                          "TEXTO FROM N")
                          .arg(QString(200, u'x'));
  auto enUso = [] { return mallinfo2().uordblks; };
  c->Consulta(sql, {1});  // prepared and kept
  const size_t antes = enUso();
  qint64 suma = 0;
  {
    Registros r = c->Consulta(sql, {40000});
    while (r.Siguiente()) suma += r.Entero("I") + r.Texto("TEXTO").size();
  }
  EXPECT_EQ(suma, 40000LL * 40001 / 2 + 40000LL * 200);
  // 40,000 rows of over 200 bytes are some 8 MB; under 1 MB of them may stay.
  EXPECT_LT(enUso(), antes + 1024 * 1024);
  Registros otra = c->Consulta(sql, {3});
  int filas = 0;
  while (otra.Siguiente()) ++filas;
  EXPECT_EQ(filas, 3);
}

TEST_F(ConexionTest, BasesDeDatosDelServidor) {
  EXPECT_TRUE(Conexion::EsNombreBaseDatos("KESTRALIM"));
  for (const char* malo : {"", "1ABC", "KES TRALIM", "x\"; DROP DATABASE postgres; --", "a-b"})
    EXPECT_FALSE(Conexion::EsNombreBaseDatos(malo)) << malo;
  if (!BaseDatosPrueba::EsPostgreSQL()) {
    EXPECT_THROW(c->ExisteBaseDatos("KESTRALIM"), ErrorBD);
    return;
  }
  const QString nombre = "Kestralim_Prueba_" + QString::number(QDateTime::currentMSecsSinceEpoch());
  EXPECT_FALSE(c->ExisteBaseDatos(nombre));
  EXPECT_THROW(c->CreaBaseDatos("x\"; DROP"), ErrorBD);
  c->CreaBaseDatos(nombre);
  EXPECT_TRUE(c->ExisteBaseDatos(nombre));  // the name keeps its letter case
  c->BorraBaseDatos(nombre);
  EXPECT_FALSE(c->ExisteBaseDatos(nombre));
}

}  // namespace

// A text longer than its column is refused on both engines with a message that
// names the column and its limit; the statement and the other values stay out of
// the message, and nothing is written.
TEST_F(ConexionTest, ValorDemasiadoLargoNombraCampoYLimite) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const QString largo(5000, QChar('N'));
  const QString conAcentos = QString(50, QChar(u'Ñ'));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(50);  // 50 characters, 100 UTF-16 units
  struct Caso {
    const char* nombre;
    std::function<void()> ejecuta;
    bool falla;
  };
  const Caso casos[] = {
      {"insercion", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"}, {largo, "secreto"}); }, true},
      {"insercion texto",
       [&] { c->Ejecuta("INSERT INTO CLIENTES_PRUEBA (IMPORTE, NOMBRE) VALUES (COALESCE(?, 0), ?)", {1, largo}); }, true},
      {"actualizacion",
       [&] { c->Ejecuta("UPDATE CLIENTES_PRUEBA SET CADENA = ?, NOMBRE = ? WHERE ID = ?", {"x", largo, 1}); }, true},
      {"justo en el limite", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {conAcentos}); }, false},
      {"caracteres fuera del plano basico", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {emoji}); }, false},
      {"blancos tras el limite", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString(50, 'B') + QString(9, ' ')}); }, false},
      {"sin limite", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"}, {"x", largo}); }, false},
      {"valor largo en la condicion", [&] { c->Ejecuta("DELETE FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {largo}); }, false},
      {"actualizacion con condicion larga",
       [&] { c->Ejecuta("UPDATE CLIENTES_PRUEBA SET NOMBRE = ? WHERE NOMBRE = ?", {"corto", largo}); }, false},
  };
  for (const Caso& caso : casos) {
    const int filas = c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toInt();
    try {
      caso.ejecuta();
      EXPECT_FALSE(caso.falla) << caso.nombre;
    } catch (const ErrorBD& e) {
      EXPECT_TRUE(caso.falla) << caso.nombre << ": " << e.texto.toStdString();
      EXPECT_EQ(e.texto, QString::fromUtf8("El campo NOMBRE admite como máximo 50 caracteres y el valor capturado tiene 5000."))
          << caso.nombre;
      EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toInt(), filas) << caso.nombre;
    }
  }
  EXPECT_EQ(c->Escalar("SELECT NOMBRE FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {emoji}).toString(), emoji);
}

// A write that empties another table on its way: the rows it changed (none
// when its condition matches nothing: the table is emptied all the same), one
// statement on the server, a too long value refused naming its column before
// anything changes, and both undone with their transaction.
TEST_F(ConexionTest, EscrituraQueVaciaOtraTabla) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  ASSERT_TRUE(c->CreaTabla(DefTabla{QStringLiteral("VACIADA_PRUEBA"), {{"A", "varchar(10)"}}}));
  const auto llena = [&] {
    for (const char* a : {"uno", "dos", "tres"}) c->Inserta("VACIADA_PRUEBA", {"A"}, {QString::fromLatin1(a)});
  };
  const auto filas = [&] { return c->Escalar("SELECT COUNT(*) FROM VACIADA_PRUEBA WHERE ? = ?", {1, 1}).toInt(); };
  const auto nombre = [&] { return c->Escalar("SELECT NOMBRE FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toString(); };
  const QString cambia = QStringLiteral("UPDATE CLIENTES_PRUEBA SET NOMBRE = ? WHERE NOMBRE = ?");
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {"uno"});
  llena();
  int sentencias = 0;
  ObservaSentencias(*c, [&](const QString&, const QVariantList&) { ++sentencias; });
  EXPECT_EQ(c->EjecutaVaciando("VACIADA_PRUEBA", cambia, {"dos", "uno"}), 1);
  ObservaSentencias(*c, {});
  EXPECT_EQ(sentencias, BaseDatosPrueba::EsPostgreSQL() ? 1 : 2);
  EXPECT_EQ(filas(), 0);
  EXPECT_EQ(nombre(), "dos");
  llena();
  EXPECT_EQ(c->EjecutaVaciando("VACIADA_PRUEBA", cambia, {"tres", "nadie"}), 0);
  EXPECT_EQ(filas(), 0);
  EXPECT_EQ(nombre(), "dos");

  llena();
  try {
    c->EjecutaVaciando("VACIADA_PRUEBA", cambia, {QString(60, QChar('N')), "dos"});
    ADD_FAILURE() << "un valor demasiado largo se escribió";
  } catch (const ErrorBD& e) {
    EXPECT_EQ(e.texto, QString::fromUtf8("El campo NOMBRE admite como máximo 50 caracteres y el valor capturado tiene 60."));
  }
  EXPECT_EQ(filas(), 3);
  {
    Transaccion t(*c);
    EXPECT_EQ(c->EjecutaVaciando("VACIADA_PRUEBA", cambia, {"cuatro", "dos"}), 1);
  }
  EXPECT_EQ(filas(), 3);
  EXPECT_EQ(nombre(), "dos");
}

// A connection opened on an existing database knows the text lengths of its
// tables (read once, at its first write) and finds a table by a name written with other
// letter case, accented letters included.
TEST_F(ConexionTest, ConexionNuevaConoceLargosYNombresDeTablas) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  DefTabla acentuada = TablaPrueba();
  acentuada.nombre = QStringLiteral("AÑOS_PRUEBA");
  ASSERT_TRUE(c->CreaTabla(acentuada));
  c.reset();
  c = base.Abre();
  for (const char* nombre : {"clientes_prueba", "AÑOS_PRUEBA", "años_prueba"})
    EXPECT_TRUE(c->ExisteTabla(QString::fromUtf8(nombre))) << nombre;
  EXPECT_FALSE(c->ExisteTabla("CLIENTES"));
  EXPECT_FALSE(c->ExisteTabla("CLIENTES_PRUEBA' OR 'a' = 'a"));  // a name, never statement text
  EXPECT_FALSE(c->ExisteTabla("CLIENTES_PRUEBA\\' OR 'a' = 'a"));
  // The embedded database folds accents too: a plain name finds an accented table
  // (and its columns) whose name folds to it, and no other.
  if (!c->EsPostgreSQL()) {
    for (const char* nombre : {"ANOS_PRUEBA", "anos_prueba"}) {
      EXPECT_TRUE(c->ExisteTabla(QString::fromUtf8(nombre))) << nombre;
      EXPECT_EQ(c->ColumnasDe(QString::fromUtf8(nombre)).size(), 8) << nombre;
    }
    EXPECT_FALSE(c->ExisteTabla("ANOS"));
  }
  EXPECT_EQ(c->ColumnasDe(QString::fromUtf8("años_prueba")).size(), 8);
  try {
    c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString(51, 'N')});
    ADD_FAILURE() << "se guardó un texto más largo que su columna";
  } catch (const ErrorBD& e) {
    EXPECT_EQ(e.texto, QString::fromUtf8("El campo NOMBRE admite como máximo 50 caracteres y el valor capturado tiene 51."));
  }
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"}, {QString(50, 'N'), QString(5000, 'C')});
}

// The lengths are read before a connection's first transaction begins, never
// inside it: a text too long is refused when a new connection's first write is in
// a transaction, after another connection has written.
TEST_F(ConexionTest, LargosEnLaPrimeraTransaccion) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  auto otra = base.Abre();
  ASSERT_TRUE(otra);
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QStringLiteral("Antes")});
  Transaccion t(*otra);
  try {
    otra->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString(51, 'N')});
    ADD_FAILURE() << "se guardó un texto más largo que su columna";
  } catch (const ErrorBD& e) {
    EXPECT_EQ(e.texto, QString::fromUtf8("El campo NOMBRE admite como máximo 50 caracteres y el valor capturado tiene 51."));
  }
  otra->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString(50, 'N')});
  t.Confirma();
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toInt(), 2);
}

// A failing statement's message carries the server's reason, not the statement
// nor its values.
TEST_F(ConexionTest, ErrorDeBaseDeDatosSinLaSentencia) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  c->Inserta("CLIENTES_PRUEBA", {"ID", "NOMBRE"}, {7, "Primero"});
  for (const bool reusada : {false, true}) {
    try {
      if (reusada) c->Ejecuta("INSERT INTO CLIENTES_PRUEBA (ID, NOMBRE) VALUES (?, ?)", {7, "Valor privado"});
      else c->Consulta("INSERT INTO CLIENTES_PRUEBA (ID, NOMBRE) VALUES (?, ?) RETURNING ID", {7, "Valor privado"});
      ADD_FAILURE() << "aceptó una clave repetida";
    } catch (const ErrorBD& e) {
      EXPECT_FALSE(e.texto.isEmpty());
      EXPECT_FALSE(e.texto.contains("INSERT", Qt::CaseInsensitive)) << e.texto.toStdString();
      EXPECT_FALSE(e.texto.contains("Valor privado")) << e.texto.toStdString();
    }
  }
}

// A transaction that has read goes on to write although another connection
// wanted to write meanwhile: on SQLite the transaction holds the write lock from
// its start and the other waits for it; on the server the other writes first
// and the transaction's change is made over it. Neither fails, no change is lost.
TEST_F(ConexionTest, TransaccionQueLeyoEscribeAunqueOtraConexionQuieraEscribir) {
  c->Ejecuta("CREATE TABLE CONTADOR_PRUEBA (ID int, N int)");
  c->Ejecuta("INSERT INTO CONTADOR_PRUEBA (ID, N) VALUES (?, ?)", {1, 0});
  std::atomic<int> paso{0};  // 1: the other connection is open; 3: the transaction has read; 2: the change is in
  QString fallaOtra;
  std::thread otra([&] {
    auto propia = Conexion::Abre(base.Parametros());
    paso = 1;
    while (paso != 3) std::this_thread::yield();  // the transaction below has read
    try {
      if (!propia) throw ErrorBD{QStringLiteral("La otra conexión no se abrió")};
      propia->Ejecuta("UPDATE CONTADOR_PRUEBA SET N = N + 1 WHERE ID = ?", {1});
    } catch (const ErrorBD& e) {
      fallaOtra = e.texto;
    }
    paso = 2;
  });
  while (paso < 1) std::this_thread::yield();
  try {
    Transaccion t(*c);
    EXPECT_EQ(c->Escalar("SELECT N FROM CONTADOR_PRUEBA WHERE ID = ?", {1}).toInt(), 0);
    paso = 3;
    // The other connection's change is in, or it waits for this transaction.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (paso != 2 && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    c->Ejecuta("UPDATE CONTADOR_PRUEBA SET N = N + 10 WHERE ID = ?", {1});
    t.Confirma();
  } catch (const ErrorBD& e) {
    ADD_FAILURE() << "La transacción falló: " << e.texto.toStdString();
  }
  otra.join();
  EXPECT_TRUE(fallaOtra.isEmpty()) << fallaOtra.toStdString();
  EXPECT_EQ(c->Escalar("SELECT N FROM CONTADOR_PRUEBA WHERE ID = ?", {1}).toInt(), 11);
}

// A control character inside a text is refused before it reaches either engine,
// naming the column (the server's driver would cut the text at a NUL and quote
// the other values back; the embedded database would keep it). Tab, line feed
// and carriage return pass.
TEST_F(ConexionTest, TextoConCaracterDeControlSeRechazaNombrandoElCampo) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  const QString nul = QStringLiteral("JUAN") + QChar(0) + QStringLiteral("PEREZ");
  const QString aviso = QStringLiteral(" contiene un carácter de control (código %1) que no se puede guardar. Bórrelo y "
                                       "escriba el texto de nuevo.");
  struct Caso {
    const char* nombre;
    std::function<void()> ejecuta;
    QString mensaje;  // empty: accepted
  };
  const Caso casos[] = {
      {"NUL al insertar", [&] { c->Inserta("CLIENTES_PRUEBA", {"CADENA", "NOMBRE"}, {"Valor privado", nul}); },
       "El campo NOMBRE" + aviso.arg(0)},
      {"escape al actualizar",
       [&] { c->Ejecuta("UPDATE CLIENTES_PRUEBA SET CADENA = ? WHERE ID = ?", {QStringLiteral("a\x1b[0m"), 1}); },
       "El campo CADENA" + aviso.arg(27)},
      {"NUL al borrar", [&] { c->Ejecuta("DELETE FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {nul}); },
       "Un texto capturado" + aviso.arg(0)},
      {"varias lineas", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"}, {"A\tB", "linea 1\r\nlinea 2"}); }, {}},
      // Half of a character outside the basic plane, alone: the embedded
      // database would take the next letter with it.
      {"sustituto solo al insertar",
       [&] {
         c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"},
                    {"ANTES" + QString(QChar(0xD800)) + "DESPUES", "Valor privado"});
       },
       "El campo NOMBRE" + QString(aviso).replace("de control", "incompleto").arg(55296)},
      {"sustituto bajo al actualizar",
       [&] { c->Ejecuta("UPDATE CLIENTES_PRUEBA SET CADENA = ? WHERE ID = ?", {"fin" + QString(QChar(0xDC00)), 1}); },
       "El campo CADENA" + QString(aviso).replace("de control", "incompleto").arg(56320)},
      {"par completo", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString::fromUtf8("CARA \xF0\x9F\x98\x80")}); }, {}},
      // The non-characters U+FFFE and U+FFFF: the embedded database would keep
      // U+FFFD instead, the server the character, which the XML then drops.
      {"no caracter FFFF al insertar",
       [&] {
         c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"},
                    {"MUNICIPIO" + QString(QChar(0xFFFF)) + "DE CUAUTITLAN", "Valor privado"});
       },
       "El campo NOMBRE" + QString(aviso).replace("de control", "no válido").arg(65535)},
      {"no caracter FFFE al actualizar",
       [&] { c->Ejecuta("UPDATE CLIENTES_PRUEBA SET CADENA = ? WHERE ID = ?", {QString(QChar(0xFFFE)) + "x", 1}); },
       "El campo CADENA" + QString(aviso).replace("de control", "no válido").arg(65534)},
      {"ultimo caracter valido del plano", [&] { c->Inserta("CLIENTES_PRUEBA", {"NOMBRE"}, {QString(QChar(0xFFFD))}); }, {}},
  };
  for (const Caso& caso : casos) {
    const int filas = c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toInt();
    try {
      caso.ejecuta();
      EXPECT_TRUE(caso.mensaje.isEmpty()) << caso.nombre;
    } catch (const ErrorBD& e) {
      EXPECT_EQ(e.texto, caso.mensaje) << caso.nombre;
      EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE ? = ?", {1, 1}).toInt(), filas) << caso.nombre;
    }
  }
  EXPECT_EQ(c->Escalar("SELECT CADENA FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {"A\tB"}).toString(), "linea 1\r\nlinea 2");
  base.GuardaArtefacto("control.db");
}

// A query that compares a text no write stores (a key pasted with a control
// character, looked up as it is typed) finds nothing, on both engines and by
// every way the connection reads, instead of failing: no stored text holds one.
TEST_F(ConexionTest, ConsultaConTextoNoGuardableNoEncuentraNada) {
  ASSERT_TRUE(c->CreaTabla(TablaPrueba()));
  c->Inserta("CLIENTES_PRUEBA", {"NOMBRE", "CADENA"}, {"JUANPEREZ", "x"});
  for (const char16_t unidad : {u'\0', u'\x01', u'\x1b', u'\xfffe', u'\xffff', u'\xd800', u'\xdc00'}) {
    SCOPED_TRACE(int(unidad));
    const QString texto = QStringLiteral("JUAN") + QChar(unidad) + QStringLiteral("PEREZ");
    EXPECT_FALSE(c->Consulta("SELECT ID FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {texto}).Siguiente());
    EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE NOMBRE = ? OR NOMBRE LIKE ?", {texto, texto + "%"})
                  .toInt(),
              0);
    EXPECT_FALSE(LecturaFilas(*c, "SELECT ID FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {texto}).Siguiente());
    EXPECT_FALSE(c->Escalar("  select\n  ID FROM CLIENTES_PRUEBA WHERE NOMBRE = ?", {texto}).isValid());
    // A text of the same query that can be stored still finds its row.
    EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM CLIENTES_PRUEBA WHERE NOMBRE = ? OR CADENA = ?", {texto, "x"}).toInt(), 1);
  }
}

// The server's own refusals reach the user without the statement or its values:
// a text too long for a column the type register does not know names that
// column and its limit.
TEST_F(ConexionTest, RechazoDelServidorNombraElCampoSinLaSentencia) {
  c->Ejecuta("CREATE TABLE SIN_REGISTRO (CLAVE varchar(5), NOTA varchar(3))");
  try {
    c->Inserta("SIN_REGISTRO", {"CLAVE", "NOTA"}, {"abc", "Valor privado"});
    EXPECT_FALSE(c->EsPostgreSQL()) << "el servidor aceptó un texto más largo que su columna";
  } catch (const ErrorBD& e) {
    EXPECT_EQ(e.texto, "El campo NOTA admite como máximo 3 caracteres y el valor capturado tiene 13.");
  }
  try {
    c->Ejecuta("INSERT INTO SIN_REGISTRO (CLAVE, NOTA) VALUES (?, ?) ,", {"abc", "Valor privado"});
    ADD_FAILURE() << "aceptó una sentencia mal escrita";
  } catch (const ErrorBD& e) {
    EXPECT_FALSE(e.texto.isEmpty());
    for (const char* fuera : {"INSERT", "Valor privado", "abc", "EXECUTE", "LINE"})
      EXPECT_FALSE(e.texto.contains(QLatin1String(fuera))) << e.texto.toStdString();
  }
}
