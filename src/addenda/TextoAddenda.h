#pragma once
#include <QDate>
#include <QString>

#include "platform/numeros/Decimal.h"

// Small text helpers of the addenda builders.

// The text without the blanks (spaces only) at its ends.
QString QuitaBlancos(const QString& texto);
// `n` tabs followed by the text.
QString Tabs(int n, const QString& texto);
// A GLN: padded on the left with zeros to 13 characters; of a longer text its last 13.
QString Gln(const QString& texto);
// A date as yyyy-mm-dd.
QString FechaAddenda(const QDate& fecha);
// The code of a list entry: its first `n` characters without "=", trimmed.
QString CodigoLista(const QString& entrada, int n);
// ` nombre="valor"` with the value escaped.
QString AtributoXml(const char* nombre, const QString& valor);
// `<nombre>valor</nombre>` with the value escaped.
QString ElementoXml(const char* nombre, const QString& valor);
// The number a text holds, grouping commas read past; 0 when none.
Decimal NumeroTexto(const QString& texto);
// The number a text begins with (sign, digits and one point; a comma ends it); 0 when none.
Decimal NumeroInicial(const QString& texto);
// An installation setting ("" without one).
struct Sesion;
QString AjusteAddenda(Sesion& s, const char* nombre);
