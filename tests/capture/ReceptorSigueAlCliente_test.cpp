// The receiver's values the invoice form fills from a client (regime, postal
// code, address, country, residence, tax id, e-mail, account, term) follow the
// RFC box as a person types, pastes or chooses in it: an RFC of a stored client
// brings that client in; an RFC of none lets go of what the previous client left
// (what the person typed stays); a generic RFC takes what the SAT fixes for it.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/forms/frmClientes.h"
#include "catalogs/forms/frmGridClientes.h"
#include "common/TecladoPrueba.h"
#include "EntornoCaptura.h"
#include "ListaClientesPrueba.h"

namespace {

// The capture fixture with a person without fiscal obligations (regime 616) among
// its clients, and no stored client of a generic RFC: a generic RFC typed names
// nobody.
class EntornoReceptor : public EntornoCaptura {
public:
  EntornoReceptor()
      : EntornoCaptura(QStringLiteral("CAPTURA_A"), QStringLiteral("captura-receptor"), [](Conexion& c) {
          c.Ejecuta(QStringLiteral("DELETE FROM CLIENTES WHERE RFC = 'XAXX010101000'"));
          c.Inserta("CLIENTES",
                    {"RFC", "CONTRIBUYENTE", "CP", "DIRECCION", "COLONIA", "CIUDAD", "ESTADO", "DELEGACION", "PAIS",
                     "PLAZO", "CORREO", "NUMCTAPAG", "REGIMENFISCALRECEPTOR"},
                    {"MALS850101AB1", "SOFIA MARTINEZ LOPEZ", "06600", "HAMBURGO 5", "JUAREZ", "CIUDAD DE MEXICO",
                     "CIUDAD DE MEXICO", "CUAUHTEMOC", "MEXICO", 7, "sofia@example.com", "9876", "616"});
        }) {}
};

struct Factura : EntornoReceptor {
  Factura() : forma(sesion) {
    forma.abreFoliacion = [] {};
    forma.Form_Load();
    forma.show();
  }
  // Hidden whole: its focus leaves while the form still handles it.
  ~Factura() { forma.hide(); }
  frmFacturar forma;
};

QString Texto(QWidget* caja) {
  if (auto* c = qobject_cast<QComboBox*>(caja)) return c->currentText();
  return qobject_cast<QLineEdit*>(caja)->text();
}

// A click into the RFC box, its text selected and `rfc` typed over it key by key.
void TecleaRfc(FormaCaptura& forma, const QString& rfc) {
  ClicYEscribe(forma.txtRFC, QString());
  SeleccionaTodo(forma.txtRFC->lineEdit());
  QTest::keyClicks(forma.txtRFC->lineEdit(), rfc);
}

void Tab(QWidget* caja) { QTest::keyClick(caja, Qt::Key_Tab); }

}  // namespace

