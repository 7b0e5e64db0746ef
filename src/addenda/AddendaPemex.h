#pragma once
#include <QString>
#include <QStringList>

namespace AddendaPemex {

inline const QString kNombre = QStringLiteral("PEMEX");

// The one stored line: the typed text without the blanks at its ends (tabs and
// line breaks stay, also at the ends), escaped as XML text.
QStringList Lineas(const QString& datos);

}  // namespace AddendaPemex
