/*
 * Drives the spreadsheet import form through its own widgets, against a small test company.
 * FormaPrueba fills the database and the certificate folder; Forma opens the form on that session
 * and keeps pointers to the controls used most. The tests set controls, click, and then read the
 * places where effects show: the widgets, the form's Datos(), the session and the message boxes
 * recorded in p.mensajes. Lambdas take the place of the file dialog and the generation step, so a
 * test can choose the path and count the calls. The company must exist before the form, which
 * reads it while loading.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ImportacionPrueba.h"
#include "importacion/forms/frmImportacionDatos.h"
#include "common/RecorridoTab.h"

namespace {

// Compared as a prefix, so the form may add details after these words.
const QString kCaducado = "El Certificado ya ha caducado";

// Two branches; branch 1 has invoice series A (valid certificate) and C
// (expired certificate) and credit-note series N.
struct FormaPrueba : EmpresaPrueba {
  FormaPrueba() {
    // The CLAFIEL rows below hold bare file names, so the certificates have to lie in the
    // session's data folder.
    for (const char* cer : {"EKU9003173C9.cer", "CSD01_AAA010101AAA.cer"})
      QFile::copy(DatoPrueba(QStringLiteral("pki/") + cer), QDir(sesion.sCarpetaDatos).filePath(cer));
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"1"});
    con->Inserta("SUCURSALES", {"SUCURSAL"}, {"2"});
    const QStringList columnas{"SERIE", "TIPO_DOCUMENTO", "SUCURSAL", "ARCHIVOCER"};
    con->Inserta("CLAFIEL", columnas, {"A", "Facturas", "1", "EKU9003173C9.cer"});
    con->Inserta("CLAFIEL", columnas, {"C", "Facturas", "1", "CSD01_AAA010101AAA.cer"});
    con->Inserta("CLAFIEL", columnas, {"N", "NotasCred", "1", "EKU9003173C9.cer"});
    // Branch 2 has an invoice series with no letter, which the series list has to show as a single
    // blank.
    con->Inserta("CLAFIEL", columnas, {"", "Facturas", "2", "EKU9003173C9.cer"});
    // The UPDATE below changes nothing in an empty table, so a row is made first when there is
    // none.
    if (con->Escalar("SELECT COUNT(*) FROM VARSIS").toInt() == 0) con->Inserta("VARSIS", {"EMPRESA"}, {"Empresa"});
    // The flags feed the check boxes and the texts feed Datos(). SERVICIO is 0 but has a text, to
    // show that the text is loaded even when its box stays clear. PINTERES and PPLAZO come out
    // joined, as "2.5/30 días".
    con->Ejecuta("UPDATE VARSIS SET GARANTIA = 1, TGARANTIA = 'Un año', SERVICIO = 0, TSERVICIO = 'Servicio', "
                 "PAGARE = 1, PINTERES = 2.5, PPLAZO = '30 días', DESGLOCE = 1");
  }
};

// Members are initialised in the order they are declared, so f must stay first: the lookups below
// it search a form that is already built. The pointers are into f and end with it, and the
// FormaPrueba passed in must outlive this object.
struct Forma {
  explicit Forma(FormaPrueba& p) : f(p.sesion) {}
  frmImportacionDatos f;
  QComboBox* sucursal = Control<QComboBox>(f, "cmbsucursal");
  QComboBox* documento = Control<QComboBox>(f, "cmbDocumento");
  QComboBox* serie = Control<QComboBox>(f, "txtSerie");
  QLineEdit* archivo = Control<QLineEdit>(f, "txtNomArchivo");
  QPushButton* generar = Control<QPushButton>(f, "cmdGenerar");
  QPushButton* buscar = Control<QPushButton>(f, "cmdArchivo");
};

// Gives the entries in list order, so comparing the result checks their order as well as their
// text.
QStringList Items(QComboBox* c) {
  QStringList r;
  for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
  return r;
}

// Builds a workbook with one invoice row and two secondary sheets without rows. That single row is
// the "Total Documentos: 1" and "Total Filas: 1" of the summaries below, and the empty sheets
// cause their two "No Existen registros" messages.
QString LibroValido(const QString& nombre) {
  return GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), {FilaDocumento()}),
                                HojasSecundariasVacias()[0], HojasSecundariasVacias()[1]},
                     nombre);
}

TEST(frmImportacionDatos, CargaDeLaForma) {
  FormaPrueba p;
  // Starts at 0 so that the 1 expected after loading can only have been written by the form.
  p.sesion.bDetalleImpuestosPDF = 0;
  Forma v(p);
  EXPECT_EQ(v.f.windowTitle(), "Importación de Datos ");
  EXPECT_EQ(Items(v.sucursal), (QStringList{"1", "2"}));
  EXPECT_EQ(v.sucursal->currentText(), "1");
  EXPECT_EQ(v.documento->currentText(), "FACTURA");
  // N is missing because it belongs to credit notes. C is listed in spite of its expired
  // certificate, which is refused only when "Generar" is pressed.
  EXPECT_EQ(Items(v.serie), (QStringList{"A", "C"}));
  EXPECT_EQ(v.serie->currentText(), "");
  EXPECT_EQ(p.sesion.bDetalleImpuestosPDF, 1);
  EXPECT_TRUE(Control<QCheckBox>(v.f, "chkReporteDetallado")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(v.f, "chkgarantia")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(v.f, "CHKSERVICIO")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(v.f, "CHKPAGARE")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(v.f, "chkDesgloceIva")->isChecked());
  EXPECT_EQ(v.f.Datos().PGARANTIA, "Un año");
  EXPECT_EQ(v.f.Datos().PSERVICIO, "Servicio");
  EXPECT_EQ(v.f.Datos().PPAGARE, "2.5/30 días");
  EXPECT_EQ(v.f.Datos().pdesgloza, 1);
  // Two separate values: pdesgloza came from DESGLOCE = 1 in VARSIS, while PDESGLOCE follows the
  // box ChkDesgloce and stays 0 until that is ticked further down.
  EXPECT_EQ(v.f.Datos().PDESGLOCE, 0);

  // The kind switches the series list and the extra-element boxes.
  v.documento->setCurrentIndex(1);
  // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test has to
  // send it.
  emit v.documento->activated(1);
  EXPECT_EQ(Items(v.serie), QStringList{"N"});
  EXPECT_FALSE(Control<QCheckBox>(v.f, "chkgarantia")->isEnabled());
  // The box is disabled but keeps its tick, so going back to FACTURA finds the earlier choice.
  EXPECT_TRUE(Control<QCheckBox>(v.f, "chkgarantia")->isChecked());
  EXPECT_EQ(v.f.Datos().sTablaDocumento, "NOTASCRED");
  // A kind in small letters changes nothing but the list, refilled for the last kind.
  v.documento->setEditText("factura");
  EXPECT_EQ(Items(v.serie), QStringList{"N"});
  EXPECT_EQ(v.f.Datos().sTipoDocumento, "NotasCred");
  v.documento->setEditText("FACTURA");
  EXPECT_TRUE(Control<QCheckBox>(v.f, "chkgarantia")->isEnabled());
  // A branch series that is empty shows as one blank.
  v.sucursal->setCurrentIndex(1);
  EXPECT_EQ(Items(v.serie), (QStringList{"A", "C"}));  // the list follows the kind, not the branch
  // Setting the text it already has would raise no change signal. The trailing space makes the
  // text differ, and the next line's change then refills the list for branch 2.
  v.documento->setEditText("FACTURA ");
  v.documento->setEditText("FACTURA");
  EXPECT_EQ(Items(v.serie), QStringList{" "});

  // The box writes through to the session at once, without "Generar" being pressed.
  Control<QCheckBox>(v.f, "chkReporteDetallado")->setChecked(false);
  EXPECT_EQ(p.sesion.bDetalleImpuestosPDF, 0);
  Control<QCheckBox>(v.f, "ChkDesgloce")->setChecked(true);
  EXPECT_EQ(v.f.Datos().PDESGLOCE, 1);
  Captura(v.f, "frmImportacionDatos.png");
}

// Tab follows the screen in the spreadsheet import form: the boxes and checks
// row by row, the list of results, then "Generar" and the closing button.
TEST(frmImportacionDatos, TabSigueLaPantalla) {
  FormaPrueba p;
  Forma v(p);
  // Qt gives keyboard focus only to visible widgets, so the form is shown before Tab is followed.
  v.f.show();
  RevisaQueSigueLaPantalla(v.f, RecorridoTab(v.f),
                           {"cmbsucursal", "cmdDescargarPlantilla", "cmbDocumento", "txtSerie", "txtNomArchivo",
                            "cmdArchivo", "chkgarantia", "CHKSERVICIO", "CHKPROMOCION", "CHKCUPON", "CHKPAGARE",
                            "ChkDesgloce", "chkDesgloceIva", "chkAddendaPdf", "chkReporteDetallado", "ListStatus",
                            "cmdGenerar", "Command2"},
                           {"cmdGenerar", "Command2"});
}

// The search button checks branch, then kind, then series, and stops at the first one missing.
// With all three empty only the branch is reported; the later cases fill them one by one. A
// refusal must not open the file dialog, and it paints just the combo at fault yellow.
TEST(frmImportacionDatos, BuscarPideSucursalDocumentoYSerie) {
  struct Caso {
    const char* nombre;
    bool sinSucursal, sinDocumento;
    const char* combo;
    QString aviso;
  };
  const Caso casos[] = {
      {"todo vacío", true, true, "cmbsucursal", "Seleccione una Sucursal para realizar la Importación de Documentos."},
      {"sin documento", false, true, "cmbDocumento",
       "Seleccione un Tipo de Documento para realizar la Importación de Documentos."},
      {"sin serie", false, false, "txtSerie", "Seleccione un Tipo de Serie para realizar la Importación de Documentos."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FormaPrueba p;
    Forma v(p);
    int dialogos = 0;
    // Stands in for the file dialog. The path it returns is never used here; only the count
    // matters, and it must stay 0.
    v.f.eligeArchivo = [&](const QString&) { ++dialogos; return QString("/tmp/x.xls"); };
    if (c.sinDocumento) v.documento->setEditText("");
    if (c.sinSucursal) v.sucursal->setCurrentIndex(-1);
    v.buscar->click();
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(p.mensajes.Textos(), QStringList{c.aviso});
    EXPECT_EQ(p.mensajes.mensajes.at(0).icono, Icono::Exclamacion);
    for (const char* nombre : {"cmbsucursal", "cmbDocumento", "txtSerie"})
      EXPECT_EQ(Control<QComboBox>(v.f, nombre)->styleSheet().contains("255, 255, 128"), QString(nombre) == c.combo)
          << nombre;
    // Choosing a series turns the three white again.
    v.serie->setEditText("A");
    for (const char* nombre : {"cmbsucursal", "cmbDocumento", "txtSerie"})
      EXPECT_FALSE(Control<QComboBox>(v.f, nombre)->styleSheet().contains("255, 255, 128")) << nombre;
  }

  FormaPrueba p;
  Forma v(p);
  QString carpeta;
  // The answers of two dialogs in turn: a chosen path, then the empty text of a cancelled one. A
  // third call would find the list empty.
  QStringList respuestas{"/datos/libro.xlsx", ""};
  v.f.eligeArchivo = [&](const QString& inicio) { carpeta = inicio; return respuestas.takeFirst(); };
  v.serie->setEditText("A");
  v.buscar->click();
  EXPECT_EQ(v.archivo->text(), "/datos/libro.xlsx");
  // The dialog is offered the program's own folder, with a closing slash, as its starting point.
  EXPECT_EQ(carpeta, QCoreApplication::applicationDirPath() + "/");
  v.buscar->click();  // cancelled: the dialog still holds the previous name
  EXPECT_EQ(v.archivo->text(), "/datos/libro.xlsx");
  EXPECT_TRUE(p.mensajes.Textos().isEmpty());
}

// The refusals of "Generar" come before the workbook is opened.
TEST(frmImportacionDatos, GenerarRechazaAntesDeAbrirElLibro) {
  struct Caso {
    const char* nombre;
    QString documento, serie;
    bool conArchivo, conSucursal;
    QString mensaje, titulo;
  };
  const QString foliacion = "No hay Información en Foliación con esta Serie para poder Timbrar.";
  // Each row breaks one condition and leaves the others in order. Series N does exist, but for
  // credit notes, so with FACTURA it gets the same message as the unknown Z. Series C passes that
  // lookup and fails on its certificate.
  const Caso casos[] = {
      {"PAGO escrito", "PAGO", "A", true, true, "Se debe especificar el nombre de la Hoja en Excel", "Importación de Datos"},
      {"sin archivo", "FACTURA", "A", false, true, "Se debe especificar el nombre del Archivo", "Importación de Datos"},
      {"sin sucursal", "FACTURA", "A", true, false, "Se debe especificar el número de Sucursal", "Importación de Datos"},
      {"serie desconocida", "FACTURA", "Z", true, true, foliacion, "TRAMELOX"},
      {"serie de otro tipo", "FACTURA", "N", true, true, foliacion, "TRAMELOX"},
      {"certificado caducado", "FACTURA", "C", true, true, kCaducado, "YOQFAC"},
  };
  // A sound workbook, so a refusal can only come from the form's fields or the series, not from
  // the file.
  const QString libro = LibroValido("rechazos.xls");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FormaPrueba p;
    Forma v(p);
    v.documento->setEditText(c.documento);
    if (!c.conSucursal) v.sucursal->setCurrentIndex(-1);
    // Typed after the kind, because a change of kind refills this list.
    v.serie->setEditText(c.serie);
    if (c.conArchivo) v.archivo->setText(libro);
    v.generar->click();
    const QStringList textos = p.mensajes.Textos();
    ASSERT_GE(textos.size(), 1);
    // Other boxes may come before the refusal, so the last one is compared; the assertion above
    // keeps last() off an empty list.
    EXPECT_TRUE(textos.last().startsWith(c.mensaje)) << textos.join(" | ").toStdString();
    EXPECT_FALSE(textos.join("").contains("Total Documentos"));
    EXPECT_EQ(v.f.Datos().REGEXCEL.Filas(), 0);
    EXPECT_TRUE(v.generar->isEnabled());
    // A refused run keeps the file name, so the user can correct the field and press again. A run
    // that gets as far as the workbook clears it, as the next test shows.
    EXPECT_EQ(v.archivo->text(), c.conArchivo ? libro : QString());
    if (c.titulo != "YOQFAC") EXPECT_EQ(p.mensajes.mensajes.back().titulo, c.titulo);
  }
}

TEST(frmImportacionDatos, CuadrosDeResumen) {
  struct Caso {
    const char* nombre;
    QString libro;
    QStringList mensajes;
    // The first two cases end after their messages and use these defaults: a generation step is
    // installed but must not be called, since their workbooks yield no document.
    bool conGeneracion = true;
    int generaciones = 0;
    const char* titulo = "Importación Documentos";
  };
  // Plain text under an .xlsx name, so opening it as a zip package fails.
  const QString danado = QDir(CarpetaTemporal()).filePath("danado.xlsx");
  QFile texto(danado);
  ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
  texto.write("FOLIO;SERIE\n1;A\n");
  texto.close();
  const Caso casos[] = {
      {"sin hoja de documentos",
       GeneraLibro(QJsonArray{HojasSecundariasVacias()[1]}, "sin_factura.xlsx"),
       {"No existe la hoja de FACTURA en el archivo", "No existe la hoja de Información Global en el archivo",
        "No Existen registros de Impuestos", "Total Documentos: 0\nTotal Documentos Duplicados: 0"}},
      {"libro que no existe", QDir(CarpetaTemporal()).filePath("falta.xlsx"),
       {"Total Documentos: 0\nTotal Documentos Duplicados: 0"}},
      {"libro sin errores", LibroValido("valido.xls"),
       {"No Existen registros de Información Global", "No Existen registros de Impuestos",
        "Total Documentos: 1\nTotal Documentos Duplicados: 0\nTotal Documentos Erróneos:0\n"
        "Total Documentos Registrados: 0\nTotal Filas: 1\nFilas Importadas: 0\nFilas Rehusadas: 0\n"
        "Filas sin Guardar: 1\nMensaje de error:\nNo se encontraron errores \n"},
       true, 1},
      {"sin el paso de generación", LibroValido("valido_sin_generacion.xls"),
       {"No Existen registros de Información Global", "No Existen registros de Impuestos",
        "Total Documentos: 1\nTotal Documentos Duplicados: 0\nTotal Documentos Erróneos:0\n"
        "Total Documentos Registrados: 0\nTotal Filas: 1\nFilas Importadas: 0\nFilas Rehusadas: 0\n"
        "Filas sin Guardar: 1\nMensaje de error:\n"
        "El módulo de \"Generación de documentos importados\" aún no está disponible en esta versión.\n"},
       false, 0},
      // A workbook that cannot be read: its one box, no summary of nothing.
      {"libro dañado", danado,
       {"No se pudo abrir el libro " + danado + " (no es un paquete zip). No se importó ningún documento."}, true, 0,
       "Importación de Documentos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    FormaPrueba p;
    Forma v(p);
    int generaciones = 0;
    // With no generation step the run still reads the workbook and counts it, and the summary says
    // the module is not available.
    if (!c.conGeneracion) v.f.Datos().generaDocumentos = nullptr;
    if (c.conGeneracion)
      v.f.Datos().generaDocumentos = [&](ImportacionDatos& d) {
        ++generaciones;
        EXPECT_EQ(d.sTablaDocumento, "FACTURAS");
        EXPECT_EQ(d.sSerieValida, "A");
      };
    v.serie->setEditText("A");
    v.archivo->setText(c.libro);
    v.generar->click();
    EXPECT_EQ(generaciones, c.generaciones);
    EXPECT_EQ(p.mensajes.Textos(), c.mensajes);
    EXPECT_EQ(p.mensajes.mensajes.back().titulo, c.titulo);
    EXPECT_EQ(p.mensajes.mensajes.back().icono, Icono::Informacion);
    // The name is cleared after every one of these runs, even when the workbook was missing or
    // damaged, so the second press below is refused.
    EXPECT_EQ(v.archivo->text(), "");
    EXPECT_TRUE(v.generar->isEnabled());
    // Pressed again at once: there is no file any more.
    p.mensajes.mensajes.clear();
    v.generar->click();
    EXPECT_EQ(p.mensajes.Textos(), QStringList{"Se debe especificar el nombre del Archivo"});
  }
}

TEST(frmImportacionDatos, FileExistsYEstatus) {
  const QString archivo = QDir(CarpetaTemporal()).filePath("existe.txt");
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(ImportacionDatos::FileExists(archivo));
  // A folder does not count as a file, even though the path exists; the empty file above does.
  EXPECT_FALSE(ImportacionDatos::FileExists(CarpetaTemporal()));
  EXPECT_FALSE(ImportacionDatos::FileExists(QDir(CarpetaTemporal()).filePath("no/existe.txt")));
  EXPECT_FALSE(ImportacionDatos::FileExists(""));

  FormaPrueba p;
  Forma v(p);
  v.f.Datos().estatus("Documento A-1 generado");
  v.f.Datos().estatus("Documento A-2 generado");
  auto* lista = Control<QListWidget>(v.f, "ListStatus");
  ASSERT_EQ(lista->count(), 2);
  // Each status line is added at the end and becomes the current one, so after two lines the
  // current row is 1.
  EXPECT_EQ(lista->currentRow(), 1);
}

}  // namespace
