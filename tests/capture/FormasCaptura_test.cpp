#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "capture/complementos/forms/frmNotariosPublicos.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/ControlesCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/forms/frmFacturar.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "shell/forms/UtileriasControles.h"
#include "shell/forms/frmAyuda.h"
#include "EntornoCaptura.h"

namespace {

QStringList Items(const QComboBox& c) {
  QStringList l;
  for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
  return l;
}

void Elige(QComboBox& c, const QString& texto) {
  const int i = c.findText(texto);
  ASSERT_GE(i, 0) << texto.toStdString();
  c.setCurrentIndex(i);
}

// The invoice form, loaded, over a fresh database.
struct Factura : EntornoCaptura {
  explicit Factura(const QString& usuario = QStringLiteral("CAPTURA_A")) : EntornoCaptura(usuario), forma(sesion) {
    forma.abreFoliacion = [this] { ++foliacionAbierta; };
    forma.Form_Load();
  }
  frmFacturar forma;
  int foliacionAbierta = 0;
};

void GuardaCaptura(QWidget& forma, const QString& nombre) {
  forma.show();
  QApplication::processEvents();
  const QString archivo = CarpetaTemporal() + QLatin1Char('/') + nombre;
  ASSERT_TRUE(forma.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, nombre);
}

}  // namespace

TEST(FormasCaptura, FacturaAbreConLosTiposYSeriesDeLaSucursal) {
  Factura f;
  frmFacturar& m = f.forma;
  EXPECT_TRUE(f.mensajes.mensajes.empty()) << f.mensajes.Textos().join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Items(*m.cmbDocumento),
            (QStringList{"Factura", "Factura Global", QString::fromUtf8("Nota de Crédito"), "Traslado"}));
  EXPECT_EQ(m.cmbDocumento->currentText(), QStringLiteral("Factura"));
  EXPECT_EQ(m.cmbSucursal->currentText(), QStringLiteral("MATRIZ"));
  EXPECT_EQ(Items(*m.txtSerie), (QStringList{"A", "B"}));
  EXPECT_EQ(m.sSerieDocumento, QStringLiteral("A"));
  EXPECT_EQ(m.txtLugarExpedicion->text(), QStringLiteral("44100"));
  EXPECT_EQ(m.txtRegimen->text(), QStringLiteral("601"));
  // The IVA rate is the chosen branch's, not the last branch read.
  EXPECT_EQ(m.tdbPorcentajeIva->Valor().TextoMinimo(), QStringLiteral("16"));
  EXPECT_EQ(m.txtCodigoPostal->text(), QStringLiteral("00000"));
  EXPECT_FALSE(m.txtPeriodicidad->isEnabled());
  EXPECT_TRUE(m.chkPagare->isChecked());
  EXPECT_FALSE(m.chkServicio->isEnabled());
  EXPECT_EQ(m.txtPlazo->text(), QStringLiteral("0"));
  EXPECT_EQ(m.MSFGrelacionados->rowCount(), 1);
  EXPECT_EQ(m.PartidaRelacionados, 0);
  EXPECT_EQ(m.txtTitulo->count(), 12);
  EXPECT_EQ(m.txtComplementos->count(), 7);
  EXPECT_TRUE(m.frameRelacionados->Plegado());

  // Each kind: its series, voucher type, income text and tables (a transfer keeps
  // the pair of the kind before it).
  struct Caso {
    const char* documento;
    QStringList series;
    const char* comprobante;
    const char* ingresoPor;
    const char* tabla;
    const char* tipoSerie;
  };
  const Caso casos[] = {
      {"Factura", {"A", "B"}, "I - Ingreso", "VENTA", "FACTURAS", "Facturas"},
      {"Nota de Crédito", {"NC"}, "E - Egreso", "DEVOLUCION", "NOTASCRED", "NotasCred"},
      {"Traslado", {"T"}, "T - Traslado", "TRASLADO", "NOTASCRED", "Traslados"},
      {"Factura Global", {"A", "B"}, "I - Ingreso", "VENTA GLOBAL", "FACTURAS", "Facturas"},
  };
  for (const Caso& c : casos) {
    const QString documento = QString::fromUtf8(c.documento);
    Elige(*m.cmbDocumento, documento);
    const CapturaFactura k = m.Captura();
    EXPECT_EQ(Items(*m.txtSerie), c.series) << c.documento;
    EXPECT_EQ(k.sSerieDocumento, c.series.first()) << c.documento;
    EXPECT_EQ(k.txtTipoDeComprobante, QString::fromUtf8(c.comprobante)) << c.documento;
    EXPECT_EQ(k.txtIngresoPor, QString::fromUtf8(c.ingresoPor)) << c.documento;
    EXPECT_EQ(k.tablaEncabezado, QString::fromUtf8(c.tabla)) << c.documento;
    EXPECT_EQ(k.sTipoDocumentoSerie, QString::fromUtf8(c.tipoSerie)) << c.documento;
  }

  // Another branch: its own series and IVA rate; one without series for the
  // kind shows the message and opens the series register.
  Elige(*m.cmbDocumento, QStringLiteral("Factura"));
  Elige(*m.cmbSucursal, QStringLiteral("FRONTERA"));
  EXPECT_EQ(Items(*m.txtSerie), QStringList{"F"});
  EXPECT_EQ(m.tdbPorcentajeIva->Valor().TextoMinimo(), QStringLiteral("8"));
  Elige(*m.cmbDocumento, QString::fromUtf8("Nota de Crédito"));
  EXPECT_TRUE(m.txtSerie->count() == 0);
  EXPECT_EQ(f.foliacionAbierta, 1);
  EXPECT_TRUE(f.mensajes.Textos().contains(QString::fromUtf8(
      "La Sucursal no cuenta con Serie para ese Tipo de Documento Nota de Crédito, Ingrese una Serie en Sellos Digitales")));
}

