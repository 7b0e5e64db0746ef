#pragma once
#include <QString>

// Cleaning of free text before it goes into an original string, an XML
// attribute or a capture control: blanks at the ends trimmed; line breaks, tabs,
// vertical tabs, backspaces, backquotes and ø/Ø removed; ñ and the vowels with a
// grave accent turned into capitals; ´ and ’ turned into one apostrophe, “ into a
// straight double quote, – into a hyphen; runs of blanks collapsed to one.
// Values are bound as parameters, so an apostrophe is never doubled here.
QString LimpiaTexto(const QString& texto);
// The same without the en-dash step (used by the CFDI 3.3 writers).
QString DepuraTexto(const QString& texto);
// The digits and commas of the text in their order ("01 - Efectivo" -> "01");
// the text itself when it has none.
QString DejaSoloNumeros(const QString& texto);
// Every apostrophe doubled. No stored value or document uses it: statements bind
// their values as parameters.
QString DuplicaApostrofes(const QString& texto);
// The text without the blanks (U+0020 only) at its ends.
QString RecortaBlancos(const QString& texto);
