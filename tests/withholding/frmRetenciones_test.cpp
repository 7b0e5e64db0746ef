#include <QScrollBar>
#include <QScrollArea>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTest>

#include "common/RecorridoTab.h"
#include "platform/ui/EntradasPersona.h"
#include "EntornoRetencion.h"
#include "catalogs/CatalogosPrueba.h"
#include "common/Pruebas.h"
#include "capture/CajasNumericasPrueba.h"
#include "common/TecladoPrueba.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "cfdi/PacFalso.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/forms/VisorReporte.h"
#include "withholding/forms/frmRetenciones.h"

namespace {

class FormaRetenciones : public ::testing::Test {
protected:
  void SetUp() override {
    f = std::make_unique<frmRetenciones>(x.e.sesion);
    f->abreFoliacion = [this] { ++foliaciones; };
    f->resize(1200, 900);
    f->show();
  }
  template <typename T>
  T* W(const char* nombre) {
    T* w = f->findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_TRUE(w) << nombre;
    return w;
  }
  CajaNumero* N(const char* n) { return W<CajaNumero>(n); }
  // Types over a number box's whole value and leaves the box, as a user does.
  void Teclea(const char* caja, const char* texto) {
    CajaNumero* c = N(caja);
    c->setFocus();
    SeleccionaTodo(c);
    QTest::keyClicks(c, QString::fromLatin1(texto));
    QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(c, &sale);
  }
  ComboCaptura* C(const char* n) { return W<ComboCaptura>(n); }
  QLineEdit* T(const char* n) { return W<QLineEdit>(n); }
  void Elige(const char* combo, const QString& texto) {
    ComboCaptura* c = C(combo);
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
  }
  void Linea(const char* base, const char* monto, const char* impuesto, const char* tipo) {
    N("tdbBaseRet")->setValor(Decimal::De(base));
    N("tdbmontoRet")->setValor(Decimal::De(monto));
    C("txtTipoImpuesto")->setCurrentIndex(C("txtTipoImpuesto")->findText(impuesto));
    C("txttipopagret")->setCurrentIndex(C("txttipopagret")->findText(tipo));
    f->cmdAgregarPartida_Click();
  }
  QStringList Grid() {
    QStringList filas;
    for (int r = 0; r < f->MSFGRetencion->rowCount(); ++r) {
      QStringList celdas;
      for (int c = 0; c < 6; ++c) celdas << (f->MSFGRetencion->item(r, c) ? f->MSFGRetencion->item(r, c)->text() : "");
      filas << celdas.join('|');
    }
    return filas;
  }
  QStringList Buffer() {
    QStringList filas;
    for (const LineaCapturaRetencion& l : f->oPartidasRet)
      filas << QStringList{QString::number(l.folioRef), l.serieRef, l.base.Texto(2), l.impuesto, l.monto.Texto(2), l.tipoPago}.join('|');
    return filas;
  }
  QString Totales() {
    return QStringList{N("tdbmontototop")->Valor().Texto(2), N("tdbmontototgrav")->Valor().Texto(2),
                       N("tdbmontototret")->Valor().Texto(2)}.join(' ');
  }
  void Captura(const char* nombre) {
    const QString ruta = CarpetaTemporal() + "/" + nombre;
    f->grab().save(ruta);
    GuardaArtefacto(ruta, nombre);
  }
  // A capture the save accepts: branch and series loaded, key, client.
  void LlenaValida() {
    Elige("txtClavRet", "03 - Autotransporte terrestre de carga.");
    Elige("txtNombreCliente", "PUBLICO EN GENERAL");
    C("txtRFC")->setEditText("XAXX010101000");
    T("txtDomicilioFiscalReceptor")->setText("91778");
    N("tdbmontototop")->setValor(Decimal::De("1500"));
    N("tdbmontototgrav")->setValor(Decimal::De("1500"));
    N("tdbmontototret")->setValor(Decimal::De("150"));
  }

  EntornoRetencion x;
  std::unique_ptr<frmRetenciones> f;
  int foliaciones = 0;
};

}  // namespace

TEST_F(FormaRetenciones, CargaListasYMuestraSoloLaPestanaDeRetenciones) {
  EXPECT_EQ(f->windowTitle(), "Retenciones");
  EXPECT_EQ(C("cmbSucursal")->currentText(), "1");
  EXPECT_EQ(C("txtSerie")->currentText(), "R");
  EXPECT_EQ(T("txtLugarExpedicion")->text(), "91778");
  EXPECT_EQ(C("txtClavRet")->count(), 28);
  EXPECT_EQ(C("txtClavRet")->currentText(), "");
  // The keys and the kinds of payment read as the SAT's c_CveRetenc and c_TipoPagoRet write them.
  EXPECT_EQ(C("txtClavRet")->itemText(0), "01 - Servicios profesionales.");
  EXPECT_EQ(C("txtClavRet")->itemText(7), QString::fromUtf8("08 - Enajenación de bienes inmuebles consignada en escritura pública."));
  EXPECT_EQ(C("txtClavRet")->itemText(27), "28 - Pagos y retenciones a Contribuyentes del RIF");
  QStringList tipos;
  for (int i = 0; i < C("txttipopagret")->count(); ++i) tipos << C("txttipopagret")->itemText(i);
  EXPECT_EQ(tipos, QStringList({"01 - Pago definitivo IVA", "02 - Pago definitivo IEPS", "03 - Pago definitivo ISR",
                                "04 - Pago provisional ISR"}));
  EXPECT_EQ(C("txttipopagret")->currentIndex(), -1);
  EXPECT_EQ(C("txtNombreCliente")->itemText(0), "PUBLICO EN GENERAL");
  EXPECT_EQ(C("txtTipoRelacion")->itemText(1), "04 - Sustitución de los CFDI previos");
  EXPECT_GT(C("cmbPaisDeResidParaEfecFisc")->count(), 100);
  EXPECT_EQ(C("cmbConceptoPagoBeneficiario")->itemText(1), "Otras personas físicas");
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(f->SSTab1->isTabVisible(i)) << i;
  EXPECT_EQ(f->MSFGRetencion->rowCount(), 1);
  EXPECT_EQ(f->MSFGRetencion->horizontalHeaderItem(5)->text(), "TipoPagoRet");
  EXPECT_EQ(f->Partida, 0);
  EXPECT_EQ(foliaciones, 0);
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty());

  // Every tab, shown by its box, in the artefacts.
  Captura("pestana-retenciones.png");
  const std::pair<const char*, int> cajas[] = {
      {"ChckDividendos", 1}, {"chkIntereses", 2}, {"chkPagosExtranjero", 3}, {"ChkAgregarRelacionado", 4}};
  const char* const nombres[] = {"", "pestana-dividendos.png", "pestana-intereses.png", "pestana-extranjeros.png",
                                 "pestana-relacionados.png"};
  for (const auto& [caja, pestana] : cajas) {
    W<QCheckBox>(caja)->setChecked(true);
    EXPECT_TRUE(f->SSTab1->isTabVisible(pestana));
    f->SSTab1->setCurrentIndex(pestana);
    Captura(nombres[pestana]);
  }
  W<QCheckBox>("ChkAgregarRelacionado")->setChecked(false);
  EXPECT_FALSE(f->SSTab1->isTabVisible(4));
}

