#pragma once
#include <QString>

#include "platform/numeros/Decimal.h"

// Writes a Decimal with one of the display masks the forms, writers and layouts
// use ("#,##0.00", "0.000000", "$###,###,##0.00####", "#,###,##0.000; -#,###,##0.000;").
// No locale takes part: the point is the decimal separator and the comma the
// thousands separator.
//
// A mask is an optional literal prefix, the number placeholders and an optional
// literal suffix. In the placeholders:
//  - a comma among the integer placeholders turns on grouping by thousands;
//  - each '0' before the point is a digit always written (minimum integer digits),
//    '#' a digit written only when the number has it;
//  - after the point, the '0's are required decimals and the '#'s that follow are
//    written only when not zero; the value is rounded to all of them with `modo`.
// Literals are copied as they stand; "..." quotes and a backslash escape them.
// Up to three sections separated by ';': positive; negative (written with the
// absolute value, its own literals in place of the minus); zero. A missing or
// empty section uses the first one. A value that rounds to zero carries no minus.
QString FormatoMascara(const Decimal& valor, const QString& mascara,
                       Redondeo modo = Redondeo::MitadLejosDeCero);
