// One catalog at a time: bad workbooks, bad rows, repeated keys, several-sheet
// catalogs, and writes that stop half-way. Whatever fails, the table keeps the
// rows it had.
#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/LimpiaTextoCatalogo.h"
#include "platform/db/InsercionFilas.h"

#include <QRegularExpression>

namespace {

// A JSON null stands for a cell without a value in the sheets described below. What it becomes
// depends on the column: 0 in a percentage, a blank in a text.
const QJsonValue N = QJsonValue::Null;

// Makes a workbook description with the one sheet c_Moneda. The header is row 1, so the first data
// row is the "renglón 2" that the error messages mention.
QJsonArray Moneda(QJsonArray encabezado, QJsonArray datos) {
  QJsonArray filas{encabezado};
  for (const auto& f : datos) filas.append(f);
  return QJsonArray{HojaLibro("c_Moneda", filas)};
}
// The complete header, which the cases reuse when the fault they try is in the data and not in the
// columns.
const QJsonArray kEncabezadoMoneda{"C_MONEDA", "DESCRIPCION", "DECIMALES", "PORCENTAJEVARIACION"};

QString Archivo(const QString& nombre, const QByteArray& contenido) {
  const QString ruta = CarpetaTemporal() + "/" + nombre;
  QFile f(ruta);
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and this function
  // returns a string. Truncate drops what an earlier file of that name held.
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(contenido);
  // The file is closed, and its buffer written, when f goes out of scope on return, so the caller
  // gets the path of a complete file.
  return ruta;
}

// Loads one good currency, then offers a series of inputs that must be refused. After each one the
// messages are compared and the table must still hold that currency.
TEST(ImportaCatalogos, EntradaNoValidaDejaElCatalogoComoEstaba) {
  EntornoImportacion e;
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(
      GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"MXN", "Peso Mexicano", 2, 0.35}}), "moneda_buena.xlsx"), "Moneda"));
  const QStringList antes = e.Contenido("CAT_MONEDA");
  // The percentage enters as the fraction 0.35 and is stored as 35.
  ASSERT_EQ(antes, QStringList{"MXN|Peso Mexicano|2|35"});

  // A file that is not a workbook gets one message, which names it; a sheet
  // that cannot be read, one that names the file and says what is wrong in it.
  const QString nombraArchivo = "@archivo";
  // The form used when reading the sheet fails. Failures found later, such as a text too long for
  // its column, begin with "No se pudo importar" instead.
  const QString ilegible = "No se pudo leer el Catálogo Moneda del archivo %1: %2.";
  // An empty list of messages is an expectation too: a missing file, a folder and a catalog name
  // in other letters are refused in silence. Two pairs are worth comparing. DECIMALES missing from
  // the whole workbook gives one message, but another if some other sheet has that column. "mucho"
  // and "dos" are both in row 3, after a valid row that must not be stored either. "DOLARES-USA"
  // has 11 characters for a column of 10.
  const struct Caso {
    const char* nombre;
    QString ruta;
    QString catalogo;
    QStringList mensajes;
  } casos[] = {
      {"no es un libro", Archivo("basura.xlsx", "no soy un libro"), "Moneda",
       {nombraArchivo}},
      {"xls que no es un libro", Archivo("basura.xls", QByteArray(600, 'x')), "Moneda",
       {nombraArchivo}},
      {"otra extension", Archivo("monedas.csv", "C_MONEDA,DESCRIPCION\nUSD,Dolar\n"), "Moneda",
       {nombraArchivo}},
      {"archivo que no existe", CarpetaTemporal() + "/no_existe.xlsx", "Moneda", {}},
      {"carpeta", CarpetaTemporal(), "Moneda", {}},
      {"sin la hoja", GeneraLibro({HojaLibro("c_Pais", {QJsonArray{"C_PAIS", "DESCRIPCION"}, QJsonArray{"MEX", "Mexico"}})},
                                  "sin_hoja.xlsx"),
       "Moneda", {"No se encontró la hoja c_Moneda del Catálogo Moneda en el archivo Excel sin_hoja.xlsx."}},
      {"falta una columna en el libro",
       GeneraLibro(Moneda({"C_MONEDA", "DESCRIPCION", "PORCENTAJEVARIACION"}, {QJsonArray{"USD", "Dolar", 5}}),
                   "sin_columna.xlsx"),
       "Moneda",
       {"No se pudo importar el Catálogo Moneda: la hoja c_Moneda no tiene la columna DECIMALES en su renglón de "
        "encabezados (se buscó en sus primeros 11 renglones)"}},
      {"la columna solo en otra hoja",
       GeneraLibro({HojaLibro("c_Moneda", {QJsonArray{"C_MONEDA", "DESCRIPCION", "PORCENTAJEVARIACION"},
                                           QJsonArray{"USD", "Dolar", 5}}),
                    HojaLibro("Notas", {QJsonArray{"Decimales"}})},
                   "columna_en_otra_hoja.xls"),
       "Moneda",
       {ilegible.arg("columna_en_otra_hoja.xls",
                     "la hoja c_Moneda no tiene la columna DECIMALES en su renglón de encabezados (se buscó en sus primeros "
                     "11 renglones)")}},
      {"libro con celdas fuera de sus límites", DatoPrueba("workbook/dimension_enorme.xlsx"), "Moneda",
       {ilegible.arg("dimension_enorme.xlsx",
                     "la hoja c_Moneda tiene celdas fuera de los límites de un libro (1,048,576 renglones, 16,384 columnas)")}},
      {"solo encabezados", GeneraLibro(Moneda(kEncabezadoMoneda, {}), "solo_encabezados.xlsx"), "Moneda",
       {"No Existen registros "}},
      {"porcentaje que no es numero",
       GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"USD", "Dolar", 2, 5}, QJsonArray{"EUR", "Euro", 2, "mucho"}}),
                   "porcentaje.xlsx"),
       "Moneda",
       {ilegible.arg("porcentaje.xlsx", "el valor \"mucho\" de la columna PORCENTAJEVARIACION (renglón 3 de la hoja c_Moneda) "
                                        "no es un número")}},
      {"porcentaje fuera de rango",
       GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"USD", "Dolar", 2, 40000}}), "porcentaje_grande.xls"), "Moneda",
       {ilegible.arg("porcentaje_grande.xls", "el valor \"40000\" de la columna PORCENTAJEVARIACION (renglón 2 de la hoja "
                                              "c_Moneda) no es un porcentaje (de -32768 a 32767)")}},
      {"decimales que no son numero",
       GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"USD", "Dolar", 2, 5}, QJsonArray{"EUR", "Euro", "dos", 5}}),
                   "decimales.xlsx"),
       "Moneda",
       {"No se pudo importar el Catálogo Moneda: el valor \"dos\" de la columna DECIMALES (renglón 3 de la hoja "
        "c_Moneda) no es un número entero"}},
      {"texto mas largo que su columna",
       GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"DOLARES-USA", "Dolar", 2, 5}}), "clave_larga.xlsx"), "Moneda",
       {"No se pudo importar el Catálogo Moneda: el valor \"DOLARES-USA\" de la columna C_MONEDA (renglón 2 de la hoja "
        "c_Moneda) excede los 10 caracteres de la columna"}},
      {"nombre en otras letras",
       GeneraLibro(Moneda(kEncabezadoMoneda, {QJsonArray{"USD", "Dolar", 2, 5}}), "minusculas.xlsx"), "moneda", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Messages pile up in the environment, so without this a case would be judged with those of
    // the cases before it.
    e.mensajes.mensajes.clear();
    EXPECT_FALSE(e.importador.ImportaHojaCatalogo33(c.ruta, c.catalogo));
    if (c.mensajes == QStringList{nombraArchivo}) {
      ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("|").toStdString();
      EXPECT_TRUE(e.mensajes.Textos().front().contains(c.ruta)) << e.mensajes.Textos().front().toStdString();
    } else {
      EXPECT_EQ(e.mensajes.Textos(), c.mensajes);
    }
    // Checked inside the loop, so a lost row is blamed on the case that lost it.
    EXPECT_EQ(e.Contenido("CAT_MONEDA"), antes);
  }
  // Titles: the workbook's failure, then the reader's.
  e.mensajes.mensajes.clear();
  // The cases are taken by position: 0 is the file that is no workbook and 10 the percentage that
  // is not a number. A case inserted before them moves these indexes.
  e.importador.ImportaHojaCatalogo33(casos[0].ruta, "Moneda");
  EXPECT_EQ(e.mensajes.mensajes.at(0).titulo, "TRAMELOX");
  e.mensajes.mensajes.clear();
  e.importador.ImportaHojaCatalogo33(casos[10].ruta, "Moneda");
  EXPECT_EQ(e.mensajes.mensajes.at(0).titulo, "Importación de Catálogo");

  // A table the database lacks.
  ASSERT_TRUE(e.con->BorraTabla("CAT_ADUANA"));
  e.mensajes.mensajes.clear();
  // The workbook is valid here, so the refusal comes from the table dropped just above and not
  // from the input.
  EXPECT_FALSE(e.importador.ImportaHojaCatalogo33(
      GeneraLibro({HojaLibro("c_Aduana", {QJsonArray{"C_ADUANA", "DESCRIPCION"}, QJsonArray{1, "Acapulco"}})}, "aduana.xlsx"),
      "Aduana"));
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"No se encontró el Catálogo en la Base de Datos."});
}

