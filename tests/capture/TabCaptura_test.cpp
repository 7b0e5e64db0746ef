// Tab through the capture forms follows the screen: the header read row by row
// (the receptor and the payment boxes before "Generar Documento"), each panel
// where it stands, the buttons that end the form last; the line dialog likewise.
// Each walk starts at the form's first control, so that every box in view must
// come before the ending buttons.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include "FacturarPrueba.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "common/RecorridoTab.h"
#include "common/TecladoPrueba.h"
#include "platform/ui/EntradasPersona.h"

namespace {

const QStringList kFinales = {"cmdAyuda", "cmdPreview", "cmdGenerar", "cmdSalir"};

const QStringList kEncabezado = {"cmbDocumento",   "cmbSucursal",   "txtSerie",       "txtTipoDeComprobante",
                                 "txtLugarExpedicion", "txtNombreCliente", "txtRFC", "txtUsoCFDI",
                                 "txtRegimenFiscalReceptor", "txtExportacion"};

QStringList Mas(QStringList a, const QStringList& b) { return a + b; }

struct Caso {
  const char* nombre;
  // Leaves the form as the case needs it; gives the window and the control Tab starts from.
  std::function<std::pair<QWidget*, QWidget*>()> prepara;
  QStringList esperados;
  QStringList finales;
};

}  // namespace

TEST_F(EmisionFacturarPrueba, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  frmFacturar& m = *forma;
  m.resize(1300, 740);
  m.show();
  std::unique_ptr<frmFacturar_Pagos> pagos;
  const Caso casos[] = {
      {"factura: encabezado",
       [&] { return std::pair<QWidget*, QWidget*>{&m, m.cmbDocumento}; },
       Mas(kEncabezado, {"txtMetodoPago", "txtFormaPago", "cmdBuscar", "chckDetallado", "txtObservaciones",
                         "cmdVerDatosCliente", "chkTipoRelacion", "chkAddenda", "chkComplemento", "cmdGenerar"}),
       kFinales},
      {"factura: cliente y relacionados abiertos",
       [&] {
         m.frameDatosCliente->Alterna();
         m.chkTipoRelacion->click();
         return std::pair<QWidget*, QWidget*>{&m, m.cmbDocumento};
       },
       {"txtFormaPago", "txtObservaciones", "txtCodigoPostal", "txtDireccion", "txtColonia", "txtCiudad", "txtEstado",
        "txtDelegacion", "txtPais", "txtCorreoElectronico", "txtNumCtaPag", "txtResidenciaFiscal",
        "txtNumIdentificadorReceptor", "txtPlazo", "chkTipoRelacion", "txtTipoRelacion", "txtSerieRelacionado",
        "txtFolioRelacionado", "txtUUID", "cmdAgregaRelacionado", "cmdEliminaRelacionado", "MSFGrelacionados",
        "chkAddenda", "cmdGenerar"},
       kFinales},
      {"factura: detalle",
       [&] {
         m.TabControl->setCurrentIndex(1);
         return std::pair<QWidget*, QWidget*>{&m, m.TabControl->findChild<QTabBar*>()};
       },
       {"MSFGfactura", "chkImpuestoPartida", "cmdAgregar", "cmdModificar", "cmdEliminar", "txtMoneda", "tdbSubtotal",
        "tdbTipoCambio", "tdbTotal", "cmdGenerar"},
       kFinales},
      {"partida",
       [&] {
         m.TabControl->setCurrentIndex(1);
         QTest::mouseClick(m.cmdAgregar, Qt::LeftButton);
         frmDetFactura* d = partidas->Dialogo();
         return std::pair<QWidget*, QWidget*>{d, d ? d->findChild<QWidget*>(QStringLiteral("cmbBuscar")) : nullptr};
       },
       // The search of stored articles stands above the line's boxes.
       {"cmbBuscar", "cmbBuscarFiltros", "TxtBusqueda", "CmdNuevo", "DataGridPartidas", "txtArticulo",
        "txtDescripcion", "CmbUnidad", "tdbCantidad", "tdbPrecio", "tdbPorcentajeIva", "tdbImpuesto", "tdbPorcentajeDscto", "tdbDescuentoArt", "tdbImporte", "ChkGrabado", "txtClaveProdServ",
        "cmdBuscarClaveProdServ", "txtClaveUnidad", "CmdBuscarClaveUnidad", "txtObjetoImp", "txtCuentaPredial",
        "cmdAceptar"},
       {"cmdAceptar"}},
      {"recibo de pago: encabezado",
       [&] {
         pagos = std::make_unique<frmFacturar_Pagos>(e.sesion);
         pagos->abreFoliacion = [] {};
         pagos->Form_Load();
         pagos->resize(1300, 740);
         pagos->show();
         return std::pair<QWidget*, QWidget*>{pagos.get(), pagos->cmbSucursal};
       },
       Mas(kEncabezado.mid(1), {"cmdBuscar", "chckDetallado", "txtObservaciones", "chkTipoRelacion", "cmdGenerar"}),
       kFinales},
      {"recibo de pago: pagos",
       [&] {
         pagos->TabControl->setCurrentIndex(1);
         return std::pair<QWidget*, QWidget*>{pagos.get(), pagos->TabControl->findChild<QTabBar*>()};
       },
       {"txtSerieDR", "txtFolioDR", "CmdBuscarDR", "MSFGDR", "DTPFechaPago", "txtFormaDePagoP", "txtMonedaP",
        "TDBTipoCambioP", "TDBMontoP", "txtNumOperacion", "cmdNuevoPago", "MSFGPagos", "TDBNMontoTotalPagos",
        "cmdGenerar"},
       kFinales},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const auto [ventana, desde] = c.prepara();
    ASSERT_TRUE(ventana && desde);
    QApplication::processEvents();
    const std::vector<QWidget*> recorrido = RecorridoTab(*ventana, desde);
    RevisaQueSigueLaPantalla(*ventana, recorrido, c.esperados, c.finales);
  }
}

