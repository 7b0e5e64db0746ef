#include <QApplication>
#include <gtest/gtest.h>

#include "common/Pruebas.h"

// Every test program runs inside a QApplication (widgets under the offscreen
// platform, Qt SQL drivers, timers).
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("YOQ"));
  QApplication::setApplicationName(QStringLiteral("TRAMELOX"));
  ::testing::InitGoogleTest(&argc, argv);
  const int resultado = RUN_ALL_TESTS();
  BorraPlantillasPrueba();
  return resultado;
}
