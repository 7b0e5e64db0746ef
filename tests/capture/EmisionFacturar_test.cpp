#include "capture/FacturarPrueba.h"
#include "capture/ComercioExteriorPrueba.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QLabel>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <span>

#include "addenda/forms/frmAddendaPemex.h"
#include "capture/CapturaCartaPorte.h"
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/complementos/forms/frmImpLocales.h"
#include "capture/comercioexterior/forms/frmComercioExterior.h"
#include "capture/complementos/forms/frmNotariosPublicos.h"
#include "capture/emision/forms/EmisionFacturar.h"
#include "catalogs/forms/CajasClaveSat.h"
#include "company/Permisos.h"
#include "company/forms/frmDatosSucursales.h"
#include "capture/emision/PacConfigurado.h"
#include "pac/AlmacenPac.h"
#include "pac/TablasMultiPac.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "catalogs/CatalogosPrueba.h"
#include "cfdi/reglas/CatalogosReglas.h"
#include "cfdi/reglas/ReglasSat.h"
#include "catalogs/CatalogosSat.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "catalogs/ImportaLibrosPrueba.h"
#include "catalogs/importacion/CatalogosSat.h"
#include "catalogs/importacion/ImportadorCatalogos.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "capture/partidas/forms/PartidasFacturar.h"
#include "capture/partidas/forms/CajaNumerica.h"
#include "capture/partidas/forms/frmDetFactura.h"
#include "platform/reports/forms/VisorReporte.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/ui/AplicacionProtegida.h"
#include "platform/ui/LargoColumnas.h"
#include "capture/emision/GuardaDocumento.h"
#include "reports/AyudaImpresion.h"
#include "cfdi/ConsultasCfdi.h"
#include "cfdi/EstadoDocumento.h"
#include "cfdi/Sello.h"
#include "platform/db/SentenciasConexion.h"
#include "cfdi/PacFalso.h"
#include "platform/ServidorHttpPrueba.h"
#include "cfdi/XmlTimbrado40.h"
#include "platform/sesion/Sesion.h"
#include "platform/ui/EntradasPersona.h"
#include "platform/xml/DocumentoXml.h"
#include "reports/AyudaImpresion.h"
#include "shell/forms/UtileriasControles.h"
#include "capture/CajasNumericasPrueba.h"
#include "common/TecladoPrueba.h"
#include "capture/forms/PanelPlegable.h"

namespace {

// The QR symbols that zbarimg reads on the pages of a PDF rendered by pdftoppm.
QStringList QRsDelPdf(const QString& pdf) {
  const QString base = CarpetaTemporal() + "/qr-pagina";
  QProcess pagina;
  pagina.start("pdftoppm", {"-r", "200", "-png", pdf, base});
  if (!pagina.waitForFinished(60000)) return {};
  QStringList imagenes;
  for (const QString& f : QDir(CarpetaTemporal()).entryList({"qr-pagina*.png"}, QDir::Files, QDir::Name))
    imagenes << CarpetaTemporal() + "/" + f;
  if (imagenes.isEmpty()) return {};
  GuardaArtefacto(imagenes.front(), "pagina-1.png");
  return LeeQrConZbar(imagenes).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace


TEST_F(EmisionFacturarPrueba, GenerarDocumentoGuardaConFolios1Y2) {
  const QStringList rfcs = {"MCI7306249Y1", "EKU9003173C9"};
  for (int folio : {1, 2}) {
    Captura(rfcs[folio - 1]);
    if (folio == 1) {
      const QString archivo = CarpetaTemporal() + "/frmFacturar.png";
      forma->grab().save(archivo);
      GuardaArtefacto(archivo, "frmFacturar.png");
    }
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    EXPECT_EQ(emision->ultimo.guardado.folio, folio) << e.mensajes.Textos().join("|").toStdString();
    EXPECT_TRUE(e.mensajes.Textos().contains(QStringLiteral("Factura %1 GENERADA EXITOSAMENTE").arg(folio)))
        << e.mensajes.Textos().join("|").toStdString();
    // The capture is cleared for the next document.
    EXPECT_TRUE(partidas->Captura().oPartidas.empty());
    EXPECT_EQ(forma->txtDireccion->text(), "");
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS").toInt(), 0);
  }
  e.GuardaBaseDatos("facturas.sqlite");

  for (int folio : {1, 2}) {
    Registros h = e.con().Consulta("SELECT * FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio});
    ASSERT_TRUE(h.Siguiente()) << folio;
    const std::pair<const char*, QString> columnas[] = {
        {"RFC", rfcs[folio - 1]}, {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"USOCFDI", "G03"},
        {"FORMAPAGO", "01"}, {"METODOPAGO", "PUE"}, {"REGIMENFISCALRECEPTOR", "603"}, {"MONEDA", "MXN"},
        {"CP", "54700"}, {"DIRECCION", QStringLiteral("AV. JUÁREZ 12")}, {"LUGAREXPEDICION", "86000"},
        {"GENFACTURA", "A"}, {"SUCURSAL", "1"}};
    for (const auto& [columna, valor] : columnas) EXPECT_EQ(h.Texto(columna), valor) << folio << columna;
    EXPECT_EQ(h.DecimalDe("TOTAL"), Decimal::De("116")) << folio;
    EXPECT_EQ(e.con().Escalar("SELECT DESCRIPCION FROM DETFAC WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toString(),
              QStringLiteral("CONTROL DE JUEGO ÑANDÚ"));
    EXPECT_EQ(e.con().Escalar("SELECT IMPUESTO FROM IMPUESTOS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toString(),
              "002");
  }
}

// An exception that leaves "Generar Documento" (not a database error, so that
// nothing on the way catches it) is told by the last guard and the form goes
// on: nothing of the failed try is kept, and the next click issues the document.
TEST_F(EmisionFacturarPrueba, TrasUnaExcepcionAlGenerarElSiguienteClicEmite) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  Mensajes* anteriores = app->MensajesFijados();
  MensajesGrabados guardia;
  app->FijaMensajes(&guardia);
  const auto restaura = qScopeGuard([&] { app->FijaMensajes(anteriores); });
  Captura("MCI7306249Y1");
  bool lanza = true;
  emision->ganchos.trasEncabezado = [&](Sesion&, const QString&, int) {
    if (std::exchange(lanza, false)) throw std::runtime_error("falla inesperada");
  };
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_EQ(guardia.Textos(), QStringList{AplicacionProtegida::TextoDelError("falla inesperada")});
  EXPECT_FALSE(forma->bGenerando);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
  EXPECT_FALSE(partidas->Captura().oPartidas.empty());
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(emision->ultimo.guardado.folio, 1);
  EXPECT_EQ(guardia.Textos().size(), 1);
}

// "Generar Documento" names by its caption a box holding a character no
// database stores, before any check or save, never the column it goes to; and
// each box the save writes as typed takes no more than its column holds.
TEST_F(EmisionFacturarPrueba, UnaCajaSeNombraPorSuEtiquetaYNoExcedeSuColumna) {
  const struct {
    const char* caja;
    const char* etiqueta;
  } casos[] = {{"txtObservaciones", "Observaciones"}, {"txtDireccion", "Dirección"}, {"txtCodigoPostal", "Código Postal"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caja);
    Captura("MCI7306249Y1");
    forma->show();
    auto* caja = forma->findChild<QLineEdit*>(QString::fromLatin1(c.caja));
    ASSERT_NE(caja, nullptr);
    const QString antes = caja->text();
    caja->setText(QStringLiteral("AB") + QChar(0x0001) + QStringLiteral("C"));
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    EXPECT_EQ(e.mensajes.Textos(),
              QStringList{QStringLiteral("El campo %1 contiene un carácter de control (código 1) que no se puede "
                                         "guardar. Bórrelo y escriba el texto de nuevo.")
                              .arg(QString::fromUtf8(c.etiqueta))});
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
    caja->setText(antes);
  }
  int limitadas = 0;
  for (const auto& [nombre, columna] : CajasDelEncabezado()) {
    auto* caja = forma->findChild<QLineEdit*>(nombre);
    if (!caja || qobject_cast<CajaNumero*>(caja)) continue;
    const int largo = LargoDeColumna(e.con(), QStringLiteral("FACTURAS"), columna);
    if (largo <= 0) continue;
    ++limitadas;
    EXPECT_LE(caja->maxLength(), largo) << nombre.toStdString();
  }
  EXPECT_GE(limitadas, 5);
}

// The "IVA" box shows the transferred IVA the stamped XML carries: an exempt
// line beside a taxed one adds nothing to it.
TEST_F(EmisionFacturarPrueba, LaCajaIvaMuestraElIvaDelXml) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  AgregaLinea(QStringLiteral("LIBRO DE TEXTO"), "1", "100", "E48", true);
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  const Decimal caja = forma->tdbImpuesto->Valor();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  DocumentoXml d;
  ASSERT_TRUE(d.CargaBytes(LeeArchivo(e.sesion.sCarpetaDatos + "/A1.xml")));
  Decimal ivaXml;
  for (const NodoXml& t : d.ElementosPorNombre("cfdi:Traslado"))
    if (t.Padre().Padre().Padre().Nombre() == "cfdi:Comprobante" && t.Atributo("Impuesto") == "002")
      ivaXml += Decimal::De(t.Atributo("Importe"));
  EXPECT_EQ(ivaXml.TextoMinimo(), "16");
  EXPECT_EQ(caja.TextoMinimo(), ivaXml.TextoMinimo());
}

// A line without taxes typed into the line dialog as a person does: clicks into
// its boxes, keys, and "Agregar a Factura"; `descuento` goes into the discount
// amount box (or, with `porcentaje`, into the percentage box).
frmDetFactura* TecleaLineaSinImpuestos(frmFacturar& forma, PartidasFacturar& partidas, const char* precio,
                                       const char* descuento, bool porcentaje = false, const char* cantidad = "1") {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // a dialog closed before
  QTest::mouseClick(forma.cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas.Dialogo();
  if (!d) return nullptr;
  ClicYEscribe(d->txtDescripcion, QStringLiteral("CORTESIA"));
  ClicYEscribe(d->tdbCantidad, QString::fromLatin1(cantidad));
  ClicYEscribe(d->tdbPrecio, QString::fromLatin1(precio));
  ClicYEscribe(porcentaje ? d->tdbPorcentajeDscto : d->tdbDescuentoArt, QString::fromLatin1(descuento));
  ClicYEscribe(d->txtClaveProdServ, QStringLiteral("01010101"));
  ClicYEscribe(d->txtClaveUnidad, QStringLiteral("H87"));
  SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("01"));
  QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
  return d;
}

// A discount above the line's amount (which the SAT refuses: Descuento <=
// Importe) is refused by the line dialog with its message, typed as an amount or
// as a percentage; no line is added and no folio spent: the same line with a
// discount within its amount is stamped as folio 1 and verifies.
TEST_F(EmisionFacturarPrueba, DescuentoMayorQueElImporteSeRechazaEnLaPartida) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  const struct {
    const char *descuento;
    bool porcentaje;
    const char *control, *mensaje;
  } rechazos[] = {
      {"150", false, "tdbDescuentoArt",
       "El Descuento de la partida ($150.00) no puede ser mayor que su Importe ($100.00: Cantidad por Precio); corrija "
       "el Descuento o el Precio."},
      {"120", true, "tdbPorcentajeDscto",
       "El Descuento de la partida ($120.00) no puede ser mayor que su Importe ($100.00: Cantidad por Precio); corrija "
       "el Descuento o el Precio."},
  };
  for (const auto& r : rechazos) {
    SCOPED_TRACE(r.descuento);
    e.mensajes.mensajes.clear();
    frmDetFactura* d = TecleaLineaSinImpuestos(*forma, *partidas, "100", r.descuento, r.porcentaje);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(r.mensaje)});
    EXPECT_EQ(d->findChild<QWidget*>(r.control)->palette().color(QPalette::Base), kColorAviso);
    EXPECT_TRUE(partidas->Captura().oPartidas.empty());
    d->close();
  }
  e.mensajes.mensajes.clear();
  frmDetFactura* d = TecleaLineaSinImpuestos(*forma, *partidas, "100", "40");
  ASSERT_NE(d, nullptr);
  d->close();
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-descuento.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("Importe=\"100.000000\" Descuento=\"40.000000\" ObjetoImp=\"01\"")) << xml.toStdString();
}

// A price typed with eight decimals (3 x 33.33333333) is kept with the six of its
// column on both engines, so the line's amount is the rounded 100: the stamped
// concept carries it with the currency's decimals and its discount with the same
// decimals (CFDI40168), which the fake PAC checks before it stamps.
TEST_F(EmisionFacturarPrueba, UnImporteRedondeadoLlevaSuDescuentoConSusDecimales) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  frmDetFactura* d = TecleaLineaSinImpuestos(*forma, *partidas, "33.33333333", "10", true, "3");
  ASSERT_NE(d, nullptr);
  d->close();
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
  const QByteArray xml = GeneraYRevisa(pac, 1, "factura-importe-redondeado-descuento.xml");
  EXPECT_EQ(e.con().EscalarDecimal("SELECT PRECIO FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 1"),
            Decimal::De("33.333333"));
  EXPECT_TRUE(xml.contains("ValorUnitario=\"33.333333\" Importe=\"100.00\" Descuento=\"10.00\"")) << xml.toStdString();
}

// Two such lines with a discount of 12.345 each: each concept writes its
// discount as 12.35, at its amount's decimals, so the document's discount is
// their sum 24.70 (not 24.69, the sum rounded once, which the SAT refuses) and
// the total follows it; what is stored is what is stamped.
TEST_F(EmisionFacturarPrueba, ElDescuentoDelDocumentoEsLaSumaDeLosDescuentosEscritos) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  for (int i = 0; i < 2; ++i) {
    frmDetFactura* d = TecleaLineaSinImpuestos(*forma, *partidas, "33.33333333", "12.345", false, "3");
    ASSERT_NE(d, nullptr);
    d->close();
  }
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 2u) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(forma->tdbDescuento->Valor().Texto(2), "24.70");
  EXPECT_EQ(forma->tdbTotal->Valor().Texto(2), "175.30");
  const QByteArray xml = GeneraYRevisa(pac, 1, "factura-descuento-suma-escrita.xml");
  EXPECT_EQ(xml.count("Importe=\"100.00\" Descuento=\"12.35\""), 2) << xml.toStdString();
  EXPECT_EQ(AtributoXml(xml, "SubTotal"), "200.00");
  EXPECT_EQ(AtributoXml(xml, "Descuento"), "24.70");
  EXPECT_EQ(AtributoXml(xml, "Total"), "175.30");
  Registros h = e.con().Consulta("SELECT DESCUENTO, TOTAL FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.DecimalDe("DESCUENTO").Texto(2), "24.70");
  EXPECT_EQ(h.DecimalDe("TOTAL").Texto(2), "175.30");
}

