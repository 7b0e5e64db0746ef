// The payments tab of the payment form, offscreen: leaving a payment, the editor
// storing to the payment it was opened on, one user's form and another's scratch
// rows, and screenshots of the form, the search and the editor.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "PagosPrueba.h"
#include "capture/CajasNumericasPrueba.h"
#include "common/TecladoPrueba.h"
#include "shell/forms/UtileriasControles.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar_Pagos.h"
#include "capture/pagos/ModelosPago.h"
#include "capture/pagos/forms/PagosEnFacturar.h"
#include "capture/pagos/forms/frmBuscarFacPago.h"
#include "capture/pagos/forms/frmDetPago.h"
#include "capture/pagos/forms/frmPago20PagosListaPagos.h"
#include "catalogs/forms/CajasClaveSat.h"


namespace {

void GuardaCaptura(QWidget& w, const QString& nombre) {
  w.show();
  QApplication::processEvents();
  const QString archivo = CarpetaTemporal() + QLatin1Char('/') + nombre;
  ASSERT_TRUE(w.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, nombre);
}

struct FormaPagos : BasePagos {
  explicit FormaPagos(const QString& usuario = QStringLiteral("CAPTURISTA")) {
    sesion.sUsuario = usuario;
    forma = std::make_unique<frmFacturar_Pagos>(sesion);
    forma->abreFoliacion = [] {};
    forma->Form_Load();
    forma->TabControl->setCurrentIndex(1);
  }
  PagosFacturar& p() { return *forma->pagos; }
  void AgregaPorFolio(const char* serie, const char* folio) {
    forma->txtSerieDR->setText(QString::fromLatin1(serie));
    forma->txtFolioDR->setText(QString::fromLatin1(folio));
    emit forma->txtFolioDR->returnPressed();
  }
  void EligeFormaPago() {
    const int i = forma->txtFormaDePagoP->findText(QStringLiteral("01 - Efectivo"));
    ASSERT_GE(i, 0);
    forma->txtFormaDePagoP->setCurrentIndex(i);
  }
  // The user keeps the payment in pesos (a document in dollars proposes dollars).
  void PagaEnPesos() {
    const int i = forma->txtMonedaP->findText(QStringLiteral("MXN - Peso Mexicano"));
    ASSERT_GE(i, 0);
    forma->txtMonedaP->setCurrentIndex(i);
    emit forma->txtMonedaP->activated(i);
    ASSERT_EQ(T(forma->TDBTipoCambioP->Valor()), "1");
  }
  void ClicPago(int fila) {
    QTableView* v = p().lista->MSFGPagos;
    const QModelIndex i = v->model()->index(fila - 1, 0);
    v->setCurrentIndex(i);
    emit v->clicked(i);
  }
  QString Ultimo() const { return mensajes.mensajes.empty() ? QString() : mensajes.mensajes.back().texto; }
  std::unique_ptr<frmFacturar_Pagos> forma;
};

class FormasPagoTest : public ::testing::Test {};

TEST_F(FormasPagoTest, DejarUnPagoSinFormaDePagoNombraSuNumero) {
  FormaPagos f;
  EXPECT_TRUE(f.mensajes.mensajes.empty()) << f.mensajes.Textos().join(" | ").toStdString();
  EXPECT_EQ(f.forma->txtMonedaP->currentText(), "MXN - Peso Mexicano");
  EXPECT_EQ(T(f.forma->TDBTipoCambioP->Valor()), "1");
  f.AgregaPorFolio("A", "1");
  EXPECT_TRUE(f.forma->txtFolioDR->text().isEmpty());
  EXPECT_EQ(f.forma->txtSerieDR->text(), "A");
  EXPECT_EQ(T(f.forma->TDBMontoP->Valor()), "1000");
  f.p().lista->cmdNuevoPago->click();
  EXPECT_EQ(f.Ultimo(), "Seleccione una Forma de Pago para el Pago 1");
  EXPECT_EQ(f.forma->PartidaPago, 1);
  f.EligeFormaPago();
  f.p().lista->cmdNuevoPago->click();
  ASSERT_EQ(f.forma->PartidaPago, 2);
  EXPECT_EQ(f.forma->partidaIDPago, 2);
  f.AgregaPorFolio("A", "3");
  f.PagaEnPesos();
  f.ClicPago(1);
  EXPECT_EQ(f.Ultimo(), "Seleccione una Forma de Pago para el Pago 2");
  EXPECT_EQ(f.forma->partidaIDPago, 2);
  EXPECT_EQ(f.p().lista->MSFGPagos->currentIndex().row(), 1);
  // With a form of payment it may be left; payment 1 shows its own values again.
  f.EligeFormaPago();
  f.ClicPago(1);
  EXPECT_EQ(f.forma->partidaIDPago, 1);
  EXPECT_EQ(T(f.forma->TDBMontoP->Valor()), "1000");
  EXPECT_EQ(f.forma->MSFGDR->model()->index(0, 1).data().toString(), "A");
  EXPECT_EQ(f.forma->MSFGDR->model()->index(0, 4).data().toString(), "$1,000.00");
  EXPECT_EQ(f.p().lista->TDBNMontoTotalPagos->Valor(), D("3000"));
  f.forma->close();
}

// The payment's form and currency typed key by key, in lower case or by their
// description, with Tab out of each box: the boxes and the payment's row hold the
// catalog's items; a text that is no key is refused at its box and kept.
TEST_F(FormasPagoTest, FormaYMonedaDelPagoTecleadasSonLasDelCatalogo) {
  FormaPagos f;
  f.forma->show();
  f.forma->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.forma.get()));
  const auto teclea = [](QComboBox* combo, const QString& texto) {
    combo->setEditText(QString());
    combo->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(combo, texto);
    QTest::keyClick(combo, Qt::Key_Tab);
  };
  const struct {
    QComboBox* combo;
    const char* tecleado;
    const char* mostrado;
    int columna;  // of the payment's row
  } casos[] = {{f.forma->txtFormaDePagoP, "transferencia electronica de fondos",
                "03 - Transferencia electrónica de fondos", 3},
               {f.forma->txtMonedaP, "usd", "USD - Dólar americano", 4}};
  QAbstractItemModel* lista = f.p().lista->MSFGPagos->model();
  for (const auto& c : casos) {
    teclea(c.combo, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(c.combo->currentText(), QString::fromUtf8(c.mostrado)) << c.tecleado;
    EXPECT_EQ(lista->index(0, c.columna).data().toString(), QString::fromUtf8(c.mostrado)) << c.tecleado;
  }
  EXPECT_TRUE(f.mensajes.Textos().filter(QStringLiteral("no es una clave")).isEmpty())
      << f.mensajes.Textos().join("|").toStdString();
  f.mensajes.mensajes.clear();
  teclea(f.forma->txtFormaDePagoP, QStringLiteral("3"));
  EXPECT_EQ(f.mensajes.Textos(), QStringList{TextoNoEsClaveDeLista(QStringLiteral("3"), QStringLiteral("Forma de Pago"))});
  EXPECT_EQ(f.forma->txtFormaDePagoP->currentText(), QStringLiteral("3"));
  f.forma->close();
}