// A product-key sheet of 2,500 rows is written in three batches.
QString LibroProductos() {
  QJsonArray filas{QJsonArray{"C_CLAVEPRODSERV", "DESCRIPCION"}};
  // The keys are numbers from 10100000 to 10102499, all of eight digits and all different, so no
  // row is dropped as repeated and none needs a zero in front.
  for (int i = 0; i < 2500; ++i) filas.append(QJsonArray{10100000 + i, QStringLiteral("Producto %1").arg(i)});
  // The path is static, so the workbook is written on the first call only and later calls return
  // the same file. The rows above are put together on every call, but only the first uses them.
  static const QString ruta = GeneraLibro({HojaLibro("c_ClaveProdServ", filas)}, "productos.xlsx");
  return ruta;
}

// Breaks the same import in two ways through the progress callback, by an exception and by a false
// result, and then lets it finish. The earlier rows must survive both breaks and be replaced only
// by the complete run.
TEST(ImportaCatalogos, UnaImportacionQueFallaAMitadConservaLasFilasAnteriores) {
  EntornoImportacion e;
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(LibroPlantilla("plantilla_cfdi40.json", "xlsx"), "ClaveProdServ"));
  const QStringList antes = e.Contenido("CAT_CLAVEPRODSERV");
  // These 20 rows come from the template and differ in number from the 2,500 of the big sheet, so
  // a half-written table cannot be taken for the old one.
  ASSERT_EQ(antes.size(), 20);

  // The database fails after the first batch.
  e.importador.FijaProgreso([](qint64 hechos, qint64) -> bool {
    // The callback is first called with 0, before any row is written. Waiting for a greater number
    // lets one batch through, so there is something to undo.
    if (hechos > 0) throw ErrorBD{"falla simulada del servidor", "XX000"};
    return true;
  });
  EXPECT_FALSE(e.importador.ImportaHojaCatalogo33(LibroProductos(), "ClaveProdServ"));
  // The importer catches the exception and shows its text; the code XX000 does not reach the
  // message.
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"No se pudo importar el Catálogo ClaveProdServ: falla simulada del servidor"});
  EXPECT_EQ(e.Contenido("CAT_CLAVEPRODSERV"), antes);

  // The user cancels after the first batch.
  e.mensajes.mensajes.clear();
  // Replaces the callback that throws. It answers true to the first call, with 0 rows done, and
  // false once a batch is written.
  e.importador.FijaProgreso([](qint64 hechos, qint64) { return hechos == 0; });
  EXPECT_FALSE(e.importador.ImportaHojaCatalogo33(LibroProductos(), "ClaveProdServ"));
  // Cancelling gives a false result like a failure, but no message: the user already knows.
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
  EXPECT_EQ(e.Contenido("CAT_CLAVEPRODSERV"), antes);

  // Left alone, it writes every row and reports each batch.
  const qint64 lote = InsercionFilas(*e.con, "CAT_CLAVEPRODSERV",
                                    {"C_CLAVEPRODSERV", "DESCRIPCION", "IVATRASLADADO", "IEPSTRASLADADO", "COMPLEMENTO"})
                         .FilasPorLote();
  // The batch size is asked of InsercionFilas for the five columns of the table, not fixed here.
  // With 1,000 rows per batch, for example, the expected calls are 0, 1000, 2000 and 2500. The
  // loop stops strictly below 2500, so the final value appears once even when the batch size
  // divides the total exactly.
  std::vector<qint64> esperado{0};
  for (qint64 n = lote; n < 2500; n += lote) esperado.push_back(n);
  esperado.push_back(2500);
  std::vector<qint64> avance;
  // The callback keeps a reference to avance, so the vector has to live until the import ends.
  // Returning true lets each batch go on.
  e.importador.FijaProgreso([&](qint64 hechos, qint64 total) {
    EXPECT_EQ(total, 2500);
    avance.push_back(hechos);
    return true;
  });
  EXPECT_TRUE(e.importador.ImportaHojaCatalogo33(LibroProductos(), "ClaveProdServ"));
  EXPECT_EQ(avance, esperado);
  // 2,500 and not 2,520: the rows of the template are gone, so the import replaced the table.
  EXPECT_EQ(e.Cuenta("CAT_CLAVEPRODSERV"), 2500);
  EXPECT_EQ(e.Filas("SELECT DESCRIPCION FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = ?", {"10100007"}),
            QStringList{"Producto 7"});
}

