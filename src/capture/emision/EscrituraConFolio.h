#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/Conexion.h"

// One document written in one transaction under the next folio of its series,
// drawn under the series' lock held to the commit: every writer of a series
// (capture forms, payment receipts, withholding documents, the workbook import)
// saves through it. When a writer that takes no such lock stored the same folio
// first, the whole write is undone and tried again with the next folio.
struct EscrituraConFolio {
  // Draws the folio inside the transaction (taking the series' lock).
  std::function<int()> reserva;
  // Whether the folio is stored, by another writer, after a failed write.
  std::function<bool(int folio)> existe;
  // Writes the document under `folio` and sets `*encabezado` once its header row
  // is in (a failure after it is not a folio taken by another writer). A refusal
  // it returns undoes the write and ends the save.
  std::function<QString(int folio, bool* encabezado)> escribe;
  int intentos = 20;
};

struct FolioEscrito {
  int folio = 0;                 // the folio committed; 0 when nothing was kept
  QString rechazo;               // the write's refusal, told after it was undone
  std::optional<ErrorBD> error;  // the failure that stopped the save
  bool Guardado() const { return folio > 0; }
};

// The refusal and the failure return with the transaction already rolled back,
// so that a box telling them holds neither the series' lock nor the rows.
// Exceptions other than ErrorBD leave it as they come, after the rollback.
FolioEscrito EscribeConFolio(Conexion& con, const EscrituraConFolio& e);
