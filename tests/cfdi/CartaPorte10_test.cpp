#include <gtest/gtest.h>

#include <functional>

#include "AyudaCfdi.h"
#include "AyudaCfdi33.h"
#include "cfdi/cartaporte/CartaPorte10.h"
#include "platform/db/Conexion.h"

// Carta Porte 1.0 elements from rows seeded in the CP_ tables: the element, with
// its namespace declared, validates against CartaPorte.xsd and its piece is what
// the SAT's CartaPorte.xslt gives for it.

namespace {

QString ConEspacio(QString xml) {
  return xml.replace("<cartaporte:CartaPorte ",
                     "<cartaporte:CartaPorte xmlns:cartaporte=\"http://www.sat.gob.mx/CartaPorte\" ");
}

TEST(CartaPorte10, ValidoYConLaCadenaDelSat) {
  EntornoCfdi e;
  CargaCartaPorte10(e.con());
  QString error;
  const QString xml = GeneraNodoCartaPorte10(e.con(), "A", 10, "CPorte", "I", &error);
  ASSERT_EQ(error, "");
  ASSERT_TRUE(xml.startsWith("\t<cartaporte:CartaPorte Version=\"1.0\" TranspInternac=\"No\" TotalDistRec=\"26\">\r\n"))
      << xml.toStdString();
  EXPECT_TRUE(xml.endsWith("\t</cartaporte:CartaPorte>\r\n"));
  const QByteArray elemento = ConEspacio(xml).toUtf8();
  EXPECT_EQ(ErroresEsquemaCartaPorte(elemento).toStdString(), "");
  const QString pieza = CadenaCartaPorte10(e.con(), "A", 10, "CPorte", "I");
  EXPECT_EQ(CadenaSatCartaPorte(elemento, false).toStdString(), pieza.toStdString());
  // Distances are whole numbers, halves to the even neighbour.
  EXPECT_TRUE(xml.contains("<cartaporte:Ubicacion DistanciaRecorrida=\"12\">")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<cartaporte:Ubicacion DistanciaRecorrida=\"14\">"));
  for (const char* c : {"|1.0|No|26|OR000001|EKU9003173C9|ESCUELA KEMPER URGATE|2021-11-05T14:30:00|Av. Juárez|120|JAL|MEX|44100|12|",
                        "|Ganado 'vivo'|10.000000|H87|1500.000|6.000000|OR000001|DE000002|4.000000|OR000001|DE000003|",
                        "|TPAF01|0X2XTXZ0X5X0X3X2X1X0|SEGUROS DEL NORTE|154647|T3S2|501AAA|2020|CTR004|AB123CD|01|VAAM130719H60|",
                        "|LEASING INC|121585958|USA"})
    EXPECT_TRUE(pieza.contains(QString::fromUtf8(c))) << c << "\n" << pieza.toStdString();
  QFile f(CarpetaTemporal() + "/cartaporte10.xml");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(elemento);
  f.close();
  GuardaArtefacto(f.fileName(), "cartaporte10.xml");
}

// The 1.0 values as they were sealed: NULL columns with their defaults.
TEST(CartaPorte10, NulosConSusValoresDeSiempre) {
  EntornoCfdi e;
  CargaCartaPorte10(e.con());
  e.con().Ejecuta("UPDATE CP_M_AutotransporteFederal SET NumPolizaSeg = NULL");
  e.con().Ejecuta("UPDATE CP_M_AutotransporteFederalRemolques SET SubTipoRem = NULL, Placas = NULL");
  e.con().Ejecuta("UPDATE CP_FiguraTransporte SET CveTransporte = NULL");
  const QString xml = GeneraNodoCartaPorte10(e.con(), "A", 10, "CPorte", "I");
  for (const char* c : {"NumPolizaSeguro=\"0\"", "<cartaporte:Remolque SubTipoRem=\"0\" Placa=\"0\"/>",
                        "<cartaporte:FiguraTransporte CveTransporte=\"0\">"})
    EXPECT_TRUE(xml.contains(QString::fromUtf8(c))) << c << "\n" << xml.toStdString();
  EXPECT_EQ(CadenaSatCartaPorte(ConEspacio(xml).toUtf8(), false).toStdString(),
            CadenaCartaPorte10(e.con(), "A", 10, "CPorte", "I").toStdString());
}

TEST(CartaPorte10, IncompletosRechazados) {
  const struct {
    const char* cambio;
    const char* falta;
  } casos[] = {
      {"DELETE FROM CP_CartaPorte", "sus datos generales"},
      {"DELETE FROM CP_Mercancias", "el resumen de sus mercancías"},
      {"DELETE FROM CP_M_AutotransporteFederal", "los datos del autotransporte federal"},
      {"UPDATE CP_CartaPorte SET TipoCartaPorte = 'Maritimo'", "los datos del transporte marítimo"},
      {"UPDATE CP_CartaPorte SET TipoCartaPorte = 'Aereo'", "los datos del transporte aéreo"},
      {"UPDATE CP_CartaPorte SET TipoCartaPorte = 'Ferroviario'", "los datos del transporte ferroviario"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cambio);
    EntornoCfdi e;
    CargaCartaPorte10(e.con());
    e.con().Ejecuta(QString::fromLatin1(caso.cambio));
    QString error;
    EXPECT_TRUE(GeneraNodoCartaPorte10(e.con(), "A", 10, "CPorte", "I", &error).isEmpty());
    EXPECT_EQ(error.toStdString(), QStringLiteral("La Carta Porte del documento A 10 no tiene %1; complétela antes de "
                                                  "sellar el documento.")
                                       .arg(QString::fromUtf8(caso.falta))
                                       .toStdString());
  }
  EntornoCfdi e;
  CargaCartaPorte10(e.con());
  QString error;
  for (const char* kind : {"CPorte2.0", "", "cporte"}) {
    EXPECT_TRUE(GeneraNodoCartaPorte10(e.con(), "A", 10, kind, "I", &error).isEmpty());
    EXPECT_EQ(error, "");
  }
}

}  // namespace