TEST_F(FormaRetenciones, SucursalSinSerieDeRetencionesAvisaYAbreSeries) {
  Fila(x.e.con(), "SUCURSALES", {{"SUCURSAL", "2"}, {"CP", "06600"}});
  C("cmbSucursal")->addItem("2");
  Elige("cmbSucursal", "2");
  EXPECT_EQ(x.e.mensajes.Textos(),
            QStringList{"La Sucursal no cuenta con Serie para Retenciones, Ingrese una Serie en Sellos Digitales"});
  EXPECT_EQ(foliaciones, 1);
  EXPECT_EQ(C("txtSerie")->count(), 0);
  EXPECT_EQ(T("txtLugarExpedicion")->text(), "06600");
}

TEST_F(FormaRetenciones, Clave28FijaYBloqueaGravadoYExento) {
  N("tdbmontototgrav")->setValor(Decimal::De("10"));
  N("tdbmontototexento")->setValor(Decimal::De("5"));
  Elige("txtClavRet", "28 - Pagos y retenciones a Contribuyentes del RIF");
  for (const char* n : {"tdbmontototgrav", "tdbmontototexento"}) {
    EXPECT_TRUE(N(n)->Valor().EsCero()) << n;
    EXPECT_FALSE(N(n)->isEnabled()) << n;
  }
  Elige("txtClavRet", "05 - Arrendamiento.");
  for (const char* n : {"tdbmontototgrav", "tdbmontototexento"}) {
    EXPECT_TRUE(N(n)->Valor().EsCero()) << n;
    EXPECT_TRUE(N(n)->isEnabled()) << n;
  }
}

