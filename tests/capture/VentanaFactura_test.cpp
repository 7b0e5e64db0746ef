// The invoice form as a person reads it and types into it: whole amounts and
// list items, each tax box with its own sum, number boxes that take what is
// typed, Ctrl+A and Esc, and the line dialog inside the screen.
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QDialog>
#include <QTimer>
#include <QWindow>

#include "PartidasPrueba.h"
#include "common/TecladoPrueba.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/PanelPlegable.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "platform/mensajes/Mensajes.h"
#include "schema/CreaBaseDatos.h"
#include "shell/RegistroModulos.h"
#include "shell/forms/FormasHijas.h"
#include "shell/forms/MIDYOQ.h"
#include "company/forms/frmFiel.h"
#include "company/forms/frmfoliacion.h"

namespace {

// The main window with an invoice form open in its area, as the toolbar opens it.
struct FacturaEnPrincipal {
  BaseFactura b;
  RegistroModulos registro;
  std::unique_ptr<MIDYOQ> m;
  frmFacturar* f = nullptr;
  QMdiSubWindow* ventana = nullptr;
  explicit FacturaEnPrincipal(QSize tamano = QSize(1280, 800)) {
    registro.formas[QStringLiteral("frmfoliacion")] = FormaHija<frmfoliacion>();
    m = std::make_unique<MIDYOQ>(b.sesion, registro);
    m->resize(tamano);
    ActivaVentana(*m);
    f = new frmFacturar(b.sesion);
    ventana = m->MuestraHija(f, true);
    f->cmbDocumento->setCurrentIndex(f->cmbDocumento->findText(QStringLiteral("Factura")));
    b.mensajes.mensajes.clear();
  }
};

void Elige(ComboCaptura* c, const QString& inicio) {
  const int i = c->findText(inicio, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << inicio.toStdString();
  c->setCurrentIndex(i);
}

// One line through the line dialog: quantity 1 at `precio`, IVA 16 % and, when
// given, an ISR withholding at `isr`.
void AgregaLinea(frmFacturar& f, const char* descripcion, const char* precio, double isr = 0) {
  f.cmdAgregar->click();
  frmDetFactura* d = f.partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  d->txtDescripcion->setPlainText(QString::fromLatin1(descripcion));
  d->tdbCantidad->FijaValor(Decimal(1));
  d->tdbPrecio->FijaValor(D(precio));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("E48"));
  EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Traslado"));
  d->txtImpuesto->setEditText(QStringLiteral("IVA"));
  d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
  EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("0.160000"));
  d->cmdAgregaImpuesto->click();
  if (isr > 0) {
    EligeTextoCombo(d->txtTipoImpuesto, QStringLiteral("Retencion"));
    d->txtImpuesto->setEditText(QStringLiteral("ISR"));
    d->txtTipoFactor->setEditText(QStringLiteral("Tasa"));
    EligeTextoCombo(d->txtTasaOCuota, QStringLiteral("Rango"));
    d->tdbRangoTasaOCuota->setValue(isr);
    d->cmdAgregaImpuesto->click();
  }
  d->cmdAceptar->click();
  d->close();
}

// The width a line edit gives its text.
int AnchoTexto(const QLineEdit* caja) {
  const int marco = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, caja);
  const QMargins m = caja->textMargins();
  return caja->width() - 2 * marco - m.left() - m.right() - 4;
}

void RevisaTotalesCompletos(frmFacturar& f) {
  for (CajaNumero* c : f.frameTotales->findChildren<CajaNumero*>()) {
    SCOPED_TRACE(c->objectName().toStdString() + " " + c->text().toStdString());
    EXPECT_LE(c->fontMetrics().horizontalAdvance(c->text()), AnchoTexto(c));
  }
}

void Guarda(QWidget& w, const QString& nombre) {
  const QString archivo = CarpetaTemporal() + QLatin1Char('/') + nombre;
  ASSERT_TRUE(w.grab().save(archivo));
  GuardaArtefacto(archivo, nombre);
}

