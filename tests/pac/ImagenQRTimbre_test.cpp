#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "pac/ImagenQRTimbre.h"

namespace {
const QString kPagina = QStringLiteral("https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx");
}

// Every value of the QR's query comes back whole when the query is read as a
// verification page reads it (fields split at "&", values percent-decoded, "+"
// read as a blank), whatever the RFC or the seal carries.
TEST(TextoQR, CadaValorQuedaEnSuCampo) {
  struct Caso {
    const char *nombre, *emisor, *receptor, *sello, *fragmento;
  };
  const Caso casos[] = {
      {"ampersand", "K&T870512QRB", "XAXX010101000", "...ABCDEFGH", "&re=K%26T870512QRB&rr=XAXX010101000&"},
      {"enie", "EKU9003173C9", "ÑAAA800101AB1", "...ABCDEFGH", "&rr=%C3%91AAA800101AB1&"},
      {"sello con + / =", "EKU9003173C9", "XAXX010101000", "Zx9+ab/c==", "&fe=9%2Bab/c=="},
  };
  for (const Caso& c : casos) {
    const QString uuid = QStringLiteral("6128396F-C09B-4EC6-8699-43C5F7E3B230");
    const QString texto = TextoQRCFDI(kPagina, uuid, QString::fromUtf8(c.emisor), QString::fromUtf8(c.receptor),
                                      Decimal::De("1160.125"), QString::fromUtf8(c.sello));
    ASSERT_TRUE(texto.startsWith(kPagina + "?id=" + uuid + "&re=")) << c.nombre;
    const QUrlQuery q(QUrl(texto).query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%20")));
    EXPECT_EQ(q.queryItemValue("id", QUrl::FullyDecoded), uuid) << c.nombre;
    EXPECT_EQ(q.queryItemValue("re", QUrl::FullyDecoded), QString::fromUtf8(c.emisor)) << c.nombre;
    EXPECT_EQ(q.queryItemValue("rr", QUrl::FullyDecoded), QString::fromUtf8(c.receptor)) << c.nombre;
    EXPECT_EQ(q.queryItemValue("tt", QUrl::FullyDecoded), "1160.125") << c.nombre;
    EXPECT_EQ(q.queryItemValue("fe", QUrl::FullyDecoded), QString::fromUtf8(c.sello).right(8)) << c.nombre;
    EXPECT_EQ(q.queryItems().size(), 5) << c.nombre;
    // The seal's "+" is encoded, its "/" and "=" stay as the SAT prints them.
    EXPECT_TRUE(texto.contains(QString::fromUtf8(c.fragmento))) << texto.toStdString();
  }

  const QString retencion = TextoQRRetencion("K&T870512QRB", "XAXX010101000", Decimal::De("1234.5"), "u-1");
  EXPECT_EQ(retencion, "?re=K%26T870512QRB&rr=XAXX010101000&tt=0000001234.500000&id=u-1");
}
