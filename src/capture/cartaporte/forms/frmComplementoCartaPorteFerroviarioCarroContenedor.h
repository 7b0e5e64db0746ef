#pragma once
#include "capture/cartaporte/forms/SubformasTransporteCP.h"

class CajaNumero;

// "Carta Porte - Trasporte Ferroviario - Carro - Contenedor": one container of a
// rail car, numbered within its car.
class frmComplementoCartaPorteFerroviarioCarroContenedor : public SubformaTransporteCP {
public:
  frmComplementoCartaPorteFerroviarioCarroContenedor(Sesion& sesion, QWidget* padre = nullptr);

  int PartidaCarro = 0;
  int PartidaCarroContenedor = 0;

  void Form_Load() override;
  void cmdAgregar_Click();

  ComboCaptura* CmbTipoContenedor;
  CajaNumero* TxtPesoContenedorVacio;
  CajaNumero* TxtPesoNetoMercancia;
};