TEST_F(FormasPagoTest, EfectivoVaciaYDeshabilitaLosDatosBancariosDelPago) {
  FormaPagos f;
  auto elige = [&](const QString& texto) {
    const int i = f.forma->txtFormaDePagoP->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    f.forma->txtFormaDePagoP->setCurrentIndex(i);
  };
  elige(QStringLiteral("03 - Transferencia electrónica de fondos"));
  f.forma->txtCtaOrdenante->setText(QStringLiteral("1234567890"));
  f.forma->txtRFCEmisorCtaOrd->setText(QStringLiteral("BBA830831LJ2"));
  QAbstractItemModel* lista = f.p().lista->MSFGPagos->model();
  EXPECT_EQ(lista->index(0, 9).data().toString(), "1234567890");
  EXPECT_TRUE(f.forma->txtCtaOrdenante->isEnabled());
  EXPECT_FALSE(f.forma->txtCertPago->isEnabled());
  elige(QStringLiteral("01 - Efectivo"));
  for (QLineEdit* c : {f.forma->txtCtaOrdenante, f.forma->txtRFCEmisorCtaOrd}) {
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(c->text().isEmpty()) << c->objectName().toStdString();
  }
  EXPECT_EQ(lista->index(0, 3).data().toString(), "01 - Efectivo");
  EXPECT_TRUE(lista->index(0, 9).data().toString().isEmpty());
  EXPECT_TRUE(lista->index(0, 7).data().toString().isEmpty());
  // A currency other than pesos keeps its rate; pesos set it to 1.
  f.forma->TDBTipoCambioP->setValor(D("18.25"));
  EXPECT_EQ(lista->index(0, 5).data().toString(), "18.25");
  const int mxn = f.forma->txtMonedaP->findText(QStringLiteral("MXN - Peso Mexicano"));
  f.forma->txtMonedaP->setCurrentIndex(mxn > 0 ? 0 : 1);
  f.forma->txtMonedaP->setCurrentIndex(mxn);
  EXPECT_EQ(lista->index(0, 5).data().toString(), "1");
  f.forma->close();
}

