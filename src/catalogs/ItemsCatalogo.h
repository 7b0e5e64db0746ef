#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class Decimal;

// The two texts in which a catalog row shows in a list, and reading them back.
//  - catalog item: key, " - ", description. Key: the text before the first
//    delimiter, trimmed; description: the text after the last one, trimmed.
//  - picker item: key, one blank, description. Key: the text before the first
//    blank, untrimmed; description: the rest, trimmed.
// Every comparison is exact and case-sensitive.

inline const QString kSeparadorItem = QStringLiteral(" - ");

QString ItemCatalogo(const QString& clave, const QString& descripcion);
// A rate or quota as the lists show it: "###0.000000".
QString TextoTasa(const Decimal& valor);

// ObtenerClaveTexto with width -1: the trimmed text before the first delimiter, or
// the whole trimmed text when the delimiter does not occur.
QString ObtenerClaveTexto(const QString& texto, const QString& delimitador = QStringLiteral("-"), int ancho = -1);
// The trimmed text after the last delimiter (the whole trimmed text without one).
QString DescripcionDeItem(const QString& texto, const QString& delimitador = QStringLiteral("-"));

// Index of the first non-empty item whose key or else description equals the
// value; -1 when none.
int IndicePorClaveODescripcion(const QStringList& items, const QString& valor,
                               const QString& delimitador = QStringLiteral("-"));
// The item a person's text names, the rule of every box that takes a SAT key:
// the item's whole text, its key (before the first `separador`: catalog items
// " - ", picker items one blank) or its description (after it), each compared
// without regard to case, accents or blanks at the ends; a typed "KEY - anything"
// is taken by its key. Keys are compared as texts, so "01" is not "1". -1 for an
// empty text or one that names no item.
int IndiceItemCatalogo(const QStringList& items, const QString& texto, const QString& separador = kSeparadorItem);

// Indexes of every item whose key (before the first "-") equals the key, in order.
std::vector<int> IndicesPorClaveGuion(const QStringList& items, const QString& clave);

// Picker items. ClaveEspacio: width -1, the text before the first blank (empty
// when there is none); width n >= 0, the first n characters when there are that
// many, else empty.
QString ClaveEspacio(const QString& texto, int ancho = -1);
QString DescripcionEspacio(const QString& texto);
int IndicePorClaveEspacio(const QStringList& items, const QString& valor);
int IndicePorTexto(const QStringList& items, const QString& texto);

// The capital of a typed character (á -> Á, ñ -> Ñ); other codes unchanged.
int MayusculaTecla(int codigo);
