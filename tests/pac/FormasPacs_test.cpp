#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "company/Secretos.h"
#include "pac/EntornoPac.h"
#include "pac/forms/frmGridPacs.h"
#include "pac/forms/frmPacs.h"
#include "common/RecorridoTab.h"

namespace {

QString Celda(QTableView& grid, int fila, int columna) {
  return grid.model()->index(fila, columna).data().toString();
}

}  // namespace

class FormasPacs : public EntornoPac {
protected:
  void SetUp() override {
    EntornoPac::SetUp();
    s.permisos.insert("p_todo", 1);
  }
  void Captura(QWidget& w, const QString& nombre) {
    const QString archivo = carpeta.path() + "/" + nombre;
    w.grab().save(archivo);
    GuardaArtefacto(archivo, nombre);
  }
  QString Guardado(const QString& pac) {
    return con->Escalar("SELECT PASSWORDPAC FROM USUARIOSPACS WHERE PAC = ?", {pac}).toString();
  }
};

TEST_F(FormasPacs, UsuarioPacGuardaLaContrasenaCifradaYNuncaLaMuestra) {
  const QStringList columnas = {"RFC", "PAC", "USUARIOPAC", "PASSWORDPAC", "CONTRATO"};
  con->Inserta("USUARIOSPACS", columnas, {"EKU9003173C9", "PRODIGIA", "prod1", CifraSecreto(s, "vieja&1"), "c-1"});
  con->Inserta("USUARIOSPACS", columnas, {"XAXX010101000", "PRODIGIA", "prod1", CifraSecreto(s, "vieja&1"), "c-1"});
  con->Inserta("USUARIOSPACS", columnas, {"EKU9003173C9", "ATEB", "ateb1", "plana", "c-2"});  // older row, in clear
  con->Inserta("USUARIOSPACS", columnas, {"EKU9003173C9", "DFACTURE", "df", "", ""});

  frmGridUsuariosPac lista(s);
  lista.show();
  Captura(lista, "frmGridUsuariosPac.png");
  EXPECT_EQ(lista.windowTitle(), "Consulta Usuarios PAC");
  ASSERT_EQ(lista.DataGrid1->model()->rowCount(), 4);
  // By PAC; no password in clear, an empty one stays empty.
  EXPECT_EQ(Celda(*lista.DataGrid1, 0, 1), "ATEB");
  EXPECT_EQ(Celda(*lista.DataGrid1, 0, 3), "********");
  EXPECT_EQ(Celda(*lista.DataGrid1, 1, 3), "");
  for (int f = 0; f < 4; ++f) EXPECT_FALSE(Celda(*lista.DataGrid1, f, 3).contains("plana"));
  EXPECT_EQ(lista.DataGrid1->model()->headerData(3, Qt::Horizontal).toString(), "PasswordPac");
  EXPECT_FALSE(lista.cmdAgregar->isVisible());

  // The older plain-text password opens in the masked box.
  lista.DataGrid1->setCurrentIndex(lista.DataGrid1->model()->index(0, 0));
  lista.cmdModificar->click();
  frmUsuariosPacs* editor = lista.Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), "Modificando un Pac");
  EXPECT_EQ(editor->txtPasswordPac->echoMode(), QLineEdit::Password);
  EXPECT_EQ(editor->txtPasswordPac->text(), "plana");
  EXPECT_FALSE(editor->cmbPac->isEnabled());
  EXPECT_FALSE(editor->txtUserPac->isEnabled());
  EXPECT_TRUE(editor->txtPasswordPac->isEnabled());
  EXPECT_EQ(editor->txtPasswordPac->maxLength(), 99);

  // Modificar on PRODIGIA reuses the window and changes every row of that PAC.
  lista.DataGrid1->setCurrentIndex(lista.DataGrid1->model()->index(2, 0));
  lista.cmdModificar->click();
  ASSERT_EQ(lista.Editor(), editor);
  EXPECT_EQ(editor->cmbPac->currentText(), "PRODIGIA");
  EXPECT_EQ(editor->txtPasswordPac->text(), "vieja&1");
  editor->txtPasswordPac->setText("Nueva'Clave<2>");
  editor->txtContrato->setText("c-9");
  Captura(*editor, "frmUsuariosPacs.png");
  QPointer<frmUsuariosPacs> cerrado = editor;
  editor->CmdGuardar->click();
  EXPECT_EQ(mensajes.Textos(), QStringList{"Datos Modificados Correctamente."});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cerrado.isNull());
  Registros r = con->Consulta("SELECT RFC, PASSWORDPAC, CONTRATO FROM USUARIOSPACS WHERE PAC = 'PRODIGIA'");
  int filas = 0;
  while (r.Siguiente()) {
    ++filas;
    const QString guardado = r.Texto("PASSWORDPAC");
    EXPECT_FALSE(guardado.contains("Nueva")) << guardado.toStdString();
    EXPECT_TRUE(guardado.startsWith("gcm1:"));
    EXPECT_EQ(DescifraSecreto(s, guardado, FormaAnterior::TextoPlano), "Nueva'Clave<2>");
    EXPECT_EQ(r.Texto("CONTRATO"), "c-9");
  }
  EXPECT_EQ(filas, 2);
  EXPECT_EQ(Guardado("ATEB"), "plana");  // other PACs untouched
  bd.GuardaArtefacto("usuariospacs.db");
}

