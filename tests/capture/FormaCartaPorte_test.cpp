// The Carta Porte capture form and the catalog picker, offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "shell/MantenimientoInicio.h"
#include "capture/CartaPortePrueba.h"
#include "capture/cartaporte/forms/ControlesSubformaCP.h"
#include "capture/cartaporte/forms/RegimenesAduanerosCP.h"
#include "capture/cartaporte/forms/TransporteCartaPorte.h"
#include "capture/cartaporte/forms/frmComplementoCartaPorte.h"
#include "capture/cartaporte/forms/frmSeleccionCatalogoCP.h"
#include "capture/forms/CajaNumero.h"
#include "capture/forms/ComboCaptura.h"
#include "capture/forms/frmFacturar.h"
#include "catalogs/forms/CombosCatalogo.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "shell/MantenimientoInicio.h"

namespace {

using CapturaCartaPorte::ListaCP;

// The QUIEN of the scratch rows the tests insert by hand. Together with the folio it ties a row to
// one capture, and rows stored under it are expected to show up in the lists of the form under
// test.
const QString kA = QStringLiteral("CAPTURA_A");

// The form under test over the fixture's session, with its two callbacks playing the invoice: a
// folio it reports lands in `folioTempCP`, and the document lines it asks for come from `lineas`.
// The callbacks hold `this`, so an instance has to stay where it was built.
struct Forma : EntornoCartaPorte {
  // The base is built before the members, so `sesion` already exists when the form receives it.
  Forma() : forma(sesion) {
    forma.fijaFolioTempCP = [this](int f) { folioTempCP = f; };
    // Returns a copy of `lineas` as it stands at the moment of the call, so a test has to fill it
    // before Form_Load.
    forma.lineasDocumento = [this] { return lineas; };
  }
  frmComplementoCartaPorte forma;
  // -1 until the form reports something, which tells "never called" apart from 0, the value
  // reported when a capture is discarded.
  int folioTempCP = -1;
  std::vector<CapturaCartaPorte::LineaDocumento> lineas;
};

// The texts of one column from top to bottom. A cell without an item reads as an empty string, so
// the result has one entry for each row and a comparison also catches missing, extra or reordered
// rows.
QStringList Columna(const QTableWidget& g, int col) {
  QStringList r;
  for (int f = 0; f < g.rowCount(); ++f) r << (g.item(f, col) ? g.item(f, col)->text() : QString());
  return r;
}

// The cells of one grid row from left to right. It reads what is shown; `EntornoCartaPorte::Fila`,
// which the tests call with its qualified name, goes the other way and stores a row in a table.
QStringList Fila(const QTableWidget& g, int fila) {
  QStringList r;
  for (int c = 0; c < g.columnCount(); ++c) r << (g.item(fila, c) ? g.item(fila, c)->text() : QString());
  return r;
}

TEST(SelectorCatalogoCP, EstadosDeUnPaisCondicionesYAceptar) {
  EntornoCartaPorte e;
  frmSeleccionCatalogoCP s(e.sesion);
  QComboBox destino;
  destino.setEditable(true);
  // The catalog and the country are set before Form_Load, because the title and the rows it loads
  // depend on them.
  s.CATALOGO = 13;
  s.ParameterPais = QStringLiteral("MEX");
  s.Target = &destino;
  s.Form_Load();
  EXPECT_EQ(s.Label1->text(), QStringLiteral("Seleccionar valor del catálogo Estado"));
  EXPECT_EQ(Columna(*s.DataGrid, 0), (QStringList{"AGU", "BCN", "CMX", "JAL", "NLE", "SON"}));
  // Each condition narrows by the chosen column, without regard to letter case.
  const struct {
    // Column 0 is the key and column 1 the name. Condition 0 matches at the start: "c" on the key
    // leaves CMX and not BCN, which only contains it. Condition 2 matches anywhere: "o" in the
    // name drops only AGU.
    int columna, condicion;
    const char* texto;
    // Expected keys in the order the grid shows them. A search made only of blanks counts as no
    // search and brings back all six states.
    QStringList claves;
  } casos[] = {
      {1, 0, "baja", {"BCN"}},
      {1, 1, "LEÓN", {"NLE"}},
      {1, 2, "o", {"BCN", "CMX", "JAL", "NLE", "SON"}},
      {0, 0, "c", {"CMX"}},
      {1, 2, "   ", {"AGU", "BCN", "CMX", "JAL", "NLE", "SON"}},
  };
  for (const auto& c : casos) {
    // The text is set last and the grid is read straight after it, with no button pressed, so
    // typing alone has to apply the column and the condition already chosen.
    s.CmbBuscarPor->setCurrentIndex(c.columna);
    s.CmbCondiciones->setCurrentIndex(c.condicion);
    s.TxtValor->setText(QString::fromUtf8(c.texto));
    EXPECT_EQ(Columna(*s.DataGrid, 0), c.claves) << c.texto;
  }
  // The column and the condition are those the last case left, the name and "anywhere", so only
  // Nuevo León remains. No row is selected by hand: Aceptar has to take the one that is left.
  s.TxtValor->setText(QStringLiteral("nuevo"));
  s.cmdAceptar_Click();
  EXPECT_EQ(destino.currentText(), QStringLiteral("NLE"));
  // Aceptar empties the country, so it cannot filter the next catalog by accident; the caller has
  // to set it again, as is done below for USA.
  EXPECT_TRUE(s.ParameterPais.isEmpty());
  // Another country's states.
  s.ParameterPais = QStringLiteral("USA");
  s.TxtValor->clear();
  s.Form_Load();
  EXPECT_EQ(s.DataGrid->rowCount(), 13);
  // JAL belongs to MEX: its absence shows that the second load replaced the rows of the first
  // instead of adding to them.
  EXPECT_FALSE(Columna(*s.DataGrid, 0).contains(QStringLiteral("JAL")));
}

// The dialog is reused from one catalog to the next: each opens with an empty
// search, so a country's key typed before does not hide the states.
TEST(SelectorCatalogoCP, CadaCatalogoAbreSinLaBusquedaAnterior) {
  EntornoCartaPorte e;
  frmSeleccionCatalogoCP s(e.sesion);
  s.CATALOGO = 10;
  s.Form_Load();
  s.TxtValor->setText(QStringLiteral("MEX"));
  // Shows that the search really narrows this catalog before the switch; otherwise the checks
  // after it would prove little.
  ASSERT_EQ(Columna(*s.DataGrid, 0), QStringList{"MEX"});
  s.CATALOGO = 13;
  s.ParameterPais = QStringLiteral("MEX");
  s.Form_Load();
  EXPECT_TRUE(s.TxtValor->text().isEmpty());
  EXPECT_EQ(Columna(*s.DataGrid, 0), (QStringList{"AGU", "BCN", "CMX", "JAL", "NLE", "SON"}));
}

// The selector hands over a bare key, and the form's own combos turn it into key plus description.
// The plain combo of the first selector test stays at "NLE" because nothing completes it.
TEST(SelectorCatalogoCP, AceptarEscribeLaClaveYElComboLaCompleta) {
  Forma f;
  f.forma.Form_Load();
  // The form's own dialog rather than a separate one, so the path tested is the one between the
  // form's combo and its selector.
  frmSeleccionCatalogoCP& s = *f.forma.Selector();
  s.CATALOGO = 0;
  s.Target = f.forma.CmbUnidadPesoMercancias;
  s.Form_Load();
  s.CmbBuscarPor->setCurrentIndex(1);
  s.TxtValor->setText(QStringLiteral("kilo"));
  ASSERT_EQ(Columna(*s.DataGrid, 0), QStringList{"KGM"});
  s.cmdAceptar_Click();
  EXPECT_EQ(f.forma.CmbUnidadPesoMercancias->currentText(), QStringLiteral("KGM Kilogramo"));
  // Typing a bare key completes it; text that is no key stays as typed.
  f.forma.CmbNacionalidadEmbarcacionMaritimo->setEditText(QStringLiteral("CAN"));
  EXPECT_EQ(f.forma.CmbNacionalidadEmbarcacionMaritimo->currentText(), QString::fromUtf8("CAN Canadá"));
  f.forma.CmbNacionalidadEmbarcacionMaritimo->setEditText(QStringLiteral("ZZ9"));
  EXPECT_EQ(f.forma.CmbNacionalidadEmbarcacionMaritimo->currentText(), QStringLiteral("ZZ9"));
  // Catalog 6 and a drop-down list are left alone.
  QComboBox lista;
  // A QComboBox is not editable by default, and adding items to an empty one selects the first, so
  // KGM is already showing. The call must not turn it into "KGM Kilogramo", which is no item of
  // this list.
  lista.addItems({QStringLiteral("KGM"), QStringLiteral("X")});
  s.SetComboDisplayValue(&lista, 0, QStringLiteral("KGM"));
  EXPECT_EQ(lista.currentText(), QStringLiteral("KGM"));
  s.SetComboDisplayValue(f.forma.CmbNumAutorizacionNavieroMaritimo, 6, QStringLiteral("ANC001/2023"));
  EXPECT_TRUE(f.forma.CmbNumAutorizacionNavieroMaritimo->currentText().isEmpty());
}

TEST(FormaCartaPorte, AbreConFolioYEncabezado) {
  Forma f;
  f.forma.Form_Load();
  // The folio is taken while loading, not at Guardar: nothing has been stored yet and the capture
  // already has number 1.
  EXPECT_EQ(f.forma.FOLIOCP, 1);
  EXPECT_EQ(f.forma.windowTitle(), QStringLiteral("Complemento Carta Porte "));
  // A second program of the same login gets another folio.
  frmComplementoCartaPorte segunda(f.sesion);
  // The first form is still open and holds folio 1, so the second one gets 2 although both share
  // the session and the login.
  segunda.Form_Load();
  EXPECT_EQ(segunda.FOLIOCP, 2);
  // "Vía de Entrada o Salida" offers the empty item and the kind "01".
  QStringList via;
  for (int i = 0; i < f.forma.CmbViaEntradaOSalida->count(); ++i) via << f.forma.CmbViaEntradaOSalida->itemText(i);
  EXPECT_EQ(via, (QStringList{"", "01 Autotransporte"}));
  for (int t = 1; t <= 4; ++t) EXPECT_FALSE(f.forma.TabTipoDeTransporte->isTabVisible(t));
  // "No" empties and disables the three dependent fields; "Sí" enables them.
  f.forma.cmbPaisOrigenDestino->setCurrentIndex(2);
  // Item 0 of this combo is "Sí" and item 1 is "No"; the tests below choose by these positions.
  // The country was given a value just before, so that finding it empty proves it was cleared and
  // not merely left blank.
  f.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  for (ComboCaptura* c :
       {f.forma.CmbEntradaOSalidaMercancia, f.forma.CmbViaEntradaOSalida, f.forma.cmbPaisOrigenDestino}) {
    EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(c->currentText().isEmpty()) << c->objectName().toStdString();
  }
  f.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  EXPECT_TRUE(f.forma.cmbPaisOrigenDestino->isEnabled());
  // A vehicle configuration that takes a trailer enables the trailer frame.
  f.forma.CmbConfiguracionVehicular->setEditText(QStringLiteral("C2"));
  EXPECT_TRUE(f.forma.CmbConfiguracionVehicular->currentText().startsWith(QStringLiteral("C2 Camión Unitario")));
  EXPECT_FALSE(f.forma.FrameRemolques->isEnabled());
  // What the catalog says about trailers for the chosen configuration is kept in `sRemolque`. VL
  // gives "0, 1" and opens the frame, while C2 above leaves it disabled.
  f.forma.CmbConfiguracionVehicular->setEditText(QStringLiteral("VL"));
  EXPECT_TRUE(f.forma.FrameRemolques->isEnabled());
  EXPECT_EQ(f.forma.sRemolque, QStringLiteral("0, 1"));
}

// Each transport's permit list holds the permits of c_TipoPermiso whose
// transports include it, in the catalog's order: TPXX00 ("Permiso no
// contemplado en el catálogo", transports "01,02,03") is in all three and
// passes the key check.
TEST(FormaCartaPorte, CadaTransporteOfreceSusPermisosYElNoContemplado) {
  Forma f;
  f.forma.Form_Load();
  const QString otro = QString::fromUtf8("TPXX00 Permiso no contemplado en el catálogo.");
  const struct {
    ComboCaptura* combo;
    // Permits of the transport without counting the blank first item or TPXX00 at the end.
    int permisos;
    const char* primero;
  } casos[] = {{f.forma.CmbPermisoSCTFederal, 20, "TPAF01 Autotransporte Federal de carga general."},
               {f.forma.CmbPermisoSCTMaritimo, 1, "TPTM01 Permiso temporal para navegación de cabotaje"},
               {f.forma.CmbPermisoSCTAereo, 4,
                "TPTA01 Concesión y/o autorización para el servicio regular nacional y/o internacional para empresas "
                "mexicanas"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.combo->objectName().toStdString());
    QStringList items;
    for (int i = 0; i < c.combo->count(); ++i) items << c.combo->itemText(i);
    // The blank item and TPXX00 are added to the count: 20 + 2 = 22 for road, 1 + 2 = 3 by sea and
    // 4 + 2 = 6 by air. It is an ASSERT because the lines below index into the list.
    ASSERT_EQ(items.size(), c.permisos + 2);
    EXPECT_EQ(items.front(), QString());
    EXPECT_EQ(items[1], QString::fromUtf8(c.primero));
    EXPECT_EQ(items.back(), otro);
    // Selects by the key before the first blank, as a stored capture would be shown. The check
    // then returns an empty text, its way of saying that the key is in the catalog.
    SeleccionaItemPorClaveEspacio(*c.combo, QStringLiteral("TPXX00"));
    EXPECT_EQ(c.combo->currentText(), otro);
    EXPECT_TRUE(SubformaCP::ClaveFueraDeCatalogo(f.sesion, *c.combo).isEmpty());
  }
}

// Opening without the transport catalog asks one question, and the answer and the configured
// server decide what follows: the template's address, the import form, or only a message. In each
// case the capture ends up locked, with Cancelar as the way out.
TEST(FormaCartaPorte, SinCatalogosPreguntaYQuedaInerte) {
  const struct {
    bool si;
    const char* servidor;
    // Whether a browser address is expected. A "yes" is not enough: the same host with http
    // instead of https opens nothing.
    bool abre;
    bool importa = false;  // the import form opens, pointed at the SAT's workbook
  } casos[] = {{true, "https://plantillas.example.com", true}, {true, "http://plantillas.example.com", false},
               {false, "https://plantillas.example.com", false}, {true, "", false, true}};
  for (const auto& c : casos) {
    // A new form and database for each case, so the question and message counts start from zero.
    Forma f;
    QTemporaryDir carpeta;
    ConfiguracionInstalacion instalacion(carpeta.filePath(QStringLiteral("instalacion.ini")));
    instalacion.FijaValor(QStringLiteral("ServidorPlantillas"), QString::fromLatin1(c.servidor));
    f.sesion.instalacion = &instalacion;
    // Emptying this one table is enough for the form to treat the catalogs as not imported.
    f.con->Ejecuta(QStringLiteral("DELETE FROM CAT_TRANSPORTE_CP"));
    QList<QUrl> abiertas;
    // Both ways out are replaced by recorders, so no browser or import window opens during the
    // test. They have to be in place before Form_Load, which is where the question is asked.
    f.forma.abreDireccion = [&](const QUrl& u) { abiertas << u; };
    int importaciones = 0;
    f.forma.abreImportacionCatalogos = [&] { ++importaciones; };
    // The answer is queued beforehand because the question comes up inside Form_Load, when the
    // test can no longer step in.
    f.mensajes.Responde({c.si});
    f.forma.Form_Load();
    ASSERT_EQ(f.mensajes.preguntas.size(), 1u);
    EXPECT_EQ(f.mensajes.preguntas[0].texto,
              QString::fromUtf8("Para continuar con el Complemento de Carta Porte es necesario Importar la Plantilla del "
                                "SAT de Carta Porte, ¿Desea descargarla?"));
    EXPECT_EQ(f.mensajes.preguntas[0].titulo, kTituloAplicacion);
    EXPECT_EQ(abiertas.size(), c.abre ? 1 : 0) << c.servidor;
    if (c.abre) EXPECT_EQ(abiertas[0].toString(), QStringLiteral("https://plantillas.example.com/templates/Plantilla_CatCartaPorteSAT.xls"));
    EXPECT_EQ(importaciones, c.importa ? 1 : 0) << c.servidor;
    // The guide to the SAT workbook has to be the only message, so the whole list is compared and
    // not just searched.
    if (c.importa) EXPECT_EQ(f.mensajes.Textos(), QStringList{GuiaLibroCatalogosSat(kLibroSatCartaPorte)});
    if (!c.si)
      EXPECT_EQ(f.mensajes.Textos(), QStringList{QString::fromUtf8(
                                          "Para poder hacer uso del complemento de Carta Porte es necesario contar con la "
                                          "Importación de los Catálogos del SAT Carta Porte")});
    EXPECT_FALSE(f.forma.SSCartaPorte->isEnabled());
    EXPECT_FALSE(f.forma.cmdGuardar->isEnabled());
    // The user can leave the form that cannot be used.
    EXPECT_TRUE(f.forma.cmdCancelar->isEnabled());
    // `instalacion` is declared after `f` and so is destroyed before it. Clearing the pointer
    // keeps the session from holding a dead object while the form is torn down.
    f.sesion.instalacion = nullptr;
  }
}

// On first use, without the catalogs: the import form opens once the complement
// form is on screen, as a window of its own over it and active; "Cancelar" of the
// complement form asks and closes it.
TEST(FormaCartaPorte, SinCatalogosLaImportacionQuedaAlFrente) {
  Forma f;
  QTemporaryDir carpeta;
  ConfiguracionInstalacion instalacion(carpeta.filePath(QStringLiteral("instalacion.ini")));
  f.sesion.instalacion = &instalacion;
  f.con->Ejecuta(QStringLiteral("DELETE FROM CAT_TRANSPORTE_CP"));
  // The first answer accepts the download question during loading; the second is kept for the
  // confirmation that Cancelar asks at the end.
  f.mensajes.Responde({true, true});
  f.forma.Form_Load();
  // The guide's message box runs an event loop before the form is shown: the
  // import form waits for it.
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.forma.findChildren<QWidget*>(QStringLiteral("frmImportaCatalogosCartaPorte")).isEmpty());
  f.forma.show();
  QCoreApplication::processEvents();
  // Looked up by object name among the form's children: the import form is owned by the complement
  // form and is still a window of its own, which the checks below tell apart.
  const auto importaciones = f.forma.findChildren<QWidget*>(QStringLiteral("frmImportaCatalogosCartaPorte"));
  ASSERT_EQ(importaciones.size(), 1);
  QWidget* importa = importaciones.front();
  EXPECT_TRUE(importa->isVisible());
  EXPECT_TRUE(importa->isWindow());
  EXPECT_TRUE(importa->isEnabled());
  // Active as the program counts it (a window of the form counts as active for
  // QTest while the form is): under a window manager a while after it shows.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == importa; }, 2000));
  // Asks again what the wait has just checked, so that a failure prints which window was active.
  EXPECT_EQ(QApplication::activeWindow(), importa);
  const QString ruta = CarpetaTemporal() + QStringLiteral("/ImportacionPrimerUso.png");
  ASSERT_TRUE(importa->grab().save(ruta, "PNG"));
  GuardaArtefacto(ruta, QStringLiteral("ImportacionPrimerUso.png"));
  EXPECT_TRUE(f.forma.cmdCancelar->isEnabled());
  // Takes the second queued answer, "yes", and the form has to go even though its capture was
  // never usable.
  QTest::mouseClick(f.forma.cmdCancelar, Qt::LeftButton);
  EXPECT_FALSE(f.forma.isVisible());
  f.sesion.instalacion = nullptr;
}

