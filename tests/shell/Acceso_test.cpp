#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/RecorridoTab.h"
#include "ArranquePrueba.h"
#include "schema/CreaBaseDatos.h"
#include "shell/Acceso.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/frmSplash.h"

namespace {
class AccesoTest : public SesionSobreBase {
protected:
  RegistroModulos registro;
  void SetUp() override {
    CreaEsquema();
  }
};
}  // namespace

TEST_F(AccesoTest, BuscaSinDistinguirMayusculasYSoloActivos) {
  AgregaUsuario(*con, QStringLiteral("BAJA"), 0, {});
  EXPECT_TRUE(BuscaUsuarioActivo(*con, QStringLiteral("admin")));
  EXPECT_EQ(BuscaUsuarioActivo(*con, QStringLiteral("Admin"))->nombre, "Administrador");
  EXPECT_FALSE(BuscaUsuarioActivo(*con, QStringLiteral("BAJA")));
  EXPECT_FALSE(BuscaUsuarioActivo(*con, QStringLiteral("ADMIN' OR '1'='1")));
}

TEST_F(AccesoTest, SalirDelCampoYSalirDelSistema) {
  frmSplash forma(sesion, registro);
  forma.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&forma));
  auto* usuario = forma.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
  auto* nombre = forma.findChild<QLabel*>(QStringLiteral("lblLabels(3)"));
  usuario->setFocus();
  QTest::keyClicks(usuario, QStringLiteral("admin"));
  QTest::keyClick(usuario, Qt::Key_Tab);
  QTest::qWait(50);
  EXPECT_EQ(nombre->text(), "Administrador");
  EXPECT_TRUE(mensajes.mensajes.empty());
  // A login that does not exist, then the mouse on "Salir": no complaint.
  usuario->setFocus();
  usuario->clear();
  QTest::keyClicks(usuario, QStringLiteral("nadie"));
  QSignalSpy salir(&forma, &frmSplash::salir);
  QTest::mouseClick(forma.findChild<QWidget*>(QStringLiteral("lblCancelar")), Qt::LeftButton);
  QTest::qWait(50);
  EXPECT_EQ(salir.count(), 1);
  EXPECT_TRUE(mensajes.mensajes.empty());
  EXPECT_FALSE(forma.OK);
}

TEST_F(AccesoTest, SinConexionReportaElError) {
  sesion.oConexion = nullptr;
  frmSplash forma(sesion, registro);
  EXPECT_TRUE(forma.ValidaUsuario());
  ASSERT_EQ(mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(mensajes.mensajes[0].texto.startsWith("Ha ocurrido un error, inténtelo nuevamente "));
}

TEST_F(AccesoTest, LaSesionLlevaElLoginGuardado) {
  // Typed in another letter case and with blanks: the session takes the login as
  // stored, so rights, audit columns and scratch rows find the same user.
  AgregaUsuario(*con, QStringLiteral("pepe"), 1, {{"p_visualizar_clientes", 1}});
  con->Ejecuta("UPDATE USUARIOS SET password = (SELECT password FROM USUARIOS WHERE login = 'ADMIN') WHERE login = 'pepe'");
  frmSplash forma(sesion, registro);
  forma.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&forma));
  auto* usuario = forma.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
  auto* password = forma.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
  usuario->setText(QStringLiteral("  PEPE "));
  password->setText(QStringLiteral("ADMIN"));
  QSignalSpy iniciada(&forma, &frmSplash::sesionIniciada);
  QTest::mouseClick(forma.findChild<QWidget*>(QStringLiteral("lblAceptar")), Qt::LeftButton);
  ASSERT_EQ(iniciada.count(), 1) << mensajes.Textos().join('|').toStdString();
  EXPECT_TRUE(forma.OK);
  EXPECT_EQ(sesion.sUsuario, "pepe");
}

// Tab goes from the user to the password and back; the keyboard-only buttons
// outside the window come after them.
TEST_F(AccesoTest, TabVaDelUsuarioALaContrasena) {
  frmSplash forma(sesion, registro);
  forma.show();
  auto* usuario = forma.findChild<QLineEdit*>(QStringLiteral("txtUserName"));
  QTest::keyClicks(usuario, QStringLiteral("admin"));  // a known user: the box is left
  const QStringList nombres = NombresDe(RecorridoTab(forma, usuario));
  ASSERT_GE(nombres.size(), 2);
  EXPECT_EQ(nombres.mid(0, 2), QStringList({"txtUserName", "txtPassword"}));
  EXPECT_TRUE(nombres.mid(2).isEmpty() || nombres.mid(2) == QStringList{"cmdAccept"}) << nombres.join(' ').toStdString();
}