// Postal codes come in two sheets and colonies in three. A catalog is taken only if each of its
// sheets is there and has rows; otherwise nothing of it is written, not even from the good sheets.
TEST(ImportaCatalogos, CatalogosDeVariasHojasSeImportanJuntosOFallanJuntos) {
  EntornoImportacion e;
  const QString plantilla = LibroPlantilla("plantilla_cfdi40.json", "xls");
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(plantilla, "CodigoPostal"));
  ASSERT_TRUE(e.importador.ImportaHojaCatalogoCE(plantilla, "Colonia"));
  // Both tables are kept, because each case checks both: an import of postal codes must not touch
  // the colonies, nor the other way round.
  const QStringList cps = e.Contenido("CAT_CODIGOPOSTAL"), colonias = e.Contenido("CAT_COLONIA");

  const QJsonArray cp{"C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"};
  const QJsonArray col{"CLAVECOLONIA", "CLAVECP", "DESCOLONIA"};
  // The flag ce chooses the importer's method and with it the catalog: true for the colonies,
  // false for the postal codes. Each case leaves one sheet empty or out, and the others hold valid
  // rows that must not be stored.
  const struct Caso {
    const char* nombre;
    bool ce;
    QJsonArray hojas;
    QString mensaje;
  } casos[] = {
      {"segunda parte vacia", false,
       {HojaLibro("c_CodigoPostal_Parte_1", {cp, QJsonArray{1000, "CMX", 10, 1}}), HojaLibro("c_CodigoPostal_Parte_2", {cp})},
       "No Existen registros "},
      {"primera parte vacia", false,
       {HojaLibro("c_CodigoPostal_Parte_1", {cp}), HojaLibro("c_CodigoPostal_Parte_2", {cp, QJsonArray{1000, "CMX", 10, 1}})},
       "No Existen registros "},
      // The message names the sheet that is missing.
      {"falta la segunda parte", false, {HojaLibro("c_CodigoPostal_Parte_1", {cp, QJsonArray{1000, "CMX", 10, 1}})},
       "No se encontró la hoja c_CodigoPostal_Parte_2 del Catálogo CodigoPostal en el archivo Excel partes_2.xlsx."},
      {"falta la tercera parte de colonias", true,
       {HojaLibro("c_Colonia_Parte_1", {col, QJsonArray{1, 1000, "Centro"}}),
        HojaLibro("c_Colonia_Parte_2", {col, QJsonArray{2, 1000, "Roma"}})},
       "No se encontró la hoja c_Colonia_Parte_3 del Catálogo Colonia en el archivo Excel partes_3.xlsx."},
      {"primera parte de colonias vacia", true,
       {HojaLibro("c_Colonia_Parte_1", {col}), HojaLibro("c_Colonia_Parte_2", {col, QJsonArray{2, 1000, "Roma"}}),
        HojaLibro("c_Colonia_Parte_3", {col, QJsonArray{3, 1000, "Juárez"}})},
       "No Existen registros "},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    e.mensajes.mensajes.clear();
    // The number in the file name is the position of the case, and two expected messages contain
    // it: partes_2.xlsx and partes_3.xlsx. Moving or inserting cases changes those names.
    const QString ruta = GeneraLibro(c.hojas, QStringLiteral("partes_%1.xlsx").arg(n++));
    EXPECT_FALSE(c.ce ? e.importador.ImportaHojaCatalogoCE(ruta, "Colonia")
                      : e.importador.ImportaHojaCatalogo33(ruta, "CodigoPostal"));
    EXPECT_EQ(e.mensajes.Textos(), QStringList{c.mensaje});
    // The same rows as before the loop, so the failures do not add up from one case to the next.
    EXPECT_EQ(e.Contenido("CAT_CODIGOPOSTAL"), cps);
    EXPECT_EQ(e.Contenido("CAT_COLONIA"), colonias);
  }
}