TEST_F(FormaRetenciones, NacionalidadYClienteLlenanElReceptor) {
  Fila(x.e.con(), "CLIENTES", {{"CONTRIBUYENTE", "SIN NACIONALIDAD"}, {"RFC", "AAA010101AAA"}});
  Fila(x.e.con(), "CLIENTES", {{"CONTRIBUYENTE", "FERRETERIA LA PAZ"}, {"RFC", "EKU9003173C9"}, {"CP", "26015"},
                               {"NACIONALIDAD", ""}});
  struct Caso {
    const char* nombre;
    std::function<void()> accion;
    const char* rfc;
    const char* numReg;
    const char* cp;
    bool rfcActivo, numRegActivo, cpActivo;
    bool nacional, extranjero;
  };
  const Caso casos[] = {
      {"nacional a mano", [&] { W<QRadioButton>("optNacional")->setChecked(true); }, "", "", "", true, false, true, true,
       false},
      {"cliente nacional", [&] { Elige("txtNombreCliente", "PUBLICO EN GENERAL"); }, "XAXX010101000", "", "91778", true,
       false, true, true, false},
      {"cliente extranjero", [&] { Elige("txtNombreCliente", "WORLD WIDE COMPANY INC"); }, "", "998877665544332211", "",
       false, true, false, false, true},
      // A client saved without a nationality is national by its RFC.
      {"cliente sin nacionalidad",
       [&] {
         C("txtNombreCliente")->addItem("SIN NACIONALIDAD", 3);
         Elige("txtNombreCliente", "SIN NACIONALIDAD");
       },
       "AAA010101AAA", "", "", true, false, true, true, false},
      {"nacional de nuevo", [&] { W<QRadioButton>("optNacional")->setChecked(true); }, "AAA010101AAA", "", "", true,
       false, true, true, false},
      // A name typed and left, of a client the catalog saved with an empty
      // nationality: its RFC and postal code.
      {"cliente tecleado con nacionalidad vacia",
       [&] {
         QLineEdit* caja = C("txtNombreCliente")->lineEdit();
         caja->setFocus();
         SeleccionaTodo(caja);
         QTest::keyClicks(caja, "FERRETERIA LA PAZ");
         QFocusEvent sale(QEvent::FocusOut, Qt::TabFocusReason);
         QApplication::sendEvent(C("txtNombreCliente"), &sale);
       },
       "EKU9003173C9", "", "26015", true, false, true, true, false},
      // Chosen again from the list after the postal code was cleared (as a
      // generated document leaves it): filled again.
      {"el mismo cliente otra vez de la lista",
       [&] {
         Elige("txtNombreCliente", "PUBLICO EN GENERAL");
         T("txtDomicilioFiscalReceptor")->clear();
         C("txtRFC")->setEditText("");
         ComboCaptura* c = C("txtNombreCliente");
         c->showPopup();
         QTest::keyClick(c->view(), Qt::Key_Return);
       },
       "XAXX010101000", "", "91778", true, false, true, true, false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    k.accion();
    EXPECT_EQ(C("txtRFC")->currentText(), k.rfc);
    EXPECT_EQ(T("txtNumReg")->text(), k.numReg);
    EXPECT_EQ(T("txtDomicilioFiscalReceptor")->text(), k.cp);
    EXPECT_EQ(C("txtRFC")->isEnabled(), k.rfcActivo);
    EXPECT_EQ(T("txtCurp")->isEnabled(), k.rfcActivo);
    EXPECT_EQ(T("txtNumReg")->isEnabled(), k.numRegActivo);
    EXPECT_EQ(T("txtDomicilioFiscalReceptor")->isEnabled(), k.cpActivo);
    EXPECT_EQ(W<QRadioButton>("optNacional")->isChecked(), k.nacional);
    EXPECT_EQ(W<QRadioButton>("optExtranjero")->isChecked(), k.extranjero);
    if (QLatin1String(k.nombre) == QLatin1String("cliente tecleado con nacionalidad vacia")) Captura("receptor-llenado.png");
  }
  EXPECT_EQ(f->iIdCliente, 1);
  EXPECT_EQ(f->sRFCCliente, "XAXX010101000");
}

TEST_F(FormaRetenciones, LasPartidasSiguenEnGridBufferYTotales) {
  struct Paso {
    const char* nombre;
    std::function<void()> accion;
    QStringList grid;
    const char* totales;
    const char* mensaje;
  };
  const Paso pasos[] = {
      {"monto cero", [&] { Linea("100", "0", "001 - ISR", "04 - Pago provisional ISR"); }, {"|||||"}, "0.00 0.00 0.00",
       "El monto Retención es Requerido"},
      {"sin tipo de pago", [&] { Linea("100", "10", "001 - ISR", ""); }, {"|||||"}, "0.00 0.00 0.00",
       "El Tipo de pago es requerido,"},
      {"excedido", [&] { Linea("100", "10000000000000.00", "001 - ISR", "04 - Pago provisional ISR"); }, {"|||||"},
       "0.00 0.00 0.00", "El Monto Retenciones ha sido excedido"},
      {"primera", [&] { Linea("1234.5", "123.456", "001 - ISR", "04 - Pago provisional ISR"); },
       {"1|R|$1,234.50|001 - ISR|$123.456|04 - Pago provisional ISR"}, "1234.50 1234.50 123.46", nullptr},
      {"segunda", [&] { Linea("1000", "160", "002 - IVA", "01 - Pago definitivo IVA"); },
       {"1|R|$1,234.50|001 - ISR|$123.456|04 - Pago provisional ISR",
        "1|R|$1,000.00|002 - IVA|$160.00|01 - Pago definitivo IVA"},
       "2234.50 2234.50 283.46", nullptr},
      {"tope exacto", [&] { Linea("1", "9999999999999.99", "003 - IEPS", "02 - Pago definitivo IEPS"); },
       {"1|R|$1,234.50|001 - ISR|$123.456|04 - Pago provisional ISR",
        "1|R|$1,000.00|002 - IVA|$160.00|01 - Pago definitivo IVA",
        "1|R|$1.00|003 - IEPS|$9,999,999,999,999.99|02 - Pago definitivo IEPS"},
       "2235.50 2235.50 10000000000283.45", nullptr},
      {"quita la segunda",
       [&] {
         f->MSFGRetencion->setCurrentCell(1, 0);
         f->cmdEliminar_Click();
       },
       {"1|R|$1,234.50|001 - ISR|$123.456|04 - Pago provisional ISR",
        "1|R|$1.00|003 - IEPS|$9,999,999,999,999.99|02 - Pago definitivo IEPS"},
       "1235.50 1235.50 10000000000123.45", nullptr},
      {"quita la ultima",
       [&] {
         f->MSFGRetencion->setCurrentCell(1, 0);
         f->cmdEliminar_Click();
       },
       {"1|R|$1,234.50|001 - ISR|$123.456|04 - Pago provisional ISR"}, "1234.50 1234.50 123.46", nullptr},
      {"quita la unica",
       [&] {
         f->MSFGRetencion->setCurrentCell(0, 0);
         f->cmdEliminar_Click();
       },
       {"|||||"}, "0.00 0.00 0.00", "No existen partidas de Retenciones"},
      {"quita sin partidas", [&] { f->cmdEliminar_Click(); }, {"|||||"}, "0.00 0.00 0.00",
       "No existen partidas de Retenciones"},
  };
  for (const Paso& p : pasos) {
    SCOPED_TRACE(p.nombre);
    x.e.mensajes.mensajes.clear();
    p.accion();
    EXPECT_EQ(Grid(), p.grid);
    const QStringList lineas = p.grid == QStringList{"|||||"} ? QStringList{} : p.grid;
    EXPECT_EQ(f->Partida, lineas.size());
    EXPECT_EQ(static_cast<int>(f->oPartidasRet.size()), lineas.size());
    for (int i = 0; i < lineas.size(); ++i)
      EXPECT_EQ(f->MSFGRetencion->item(i, 3)->text(), f->oPartidasRet[i].impuesto);
    EXPECT_EQ(Totales(), p.totales);
    EXPECT_EQ(x.e.mensajes.Textos(), p.mensaje ? QStringList{QString::fromUtf8(p.mensaje)} : QStringList{});
  }
  EXPECT_TRUE(W<QCheckBox>("chckDetalle")->isChecked());
  EXPECT_EQ(f->iDetalleRet, 1);
}

TEST_F(FormaRetenciones, LaBusquedaDeFacturasLasVuelvePartidas) {
  auto factura = [&](const char* serie, int folio, const char* fecha, const char* subtotal, const char* retIsr,
                     const char* retIva, int cancelada, const char* uuid) {
    Fila(x.e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", serie}, {"FOLIO", folio}, {"RFC", "XAXX010101000"}, {"CANCELADA", cancelada},
                                 {"FECHA", F(fecha)}, {"SUBTOTAL", D(subtotal)}, {"RETISR", D(retIsr)},
                                 {"RETIVA", D(retIva)}});
    Fila(x.e.con(), "DATOSELECTRONICA", {{"SERIE", serie}, {"FOLIO", folio}, {"UUID", uuid}});
  };
  factura("A", 1, "2024-03-10T10:00:00", "1000", "100", "106.67", 0, "U1");   // header amounts
  factura("A", 2, "2024-04-10T10:00:00", "2000", "0", "0", 0, "U2");          // IMPUESTOS rows
  factura("A", 3, "2024-05-10T10:00:00", "500", "0", "0", 0, "U3");           // nothing withheld
  factura("A", 4, "2024-04-11T10:00:00", "900", "90", "0", 1, "U4");          // cancelled
  factura("A", 5, "2024-04-12T10:00:00", "800", "80", "0", 0, "");            // unstamped
  factura("A", 6, "2024-06-01T10:00:00", "700", "70", "0", 0, "U6");          // after the period
  for (const auto& [tipo, impuesto, importe] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Retencion", "002", "213.33"}, {"Traslado", "002", "320"}, {"Retencion", "ISR", "200"}})
    Fila(x.e.con(), "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 2}, {"RETENCIONOTRASLADO", tipo}, {"IMPUESTO", impuesto},
                                  {"IMPORTE", D(importe)}});
  f->cmdBuscar_Click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{"Debe seleccionar un Cliente"});
  x.e.mensajes.mensajes.clear();
  Elige("txtNombreCliente", "PUBLICO EN GENERAL");
  W<QDateEdit>("DTPInicial")->setDate(QDate(2024, 3, 1));
  W<QDateEdit>("DTPFinal")->setDate(QDate(2024, 5, 1));
  W<QDateEdit>("DTPAnio")->setDate(QDate(2024, 1, 1));
  for (int vuelta = 1; vuelta <= 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    f->cmdBuscar_Click();
    const QStringList lineas = {"1|A|$1,000.00|001 - ISR|$100.00|04 - Pago provisional ISR",
                                "1|A|$1,000.00|002 - IVA|$106.67|01 - Pago definitivo IVA",
                                "2|A|$2,000.00|001 - ISR|$200.00|04 - Pago provisional ISR",
                                "2|A|$2,000.00|002 - IVA|$213.33|01 - Pago definitivo IVA"};
    EXPECT_EQ(Grid(), vuelta == 1 ? lineas : lineas + lineas);
    EXPECT_EQ(Buffer().size(), f->Partida);
    EXPECT_EQ(Totales(), "3500.00 3500.00 620.00");
  }
  EXPECT_TRUE(W<QCheckBox>("chckDetalle")->isChecked());
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty());
  // A month range that runs backwards finds nothing and changes nothing.
  W<QDateEdit>("DTPInicial")->setDate(QDate(2024, 6, 1));
  N("tdbmontototop")->setValor(Decimal::De("1"));
  f->cmdBuscar_Click();
  EXPECT_EQ(N("tdbmontototop")->Valor(), Decimal::De("1"));
}

