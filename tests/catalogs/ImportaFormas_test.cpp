// The two catalog import forms driven through their controls.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <utility>

#include "catalogs/ImportaLibrosPrueba.h"
#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/ImportacionCartaPorte.h"
#include "catalogs/importacion/ImportacionCatalogos33.h"
#include "catalogs/importacion/ImportacionCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogos33.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"
#include "platform/ui/AplicacionProtegida.h"
#include "platform/ui/Twips.h"

namespace {

template <typename T>
T* Hijo(QWidget* w, const char* nombre) {
  T* c = w->findChild<T*>(QString::fromLatin1(nombre));
  EXPECT_NE(c, nullptr) << nombre;
  return c;
}

void Captura(QWidget* w, const QString& nombre) {
  const QString archivo = CarpetaTemporal() + "/" + nombre;
  w->grab().save(archivo);
  GuardaArtefacto(archivo, nombre);
}

TEST(ImportaFormas, ImportaCatalogos40) {
  EntornoImportacion e;
  QPointer<frmImportaCatalogos40> f = new frmImportaCatalogos40(e.sesion);
  f->show();
  EXPECT_EQ(f->windowTitle(), "Importar Catálogos CFDI 4.0");
  auto* ruta = Hijo<QLineEdit>(f, "txtArchivoExcel");
  auto* lista = Hijo<QComboBox>(f, "cmbCatalogos40");
  auto* importar = Hijo<QPushButton>(f, "cmdImportar");
  auto* todos = Hijo<QCheckBox>(f, "chkTodos");
  auto* avance = Hijo<QProgressBar>(f, "PBStatus");
  // In place; as wide as its text needs, at least its own width.
  const QRect lugar = RectTwips(4800, 1320, 800, 600);
  EXPECT_EQ(importar->geometry().topLeft(), lugar.topLeft());
  EXPECT_EQ(importar->height(), lugar.height());
  EXPECT_GE(importar->width(), lugar.width());
  EXPECT_EQ(lista->count(), 36);
  EXPECT_FALSE(avance->isVisible());
  Captura(f, "frmImportaCatalogos40.png");

  // Empty path; a single import without a name; a name typed with blanks and
  // one in other letters.
  ruta->setText("   ");
  importar->click();
  ruta->setText("  " + LibroPlantilla("plantilla_cfdi40.json", "xlsx") + " ");
  lista->setEditText("");
  importar->click();
  lista->setEditText("  Moneda ");
  importar->click();
  EXPECT_EQ(lista->currentText(), "Moneda");
  EXPECT_FALSE(ruta->text().endsWith(' '));
  lista->setEditText("moneda");
  importar->click();
  EXPECT_EQ(e.mensajes.Textos(),
            (QStringList{"Se debe especificar el nombre del Archivo.", "Se debe especificar el Catálogo a importar.",
                         "Catálogo Importado Exitosamente.", "No se pudo realizar la importación del Catálogo."}));
  EXPECT_EQ(e.mensajes.mensajes.at(0).titulo, "Importación de Datos");
  EXPECT_EQ(e.Cuenta("CAT_MONEDA"), 10);

  // "Importar Todos": the progress bar counts catalogs while it runs.
  e.mensajes.mensajes.clear();
  QCompleter* completer = lista->completer();
  todos->setChecked(true);
  int maximo = 0;
  QTimer sonda;
  QObject::connect(&sonda, &QTimer::timeout, [&] { if (avance->isVisible()) maximo = std::max(maximo, avance->value()); });
  sonda.start(0);
  importar->click();
  sonda.stop();
  EXPECT_EQ(maximo, 36);
  EXPECT_FALSE(avance->isVisible());
  EXPECT_EQ(lista->currentText(), "UsoCFDI");
  // The list completes the names typed into it again, as before the run.
  ASSERT_NE(completer, nullptr);
  EXPECT_EQ(lista->lineEdit()->completer(), completer);
  EXPECT_EQ(completer->widget(), lista);
  completer->setCompletionPrefix("mon");
  EXPECT_EQ(completer->currentCompletion(), "Moneda");
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains("Catálogos erróneos: 0. \r\nRenglones importados: "))
      << e.mensajes.Textos().first().toStdString();
  EXPECT_TRUE(importar->isEnabled());
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

// The older CFDI 3.3 form: its 28 names, and its three-way routing in which the
// CFDI 4.0 catalogs (Exportacion ...) and the notaries' go to the foreign-trade
// importer, which has none of them.
TEST(ImportaFormas, ImportaCatalogos33) {
  using I = ImportacionCatalogos33::Importador;
  const struct { const char* nombre; I importador; } rutas[] = {
      {"Aduana", I::Cfdi},           {"ClaveProdServ", I::Cfdi},      {"CodigoPostal", I::Cfdi},
      {"TipoDeComprobante", I::Cfdi}, {"UsoCFDI", I::Cfdi},           {"NumPedimentoAduana", I::Cfdi},
      {"TipoCadenaPago", I::TipoCadenaPago},
      {"Exportacion", I::ComercioExterior}, {"Periodicidad", I::ComercioExterior}, {"Meses", I::ComercioExterior},
      {"ObjetoImp", I::ComercioExterior},   {"EntidadesFederativas", I::ComercioExterior},
      {"TipoInmueble", I::ComercioExterior}, {"Colonia", I::ComercioExterior}, {"UnidadAduana", I::ComercioExterior},
      {"moneda", I::ComercioExterior},      {"", I::ComercioExterior},
  };
  for (const auto& r : rutas) EXPECT_EQ(ImportacionCatalogos33::Ruta(r.nombre), r.importador) << r.nombre;
  int cfdi = 0;
  for (const QString& n : ImportacionCatalogos33::Catalogos()) cfdi += ImportacionCatalogos33::Ruta(n) == I::Cfdi;
  EXPECT_EQ(cfdi, 17);

  EntornoImportacion e;
  QPointer<frmImportaCatalogos33> f = new frmImportaCatalogos33(e.sesion);
  f->show();
  EXPECT_EQ(f->windowTitle(), "Importar Catálogos CFDI 3.3");
  auto* ruta = Hijo<QLineEdit>(f, "txtArchivoExcel");
  auto* lista = Hijo<QComboBox>(f, "cmbCatalogos33");
  auto* importar = Hijo<QPushButton>(f, "cmdImportar");
  auto* todos = Hijo<QCheckBox>(f, "chkTodos");
  auto* avance = Hijo<QProgressBar>(f, "PBStatus");
  EXPECT_FALSE(Hijo<QPushButton>(f, "cmdDescargarPlantilla")->isVisible());
  EXPECT_EQ(Hijo<QPushButton>(f, "cmdSalir")->geometry(), RectTwips(4920, 2280, 800, 600));
  EXPECT_EQ(lista->count(), 28);
  EXPECT_EQ(lista->itemText(0), "Aduana");
  EXPECT_EQ(lista->itemText(27), "UnidadAduana");
  Captura(f, "frmImportaCatalogos33.png");

  // The SAT's 3.3 workbook gives a CFDI 3.3 catalog, its payments workbook
  // the payment chains; a CFDI 4.0 name goes to no importer.
  const struct {
    const char* libro;
    const char* nombre;
    const char* mensaje;
  } unos[] = {
      {"catCFDI.xls", "Moneda", "Catálogo Importado Exitosamente."},
      {"catPagos.xls", "TipoCadenaPago", "Catálogo Importado Exitosamente."},
      {"catCFDI.xls", "Exportacion", "No se pudo realizar la importación del Catálogo."},
  };
  for (const auto& u : unos) {
    e.mensajes.mensajes.clear();
    ruta->setText(DatoPrueba(QStringLiteral("catalogs/sat/") + u.libro));
    lista->setEditText(u.nombre);
    importar->click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(u.mensaje)}) << u.nombre;
  }
  EXPECT_EQ(e.Filas("SELECT DESCRIPCION FROM CAT_MONEDA WHERE C_MONEDA = 'MXN'"), QStringList{"Peso Mexicano"});
  EXPECT_EQ(e.Filas("SELECT DESCRIPCION FROM CAT_TIPOCADENAPAGO"), QStringList{"SPEI"});
  // A sheet the import refuses, for a bad value or a damaged workbook: one box,
  // which says why and names the file, and the stored catalog as it was.
  const struct {
    QString libro;
    const char* mensaje;
  } rechazos[] = {
      {GeneraLibro({HojaLibro("c_Moneda", {QJsonArray{"C_MONEDA", "DESCRIPCION", "DECIMALES", "PORCENTAJEVARIACION"},
                                           QJsonArray{"USD", "Dolar", "dos", 5}})},
                   "moneda_mala.xlsx"),
       "No se pudo importar el Catálogo Moneda: el valor \"dos\" de la columna DECIMALES (renglón 2 de la hoja c_Moneda) no "
       "es un número entero"},
      {DatoPrueba("workbook/dimension_enorme.xlsx"),
       "No se pudo leer el Catálogo Moneda del archivo dimension_enorme.xlsx: la hoja c_Moneda tiene celdas fuera de los "
       "límites de un libro (1,048,576 renglones, 16,384 columnas)."},
  };
  for (const auto& r : rechazos) {
    e.mensajes.mensajes.clear();
    ruta->setText(r.libro);
    lista->setEditText("Moneda");
    importar->click();
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(r.mensaje)});
    EXPECT_EQ(e.Filas("SELECT DESCRIPCION FROM CAT_MONEDA WHERE C_MONEDA = 'MXN'"), QStringList{"Peso Mexicano"});
  }
  EXPECT_EQ(e.Cuenta("CAT_EXPORTACION"), 0);

  // The CFDI 4.0 template is refused whole, naming the file.
  e.mensajes.mensajes.clear();
  const QStringList monedas = e.Contenido("CAT_MONEDA");
  const QString plantilla = LibroPlantilla("plantilla_cfdi40.json", "xlsx");
  ruta->setText(plantilla);
  lista->setEditText("Moneda");
  importar->click();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().startsWith("El libro " + plantilla + " es el de catálogos de CFDI 4.0"))
      << e.mensajes.Textos().first().toStdString();
  EXPECT_EQ(e.Contenido("CAT_MONEDA"), monedas);

  // "Importar Todos" goes through the 28 names without a progress bar.
  e.mensajes.mensajes.clear();
  ruta->setText(DatoPrueba("catalogs/sat/catCFDI.xls"));
  todos->setChecked(true);
  bool visto = false;
  QTimer sonda;
  QObject::connect(&sonda, &QTimer::timeout, [&] { visto = visto || avance->isVisible(); });
  sonda.start(0);
  importar->click();
  sonda.stop();
  EXPECT_FALSE(visto);
  EXPECT_EQ(lista->currentText(), "UnidadAduana");
  QStringList cfdi33, otros;
  for (const QString& n : ImportacionCatalogos33::Catalogos())
    (ImportacionCatalogos33::Ruta(n) == I::Cfdi ? cfdi33 : otros) << n;
  // (Then the rows whose validity ended, which depend on the day.)
  // The foreign-trade catalogs and the payment chains come in workbooks of
  // their own: catCFDI is not said to lack them.
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().startsWith("Catálogos importados correctamente: " + cfdi33.join(", ") +
                                                     ". \r\nCatálogos erróneos: 0. "))
      << e.mensajes.Textos().first().toStdString();
  EXPECT_FALSE(e.mensajes.Textos().first().contains("No están en el libro")) << e.mensajes.Textos().first().toStdString();
  EXPECT_FALSE(otros.isEmpty());
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

