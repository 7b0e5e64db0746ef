// A transfer with Carta Porte goes to the issuer itself (CP107): whatever client
// was chosen before or after the kind or the complement, the form shows, the
// save stores, the stamped file seals and the printout prints the company as
// receiver; a company without its fiscal postal code is told where to give it.
#include "capture/FacturarPrueba.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>

#include "capture/ReceptorTraslado.h"
#include "capture/emision/ChequeosDocumento.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "platform/xml/DocumentoXml.h"
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"

namespace {

// The company's own address, and a client's that must not reach the transfer.
const std::pair<const char*, const char*> kDomicilioEmpresa[] = {
    {"DIRECCION", "AV. PASEO TABASCO 1203"}, {"COLONIA", "LINDAVISTA"}, {"CIUDAD", "VILLAHERMOSA"},
    {"ESTADO", "TABASCO"},                   {"DELEGACION", "CENTRO"},  {"PAIS", "MEXICO"}};
const char* const kRfcCliente = "MCI7306249Y1";

}  // namespace

class TrasladoReceptorEmisor : public EmisionFacturarPrueba {
protected:
  void SetUp() override {
    EmisionFacturarPrueba::SetUp();
    e.con().Ejecuta("UPDATE VARSIS SET CP = '86000'");
    for (const auto& [columna, valor] : kDomicilioEmpresa)
      e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET %1 = ?").arg(QLatin1String(columna)), {QString::fromUtf8(valor)});
    e.con().Inserta("CLIENTES",
                    {"CONTRIBUYENTE", "RFC", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "CP", "ESTADO", "PAIS",
                     "PLAZO", "REGIMENFISCALRECEPTOR"},
                    {"MUNICIPIO DE CUAUTITLAN IZCALLI", kRfcCliente, "CALLE DEL CLIENTE 77", "SAN MARTIN OBISPO",
                     "CUAUTITLAN IZCALLI", "CUAUTITLAN IZCALLI", "54700", "MEXICO", "MEX - México", 30, "603"});
    forma->CargaListasFactura();
  }
  // The client chosen as a person does: its RFC typed and confirmed with Enter.
  void EligeCliente() {
    forma->txtRFC->setFocus();
    forma->CargaClientePorRFC(QString::fromLatin1(kRfcCliente));
    ASSERT_EQ(forma->txtCodigoPostal->text(), "54700");
    ASSERT_EQ(forma->txtDireccion->text(), "CALLE DEL CLIENTE 77");
  }
  void EligeTraslado() {
    ASSERT_NO_FATAL_FAILURE(EligeConClic(forma->cmbDocumento, "Traslado"));
    Elige(forma->txtSerie, "TR");
    forma->txtSerie_Click();
    // The test catalogs name the voucher type, the use and the currency apart
    // from the SAT's descriptions the kind looks for: chosen as CapturaTrasladoPropio does.
    Elige(forma->txtTipoDeComprobante, "T - Traslado");
    Elige(forma->txtUsoCFDI, "S01 - Sin efectos fiscales.");
    Elige(forma->txtMoneda, "XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda");
  }
  // The goods as the transfer's lines, then the complement chosen and captured.
  void EligeCartaPorte() {
    AgregaLineaSinImpuestos("GANADO EN PIE", "1", "10", "10101500");
    AgregaLineaSinImpuestos("BECERROS", "3", "5", "10101501");
    // Ticked and chosen from its list (the item may still be the list's current
    // one after the last document: the choice opens it all the same).
    forma->chkComplemento->click();
    Elige(forma->txtComplementos, "CARTA PORTE");
    forma->txtComplementos_Click();
    auto* cp = forma->findChild<frmComplementoCartaPorte*>();
    ASSERT_TRUE(cp);
    ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(*cp, e.sesion, e.mensajes, true));
    // Closed as a person closes it: gone before the next document opens its own.
    cp->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // What the form shows of a transfer with Carta Porte: the issuer, its boxes
  // closed to clients, and the word that says why.
  void RevisaFormaConEmisor() {
    EXPECT_EQ(forma->txtRFC->currentText(), "EKU9003173C9");
    EXPECT_EQ(forma->txtNombreCliente->currentText(), "ESCUELA KEMPER URGATE");
    EXPECT_EQ(forma->txtCodigoPostal->text(), "86000");
    EXPECT_EQ(forma->txtDireccion->text(), "AV. PASEO TABASCO 1203");
    EXPECT_TRUE(forma->txtRegimenFiscalReceptor->currentText().startsWith("601")) << forma->txtRegimenFiscalReceptor->currentText().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{forma->txtRFC, forma->txtNombreCliente, forma->cmdBuscar,
                                                     forma->frameRFC, forma->txtCodigoPostal, forma->txtDireccion,
                                                     forma->txtRegimenFiscalReceptor})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(forma->lblReceptorEmisor->isHidden());
    EXPECT_TRUE(forma->lblReceptorEmisor->text().contains("CP107")) << forma->lblReceptorEmisor->text().toStdString();
  }
};