// The catalogs imported through the form opened at first use: once it closes,
// the capture opens; closed without them, it stays locked.
TEST(FormaCartaPorte, TrasImportarLosCatalogosLaCapturaSeHabilita) {
  // The same path twice, first closing the import form with the catalog still empty and then with
  // a row in it, so the unlocking is seen to depend on the data and not on the closing itself.
  for (const bool importa : {false, true}) {
    SCOPED_TRACE(importa);
    Forma f;
    QTemporaryDir carpeta;
    ConfiguracionInstalacion instalacion(carpeta.filePath(QStringLiteral("instalacion.ini")));
    f.sesion.instalacion = &instalacion;
    f.con->Ejecuta(QStringLiteral("DELETE FROM CAT_TRANSPORTE_CP"));
    f.mensajes.Responde({true, true});
    f.forma.Form_Load();
    f.forma.show();
    QCoreApplication::processEvents();
    const auto importaciones = f.forma.findChildren<QWidget*>(QStringLiteral("frmImportaCatalogosCartaPorte"));
    ASSERT_EQ(importaciones.size(), 1);
    EXPECT_FALSE(f.forma.SSCartaPorte->isEnabled());
    EXPECT_FALSE(f.forma.cmdGuardar->isEnabled());
    // One row stored directly takes the place of a real import. It has to be there before the
    // import form closes, since closing is what makes the complement form look at the catalog
    // again.
    if (importa) f.con->Inserta("CAT_TRANSPORTE_CP", {"C_TRANSPORTE", "DESCRIPCION"}, {"01", "Autotransporte"});
    importaciones.front()->close();
    // processEvents() leaves deferred deletions pending when called from here, so they are
    // delivered explicitly; without this the closed import form could still be found among the
    // children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.forma.findChildren<QWidget*>(QStringLiteral("frmImportaCatalogosCartaPorte")).isEmpty());
    EXPECT_EQ(f.forma.SSCartaPorte->isEnabled(), importa);
    EXPECT_EQ(f.forma.cmdGuardar->isEnabled(), importa);
    EXPECT_TRUE(f.forma.cmdCancelar->isEnabled());
    // hide() sends no close event, so an iteration ends without going through what the form does
    // when it is closed.
    f.forma.hide();
    f.sesion.instalacion = nullptr;
  }
}