// Closing the window while rows are being written cancels the import: the
// catalog keeps its rows, and the window closes once the import has stopped.
TEST(ImportaFormas, CerrarDuranteLaImportacionLaCancela) {
  EntornoImportacion e;
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(LibroPlantilla("plantilla_cfdi40.json", "xls"), "ClaveProdServ"));
  const QStringList antes = e.Contenido("CAT_CLAVEPRODSERV");
  QJsonArray filas{QJsonArray{"C_CLAVEPRODSERV", "DESCRIPCION"}};
  for (int i = 0; i < 3000; ++i) filas.append(QJsonArray{50000000 + i, QStringLiteral("Producto %1").arg(i)});
  const QString libro = GeneraLibro({HojaLibro("c_ClaveProdServ", filas)}, "productos_forma.xlsx");

  QPointer<frmImportaCatalogos40> f = new frmImportaCatalogos40(e.sesion);
  f->show();
  Hijo<QLineEdit>(f, "txtArchivoExcel")->setText(libro);
  Hijo<QComboBox>(f, "cmbCatalogos40")->setEditText("ClaveProdServ");
  bool ocupada = false;
  QTimer::singleShot(0, f, [&] {
    ocupada = !Hijo<QPushButton>(f, "cmdSalir")->isEnabled() && f->Importando();
    f->close();
  });
  Hijo<QPushButton>(f, "cmdImportar")->click();
  EXPECT_TRUE(ocupada);
  EXPECT_EQ(e.Contenido("CAT_CLAVEPRODSERV"), antes);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.isNull());
}

