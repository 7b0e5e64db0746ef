#include <gtest/gtest.h>

#include "cfdi/TextoCfdi.h"

namespace {

TEST(TextoCfdi, NormalizaTextoCadena) {
  const struct {
    const char* nombre;
    QString texto, normalizado;
  } casos[] = {
      {"vacio", "", ""},
      {"solo_quitados", QStringLiteral("\t\r\n'`\u00F8"), ""},
      {"rfc_con_tab_y_salto", "  URE180429TM6\t\r\n", "URE180429TM6"},
      {"apostrofe_se_quita", "O'HARA", "OHARA"},
      {"acento_agudo_y_comilla_derecha", QStringLiteral("D\u00B4A\u2019B"), "D''A''B"},
      {"comillas_curvas", QStringLiteral("\u201CA\u201D"), "\"A\""},
      {"enie_intacta", QStringLiteral("Ñandú ñu"), QStringLiteral("Ñandú ñu")},
      {"mayusculas_acentuadas", QStringLiteral("ÉÈÁÀÍÌÓÒÚÙ"), QStringLiteral("ééááííóóúú")},
      {"grados_y_ordinales", QStringLiteral("1\u00B0 2\u00AA 3\u00BA"), "1o 2a 3o"},
      {"blancos_juntos", "A    B  C", "A B C"},
      {"blancos_al_final_tras_quitar", "A \t  ", "A "},
      {"o_barra_mayuscula_queda", QStringLiteral("\u00D8x"), QStringLiteral("\u00D8x")},
      {"tab_no_es_blanco_al_recortar", "\t A", " A"},
  };
  for (const auto& c : casos) EXPECT_EQ(NormalizaTextoCadena(c.texto), c.normalizado) << c.nombre;
}

}  // namespace
