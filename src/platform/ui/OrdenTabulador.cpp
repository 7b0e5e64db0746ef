#include "platform/ui/OrdenTabulador.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>

#include "platform/ui/EntradasPersona.h"

namespace {

constexpr char kOrdenPropio[] = "tramelox_ordenTabPropio";

bool TomaTab(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }

// A control whose inner widgets are its own business: Tab takes it whole.
bool EsControlCompuesto(const QWidget& w) {
  if (qobject_cast<const QScrollArea*>(&w)) return false;
  return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
         qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QAbstractScrollArea*>(&w) ||
         qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QAbstractSlider*>(&w) ||
         qobject_cast<const QTabBar*>(&w);
}

// Two places on one row: their tops, or their middles, lie within half the
// height of the lower of the two (a check box beside a box, a section beside
// the first box of its row).
bool MismaFila(const QRect& a, const QRect& b) {
  const int tolerancia = std::min(a.height(), b.height()) / 2;
  return std::abs(a.top() - b.top()) <= tolerancia || std::abs(a.center().y() - b.center().y()) <= tolerancia;
}

// The widgets in reading order: rows from the top, each row from the left.
void OrdenaComoSeLee(std::vector<QWidget*>& widgets) {
  std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) {
    return a->geometry().top() < b->geometry().top();
  });
  for (size_t inicio = 0; inicio < widgets.size();) {
    const QRect primero = widgets[inicio]->geometry();
    size_t fin = inicio + 1;
    while (fin < widgets.size() && MismaFila(primero, widgets[fin]->geometry())) ++fin;
    std::stable_sort(widgets.begin() + inicio, widgets.begin() + fin, [](const QWidget* a, const QWidget* b) {
      return a->geometry().left() < b->geometry().left();
    });
    inicio = fin;
  }
}

struct Recorrido {
  const std::vector<QWidget*>& finales;
  std::vector<QWidget*> orden;
  std::vector<QWidget*> fuera;  // controls placed outside what holds them

  void Agrega(QWidget& w, bool fueraDeVista) {
    if (std::find(finales.begin(), finales.end(), &w) != finales.end()) return;
    // A tab control gives the focus to its tab bar, a stop of its own: ordering
    // both would split the focus chain (Qt moves a control and what it holds as
    // one block).
    const bool cedeFoco = w.focusProxy() && w.isAncestorOf(w.focusProxy()) && !EsControlCompuesto(w);
    if (TomaTab(w) && !cedeFoco) (fueraDeVista ? fuera : orden).push_back(&w);
    if (!EsControlCompuesto(w)) Seccion(w, fueraDeVista);
  }

  void Seccion(QWidget& contenedor, bool fueraDeVista) {
    if (contenedor.property(kOrdenPropio).toBool()) return SeccionEnSuOrden(contenedor, fueraDeVista);
    std::vector<QWidget*> hijos;
    for (QObject* o : contenedor.children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // A window opened over the form keeps its own order.
      if (w && !w->isWindow()) hijos.push_back(w);
    }
    if (auto* pila = qobject_cast<QStackedWidget*>(&contenedor)) {
      // The pages of a tab control, in their tabs' order.
      std::stable_sort(hijos.begin(), hijos.end(),
                       [pila](QWidget* a, QWidget* b) { return pila->indexOf(a) < pila->indexOf(b); });
    } else {
      OrdenaComoSeLee(hijos);
    }
    const QRect area = contenedor.rect();
    // A moving frame of a scroll column lies partly outside its viewport, not wholly.
    for (QWidget* w : hijos) Agrega(*w, fueraDeVista || (!area.isEmpty() && !area.intersects(w->geometry())));
  }

  // The controls of a section that keeps its own order, as its focus chain
  // holds them (the chain is circular over the window: from the section on,
  // each widget is met once).
  void SeccionEnSuOrden(QWidget& contenedor, bool fueraDeVista) {
    for (QWidget* w = contenedor.nextInFocusChain(); w && w != &contenedor; w = w->nextInFocusChain()) {
      if (!contenedor.isAncestorOf(w) || !TomaTab(*w) || DentroDeUnControl(*w, contenedor)) continue;
      if (std::find(finales.begin(), finales.end(), w) != finales.end()) continue;
      (fueraDeVista ? fuera : orden).push_back(w);
    }
  }

