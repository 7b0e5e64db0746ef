// The start-up bench's anchor: an empty Qt window shown by a program that
// links Qt alone.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget ventana;
  ventana.show();
  return app.exec();
}
