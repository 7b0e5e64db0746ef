#pragma once
#include <QString>
#include <optional>

#include "cfdi/DocumentoCfdi.h"

struct Sesion;

// A sealed document ready to be written, shared by the sealed and the stamped
// writers so that both write the very same document: its tree with the stored
// seal and the certificate that sealed it in place, checked against its stored original
// string, the names of its temporary and final files, and its electronic data.
struct DocumentoSellado {
  DocumentoCfdi documento;
  QString temporal, final;
  QString sello, uuid, timbrado;  // DATOSELECTRONICA
  // The certificate number it was checked against and the certificate put in the
  // tree; inside a document's scope, the SHA-256 of the stored original string
  // it was checked against (see CargaUnicaDocumento::sellado).
  QString noCertificado, certificado;
  QByteArray huellaCadena;
  // Why the seal does not verify with the certificate put in the tree; empty when it does.
  QString errorSello;
};

// Reads (serie, folio) for the invoice writer (`pago` false) or the payment one.
// The default file is series, folio and ".xml" in the series' folder, or in
// sRutaRegeneracion when `regeneracion` is true and it is set; `archivo`, when not
// blank, names it instead. Nothing, with *error set, when the series or its kind
// does not fit, the document is not sealed, the certificate that sealed it (found
// by the number stored with the seal, CertificadoQueSello) cannot be read, or its
// rows no longer give the stored original string.
// `archivoFinal`, when given, gets the final file's name as soon as it is known.
std::optional<DocumentoSellado> CargaDocumentoSellado(Sesion& sesion, const QString& serie, int folio,
                                                      const QString& archivo, const ComplementosCfdi* complementos,
                                                      bool pago, bool regeneracion, QString* error,
                                                      QString* archivoFinal = nullptr);
