// The statements the SAT's rules send to read the stored catalogs: a document's
// keys are read in blocks, so their number does not grow with its lines, and
// every catalog read by key is served by an index on both engines, the keys of
// two columns (a colony and its postal code, a municipality and its state)
// included. Reading in blocks decides exactly what reading key by key does.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "CasosReglasPac.h"
#include "TimbreSat.h"
#include "catalogs/CatalogosPrueba.h"
#include "cfdi/reglas/CatalogosReglas.h"
#include "cfdi/reglas/ReglasSat.h"
#include "common/PlanesConsulta.h"
#include "platform/db/Conexion.h"
#include "schema/Indices.h"
#include "schema/Tablas.h"

namespace {

// Every catalog fixture (the masters and the foreign-trade ones they lack), with
// the indexes its table declares, as a database made by the program has them.
struct BaseCatalogos {
  BaseDatosPrueba bd{QStringLiteral("catalogos_indexados"), [](Conexion& c) {
                       for (const QString& t : CargaCatalogosDeLosPac(c)) CreaIndices(c, *BuscaTabla(t));
                       if (c.EsPostgreSQL()) c.Ejecuta(QStringLiteral("ANALYZE"));
                     }};
  std::unique_ptr<Conexion> con = bd.Abre();
};

// The stored catalogs read one key at a time, as they were before blocks.
class ClavePorClave : public CatalogosReglas {
public:
  explicit ClavePorClave(Conexion& con) : base_(con) {}
  bool Disponible(const CatalogoRegla& c) override { return base_.Disponible(c); }
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& c, const QString& clave) override { return base_.Fila(c, clave); }
  std::vector<FilaCatalogo> Filas(const CatalogoRegla& c) override { return base_.Filas(c); }

private:
  CatalogosEnBase base_;
};

QStringList Textos(const std::vector<FallaRegla>& fallas) {
  QStringList t;
  for (const FallaRegla& f : fallas) t << f.codigo + u' ' + f.detalle;
  return t;
}

// Whether a catalog holds rows: the first row answers.
bool EsSondeo(const QString& sql) { return sql.endsWith(QLatin1String("IS NOT NULL LIMIT 1")); }

// The statements of `sentencias` that read rows of `tabla` (not whether it has any).
int LeenTabla(const BitacoraSentencias& b, const QString& tabla) {
  int n = 0;
  const QRegularExpression e(QStringLiteral("\\bFROM %1\\b").arg(tabla), QRegularExpression::CaseInsensitiveOption);
  for (const auto& s : b.Sentencias()) n += e.match(s.sql).hasMatch() && !EsSondeo(s.sql);
  return n;
}

// The valid invoice of the rules' cases with its one concept written once for
// each key, as ClaveProdServ.
QByteArray FacturaConClaves(const QStringList& claves) {
  const CasoReglaPac& valida = *std::find_if(CasosReglasCfdi40().begin(), CasosReglasCfdi40().end(),
                                             [](const CasoReglaPac& c) { return !*c.codigo; });
  const QString xml = QString::fromUtf8(PreparaCaso(valida));
  const QRegularExpression concepto(QStringLiteral("<cfdi:Concepto .*?</cfdi:Concepto>"),
                                    QRegularExpression::DotMatchesEverythingOption);
  const auto m = concepto.match(xml);
  EXPECT_TRUE(m.hasMatch());
  QString lineas;
  for (const QString& c : claves) {
    QString linea = m.captured(0);
    linea.replace(QRegularExpression(QStringLiteral("ClaveProdServ=\"[^\"]*\"")), QStringLiteral("ClaveProdServ=\"%1\"").arg(c));
    lineas += linea;
  }
  return (xml.left(m.capturedStart(0)) + lineas + xml.mid(m.capturedEnd(0))).toUtf8();
}

// Hundreds of lines, each with its own key (every real key of the fixture and as
// many no catalog has), cost the statements of one line and a block more for
// every 500 keys; the refusals are those of reading the keys one by one, line by line.
TEST(ConsultasReglasSat, LasClavesDeUnDocumentoSeLeenEnBloques) {
  BaseCatalogos b;
  QStringList claves;
  for (Registros r = b.con->Consulta(QStringLiteral("SELECT C_CLAVEPRODSERV FROM CAT_CLAVEPRODSERV")); r.Siguiente();)
    claves << r.Texto(0);
  ASSERT_GT(claves.size(), 300);
  const qsizetype reales = claves.size();
  const QSet<QString> delCatalogo(claves.begin(), claves.end());
  for (int i = 0; claves.size() < reales + 400; ++i)
    if (const QString c = QStringLiteral("9%1").arg(i, 7, 10, QLatin1Char('0')); !delCatalogo.contains(c)) claves << c;
  const QByteArray una = FacturaConClaves({claves.front()}), todas = FacturaConClaves(claves);

  BitacoraSentencias bitacora(*b.con);
  CatalogosEnBase enBloques(*b.con);
  const auto fallasUna = RevisaReglasSat(una, enBloques, RelojDeFechasPac());
  const size_t deUna = bitacora.Sentencias().size();
  bitacora.Limpia();
  CatalogosEnBase enBloquesTodas(*b.con);
  const auto fallas = RevisaReglasSat(todas, enBloquesTodas, RelojDeFechasPac());
  const size_t deTodas = bitacora.Sentencias().size();
  const int bloques = int((claves.size() + CatalogosEnBase::kBloque - 1) / CatalogosEnBase::kBloque);
  EXPECT_LE(deTodas, deUna + size_t(bloques)) << deUna << " con una línea";
  EXPECT_LE(LeenTabla(bitacora, QStringLiteral("CAT_CLAVEPRODSERV")), bloques);
  bitacora.Limpia();

  ClavePorClave unaAUna(*b.con);
  const auto esperadas = RevisaReglasSat(todas, unaAUna, RelojDeFechasPac());
  EXPECT_EQ(LeenTabla(bitacora, QStringLiteral("CAT_CLAVEPRODSERV")), claves.size());
  EXPECT_EQ(Textos(fallas), Textos(esperadas));
  EXPECT_EQ(Textos(fallasUna), QStringList{});
  // Each key no catalog has, refused where it is written, and no real one.
  QStringList conClave;
  for (const QString& t : Textos(fallas))
    if (t.startsWith(QLatin1String("CFDI40162 "))) conClave << t;
  ASSERT_EQ(conClave.size(), claves.size() - reales) << Textos(fallas).mid(0, 5).join(u'\n').toStdString();
  EXPECT_TRUE(conClave.front().contains(QStringLiteral("ClaveProdServ ") + claves[reales])) << conClave.front().toStdString();
}

