#pragma once
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

#include "capture/cartaporte/SubformasCP.h"
#include "catalogs/CatalogosSat.h"
#include "shell/forms/UtileriasControles.h"

class Mensajes;
class QComboBox;
class QLineEdit;
class frmSeleccionCatalogoCP;

// What the Carta Porte sub-forms share: the warning colour of a field, the
// click of a control that is no button, and the catalog picker's opening.
namespace SubformaCP {

inline void Marca(QWidget* w) { ColoreaControl(*w, kColorAviso); }
inline void Blanquea(QWidget* w) { ColoreaControl(*w, kColorValido); }
inline bool Marcado(const QWidget* w) { return w->palette().color(QPalette::Base) == kColorAviso; }

// Runs `accion` when the left mouse button presses on the control (or on the
// line edit of a combo box).
void AlClic(QWidget* control, std::function<void()> accion);

// Runs `accion` when the control loses the focus.
void AlSalir(QWidget* control, std::function<void()> accion);
// Typed characters go in as capitals.
void Mayusculas(QLineEdit* caja);

// How a sub-form shows the picker: modally by default; tests put their choice.
using MuestraSelector = std::function<void(frmSeleccionCatalogoCP&)>;
// Sets the picker's catalog, target and the parameter of that catalog, then
// shows it.
void AbreSelector(frmSeleccionCatalogoCP& selector, const MuestraSelector& muestra, int catalogo, QWidget* target,
                  const QString& parametro = {});

// Where a key combo's keys come from, for the key check when its list is empty
// (a picker fills it, or its catalog had no rows when the form opened): the
// catalog list that holds them, or the number of the picker's catalog.
void FijaListaClaves(QComboBox* combo, ListaComplemento lista);
void FijaCatalogoClaves(QComboBox* combo, int numero);

// A key combo stores a key of its catalog or nothing. Its catalog completes a
// typed key to "key description" (or the combo lists its items): a key of its
// list typed alone or its description, in any case (IndiceItemCatalogo), takes
// its item; a "key description" text with
// no list is looked up where the combo's keys come from; any other text is
// refused, since it would be stored empty or as a key its catalog lacks, and so
// is a text no database stores. "" when the combo holds a key or nothing; else
// the refusal's message, naming the box.
QString ClaveFueraDeCatalogo(Sesion& sesion, QComboBox& combo);
// The first of `combos` whose text is no key of its catalog, marked, with its
// message in `rechazo`; nullptr when every one holds a key or nothing.
QComboBox* PrimeraClaveFueraDeCatalogo(Sesion& sesion, std::initializer_list<QComboBox*> combos, QString* rechazo);

// Shows a stored key in its combo: its item when the list has it; a key the list
// lacks (its catalog changed, or lacks it on this computer) is added as the key
// alone and chosen, so that it is seen and a save keeps it. An empty key, and a
// combo with no list that its picker completes, are left to
// SeleccionaItemPorClaveEspacio.
void SeleccionaClave(QComboBox& combo, const QString& clave);

// Limits typing in a box or an editable combo to its column's width.
void Largo(QWidget* control, int largo);

// The checks of a row before it is added: each failed one marks its field and
// shows why; `pasa` stays true while none failed.
struct Chequeo {
  Mensajes& mensajes;
  bool pasa = true;
  void operator()(bool falla, QWidget* campo, const QString& texto);
};

// Deletes the child rows that a new row, closed unsaved, wrote, so that the
// next new row, which gets the same number, does not find them. A database
// error is shown.
void DescartaHijas(Sesion& s, const SubformasCP::ClaveCP& k, const std::vector<SubformasCP::Borrado>& borrados);

}  // namespace SubformaCP
