#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

#include "AyudaImpresion.h"
#include "common/PlanesConsulta.h"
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

}  // namespace