// An "Importar Todos" run through each form with a progress bar: the catalog
// bar takes every position in list order, the rows bar starts each catalog
// empty and ends it full, each time the window catches up the CFDI 4.0 list
// names the catalog the bar is at (and the last one when the summary shows),
// and the window shows the bars at their end before they hide.
TEST(ImportaFormas, LasBarrasRecorrenCadaCatalogoYTerminanLlenas) {
  const struct {
    const char* forma;
    const char* libro;
    const QStringList* catalogos;
    const char* lista;  // the combo that shows the name under way; nullptr when it does not
  } casos[] = {
      {"frmImportaCatalogos40", "plantilla_cfdi40.json", &ImportacionCatalogos40::Catalogos(), "cmbCatalogos40"},
      {"frmImportaCatalogosCartaPorte", "plantilla_cartaporte.json", &ImportacionCartaPorte::Catalogos(), nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma);
    EntornoImportacion e;
    // The name the list shows when each message comes.
    struct MensajesConLista : MensajesGrabados {
      QComboBox* lista = nullptr;
      QStringList nombres;
      void Muestra(const QString& texto, const QString& titulo, Icono icono) override {
        if (lista) nombres << lista->currentText();
        MensajesGrabados::Muestra(texto, titulo, icono);
      }
    } mensajes;
    e.sesion.mensajes = &mensajes;
    QPointer<QWidget> f;
    if (QByteArray(c.forma) == "frmImportaCatalogos40") f = new frmImportaCatalogos40(e.sesion);
    else f = new frmImportaCatalogosCartaPorte(e.sesion);
    f->show();
    auto* catalogos = Hijo<QProgressBar>(f, "PBStatus");
    auto* registros = Hijo<QProgressBar>(f, "PBRegistros");
    auto* lista = c.lista ? Hijo<QComboBox>(f, c.lista) : nullptr;
    mensajes.lista = lista;

    // Each position; the rows bar's values (and maximum) per position.
    QList<int> posiciones;
    QList<QList<QPair<int, int>>> filas;
    QObject::connect(catalogos, &QProgressBar::valueChanged, [&](int v) {
      posiciones << v;
      filas.append(QList<QPair<int, int>>());
    });
    QObject::connect(registros, &QProgressBar::valueChanged, [&](int v) {
      if (!filas.isEmpty()) filas.last().append({v, registros->maximum()});
    });
    // What the window shows when it last catches up; the catalogs the list
    // named then, beside those the bar was at.
    int vistoCatalogos = -1, vistoRegistros = -1, maximoRegistros = -1;
    QStringList nombres, enLaBarra;
    QTimer sonda;
    QObject::connect(&sonda, &QTimer::timeout, [&] {
      if (!catalogos->isVisible()) return;
      if (lista) {
        nombres << lista->currentText();
        enLaBarra << c.catalogos->value(catalogos->value() - 1);
      }
      vistoCatalogos = catalogos->value();
      vistoRegistros = registros->value();
      maximoRegistros = registros->maximum();
    });
    sonda.start(0);

    Hijo<QLineEdit>(f, "txtArchivoExcel")->setText(LibroPlantilla(c.libro, "xlsx"));
    Hijo<QCheckBox>(f, "chkTodos")->setChecked(true);
    Hijo<QPushButton>(f, "cmdImportar")->click();
    sonda.stop();

    QList<int> esperadas;
    for (int i = 1; i <= c.catalogos->size(); ++i) esperadas << i;
    EXPECT_EQ(posiciones, esperadas);
    EXPECT_EQ(catalogos->maximum(), c.catalogos->size());
    if (lista) {
      EXPECT_FALSE(nombres.isEmpty());
      EXPECT_EQ(nombres, enLaBarra);
      EXPECT_EQ(mensajes.nombres, QStringList{c.catalogos->last()});
      EXPECT_EQ(lista->currentText(), c.catalogos->last());
    }
    int escritos = 0;
    for (int i = 0; i < filas.size(); ++i) {
      if (filas[i].isEmpty()) continue;
      ++escritos;
      EXPECT_EQ(filas[i].first().first, 0) << c.catalogos->at(i).toStdString();
      EXPECT_GT(filas[i].last().first, 0) << c.catalogos->at(i).toStdString();
      EXPECT_EQ(filas[i].last().first, filas[i].last().second) << c.catalogos->at(i).toStdString();
    }
    EXPECT_GT(escritos, c.catalogos->size() / 2);
    EXPECT_EQ(vistoCatalogos, c.catalogos->size());
    EXPECT_GT(maximoRegistros, 0);
    EXPECT_EQ(vistoRegistros, maximoRegistros);
    EXPECT_FALSE(catalogos->isVisible());
    EXPECT_FALSE(registros->isVisible());
    ASSERT_EQ(mensajes.Textos().size(), 1);
    EXPECT_TRUE(mensajes.Textos().first().startsWith("Catálogos importados correctamente:"))
        << mensajes.Textos().first().toStdString();
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
  }
}

