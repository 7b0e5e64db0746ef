#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

#include "shell/forms/ColocaVentanas.h"

// A window placed over the main window stays whole on the screen: below the
// toolbar when it fits there, made shorter when its layout allows, and over as
// little of the toolbar as it must when even its least height does not fit.
TEST(ColocaVentanas, VentanaAltaQuedaEnteraEnPantalla) {
  QMainWindow principal;
  auto* barra = principal.addToolBar(QStringLiteral("Barra"));
  barra->addAction(QStringLiteral("Contribuyente"));
  const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
  principal.setGeometry(disponible);
  principal.show();
  QApplication::processEvents();
  const QRect espacio = ColocaVentanas::Espacio(principal);
  ASSERT_GT(espacio.top(), disponible.top());

  struct Caso {
    const char* nombre;
    int alto, minimo;
    bool bajoLaBarra;
  };
  // A window not yet shown counts a title bar of 30 pixels and borders of 4.
  const int bajoBarra = espacio.height() - 34, enPantalla = disponible.height() - 34;
  const int alto = (bajoBarra + enPantalla) / 2 + 1;
  ASSERT_GT(alto, bajoBarra);
  const Caso casos[] = {
      {"cabe", bajoBarra / 2, 0, true},
      {"se acorta", bajoBarra + 100, 50, true},
      {"no se acorta", alto, alto, false},
  };
  for (const Caso& c : casos) {
    QWidget ventana(&principal, Qt::Window);
    ventana.setMinimumHeight(c.minimo);
    ventana.setGeometry(disponible.left() + 10, disponible.bottom() - 20, 300, c.alto);
    ColocaVentanas::Coloca(ventana, principal);
    const QRect g = ventana.geometry();
    EXPECT_TRUE(disponible.contains(g)) << c.nombre;
    EXPECT_GE(g.height(), c.minimo) << c.nombre;
    EXPECT_EQ(g.top() - 30 >= espacio.top(), c.bajoLaBarra) << c.nombre;
  }
}
