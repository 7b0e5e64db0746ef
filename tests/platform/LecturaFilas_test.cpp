#include <gtest/gtest.h>

#include "common/PlanesConsulta.h"
#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/db/ConsultaContinua.h"
#include "platform/db/LecturaFilas.h"

namespace {

class LecturaFilasTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> c = base.Abre();
  void SetUp() override {
    ASSERT_TRUE(c->CreaTabla(DefTabla{"LECTURA",
                                      {{"ID", "int", false},
                                       {"NOMBRE", "varchar(50)"},
                                       {"NUMERO", "int"},
                                       {"TASA", "decimal(19,6)"},
                                       {"FECHA", "datetime"}},
                                      {"ID"}}));
    const QVariant sinNumero(QMetaType(QMetaType::Int));
    const QVariantList filas[] = {
        {1, "Texto simple", 7, QVariant::fromValue(*Decimal::Analiza("12.125")), QDateTime({2024, 1, 5}, {10, 0})},
        {2, QString::fromUtf8("Ñandú con acentos áéíóú"), sinNumero, QVariant::fromValue(*Decimal::Analiza("0.5")),
         QDateTime({2024, 1, 6}, {0, 0})},
        {3, "O'Brien", -42, QVariant::fromValue(*Decimal::Analiza("-3")), QDateTime({2024, 2, 1}, {23, 59, 59})},
        {4, QString(), 0, QVariant(), QVariant()},
    };
    for (const QVariantList& f : filas)
      c->Ejecuta("INSERT INTO LECTURA (ID, NOMBRE, NUMERO, TASA, FECHA) VALUES (?, ?, ?, ?, ?)", f);
  }
  // Each value of each row the reader gives, as text ("NULL" for none).
  QStringList Lee(const QString& sql, const QVariantList& parametros) {
    QStringList r;
    LecturaFilas l(*c, sql, parametros);
    while (l.Siguiente()) {
      QStringList fila;
      for (int i = 0; i < l.Columnas(); ++i) fila << (l.EsNulo(i) ? QStringLiteral("NULL") : l.Texto(i));
      r << fila.join('|');
    }
    return r;
  }
};

// Every value agrees with what the connection's own rows give for it: texts
// (accents and quotes included), whole numbers, NULLs and exact decimals.
TEST_F(LecturaFilasTest, LeeLoQueLeeLaConexion) {
  const QString sql = "SELECT ID, NOMBRE, NUMERO, TASA FROM LECTURA WHERE ID >= ? ORDER BY ID";
  LecturaFilas l(*c, sql, {1});
  // PostgreSQL gives its whole result at once, so the count is known before the rows; SQLite steps to each.
  EXPECT_EQ(l.FilasSabidas(), c->EsPostgreSQL() ? 4 : 0);
  Registros g = c->Consulta(sql, {1});
  int filas = 0;
  while (g.Siguiente()) {
    ASSERT_TRUE(l.Siguiente());
    ++filas;
    ASSERT_EQ(l.Columnas(), 4);
    for (int i = 0; i < 3; ++i) {
      const QVariant v = g.Exacto(g.NombreColumna(i));
      EXPECT_EQ(l.EsNulo(i), v.isNull()) << filas << ' ' << i;
      EXPECT_EQ(l.Texto(i), v.isNull() ? QString() : v.toString()) << filas << ' ' << i;
      EXPECT_EQ(l.Texto(i).isNull(), v.isNull());
    }
    EXPECT_EQ(l.Entero(0), g.Entero("ID"));
    EXPECT_EQ(l.Entero(2), g.Entero("NUMERO"));
    // A decimal comes exact: as its digits, or as the real number SQLite stores.
    const Decimal tasa = l.TipoDe(3) == LecturaFilas::Tipo::Real ? Decimal::DeDoubleGuardado(l.Real(3))
                                                                  : Decimal::De(l.Texto(3));
    EXPECT_EQ(l.EsNulo(3) ? QStringLiteral("NULL") : tasa.TextoMinimo(),
              g.EsNulo("TASA") ? QStringLiteral("NULL") : g.DecimalDe("TASA").TextoMinimo());
  }
  EXPECT_FALSE(l.Siguiente());
  EXPECT_EQ(filas, 4);
  base.GuardaArtefacto("lectura_filas.db");
  EXPECT_EQ(Lee("SELECT NOMBRE, NUMERO FROM LECTURA WHERE ID IN (?, ?) ORDER BY ID", {2, 4}),
            QStringList({QString::fromUtf8("Ñandú con acentos áéíóú|NULL"), "NULL|0"}));
}