TEST(ImportaFormas, ImportaCatalogosCartaPorte) {
  EntornoImportacion e;
  QPointer<frmImportaCatalogosCartaPorte> f = new frmImportaCatalogosCartaPorte(e.sesion);
  f->show();
  EXPECT_EQ(f->windowTitle(), "Importar Catálogos Carta Porte");
  auto* ruta = Hijo<QLineEdit>(f, "txtArchivoExcel");
  auto* lista = Hijo<QComboBox>(f, "cmbCatalogosCartaPorte");
  auto* importar = Hijo<QPushButton>(f, "cmdImportar");
  auto* todos = Hijo<QCheckBox>(f, "chkTodos");
  EXPECT_EQ(lista->count(), 35);
  EXPECT_FALSE(lista->isEditable());
  EXPECT_EQ(lista->currentIndex(), -1);
  Captura(f, "frmImportaCatalogosCartaPorte.png");

  importar->click();
  ruta->setText(LibroPlantilla("plantilla_cartaporte.json", "xlsx"));
  importar->click();
  lista->setCurrentIndex(lista->findText("TipoDeTrafico"));
  importar->click();
  todos->setChecked(true);
  EXPECT_FALSE(lista->isEnabled());
  EXPECT_EQ(lista->currentIndex(), -1);
  todos->setChecked(false);
  EXPECT_TRUE(lista->isEnabled());
  importar->click();
  const QString titulo = "Importación de Catálogos Carta Porte";
  EXPECT_EQ(e.mensajes.Textos(),
            (QStringList{"Se debe especificar el nombre del Archivo.",
                         "Seleccione un catálogo de la lista o marque la casilla para importar todos.",
                         "Catálogo TipoDeTrafico importado correctamente.",
                         "Seleccione un catálogo de la lista o marque la casilla para importar todos."}));
  EXPECT_EQ(e.mensajes.mensajes.at(1).titulo, titulo);
  EXPECT_EQ(e.Cuenta("CAT_TIPODETRAFICO_CP"), 4);
  f->close();
}

}  // namespace