// An invoice in dollars among the period's invoices: "Buscar" adds it in pesos at
// its own exchange rate (its subtotal and each withheld tax, to the cent), never
// its dollars as pesos.
TEST_F(FormaRetenciones, LaBusquedaSumaEnPesosLasFacturasEnDolares) {
  auto factura = [&](int folio, const char* moneda, const char* tipoCambio, const char* subtotal, const char* retIsr,
                     const char* retIva) {
    Fila(x.e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", folio}, {"RFC", "XAXX010101000"},
                                 {"CANCELADA", 0}, {"FECHA", F("2024-03-10T10:00:00")}, {"MONEDA", moneda},
                                 {"TIPOCAMBIO", D(tipoCambio)}, {"SUBTOTAL", D(subtotal)}, {"RETISR", D(retIsr)},
                                 {"RETIVA", D(retIva)}});
    Fila(x.e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", folio}, {"UUID", QStringLiteral("U%1").arg(folio)}});
  };
  factura(1, "MXN", "1", "31200.50", "3120.05", "0");
  factura(2, "USD", "17.1234", "1000", "100", "106.67");
  Elige("txtNombreCliente", "PUBLICO EN GENERAL");
  for (const char* n : {"DTPInicial", "DTPFinal"}) W<QDateEdit>(n)->setDate(QDate(2024, 3, 1));
  W<QDateEdit>("DTPAnio")->setDate(QDate(2024, 1, 1));
  x.e.mensajes.mensajes.clear();
  QTest::mouseClick(W<QPushButton>("cmdBuscar"), Qt::LeftButton);
  EXPECT_EQ(Grid(), QStringList({"1|A|$31,200.50|001 - ISR|$3,120.05|04 - Pago provisional ISR",
                                 "2|A|$17,123.40|001 - ISR|$1,712.34|04 - Pago provisional ISR",
                                 "2|A|$17,123.40|002 - IVA|$1,826.55|01 - Pago definitivo IVA"}));
  EXPECT_EQ(Totales(), "48323.90 48323.90 6658.94");
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty()) << x.e.mensajes.Textos().join("|").toStdString();
  Captura("retenciones-busqueda-en-pesos.png");
}

// An invoice in another currency stored without its exchange rate (none, or 0)
// is named in one box and left out of the sums, never added as pesos; pesos
// stored by their key or by the catalog's description need no rate.
TEST_F(FormaRetenciones, LaBusquedaNombraLaFacturaEnDolaresSinTipoDeCambio) {
  auto factura = [&](int folio, const char* moneda, QVariant tipoCambio, const char* subtotal, const char* retIsr) {
    Fila(x.e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", folio}, {"RFC", "XAXX010101000"},
                                 {"CANCELADA", 0}, {"FECHA", F("2024-03-10T10:00:00")}, {"MONEDA", moneda},
                                 {"TIPOCAMBIO", tipoCambio}, {"SUBTOTAL", D(subtotal)}, {"RETISR", D(retIsr)},
                                 {"RETIVA", D("0")}});
    Fila(x.e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", folio}, {"UUID", QStringLiteral("U%1").arg(folio)}});
  };
  x.e.con().Ejecuta(QStringLiteral("UPDATE CAT_MONEDA SET DESCRIPCION = 'Peso Mexicano' WHERE C_MONEDA = 'MXN'"));
  factura(1, "MXN", QVariant(), "31200.50", "3120.05");
  factura(2, "USD", QVariant(), "1000", "100");
  factura(3, "Peso Mexicano", QVariant(), "500", "50");
  factura(4, "usd", D("0"), "2000", "200");
  Elige("txtNombreCliente", "PUBLICO EN GENERAL");
  for (const char* n : {"DTPInicial", "DTPFinal"}) W<QDateEdit>(n)->setDate(QDate(2024, 3, 1));
  W<QDateEdit>("DTPAnio")->setDate(QDate(2024, 1, 1));
  x.e.mensajes.mensajes.clear();
  QTest::mouseClick(W<QPushButton>("cmdBuscar"), Qt::LeftButton);
  EXPECT_EQ(Grid(), QStringList({"1|A|$31,200.50|001 - ISR|$3,120.05|04 - Pago provisional ISR",
                                 "3|A|$500.00|001 - ISR|$50.00|04 - Pago provisional ISR"}));
  EXPECT_EQ(Totales(), "31700.50 31700.50 3170.05");
  EXPECT_EQ(x.e.mensajes.Textos(),
            QStringList{"No se sumaron estas facturas porque están en otra moneda y no tienen guardado su Tipo de "
                        "Cambio: A 2 (USD), A 4 (USD). Capture sus importes en pesos en el detalle."});
  Captura("retenciones-busqueda-sin-tipo-de-cambio.png");
}

