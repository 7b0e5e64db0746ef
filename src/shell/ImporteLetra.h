#pragma once
#include <QString>

#include "platform/numeros/Decimal.h"

// An amount in Spanish words, in capitals, with its cents over one hundred:
// "(UN MIL PESOS 00/100 M.N.)" when the currency is PESOS (blanks at the ends and
// letter case ignored), otherwise "UN MIL 00/100 DOLARES". The sign is ignored.
// Defined up to 999,999,999.99 (after rounding to cents); above it the result is
// the empty text, as the capture forms leave the amount in words empty there.
QString ConvierteImporteALetra(const Decimal& importe, const QString& moneda);