TEST(VentanaFactura, TotalesImpuestosYListasSeLeenCompletos) {
  for (const QSize tamano : {QSize(1280, 800), QSize(1920, 1080)}) {
    const QString nombre = QStringLiteral("%1x%2").arg(tamano.width()).arg(tamano.height());
    SCOPED_TRACE(nombre.toStdString());
    FacturaEnPrincipal x(tamano);
    frmFacturar& f = *x.f;
    Elige(f.txtUsoCFDI, QStringLiteral("G03"));
    Elige(f.txtMetodoPago, QStringLiteral("PUE"));
    Elige(f.txtFormaPago, QStringLiteral("03"));
    Elige(f.txtMoneda, QStringLiteral("MXN"));
    AgregaLinea(f, "SERVICIO DE CONSULTORIA", "15000");
    AgregaLinea(f, "HONORARIOS", "1200.50", 0.1);
    ASSERT_TRUE(x.b.mensajes.mensajes.empty()) << x.b.mensajes.Textos().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(f.tdbSubtotal->Valor(), D("16200.50"));
    EXPECT_EQ(f.TDBTotalImpuestosTraslados->Valor(), D("2592.08"));
    EXPECT_EQ(f.TDBTotalImpuestosRetenidos->Valor(), D("120.05"));
    EXPECT_EQ(f.tdbTotal->Valor(), D("18672.53"));
    // Each tax box its own sum.
    EXPECT_EQ(f.tdbRetencionISR->Valor(), D("120.05"));
    EXPECT_EQ(f.tdbRetencionISR->text(), QStringLiteral("$120.05"));
    EXPECT_EQ(f.tdbRetencionIVA->Valor(), Decimal(0));
    EXPECT_EQ(f.tdbOtrasRetenciones->Valor(), Decimal(0));
    EXPECT_EQ(f.tdbIeps->Valor(), Decimal(0));
    EXPECT_EQ(f.tdbTotal->text(), QStringLiteral("$18,672.53"));

    f.TabControl->setCurrentWidget(f.frameFondoDetalle);
    f.frameFondoDetalle->ensureWidgetVisible(f.frameTotales);
    QCoreApplication::processEvents();
    RevisaTotalesCompletos(f);
    Guarda(*x.m, QStringLiteral("frmFacturar_totales_%1.png").arg(nombre));

    // Maximised inside the main window.
    x.ventana->showMaximized();
    QCoreApplication::processEvents();
    f.frameFondoDetalle->ensureWidgetVisible(f.frameTotales);
    RevisaTotalesCompletos(f);
    Guarda(*x.m, QStringLiteral("frmFacturar_totales_maximizada_%1.png").arg(nombre));
    x.ventana->showNormal();

    // The lists open as wide as their longest item; a box too narrow for its
    // text shows it whole in its tooltip.
    f.TabControl->setCurrentIndex(0);
    QCoreApplication::processEvents();
    for (ComboCaptura* c : {f.txtUsoCFDI, f.txtFormaPago, f.txtRegimenFiscalReceptor, f.txtMoneda}) {
      SCOPED_TRACE(c->objectName().toStdString());
      c->showPopup();
      QAbstractItemView* lista = c->view();
      EXPECT_GE(lista->viewport()->width(), lista->sizeHintForColumn(0));
      if (c == f.txtUsoCFDI) {
        Guarda(*lista->window(), QStringLiteral("lista_UsoCFDI_%1.png").arg(nombre));
        Guarda(*x.m, QStringLiteral("frmFacturar_encabezado_%1.png").arg(nombre));
      }
      c->hidePopup();
      EXPECT_EQ(c->toolTip(), c->currentText());
    }
    EXPECT_TRUE(f.txtUsoCFDI->currentText().startsWith(QStringLiteral("G03 - Gastos en general")));
  }
}

// Focus by a click on the left side of a number box, then "2": the value is 2.
void TecleaDosTrasClic(QLineEdit* caja, QWidget* siguiente) {
  QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(3, caja->height() / 2));
  QCoreApplication::processEvents();
  QTest::keyClicks(caja, QStringLiteral("2"));
  siguiente->setFocus();
  QCoreApplication::processEvents();
}

TEST(VentanaFactura, NumerosTecleadosReemplazanElCero) {
  FacturaEnPrincipal x;
  frmFacturar& f = *x.f;
  f.cmdAgregar->click();
  frmDetFactura* d = f.partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ActivaVentana(*d);
  ASSERT_FALSE(HasFatalFailure());
  for (CajaNumerica* c : {d->tdbCantidad, d->tdbPrecio, d->tdbDescuentoArt, d->tdbPorcentajeDscto, d->tdbPorcentajeIva}) {
    SCOPED_TRACE(c->objectName().toStdString());
    c->FijaValor(Decimal(0));
    TecleaDosTrasClic(c, d->txtArticulo);
    EXPECT_EQ(c->Valor(), Decimal(2));
  }
  d->close();

  // The invoice form's own: the exchange rate and the term in days.
  ActivaVentana(*x.m);
  ASSERT_FALSE(HasFatalFailure());
  f.TabControl->setCurrentWidget(f.frameFondoDetalle);
  f.tdbTipoCambio->setValor(Decimal(0));
  TecleaDosTrasClic(f.tdbTipoCambio, f.txtImporteLetra);
  EXPECT_EQ(f.tdbTipoCambio->Valor(), Decimal(2));
  f.TabControl->setCurrentIndex(0);
  f.frameDatosCliente->Pliega(false);
  QCoreApplication::processEvents();
  ASSERT_EQ(f.txtPlazo->text(), QStringLiteral("0"));
  TecleaDosTrasClic(f.txtPlazo, f.txtObservaciones);
  EXPECT_EQ(f.txtPlazo->text(), QStringLiteral("2"));
}