TEST_F(FormaRetenciones, BuscaElUuidRelacionado) {
  Fila(x.e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", 7}, {"UUID", "AAAA-1"}});
  Fila(x.e.con(), "DATOSELECTRONICA", {{"SERIE", "A"}, {"FOLIO", 8}, {"UUID", ""}});
  struct Caso {
    const char* serie;
    const char* folio;
    const char* uuid;
    const char* mensaje;
  };
  const Caso casos[] = {{"A", "0", "previo", "Ingrese un Folio válido para buscar el UUID"},
                        {"A", "9", "previo", "El Comprobante no existe en el sistema"},
                        {"A", "7", "AAAA-1", nullptr},
                        {"A", "8", "", nullptr}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.folio);
    x.e.mensajes.mensajes.clear();
    T("txtUUIDRelacionado")->setText("previo");
    T("txtSerieRelacionado")->setText(k.serie);
    N("txtFolioRelacionado")->setValor(Decimal::De(k.folio));
    W<QPushButton>("cmdBuscarRelacionado")->click();
    EXPECT_EQ(T("txtUUIDRelacionado")->text(), k.uuid);
    EXPECT_EQ(x.e.mensajes.Textos(), k.mensaje ? QStringList{QString::fromUtf8(k.mensaje)} : QStringList{});
  }
}

// "Generar Documento" with the detail ticked and no line: the refusal says
// where the detail section is, the form shows it (scrolled into a window of a
// short screen) with its base box taking the typing, and nothing is saved.
TEST_F(FormaRetenciones, ElDetalleSinPartidasDiceDondeEstaYLoMuestra) {
  Redimensiona(*f, QSize(1200, 500));
  LlenaValida();
  W<QCheckBox>("chckDetalle")->setChecked(true);
  f->SSTab1->setCurrentIndex(0);
  auto* area = qobject_cast<QScrollArea*>(f->SSTab1->widget(0));
  ASSERT_NE(area, nullptr);
  area->verticalScrollBar()->setValue(0);
  QApplication::processEvents();
  CajaNumero* base = N("tdbBaseRet");
  const auto enVista = [&] {
    const QRect r(base->mapTo(area->viewport(), QPoint(0, 0)), base->size());
    return area->viewport()->rect().contains(r);
  };
  ASSERT_FALSE(enVista()) << "la ventana de prueba debe dejar el detalle bajo el desplazamiento";
  W<QPushButton>("cmdGenerar")->click();
  QApplication::processEvents();
  ASSERT_EQ(x.e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(x.e.mensajes.Textos()[0].contains(QStringLiteral("la sección \"Detalle\" está al final de la pestaña "
                                                                "\"Retenciones\" (desplácese hacia abajo)")))
      << x.e.mensajes.Textos()[0].toStdString();
  EXPECT_TRUE(enVista());
  EXPECT_TRUE(base->hasFocus());
  EXPECT_EQ(x.Cuenta("RETENCIONES", 1), 0);
  Captura("retenciones-detalle-sin-partidas.png");
}

TEST_F(FormaRetenciones, GenerarTimbraYDejaLaFormaLista) {
  LlenaValida();
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  // Interests (16) with their complement, which c_CveRetenc asks of the key.
  Elige("txtClavRet", "16 - Intereses.");
  W<QCheckBox>("chkIntereses")->setChecked(true);
  N("tdbMontIntNominal")->setValor(Decimal::De("10"));
  W<QCheckBox>("chkBeneficiario")->setChecked(false);
  T("txtRFCBeneficiario")->setText("ESCRITO");
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  EXPECT_EQ(x.Cuenta("DETRETENCIONES", 1), 1);
  EXPECT_TRUE(QFile::exists(x.e.sesion.sCarpetaDatos + "/R1.PDF"));
  // Cleared for the next document, with the branch's postal code back.
  EXPECT_EQ(f->Partida, 0);
  EXPECT_TRUE(f->oPartidasRet.empty());
  EXPECT_EQ(Grid(), QStringList{"|||||"});
  EXPECT_EQ(T("txtLugarExpedicion")->text(), "91778");
  EXPECT_EQ(T("txtRFCBeneficiario")->text(), "");
  EXPECT_TRUE(N("tdbmontototop")->Valor().EsCero());
  EXPECT_TRUE(N("tdbMontIntNominal")->Valor().EsCero());
  for (const char* n : {"chckDetalle", "chkIntereses"}) EXPECT_FALSE(W<QCheckBox>(n)->isChecked()) << n;
  EXPECT_FALSE(f->SSTab1->isTabVisible(2));
  EXPECT_EQ(C("txtClavRet")->currentText(), "16 - Intereses.");
  EXPECT_EQ(f->iDetalleRet, 0);

  // With the PAC refusing: its text, no stamp, the form cleared again.
  x.e.mensajes.mensajes.clear();
  x.pac = EntornoRetencion::Pac::Rechaza;
  LlenaValida();
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  W<QPushButton>("cmdGenerar")->click();
  ASSERT_EQ(x.e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(x.e.mensajes.mensajes[0].texto.contains("El RFC del emisor no está autorizado"))
      << x.e.mensajes.mensajes[0].texto.toStdString();
  EXPECT_EQ(x.Dato("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 2"), "");
  EXPECT_TRUE(N("tdbmontototop")->Valor().EsCero());
}

// A withheld total with no withheld tax is refused by the SAT's rules before
// anything is stored: one box names the broken rules with their codes, the PAC is
// not called and no folio is spent (the document with its tax line then takes folio 1).
TEST_F(FormaRetenciones, GenerarRechazaUnRetenidoSinImpuestosSinGastarFolio) {
  LlenaValida();
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  const QStringList textos = x.e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("El SAT rechazaría esta retención de la serie R, así que no se envió a timbrar."))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("• Reten20130: ")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("• Reten20131: ")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("(MontoTotRet 150.00)")) << textos[0].toStdString();
  EXPECT_EQ(x.peticiones, 0);
  for (const char* tabla : {"RETENCIONES", "DETRETENCIONES"}) EXPECT_EQ(x.Cuenta(tabla, 1), 0) << tabla;
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'R'"), "0");
  x.e.GuardaBaseDatos(QStringLiteral("retencion-sin-impuestos.sqlite"));

  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  EXPECT_EQ(x.Cuenta("RETENCIONES", 1), 1);
}