  // The inner box of a list or number box, or a widget of an opened window.
  static bool DentroDeUnControl(const QWidget& w, const QWidget& contenedor) {
    for (const QWidget* p = w.parentWidget(); p && p != &contenedor; p = p->parentWidget())
      if (p->isWindow() || EsControlCompuesto(*p)) return true;
    return w.isWindow();
  }
};

}  // namespace

namespace OrdenTabulador {

std::vector<QWidget*> Orden(QWidget& forma, const std::vector<QWidget*>& finales) {
  Recorrido r{finales, {}, {}};
  r.Seccion(forma, false);
  for (QWidget* w : finales)
    if (w && TomaTab(*w)) r.orden.push_back(w);
  r.orden.insert(r.orden.end(), r.fuera.begin(), r.fuera.end());
  return r.orden;
}

void Aplica(QWidget& forma, const std::vector<QWidget*>& finales) {
  // A scroll column that holds the form's boxes is no stop of its own: Tab goes
  // to its boxes, and the column scrolls to the one that takes the focus.
  for (QScrollArea* columna : forma.findChildren<QScrollArea*>())
    if (columna->widget() && TomaTab(*columna)) columna->setFocusPolicy(Qt::ClickFocus);
  const std::vector<QWidget*> orden = Orden(forma, finales);
  // A grid that is only read (a list of rows) is left by Tab like any other
  // control; one whose cells are typed into keeps Tab for its cells. A box of
  // several lines is left by Tab too: no value here takes a tab character.
  for (QWidget* w : orden) {
    if (auto* vista = qobject_cast<QAbstractItemView*>(w); vista && vista->editTriggers() == QAbstractItemView::NoEditTriggers)
      vista->setTabKeyNavigation(false);
    if (auto* texto = qobject_cast<QPlainTextEdit*>(w)) texto->setTabChangesFocus(true);
    if (auto* texto = qobject_cast<QTextEdit*>(w)) texto->setTabChangesFocus(true);
  }
  for (size_t i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
}

namespace {
class Seguidor : public QObject {
public:
  Seguidor(QWidget& forma, std::vector<QWidget*> finales) : QObject(&forma), forma_(forma) {
    for (QWidget* w : finales) finales_.emplace_back(w);
    forma.installEventFilter(this);
    // Only Tab and Shift+Tab walk the focus chain: the order is put in place
    // before them, not at every key typed.
    EntradasPersona::Escucha(*this, [this](const EntradaPersona& e) {
      if (e.tipo == QEvent::KeyPress && (e.tecla == Qt::Key_Tab || e.tecla == Qt::Key_Backtab) && EsDeLaForma(e.cadena))
        Aplica(forma_, Finales());
    });
  }

  // A key typed in the form itself, not in a window it opened.
  bool EsDeLaForma(const std::vector<QWidget*>& cadena) const {
    for (QWidget* w : cadena) {
      if (w == &forma_) return true;
      if (w->isWindow() && w->windowType() != Qt::Popup) return false;
    }
    return false;
  }

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == &forma_ && evento->type() == QEvent::Show) Aplica(forma_, Finales());
    return false;
  }

private:
  std::vector<QWidget*> Finales() const {
    std::vector<QWidget*> v;
    for (const QPointer<QWidget>& w : finales_)
      if (w) v.push_back(w);
    return v;
  }
  QWidget& forma_;
  std::vector<QPointer<QWidget>> finales_;
};
}  // namespace

void ConservaSuOrden(QWidget& seccion) { seccion.setProperty(kOrdenPropio, true); }

void SigueLaPantalla(QWidget& forma, std::vector<QWidget*> finales) {
  new Seguidor(forma, std::move(finales));
}

}  // namespace OrdenTabulador
