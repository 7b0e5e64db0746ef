#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "EntornoDocumentos.h"
#include "documents/forms/frmDocumentos.h"
#include "platform/db/Conexion.h"

namespace {

class FormaDocumentos : public ::testing::Test {
protected:
  void SetUp() override {
    SiembraDocumentos(e);
    e.con().Ejecuta("UPDATE USUARIOS SET p_todo = 1 WHERE LOGIN = ?", {e.sesion.sUsuario});
  }
  static void Elige(QComboBox* c, const QString& texto) {
    c->setCurrentIndex(c->findText(texto));
    ASSERT_GE(c->currentIndex(), 0) << texto.toStdString();
  }
  static QStringList Entradas(QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  }
  void Captura(QWidget& w, const QString& nombre) {
    const QString png = CarpetaTemporal() + u'/' + nombre;
    w.grab().save(png);
    GuardaArtefacto(png, nombre);
  }
  EntornoCfdi e;
};

TEST_F(FormaDocumentos, CargaTipoSucursalYBusqueda) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  // The load: the count of stamped documents of every kind and branch, and the
  // offer to query the document left in cancellation.
  EXPECT_EQ(f.lblTotalDocumentos->text(), "TOTAL DE DOCUMENTOS TIMBRADOS: 9");
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("Tiene Documentos con Estatus"));
  EXPECT_EQ(Entradas(f.cmbSucursal), (QStringList{"1", "2"}));
  EXPECT_EQ(f.dtpfecha->date(), e.con().Ahora().date());

  // A kind before a branch: the branch message, no lists.
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Seleccione una Sucursal para realizar la busqueda del Documento Fiscal."});
  EXPECT_EQ(f.txtRFC->count(), 0);
  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  EXPECT_EQ(Entradas(f.txtRFC), (QStringList{"CNO010101AA1", "OHA030303CC3", "PSU020202BB2"}));
  EXPECT_EQ(Entradas(f.txtNombreCliente), (QStringList{"COMERCIAL DEL NORTE", "O'HARA Y ASOCIADOS", "PAPELERA DEL SUR"}));
  QStringList series = Entradas(f.txtSerie);
  series.sort();
  EXPECT_EQ(series, (QStringList{" ", "A", "B"}));
  EXPECT_EQ(f.sTablaDocumento, "FACTURAS");

  f.cmdbuscar->click();
  EXPECT_EQ(f.GridDocumentos->rowCount(), 7);
  EXPECT_EQ(f.lblTitulo->text(), "FACTURAS");
  EXPECT_EQ(f.GridDocumentos->item(1, kColStatus)->text(), "Timbrada");
  EXPECT_EQ(f.GridDocumentos->horizontalHeaderItem(kColSerieReferencia)->text(), "Serie Referencia");
  EXPECT_TRUE(f.GridDocumentos->isColumnHidden(kColUUID));
  EXPECT_TRUE(f.cmdbuscar->isEnabled());
  f.GridDocumentos->selectRow(1);
  Captura(f, "frmDocumentos.png");

  // Withholding documents disable "Estatus SAT"; any other kind enables it again.
  Elige(f.cmbDocumento, "Retenciones");
  f.cmbDocumento_Click();
  EXPECT_FALSE(f.cmdStatusXML->isEnabled());
  f.cmdbuscar->click();
  EXPECT_EQ(f.GridDocumentos->rowCount(), 1);
  EXPECT_EQ(f.GridDocumentos->item(0, kColTotal)->text(), "0");
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  EXPECT_TRUE(f.cmdStatusXML->isEnabled());
}

TEST_F(FormaDocumentos, SinDocumentosLosComandosNoHacenNada) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  QStringList llamadas;
  f.servicios.muestraDocumento = [&](Sesion&, const QString& modo, const QString&, const QString&, int) {
    llamadas << modo;
  };
  // Before any search.
  for (QPushButton* b : {f.cmdCancelarXML, f.cmdStatusXML, f.cmdDuplicadoXML, f.cmdVisualizarPDF, f.cmdEnviarDocto})
    b->click();
  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  Elige(f.cmbDocumento, "Nota de Crédito");
  f.cmbDocumento_Click();
  e.mensajes.mensajes.clear();
  f.cmdbuscar->click();
  EXPECT_EQ(f.lblTitulo->text(), "No se encontró Información del Documento de Nota de Crédito");
  EXPECT_EQ(f.GridDocumentos->rowCount(), 1);
  EXPECT_TRUE(f.EsGridVacio());
  for (QPushButton* b : {f.cmdCancelarXML, f.cmdStatusXML, f.cmdDuplicadoXML, f.cmdVisualizarPDF, f.cmdEnviarDocto})
    b->click();
  EXPECT_TRUE(llamadas.isEmpty());
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('|').toStdString();

  // A chosen row goes to its command.
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  f.cmdbuscar->click();
  f.GridDocumentos->selectRow(0);
  f.cmdVisualizarPDF->click();
  EXPECT_EQ(llamadas, QStringList{"PDF"});
}

TEST_F(FormaDocumentos, CajasDeClienteCompletanYSeLlenan) {
  e.mensajes.Responde({false});
  frmDocumentos f(e.sesion);
  f.show();
  // Without a kind the boxes refuse.
  f.txtRFC->setFocus();
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_P);
  ASSERT_FALSE(e.mensajes.mensajes.empty());
  EXPECT_EQ(e.mensajes.mensajes.back().texto, "El campo Documento es requerido");
  EXPECT_EQ(e.mensajes.mensajes.back().titulo, "YOQ (Validando  el campo Documento)");

  Elige(f.cmbSucursal, "1");
  f.cmbSucursal_Click();
  Elige(f.cmbDocumento, "Facturas");
  f.cmbDocumento_Click();
  f.txtRFC->setEditText(QString());
  f.txtRFC->lineEdit()->setFocus();
  QTest::keyClicks(f.txtRFC->lineEdit(), "ps");
  EXPECT_EQ(f.txtRFC->currentText(), "PSU020202BB2");
  EXPECT_EQ(f.txtRFC->lineEdit()->selectedText(), "U020202BB2");
  // Backspace skips the next completion.
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(f.txtRFC->currentText(), "PS");
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Return);
  // Emptying the RFC box empties the name box.
  f.txtNombreCliente->setEditText("X");
  f.txtRFC->lineEdit()->selectAll();
  QTest::keyClick(f.txtRFC->lineEdit(), Qt::Key_Delete);
  EXPECT_EQ(f.txtNombreCliente->currentText(), "");

  // Picking a name fills the RFC box with its RFC.
  f.txtNombreCliente->setEditText("PAPELERA DEL SUR");
  f.LlenarCampos_txtNombreCliente(f.txtNombreCliente);
  EXPECT_EQ(f.txtRFC->currentText(), "PSU020202BB2");
  // The name box completes inline too.
  f.txtNombreCliente->setEditText(QString());
  f.txtNombreCliente->lineEdit()->setFocus();
  QTest::keyClicks(f.txtNombreCliente->lineEdit(), "com");
  EXPECT_EQ(f.txtNombreCliente->currentText(), "COMERCIAL DEL NORTE");
}

}  // namespace
