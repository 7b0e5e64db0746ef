// The receiver the invoice form shows after a person changes the RFC box is the
// one sealed and stamped: none of the previous client's values reaches the CFDI.
#include "capture/FacturarPrueba.h"
#include "capture/ListaClientesPrueba.h"

#include <QAbstractItemView>
#include <QTableView>

#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "common/TecladoPrueba.h"
#include "platform/xml/DocumentoXml.h"

namespace {

class EmisionReceptor : public EmisionFacturarPrueba {
protected:
  void SetUp() override {
    EmisionFacturarPrueba::SetUp();
    const QStringList columnas{"RFC",    "CONTRIBUYENTE", "CP",    "DIRECCION", "COLONIA", "CIUDAD", "ESTADO",
                               "DELEGACION", "PAIS",      "PLAZO", "CORREO",    "REGIMENFISCALRECEPTOR"};
    // A person without fiscal obligations, and the test certificate's receiver.
    e.con().Inserta("CLIENTES", columnas,
                    {"MALS850101AB1", "SOFIA MARTINEZ LOPEZ", "06600", "HAMBURGO 5", "JUAREZ", "CIUDAD DE MEXICO",
                     "CIUDAD DE MEXICO", "CUAUHTEMOC", "MEXICO", 7, "sofia@example.com", "616"});
    e.con().Inserta("CLIENTES", columnas,
                    {"MCI7306249Y1", "MUNICIPIO DE CUAUTITLAN IZCALLI", "54700", "AV. JUAREZ 12", "CENTRO", "CUAUTITLAN",
                     "MEXICO", "CUAUTITLAN IZCALLI", "MEXICO", 30, "", "603"});
  }
  void TearDown() override {
    if (forma) forma->hide();  // its focus leaves while the form still handles it
  }

  // "Buscar Cliente", the client of that RFC double-clicked in the list.
  void EligeEnLaLista(const QString& rfc) { ::EligeEnLaLista(*forma, rfc); }

  // A click into the RFC box, its text selected, `rfc` typed over it and Tab.
  void TecleaRfcYTab(const QString& rfc) {
    ClicYEscribe(forma->txtRFC, QString());
    SeleccionaTodo(forma->txtRFC->lineEdit());
    QTest::keyClicks(forma->txtRFC->lineEdit(), rfc);
    QTest::keyClick(forma->txtRFC->lineEdit(), Qt::Key_Tab);
  }

  // The stamped file's Receptor, each attribute as its name=value.
  static QStringList Receptor(const QByteArray& xml) {
    DocumentoXml d;
    EXPECT_TRUE(d.CargaBytes(xml));
    const NodoXml r = d.SeleccionaNodo("cfdi:Comprobante/cfdi:Receptor");
    QStringList a;
    for (const char* n : {"Rfc", "Nombre", "DomicilioFiscalReceptor", "ResidenciaFiscal", "NumRegIdTrib",
                          "RegimenFiscalReceptor", "UsoCFDI"})
      a << QStringLiteral("%1=%2").arg(QLatin1String(n), r.Atributo(QString::fromLatin1(n)));
    return a;
  }
};

}  // namespace

// A client of regime 616 chosen through the client list, then another stored
// client's RFC typed over the RFC box and Tab: the form shows the second client,
// regime 603 included, and that receiver is sealed, stamped and valid against
// the SAT's schemas.
TEST_F(EmisionReceptor, ElRfcTecleadoSobreOtroClienteSeSellaConSuRegimen) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  forma->show();
  ASSERT_NO_FATAL_FAILURE(EligeEnLaLista("MALS850101AB1"));
  ASSERT_TRUE(forma->txtRegimenFiscalReceptor->currentText().startsWith("616"));
  TecleaRfcYTab("MCI7306249Y1");
  EXPECT_EQ(forma->txtNombreCliente->currentText(), "MUNICIPIO DE CUAUTITLAN IZCALLI");
  EXPECT_EQ(forma->txtCodigoPostal->text(), "54700");
  EXPECT_EQ(CapturaFactura::Clave(forma->txtRegimenFiscalReceptor->currentText()), "603");
  EXPECT_TRUE(forma->txtUsoCFDI->currentText().startsWith("G03")) << forma->txtUsoCFDI->currentText().toStdString();
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  const QByteArray xml = GeneraYRevisa(pac, 1, "receptor-rfc-tecleado.xml");
  EXPECT_EQ(Receptor(xml), (QStringList{"Rfc=MCI7306249Y1", "Nombre=MUNICIPIO DE CUAUTITLAN IZCALLI",
                                        "DomicilioFiscalReceptor=54700", "ResidenciaFiscal=", "NumRegIdTrib=",
                                        "RegimenFiscalReceptor=603", "UsoCFDI=G03"}));
}

// A client chosen, then the national generic RFC typed over it and a name typed:
// the form shows regime 616, use S01 and the place of issue as the receiver's
// postal code, and the stamped file carries exactly those.
TEST_F(EmisionReceptor, ElRfcGenericoTecleadoSobreUnClienteSeSellaComoLoMuestraLaForma) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  forma->show();
  ASSERT_NO_FATAL_FAILURE(EligeEnLaLista("MCI7306249Y1"));
  TecleaRfcYTab("XAXX010101000");
  EXPECT_TRUE(forma->txtNombreCliente->currentText().isEmpty());
  ClicYEscribe(forma->txtNombreCliente, "VENTA DE MOSTRADOR");
  QTest::keyClick(forma->txtNombreCliente->lineEdit(), Qt::Key_Tab);
  EXPECT_EQ(forma->txtCodigoPostal->text(), forma->txtLugarExpedicion->text());
  EXPECT_EQ(forma->txtCodigoPostal->text(), "86000");
  EXPECT_EQ(forma->txtRegimenFiscalReceptor->currentText(), "616 - Sin obligaciones fiscales");
  EXPECT_TRUE(forma->txtUsoCFDI->currentText().startsWith("S01")) << forma->txtUsoCFDI->currentText().toStdString();
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  const QByteArray xml = GeneraYRevisa(pac, 1, "receptor-rfc-generico-tecleado.xml");
  EXPECT_EQ(Receptor(xml), (QStringList{"Rfc=XAXX010101000", "Nombre=VENTA DE MOSTRADOR",
                                        "DomicilioFiscalReceptor=86000", "ResidenciaFiscal=", "NumRegIdTrib=",
                                        "RegimenFiscalReceptor=616", "UsoCFDI=S01"}));
}