// Later rows that repeat an earlier row's whole key are left out; rows that
// share a description or part of a key are all kept.
TEST(ImportaCatalogos, RepetidosPorClaveCompletaYValoresDeCadaCatalogo) {
  EntornoImportacion e;
  // Keys are compared after they take their stored form: 1 and "01" are the same customs office,
  // and the first row wins. The two empty rows of c_Aduana leave one blank row. For
  // c_NumPedimentoAduana the key is all four columns, so quantities 1 and 2 both stay while
  // "000001" repeats the first. Percentages below 1 are fractions: 0.35 gives 35, 1 stays 1, and
  // 0.345 gives 34, not 35.
  const QJsonArray hojas{
      HojaLibro("c_Aduana", {QJsonArray{"C_ADUANA", "DESCRIPCION"}, QJsonArray{1, "Primera"}, QJsonArray{"01", "Repetida"},
                             QJsonArray{}, QJsonArray{85, "  Nuevo   Laredo  "}, QJsonArray{}}),
      HojaLibro("c_ClaveProdServ", {QJsonArray{"C_CLAVEPRODSERV", "DESCRIPCION"}, QJsonArray{1010101, "Igual"},
                                    QJsonArray{10101502, "Igual"}}),
      HojaLibro("c_Impuesto", {QJsonArray{"C_IMPUESTO", "DESCRIPCION"}, QJsonArray{2, "IVA"}, QJsonArray{2, "Otro"}}),
      HojaLibro("c_NumPedimentoAduana", {QJsonArray{"C_ADUANA", "PATENTE", "EJERCICIO", "CANTIDAD"},
                                         QJsonArray{1, 1809, 2024, 1}, QJsonArray{1, 1809, 2024, 2},
                                         QJsonArray{"01", "1809", 2024, "000001"}}),
      HojaLibro("c_Moneda", {kEncabezadoMoneda, QJsonArray{"AAA", "Fraccion", 2, 0.35}, QJsonArray{"BBB", "Entero", 2, 35},
                             QJsonArray{"CCC", "Uno", 2, 1}, QJsonArray{"DDD", "Vacio", 0, N},
                             QJsonArray{"EEE", "Medio par", 2, 0.345}}),
      HojaLibro("c_ObjetoImp", {QJsonArray{"C_OBJETOIMP", "DESCRIPCION"}, QJsonArray{2, "Sí objeto de impuesto."}}),
      HojaLibro("c_Estados", {QJsonArray{"C_ESTADO", "C_Pais", "C_DESCRIPCION"}, QJsonArray{"TX", "USA", "Texas"},
                              QJsonArray{"TX", "MEX", "Otro país"}, QJsonArray{"TX", "USA", "Repetido"}}),
      HojaLibro("c_Municipio", {QJsonArray{"C_MUNICIPIO", "C_ESTADO", "C_DESCRIPCION"}, QJsonArray{7, "AGU", "Siete"},
                                QJsonArray{7, "JAL", "MÉXICO “Siete”"}, QJsonArray{"007", "AGU", "Repetido"}}),
      HojaLibro("c_Localidad", {QJsonArray{"C_LOCALIDAD", "C_ESTADO", "C_DESCRIPCION"}, QJsonArray{5, "AGU", "Cinco"},
                                QJsonArray{"A5", "AGU", "Con letra"}, QJsonArray{5, "AGU", "Repetida"}}),
      HojaLibro("c_TipoCadenaPago", {QJsonArray{"C_TIPOCADENA", "DESCRIPCION"}, QJsonArray{1, "SPEI"}, QJsonArray{"1", "Uno"},
                                     QJsonArray{"01", "Cero uno"}, QJsonArray{"A1", "Con letra"}, QJsonArray{N, "Vacía"}}),
      HojaLibro("c_TipoInmueble", {QJsonArray{"CLAVE", "DESCRIPCION"}, QJsonArray{1, "Terreno ´baldío’"}}),
  };
  const QString ruta = GeneraLibro(hojas, "repetidos.xls");
  // The expected rows are written as Contenido returns them: cells joined by a bar, in order, with
  // <null> for a NULL. A row with a blank key therefore begins with the bar and sorts after digits
  // and capital letters. "MéXICO" is intended: the foreign-trade cleaning changes an accented
  // capital to its small letter and leaves the plain ones.
  const struct Caso {
    const char* catalogo;
    // A pointer to a member function, so that one loop serves the CFDI, foreign-trade,
    // payment-chain and notaries' imports, which share this signature.
    bool (ImportadorCatalogos::*importa)(const QString&, const QString&);
    const char* tabla;
    QStringList filas;  // sorted
  } casos[] = {
      {"Aduana", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_ADUANA", {"01|Primera", "85|Nuevo Laredo", "|"}},
      {"ClaveProdServ", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_CLAVEPRODSERV", {"01010101|Igual|<null>|<null>|<null>", "10101502|Igual|<null>|<null>|<null>"}},
      {"Impuesto", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_IMPUESTO", {"002|IVA|<null>|<null>"}},
      {"NumPedimentoAduana", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_NUMPEDIMENTOADUANA",
       {"01|1809|2024|000001", "01|1809|2024|000002"}},
      {"Moneda", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_MONEDA",
       {"AAA|Fraccion|2|35", "BBB|Entero|2|35", "CCC|Uno|2|1", "DDD|Vacio|0|0", "EEE|Medio par|2|34"}},
      {"ObjetoImp", &ImportadorCatalogos::ImportaHojaCatalogo33, "CAT_OBJETOIMP", {"02|Si objeto de impuesto."}},
      {"Estados", &ImportadorCatalogos::ImportaHojaCatalogoCE, "CAT_ESTADOS", {"TX|MEX|Otro país", "TX|USA|Texas"}},
      {"Municipio", &ImportadorCatalogos::ImportaHojaCatalogoCE, "CAT_MUNICIPIO",
       {"007|AGU|Siete", "007|JAL|MéXICO \"Siete\""}},
      {"Localidad", &ImportadorCatalogos::ImportaHojaCatalogoCE, "CAT_LOCALIDAD", {"05|AGU|Cinco", "A5|AGU|Con letra"}},
      {"TipoCadenaPago", &ImportadorCatalogos::ImportaCatalogoTipoCadenaPago, "CAT_TIPOCADENAPAGO",
       {"01|SPEI", "A1|Con letra", "|Vacia"}},
      {"TipoInmueble", &ImportadorCatalogos::ImportaCatalogoNotarios, "CAT_TIPOINMUEBLE", {"01|Terreno baldio"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.catalogo);
    // The parentheses around the member access are required: a call binds more tightly than the .*
    // operator.
    EXPECT_TRUE((e.importador.*c.importa)(ruta, c.catalogo)) << e.mensajes.Textos().join("\n").toStdString();
    EXPECT_EQ(e.Contenido(c.tabla), c.filas);
    // Importing the same workbook again gives the same rows.
    EXPECT_TRUE((e.importador.*c.importa)(ruta, c.catalogo));
    EXPECT_EQ(e.Contenido(c.tabla), c.filas);
  }
  // A notaries' name in other letters passes the checks and imports nothing.
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(e.importador.ImportaCatalogoNotarios(ruta, "tipoinmueble"));
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
  // Still the row imported in the loop: the refused name did not clear the table.
  EXPECT_EQ(e.Cuenta("CAT_TIPOINMUEBLE"), 1);
}

// A whole-row key ignores letter case (capitals as the server made them: ß is
// SS), trailing blanks and how a decimal is written; leading blanks count.
TEST(ImportaCatalogos, RepetidosSinDistinguirMayusculasNiBlancosFinales) {
  EntornoImportacion e;
  const QJsonArray encabezado{"RANGOOFIJO", "C_TASAOCUOTA_VALORMINIMO", "C_TASAOCUOTA_VALORMAXIMO", "IMPUESTO",
                              "FACTOR",     "TRASLADO",                 "RETENCION"};
  // Seven rows, of which four stay. "FIJO  " with its capitals, "0.160" and "STRASSE" repeat
  // earlier rows; the rate 0.08, "Straße" and " Fijo" with its leading blank are new.
  const QJsonArray hojas{HojaLibro(
      "c_TasaOCuota", {encabezado, QJsonArray{"Fijo", "0", 0.16, "IVA", "Tasa", "Sí", "No"},
                       QJsonArray{"FIJO  ", "0", 0.16, "iva", "TASA", "SÍ", "NO"},
                       QJsonArray{"Fijo", "0", 0.08, "IVA", "Tasa", "Sí", "No"},
                       QJsonArray{"Fijo", "0", "0.160", "IVA", "Tasa", "Sí", "No"},
                       QJsonArray{"Straße", "0", 0.16, "IVA", "Tasa", "Sí", "No"},
                       QJsonArray{"STRASSE", "0", 0.16, "IVA", "Tasa", "Sí", "No"},
                       QJsonArray{" Fijo", "0", 0.16, "IVA", "Tasa", "Sí", "No"}})};
  const QString ruta = GeneraLibro(hojas, "mayusculas.xlsx");
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(ruta, "TasaOCuota")) << e.mensajes.Textos().join("\n").toStdString();
  // The rate is not among the columns read, so the two equal "Fijo" rows expected below are the
  // ones for 0.16 and 0.08, not a repeated row.
  QStringList filas = e.Filas("SELECT RANGOOFIJO, IMPUESTO, TRASLADO FROM CAT_TASAOCUOTA");
  // The query has no ORDER BY, so the order must be fixed here. The row with the leading blank
  // comes first, as a blank sorts before letters.
  filas.sort();
  EXPECT_EQ(filas, (QStringList{" Fijo|IVA|Sí", "Fijo|IVA|Sí", "Fijo|IVA|Sí", "Straße|IVA|Sí"}));
}

// The notaries' catalogs: the states as the SAT publishes them (the withholding
// 2.0 state file, unedited) with their keys as a spreadsheet holds numbers, and
// property types typed by hand. Every state arrives with its two-digit key; a
// second import gives the same rows.
TEST(ImportaCatalogos, CatalogosNotariosDesdeLasFilasDelSat) {
  // Takes the states from the text of an SQL file, turns them into a spreadsheet with numeric keys
  // and expects the original keys back from the database.
  EntornoImportacion e;
  QFile sql(DatoPrueba("catalogs/ret_20_entidades_federativas.sql"));
  ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
  // Captures the first two quoted values after VALUES, the key and the description. It ends a
  // value at the next quote, so it does not read a description with an escaped quote inside.
  const QRegularExpression insercion(QStringLiteral("VALUES\\('([^']*)','([^']*)'"));
  QJsonArray estados{QJsonArray{"CLAVE", "DESCRIPCION"}};
  QStringList esperados;
  for (auto m = insercion.globalMatch(QString::fromUtf8(sql.readAll())); m.hasNext();) {
    const auto fila = m.next();
    // toInt drops the leading zero, so "01" goes into the sheet as the number 1, while the
    // expected row keeps the text "01". The import has to put the zero back.
    estados.append(QJsonArray{fila.captured(1).toInt(), fila.captured(2)});
    esperados << fila.captured(1) + u'|' + fila.captured(2);
  }
  // Guards the pattern: if it stopped matching the file, the sheet would hold only headers and the
  // expected list would be empty.
  ASSERT_EQ(esperados.size(), 32);
  esperados.sort();
  // The property types mix a numeric key with keys typed as text, and their descriptions carry an
  // accent and extra blanks that the cleaning removes: "  Local  comercial " ends as "Local
  // comercial".
  const QJsonArray hojas{
      HojaLibro("c_EntidadesFederativas", estados),
      HojaLibro("c_TipoInmueble", {QJsonArray{"CLAVE", "DESCRIPCION"}, QJsonArray{1, "Terreno"},
                                   QJsonArray{"03", "Casa habitación"}, QJsonArray{"05", "  Local  comercial "}}),
  };
  // The extension in the name decides the format of the workbook. The environment is shared, so
  // the .xlsx rows replace those that came from the .xls.
  for (const char* formato : {"notarios.xls", "notarios.xlsx"}) {
    SCOPED_TRACE(formato);
    const QString ruta = GeneraLibro(hojas, formato);
    // The second pass finds the table already filled, and must leave neither more rows nor
    // different ones.
    for (int vez = 0; vez < 2; ++vez) {
      e.mensajes.mensajes.clear();
      EXPECT_TRUE(e.importador.ImportaCatalogoNotarios(ruta, "EntidadesFederativas"))
          << e.mensajes.Textos().join("\n").toStdString();
      EXPECT_TRUE(e.importador.ImportaCatalogoNotarios(ruta, "TipoInmueble"))
          << e.mensajes.Textos().join("\n").toStdString();
      EXPECT_EQ(e.Contenido("CAT_ENTIDADESFEDERATIVAS"), esperados);
      EXPECT_EQ(e.Contenido("CAT_TIPOINMUEBLE"),
                (QStringList{"01|Terreno", "03|Casa habitacion", "05|Local comercial"}));
    }
  }
}

TEST(ImportaCatalogos, LimpiezaDeCeldas) {
  // Each input goes through three cleaners. The CFDI one drops quote marks and makes accented
  // vowels plain; the foreign-trade one makes curly quotes straight and accented capitals small;
  // the Carta Porte one only takes blanks off the ends, and a tab does not count as one. In the
  // first two, characters are dropped before blanks are joined: "a \t b" loses the tab, is left
  // with two blanks and ends as "a b". A no-break space is kept by all three.
  const struct { const char* entrada; const char* catalogo; const char* comercioExterior; const char* cartaPorte; } casos[] = {
      {"  Ciudad  de   México  ", "Ciudad de Mexico", "Ciudad de México", "Ciudad  de   México"},
      {"Nº 5 a 20° “grande”", "No 5 a 20o grande", "No 5 a 20o \"grande\"", "Nº 5 a 20° “grande”"},
      {"D'Artagnan ´x’ `y`", "DArtagnan x y", "D'Artagnan 'x' y", "D'Artagnan ´x’ `y`"},
      {"AB\tC\r\nD\vE", "ABCDE", "ABCDE", "AB\tC\r\nD\vE"},
      {"ÁÉÍÓÚ ÀÈÌÒÙ áéíóú", "AEIOU AEIOU aeiou", "áéíóú áéíóú áéíóú", "ÁÉÍÓÚ ÀÈÌÒÙ áéíóú"},
      {"Año pingüino à øª", "Año pingüino à a", "Año pingüino à a", "Año pingüino à øª"},
      {"\tcon tabulador ", "con tabulador", "con tabulador", "\tcon tabulador"},
      {"   ", "", "", ""},
      {"", "", "", ""},
      // Blanks that meet once a character between them is dropped, control
      // characters before or after blanks, quote marks at the ends.
      {"a \t b", "a b", "a b", "a \t b"},
      {"\t  x", "x", "x", "\t  x"},
      {" x \t ", "x", "x", "x \t"},
      {" \n ", "", "", "\n"},
      {"x ` y", "x y", "x y", "x ` y"},
      {"ÉL dijo: 'sí'", "EL dijo: si", "éL dijo: 'sí'", "ÉL dijo: 'sí'"},
      {"“Ñandú”  ´x´", "Ñandu x", "\"Ñandú\" 'x'", "“Ñandú”  ´x´"},
      {"Texto limpio 123", "Texto limpio 123", "Texto limpio 123", "Texto limpio 123"},
      {"\u00A0x\u00A0", "\u00A0x\u00A0", "\u00A0x\u00A0", "\u00A0x\u00A0"},
      {"Guion – largo  ´ y ‘cita’", "Guion – largo y ‘cita", "Guion – largo ' y ‘cita'", "Guion – largo  ´ y ‘cita’"},
  };
  for (const auto& c : casos) {
    const QString entrada = QString::fromUtf8(c.entrada);
    EXPECT_EQ(LimpiaTextoCatalogo(entrada), QString::fromUtf8(c.catalogo)) << c.entrada;
    EXPECT_EQ(LimpiaTextoCatalogoCE(entrada), QString::fromUtf8(c.comercioExterior)) << c.entrada;
    EXPECT_EQ(LimpiaValorCP(entrada), QString::fromUtf8(c.cartaPorte)) << c.entrada;
  }
  // A NUL is no character the cleaners drop: it stays, after a change or not,
  // for the insert to refuse.
  const auto conNul = [](const char* antes) { return QString::fromUtf8(antes) + QChar(0) + QStringLiteral("b"); };
  // The NUL is added as a QChar because a C string ends at its first NUL and would lose the "b"
  // after it. The first check is the text with nothing to clean; the next two pass through a
  // replacement as well.
  EXPECT_EQ(LimpiaTextoCatalogo(conNul("a")), conNul("a"));
  EXPECT_EQ(LimpiaTextoCatalogo(conNul("á")), conNul("a"));
  EXPECT_EQ(LimpiaTextoCatalogoCE(conNul("Á")), conNul("á"));
  // With numero true the value is n and the text is not used: 1010101 with a mask of 8 gives
  // "01010101", and 1.5 gives an empty text because it is not a whole number. Text is masked by
  // its digits without leading zeros: "0001" with 2 gives "01". If those digits do not fit they
  // are not cut and the zeros stay: "0101210100" has nine left for a mask of 8. The last case has
  // 22 digits, so its length alone must not rule it out.
  const struct { const char* valor; bool numero; double n; int ceros; const char* esperado; } mascaras[] = {
      {"", true, 1, 2, "01"},          {"", true, 1010101, 8, "01010101"}, {"", true, 123, 2, "123"},
      {"1000", false, 0, 5, "01000"},  {"0001", false, 0, 2, "01"},        {"G01", false, 0, 2, "G01"},
      {"", false, 0, 2, ""},           {"", true, 1.5, 2, ""},             {" 7 ", false, 0, 3, "007"},
      {"0101210100", false, 0, 8, "0101210100"}, {"123", false, 0, 2, "123"},
      // Only ASCII digits between ASCII blanks are a number; anything else stays as written.
      {"\v\f 12\r\n", false, 0, 4, "0012"},   {"12 a", false, 0, 4, "12 a"},     {"1 2", false, 0, 4, "1 2"},
      {"\u00A012", false, 0, 4, "\u00A012"},   {"\u0661\u0662", false, 0, 4, "\u0661\u0662"},
      {" \t ", false, 0, 2, " \t "},           {"99999999999999999999", false, 0, 2, "99999999999999999999"},
      {" 00123456789 ", false, 0, 4, "00123456789"},
      // Digits the mask takes: without their leading zeros, padded to it.
      {"000", false, 0, 2, "00"},   {"012", false, 0, 2, "12"},   {" 12 ", false, 0, 2, "12"},
      {"12", false, 0, 2, "12"},     {"0000000000000000000012", false, 0, 3, "012"},
  };
  // The mask is a minimum length, not a maximum: "123" with a mask of 2 comes out whole.
  for (const auto& m : mascaras)
    EXPECT_EQ(AplicaMascara(QString::fromUtf8(m.valor), m.numero, m.n, m.ceros), QString::fromUtf8(m.esperado))
        << m.valor << " " << m.n;
}

// The SAT's "no limit" maximum amount is stored as the SAT writes it.
TEST(ImportaCatalogos, MaximoDelSatCabeEnSuColumna) {
  EntornoImportacion e;
  // The amount has 18 digits before the point and 6 after it, more than a double can hold exactly,
  // so it is given as text. With its point it takes 25 characters.
  const QString ruta = GeneraLibro(
      {HojaLibro("c_TipoDeComprobante", {QJsonArray{"C_TIPODECOMPROBANTE", "DESCRIPCION", "VALORMAXIMO", "VALORMAXIMONDS"},
                                         QJsonArray{"I", "Ingreso", "999999999999999999.999999", N},
                                         QJsonArray{"T", "Traslado", 0, N}})},
      "maximo.xlsx");
  EXPECT_TRUE(e.importador.ImportaHojaCatalogo33(ruta, "TipoDeComprobante"));
  EXPECT_EQ(e.mensajes.Textos(), QStringList());
  // The amount must come back digit for digit, neither rounded nor in exponent form. The bar at
  // the end of each row is the blank that the null cell of VALORMAXIMONDS leaves, which is not
  // shown as <null>.
  EXPECT_EQ(e.Contenido("CAT_TIPODECOMPROBANTE"),
            QStringList({"I|Ingreso|999999999999999999.999999|", "T|Traslado|0|"}));
}

}  // namespace
