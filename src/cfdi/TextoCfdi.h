#pragma once
#include <QString>

#include "platform/numeros/Decimal.h"
#include "platform/xml/EscapaXml.h"

// A value before it goes into a CFDI 3.3 original string: trimmed of blanks;
// CR, LF, tab, vertical tab, backspace, "ø" and the backquote removed; the capital
// acute and grave vowels turned into small acute ones; "°", "ª" and "º" into o, a
// and o; apostrophes removed, then "´" and "’" into two apostrophes; curly double
// quotes into straight ones; runs of blanks collapsed to one. Exact comparisons.
QString NormalizaTextoCadena(const QString& texto);

// Text and number renderings shared by the original strings and the XML writers.
namespace cfdi {

// The SAT transform's normalize-space: leading and trailing blanks (space, tab,
// CR, LF) removed and every inner run of them turned into one space.
QString NormalizaEspacios(const QString& texto);

// The escaping of the platform's XML layer (platform/xml/EscapaXml.h).
using ::EscapaAtributoXML;
using ::EscapaXML;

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