// What the form shows is what is sealed, whatever keys a person uses: a quantity
// typed "1,5" is refused at its box with a word (the comma groups thousands
// only) and kept there to be corrected, never read as 15; "1,234.50" is 1234.50.
// The receiver's RFC typed in small letters with the keys, and pasted with
// blanks around it, shows and is stamped as MCI7306249Y1.
TEST_F(EmisionFacturarPrueba, LoTecleadoYPegadoSeSellaComoSeVe) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  QObject dueno;
  EntradasPersona::AvisosEn(dueno, e.sesion.mensajes);
  // The line typed into its dialog, before the invoice form is in front.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseClick(forma->cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ClicYEscribe(d->txtDescripcion, QStringLiteral("CORTESIA"));
  e.mensajes.mensajes.clear();
  ClicYEscribe(d->tdbCantidad, QStringLiteral("1,5"));
  ClicYEscribe(d->tdbPrecio, QString());
  QApplication::processEvents();
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{QStringLiteral("El valor \"1,5\" del campo Cantidad no es un número: use el punto para los "
                                       "decimales (1.5); la coma solo separa los miles en grupos de tres cifras "
                                       "(1,234.50). Corríjalo; la caja conserva lo escrito.")});
  EXPECT_EQ(d->tdbCantidad->text(), QStringLiteral("1,5"));
  EXPECT_TRUE(d->tdbCantidad->hasFocus());
  EXPECT_NE(d->tdbCantidad->Valor(), Decimal::De("15"));
  // Corrected in the box itself, its text selected for it.
  EXPECT_EQ(d->tdbCantidad->selectedText(), QStringLiteral("1,5"));
  QTest::keyClicks(d->tdbCantidad, QStringLiteral("1,234.50"));
  e.mensajes.mensajes.clear();
  ClicYEscribe(d->tdbPrecio, QStringLiteral("2"));
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(d->tdbCantidad->Valor(), Decimal::De("1234.50"));
  ClicYEscribe(d->txtClaveProdServ, QStringLiteral("01010101"));
  ClicYEscribe(d->txtClaveUnidad, QStringLiteral("H87"));
  SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("01"));
  QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
  d->close();
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 1u) << e.mensajes.Textos().join("|").toStdString();

  const struct {
    const char* caso;
    bool pegado;
    const char* rfc;
  } receptores[] = {{"tecleado", false, "mci7306249y1"}, {"pegado", true, "  mci7306249y1 "}};
  int folio = 0;
  for (const auto& r : receptores) {
    SCOPED_TRACE(r.caso);
    if (++folio > 1) {
      CapturaEncabezado("MCI7306249Y1");
      AgregaLineaSinImpuestos(QStringLiteral("CORTESIA"), "1234.50", "2");
    }
    ClicYEscribe(forma->txtRFC, QString());
    SeleccionaTodo(forma->txtRFC->lineEdit());
    if (r.pegado) ASSERT_NO_FATAL_FAILURE(Pega(forma->txtRFC->lineEdit(), QString::fromLatin1(r.rfc)));
    else QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(r.rfc));
    EXPECT_EQ(forma->txtRFC->currentText(), QStringLiteral("MCI7306249Y1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();  // the receiver follows the RFC left
    EXPECT_EQ(forma->txtRFC->currentText(), QStringLiteral("MCI7306249Y1"));

    const QByteArray xml = GeneraYRevisa(pac, folio, QStringLiteral("factura-rfc-%1.xml").arg(QLatin1String(r.caso)));
    EXPECT_TRUE(xml.contains("Cantidad=\"1234.500000\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("Importe=\"2469.000000\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<cfdi:Receptor Rfc=\"MCI7306249Y1\"")) << xml.toStdString();
    EXPECT_EQ(e.con().Escalar("SELECT RFC FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toString(),
              QStringLiteral("MCI7306249Y1"));
    EXPECT_EQ(e.con().EscalarDecimal("SELECT CANTIDAD FROM DETFAC WHERE SERIE = 'A' AND FOLIO = ?", {folio}),
              Decimal::De("1234.5"));
  }
}

// A click into a numeric box and typing replace the value it shows, in every
// numeric box of the invoice form and of its line dialog that takes typing,
// whether the click comes with the tremble of a hand (the mouse moved a pixel
// while its button is down) or the box is entered by Tab. The price of
// 15,000 clicked and typed over with 1000 gives a line of $1,000.00.
TEST_F(EmisionFacturarPrueba, UnClicEnUnaCajaNumericaYTeclearReemplazaSuValor) {
  CapturaEncabezado("MCI7306249Y1");
  QTest::mouseClick(forma->cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ClicYEscribe(d->txtDescripcion, QStringLiteral("RENTA"));
  ClicYEscribe(d->tdbCantidad, QStringLiteral("1"));
  ClicYEscribe(d->tdbPrecio, QStringLiteral("15000"));
  d->txtDescripcion->setFocus();
  ASSERT_EQ(d->tdbPrecio->text(), QStringLiteral("$15,000.00"));
  ClicTemblorosoYEscribe(d->tdbPrecio, QStringLiteral("1000"));
  ASSERT_FALSE(HasFatalFailure());
  d->txtDescripcion->setFocus();
  EXPECT_EQ(d->tdbPrecio->text(), QStringLiteral("$1,000.00"));
  EXPECT_EQ(d->tdbImporte->text(), QStringLiteral("$1,000.00"));
  for (PanelPlegable* seccion : forma->findChildren<PanelPlegable*>()) seccion->Pliega(false);
  int revisadas = 0;
  for (QWidget* ventana : {static_cast<QWidget*>(forma.get()), static_cast<QWidget*>(d)}) {
    revisadas += RevisaCajasNumericas(*ventana);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_GT(revisadas, 4);
  d->close();
}

// An invoice in dollars: the rate typed into "Tipo de Cambio" right after the
// currency is chosen stays and is stamped; the form cleared after the issue
// starts the next document from its defaults (pesos at rate 1, no receiver
// regime, no colonia, city or state of the previous client). A foreign currency
// whose rate box is emptied, or left at the pesos' 1, is refused naming the box,
// and spends no folio.
TEST_F(EmisionFacturarPrueba, MonedaExtranjeraConservaSuTipoDeCambioYLaSiguienteEmpiezaEnPesos) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  const QString dolares = forma->txtMoneda->itemText(forma->txtMoneda->findText("USD", Qt::MatchStartsWith));
  ASSERT_FALSE(dolares.isEmpty());
  forma->txtCiudad->setEditText(QStringLiteral("Cuautitlán"));
  forma->txtEstado->setEditText(QStringLiteral("México"));
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  const QString sinTipo = QStringLiteral("Escriba en «Tipo de Cambio» cuántos pesos vale un USD: el tipo de cambio "
                                         "de una moneda extranjera no puede quedar vacío ni ser 1.");
  const struct {
    const char* tipoCambio;  // typed after choosing dollars ("" empties the box)
    QString mensaje;         // of "Generar Documento"
  } casos[] = {
      {"", sinTipo},
      {"1", sinTipo},
      {"20.5", QStringLiteral("Factura 1 GENERADA EXITOSAMENTE")},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.tipoCambio);
    forma->txtMoneda->setFocus();
    EligeConClic(forma->txtMoneda, dolares);
    // Straight from the currency into the rate box: no message takes the keys.
    e.mensajes.mensajes.clear();
    ClicYEscribe(forma->tdbTipoCambio, QString::fromLatin1(caso.tipoCambio));
    if (!*caso.tipoCambio) {
      SeleccionaTodo(forma->tdbTipoCambio);
      QTest::keyClick(forma->tdbTipoCambio, Qt::Key_Delete);
    }
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
    ClicYEscribe(forma->txtObservaciones, QStringLiteral(" "));
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    EXPECT_TRUE(e.mensajes.Textos().contains(caso.mensaje)) << e.mensajes.Textos().join("|").toStdString();
    if (caso.mensaje == sinTipo) {
      EXPECT_EQ(forma->tdbTipoCambio->palette().color(QPalette::Base), kColorAviso);
      EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
    }
  }
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-dolares.xml");
  EXPECT_TRUE(LeeArchivo(archivo).contains("Moneda=\"USD\" TipoCambio=\"20.500000\""));
  // The next document starts from the form's defaults.
  EXPECT_TRUE(forma->txtMoneda->currentText().startsWith("MXN")) << forma->txtMoneda->currentText().toStdString();
  EXPECT_EQ(forma->tdbTipoCambio->Valor(), Decimal(1));
  for (QComboBox* c : {forma->txtRegimenFiscalReceptor, forma->txtColonia, forma->txtCiudad, forma->txtEstado})
    EXPECT_EQ(c->currentText(), QString()) << c->objectName().toStdString();
}

// "Agregar partida" of the related documents takes the document of the series
// and folio typed, as Enter in "Folio" does: a folio that does not exist is
// refused with its message and adds nothing; the stamped invoice 1 is related
// to invoice 2, whose stamped file carries its UUID and validates.
TEST_F(EmisionFacturarPrueba, AgregarPartidaRelacionaElDocumentoDeSerieYFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString uuid = e.con().Escalar("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  ASSERT_EQ(uuid.size(), 36);

  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "1", "50");
  forma->chkTipoRelacion->click();
  EligeConClic(forma->txtTipoRelacion, forma->txtTipoRelacion->itemText(forma->txtTipoRelacion->findText("04", Qt::MatchStartsWith)));
  const struct {
    const char *serie, *folio, *mensaje;  // mensaje "": none
    int filas;
  } casos[] = {
      {"A", "99", "No existe ese documento", 0},
      {"A", "1", "", 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.folio);
    e.mensajes.mensajes.clear();
    forma->txtSerieRelacionado->clear();
    forma->txtFolioRelacionado->clear();
    ClicYEscribe(forma->txtSerieRelacionado, QString::fromLatin1(c.serie));
    ClicYEscribe(forma->txtFolioRelacionado, QString::fromLatin1(c.folio));
    QTest::mouseClick(forma->cmdAgregaRelacionado, Qt::LeftButton);
    EXPECT_EQ(e.mensajes.Textos(), *c.mensaje ? QStringList{QString::fromUtf8(c.mensaje)} : QStringList{});
    EXPECT_EQ(forma->PartidaRelacionados, c.filas);
  }
  ASSERT_EQ(forma->Captura().relacionados.size(), 1u);
  EXPECT_EQ(forma->Captura().relacionados[0].uuid, uuid);
  const QByteArray xml = GeneraYRevisa(pac, 2, "factura-relacionada.xml");
  EXPECT_TRUE(xml.contains("<cfdi:CfdiRelacionados TipoRelacion=\"04\">")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("<cfdi:CfdiRelacionado UUID=\"" + uuid.toLatin1() + "\"/>")) << xml.toStdString();
}

// On a credit note, Tab out of the related "Folio" brings the stamped
// document's UUID into its box as Enter does, and "Agregar partida" relates it;
// the note is stamped with it. The next document starts with "¿Agregar
// Documentos Relacionados?" unticked, its section folded and its boxes empty.
TEST_F(EmisionFacturarPrueba, NotaDeCreditoTraeElUuidConTabYLaSiguienteEmpiezaSinRelacionados) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString uuid = e.con().Escalar("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  ASSERT_EQ(uuid.size(), 36);

  CapturaEncabezado("MCI7306249Y1", "1", "NC", "Nota de Crédito");
  AgregaLinea(QStringLiteral("DEVOLUCION"), "1", "50");
  forma->chkTipoRelacion->click();
  EligeConClic(forma->txtTipoRelacion, forma->txtTipoRelacion->itemText(forma->txtTipoRelacion->findText("04", Qt::MatchStartsWith)));
  e.mensajes.mensajes.clear();
  ClicYEscribe(forma->txtSerieRelacionado, QStringLiteral("A"));
  ClicYEscribe(forma->txtFolioRelacionado, QStringLiteral("1"));
  QTest::keyClick(forma->txtFolioRelacionado, Qt::Key_Tab);
  EXPECT_EQ(forma->txtUUID->text(), uuid) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(forma->PartidaRelacionados, 0);
  QTest::mouseClick(forma->cmdAgregaRelacionado, Qt::LeftButton);
  EXPECT_EQ(forma->PartidaRelacionados, 1);
  // Tabbing past it again brings nothing to add twice.
  forma->txtFolioRelacionado->setFocus();
  QTest::keyClick(forma->txtFolioRelacionado, Qt::Key_Tab);
  EXPECT_TRUE(forma->txtUUID->text().isEmpty());
  ASSERT_EQ(forma->Captura().relacionados.size(), 1u);
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().filter("GENERADA EXITOSAMENTE").size() == 1) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/NC1.xml";
  RevisaArchivoTimbrado(e.con(), "NC", 1, archivo, pac);
  GuardaArtefacto(archivo, "nota-credito-relacionada.xml");
  EXPECT_TRUE(LeeArchivo(archivo).contains("<cfdi:CfdiRelacionado UUID=\"" + uuid.toLatin1() + "\"/>"));

  EXPECT_FALSE(forma->chkTipoRelacion->isChecked());
  EXPECT_FALSE(forma->frmTipoRel->isEnabled());
  EXPECT_TRUE(forma->frameRelacionados->Plegado());
  for (QLineEdit* c : {forma->txtSerieRelacionado, forma->txtFolioRelacionado, forma->txtUUID}) EXPECT_TRUE(c->text().isEmpty());
  EXPECT_EQ(forma->PartidaRelacionados, 0);
}

// A series whose key file is not in the data folder: "Generar Documento" says
// which file is missing and where, spends no folio and sends nothing; with the
// file back, the same invoice is stamped as folio 1 and verifies.
TEST_F(EmisionFacturarPrueba, ArchivoKeyQueFaltaSeNombraYNoGastaFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  const QString llave = e.sesion.sCarpetaDatos + "/EKU9003173C9.key";
  const QString aparte = CarpetaTemporal() + "/EKU9003173C9.key.aparte";
  QFile::remove(aparte);
  ASSERT_TRUE(QFile::rename(llave, aparte));
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  const QString esperado = QStringLiteral("Ha ocurrido un error en su archivo key: no se encuentra el archivo "
                                          "\"EKU9003173C9.key\" en la carpeta %1. Copie el archivo a esa carpeta o "
                                          "registre en la serie el nombre del archivo correcto.")
                               .arg(QDir::toNativeSeparators(e.sesion.sCarpetaDatos));
  EXPECT_TRUE(e.mensajes.Textos().contains(esperado)) << e.mensajes.Textos().join("|").toStdString();
  for (const QString& t : e.mensajes.Textos()) EXPECT_FALSE(t.startsWith("A ocurrido")) << t.toStdString();
  EXPECT_EQ(Cuenta("FACTURAS"), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  ASSERT_TRUE(QFile::rename(aparte, llave));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  RevisaArchivoTimbrado(e.con(), "A", 1, e.sesion.sCarpetaDatos + "/A1.xml", pac);
}

// A value the SAT schema refuses by its pattern (a property account number
// with a dash) stops "Generar Documento" before any folio is spent, with a
// message that says in words what the field takes, not the schema's
// expression; the same invoice with a good number is stamped as folio 1.
TEST_F(EmisionFacturarPrueba, ElRechazoDelEsquemaDiceEnPalabrasLoQueLleva) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  const struct {
    const char *cuenta, *mensaje;
  } casos[] = {
      {"12-34", "de 1 a 150 letras sin acentos o dígitos, sin blancos ni otros signos"},
      {"1234", "Factura 1 GENERADA EXITOSAMENTE"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuenta);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!partidas->Captura().oPartidas.empty()) {  // the refused line goes, by the form's "Eliminar"
      forma->MSFGfactura->setCurrentCell(0, 0);
      QTest::mouseClick(forma->cmdEliminar, Qt::LeftButton);
      ASSERT_TRUE(partidas->Captura().oPartidas.empty()) << e.mensajes.Textos().join("|").toStdString();
    }
    QTest::mouseClick(forma->cmdAgregar, Qt::LeftButton);
    frmDetFactura* d = partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    ClicYEscribe(d->txtDescripcion, QStringLiteral("RENTA DE LOCAL"));
    ClicYEscribe(d->tdbCantidad, QStringLiteral("1"));
    ClicYEscribe(d->tdbPrecio, QStringLiteral("100"));
    ClicYEscribe(d->txtClaveProdServ, QStringLiteral("01010101"));
    ClicYEscribe(d->txtClaveUnidad, QStringLiteral("H87"));
    ClicYEscribe(d->txtCuentaPredial, QString::fromLatin1(c.cuenta));
    SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("01"));
    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
    d->close();
    ASSERT_EQ(partidas->Captura().oPartidas.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    const QString textos = e.mensajes.Textos().join("|");
    EXPECT_TRUE(textos.contains(QString::fromUtf8(c.mensaje))) << textos.toStdString();
    EXPECT_FALSE(textos.contains("{1,150}") || textos.contains("[0-9a-zA-Z]")) << textos.toStdString();
  }
  EXPECT_EQ(Cuenta("FACTURAS"), 1);
  RevisaArchivoTimbrado(e.con(), "A", 1, e.sesion.sCarpetaDatos + "/A1.xml", pac);
}

// A deferred payment (PPD) with cash (01) in the means box, a value the form's help did not see (written in
// the box, never chosen nor left): "Generar Documento" stops before the folio with one box naming the SAT's
// rule CFDI40105, and stores nothing; the same invoice with "99 - Por definir" is then folio 1.
TEST_F(EmisionFacturarPrueba, PpdConEfectivoSeRechazaAlGenerarSinGastarFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  auto* metodo = forma->findChild<QComboBox*>("txtMetodoPago");
  auto* formaPago = forma->findChild<QComboBox*>("txtFormaPago");
  ASSERT_TRUE(metodo && formaPago);
  Elige(metodo, "PPD - Pago en parcialidades o diferido");
  EXPECT_EQ(formaPago->currentText(), "99 - Por definir");
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  formaPago->setEditText("01 - Efectivo");
  ASSERT_NO_FATAL_FAILURE(GeneraYRechaza(pac, "CFDI40105", "MetodoPago PPD, FormaPago 01"));
  formaPago->setEditText("99 - Por definir");
  GeneraYRevisa(pac, 1, "ppd-por-definir.xml");
}

// A company receiver (a 12-character RFC) under 605, a regime of people only: "Generar Documento" stops before the
// folio with one box naming the SAT's rule CFDI40158, and stores nothing; with its own 603 it is then folio 1.
TEST_F(EmisionFacturarPrueba, RegimenDeOtraPersonaSeRechazaAlGenerarSinGastarFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  SeleccionaItemPorClaveODescripcion(*forma->txtRegimenFiscalReceptor, QStringLiteral("605"));
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  ASSERT_NO_FATAL_FAILURE(GeneraYRechaza(pac, "CFDI40158", "Rfc MCI7306249Y1, RegimenFiscalReceptor 605"));
  SeleccionaItemPorClaveODescripcion(*forma->txtRegimenFiscalReceptor, QStringLiteral("603"));
  GeneraYRevisa(pac, 1, "regimen-del-receptor-corregido.xml");
}

// A receiver's postal code that is no key of c_CodigoPostal (no Mexican code starts with 00) never matches the
// SAT's register: "Generar Documento" stops before the folio with one box naming CFDI40147 and the code, and
// stores nothing; with the client's own 54700 it is then folio 1.
TEST_F(EmisionFacturarPrueba, DomicilioDelReceptorFueraDelCatalogoSeRechazaSinGastarFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  forma->txtCodigoPostal->clear();
  QTest::keyClicks(forma->txtCodigoPostal, "00500");
  ASSERT_NO_FATAL_FAILURE(GeneraYRechaza(pac, "CFDI40147", "DomicilioFiscalReceptor 00500"));
  forma->txtCodigoPostal->clear();
  QTest::keyClicks(forma->txtCodigoPostal, "54700");
  GeneraYRevisa(pac, 1, "domicilio-del-receptor-corregido.xml");
}

// A line captured with the unit key E48, which the c_ClaveUnidad imported since then no longer holds:
// "Generar Documento" stops before the folio with one box naming the line, the key and the catalog, and stores
// nothing; once the catalog holds the key again the same invoice is folio 1.
TEST_F(EmisionFacturarPrueba, ClaveDeUnidadFueraDelCatalogoGuardadoNoGastaFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  // The catalog's row set aside under another key, as an import that lacks it leaves the table.
  e.con().Ejecuta("UPDATE CAT_CLAVEUNIDAD SET C_CLAVEUNIDAD = 'E48-' WHERE C_CLAVEUNIDAD = 'E48'");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
  const QString caja = e.mensajes.Textos().front();
  EXPECT_TRUE(caja.contains(QStringLiteral("no se guardó ni tomó folio"))) << caja.toStdString();
  EXPECT_TRUE(caja.contains(QStringLiteral("La partida 1 tiene la clave de unidad \"E48\", que no está en el catálogo "
                                           "c_ClaveUnidad del SAT guardado")))
      << caja.toStdString();
  for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA"})
    EXPECT_EQ(Cuenta(QString::fromLatin1(tabla)), 0) << tabla;
  EXPECT_TRUE(pac.Timbres().empty());
  e.con().Ejecuta("UPDATE CAT_CLAVEUNIDAD SET C_CLAVEUNIDAD = 'E48' WHERE C_CLAVEUNIDAD = 'E48-'");
  GeneraYRevisa(pac, 1, "unidad-de-nuevo-en-catalogo.xml");
}

