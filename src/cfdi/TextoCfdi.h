#pragma once
#include <QString>

#include "platform/numeros/Decimal.h"

// Text and number renderings shared by the original strings and the XML writers.
namespace cfdi {

// The SAT transform's normalize-space: leading and trailing blanks (space, tab,
// CR, LF) removed and every inner run of them turned into one space.
QString NormalizaEspacios(const QString& texto);

// "&", ">", "<", '"' and "'" as entities, in that order.
QString EscapaXML(const QString& texto);

// LimpiaTexto of the shell, trimmed: the form of a captured text in a document.
QString Limpia(const QString& texto);

// Fixed-point text with `decimales` digits, "." as point, no grouping, half away
// from zero; decimales < 0 gives the number's shortest form.
QString Numero(const Decimal& valor, int decimales);

// A tax key in the pattern "000" ("2" -> "002"); a key that is not a number stays.
QString ClaveImpuesto(const QString& clave);

// A factor type that carries a rate and an amount ("Tasa" or "Cuota", exactly).
bool EsTasaOCuota(const QString& factor);

}  // namespace cfdi