// Tab follows the screen in the PAC account and PAC address forms, their
// ending buttons last.
TEST_F(FormasPacs, TabSigueLaPantalla) {
  frmUsuariosPacs agrega(s);
  agrega.Accion = 1;
  agrega.show();
  RevisaQueSigueLaPantalla(agrega, RecorridoTab(agrega),
                           {"cmbPac", "txtUserPac", "txtPasswordPac", "txtContrato", "CmdGuardar", "cmdCancelar"},
                           {"CmdGuardar", "cmdCancelar"});
  frmPacs pacs(s);
  pacs.show();
  RevisaQueSigueLaPantalla(pacs, RecorridoTab(pacs),
                           {"TDBNID", "TDBNPartida", "TDBNPrincipal", "cmbPac", "txtURLSoap", "txtUrlPost",
                            "txtUrlSoapCancelacion", "txtUrlPostCancelacion", "txtUrlSoapRet", "txtUrlPostRet",
                            "txtUrlSoapRetCancelacion", "txtUrlPostRetCancelacion", "cmdAceptar", "cmdCancelar"},
                           {"cmdAceptar", "cmdCancelar"});
}

TEST_F(FormasPacs, PacsAgregaYModifica) {
  frmGridPacs lista(s);
  lista.show();
  // Typed letters go in as capitals and search from the start.
  QTest::keyClicks(lista.Text1, "ab");
  EXPECT_EQ(lista.Text1->text(), "AB");
  lista.Text1->clear();

  // Add with every required field empty: four warnings in order, nothing written.
  lista.cmdAgregar->click();
  frmPacs* editor = lista.Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), "Agregando un Pac");
  EXPECT_FALSE(editor->TDBNID->isEnabled());
  EXPECT_FALSE(editor->TDBNPrincipal->isEnabled());
  EXPECT_TRUE(editor->cmbPac->isEnabled());
  editor->cmdAceptar->click();
  EXPECT_EQ(mensajes.Textos(), (QStringList{"El campo URLSoap es requerido", "El campo UrlPost es requerido",
                                            "El campo UrlSoapCancelacion es requerido",
                                            "El campo UrlPostCancelacion es requerido"}));
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM PACS").toInt(), 0);
  EXPECT_TRUE(editor->isVisible());

  // IDs 1, 2 and 7 present: the new row gets 8 and the untouched name.
  for (int id : {1, 2, 7}) con->Inserta("PACS", {"ID", "PAC"}, {id, "ATEB"});
  mensajes.mensajes.clear();
  editor->txtURLSoap->setText("urn:a");
  editor->txtUrlPost->setText(" https://p.invalid/t ");
  editor->txtUrlSoapCancelacion->setText("urn:c");
  editor->txtUrlPostCancelacion->setText("https://p.invalid/c");
  Captura(*editor, "frmPacs.png");
  editor->cmdAceptar->click();
  EXPECT_EQ(mensajes.Textos(), QStringList{"Datos Almacenados Correctamente."});
  Registros r = con->Consulta("SELECT * FROM PACS WHERE ID = 8");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("PAC"), "Seleccione Pac");
  EXPECT_EQ(r.Entero("PARTIDA"), 8);
  EXPECT_EQ(r.Entero("PRINCIPAL"), 8);
  EXPECT_EQ(r.Texto("URLPOST"), " https://p.invalid/t ");
  EXPECT_EQ(r.Texto("URLPOSTRETCAN"), "");
  EXPECT_EQ(r.Texto("PASSWORDPAC"), "");

  // Modificar copies the row (ID 8) and changes only its endpoints.
  lista.ActualizaGridPacs();
  lista.DataGrid1->setCurrentIndex(lista.DataGrid1->model()->index(3, 0));
  EXPECT_TRUE(lista.DataGrid1->isColumnHidden(4));
  lista.cmdModificar->click();
  editor = lista.Editor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->windowTitle(), "Modificando un Pac");
  EXPECT_EQ(editor->TDBNID->value(), 8);
  EXPECT_FALSE(editor->cmbPac->isEnabled());
  EXPECT_EQ(editor->txtUrlPost->text(), " https://p.invalid/t ");
  editor->txtUrlPostRet->setText("https://p.invalid/r'1");
  mensajes.mensajes.clear();
  editor->cmdAceptar->click();
  EXPECT_EQ(mensajes.Textos(), QStringList{"Datos Modificados Correctamente."});
  EXPECT_EQ(con->Escalar("SELECT URLPOSTRET FROM PACS WHERE ID = 8").toString(), "https://p.invalid/r'1");
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM PACS").toInt(), 4);

  // The search narrows by the chosen column.
  lista.ActualizaGridPacs();
  QTest::keyClicks(lista.Text1, "sel");
  EXPECT_EQ(lista.DataGrid1->model()->rowCount(), 1);
}

