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

// What a person types in a box of SAT keys names the catalog's item: its key in
// any case, "KEY - Description" or the description; anything else names none.
TEST(ItemsCatalogo, IndiceItemCatalogoTomaLaClaveEnCualquierCaja) {
  const QStringList items = {QStringLiteral("G01 - Adquisición de mercancías."),
                             QStringLiteral("G03 - Gastos en general."),
                             QStringLiteral("CP01 - Pagos"),
                             QStringLiteral("S01 - Sin efectos fiscales."),
                             QString(),
                             QStringLiteral("01 - Efectivo"),
                             QStringLiteral("Tasa"),
                             QStringLiteral("Exento"),
                             QStringLiteral("S02 - ")};
  const struct {
    const char* nombre;
    const char* texto;
    int indice;
  } casos[] = {
      {"clave en minúsculas", "g03", 1},
      {"clave mixta en minúsculas", "cp01", 2},
      {"clave con blancos", "  s01 ", 3},
      {"clave numérica", "01", 5},
      {"la clave numérica es texto", "1", -1},
      {"item entero en otra caja", "g03 - gastos en general.", 1},
      {"clave con otra descripción", "G03 - lo que sea", 1},
      {"descripción sin acentos", "adquisicion de mercancias.", 0},
      {"item sin clave", "tasa", 6},
      {"texto que no es clave", "g3", -1},
      {"prefijo de una clave", "G0", -1},
      {"vacío", "", -1},
      {"solo blancos", "   ", -1},
      {"item sin descripción", "s02 - otra", 8},
  };
  for (const auto& c : casos) EXPECT_EQ(IndiceItemCatalogo(items, QString::fromUtf8(c.texto)), c.indice) << c.nombre;
  EXPECT_EQ(IndiceItemCatalogo({}, QStringLiteral("G03")), -1);

  // Picker items: key, one blank, description.
  const QStringList picker = {QStringLiteral("C2 Camión Unitario"), QStringLiteral("T3S2 Tractocamión Articulado"),
                              QStringLiteral("VL ")};
  const std::pair<const char*, int> blancos[] = {
      {"c2", 0}, {"t3s2", 1}, {"vl", 2}, {"camion unitario", 0}, {"T3S2 otra cosa", 1}, {"T3", -1}, {"C", -1}};
  for (const auto& [texto, indice] : blancos)
    EXPECT_EQ(IndiceItemCatalogo(picker, QString::fromUtf8(texto), QStringLiteral(" ")), indice) << texto;
}
