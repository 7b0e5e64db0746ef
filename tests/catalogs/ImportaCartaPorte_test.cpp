// The Carta Porte catalog template, and the address catalogs that it shares
// with the foreign-trade import.
#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/ImportacionCartaPorte.h"

namespace {

// The parameter is the workbook's extension, so one template description gives both an .xls and an
// .xlsx run. The fixture itself holds nothing: the test body makes its own EntornoImportacion, and
// no rows pass from one format to the other.
class ImportaPlantillaCartaPorte : public ::testing::TestWithParam<const char*> {};

// Runs the whole import first, then checks it from three sides: the summary message, the row count
// of each table, and one known row per table. A last import of a single colony entry checks that
// rows are replaced and not added.
TEST_P(ImportaPlantillaCartaPorte, TodosLosCatalogos) {
  EntornoImportacion e;
  const QString ruta = LibroPlantilla("plantilla_cartaporte.json", GetParam());
  ImportacionCartaPorte importacion(e.sesion, e.importador);
  int avance = 0;
  // The callback compares before anything else can move the counter, so positions must arrive as
  // 1, 2, 3 and so on, with no gap and no repeat. An empty catalog name together with true asks
  // for every catalog.
  importacion.Importa(ruta, QString(), true, [&](int pos, const QString&) { EXPECT_EQ(pos, ++avance); });
  // 28 catalogs found in the workbook plus the 7 it lacks: a missing catalog still takes a step of
  // the progress.
  EXPECT_EQ(avance, 35);
  // The order matters: the loop that builds the expected summary walks these counts in step with
  // Catalogos(), so a row moved here pairs a catalog with another one's count.
  const struct { const char* tabla; qint64 filas; } cuentas[] = {
      {"CAT_TRANSPORTE_CP", 4}, {"CAT_TIPOESTACION_CP", 3}, {"CAT_ESTACIONES_CP", 27}, {"CAT_CLAVEUNIDADPESO_CP", 25},
      {"CAT_CLAVEPRODSERVCP_CP", 5}, {"CAT_MATERIALPELIGROSO_CP", 25}, {"CAT_TIPOEMBALAJE_CP", 20},
      {"CAT_TIPOPERMISO_CP", 26}, {"CAT_CONFIGAUTOTRANSPORTE_CP", 34}, {"CAT_TIPOREMOLQUE_CP", 31},
      {"CAT_CONFMARITIMA_CP", 15}, {"CAT_TIPOCARGA_CP", 6}, {"CAT_CONTENEDORMARITIMO_CP", 12},
      {"CAT_NUMAUTORIZACIONNAVIERO_CP", 20}, {"CAT_CODIGOTRANSPORTEAEREO_CP", 20}, {"CAT_CLAVEPRODSTCC_CP", 5},
      {"CAT_TIPOSERVICIOS_CP", 4}, {"CAT_DERECHOSDEPASO_CP", 20}, {"CAT_TIPOCARRO_CP", 11}, {"CAT_CONTENEDOR_CP", 5},
      {"CAT_PARTETRANSPORTE_CP", 12}, {"CAT_FIGURATRANSPORTE_CP", 4}, {"CAT_TIPODETRAFICO_CP", 4},
      {"CAT_COLONIA", 78}, {"CAT_LOCALIDAD", 80}, {"CAT_MUNICIPIO", 27},
  };
  // The template holds the 2.0 catalogs: the seven that 3.1 adds are named as
  // missing; each catalog imported is told with the rows it took (those its
  // table holds) and its sheets, the three colony sheets once.
  QStringList renglones;
  int i = 0;
  // 28 names give 26 counts, because the three colony entries share CAT_COLONIA. Colonia_2 and
  // Colonia_3 are skipped before i advances, which keeps the two lists aligned.
  for (const QString& nombre : ImportacionCartaPorte::Catalogos().mid(0, 28)) {
    if (nombre == "Colonia_2" || nombre == "Colonia_3") continue;
    // The colonies are told once, under their first entry, with all their sheets: "Colonia_1 78
    // (c_Colonia_1, c_Colonia_2, c_Colonia_3)". Any other catalog has the one sheet named c_ plus
    // its own name.
    const QString hojas = nombre == "Colonia_1" ? QStringLiteral("c_Colonia_1, c_Colonia_2, c_Colonia_3") : "c_" + nombre;
    renglones << QStringLiteral("%1 %2 (%3)").arg(nombre).arg(cuentas[i++].filas).arg(hojas);
  }
  // Fatal on purpose of the pairing: with a different total, names and counts would no longer
  // correspond and the comparison below would mean nothing.
  ASSERT_EQ(i, int(std::size(cuentas)));
  // Comparing the complete list also proves that the run gave a single message. The missing
  // catalogs are listed apart from the imported ones and are not counted as errors.
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{"Catálogos importados correctamente:\r\n" + ImportacionCartaPorte::Catalogos().mid(0, 28).join(", ") +
                        "\r\nNo están en el libro " + QFileInfo(ruta).fileName() +
                        ": RegimenAduanero, DocumentoAduanero, SectorCOFEPRIS, FormaFarmaceutica, CondicionesEspeciales, "
                        "TipoMateria, RegistroISTMO.\r\nRenglones importados: " + renglones.join("; ") + "."});

