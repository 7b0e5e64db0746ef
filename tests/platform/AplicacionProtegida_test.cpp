#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"
#include "platform/ui/AplicacionProtegida.h"

namespace {

// An object whose handler of a user event throws what it is given.
class Lanza : public QObject {
public:
  explicit Lanza(std::function<void()> lanza) : lanza_(std::move(lanza)) {}
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) lanza_();
    return QObject::event(e);
  }

private:
  std::function<void()> lanza_;
};

}  // namespace

// The last guard: an exception leaving an event handler is told in one box, and
// the event loop goes on (a later timer still fires, the same object still takes
// events).
TEST(AplicacionProtegida, ExcepcionDeUnManejadorSeDiceUnaVezYElProgramaSigue) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr) << "los programas de prueba corren en la aplicación del programa";
  const struct {
    const char* nombre;
    std::function<void()> lanza;
    QString detalle;
  } casos[] = {
      {"error de la base", [] { throw ErrorBD{QStringLiteral("El campo PAIS contiene un carácter de control"), "22021"}; },
       QStringLiteral("El campo PAIS contiene un carácter de control")},
      {"excepción estándar", [] { throw std::runtime_error("sin memoria para la vista"); },
       QStringLiteral("sin memoria para la vista")},
      {"otra cosa", [] { throw 42; }, QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    MensajesGrabados mensajes;
    app->FijaMensajes(&mensajes);
    Lanza objeto(c.lanza);
    bool siguio = false;
    QCoreApplication::postEvent(&objeto, new QEvent(QEvent::User));
    QTimer::singleShot(0, &objeto, [&] { siguio = true; });
    // A loop of its own, ended by a timer queued after the event: it runs the
    // handler that throws and goes on to the next.
    QEventLoop bucle;
    QTimer::singleShot(0, &bucle, &QEventLoop::quit);
    bucle.exec();
    app->FijaMensajes(nullptr);
    EXPECT_TRUE(siguio);
    ASSERT_EQ(mensajes.mensajes.size(), 1u);
    EXPECT_EQ(mensajes.mensajes[0].texto, AplicacionProtegida::TextoDelError(c.detalle));
    EXPECT_EQ(mensajes.mensajes[0].titulo, QStringLiteral("TRAMELOX (Error)"));
    EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Critico);
    if (!c.detalle.isEmpty()) EXPECT_TRUE(mensajes.mensajes[0].texto.contains(c.detalle));
  }
}

// A button whose click handler throws: the click is told once, and the button
// still works.
TEST(AplicacionProtegida, BotonQueFallaSigueRespondiendo) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  MensajesGrabados mensajes;
  app->FijaMensajes(&mensajes);
  QPushButton boton(QStringLiteral("Aceptar"));
  int clics = 0;
  QObject::connect(&boton, &QPushButton::clicked, [&] {
    if (++clics == 1) throw ErrorBD{QStringLiteral("Se perdió la conexión con el servidor de la base de datos."), {}};
  });
  boton.show();
  // A click comes as events: the release, through the application, runs the handler.
  for (int i = 0; i < 2; ++i) {
    QMouseEvent presiona(QEvent::MouseButtonPress, QPointF(5, 5), boton.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&boton, &presiona);
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(5, 5), boton.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&boton, &suelta);
  }
  app->FijaMensajes(nullptr);
  EXPECT_EQ(clics, 2);
  EXPECT_EQ(mensajes.Textos(),
            QStringList{AplicacionProtegida::TextoDelError(QStringLiteral("Se perdió la conexión con el servidor de la base de datos."))});
}