// Interests (16) without their complement, which c_CveRetenc asks of the key, are
// refused by "Generar" before anything is stored: one box names Reten20107, the
// PAC is not called and no folio is spent; with the complement they take folio 1.
TEST_F(FormaRetenciones, InteresesSinSuComplementoRechazadosSinGastarFolio) {
  LlenaValida();
  Elige("txtClavRet", "16 - Intereses.");
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  const QStringList textos = x.e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("El SAT rechazaría esta retención de la serie R, así que no se envió a timbrar."))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("• Reten20107: ")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("(CveRetenc 16 sin el complemento \"Intereses\")")) << textos[0].toStdString();
  EXPECT_EQ(x.peticiones, 0);
  for (const char* tabla : {"RETENCIONES", "DETRETENCIONES", "COMP_INTERESES"}) EXPECT_EQ(x.Cuenta(tabla, 1), 0) << tabla;
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'R'"), "0");
  x.e.GuardaBaseDatos(QStringLiteral("retencion-intereses-sin-complemento.sqlite"));

  W<QCheckBox>("chkIntereses")->setChecked(true);
  N("tdbMontIntNominal")->setValor(Decimal::De("10"));
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  EXPECT_EQ(x.Cuenta("RETENCIONES", 1), 1);
}

// A kind of payment c_TipoPagoRet gives to another tax: "+" refuses it with one
// box that names it, its tax and the SAT's code, and adds no line. One added while
// the catalog had no rows (imported meanwhile, from another workstation) is
// refused by "Generar" before anything is stored: one box names Reten20135, the
// PAC is not called and no folio is spent.
TEST_F(FormaRetenciones, TipoDePagoDeOtroImpuestoRechazadoSinGastarFolio) {
  LlenaValida();
  const struct { const char* impuesto; const char* tipo; const char* suyo; } ajenos[] = {
      {"001 - ISR", "01 - Pago definitivo IVA", "002"},
      {"002 - IVA", "04 - Pago provisional ISR", "001"},
      {"003 - IEPS", "03 - Pago definitivo ISR", "001"},
      {"001 - ISR", "02 - Pago definitivo IEPS", "003"},
  };
  for (const auto& a : ajenos) {
    x.e.mensajes.mensajes.clear();
    Linea("1500", "150", a.impuesto, a.tipo);
    const QStringList textos = x.e.mensajes.Textos();
    ASSERT_EQ(textos.size(), 1) << a.tipo;
    EXPECT_EQ(textos[0], QString::fromUtf8("El tipo de pago \"%1\" es del impuesto %2 en el catálogo c_TipoPagoRet del "
                                           "SAT, no del impuesto \"%3\": elija un tipo de pago de ese impuesto (el SAT "
                                           "rechaza el documento con Reten20135).")
                             .arg(QString::fromUtf8(a.tipo), a.suyo, a.impuesto));
    EXPECT_TRUE(f->oPartidasRet.empty()) << a.tipo;
  }
  Captura("retenciones-tipo-pago-de-otro-impuesto.png");
  // This test's database without the catalog's rows while the line is added, then with them again.
  x.e.con().Ejecuta("DELETE FROM CAT_TIPOPAGORET");
  x.e.mensajes.mensajes.clear();
  Linea("1500", "150", "001 - ISR", "01 - Pago definitivo IVA");
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty()) << x.e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(f->oPartidasRet.size(), 1u);
  CargaCatalogo(x.e.con(), "CAT_TIPOPAGORET");
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  const QStringList textos = x.e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("El SAT rechazaría esta retención de la serie R, así que no se envió a timbrar."))
      << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("• Reten20135: ")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("(TipoPagoRet 01 (impuesto 002), ImpuestoRet \"001\")")) << textos[0].toStdString();
  EXPECT_EQ(x.peticiones, 0);
  for (const char* tabla : {"RETENCIONES", "DETRETENCIONES"}) EXPECT_EQ(x.Cuenta(tabla, 1), 0) << tabla;
  EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'R'"), "0");
  x.e.GuardaBaseDatos(QStringLiteral("retencion-tipo-pago-de-otro-impuesto.sqlite"));
}

// A PAC answer without its result: the form names the PAC, says its answer
// could not be read and that the document stays unstamped to be stamped again.
TEST_F(FormaRetenciones, RespuestaIlegibleDelPacLoDiceYDejaElDocumentoSinTimbrar) {
  PacFalso dfacture;
  dfacture.ConfiguraDfacture(x.e.sesion);
  PacFalso::FijaRotacion(x.e.sesion, {"DFACTURE"});
  dfacture.RespondeSinResultado();
  LlenaValida();
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(),
            QStringList{"No se pudo leer la respuesta del PAC DFACTURE: no trae el resultado del timbrado. El documento R1 "
                        "quedó sin timbrar; vuelva a timbrarlo desde Documentos con \"Visualizar PDF\" en su renglón."});
  EXPECT_EQ(x.Cuenta("RETENCIONES", 1), 1);
  EXPECT_EQ(x.Dato("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1"), "");
}

TEST_F(FormaRetenciones, VistaPreviaMuestraElSiguienteFolioYNoDejaNada) {
  LlenaValida();
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  W<QPushButton>("cmdPreview")->click();
  VisorReporte* visor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible()) visor = v;
  ASSERT_TRUE(visor);
  const Paginas* paginas = visor->ReporteVisto().PaginasGeneradas();
  ASSERT_TRUE(paginas);
  QStringList texto;
  for (const Pagina& p : *paginas) texto << LineasDePagina(p, " ");
  const QStringList recibo = texto.filter("RECIBO NO.:");
  ASSERT_EQ(recibo.size(), 1) << texto.join('\n').toStdString();
  EXPECT_TRUE(recibo[0].split(' ').contains("R") && recibo[0].split(' ').contains("1")) << recibo[0].toStdString();
  const QString ruta = CarpetaTemporal() + "/vista-previa.png";
  visor->grab().save(ruta);
  GuardaArtefacto(ruta, "vista-previa.png");
  for (const char* t : {"RETENCIONES", "DETRETENCIONES", "DATOSELECTRONICA", "DATOS_RESPONSE"})
    EXPECT_EQ(x.Cuenta(t, 1), 0) << t;
  visor->close();
  // The capture stays for a generate, which takes the same folio.
  EXPECT_EQ(f->Partida, 1);
  EXPECT_TRUE(x.e.mensajes.Textos().isEmpty()) << x.e.mensajes.Textos().join('\n').toStdString();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
}