  for (const auto& c : cuentas) EXPECT_EQ(e.Cuenta(c.tabla), c.filas) << c.tabla;

  // One lookup per table, its key bound to the question mark as text, so a key stored as "1"
  // instead of "01" finds nothing. Joining a NULL with || yields NULL, hence the COALESCE around
  // CONTENEDOR, which is NULL for TS01.
  const struct { const char* consulta; const char* clave; const char* esperado; } filas[] = {
      {"SELECT DESCRIPCION FROM CAT_TRANSPORTE_CP WHERE C_TRANSPORTE = ?", "01", "Autotransporte"},
      {"SELECT DESCRIPCION || '|' || C_TRANSPORTE FROM CAT_TIPOESTACION_CP WHERE C_ESTACION = ?", "01",
       "Origen Nacional|02, 03 y 04"},
      {"SELECT DESCRIPCION || '|' || C_TRANSPORTE || '|' || NACIONALIDAD FROM CAT_ESTACIONES_CP WHERE C_IDENTIFICACION = ?",
       "PM001", "Rosarito|02|México"},
      {"SELECT NOMBRE || '|' || BANDERA FROM CAT_CLAVEUNIDADPESO_CP WHERE C_UNIDAD = ?", "Tu", "Contenedor externo|Embalaje"},
      {"SELECT DESCRIPCION || '|' || M_PELIGROSO FROM CAT_CLAVEPRODSERVCP_CP WHERE C_PRODUCTO = ?", "11101700",
       "Metales de base|0,1"},
      {"SELECT CLASE_DIV FROM CAT_MATERIALPELIGROSO_CP WHERE C_MATERIALPELIGROSO = ?", "0004", "1.1D"},
      {"SELECT DESCRIPCION FROM CAT_TIPOEMBALAJE_CP WHERE C_DESIGNACION = ?", "1A1",
       "Bidones (Tambores) de Acero 1 de tapa no desmontable"},
      {"SELECT C_TRANSPORTE FROM CAT_TIPOPERMISO_CP WHERE CLAVE = ?", "TPAF01", "01"},
      {"SELECT NUM_EJES || '|' || NUM_LLANTAS || '|' || REMOLQUE FROM CAT_CONFIGAUTOTRANSPORTE_CP WHERE C_NOMENCLATURA = ?",
       "VL", "2|4|0, 1"},
      {"SELECT DESCRIPCION FROM CAT_TIPOREMOLQUE_CP WHERE C_TIPOREMOLQUE = ?", "CTR001", "Caballete"},
      {"SELECT DESCRIPCION FROM CAT_CONFMARITIMA_CP WHERE C_CONFIGMARITIMA = ?", "B01", "Abastecedor"},
      {"SELECT DESCRIPCION FROM CAT_TIPOCARGA_CP WHERE C_TIPOCARGA = ?", "CGS", "Carga General Suelta"},
      {"SELECT DESCRIPCION FROM CAT_CONTENEDORMARITIMO_CP WHERE C_CONTENEDORMARITIMO = ?", "CM001",
       "Contenedores refrigerados de 20FT"},
      {"SELECT C_NUMAUTORIZACIONNAVIERO FROM CAT_NUMAUTORIZACIONNAVIERO_CP WHERE C_NUMAUTORIZACIONNAVIERO = ?",
       "ANC001/2023", "ANC001/2023"},
      {"SELECT NOMBRE_AEROLINEA || '|' || D_OACI FROM CAT_CODIGOTRANSPORTEAEREO_CP WHERE C_IDENTIFICACION = ?", "CA001",
       "All Nippon Airways LTD|ANA"},
      {"SELECT DESCRIPCION FROM CAT_CLAVEPRODSTCC_CP WHERE C_STCC = ?", "011", "Algodón en rama"},
      {"SELECT DESCRIPCION || '|' || COALESCE(CONTENEDOR, '<null>') FROM CAT_TIPOSERVICIOS_CP WHERE CLAVE = ?", "TS01",
       "Carros Ferroviarios|<null>"},
      {"SELECT DERECHO_PASO || '|' || OTORGA_RECIBE FROM CAT_DERECHOSDEPASO_CP WHERE C_DERECHOSDEPASO = ?", "CDP001",
       "D-1|Recibe"},
      {"SELECT TIPO_CARRO || '|' || CONTENEDOR FROM CAT_TIPOCARRO_CP WHERE CLAVE = ?", "TC01", "Furgón|0"},
      {"SELECT TIPO_CONTENEDOR FROM CAT_CONTENEDOR_CP WHERE CLAVE = ?", "TC01", "20'"},
      {"SELECT DESCRIPCION FROM CAT_PARTETRANSPORTE_CP WHERE CLAVE = ?", "PT01", "Camión unitario"},
      {"SELECT DESCRIPCION FROM CAT_FIGURATRANSPORTE_CP WHERE CLAVE = ?", "01", "Operador"},
      {"SELECT DESCRIPCION FROM CAT_TIPODETRAFICO_CP WHERE CLAVE = ?", "TT01", "Tráfico local"},
      {"SELECT CLAVECP || '|' || DESCOLONIA FROM CAT_COLONIA WHERE CLAVECOLONIA = ?", "0002", "20000|San José"},
      {"SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = 'AGU' AND C_LOCALIDAD = ?", "01", "Aguascalientes"},
      {"SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_ESTADO = 'CMX' AND C_MUNICIPIO = ?", "015", "Cuauhtémoc"},
  };
  // The result must be exactly one row: a key that is absent and a key stored twice both fail
  // here.
  for (const auto& f : filas)
    EXPECT_EQ(e.Filas(f.consulta, {QString::fromUtf8(f.clave)}), QStringList{QString::fromUtf8(f.esperado)}) << f.consulta;

