#pragma once
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

class Mensajes;
class QObject;

// What a person does anywhere in the program (keys, clicks, wheel turns, focus
// changes, drops, closes), seen by one application-wide filter that reads each
// event once: the widget it reached, the widgets that hold it up to its window,
// and the window it counts for. Those who follow the person's input (the window
// a message box belongs to, each form's change guard) listen to it instead of
// each filtering every event of the program.
struct EntradaPersona {
  QEvent::Type tipo;
  QWidget* receptor;
  // The receptor and the widgets that hold it, the receptor first, up to the
  // program's top-level window (a drop-down's chain goes on through its box).
  std::vector<QWidget*> cadena;
  // The window the input counts for: a list's drop-down counts as its box's.
  QWidget* ventana;
  // The key of a key press (Qt::Key); 0 for any other input.
  int tecla = 0;
};

namespace EntradasPersona {
using Oyente = std::function<void(const EntradaPersona&)>;
// Hands every input to `oyente` while `dueno` lives. Needs the application.
void Escucha(QObject& dueno, Oyente oyente);
// The window of the last input that was not a message box's; null before any.
QWidget* UltimaVentana();
// From now on, the mouse wheel over a drop-down list, or a number, date or month
// box, that does not hold the focus leaves its value alone and scrolls what holds
// the box; such a box takes the focus by click or Tab only.
void RuedaSoloConFoco();
// From now on, a date box takes typing as a person types: a whole date typed
// ("05/03/2024", "5-3-24", "05032024") is that date, whatever part of the box
// the cursor was in; fewer parts typed replace the part clicked and those after
// it ("15" over the day); what cannot be read as a date is refused in words
// through the boxes' sink (AvisosEn), the box back to the date it held. Tab and
// Shift+Tab leave the box for the next or previous control of its window, the
// date typed kept, instead of moving between its day, month and year; a click
// selects the part clicked. Date-time boxes that show a date only count as date
// boxes.
void FechasComoSeTeclean();
// The same, with `mensajes` as the boxes' sink while `dueno` lives (AvisosEn).
void FechasComoSeTeclean(QObject& dueno, Mensajes*& mensajes);
// From now on, what a person types, pastes or drops into a one-line box (a
// password box aside) is what the box shows and keeps: a tab or a line break becomes one blank, and format
// characters (zero-width ones, direction marks, the byte-order mark), which show
// nothing, are taken out with a word naming the box by `nombreDeCaja`
// (TextoDeUnaLinea).
void TextoVisibleEnCajas(std::function<QString(const QWidget&)> nombreDeCaja);
// The sink a box's own word goes to (a number or a date it cannot read, invisible
// characters taken out of a paste) while `dueno` lives: the one `mensajes`
// points to at the time, as the session's may be swapped for a while; of several
// owners alive, the last one named.
void AvisosEn(QObject& dueno, Mensajes*& mensajes);
// Tells `texto` through that sink; without one, a beep.
void Avisa(const QString& texto);
}  // namespace EntradasPersona

// A text as a one-line box keeps it: each tab, line break ("\r\n" counts as one)
// or paragraph separator made one blank, format characters (Unicode class Cf)
// taken out; `quitados` names those taken out ("U+200F"), once each.
struct TextoUnaLinea {
  QString texto;
  QStringList quitados;
};
TextoUnaLinea TextoDeUnaLinea(const QString& texto);

// A key that only modifies the next one (Shift, Control, Alt, AltGr, Meta, the
// locks): pressed alone, part of what is being typed in a box.
bool SoloModifica(int tecla);
// The word for a box whose text lost the format characters `quitados`.
QString AvisoCaracteresInvisibles(const QString& campo, const QStringList& quitados);