// The boxes of the payments-to-foreigners tab take capitals and the program's
// characters only; ConfiguraRFC checks an RFC's shape exactly.
TEST_F(FormaRetenciones, FiltroDeTeclasYFormaDelRfc) {
  W<QCheckBox>("chkPagosExtranjero")->setChecked(true);
  f->SSTab1->setCurrentIndex(3);
  struct Tecleo {
    const char* caja;
    const char* teclas;
    const char* queda;
  };
  const Tecleo tecleos[] = {{"txtNomDenRazSocB", "peña ü, s.a.", "PEÑA , S.A."},
                            {"txtRFCBeneficiario", "eku9003173c9", "EKU9003173C9"},
                            {"txtDescripcionConceptoBeneficiario", "pagó #1 <x>", "PAGÓ #1 X"}};
  for (const Tecleo& t : tecleos) {
    QLineEdit* caja = T(t.caja);
    caja->setFocus();
    for (const QChar ch : QString::fromUtf8(t.teclas)) {
      QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(caja, &tecla);
    }
    EXPECT_EQ(caja->text(), QString::fromUtf8(t.queda)) << t.caja;
  }
  struct Rfc {
    const char* texto;
    bool invalido;
  };
  const Rfc rfcs[] = {{"EKU900317AB1", false}, {"GODE561231GR8", false}, {"eku900317ab1", true},
                      {"GODE561231GR-", true},  {"EKU90031731", true},    {"&KU900317AB1", false}};
  for (const Rfc& r : rfcs) {
    x.e.mensajes.mensajes.clear();
    EXPECT_EQ(f->ConfiguraRFC(QString::fromLatin1(r.texto)), r.invalido) << r.texto;
    EXPECT_EQ(x.e.mensajes.Textos(), r.invalido ? QStringList{"Configuración del RFC no válida"} : QStringList{}) << r.texto;
  }
}

// Totals the SAT refuses, typed over what the lines gave, stop "Generar" with
// their message, before any row is written, a folio spent or the PAC asked (the
// fake refuses them as a PAC does): a negative total, a withheld total other
// than the sum of the lines' withheld amounts, an operation other than the taxed
// plus the exempt total. Mended, the document takes the first folio, with an
// exempt part, and validates against the SAT withholding schema.
TEST_F(FormaRetenciones, TotalesNegativosODistintosDeLasPartidasSeRechazan) {
  const char* const kSumaOperacion =
      "El Monto Total Operación debe ser la suma del Monto Total Gravado y el Monto Total Exento";
  const struct {
    const char* nombre;
    std::vector<std::pair<const char*, const char*>> tecleos;
    const char* mensaje;
  } casos[] = {
      {"operacion negativa", {{"tdbmontototop", "-1500"}}, "Los Montos Totales del comprobante no pueden ser negativos"},
      {"exento negativo", {{"tdbmontototexento", "-0.01"}}, "Los Montos Totales del comprobante no pueden ser negativos"},
      {"retenido distinto de las partidas", {{"tdbmontototret", "100"}},
       "El Monto Total Retención debe ser la suma de los Montos de Retención de las partidas"},
      {"gravado por encima de la operacion", {{"tdbmontototgrav", "5000"}}, kSumaOperacion},
      {"exento y gravado por encima de la operacion", {{"tdbmontototexento", "100"}}, kSumaOperacion},
      {"operacion por debajo del gravado", {{"tdbmontototop", "1000"}}, kSumaOperacion},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nombre);
    LlenaValida();
    Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
    for (const auto& [caja, valor] : k.tecleos) Teclea(caja, valor);
    x.e.mensajes.mensajes.clear();
    W<QPushButton>("cmdGenerar")->click();
    EXPECT_EQ(x.e.mensajes.Textos(), QStringList{QString::fromUtf8(k.mensaje)});
    EXPECT_EQ(x.Dato("SELECT COUNT(*) FROM RETENCIONES"), "0");
    while (f->Partida > 0) f->cmdEliminar_Click();
    for (const char* n : {"tdbmontototop", "tdbmontototgrav", "tdbmontototexento", "tdbmontototret"})
      N(n)->setValor(Decimal());
  }
  EXPECT_EQ(x.peticiones, 0);
  // Mended, the document is issued under the first folio: the exempt part typed
  // first, the lines give the taxed, operation and withheld totals.
  LlenaValida();
  N("tdbmontototop")->setValor(Decimal());
  N("tdbmontototgrav")->setValor(Decimal());
  N("tdbmontototret")->setValor(Decimal());
  Teclea("tdbmontototexento", "250");
  Linea("1500", "150", "001 - ISR", "04 - Pago provisional ISR");
  EXPECT_EQ(Totales(), "1750.00 1500.00 150.00");
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  ASSERT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  const QByteArray xml = LeeArchivo(x.e.sesion.sCarpetaDatos + "/R1.xml");
  GuardaArtefacto(x.e.sesion.sCarpetaDatos + "/R1.xml", "retencion-con-exento.xml");
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), "");
  const std::pair<const char*, const char*> totales[] = {
      {"MontoTotOperacion", "1750.00"}, {"MontoTotGrav", "1500.00"}, {"MontoTotExent", "250.00"}, {"MontoTotRet", "150.00"}};
  for (const auto& [atributo, valor] : totales)
    EXPECT_EQ(AtributoDe(xml, "retenciones:Totales", atributo), valor) << atributo;
}