// A line whose customs entry, typed in the line's dialog, has a patent that is no key of c_PatenteAduanal
// (4567): "Generar Documento" stops before the folio with one box naming CFDI40194 and the patent, and stores
// nothing; with the SAT's patent 3429 it is then folio 1.
TEST_F(EmisionFacturarPrueba, PedimentoConPatenteFueraDelCatalogoSeRechazaSinGastarFolio) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  forma->cmdAgregar->click();
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  d->txtDescripcion->setPlainText(QStringLiteral("CONTROL DE JUEGO"));
  d->tdbCantidad->FijaValor(Decimal::De("1"));
  d->tdbPrecio->FijaValor(Decimal::De("250.50"));
  d->txtClaveProdServ->setText(QStringLiteral("01010101"));
  d->txtClaveUnidad->setText(QStringLiteral("H87"));
  EligeConClic(d->txtTipoImpuesto, "Traslado");
  d->txtImpuesto->setEditText("IVA");
  d->txtTipoFactor->setEditText("Tasa");
  EligeConClic(d->txtTasaOCuota, "0.160000");
  d->cmdAgregaImpuesto->click();
  const int aduana = d->txtAduana->findText(QStringLiteral("ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."));
  ASSERT_GE(aduana, 0);
  d->txtAduana->setCurrentIndex(aduana);
  emit d->txtAduana->activated(aduana);
  d->txtPatente->setEditText(QStringLiteral("4567"));
  d->txtNumPedimento->setText(QStringLiteral("5003421"));
  d->DTPFecha->setDate(QDate(2023, 3, 1));
  d->cmdAgregarAduana->click();
  d->cmdAceptar->click();
  d->close();
  ASSERT_EQ(e.con().Escalar("SELECT NOPEDIMENTOCONCATENADO FROM TEMP_DATOSADUANALES").toString(),
            QStringLiteral("23  01  4567  5003421"));
  ASSERT_NO_FATAL_FAILURE(GeneraYRechaza(pac, "CFDI40194", "la patente 4567 no es de c_PatenteAduanal"));
  e.con().Ejecuta("UPDATE TEMP_DATOSADUANALES SET PATENTE = '3429', NOPEDIMENTOCONCATENADO = '23  01  3429  5003421'");
  GeneraYRevisa(pac, 1, "pedimento-con-patente-del-catalogo.xml");
}

TEST_F(EmisionFacturarPrueba, UnCampoRequeridoSeMarcaYNoSeGuarda) {
  Captura("MCI7306249Y1");
  Elige(forma->findChild<QComboBox*>("txtUsoCFDI"), "");
  forma->findChild<QComboBox*>("txtUsoCFDI")->setEditText("");
  QTest::mouseClick(forma->cmdPreview, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.Textos(), QStringList({"El campo UsoCFDI es requerido"}));
  QWidget* uso = forma->findChild<QWidget*>("txtUsoCFDI");
  EXPECT_EQ(uso->palette().color(QPalette::Base), kColorAviso);
  EXPECT_EQ(forma->findChild<QWidget*>("txtMoneda")->palette().color(QPalette::Base), kColorValido);
  EXPECT_EQ(Cuenta("FACTURAS"), 0);
  // The capture stays on the form.
  EXPECT_EQ(partidas->Captura().oPartidas.size(), 1u);
  EXPECT_FALSE(forma->bGenerando);
}

// "Generar Documento" to the stamped file, with the real PAC rotation: the first
// PAC is down, the second (a fake on 127.0.0.1) stamps; the file is checked
// against the SAT schemas and transforms.
TEST_F(EmisionFacturarPrueba, GenerarDocumentoHastaElXmlTimbrado) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO ÑANDÚ"), "2", "50");
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("406.58"));
  // The issue signs once: the save writes the row with its seal, and no seal
  // pass after it writes the seal again.
  QStringList sellos;
  ObservaSentencias(e.con(), [&](const QString& sql, const QVariantList&) {
    if (sql.startsWith("INSERT INTO DATOSELECTRONICA") || sql == consultas_cfdi::kActualizaSello) sellos << sql;
  });
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ObservaSentencias(e.con(), {});
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(sellos.size(), 1) << sellos.join('\n').toStdString();
  EXPECT_TRUE(sellos[0].startsWith("INSERT INTO DATOSELECTRONICA"));
  {
    Registros d = e.con().Consulta("SELECT CADENAORIG, SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {"A", 1});
    ASSERT_TRUE(d.Siguiente());
    EXPECT_TRUE(OpensslVerificaSello(CertificadoSerie(e.sesion, "A").toLatin1(), d.Texto("CADENAORIG").toUtf8(),
                                     d.Texto("SELLO").toLatin1()));
  }
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  EXPECT_EQ(pac.Timbres().size(), 1u);
  EXPECT_EQ(e.con().Escalar("SELECT PROVEEDORTIMBRADO FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 1").toString(),
            "DFACTURE");
  EXPECT_EQ(EstadoDocumento(e.con(), "FACTURAS", "A", 1), QStringLiteral("Timbrada"));
  GuardaArtefacto(archivo);

  // The printout of the issued invoice, written beside its XML.
  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
  const QString uuid = e.con().Escalar("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  ASSERT_FALSE(uuid.isEmpty());
  for (const QString& t : {uuid, QStringLiteral("MCI7306249Y1"), QStringLiteral("EKU9003173C9"),
                           QStringLiteral("CONTROL DE JUEGO")})
    EXPECT_TRUE(impreso.contains(t, Qt::CaseInsensitive)) << t.toStdString();
  GuardaArtefacto(pdf);

  // The printout's QR, read by zbarimg, carries the stamped file's values.
  const QStringList qrs = QRsDelPdf(pdf);
  ASSERT_EQ(qrs.size(), 1) << qrs.join("|").toStdString();
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(archivo));
  const NodoXml raiz = xml.Raiz();
  const QString sello = raiz.Atributo("Sello");
  const QUrl url(qrs.front());
  EXPECT_EQ(url.toString(QUrl::RemoveQuery), "https://verificacfdi.facturaelectronica.sat.gob.mx/default.aspx");
  const QUrlQuery q(url.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QLatin1String("%20")));
  EXPECT_EQ(q.queryItemValue("id", QUrl::FullyDecoded), xml.ElementosPorNombre("tfd:TimbreFiscalDigital").value(0).Atributo("UUID"));
  EXPECT_EQ(q.queryItemValue("re", QUrl::FullyDecoded), xml.SeleccionaNodo("cfdi:Comprobante/cfdi:Emisor").Atributo("Rfc"));
  EXPECT_EQ(q.queryItemValue("rr", QUrl::FullyDecoded), xml.SeleccionaNodo("cfdi:Comprobante/cfdi:Receptor").Atributo("Rfc"));
  EXPECT_EQ(Decimal::De(q.queryItemValue("tt", QUrl::FullyDecoded)), Decimal::De(raiz.Atributo("Total")));
  EXPECT_EQ(q.queryItemValue("fe", QUrl::FullyDecoded), sello.right(8));
  EXPECT_EQ(q.queryItemValue("id", QUrl::FullyDecoded), uuid);
}

// Prodigia answers the stamp with an envelope that lacks its result: the issue
// shows one box, naming the PAC and saying the invoice stays unstamped and how
// to stamp it again; the cleared form keeps no totals of the lines it let go.
TEST_F(EmisionFacturarPrueba, RespuestaIlegibleDeProdigiaUnaCajaYLaFormaSinTotales) {
  ServidorHttpPrueba prodigia;
  prodigia.servidor.Post(".*", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                    "<ns2:timbradoResponse xmlns:ns2=\"urn:tim\"/></soap:Body></soap:Envelope>",
                    "text/xml; charset=utf-8");
  });
  prodigia.Inicia();
  PacFalso pac;
  CapturaParaTimbrar(pac);
  PacFalso::FijaRotacion(e.sesion, {"PRODIGIA"});
  e.sesion.instalacion->FijaValor("ProdigiaDireccion", prodigia.Url());
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  ASSERT_FALSE(forma->tdbTotal->Valor().EsCero());
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  const QStringList textos = e.mensajes.Textos();
  const QStringList dePac = textos.filter(QStringLiteral("PRODIGIA"));
  ASSERT_EQ(dePac.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(dePac[0].contains(QStringLiteral("No se pudo leer la respuesta del PAC PRODIGIA: no trae el resultado del timbrado. "
                                               "El documento A1 quedó sin timbrar; vuelva a timbrarlo desde Documentos con "
                                               "\"Visualizar PDF\" en su renglón.")))
      << textos.join("|").toStdString();
  for (const QString& t : textos) EXPECT_FALSE(t.contains(QStringLiteral("nodo Return"))) << t.toStdString();
  EXPECT_EQ(EstadoDocumento(e.con(), "FACTURAS", "A", 1), QStringLiteral("Sin Timbrar"));
  // The form starts over: no lines, and no totals.
  EXPECT_TRUE(partidas->Captura().oPartidas.empty());
  for (CajaNumero* caja : {forma->tdbSubtotal, forma->tdbImpuesto, forma->tdbTotal})
    EXPECT_TRUE(caja->Valor().EsCero()) << caja->objectName().toStdString() << " " << caja->Valor().Texto().toStdString();
}

// The notaries complement captured in its form from the invoice's complement
// list, then the invoice issued through the fake PAC: the stamped file validates
// against the complement's SAT schema, its SAT string is the stored one, and the
// capture's scratch rows are gone with its folio.
TEST_F(EmisionFacturarPrueba, ComplementoDeNotariosDesdeSuFormaHastaElTimbre) {
  CargaCatalogosNotarios(e.con());
  PacFalso pac;
  TimbraConPacFalso(pac);
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("HONORARIOS NOTARIALES"), "1", "12.10");
  auto* n = AbreComplemento<frmNotariosPublicos>("NOTARIOS PUBLICOS");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->isVisible());
  n->txtNumInstNotarial->setText("4521");
  n->dtpFechaInsNotarial->setDate(QDate(2026, 2, 27));
  n->tdbMontoOperacion->setValor(Decimal::De("1500000"));
  n->tdbSubtotal->setValor(Decimal::De("12.10"));
  n->tdbIVA->setValor(Decimal::De("1.94"));
  n->txtCURP->setText("GOMA800101HDFRRL09");
  n->txtNumNotaria->setText("17");
  n->txtEntidadFederativa->setEditText("Ciudad de México");
  n->txtAdscripcion->setText(QString::fromUtf8(" Notaría  17 & \"asociados\" "));
  n->txtTipoInmueble->setEditText(QString::fromUtf8("Casa habitación"));
  n->txtCalle->setText(QString::fromUtf8("Av. O'Higgins  &  <Sur>"));
  n->txtNoExterior->setText(" 5 ");
  n->txtColonia->setText(QString::fromUtf8("Peñón"));
  n->txtMunicipio->setText(QString::fromUtf8("Coyoacán"));
  n->txtEstado->setEditText("CIUDAD DE MEXICO");
  n->txtCodigoPostal->setText("04000");
  n->cmdAgregaInmueble->click();
  const struct {
    bool enajenante, moral;
    const char *nombre, *paterno, *rfc, *curp, *porcentaje;
  } personas[] = {
      {true, false, " José  Ñúñez ", "O'Neil", "NUPJ800101AB1", "NUPJ800101HDFXXX01", "0"},
      {false, false, "Ana \"Mary\"", "López", "LOPA900101AB2", "LOPA900101MDFXXX02", "33.33"},
      {false, true, "Inmobiliaria & Co", "", "ICO010101AB3", "", "66.67"},
  };
  n->adquirientes.chkCopropiedad->click();
  for (const auto& p : personas) {
    frmNotariosPublicos::Lado& l = p.enajenante ? n->enajenantes : n->adquirientes;
    l.chkPersonaMoral->setChecked(p.moral);
    l.txtNombre->setText(QString::fromUtf8(p.nombre));
    l.txtApellidoPat->setText(QString::fromUtf8(p.paterno));
    l.txtRfc->setText(p.rfc);
    l.txtCurp->setText(p.curp);
    l.tdbPorcentaje->setValor(Decimal::De(p.porcentaje));
    l.cmdAgrega->click();
  }
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  n->cmdAceptar->click();
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_GT(forma->lFolioTempNotarios, 0);

  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-notarios.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte :
       {"<notariospublicos:DescInmueble TipoInmueble=\"03\" Calle=\"Av. O'Higgins &amp; &lt;Sur&gt;\" NoExterior=\"5\" "
        "Colonia=\"Peñón\" Municipio=\"Coyoacán\" Estado=\"09\" Pais=\"MEX\" CodigoPostal=\"04000\"",
        "EntidadFederativa=\"09\" Adscripcion=\"Notaría 17 &amp; &quot;asociados&quot;\"",
        "<notariospublicos:DatosUnEnajenante Nombre=\"José Ñúñez\" ApellidoPaterno=\"O'Neil\"",
        "CoproSocConyugalE=\"Si\"", "Porcentaje=\"66.67\""})
    EXPECT_TRUE(xml.contains(parte)) << parte;
  for (const char* tabla : {"NOTARIOSPUBLICOS", "DESCINMUEBLES", "ENAJENANTESYADQUIRIENTES"})
    EXPECT_EQ(Cuenta(tabla), std::string(tabla) == "ENAJENANTESYADQUIRIENTES" ? 3 : 1) << tabla;
  for (const char* tabla : {"TEMP_NOTARIOSPUBLICOS", "TEMP_DESCINMUEBLES", "TEMP_ENAJENANTESYADQUIRIENTES"})
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 0) << tabla;
  EXPECT_EQ(forma->lFolioTempNotarios, 0);
}

// The capture's stored local taxes stay in the invoice total whenever it is
// computed again: after the local-taxes form's Salir, at the complement list's
// click and after a new line, which changes their base: the 3% follows the
// subtotal, in the total and in the stamped complement.
TEST_F(EmisionFacturarPrueba, ElTotalConservaLosImpuestosLocales) {
  PacFalso pac;
  TimbraConPacFalso(pac);  // and the rate catalogs of the line dialog
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("HOSPEDAJE"), "1", "1000");
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1160.00"));
  auto* l = AbreComplemento<frmImpLocales>("IMPLOCALES");
  ASSERT_TRUE(l);
  l->TDBNTasaTraslados->setValor(Decimal(3));
  l->TasaPierdeFoco(true);
  l->txtDescTraslados->setText(QStringLiteral("ISH"));
  l->cmdAgregarTraslados->click();
  l->cmdAlmacenar->click();
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1190.00"));  // 3% of the subtotal
  l->cmdSalir->click();
  EligeConClic(forma->txtComplementos, "IMPLOCALES");
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1190.00"));
  AgregaLinea(QStringLiteral("DESAYUNO"), "1", "100");
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1309.00"));  // 1100 + 176 + 33, 3% of the new subtotal
  // The local-taxes form opened again shows the amount of the new base, and its
  // "Almacenar" keeps it.
  auto* otra = AbreComplemento<frmImpLocales>("IMPLOCALES");
  ASSERT_TRUE(otra);
  otra->cmdAlmacenar->click();
  otra->cmdSalir->click();
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1309.00"));
  const QByteArray xml = GeneraYRevisa(pac, 1, "factura-impuesto-local-segunda-linea.xml");
  for (const char* parte : {"SubTotal=\"1100.00\"", "Total=\"1309.00\"",
                            "<implocal:TrasladosLocales ImpLocTrasladado=\"ISH\" TasadeTraslado=\"3.00\" Importe=\"33.00\"/>"})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
}

// A complement's window closed by the user opens again when the user chooses its
// item, still shown in the box, again from the open list.
TEST_F(EmisionFacturarPrueba, ElComplementoCerradoSeAbreAlElegirloOtraVez) {
  CapturaEncabezado("MCI7306249Y1");
  auto abierta = [&] {
    auto* f = forma->findChild<frmImpLocales*>();
    return f && f->isVisible();
  };
  auto* l = AbreComplemento<frmImpLocales>("IMPLOCALES");
  ASSERT_TRUE(l && abierta());
  l->cmdSalir->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(abierta());
  forma->txtComplementos->showPopup();
  QTest::keyClick(forma->txtComplementos->view(), Qt::Key_Return);
  EXPECT_EQ(forma->txtComplementos->currentText(), QStringLiteral("IMPLOCALES"));
  EXPECT_TRUE(abierta());
}

// A document issued with a complement chosen leaves the next one as a new form
// starts: "¿Incluir Complemento?" and "¿Incluir Addenda?" clear, their lists
// empty and disabled, their panels folded.
TEST_F(EmisionFacturarPrueba, ElSiguienteDocumentoEmpiezaSinComplementoNiAddenda) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  auto comoAlAbrir = [&] {
    EXPECT_FALSE(forma->chkComplemento->isChecked());
    EXPECT_FALSE(forma->txtComplementos->isEnabled());
    EXPECT_TRUE(forma->txtComplementos->currentText().isEmpty());
    EXPECT_TRUE(forma->frameComplementos->Plegado());
    EXPECT_FALSE(forma->chkAddenda->isChecked());
    EXPECT_FALSE(forma->txtTitulo->isEnabled());
    EXPECT_TRUE(forma->txtTitulo->currentText().isEmpty());
    EXPECT_TRUE(forma->frameAddendas->Plegado());
  };
  {
    SCOPED_TRACE("al abrir");
    comoAlAbrir();
  }
  auto* l = AbreComplemento<frmImpLocales>("IMPLOCALES");
  ASSERT_NE(l, nullptr);
  l->cmdSalir->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  forma->chkAddenda->click();
  ASSERT_TRUE(forma->chkComplemento->isChecked());
  ASSERT_EQ(forma->txtComplementos->currentText(), QStringLiteral("IMPLOCALES"));
  ASSERT_TRUE(forma->txtTitulo->isEnabled());
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  GeneraYRevisa(pac, 1, "factura-con-seccion-de-complemento.xml");
  SCOPED_TRACE("tras emitir");
  comoAlAbrir();
}