// A branch without series for the kind the form opens on: one box and the
// series register opened once, though the load and the kind both fill the list.
TEST(FormasCaptura, SinSerieAlAbrirUnSoloAviso) {
  EntornoCaptura e;
  e.con->Ejecuta(QStringLiteral("DELETE FROM CLAFIEL WHERE TIPO_DOCUMENTO = 'Facturas'"));
  frmFacturar forma(e.sesion);
  int foliacionAbierta = 0;
  forma.abreFoliacion = [&] { ++foliacionAbierta; };
  forma.Form_Load();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("La Sucursal no cuenta con Serie para ese Tipo de Documento "
                                                            "Factura, Ingrese una Serie en Sellos Digitales")});
  EXPECT_EQ(foliacionAbierta, 1);
  // Another kind with series, then back: said again.
  Elige(*forma.cmbDocumento, QStringLiteral("Traslado"));
  Elige(*forma.cmbDocumento, QStringLiteral("Factura"));
  EXPECT_EQ(e.mensajes.Textos().size(), 2);
  EXPECT_EQ(foliacionAbierta, 2);
}

TEST(FormasCaptura, GlobalYTrasladoPonenSusValores) {
  Factura f;
  frmFacturar& m = f.forma;
  Elige(*m.cmbDocumento, QStringLiteral("Factura Global"));
  CapturaFactura k = m.Captura();
  const std::pair<QString, QString> global[] = {
      {k.receptor.txtNombreCliente, "PUBLICO EN GENERAL"},
      {k.receptor.txtRFC, "XAXX010101000"},
      {k.txtMetodoPago, QString::fromUtf8("PUE - Pago en una sola exhibición")},
      {k.txtUsoCFDI, "S01 - Sin efectos fiscales."},
      {k.receptor.txtRegimenFiscalReceptor, "616 - Sin obligaciones fiscales"},
      {k.receptor.txtCodigoPostal, "45050"},
      {k.receptor.txtCiudad, "ZAPOPAN"},
      {k.receptor.txtDireccion, "AV. PATRIA 100"},
      {k.txtIngresoPor, "VENTA GLOBAL"}};
  for (const auto& [valor, esperado] : global) EXPECT_EQ(valor, esperado);
  EXPECT_FALSE(m.txtRFC->isEnabled());
  EXPECT_FALSE(m.txtNombreCliente->isEnabled());
  EXPECT_TRUE(m.txtPeriodicidad->isEnabled());
  // Periodicity 05: issuer regime 621 and the two-month periods only.
  Elige(*m.txtPeriodicidad, QStringLiteral("05 - Bimestral"));
  EXPECT_EQ(m.txtRegimen->text(), QStringLiteral("621"));
  EXPECT_EQ(m.txtMeses->count(), 6);
  EXPECT_TRUE(m.txtMeses->itemText(0).startsWith(QStringLiteral("13")));

  Elige(*m.cmbDocumento, QStringLiteral("Traslado"));
  k = m.Captura();
  const std::pair<QString, QString> traslado[] = {
      {k.receptor.txtNombreCliente, "ESCUELA KEMPER URGATE"},
      {k.receptor.txtRFC, "EKU9003173C9"},
      {k.receptor.txtCodigoPostal, "45050"},
      {k.txtMoneda, QString::fromUtf8("XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda")},
      {k.txtMetodoPago, ""},
      {k.txtFormaPago, ""},
      {k.txtUsoCFDI, "S01 - Sin efectos fiscales."},
      {m.sFormatoMoneda, "$##,###,###,##0"},
      {k.txtRegimen, "601"}};
  for (const auto& [valor, esperado] : traslado) EXPECT_EQ(valor, esperado);
  EXPECT_EQ(f.sesion.sClaveUsoCFDI, QStringLiteral("S01"));
  EXPECT_TRUE(m.txtRFC->isEnabled());

  Elige(*m.cmbDocumento, QStringLiteral("Factura"));
  k = m.Captura();
  EXPECT_TRUE(k.receptor.txtRFC.isEmpty());
  EXPECT_TRUE(k.receptor.txtNombreCliente.isEmpty());
  EXPECT_EQ(k.receptor.txtCodigoPostal, QStringLiteral("00000"));
  EXPECT_TRUE(k.txtPeriodicidad.isEmpty());
  EXPECT_FALSE(m.txtPeriodicidad->isEnabled());
}