// Ctrl+A as the keyboard sends it (text "\x01").
void RevisaCtrlA(QWidget& forma) {
  ::RevisaCtrlA(forma, [](const QLineEdit& l) { return l.isEnabled() && !l.isReadOnly(); });
}

TEST(VentanaFactura, CtrlASeleccionaTodoEnCadaCaja) {
  FacturaEnPrincipal x;
  RevisaCtrlA(*x.f);
  x.f->cmdAgregar->click();
  ASSERT_NE(x.f->partidas->Dialogo(), nullptr);
  RevisaCtrlA(*x.f->partidas->Dialogo());
}

TEST(VentanaFactura, EscEnLaPartidaPreguntaSiHayCambios) {
  struct Caso {
    const char* nombre;
    bool teclea;
    std::vector<bool> respuestas;
    size_t preguntas;
    bool sigueAbierta;
  };
  const Caso casos[] = {
      {"sin cambios", false, {}, 0, false},
      {"con cambios, no", true, {false}, 1, true},
      {"con cambios, si", true, {true}, 1, false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FacturaEnPrincipal x;
    x.f->cmdAgregar->click();
    QPointer<frmDetFactura> d = x.f->partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    ActivaVentana(*d);
    ASSERT_FALSE(HasFatalFailure());
    d->txtArticulo->setFocus();
    if (c.teclea) QTest::keyClicks(d->txtArticulo, QStringLiteral("ART-1"));
    x.b.mensajes.Responde(c.respuestas);
    QTest::keyClick(d->txtArticulo, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(x.b.mensajes.preguntas.size(), c.preguntas);
    if (c.preguntas) EXPECT_EQ(x.b.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
    EXPECT_EQ(d && d->isVisible(), c.sigueAbierta);
    if (c.sigueAbierta) EXPECT_EQ(d->txtArticulo->text(), QStringLiteral("ART-1"));
    EXPECT_EQ(x.f->Partida, 0);
  }
}

TEST(VentanaFactura, PartidaDentroDeLaPantallaBajoLaBarra) {
  BaseFactura b;
  RegistroModulos registro;
  registro.formas[QStringLiteral("frmfoliacion")] = FormaHija<frmfoliacion>();
  MIDYOQ m(b.sesion, registro);
  m.showMaximized();
  // As a person sees them: the main window maximized, the dialog placed.
  EsperaManejador(m);
  auto* f = new frmFacturar(b.sesion);
  m.MuestraHija(f, true);
  f->cmdAgregar->click();
  frmDetFactura* d = f->partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  EsperaManejador(*d);
  const QRect pantalla = m.screen()->availableGeometry();
  EXPECT_TRUE(pantalla.contains(d->frameGeometry())) << d->frameGeometry().y() << " " << d->frameGeometry().height();
  // Below the toolbar when the screen leaves room for the whole dialog there.
  const int arribaArea = m.Area()->mapToGlobal(QPoint(0, 0)).y();
  if (arribaArea + d->minimumSizeHint().height() <= pantalla.bottom()) EXPECT_GE(d->frameGeometry().top(), arribaArea);
  Guarda(*d, QStringLiteral("frmDetFactura.png"));
}

// The line dialog belongs to the main window that holds the invoice form: Qt
// tells the window system it is that window's dialog, which the window manager
// keeps in front of it. A click on the form, then "Agregar partida" again,
// brings the same dialog forward with what was typed in it.
TEST(VentanaFactura, LaPartidaQuedaDelanteDeLaFacturaYVuelveAlFrente) {
  FacturaEnPrincipal x;
  QTest::mouseClick(x.f->cmdAgregar, Qt::LeftButton);
  QPointer<frmDetFactura> d = x.f->partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.data(); }));
  const QWindow* ventana = d->windowHandle();
  ASSERT_NE(ventana, nullptr);
  EXPECT_EQ(ventana->type(), Qt::Dialog);
  EXPECT_EQ(ventana->transientParent(), x.m->windowHandle());
  // No minimise button: the window manager would minimise the whole program with it.
  EXPECT_FALSE(ventana->flags() & Qt::WindowMinimizeButtonHint);
  QTest::mouseClick(d->txtArticulo, Qt::LeftButton);
  QTest::keyClicks(d->txtArticulo, QStringLiteral("ART-1"));
  // A click on the main window (on its status bar, which the dialog leaves in
  // view) makes it the active one.
  ClicComoPersona(x.m->statusBar());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(QApplication::activeWindow(), x.m.get());
  QTest::mouseClick(x.f->cmdAgregar, Qt::LeftButton);
  ASSERT_EQ(x.f->partidas->Dialogo(), d.data());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d.data(); }));
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->txtArticulo->text(), QStringLiteral("ART-1"));
  EXPECT_EQ(d->windowHandle()->transientParent(), x.m->windowHandle());
  // A message of the dialog is a box of the dialog's own.
  MensajesQt cajas;
  QWidget* padre = nullptr;
  QTimer::singleShot(0, [&] {
    if (QWidget* caja = QApplication::activeModalWidget()) {
      padre = caja->parentWidget();
      static_cast<QDialog*>(caja)->reject();
    }
  });
  cajas.Muestra(QStringLiteral("El campo Unidad es requerido"), kTituloAplicacion, Icono::Exclamacion);
  EXPECT_EQ(padre, d.data());
  Guarda(*x.m, QStringLiteral("frmDetFactura_delante.png"));
  d->close();
}

