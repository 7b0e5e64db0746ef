#include "TecladoPrueba.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

void SeleccionaTodo(QWidget* caja) {
  QKeyEvent presiona(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(caja, &presiona);
  QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(caja, &suelta);
}

void ClicYEscribe(QWidget* caja, const QString& texto, QPoint donde) {
  QWidget* ventana = caja->window();
  if (!ventana->isVisible()) ventana->show();
  if (!ventana->isActiveWindow()) {
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana)) << ventana->objectName().toStdString();
  }
  if (donde.isNull()) donde = caja->rect().center();
  QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, donde);
  QWidget* foco = QApplication::focusWidget();
  ASSERT_TRUE(foco == caja || caja->isAncestorOf(foco) || (foco && foco->isAncestorOf(caja)))
      << caja->objectName().toStdString() << " did not take the focus";
  QTest::keyClicks(foco, texto);
}

void ClicTemblorosoYEscribe(QWidget* caja, const QString& texto) {
  QWidget* ventana = caja->window();
  if (!ventana->isVisible()) ventana->show();
  if (!ventana->isActiveWindow()) {
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana)) << ventana->objectName().toStdString();
  }
  // The point a person aims at: the middle of the box (of its inner line box
  // for a spin box), to the left of a short right-aligned value.
  QWidget* destino = caja;
  if (auto* interna = caja->findChild<QLineEdit*>(); interna && !qobject_cast<QLineEdit*>(caja)) destino = interna;
  const QPoint punto = destino->rect().center();
  QTest::mousePress(destino, Qt::LeftButton, Qt::NoModifier, punto);
  QApplication::processEvents();
  const QPoint movido = punto + QPoint(1, 0);
  QMouseEvent mueve(QEvent::MouseMove, QPointF(movido), destino->mapToGlobal(QPointF(movido)), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(destino, &mueve);
  QApplication::processEvents();
  QTest::mouseRelease(destino, Qt::LeftButton, Qt::NoModifier, movido);
  QApplication::processEvents();
  QWidget* foco = QApplication::focusWidget();
  ASSERT_TRUE(foco == caja || caja->isAncestorOf(foco) || (foco && foco->isAncestorOf(caja)))
      << caja->objectName().toStdString() << " did not take the focus";
  QTest::keyClicks(foco, texto);
}

void RevisaCtrlA(QWidget& forma, const std::function<bool(const QLineEdit&)>& revisar) {
  int revisadas = 0;
  for (QLineEdit* l : forma.findChildren<QLineEdit*>()) {
    if (!revisar(*l)) continue;
    SCOPED_TRACE(l->objectName().isEmpty() ? l->parentWidget()->objectName().toStdString() : l->objectName().toStdString());
    if (l->text().isEmpty()) l->setText(QStringLiteral("123"));
    l->deselect();
    SeleccionaTodo(l);
    EXPECT_EQ(l->selectedText(), l->text());
    ++revisadas;
  }
  for (QPlainTextEdit* t : forma.findChildren<QPlainTextEdit*>()) {
    if (!t->isEnabled()) continue;
    SCOPED_TRACE(t->objectName().toStdString());
    t->setPlainText(QStringLiteral("LINEA UNO\nLINEA DOS"));
    SeleccionaTodo(t);
    EXPECT_EQ(t->textCursor().selectedText().size(), t->toPlainText().size());
  }
  EXPECT_GT(revisadas, 0);
}

const std::vector<CaracterNoGuardable>& CaracteresNoGuardables() {
  static const std::vector<CaracterNoGuardable> c = {
      {"NUL", 0x0000, "de control"},           {"U+0001", 0x0001, "de control"},
      {"ESC", 0x001B, "de control"},           {"U+FFFE", 0xFFFE, "no válido"},
      {"U+FFFF", 0xFFFF, "no válido"},         {"sustituto alto solo", 0xD800, "incompleto"},
      {"sustituto bajo solo", 0xDC00, "incompleto"},
  };
  return c;
}

QString TextoConCaracter(const CaracterNoGuardable& c) {
  return QStringLiteral("ANTES") + QChar(c.codigo) + QStringLiteral("DESPUES");
}

QString AvisoDeCaracter(const QString& campo, const CaracterNoGuardable& c) {
  return QStringLiteral("El campo %1 contiene un carácter %2 (código %3) que no se puede guardar. Bórrelo y escriba el "
                        "texto de nuevo.")
      .arg(campo, QString::fromUtf8(c.clase))
      .arg(int(c.codigo));
}

void Pega(QWidget* caja, const QString& texto) {
  ClicYEscribe(caja, QString());
  QWidget* foco = QApplication::focusWidget();
  ASSERT_NE(foco, nullptr);
  QApplication::clipboard()->setText(texto);
  ASSERT_EQ(QApplication::clipboard()->text(), texto);
  SeleccionaTodo(foco);
  // Ctrl+V as the keyboard sends it (text "\x16").
  QKeyEvent presiona(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QApplication::sendEvent(foco, &presiona);
  QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  QApplication::sendEvent(foco, &suelta);
}
