#pragma once
#include "capture/cartaporte/forms/SubformasTransporteCP.h"

class QLineEdit;

// "Carta Porte - Transporte Marítimo - Contenedor": one maritime container.
class frmComplementoCartaPorteMaritimoContenedores : public SubformaTransporteCP {
public:
  frmComplementoCartaPorteMaritimoContenedores(Sesion& sesion, QWidget* padre = nullptr);

  void Form_Load() override;
  void cmdAgregar_Click();
  // The pattern checks run when each box loses the focus.
  void TxtMatriculaContenedor_LostFocus();
  void TxtNumPrecinto_LostFocus();

  QLineEdit* TxtMatriculaContenedor;
  ComboCaptura* CmbTipoContenedor;
  QLineEdit* TxtNumPrecinto;

protected:
  bool eventFilter(QObject* o, QEvent* e) override;
};