// The sequences a person follows, each issued through "Generar Documento" and
// the fake PAC: the stored header, the stamped file (schemas, SAT string, seal,
// the rules) and the printout read by pdftotext carry the issuer as receiver.
TEST_F(TrasladoReceptorEmisor, ElReceptorEsElEmisorEnCualquierOrden) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  PacFalso pac;
  TimbraConPacFalso(pac);
  enum class Paso { Cliente, Traslado, CartaPorte, ListaAbierta, ClienteDeLaLista, HandlerDelTipo };
  const struct {
    const char* caso;
    std::vector<Paso> pasos;
  } casos[] = {
      {"cliente antes de elegir Traslado", {Paso::Cliente, Paso::Traslado, Paso::CartaPorte}},
      {"cliente después de Traslado y la Carta Porte al final", {Paso::Traslado, Paso::Cliente, Paso::CartaPorte}},
      {"cliente de la lista ya abierta con la Carta Porte elegida",
       {Paso::ListaAbierta, Paso::Traslado, Paso::CartaPorte, Paso::ClienteDeLaLista}},
      {"Carta Porte capturada en una factura y luego Traslado", {Paso::CartaPorte, Paso::Traslado}},
      {"cliente y Carta Porte en una factura y luego Traslado", {Paso::Cliente, Paso::CartaPorte, Paso::Traslado}},
      // With the SAT's own voucher types the kind's list is filled as the kind
      // changes, and the voucher type's handler runs before the kind's own.
      {"Carta Porte en una factura, Traslado, y el tipo de documento atendido después del tipo de comprobante",
       {Paso::CartaPorte, Paso::Traslado, Paso::HandlerDelTipo, Paso::Traslado}},
  };
  int folio = 0;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (Paso p : k.pasos) {
      switch (p) {
        case Paso::Cliente: ASSERT_NO_FATAL_FAILURE(EligeCliente()); break;
        case Paso::Traslado: ASSERT_NO_FATAL_FAILURE(EligeTraslado()); break;
        case Paso::CartaPorte: ASSERT_NO_FATAL_FAILURE(EligeCartaPorte()); break;
        case Paso::ListaAbierta: forma->cmdBuscar->click(); break;
        case Paso::HandlerDelTipo: forma->cmbDocumento_Click(); break;
        case Paso::ClienteDeLaLista: {
          // The client double-clicked in the list opened before.
          auto* lista = qobject_cast<frmGridClientes*>(forma->UltimaListaClientes());
          ASSERT_TRUE(lista);
          auto* grid = lista->findChild<QTableView*>();
          ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
          grid->setCurrentIndex(grid->model()->index(0, 1));
          e.mensajes.mensajes.clear();
          emit grid->doubleClicked(grid->currentIndex());
          EXPECT_EQ(e.mensajes.Textos(), QStringList{ClienteNoTomadoEnTraslado()});
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          break;
        }
      }
    }
    ASSERT_NO_FATAL_FAILURE(RevisaFormaConEmisor());

    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    ++folio;
    ASSERT_TRUE(e.mensajes.Textos().contains(QStringLiteral("Traslado %1 GENERADA EXITOSAMENTE").arg(folio)))
        << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
    Registros h = e.con().Consulta("SELECT RFC, NOMBRE, CP, DIRECCION, COLONIA, REGIMENFISCALRECEPTOR, REGIMEN FROM "
                                   "TRASLADOS WHERE SERIE = 'TR' AND FOLIO = ?",
                                   {folio});
    ASSERT_TRUE(h.Siguiente());
    EXPECT_EQ(h.Texto("RFC"), "EKU9003173C9");
    EXPECT_EQ(h.Texto("NOMBRE"), "ESCUELA KEMPER URGATE");
    EXPECT_EQ(h.Texto("CP"), "86000");
    EXPECT_EQ(h.Texto("DIRECCION"), "AV. PASEO TABASCO 1203");
    EXPECT_EQ(h.Texto("COLONIA"), "LINDAVISTA");
    EXPECT_EQ(h.Texto("REGIMENFISCALRECEPTOR"), h.Texto("REGIMEN"));

    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/TR%1.xml").arg(folio);
    RevisaArchivoTimbrado(e.con(), "TR", folio, archivo, pac);
    GuardaArtefacto(archivo, QStringLiteral("traslado-cp-receptor-emisor-%1.xml").arg(folio));
    DocumentoXml xml;
    ASSERT_TRUE(xml.CargaArchivo(archivo));
    const NodoXml emisor = xml.ElementosPorNombre("cfdi:Emisor").front();
    const NodoXml receptor = xml.ElementosPorNombre("cfdi:Receptor").front();
    EXPECT_EQ(receptor.Atributo("Rfc"), emisor.Atributo("Rfc"));
    EXPECT_EQ(receptor.Atributo("Nombre"), emisor.Atributo("Nombre"));
    EXPECT_EQ(receptor.Atributo("RegimenFiscalReceptor"), emisor.Atributo("RegimenFiscal"));
    EXPECT_EQ(receptor.Atributo("DomicilioFiscalReceptor"), "86000");
    EXPECT_EQ(receptor.Atributo("UsoCFDI"), "S01");

    const QString pdf = e.sesion.sCarpetaDatos + QStringLiteral("/TR%1.PDF").arg(folio);
    ASSERT_TRUE(QFile::exists(pdf));
    GuardaArtefacto(pdf, QStringLiteral("traslado-cp-receptor-emisor-%1.PDF").arg(folio));
    const QString t = TextoDelPdf(pdf);
    for (const char* impreso : {"AV. PASEO TABASCO 1203", "LINDAVISTA", "86000", "601"})
      EXPECT_TRUE(t.contains(QString::fromUtf8(impreso))) << impreso << "\n" << t.toStdString();
    // (The Carta Porte's destination names the client's RFC as its receiver of the goods.)
    for (const char* ausente : {"CALLE DEL CLIENTE", "SAN MARTIN OBISPO", "54700", "MUNICIPIO DE CUAUTITLAN"})
      EXPECT_FALSE(t.contains(QString::fromUtf8(ausente))) << ausente << "\n" << t.toStdString();

    // The next document opens the receiver again to clients.
    EXPECT_TRUE(forma->txtRFC->isEnabled());
    EXPECT_TRUE(forma->cmdBuscar->isEnabled());
    EXPECT_TRUE(forma->lblReceptorEmisor->isHidden());
  }
}