// An invoice with a local tax transferred and one withheld, captured through the
// invoice form, its line dialog and the local-taxes form opened from the
// complement list, then issued with "Generar Documento" through the fake PAC:
// the stamped file validates against cfdv40.xsd and implocal.xsd, its SAT
// string is the stored one and OpenSSL verifies its seal.
TEST_F(EmisionFacturarPrueba, ImpuestosLocalesDesdeSuFormaHastaElTimbre) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("HOSPEDAJE"), "1", "1000");
  auto* l = AbreComplemento<frmImpLocales>("IMPLOCALES");
  ASSERT_TRUE(l);
  l->TDBNTasaTraslados->setValor(Decimal(3));
  l->TasaPierdeFoco(true);
  l->txtDescTraslados->setText(QStringLiteral("ISH"));
  // An amount typed over the rate's is refused, and no line is added.
  l->TDBNImporteTraslado->setValor(Decimal(99));
  e.mensajes.mensajes.clear();
  l->cmdAgregarTraslados->click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"El Importe del impuesto local (99.00) no corresponde a su tasa: el 3.00% "
                                             "del subtotal (1000.00) es 30.00."});
  EXPECT_EQ(l->iNumPartidas, 0);
  l->TasaPierdeFoco(true);
  l->cmdAgregarTraslados->click();
  l->TDBNTasaRetencion->setValor(Decimal::De("0.5"));
  l->TasaPierdeFoco(false);
  l->txtDescRetencion->setText(QStringLiteral("CEDULAR"));
  l->cmdAgregarRetenciones->click();
  l->cmdAlmacenar->click();
  l->cmdSalir->click();
  EXPECT_EQ(forma->tdbTotal->Valor(), Decimal::De("1185.00"));  // 1000 + 160 + 30 - 5

  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-impuestos-locales.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte :
       {"Total=\"1185.00\"", "<implocal:ImpuestosLocales version=\"1.0\" TotaldeRetenciones=\"5.00\" TotaldeTraslados=\"30.00\">",
        "<implocal:RetencionesLocales ImpLocRetenido=\"CEDULAR\" TasadeRetencion=\"0.50\" Importe=\"5.00\"/>",
        "<implocal:TrasladosLocales ImpLocTrasladado=\"ISH\" TasadeTraslado=\"3.00\" Importe=\"30.00\"/>"})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
  DocumentoXml d;
  ASSERT_TRUE(d.CargaBytes(xml));
  EXPECT_TRUE(OpensslVerificaSello(d.Raiz().Atributo("Certificado").toLatin1(), CadenaSat(xml).toUtf8(),
                                   d.Raiz().Atributo("Sello").toLatin1()));
}

// A transfer with its Carta Porte (federal trucking, an origin and a destination,
// the two goods of its lines, one operator), captured through the invoice form,
// its line dialog, the complement list and the Carta Porte form with its
// sub-forms ("Guardar"), then issued with "Generar Documento" through the fake
// PAC: the stamped file validates against cfdv40.xsd and CartaPorte20.xsd, its
// SAT string is the stored one, its seal verifies; the capture's scratch rows go
// and the document's Carta Porte rows stay.
// A document with Carta Porte 3.1 captured through its forms and issued: its
// stamped file (schemas, SAT string, seal) carries the 3.1 element with the
// goods, the vehicle with its gross weight and a new IdCCP; its printout's
// Carta Porte section, read back by pdftotext, shows them.
void RevisaCartaPorteEmitida(EntornoCfdi& e, PacFalso& pac, const QString& serie, bool peligrosa) {
  const QString archivo = e.sesion.sCarpetaDatos + "/" + serie + "1.xml";
  RevisaArchivoTimbrado(e.con(), serie, 1, archivo, pac);
  GuardaArtefacto(archivo, QStringLiteral("carta-porte-31-%1.xml").arg(serie));
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(archivo));
  const std::pair<const char*, int> elementos[] = {{"cartaporte31:CartaPorte", 1}, {"cartaporte31:Ubicacion", 2},
                                                   {"cartaporte31:Mercancia", 2}, {"cartaporte31:TiposFigura", 1},
                                                   {"cartaporte31:Autotransporte", 1},
                                                   {"cartaporte31:IdentificacionVehicular", 1}};
  for (const auto& [nombre, cuantos] : elementos)
    EXPECT_EQ(xml.ElementosPorNombre(QString::fromLatin1(nombre)).size(), cuantos) << nombre;
  const NodoXml cp = xml.ElementosPorNombre(QStringLiteral("cartaporte31:CartaPorte")).front();
  EXPECT_EQ(cp.Atributo("Version"), "3.1");
  // The times typed into the location sub-form: departure 08:00, arrival 18:00.
  const auto ubicaciones = xml.ElementosPorNombre(QStringLiteral("cartaporte31:Ubicacion"));
  EXPECT_EQ(ubicaciones[0].Atributo("FechaHoraSalidaLlegada"), "2026-12-01T08:00:00");
  EXPECT_EQ(ubicaciones[1].Atributo("FechaHoraSalidaLlegada"), "2026-12-02T18:00:00");
  const QString id = cp.Atributo("IdCCP");
  EXPECT_TRUE(QRegularExpression("^CCC[0-9A-F]{5}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(id).hasMatch())
      << id.toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT IDCCP FROM CP2_CARTAPORTE WHERE SERIE = ? AND FOLIO = 1", {serie}).toString(), id);
  EXPECT_EQ(xml.ElementosPorNombre(QStringLiteral("cartaporte31:IdentificacionVehicular")).front().Atributo("PesoBrutoVehicular"),
            "3.50");
  const auto mercancias = xml.ElementosPorNombre(QStringLiteral("cartaporte31:Mercancia"));
  if (peligrosa) {
    EXPECT_EQ(mercancias[1].Atributo("BienesTransp"), "12352104");
    EXPECT_EQ(mercancias[1].Atributo("MaterialPeligroso"), QStringLiteral("Sí"));
    EXPECT_EQ(mercancias[1].Atributo("CveMaterialPeligroso"), "0004");
    EXPECT_EQ(mercancias[1].Atributo("Embalaje"), "1A1");
    EXPECT_EQ(xml.ElementosPorNombre(QStringLiteral("cartaporte31:Seguros")).front().Atributo("PolizaMedAmbiente"), "MA-7788");
  }

  const QString pdf = e.sesion.sCarpetaDatos + "/" + serie + "1.PDF";
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  GuardaArtefacto(pdf, QStringLiteral("carta-porte-31-%1.PDF").arg(serie));
  const QString t = TextoDelPdf(pdf);
  std::vector<QString> impresos = {"CARTA PORTE", "AUTOTRANSPORTE FEDERAL", id, "OR000001", "DE000001", "EKU9003173C9", "MCI7306249Y1",
                                   "TPAF01", "PERM-1", "501AAA", "Peso Bruto Vehicular: 3.50", "JUAN OPERADOR", "LIC-0001"};
  if (peligrosa)
    for (const char* m : {"12352104", "ALCOHOL ETILICO", "Material Peligroso: Sí", "0004", "1A1", "BIDON DE ACERO", "MA-7788"})
      impresos.push_back(QString::fromUtf8(m));
  for (const QString& m : impresos) EXPECT_TRUE(t.contains(m)) << m.toStdString() << "\n" << t.toStdString();
  // A caption of an optional attribute prints once for each element of the
  // stamped file that carries it: never for a value the file leaves out.
  const struct {
    const char *rotulo, *elemento, *atributo;
  } opcionales[] = {{"Material Peligroso:", "cartaporte31:Mercancia", "MaterialPeligroso"},
                    {"Valor Mercancía:", "cartaporte31:Mercancia", "ValorMercancia"},
                    {"Peso Neto Total:", "cartaporte31:Mercancias", "PesoNetoTotal"},
                    {"Cargo Por Tasación", "cartaporte31:Mercancias", "CargoPorTasacion"},
                    {"PrimaSeguro:", "cartaporte31:Seguros", "PrimaSeguro"},
                    {"Distancia Recorrida", "cartaporte31:Ubicacion", "DistanciaRecorrida"}};
  for (const auto& o : opcionales) {
    qsizetype conAtributo = 0;
    for (const NodoXml& n : xml.ElementosPorNombre(QString::fromLatin1(o.elemento)))
      conAtributo += n.TieneAtributo(QString::fromLatin1(o.atributo)) ? 1 : 0;
    EXPECT_EQ(t.count(QString::fromUtf8(o.rotulo)), conAtributo) << o.rotulo << "\n" << t.toStdString();
  }
}

TEST_F(EmisionFacturarPrueba, TrasladoConCartaPorteDesdeLaForma) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  PacFalso pac;
  TimbraConPacFalso(pac);
  CapturaTrasladoPropio();
  // Goods whose keys c_ClaveProdServCP marks never hazardous ("0"), prefilled as the goods.
  AgregaLineaSinImpuestos("GANADO EN PIE", "1", "10", "10101500");
  AgregaLineaSinImpuestos("BECERROS", "3", "5", "10101501");
  auto* cp = AbreComplemento<frmComplementoCartaPorte>("CARTA PORTE");
  ASSERT_TRUE(cp);
  EXPECT_EQ(cp->Grid(CapturaCartaPorte::ListaCP::Mercancias)->rowCount(), 2);
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(*cp, e.sesion, e.mensajes, true));
  EXPECT_GT(forma->FolioTempCP, 0);

  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Traslado 1 GENERADA EXITOSAMENTE"))
      << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT COMPLEMENTO FROM TRASLADOS WHERE SERIE = 'TR' AND FOLIO = 1").toString(), "CPorte3.1");
  ASSERT_NO_FATAL_FAILURE(RevisaCartaPorteEmitida(e, pac, "TR", true));
  // The transfer's file carries no payment terms and its total is zero: its
  // printout states neither terms nor an amount in words.
  const QString xml = QString::fromUtf8(LeeArchivo(e.sesion.sCarpetaDatos + "/TR1.xml"));
  EXPECT_FALSE(xml.contains(QLatin1String("FormaPago=")));
  EXPECT_FALSE(xml.contains(QLatin1String("MetodoPago=")));
  EXPECT_TRUE(xml.contains(QRegularExpression(QStringLiteral(" Total=\"0(\\.0+)?\""))));
  const QString pdf = e.sesion.sCarpetaDatos + "/TR1.PDF";
  const QString t = TextoDelPdf(pdf);
  for (const char* m : {"Forma de pago", "Método de Pago", "Pago en una sola exhibición", "IMPORTE CON LETRA", "PESOS"})
    EXPECT_FALSE(t.contains(QString::fromUtf8(m))) << m << "\n" << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("TOTAL: $0.00"))) << t.toStdString();
  // Its second page opens with the document's title, series and folio.
  EXPECT_TRUE(TextoPdf(pdf, 2).simplified().startsWith(QStringLiteral("TRASLADO SERIE - FOLIO: TR 1 "))) << TextoPdf(pdf, 2).toStdString();
  GuardaArtefacto(PngPagina(pdf, 2), QStringLiteral("carta-porte-31-TR-p2.png"));

  for (const QString& t : CapturaCartaPorte::Tablas())
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM TEMP_%1 WHERE QUIEN = 'ADMIN'").arg(t)).toInt(), 0)
        << t.toStdString();
  const std::pair<const char*, int> filas[] = {{"CP2_CARTAPORTE", 1}, {"CP2_UBICACIONES", 2},
                                               {"CP2_U_UBICACIONESDOMICILIO", 2}, {"CP2_M_MERCANCIA", 2},
                                               {"CP2_FT_TIPOSFIGURA", 1}, {"CP2_M_AUTOTRANSPORTE", 1}};
  for (const auto& [tabla, cuantas] : filas)
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = 'TR' AND FOLIO = 1").arg(tabla)).toInt(),
              cuantas)
        << tabla;
}

// A transfer of hazardous goods whose environmental insurer is emptied after the
// complement was saved, the transport section saved again without it: "Generar"
// refuses it with one box naming CP182, spends no folio and stores nothing; with
// the insurer typed back and saved, the same transfer is issued as folio 1.
TEST_F(EmisionFacturarPrueba, TrasladoPeligrosoSinAseguradoraNoGastaFolio) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  PacFalso pac;
  TimbraConPacFalso(pac);
  CapturaTrasladoPropio();
  AgregaLineaSinImpuestos("GANADO EN PIE", "1", "10", "10101500");
  AgregaLineaSinImpuestos("ALCOHOL ETILICO", "3", "5", "10101501");
  auto* cp = AbreComplemento<frmComplementoCartaPorte>("CARTA PORTE");
  ASSERT_TRUE(cp);
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(*cp, e.sesion, e.mensajes, true));
  const auto seguro = [&](const QString& aseguradora, const QString& poliza) {
    capturacp::Pone(*cp, "txtAseguraMedAmbiente", aseguradora);
    capturacp::Pone(*cp, "txtPolizaMedAmbiente", poliza);
    e.mensajes.mensajes.clear();
    cp->CmdGuardarTipoDeTransporte_Click();
  };
  seguro(QString(), QString());
  const qint64 folioSerie = e.con().Escalar("SELECT COUNT(*) FROM TRASLADOS").toLongLong();
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.front().contains(QStringLiteral("• CP182: "))) << textos.front().toStdString();
  EXPECT_FALSE(textos.front().contains(QStringLiteral("GENERADA")));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TRASLADOS").toLongLong(), folioSerie);
  EXPECT_EQ(Cuenta("DATOSELECTRONICA", "TR"), 0);
  EXPECT_EQ(Cuenta("CP2_CARTAPORTE", "TR"), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  seguro(QStringLiteral("SEGUROS ECOLOGICOS"), QStringLiteral("MA-7788"));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Traslado 1 GENERADA EXITOSAMENTE"))
      << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
}

void EmisionFacturarPrueba::EmiteFacturaConCartaPorte(
    PacFalso& pac, const std::function<void(frmComplementoCartaPorteMercancia&, int)>& ajusta,
    const std::function<void(frmComplementoCartaPorte&)>& encabezado) {
  ASSERT_NO_FATAL_FAILURE(capturacp::CargaCatalogos(e.con()));
  TimbraConPacFalso(pac);
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("FLETE TERRESTRE"), "1", "1000", "E48", false, "78101800");
  auto* cp = AbreComplemento<frmComplementoCartaPorte>("CARTA PORTE");
  ASSERT_TRUE(cp);
  ASSERT_NO_FATAL_FAILURE(capturacp::CapturaFederal(*cp, e.sesion, e.mensajes, false, ajusta, encabezado));
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE"))
      << e.mensajes.Textos().join("|").toStdString() << e.sesion.sErrorPAC.toStdString();
  ASSERT_NO_FATAL_FAILURE(RevisaCartaPorteEmitida(e, pac, "A", false));
}

// An income invoice with Carta Porte 3.1 (the goods added in the complement's
// goods form), captured, issued and printed through the forms.
TEST_F(EmisionFacturarPrueba, FacturaConCartaPorteDesdeLaForma) {
  PacFalso pac;
  ASSERT_NO_FATAL_FAILURE(EmiteFacturaConCartaPorte(pac));
  EXPECT_EQ(e.con().Escalar("SELECT COMPLEMENTO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1").toString(), "CPorte3.1");
}

// A move inside the Isthmus development poles: the registration and the poles'
// regions chosen in the complement's header go into the stamped file, which
// passes the schemas, the SAT's string and the seal.
TEST_F(EmisionFacturarPrueba, FacturaConCartaPorteEnLosPolosDelIstmo) {
  PacFalso pac;
  ASSERT_NO_FATAL_FAILURE(EmiteFacturaConCartaPorte(pac, {}, [](frmComplementoCartaPorte& cp) {
    SeleccionaItemPorTexto(*cp.CmbRegistroISTMO, QStringLiteral("Sí"));
    SeleccionaItemPorClaveEspacio(*cp.CmbUbicacionPoloOrigen, QStringLiteral("01"));
    SeleccionaItemPorClaveEspacio(*cp.CmbUbicacionPoloDestino, QStringLiteral("05"));
  }));
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(e.sesion.sCarpetaDatos + "/A1.xml"));
  const NodoXml raiz = xml.ElementosPorNombre(QStringLiteral("cartaporte31:CartaPorte")).front();
  EXPECT_EQ(raiz.Atributo("RegistroISTMO"), QStringLiteral("Sí"));
  EXPECT_EQ(raiz.Atributo("UbicacionPoloOrigen"), "01");
  EXPECT_EQ(raiz.Atributo("UbicacionPoloDestino"), "05");
  GuardaArtefacto(e.sesion.sCarpetaDatos + "/A1.xml", QStringLiteral("carta-porte-31-istmo.xml"));
}

// A medicine (COFEPRIS sector "01") captured through the goods form and issued:
// the stamped file passes the schemas, the SAT's string and the seal, and its
// goods carry the sanitary data as typed.
TEST_F(EmisionFacturarPrueba, FacturaConCartaPorteDeMedicamento) {
  PacFalso pac;
  ASSERT_NO_FATAL_FAILURE(EmiteFacturaConCartaPorte(pac, [](frmComplementoCartaPorteMercancia& m, int i) {
    if (i == 1) capturacp::Medicamento(m);
  }));
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(e.sesion.sCarpetaDatos + "/A1.xml"));
  const auto mercancias = xml.ElementosPorNombre(QStringLiteral("cartaporte31:Mercancia"));
  ASSERT_EQ(mercancias.size(), 2);
  const std::pair<const char*, const char*> atributos[] = {
      {"SectorCOFEPRIS", "01"},           {"FormaFarmaceutica", "01"},
      {"CondicionesEspTransp", "02"},     {"FechaCaducidad", "2027-06-30"},
      {"DenominacionGenericaProd", "Paracetamol"}, {"DenominacionDistintivaProd", "Dolorex"},
      {"Fabricante", "Laboratorios del Bajío"},    {"LoteMedicamento", "L-2026-07"},
      {"RegistroSanitarioFolioAutorizacion", "123M2020 SSA"}};
  for (const auto& [nombre, valor] : atributos)
    EXPECT_EQ(mercancias[0].Atributo(QString::fromLatin1(nombre)), QString::fromUtf8(valor)) << nombre;
  for (const char* nombre : {"SectorCOFEPRIS", "NumCAS", "FechaCaducidad"})
    EXPECT_TRUE(mercancias[1].Atributo(QString::fromLatin1(nombre)).isEmpty()) << nombre;
}

