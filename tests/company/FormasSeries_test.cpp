#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "EmpresaPrueba.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"
#include "platform/pki/ChequeosCertificado.h"

namespace {

struct SeriesFormas : EmpresaPrueba {
  SeriesFormas() {
    con->Inserta("VARSIS", {"CONTRIBUYENTE", "RFC"}, {"ESCUELA KEMPER URGATE SA DE CV", "EKU9003173C9"});
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"1"});
    QDir().mkpath(Ruta("salida"));
  }
};
}  // namespace

TEST(FormasSeries, AltaDesdeLaListaYEliminacion) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  EXPECT_EQ(fiel->windowTitle(), "Insertando Datos Hacienda");
  // Labels read as words: an "&" marks the key to the label's box, never shows.
  for (const QLabel* l : fiel->findChildren<QLabel*>()) {
    EXPECT_TRUE(!l->text().contains('&') || l->buddy()) << l->text().toStdString();
    EXPECT_FALSE(l->text().contains("LLave")) << l->text().toStdString();
  }
  fiel->EligeLlave(p.CopiaPki("EKU9003173C9.key"));
  fiel->EligeCertificado(p.CopiaPki("EKU9003173C9.cer"));
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtCertificado")->text(), "30001000000500003416");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "TxtArchiCerti")->text(), "EKU9003173C9.cer");
  QTest::keyClicks(Control<QLineEdit>(*fiel, "Txtserie"), "fa");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), "FA");
  Control<QLineEdit>(*fiel, "txtUbicacion")->setText(p.Ruta("salida") + "/");
  Control<QLineEdit>(*fiel, "txtContraseña")->setText("12345678a");
  Control<QComboBox>(*fiel, "cmbTipoDocumento")->setEditText("NotasCargo");  // not a kind: "Facturas" stays
  Captura(*fiel, "frmFiel.png");
  QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(p.mensajes.Textos().isEmpty()) << p.mensajes.Textos().join('|').toStdString();
  EXPECT_EQ(p.con->Escalar("SELECT TIPO_DOCUMENTO FROM CLAFIEL WHERE SERIE='FA'").toString(), "Facturas");

  Control<QLineEdit>(lista, "txtBusqueda")->setText("FA");
  lista.Busca();
  auto* grid = Control<QTableWidget>(lista, "FIELES");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 2)->text(), "FA");
  // Captions and values show whole, the folder's path too.
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString caption = grid->horizontalHeaderItem(c)->text();
    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(caption)) << caption.toStdString();
    EXPECT_GE(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(grid->item(0, c)->text()))
        << grid->item(0, c)->text().toStdString();
  }

  // Modify: the series cannot be edited, and a refused certificate changes nothing.
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "");
  QTest::mouseClick(Control<QPushButton>(lista, "cmdModificar"), Qt::LeftButton);
  fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  EXPECT_FALSE(Control<QLineEdit>(*fiel, "Txtserie")->isEnabled());
  EXPECT_EQ(Control<QLineEdit>(*fiel, "txtContraseña")->text(), "12345678a");
  fiel->EligeCertificado(p.CopiaPki("EKU9003173C9.cer", "otra"));
  EXPECT_EQ(p.mensajes.Textos(), QStringList{kMsgCertificadoSAT});
  fiel->close();

  p.mensajes.mensajes.clear();
  p.mensajes.Responde({true});
  QTest::mouseClick(Control<QPushButton>(lista, "cmdEliminar"), Qt::LeftButton);
  ASSERT_EQ(p.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(p.mensajes.preguntas[0].texto, "¿Desea Eliminar la Serie FA? ");
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"La Serie ha sido eliminada."});
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM CLAFIEL").toInt(), 0);
}

TEST(FormasSeries, NegativasYVentanaSinSucursales) {
  SeriesFormas p;
  p.EntraComo("JUAN", {"p_visualizar_series"});
  frmfoliacion lista(p.sesion);
  lista.show();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  EXPECT_EQ(lista.Fiel(), nullptr);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"JUAN no tiene permisos para este modulo"});

  p.con->Ejecuta("DELETE FROM SUCURSALES");
  p.con->Ejecuta("UPDATE USUARIOS SET p_agregar_series=1 WHERE login='JUAN'");
  p.mensajes.mensajes.clear();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  ASSERT_NE(lista.Fiel(), nullptr);
  EXPECT_EQ(p.mensajes.Textos(), QStringList{"Necesita primero dar de Alta una Sucursal"});
}

TEST(FormasSeries, SerieQueNoEsNombreDeCarpetaSeRechaza) {
  SeriesFormas p;
  p.instalacion.FijaValor("RFCExentoEmisorSAT", "EKU9003173C9");
  frmfoliacion lista(p.sesion);
  lista.show();
  lista.Activa();
  QTest::mouseClick(Control<QPushButton>(lista, "cmdAgregar"), Qt::LeftButton);
  frmFiel* fiel = lista.Fiel();
  ASSERT_NE(fiel, nullptr);
  fiel->EligeLlave(p.CopiaPki("EKU9003173C9.key"));
  fiel->EligeCertificado(p.CopiaPki("EKU9003173C9.cer"));
  Control<QLineEdit>(*fiel, "txtUbicacion")->setText(p.Ruta("salida"));
  Control<QLineEdit>(*fiel, "txtContraseña")->setText("12345678a");
  // Each refusal leaves the editor open with what was typed, for the next try.
  for (const QString serie : {"../X", "A/B"}) {
    Control<QLineEdit>(*fiel, "Txtserie")->setText(serie);  // pasted, past the key filter
    p.mensajes.mensajes.clear();
    QTest::mouseClick(Control<QPushButton>(*fiel, "cmdGuardar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.mensajes.Textos(), QStringList{"La serie \"" + serie +
                                               "\" no es válida: admite de 1 a 10 caracteres, solo letras, números y "
                                               "guion (-)"})
        << serie.toStdString();
    ASSERT_TRUE(fiel->isVisible()) << serie.toStdString();
    EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), serie);
    if (serie == "../X") Captura(*fiel, "frmFiel-serie-rechazada.png");
  }
  // A longer one stops at the column's ten characters, pasted or typed.
  Control<QLineEdit>(*fiel, "Txtserie")->setText("ABCDEFGHIJK");
  EXPECT_EQ(Control<QLineEdit>(*fiel, "Txtserie")->text(), "ABCDEFGHIJ");
  EXPECT_EQ(p.con->Escalar("SELECT COUNT(*) FROM CLAFIEL").toInt(), 0);
  EXPECT_FALSE(QFileInfo::exists(p.Ruta("X")));
  fiel->close();
}
