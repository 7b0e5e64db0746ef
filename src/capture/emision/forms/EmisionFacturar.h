#pragma once
#include "capture/emision/ComandosEmision.h"

class frmFacturar;
class PartidasFacturar;
struct Sesion;

// "Generar Documento" and "Vista Previa" of the invoice form: reads the capture
// from the form's controls (by object name), the line buffer and the scratch
// folios, runs the issue or preview command, and shows back what the checks and
// the save changed (presets, cleaned texts, zeroed amounts, marks, focus); after
// an issue that stored the document it clears the capture for the next one.
class EmisionFacturar {
public:
  EmisionFacturar(Sesion& sesion, frmFacturar& forma, PartidasFacturar* partidas);

  void cmdGenerar_Click();
  void cmdPreview_Click();
  CapturaDocumento LeeCaptura() const;

  GanchosEmision ganchos;
  ResultadoComando ultimo;  // what the last command left

private:
  void Ejecuta(bool vistaPrevia);
  void Muestra(const CapturaDocumento& captura, const EstadoCampos& estado);
  void LimpiaCaptura();

  Sesion& sesion_;
  frmFacturar& forma_;
  PartidasFacturar* partidas_;
};
