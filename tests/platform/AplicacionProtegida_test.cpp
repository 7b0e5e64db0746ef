#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <gtest/gtest.h>

#include <new>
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

// Runs the events posted so far, and those they post, in a loop of its own.
void AtiendeEventos() {
  QEventLoop bucle;
  QTimer::singleShot(0, &bucle, &QEventLoop::quit);
  bucle.exec();
}

// Clicks `boton` with the mouse, as events through the application.
void Clic(QPushButton& boton) {
  QMouseEvent presiona(QEvent::MouseButtonPress, QPointF(5, 5), boton.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&boton, &presiona);
  QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(5, 5), boton.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&boton, &suelta);
}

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

// A handler that fails on every event it gets (a paint, a timer, a queued call)
// is told once, not once per event; another fault is told in its own box, and a
// button that fails on each click is told on each click.
TEST(AplicacionProtegida, FallaRepetidaSeDiceUnaSolaVez) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  Mensajes* anteriores = app->MensajesFijados();
  const auto restaura = qScopeGuard([&] {
    app->FijaMensajes(anteriores);
    app->FijaTerminacion(nullptr);
  });
  app->FijaTerminacion(nullptr);
  MensajesGrabados mensajes;
  app->FijaMensajes(&mensajes);
  int eventos = 0;
  Lanza siempre([&] {
    ++eventos;
    throw std::runtime_error("la vista no se puede dibujar");
  });
  for (int i = 0; i < 5; ++i) QCoreApplication::postEvent(&siempre, new QEvent(QEvent::User));
  AtiendeEventos();
  EXPECT_EQ(eventos, 5);
  EXPECT_EQ(mensajes.Textos(), QStringList{AplicacionProtegida::TextoDelError("la vista no se puede dibujar")});

  Lanza otra([] { throw std::runtime_error("otra falla"); });
  QCoreApplication::postEvent(&otra, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&siempre, new QEvent(QEvent::User));
  AtiendeEventos();
  EXPECT_EQ(mensajes.Textos(), (QStringList{AplicacionProtegida::TextoDelError("la vista no se puede dibujar"),
                                            AplicacionProtegida::TextoDelError("otra falla")}));

  mensajes.mensajes.clear();
  QPushButton boton(QStringLiteral("Aceptar"));
  QObject::connect(&boton, &QPushButton::clicked, [] { throw std::runtime_error("no se pudo aceptar"); });
  boton.show();
  Clic(boton);
  Clic(boton);
  EXPECT_EQ(mensajes.Textos(), (QStringList{AplicacionProtegida::TextoDelError("no se pudo aceptar"),
                                            AplicacionProtegida::TextoDelError("no se pudo aceptar")}));
}

// Out of memory is not "the program goes on": it is told once, whatever fails
// after it, no transaction commits from then on, and the program ends once.
TEST(AplicacionProtegida, SinMemoriaSeDiceUnaVezYElProgramaTermina) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  Mensajes* anteriores = app->MensajesFijados();
  const auto restaura = qScopeGuard([&] {
    app->FijaMensajes(anteriores);
    app->FijaTerminacion(nullptr);
    Conexion::SinConfirmar(false);
  });
  MensajesGrabados mensajes;
  app->FijaMensajes(&mensajes);
  int terminaciones = 0;
  app->FijaTerminacion([&] { ++terminaciones; });
  Lanza sinMemoria([] { throw std::bad_alloc(); });
  Lanza otra([] { throw std::runtime_error("falla tras quedarse sin memoria"); });
  QCoreApplication::postEvent(&sinMemoria, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&sinMemoria, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&otra, new QEvent(QEvent::User));
  AtiendeEventos();
  EXPECT_EQ(terminaciones, 1);
  ASSERT_EQ(mensajes.mensajes.size(), 1u) << mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(mensajes.mensajes[0].texto, AplicacionProtegida::TextoSinMemoria());
  EXPECT_FALSE(mensajes.mensajes[0].texto.contains("sigue abierto"));
  EXPECT_EQ(mensajes.mensajes[0].icono, Icono::Critico);
}
