#pragma once
#include <QString>
#include <optional>

#include "cfdi/NodoCfdi.h"

class Conexion;

// The namespace of the Carta Porte 1.0 complement, declared on the document's root.
EspacioCfdi EspacioCartaPorte10();

// The cartaporte:CartaPorte element of a document whose complement kind is
// "CPorte", read once from its CP_ rows; the XML and the original-string piece are
// both written from it. Nothing, with *error empty, for any other kind; nothing,
// with *error naming what is missing, when the document lacks its Carta Porte
// header, its goods header or the main row of its transport kind. Database
// errors throw ErrorBD.
std::optional<NodoCfdi> NodoCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                                         const QString& tipoComprobante, QString* error);

// The element as XML lines, one tab before the root, CR LF line ends; empty when
// there is none (and *error, when given, says why).
QString GeneraNodoCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                               const QString& tipoComprobante, QString* error = nullptr);

// The Carta Porte 1.0 piece of the original string: "|1.0" and each value of the
// element after "|", with no closing bars; empty when there is no element.
QString CadenaCartaPorte10(Conexion& con, const QString& serie, int folio, const QString& complemento,
                           const QString& tipoComprobante, QString* error = nullptr);