// The modes no command opens are built all the same.
TEST_F(FormasPacs, ModosQueNingunComandoAbre) {
  con->Inserta("PACS", {"ID", "PAC", "PARTIDA", "PRINCIPAL", "URLSOAP", "URLPOST", "URLSOAPCAN", "URLPOSTCAN"},
               {4, "PRODIGIA", 2, 3, "urn:s", "https://p.invalid/t", "urn:c", "https://p.invalid/c"});

  // The list as a picker: no add or change buttons; a double-click copies the row
  // into the endpoint window (its mode untouched, not shown) and closes the list.
  frmGridPacs selector(s);
  selector.Accion = 5;
  selector.show();
  Captura(selector, "frmGridPacs-selector.png");
  EXPECT_FALSE(selector.cmdAgregar->isVisible());
  EXPECT_FALSE(selector.cmdModificar->isVisible());
  ASSERT_EQ(selector.DataGrid1->model()->rowCount(), 1);
  const QModelIndex celda = selector.DataGrid1->model()->index(0, 1);
  selector.DataGrid1->setCurrentIndex(celda);
  emit selector.DataGrid1->doubleClicked(celda);
  frmPacs* copiado = selector.Editor();
  ASSERT_TRUE(copiado);
  EXPECT_EQ(copiado->TDBNID->value(), 4);
  EXPECT_EQ(copiado->TDBNPartida->value(), 2);
  EXPECT_EQ(copiado->cmbPac->currentText(), "PRODIGIA");
  EXPECT_EQ(copiado->txtUrlPost->text(), "https://p.invalid/t");
  EXPECT_EQ(copiado->Accion, 0);
  EXPECT_FALSE(copiado->isVisible());
  EXPECT_FALSE(selector.isVisible());
  // Outside picker mode a double-click does nothing.
  frmGridPacs lista(s);
  lista.show();
  emit lista.DataGrid1->doubleClicked(lista.DataGrid1->model()->index(0, 1));
  EXPECT_FALSE(lista.Editor());
  EXPECT_TRUE(lista.isVisible());

  // "Eliminando un Pac": the fields of change mode disabled; Aceptar checks the
  // required fields and closes without writing (deleting a PAC is not offered).
  frmPacs eliminando(s);
  eliminando.Accion = 3;
  eliminando.TDBNID->setValue(4);
  eliminando.cmbPac->setEditText("PRODIGIA");
  eliminando.txtURLSoap->setText("urn:s");
  eliminando.txtUrlPost->setText("https://otro.invalid/t");
  eliminando.txtUrlSoapCancelacion->setText("urn:c");
  eliminando.show();
  Captura(eliminando, "frmPacs-eliminando.png");
  EXPECT_EQ(eliminando.windowTitle(), "Eliminando un Pac");
  for (QWidget* w : std::initializer_list<QWidget*>{eliminando.TDBNID, eliminando.TDBNPartida, eliminando.TDBNPrincipal,
                                                    eliminando.cmbPac})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(eliminando.txtUrlPost->isEnabled());
  eliminando.cmdAceptar->click();
  EXPECT_EQ(mensajes.Textos(), QStringList{"El campo UrlPostCancelacion es requerido"});
  EXPECT_TRUE(eliminando.isVisible());
  eliminando.txtUrlPostCancelacion->setText("https://p.invalid/c");
  mensajes.mensajes.clear();
  eliminando.cmdAceptar->click();
  EXPECT_TRUE(mensajes.mensajes.empty());
  EXPECT_FALSE(eliminando.isVisible());
  EXPECT_EQ(con->Escalar("SELECT COUNT(*) FROM PACS").toInt(), 1);
  EXPECT_EQ(con->Escalar("SELECT URLPOST FROM PACS WHERE ID = 4").toString(), "https://p.invalid/t");

  // Adding an account: design caption, nothing disabled, no PAC choices; one row
  // of the taxpayer's RFC with the password encrypted and no contract.
  con->Inserta("USUARIOSPACS", {"RFC", "PAC", "USUARIOPAC", "PASSWORDPAC"}, {"XAXX010101000", "ATEB", "a", "x"});
  frmUsuariosPacs agrega(s);
  agrega.Accion = 1;
  agrega.show();
  EXPECT_EQ(agrega.windowTitle(), "Configuración de Usuarios Pacs");
  EXPECT_EQ(agrega.cmbPac->count(), 0);
  for (QWidget* w : std::initializer_list<QWidget*>{agrega.cmbPac, agrega.txtUserPac, agrega.txtPasswordPac,
                                                    agrega.txtContrato})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  agrega.cmbPac->setEditText("ATEB");
  agrega.txtUserPac->setText("ateb.nuevo");
  agrega.txtPasswordPac->setText("cl'ave<1>");
  agrega.txtContrato->setText("no se guarda");
  Captura(agrega, "frmUsuariosPacs-agregando.png");
  mensajes.mensajes.clear();
  agrega.CmdGuardar->click();
  EXPECT_EQ(mensajes.Textos(), QStringList{"Datos Modificados Correctamente."});
  EXPECT_FALSE(agrega.isVisible());
  Registros r = con->Consulta("SELECT RFC, USUARIOPAC, PASSWORDPAC, CONTRATO FROM USUARIOSPACS WHERE PAC = 'ATEB' "
                              "ORDER BY RFC");
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("RFC"), "EKU9003173C9");
  EXPECT_EQ(r.Texto("USUARIOPAC"), "ateb.nuevo");
  EXPECT_TRUE(r.Texto("PASSWORDPAC").startsWith("gcm1:"));
  EXPECT_EQ(DescifraSecreto(s, r.Texto("PASSWORDPAC"), FormaAnterior::TextoPlano), "cl'ave<1>");
  EXPECT_TRUE(r.EsNulo("CONTRATO"));
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("USUARIOPAC"), "a");  // the other account untouched
  bd.GuardaArtefacto("formas-pacs-modos.db");
}
