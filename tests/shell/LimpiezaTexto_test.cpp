/*
 * Runs LimpiaTexto and DepuraTexto over the same table of texts, then checks the digit filter and
 * the apostrophe doubling on single values. The two cleaners agree in each row but the one with
 * the long dash, which LimpiaTexto turns into a hyphen and DepuraTexto keeps.
 */
#include <gtest/gtest.h>

#include "shell/LimpiezaTexto.h"

TEST(LimpiezaTexto, LimpiaYDepura) {
  struct Caso { const char* nombre; const char16_t* texto; const char16_t* limpia; const char16_t* depura; };
  // The blank rows fit one order: blanks at the ends go first, then tabs and line breaks, then
  // runs of blanks shrink to one. So "PALABRA \t " loses its last blank, then the tab, and keeps
  // the blank before it.
  const Caso casos[] = {
      {"blancos", u"  ACME  niño  más  ", u"ACME niÑo más", u"ACME niÑo más"},
      {"salto de linea", u"LINEA1\r\nLINEA2", u"LINEA1LINEA2", u"LINEA1LINEA2"},
      // ´ and ’ become one apostrophe, a plain apostrophe stays one.
      {"apostrofes", u"O´BRIEN D’ARC L'ORE", u"O'BRIEN D'ARC L'ORE", u"O'BRIEN D'ARC L'ORE"},
      {"comillas", u"“ACME”", u"\"ACME”", u"\"ACME”"},
      {"guion largo", u"UNO – DOS", u"UNO - DOS", u"UNO – DOS"},
      {"blanco tab blanco al final", u"PALABRA \t ", u"PALABRA ", u"PALABRA "},
      {"tab y blancos al inicio", u"\t  PALABRA", u" PALABRA", u" PALABRA"},
      {"blancos y salto al final", u"PALABRA  \n", u"PALABRA ", u"PALABRA "},
      {"blanco tab blanco entre palabras", u"UNA \t OTRA", u"UNA OTRA", u"UNA OTRA"},
      {"vacio", u"", u"", u""},
      {"solo blancos", u"    ", u"", u""},
      {"solo saltos y tabs", u"\r\n\t\v", u"", u""},
      {"quitados", u"A`B\bCøDØE", u"ABCDE", u"ABCDE"},
      {"graves", u"àèìòù ÀÑ ü", u"ÀÈÌÒÙ ÀÑ ü", u"ÀÈÌÒÙ ÀÑ ü"},
      {"otras comillas intactas", u"‘X’ ”", u"‘X' ”", u"‘X' ”"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(LimpiaTexto(QString::fromUtf16(c.texto)), QString::fromUtf16(c.limpia)) << c.nombre;
    EXPECT_EQ(DepuraTexto(QString::fromUtf16(c.texto)), QString::fromUtf16(c.depura)) << c.nombre;
  }
}

TEST(LimpiezaTexto, DejaSoloNumerosYDuplicaApostrofes) {
  EXPECT_EQ(DejaSoloNumeros(QStringLiteral("03 - Transferencia electrónica de fondos")), "03");
  // The comma stays with the digits, so a list of keys remains a list. Text without digits, as
  // with PUE below, comes back whole.
  EXPECT_EQ(DejaSoloNumeros(QStringLiteral("01 - Efectivo,02 - Cheque nominativo")), "01,02");
  EXPECT_EQ(DejaSoloNumeros(QStringLiteral("PUE - Pago en una sola exhibición")),
            QStringLiteral("PUE - Pago en una sola exhibición"));
  EXPECT_EQ(DejaSoloNumeros(QString()), "");
  EXPECT_EQ(DuplicaApostrofes(QStringLiteral("ACME")), "ACME");
  // Apostrophes already doubled are doubled again, two to four, so a second pass over the same
  // text changes it.
  EXPECT_EQ(DuplicaApostrofes(QStringLiteral("''")), "''''");
  EXPECT_EQ(DuplicaApostrofes(QStringLiteral("L'ORE")), "L''ORE");
}