TEST(FormaCartaPorte, PlantillaQueNoCargaNoCambiaNada) {
  Forma f;
  // This invoice exists and names a complement, yet it is refused below: "CPorte" does not count
  // as a loadable Carta Porte, while the transfer marked "CPorte2.0" further down does.
  f.con->Inserta("FACTURAS", {"SUCURSAL", "SERIE", "FOLIO", "COMPLEMENTO"}, {"MATRIZ", "A", 15, "CPorte"});
  f.forma.TipoComprobante = QStringLiteral("I");
  f.forma.Form_Load();
  // A witness row in the current capture. Each refused load has to leave it there, so the count
  // stays at 1. It is stored after Form_Load because its folio is only known then.
  EntornoCartaPorte::Fila(*f.con, "TEMP_CP2_UBICACIONES", kA, "", f.forma.FOLIOCP, {"PARTIDAUBICACIONES"}, {4});
  const struct {
    const char* serie;
    int folio;
    QString mensaje;
  } casos[] = {
      {"A", 0, "Ingrese un Folio de Factura o Traslado que contiene el complemento de carta porte"},
      {" A ", 15, "El comprobante A15 a cargar, no cuenta con Complemento Carta Porte. Verifique y vuelva a intentarlo"},
      {"B", 99, "El comprobante B99 a cargar, no cuenta con Complemento Carta Porte. Verifique y vuelva a intentarlo"},
  };
  for (const auto& c : casos) {
    f.mensajes.mensajes.clear();
    // The series is trimmed before use: " A " with folio 15 is reported as A15. With folio 0 the
    // form asks for a folio and names no document.
    f.forma.TxtSeriePlantilla->setText(QString::fromLatin1(c.serie));
    f.forma.TxtFolioPlantilla->setValor(Decimal(c.folio));
    f.forma.CmdCargarPlantilla_Click();
    EXPECT_EQ(f.mensajes.Textos(), QStringList{c.mensaje});
    EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES WHERE QUIEN = ? AND FOLIO = ?", {kA, f.forma.FOLIOCP}), 1);
  }
  // A stored transfer with its Carta Porte loads, even for an invoice capture.
  f.con->Inserta("TRASLADOS", {"SUCURSAL", "SERIE", "FOLIO", "COMPLEMENTO"}, {"MATRIZ", "T", 3, "CPorte2.0"});
  // The stored tables are keyed by series and folio; these rows are what the load has to bring
  // into the scratch capture.
  f.con->Inserta("CP2_UBICACIONES", {"SERIE", "FOLIO", "PARTIDAUBICACIONES", "TIPOUBICACION"}, {"T", 3, 1, "Origen"});
  f.con->Inserta("CP2_CARTAPORTE", {"SERIE", "FOLIO", "TRANSPINTERNAC", "TIPOCARTAPORTE"}, {"T", 3, "No", "Federal"});
  f.mensajes.mensajes.clear();
  f.forma.TxtSeriePlantilla->setText(QStringLiteral("T"));
  f.forma.TxtFolioPlantilla->setValor(Decimal(3));
  f.forma.CmdCargarPlantilla_Click();
  EXPECT_EQ(f.mensajes.Textos(),
            QStringList{QString::fromUtf8("Datos del complemento cargados, ahora puede modificar o revisar según sus necesidades")});
  // Only the loaded location is left. The witness row with number 4 is gone, so a successful load
  // replaces the capture instead of adding to it.
  EXPECT_EQ(Columna(*f.forma.Grid(ListaCP::Ubicaciones), 1), QStringList{"Origen"});
  EXPECT_EQ(f.forma.CmbTrasporteInternacional->currentText(), QStringLiteral("No"));
  EXPECT_EQ(f.forma.TipoCartaPorte, QStringLiteral("Federal"));
}

