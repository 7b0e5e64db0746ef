// Enter presses a window's default button as a Qt dialog does, in a dialog and
// in a window of another kind alike: from a box of one line, a list or a
// number box; a push button holding the focus takes Enter itself; a box of
// several lines keeps Enter for its text; a disabled default is not pressed.
#include <QDialog>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/ui/BotonPredeterminado.h"

namespace {

struct Ventana {
  explicit Ventana(bool dialogo) : w(dialogo ? new QDialog : new QWidget) {
    auto* v = new QVBoxLayout(w.get());
    for (QWidget* c : std::initializer_list<QWidget*>{new QLineEdit, new QComboBox, new QSpinBox, new QPlainTextEdit,
                                                      new QPushButton(QStringLiteral("Buscar")),
                                                      new QPushButton(QStringLiteral("Aceptar"))})
      v->addWidget(c);
    const char* nombres[] = {"caja", "lista", "numero", "texto", "buscar", "aceptar"};
    for (int i = 0; i < v->count(); ++i) v->itemAt(i)->widget()->setObjectName(QString::fromLatin1(nombres[i]));
    w->findChild<QComboBox*>()->setEditable(true);
    for (QPushButton* b : w->findChildren<QPushButton*>())
      QObject::connect(b, &QPushButton::clicked, [this, b] { ++pulsados[b->objectName()]; });
    BotonPredeterminado(*w, *w->findChild<QPushButton*>(QStringLiteral("aceptar")));
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  std::unique_ptr<QWidget> w;
  std::map<QString, int> pulsados;
};

}  // namespace

TEST(BotonPredeterminado, EnterPresionaElBotonDeLaVentana) {
  struct Caso {
    const char* desde;
    const char* pulsado;  // none: Enter presses nothing
    bool deshabilitado = false;
  };
  const Caso casos[] = {
      {"caja", "aceptar"}, {"lista", "aceptar"}, {"numero", "aceptar"}, {"texto", nullptr},
      {"buscar", "buscar"}, {"caja", nullptr, true},
  };
  for (bool dialogo : {true, false}) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(std::string(dialogo ? "diálogo, " : "ventana, ") + c.desde);
      Ventana v(dialogo);
      v.w->findChild<QPushButton*>(QStringLiteral("aceptar"))->setEnabled(!c.deshabilitado);
      auto* desde = v.w->findChild<QWidget*>(QString::fromLatin1(c.desde));
      desde->setFocus();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      const std::map<QString, int> esperado =
          c.pulsado ? std::map<QString, int>{{QString::fromLatin1(c.pulsado), 1}} : std::map<QString, int>{};
      EXPECT_EQ(v.pulsados, esperado);
    }
  }
}