// Enter in any control of the invoice form, reached by Tab, never issues or
// previews a document; Esc over something typed asks before the form is left,
// and answered no the form stays with what was typed; Esc with nothing typed
// leaves at once.
TEST_F(EmisionFacturarPrueba, EnterNoEmiteYEscPreguntaAntesDeSalir) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  frmFacturar& m = *forma;
  m.resize(1300, 740);
  m.show();
  int emitidos = 0;
  for (QPushButton* b : {m.cmdGenerar, m.cmdPreview}) QObject::connect(b, &QPushButton::clicked, [&] { ++emitidos; });
  for (int pestana : {0, 1}) {
    m.TabControl->setCurrentIndex(pestana);
    QApplication::processEvents();
    for (QWidget* w : RecorridoTab(m)) {
      if (!w->isVisible() || !w->isEnabled()) continue;
      w->setFocus(Qt::TabFocusReason);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
  }
  EXPECT_EQ(emitidos, 0);
  EXPECT_TRUE(m.isVisible());

  m.TabControl->setCurrentIndex(0);
  e.mensajes.preguntas.clear();
  ClicYEscribe(m.txtObservaciones, QStringLiteral("ENTREGA EN ALMACEN"));
  e.mensajes.Responde({false});
  QTest::keyClick(m.txtObservaciones, Qt::Key_Escape);
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(m.txtObservaciones->text(), QStringLiteral("ENTREGA EN ALMACEN"));
  e.mensajes.Responde({true});
  QTest::keyClick(m.txtObservaciones, Qt::Key_Escape);
  EXPECT_EQ(e.mensajes.preguntas.size(), 2u);
  EXPECT_FALSE(m.isVisible());

  frmFacturar otra(e.sesion);
  otra.Form_Load();
  otra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
  ASSERT_NO_FATAL_FAILURE(ActivaVentana(otra));
  otra.txtObservaciones->setFocus();
  QTest::keyClick(otra.txtObservaciones, Qt::Key_Escape);
  EXPECT_EQ(e.mensajes.preguntas.size(), 2u);
  EXPECT_FALSE(otra.isVisible());
}

// The line dialog opens with the focus in its article box, where a line begins,
// though the search of stored articles stands above it.
TEST_F(EmisionFacturarPrueba, LaPartidaAbreEnElArticulo) {
  frmFacturar& m = *forma;
  m.show();
  m.TabControl->setCurrentIndex(1);
  QTest::mouseClick(m.cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ASSERT_NO_FATAL_FAILURE(ActivaVentana(*d));
  EXPECT_EQ(QApplication::focusWidget(), d->txtArticulo);
}