TEST(FormaCartaPorte, ListasRellenosYBorrado) {
  Forma f;
  const int folio = 5;
  // A folio set before Form_Load makes the form open the capture stored under it, where the other
  // tests let it take a new one. The rows inserted below therefore use this same number.
  f.forma.FOLIOCP = folio;
  auto fila = [&](const char* t, QStringList cols, QVariantList vals) {
    EntornoCartaPorte::Fila(*f.con, QString::fromLatin1(t), kA, "", folio, cols, vals);
  };
  f.con->Inserta("TEMP_CP2_CARTAPORTE", {"SUCURSAL", "SERIE", "FOLIO", "TRANSPINTERNAC", "TIPOCARTAPORTE", "QUIEN"},
                 {"", "", folio, "No", "Federal", kA});
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "DISTANCIARECORRIDA"}, {1, "Origen", 0});
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "DISTANCIARECORRIDA"}, {2, "Destino", 80});
  fila("TEMP_CP2_UBICACIONES", {"PARTIDAUBICACIONES", "TIPOUBICACION", "DISTANCIARECORRIDA"}, {3, "Destino", 45.5});
  // Only location 2 has an address, so the address column must stay blank for 1 and 3 instead of
  // repeating this one.
  fila("TEMP_CP2_U_UBICACIONESDOMICILIO", {"PARTIDAUBIC", "CALLE", "NUMEROEXTERIOR", "COLONIA", "MUNICIPIO", "ESTADO"},
       {2, "JUAREZ", "10", "CENTRO", "039", "JAL"});
  fila("TEMP_CP2_FT_TIPOSFIGURA", {"PARTIDATIPOSFIG", "TIPOFIGURA"}, {1, "02"});
  // One figure with two transport parts: its list shows a row for each part, with the figure's
  // number 1 repeated.
  for (int p = 1; p <= 2; ++p)
    fila("TEMP_CP2_FT_TF_PARTESTRANSPORTE", {"PARTIDATIPOSFIG", "PARTIDATFPARTESTRANSPORTE", "PARTETRANSPORTE"},
         {1, p, QStringLiteral("PT0%1").arg(p)});
  // Two goods of 100 and 200 kg, each with a row in the four child tables, so that the deletion
  // can be checked in each table.
  for (int p = 1; p <= 2; ++p) {
    fila("TEMP_CP2_M_MERCANCIA", {"PARTIDAMERCANCIA", "DESCRIPCION", "PESOENKG"}, {p, "CAJAS", 100 * p});
    for (const char* t : {"TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", "TEMP_CP2_M_MERCANCIADETALLEMERCANCIA",
                          "TEMP_CP2_M_MERCANCIAPEDIMENTOS", "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION"})
      fila(t, {"PARTIDAMERCANCIA"}, {p});
  }
  f.forma.Form_Load();
  const QTableWidget& u = *f.forma.Grid(ListaCP::Ubicaciones);
  EXPECT_EQ(Columna(u, 5), (QStringList{"", "Calle: JUAREZ, No. Ext.: 10, Col.: CENTRO, Municipio: 039, Estado.:  JAL", ""}));
  EXPECT_EQ(Columna(*f.forma.Grid(ListaCP::TiposFigura), 0), (QStringList{"1", "1"}));
  EXPECT_EQ(Columna(*f.forma.Grid(ListaCP::TiposFigura), 2), (QStringList{"PT01", "PT02"}));
  // Trucking: the destinations' distances.
  EXPECT_EQ(f.forma.TxtTotalDistanciaRecorrida->Valor().Texto(2), QStringLiteral("125.50"));
  // The sum applies to road transport, where 80 + 45.5 gives 125.50. Filling the list again as sea
  // transport has to bring the total back to 0.00 with the same rows.
  f.forma.TipoCartaPorte = QStringLiteral("Maritimo");
  f.forma.LLenarGridUbicaciones();
  EXPECT_EQ(f.forma.TxtTotalDistanciaRecorrida->Valor().Texto(2), QStringLiteral("0.00"));
  // Goods totals shown in the header (of the trucking capture: by sea they are the details').
  f.forma.TipoCartaPorte = QStringLiteral("Federal");
  EXPECT_EQ(f.forma.TxtNumTotalMercancias->Valor().TextoMinimo(), QStringLiteral("2"));
  EXPECT_EQ(f.forma.TxtPesoBrutoTotalMercancias->Valor().Texto(3), QStringLiteral("300.000"));

  // Deleting: nothing on No; on Yes the goods row with its four child tables.
  QTableWidget& g = *f.forma.Grid(ListaCP::Mercancias);
  // Elimina works on the grid's current row. After the "No" the selection has not moved, so the
  // second call asks about the same goods row.
  g.setCurrentCell(0, 0);
  f.mensajes.Responde({false, true});
  f.forma.Elimina(ListaCP::Mercancias);
  EXPECT_EQ(g.rowCount(), 2);
  f.forma.Elimina(ListaCP::Mercancias);
  ASSERT_EQ(f.mensajes.preguntas.size(), 2u);
  EXPECT_EQ(f.mensajes.preguntas[1].texto, QString::fromUtf8("¿Seguro de eliminar partida 1 de Mercancías?"));
  EXPECT_EQ(f.mensajes.preguntas[1].titulo, QStringLiteral("Confirmación"));
  // The remaining row keeps its number 2: deleting does not renumber, so the child rows that refer
  // to it still match. The weight falls from 300 to 200 in the same step.
  EXPECT_EQ(Columna(g, 0), QStringList{"2"});
  EXPECT_EQ(f.forma.TxtPesoBrutoTotalMercancias->Valor().Texto(3), QStringLiteral("200.000"));
  for (const char* t : {"TEMP_CP2_M_MERCANCIA", "TEMP_CP2_M_MERCANCIACANTIDADTRANSPORTA", "TEMP_CP2_M_MERCANCIADETALLEMERCANCIA",
                        "TEMP_CP2_M_MERCANCIAPEDIMENTOS", "TEMP_CP2_M_MERCANCIAGUIASIDENTIFICACION"})
    EXPECT_EQ(f.Cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PARTIDAMERCANCIA = 1").arg(QLatin1String(t))), 0) << t;
  // An empty list deletes nothing and asks nothing.
  QTableWidget& c = *f.forma.Grid(ListaCP::ContenedoresMaritimo);
  // An empty list still shows one blank row, and selecting it must not pass for selecting an
  // entry. The question count stays at the two asked above.
  EXPECT_EQ(c.rowCount(), 1);
  c.setCurrentCell(0, 0);
  f.forma.Elimina(ListaCP::ContenedoresMaritimo);
  EXPECT_EQ(f.mensajes.preguntas.size(), 2u);

  f.forma.SSCartaPorte->setCurrentIndex(2);
  f.forma.resize(1100, 620);
  f.forma.show();
  QApplication::processEvents();
  const QString archivo = CarpetaTemporal() + QStringLiteral("/frmComplementoCartaPorte.png");
  ASSERT_TRUE(f.forma.grab().save(archivo, "PNG"));
  GuardaArtefacto(archivo, QStringLiteral("frmComplementoCartaPorte.png"));
  for (int t : {0, 1, 3, 4}) {
    // The same temporary picture is written again for each tab; only the name of the kept artefact
    // carries the tab number.
    f.forma.SSCartaPorte->setCurrentIndex(t);
    QApplication::processEvents();
    ASSERT_TRUE(f.forma.grab().save(archivo, "PNG"));
    GuardaArtefacto(archivo, QStringLiteral("frmComplementoCartaPorte_%1.png").arg(t));
  }
}

