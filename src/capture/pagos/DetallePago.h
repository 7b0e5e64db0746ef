#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "capture/pagos/DatosPago.h"
#include "capture/partidas/ReglasPartida.h"

class CapturaPagos;

// The entry of one tax in the editor's tax frame.
struct EntradaImpuesto {
  QString tipo, impuesto, tipoFactor;
  QString tasa;    // the rate text: a number, "Rango" or empty
  Decimal rango;   // the rate chosen within a range
  Decimal base, importe;
};

// The amount of the tax being entered: rate (or the range value) times base, 0
// for any other rate text.
Decimal CalcularImpuesto(const QString& tasa, const Decimal& rango, const Decimal& base);

// The related-document editor, without widgets: opened on a row of the payment
// being edited, it keeps that payment's key and the document's scratch PARTIDA,
// read at opening, and stores to them at "Aceptar" whichever payment is shown by
// then.
class DetallePago {
public:
  explicit DetallePago(CapturaPagos& captura) : captura_(captura) {}

  // Loads grid row `fila` (from 1) of the payment being edited; false when there is none.
  bool Abre(int fila);
  bool Abierto() const { return abierto_; }
  int Control() const { return control_; }
  std::optional<int> PartidaTempDR() const { return partidaTempDR_; }

  DocumentoPago documento;             // the editor's fields
  std::vector<ImpuestoDR> impuestos;   // the tax grid
  std::optional<Decimal> dTotalDocumentoDR;  // the document's total in its own table
  int partidaDetImpuesto = 0;          // counter of the grid's "Partida"
  int VImpuestos = 0;                  // 0 appends, 2 writes over partidaDet
  int partidaDet = 0;                  // grid row (from 1) loaded by "Modificar"

  // Amount rules.
  void CambiaSaldoAnterior(const Decimal& v);
  // Returns the value for the base box.
  Decimal CambiaImportePagado(const Decimal& v);
  // Prorates the taxes' bases and amounts to the amount paid; P when the grid is
  // empty, else 0. Rows without an invoice base or with no invoice total keep theirs.
  Decimal CalculaBaseImpuestosDR(const Decimal& pagado);

  // "Agregar": the refusal (message shown), or nothing after the grid took the entry.
  std::optional<Rechazo> AgregaImpuesto(const EntradaImpuesto& e);
  // "Modificar" on grid row `fila` (from 1): the entry to show, nothing when there is no tax.
  std::optional<EntradaImpuesto> ModificaImpuesto(int fila);
  // "Eliminar" on grid row `fila` (from 1).
  void EliminaImpuesto(int fila);

  // "Aceptar": the refusal (message shown), or nothing once stored. `textoObjetoImp`
  // is the tax-object combo's text for its message.
  std::optional<Rechazo> Acepta(const QString& textoObjetoImp);

private:
  CapturaPagos& captura_;
  bool abierto_ = false;
  int control_ = 0;
  std::optional<int> partidaTempDR_;
};