// Each sequence starts on a new invoice form over the fixture (branch MATRIZ:
// place of issue 44100). The regime and use are checked by their keys.
TEST(ReceptorSigueAlCliente, SecuenciasDeTecleoSobreLaCajaRfc) {
  struct Esperado {
    const char* rfc;
    const char* nombre;
    const char* cp;
    const char* direccion;
    const char* colonia;
    const char* pais;
    const char* regimen;  // key
    const char* plazo;
    const char* correo;
    const char* uso;  // key; nullptr: not checked
    const char* residencia;
  };
  struct Caso {
    const char* nombre;
    std::function<void(Factura&)> pasos;
    Esperado e;
  };
  const Esperado oHara = {"OHA800101AB1", "O'HARA Y ASOCIADOS", "06600", "REFORMA 1", "JUAREZ", "MEX - México", "612",
                          "30", "", nullptr, "MEX - México"};
  const Esperado nadie = {"", "", "", "", "", "", "", "0", "", nullptr, ""};
  const Caso casos[] = {
      {"cliente 616 de la lista, luego el RFC de otro cliente tecleado encima y Tab",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "MALS850101AB1");
         TecleaRfc(f.forma, "OHA800101AB1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       oHara},
      {"cliente 616 de la lista, luego el RFC de otro cliente pegado con Ctrl+V y Tab",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "MALS850101AB1");
         Pega(f.forma.txtRFC->lineEdit(), "OHA800101AB1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       oHara},
      {"cliente 616 por su nombre, luego el RFC de otro cliente tecleado y Enter",
       [](Factura& f) {
         const int i = f.forma.txtNombreCliente->findText("SOFIA MARTINEZ LOPEZ");
         ASSERT_GE(i, 0);
         f.forma.txtNombreCliente->setCurrentIndex(i);
         ASSERT_TRUE(f.forma.txtRegimenFiscalReceptor->currentText().startsWith("616"));
         TecleaRfc(f.forma, "OHA800101AB1");
         QTest::keyClick(f.forma.txtRFC->lineEdit(), Qt::Key_Return);
       },
       oHara},
      {"sin cliente, el RFC de un cliente tecleado y Tab",
       [](Factura& f) {
         TecleaRfc(f.forma, "OHA800101AB1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       oHara},
      {"cliente 616 de la lista, luego un RFC de ningún cliente tecleado y Tab",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "MALS850101AB1");
         TecleaRfc(f.forma, "GOMJ7001019A1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"GOMJ7001019A1", "", "", "", "", "", "", "0", "", nullptr, ""}},
      {"cliente 601 por su RFC tecleado, luego un RFC de ningún cliente tecleado y Tab",
       [](Factura& f) {
         TecleaRfc(f.forma, "AAA010101AAA");
         Tab(f.forma.txtRFC->lineEdit());
         ASSERT_TRUE(f.forma.txtRegimenFiscalReceptor->currentText().startsWith("601"));
         TecleaRfc(f.forma, "GOMJ7001019A1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"GOMJ7001019A1", "", "", "", "", "", "", "0", "", nullptr, ""}},
      {"cliente 601 de la lista y su uso elegido, luego un RFC de ningún cliente tecleado y Enter",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "AAA010101AAA");
         SeleccionaItemPorClaveODescripcion(*f.forma.txtUsoCFDI, "G03");
         TecleaRfc(f.forma, "GOMJ7001019A1");
         QTest::keyClick(f.forma.txtRFC->lineEdit(), Qt::Key_Return);
       },
       {"GOMJ7001019A1", "", "", "", "", "", "", "0", "", nullptr, ""}},
      {"cliente de la lista, luego lo tecleado a mano y un RFC de ningún cliente: lo tecleado se queda",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "OHA800101AB1");
         f.forma.txtDireccion->setText("CALLE NUEVA 5");
         f.forma.txtCorreoElectronico->setText("nuevo@example.com");
         TecleaRfc(f.forma, "GOMJ7001019A1");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"GOMJ7001019A1", "", "", "CALLE NUEVA 5", "", "", "", "0", "nuevo@example.com", nullptr, ""}},
      {"cliente 601 de la lista, luego el RFC genérico nacional tecleado: 616, S01 y el lugar de expedición",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "OHA800101AB1");
         SeleccionaItemPorClaveODescripcion(*f.forma.txtUsoCFDI, "G03");
         TecleaRfc(f.forma, "XAXX010101000");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"XAXX010101000", "", "44100", "", "", "", "616", "0", "", "S01", ""}},
      {"uso G02 elegido y luego el RFC genérico nacional: G02 admite el régimen 616 y se queda",
       [](Factura& f) {
         SeleccionaItemPorClaveODescripcion(*f.forma.txtUsoCFDI, "G02");
         TecleaRfc(f.forma, "XAXX010101000");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"XAXX010101000", "", "44100", "", "", "MEX - México", "616", "0", "", "G02", "MEX - México"}},
      {"el nombre tecleado y luego el RFC genérico nacional: el nombre se queda",
       [](Factura& f) {
         ClicYEscribe(f.forma.txtNombreCliente, "JUAN PEREZ");
         Tab(f.forma.txtNombreCliente->lineEdit());
         TecleaRfc(f.forma, "XAXX010101000");
         Tab(f.forma.txtRFC->lineEdit());
       },
       // No client came before: the country and residence the form opens with stay.
       {"XAXX010101000", "JUAN PEREZ", "44100", "", "", "MEX - México", "616", "0", "", "S01", "MEX - México"}},
      {"cliente de la lista, luego la opción Nacional",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "AAA010101AAA");
         QTest::mouseClick(f.forma.optNacional, Qt::LeftButton);
       },
       {"XAXX010101000", "", "44100", "", "", "", "616", "0", "", "S01", ""}},
      {"cliente mexicano de la lista, luego el RFC genérico extranjero: 616, sin país ni residencia",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "AAA010101AAA");
         TecleaRfc(f.forma, "XEXX010101000");
         Tab(f.forma.txtRFC->lineEdit());
       },
       {"XEXX010101000", "", "", "", "", "", "616", "0", "", "S01", ""}},
      {"cliente de la lista, luego el RFC borrado",
       [](Factura& f) {
         EligeEnLaLista(f.forma, "MALS850101AB1");
         ClicYEscribe(f.forma.txtRFC, QString());
         SeleccionaTodo(f.forma.txtRFC->lineEdit());
         QTest::keyClick(f.forma.txtRFC->lineEdit(), Qt::Key_Backspace);
         Tab(f.forma.txtRFC->lineEdit());
       },
       nadie},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Factura f;
    ASSERT_NO_FATAL_FAILURE(c.pasos(f));
    frmFacturar& m = f.forma;
    const std::pair<QWidget*, const char*> cajas[] = {
        {m.txtRFC, c.e.rfc},         {m.txtNombreCliente, c.e.nombre}, {m.txtCodigoPostal, c.e.cp},
        {m.txtDireccion, c.e.direccion}, {m.txtColonia, c.e.colonia}, {m.txtPais, c.e.pais},
        {m.txtPlazo, c.e.plazo},     {m.txtCorreoElectronico, c.e.correo}, {m.txtResidenciaFiscal, c.e.residencia}};
    for (const auto& [caja, esperado] : cajas)
      EXPECT_EQ(Texto(caja), QString::fromUtf8(esperado)) << caja->objectName().toStdString();
    EXPECT_EQ(CapturaFactura::Clave(m.txtRegimenFiscalReceptor->currentText()), QString::fromLatin1(c.e.regimen));
    if (c.e.uso) EXPECT_EQ(CapturaFactura::Clave(m.txtUsoCFDI->currentText()), QString::fromLatin1(c.e.uso));
    // Written while the person is elsewhere: shown from its start, the key in view.
    for (ComboCaptura* caja : {m.txtRegimenFiscalReceptor, m.txtUsoCFDI})
      if (!caja->lineEdit()->hasFocus()) EXPECT_EQ(caja->lineEdit()->cursorPosition(), 0) << caja->objectName().toStdString();
    EXPECT_TRUE(m.txtNumIdentificadorReceptor->text().isEmpty());
    EXPECT_TRUE(f.mensajes.mensajes.empty()) << f.mensajes.Textos().join(" | ").toStdString();
  }
}

