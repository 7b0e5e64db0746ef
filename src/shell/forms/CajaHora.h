#pragma once
#include <QString>
#include <QTime>
#include <QTimeEdit>
#include <optional>

class Mensajes;
class QMenu;

// What a run of typed characters spells as a time, read from its first character
// whatever the box held: hours, minutes and seconds in that order, each of one or
// two digits (one when a second digit could not fit: "7" is 07, "945" is 09:45),
// ended early by a separator (":", ".", blank); what is not typed is 0. Without a
// time, `motivo` says why in words ("25": the hours go from 00 to 23). With a
// time, a `motivo` says the typing cannot end there: an hour of one digit with
// one digit after it and no separator ("99", "35") reads as an hour of two.
struct LecturaHora {
  std::optional<QTime> hora;
  int siguiente = 0;  // the section (0 hours, 1 minutes, 2 seconds) the next digit goes into
  QString motivo;
};
LecturaHora LeeHora(const QString& tecleo);

// The program's time box, "HH:mm:ss", in which what is typed is the whole time:
// the first digit typed after the box took the focus, after a click or after a
// key that is not part of the typing (Left, Home, End, up and down) starts a new
// time, and every key shows the time typed so far, wherever the cursor was and
// whatever the box held. Backspace takes back the last character typed; Right
// ends the section being typed, as ":" does ("10", Right, "20" is 10:20).
// Tab and Shift+Tab leave the box for the next or previous control of its window,
// the time typed kept. A paste (Ctrl+V, Shift+Insert, the menu's "Pegar", the
// middle button) of a time sets it. What cannot be a time, typed or pasted (an
// hour from 24, "99" included, minutes or seconds from 60, a fourth part, a letter), is refused
// in words through the sink `mensajes` points to at the time (the session's,
// which a step may swap for a while) and the box keeps the time it held before.
class CajaHora : public QTimeEdit {
  Q_OBJECT
public:
  explicit CajaHora(Mensajes*& mensajes, QWidget* padre = nullptr);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  bool Atiende(QEvent& evento);
  bool Tecla(const QKeyEvent& k);
  // The typing ends: one that cannot end where it stands ("99") is refused. True
  // when it was.
  bool CierraTecleo();
  void Reinicia();
  void Muestra(const LecturaHora& l);
  void Pega(const QString& texto);
  void Rechaza(const QString& texto, const QString& motivo, bool pegado);
  void SeleccionaSeccion(int seccion);
  void PegaDelMenu(QMenu& menu);

  Mensajes*& mensajes_;
  QString tecleo_;
  QTime antes_;             // the time the box held when the typing began
  bool rechazado_ = false;  // the rest of a refused typing goes with it
};