// Leaving the transfer or its Carta Porte opens the receiver again; a transfer
// without Carta Porte keeps the client a person chose, as the SAT allows.
TEST_F(TrasladoReceptorEmisor, SinCartaPorteOSinTrasladoElClienteSeElige) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  ASSERT_NO_FATAL_FAILURE(EligeTraslado());
  ASSERT_NO_FATAL_FAILURE(EligeCartaPorte());
  ASSERT_NO_FATAL_FAILURE(RevisaFormaConEmisor());
  forma->chkComplemento->click();  // the complement taken off
  EXPECT_TRUE(forma->txtRFC->isEnabled());
  EXPECT_TRUE(forma->txtCodigoPostal->isEnabled());
  EXPECT_TRUE(forma->lblReceptorEmisor->isHidden());
  // Open again, no box keeps the issuer's values as if it were a client.
  for (const auto& [caja, emisor] : {std::pair<QWidget*, const char*>{forma->txtRFC, "EKU9003173C9"},
                                    {forma->txtNombreCliente, "ESCUELA KEMPER URGATE"},
                                    {forma->txtCodigoPostal, "86000"}, {forma->txtDireccion, "AV. PASEO TABASCO 1203"},
                                    {forma->txtColonia, "LINDAVISTA"}}) {
    const QString texto = qobject_cast<QComboBox*>(caja) ? qobject_cast<QComboBox*>(caja)->currentText()
                                                         : qobject_cast<QLineEdit*>(caja)->text();
    EXPECT_NE(texto, QString::fromUtf8(emisor)) << caja->objectName().toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(EligeCliente());
  EXPECT_EQ(forma->txtRFC->currentText(), kRfcCliente);
  ASSERT_NO_FATAL_FAILURE(EligeConClic(forma->cmbDocumento, "Factura"));
  EXPECT_TRUE(forma->txtRFC->isEnabled());
  EXPECT_TRUE(forma->cmdBuscar->isEnabled());
  // The kind changed back from a transfer with Carta Porte: the receiver boxes
  // open and let go of the issuer.
  ASSERT_NO_FATAL_FAILURE(EligeTraslado());
  forma->chkComplemento->click();
  Elige(forma->txtComplementos, "CARTA PORTE");
  ASSERT_NO_FATAL_FAILURE(RevisaFormaConEmisor());
  ASSERT_NO_FATAL_FAILURE(EligeConClic(forma->cmbDocumento, "Factura"));
  for (QWidget* w : std::initializer_list<QWidget*>{forma->txtRFC, forma->txtNombreCliente, forma->cmdBuscar,
                                                   forma->txtCodigoPostal, forma->txtDireccion})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(forma->txtRFC->currentText().isEmpty()) << forma->txtRFC->currentText().toStdString();
  EXPECT_TRUE(forma->txtNombreCliente->currentText().isEmpty());
  EXPECT_NE(forma->txtDireccion->text(), "AV. PASEO TABASCO 1203");
  EXPECT_TRUE(forma->lblReceptorEmisor->isHidden());
}