// A transfer opens with one goods row for each document line, but only the first time. When the
// stored capture is reopened, its own rows win over the lines, so what the user completed is not
// lost.
TEST(FormaCartaPorte, PrellenadoDeTrasladoYReabierto) {
  Forma f;
  f.forma.TipoComprobante = QStringLiteral("T");
  f.lineas = {{"TUBO DE ACERO", "PIEZA", "10101501", "KGM", Decimal(3), Decimal::De("300")},
              {"VALVULA", "PIEZA", "10101502", "H87", Decimal(2), Decimal::De("150.5")},
              {"CODO", "PIEZA", "10101504", "XBX", Decimal(10), Decimal::De("45")}};
  f.forma.Form_Load();
  // The number of lines turned into goods in this opening: 3 here, and 0 when the capture is
  // opened again below.
  EXPECT_EQ(f.forma.CantConceptos, 3);
  const QTableWidget& g = *f.forma.Grid(ListaCP::Mercancias);
  EXPECT_EQ(Columna(g, 0), (QStringList{"1", "2", "3"}));
  // A document line carries no weight, so that column starts at 0.000, while the amount 150.5
  // arrives as 150.50.
  EXPECT_EQ(Fila(g, 1), (QStringList{"2", "2", "PIEZA", "VALVULA", "", "", "0.000", "150.50"}));
  EXPECT_EQ(f.forma.TxtNumTotalMercancias->Valor().TextoMinimo(), QStringLiteral("3"));
  // Stored, then opened again with the same folio: the goods stay as captured.
  f.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  f.forma.cmdGuardar_Click();
  // Guardar reports the folio through the callback; this is how the invoice knows which capture to
  // open later.
  EXPECT_EQ(f.folioTempCP, f.forma.FOLIOCP);
  // A weight that the document lines cannot supply. If reopening filled the goods again from the
  // lines, it would be back at 0.000.
  f.con->Ejecuta("UPDATE TEMP_CP2_M_MERCANCIA SET PESOENKG = 12 WHERE PARTIDAMERCANCIA = 2");
  frmComplementoCartaPorte otra(f.sesion);
  otra.FOLIOCP = f.folioTempCP;
  otra.TipoComprobante = QStringLiteral("T");
  // The same lines are offered again, so it is the goods already stored, and not a lack of lines,
  // that prevents a second filling.
  otra.lineasDocumento = [&] { return f.lineas; };
  otra.Form_Load();
  EXPECT_EQ(otra.CantConceptos, 0);
  EXPECT_EQ(Fila(*otra.Grid(ListaCP::Mercancias), 1), (QStringList{"2", "2", "PIEZA", "VALVULA", "", "", "12.000", "150.50"}));
  EXPECT_EQ(otra.CmbTrasporteInternacional->currentText(), QStringLiteral("No"));
}

