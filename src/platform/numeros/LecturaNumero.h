#pragma once
#include <QString>
#include <optional>

#include "platform/numeros/Decimal.h"

// What a person typed or pasted into a number box, read as a number: blanks
// around it and a currency sign ("$1,234.50", "-$3") are let go; the point is
// the decimal mark, and a comma is read only where it separates groups of three
// digits of the whole part ("1,234.50", "12,345,678"). Any other comma ("1,5",
// "12,3456", "1,234,5") makes no number: taken as a thousands separator it
// would turn 1.5 into 15. Without a number, `motivo` says why in words; empty
// text gives neither (the box decides what an empty box holds).
struct LecturaNumero {
  std::optional<Decimal> valor;
  QString motivo;
};
LecturaNumero LeeNumero(const QString& texto);

// The word a number box says when it refuses `texto`, naming the box by its
// caption `campo`: "El valor "1,5" del campo Cantidad no es un número: ...".
QString AvisoNumeroRechazado(const QString& campo, const QString& texto, const QString& motivo);