// An import by road captured through the forms: two customs regimes in the
// complement form, and on the first good a pedimento with the importer's RFC
// and a customs document of another type; issued, the stamped file passes the
// schemas, the SAT's string and the seal, and carries them as captured.
// Reverse logistics, checked in the goods header of a road transport, is stored
// with the document and written on the goods element.
TEST_F(EmisionFacturarPrueba, FacturaConCartaPorteDeLogisticaInversa) {
  PacFalso pac;
  ASSERT_NO_FATAL_FAILURE(EmiteFacturaConCartaPorte(pac, {}, [](frmComplementoCartaPorte& f) {
    ASSERT_NE(f.findChild<QCheckBox*>(QStringLiteral("ChkLogisticaInversa")), nullptr);
    f.ChkLogisticaInversa->setChecked(true);
  }));
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(e.sesion.sCarpetaDatos + "/A1.xml"));
  const NodoXml m = xml.ElementosPorNombre(QStringLiteral("cartaporte31:Mercancias")).front();
  EXPECT_EQ(m.Atributo("LogisticaInversaRecoleccionDevolucion"), QStringLiteral("Sí"));
  EXPECT_EQ(e.con().Escalar("SELECT LOGISTICAINVERSARECOLECCIONDEVOLUCION FROM CP2_MERCANCIAS WHERE SERIE = 'A' AND FOLIO = 1")
                .toString(),
            QStringLiteral("Sí"));
}

TEST_F(EmisionFacturarPrueba, FacturaConCartaPorteDeImportacion) {
  PacFalso pac;
  const int anio = QDate::currentDate().year();
  const QString pedimento = QStringLiteral("%1  01  0074  ").arg(anio % 100, 2, 10, QLatin1Char('0')) +
                            QString::number(anio % 10) + QStringLiteral("000123");
  ASSERT_NO_FATAL_FAILURE(EmiteFacturaConCartaPorte(
      pac,
      [&](frmComplementoCartaPorteMercancia& m, int i) {
        m.CmbFraccionArancelaria->setEditText(QStringLiteral("0101210100"));
        SeleccionaItemPorClaveEspacio(*m.CmbTipoMateria, QStringLiteral("01"));
        // Every good of an import carries its customs documents.
        if (i != 1) {
          SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QStringLiteral("07"));
          m.TxtIdentDocAduanero->setText(QStringLiteral("IMMEX-2026-000782"));
          m.BotonAgregar(frmComplementoCartaPorteMercancia::Hija::Documentos)->click();
          return;
        }
        SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QStringLiteral("01"));
        m.txtAduana->setCurrentIndex(1);
        m.txtPatente->setCurrentIndex(2);
        m.txtPedimentos->setText(pedimento.right(7));
        m.TxtRFCImpo->setText(QStringLiteral("EKU9003173C9"));
        m.BotonAgregar(frmComplementoCartaPorteMercancia::Hija::Documentos)->click();
        SeleccionaItemPorClaveEspacio(*m.CmbTipoDocumento, QStringLiteral("07"));
        m.TxtIdentDocAduanero->setText(QStringLiteral("IMMEX-2026-000781"));
        m.BotonAgregar(frmComplementoCartaPorteMercancia::Hija::Documentos)->click();
        EXPECT_EQ(m.GridDocumentos->rowCount(), 2) << e.mensajes.Textos().join("|").toStdString();
      },
      [&](frmComplementoCartaPorte& f) {
        f.CmbTrasporteInternacional->setCurrentIndex(0);
        f.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
        f.CmbViaEntradaOSalida->setCurrentIndex(1);
        SeleccionaItemPorClaveEspacio(*f.cmbPaisOrigenDestino, QStringLiteral("USA"));
        for (const char* r : {"ITR", "IMD"}) {
          SeleccionaItemPorClaveEspacio(*f.CmbRegimenAduanero, QString::fromLatin1(r));
          f.Regimenes->CmdAgregarRegimen->click();
        }
      }));
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(e.sesion.sCarpetaDatos + "/A1.xml"));
  const NodoXml cp = xml.ElementosPorNombre(QStringLiteral("cartaporte31:CartaPorte")).front();
  EXPECT_EQ(cp.Atributo("TranspInternac") + "|" + cp.Atributo("EntradaSalidaMerc") + "|" + cp.Atributo("PaisOrigenDestino"),
            QStringLiteral("Sí|Entrada|USA"));
  QStringList regimenes;
  for (const NodoXml& r : xml.ElementosPorNombre(QStringLiteral("cartaporte31:RegimenAduaneroCCP")))
    regimenes << r.Atributo("RegimenAduanero");
  EXPECT_EQ(regimenes, (QStringList{"ITR", "IMD"}));
  QStringList documentos;
  for (const NodoXml& d : xml.ElementosPorNombre(QStringLiteral("cartaporte31:DocumentacionAduanera")))
    documentos << QStringList{d.Padre().Atributo("BienesTransp"), d.Atributo("TipoDocumento"), d.Atributo("NumPedimento"),
                              d.Atributo("RFCImpo"), d.Atributo("IdentDocAduanero")}
                      .join("|");
  EXPECT_EQ(documentos, (QStringList{"10101500|01|" + pedimento + "|EKU9003173C9|", "10101500|07|||IMMEX-2026-000781",
                                     "10101501|07|||IMMEX-2026-000782"}));
}

// A new installation's catalogs replaced by the SAT's CFDI catalog sheets as
// published (every sheet, imported from the workbook), then an invoice issued on
// them through the form to its stamped file: the voucher type comes from the
// SAT's c_TipoDeComprobante.
TEST_F(EmisionFacturarPrueba, FacturaConLosCatalogosDelSat) {
  QFile descripcion(DatoPrueba("catalogs/catalogos_sat_cfdi.json"));
  ASSERT_TRUE(descripcion.open(QIODevice::ReadOnly));
  const QString libro = GeneraLibro(QJsonDocument::fromJson(descripcion.readAll()).object().value("hojas").toArray(),
                                    "catalogos-sat-emision.xlsx");
  ImportadorCatalogos importador(e.sesion);
  for (const DefCatalogo& d : CatalogosSat())
    if (d.familia == FamiliaCatalogo::Cfdi)
      ASSERT_TRUE(importador.ImportaHojaCatalogo33(libro, d.nombre)) << d.nombre.toStdString() << " "
                                                                      << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT VALORMAXIMO FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = 'I'").toString(),
            "999999999999999999.999999");
  // The branch's and the client's postal codes are not in the slice of c_CodigoPostal the SAT workbook here
  // holds: they are added, the branch's with the zone the workbook gives every code of Tabasco (these sheets,
  // in the program's own columns, carry no zones).
  Fila(e.con(), "CAT_CODIGOPOSTAL",
       {{"C_CODIGOPOSTAL", "86000"}, {"C_ESTADO", "TAB"}, {"HUSOHORARIO", "Tiempo del Centro"},
        {"DIFERENCIAVERANO", "-6"}, {"DIFERENCIAINVIERNO", "-6"}});
  Fila(e.con(), "CAT_CODIGOPOSTAL", {{"C_CODIGOPOSTAL", "54700"}, {"C_ESTADO", "MEX"}});
  e.GuardaBaseDatos("catalogos-sat-emision.sqlite");

  // The form as a user opens it on that database.
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  EXPECT_GE(forma->findChild<QComboBox*>("txtTipoDeComprobante")->findText("I - Ingreso"), 0);
  PacFalso pac;
  EmiteConPacFalso(pac);
  CapturaEncabezado("MCI7306249Y1");
  e.mensajes.mensajes.clear();
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  EXPECT_EQ(AtributoXml(LeeArchivo(archivo), "TipoDeComprobante"), "I");
  GuardaArtefacto(archivo, "factura-catalogos-sat.xml");
}

// A branch in Mexicali (21000, "Tiempo del Noroeste" in the SAT's c_CodigoPostal) on an installation that keeps
// Mexico City's time: its invoice is dated in Mexicali's local time (Tijuana's, by the system's time-zone
// database), one or two hours behind, and stamped; dated in Mexico City's it would be ahead of the clock there.
TEST_F(EmisionFacturarPrueba, UnaSucursalDeMexicaliFechaEnSuHoraLocal) {
  e.con().Ejecuta("UPDATE SUCURSALES SET CP = '21000' WHERE SUCURSAL = '1'");
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  PacFalso pac;
  EmiteConPacFalso(pac);
  Captura("MCI7306249Y1");
  ASSERT_EQ(forma->txtLugarExpedicion->text(), "21000");
  e.mensajes.mensajes.clear();
  const QDateTime antes = QDateTime::currentDateTimeUtc();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  const QDateTime despues = QDateTime::currentDateTimeUtc();
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-mexicali.xml");
  const QString fecha = AtributoXml(LeeArchivo(archivo), "Fecha");
  const QTimeZone tijuana(QByteArrayLiteral("America/Tijuana"));
  const QDateTime escrita = QDateTime::fromString(fecha, Qt::ISODate);
  const auto local = [&](const QDateTime& t) {
    const QDateTime l = t.addSecs(-120).toTimeZone(tijuana);
    return QDateTime(l.date(), QTime(l.time().hour(), l.time().minute(), l.time().second()));
  };
  EXPECT_GE(escrita, local(antes)) << fecha.toStdString();
  EXPECT_LE(escrita, local(despues)) << fecha.toStdString();
  // The stored date is the one written.
  Registros h = e.con().Consulta("SELECT FECHA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.FechaHora("FECHA").toString(Qt::ISODate), fecha);
}

// A new user's road: the SAT's own CFDI 4.0 workbook imported through its form,
// then an invoice captured with keys from it (product 01010101, a unit of the
// SAT's, regime 601, use G03, payment 03, IVA 16% from c_TasaOCuota, the place
// of issue from c_CodigoPostal) and stamped by the fake PAC: the XML validates
// and its original string is the SAT transform's.
TEST_F(EmisionFacturarPrueba, FacturaConElLibroDeCatalogosDelSat) {
  {
    QPointer<frmImportaCatalogos40> importa = new frmImportaCatalogos40(e.sesion);
    importa->show();
    importa->findChild<QLineEdit*>("txtArchivoExcel")->setText(DatoPrueba("catalogs/sat/cfdi_40.xls"));
    importa->findChild<QCheckBox*>("chkTodos")->setChecked(true);
    QTest::mouseClick(importa->findChild<QPushButton*>("cmdImportar"), Qt::LeftButton);
    importa->close();
    ASSERT_EQ(e.mensajes.Textos().size(), 1);
    ASSERT_TRUE(e.mensajes.Textos().first().contains("Catálogos erróneos: 0.")) << e.mensajes.Textos().first().toStdString();
  }
  // The branch issues from a postal code of the SAT's catalog; the client's is not in the workbook's slice.
  ASSERT_EQ(e.con().Escalar("SELECT C_ESTADO FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = '86900'").toString(), "TAB");
  Fila(e.con(), "CAT_CODIGOPOSTAL", {{"C_CODIGOPOSTAL", "54700"}, {"C_ESTADO", "MEX"}});
  {
    // The user opens branch 1 in the branches form, completes its required data
    // and types the new postal code, then presses "Actualizar Datos".
    CargaPermisos(e.sesion);  // the signed-in user's rights
    frmDatosSucursales sucursal(e.sesion);
    sucursal.opcion = "ACTUALIZAR";
    sucursal.IDSUCURSAL = "1";
    sucursal.Carga();
    sucursal.show();
    const std::pair<const char*, const char*> datos[] = {
        {"txtEmpresaSuc", "MATRIZ"},      {"txtDireccionSuc", "AV 27 DE FEBRERO 100"}, {"txtColoniaSuc", "CENTRO"},
        {"txtCiudadSuc", "VILLAHERMOSA"}, {"txtDelegacionSuc", "CENTRO"},              {"txtEstadoSuc", "TABASCO"},
        {"txtPaisSuc", "MEXICO"},         {"txtSerieFactura", "A"},                    {"txtCPSuc", "86900"}};
    for (const auto& [control, texto] : datos) {
      auto* caja = sucursal.findChild<QLineEdit*>(control);
      ASSERT_TRUE(caja) << control;
      if (!caja->text().isEmpty() && QLatin1String(control) != QLatin1String("txtCPSuc")) continue;
      ClicYEscribe(caja, QString::fromLatin1(texto));
      EXPECT_EQ(caja->text(), texto) << control;
    }
    auto* iva = sucursal.findChild<QSpinBox*>("TDBNImpuesto");
    ASSERT_TRUE(iva);
    if (iva->value() == 0) iva->setValue(16);
    e.mensajes.mensajes.clear();
    QTest::mouseClick(sucursal.findChild<QPushButton*>("cmdGuardarSuc"), Qt::LeftButton);
    ASSERT_EQ(e.mensajes.Textos(), QStringList{"Datos Actualizados"});
  }
  ASSERT_EQ(e.con().Escalar("SELECT CP FROM SUCURSALES WHERE SUCURSAL = '1'").toString(), "86900");
  e.GuardaBaseDatos("libro-sat-emision.sqlite");

  ASSERT_NO_FATAL_FAILURE(AbreForma());
  PacFalso pac;
  EmiteConPacFalso(pac);
  e.mensajes.mensajes.clear();
  CapturaEncabezado("MCI7306249Y1");
  auto* formaPago = forma->findChild<QComboBox*>("txtFormaPago");
  ASSERT_TRUE(formaPago);
  EligeConClic(formaPago, "03 - Transferencia electronica de fondos");
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50", "ZZ");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  const QByteArray xml = LeeArchivo(archivo);
  const struct { const char* atributo; const char* valor; } esperados[] = {
      {"TipoDeComprobante", "I"}, {"FormaPago", "03"}, {"LugarExpedicion", "86900"}, {"RegimenFiscal", "601"},
      {"UsoCFDI", "G03"}, {"ClaveProdServ", "01010101"}, {"ClaveUnidad", "ZZ"}, {"TasaOCuota", "0.160000"},
  };
  for (const auto& a : esperados) EXPECT_EQ(AtributoXml(xml, a.atributo), a.valor) << a.atributo;
  GuardaArtefacto(archivo, "factura-libro-sat.xml");
}

// "Vista Previa" saves the document just to lay it out on the invoice layout; the
// viewer shows it, and no row of it is left behind once the viewer closes.
TEST_F(EmisionFacturarPrueba, VistaPreviaMuestraElDocumentoYNoDejaFilas) {
  emision->ganchos.imprime = nullptr;  // the invoice launcher
  Captura("MCI7306249Y1");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdPreview, Qt::LeftButton);
  VisorReporte* visor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w); v && v->isVisible()) visor = v;
  ASSERT_TRUE(visor) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_GE(visor->TotalPaginas(), 1);
  const QString guardado = CarpetaTemporal() + "/vista-previa.png";
  visor->grab().save(guardado);
  GuardaArtefacto(guardado);
  visor->close();
  QCoreApplication::processEvents();
  for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA"})
    EXPECT_EQ(Cuenta(tabla), 0) << tabla;
  EXPECT_FALSE(QFile::exists(e.sesion.sCarpetaDatos + "/A1.xml"));
}

// An invoice issued on the second branch: its header and its stamped CFDI carry
// that branch's regime and postal code, not the first branch's.
TEST_F(EmisionFacturarPrueba, OtraSucursalVaAlEncabezadoYAlXml) {
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "2"}, {"CP", "06600"}, {"REGIMEN", "626"}, {"IVA", 16}});
  e.AgregaSerie("F", "Facturas", "30001000000500003416");
  e.con().Ejecuta("UPDATE CLAFIEL SET SUCURSAL = '2' WHERE SERIE = 'F'");
  forma->CargaListasFactura();
  PacFalso pac;
  TimbraConPacFalso(pac);
  CapturaEncabezado("MCI7306249Y1", "2", "F");
  EXPECT_EQ(forma->txtLugarExpedicion->text(), "06600");
  e.mensajes.mensajes.clear();
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  e.GuardaBaseDatos("sucursal2.sqlite");

  Registros h = e.con().Consulta("SELECT * FROM FACTURAS WHERE SERIE = 'F' AND FOLIO = 1");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Texto("SUCURSAL"), "2");
  EXPECT_EQ(h.Texto("REGIMEN"), "626");
  EXPECT_EQ(h.Texto("LUGAREXPEDICION"), "06600");
  const QString archivo = e.sesion.sCarpetaDatos + "/F1.xml";
  RevisaArchivoTimbrado(e.con(), "F", 1, archivo, pac);
  GuardaArtefacto(archivo);
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(archivo));
  EXPECT_EQ(xml.Raiz().Atributo("LugarExpedicion"), "06600");
  const auto emisores = xml.ElementosPorNombre("cfdi:Emisor");
  ASSERT_EQ(emisores.size(), 1);
  EXPECT_EQ(emisores.first().Atributo("RegimenFiscal"), "626");
}