// The customs regimes of an international Carta Porte: added one by one from
// c_RegimenAduanero, each once, at most ten; each of the goods' entry or exit
// at Guardar; none on a national transport.
TEST(FormaCartaPorte, RegimenesAduaneros) {
  Forma f;
  InstalaTransporteCartaPorte(f.forma);
  f.forma.Form_Load();
  RegimenesAduanerosCP& r = *f.forma.Regimenes;
  f.forma.CmbTrasporteInternacional->setCurrentIndex(0);
  ASSERT_TRUE(r.isEnabled());
  const struct {
    const char* clave;
    // Each step expects exactly this text, and an added regime expects no message at all, which
    // joins to an empty string. The twelve steps are one blank choice, one repeated key and the
    // ten additions that fill the list.
    const char* mensaje;  // "" when it is added
  } pasos[] = {{"", "Elija un Régimen Aduanero de la lista antes de dar click en \"Agregar Régimen\"."},
               {"IMD", ""}, {"EXD", ""}, {"IMD", "El Régimen Aduanero IMD ya está en la lista; cada régimen se captura una "
                                                 "sola vez."},
               {"ITR", ""}, {"ITE", ""}, {"ETR", ""}, {"ETE", ""}, {"DFI", ""}, {"RFE", ""}, {"RFS", ""}, {"TRA", ""}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.clave);
    f.mensajes.mensajes.clear();
    SeleccionaItemPorClaveEspacio(*r.CmbRegimenAduanero, QString::fromLatin1(p.clave));
    // The blank case picks the first item explicitly, so no selection from before can be added by
    // mistake.
    if (!*p.clave) r.CmbRegimenAduanero->setCurrentIndex(0);
    r.CmdAgregarRegimen->click();
    EXPECT_EQ(f.mensajes.Textos().join("|"), QString::fromUtf8(p.mensaje));
  }
  // The keys keep the order in which they were added; the refused second IMD leaves no trace.
  EXPECT_EQ(r.Claves(), (QStringList{"IMD", "EXD", "ITR", "ITE", "ETR", "ETE", "DFI", "RFE", "RFS", "TRA"}));
  EXPECT_EQ(r.GridRegimenes->item(0, 1)->text(), QString::fromUtf8("Definitivo de importación."));
  // Ten are the most; one removed makes room again.
  f.mensajes.mensajes.clear();
  // Row 2 is the third key, ITR. Removing it leaves nine, so adding it again succeeds and brings
  // the list back to ten.
  r.GridRegimenes->setCurrentCell(2, 0);
  r.CmdEliminarRegimen->click();
  SeleccionaItemPorClaveEspacio(*r.CmbRegimenAduanero, QStringLiteral("ITR"));
  EXPECT_TRUE(r.Agrega());
  SeleccionaItemPorClaveEspacio(*r.CmbRegimenAduanero, QStringLiteral("ITR"));
  // ITR is now both repeated and one too many. The message below is the one about the limit, so
  // the limit is checked before the duplicates.
  EXPECT_FALSE(r.Agrega());
  EXPECT_EQ(f.mensajes.Textos(), QStringList{QString::fromUtf8("Se pueden capturar a lo más 10 Regímenes Aduaneros; elimine uno "
                                                               "para agregar ITR.")});
  // Guardar: an exit regime does not go with the goods' entry.
  f.forma.CmbViaEntradaOSalida->setCurrentIndex(1);
  // Item 1 is the goods' entry. IMD goes with it and is passed over; EXD, the next key in the
  // list, is the one reported, and in a single message.
  f.forma.CmbEntradaOSalidaMercancia->setCurrentIndex(1);
  f.mensajes.mensajes.clear();
  f.forma.cmdGuardar->click();
  EXPECT_FALSE(f.forma.Guardada());
  EXPECT_EQ(f.mensajes.Textos(),
            QStringList{QString::fromUtf8("El Régimen Aduanero EXD es de Salida y no corresponde a la Entrada de Mercancías; "
                                          "elimínelo de la lista \"Regímenes Aduaneros\" o cambie \"Entrada o salida de "
                                          "Mercancías\".")});
  // International without any regime is refused; national transport empties and disables the list.
  r.PonClaves({});
  f.mensajes.mensajes.clear();
  f.forma.cmdGuardar->click();
  EXPECT_EQ(f.mensajes.Textos(),
            QStringList{QString::fromUtf8("Si el campo \"Transporte Internacional\" contiene el valor \"Sí\", debe agregar al "
                                          "menos un Régimen Aduanero a la lista \"Regímenes Aduaneros\"")});
  r.PonClaves({"IMD"});
  // Changing to "No" has to drop the IMD just set as well as disable the list, so that no regime
  // stays behind on a national transport.
  f.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  EXPECT_FALSE(r.isEnabled());
  EXPECT_TRUE(r.Claves().isEmpty());
}

