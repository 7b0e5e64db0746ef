#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include "shell/TextosAyuda.h"
#include "shell/forms/frmAyuda.h"

TEST(Ayuda, TablaDeTextos) {
  EXPECT_EQ(ClavesAyuda(), 109);
  EXPECT_EQ(*TextoAyuda("FRMFACTURAR_FORM"), kTextoAyudaInicial);
  EXPECT_EQ(*TextoAyuda("FRMFACTURAR_CMDBUSCAR"),
            QStringLiteral("Buscar desde la lista de Clientes.\r\nDé doble clic para seleccionar un cliente."));
  EXPECT_EQ(TextoAyuda("FRMFACTURAR_CMBDOCUMENTO")->count(QStringLiteral("\r\n")), 6);
  EXPECT_EQ(*TextoAyuda(QStringLiteral("FRMFIEL_TXTCONTRASEÑA")), "Ingrese la contraseña de los Sellos digitales.");
  EXPECT_FALSE(TextoAyuda("frmfacturar_txtrfc"));  // exact comparison
}

TEST(Ayuda, PanelFlotante) {
  QMainWindow principal;
  auto* area = new QMdiArea(&principal);
  principal.setCentralWidget(area);
  principal.resize(1000, 700);
  principal.show();
  QWidget* captura = new QWidget;
  captura->resize(400, 300);
  QMdiSubWindow* sub = area->addSubWindow(captura);
  sub->move(20, 0);
  sub->show();
  AyudaContextual ayuda(&principal);

  ayuda.MuestraAyudaControl("FRMFACTURAR_TXTRFC");  // help off: nothing
  EXPECT_EQ(ayuda.Panel(), nullptr);
  ayuda.MostrarAyuda(*captura);
  ASSERT_TRUE(ayuda.bAyudaActiva());
  frmAyuda* panel = ayuda.Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Texto(), kTextoAyudaInicial);
  EXPECT_GE(panel->parentWidget()->x(), sub->x() + sub->width());
  ayuda.MuestraAyudaControl("FRMFACTURAR_TXTRFC");
  EXPECT_EQ(panel->Texto(), *TextoAyuda("FRMFACTURAR_TXTRFC"));
  panel->MostrarMensaje("x");
  ayuda.MuestraAyudaControl("FRMFACTURAR_TXTRFC");  // same control again: shown once
  EXPECT_EQ(panel->Texto(), "x");
  ayuda.MuestraAyudaControl("NO_EXISTE");  // unknown key: text stays, becomes the last key
  EXPECT_EQ(panel->Texto(), "x");
  ayuda.MuestraAyudaControl("FRMFACTURAR_TXTRFC");
  EXPECT_EQ(panel->Texto(), *TextoAyuda("FRMFACTURAR_TXTRFC"));
  // A second form asking for help moves the same panel.
  ayuda.MostrarAyuda(*captura);
  EXPECT_EQ(ayuda.Panel(), panel);
  // Off and on again: a new panel with its first text; the last key is kept.
  ayuda.OcultarAyuda();
  EXPECT_FALSE(ayuda.bAyudaActiva());
  ayuda.MostrarAyuda(*captura);
  EXPECT_EQ(ayuda.Panel()->Texto(), kTextoAyudaInicial);
  ayuda.MuestraAyudaControl("FRMFACTURAR_TXTRFC");
  EXPECT_EQ(ayuda.Panel()->Texto(), kTextoAyudaInicial);
  // Closing the panel turns help off.
  ayuda.Panel()->close();
  EXPECT_FALSE(ayuda.bAyudaActiva());
}