// The save's own check, whatever the boxes hold: a transfer with Carta Porte
// takes the company's receiver; a company record without its fiscal postal code
// (or its RFC, or its name) is refused with the boxes of "Contribuyente" that
// give them, before any folio.
TEST_F(TrasladoReceptorEmisor, LaEmpresaSinCodigoPostalSeDiceDondeDarlo) {
  const struct {
    const char* caso;
    const char* columnas;  // emptied in VARSIS
    const char* casillas;
  } casos[] = {
      {"sin código postal", "CP", "casilla «CP»"},
      {"sin código postal ni RFC", "CP,RFC", "casillas «RFC» y «CP»"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    for (const QString& c : QString::fromLatin1(k.columnas).split(u','))
      e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET %1 = NULL").arg(c));
    CapturaDocumento c = EntornoEmision::Captura(QStringLiteral("Traslado"));
    c.textos["txtSerie"] = "TR";
    c.textos["txtTipoDeComprobante"] = "T - Traslado";
    c.textos["txtComplementos"] = "CARTA PORTE";
    EstadoCampos estado;
    QString serie;
    e.mensajes.mensajes.clear();
    EXPECT_FALSE(ChequeaCaptura(e.sesion, c, false, ganchos, serie, estado));
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("|").toStdString();
    const QString texto = e.mensajes.Textos().front();
    for (const QString& parte : {QStringLiteral("CP107"), QStringLiteral("«Contribuyente»"),
                                 QStringLiteral("«Datos Fiscales de Contribuyente»"), QString::fromUtf8(k.casillas)})
      EXPECT_TRUE(texto.contains(parte)) << parte.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(Cuenta("TRASLADOS", "TR"), 0);
    e.con().Ejecuta("UPDATE VARSIS SET CP = '86000', RFC = 'EKU9003173C9'");
  }

  // The form tells it as soon as the transfer takes its Carta Porte.
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  e.con().Ejecuta("UPDATE VARSIS SET CP = ''");
  ASSERT_NO_FATAL_FAILURE(EligeTraslado());
  ASSERT_NO_FATAL_FAILURE(EligeCartaPorte());
  EXPECT_FALSE(forma->lblReceptorEmisor->isHidden());
  EXPECT_TRUE(forma->lblReceptorEmisor->text().contains(QStringLiteral("«Contribuyente»")))
      << forma->lblReceptorEmisor->text().toStdString();
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{forma->lblReceptorEmisor->text()});
  EXPECT_EQ(Cuenta("TRASLADOS", "TR"), 0);
}

