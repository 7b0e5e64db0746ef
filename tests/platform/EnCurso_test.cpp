#include <QApplication>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/EnCurso.h"

// However a handler ends (here, by an exception), its run puts back what it
// changed: the flag as it was, each control enabled as it was before (one the
// form had disabled stays disabled, one inside a disabled panel gets its own
// state back), the wait cursor gone, and the extra steps undone in reverse order.
TEST(EnCurso, TodoVuelveComoEstabaAunqueElManejadorFalle) {
  QWidget panel;
  QPushButton activo(&panel), apagado(&panel);
  apagado.setEnabled(false);
  bool bandera = false;
  QStringList deshechos;
  const int cursores = QApplication::overrideCursor() ? 1 : 0;
  try {
    EnCurso curso(&bandera, {&activo, &apagado}, true);
    curso.AlTerminar([&] { deshechos << "primero"; });
    curso.AlTerminar([&] { deshechos << "segundo"; });
    EXPECT_TRUE(bandera);
    EXPECT_FALSE(activo.isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The panel is disabled meanwhile: the button's own state is what comes back.
    panel.setEnabled(false);
    throw std::runtime_error("falla");
  } catch (const std::runtime_error&) {
  }
  panel.setEnabled(true);
  EXPECT_FALSE(bandera);
  EXPECT_TRUE(activo.isEnabled());
  EXPECT_FALSE(apagado.isEnabled());
  EXPECT_EQ(QApplication::overrideCursor() ? 1 : 0, cursores);
  EXPECT_EQ(deshechos, (QStringList{"segundo", "primero"}));

  // Nested runs of one flag: the inner end leaves it set for the outer one.
  {
    EnCurso fuera(&bandera);
    { EnCurso dentro(&bandera); }
    EXPECT_TRUE(bandera);
  }
  EXPECT_FALSE(bandera);
}
