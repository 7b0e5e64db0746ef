#pragma once
#include <QObject>

#include "capture/pagos/ReciboPago.h"

class frmFacturar_Pagos;
struct Sesion;

// "Generar Documento" and "Vista Previa" of the payment form: reads the receipt
// from the form's controls and the payment capture, runs the command, shows back
// what the checks changed (cleaned texts, marks, focus, the rate 1 of a payment in
// pesos) and, after a receipt was stored, clears the form for the next one with
// one fresh payment. A click while either command runs does nothing.
class EmisionPagos : public QObject {
  Q_OBJECT
public:
  EmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma);

  void cmdGenerar_Click();
  void cmdPreview_Click();
  ReciboCapturado LeeRecibo() const;
  // The clearing after an issue; `vistaPrevia` also removes the customs scratch rows.
  void LimpiaCaptura(bool vistaPrevia = false);

  GanchosEmision ganchos;
  ResultadoComando ultimo;  // what the last command left

private:
  void Ejecuta(bool vistaPrevia);
  void Muestra(const ReciboCapturado& recibo, const EstadoCampos& estado);

  Sesion& sesion_;
  frmFacturar_Pagos& forma_;
};

EmisionPagos* InstalaEmisionPagos(Sesion& sesion, frmFacturar_Pagos& forma);