// A transfer stored by an earlier version with the issuer's RFC over a client's
// address (the document sealed Rfc = the issuer's) prints the issuer's address
// under the issuer's name; a transfer to a client prints the client's.
TEST_F(TrasladoReceptorEmisor, LaImpresionDelTrasladoAlEmisorLlevaSuDomicilio) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  PacFalso pac;
  TimbraConPacFalso(pac);
  ASSERT_NO_FATAL_FAILURE(EligeTraslado());
  ASSERT_NO_FATAL_FAILURE(EligeCartaPorte());
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Traslado 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const struct {
    const char* caso;
    const char* rfc;
    bool emisor;
  } casos[] = {{"al emisor, guardado con el domicilio de un cliente", "EKU9003173C9", true},
               {"a un cliente", kRfcCliente, false}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    e.con().Ejecuta("UPDATE TRASLADOS SET RFC = ?, DIRECCION = 'CALLE DEL CLIENTE 77', COLONIA = 'SAN MARTIN OBISPO', "
                    "CIUDAD = 'CUAUTITLAN IZCALLI', DELEGACION = 'CUAUTITLAN IZCALLI' WHERE SERIE = 'TR' AND FOLIO = 1",
                    {QString::fromLatin1(k.rfc)});
    auto a = PreparaReporteTraslado(e.sesion, QStringLiteral("4.0"), QStringLiteral("TR"), 1, 1, 0, 0, false, false);
    a->Ejecuta();
    const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("TR"), 1);
    ASSERT_TRUE(QFile::exists(pdf));
    GuardaArtefacto(pdf, QStringLiteral("traslado-domicilio-%1.PDF").arg(k.emisor ? "emisor" : "cliente"));
    const QString t = TextoDelPdf(pdf);
    // The issuer's block at the top prints the company's address either way:
    // the receiver's box is what changes.
    EXPECT_EQ(t.contains("CALLE DEL CLIENTE 77"), !k.emisor) << t.toStdString();
    EXPECT_EQ(t.contains("DIRECCIÓN: AV. PASEO TABASCO 1203"), k.emisor) << t.toStdString();
    EXPECT_EQ(t.contains("DELEG. CENTRO"), k.emisor) << t.toStdString();
  }
}

// Which documents the rule fixes: a transfer (by its kind or its voucher type)
// with Carta Porte; not an invoice with Carta Porte, nor a transfer without it.
TEST(ReceptorEsElEmisor, SoloElTrasladoConCartaPorte) {
  const struct {
    const char *documento, *tipo, *complemento;
    bool fijo;
  } casos[] = {
      {"Traslado", "T - Traslado", "CARTA PORTE", true},  {"Traslado", "", "CARTA PORTE", true},
      {"Factura", "T - Traslado", "CARTA PORTE", true},   {"Traslado", "T - Traslado", "", false},
      {"Traslado", "T - Traslado", "COMERCIO EXTERIOR", false}, {"Factura", "I - Ingreso", "CARTA PORTE", false},
  };
  for (const auto& k : casos)
    EXPECT_EQ(ReceptorEsElEmisor(k.documento, k.tipo, k.complemento), k.fijo)
        << k.documento << " / " << k.tipo << " / " << k.complemento;
}