// Parameters are bound, never pasted: a quote is part of the value, a '?' in
// a literal is no parameter, and dates and amounts compare as the connection
// binds them.
TEST_F(LecturaFilasTest, VinculaLosParametros) {
  struct Caso {
    const char* sql;
    QVariantList parametros;
    QStringList filas;
  } casos[] = {
      {"SELECT ID, '?' AS MARCA FROM LECTURA WHERE NOMBRE = ?", {"O'Brien"}, {"3|?"}},
      {"SELECT ID FROM LECTURA WHERE NOMBRE = ? ORDER BY ID", {"x' OR '1'='1"}, {}},
      {"SELECT ID FROM LECTURA WHERE NOMBRE = ?", {QString::fromUtf8("Ñandú con acentos áéíóú")}, {"2"}},
      {"SELECT ID FROM LECTURA WHERE FECHA >= ? AND FECHA < ? ORDER BY ID",
       {QDateTime({2024, 1, 6}, {0, 0}), QDateTime({2024, 2, 2}, {0, 0})}, {"2", "3"}},
      {"SELECT ID FROM LECTURA WHERE TASA > ? ORDER BY ID", {QVariant::fromValue(*Decimal::Analiza("0.5"))}, {"1"}},
      {"SELECT ID FROM LECTURA WHERE NUMERO IS NULL OR NUMERO = ? ORDER BY ID", {-42}, {"2", "3"}},
  };
  for (const Caso& k : casos) EXPECT_EQ(Lee(k.sql, k.parametros), k.filas) << k.sql;
}

// A failing statement throws the connection's error; a text the connection
// does not store is compared as matching nothing; its observers see both.
TEST_F(LecturaFilasTest, FallaComoLaConexion) {
  QStringList vistas;
  c->FijaObservador([&](const QString& sql) { vistas << sql; });
  EXPECT_THROW(LecturaFilas(*c, "SELECT NADA FROM NO_EXISTE WHERE ID = ?", {1}), ErrorBD);
  // A text no write stores matches no row.
  EXPECT_FALSE(LecturaFilas(*c, "SELECT ID FROM LECTURA WHERE NOMBRE = ?", {QStringLiteral("con\x01control")}).Siguiente());
  c->FijaObservador({});
  EXPECT_EQ(vistas, QStringList({"SELECT NADA FROM NO_EXISTE WHERE ID = ?", "SELECT ID FROM LECTURA WHERE NOMBRE = ?"}));
  // The connection is still usable after both.
  EXPECT_EQ(Lee("SELECT COUNT(*) FROM LECTURA WHERE ID > ?", {0}), QStringList({"4"}));
}