// The regime a client brought and the next receiver let go does not come back
// when a use is chosen afterwards; the regime the person chose stays through
// another RFC of no client.
TEST(ReceptorSigueAlCliente, ElRegimenDelClienteAnteriorNoVuelve) {
  Factura f;
  frmFacturar& m = f.forma;
  EligeEnLaLista(m, "MALS850101AB1");
  ASSERT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("616"));
  TecleaRfc(m, "GOMJ7001019A1");
  Tab(m.txtRFC->lineEdit());
  ASSERT_TRUE(m.txtRegimenFiscalReceptor->currentText().isEmpty());
  // Every use is offered again, and choosing one brings back no regime.
  EXPECT_GE(m.txtUsoCFDI->findText("G03", Qt::MatchStartsWith), 0);
  SeleccionaItemPorClaveODescripcion(*m.txtUsoCFDI, "G03");
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().isEmpty()) << m.txtRegimenFiscalReceptor->currentText().toStdString();

  SeleccionaItemPorClaveODescripcion(*m.txtRegimenFiscalReceptor, "612");
  ASSERT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("612"));
  TecleaRfc(m, "ROLA800101AB3");
  Tab(m.txtRFC->lineEdit());
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("612"));
  EXPECT_TRUE(m.txtUsoCFDI->currentText().startsWith("G03"));
}

