#include "RecorridoTab.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "TecladoPrueba.h"
#include "platform/ui/OrdenTabulador.h"

namespace {
QWidget* ControlDe(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return p;
  return w;
}

bool EsCaja(const QWidget& w) {
  if (const auto* l = qobject_cast<const QLineEdit*>(&w)) return ControlDe(const_cast<QLineEdit*>(l)) == l;
  return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
         qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w) ||
         qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w);
}

// In view: shown, enabled, and within the window's area (not a keyboard-only
// control placed outside it).
bool EnVista(const QWidget& w) {
  if (!w.isVisible() || !w.isEnabled() || !((w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus)) return false;
  for (const QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget())
    if (p->parentWidget() && !p->parentWidget()->rect().intersects(p->geometry())) return false;
  return true;
}

// A radio button of a group that holds another one checked is passed by Tab.
bool PasadaPorTab(const QWidget& w) {
  const auto* r = qobject_cast<const QRadioButton*>(&w);
  if (!r || r->isChecked() || !r->autoExclusive()) return false;
  for (const QRadioButton* otro : r->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (otro->isChecked()) return true;
  return false;
}
}  // namespace

std::vector<QWidget*> RecorridoTab(QWidget& forma, QWidget* desde, bool atras) {
  std::vector<QWidget*> recorrido;
  // The window in front as a person sees it: under a window manager a while after it shows.
  ActivaVentana(forma);
  if (QApplication::activeWindow() != &forma) return recorrido;
  desde->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  for (int i = 0; i < 500; ++i) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !forma.isAncestorOf(foco)) break;
    QWidget* control = ControlDe(foco);
    if (!recorrido.empty() && control == recorrido.front()) break;
    if (!recorrido.empty() && control == recorrido.back()) {
      ADD_FAILURE() << "Tab no sale de " << control->objectName().toStdString();
      break;
    }
    recorrido.push_back(control);
    QTest::keyClick(foco, atras ? Qt::Key_Backtab : Qt::Key_Tab, atras ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
  }
  return recorrido;
}

std::vector<QWidget*> RecorridoTab(QWidget& forma) {
  for (QWidget* w : OrdenTabulador::Orden(forma))
    if (EnVista(*w)) return RecorridoTab(forma, w);
  ADD_FAILURE() << "ningún control en vista";
  return {};
}

QStringList NombresDe(const std::vector<QWidget*>& controles) {
  QStringList nombres;
  for (const QWidget* w : controles) nombres << w->objectName();
  return nombres;
}

void RevisaQueSigueLaPantalla(QWidget& forma, const std::vector<QWidget*>& recorrido, const QStringList& esperados,
                              const QStringList& finales) {
  const QStringList nombres = NombresDe(recorrido);
  const std::string camino = nombres.join(QStringLiteral(" > ")).toStdString();
  int desde = 0;
  for (const QString& e : esperados) {
    const int i = nombres.indexOf(e, desde);
    EXPECT_GE(i, desde) << e.toStdString() << " falta o llega antes de lo que le precede: " << camino;
    if (i >= desde) desde = i + 1;
  }
  int primerFinal = static_cast<int>(recorrido.size());
  for (const QString& f : finales) {
    const int i = nombres.indexOf(f);
    EXPECT_GE(i, 0) << f.toStdString() << " no se alcanza: " << camino;
    if (i >= 0) primerFinal = std::min(primerFinal, i);
  }
  for (QWidget* w : forma.findChildren<QWidget*>()) {
    if (w->window() != forma.window() || !EsCaja(*w) || !EnVista(*w) || PasadaPorTab(*w)) continue;
    const auto it = std::find(recorrido.begin(), recorrido.end(), w);
    EXPECT_TRUE(it != recorrido.end()) << w->objectName().toStdString() << " no se alcanza con Tab: " << camino;
    if (it != recorrido.end())
      EXPECT_LT(it - recorrido.begin(), primerFinal) << w->objectName().toStdString() << " llega tras los botones: " << camino;
  }
  for (size_t i = 1; i < recorrido.size(); ++i) {
    const QWidget* a = recorrido[i - 1];
    const QWidget* b = recorrido[i];
    if (a->parentWidget() != b->parentWidget() || finales.contains(b->objectName()) || !EnVista(*a) || !EnVista(*b))
      continue;
    const QRect ra = a->geometry(), rb = b->geometry();
    const int medio = std::min(ra.height(), rb.height()) / 2;
    const bool mismaFila = std::abs(ra.top() - rb.top()) <= medio || std::abs(ra.center().y() - rb.center().y()) <= medio;
    const bool sigue = mismaFila ? rb.left() > ra.left() : rb.top() > ra.top();
    EXPECT_TRUE(sigue) << "de " << a->objectName().toStdString() << " a " << b->objectName().toStdString()
                       << " Tab no sigue la pantalla: " << camino;
  }
}
