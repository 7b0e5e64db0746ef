#pragma once
#include "capture/cartaporte/forms/SubformasTransporteCP.h"

class CajaNumero;
class frmSeleccionCatalogoCP;

// "Carta Porte - Trasporte Ferroviario - Derechos De Paso": one right of way;
// its kind is picked from the catalog, never typed.
class frmComplementoCartaPorteFerroviarioDerechosPaso : public SubformaTransporteCP {
public:
  frmComplementoCartaPorteFerroviarioDerechosPaso(Sesion& sesion, frmSeleccionCatalogoCP* selector,
                                                 QWidget* padre = nullptr);

  void Form_Load() override;
  void cmdAgregar_Click();
  void CmdBuscarrTipoDerechoPaso_Click();

  ComboCaptura* CmbTipoDerechoDePaso;
  QPushButton* CmdBuscarrTipoDerechoPaso;
  CajaNumero* TxtKilometrajePagado;

private:
  void CmbTipoDerechoDePaso_Change();
  frmSeleccionCatalogoCP* selector_;
};