// "Salir" and the window's close button on an invoice holding two lines ask
// before the capture is dropped: answered no, the form stays with its lines and
// this user's tax rows; answered yes, it goes and takes them. A form just
// opened, or cleared by the issue of a document, leaves without a question.
TEST_F(EmisionFacturarPrueba, SalirConUnaFacturaCapturadaPreguntaPrimero) {
  const QString pregunta = QStringLiteral("¿Está seguro de salir sin Guardar Cambios?");
  auto impuestosDelUsuario = [&] {
    return e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE QUIEN = ?", {e.sesion.sUsuario}).toInt();
  };
  forma->show();
  QTest::mouseClick(forma->cmdSalir, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.preguntas.empty());
  EXPECT_FALSE(forma->isVisible());

  ASSERT_NO_FATAL_FAILURE(AbreForma());
  forma->show();
  PacFalso pac;
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  AgregaLinea(QStringLiteral("SERVICIO DE INSTALACIÓN"), "1", "250.50");
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 2u) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_GT(impuestosDelUsuario(), 0);
  e.mensajes.preguntas.clear();
  e.mensajes.Responde({false});
  QTest::mouseClick(forma->cmdSalir, Qt::LeftButton);
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, pregunta);
  EXPECT_TRUE(forma->isVisible());
  EXPECT_EQ(partidas->Captura().oPartidas.size(), 2u);
  EXPECT_GT(impuestosDelUsuario(), 0);
  e.mensajes.Responde({false});
  EXPECT_FALSE(forma->close());
  EXPECT_EQ(e.mensajes.preguntas.size(), 2u);
  EXPECT_TRUE(forma->isVisible());
  e.mensajes.Responde({true});
  QTest::mouseClick(forma->cmdSalir, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.preguntas.size(), 3u);
  EXPECT_FALSE(forma->isVisible());
  EXPECT_EQ(impuestosDelUsuario(), 0);

  // After "Generar Documento" the cleared form holds nothing to lose.
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  forma->show();
  CapturaParaTimbrar(pac);
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  GeneraYRevisa(pac, 1, "factura-antes-de-salir.xml");
  e.mensajes.preguntas.clear();
  QTest::mouseClick(forma->cmdSalir, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.preguntas.empty()) << e.mensajes.preguntas[0].texto.toStdString();
  EXPECT_FALSE(forma->isVisible());
}

// A place of issue typed over the branch's: the header, the sealed XML, its SAT
// string and the printout all carry the typed postal code, and none the branch's.
TEST_F(EmisionFacturarPrueba, ElLugarDeExpedicionTecleadoEsElQueSeSellaYSeImprime) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  ASSERT_EQ(forma->txtLugarExpedicion->text(), "86000");
  forma->txtLugarExpedicion->setText("86901");
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "2", "50");
  ASSERT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
  const QByteArray xml = GeneraYRevisa(pac, 1, "lugar-expedicion-tecleado.xml");
  EXPECT_EQ(AtributoXml(xml, "LugarExpedicion"), "86901");
  EXPECT_FALSE(xml.contains("86000")) << xml.toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT LUGAREXPEDICION FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1").toString(), "86901");
  const QString cadena = e.con().Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  EXPECT_TRUE(cadena.contains("|86901|")) << cadena.toStdString();
  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  GuardaArtefacto(pdf, "lugar-expedicion-tecleado.PDF");
  const QString impreso = TextoDelPdf(pdf);
  EXPECT_TRUE(impreso.contains("86901")) << impreso.toStdString();
  EXPECT_FALSE(impreso.contains("86000")) << impreso.toStdString();
}

// The capture key of the complement rows: a preview keeps it with its rows; an
// issue deletes the user's rows under it and draws a new key.
TEST_F(EmisionFacturarPrueba, LaEmisionRenuevaLaClaveDeCapturaYLaVistaPreviaLaConserva) {
  emision->ganchos.imprime = nullptr;
  const int clave = forma->FolioTempCaptura;
  ASSERT_GT(clave, 0);
  for (const char* quien : {"ADMIN", "OTRO"})
    e.con().Inserta("TEMP_IMPLOCALES", {"QUIEN", "FOLIO_TEMP", "DESCRETENCIONES"}, {quien, clave, "ISN"});
  const QString filas = "SELECT COUNT(*) FROM TEMP_IMPLOCALES WHERE QUIEN = ? AND FOLIO_TEMP = ?";
  Captura("MCI7306249Y1");
  QTest::mouseClick(forma->cmdPreview, Qt::LeftButton);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = qobject_cast<VisorReporte*>(w)) v->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(forma->FolioTempCaptura, clave);
  EXPECT_EQ(e.con().Escalar(filas, {"ADMIN", clave}).toInt(), 1);
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_EQ(emision->ultimo.guardado.folio, 1) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_NE(forma->FolioTempCaptura, clave);
  EXPECT_GT(forma->FolioTempCaptura, 0);
  EXPECT_EQ(e.con().Escalar(filas, {"ADMIN", clave}).toInt(), 0);
  EXPECT_EQ(e.con().Escalar(filas, {"OTRO", clave}).toInt(), 1);
}

// After an invoice of an issuer on the installation's list is issued, the Pemex
// addenda form opens by itself with the invoice's key, as the user reaches it;
// its store rewrites the stamped file and prints the invoice again with the
// addenda. An issuer off the list gets no form.
TEST_F(EmisionFacturarPrueba, AddendaPemexTrasEmitir) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Ejecuta("UPDATE SUCURSALES SET SERIEFACTURA = 'B' WHERE SUCURSAL = '1'");
  e.sesion.instalacion->FijaValor("RFCEmisorAddendaPemex", "K&T870512QRB;EKU9003173C9");
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("CONTROL DE JUEGO ÑANDÚ"), "2", "50");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  auto formas = forma->findChildren<frmAddendaPemex*>();
  ASSERT_EQ(formas.size(), 1);
  frmAddendaPemex* p = formas.front();
  EXPECT_TRUE(p->isVisible());
  EXPECT_EQ(p->txtSerie->text(), "A");
  EXPECT_EQ(p->txtFolio->text(), "1");
  const QString png = CarpetaTemporal() + "/frmAddendaPemex.png";
  p->grab().save(png);
  GuardaArtefacto(png, "frmAddendaPemex.png");

  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::remove(pdf));
  QPointer<frmAddendaPemex> abierta(p);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(p->cmdBuscar, Qt::LeftButton);
  p->txtDatos->setPlainText(QStringLiteral("500012345|PEDIDO Ñ&7|USD\n"));
  QTest::mouseClick(p->cmdAlmacenar, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{QStringLiteral("Información de Addenda PEMEX Almacenada.")});
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(abierta.isNull());  // closed and gone

  // The stamped file carries the addenda; the reprinted PDF shows it.
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  DocumentoXml xml;
  ASSERT_TRUE(xml.CargaArchivo(archivo));
  EXPECT_EQ(xml.ElementosPorNombre("cfdi:Addenda").value(0).Texto().trimmed(), QStringLiteral("500012345|PEDIDO Ñ&7|USD"));
  EXPECT_EQ(xml.ElementosPorNombre("tfd:TimbreFiscalDigital").size(), 1);
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput());
  const QString uuid = e.con().Escalar("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 1").toString();
  for (const QString& t : {uuid, QStringLiteral("MCI7306249Y1"), QStringLiteral("500012345|PEDIDO Ñ&7|USD")})
    EXPECT_TRUE(impreso.contains(t)) << t.toStdString() << "\n" << impreso.toStdString();
  GuardaArtefacto(pdf, "A1-pemex.PDF");

  // An issuer off the list: the next invoice opens no form.
  e.sesion.instalacion->FijaValor("RFCEmisorAddendaPemex", "K&T870512QRB");
  CapturaEncabezado("MCI7306249Y1");
  AgregaLinea(QStringLiteral("SERVICIO"), "1", "10");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 2 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(forma->findChildren<frmAddendaPemex*>().isEmpty());
}

// A foreign-trade invoice in dollars to a receiver in Kansas, captured through the
// invoice form, its lines' dialog and the foreign-trade form ("Guardar"), then
// issued with "Generar Documento" through the fake PAC: the stamped file
// validates, its SAT string is the stored one and its seal verifies; the state
// is Kansas's own key. A state that is no state of the country, goods worth
// nothing and a total in dollars other than the goods' sum are refused, and no
// folio is spent on them.
class ComercioExteriorDesdeLaForma : public EmisionFacturarPrueba {
protected:
  void SetUp() override {
    EmisionFacturarPrueba::SetUp();
    CargaCatalogosCE(e.con());
  }

  // The invoice to the foreign receiver with its two lines, and the foreign-trade
  // form opened from the complement list, filled from the invoice.
  // The receiver's address: in Kansas City unless `houston` (ZIP 77001, which
  // is also a Mexican postal code of Quintana Roo).
  // One line subject to tax at IVA 0 % (ObjetoImp 02), as an exporter invoices its goods.
  void AgregaLineaIvaCero(const QString& articulo, const char* cantidad, const char* precio) {
    forma->cmdAgregar->click();
    frmDetFactura* d = partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    d->txtArticulo->setText(articulo);
    d->txtDescripcion->setPlainText(articulo);
    d->tdbCantidad->FijaValor(Decimal::De(QString::fromLatin1(cantidad)));
    d->tdbPrecio->FijaValor(Decimal::De(QString::fromLatin1(precio)));
    d->txtClaveProdServ->setText("01010101");
    d->txtClaveUnidad->setText("H87");
    SeleccionaItemPorClaveODescripcion(*d->txtObjetoImp, QStringLiteral("02"));
    EligeConClic(d->txtTipoImpuesto, "Traslado");
    d->txtImpuesto->setEditText("IVA");
    d->txtTipoFactor->setEditText("Tasa");
    EligeConClic(d->txtTasaOCuota, "0.000000");
    d->cmdAgregaImpuesto->click();
    d->cmdAceptar->click();
    d->close();
  }

  // `delCliente`: the receptor is the stored client of RFC XEXX010101000, chosen
  // in the form, instead of typed.
  frmComercioExterior* CapturaFactura(const QString& estado, bool houston = false, bool ivaCero = false,
                                      bool delCliente = false) {
    CapturaEncabezado("XEXX010101000");
    if (delCliente) forma->CargaClientePorRFC("XEXX010101000");
    else forma->txtEstado->setEditText(estado);
    const std::pair<QWidget*, const char*> textosCliente[] = {
        {forma->txtMoneda, "USD - Dólar americano"}, {forma->txtRegimenFiscalReceptor, "616 - Sin obligaciones fiscales"},
        {forma->txtUsoCFDI, "S01 - Sin efectos fiscales."}, {forma->txtNombreCliente, "GLOBAL TOYS INC"},
        {forma->txtPais, "USA - Estados Unidos"}, {forma->txtResidenciaFiscal, "USA - Estados Unidos"},
        {forma->txtNumIdentificadorReceptor, "123456789"}, {forma->txtCodigoPostal, houston ? "77001" : "66101"},
        {forma->txtDireccion, houston ? "Main St 1200" : "Minnesota Ave 701"}, {forma->txtColonia, "Downtown"},
        {forma->txtCiudad, houston ? "Houston" : "Kansas City"}, {forma->txtDelegacion, houston ? "Harris" : "Wyandotte"}};
    const std::pair<QWidget*, const char*> textosFactura[] = {
        {forma->txtMoneda, "USD - Dólar americano"}, {forma->txtRegimenFiscalReceptor, "616 - Sin obligaciones fiscales"},
        {forma->txtUsoCFDI, "S01 - Sin efectos fiscales."}};
    using Textos = std::span<const std::pair<QWidget*, const char*>>;
    for (const auto& [w, t] : delCliente ? Textos(textosFactura) : Textos(textosCliente)) {
      if (auto* c = qobject_cast<QComboBox*>(w)) Elige(c, QString::fromUtf8(t));
      else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(QString::fromUtf8(t));
    }
    if (forma->txtEstado->currentText() != estado && !houston && !delCliente) forma->txtEstado->setEditText(estado);
    forma->tdbTipoCambio->setValor(Decimal::De("20.5"));
    if (ivaCero) {
      AgregaLineaIvaCero("LAP-01", "2", "500");
      AgregaLineaIvaCero("JUG-02", "1", "50");
    } else {
      AgregaLineaSinImpuestos("LAP-01", "2", "500");
      AgregaLineaSinImpuestos("JUG-02", "1", "50");
    }
    auto* ce = AbreComplemento<frmComercioExterior>("COMERCIO EXTERIOR");
    if (!ce) return nullptr;
    const std::pair<ComboCaptura*, const char*> combos[] = {
        {ce->CmbCPedimento, "A1-IMPORTACION O EXPORTACION DEFINITIVA"},
        {ce->CmbCerOr, "0 - No funge como certificado de origen"}, {ce->Cmbincoterm, "FOB-FRANCO A BORDO"},
        {ce->txtEPais, "México"}};
    for (const auto& [c, t] : combos) c->setEditText(QString::fromUtf8(t));
    ce->txtEDireccion->setText("Av. Patria 1");
    ce->txtECodigoPostal->setText("44100");
    // The goods' tariff codes and customs units, typed into the filled rows.
    const char* const aduana[][2] = {{"8471300199", "06"}, {"9503009999", "01"}};
    for (int i = 0; i < 2; ++i) {
      ce->MSFlexMerc->item(i, 1)->setText(aduana[i][0]);
      ce->MSFlexMerc->item(i, 3)->setText(aduana[i][1]);
    }
    return ce;
  }

  // "Guardar" of the foreign-trade form, "Salir", then the invoice's "Generar".
  void GuardaYGenera(frmComercioExterior* ce) {
    e.mensajes.mensajes.clear();
    ce->cmdAlmacenar->click();
    ASSERT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
    ce->cmdSalir_Click();
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  }

  qint64 Facturas() { return e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toLongLong(); }
};

// The export invoice (I, Exportacion 02) to a receiver in Houston with its two
// goods: the client's state "TX" stays Texas when the ZIP code is typed and when
// the foreign-trade form opens, the recipient of the goods is copied from the
// client; the stamped file carries Comercio Exterior 2.0 and passes the SAT's
// schemas, transform and seal; its printout shows the foreign-trade section.
TEST_F(ComercioExteriorDesdeLaForma, GuardarYGenerarDocumento) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                  "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = ''");
  frmComercioExterior* ce = CapturaFactura("TX", true);
  ASSERT_TRUE(ce);
  EXPECT_EQ(forma->txtEstado->currentText(), "Texas");
  EXPECT_EQ(forma->txtCiudad->currentText(), "Houston");
  EXPECT_EQ(ce->TDBNTUSD->Valor(), Decimal::De("1050"));
  EXPECT_EQ(ce->txtVersion->text(), "2.0");
  ce->cmdDestinatarioCliente->click();
  EXPECT_EQ(ce->txtDEstado->currentText(), "Texas");
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte : {"TipoDeComprobante=\"I\"", "Exportacion=\"02\"",
                            "xmlns:cce20=\"http://www.sat.gob.mx/ComercioExterior20\"",
                            "<cce20:ComercioExterior Version=\"2.0\" ClaveDePedimento=\"A1\" CertificadoOrigen=\"0\" "
                            "Incoterm=\"FOB\" TipoCambioUSD=\"20.50\" TotalUSD=\"1050.00\">",
                            "<cce20:Domicilio Calle=\"Main St 1200\" Colonia=\"Downtown\" Localidad=\"Houston\" "
                            "Municipio=\"Harris\" Estado=\"TX\" Pais=\"USA\" CodigoPostal=\"77001\"/>",
                            "<cce20:Receptor NumRegIdTrib=\"123456789\">",
                            "<cce20:Destinatario NumRegIdTrib=\"123456789\" Nombre=\"GLOBAL TOYS INC\">",
                            "FraccionArancelaria=\"8471300199\"", "ValorDolares=\"1000.00\"", "ValorDolares=\"50.00\""})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
  for (const char* parte : {"TipoOperacion", "Subdivision", "cce11", "Quintana"})
    EXPECT_FALSE(xml.contains(parte)) << parte;
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM COMERCIOEXTERIOR WHERE SERIE = 'A' AND FOLIO = 1").toInt(), 1);

  // The printout of the issued invoice, with its foreign-trade section.
  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join("|").toStdString();
  GuardaArtefacto(pdf, "factura-comercio-exterior.pdf");
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
  for (const char* t : {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "VERSIÓN: 2.0", "CLAV. PEDIMENTO: A1", "INCOTERM: FOB",
                        "TOTAL USD: $ 1,050.00", "MERCANCÍAS", "8471300199", "9503009999", "GLOBAL TOYS INC"})
    EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t << "\n" << impreso.toStdString();
  EXPECT_FALSE(impreso.contains("T. OPERACION")) << impreso.toStdString();
}