// An exception that leaves "Importar" (here from the run's summary box) is told
// by the last guard, and the form goes on: its buttons are back, its bars
// hidden, it is no longer importing, and the next "Importar" runs to its end.
TEST(ImportaFormas, TrasUnaExcepcionLaFormaSigue) {
  AplicacionProtegida* app = AplicacionProtegida::Actual();
  ASSERT_NE(app, nullptr);
  Mensajes* anteriores = app->MensajesFijados();
  MensajesGrabados guardia;
  app->FijaMensajes(&guardia);
  const auto restaura = qScopeGuard([&] { app->FijaMensajes(anteriores); });
  EntornoImportacion e;
  // The first box of the run throws; the later ones are recorded.
  struct FallaUnaVez : Mensajes {
    MensajesGrabados* resto = nullptr;
    bool falla = true;
    void Muestra(const QString& texto, const QString& titulo, Icono icono) override {
      if (std::exchange(falla, false)) throw std::runtime_error("no se pudo mostrar el resumen");
      resto->Muestra(texto, titulo, icono);
    }
    bool Pregunta(const QString& texto, const QString& titulo, Icono icono) override {
      return resto->Pregunta(texto, titulo, icono);
    }
  } mensajes;
  mensajes.resto = &e.mensajes;
  e.sesion.mensajes = &mensajes;
  QPointer<frmImportaCatalogos40> f = new frmImportaCatalogos40(e.sesion);
  f->show();
  Hijo<QLineEdit>(f, "txtArchivoExcel")->setText(LibroPlantilla("plantilla_cfdi40.json", "xls"));
  Hijo<QComboBox>(f, "cmbCatalogos40")->setEditText("Moneda");
  auto* importar = Hijo<QPushButton>(f, "cmdImportar");
  QTest::mouseClick(importar, Qt::LeftButton);
  EXPECT_EQ(guardia.Textos(), QStringList{AplicacionProtegida::TextoDelError("no se pudo mostrar el resumen")});
  EXPECT_FALSE(f->Importando());
  for (const char* boton : {"cmdImportar", "cmdSalir", "cmdCargar"}) EXPECT_TRUE(Hijo<QPushButton>(f, boton)->isEnabled()) << boton;
  EXPECT_FALSE(Hijo<QProgressBar>(f, "PBStatus")->isVisible());
  EXPECT_NE(Hijo<QComboBox>(f, "cmbCatalogos40")->lineEdit()->completer(), nullptr);
  e.mensajes.mensajes.clear();
  QTest::mouseClick(importar, Qt::LeftButton);
  EXPECT_FALSE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(guardia.Textos().size(), 1);
  EXPECT_FALSE(f->Importando());
  f->close();
  delete f;
}
