#include "TecladoPrueba.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

void SeleccionaTodo(QWidget* caja) {
  QKeyEvent presiona(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(caja, &presiona);
  QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
  QApplication::sendEvent(caja, &suelta);
}

bool ConManejadorDeVentanas() { return QGuiApplication::platformName() != QLatin1String("offscreen"); }

void EsperaManejador(QWidget& ventana) {
  const QPointer<QWidget> w = &ventana;
  QApplication::processEvents();
  if (!w || !w->isWindow() || !ConManejadorDeVentanas()) return;
  if (w) (void)QTest::qWaitForWindowExposed(w, 3000);
  if (w) (void)QTest::qWaitForWindowActive(w, 3000);
  (void)QTest::qWaitFor([&] { return !w || !w->property("esperaMarco").toBool(); }, 6000);
}

void Redimensiona(QWidget& ventana, QSize tamano) {
  // Asked before the window manager has shown the window, a new size would be
  // lost to the one the window was shown with.
  if (ventana.isVisible()) (void)QTest::qWaitForWindowExposed(&ventana);
  ventana.resize(tamano);
  (void)QTest::qWaitFor([&] { return ventana.size() == tamano; }, 3000);
  QApplication::processEvents();
}

void ActivaVentana(QWidget& ventana) {
  if (!ventana.isVisible()) ventana.show();
  // The window the program counts as active: under a window manager the
  // activation arrives a while after it is asked for, and a click before it gives
  // the focus to no box. (QTest's wait would not do: a dialog counts there as
  // active while the window it belongs to is.)
  if (QApplication::activeWindow() == &ventana) return;
  ventana.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &ventana; }))
      << ventana.objectName().toStdString() << " did not become the active window";
}

void ClicComoPersona(QWidget* destino, QPoint donde) {
  if (donde.isNull()) donde = destino->rect().center();
  QWidget* ventana = destino->window();
  if (!ConManejadorDeVentanas()) {
    ventana->activateWindow();
    QTest::mouseClick(destino, Qt::LeftButton, Qt::NoModifier, donde);
  } else {
    // The click of the pointer itself, which the window manager sees and answers
    // by making the window clicked the active one (an activation asked by the
    // program may come later than the window manager's own choice, and lose).
    const QPoint punto = destino->mapToGlobal(donde);
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(punto.x()),
                                                           QString::number(punto.y()), QStringLiteral("click"),
                                                           QStringLiteral("1")}),
              0)
        << "xdotool";
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == ventana; }))
      << ventana->objectName().toStdString() << " did not become the active window";
  QApplication::processEvents();
}

void ClicYEscribe(QWidget* caja, const QString& texto, QPoint donde) {
  ActivaVentana(*caja->window());
  if (::testing::Test::HasFatalFailure()) return;
  if (donde.isNull()) donde = caja->rect().center();
  QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, donde);
  QWidget* foco = QApplication::focusWidget();
  ASSERT_TRUE(foco == caja || caja->isAncestorOf(foco) || (foco && foco->isAncestorOf(caja)))
      << caja->objectName().toStdString() << " did not take the focus";
  QTest::keyClicks(foco, texto);
}

void ClicTemblorosoYEscribe(QWidget* caja, const QString& texto) {
  ActivaVentana(*caja->window());
  if (::testing::Test::HasFatalFailure()) return;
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
      << caja->objectName().toStdString() << " did not take the focus; it is in "
      << (foco ? foco->objectName().toStdString() + " of " + foco->window()->objectName().toStdString() : std::string("none"))
      << ", active " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : std::string("none"));
  QTest::keyClicks(foco, texto);
}

void ClicEnFecha(QDateTimeEdit& fecha, const char* antes) {
  QLineEdit* texto = fecha.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(texto, nullptr);
  const int x = antes ? texto->fontMetrics().horizontalAdvance(QString::fromLatin1(antes)) + 3 : texto->width() - 4;
  QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
  QApplication::processEvents();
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