// An exporter invoicing its goods at IVA 0 %: the lines subject to tax (ObjetoImp
// 02) with their 0 % transfer pass the foreign-trade checks of an invoice and are
// stamped by the PAC with the complement.
// A client in Houston kept with its country typed by hand ("ESTADOS UNIDOS"), its
// ZIP code also a Mexican one of Quintana Roo's: chosen in the invoice, the
// receptor takes the catalog's country, residence and tax id; "Copiar los datos
// del cliente" gives the recipient USA, Texas and the tax id; the export is
// stamped with the tax id in cce20:Receptor, and the SAT's rule refuses the
// stamped document without it, or with it for a Mexican receiver.
TEST_F(ComercioExteriorDesdeLaForma, ClienteDeHoustonSeCopiaYSeTimbra) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Inserta("CLIENTES",
                  {"CONTRIBUYENTE", "RFC", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "CP", "ESTADO", "PAIS", "PLAZO",
                   "NACIONALIDAD", "NUMREGIDTRIB", "REGIMENFISCALRECEPTOR"},
                  {"GLOBAL TOYS INC", "XEXX010101000", "Main St 1200", "Downtown", "Houston", "Harris", "77001", "TEXAS",
                   "ESTADOS UNIDOS", 0, "Extranjero", "123456789", "616"});
  frmComercioExterior* ce = CapturaFactura("", true, false, true);
  ASSERT_TRUE(ce);
  const std::pair<QWidget*, const char*> receptor[] = {
      {forma->txtPais, "USA - Estados Unidos"}, {forma->txtResidenciaFiscal, "USA - Estados Unidos"},
      {forma->txtNumIdentificadorReceptor, "123456789"}, {forma->txtEstado, "Texas"}, {forma->txtCodigoPostal, "77001"}};
  for (const auto& [w, t] : receptor) {
    const auto* c = qobject_cast<QComboBox*>(w);
    EXPECT_EQ(c ? c->currentText() : qobject_cast<QLineEdit*>(w)->text(), QString::fromUtf8(t)) << w->objectName().toStdString();
  }
  ce->cmdDestinatarioCliente->click();
  EXPECT_EQ(ce->txtDPais->currentText(), e.con().Escalar("SELECT DESCRIPCION FROM CAT_PAIS WHERE C_PAIS = 'USA'").toString());
  EXPECT_EQ(ce->txtDEstado->currentText(), "Texas");
  EXPECT_EQ(ce->TxtDNumRegIdTrib->text(), "123456789");
  EXPECT_EQ(ce->TxtDCodigoPostal->text(), "77001");
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior-cliente-houston.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte : {"Rfc=\"XEXX010101000\"", "ResidenciaFiscal=\"USA\" NumRegIdTrib=\"123456789\"",
                            "<cce20:Receptor NumRegIdTrib=\"123456789\">",
                            "Estado=\"TX\" Pais=\"USA\" CodigoPostal=\"77001\"",
                            "<cce20:Destinatario NumRegIdTrib=\"123456789\" Nombre=\"GLOBAL TOYS INC\">"})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
  EXPECT_FALSE(xml.contains("Quintana")) << xml.toStdString();
  // One change of the stamped document each.
  CatalogosEnBase catalogos(e.con());
  const QByteArray sinId = QByteArray(xml).replace("<cce20:Receptor NumRegIdTrib=\"123456789\">", "<cce20:Receptor>");
  const QByteArray nacional = QByteArray(xml).replace("Rfc=\"XEXX010101000\"", "Rfc=\"MCI7306249Y1\"");
  for (const QByteArray* cambiado : {&sinId, &nacional}) {
    const std::vector<FallaRegla> fallas = RevisaReglasSat(*cambiado, catalogos, QDateTime::currentDateTime());
    EXPECT_TRUE(std::any_of(fallas.begin(), fallas.end(), [](const FallaRegla& f) { return f.codigo == "CCE133"; }))
        << MensajeReglasSat(fallas, "el documento").toStdString();
  }
  EXPECT_TRUE(RevisaReglasSat(xml, catalogos, QDateTime::currentDateTime()).empty());
}

// A client kept by an older version with its country written "EUA": chosen in
// the invoice it is the United States, with its residence and tax id; the copy
// gives the recipient the United States; the export is stamped with
// cce20:Receptor NumRegIdTrib and ResidenciaFiscal USA, validates against the
// SAT's schemas, and its printout shows the receiver's tax id.
TEST_F(ComercioExteriorDesdeLaForma, ClienteGuardadoComoEuaSeTimbraConSuRegistroTributario) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                  "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = ''");
  e.con().Inserta("CLIENTES",
                  {"CONTRIBUYENTE", "RFC", "DIRECCION", "COLONIA", "CIUDAD", "DELEGACION", "CP", "ESTADO", "PAIS", "PLAZO",
                   "NACIONALIDAD", "NUMREGIDTRIB", "REGIMENFISCALRECEPTOR"},
                  {"GLOBAL TOYS INC", "XEXX010101000", "Main St 1200", "Downtown", "Houston", "Harris", "77001", "TEXAS",
                   "EUA", 0, "Extranjero", "123456789", "616"});
  frmComercioExterior* ce = CapturaFactura("", true, false, true);
  ASSERT_TRUE(ce);
  EXPECT_EQ(forma->txtPais->currentText(), "USA - Estados Unidos");
  EXPECT_EQ(forma->txtResidenciaFiscal->currentText(), "USA - Estados Unidos");
  EXPECT_EQ(forma->txtNumIdentificadorReceptor->text(), "123456789");
  e.mensajes.mensajes.clear();
  ce->cmdDestinatarioCliente->click();
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(ce->txtDPais->currentText(), NombrePais(e.con(), "USA"));
  EXPECT_EQ(ce->TxtDNumRegIdTrib->text(), "123456789");
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior-cliente-eua.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte : {"Rfc=\"XEXX010101000\"", "ResidenciaFiscal=\"USA\" NumRegIdTrib=\"123456789\"",
                            "<cce20:Receptor NumRegIdTrib=\"123456789\">", "Estado=\"TX\" Pais=\"USA\" CodigoPostal=\"77001\"",
                            "<cce20:Destinatario NumRegIdTrib=\"123456789\" Nombre=\"GLOBAL TOYS INC\">"})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
  for (const char* parte : {"ResidenciaFiscal=\"MEX\"", "EUA"}) EXPECT_FALSE(xml.contains(parte)) << parte;
  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::exists(pdf));
  GuardaArtefacto(pdf, "factura-comercio-exterior-cliente-eua.pdf");
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
  for (const char* t : {"GLOBAL TOYS INC", "123456789", "DATOS COMPLEMENTO COMERCIO EXTERIOR"})
    EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t << "\n" << impreso.toStdString();
  EXPECT_FALSE(impreso.contains("EUA")) << impreso.toStdString();
}

// A recipient of the goods in Mexico: its colonia typed by its name, key by key,
// completes to its postal code's entry on leaving the box and is stamped as its
// c_Colonia key; one of another postal code is refused at its box, naming it,
// and nothing is stamped until it is mended.
TEST_F(ComercioExteriorDesdeLaForma, ColoniaTecleadaPorSuNombreSeSellaConSuClave) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                  "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = ''");
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  auto sale = [](QWidget* w) {
    QFocusEvent f(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &f);
  };
  ce->SSTab1->setCurrentIndex(2);
  ce->txtDPais->setEditText(QStringLiteral("México"));
  ce->TxtDNombre->setText(QStringLiteral("ALMACENES DEL NORTE"));
  ce->TxtDDireccion->setText(QStringLiteral("Padre Mier 200"));
  QTest::keyClicks(ce->TxtDCodigoPostal, QStringLiteral("64103"));
  ce->TxtDCodigoPostal_LostFocus();
  for (const auto& [tecleado, mensaje] : {std::pair{"san angel", true}, std::pair{"periodistas", false}}) {
    ce->txtDColonia->lineEdit()->clear();
    QTest::keyClicks(ce->txtDColonia->lineEdit(), QString::fromLatin1(tecleado));
    e.mensajes.mensajes.clear();
    // Tab closes the completer's list as it leaves the box.
    if (QWidget* lista = ce->txtDColonia->completer()->popup(); lista->isVisible()) QTest::keyClick(lista, Qt::Key_Tab);
    sale(ce->txtDColonia);
    if (mensaje)
      EXPECT_EQ(e.mensajes.Textos(),
                QStringList{"La colonia \"san angel\" no es una colonia del código postal 64103 en el catálogo de colonias "
                            "del SAT: elija en la lista Colonia de los Datos Destinatario una de las de ese código postal, o "
                            "déjela vacía."});
    else EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  }
  EXPECT_EQ(ce->txtDColonia->currentText(), "5803 - Periodistas");
  EXPECT_EQ(ce->txtDEstado->currentText(), QString::fromUtf8("Nuevo León"));
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT DCOLONIA FROM COMERCIOEXTERIOR WHERE SERIE = 'A' AND FOLIO = 1").toString(), "5803");
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior-colonia-por-nombre.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("<cce20:Destinatario Nombre=\"ALMACENES DEL NORTE\">")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("Calle=\"Padre Mier 200\" Colonia=\"5803\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("Estado=\"NLE\" Pais=\"MEX\" CodigoPostal=\"64103\"")) << xml.toStdString();
  // The printout shows the colonia as the form showed it, key and name.
  const QString pdf = e.sesion.sCarpetaDatos + "/A1.PDF";
  ASSERT_TRUE(QFile::exists(pdf));
  GuardaArtefacto(pdf, "factura-comercio-exterior-colonia-por-nombre.pdf");
  QProcess texto;
  texto.start("pdftotext", {"-layout", pdf, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString impreso = QString::fromUtf8(texto.readAllStandardOutput()).simplified();
  for (const char* t : {"DATOS DESTINATARIO", "ALMACENES DEL NORTE", "5803 - Periodistas"})
    EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t << "\n" << impreso.toStdString();
}

// A recipient of the goods in Mexico whose postal code is retyped after its
// colonia was chosen: the colonia of the first code goes (no colonia of the new
// one is chosen for the person), and the one then picked from the new code's
// list is the one stamped.
TEST_F(ComercioExteriorDesdeLaForma, CodigoPostalCambiadoSellaLaColoniaQueSeElige) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.con().Ejecuta("UPDATE VARSIS SET EMPRESA = 'ESCUELA KEMPER URGATE', CONTRIBUYENTE = 'ESCUELA KEMPER URGATE', "
                  "DIRECCION = 'AV. REFORMA 10', COLONIA = 'CENTRO', LOGOTIPO = ''");
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  ce->SSTab1->setCurrentIndex(2);
  ce->txtDPais->setEditText(QStringLiteral("México"));
  ce->TxtDNombre->setText(QStringLiteral("ALMACENES DEL NORTE"));
  ce->TxtDDireccion->setText(QStringLiteral("Padre Mier 200"));
  QTest::keyClicks(ce->TxtDCodigoPostal, QStringLiteral("20000"));
  ce->TxtDCodigoPostal_LostFocus();
  // 20000 has one colonia: it is filled, and the form says so.
  EXPECT_EQ(ce->txtDColonia->currentText(), "0001 - Zona Centro");
  EXPECT_FALSE(ce->lblDColonia->isHidden());
  ce->TxtDCodigoPostal->selectAll();
  QTest::keyClicks(ce->TxtDCodigoPostal, QStringLiteral("64103"));
  ce->TxtDCodigoPostal_LostFocus();
  EXPECT_EQ(ce->txtDColonia->currentText(), QString());
  EXPECT_EQ(ce->lblDColonia->text(), QStringLiteral("La colonia \"0001 - Zona Centro\" no es del código postal 64103: se "
                                                    "quitó; elija en la lista una de las de ese código postal."));
  const int i = ce->txtDColonia->findText(QString::fromUtf8("5802 - Mejía Barrón"));
  ASSERT_GE(i, 0);
  ce->txtDColonia->setCurrentIndex(i);
  emit ce->txtDColonia->activated(i);
  EXPECT_TRUE(ce->lblDColonia->isHidden());
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT DCOLONIA FROM COMERCIOEXTERIOR WHERE SERIE = 'A' AND FOLIO = 1").toString(), "5802");
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior-colonia-tras-codigo-postal.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("Calle=\"Padre Mier 200\" Colonia=\"5802\"")) << xml.toStdString();
  EXPECT_TRUE(xml.contains("Estado=\"NLE\" Pais=\"MEX\" CodigoPostal=\"64103\"")) << xml.toStdString();
  EXPECT_FALSE(xml.contains("Colonia=\"0001\"")) << xml.toStdString();
}

// A Mexican receiver whose colonia the client keeps as free text that is none of
// its postal code's: "Generar" names the client's Colonia box, before a folio.
TEST_F(ComercioExteriorDesdeLaForma, ColoniaDelClienteFueraDeSuCodigoPostalSeNombraAlGenerar) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  ce->cmdSalir_Click();
  Elige(forma->txtRFC, "MCI7306249Y1");
  forma->txtNumIdentificadorReceptor->clear();
  Elige(forma->txtPais, "MEX - México");
  forma->txtCodigoPostal->setText("64103");
  forma->txtColonia->setEditText("CENTRO");
  ce = AbreComplemento<frmComercioExterior>("COMERCIO EXTERIOR");
  ASSERT_TRUE(ce);
  EXPECT_EQ(forma->txtColonia->currentText(), "CENTRO");
  ce->cmdSalir_Click();
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{"La colonia \"CENTRO\" no es una colonia del código postal 64103 en el catálogo de colonias del "
                        "SAT: elija en la lista Colonia de los datos del cliente una de las de ese código postal, o déjela "
                        "vacía."});
  EXPECT_EQ(Facturas(), 0);
  EXPECT_TRUE(pac.Timbres().empty());
}

// An export to a foreign receiver whose tax id was left out: "Generar" refuses
// it before a folio in one box that names the tax id, each rule once, and does
// not ask for the country the receiver has.
TEST_F(ComercioExteriorDesdeLaForma, ReceptorExtranjeroSinRegistroTributarioLoNombra) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  forma->txtNumIdentificadorReceptor->clear();
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("|").toStdString();
  const QString caja = e.mensajes.Textos().first();
  for (const char* codigo : {"CFDI40155: ", "CCE133: "}) EXPECT_EQ(caja.count(QLatin1String(codigo)), 1) << caja.toStdString();
  EXPECT_TRUE(caja.contains("número de registro tributario")) << caja.toStdString();
  for (const char* otro : {"CFDI40153", "escoja su país"}) EXPECT_FALSE(caja.contains(QString::fromUtf8(otro))) << caja.toStdString();
  EXPECT_EQ(Facturas(), 0);
  EXPECT_TRUE(pac.Timbres().empty());
}

TEST_F(ComercioExteriorDesdeLaForma, ExportacionConIvaCeroSeTimbra) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("KS", false, true);
  ASSERT_TRUE(ce);
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-exportacion-iva-cero.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte : {"Exportacion=\"02\"", "NoIdentificacion=\"LAP-01\"", "ObjetoImp=\"02\"",
                            "Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.000000\" Importe=\"0.00\"",
                            "<cce20:ComercioExterior", "TotalUSD=\"1050.00\""})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
  EXPECT_FALSE(xml.contains("ObjetoImp=\"01\"")) << xml.toStdString();
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

TEST_F(ComercioExteriorDesdeLaForma, ValoresQueElSatRechazaNoGastanFolio) {
  const struct {
    const char* nombre;
    const char* estado;
    int fila;                // goods row whose value in dollars changes (-1: none)
    const char* dolares;
    const char* totalUsd;    // "" keeps the fill's
    const char* mensaje;     // the refusal, at "Guardar" or else at "Generar Documento"
    bool alGuardar;
  } casos[] = {
      {"estado que no es del pais", "Carolina", -1, "", "", "El estado \"Carolina\" del receptor no está en el "
       "catálogo de estados del SAT para el país USA", false},
      {"mercancia en cero", "Kansas", 1, "0", "1000",
       "El Valor USD de la mercancía JUG-02 debe ser mayor que cero", true},
      {"total distinto de la suma", "Kansas", -1, "", "1100",
       "El Total USD (1100.00) debe ser la suma de los Valores USD de las mercancías (1050.00)", true},
      {"valor usd distinto de cantidad por valor unitario", "Kansas", 0, "999", "1049",
       "El Valor USD de la mercancía LAP-01 (999.00) no corresponde a su Cantidad por su Valor Unit (2 × 500.00 = "
       "1000.00): el SAT lo acepta de 999.74 a 1000.27.",
       true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    frmComercioExterior* ce = CapturaFactura(QString::fromUtf8(caso.estado));
    ASSERT_TRUE(ce);
    if (caso.fila >= 0) ce->MSFlexMerc->item(caso.fila, 5)->setText(caso.dolares);
    if (*caso.totalUsd) ce->TDBNTUSD->setValor(Decimal::De(caso.totalUsd));
    e.mensajes.mensajes.clear();
    ce->cmdAlmacenar->click();
    if (!caso.alGuardar) {
      ASSERT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
      e.mensajes.mensajes.clear();
      QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    }
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(caso.mensaje)});
    EXPECT_EQ(Facturas(), 0);
    ce->cmdSalir_Click();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(AbreForma());
  }
  // 1000.02 dollars is within 2 x 500.00 (999.74 to 1000.27), but not the
  // concept's 1,000.000000 dollars at the rate 20.500000 (999.99 to 1000.01):
  // "Guardar" refuses it with the bounds the SAT's rule checks, and no folio is given.
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("ks");
  ASSERT_TRUE(ce);
  ce->MSFlexMerc->item(0, 5)->setText("1000.02");
  ce->TDBNTUSD->setValor(Decimal::De("1050.02"));
  e.mensajes.mensajes.clear();
  ce->cmdAlmacenar->click();
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{"El Valor USD de la mercancía LAP-01 (1000.02) no es el importe de sus partidas en dólares "
                        "(1000.000000 USD a 20.500000 pesos, con el dólar a 20.5 pesos): el SAT lo acepta de 999.99 a "
                        "1000.01 (CCE158)."});
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_EQ(Facturas(), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  ce->cmdSalir_Click();
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  // Stored within the bounds, then the invoice's line changed under it (2 x
  // 500.01): "Generar" refuses the dollars left behind with the SAT's rule and
  // the bounds of the new amount, before a folio is given.
  ce = CapturaFactura("ks");
  ASSERT_TRUE(ce);
  e.mensajes.mensajes.clear();
  ce->cmdAlmacenar->click();
  ASSERT_EQ(e.mensajes.Textos(), QStringList{"Información de Comercio Exterior Almacenada."});
  ce->cmdSalir_Click();
  forma->MSFGfactura->setCurrentCell(0, 0);
  QTest::mouseClick(forma->cmdEliminar, Qt::LeftButton);
  AgregaLineaSinImpuestos("LAP-01", "2", "500.01");
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 2u);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_TRUE(e.mensajes.Textos().first().contains("CCE158: ")) << e.mensajes.Textos().first().toStdString();
  EXPECT_TRUE(e.mensajes.Textos().first().contains("ValorDolares 1000, Importe 1000.020000 lo admite de 1000.01 a 1000.03"))
      << e.mensajes.Textos().first().toStdString();
  EXPECT_EQ(Facturas(), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  // Mended, with the state's key typed in lower case, the document takes the
  // first folio, the PAC stamps it and it validates against the SAT's schemas.
  ce = CapturaFactura("ks");
  ASSERT_TRUE(ce);
  ce->MSFlexMerc->item(0, 5)->setText("1000.00");
  ce->TDBNTUSD->setValor(Decimal::De("1050.00"));
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  GuardaArtefacto(archivo, "factura-comercio-exterior-estado-en-minusculas.xml");
  const QByteArray xml = LeeArchivo(archivo);
  for (const char* parte : {"Estado=\"KS\" Pais=\"USA\"", "CantidadAduana=\"2.000\"", "ValorUnitarioAduana=\"500.00\"",
                            "ValorDolares=\"1000.00\""})
    EXPECT_TRUE(xml.contains(parte)) << parte << "\n" << xml.toStdString();
}