TEST_F(FormasPagoTest, ElEditorGuardaEnElPagoEnQueSeAbrio) {
  FormaPagos f;
  f.AgregaPorFolio("A", "3");  // payment 1: 2000 USD invoice, taxes on 1000
  f.PagaEnPesos();
  f.EligeFormaPago();
  f.p().lista->cmdNuevoPago->click();
  f.AgregaPorFolio("A", "1");  // payment 2
  f.EligeFormaPago();
  f.ClicPago(1);
  ASSERT_EQ(f.forma->partidaIDPago, 1);
  emit f.forma->MSFGDR->doubleClicked(f.forma->MSFGDR->model()->index(0, 0));
  QPointer<frmDetPago> e = f.p().editor;
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->txtSerieDR->isEnabled());
  EXPECT_EQ(e->txtMonedaDR->currentText().left(3), "USD");
  GuardaCaptura(*e, QStringLiteral("frmDetPago.png"));
  f.ClicPago(2);
  ASSERT_EQ(f.forma->partidaIDPago, 2);
  e->TDBImpPagado->setValor(D("1000"));
  EXPECT_EQ(T(e->TDBImpSaldoInsoluto->Valor()), "1000");
  e->cmdAgregarPartidaDR->click();
  QApplication::processEvents();
  EXPECT_FALSE(e);
  EXPECT_EQ(f.con->EscalarDecimal("SELECT IMPPAGADO FROM TEMP_PAGOS_DETDR WHERE CONTROL_RP = 1"), D("1000"));
  EXPECT_EQ(f.con->EscalarDecimal("SELECT SUM(BASE) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE CONTROL_RP = 1"), D("1000"));
  EXPECT_EQ(f.con->EscalarDecimal("SELECT IMPPAGADO FROM TEMP_PAGOS_DETDR WHERE CONTROL_RP = 2"), D("1000"));
  EXPECT_EQ(f.con->EscalarDecimal("SELECT SUM(BASE) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE CONTROL_RP = 2"), D("1000"));
  // The grid shown is payment 2's, unchanged; payment 1's amount followed.
  EXPECT_EQ(f.forma->MSFGDR->model()->index(0, 2).data().toString(), "1");
  EXPECT_EQ(f.p().captura.pagos.at(0).monto, D("1000"));
  EXPECT_EQ(f.p().lista->MSFGPagos->model()->index(0, 2).data().toString(), "1000");
  f.forma->close();
}

