#pragma once
#include <QString>
#include <qnamespace.h>

#include <initializer_list>

class Mensajes;
class QWidget;

// A box whose text holds a character that no database stores (a control
// character, U+FFFE or U+FFFF, half of a surrogate pair: pasted, never typed)
// is told to the person naming the box, before any look-up or save, and keeps
// what was typed. These are the one place every form asks.

// The caption a form shows for a box: its accessible name, else the text of the
// label that names it (its buddy, else the label to its left in its grid row or
// above it in its column), without its marks ("* Peso en KG.:" reads "Peso en
// KG"), else its object name without the three-letter type prefix.
QString EtiquetaDeCampo(const QWidget& campo);
// The same caption as the form shows it; empty when no name or label gives one.
QString EtiquetaVisible(const QWidget& campo);

// The word for a box whose text cannot be stored, naming the box by its caption:
// "El campo País contiene un carácter de control (código 0) que no se puede
// guardar. ..."; empty when its text can be stored.
QString AvisoNoGuardable(const QWidget& campo);

// Tells it in one box and colours the box; with `enfoca`, the focus goes back
// into it. True when there was something to tell.
bool AvisaNoGuardable(Mensajes& mensajes, QWidget& campo, bool enfoca);

// The first enabled box of `forma`, in its tab order, whose text cannot be
// stored (`aviso` gets its word); null when none.
QWidget* PrimerCampoNoGuardable(QWidget& forma, QString* aviso);

// A box whose text is longer than `largo` characters, the length of the column
// it is saved to (a list that takes a catalog's names, whose box cannot be held
// to it), is told the same way, naming its caption: "El campo Estado admite como
// máximo 50 caracteres y el valor capturado tiene 61." True when told.
bool AvisaCampoDemasiadoLargo(Mensajes& mensajes, QWidget& campo, int largo);

// For a form's save: tells the first such box (coloured and focused). True
// when one was told, and the save must stop.
bool AvisaCampoNoGuardable(Mensajes& mensajes, QWidget& forma);
// The same over the boxes a button takes (a row added to a grid): the first of
// `cajas` that holds such a text.
bool AvisaCampoNoGuardable(Mensajes& mensajes, std::initializer_list<QWidget*> cajas);

// Whether a focus change of this reason is a person leaving the box (not a
// window or a list opened over it).
bool SaleDeLaCaja(Qt::FocusReason razon);
// A number box left holding `texto`, which `motivo` says is no number it takes:
// told through the boxes' sink naming the box by its caption, and the focus sent
// back into the box, its text selected, once the focus change that left it is done.
void RechazaNumero(QWidget& caja, const QString& texto, const QString& motivo);
