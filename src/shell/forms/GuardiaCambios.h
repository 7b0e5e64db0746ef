#pragma once
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class Mensajes;
class QDialog;
class QWidget;

// Leaving a form that holds what the user typed or chose since the last mark
// (text boxes, lists, check boxes, number and date boxes, grids) asks
// "¿Está seguro de salir sin Guardar Cambios?" first; with nothing changed it
// leaves at once. Only the person's changes count. A box counts when it differs
// from the mark and has taken a key, a wheel turn or a click that can change it
// (a list's choice, a check box; not a click that only puts the cursor in a
// text) since then: a value the form itself put in a box never typed into, or
// a tab shown, is no change. A grid counts whenever it differs, and every box
// does once the person worked in a window the form opened (a line dialog, a
// client list), which fills the form's boxes itself. Answered no, the form
// stays as it is. It asks on Esc (in a dialog), on the window's close button,
// and wherever the form's own exit command ("Salir", "Atrás") calls
// ConfirmaSalida.
class GuardiaCambios : public QObject {
  Q_OBJECT
public:
  // `salir` leaves the dialog without storing anything (its cancel command);
  // without it Esc keeps the form's own behaviour.
  GuardiaCambios(QWidget& dialogo, Mensajes& mensajes, std::function<void()> salir);
  // The guard of a capture dialog whose opener fills it after building it: Esc
  // rejects it, and the state it shows with is the unchanged one. Without a
  // message sink (a dialog built alone) Esc keeps the dialog's own behaviour.
  static void Protege(QDialog& dialogo, Mensajes* mensajes);
  // The guard of a form that has no Esc of its own (a capture window): its exit
  // command and its close button ask; the state it shows with is the unchanged
  // one until the form marks its own. With `salir` (the form's exit command) Esc
  // asks too, and leaves by it. Null without a message sink.
  static GuardiaCambios* ProtegeSalida(QWidget& forma, Mensajes* mensajes, std::function<void()> salir = {});
  // Takes the present state as the unchanged one (after the load, after a store).
  void Marca();
  bool HayCambios() const;
  // Whether the form may be left: true with nothing changed or when the user
  // agrees to lose it; asked once for one exit (its close that follows passes).
  bool ConfirmaSalida();

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  using EstadoControles = QHash<const QWidget*, QString>;
  EstadoControles Estado() const;
  // A key, click or wheel that reached the first of `receptorYPadres` (the
  // widgets that hold it follow): the boxes it belongs to are touched, or the
  // whole form when it lies in a window the form opened.
  void Toca(const std::vector<QWidget*>& receptorYPadres);
  QWidget& dialogo_;
  Mensajes& mensajes_;
  std::function<void()> salir_;
  EstadoControles marca_;
  QSet<const QWidget*> tocados_;
  bool tocadaVentanaHija_ = false;
  bool marcaAlMostrar_ = false;
  bool confirmada_ = false;  // this exit was agreed to
};
