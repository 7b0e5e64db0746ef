#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/ui/AplicacionProtegida.h"

namespace {
// In a test, an exception that leaves an event handler fails the running test
// with what the guard would have told, instead of passing by in the log.
class ExcepcionEnManejador : public Mensajes {
public:
  void Muestra(const QString& texto, const QString&, Icono) override { ADD_FAILURE() << texto.toStdString(); }
  bool Pregunta(const QString& texto, const QString&, Icono) override {
    ADD_FAILURE() << texto.toStdString();
    return false;
  }
};
}  // namespace

// Every test program runs inside the program's application object (widgets under
// the offscreen platform, Qt SQL drivers, timers, the last guard of the event loop).
int main(int argc, char** argv) {
  // TRAMELOX_TEST_PLATAFORMA takes the place of the offscreen platform that ctest
  // sets: the typing pass of scripts/test runs its programs under xcb, on a
  // display with a window manager.
  QByteArray plataforma = qgetenv("TRAMELOX_TEST_PLATAFORMA");
  if (plataforma.isEmpty()) plataforma = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", plataforma.isEmpty() ? QByteArray("offscreen") : plataforma);
  AplicacionProtegida app(argc, argv);
  ExcepcionEnManejador excepciones;
  app.FijaMensajes(&excepciones);
  QApplication::setOrganizationName(QStringLiteral("YOQ"));
  QApplication::setApplicationName(QStringLiteral("TRAMELOX"));
  ::testing::InitGoogleTest(&argc, argv);
  // A test of what only a database server does (a connection the server ends, a
  // locale it refuses) is named ...SoloServidor: a run on the embedded database
  // leaves it out instead of skipping it, and the PostgreSQL run takes it.
  // (Read from the environment: asking the test database would count as using one.)
  if (qgetenv("TRAMELOX_TEST_DB") != "postgres") {
    std::string filtro = ::testing::GTEST_FLAG(filter);
    filtro += filtro.find('-') == std::string::npos ? "-*SoloServidor*" : ":*SoloServidor*";
    ::testing::GTEST_FLAG(filter) = filtro;
  }
  const int resultado = RUN_ALL_TESTS();
  BorraPlantillasPrueba();
  return resultado;
}
