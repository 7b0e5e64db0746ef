/*
 * Drives the users list and the editor it opens, then checks the recorded messages and the
 * USUARIOS table. Command1 on the list opens the editor for a new user and Command2 for the
 * current row; Editor() hands it over, or nullptr when the opening was refused. cmdAceptar saves,
 * and the rights of the user who entered decide whether it may. The tests that use the list on its
 * own call Activa after show, while the one for the main window's area leaves that call out on
 * purpose.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "EmpresaPrueba.h"
#include "company/Usuarios.h"
#include "company/forms/FrmUsuarios.h"
#include "company/forms/brwusuarios.h"
#include "company/forms/frmEmpresasuc.h"
#include "schema/Contrasenas.h"

TEST(FormasUsuarios, ElEditorGuardaElHashNuncaLaContrasena) {
  EmpresaPrueba p;
  brwusuarios lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "Command1"), Qt::LeftButton);
  FrmUsuarios* editor = lista.Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), "Agregando Usuario");
  QTest::keyClicks(Control<QLineEdit>(*editor, "TxtLogin"), "CAJA1");
  QTest::keyClicks(Control<QLineEdit>(*editor, "TxtContra"), "Secreta9");
  QTest::keyClicks(Control<QLineEdit>(*editor, "TxtNombre"), "CAJERA UNO");
  Control<QCheckBox>(*editor, "chkPactivado")->setChecked(true);
  Control<QCheckBox>(*editor, "check_visualiza_clientes")->setChecked(true);
  EXPECT_EQ(Control<QLineEdit>(*editor, "TxtContra")->echoMode(), QLineEdit::Password);
  Captura(*editor, "FrmUsuarios.png");
  QTest::mouseClick(Control<QPushButton>(*editor, "cmdAceptar"), Qt::LeftButton);
  // Runs whatever the click left posted before the table and the list are looked at.
  QCoreApplication::processEvents();

  EXPECT_EQ(p.mensajes.Textos(), QStringList{kMsgCambiosRealizados});
  auto r = p.con->Consulta("SELECT * FROM USUARIOS WHERE login='CAJA1'");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_NE(r.Texto("password"), "Secreta9");
  // Ignoring case also catches a copy stored in capitals. The next check shows that the stored
  // value still accepts the right password.
  EXPECT_FALSE(r.Texto("password").contains("Secreta9", Qt::CaseInsensitive));
  EXPECT_TRUE(VerificaContrasena("Secreta9", r.Texto("password")));
  EXPECT_EQ(r.Entero("p_visualizar_clientes"), 1);
  EXPECT_EQ(r.Entero("Activado"), 1);
  EXPECT_EQ(r.Texto("nombre"), "CAJERA UNO");

  // The list shows the new user; modify shows him with an empty password box.
  auto* grid = Control<QTableWidget>(lista, "DGRIDCLIENTE");
  // The user present from the start plus CAJA1, which is in the second row.
  ASSERT_EQ(grid->rowCount(), 2);
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(grid->item(1, 0)->text(), "CAJA1");
  QTest::mouseClick(Control<QPushButton>(lista, "Command2"), Qt::LeftButton);
  // Asked for again, because the earlier pointer was to the editor used for the new user.
  editor = lista.Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->windowTitle(), "Modificando Usuario");
  EXPECT_FALSE(Control<QLineEdit>(*editor, "TxtLogin")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(*editor, "TxtLogin")->text(), "CAJA1");
  EXPECT_TRUE(Control<QLineEdit>(*editor, "TxtContra")->text().isEmpty());
  EXPECT_TRUE(Control<QCheckBox>(*editor, "check_visualiza_clientes")->isChecked());
  p.base.GuardaArtefacto("usuarios.db");
}

TEST(FormasUsuarios, SinDerechosNoSeAbreNiSeEscribe) {
  EmpresaPrueba p;
  // JUAN may only see users. Entering as him also adds his row, so the list below has two.
  p.EntraComo("JUAN", {"p_visualizar_usuarios"});
  brwusuarios lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "Command1"), Qt::LeftButton);
  // The right to add is checked before an editor exists, so there is none to return.
  EXPECT_EQ(lista.Editor(), nullptr);
  ASSERT_EQ(p.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(p.mensajes.mensajes[0].texto, "JUAN no tiene permisos para este modulo");
  EXPECT_EQ(p.mensajes.mensajes[0].titulo, "TRAMELOX");

  // Modify opens without a test; the save is refused and the editor stays open.
  auto* grid = Control<QTableWidget>(lista, "DGRIDCLIENTE");
  ASSERT_EQ(grid->rowCount(), 2);
  grid->setCurrentCell(0, 0);
  // Taken from the grid so that the query at the end looks at the very user being edited,
  // whichever comes first.
  const QString login = grid->item(0, 0)->text();
  QTest::mouseClick(Control<QPushButton>(lista, "Command2"), Qt::LeftButton);
  FrmUsuarios* editor = lista.Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(Control<QLineEdit>(*editor, "TxtNombre"), " CAMBIADO");
  // Drops the refusal from the add button, leaving only what the save says.
  p.mensajes.mensajes.clear();
  QTest::mouseClick(Control<QPushButton>(*editor, "cmdAceptar"), Qt::LeftButton);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"JUAN no tiene permisos para este modulo"});
  EXPECT_TRUE(editor->isVisible());
  // The typed word must not have reached the table, even as an addition to the name.
  EXPECT_FALSE(p.con->Escalar("SELECT nombre FROM USUARIOS WHERE login=?", {login}).toString().contains("CAMBIADO"));
}

TEST(FormasUsuarios, QuienSoloModificaUsuariosNoTocaAlAdministrador) {
  EmpresaPrueba p;
  // Kept from before the attempt, to show at the end that the password did not change.
  const QString hash = p.con->Escalar("SELECT password FROM USUARIOS WHERE login='ADMIN'").toString();
  // JUAN does hold the right to modify users here, so the refusal has to come from who is being
  // changed and not from a missing permission.
  p.EntraComo("JUAN", {"p_visualizar_usuarios", "p_modificar_usuarios"});
  brwusuarios lista(p.sesion);
  lista.show();
  lista.Activa();
  auto* grid = Control<QTableWidget>(lista, "DGRIDCLIENTE");
  ASSERT_EQ(grid->rowCount(), 2);
  // The order of the two rows is not assumed: if ADMIN is not in the first, he is in the second.
  const int filaAdmin = grid->item(0, 0)->text() == "ADMIN" ? 0 : 1;
  grid->setCurrentCell(filaAdmin, 0);
  QTest::mouseClick(Control<QPushButton>(lista, "Command2"), Qt::LeftButton);
  FrmUsuarios* editor = lista.Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(Control<QLineEdit>(*editor, "TxtContra"), "tomada");
  p.mensajes.mensajes.clear();
  QTest::mouseClick(Control<QPushButton>(*editor, "cmdAceptar"), Qt::LeftButton);
  ASSERT_EQ(p.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(p.mensajes.mensajes[0].texto.startsWith("JUAN no puede cambiar ni eliminar al usuario ADMIN"));
  EXPECT_TRUE(editor->isVisible());
  Captura(*editor, "FrmUsuarios-negativa.png");
  EXPECT_EQ(p.con->Escalar("SELECT password FROM USUARIOS WHERE login='ADMIN'").toString(), hash);
}

// Lists open filled inside the main window's area, before any search, also
// when no activation reaches the form (as under a window manager, where the
// list stayed empty): the users list and the company's branch list.
TEST(FormasUsuarios, LasListasAbrenLlenasEnElAreaPrincipal) {
  EmpresaPrueba p;
  p.con->Inserta("SUCURSALES", {"SUCURSAL", "DESCRIPCION"}, {"01", "MATRIZ"});
  QMdiArea area;
  area.resize(1366, 600);
  area.show();
  // Another window takes the activation, so the lists have to fill without it.
  QWidget activa;
  activa.show();
  QApplication::setActiveWindow(&activa);
  QApplication::processEvents();
  auto* usuarios = new brwusuarios(p.sesion);
  // The area takes ownership through the subwindow, so nothing is deleted by hand. Since area is
  // declared after p, it goes first, and the forms are destroyed while their session still exists.
  area.addSubWindow(usuarios)->show();
  auto* empresa = new frmEmpresasuc(p.sesion);
  area.addSubWindow(empresa)->show();
  QApplication::processEvents();
  // At least one, since a user exists from the start; the branch list must show exactly the one
  // inserted above.
  EXPECT_GE(Control<QTableWidget>(*usuarios, "DGRIDCLIENTE")->rowCount(), 1);
  EXPECT_EQ(Control<QTableWidget>(*empresa, "DataGridSucursales")->rowCount(), 1);
  Captura(*usuarios, "brwusuarios-abierta.png");
}

TEST(FormasUsuarios, LasCajasDejanDeEscribirEnElLargoDeSuColumna) {
  EmpresaPrueba p;
  FrmUsuarios editor(p.sesion);
  editor.show();
  struct Caso {
    const char* caja;
    int largo;
  };
  for (const Caso c : {Caso{"TxtLogin", 20}, Caso{"TxtContra", 20}, Caso{"TxtNombre", 200}}) {
    auto* caja = Control<QLineEdit>(editor, c.caja);
    caja->setFocus();
    // Five keys more than fit: 25 typed into TxtLogin must leave 20. Ñ takes two bytes in UTF-8
    // but counts as one in QString, so the limit is checked in characters; one counted in bytes
    // would stop at 10.
    QTest::keyClicks(caja, QString(c.largo + 5, QChar(u'Ñ')));
    EXPECT_EQ(caja->text().size(), c.largo) << c.caja;
  }
}
