#pragma once
#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

// The parts of a date box, in the order the box shows them.
enum class SeccionFecha { Dia, Mes, Anio };

struct FormaFecha {
  std::vector<SeccionFecha> secciones;
  QLocale idioma;  // the month names it reads besides the Spanish ones
};

// What a run of typed characters spells as a date in a box of that shape,
// which held `antes` when the typing began in its section number `desde`.
// A typing that gives every part of the box (day, month and year, with any
// separators or none: "05/03/2024", "5-3-24", "05032024", "5 mar 2024") is that
// date, wherever it began; one that gives fewer replaces the parts from the one
// it began in ("15" over the day, "2025" over the year), or else from the first,
// the others kept from `antes`. A part of two digits ends after one when no
// second digit can follow it ("532024" is 05/03/2024); a month may be named; a
// year of two digits is of this century. Without a date, `motivo` says why.
struct LecturaFecha {
  std::optional<QDate> fecha;
  QString motivo;
};
LecturaFecha LeeFecha(const QString& tecleo, const FormaFecha& forma, int desde, QDate antes);
