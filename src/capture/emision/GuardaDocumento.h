#pragma once
#include <utility>
#include <vector>
#include <QString>

#include "capture/emision/CapturaDocumento.h"
#include "capture/emision/EmiteDocumento.h"
#include "capture/emision/GanchosEmision.h"

struct Sesion;

// CONVERTIRMAY: the stored upper-case form of addresses, observations and line
// descriptions: á é í ó ú to capitals, pairs of blanks halved five times, then
// every letter upper-cased.
QString CONVERTIRMAY(const QString& texto);

// TraeFolio: the series check of the save and the folio the series would take
// now; 0 after the message "No existe la Serie: ..." when CLAFIEL has no row of
// that series for the branch and kind. Sets the tables of the kind.
int TraeFolio(Sesion& sesion, const CapturaDocumento& captura, const QString& serie, QString& encabezado,
              QString& detalle);

struct ResultadoGuardado {
  int folio = 0;              // 0: nothing was saved
  bool guardado = false;      // the document's rows are committed
  ResultadoEmision emision;   // what the issue pipeline left
};

// GuardaDocumento: writes the capture under the next folio of its series in one
// transaction (header, lines, taxes and customs data of the user's scratch rows,
// global-invoice data, related CFDI, addenda, complements) and, once committed,
// runs the issue pipeline. The folio is taken inside the transaction and taken
// again when another workstation stored it first, so no folio is given twice; a
// failure leaves nothing of the document and consumes no folio. Errors are
// reported with the save's two messages. In preview (iOpcionCaptura 2) the
// scratch addenda rows stay for the next save.
// The capture's boxes whose text the save writes to a header column as typed
// (or in capitals), each with its column: the column's length bounds what the
// box takes.
std::vector<std::pair<QString, QString>> CajasDelEncabezado();

ResultadoGuardado GuardaDocumento(Sesion& sesion, CapturaDocumento& captura, const QString& serieDocumento,
                                  const GanchosEmision& ganchos);
