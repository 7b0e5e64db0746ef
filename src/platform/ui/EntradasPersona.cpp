#include "platform/ui/EntradasPersona.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>
#include <QSignalBlocker>
#include <optional>

#include "platform/mensajes/Mensajes.h"
#include "platform/ui/LecturaFecha.h"

#include "platform/mensajes/Mensajes.h"

namespace {

bool EsEntrada(QEvent::Type tipo) {
  switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// The shape of a box that shows a date and no time: its day, month and year.
std::optional<FormaFecha> FormaDe(const QDateTimeEdit& caja) {
  const auto partes = caja.displayedSections();
  if (!(partes & QDateTimeEdit::DateSections_Mask) || (partes & QDateTimeEdit::TimeSections_Mask) ||
      caja.displayFormat().contains(QLatin1String("ddd")))  // a weekday's name is no part to type
    return std::nullopt;
  FormaFecha forma{{}, caja.locale()};
  for (int i = 0; i < caja.sectionCount(); ++i) {
    switch (caja.sectionAt(i)) {
      case QDateTimeEdit::DaySection: forma.secciones.push_back(SeccionFecha::Dia); break;
      case QDateTimeEdit::MonthSection: forma.secciones.push_back(SeccionFecha::Mes); break;
      case QDateTimeEdit::YearSection: forma.secciones.push_back(SeccionFecha::Anio); break;
      default: return std::nullopt;
    }
  }
  return forma;
}

// The date box an event reached: the box, or its inner line box. Date-time
// boxes that show a date only count (the Liverpool addenda's); time boxes not.
QDateTimeEdit* CajaDeFecha(QWidget& w) {
  auto* caja = qobject_cast<QDateTimeEdit*>(&w);
  if (!caja && qobject_cast<QLineEdit*>(&w)) caja = qobject_cast<QDateTimeEdit*>(w.parentWidget());
  return caja && FormaDe(*caja) ? caja : nullptr;
}

// The box's inner line box, not the year box of its calendar.
QLineEdit* LineaDe(QDateTimeEdit& caja) { return caja.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

// A key that types a character: printable, without Ctrl, Alt or Meta.
bool Escribe(const QKeyEvent& k) {
  return k.text().size() == 1 && k.text()[0].isPrint() &&
         !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// A key that may be a window's shortcut: with Ctrl, Alt or Meta, or F1 to F35.
bool Atajo(const QKeyEvent& k) {
  return (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
         (k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F35);
}

class Filtro : public QObject {
public:
  using QObject::QObject;

  void Agrega(QObject& dueno, EntradasPersona::Oyente oyente) {
    oyentes_.push_back({&dueno, std::move(oyente)});
  }
  QWidget* Ultima() const { return ultima_; }
  bool rueda = false;
  bool fechas = false;
  bool visibles = false;
  std::function<QString(const QWidget&)> nombreDeCaja;
  // Where a box's own word is told: the sink of the last owner still alive.
  std::vector<std::pair<QPointer<QObject>, Mensajes* const*>> sumideros;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (!objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    if (EsEntrada(evento->type())) Reparte(*evento, *w);
    if (visibles) VigilaCaja(*w, evento->type(), nombreDeCaja);
    if (fechas) {
      if (FechaTecleada(*w, *evento)) return true;
      SeccionDelClic(*w, *evento);
      if (TabDeFecha(*w, *evento)) return true;
    }
    return rueda && RuedaSinFoco(*w, *evento);
  }

private:
  struct Registro {
    QPointer<QObject> dueno;
    EntradasPersona::Oyente oyente;
  };

  void Reparte(const QEvent& evento, QWidget& receptor) {
    EntradaPersona e{evento.type(), &receptor, {}, nullptr};
    if (evento.type() == QEvent::KeyPress) e.tecla = static_cast<const QKeyEvent&>(evento).key();
    for (QWidget* w = &receptor; w; w = w->parentWidget()) e.cadena.push_back(w);
    e.ventana = receptor.window();
    while (e.ventana->windowType() == Qt::Popup && e.ventana->parentWidget())
      e.ventana = e.ventana->parentWidget()->window();
    if (!qobject_cast<QMessageBox*>(e.ventana)) ultima_ = e.ventana;
    // A listener may open or close a form, whose guard then comes or goes.
    std::erase_if(oyentes_, [](const Registro& r) { return !r.dueno; });
    const std::vector<Registro> ahora = oyentes_;
    for (const Registro& r : ahora)
      if (r.dueno) r.oyente(e);
  }

  // Lists, and the number, date and time boxes that step their value: the wheel
  // turns them only when they hold the focus, else it goes to what holds them.
  static bool RuedaSinFoco(QWidget& w, QEvent& evento) {
    QWidget* caja = qobject_cast<QComboBox*>(&w);
    if (!caja) caja = qobject_cast<QAbstractSpinBox*>(&w);
    if (!caja) return false;
    // A box takes the focus by click or Tab only: the wheel would otherwise
    // give it the focus first, and then its turn.
    if (evento.type() == QEvent::Polish && caja->focusPolicy() == Qt::WheelFocus) caja->setFocusPolicy(Qt::StrongFocus);
    if (evento.type() != QEvent::Wheel || caja->hasFocus()) return false;
    evento.ignore();  // handed on to the widgets that hold the list
    return true;
  }

  // A date box steps through its sections on Tab: the key is handed to the
  // widget that holds it, whose Tab goes to the next control of the window.
  static bool TabDeFecha(QWidget& w, QEvent& evento) {
    if (evento.type() != QEvent::KeyPress || !qobject_cast<QDateTimeEdit*>(&w) || !CajaDeFecha(w) || !w.parentWidget())
      return false;
    const auto& k = static_cast<const QKeyEvent&>(evento);
    if ((k.key() != Qt::Key_Tab && k.key() != Qt::Key_Backtab) || (k.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      return false;
    QKeyEvent copia(QEvent::KeyPress, k.key(), k.modifiers());
    QCoreApplication::sendEvent(w.parentWidget(), &copia);
    return true;
  }

  // A click places the cursor inside a section, where a digit typed makes no
  // date and Qt drops it: once the click is done, the section clicked is selected.
  static void SeccionDelClic(QWidget& w, QEvent& evento) {
    if (evento.type() != QEvent::MouseButtonRelease) return;
    QDateTimeEdit* fecha = CajaDeFecha(w);
    if (!fecha || fecha->isReadOnly()) return;
    QTimer::singleShot(0, fecha, [fecha] {
      if (fecha->hasFocus()) fecha->setSelectedSection(fecha->currentSection());
    });
  }

  // A one-line box the person reaches (shown, focused, dropped on) keeps, from
  // each edit of the person on, the text TextoDeUnaLinea makes of it. The box
  // inside a number, date or time box is that box's own.
  static void VigilaCaja(QWidget& w, QEvent::Type tipo, const std::function<QString(const QWidget&)>& nombre) {
    if (tipo != QEvent::Polish && tipo != QEvent::FocusIn && tipo != QEvent::DragEnter) return;
    auto* linea = qobject_cast<QLineEdit*>(&w);
    // An editable list takes the focus itself for its box.
    if (auto* lista = qobject_cast<QComboBox*>(&w)) linea = lista->lineEdit();
    if (!linea || linea->property(kVigilada).toBool() || qobject_cast<QAbstractSpinBox*>(linea->parentWidget())) return;
    linea->setProperty(kVigilada, true);
    QObject::connect(linea, &QLineEdit::textEdited, linea,
                     [linea, nombre](const QString& texto) { Visible(*linea, texto, nombre); });
  }

  static void Visible(QLineEdit& linea, const QString& texto, const std::function<QString(const QWidget&)>& nombre) {
    // A password shows nothing: it is taken as typed.
    if (linea.echoMode() != QLineEdit::Normal) return;
    const TextoUnaLinea limpio = TextoDeUnaLinea(texto);
    if (limpio.texto == texto) return;
    // The cursor stays after what was typed before it.
    const int cursor = static_cast<int>(TextoDeUnaLinea(texto.left(linea.cursorPosition())).texto.size());
    linea.setText(limpio.texto);
    linea.setCursorPosition(cursor);
    linea.setModified(true);
    // Those who follow the typing see the text as it now stands.
    emit linea.textEdited(limpio.texto);
    if (limpio.quitados.isEmpty()) return;
    // Told once the edit is over, naming the box by its caption.
    const QString campo = nombre ? nombre(linea) : linea.accessibleName();
    QTimer::singleShot(0, &linea, [aviso = AvisoCaracteresInvisibles(campo, limpio.quitados)] { EntradasPersona::Avisa(aviso); });
  }

  static constexpr const char* kVigilada = "tramelox_texto_visible";

  // A date typed into a date box is read whole (LeeFecha), whatever part of it the
  // cursor was in: the box shows what is typed, takes the date as soon as the
  // typing reads as one, and once the typing ends (Tab, Enter, another key, a
  // click, the focus gone) shows the date read; a date that cannot be read is
  // refused in words and the box goes back to the date it held.
  struct Tecleo {
    QPointer<QDateTimeEdit> caja;
    QString texto;
    QDate antes;  // the date the box held when the typing began
    int desde = 0;  // the part the cursor was in
  };

  bool FechaTecleada(QWidget& w, QEvent& evento) {
    const bool enCurso = tecleo_.caja && tecleo_.caja == CajaDeFecha(w);
    switch (evento.type()) {
      case QEvent::KeyPress:
        return Tecla(w, static_cast<QKeyEvent&>(evento));
      case QEvent::ShortcutOverride:
        // A shortcut of the window (Alt+letter, F-keys) first ends the typing;
        // a refused one runs no shortcut over the date the box went back to.
        if (!enCurso || !Atajo(static_cast<QKeyEvent&>(evento)) || Termina(false)) return false;
        evento.accept();
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        return enCurso && !Termina(false);
      case QEvent::FocusOut:
        if (enCurso) Termina(true);
        return false;
      default:
        return false;
    }
  }

  bool Tecla(QWidget& w, const QKeyEvent& k) {
    QDateTimeEdit* caja = CajaDeFecha(w);
    if (!caja || caja->isReadOnly()) return false;
    const bool enCurso = tecleo_.caja == caja;
    if (k.matches(QKeySequence::Paste)) {
      // A paste is a typing of its own, read at once.
      const QString texto = QGuiApplication::clipboard()->text().trimmed();
      if (texto.isEmpty()) return true;
      if (!enCurso) Empieza(*caja);
      tecleo_.texto = texto;
      Termina(false);
      return true;
    }
    if (Escribe(k)) {
      if (!enCurso) Empieza(*caja);
      tecleo_.texto += k.text();
      Muestra();
      return true;
    }
    if (!enCurso || SoloModifica(k.key())) return false;
    switch (k.key()) {
      case Qt::Key_Backspace:
        tecleo_.texto.chop(1);
        if (tecleo_.texto.isEmpty())
          Vuelve();
        else
          Muestra();
        return true;
      case Qt::Key_Escape:
        Vuelve();
        return false;
      default:
        // Tab, Enter and the rest end the typing; refused, the key goes nowhere.
        return !Termina(false);
    }
  }

  void Empieza(QDateTimeEdit& caja) { tecleo_ = {&caja, {}, caja.date(), std::max(0, caja.currentSectionIndex())}; }

  LecturaFecha Lee(const Tecleo& t) const {
    LecturaFecha l = LeeFecha(t.texto, *FormaDe(*t.caja), t.desde, t.antes);
    if (l.fecha && (*l.fecha < t.caja->minimumDate() || *l.fecha > t.caja->maximumDate())) {
      const QString formato = t.caja->displayFormat();
      l.motivo = QStringLiteral("la caja admite del %1 al %2")
                     .arg(t.caja->locale().toString(t.caja->minimumDate(), formato),
                          t.caja->locale().toString(t.caja->maximumDate(), formato));
      l.fecha.reset();
    }
    return l;
  }

  // The text typed so far, in the box as typed; the date it reads as, in the box.
  void Muestra() {
    const QPointer<QDateTimeEdit> caja = tecleo_.caja;
    if (const LecturaFecha l = Lee(tecleo_); l.fecha && *l.fecha != caja->date()) caja->setDate(*l.fecha);
    QLineEdit* linea = caja ? LineaDe(*caja) : nullptr;
    if (!linea || tecleo_.caja != caja) return;
    // The box's own check would put back its date, or cut what does not read yet.
    const QSignalBlocker bloqueo(linea);
    const QValidator* revisa = linea->validator();
    linea->setValidator(nullptr);
    linea->setText(tecleo_.texto);
    linea->setValidator(revisa);
  }

  // The typing abandoned: the box shows again the date it held.
  void Vuelve() {
    const Tecleo t = std::exchange(tecleo_, {});
    if (t.caja) t.caja->setDate(t.antes);
  }

  // The typing ended: true when it reads as a date, which the box shows; false
  // when it is refused. `diferido`: the refusal is told once the focus has settled.
  bool Termina(bool diferido) {
    const Tecleo t = std::exchange(tecleo_, {});
    if (!t.caja || t.texto.trimmed().isEmpty()) return true;
    const LecturaFecha l = Lee(t);
    t.caja->setDate(l.fecha.value_or(t.antes));
    if (l.fecha) return true;
    const QString formato = t.caja->displayFormat();
    const QString aviso = QStringLiteral("La fecha \"%1\" no se puede leer: %2. Escríbala como %3; la caja conserva %4.")
                              .arg(t.texto.left(40), l.motivo, t.caja->locale().toString(QDate(2024, 3, 5), formato),
                                   t.caja->locale().toString(t.antes, formato));
    auto avisa = [aviso, caja = t.caja, diferido] {
      EntradasPersona::Avisa(aviso);
      // Told after the person left the box, the box takes the focus back.
      if (diferido && caja && caja->isActiveWindow()) caja->setFocus(Qt::OtherFocusReason);
    };
    if (diferido)
      QTimer::singleShot(0, this, avisa);
    else
      avisa();
    return false;
  }

  std::vector<Registro> oyentes_;
  QPointer<QWidget> ultima_;
  Tecleo tecleo_;
};

Filtro* ElFiltro() {
  static QPointer<Filtro> filtro;
  if (!filtro && qApp) {
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
  }
  return filtro;
}

}  // namespace

namespace EntradasPersona {

void Escucha(QObject& dueno, Oyente oyente) {
  if (Filtro* f = ElFiltro()) f->Agrega(dueno, std::move(oyente));
}

QWidget* UltimaVentana() {
  Filtro* f = ElFiltro();
  return f ? f->Ultima() : nullptr;
}

void RuedaSoloConFoco() {
  if (Filtro* f = ElFiltro()) f->rueda = true;
}

void FechasComoSeTeclean() {
  if (Filtro* f = ElFiltro()) f->fechas = true;
}

void FechasComoSeTeclean(QObject& dueno, Mensajes*& mensajes) {
  FechasComoSeTeclean();
  AvisosEn(dueno, mensajes);
}

void TextoVisibleEnCajas(std::function<QString(const QWidget&)> nombreDeCaja) {
  if (Filtro* f = ElFiltro()) {
    f->visibles = true;
    f->nombreDeCaja = std::move(nombreDeCaja);
  }
}

void AvisosEn(QObject& dueno, Mensajes*& mensajes) {
  if (Filtro* f = ElFiltro()) {
    std::erase_if(f->sumideros, [&](const auto& s) { return !s.first || (s.first == &dueno && s.second == &mensajes); });
    f->sumideros.emplace_back(&dueno, &mensajes);
  }
}

void Avisa(const QString& texto) {
  Mensajes* const* sumidero = nullptr;
  if (Filtro* f = ElFiltro()) {
    std::erase_if(f->sumideros, [](const auto& s) { return !s.first; });
    if (!f->sumideros.empty()) sumidero = f->sumideros.back().second;
  }
  if (sumidero && *sumidero)
    (*sumidero)->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  else
    QApplication::beep();
}

}  // namespace EntradasPersona

bool SoloModifica(int tecla) {
  switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

TextoUnaLinea TextoDeUnaLinea(const QString& texto) {
  TextoUnaLinea r;
  r.texto.reserve(texto.size());
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i);
    char32_t punto = c.unicode();
    qsizetype largo = 1;
    if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
      punto = QChar::surrogateToUcs4(c, texto.at(i + 1));
      largo = 2;
    }
    if (punto == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') ++i;
    if (punto == u'\t' || punto == u'\n' || punto == u'\r' || punto == 0x0B || punto == 0x0C || punto == 0x85 ||
        punto == 0x2028 || punto == 0x2029) {
      r.texto += u' ';
    } else if (QChar::category(punto) == QChar::Other_Format) {
      const QString nombre = QStringLiteral("U+%1").arg(static_cast<uint>(punto), 4, 16, QLatin1Char('0')).toUpper();
      if (!r.quitados.contains(nombre)) r.quitados << nombre;
    } else {
      r.texto += texto.mid(i, largo);
    }
    i += largo - 1;
  }
  return r;
}

QString AvisoCaracteresInvisibles(const QString& campo, const QStringList& quitados) {
  const QString caja = campo.isEmpty() ? QStringLiteral("Del texto escrito") : QStringLiteral("Del texto del campo %1").arg(campo);
  return QStringLiteral("%1 se quitaron caracteres que no se ven (%2): el campo guarda el texto tal como lo muestra.")
      .arg(caja, quitados.join(QStringLiteral(", ")));
}