// "Salir" on a fresh invoice asks only after the person typed: showing a tab,
// clicking into the boxes and leaving them (the currency's rule then puts 1 in
// the exchange rate by itself), or a line dialog left open untouched, leave
// nothing to lose; a text typed in the form, or in the open line dialog, does.
TEST(VentanaFactura, SalirSoloPreguntaTrasTeclear) {
  enum class Teclea { Nada, EnLaForma, EnLaPartida };
  struct Caso {
    const char* nombre;
    bool abrePartida;
    Teclea teclea;
    size_t preguntas;
  };
  const Caso casos[] = {
      {"pestaña y clics", false, Teclea::Nada, 0},
      {"partida abierta sin teclear", true, Teclea::Nada, 0},
      {"con texto tecleado", false, Teclea::EnLaForma, 1},
      {"con texto en la partida abierta", true, Teclea::EnLaPartida, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FacturaEnPrincipal x;
    QPointer<frmFacturar> f = x.f;
    QTabBar* barra = f->TabControl->tabBar();
    ASSERT_EQ(f->TabControl->tabText(1), QStringLiteral("Detalle Artículos"));
    // The tab is clicked as the window system delivers a click: to the main
    // window, which hands it to the tab bar.
    QWindow* ventana = x.m->windowHandle();
    ASSERT_NE(ventana, nullptr);
    QTest::mouseClick(ventana, Qt::LeftButton, {}, barra->mapTo(x.m.get(), barra->tabRect(1).center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(f->TabControl->currentIndex(), 1);
    const Decimal cambio = f->tdbTipoCambio->Valor();
    for (QWidget* caja : std::initializer_list<QWidget*>{f->txtMoneda, f->tdbTipoCambio, f->txtImporteLetra}) {
      QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(4, caja->height() / 2));
      f->txtMoneda->hidePopup();
      QCoreApplication::processEvents();
    }
    f->txtImporteLetra->setFocus();
    QCoreApplication::processEvents();
    // The form's own rule changed a box the person never typed into.
    EXPECT_NE(f->tdbTipoCambio->Valor(), cambio);
    if (c.abrePartida) {
      QTest::mouseClick(f->cmdAgregar, Qt::LeftButton);
      frmDetFactura* d = f->partidas->Dialogo();
      ASSERT_TRUE(d && d->isVisible());
      if (c.teclea == Teclea::EnLaPartida) {
        QTest::mouseClick(d->txtArticulo, Qt::LeftButton);
        QTest::keyClicks(d->txtArticulo, QStringLiteral("ART-1"));
      }
      x.m->activateWindow();
    }
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
    if (c.teclea == Teclea::EnLaForma) {
      f->frameDatosCliente->Pliega(false);
      QCoreApplication::processEvents();
      QTest::mouseClick(f->txtObservaciones, Qt::LeftButton);
      QTest::keyClicks(f->txtObservaciones, QStringLiteral("ENTREGA EN ALMACEN"));
    }
    x.b.mensajes.Responde({false});
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(x.b.mensajes.preguntas.size(), c.preguntas);
    if (c.preguntas) EXPECT_EQ(x.b.mensajes.preguntas[0].texto, QStringLiteral("¿Está seguro de salir sin Guardar Cambios?"));
    EXPECT_EQ(f && f->isVisible(), c.preguntas > 0);
  }
}

}  // namespace