// A double-click on another row of the related documents, with the editor open
// on one, opens that row: at once when nothing was typed in the open editor;
// after the person agrees to leave what was typed, else the open one stays.
TEST_F(FormasPagoTest, ElDobleClicEnOtraFilaAbreEsaFila) {
  FormaPagos f;
  f.forma->show();
  f.AgregaPorFolio("A", "1");
  f.AgregaPorFolio("A", "7");
  ASSERT_EQ(f.forma->MSFGDR->model()->rowCount(), 2);
  auto dobleClic = [&](int fila) {
    emit f.forma->MSFGDR->doubleClicked(f.forma->MSFGDR->model()->index(fila - 1, 5));
    QApplication::processEvents();
  };
  dobleClic(1);
  QPointer<frmDetPago> primero = f.p().editor;
  ASSERT_TRUE(primero);
  EXPECT_EQ(primero->FilaAbierta(), 1);
  // Nothing typed: row 2 opens without a question.
  dobleClic(2);
  QPointer<frmDetPago> segundo = f.p().editor;
  ASSERT_TRUE(segundo);
  EXPECT_EQ(segundo->FilaAbierta(), 2);
  EXPECT_FALSE(primero && primero->isVisible());
  EXPECT_TRUE(f.mensajes.mensajes.empty() && f.mensajes.preguntas.empty());
  EXPECT_EQ(T(segundo->TDBImpSaldoAnt->Valor()), "300");
  // Typed in row 2's editor, then row 1 double-clicked: the person keeps it.
  QTest::keyClicks(segundo->TDBImpPagado, QStringLiteral("50"));
  f.mensajes.Responde({false});
  dobleClic(1);
  ASSERT_EQ(f.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(f.mensajes.preguntas.back().texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
  ASSERT_TRUE(segundo);
  EXPECT_TRUE(segundo->isVisible());
  EXPECT_EQ(f.p().editor, segundo);
  EXPECT_EQ(segundo->TDBImpPagado->text(), "50");
  // Asked again, the person leaves it: row 1 opens, row 2 keeps its stored amount.
  f.mensajes.Responde({true});
  dobleClic(1);
  QPointer<frmDetPago> tercero = f.p().editor;
  ASSERT_TRUE(tercero);
  EXPECT_EQ(tercero->FilaAbierta(), 1);
  EXPECT_EQ(T(tercero->TDBImpSaldoAnt->Valor()), "1000");
  EXPECT_EQ(f.mensajes.preguntas.size(), 2u);
  EXPECT_FALSE(segundo && segundo->isVisible());
  EXPECT_NE(f.con->EscalarDecimal("SELECT IMPPAGADO FROM TEMP_PAGOS_DETDR WHERE PARTIDA = 2"), D("50"));
  tercero->close();
  f.forma->close();
}

TEST_F(FormasPagoTest, CascadaDelCatalogoDeTasas) {
  FormaPagos f;
  f.AgregaPorFolio("A", "1");
  f.p().AbreEditor(1);
  QPointer<frmDetPago> e = f.p().editor;
  ASSERT_TRUE(e);
  auto items = [](QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
  };
  auto tipo = [&](const char* t) {
    e->txtTipoImpuesto->setCurrentIndex(e->txtTipoImpuesto->findText(QString::fromLatin1(t)));
  };
  tipo("Retencion");
  EXPECT_FALSE(items(e->txtTipoFactor).contains("Exento"));
  tipo("Traslado");
  EXPECT_TRUE(items(e->txtTipoFactor).contains("Exento"));
  // Factor after tax: the rates of every tax whose name begins with the text.
  e->txtImpuesto->setEditText(QStringLiteral("IVA"));
  e->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EXPECT_EQ(items(e->txtTasaOCuota), QStringList({"0.000000", "0.160000", "0.080000"}));
  // A pattern character typed in the tax is a plain character.
  e->txtImpuesto->setEditText(QStringLiteral("IV%"));
  e->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EXPECT_TRUE(items(e->txtTasaOCuota).isEmpty());
  // A range: its maximum bounds the value; "Exento" disables the rate.
  tipo("Retencion");
  e->txtImpuesto->setEditText(QStringLiteral("ISR"));
  e->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  ASSERT_EQ(items(e->txtTasaOCuota), QStringList{"Rango"});
  e->txtTasaOCuota->setCurrentIndex(0);
  EXPECT_EQ(e->lblRangoTasaOCuota->text(), "0.000000 - 0.350000");
  e->tdbRangoTasaOCuota->setValor(D("0.4"));
  EXPECT_EQ(T(e->tdbRangoTasaOCuota->Valor()), "0.35");
  tipo("Traslado");
  e->txtImpuesto->setEditText(QStringLiteral("IVA"));
  e->txtTipoFactor->setEditText(QStringLiteral("Exento"));
  EXPECT_FALSE(e->txtTasaOCuota->isEnabled());
  e->close();
  f.forma->close();
}

TEST_F(FormasPagoTest, OtroUsuarioAlAbrirYCerrarDejaLasFilasDelPrimero) {
  FormaPagos a;
  a.AgregaPorFolio("A", "1");
  ASSERT_EQ(a.Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE QUIEN = 'CAPTURISTA'"), 1);
  {
    Sesion otra = a.sesion;
    otra.sUsuario = QStringLiteral("OTRO");
    frmFacturar_Pagos b(otra);
    b.abreFoliacion = [] {};
    b.Form_Load();
    b.close();
  }
  EXPECT_EQ(a.Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE QUIEN = 'CAPTURISTA'"), 1);
  EXPECT_EQ(a.Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE QUIEN = 'CAPTURISTA'"), 1);
  a.forma->close();
  EXPECT_EQ(a.Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR"), 0);
}

TEST_F(FormasPagoTest, CerrarLaFormaBorraLosDocumentosYSueltaSuFolioTemporal) {
  const std::vector<std::pair<const char*, std::function<void(frmFacturar_Pagos&)>>> cierres = {
      {"Salir", [](frmFacturar_Pagos& f) { f.cmdSalir->click(); }},
      {"cuadro de cierre", [](frmFacturar_Pagos& f) { f.close(); }},
  };
  for (const auto& [nombre, cierra] : cierres) {
    SCOPED_TRACE(nombre);
    FormaPagos f;
    f.AgregaPorFolio("A", "1");
    ASSERT_EQ(f.Cuenta("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'TEMP_PAGOS_DETDR' AND QUIEN = 'CAPTURISTA'"), 1);
    cierra(*f.forma);
    EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'TEMP_PAGOS_DETDR' AND QUIEN = 'CAPTURISTA'"), 0);
    EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_PAGOS_DETDR WHERE QUIEN = 'CAPTURISTA'"), 0);
    EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_IMPUESTOS_PAGOS_DR WHERE QUIEN = 'CAPTURISTA'"), 0);
  }
}

// The first document added to a new payment brings its currency: a document in
// dollars turns the payment to dollars with its rate asked (0, the warning
// colour and the focus), and the rate typed then stays in the payment; a
// document in pesos leaves the payment in pesos at rate 1.
TEST_F(FormasPagoTest, ElPrimerDocumentoProponeSuMonedaYPideElTipoDeCambio) {
  const struct {
    const char* folio;
    const char* moneda;  // start of the payment's currency text
    const char* tipoCambio;
    bool pedido;
  } casos[] = {{"3", "USD", "0", true}, {"1", "MXN", "1", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.folio);
    FormaPagos f;
    f.forma->show();
    f.forma->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.forma.get()));
    ASSERT_TRUE(f.forma->txtMonedaP->currentText().startsWith("MXN"));
    f.AgregaPorFolio("A", c.folio);
    ASSERT_EQ(f.forma->partidaDR, 1) << f.mensajes.Textos().join("|").toStdString();
    EXPECT_TRUE(f.forma->txtMonedaP->currentText().startsWith(c.moneda)) << f.forma->txtMonedaP->currentText().toStdString();
    EXPECT_EQ(f.forma->TDBTipoCambioP->Valor(), Decimal::De(c.tipoCambio));
    EXPECT_EQ(f.forma->TDBTipoCambioP->palette().color(QPalette::Base), c.pedido ? kColorAviso : kColorValido);
    EXPECT_EQ(f.p().captura.Actual().moneda, f.forma->txtMonedaP->currentText());
    if (!c.pedido) continue;
    EXPECT_EQ(QApplication::focusWidget(), f.forma->TDBTipoCambioP);
    ClicYEscribe(f.forma->TDBTipoCambioP, QStringLiteral("17.25"));
    f.forma->txtNumOperacion->setFocus();
    EXPECT_EQ(f.p().captura.Actual().tipoCambio, Decimal::De("17.25"));
    EXPECT_EQ(f.forma->TDBTipoCambioP->palette().color(QPalette::Base), kColorValido);
    GuardaCaptura(*f.forma, QStringLiteral("frmFacturar_Pagos_dolares.png"));
  }
}

TEST_F(FormasPagoTest, CapturasDeLaFormaConDosPagosYDeLaBusqueda) {
  FormaPagos f;
  f.forma->txtRFC->setEditText(QStringLiteral("AAA010101AAA"));
  f.forma->txtNombreCliente->setEditText(QStringLiteral("ALFA COMERCIAL"));
  f.AgregaPorFolio("A", "1");
  f.EligeFormaPago();
  f.p().lista->cmdNuevoPago->click();
  f.forma->CmdBuscarDR->click();
  QPointer<frmBuscarFacPago> b = f.p().busqueda;
  ASSERT_TRUE(b);
  ASSERT_EQ(b->PartidaDoc(), 3);
  EXPECT_EQ(b->MSFGDocumentos->model()->index(0, 8).data().toString(), "$1,000.00");
  EXPECT_EQ(b->MSFGDocumentos->model()->index(0, 3).data().toString(), FechaCorta(QDate::currentDate().addDays(-3)));
  // Month names are Spanish whatever the locale.
  QLocale::setDefault(QLocale(QLocale::English));
  for (const auto& [fecha, texto] : {std::pair{QDate(2026, 1, 5), "05/ene/2026"}, std::pair{QDate(2025, 8, 31), "31/ago/2025"},
                                     std::pair{QDate(2024, 12, 1), "01/dic/2024"}})
    EXPECT_EQ(FechaCorta(fecha), texto);
  QLocale::setDefault(QLocale::system());
  // A click of the mouse on a mark's check box ticks it, a second one clears
  // it; a click beside the box in the cell ticks it too. "Agregar a Factura"
  // adds it and closes.
  b->show();
  QApplication::processEvents();
  const QModelIndex marca = b->MSFGDocumentos->model()->index(1, 0);
  QStyleOptionViewItem opcion;
  opcion.initFrom(b->MSFGDocumentos);
  opcion.rect = b->MSFGDocumentos->visualRect(marca);
  opcion.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QPoint casilla = b->MSFGDocumentos->style()
                             ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcion, b->MSFGDocumentos)
                             .center();
  auto marcada = [&] { return marca.data(Qt::CheckStateRole).toInt() == Qt::Checked; };
  // Clicks apart in time, not a double click.
  const int pausa = QApplication::doubleClickInterval() + 50;
  QTest::mouseClick(b->MSFGDocumentos->viewport(), Qt::LeftButton, {}, casilla, pausa);
  EXPECT_TRUE(marcada());
  QTest::mouseClick(b->MSFGDocumentos->viewport(), Qt::LeftButton, {}, casilla, pausa);
  EXPECT_FALSE(marcada());
  QTest::mouseClick(b->MSFGDocumentos->viewport(), Qt::LeftButton, {}, opcion.rect.bottomRight() - QPoint(2, 2), pausa);
  EXPECT_TRUE(marcada());
  GuardaCaptura(*b, QStringLiteral("frmBuscarFacPago.png"));
  b->cmdAceptar->click();
  QApplication::processEvents();
  EXPECT_FALSE(b);
  EXPECT_EQ(f.forma->partidaDR, 1);
  EXPECT_EQ(f.forma->MSFGDR->model()->index(0, 2).data().toString(), "3");
  f.forma->resize(1200, 760);
  GuardaCaptura(*f.forma, QStringLiteral("frmFacturar_Pagos_dos_pagos.png"));
  f.forma->close();
}

}  // namespace

// A click (with a hand's tremble) or a Tab into a numeric box of the payments
// tab and of the related-document editor selects its value, so that typing
// replaces it.
TEST_F(FormasPagoTest, UnClicEnUnaCajaNumericaDelPagoYTeclearReemplazaSuValor) {
  FormaPagos f;
  f.AgregaPorFolio("A", "1");
  f.EligeFormaPago();
  int revisadas = RevisaCajasNumericas(*f.forma);
  ASSERT_FALSE(HasFatalFailure());
  emit f.forma->MSFGDR->doubleClicked(f.forma->MSFGDR->model()->index(0, 0));
  QPointer<frmDetPago> e = f.p().editor;
  ASSERT_TRUE(e);
  revisadas += RevisaCajasNumericas(*e);
  EXPECT_GT(revisadas, 3);
  if (e) e->close();
  f.forma->close();
}
