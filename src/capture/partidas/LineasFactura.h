#pragma once
#include <vector>

#include "capture/partidas/AlmacenPartidas.h"
#include "capture/partidas/Partidas.h"

struct Sesion;

// The line store of the invoice form: adding, changing and deleting a line in the
// line buffer and in the user's scratch tax and customs rows. Each line's writes
// run in one transaction; the buffer changes only after they are committed, so a
// failed statement (ErrorBD, raised to the caller) leaves buffer and tables as
// they were.

// A line as the line dialog hands it over when it is accepted.
struct PartidaCapturada {
  LineaPartida linea;                    // descripcion: the text of the box
  Decimal porcentajeDescuento;
  std::vector<ImpuestoPartida> impuestos;  // the dialog's tax grid
  std::vector<AduanaPartida> aduanas;      // the dialog's customs grid
  std::vector<int> impuestosEliminados;    // PARTIDA of stored rows removed in the dialog
  std::vector<int> aduanasEliminadas;
};

inline const QString kMensajeMontoExcedido =
    QStringLiteral("El Monto total por factura ha sido excedido, se le sugiere realizar esta partida en otra factura");

// Adds the line under a new control number. Refused (message, nothing written)
// when the current total plus the line's amount passes 9999999999999.99. The
// taxes are stored only for the tax-object key "02". True when stored.
bool AgregaPartida(Sesion& s, CapturaPartidas& c, const PartidaCapturada& p, const QString& documento,
                   const Decimal& totalActual);
// Rewrites line `fila` (0-based) and its scratch rows: stored rows are updated in
// place, new ones take the line's next PARTIDA, and every stored row of the line
// that the dialog no longer lists is deleted (all its taxes when the key is no
// longer "02").
void ModificaPartida(Sesion& s, CapturaPartidas& c, int fila, const PartidaCapturada& p);
// Deletes line `fila` (0-based) with its scratch rows. With one line or none the
// message "No existen partidas en la factura" is shown (after deleting the last).
void EliminaPartida(Sesion& s, CapturaPartidas& c, int fila);

// The stored line `fila` as the dialog is filled for a change.
struct PartidaGuardada {
  LineaPartida linea;
  std::vector<ImpuestoPartida> impuestos;
  std::vector<AduanaPartida> aduanas;
};
PartidaGuardada LeePartida(Sesion& s, const CapturaPartidas& c, int fila);

// A scratch folio for the user: one more than the user's highest in the table and
// among the reservations, reserved under a unique key and drawn again when
// another program took it first. Run outside a transaction.
int TomaFolioTemp(Sesion& s, TablaTemporal t);
// Gives the folio back (0, reservation dropped) when the user has no row under it.
void DevuelveFolioSiVacio(Sesion& s, TablaTemporal t, int& folio);
