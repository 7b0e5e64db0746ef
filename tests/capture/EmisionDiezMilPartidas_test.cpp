// An invoice of 10,000 lines, each with a product key of its own (every key of
// the fixture's slice of c_ClaveProdServ that such a line may carry, then keys
// the test adds to the database and to the fake PAC's catalog, as the SAT's
// 52,500 give a real invoice) and the units of c_ClaveUnidad in turn, is issued
// to the end on either engine: its rules read those catalogs in blocks of keys,
// it is sealed, stamped by the fake PAC, which checks it by the same rules,
// printed, and its stamped file holds every line with its key.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/GanchosEmision.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/CatalogosPac.h"
#include "cfdi/PacFalso.h"
#include "common/PlanesConsulta.h"
#include "pac/RotacionPacs.h"
#include "platform/db/Conexion.h"
#include "platform/settings/ConfiguracionInstalacion.h"

namespace {

constexpr int kPartidas = 10000;

QStringList Claves(Conexion& c, const QString& sql) {
  QStringList r;
  for (Registros q = c.Consulta(sql); q.Siguiente();) r << q.Texto(0);
  return r;
}

// The statements that read rows of `tabla` by key.
int LecturasDe(const BitacoraSentencias& b, const QString& tabla) {
  int n = 0;
  for (const auto& s : b.Sentencias())
    n += s.sql.contains(QStringLiteral("FROM %1 WHERE").arg(tabla)) && !s.sql.endsWith(QLatin1String("LIMIT 1"));
  return n;
}

TEST(EmisionDiezMilPartidas, SeTimbraConSusClavesLeidasEnBloques) {
  EntornoCfdi e;
  const CasoDocumento factura{"factura", [](Conexion&) {}, "Facturas", "FACTURAS", "DETFAC", {}, {}};
  DocumentoBase(e, factura);
  Conexion& c = e.con();
  // Keys a line with IVA transferred and no complement may carry.
  QStringList productos = Claves(
      c, QStringLiteral("SELECT C_CLAVEPRODSERV FROM CAT_CLAVEPRODSERV WHERE IVATRASLADADO = 'Opcional' AND "
                        "IEPSTRASLADADO = 'Opcional' AND (COMPLEMENTO IS NULL OR COMPLEMENTO = '') AND "
                        "C_CLAVEPRODSERV <> '01010101' ORDER BY C_CLAVEPRODSERV"));
  const QStringList unidades = Claves(c, QStringLiteral("SELECT C_CLAVEUNIDAD FROM CAT_CLAVEUNIDAD ORDER BY C_CLAVEUNIDAD"));
  ASSERT_GT(productos.size(), 300);
  ASSERT_GT(unidades.size(), 2000);
  // Keys of eight digits the SAT does not publish (its segments end at 95), with
  // the marks of those above, up to one for each line.
  std::vector<FilaCatalogo> agregadas;
  for (int k = 1; productos.size() < kPartidas; ++k) {
    const QString clave = QString::number(99000000 + k);
    productos << clave;
    agregadas.push_back({{"C_CLAVEPRODSERV", clave}, {"DESCRIPCION", QStringLiteral("Producto %1").arg(k)},
                         {"IVATRASLADADO", "Opcional"}, {"IEPSTRASLADADO", "Opcional"}, {"COMPLEMENTO", ""}});
  }
  const FilasAgregadasAlPac delPac(QStringLiteral("CAT_CLAVEPRODSERV"), agregadas);
  {
    Transaccion t(c);
    for (const FilaCatalogo& f : agregadas) {
      Columnas columnas;
      for (auto i = f.cbegin(); i != f.cend(); ++i) columnas.emplace_back(i.key(), i.value());
      Fila(c, "CAT_CLAVEPRODSERV", columnas);
    }
    t.Confirma();
  }
  {
    Transaccion t(c);
    c.Ejecuta(QStringLiteral("DELETE FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 10"));
    c.Ejecuta(QStringLiteral("DELETE FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = 10"));
    for (int p = 1; p <= kPartidas; ++p) {
      Fila(c, "DETFAC", {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", p}, {"ARTICULO", QStringLiteral("ART-%1").arg(p)},
                         {"DESCRIPCION", QStringLiteral("Artículo número %1 del inventario").arg(p)},
                         {"CANTIDAD", D("1")}, {"UNIDAD", "Pieza"}, {"PRECIO", D("100")}, {"DESCUENTOART", D("0")},
                         {"IMPORTE", D("100")}, {"CONTROL", p}, {"CLAVEPRODSERV", productos[p - 1]},
                         {"CLAVEUNIDAD", unidades[(p - 1) % unidades.size()]}, {"OBJETOIMP", "02"}});
      Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", p}, {"PARTIDA", p},
                            {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("100")}, {"IMPUESTO", "002"},
                            {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("16")}});
    }
    c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET SUBTOTAL = ?, DESCUENTO = 0, TotalImpuestosTrasladados = ?, TOTAL = ? "
                             "WHERE SERIE = 'A' AND FOLIO = 10"),
              {D("1000000"), D("160000"), D("1160000")});
    t.Confirma();
  }
  if (c.EsPostgreSQL()) c.Ejecuta(QStringLiteral("ANALYZE"));
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  // The fake PAC checks 10,000 lines by the rules and the schemas: more than the tests' usual wait.
  e.sesion.instalacion->FijaValor(QStringLiteral("PacSegundosEspera"), QStringLiteral("600"));
  PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  GanchosEmision ganchos;
  int impresiones = 0;
  ganchos.imprime = [&](Sesion&, const PeticionImpresion&) { ++impresiones; };

  BitacoraSentencias bitacora(c);
  const ResultadoEmision r = EmiteDocumento(e.sesion, "FACTURAS", "DETFAC", "A", 10, false, ganchos);
  ASSERT_TRUE(r.timbrado) << r.error.toStdString();
  EXPECT_EQ(impresiones, 1);
  // The program's own check reads each catalog's keys in blocks of up to 500.
  EXPECT_LE(LecturasDe(bitacora, QStringLiteral("CAT_CLAVEUNIDAD")), (unidades.size() + 499) / 500);
  EXPECT_LE(LecturasDe(bitacora, QStringLiteral("CAT_CLAVEPRODSERV")), (productos.size() + 499) / 500);

  const QString uuid = c.Escalar(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 10")).toString();
  EXPECT_EQ(uuid.size(), 36);
  QFile archivo(e.sesion.sCarpetaDatos + QStringLiteral("/A10.xml"));
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly)) << archivo.fileName().toStdString();
  const QString xml = QString::fromUtf8(archivo.readAll());
  EXPECT_TRUE(xml.contains(uuid));
  EXPECT_EQ(xml.count(QStringLiteral("<cfdi:Concepto ")), kPartidas);
  QSet<QString> claves;
  const QRegularExpression clave(QStringLiteral("ClaveProdServ=\"([^\"]+)\""));
  for (auto m = clave.globalMatch(xml); m.hasNext();) claves.insert(m.next().captured(1));
  EXPECT_EQ(claves.size(), kPartidas);
}

}  // namespace
