#pragma once
#include "cfdi/reglas/CatalogosReglas.h"

// A PAC's own SAT catalogs, for the fake PACs: the catalog fixtures of
// tests/data (tests/data/catalogs/maestros/<TABLE>.tsv, first line the column
// names), read once per process. A catalog with no fixture is not available,
// and the rules that need it decide nothing (a PAC has every catalog; the fakes
// stay silent where they cannot know).
class CatalogosPac : public CatalogosReglas {
public:
  bool Disponible(const CatalogoRegla& catalogo) override;
  std::optional<FilaCatalogo> Fila(const CatalogoRegla& catalogo, const QString& clave) override;
  const std::vector<FilaCatalogo>& Filas(const CatalogoRegla& catalogo) override;
};

// The one every fake shares.
CatalogosPac& CatalogosDelPac();