TEST(FormaCartaPorte, GuardarCancelarYCerrar) {
  Forma f;
  f.forma.Form_Load();
  const int folio = f.forma.FOLIOCP;
  // Gives the discard something to delete: the new capture has no rows of its own yet.
  EntornoCartaPorte::Fila(*f.con, "TEMP_CP2_UBICACIONES", kA, "", folio, {"PARTIDAUBICACIONES"}, {1});
  // Closing a capture that was never stored discards it and frees its folio.
  f.forma.close();
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES"), 0);
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'TEMP_CP2_CARTAPORTE'"), 0);

  // Stored with Guardar, reopened and closed without it: kept.
  frmComplementoCartaPorte a(f.sesion);
  // The callbacks of the fixture belong to its own form, so each further form needs its own to
  // report into the same variable, as the invoice would receive it.
  a.fijaFolioTempCP = [&](int v) { f.folioTempCP = v; };
  a.Form_Load();
  EntornoCartaPorte::Fila(*f.con, "TEMP_CP2_UBICACIONES", kA, "", a.FOLIOCP, {"PARTIDAUBICACIONES"}, {1});
  a.CmbTrasporteInternacional->setCurrentIndex(1);
  a.cmdGuardar_Click();
  ASSERT_EQ(f.folioTempCP, a.FOLIOCP);
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_CARTAPORTE WHERE FOLIO = ?", {a.FOLIOCP}), 1);
  frmComplementoCartaPorte b(f.sesion);
  b.fijaFolioTempCP = [&](int v) { f.folioTempCP = v; };
  b.FOLIOCP = f.folioTempCP;
  b.Form_Load();
  // The same close that deleted the unsaved capture above must leave this one alone, because it
  // had already been stored with Guardar.
  b.close();
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES WHERE FOLIO = ?", {a.FOLIOCP}), 1);
  EXPECT_EQ(f.folioTempCP, a.FOLIOCP);

  // Cancelar answered No changes nothing; Yes discards it and empties FolioTempCP.
  frmComplementoCartaPorte c(f.sesion);
  c.fijaFolioTempCP = [&](int v) { f.folioTempCP = v; };
  c.FOLIOCP = f.folioTempCP;
  c.Form_Load();
  // The first CmdCancelar_Click gets the "No" and the second the "Yes", which is why the location
  // is counted once after each.
  f.mensajes.Responde({false, true});
  c.CmdCancelar_Click();
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES"), 1);
  c.CmdCancelar_Click();
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_UBICACIONES"), 0);
  EXPECT_EQ(f.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_CARTAPORTE"), 0);
  // 0 tells the invoice that it no longer has a Carta Porte capture to open.
  EXPECT_EQ(f.folioTempCP, 0);
}

// The Isthmus registration: the poles' regions open with "Sí" and are then
// required; stored with the header and shown when the capture is reopened; a
// region its catalog lacks is shown and kept.
TEST(FormaCartaPorte, RegistroIstmoConLosPolosDeOrigenYDestino) {
  Forma f;
  f.forma.Form_Load();
  auto& a = f.forma;
  EXPECT_EQ(a.CmbUbicacionPoloOrigen->itemText(1), QStringLiteral("01 Coatzacoalcos I"));
  EXPECT_FALSE(a.CmbUbicacionPoloOrigen->isEnabled());
  EXPECT_FALSE(a.CmbUbicacionPoloDestino->isEnabled());
  // National transport, so that the missing pole regions are the only thing Guardar can object to
  // in the cases below.
  a.CmbTrasporteInternacional->setCurrentIndex(1);
  SeleccionaItemPorTexto(*a.CmbRegistroISTMO, QStringLiteral("Sí"));
  EXPECT_TRUE(a.CmbUbicacionPoloOrigen->isEnabled());
  const struct {
    const char* origen;
    const char* destino;
    const char* mensaje;
    // The combo that has to be highlighted along with the message, so the user can see which field
    // is missing.
    ComboCaptura* marcado;
  } faltas[] = {
      {"", "", "El campo \"Ubicación Polo Origen\" es requerido cuando Registro ISTMO es \"Sí\": elija la región del "
       "polo en donde inicia el traslado.", a.CmbUbicacionPoloOrigen},
      {"01", "", "El campo \"Ubicación Polo Destino\" es requerido cuando Registro ISTMO es \"Sí\": elija la región "
       "del polo en donde termina el traslado.", a.CmbUbicacionPoloDestino},
  };
  // The origin is checked before the destination and one fault is reported at a time: with both
  // blank, only the origin is named.
  for (const auto& k : faltas) {
    SCOPED_TRACE(k.mensaje);
    SeleccionaItemPorClaveEspacio(*a.CmbUbicacionPoloOrigen, QString::fromLatin1(k.origen));
    SeleccionaItemPorClaveEspacio(*a.CmbUbicacionPoloDestino, QString::fromLatin1(k.destino));
    f.mensajes.mensajes.clear();
    a.cmdGuardar_Click();
    EXPECT_EQ(f.mensajes.Textos(), QStringList{QString::fromUtf8(k.mensaje)});
    EXPECT_TRUE(SubformaCP::Marcado(k.marcado));
    EXPECT_FALSE(a.Guardada());
  }
  // The origin "01" is still set from the last refused case, so the destination is all that was
  // missing.
  SeleccionaItemPorClaveEspacio(*a.CmbUbicacionPoloDestino, QStringLiteral("05"));
  a.cmdGuardar_Click();
  ASSERT_TRUE(a.Guardada()) << f.mensajes.Textos().join("|").toStdString();
  // Reads the stored header as one text. Only the keys are stored, so "01 Coatzacoalcos I" gives
  // "01". The folio is read at each call, so the same lambda also checks what the reopened form
  // stores.
  auto encabezado = [&] {
    return f.con->Escalar("SELECT REGISTROISTMO || '|' || UBICACIONPOLOORIGEN || '|' || UBICACIONPOLODESTINO FROM "
                          "TEMP_CP2_CARTAPORTE WHERE FOLIO = ?",
                          {f.folioTempCP})
        .toString();
  };
  EXPECT_EQ(encabezado(), QStringLiteral("Sí|01|05"));

  // A region the catalog lacks (removed from it after the capture) is shown and kept.
  f.con->Ejecuta("DELETE FROM CAT_REGISTROISTMO_CP WHERE CLAVE = '05'");
  frmComplementoCartaPorte b(f.sesion);
  b.fijaFolioTempCP = [&](int v) { f.folioTempCP = v; };
  b.FOLIOCP = f.folioTempCP;
  b.Form_Load();
  EXPECT_EQ(b.CmbRegistroISTMO->currentText(), QStringLiteral("Sí"));
  EXPECT_EQ(b.CmbUbicacionPoloOrigen->currentText(), QStringLiteral("01 Coatzacoalcos I"));
  // Without a catalog row there is no description to add, so the comparison trims the text and
  // looks only at the key.
  EXPECT_EQ(b.CmbUbicacionPoloDestino->currentText().trimmed(), QStringLiteral("05"));
  EXPECT_TRUE(b.CmbUbicacionPoloDestino->isEnabled());
  f.mensajes.mensajes.clear();
  // Saving without touching the field must not lose the region: the header has to read the same as
  // before.
  b.cmdGuardar_Click();
  ASSERT_TRUE(b.Guardada()) << f.mensajes.Textos().join("|").toStdString();
  EXPECT_EQ(encabezado(), QStringLiteral("Sí|01|05"));

  // Without the registration the regions go: closed and stored empty.
  frmComplementoCartaPorte c(f.sesion);
  c.fijaFolioTempCP = [&](int v) { f.folioTempCP = v; };
  c.FOLIOCP = f.folioTempCP;
  c.Form_Load();
  c.CmbRegistroISTMO->setCurrentIndex(0);
  EXPECT_FALSE(c.CmbUbicacionPoloOrigen->isEnabled());
  EXPECT_EQ(c.CmbUbicacionPoloOrigen->currentText(), QString());
  c.cmdGuardar_Click();
  ASSERT_TRUE(c.Guardada()) << f.mensajes.Textos().join("|").toStdString();
  // Joining with || gives NULL as soon as one part is NULL, so COALESCE lets a column stored as
  // NULL and one stored as an empty text both pass as empty.
  EXPECT_EQ(f.con->Escalar("SELECT COALESCE(REGISTROISTMO, '') || '|' || COALESCE(UBICACIONPOLOORIGEN, '') || '|' || "
                           "COALESCE(UBICACIONPOLODESTINO, '') FROM TEMP_CP2_CARTAPORTE WHERE FOLIO = ?",
                           {f.folioTempCP})
                .toString(),
            QStringLiteral("||"));
}

TEST(FormaCartaPorte, LaFacturaLaAbreUnaVezYLaTraeAlFrente) {
  EntornoCartaPorte e;
  frmFacturar m(e.sesion);
  // Does nothing instead of opening the folio window, and is set before Form_Load so that it is
  // already in place while the form loads.
  m.abreFoliacion = [] {};
  m.Form_Load();
  m.chkComplemento->click();
  const int indice = m.txtComplementos->findText(QStringLiteral("CARTA PORTE"));
  ASSERT_GE(indice, 0);
  m.txtComplementos->setCurrentIndex(indice);
  // The complement form is a child of the invoice form, so it can be found from there, and the
  // number of such children shows below that no second one was made.
  auto* cp = m.findChild<frmComplementoCartaPorte*>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->FOLIOCP, 1);
  EXPECT_EQ(cp->TipoComprobante, QStringLiteral("I"));
  cp->CmbTrasporteInternacional->setCurrentIndex(1);
  cp->FOLIOCP = 1;
  // A value set by hand as a mark: a form created or loaded again would not still have it.
  cp->TipoCartaPorte = QStringLiteral("Federal");
  // Chosen again while open: the same form, its members untouched.
  m.txtComplementos->setCurrentIndex(-1);
  // Passing through -1 is needed because a combo emits no index change when it is given the index
  // it already has.
  m.txtComplementos->setCurrentIndex(indice);
  EXPECT_EQ(m.findChildren<frmComplementoCartaPorte*>().size(), 1);
  EXPECT_EQ(cp->TipoCartaPorte, QStringLiteral("Federal"));
  // The opening installs the whole-capture check (tested on its own); this
  // capture is stored without it.
  ASSERT_TRUE(cp->validaCartaPorte);
  cp->validaCartaPorte = nullptr;
  cp->cmdGuardar_Click();
  // Guardar hands the folio to the invoice, which from then on is responsible for the stored
  // capture and discards it on closing.
  EXPECT_EQ(m.FolioTempCP, 1);
  QApplication::processEvents();
  // Leaving the invoice form drops the stored capture and frees its folio.
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_CARTAPORTE"), 1);
  m.close();
  EXPECT_EQ(m.FolioTempCP, 0);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM TEMP_CP2_CARTAPORTE"), 0);
  EXPECT_EQ(e.Cuenta("SELECT COUNT(*) FROM FOLIOS_TEMP WHERE TABLA = 'TEMP_CP2_CARTAPORTE'"), 0);
}