TEST(FormasCaptura, ReceptorPorRFCNombreYListaDeClientes) {
  Factura f;
  frmFacturar& m = f.forma;
  m.show();
  // Type-ahead: "a" completes the first RFC beginning with A; the rest selected.
  m.txtRFC->setFocus();
  QTest::keyClicks(m.txtRFC->lineEdit(), QStringLiteral("a"));
  EXPECT_EQ(m.txtRFC->currentText(), QStringLiteral("AAA010101AAA"));
  EXPECT_EQ(m.txtRFC->lineEdit()->selectedText(), QStringLiteral("AA010101AAA"));
  QTest::keyClick(m.txtRFC->lineEdit(), Qt::Key_Return);
  CapturaFactura k = m.Captura();
  const std::pair<QString, QString> alfa[] = {
      {k.receptor.txtNombreCliente, "ALFA COMERCIAL"}, {k.receptor.txtCodigoPostal, "44100"},
      {k.receptor.txtColonia, "GUADALAJARA CENTRO"},   {k.receptor.txtEstado, "JALISCO"},
      {k.receptor.txtPlazo, "15"},                     {k.receptor.txtCorreoElectronico, "alfa@example.com"},
      {k.receptor.txtNumCtaPag, "1234"}};
  for (const auto& [valor, esperado] : alfa) EXPECT_EQ(valor, esperado);
  // The stored text stays, though c_Colonia gives 44100 no colony.
  EXPECT_EQ(m.txtColonia->currentText(), QStringLiteral("GUADALAJARA CENTRO"));

  // The public fill by RFC; an apostrophe in a name is an ordinary character.
  m.CargaClientePorRFC(QStringLiteral("OHA800101AB1"));
  EXPECT_EQ(m.txtNombreCliente->currentText(), QStringLiteral("O'HARA Y ASOCIADOS"));
  // The fill by RFC brings the client's regime as the fill by name does.
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith(QStringLiteral("612")))
      << m.txtRegimenFiscalReceptor->currentText().toStdString();
  // Picking a name fills the regime too.
  Elige(*m.txtNombreCliente, QStringLiteral("ALFA COMERCIAL"));
  EXPECT_EQ(m.txtRFC->currentText(), QStringLiteral("AAA010101AAA"));
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith(QStringLiteral("601")));

  // A pick among clients that share a generic RFC fills exactly the one picked.
  const qint64 sur = f.Cuenta(QStringLiteral("SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"), {"MOSTRADOR SUR"});
  const int indice = m.txtRFC->findData(sur);
  ASSERT_GE(indice, 0);
  m.txtRFC->setCurrentIndex(indice);
  EXPECT_EQ(m.txtNombreCliente->currentText(), QStringLiteral("MOSTRADOR SUR"));
  // A generic receiver's fiscal postal code is the place of issue (the SAT's
  // CFDI40149), whatever its client row holds; its regime 616.
  EXPECT_EQ(m.txtCodigoPostal->text(), m.txtLugarExpedicion->text());
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith(QStringLiteral("616")));

  // Emptying the RFC clears the receptor, the regime its client brought with it.
  m.txtRFC->setEditText(QString());
  k = m.Captura();
  EXPECT_TRUE(k.receptor.txtNombreCliente.isEmpty());
  EXPECT_TRUE(k.receptor.txtCodigoPostal.isEmpty());
  EXPECT_EQ(k.receptor.txtPlazo, QStringLiteral("0"));
  EXPECT_TRUE(k.receptor.txtRegimenFiscalReceptor.isEmpty());

  // The client list opened by "Buscar Cliente" writes the picked client.
  m.cmdBuscar_Click();
  auto* lista = qobject_cast<frmGridClientes*>(m.UltimaListaClientes());
  ASSERT_NE(lista, nullptr);
  QAbstractItemModel* modelo = lista->DataGrid1->model();
  int fila = -1;
  for (int i = 0; i < modelo->rowCount(); ++i)
    if (modelo->index(i, 1).data().toString() == QLatin1String("OHA800101AB1")) fila = i;
  ASSERT_GE(fila, 0);
  lista->DataGrid1->setCurrentIndex(modelo->index(fila, 0));
  lista->Elige();
  k = m.Captura();
  EXPECT_EQ(k.receptor.txtRFC, QStringLiteral("OHA800101AB1"));
  EXPECT_EQ(k.receptor.txtNombreCliente, QStringLiteral("O'HARA Y ASOCIADOS"));
  EXPECT_EQ(k.receptor.txtColonia, QStringLiteral("JUAREZ"));
  EXPECT_EQ(k.receptor.txtPlazo, QStringLiteral("30"));
}

