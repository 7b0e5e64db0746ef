#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <thread>

#include "common/Pruebas.h"
#include "pac/forms/ClsOnReadyStateHttp.h"
#include "pac/forms/EsperaTimbrado.h"
#include "pac/forms/FrmTimbrarStatus.h"

TEST(ClsOnReadyStateHttp, VentanaDeEspera) {
  ClsOnReadyStateHttp estado;
  FrmTimbrarStatus ventana;
  estado.Value(1);  // before Init: nothing
  EXPECT_FALSE(ventana.isVisible());
  estado.Caption("");
  estado.Init(&ventana);
  estado.Value(1);
  estado.Value(1);
  EXPECT_TRUE(ventana.isVisible());
  EXPECT_EQ(ventana.Linea(), "      Timbrando Espere...   ");
  EXPECT_EQ(ventana.windowTitle(), "");
  estado.Caption(" Enviando a Web Service SAT... ");
  EXPECT_EQ(ventana.windowTitle(), " Enviando a Web Service SAT... ");
  EXPECT_EQ(ventana.Linea(), "      Timbrando Espere...   ");
  estado.Value(1);
  EXPECT_EQ(ventana.Linea(), "       Enviando a Web Service SAT... ");
  estado.Value(0);
  EXPECT_FALSE(ventana.isVisible());
  estado.Value(1);  // after the window unloaded: nothing
  EXPECT_FALSE(ventana.isVisible());
  EXPECT_EQ(estado.Value(), 0);
}

TEST(EsperaTimbrado, LaVentanaSeVeMientrasElEnvioCorreEnOtroHilo) {
  EsperaTimbrado espera;
  bool visible = false;
  QString titulo;
  std::thread::id hiloEnvio;
  QTimer::singleShot(100, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<FrmTimbrarStatus*>(w); f && f->isVisible()) {
        visible = true;
        titulo = f->windowTitle();
      }
  });
  const RespuestaHttp r = espera.Envia(" Enviando a Web Service SAT... ", [&] {
    hiloEnvio = std::this_thread::get_id();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    RespuestaHttp x;
    x.iStatus = 200;
    return x;
  });
  EXPECT_EQ(r.iStatus, 200);
  EXPECT_NE(hiloEnvio, std::this_thread::get_id());
  EXPECT_TRUE(visible);
  EXPECT_EQ(titulo, " Enviando a Web Service SAT... ");
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<FrmTimbrarStatus*>(w)) EXPECT_FALSE(w->isVisible());
}
