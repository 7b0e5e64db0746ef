#pragma once
#include "catalogs/importacion/forms/FormaImportacion.h"

// Import of the CFDI 4.0 SAT catalogs: one catalog by name or all 34.
class frmImportaCatalogos40 : public FormaImportacion {
  Q_OBJECT
public:
  explicit frmImportaCatalogos40(Sesion& sesion, QWidget* padre = nullptr);
  QComboBox* cmbCatalogos40;

protected:
  void Importa() override;
  // The list shows the name of the catalog under way.
  void MuestraPosicion(int posicion) override;
};
