// The Carta Porte catalog search, on every engine and server locale.
#include "capture/CartaPortePrueba.h"
#include "capture/cartaporte/CatalogosCP.h"

// A catalog search compares the typed text without regard to case or accents,
// the same on every engine and server locale (a C-locale server's lower() keeps
// "É"); a typed % or _ is a letter, not a wildcard.
TEST(CatalogosCP, BusquedaSinMayusculasNiAcentos) {
  EntornoCartaPorte e;
  CatalogosCP::Parametros p;
  p.pais = QStringLiteral("MEX");
  const int estado = 13, pais = 10;
  const struct {
    int catalogo, columna;
    CatalogosCP::Condicion condicion;
    const char* texto;
    QStringList claves;
  } casos[] = {
      {estado, 1, CatalogosCP::Condicion::Contiene, "MÉXICO", {"CMX"}},
      {estado, 1, CatalogosCP::Condicion::Termina, "mexico", {"CMX"}},
      {estado, 1, CatalogosCP::Condicion::Inicia, "NUEVO LEÓN", {"NLE"}},
      {estado, 1, CatalogosCP::Condicion::Contiene, "león", {"NLE"}},
      {pais, 1, CatalogosCP::Condicion::Inicia, "ESPAÑA", {"ESP"}},
      {pais, 1, CatalogosCP::Condicion::Contiene, "canada", {"CAN"}},
      {pais, 1, CatalogosCP::Condicion::Contiene, "_", {}},
      {pais, 1, CatalogosCP::Condicion::Contiene, "%", {}},
  };
  for (const auto& c : casos) {
    QStringList claves;
    for (const QStringList& f : CatalogosCP::Lista(e.sesion, c.catalogo, p, c.columna, c.condicion, QString::fromUtf8(c.texto)))
      claves << f.value(0);
    EXPECT_EQ(claves, c.claves) << c.texto;
  }
}
