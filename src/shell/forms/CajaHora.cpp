#include "shell/forms/CajaHora.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "platform/mensajes/Mensajes.h"
#include "platform/ui/EntradasPersona.h"

namespace {
const char* const kFueraDeRango[] = {"las horas van de 00 a 23", "los minutos van de 00 a 59",
                                     "los segundos van de 00 a 59"};

bool EsSeparador(QChar c) { return c == u':' || c == u'.' || c == u' '; }

// The text as a message quotes it: on one line, and not past a line's length.
QString Cita(QString texto) {
  texto.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
  return texto.size() > 40 ? texto.left(40) + QStringLiteral("…") : texto;
}
}  // namespace

LecturaHora LeeHora(const QString& tecleo) {
  static constexpr int kMaximo[] = {23, 59, 59};
  int partes[3] = {0, 0, 0};
  int parte = 0;    // the section being typed
  int digitos = 0;  // digits typed into it
  // The hour ended by itself with one digit and the minutes follow it with no
  // separator: "945" is 09:45, but "99" reads as the hour 99.
  bool minutosPegados = false;
  auto falla = [](const char* motivo) { return LecturaHora{std::nullopt, 0, QString::fromUtf8(motivo)}; };
  for (const QChar c : tecleo) {
    if (c >= u'0' && c <= u'9') {
      if (parte > 2) return falla("una hora lleva horas, minutos y segundos, nada más");
      const int valor = partes[parte] * 10 + c.digitValue();
      if (valor > kMaximo[parte]) return falla(kFueraDeRango[parte]);
      partes[parte] = valor;
      // A section is whole with two digits; the hour with one too when no second
      // digit can follow it ("945" is 09:45).
      const bool horaDeUnDigito = parte == 0 && digitos == 0 && valor * 10 > kMaximo[0];
      if (++digitos == 2 || horaDeUnDigito) {
        ++parte;
        digitos = 0;
      }
      minutosPegados = horaDeUnDigito || (minutosPegados && parte == 1);
    } else if (EsSeparador(c)) {
      // A separator ends a section begun; after one that ended by itself it is the
      // separator a person types anyway ("18:30"), and changes nothing.
      if (digitos > 0) {
        ++parte;
        digitos = 0;
      }
      minutosPegados = false;
    } else {
      return falla("una hora se escribe con números, como 18:30:15");
    }
  }
  LecturaHora l{QTime(partes[0], partes[1], partes[2]), parte, {}};
  if (minutosPegados && parte == 1 && digitos == 1) l.motivo = QString::fromUtf8(kFueraDeRango[0]);
  return l;
}

CajaHora::CajaHora(Mensajes*& mensajes, QWidget* padre) : QTimeEdit(padre), mensajes_(mensajes) {
  setDisplayFormat(QStringLiteral("HH:mm:ss"));
  installEventFilter(this);
  // Its clicks, its menu and keys sent to it straight reach its inner line box.
  lineEdit()->installEventFilter(this);
}

bool CajaHora::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto != this && objeto != lineEdit()) {
    // The line box's context menu as it shows, its actions all in it: its
    // "Pegar" pastes as Ctrl+V does.
    if (evento->type() == QEvent::Show) {
      objeto->removeEventFilter(this);
      if (auto* menu = qobject_cast<QMenu*>(objeto)) PegaDelMenu(*menu);
    }
    return QTimeEdit::eventFilter(objeto, evento);
  }
  try {
    return Atiende(*evento);
  } catch (...) {
    // Nothing a handler of the box calls may end the program's event loop.
    tecleo_.clear();
    return true;
  }
}

