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

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (!objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    if (EsEntrada(evento->type())) Reparte(evento->type(), *w);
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

}  // namespace EntradasPersona
