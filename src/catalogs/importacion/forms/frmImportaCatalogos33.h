#pragma once
#include "catalogs/importacion/forms/FormaImportacion.h"

// The older import of the CFDI 3.3 SAT catalogs: one catalog by name or all 28,
// without template download nor run progress. No command opens it.
class frmImportaCatalogos33 : public FormaImportacion {
  Q_OBJECT
public:
  explicit frmImportaCatalogos33(Sesion& sesion, QWidget* padre = nullptr);
  QComboBox* cmbCatalogos33;

protected:
  void Importa() override;
};
