#include <gtest/gtest.h>

#include "catalogs/ItemsCatalogo.h"
#include "platform/numeros/Decimal.h"

TEST(ItemsCatalogo, ClaveYDescripcionDeUnItem) {
  struct Caso { QString texto, clave, descripcion; };
  const Caso casos[] = {
      {QString(), QString(), QString()},
      {QStringLiteral("01 - Efectivo"), QStringLiteral("01"), QStringLiteral("Efectivo")},
      {QStringLiteral("  PUE  "), QStringLiteral("PUE"), QStringLiteral("PUE")},
      {QStringLiteral("13 - Enero-Febrero"), QStringLiteral("13"), QStringLiteral("Febrero")},
      {QStringLiteral(" - Sin clave"), QString(), QStringLiteral("Sin clave")},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ObtenerClaveTexto(c.texto), c.clave) << c.texto.toStdString();
    if (!c.texto.isEmpty()) EXPECT_EQ(DescripcionDeItem(c.texto), c.descripcion) << c.texto.toStdString();
  }
  EXPECT_EQ(ObtenerClaveTexto(QStringLiteral("01 - Efectivo"), QStringLiteral("-"), 3), QString());
  EXPECT_EQ(ItemCatalogo(QStringLiteral("MXN"), QStringLiteral("Peso Mexicano")), QStringLiteral("MXN - Peso Mexicano"));
  EXPECT_EQ(TextoTasa(Decimal::De("0.16")), QStringLiteral("0.160000"));
  EXPECT_EQ(TextoTasa(Decimal::De("72.1605")), QStringLiteral("72.160500"));
}

TEST(ItemsCatalogo, SeleccionPorClaveDescripcionYTexto) {
  const QStringList items = {QString(), QStringLiteral("01 - Efectivo"), QStringLiteral("02 - Cheque nominativo"),
                             QStringLiteral("03 - 02"), QStringLiteral("02 - Otro")};
  struct Caso { QString valor; int indice; };
  const Caso casos[] = {{QStringLiteral("01"), 1}, {QStringLiteral("Efectivo"), 1}, {QStringLiteral("efectivo"), -1},
                        {QStringLiteral("02"), 2}, {QStringLiteral(" 01"), -1}, {QString(), -1}};
  for (const auto& c : casos) EXPECT_EQ(IndicePorClaveODescripcion(items, c.valor), c.indice) << c.valor.toStdString();
  EXPECT_EQ(IndicesPorClaveGuion(items, QStringLiteral("02")), (std::vector<int>{2, 4}));
  EXPECT_TRUE(IndicesPorClaveGuion({}, QStringLiteral("02")).empty());

  const QStringList picker = {QStringLiteral("01 Primero"), QStringLiteral("02 Segundo"), QStringLiteral("SINBLANCO")};
  EXPECT_EQ(IndicePorClaveEspacio(picker, QStringLiteral("01")), 0);
  EXPECT_EQ(IndicePorClaveEspacio(picker, QStringLiteral("03")), -1);
  EXPECT_EQ(IndicePorClaveEspacio(picker, QString()), 2);
  EXPECT_EQ(ClaveEspacio(QStringLiteral("MEX México")), QStringLiteral("MEX"));
  EXPECT_EQ(ClaveEspacio(QStringLiteral("MEX")), QString());
  EXPECT_EQ(ClaveEspacio(QStringLiteral("MEX México"), 3), QStringLiteral("MEX"));
  EXPECT_EQ(ClaveEspacio(QStringLiteral("MX"), 3), QString());
  EXPECT_EQ(DescripcionEspacio(QStringLiteral("MEX  México ")), QStringLiteral("México"));
  EXPECT_EQ(DescripcionEspacio(QStringLiteral("MEX")), QString());
  EXPECT_EQ(IndicePorTexto({QStringLiteral("Sí"), QStringLiteral("No")}, QStringLiteral("Sí")), 0);
  EXPECT_EQ(IndicePorTexto({QStringLiteral("Sí"), QStringLiteral("No")}, QStringLiteral("si")), -1);
}

TEST(ItemsCatalogo, MayusculaTecla) {
  const std::pair<char16_t, char16_t> casos[] = {{u'a', u'A'}, {u'ñ', u'Ñ'}, {u'é', u'É'}, {u'1', u'1'}, {8, 8}, {u'Ñ', u'Ñ'}};
  for (const auto& [entra, sale] : casos) EXPECT_EQ(MayusculaTecla(entra), sale) << int(entra);
}
