#pragma once
#include <QString>

class Conexion;
class Mensajes;
class QComboBox;
class QLineEdit;
class QWidget;

// The one rule of every box that takes a SAT key. When the focus leaves the box
// (not into its own list), the text typed in it is read as the catalog reads it
// (IndiceItemCatalogo, ObtenerClaveCatalogo): the key in any case, the item
// "KEY - Description" or the description. A text that names an item is shown as
// the catalog writes it, before the box's own leave handling runs; one that
// names none stays as typed and a message names it and the box (`nombre`, as the
// form's caption writes it: "Uso CFDI"). An empty box is left alone, and so is
// one holding a character no database stores: the form's own check names it.

// An editable combo of catalog items: the text becomes the item it names,
// chosen as if the user had picked it. A list that another box narrows (the
// uses of a regime) names its catalog (`c`, `indice`): a key of the catalog that
// the list lacks then shows as the catalog writes it, for the form's own checks
// to judge. `separador` stands between key and description in the list's items.
void TomaClaveDeLista(QComboBox& combo, Mensajes& m, const QString& nombre, Conexion* c = nullptr, int indice = -1,
                      const QString& separador = QStringLiteral(" - "));
// A box of one key of catalog `indice` (IndiceCatalogo): the text becomes the
// catalog's key. A click on the box's search button (`buscar`) leaves the text
// for the search.
void TomaClaveDeCatalogo(QLineEdit& caja, Conexion& c, int indice, Mensajes& m, const QString& nombre,
                         const QWidget* buscar = nullptr);

// The texts of the refusals, one per kind of box.
QString TextoNoEsClaveDeLista(const QString& texto, const QString& nombre);
QString TextoNoEsClaveDeCatalogo(const QString& texto, const QString& nombre);
