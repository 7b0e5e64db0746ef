#pragma once
#include "catalogs/importacion/forms/FormaImportacion.h"

// Import of the Carta Porte catalogs (and the colony, locality and
// municipality catalogs) from the Carta Porte catalog workbook.
class frmImportaCatalogosCartaPorte : public FormaImportacion {
  Q_OBJECT
public:
  explicit frmImportaCatalogosCartaPorte(Sesion& sesion, QWidget* padre = nullptr);
  QComboBox* cmbCatalogosCartaPorte;

protected:
  void Importa() override;

private:
  void chkTodos_Click();
};
