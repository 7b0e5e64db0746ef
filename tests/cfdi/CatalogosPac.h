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
  std::vector<FilaCatalogo> Filas(const CatalogoRegla& catalogo) override;
};

// The one every fake shares.
CatalogosPac& CatalogosDelPac();

// While one lives, the fakes' catalog `tabla` also holds `filas`, after the
// fixture's: the rows a test adds to its database beyond the fixture's slice of
// the SAT's catalog (a PAC holds the SAT's whole catalog).
class FilasAgregadasAlPac {
public:
  FilasAgregadasAlPac(const QString& tabla, const std::vector<FilaCatalogo>& filas);
  ~FilasAgregadasAlPac();
  FilasAgregadasAlPac(const FilasAgregadasAlPac&) = delete;
  FilasAgregadasAlPac& operator=(const FilasAgregadasAlPac&) = delete;

private:
  QString tabla_;
  size_t antes_;
};
