#pragma once
#include <QString>

struct Sesion;

enum class ResultadoBorrado { Borrado, SinTipo, Timbrado };

// Removes a stored document, given its series and folio: the header and lines
// of its kind (found from the series columns of any branch, capitals aside, the
// first column in invoice, credit note, charge note, discount note, payment
// order) and its rows in the shared tables (original strings, electronic data,
// stamping response, addenda, customs data, taxes, related documents,
// payments), all in one transaction. A series of no kind, or a document whose
// stamp is stored, is refused and keeps every row. Database errors raise
// (ErrorBD) and leave every row in place.
ResultadoBorrado BorraDocumento(Sesion& sesion, const QString& serie, const QString& folio);
