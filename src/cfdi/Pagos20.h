#pragma once
#include "platform/pki/Base64.h"  // TextoABase64
#include <QString>
#include <optional>

#include "cfdi/NodoCfdi.h"

class Conexion;
struct Sesion;

// The pago20:Pagos element of a payment receipt, read from its payment rows:
// totals, then each payment (by PARTIDA) with its related documents (by PARTIDA)
// and their taxes, and the payment's own taxes. Nothing unless the complement kind
// is "CRPagos2.0".
std::optional<NodoCfdi> NodoPagos20(Conexion& con, const QString& serie, int folio, const QString& complemento);

// The payments 2.0 piece of the receipt's original string: "|2.0" and the values
// of the element, with no closing bars; empty unless the kind is "CRPagos2.0".
QString GeneraCadenaPagos20(Sesion& sesion, const QString& serie, int folio, const QString& complemento,
                            const QString& letraTipo = {});

// The element as XML lines, one tab in front of the first; empty unless the kind
// is "CRPagos2.0".
QString GeneraXMLPagos20(Sesion& sesion, const QString& serie, int folio, const QString& complemento);