TEST(FormaCartaPorte, AgregarYModificarAbrenSuSubforma) {
  Forma f;
  f.forma.Form_Load();
  std::vector<std::pair<ListaCP, int>> abiertas;
  // Records the list and the row number instead of opening a dialog, so the test sees exactly what
  // would have been opened.
  f.forma.abreSubforma = [&](frmComplementoCartaPorte&, ListaCP l, int partida) { abiertas.push_back({l, partida}); };
  // Goods need the international-transport choice; locations a saved section.
  f.forma.Agrega(ListaCP::Mercancias);
  f.forma.Agrega(ListaCP::Ubicaciones);
  EXPECT_EQ(f.mensajes.Textos(), (QStringList{"Primero debe definir el Transporte Internacional",
                                              "Para agregar Ubicaciones primero seleccione, llene y guarde el Tipo De "
                                              "Transporte"}));
  EXPECT_EQ(f.mensajes.mensajes[1].titulo, QStringLiteral("Agregar Ubicaciones"));
  // The missing choice is highlighted by the refusal, and the highlight has to disappear as soon
  // as a value is chosen.
  EXPECT_TRUE(f.forma.CmbTrasporteInternacional->styleSheet().contains(QStringLiteral("255, 255, 128")));
  EXPECT_TRUE(abiertas.empty());
  f.forma.CmbTrasporteInternacional->setCurrentIndex(1);
  EXPECT_TRUE(f.forma.CmbTrasporteInternacional->styleSheet().isEmpty());
  // Set directly in place of filling in and saving a transport section; this is what lets
  // locations be added.
  f.forma.TipoCartaPorte = QStringLiteral("Federal");
  f.forma.Agrega(ListaCP::Mercancias);
  f.forma.Agrega(ListaCP::Ubicaciones);
  // Modifying an empty list does nothing; a selected row opens with its number.
  f.forma.Modifica(ListaCP::TiposFigura);
  // The number 7 sits in grid row 0, so the expected 7 below shows that the subform gets the
  // stored number and not the row's position.
  EntornoCartaPorte::Fila(*f.con, "TEMP_CP2_FT_TIPOSFIGURA", kA, "", f.forma.FOLIOCP, {"PARTIDATIPOSFIG"}, {7});
  // The row was stored behind the form's back, so the list has to be filled again before it can be
  // selected.
  f.forma.LlenarGridTiposFigura();
  f.forma.Grid(ListaCP::TiposFigura)->setCurrentCell(0, 0);
  f.forma.Modifica(ListaCP::TiposFigura);
  // 0 stands for a new entry. The refused additions and the Modifica on the empty list leave
  // nothing here, so three openings are all there may be.
  EXPECT_EQ(abiertas, (std::vector<std::pair<ListaCP, int>>{
                          {ListaCP::Mercancias, 0}, {ListaCP::Ubicaciones, 0}, {ListaCP::TiposFigura, 7}}));
}

}  // namespace
