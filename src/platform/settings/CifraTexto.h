#pragma once
#include <QString>

// Keyed, reversible, length-preserving scrambler of the identity values in the
// per-user store. CifraTexto(CifraTexto(t, k), k) == t. Printable 8-bit characters
// are mapped onto printable 8-bit characters, so the result never holds a null or
// control character; blanks, control characters and characters beyond 8 bits are
// left as they are. An empty key raises ErrorAjustes 5 (invalid argument).
QString CifraTexto(const QString& texto, const QString& llave);
