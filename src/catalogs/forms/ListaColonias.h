#pragma once
#include <QString>
#include <vector>

#include "catalogs/CatalogosSat.h"

class Conexion;
class QComboBox;

// The colonia box of a Mexican address: an editable list of its postal code's
// c_Colonia rows, each shown "KEY - Name" with its key as the item's data, that
// completes what is typed against key and name (any part, any case).

// Puts the colonias in (none chosen) and keeps the shown text; the completer
// follows the list.
void LlenaColonias(QComboBox& combo, const std::vector<ColoniaSat>& colonias);
// What is typed into the list completes against any part of its items.
void CompletaPorContenido(QComboBox& combo);
// Shows the item of a key (its data, or the key of its text) when the list holds
// it; the text as it is otherwise.
void MuestraColonia(QComboBox& combo, const QString& clave, const QString& texto);

// The refusal of a colonia typed for a Mexican address: empty when the text is
// empty or names one of the postal code's colonias, or when the SAT's catalog
// lists no colonia for that code (nothing to choose from); else the message,
// naming the colonia, the postal code and the box (`caja`) to choose it in.
QString RechazoColonia(Conexion& c, const QString& cp, const QString& texto, const QString& caja);

// After the postal code of an address changed: the list takes the new code's
// colonias and the text that names one of them shows as its item. A text that
// names none of them is emptied where `soloDelCodigo` (a document seals the
// colonia; there an empty box of a code with one colonia takes it) or where it
// was an item of the list before, and kept otherwise (a record's text of an
// older version). Gives the word that tells what changed with no one choosing
// it (empty when nothing did).
QString ColoniasDelNuevoCodigo(Conexion& c, QComboBox& combo, const QString& cp, bool soloDelCodigo);
// The word beside a record's colonia box: empty when the text is empty or one
// of its code's colonias (or the catalog lists none for the code); else that it
// is none of them and is kept as written, or the colonias a shared name stands for.
QString NotaColonia(Conexion& c, const QString& cp, const QString& texto);
// A name several colonias of the code share: the focus comes back to the box and
// the list of those opens under it to choose one (after the event that asked it,
// so that no key typed into another box reaches the list).
void OfreceColoniasDelNombre(QComboBox& combo);
