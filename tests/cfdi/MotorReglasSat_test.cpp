// The engine of the SAT's rules: every broken rule of a document is listed, in
// one message for a person; a catalog with no rows is named to import, never
// taken as a pass; the catalogs are read from the database alike on both engines.
#include <gtest/gtest.h>

#include "AyudaCfdi.h"
#include "catalogs/CatalogosPrueba.h"
#include "cfdi/reglas/ReglasSat.h"
#include "common/Pruebas.h"
#include "platform/db/Conexion.h"

namespace {

// No catalog holds a row.
class SinCatalogos : public CatalogosReglas {
public:
  bool Disponible(const CatalogoRegla&) override { return false; }
  std::optional<FilaCatalogo> Fila(const CatalogoRegla&, const QString&) override { return std::nullopt; }
  std::vector<FilaCatalogo> Filas(const CatalogoRegla&) override { return {}; }
};

const QDateTime kAhora = QDateTime::fromString(QStringLiteral("2026-12-28T12:00:00"), Qt::ISODate);

QByteArray FacturaCon(const QString& metodo, const QString& forma, const QString& tipoCambio) {
  QByteArray xml = LeeDato(QStringLiteral("cfdi/factura-valida-editada.xml"));
  DocumentoXml d;
  EXPECT_TRUE(d.CargaBytes(xml));
  NodoXml raiz = d.Raiz();
  raiz.FijaAtributo(QStringLiteral("MetodoPago"), metodo);
  raiz.FijaAtributo(QStringLiteral("FormaPago"), forma);
  raiz.FijaAtributo(QStringLiteral("Moneda"), QStringLiteral("MXN"));
  raiz.FijaAtributo(QStringLiteral("TipoCambio"), tipoCambio);
  return d.BytesUtf8();
}

std::vector<QString> Codigos(const std::vector<FallaRegla>& fallas) {
  std::vector<QString> c;
  for (const FallaRegla& f : fallas) c.push_back(f.codigo);
  return c;
}

TEST(MotorReglasSat, ListaCadaReglaRotaEnUnSoloMensaje) {
  SinCatalogos catalogos;
  const auto fallas = RevisaReglasSat(FacturaCon("PPD", "01", "2"), catalogos, kAhora);
  const auto codigos = Codigos(fallas);
  EXPECT_NE(std::find(codigos.begin(), codigos.end(), QStringLiteral("CFDI40105")), codigos.end());
  EXPECT_NE(std::find(codigos.begin(), codigos.end(), QStringLiteral("CFDI40114")), codigos.end());
  const QString mensaje = MensajeReglasSat(fallas, QStringLiteral("el documento A 7"));
  EXPECT_TRUE(mensaje.contains(QStringLiteral("el documento A 7"))) << mensaje.toStdString();
  for (const FallaRegla& f : fallas) {
    EXPECT_TRUE(mensaje.contains(f.codigo + QStringLiteral(": ") + f.aviso)) << mensaje.toStdString();
    EXPECT_FALSE(f.textoSat.isEmpty() && f.codigo != QLatin1String(kCodigoFaltaCatalogo)) << f.codigo.toStdString();
  }
  // The same document within the rules breaks none of these two.
  const auto limpias = Codigos(RevisaReglasSat(FacturaCon("PPD", "99", "1"), catalogos, kAhora));
  EXPECT_EQ(std::find(limpias.begin(), limpias.end(), QStringLiteral("CFDI40105")), limpias.end());
  EXPECT_EQ(std::find(limpias.begin(), limpias.end(), QStringLiteral("CFDI40114")), limpias.end());
  EXPECT_TRUE(MensajeReglasSat({}, QStringLiteral("el documento A 7")).isEmpty());
}

// A rule that reads a catalog never imported reports, once per catalog, that
// it must be imported; the rule itself decides nothing and reports nothing.
TEST(MotorReglasSat, UnCatalogoSinFilasSePideImportarUnaVez) {
  SinCatalogos catalogos;
  RevisionReglas r(NodoXml(), catalogos, kAhora);
  const ReglaSat regla{"CFDI40113", "texto", "aviso", nullptr};
  const CatalogoRegla moneda{"c_Moneda", "CAT_MONEDA", "C_MONEDA"};
  r.Empieza(regla);
  EXPECT_TRUE(r.EnCatalogo(moneda, QStringLiteral("USD")));
  EXPECT_FALSE(r.Fila(moneda, QStringLiteral("USD")).has_value());
  EXPECT_EQ(r.Filas(moneda), nullptr);
  ASSERT_EQ(r.Fallas().size(), 1u);
  EXPECT_EQ(r.Fallas()[0].codigo.toStdString(), kCodigoFaltaCatalogo);
  EXPECT_TRUE(r.Fallas()[0].aviso.contains(QStringLiteral("Importe el catálogo c_Moneda"))) << r.Fallas()[0].aviso.toStdString();
  EXPECT_TRUE(r.Fallas()[0].detalle.contains(QStringLiteral("CFDI40113")));
}

// The stored catalogs, read by key with the columns by name, on either engine;
// an empty or missing table is not available.
TEST(MotorReglasSat, LeeLosCatalogosDeLaBase) {
  BaseDatosPrueba bd(QStringLiteral("reglas_monedas"), [](Conexion& c) { CargaCatalogo(c, QStringLiteral("CAT_MONEDA")); });
  auto con = bd.Abre();
  CatalogosEnBase catalogos(*con);
  const CatalogoRegla moneda{"c_Moneda", "CAT_MONEDA", "C_MONEDA"};
  ASSERT_TRUE(catalogos.Disponible(moneda));
  const auto usd = catalogos.Fila(moneda, QStringLiteral("USD"));
  ASSERT_TRUE(usd.has_value());
  EXPECT_EQ(usd->value(QStringLiteral("DECIMALES")).toStdString(), "2");
  EXPECT_FALSE(catalogos.Fila(moneda, QStringLiteral("ZZZ")).has_value());
  EXPECT_FALSE(catalogos.Disponible({"c_Pais", "CAT_NO_EXISTE", "C_PAIS"}));
  con->Ejecuta(QStringLiteral("DELETE FROM CAT_MONEDA"));
  CatalogosEnBase vacios(*con);
  EXPECT_FALSE(vacios.Disponible(moneda));
}

}  // namespace