  // A second run, or a colony entry alone, replaces the colonies: never twice.
  e.mensajes.mensajes.clear();
  // Any of the colony entries loads all the colony sheets, although the message names just the
  // entry asked for. Adding the rows without clearing the table first would give 156 instead of
  // 78.
  importacion.Importa(ruta, "Colonia_2", false);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Catálogo Colonia_2 importado correctamente."});
  EXPECT_EQ(e.Cuenta("CAT_COLONIA"), 78);
  e.base.GuardaArtefacto("cartaporte.sqlite");
}

INSTANTIATE_TEST_SUITE_P(Formatos, ImportaPlantillaCartaPorte, ::testing::Values("xls", "xlsx"),
                         [](const auto& i) { return std::string(i.param); });

// Colonies, localities and municipalities are stored in one key form by both
// imports: the one in which the postal codes point at them.
TEST(ImportaCartaPorte, CatalogosCompartidosEnUnaSolaFormaDeClave) {
  EntornoImportacion e;
  const QString cfdi = LibroPlantilla("plantilla_cfdi40.json", "xlsx");
  const QString cp = LibroPlantilla("plantilla_cartaporte.json", "xls");
  // The postal codes go in first and stay untouched for the rest of the test: they are the fixed
  // side of every join below.
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(cfdi, "CodigoPostal"));
  // Both key columns must match, so a municipality stored as "1" would not meet a postal code that
  // says "001" and the count would drop. A municipality stored twice would raise it.
  const QString municipios =
      "SELECT COUNT(*) FROM CAT_CODIGOPOSTAL p JOIN CAT_MUNICIPIO m ON m.C_MUNICIPIO = p.C_MUNICIPIO AND "
      "m.C_ESTADO = p.C_ESTADO WHERE p.C_ESTADO = 'AGU'";
  // A postal code may have a blank locality, and such a code joins with none. This is why the
  // expected count is taken apart from the one for municipalities.
  const QString localidades =
      "SELECT COUNT(*) FROM CAT_CODIGOPOSTAL p JOIN CAT_LOCALIDAD l ON l.C_LOCALIDAD = p.C_LOCALIDAD AND "
      "l.C_ESTADO = p.C_ESTADO WHERE p.C_ESTADO = 'AGU'";
  // Counted from the colonies' side: each of the 78 must point at a postal code that exists.
  const QString colonias =
      "SELECT COUNT(*) FROM CAT_COLONIA c JOIN CAT_CODIGOPOSTAL p ON p.C_CODIGOPOSTAL = c.CLAVECP";
  // Limited to one state because the two templates carry different sets of municipalities: 39 rows
  // in the CFDI one, 27 in the Carta Porte one.
  const QString aguascalientes = "SELECT C_MUNICIPIO || '|' || C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_ESTADO = 'AGU' "
                                 "ORDER BY C_MUNICIPIO";
  const qint64 cpsAgu = e.con->Escalar("SELECT COUNT(*) FROM CAT_CODIGOPOSTAL WHERE C_ESTADO = 'AGU'").toLongLong();
  // The comparison with '' leaves out NULL as well as blank localities, since a comparison with
  // NULL is not true.
  const qint64 cpsAguConLocalidad =
      e.con->Escalar("SELECT COUNT(*) FROM CAT_CODIGOPOSTAL WHERE C_ESTADO = 'AGU' AND C_LOCALIDAD <> ''").toLongLong();
  // Without these two guards an empty postal code table would let the join checks pass as 0 equal
  // to 0.
  ASSERT_GT(cpsAgu, 5);
  ASSERT_GT(cpsAguConLocalidad, 0);

  for (const char* catalogo : {"Municipio", "Localidad", "Colonia"})
    ASSERT_TRUE(e.importador.ImportaHojaCatalogoCE(cfdi, catalogo)) << catalogo;
  EXPECT_EQ(e.con->Escalar(municipios).toLongLong(), cpsAgu);
  EXPECT_EQ(e.con->Escalar(localidades).toLongLong(), cpsAguConLocalidad);
  EXPECT_EQ(e.con->Escalar(colonias).toLongLong(), 78);
  // Kept to compare row by row after the other import has rewritten the same table.
  const QStringList deComercioExterior = e.Filas(aguascalientes);

  // Built over the same session and importer, so it writes to the tables that the foreign-trade
  // import has just filled.
  ImportacionCartaPorte importacion(e.sesion, e.importador);
  for (const char* catalogo : {"Municipio", "Localidad", "Colonia_1"}) importacion.Importa(cp, catalogo, false);
  // The messages are not cleared in this test, so this list also shows that the earlier CFDI and
  // foreign-trade imports said nothing when they succeeded.
  EXPECT_EQ(e.mensajes.Textos(), (QStringList{"Catálogo Municipio importado correctamente.",
                                              "Catálogo Localidad importado correctamente.",
                                              "Catálogo Colonia_1 importado correctamente."}));
  EXPECT_EQ(e.con->Escalar(municipios).toLongLong(), cpsAgu);
  EXPECT_EQ(e.con->Escalar(localidades).toLongLong(), cpsAguConLocalidad);
  EXPECT_EQ(e.con->Escalar(colonias).toLongLong(), 78);
  EXPECT_EQ(e.Filas(aguascalientes), deComercioExterior);
  // Pins the form itself, three digits with leading zeros. The comparison above would also accept
  // two imports that agree on some other form.
  EXPECT_EQ(deComercioExterior.first(), "001|Aguascalientes");
}

