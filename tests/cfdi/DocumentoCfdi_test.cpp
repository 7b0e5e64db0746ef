#include <gtest/gtest.h>

#include "AyudaCfdi.h"
#include "common/PlanesConsulta.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/Sello.h"
#include "platform/db/Conexion.h"

namespace {

const CasoDocumento kFactura{"factura", [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}};
const char* kPedimento = "23  47  3807  3001234";

// Lines `desde` to `hasta` of invoice A-10, each with a transfer, a retention and
// a customs row.
void AgregaPartidas(Conexion& c, int desde, int hasta) {
  for (int p = desde; p <= hasta; ++p) {
    Fila(c, "DETFAC", {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", p}, {"ARTICULO", "ART-2"}, {"DESCRIPCION", "Pieza"},
                       {"CANTIDAD", D("1")}, {"UNIDAD", "Pieza"}, {"PRECIO", D("100")}, {"DESCUENTOART", D("0")},
                       {"IMPORTE", D("100")}, {"CONTROL", p}, {"CLAVEPRODSERV", "43211503"}, {"CLAVEUNIDAD", "H87"},
                       {"OBJETOIMP", "02"}});
    for (const auto& [tipo, impuesto, tasa, importe] :
         {std::tuple{"Traslado", "002", "0.16", "16"}, std::tuple{"Retencion", "001", "0.10", "10"}})
      Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", p}, {"PARTIDA", p}, {"RETENCIONOTRASLADO", tipo},
                            {"BASE", D("100")}, {"IMPUESTO", impuesto}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D(tasa)},
                            {"IMPORTE", D(importe)}});
    Fila(c, "DATOSADUANALES", {{"FOLIO", 10}, {"SERIE", "A"}, {"CONTROL", p}, {"PARTIDA", p},
                               {"NOPEDIMENTOCONCATENADO", kPedimento}});
  }
}

// The rows of A-10 in `tabla` copied as folio `folio`: other documents of the
// same series that every statement must pass over.
void CopiaComoFolio(Conexion& c, const QString& tabla, int folio) {
  QStringList columnas = c.ColumnasDe(tabla);
  columnas.removeIf([](const QString& n) { return n.compare(QLatin1String("FOLIO"), Qt::CaseInsensitive) == 0; });
  c.Ejecuta(QStringLiteral("INSERT INTO %1 (FOLIO, %2) SELECT ?, %2 FROM %1 WHERE SERIE = 'A' AND FOLIO = 10")
                .arg(tabla, columnas.join(QStringLiteral(", "))),
            {folio});
}

int Cuenta(const QString& texto, const QString& pieza) { return int(texto.count(pieza)); }

// A document is read with the same statements whatever its number of lines: the
// taxes and customs rows of all its lines come in one statement each.
TEST(DocumentoCfdi, SentenciasFijasSinImportarLasPartidas) {
  EntornoCfdi e;
  DocumentoBase(e, kFactura);
  AgregaPartidas(e.con(), 2, 2);
  QString error;
  size_t conDos = 0;
  {
    BitacoraSentencias bitacora(e.con());
    ASSERT_TRUE(CargaDocumentoCfdi(e.sesion, "A", 10, &error)) << error.toStdString();
    conDos = bitacora.Sentencias().size();
  }
  AgregaPartidas(e.con(), 3, 12);
  BitacoraSentencias bitacora(e.con());
  const auto documento = CargaDocumentoCfdi(e.sesion, "A", 10, &error);
  ASSERT_TRUE(documento) << error.toStdString();
  EXPECT_EQ(bitacora.Sentencias().size(), conDos);
  // Each line still takes its own rows, in their order.
  const QString cadena = CadenaOriginal40(*documento);
  EXPECT_EQ(Cuenta(cadena, QStringLiteral("|100.000000|002|Tasa|0.160000|16.000000|100.000000|001|Tasa|0.100000|")), 11)
      << cadena.toStdString();
  EXPECT_EQ(Cuenta(cadena, QStringLiteral("|23 47 3807 3001234|")), 11);
  EXPECT_EQ(Cuenta(cadena, QStringLiteral("|1000.000000|002|Tasa|0.160000|160.000000|")), 1);
}

// Sealing and reading a document while the tables hold other documents: every
// statement that reads or changes rows of a table that grows with use finds them
// through an index, on both engines.
TEST(DocumentoCfdi, LecturasPorIndiceConOtrosDocumentos) {
  EntornoCfdi e;
  DocumentoBase(e, kFactura);
  AgregaPartidas(e.con(), 2, 3);
  e.con().Ejecuta("UPDATE FACTURAS SET Comp_Relacionados = 1");
  Fila(e.con(), "COMP_RELACIONADOS",
       {{"FOLIO", 10}, {"SERIE", "A"}, {"TIPORELACION", "04"}, {"UUID", "A1B2C3D4-0000-4000-8000-000000000001"}});
  for (int folio = 11; folio <= 14; ++folio)
    for (const char* t : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSADUANALES", "COMP_RELACIONADOS"})
      CopiaComoFolio(e.con(), t, folio);

  std::vector<BitacoraSentencias::Sentencia> sentencias;
  {
    BitacoraSentencias bitacora(e.con());
    Sella(e, "A", 10);
    QString error;
    ASSERT_TRUE(CargaDocumentoCfdi(e.sesion, "A", 10, &error)) << error.toStdString();
    sentencias = bitacora.Sentencias();
  }
  // Tables of the installation's settings, one or a few rows each.
  const QStringList fijas{"VARSIS", "CLAFIEL", "SUCURSALES", "TRAMELOX_TIPOS"};
  int revisadas = 0;
  for (const auto& s : sentencias) {
    const QString inicio = s.sql.trimmed().left(6).toUpper();
    if (inicio != QLatin1String("SELECT") && inicio != QLatin1String("UPDATE") && inicio != QLatin1String("DELETE"))
      continue;
    ++revisadas;
    QStringList recorridas = TablasRecorridas(e.con(), s.sql, s.parametros);
    recorridas.removeIf([&](const QString& t) { return fijas.contains(t); });
    EXPECT_TRUE(recorridas.isEmpty()) << recorridas.join(',').toStdString() << " en " << s.sql.toStdString();
  }
  EXPECT_GT(revisadas, 10);
}

}  // namespace