// Whether a catalog holds rows is told by a row read by key: a valid invoice's
// check asks it only of what no key of the document tells (a column read alone,
// such as the postal codes' time zones).
TEST(ConsultasReglasSat, UnaFilaLeidaDiceQueElCatalogoTieneFilas) {
  BaseCatalogos b;
  const QByteArray factura = FacturaConClaves({QStringLiteral("10101500")});  // its marks of taxes filled
  BitacoraSentencias bitacora(*b.con);
  CatalogosEnBase catalogos(*b.con);
  EXPECT_EQ(Textos(RevisaReglasSat(factura, catalogos, RelojDeFechasPac())), QStringList{});
  QStringList sondeos;
  for (const auto& s : bitacora.Sentencias())
    if (EsSondeo(s.sql)) sondeos << s.sql;
  for (const char* leido : {"FROM CAT_CLAVEPRODSERV WHERE", "FROM CAT_CLAVEUNIDAD WHERE", "FROM CAT_MONEDA WHERE",
                            "FROM CAT_USOCFDI WHERE", "FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL",
                            "FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL", "FROM CAT_TASAOCUOTA WHERE"})
    for (const QString& s : sondeos) EXPECT_FALSE(s.contains(QLatin1String(leido))) << s.toStdString();
  EXPECT_LT(sondeos.size(), 4) << sondeos.join(u'\n').toStdString();
}

// Every statement the rules send over the cases of CFDI 4.0, Comercio Exterior
// and Carta Porte reads its catalog through an index, and none reads a large
// catalog whole.
TEST(ConsultasReglasSat, CadaCatalogoSeLeePorIndice) {
  BaseCatalogos b;
  BitacoraSentencias bitacora(*b.con);
  for (const auto* casos : {&CasosReglasCfdi40(), &CasosReglasComercioExterior20(), &CasosReglasCartaPorte31()})
    for (const CasoReglaPac& c : *casos) {
      CatalogosEnBase catalogos(*b.con);
      RevisaReglasSat(PreparaCaso(c), catalogos, RelojDeFechasPac());
    }
  const auto sentencias = bitacora.Sentencias();
  bitacora.Limpia();
  const QStringList grandes{"CAT_CODIGOPOSTAL", "CAT_CLAVEPRODSERV", "CAT_COLONIA", "CAT_LOCALIDAD",
                            "CAT_MUNICIPIO", "CAT_ESTADOS", "CAT_FRACCIONARANCELARIA", "CAT_CLAVEUNIDAD"};
  const QRegularExpression todo(QStringLiteral("^SELECT \\* FROM (\\w+)$"));
  QSet<QString> vistas;
  int porClave = 0;
  for (const auto& s : sentencias) {
    if (!s.sql.contains(QLatin1String("FROM CAT_"))) continue;
    if (EsSondeo(s.sql)) continue;
    if (const auto m = todo.match(s.sql); m.hasMatch()) {
      EXPECT_FALSE(grandes.contains(m.captured(1))) << s.sql.toStdString();
      continue;
    }
    if (vistas.contains(s.sql)) continue;
    vistas.insert(s.sql);
    ++porClave;
    EXPECT_TRUE(TablasRecorridas(*b.con, s.sql, s.parametros).isEmpty()) << s.sql.toStdString();
  }
  // The pairs, among them.
  for (const char* par : {"FROM CAT_COLONIA WHERE CLAVECP = ? AND CLAVECOLONIA = ?",
                          "FROM CAT_MUNICIPIO WHERE C_ESTADO = ? AND C_MUNICIPIO = ?",
                          "FROM CAT_ESTADOS WHERE C_PAIS = ? AND C_ESTADO = ?"})
    EXPECT_TRUE(std::any_of(vistas.begin(), vistas.end(), [&](const QString& s) { return s.contains(QLatin1String(par)); }))
        << par;
  EXPECT_GT(porClave, 20);
}

}  // namespace
