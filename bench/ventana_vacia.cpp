// The start-up bench's anchor: a program that links Qt alone and shows a window
// with a bold label and two text fields, the visible kind of controls of the
// login window.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget ventana;
  ventana.setFixedSize(327, 201);
  auto* titulo = new QLabel(QStringLiteral("TRAMELOX"), &ventana);
  titulo->setGeometry(15, 20, 300, 40);
  titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
  auto* usuario = new QLineEdit(&ventana);
  usuario->setGeometry(79, 118, 171, 19);
  auto* password = new QLineEdit(&ventana);
  password->setGeometry(79, 164, 66, 19);
  password->setEchoMode(QLineEdit::Password);
  ventana.show();
  return app.exec();
}
