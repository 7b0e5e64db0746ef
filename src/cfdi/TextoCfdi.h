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
// An attribute value: EscapaXML, and CR, LF and tab as character references, so
// the written file has line ends only between elements. The PAC posts strip line
// ends from the file; a raw one inside a value would change the value the PAC
// reads and its original string would no longer match the seal.
QString EscapaAtributoXML(const QString& texto);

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