// Names that differ only in letter case, and one that begins like them: the
// list runs without regard to case, and every way of taking a client (its RFC,
// its name, the client list) shows exactly that client's RFC and name, though the
// type-ahead of the boxes completes to the first item that begins alike.
TEST(FormasCaptura, ReceptorExactoConNombresQueSoloDifierenEnMayusculas) {
  Factura f;
  frmFacturar& m = f.forma;
  const std::pair<const char*, const char*> clientes[] = {
      {"ACM010101AB1", "Acme"}, {"ACM010101AB", "ACME SA DE CV"}, {"ACE010101AB3", "ACME"}, {"ACM0101011A2", "acme sa"}};
  for (const auto& [rfc, nombre] : clientes)
    f.con->Inserta("CLIENTES", {"RFC", "CONTRIBUYENTE", "PAIS", "PLAZO"}, {rfc, nombre, "MEXICO", 0});
  m.CargaListasFactura();
  EXPECT_EQ(Items(*m.txtNombreCliente),
            (QStringList{"Acme", "ACME", "acme sa", "ACME SA DE CV", "ALFA COMERCIAL", "MOSTRADOR NORTE",
                         "MOSTRADOR SUR", "O'HARA Y ASOCIADOS"}));

  auto porLista = [&](const QString& rfc) {
    m.cmdBuscar_Click();
    auto* lista = qobject_cast<frmGridClientes*>(m.UltimaListaClientes());
    ASSERT_NE(lista, nullptr);
    QAbstractItemModel* modelo = lista->DataGrid1->model();
    for (int i = 0; i < modelo->rowCount(); ++i)
      if (modelo->index(i, 1).data().toString() == rfc) lista->DataGrid1->setCurrentIndex(modelo->index(i, 0));
    lista->Elige();
  };
  const std::pair<const char*, std::function<void(const QString&, const QString&)>> formas[] = {
      {"RFC escrito", [&](const QString& rfc, const QString&) { m.CargaClientePorRFC(rfc); }},
      {"RFC de la lista", [&](const QString& rfc, const QString&) { Elige(*m.txtRFC, rfc); }},
      {"nombre de la lista", [&](const QString&, const QString& nombre) { Elige(*m.txtNombreCliente, nombre); }},
      {"lista de clientes", [&](const QString& rfc, const QString&) { porLista(rfc); }},
  };
  for (const auto& [forma, toma] : formas)
    for (const auto& [rfc, nombre] : clientes) {
      m.txtRFC->setEditText(QString());
      toma(QString::fromLatin1(rfc), QString::fromLatin1(nombre));
      EXPECT_EQ(m.txtNombreCliente->currentText(), QString::fromLatin1(nombre)) << forma << " " << rfc;
      EXPECT_EQ(m.txtRFC->currentText(), QString::fromLatin1(rfc)) << forma << " " << nombre;
    }
  // Enter in the name box after a fill takes that same client again.
  m.CargaClientePorRFC(QStringLiteral("ACE010101AB3"));
  m.txtNombreCliente->lineEdit()->setFocus();
  QTest::keyClick(m.txtNombreCliente->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(m.txtRFC->currentText(), QStringLiteral("ACE010101AB3"));
  EXPECT_EQ(m.txtNombreCliente->currentText(), QStringLiteral("ACME"));
}

// Choosing another branch shows its regime, place of issue and IVA rate, on both
// capture forms, and the captured header carries them.
TEST(FormasCaptura, OtraSucursalTraeSuRegimenYLugarDeExpedicion) {
  Factura f;
  frmFacturar& m = f.forma;
  frmFacturar_Pagos p(f.sesion);
  p.abreFoliacion = [] {};
  p.Form_Load();
  struct Caso {
    const char* sucursal;
    const char* regimen;
    const char* cp;
    const char* iva;
  };
  const Caso casos[] = {{"FRONTERA", "626", "06600", "8"}, {"MATRIZ", "601", "44100", "16"}};
  for (const Caso& c : casos) {
    Elige(*m.cmbSucursal, QString::fromLatin1(c.sucursal));
    const CapturaFactura k = m.Captura();
    EXPECT_EQ(k.cmbSucursal, QString::fromLatin1(c.sucursal));
    EXPECT_EQ(k.txtRegimen, QString::fromLatin1(c.regimen)) << c.sucursal;
    EXPECT_EQ(k.txtLugarExpedicion, QString::fromLatin1(c.cp)) << c.sucursal;
    EXPECT_EQ(k.tdbPorcentajeIva.TextoMinimo(), QString::fromLatin1(c.iva)) << c.sucursal;
    Elige(*p.cmbSucursal, QString::fromLatin1(c.sucursal));
    EXPECT_EQ(p.Captura().txtLugarExpedicion, QString::fromLatin1(c.cp)) << c.sucursal;
    EXPECT_EQ(p.txtRegimen->text().left(3), QString::fromLatin1(c.regimen)) << c.sucursal;
  }
  p.close();
}

TEST(FormasCaptura, CodigoPostalLlenaEstadoMunicipioYColonias) {
  Factura f;
  frmFacturar& m = f.forma;
  m.show();
  // 44100 has no colony in the SAT's c_Colonia.
  m.txtCodigoPostal->setText(QStringLiteral("44100"));
  EXPECT_EQ(m.txtEstado->currentText(), QStringLiteral("Jalisco"));
  EXPECT_EQ(m.txtDelegacion->currentText(), QStringLiteral("Guadalajara"));
  EXPECT_EQ(m.txtColonia->count(), 0);
  EXPECT_EQ(m.txtCiudad->currentText(), QStringLiteral("Ameca"));
  EXPECT_EQ(m.txtCiudad->count(), 12);
  // Leaving the box with the same code keeps what the user picked.
  m.txtCodigoPostal->setFocus();
  m.txtCiudad->setCurrentIndex(2);
  m.txtColonia->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(m.txtCiudad->currentText(), QStringLiteral("Guadalajara"));

  // 64103 of Monterrey, with its four colonies.
  m.txtCodigoPostal->setText(QStringLiteral("64103"));
  EXPECT_EQ(m.txtEstado->currentText(), QString::fromUtf8("Nuevo León"));
  EXPECT_EQ(m.txtDelegacion->currentText(), QStringLiteral("Monterrey"));
  EXPECT_EQ(Items(*m.txtColonia),
            (QStringList{"Ignacio Altamirano", QString::fromUtf8("Mejía Barrón"), "Periodistas", QString::fromUtf8("Unión Antorchista")}));
  // None of them is chosen for the person.
  EXPECT_EQ(m.txtColonia->currentText(), QString());
  m.txtCodigoPostal->setFocus();
  m.txtColonia->setCurrentIndex(2);
  m.txtCiudad->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(m.txtColonia->currentText(), QStringLiteral("Periodistas"));

  // Codes the catalog lacks (a prefix, an unknown one) and the empty text change
  // nothing; a code without colonias empties the colonia.
  for (const char* cp : {"6410", "00500", ""}) {
    m.txtCodigoPostal->setText(QString::fromLatin1(cp));
    EXPECT_EQ(m.txtEstado->currentText(), QString::fromUtf8("Nuevo León")) << cp;
    EXPECT_EQ(m.txtColonia->currentText(), QStringLiteral("Periodistas")) << cp;
  }
  m.txtCodigoPostal->setText(QStringLiteral("45050"));
  EXPECT_EQ(m.txtDelegacion->currentText(), QStringLiteral("Zapopan"));
  EXPECT_EQ(m.txtColonia->count(), 0);
  EXPECT_TRUE(m.txtColonia->currentText().isEmpty());
}

TEST(FormasCaptura, CfdiRelacionadoPorSerieYFolio) {
  Factura f;
  frmFacturar& m = f.forma;
  m.chkTipoRelacion->click();
  EXPECT_TRUE(m.frmTipoRel->isEnabled());
  EXPECT_FALSE(m.frameRelacionados->Plegado());
  Elige(*m.txtTipoRelacion, QStringLiteral("04 - Sustitución de los CFDI previos").left(0) + m.txtTipoRelacion->itemText(3));
  const QString tipo = m.txtTipoRelacion->currentText();
  ASSERT_TRUE(tipo.startsWith(QStringLiteral("04")));

  struct Caso {
    const char* serie;
    const char* folio;
    const char* mensaje;  // nullptr: none
    int filas;
  };
  const Caso casos[] = {
      {"A", "15", nullptr, 1},
      {" A ", " 15 ", nullptr, 2},
      {"A", "16", "Ese documento no está timbrado", 2},
      {"A", "99", "No existe ese documento", 2},
      {"A", "12A", nullptr, 2},
      {"A", "", nullptr, 2},
  };
  for (const Caso& c : casos) {
    f.mensajes.mensajes.clear();
    m.txtSerieRelacionado->setText(QString::fromLatin1(c.serie));
    m.txtFolioRelacionado->setText(QString::fromLatin1(c.folio));
    QTest::keyClick(m.txtFolioRelacionado, Qt::Key_Return);
    EXPECT_EQ(m.PartidaRelacionados, c.filas) << c.folio;
    EXPECT_EQ(f.mensajes.Textos(), c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{}) << c.folio;
    EXPECT_EQ(m.txtSerieRelacionado->text(), QString::fromLatin1(c.serie));
  }
  CapturaFactura k = m.Captura();
  ASSERT_EQ(k.relacionados.size(), 2u);
  for (const CfdiRelacionado& r : k.relacionados) {
    EXPECT_EQ(r.uuid, QStringLiteral("6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
    EXPECT_EQ(r.ClaveTipoRelacion(), QStringLiteral("04"));
  }
  EXPECT_TRUE(m.txtUUID->text().isEmpty());

  // A row loaded for change is written back in place with the new relation type.
  m.MSFGrelacionados->setCurrentCell(1, 0);
  m.cmdModificaRelacionado_Click();
  EXPECT_EQ(m.txtUUID->text(), QStringLiteral("6F0B2E3A-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
  m.txtTipoRelacion->setCurrentIndex(0);
  QTest::keyClick(m.txtUUID, Qt::Key_Return);
  EXPECT_EQ(m.PartidaRelacionados, 2);
  EXPECT_TRUE(m.Captura().relacionados[1].tipoRelacion.startsWith(QStringLiteral("01")));
  EXPECT_TRUE(m.txtTipoRelacion->currentText().isEmpty());
  EXPECT_TRUE(m.txtUUID->text().isEmpty());

  // A UUID typed in is added by its button too, shown beside the box.
  EXPECT_FALSE(m.cmdAgregaRelacionado->isHidden());
  m.txtUUID->setText(QStringLiteral("9A8B7C6D-1C2D-4E5F-8A9B-0C1D2E3F4A5B"));
  QTest::mouseClick(m.cmdAgregaRelacionado, Qt::LeftButton);
  EXPECT_EQ(m.PartidaRelacionados, 3);
  EXPECT_TRUE(m.txtUUID->text().isEmpty());
  m.MSFGrelacionados->setCurrentCell(2, 0);
  m.cmdEliminaRelacionado_Click();
  EXPECT_EQ(m.PartidaRelacionados, 2);

  // A blank UUID is refused; removing the last rows leaves one empty row.
  m.txtUUID->setText(QStringLiteral("   "));
  m.cmdAgregaRelacionado_Click();
  EXPECT_EQ(m.PartidaRelacionados, 2);
  m.cmdEliminaRelacionado_Click();
  m.cmdEliminaRelacionado_Click();
  EXPECT_EQ(m.PartidaRelacionados, 0);
  EXPECT_EQ(m.MSFGrelacionados->rowCount(), 1);
  EXPECT_TRUE(f.mensajes.Textos().contains(QStringLiteral("No existen partidas de Comprobantes Relacionados")));
}

TEST(FormasCaptura, AbrirComoOtroUsuarioDejaSusTemporales) {
  Factura a(QStringLiteral("CAPTURA_A"));
  const QStringList col{"QUIEN", "FOLIO_TEMP", "NOMBREADDENDA"};
  for (const char* quien : {"CAPTURA_A", "CAPTURA_B"}) {
    a.con->Inserta("TEMP_ADDENDA", col, {quien, 3, "LIVERPOOL"});
    a.con->Inserta("TEMP_IMPUESTOS", {"QUIEN", "FOLIO_TEMP"}, {quien, 7});
  }
  // User B opens the form on the same database: only B's scratch rows go.
  Sesion b = a.sesion;
  b.sUsuario = QStringLiteral("CAPTURA_B");
  {
    frmFacturar formaB(b);
    formaB.abreFoliacion = [] {};
    formaB.Form_Load();
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM TEMP_ADDENDA WHERE QUIEN = ?");
    EXPECT_EQ(a.Cuenta(cuenta, {"CAPTURA_A"}), 1);
    EXPECT_EQ(a.Cuenta(cuenta, {"CAPTURA_B"}), 0);
    // Leaving removes B's tax scratch of the capture, never A's.
    formaB.FolioTempImpuestos = 7;
    formaB.cmdSalir_Click();
  }
  const QString impuestos = QStringLiteral("SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?");
  EXPECT_EQ(a.Cuenta(impuestos, {"CAPTURA_A"}), 1);
  EXPECT_EQ(a.Cuenta(impuestos, {"CAPTURA_B"}), 0);
  a.bd.GuardaArtefacto(QStringLiteral("temporales.sqlite"));
}

TEST(FormasCaptura, MetodoMonedaYDespachoDeComplementos) {
  Factura f;
  frmFacturar& m = f.forma;
  // PPD forces "99 - Por definir"; leaving the method box keeps a chosen means.
  Elige(*m.txtMetodoPago, QStringLiteral("PPD - Pago en parcialidades o diferido"));
  EXPECT_EQ(m.txtFormaPago->currentText(), QStringLiteral("99 - Por definir"));
  Elige(*m.txtMetodoPago, QString::fromUtf8("PUE - Pago en una sola exhibición"));
  EXPECT_TRUE(m.txtFormaPago->currentText().isEmpty());
  Elige(*m.txtFormaPago, QStringLiteral("03 - Transferencia electrónica de fondos").left(0) + m.txtFormaPago->itemText(2));
  const QString forma = m.txtFormaPago->currentText();
  emit m.txtMetodoPago->perdioFoco();
  EXPECT_EQ(m.txtFormaPago->currentText(), forma);
  // Under PPD the means stays "99 - Por definir": choosing another one, or leaving the box with another typed,
  // puts it back.
  Elige(*m.txtMetodoPago, QStringLiteral("PPD - Pago en parcialidades o diferido"));
  const QString otra = m.txtFormaPago->itemText(m.txtFormaPago->currentIndex() == 1 ? 2 : 1);
  ASSERT_FALSE(otra.startsWith(QLatin1String("99")));
  Elige(*m.txtFormaPago, otra);
  EXPECT_EQ(m.txtFormaPago->currentText(), QStringLiteral("99 - Por definir"));
  m.txtFormaPago->setEditText(QStringLiteral("01 - Efectivo"));
  emit m.txtFormaPago->perdioFoco();
  EXPECT_EQ(m.txtFormaPago->currentText(), QStringLiteral("99 - Por definir"));

  // The currency's decimals give the amount format of the five total boxes.
  const std::pair<const char*, const char*> monedas[] = {
      {"MXN", "$##,###,###,##0.00"}, {"XXX", "$##,###,###,##0"}, {"BHD", "$##,###,###,##0.000"}, {"ZZZ", "$##,###,###,##0.000"}};
  for (const auto& [clave, formato] : monedas) {
    m.txtMoneda->setEditText(QString::fromLatin1(clave) + QStringLiteral(" - x"));
    EXPECT_EQ(m.sFormatoMoneda, QString::fromLatin1(formato)) << clave;
    EXPECT_EQ(m.tdbTotal->Formato(), QString::fromLatin1(formato)) << clave;
  }
  f.mensajes.mensajes.clear();
  m.txtMoneda->setEditText(QStringLiteral("USD - x"));
  m.txtMoneda_LostFocus();
  m.txtMoneda->setEditText(QStringLiteral("MXN - x"));
  m.txtMoneda_LostFocus();
  EXPECT_EQ(f.mensajes.Textos(), QStringList{"Debe Ingresar un Tipo de Cambio"});
  EXPECT_EQ(m.tdbTipoCambio->Valor().TextoMinimo(), QStringLiteral("1"));
  // No currency (XXX, as a transfer carries) asks no exchange rate either.
  m.tdbTipoCambio->setValor(Decimal::De("20"));
  m.txtMoneda->setEditText(QString::fromUtf8("XXX - Los códigos asignados para las transacciones en que intervenga ninguna moneda"));
  m.txtMoneda_LostFocus();
  EXPECT_EQ(f.mensajes.Textos(), QStringList{"Debe Ingresar un Tipo de Cambio"});
  EXPECT_EQ(m.tdbTipoCambio->Valor().TextoMinimo(), QStringLiteral("1"));

  // Notaries opens its capture form; an entry without a form says so; one with
  // its form opens it once and brings it forward the next time. Foreign trade
  // picks export 02 silently.
  m.chkComplemento->click();
  EXPECT_TRUE(m.txtComplementos->isEnabled());
  Elige(*m.txtComplementos, QStringLiteral("NOTARIOS PUBLICOS"));
  auto* notarios = m.findChild<frmNotariosPublicos*>();
  ASSERT_TRUE(notarios);
  EXPECT_TRUE(notarios->isVisible());
  notarios->close();
  m.formasComplemento.erase(QStringLiteral("IEDU"));
  f.mensajes.mensajes.clear();
  Elige(*m.txtComplementos, QStringLiteral("IEDU"));
  EXPECT_EQ(f.mensajes.Textos(), QStringList{QString::fromUtf8("El módulo IEDU aún no está disponible.")});
  int creadas = 0;
  QWidget* ultima = nullptr;
  m.formasComplemento[QStringLiteral("COMERCIO EXTERIOR")] = [&](frmFacturar&, QWidget* abierta) -> QWidget* {
    if (abierta) return abierta;
    ++creadas;
    ultima = new QWidget;
    ultima->setAttribute(Qt::WA_DeleteOnClose);
    return ultima;
  };
  f.mensajes.mensajes.clear();
  Elige(*m.txtComplementos, QStringLiteral("COMERCIO EXTERIOR"));
  EXPECT_TRUE(m.txtExportacion->currentText().startsWith(QStringLiteral("02")));
  Elige(*m.txtComplementos, QStringLiteral("INE"));
  Elige(*m.txtComplementos, QStringLiteral("COMERCIO EXTERIOR"));
  EXPECT_EQ(creadas, 1);
  EXPECT_TRUE(f.mensajes.Textos().filter(QStringLiteral("Exportación")).isEmpty());
  delete ultima;
  // Clearing the box empties the list's text and folds the section.
  m.chkComplemento->click();
  EXPECT_TRUE(m.txtComplementos->currentText().isEmpty());
  EXPECT_TRUE(m.frameComplementos->Plegado());
}

TEST(FormasCaptura, PagoAbreConReciboDePagoYSuSerie) {
  EntornoCaptura e;
  frmFacturar_Pagos m(e.sesion);
  m.abreFoliacion = [] {};
  m.Form_Load();
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(m.cmbDocumento->currentText(), QStringLiteral("Recibo de Pago"));
  EXPECT_FALSE(m.cmbDocumento->isEnabled());
  EXPECT_EQ(Items(*m.txtSerie), QStringList{"P"});
  EXPECT_EQ(m.sSerieDocumento, QStringLiteral("P"));
  EXPECT_EQ(m.txtTipoDeComprobante->currentText(), QStringLiteral("P - Pago"));
  EXPECT_EQ(m.txtIngresoPor->text(), QStringLiteral("PAGO"));
  const CapturaFactura k = m.Captura();
  EXPECT_EQ(k.tablaEncabezado, QStringLiteral("PAGOS"));
  EXPECT_EQ(k.txtRegimen, QStringLiteral("601"));
  EXPECT_FALSE(m.TabControl->isTabVisible(2));
  EXPECT_FALSE(m.txtCertPago->isEnabled());
  EXPECT_FALSE(m.lblSelloPago->isEnabled());
  EXPECT_EQ(m.txtCodigoPostal->maxLength(), 5);
  EXPECT_TRUE(m.frameRelacionados->Plegado());
  // A fill by name selects the regime by key only.
  Elige(*m.txtNombreCliente, QStringLiteral("ALFA COMERCIAL"));
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith(QStringLiteral("601")));
}

TEST(FormasCaptura, CapturasDePantallaDeAmbasFormas) {
  Factura f;
  f.forma.CargaClientePorRFC(QStringLiteral("AAA010101AAA"));
  f.forma.frameDatosCliente->Alterna();
  GuardaCaptura(f.forma, QStringLiteral("frmFacturar.png"));
  f.forma.TabControl->setCurrentIndex(1);
  GuardaCaptura(f.forma, QStringLiteral("frmFacturar_detalle.png"));
  frmFacturar_Pagos p(f.sesion);
  p.abreFoliacion = [] {};
  p.Form_Load();
  GuardaCaptura(p, QStringLiteral("frmFacturar_Pagos.png"));
  p.TabControl->setCurrentIndex(1);
  GuardaCaptura(p, QStringLiteral("frmFacturar_Pagos_pagos.png"));
  f.forma.close();
  p.close();
}

namespace {

// Types each character as a key press carrying that text (accented letters too).
void Teclea(QWidget* caja, const QString& texto) {
  for (const QChar c : texto) {
    QKeyEvent e(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    QApplication::sendEvent(caja, &e);
  }
}

void Envia(QWidget* w, QEvent::Type tipo) {
  if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
    QFocusEvent e(tipo, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  } else {
    QEvent e(tipo);
    QApplication::sendEvent(w, &e);
  }
}

}  // namespace

TEST(FormasCaptura, FiltrosDeTeclasYCuentaDePago) {
  Factura f;
  frmFacturar& m = f.forma;
  m.show();
  struct Caso {
    QWidget* caja;
    const char* tecleado;
    const char* queda;
  };
  const Caso casos[] = {
      {m.txtDireccion, "ñé@!a\"&#%$;=<?", "ÑÉA\"&#%$"},
      {m.txtColonia->lineEdit(), "centro ü", "CENTRO Ü"},
      {m.txtCodigoPostal, "44a1 00", "44100"},
      {m.txtFolioAnterior, "12x3", "123"},
      {m.txtIngresoPor, "x@", "VENTAX@"},
      {m.txtMetodoPago->lineEdit(), "pó1ñ", "PÓ1Ñ"},
      {m.txtNumCtaPag, "ab-1", "AB-1"},
  };
  for (const Caso& c : casos) {
    auto* l = qobject_cast<QLineEdit*>(c.caja);
    ASSERT_NE(l, nullptr);
    if (l != m.txtIngresoPor) l->clear();
    l->end(false);
    Teclea(c.caja, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(l->text(), QString::fromUtf8(c.queda)) << c.tecleado;
  }
  // With the foreign-trade complement a postal code takes any character.
  m.txtComplementos->setEditText(QStringLiteral("COMERCIO EXTERIOR"));
  m.txtCodigoPostal->clear();
  Teclea(m.txtCodigoPostal, QStringLiteral("sw1a 1aa"));
  EXPECT_EQ(m.txtCodigoPostal->text(), QStringLiteral("sw1a 1aa"));

  // The account number needs at least four characters when it holds any.
  const std::pair<const char*, bool> cuentas[] = {{"123", true}, {" 12 ", true}, {"", false}, {"1234", false}};
  for (const auto& [cuenta, aviso] : cuentas) {
    f.mensajes.mensajes.clear();
    m.txtNumCtaPag->setText(QString::fromLatin1(cuenta));
    Envia(m.txtNumCtaPag, QEvent::FocusOut);
    EXPECT_EQ(f.mensajes.mensajes.size(), aviso ? 1u : 0u) << cuenta;
    if (aviso) EXPECT_EQ(f.mensajes.mensajes[0].titulo, QStringLiteral("YOQFAC"));
    EXPECT_EQ(m.txtNumCtaPag->palette().color(QPalette::Base), aviso ? kColorAviso : kColorValido) << cuenta;
  }
}

TEST(FormasCaptura, AyudaPorFocoRatonYPanelPlegado) {
  Factura f;
  AyudaContextual ayuda(nullptr);
  f.sesion.ayuda = &ayuda;
  frmFacturar& m = f.forma;
  Envia(m.txtRFC, QEvent::FocusIn);  // help off: nothing asked
  m.cmdAyuda->click();
  ASSERT_TRUE(ayuda.bAyudaActiva());
  struct Caso {
    QWidget* control;
    QEvent::Type evento;
    const char* texto;
  };
  const Caso casos[] = {
      {m.txtRFC, QEvent::FocusIn, "Seleccione el RFC del cliente al que se le generará este documento."},
      {m.cmdGenerar, QEvent::Enter, "Genera el documento y lo manda a timbrar."},
      {m.MSFGImpuestos, QEvent::Enter, "Genera el documento y lo manda a timbrar."},  // a key without text
      {m.txtRFC, QEvent::Enter, "Genera el documento y lo manda a timbrar."},         // focus only
      {&m, QEvent::Enter, "Seleccione un componente del formulario para obtener información acerca de él."},
  };
  for (const Caso& c : casos) {
    Envia(c.control, c.evento);
    EXPECT_EQ(ayuda.Panel()->Texto(), QString::fromUtf8(c.texto)) << c.control->objectName().toStdString();
  }
  // A click on a folded panel's title asks for the panel's text; unfolded, nothing.
  QTest::mouseClick(m.lblFrameDatosCliente, Qt::LeftButton);
  EXPECT_TRUE(ayuda.Panel()->Texto().startsWith(QStringLiteral("Ingrese los datos del cliente")));
  m.frameDatosCliente->Alterna();
  Envia(m.cmdGenerar, QEvent::Enter);
  QTest::mouseClick(m.lblFrameDatosCliente, Qt::LeftButton);
  EXPECT_EQ(ayuda.Panel()->Texto(), QStringLiteral("Genera el documento y lo manda a timbrar."));
  m.cmdAyuda->click();
  EXPECT_FALSE(ayuda.bAyudaActiva());
}

TEST(FormasCaptura, LimpiaCamposConservaLosEtiquetados) {
  Factura f;
  frmFacturar& m = f.forma;
  m.txtObservaciones->setText(QStringLiteral("ENTREGA EN ALMACEN"));
  m.tdbTotal->setValor(Decimal::De(QStringLiteral("116.00")));
  m.txtDescuento->setText(QStringLiteral("Descuento"));
  m.LimpiaCamposCaptura();
  EXPECT_EQ(m.txtIngresoPor->text(), QStringLiteral("VENTA"));
  EXPECT_EQ(m.tdbPorcentajeIva->Valor().TextoMinimo(), QStringLiteral("16"));
  EXPECT_EQ(m.txtDescuento->text(), QStringLiteral("Descuento"));
  EXPECT_TRUE(m.txtObservaciones->text().isEmpty());
  EXPECT_TRUE(m.tdbTotal->Valor().EsCero());
  EXPECT_EQ(m.tdbTotal->text(), QStringLiteral("$0.00"));
}

TEST(FormasCaptura, ComboDistingueEleccionDeEscritura) {
  ComboCaptura c(true);
  int clics = 0, cambios = 0;
  QObject::connect(&c, &ComboCaptura::clic, [&] { ++clics; });
  QObject::connect(&c, &ComboCaptura::cambio, [&] { ++cambios; });
  LlenaSinElegir(c, {QStringLiteral("A - Uno"), QStringLiteral("B - Dos")});
  struct Paso {
    std::function<void()> accion;
    int clics, cambios, elegido;
  };
  const Paso pasos[] = {
      {[&] { c.setCurrentIndex(1); }, 1, 0, 1},           // a choice by index is a click only
      {[&] { c.setCurrentIndex(1); }, 1, 0, 1},           // the same item again: nothing
      {[&] { c.setEditText(QStringLiteral("Z")); }, 1, 1, -1},  // a written text is a change only
      {[&] { c.setCurrentIndex(0); }, 2, 1, 0},
      {[&] { LlenaSinElegir(c, {QStringLiteral("C - Tres")}); }, 2, 1, -1},
      {[&] { c.setCurrentIndex(0); }, 3, 1, 0},           // in step after a quiet refill
  };
  for (size_t i = 0; i < std::size(pasos); ++i) {
    pasos[i].accion();
    EXPECT_EQ(clics, pasos[i].clics) << i;
    EXPECT_EQ(cambios, pasos[i].cambios) << i;
    EXPECT_EQ(c.IndiceElegido(), pasos[i].elegido) << i;
  }
}

// Typing stops at the length of the column (or SAT attribute) that keeps the value.
TEST(FormasCaptura, CajasDejanDeEscribirEnSuLongitudMaxima) {
  Factura f;
  struct Caso { const char* nombre; int largo; char letra = '7'; };  // letter the box accepts
  const Caso casos[] = {{"txtLugarExpedicion", 5}, {"txtObservaciones", 5000}, {"txtRFC", 13},
                        {"txtNombreCliente", 200}, {"txtColonia", 200},      {"txtCiudad", 200},
                        {"txtEstado", 100},        {"txtDelegacion", 100},   {"txtPais", 150},
                        {"txtCodigoPostal", 12},   {"txtDireccion", 190},    {"txtNumIdentificadorReceptor", 40},
                        {"txtSerieRelacionado", 10, 'A'}};
  for (const Caso& caso : casos) {
    QWidget* control = f.forma.findChild<QWidget*>(QString::fromUtf8(caso.nombre));
    ASSERT_NE(control, nullptr) << caso.nombre;
    auto* combo = qobject_cast<QComboBox*>(control);
    auto* caja = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(control);
    ASSERT_NE(caja, nullptr) << caso.nombre;
    caja->clear();
    const QString texto(caso.largo + 1, QChar(caso.letra));
    caja->insert(texto);  // as typed or pasted (a box of a closed panel takes no keys)
    EXPECT_EQ(caja->text().size(), caso.largo) << caso.nombre;
  }
}
