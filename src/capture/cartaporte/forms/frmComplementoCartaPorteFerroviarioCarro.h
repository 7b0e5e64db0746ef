#pragma once
#include "capture/cartaporte/forms/SubformasTransporteCP.h"

class CajaNumero;
class QLineEdit;
class QTableWidget;

// "Carta Porte - Transporte Ferroviario - Carro": one rail car of the capture
// and the containers it carries. A new car takes its number when the dialog
// opens, so the containers added before its save are listed under it; leaving
// without saving a new car removes them.
class frmComplementoCartaPorteFerroviarioCarro : public SubformaTransporteCP {
public:
  frmComplementoCartaPorteFerroviarioCarro(Sesion& sesion, QWidget* padre = nullptr);

  void Form_Load() override;
  void LLenarGridContenedores();
  void cmdAgregar_Click();
  void CmdAgregarContenedor_Click();
  void CmdModificarContenedor_Click();
  void CmdEliminarContenedor_Click();
  // The car's number: Partida, or the one a new car took.
  int PartidaCarro() const { return partida_; }

  // Opens the container dialog (car number, container number; 0 for a new one).
  std::function<void(int partidaCarro, int partidaContenedor)> abreContenedor;

  ComboCaptura* CmbTipoCarro;
  QLineEdit* TxtMatriculaCarro;
  QLineEdit* TxtGuiaCarro;
  CajaNumero* TxtToneladasNetasCarro;
  QTableWidget* GridContenedores;
  QPushButton* CmdAgregarContenedor;
  QPushButton* CmdModificarContenedor;
  QPushButton* CmdEliminarContenedor;

protected:
  void done(int r) override;

private:
  int partida_ = 0;
  bool nuevo_ = false;
  bool guardado_ = false;
};
