#include "PlanesConsulta.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <gtest/gtest.h>

#include "platform/db/SentenciasConexion.h"
#include "platform/numeros/Decimal.h"

namespace {

// The statement with its parameters written as literals by the driver (EXPLAIN
// takes no parameters on the server).
QString ConLiterales(Conexion& con, const QString& sql, const QVariantList& parametros) {
  QString r;
  int n = 0;
  QChar comilla;
  for (QChar c : sql) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
    } else if (c == QChar('\'') || c == QChar('"')) {
      comilla = c;
    } else if (c == QChar('?') && n < parametros.size()) {
      QVariant v = parametros.at(n++);
      if (v.userType() == qMetaTypeId<Decimal>()) v = v.value<Decimal>().Texto();
      QSqlField campo(QStringLiteral("p"), v.metaType());
      campo.setValue(v);
      r += con.Bd().driver()->formatValue(campo);
      continue;
    }
    r += c;
  }
  return r;
}

}  // namespace

QStringList LineasPlan(Conexion& con, const QString& sql, const QVariantList& parametros) {
  const QString literal = ConLiterales(con, sql, parametros);
  QStringList r;
  if (!con.EsPostgreSQL()) {
    Registros p = con.Consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + literal);
    while (p.Siguiente()) r << p.Texto(QStringLiteral("detail"));
    return r;
  }
  con.Ejecuta(QStringLiteral("SET enable_seqscan = off"));
  Registros p = con.Consulta(QStringLiteral("EXPLAIN ") + literal);
  while (p.Siguiente()) r << p.Valor(0).toString();
  con.Ejecuta(QStringLiteral("RESET enable_seqscan"));
  return r;
}

QStringList TablasRecorridas(Conexion& con, const QString& sql, const QVariantList& parametros) {
  QStringList r;
  if (!con.EsPostgreSQL()) {
    static const QRegularExpression recorrido(QStringLiteral("^(?:SCAN|SEARCH) (\\S+)(.*)$"));
    // A subquery in FROM runs as a co-routine or is materialized under its alias:
    // reading its rows reads no table (the tables inside have their own lines).
    static const QRegularExpression subconsulta(QStringLiteral("^(?:CO-ROUTINE|MATERIALIZE) (\\S+)"));
    const QStringList lineas = LineasPlan(con, sql, parametros);
    QStringList subconsultas;
    for (const QString& detalle : lineas)
      if (const auto m = subconsulta.match(detalle); m.hasMatch()) subconsultas << m.captured(1);
    for (const QString& detalle : lineas) {
      const auto m = recorrido.match(detalle);
      if (!m.hasMatch() || m.captured(1) == QLatin1String("CONSTANT") || subconsultas.contains(m.captured(1))) continue;
      if (detalle.startsWith(QLatin1String("SCAN")) || m.captured(2).contains(QLatin1String("AUTOMATIC")))
        r << m.captured(1).toUpper();
    }
    return r;
  }
  static const QRegularExpression secuencial(QStringLiteral("Seq Scan on (\\S+)"));
  for (const QString& linea : LineasPlan(con, sql, parametros)) {
    const auto m = secuencial.match(linea);
    if (m.hasMatch()) r << m.captured(1).toUpper();
  }
  return r;
}

BitacoraSentencias::BitacoraSentencias(Conexion& con) : con_(con) {
  ObservaSentencias(con_, [this](const QString& sql, const QVariantList& parametros) {
    sentencias_.push_back({sql, parametros});
  });
}

BitacoraSentencias::~BitacoraSentencias() { ObservaSentencias(con_, {}); }

void RegistrosIguales(Registros dadas, Registros leidas, const std::string& que) {
  ASSERT_EQ(dadas.Columnas(), leidas.Columnas()) << que;
  EXPECT_EQ(dadas.Vacio(), leidas.Vacio()) << que;
  int filas = 0;
  while (leidas.Siguiente()) {
    ASSERT_TRUE(dadas.Siguiente()) << que << " fila " << filas;
    ++filas;
    for (int i = 0; i < leidas.Columnas(); ++i) {
      EXPECT_EQ(dadas.NombreColumna(i), leidas.NombreColumna(i)) << que;
      for (const auto& [a, b] : {std::pair{dadas.Exacto(i), leidas.Exacto(i)}, std::pair{dadas.Valor(i), leidas.Valor(i)}}) {
        const std::string donde = que + " fila " + std::to_string(filas) + " " + leidas.NombreColumna(i).toStdString();
        EXPECT_EQ(a.metaType(), b.metaType()) << donde << ' ' << a.typeName() << ' ' << b.typeName();
        EXPECT_EQ(a.isNull(), b.isNull()) << donde;
        EXPECT_EQ(a, b) << donde;
        EXPECT_EQ(a.toString(), b.toString()) << donde;
        if (b.typeId() == QMetaType::QDateTime) EXPECT_EQ(a.toDateTime().timeSpec(), b.toDateTime().timeSpec()) << donde;
      }
    }
  }
  EXPECT_FALSE(dadas.Siguiente()) << que;
}
