#pragma once
#include <QString>

// The one escaping of values that the XML writers build as text, and the cleaning
// the Dfacture adapters apply to the texts they send and receive. None of them
// trims or writes numeric character references.

// "&", ">", "<", the double quote and the apostrophe as "&amp;", "&gt;", "&lt;",
// "&quot;" and "&apos;", in that order (the ampersand first, so the entities made
// are not escaped again).
QString EscapaXML(const QString& texto);
// The same five replacements, for a value placed in an attribute.
QString EscapaAtributoXML(const QString& texto);

// Mode 2: the UTF-8 byte-order mark read as single-byte text (U+00EF U+00BB
// U+00BF) removed wherever it stands. Any other mode: "&", ">", "<" and "'"
// escaped (the double quote is kept), that mark removed and tabs removed.
QString LimpiaTextoXML(const QString& texto, int modo);