// A taxed line whose discount takes its whole amount leaves its taxes without a
// base, which the SAT schema refuses: the line dialog refuses it with its
// message and adds no line; a partial discount passes.
TEST_F(EmisionFacturarPrueba, DescuentoTotalEnPartidaConImpuestosSeRechaza) {
  PacFalso pac;
  TimbraConPacFalso(pac);  // and the rate catalogs of the line dialog
  CapturaEncabezado("MCI7306249Y1");
  const struct {
    const char* porcentaje;
    bool aceptada;
  } casos[] = {{"100", false}, {"50", true}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.porcentaje);
    const int antes = int(partidas->Captura().oPartidas.size());
    e.mensajes.mensajes.clear();
    forma->cmdAgregar->click();
    frmDetFactura* d = partidas->Dialogo();
    ASSERT_NE(d, nullptr);
    d->txtDescripcion->setPlainText("CORTESIA");
    d->tdbCantidad->FijaValor(Decimal(1));
    d->tdbPrecio->FijaValor(Decimal(100));
    d->tdbPorcentajeDscto->FijaValor(Decimal::De(caso.porcentaje));
    d->txtClaveProdServ->setText("01010101");
    d->txtClaveUnidad->setText("E48");
    EligeConClic(d->txtTipoImpuesto, "Traslado");
    d->txtImpuesto->setEditText("IVA");
    d->txtTipoFactor->setEditText("Tasa");
    EligeConClic(d->txtTasaOCuota, "0.160000");
    d->cmdAgregaImpuesto->click();
    d->cmdAceptar->click();
    if (caso.aceptada) {
      EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join("|").toStdString();
      EXPECT_EQ(int(partidas->Captura().oPartidas.size()), antes + 1);
    } else {
      EXPECT_EQ(e.mensajes.Textos(),
                QStringList{"Un descuento del total del importe deja sin base a los impuestos; para esta partida indique "
                            "el valor \"01 - No objeto de impuesto\" en el campo Objeto De Imp, sin impuestos"});
      EXPECT_EQ(int(partidas->Captura().oPartidas.size()), antes);
    }
    d->close();
  }
}

// A value the foreign-trade schema refuses (a customs unit outside its catalog)
// is caught by the schema check that runs before the save commits: nothing is
// sent, nothing is kept, and the message names the element, the attribute and
// the reason; the next document takes the same first folio.
TEST_F(ComercioExteriorDesdeLaForma, LoQueElEsquemaRechazaNoLlegaAlPac) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  ce->MSFlexMerc->item(1, 3)->setText("77");
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  const QString textos = e.mensajes.Textos().join("|");
  EXPECT_FALSE(textos.contains("GENERADA EXITOSAMENTE")) << textos.toStdString();
  EXPECT_TRUE(textos.contains("cce20:Mercancia") && textos.contains("UnidadAduana") && textos.contains("\"77\""))
      << textos.toStdString();
  EXPECT_TRUE(pac.Timbres().empty());
  for (const char* tabla : {"FACTURAS", "DETFAC", "IMPUESTOS", "DATOSELECTRONICA", "COMERCIOEXTERIOR"})
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)).toInt(), 0) << tabla;

  ce->cmdSalir_Click();
  QApplication::processEvents();
  ASSERT_NO_FATAL_FAILURE(AbreForma());
  TimbraConPacFalso(pac);
  ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  RevisaArchivoTimbrado(e.con(), "A", 1, e.sesion.sCarpetaDatos + "/A1.xml", pac);
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

// A foreign receiver's ZIP takes the 12 characters the foreign-trade Receptor's
// CodigoPostal allows, no more, and keeps to its country's pattern in c_Pais: a
// US "66101 - 2745" is refused at "Generar" in one box naming the SAT's code,
// before a folio is given and with nothing stored; "66101-2745" is stamped whole.
TEST_F(ComercioExteriorDesdeLaForma, CodigoPostalExtranjeroDeDoceCaracteres) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  frmComercioExterior* ce = CapturaFactura("KS");
  ASSERT_TRUE(ce);
  forma->txtCodigoPostal->clear();
  QTest::keyClicks(forma->txtCodigoPostal, "66101 - 27451");
  EXPECT_EQ(forma->txtCodigoPostal->text(), "66101 - 2745");
  ASSERT_NO_FATAL_FAILURE(GuardaYGenera(ce));
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].contains("CCE140: ")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("CodigoPostal \"66101 - 2745\", país USA")) << textos[0].toStdString();
  EXPECT_EQ(Facturas(), 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  EXPECT_TRUE(pac.Timbres().empty());
  forma->txtCodigoPostal->clear();
  QTest::keyClicks(forma->txtCodigoPostal, "66101-2745");
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  ASSERT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(e.con().Escalar("SELECT CP FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1").toString(), "66101-2745");
  const QString archivo = e.sesion.sCarpetaDatos + "/A1.xml";
  RevisaArchivoTimbrado(e.con(), "A", 1, archivo, pac);
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("Estado=\"KS\" Pais=\"USA\" CodigoPostal=\"66101-2745\"/>")) << xml.toStdString();
}

// With the PAC rotation and no PAC that has an address and an account, "Generar
// Documento" refuses before saving: the message names what to configure, no folio
// is spent and the form keeps its line and its scratch rows. Once a PAC is
// configured, the same invoice is saved with the series' first folio.
TEST_F(EmisionFacturarPrueba, SinPacConfiguradoNoGuardaNiGastaFolio) {
  PacFalso pac;
  TimbraConPacFalso(pac);
  e.sesion.instalacion->FijaValor("DfactureDireccion", QString());
  emision->ganchos.imprime = [](Sesion&, const PeticionImpresion&) {};
  PacFalso::FijaRotacion(e.sesion, {});
  ASSERT_NO_FATAL_FAILURE(CapturaEncabezado("MCI7306249Y1"));
  ASSERT_NO_FATAL_FAILURE(AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "1", "100"));
  const int temporales = e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS").toInt();
  ASSERT_GT(temporales, 0);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  const QStringList textos = e.mensajes.Textos();
  ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
  EXPECT_TRUE(textos[0].startsWith("No hay un PAC configurado para timbrar")) << textos[0].toStdString();
  EXPECT_TRUE(textos[0].contains("DfactureDireccion")) << textos[0].toStdString();
  EXPECT_FALSE(textos[0].contains("12152"));
  EXPECT_EQ(emision->ultimo.guardado.folio, 0);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
  EXPECT_EQ(partidas->Captura().oPartidas.size(), 1u);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM TEMP_IMPUESTOS").toInt(), temporales);

  pac.ConfiguraDfacture(e.sesion);
  EXPECT_EQ(FaltaConfiguracionPac(e.sesion), QString());
  e.mensajes.mensajes.clear();
  QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
  EXPECT_TRUE(e.mensajes.Textos().contains("Factura 1 GENERADA EXITOSAMENTE")) << e.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(emision->ultimo.guardado.folio, 1);
  EXPECT_EQ(e.con().Escalar("SELECT MAX(FOLIO) FROM FACTURAS WHERE SERIE = 'A'").toInt(), 1);
}

// The first "Generar Documento" of an installation whose PAC account is set in
// part names the settings still missing, and only those, for the PAC that would
// stamp: Dfacture while no PAC list was received, else the PACs of the list.
TEST_F(EmisionFacturarPrueba, SinPacConfiguradoNombraLoQueFalta) {
  emision->ganchos.timbra = nullptr;
  const struct {
    const char* nombre;
    const char* pac;  // the rotation's only PAC; "" none received
    std::vector<std::pair<const char*, const char*>> ajustes;
    std::vector<const char*> nombra, noNombra;
  } casos[] = {
      {"dfacture con dirección", "", {{"DfactureDireccion", "https://127.0.0.1:1"}},
       {"DFACTURE: falta DfactureUsuario y DfacturePassword en la configuración de la instalación"}, {"DfactureDireccion"}},
      {"dfacture sin contraseña", "", {{"DfactureDireccion", "https://127.0.0.1:1"}, {"DfactureUsuario", "EKU9003173C9"}},
       {"DFACTURE: falta DfacturePassword en la configuración de la instalación"}, {"DfactureDireccion", "DfactureUsuario"}},
      {"prodigia sin dirección ni contraseña", "PRODIGIA", {{"ProdigiaContrato", "2b3a8764-d586-4543-9b7e-82834443f219"}, {"ProdigiaUsuario", "demo"}},
       {"PRODIGIA: falta la dirección de timbrado (URLPOST del PAC en Consulta Pacs, o ProdigiaDireccion) y ProdigiaPassword"},
       {"ProdigiaContrato", "ProdigiaUsuario", "DFACTURE"}},
      {"ateb sin cuenta", "ATEB", {}, {"ATEB: falta la dirección de timbrado (URLPOST del PAC en Consulta Pacs, o AtebTimbradoDireccion) y el "
                                       "usuario y la "
                                       "contraseña de timbrado del contribuyente (Usuarios PAC)"}, {"DFACTURE"}},
      // Its own address is Ateb's: no other PAC's key stands in for it.
      {"ateb con su dirección", "ATEB", {{"AtebTimbradoDireccion", "https://127.0.0.1:1/ateb"}},
       {"ATEB: falta el usuario y la contraseña de timbrado del contribuyente (Usuarios PAC)"},
       {"dirección de timbrado", "DFACTURE"}},
      {"ateb con la dirección de prodigia", "ATEB", {{"ProdigiaDireccion", "https://127.0.0.1:1"}},
       {"ATEB: falta la dirección de timbrado (URLPOST del PAC en Consulta Pacs, o AtebTimbradoDireccion)"}, {}},
  };
  CreaTablasMultiPac(e.sesion);
  for (const char* catalogo : {"CAT_TASAOCUOTA", "CAT_TIPOFACTOR"})
    if (e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + catalogo).toInt() == 0) CargaCatalogo(e.con(), catalogo);
  ASSERT_NO_FATAL_FAILURE(CapturaEncabezado("MCI7306249Y1"));
  ASSERT_NO_FATAL_FAILURE(AgregaLinea(QStringLiteral("CONTROL DE JUEGO"), "1", "100"));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    for (const char* a : {"DfactureDireccion", "DfactureUsuario", "DfacturePassword", "ProdigiaDireccion", "ProdigiaContrato",
                          "ProdigiaUsuario", "ProdigiaPassword", "AtebTimbradoDireccion"})
      e.sesion.instalacion->FijaValor(QLatin1String(a), QString());
    for (const auto& [nombre, valor] : caso.ajustes) e.sesion.instalacion->FijaValor(QLatin1String(nombre), QString::fromUtf8(valor));
    AlmacenPac::ReemplazaMultiPac(e.con(), *caso.pac ? std::vector<AlmacenPac::FilaMultiPac>{{1, QLatin1String(caso.pac), 1, 1, 0}}
                                                     : std::vector<AlmacenPac::FilaMultiPac>{});
    e.mensajes.mensajes.clear();
    QTest::mouseClick(forma->cmdGenerar, Qt::LeftButton);
    const QStringList textos = e.mensajes.Textos();
    ASSERT_EQ(textos.size(), 1) << textos.join("|").toStdString();
    for (const char* t : caso.nombra) EXPECT_TRUE(textos[0].contains(QString::fromUtf8(t))) << t << "\n" << textos[0].toStdString();
    for (const char* t : caso.noNombra) EXPECT_FALSE(textos[0].contains(QString::fromUtf8(t))) << t << "\n" << textos[0].toStdString();
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM FACTURAS").toInt(), 0);
    EXPECT_EQ(partidas->Captura().oPartidas.size(), 1u);
  }
}

namespace {

// A person's Tab out of the box that has the focus.
void Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// A box's text typed anew by a person, key by key, into its window made active
// (the old text removed first), then Tab.
void TecleaYSale(QWidget* caja, const QString& texto) {
  QWidget* ventana = caja->window();
  if (!ventana->isVisible()) ventana->show();
  ventana->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(ventana));
  if (auto* combo = qobject_cast<QComboBox*>(caja)) combo->setEditText(QString());
  if (auto* linea = qobject_cast<QLineEdit*>(caja)) linea->clear();
  caja->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(QApplication::focusWidget(), texto);
  Tab();
}

}  // namespace

// SAT keys typed in lower case, key by key with Tab out of each box, as a person
// types them: every box shows the catalog's item, and the stored invoice and the
// stamped XML (checked against the SAT's schema and seal) carry H87, G03 and PUE.
TEST_F(EmisionFacturarPrueba, ClavesSatEnMinusculasSeSellanComoLasDelCatalogo) {
  PacFalso pac;
  CapturaParaTimbrar(pac);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseClick(forma->cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  ClicYEscribe(d->txtDescripcion, QStringLiteral("SERVICIO DE INSTALACIÓN"));
  ClicYEscribe(d->tdbCantidad, QStringLiteral("1"));
  ClicYEscribe(d->tdbPrecio, QStringLiteral("100"));
  ClicYEscribe(d->txtClaveProdServ, QStringLiteral("01010101"));
  TecleaYSale(d->txtClaveUnidad, QStringLiteral("h87"));
  EXPECT_EQ(d->txtClaveUnidad->text(), QStringLiteral("H87"));
  // The test database's c_ObjetoImp holds the keys without descriptions.
  TecleaYSale(d->txtObjetoImp, QStringLiteral("01"));
  EXPECT_EQ(d->txtObjetoImp->currentText(), QStringLiteral("01 - "));
  QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
  ASSERT_EQ(partidas->Captura().oPartidas.size(), 1u) << e.mensajes.Textos().join("|").toStdString();
  d->close();

  // The test database's c_RegimenFiscal holds keys without descriptions.
  const struct {
    QComboBox* combo;
    const char* tecleado;
    QString mostrado;
  } cajas[] = {
      {forma->txtRegimenFiscalReceptor, "603", TraeTextoRegimenFiscal(e.con(), QStringLiteral("603"))},
      {forma->txtUsoCFDI, "g03", QStringLiteral("G03 - Gastos en general.")},
      {forma->txtMetodoPago, "pue", QStringLiteral("PUE - Pago en una sola exhibición")},
      {forma->txtFormaPago, "01", QStringLiteral("01 - Efectivo")},
  };
  for (const auto& c : cajas) {
    TecleaYSale(c.combo, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(c.combo->currentText(), c.mostrado) << c.tecleado;
  }
  EXPECT_TRUE(e.mensajes.Textos().filter(QStringLiteral("no es una clave")).isEmpty())
      << e.mensajes.Textos().join("|").toStdString();

  DocumentoXml x;
  ASSERT_TRUE(x.CargaBytes(GeneraYRevisa(pac, 1, "claves-en-minusculas.xml")));
  const NodoXml receptor = x.ElementosPorNombre("cfdi:Receptor").front();
  const NodoXml comprobante = x.ElementosPorNombre("cfdi:Comprobante").front();
  const NodoXml concepto = x.ElementosPorNombre("cfdi:Concepto").front();
  EXPECT_EQ(receptor.Atributo("UsoCFDI"), "G03");
  EXPECT_EQ(comprobante.Atributo("MetodoPago"), "PUE");
  EXPECT_EQ(comprobante.Atributo("FormaPago"), "01");
  EXPECT_EQ(concepto.Atributo("ClaveUnidad"), "H87");
  EXPECT_EQ(concepto.Atributo("ObjetoImp"), "01");
  Registros h = e.con().Consulta("SELECT USOCFDI, METODOPAGO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 1");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.Texto("USOCFDI"), "G03");
  EXPECT_EQ(h.Texto("METODOPAGO"), "PUE");
  EXPECT_EQ(e.con().Escalar("SELECT CLAVEUNIDAD FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 1").toString(), "H87");
  e.GuardaBaseDatos("claves-en-minusculas.sqlite");
}

// A text that is no key of its box's list is refused as the focus leaves the
// box: one message names the text and the box, and the box keeps what was typed.
TEST_F(EmisionFacturarPrueba, UnTextoQueNoEsClaveSeRechazaEnSuCajaSinBorrarlo) {
  CapturaEncabezado("MCI7306249Y1");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseClick(forma->cmdAgregar, Qt::LeftButton);
  frmDetFactura* d = partidas->Dialogo();
  ASSERT_NE(d, nullptr);
  const std::pair<QLineEdit*, const char*> lineas[] = {{d->txtClaveUnidad, "Clave Unidad"},
                                                       {d->txtClaveProdServ, "Clave Producto/Servicio"}};
  for (const auto& [caja, nombre] : lineas) {
    e.mensajes.mensajes.clear();
    TecleaYSale(caja, QStringLiteral("xq7"));
    EXPECT_EQ(e.mensajes.Textos(),
              QStringList{TextoNoEsClaveDeCatalogo(QStringLiteral("xq7"), QString::fromUtf8(nombre))});
    EXPECT_EQ(caja->text(), QStringLiteral("xq7"));
  }
  d->close();

  const struct {
    QComboBox* combo;
    const char* tecleado;
    const char* caja;
  } casos[] = {
      {forma->txtUsoCFDI, "g3", "Uso CFDI"},
      {forma->txtMetodoPago, "PUX", "Método de Pago"},
      {forma->txtFormaPago, "1", "Forma de Pago"},
      {forma->txtRegimenFiscalReceptor, "6O1", "Régimen Fiscal Receptor"},
      {forma->txtExportacion, "09", "Exportación"},
      {forma->txtMoneda, "PESO", "Moneda"},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    TecleaYSale(c.combo, QString::fromUtf8(c.tecleado));
    const QString esperado = TextoNoEsClaveDeLista(QString::fromUtf8(c.tecleado), QString::fromUtf8(c.caja));
    EXPECT_EQ(e.mensajes.Textos().count(esperado), 1) << c.caja << ": " << e.mensajes.Textos().join("|").toStdString();
    EXPECT_TRUE(esperado.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.tecleado))));
    EXPECT_EQ(c.combo->currentText(), QString::fromUtf8(c.tecleado)) << c.caja;
  }
}
