#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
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
// refuses is refused before the engine sees it, and its observers see it.
TEST_F(LecturaFilasTest, FallaComoLaConexion) {
  QStringList vistas;
  c->FijaObservador([&](const QString& sql) { vistas << sql; });
  EXPECT_THROW(LecturaFilas(*c, "SELECT NADA FROM NO_EXISTE WHERE ID = ?", {1}), ErrorBD);
  try {
    LecturaFilas(*c, "SELECT ID FROM LECTURA WHERE NOMBRE = ?", {QStringLiteral("con\x01control")});
    ADD_FAILURE() << "se aceptó un carácter de control";
  } catch (const ErrorBD& e) {
    EXPECT_EQ(e.codigo, "22021");
  }
  c->FijaObservador({});
  EXPECT_EQ(vistas, QStringList({"SELECT NADA FROM NO_EXISTE WHERE ID = ?", "SELECT ID FROM LECTURA WHERE NOMBRE = ?"}));
  // The connection is still usable after both.
  EXPECT_EQ(Lee("SELECT COUNT(*) FROM LECTURA WHERE ID > ?", {0}), QStringList({"4"}));
}

}  // namespace