// A regime the chosen use leaves out of the list still comes in with its client,
// as the catalog writes it, and the uses follow it.
TEST(ReceptorSigueAlCliente, RegimenFueraDeLaListaDelUsoLlegaConSuCliente) {
  Factura f;
  frmFacturar& m = f.forma;
  SeleccionaItemPorClaveODescripcion(*m.txtUsoCFDI, "D01");  // regimes 605, 606, 608, 611, 612, ...
  ASSERT_LT(m.txtRegimenFiscalReceptor->findText("601", Qt::MatchStartsWith), 0);
  TecleaRfc(m, "AAA010101AAA");
  Tab(m.txtRFC->lineEdit());
  EXPECT_EQ(m.txtRegimenFiscalReceptor->currentText(), "601 - General de Ley Personas Morales");
  EXPECT_GE(m.txtUsoCFDI->findText("G03", Qt::MatchStartsWith), 0);
  EXPECT_EQ(f.sesion.sClaveRegimenReceptor, "601");
}

// A global invoice chosen after a client: its receiver is the public in general,
// with nothing of that client's address, e-mail, account or term left.
TEST(ReceptorSigueAlCliente, FacturaGlobalNoConservaAlClienteAnterior) {
  Factura f;
  frmFacturar& m = f.forma;
  EligeEnLaLista(m, "AAA010101AAA");
  const int i = m.cmbDocumento->findText("Factura Global");
  ASSERT_GE(i, 0);
  m.cmbDocumento->setCurrentIndex(i);
  EXPECT_EQ(m.txtNombreCliente->currentText(), "PUBLICO EN GENERAL");
  EXPECT_EQ(m.txtRFC->currentText(), "XAXX010101000");
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("616"));
  // The company record's postal code, as the kind sets it, and the state and
  // municipality its lookup gives.
  EXPECT_EQ(m.txtCodigoPostal->text(), "45050");
  EXPECT_EQ(m.txtEstado->currentText(), "Jalisco");
  EXPECT_EQ(m.txtDelegacion->currentText(), "Zapopan");
  for (QWidget* caja : std::initializer_list<QWidget*>{m.txtColonia, m.txtPais, m.txtCorreoElectronico,
                                                       m.txtNumCtaPag, m.txtResidenciaFiscal})
    EXPECT_TRUE(Texto(caja).isEmpty()) << caja->objectName().toStdString() << ": " << Texto(caja).toStdString();
  EXPECT_EQ(m.txtPlazo->text(), "0");
}

// The payment form's receiver follows its RFC box the same way.
TEST(ReceptorSigueAlCliente, FormaDePagos) {
  EntornoReceptor e;
  frmFacturar_Pagos m(e.sesion);
  m.abreFoliacion = [] {};
  m.Form_Load();
  m.show();
  EligeEnLaLista(m, "MALS850101AB1");
  ASSERT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("616"));
  TecleaRfc(m, "AAA010101AAA");
  Tab(m.txtRFC->lineEdit());
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("601")) << m.txtRegimenFiscalReceptor->currentText().toStdString();
  EXPECT_EQ(m.txtNombreCliente->currentText(), "ALFA COMERCIAL");
  TecleaRfc(m, "GOMJ7001019A1");
  Tab(m.txtRFC->lineEdit());
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().isEmpty()) << m.txtRegimenFiscalReceptor->currentText().toStdString();
  EXPECT_TRUE(m.txtNombreCliente->currentText().isEmpty());
  EXPECT_TRUE(m.txtCodigoPostal->text().isEmpty());
  TecleaRfc(m, "XAXX010101000");
  Tab(m.txtRFC->lineEdit());
  EXPECT_TRUE(m.txtRegimenFiscalReceptor->currentText().startsWith("616"));
  EXPECT_EQ(m.txtCodigoPostal->text(), m.txtLugarExpedicion->text());
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join(" | ").toStdString();
  m.hide();
}
