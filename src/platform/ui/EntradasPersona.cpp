#include "platform/ui/EntradasPersona.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>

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
  QPointer<QObject> duenoAvisos;
  Mensajes** avisos = nullptr;

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (!objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    if (EsEntrada(evento->type())) Reparte(evento->type(), *w);
    if (visibles) VigilaCaja(*w, evento->type(), nombreDeCaja);
    if (fechas) {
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

  void Reparte(QEvent::Type tipo, QWidget& receptor) {
    EntradaPersona e{tipo, &receptor, {}, nullptr};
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
    if (evento.type() != QEvent::KeyPress || !qobject_cast<QDateEdit*>(&w) || !w.parentWidget()) return false;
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
    QDateEdit* fecha = qobject_cast<QDateEdit*>(&w);
    if (!fecha && qobject_cast<QLineEdit*>(&w)) fecha = qobject_cast<QDateEdit*>(w.parentWidget());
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
  std::vector<Registro> oyentes_;
  QPointer<QWidget> ultima_;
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

void TextoVisibleEnCajas(std::function<QString(const QWidget&)> nombreDeCaja) {
  if (Filtro* f = ElFiltro()) {
    f->visibles = true;
    f->nombreDeCaja = std::move(nombreDeCaja);
  }
}

void AvisosEn(QObject& dueno, Mensajes*& mensajes) {
  if (Filtro* f = ElFiltro()) {
    f->duenoAvisos = &dueno;
    f->avisos = &mensajes;
  }
}

void Avisa(const QString& texto) {
  Filtro* f = ElFiltro();
  if (f && f->duenoAvisos && f->avisos && *f->avisos)
    (*f->avisos)->Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  else
    QApplication::beep();
}

}  // namespace EntradasPersona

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
