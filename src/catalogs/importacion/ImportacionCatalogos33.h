#pragma once
#include <QString>
#include <QStringList>

#include "catalogs/importacion/ImportacionCatalogos40.h"

struct Sesion;
class ImportadorCatalogos;

// What the older CFDI 3.3 catalog form does, without its widgets: its list of 28
// names and its three-way routing, in which only the 17 CFDI 3.3 catalogs go to
// the CFDI catalog importer; the rest of the checks, messages and the run's
// summary are those of the CFDI 4.0 form.
class ImportacionCatalogos33 {
public:
  enum class Importador { Cfdi, TipoCadenaPago, ComercioExterior };

  ImportacionCatalogos33(Sesion& sesion, ImportadorCatalogos& importador) : s_(sesion), imp_(importador) {}

  // The 28 catalog names of the form's list, in their stored order.
  static const QStringList& Catalogos();
  // The importer a name goes to (names compared exactly, letter case included).
  static Importador Ruta(const QString& catalogo);

  bool ImportaCatalogo(const QString& ruta, const QString& catalogo);
  // The "Importar" command: path and name already trimmed; a run shows no progress.
  void Importa(const QString& ruta, const QString& catalogo, bool todos);

private:
  Sesion& s_;
  ImportadorCatalogos& imp_;
};