bool CajaHora::Atiende(QEvent& evento) {
  switch (evento.type()) {
    case QEvent::FocusIn:
      if (static_cast<QFocusEvent&>(evento).reason() != Qt::PopupFocusReason) Reinicia();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      CierraTecleo();
      Reinicia();
      break;
    case QEvent::FocusOut:
      CierraTecleo();
      break;
    case QEvent::MouseButtonRelease:
      // The middle button pastes the text selected elsewhere, as X11 does.
      if (static_cast<QMouseEvent&>(evento).button() == Qt::MiddleButton &&
          QGuiApplication::clipboard()->supportsSelection()) {
        Pega(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
      }
      break;
    case QEvent::ChildAdded:
      // A menu the line box builds is still being made: it is watched until it shows.
      if (static_cast<QChildEvent&>(evento).child()->isWidgetType())
        static_cast<QChildEvent&>(evento).child()->installEventFilter(this);
      break;
    case QEvent::KeyPress:
      return Tecla(static_cast<QKeyEvent&>(evento));
    default:
      break;
  }
  return false;
}

void CajaHora::PegaDelMenu(QMenu& menu) {
  // The menu's paste is the action wired to the line box's paste (by name in
  // some versions of Qt, by member in others).
  for (QAction* a : menu.actions())
    if (disconnect(a, &QAction::triggered, lineEdit(), &QLineEdit::paste) ||
        disconnect(a, SIGNAL(triggered()), lineEdit(), SLOT(paste())))
      connect(a, &QAction::triggered, this, [this] { Pega(QGuiApplication::clipboard()->text()); });
}

void CajaHora::Reinicia() {
  tecleo_.clear();
  rechazado_ = false;
  // The first section shows selected, as the place where the time begins.
  QTimer::singleShot(0, this, [caja = QPointer<CajaHora>(this)] {
    if (caja && caja->hasFocus()) caja->SeleccionaSeccion(0);
  });
}

void CajaHora::SeleccionaSeccion(int seccion) {
  if (sectionCount() > 0) setSelectedSection(sectionAt(std::clamp(seccion, 0, sectionCount() - 1)));
}

bool CajaHora::Tecla(const QKeyEvent& k) {
  if (k.matches(QKeySequence::Paste)) {
    Pega(QGuiApplication::clipboard()->text());
    return true;
  }
  const bool tab = k.key() == Qt::Key_Tab || k.key() == Qt::Key_Backtab;
  if (tab && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    // The box leaves for the next or previous control, not for its next section;
    // the time typed stays.
    CierraTecleo();
    tecleo_.clear();
    QWidget::focusNextPrevChild(k.key() == Qt::Key_Tab && !(k.modifiers() & Qt::ShiftModifier));
    return true;
  }
  if (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  // A modifier pressed alone (Shift for ":") is part of the typing.
  if (SoloModifica(k.key())) return false;
  switch (k.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      // Takes back the last character typed, and with the last one the box shows
      // again the time it held; with none typed there is nothing to take back, and
      // the box's text is not left half erased.
      if (k.key() == Qt::Key_Backspace && !tecleo_.isEmpty() && !rechazado_) {
        tecleo_.chop(1);
        if (tecleo_.isEmpty()) {
          setTime(antes_);
          SeleccionaSeccion(0);
        } else {
          Muestra(LeeHora(tecleo_));
        }
      }
      return true;
    default:
      break;
  }
  QString texto = k.text();
  // Right, while a time is typed, goes on to its next section as ":" does.
  if (k.key() == Qt::Key_Right && !tecleo_.isEmpty()) texto = QStringLiteral(":");
  const bool escrito = texto.size() == 1 && texto[0].isPrint();
  if (!escrito) {
    // Any other key (Enter, Escape, Left, Home, End, up and down) ends the typing;
    // the box handles it as usual.
    CierraTecleo();
    tecleo_.clear();
    rechazado_ = false;
    return false;
  }
  if (rechazado_) return true;  // the rest of a refused time, said already
  if (tecleo_.isEmpty() && EsSeparador(texto[0])) return true;  // a time begins with its hour
  if (tecleo_.isEmpty()) antes_ = time();
  const QString nuevo = tecleo_ + texto;
  const LecturaHora l = LeeHora(nuevo);
  if (!l.hora) {
    Rechaza(nuevo, l.motivo, false);
    return true;
  }
  tecleo_ = nuevo;
  Muestra(l);
  return true;
}

bool CajaHora::CierraTecleo() {
  if (tecleo_.isEmpty() || rechazado_) return false;
  const LecturaHora l = LeeHora(tecleo_);
  if (l.motivo.isEmpty()) return false;
  const QString tecleado = tecleo_;  // Rechaza lets go of the typing
  Rechaza(tecleado, l.motivo, false);
  rechazado_ = false;  // the typing is over
  return true;
}

void CajaHora::Muestra(const LecturaHora& l) {
  setTime(l.hora.value_or(QTime(0, 0)));
  // The section the next digit goes into shows selected.
  SeleccionaSeccion(l.siguiente);
}

void CajaHora::Pega(const QString& texto) {
  const QString limpio = texto.trimmed();
  if (limpio.isEmpty()) return;  // nothing to paste
  // The paste takes the place of a typing begun: refused, the box goes back to
  // the time it held before that typing.
  if (tecleo_.isEmpty() || rechazado_) antes_ = time();
  tecleo_.clear();
  rechazado_ = false;
  const LecturaHora l = LeeHora(limpio);
  if (!l.hora || !l.motivo.isEmpty()) {
    Rechaza(limpio, l.motivo, true);
    return;
  }
  setTime(*l.hora);
  SeleccionaSeccion(0);
}

void CajaHora::Rechaza(const QString& texto, const QString& motivo, bool pegado) {
  // The box shows again the time it held, then the refusal says why.
  tecleo_.clear();
  rechazado_ = !pegado;
  setTime(antes_);
  SeleccionaSeccion(0);
  const QString aviso = (pegado ? QStringLiteral("El texto pegado \"%1\" no es una hora válida: %2. La caja conserva la hora %3.")
                                : QStringLiteral("La hora \"%1\" no es válida: %2. La caja conserva la hora %3."))
                            .arg(Cita(texto), motivo, antes_.toString(QStringLiteral("HH:mm:ss")));
  if (mensajes_)
    mensajes_->Muestra(aviso, kTituloAplicacion, Icono::Exclamacion);
  else
    QApplication::beep();
}
