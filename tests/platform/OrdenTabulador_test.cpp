// Tab follows the screen on forms built here for the purpose: boxes in a grid
// of two columns created in another order, a section beside boxes, tab pages,
// a panel shown later, a keyboard-only button outside the window, ending
// buttons at the side, a date box, which Tab leaves as it does elsewhere, and
// a section that keeps the order its form gave it.
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "platform/ui/OrdenTabulador.h"

namespace {

template <typename T>
T* Nombrado(QWidget* padre, const char* nombre) {
  auto* w = new T(padre);
  w->setObjectName(QString::fromLatin1(nombre));
  return w;
}

// Two columns of boxes made column by column (as the forms build their own
// boxes before placing them), a group box beside the last row, and a box made
// last that stands first, pushing the first one made to the row's end.
void GrillaDosColumnas(QWidget& f) {
  auto* g = new QGridLayout(&f);
  const char* izquierda[] = {"a1", "a2", "a3"};
  const char* derecha[] = {"b1", "b2"};
  for (int i = 0; i < 3; ++i) g->addWidget(Nombrado<QLineEdit>(&f, izquierda[i]), i, 0);
  for (int i = 0; i < 2; ++i) g->addWidget(Nombrado<QComboBox>(&f, derecha[i]), i, 1);
  auto* grupo = Nombrado<QGroupBox>(&f, "grupo");
  auto* h = new QVBoxLayout(grupo);
  h->addWidget(Nombrado<QCheckBox>(grupo, "g2"));
  h->addWidget(Nombrado<QLineEdit>(grupo, "g3"));
  g->addWidget(grupo, 2, 1);
  // Made last, shown first.
  auto* primero = Nombrado<QLineEdit>(&f, "inicio");
  g->addWidget(primero, 0, 0);
  g->addWidget(f.findChild<QLineEdit*>("a1"), 0, 2);
}

// Tab pages: the second page's boxes come after the tab bar and the first's.
void Pestanas(QWidget& f) {
  auto* v = new QVBoxLayout(&f);
  auto* salir = Nombrado<QPushButton>(&f, "salir");
  auto* tabs = Nombrado<QTabWidget>(&f, "tabs");
  auto* p2 = new QWidget;
  auto* p1 = new QWidget;
  (new QVBoxLayout(p2))->addWidget(Nombrado<QLineEdit>(p2, "p2a"));
  auto* l1 = new QVBoxLayout(p1);
  l1->addWidget(Nombrado<QLineEdit>(p1, "p1a"));
  l1->addWidget(Nombrado<QDateEdit>(p1, "p1fecha"));
  l1->addWidget(Nombrado<QLineEdit>(p1, "p1b"));
  tabs->addTab(p1, QStringLiteral("uno"));
  tabs->addTab(p2, QStringLiteral("dos"));
  v->addWidget(tabs);
  v->addWidget(salir);
}

// Buttons at the right of the boxes, given as the ending ones; a keyboard-only
// button placed outside the window.
void BotonesAlLado(QWidget& f) {
  auto* g = new QGridLayout(&f);
  g->addWidget(Nombrado<QPushButton>(&f, "aceptar"), 0, 1);
  g->addWidget(Nombrado<QPushButton>(&f, "cancelar"), 1, 1);
  g->addWidget(Nombrado<QLineEdit>(&f, "c1"), 0, 0);
  g->addWidget(Nombrado<QLineEdit>(&f, "c2"), 1, 0);
  g->addWidget(Nombrado<QLineEdit>(&f, "c3"), 2, 0);
  auto* oculto = Nombrado<QPushButton>(&f, "teclado");
  oculto->setGeometry(-200, -200, 10, 10);
}

// A section of two columns that keeps the order its form gave it: down the
// left column, down the right one, then the search buttons beside the boxes.
void SeccionEnSuOrden(QWidget& f) {
  auto* v = new QVBoxLayout(&f);
  v->addWidget(Nombrado<QLineEdit>(&f, "arriba"));
  auto* grupo = Nombrado<QGroupBox>(&f, "grupo");
  auto* g = new QGridLayout(grupo);
  const char* cajas[] = {"i1", "i2", "d1", "d2"};
  std::vector<QWidget*> orden;
  for (int i = 0; i < 4; ++i) {
    auto* caja = Nombrado<QLineEdit>(grupo, cajas[i]);
    g->addWidget(caja, i % 2, i < 2 ? 0 : 2);
    orden.push_back(caja);
  }
  auto* b1 = Nombrado<QPushButton>(grupo, "b1");
  auto* b2 = Nombrado<QPushButton>(grupo, "b2");
  g->addWidget(b1, 0, 1);
  g->addWidget(b2, 0, 3);
  orden.push_back(b1);
  orden.push_back(b2);
  for (size_t i = 1; i < orden.size(); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
  OrdenTabulador::ConservaSuOrden(*grupo);
  v->addWidget(grupo);
  v->addWidget(Nombrado<QPushButton>(&f, "fin"));
}

struct Caso {
  const char* nombre;
  std::function<void(QWidget&)> construye;
  QStringList finales;
  const char* desde;
  QStringList esperado;
};

}  // namespace

TEST(OrdenTabulador, SigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();
  const Caso casos[] = {
      {"grilla y grupo", GrillaDosColumnas, {}, "inicio", {"inicio", "b1", "a1", "a2", "b2", "a3", "g2", "g3"}},
      {"pestañas, fecha y botón al pie", Pestanas, {}, "p1a", {"p1a", "p1fecha", "p1b", "salir", "qt_tabwidget_tabbar"}},
      {"botones al lado, al final", BotonesAlLado, {"aceptar", "cancelar"}, "c1",
       {"c1", "c2", "c3", "aceptar", "cancelar", "teclado"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QWidget forma;
    c.construye(forma);
    std::vector<QWidget*> finales;
    for (const QString& n : c.finales) finales.push_back(forma.findChild<QWidget*>(n));
    OrdenTabulador::SigueLaPantalla(forma, finales);
    forma.show();
    auto* desde = forma.findChild<QWidget*>(QString::fromLatin1(c.desde));
    ASSERT_NE(desde, nullptr);
    const std::vector<QWidget*> ida = RecorridoTab(forma, desde);
    EXPECT_EQ(NombresDe(ida).mid(0, c.esperado.size()), c.esperado);
    RevisaQueSigueLaPantalla(forma, ida, c.esperado, c.finales);
    // Shift+Tab walks the same road backwards.
    std::vector<QWidget*> vuelta = RecorridoTab(forma, desde, true);
    std::reverse(vuelta.begin() + 1, vuelta.end());
    EXPECT_EQ(NombresDe(vuelta), NombresDe(ida));
  }
}

// A section that keeps its own order is read as its form ordered it, in its
// place among the others; Shift+Tab walks it backwards.
TEST(OrdenTabulador, SeccionEnSuOrden) {
  QWidget forma;
  SeccionEnSuOrden(forma);
  OrdenTabulador::SigueLaPantalla(forma);
  forma.show();
  auto* arriba = forma.findChild<QWidget*>("arriba");
  const QStringList esperado = {"arriba", "i1", "i2", "d1", "d2", "b1", "b2", "fin"};
  EXPECT_EQ(NombresDe(RecorridoTab(forma, arriba)), esperado);
  std::vector<QWidget*> vuelta = RecorridoTab(forma, arriba, true);
  std::reverse(vuelta.begin() + 1, vuelta.end());
  EXPECT_EQ(NombresDe(vuelta), esperado);
}

// A section shown after the form (a panel unfolded) takes its place on screen
// at the next Tab, not the end of the chain where it was made.
TEST(OrdenTabulador, SeccionMostradaDespues) {
  QWidget forma;
  auto* v = new QVBoxLayout(&forma);
  auto* arriba = Nombrado<QLineEdit>(&forma, "arriba");
  auto* panel = Nombrado<QWidget>(&forma, "panel");
  auto* abajo = Nombrado<QLineEdit>(&forma, "abajo");
  v->addWidget(arriba);
  v->addWidget(panel);
  v->addWidget(abajo);
  auto* dentro = Nombrado<QLineEdit>(panel, "dentro");
  (new QVBoxLayout(panel))->addWidget(dentro);
  panel->hide();
  OrdenTabulador::SigueLaPantalla(forma);
  forma.show();
  EXPECT_EQ(NombresDe(RecorridoTab(forma, arriba)), QStringList({"arriba", "abajo"}));
  panel->show();
  QApplication::processEvents();
  EXPECT_EQ(NombresDe(RecorridoTab(forma, arriba)), QStringList({"arriba", "dentro", "abajo"}));
}