// Reads sent ahead: a table with a value of every kind a printout reads
// (whole numbers of each size, exact decimals, texts, dates with and without
// their time, bytes) and a NULL of each.
class LoteLecturasTest : public ::testing::Test {
protected:
  BaseDatosPrueba base;
  std::unique_ptr<Conexion> c = base.Abre();
  const QString todas = "SELECT * FROM VALORES WHERE ID >= ? ORDER BY ID";
  const QString una = "SELECT NOMBRE, TASA, ID * 2 AS DOBLE, CAST(TASA AS VARCHAR(30)) AS TEXTO FROM VALORES WHERE ID = ?";
  void SetUp() override {
    ASSERT_TRUE(c->CreaTabla(DefTabla{"VALORES",
                                      {{"ID", "int", false},
                                       {"CORTO", "smallint"},
                                       {"LARGO", "bigint"},
                                       {"TASA", "decimal(19,6)"},
                                       {"NOMBRE", "varchar(50)"},
                                       {"NOTA", "text"},
                                       {"FECHA", "datetime"},
                                       {"DIA", "date"},
                                       {"IMAGEN", "image"}},
                                      {"ID"}}));
    const QByteArray bytes("\x00\x01'\\\xff\xfe PNG", 10);
    const QVariantList filas[] = {
        {1, 3, qint64(9007199254740993), QVariant::fromValue(*Decimal::Analiza("12.125")), "Texto simple",
         QString::fromUtf8("Ñandú «comillas» y 'apóstrofos'"), QDateTime({2024, 1, 5}, {10, 0, 0, 250}), QDate(2024, 2, 29), bytes},
        {2, -7, qint64(-42), QVariant::fromValue(*Decimal::Analiza("-0.000001")), "", "", QDateTime({2024, 12, 31}, {23, 59, 59}),
         QDate(1999, 1, 1), QByteArray("")},
        {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const QVariantList& f : filas)
      c->Ejecuta("INSERT INTO VALORES (ID, CORTO, LARGO, TASA, NOMBRE, NOTA, FECHA, DIA, IMAGEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)", f);
  }
  // The rows of read `i` of `lote`, or none: only PostgreSQL sends reads ahead.
  Registros Toma(LoteLecturas& lote, size_t i) {
    std::optional<Registros> r = lote.Toma(i);
    EXPECT_EQ(r.has_value(), c->EsPostgreSQL()) << i;
    return r ? std::move(*r) : c->Consulta(lote.Lecturas()[i].sql, lote.Lecturas()[i].parametros);
  }
};

// Each statement gives, sent ahead, the values the connection gives for it:
// the first time (prepared with the batch) and again (already prepared), and
// after rows read as they came, whose end the driver leaves unread.
TEST_F(LoteLecturasTest, DaLoQueDaLaConexion) {
  for (int vez = 1; vez <= 2; ++vez) {
    { Registros continua = ConsultaContinua(*c, "SELECT ID FROM VALORES WHERE ID > ?", {0}); while (continua.Siguiente()) {} }
    LoteLecturas lote(*c, {{todas, {1}}, {una, {2}}, {una, {99}}});
    RegistrosIguales(Toma(lote, 0), c->Consulta(todas, {1}), "todas " + std::to_string(vez));
    RegistrosIguales(Toma(lote, 1), c->Consulta(una, {2}), "una " + std::to_string(vez));
    RegistrosIguales(Toma(lote, 2), c->Consulta(una, {99}), "ninguna " + std::to_string(vez));
    EXPECT_FALSE(lote.Toma(0)) << "cada lectura se da una vez";
  }
  base.GuardaArtefacto("lote_lecturas.db");
}

// A batch stays right whatever else runs on the connection: a statement run
// before its rows are taken, a write in a transaction begun meanwhile, a read
// the server refuses (the caller runs it and meets the error, and those
// after it, which the server left). Inside a transaction nothing is sent ahead.
TEST_F(LoteLecturasTest, OtrasSentenciasEntreMedias) {
  LoteLecturas lote(*c, {{una, {1}}, {"SELECT NO_EXISTE FROM VALORES WHERE ID = ?", {1}}, {una, {2}}});
  EXPECT_EQ(c->Escalar("SELECT NOMBRE FROM VALORES WHERE ID = ?", {2}).toString(), "");
  {
    Transaccion t(*c);
    c->Ejecuta("UPDATE VALORES SET NOMBRE = ? WHERE ID = ?", {"Cambiado", 1});
    t.Confirma();
  }
  std::optional<Registros> primera = lote.Toma(0);
  ASSERT_EQ(primera.has_value(), c->EsPostgreSQL());
  if (primera) {
    ASSERT_TRUE(primera->Siguiente());
    EXPECT_EQ(primera->Texto("NOMBRE"), "Texto simple") << "se leyó al enviarse";
  }
  EXPECT_FALSE(lote.Toma(1));
  EXPECT_THROW(c->Consulta(lote.Lecturas()[1].sql, lote.Lecturas()[1].parametros), ErrorBD);
  EXPECT_FALSE(lote.Toma(2));
  EXPECT_EQ(c->Escalar("SELECT COUNT(*) FROM VALORES").toInt(), 3);
  Transaccion t(*c);
  LoteLecturas enTransaccion(*c, {{una, {1}}});
  EXPECT_FALSE(enTransaccion.Toma(0));
  EXPECT_EQ(c->Escalar("SELECT NOMBRE FROM VALORES WHERE ID = ?", {1}).toString(), "Cambiado");
}

}  // namespace
