/*
 * Runs a table of keys through FiltraConLetrasEspanol, each with a small stand-alone key filter,
 * and compares the key that comes out, where 0 means dropped.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/ui/LetrasEspanol.h"

namespace {
// Holds no accented letter, so Á can only come through by way of its plain A; é stays out because
// plain e is missing too.
int SoloMayusculas(int t) { return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ .").contains(QChar(char16_t(t))) ? t : 0; }
int SoloMinusculas(int t) { return QStringLiteral("abcdefghijklmnopqrstuvwxyz").contains(QChar(char16_t(t))) ? t : 0; }
int SoloDigitos(int t) { return QStringLiteral("0123456789").contains(QChar(char16_t(t))) ? t : 0; }
// Turns Ñ into N by itself, so the case using it fails if the filter's own answer for Ñ replaces
// the typed letter.
int EnieComoEne(int t) { return t == 0x00D1 ? 'N' : SoloMayusculas(t); }
}  // namespace

// A Spanish letter passes, as typed, every filter that lets its plain letter
// pass; a filter of digits still drops it, and other keys go to the filter.
TEST(LetrasEspanol, CadaLetraPasaDondePasaSuLetraPlana) {
  struct Caso {
    const char* nombre;
    int (*filtro)(int);
    char16_t tecla;
    int resultado;
  } casos[] = {
      {"capital acute", SoloMayusculas, u'Á', u'Á'},      {"capital dieresis", SoloMayusculas, u'Ü', u'Ü'},
      {"capital tilde", SoloMayusculas, u'Ñ', u'Ñ'},      {"small in capitals", SoloMayusculas, u'é', 0},
      {"small acute", SoloMinusculas, u'ó', u'ó'},        {"small tilde", SoloMinusculas, u'ñ', u'ñ'},
      {"small dieresis", SoloMinusculas, u'ü', u'ü'},     {"digits drop letters", SoloDigitos, u'Í', 0},
      {"Ñ is never N", EnieComoEne, u'Ñ', u'Ñ'},          {"plain letter", SoloMayusculas, u'J', u'J'},
      {"other key dropped", SoloMayusculas, u'¿', 0},     {"digit passes", SoloDigitos, u'7', u'7'},
  };
  for (const Caso& c : casos) EXPECT_EQ(FiltraConLetrasEspanol(c.filtro, c.tecla), c.resultado) << c.nombre;
  // With no filter at all, the key comes back unchanged.
  EXPECT_EQ(FiltraConLetrasEspanol(nullptr, u'ú'), u'ú');
}
