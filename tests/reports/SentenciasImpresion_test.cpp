#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

#include "AyudaImpresion.h"
#include "common/PlanesConsulta.h"
#include "platform/db/LecturaFilas.h"
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"

namespace {

// A printout lays its pages out twice and every line asks for the same catalog
// descriptions and its own taxes: each statement with its values is still read
// once, and the statements do not grow with the lines.
TEST(SentenciasImpresion, CadaLecturaUnaVezPorImpresion) {
  std::map<int, size_t> porLineas;
  for (int lineas : {3, 6}) {
    EntornoCfdi e;
    TimbraFacturaValida(e, lineas);
    const QString pdf = RutaPdfImpresion(e.sesion, QString(), 1087);
    BitacoraSentencias b(e.con());
    auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
    a->Ejecuta();
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    std::map<QString, int> veces;
    for (const auto& s : b.Sentencias()) {
      QString clave = s.sql;
      for (const QVariant& v : s.parametros) clave += QStringLiteral(" | ") + (v.isNull() ? QStringLiteral("NULL") : v.toString());
      ++veces[clave];
    }
    for (const auto& [clave, n] : veces) EXPECT_EQ(n, 1) << lineas << " líneas: " << clave.toStdString();
    porLineas[lineas] = b.Sentencias().size();
  }
  EXPECT_EQ(porLineas[6], porLineas[3]);
}

// What the launcher reads of the document (its header, the company row, the
// branch, the place of issue, the global invoice's period and the tax sums) the
// bands take from it, and the catalog texts of a band come in one statement:
// each of these is read by one statement of the printout, and what the launcher
// reads by the header's own (the tax sums, where reads are sent ahead, by their
// own beside the rows).
TEST(SentenciasImpresion, EmpresaEncabezadoYCatalogosEnUnaSentencia) {
  EntornoCfdi e;
  TimbraFacturaValida(e, 3);
  BitacoraSentencias b(e.con());
  auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
  a->Ejecuta();
  ASSERT_TRUE(QFileInfo::exists(RutaPdfImpresion(e.sesion, QString(), 1087))) << e.mensajes.Textos().join('|').toStdString();
  const struct {
    const char* lectura;
    int veces;           // statements that read it
    bool conEncabezado;  // read by the header's statement
  } casos[] = {{"FROM VARSIS", 1, true},           {"FROM FACTURAS F ", 1, true},       {"FROM SUCURSALES", 1, true},
               {"FROM INFORMACIONGLOBAL", 1, true}, {"FROM CAT_REGIMENFISCAL", 1, false}, {"FROM CAT_FORMAPAGO", 1, false},
               {"FROM CAT_CLAVEUNIDAD", 1, false},
               {"FROM IMPUESTOS A INNER JOIN CAT_IMPUESTO", 1, !e.con().EsPostgreSQL()}};
  for (const auto& c : casos) {
    int veces = 0, conEncabezado = 0;
    for (const auto& s : b.Sentencias()) {
      if (!s.sql.contains(QLatin1String(c.lectura))) continue;
      ++veces;
      conEncabezado += s.sql.contains(QLatin1String("FROM FACTURAS F ")) ? 1 : 0;
    }
    EXPECT_EQ(veces, c.veces) << c.lectura;
    EXPECT_EQ(conEncabezado, c.conEncabezado ? 1 : 0) << c.lectura;
  }
}

// Every statement a printout reads gives, sent ahead in one batch, the values
// the connection gives for it: the document's header, rows, line taxes and
// catalog texts (those of its keys read ahead too), with its seal, QR image,
// amounts, dates and NULLs.
TEST(SentenciasImpresion, LoEnviadoPorAdelantadoEsLoQueDaLaConexion) {
  EntornoCfdi e;
  TimbraFacturaValida(e, 3);
  BitacoraSentencias b(e.con());
  PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false)->Ejecuta();
  std::vector<LoteLecturas::Lectura> lecturas;
  for (const auto& s : b.Sentencias())
    if (s.sql.startsWith(QLatin1String("SELECT")) || s.sql.startsWith(QLatin1String("WITH"))) lecturas.push_back({s.sql, s.parametros});
  ASSERT_GE(lecturas.size(), 4u);
  LoteLecturas lote(e.con(), lecturas);
  for (size_t i = 0; i < lecturas.size(); ++i) {
    std::optional<Registros> r = lote.Toma(i);
    ASSERT_EQ(r.has_value(), e.con().EsPostgreSQL()) << lecturas[i].sql.toStdString();
    if (r) RegistrosIguales(std::move(*r), e.con().Consulta(lecturas[i].sql, lecturas[i].parametros), lecturas[i].sql.left(60).toStdString());
  }
}

}  // namespace
