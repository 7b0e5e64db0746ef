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
