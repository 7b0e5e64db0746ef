#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/numeros/Decimal.h"

struct Sesion;

// The QR image of a stamped document: rendered in memory as a bitmap and stored in
// IMGCBBPAC of the document's DATOSELECTRONICA row (no temporary file). On failure
// `*error` gets "Encode Error", "save file  Error" or "Error al generar imagen CBB".
bool GeneraImagenQR(Sesion& s, const QString& textoQR, const QString& serie, int folio, QString* error);
// Stores the bitmap bytes; false (and "Error al generar imagen CBB") when the
// document has no DATOSELECTRONICA row or the update fails.
bool GuardaImagenCBBPAC(Sesion& s, const QString& serie, int folio, const QByteArray& bmp, QString* error);

// The QR step after a stamp was stored: renders and stores the image of
// `textoQR` (nullopt when the document's values could not be read). A failure
// never undoes the stamp: `*error` gets its reason and the user is told that the
// document is stamped, its stamp stored, and its QR image missing.
void ImagenQRDelTimbre(Sesion& s, const std::optional<QString>& textoQR, const QString& serie, int folio,
                       QString* error);

// QR text of a stamped CFDI: verification page, id, re, rr, tt (two to six
// decimals) and the last eight characters of the seal. Each value is
// percent-encoded (UTF-8) where the query would misread it ("&" is %26, "+" is
// %2B); "/" and "=" of a seal stay as they are, as the verification page reads them.
QString TextoQRCFDI(const QString& paginaVerificacion, const QString& uuid, const QString& emisor,
                    const QString& receptor, const Decimal& total, const QString& sello);
// QR text of a withholding document: re, rr, tt (ten integer digits, six
// decimals) and id.
QString TextoQRRetencion(const QString& emisor, const QString& receptor, const Decimal& total, const QString& uuid);