// Starts from a good import of the transports, then tries broken workbooks and paths. Each attempt
// must explain itself in one message, and the transports must survive all of them.
TEST(ImportaCartaPorte, CatalogosQueNoSePuedenImportar) {
  EntornoImportacion e;
  ImportacionCartaPorte importacion(e.sesion, e.importador);
  const QString plantilla = LibroPlantilla("plantilla_cartaporte.json", "xlsx");
  importacion.Importa(plantilla, "CveTransporte", false);
  // The rows that every later failure has to leave as they are. The size check makes sure that
  // there is something to lose.
  const QStringList transportes = e.Contenido("CAT_TRANSPORTE_CP");
  ASSERT_EQ(transportes.size(), 4);

  // A sheet without rows, one without a column its table needs, one too wide.
  const QString libro = GeneraLibro(
      {HojaLibro("c_CveTransporte", {QJsonArray{"C_TRANSPORTE", "Nombre"}, QJsonArray{1, "Autotransporte"}}),
       HojaLibro("c_TipoEstacion", {QJsonArray{"C_ESTACION", "Descripcion", "C_TRANSPORTE"}}),
       HojaLibro("c_TipoCarga", {QJsonArray{"C_TIPOCARGA", "Descripcion"}}),
       HojaLibro("c_ClaveTipoCarga", {QJsonArray{"C_TIPOCARGA", "Descripcion"},
                                      QJsonArray{QString(51, QChar('X')), "Demasiado larga"}})},
      "cartaporte_mala.xlsx");
  // Imported alone, a sheet with headers only (TipoEstacion) and a sheet that is not there
  // (Estaciones) get the same text. The long key has 51 characters for a column of 50, and row 2
  // is the first one under the headers.
  const struct { const char* catalogo; const char* mensaje; } casos[] = {
      {"CveTransporte", "No se pudo importar Catálogo CveTransporte: la hoja c_CveTransporte no tiene la columna Descripcion"},
      {"TipoEstacion", "No se pudo importar Catálogo TipoEstacion: No se pudo cargar el catálogo, no existe o la "
                       "estructura no es correcta"},
      {"Estaciones", "No se pudo importar Catálogo Estaciones: No se pudo cargar el catálogo, no existe o la estructura "
                     "no es correcta"},
      // A long value is quoted by its start and its length.
      {"ClaveTipoCarga", "No se pudo importar Catálogo ClaveTipoCarga: el valor \"XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
                         "X…\" (51 caracteres) de la columna C_TIPOCARGA (renglón 2 de la hoja c_ClaveTipoCarga) excede "
                         "los 50 caracteres de la columna"},
  };
  for (const auto& c : casos) {
    e.mensajes.mensajes.clear();
    importacion.Importa(libro, c.catalogo, false);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(c.mensaje)});
  }
  // The CveTransporte case failed on a missing column, so that failure must come without emptying
  // the table.
  EXPECT_EQ(e.Contenido("CAT_TRANSPORTE_CP"), transportes);

  // A run over that workbook: one message, each failure with its reason naming
  // the sheet, and the catalogs the workbook lacks.
  e.mensajes.mensajes.clear();
  // The same failures as above, now gathered: the run goes on after a catalog fails instead of
  // stopping at the first.
  importacion.Importa(libro, QString(), true);
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  const QString resumen = e.mensajes.Textos().first();
  EXPECT_TRUE(resumen.startsWith(
      "Catálogos con error: \r\n CveTransporte: la hoja c_CveTransporte no tiene la columna Descripcion.\r\n "
      "TipoEstacion: No se pudo cargar el catálogo, no existe o la estructura no es correcta.\r\n"))
      << resumen.toStdString();
  // Here a missing sheet is told apart from a failing one: Estaciones moves from the errors to the
  // list of what the workbook lacks.
  EXPECT_TRUE(resumen.contains("No están en el libro cartaporte_mala.xlsx: Estaciones, ClaveUnidadPeso,"))
      << resumen.toStdString();
  // Each failed catalog opens with a line break and a blank, so this counts failures: the two
  // pinned above and the key that is too long.
  EXPECT_EQ(resumen.count("\r\n "), 3) << resumen.toStdString();

  // A path that is not a workbook: one message that names the file.
  e.mensajes.mensajes.clear();
  QFile csv(CarpetaTemporal() + "/catalogos.csv");
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write("a,b\n");
  // Closing writes out what QFile still holds in its buffer; the import opens the file by its
  // path.
  csv.close();
  importacion.Importa(csv.fileName(), QString(), true);
  // The workbook is refused once as a whole, not once per catalog.
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains(csv.fileName())) << e.mensajes.Textos().first().toStdString();

  e.mensajes.mensajes.clear();
  // A path that does not exist has a fixed text of its own, unlike the file above, where only the
  // path is required in the message.
  importacion.Importa(CarpetaTemporal() + "/no_existe.xls", "CveTransporte", false);
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"El archivo " + CarpetaTemporal() + "/no_existe.xls no existe."});
  EXPECT_EQ(e.Contenido("CAT_TRANSPORTE_CP"), transportes);
}

}  // namespace