// A receiver's CURP of the wrong form passes the capture checks, which take it
// as typed, and the SAT schema refuses it: "Generar" says why
// before the save commits, leaves no row and asks no PAC. Mended, the document
// takes the same first folio; its withheld total is the sum of its lines, typed
// through the form, and the stamped XML validates against the SAT withholding
// schema, gives the stored string through the SAT transform and its seal
// verifies with openssl.
TEST_F(FormaRetenciones, LoQueElEsquemaRechazaNoGastaFolio) {
  LlenaValida();
  N("tdbmontototret")->setValor(Decimal());
  T("txtCurp")->setText("CURP123");
  Linea("10000", "1000", "001 - ISR", "04 - Pago provisional ISR");
  EXPECT_EQ(N("tdbmontototret")->Valor(), Decimal::De("1000"));
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  ASSERT_EQ(x.e.mensajes.mensajes.size(), 1u) << x.e.mensajes.Textos().join("|").toStdString();
  const QString rechazo = x.e.mensajes.mensajes[0].texto;
  EXPECT_TRUE(rechazo.startsWith("El documento no cumple los esquemas del SAT y no se envió a timbrar: ") &&
              rechazo.endsWith("atributo CurpR, el valor tiene 7 caracteres y debe tener 18."))
      << rechazo.toStdString();
  for (const char* tabla : {"RETENCIONES", "DETRETENCIONES", "DATOSELECTRONICA"})
    EXPECT_EQ(x.Dato(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)), "0") << tabla;
  EXPECT_EQ(x.peticiones, 0);
  EXPECT_EQ(f->Partida, 1);  // the capture stays on the form

  T("txtCurp")->clear();
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  ASSERT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  const QString archivo = x.e.sesion.sCarpetaDatos + "/R1.xml";
  const QByteArray xml = LeeArchivo(archivo);
  GuardaArtefacto(archivo, "retencion-desde-la-forma.xml");
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), "");
  EXPECT_EQ(AtributoDe(xml, "retenciones:Totales", "MontoTotRet"), "1000.00");
  EXPECT_EQ(AtributoDe(xml, "retenciones:ImpRetenidos", "MontoRet"), "1000.00");
  const QString cadena = x.Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 1");
  EXPECT_EQ(CadenaSatRetencion(xml, 2), cadena);
  EXPECT_EQ(VerificaConOpenssl(cadena, AtributoDe(xml, "retenciones:Retenciones", "Sello")), "");
  EXPECT_EQ(x.peticiones, 1);
}

// A period whose first month comes after its last (July to June), which a PAC
// refuses (Reten20122), is refused by "Generar" with its message before anything
// is written or posted; corrected, the document takes folio 1.
TEST_F(FormaRetenciones, UnPeriodoDeJulioAJunioSeRechazaSinGastarFolio) {
  LlenaValida();
  N("tdbmontototret")->setValor(Decimal());
  const int anio = W<QDateEdit>("DTPAnio")->date().year();
  W<QDateEdit>("DTPInicial")->setDate(QDate(anio, 7, 1));
  W<QDateEdit>("DTPFinal")->setDate(QDate(anio, 6, 1));
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(),
            QStringList{"El mes inicial del Periodo no puede ser posterior a su mes final: corrija \"Mes Inicial\" o "
                        "\"Mes Final\"."});
  for (const char* tabla : {"RETENCIONES", "DETRETENCIONES", "DATOSELECTRONICA"})
    EXPECT_EQ(x.Dato(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)), "0") << tabla;
  EXPECT_EQ(x.peticiones, 0);
  W<QDateEdit>("DTPFinal")->setDate(QDate(anio, 7, 1));
  x.e.mensajes.mensajes.clear();
  W<QPushButton>("cmdGenerar")->click();
  EXPECT_EQ(x.e.mensajes.Textos(), QStringList{" RETENCIONES 1 GENERADA EXITOSAMENTE"});
  const QByteArray xml = LeeArchivo(x.e.sesion.sCarpetaDatos + "/R1.xml");
  EXPECT_EQ(AtributoDe(xml, "retenciones:Periodo", "MesIni"), "07");
  EXPECT_EQ(AtributoDe(xml, "retenciones:Periodo", "MesFin"), "07");
}

// A 1366x768 screen leaves the form about 1366x560 inside the main window: the
// form fits there, its tab pages scroll, and the totals and the three buttons
// lie inside the window.
// A click (with a hand's tremble) or a Tab into a numeric box of the
// withholding form selects its value, so that typing replaces it.
TEST_F(FormaRetenciones, UnClicEnUnaCajaNumericaYTeclearReemplazaSuValor) {
  EXPECT_GT(RevisaCajasNumericas(*f), 3);
}

TEST_F(FormaRetenciones, CabeEnUnaPantallaDe1366x768) {
  const QSize area(1366, 560);
  EXPECT_LE(f->minimumSizeHint().height(), area.height());
  EXPECT_LE(f->minimumSizeHint().width(), area.width());
  Redimensiona(*f, area);
  EXPECT_LE(f->height(), area.height());
  for (const char* nombre :
       {"cmdPreview", "cmdGenerar", "cmdSalir", "tdbmontototop", "tdbmontototret", "tdbISRCorrespondiente"}) {
    QWidget* w = W<QWidget>(nombre);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible()) << nombre;
    EXPECT_TRUE(f->rect().contains(QRect(w->mapTo(f.get(), QPoint(0, 0)), w->size()))) << nombre;
  }
  const QString archivo = CarpetaTemporal() + "/frmRetenciones-1366x768.png";
  f->grab().save(archivo);
  GuardaArtefacto(archivo, "frmRetenciones-1366x768.png");
}

// Tab follows the screen: the header row by row, the receptor, the lines and
// the totals where they stand, the ending buttons last.
TEST_F(FormaRetenciones, TabSigueLaPantalla) {
  EntradasPersona::FechasComoSeTeclean();  // as the program runs
  const std::vector<QWidget*> recorrido = RecorridoTab(*f);
  RevisaQueSigueLaPantalla(*f, recorrido,
                           {"cmbSucursal", "txtSerie", "txtLugarExpedicion", "txtClavRet", "txtNombreCliente",
                            "DTPInicial", "DTPFinal", "DTPAnio", "tdbBaseRet", "txtTipoImpuesto", "tdbmontoRet",
                            "txttipopagret", "cmdAgregarPartida", "MSFGRetencion", "tdbmontototop", "tdbmontototret",
                            "cmdGenerar"},
                           {"cmdPreview", "cmdGenerar", "cmdSalir"});
}
