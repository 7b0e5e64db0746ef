#pragma once
#include <QString>
#include <optional>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;

// A sealed document ready to be written, shared by the sealed and the stamped
// writers so that both write the very same document: its tree with the stored
// seal and the series' certificate in place, checked against its stored original
// string, the names of its temporary and final files, and its electronic data.
struct DocumentoSellado {
  DocumentoCfdi documento;
  QString temporal, final;
  QString sello, uuid, timbrado;  // DATOSELECTRONICA
};

// Reads (serie, folio) for the invoice writer (`pago` false) or the payment one.
// The default file is series, folio and ".xml" in the series' folder, or in
// sRutaRegeneracion when `regeneracion` is true and it is set; `archivo`, when not
// blank, names it instead. Nothing, with *error set, when the series or its kind
// does not fit, its certificate cannot be read, the document is not sealed or its
// rows no longer give the stored original string.
std::optional<DocumentoSellado> CargaDocumentoSellado(Sesion& sesion, const QString& serie, int folio,
                                                      const QString& archivo, const ComplementosCfdi* complementos,
                                                      bool pago, bool regeneracion, QString* error);
