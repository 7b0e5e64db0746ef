// The start's slow work runs after its window has painted, once; input that
// comes before then finds it done; a window that never paints gets it anyway.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "shell/forms/TrasPrimerPintado.h"

namespace {

// A window that notes, in order, its own paints and the keys its box gets.
class VentanaAnotada : public QWidget {
public:
  explicit VentanaAnotada(QStringList& bitacora) : bitacora_(bitacora) {
    resize(200, 80);
    caja = new QLineEdit(this);
    caja->setGeometry(10, 10, 150, 24);
    caja->installEventFilter(this);
  }
  QLineEdit* caja;

protected:
  void paintEvent(QPaintEvent*) override {
    bitacora_ << QStringLiteral("pintada");
    QPainter(this).fillRect(rect(), Qt::white);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == caja && e->type() == QEvent::KeyPress) bitacora_ << QStringLiteral("tecla");
    return false;
  }

private:
  QStringList& bitacora_;
};

void Espera(const std::function<bool()>& listo, int ms) {
  QElapsedTimer t;
  t.start();
  while (!listo() && t.elapsed() < ms) QTest::qWait(10);
}

TEST(TrasPrimerPintado, ElTrabajoCorreUnaVezTrasElPintadoOAntesDeLaPrimeraTecla) {
  enum class Paso { Muestra, TeclaAntesDePintar, NuncaSeMuestra };
  const struct {
    const char* nombre;
    Paso paso;
    const char *antes, *despues;  // what the log holds first of the two
  } casos[] = {
      {"mostrada", Paso::Muestra, "pintada", "trabajo"},
      {"tecla antes del trabajo", Paso::TeclaAntesDePintar, "trabajo", "tecla"},
      {"nunca mostrada", Paso::NuncaSeMuestra, "trabajo", "pintada"},
  };
  for (const auto& c : casos) {
    QStringList bitacora;
    VentanaAnotada ventana(bitacora);
    int veces = 0;
    if (c.paso != Paso::NuncaSeMuestra) ventana.show();
    TrasPrimerPintado(&ventana, [&] { ++veces, bitacora << QStringLiteral("trabajo"); }, 300);
    // Nothing runs at the call itself: the window comes first.
    EXPECT_EQ(veces, 0) << c.nombre;
    if (c.paso == Paso::TeclaAntesDePintar) QTest::keyClick(ventana.caja, Qt::Key_A);
    Espera([&] { return veces > 0; }, 2000);
    // Later paints and keys do not run it again.
    ventana.show();
    ventana.update();
    QTest::keyClick(ventana.caja, Qt::Key_B);
    QTest::qWait(400);
    EXPECT_EQ(veces, 1) << c.nombre;
    const qsizetype antes = bitacora.indexOf(QLatin1String(c.antes)), despues = bitacora.indexOf(QLatin1String(c.despues));
    EXPECT_GE(antes, 0) << c.nombre << ": " << bitacora.join(' ').toStdString();
    EXPECT_LT(antes, despues) << c.nombre << ": " << bitacora.join(' ').toStdString();
  }
}

}  // namespace
