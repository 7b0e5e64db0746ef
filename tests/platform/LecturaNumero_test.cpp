#include <gtest/gtest.h>

#include "platform/numeros/LecturaNumero.h"

// A number typed into a box: the point is the decimal mark, a comma only groups
// three digits of the whole part; any other comma makes no number, so that
// "1,5" is never read as 15.
TEST(LecturaNumero, LaComaSoloAgrupaMiles) {
  const char* const kComa = "coma";
  const char* const kCifras = "cifras";
  const struct {
    const char* texto;
    const char* valor;   // null: no number
    const char* motivo;  // the kind of refusal: kComa, kCifras, or null for none
  } casos[] = {
      {"1.5", "1.5", nullptr},
      {"1,234.50", "1234.50", nullptr},
      {"12,345,678", "12345678", nullptr},
      {"999,999.999999", "999999.999999", nullptr},
      {"$1,234.50", "1234.50", nullptr},
      {"-$5.00", "-5", nullptr},
      {"$-1,000", "-1000", nullptr},
      {"  250.50 ", "250.5", nullptr},
      {"0", "0", nullptr},
      {".5", "0.5", nullptr},
      {"1,5", nullptr, kComa},
      {"12,3456", nullptr, kComa},
      {"1,234,5", nullptr, kComa},
      {"1234,567", nullptr, kComa},
      {",5", nullptr, kComa},
      {"1,", nullptr, kComa},
      {"1.234,5", nullptr, kComa},
      {"1,5.0", nullptr, kComa},
      {"abc", nullptr, kCifras},
      {"1.2.3", nullptr, kCifras},
      {"1 234", nullptr, kCifras},
      {"-", nullptr, kCifras},
      {"$", nullptr, kCifras},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const LecturaNumero l = LeeNumero(QString::fromUtf8(c.texto));
    ASSERT_EQ(l.valor.has_value(), c.valor != nullptr);
    if (c.valor) EXPECT_EQ(*l.valor, Decimal::De(QString::fromLatin1(c.valor)));
    if (!c.motivo) EXPECT_TRUE(l.motivo.isEmpty()) << l.motivo.toStdString();
    else if (c.motivo == kComa) EXPECT_TRUE(l.motivo.contains("use el punto para los decimales")) << l.motivo.toStdString();
    else EXPECT_TRUE(l.motivo.contains("se escribe con cifras")) << l.motivo.toStdString();
  }
  // An empty box gives no number and no refusal: the box says what it holds then.
  const LecturaNumero vacio = LeeNumero(QStringLiteral("  "));
  EXPECT_FALSE(vacio.valor.has_value());
  EXPECT_TRUE(vacio.motivo.isEmpty());
}

TEST(LecturaNumero, ElAvisoNombraLaCajaYLoEscrito) {
  EXPECT_EQ(AvisoNumeroRechazado(QStringLiteral("Cantidad"), QStringLiteral("1,5"), LeeNumero(QStringLiteral("1,5")).motivo),
            QStringLiteral("El valor \"1,5\" del campo Cantidad no es un número: use el punto para los decimales (1.5); la "
                           "coma solo separa los miles en grupos de tres cifras (1,234.50). Corríjalo; la caja conserva lo "
                           "escrito."));
}
