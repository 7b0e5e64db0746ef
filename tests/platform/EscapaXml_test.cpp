#include <gtest/gtest.h>

#include "platform/xml/EscapaXml.h"

namespace {

const QString kMarca = QString(QChar(0x00EF)) + QChar(0x00BB) + QChar(0x00BF);

struct CasoEscape {
  const char* nombre;
  QString texto, escapado;
};

// Both escapes give the same text for every input.
TEST(EscapaXml, CincoCaracteresEnSuOrden) {
  const CasoEscape casos[] = {
      {"vacio", "", ""},
      {"sin_reservados", QStringLiteral("Camión ñandú 100%"), QStringLiteral("Camión ñandú 100%")},
      {"ejemplo", "A&B <x>", "A&amp;B &lt;x&gt;"},
      {"los_cinco", "a&b>c<d\"e'f", "a&amp;b&gt;c&lt;d&quot;e&apos;f"},
      {"ya_escapado", "&amp;", "&amp;amp;"},
      {"entidad_de_comilla", "&quot;", "&amp;quot;"},
      {"solo_menor", "<", "&lt;"},
      {"solo_mayor", ">", "&gt;"},
      {"blancos_y_saltos", QStringLiteral(" \ta\r\nb\t "), QStringLiteral(" \ta\r\nb\t ")},
      {"marca_utf8_intacta", kMarca + "x", kMarca + "x"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(EscapaXML(c.texto), c.escapado) << c.nombre;
    EXPECT_EQ(EscapaAtributoXML(c.texto), c.escapado) << c.nombre;
  }
}

TEST(EscapaXml, LimpiaTextoXMLPorModo) {
  const struct {
    const char* nombre;
    int modo;
    QString texto, limpio;
  } casos[] = {
      {"modo1_apostrofe_tab_comilla", 1, "a'b\"c\td", "a&apos;b\"cd"},
      {"modo1_reservados_y_marca", 1, kMarca + "<x a='1'>&</x>" + kMarca, "&lt;x a=&apos;1&apos;&gt;&amp;&lt;/x&gt;"},
      {"modo1_vacio", 1, "", ""},
      {"modo0_como_modo1", 0, "a'\tb", "a&apos;b"},
      {"modo2_solo_la_marca", 2, "a&<\t\"'" + kMarca + "b" + kMarca, "a&<\t\"'b"},
      {"modo2_marca_partida_queda", 2, QString(QChar(0x00EF)) + QChar(0x00BB) + "x", QString(QChar(0x00EF)) + QChar(0x00BB) + "x"},
  };
  for (const auto& c : casos) EXPECT_EQ(LimpiaTextoXML(c.texto, c.modo), c.limpio) << c.nombre;
}

}  // namespace
