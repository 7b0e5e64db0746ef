#pragma once
#include <QString>

struct Sesion;

// The signed requests of the SAT cancellation scheme (XML-DSig enveloped,
// RSA-SHA1, Canonical XML 1.0), signed in memory with the certificate and key of
// the series passed (CLAFIEL) and left in the series' output folder as the final
// file: UTF-8 with a byte-order mark, the request line and CR LF, written to the
// request's temporary file and renamed over the final one. Each builder sets
// sRutaAcuse to the series' folder. False, with no final file written, when a
// row or value is missing (no message of its own) or the signature cannot be
// made ("Error al Crear el Archivo XML con la Firma").

// "CancelXML" + serie + folio + ".xml": Cancelacion of a document of `tabla`.
bool GeneraSolicitudCancelacion(Sesion& s, const QString& serie, int folio, const QString& tabla);
// "RelCR" + uuid + ".xml": PeticionConsultaRelacionados of a UUID.
bool GeneraPeticionRelacionados(Sesion& s, const QString& serie, const QString& uuid);
// "ARecAR" + uuid + ".xml": SolicitudAceptacionRechazo of a pending request of
// `tablaPendientes` (PPENDIENTES), dated as the pending row (now when none).
bool GeneraSolicitudAceptacionRechazo(Sesion& s, const QString& serie, const QString& uuid,
                                      const QString& respuesta, const QString& tablaPendientes);

// Writes `texto` as the whole file in UTF-8, replacing a file of that name; false
// on any failure, without message.
bool GuardaTextoArchivo(const QString& ruta, const QString& texto);
// Overwrites the text's characters with zeros and empties it.
void BorraTextoMemoria(QString& texto);
