// The CFDI 4.0 catalog template imported whole, from .xls and .xlsx, through
// the run of the import form; then the keys and descriptions of every catalog.
#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/ImportacionCatalogos40.h"

namespace {

// Parameterised by the extension of the workbook, which is also what names each run.
class ImportaPlantilla40 : public ::testing::TestWithParam<const char*> {};

// A single import feeds all the checks that follow, so they read the database and the messages but
// change neither. They go from the progress and the summary to row counts, then single rows, and
// end with the columns that this template cannot fill.
TEST_P(ImportaPlantilla40, TodosLosCatalogosConSusClavesYDescripciones) {
  EntornoImportacion e;
  const QString ruta = LibroPlantilla("plantilla_cfdi40.json", GetParam());
  ImportacionCatalogos40 importacion(e.sesion, e.importador);
  // Collects the names in the order in which the progress reports them; its size also serves as
  // the expected position.
  QStringList vistos;
  importacion.Importa(ruta, QString(), true, [&](int pos, const QString& nombre) {
    // The position is checked before the name is added: on the first call the list is empty and
    // pos must be 1.
    EXPECT_EQ(pos, vistos.size() + 1);
    vistos << nombre;
  });
  // One comparison covers the names, their order and their number, so a catalog skipped or
  // reported twice is caught.
  EXPECT_EQ(vistos, ImportacionCatalogos40::Catalogos());
  // Has to be fatal, because the next statement takes the first message and the list could be
  // empty.
  ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("\n").toStdString();
  const QString resumen = e.mensajes.Textos().first();
  // Only the start is fixed: every catalog is listed as correct and the errors are 0. The text
  // that follows "Renglones importados" is left open; the tables are counted one by one below.
  EXPECT_TRUE(resumen.startsWith("Catálogos importados correctamente: " + ImportacionCatalogos40::Catalogos().join(", ") +
                                 ". \r\nCatálogos erróneos: 0. \r\nRenglones importados: "))
      << resumen.toStdString();

  // Rows per table: the sheet's rows (the colonies and postal codes from all
  // their parts), none repeated in the fixture; the summary counts them too.
  const struct { const char* tabla; qint64 filas; } cuentas[] = {
      {"CAT_ADUANA", 50}, {"CAT_CLAVEPRODSERV", 20}, {"CAT_CLAVEUNIDAD", 11}, {"CAT_CODIGOPOSTAL", 39},
      {"CAT_FORMAPAGO", 22}, {"CAT_IMPUESTO", 3}, {"CAT_METODOPAGO", 2}, {"CAT_MONEDA", 10},
      {"CAT_NUMPEDIMENTOADUANA", 7}, {"CAT_PAIS", 12}, {"CAT_PATENTEADUANAL", 30}, {"CAT_REGIMENFISCAL", 19},
      {"CAT_TASAOCUOTA", 19}, {"CAT_TIPODECOMPROBANTE", 5}, {"CAT_TIPOFACTOR", 3}, {"CAT_TIPORELACION", 7},
      {"CAT_USOCFDI", 24}, {"CAT_EXPORTACION", 4}, {"CAT_PERIODICIDAD", 5}, {"CAT_MESES", 18}, {"CAT_OBJETOIMP", 8},
      {"CAT_TIPOCADENAPAGO", 1}, {"CAT_TIPOINMUEBLE", 10}, {"CAT_ENTIDADESFEDERATIVAS", 32},
      {"CAT_CLAVEPEDIMENTO", 1}, {"CAT_COLONIA", 78}, {"CAT_ESTADOS", 45}, {"CAT_FRACCIONARANCELARIA", 25},
      {"CAT_INCOTERM", 11}, {"CAT_LOCALIDAD", 80}, {"CAT_MOTIVOTRASLADO", 6}, {"CAT_MUNICIPIO", 39},
      {"CAT_TIPOOPERACION", 1}, {"CAT_UNIDADADUANA", 23}, {"CAT_CVERETENC", 28}, {"CAT_TIPOPAGORET", 4},
  };
  // Not fatal, so one run shows every table whose count is off, each labelled with its name.
  for (const auto& c : cuentas) EXPECT_EQ(e.Cuenta(c.tabla), c.filas) << c.tabla;

  // One row of each catalog, looked up by its key as the SAT writes it: keys
  // that the workbook holds as numbers get their zeros back, descriptions are
  // cleaned (CFDI: plain vowels, no quote marks; foreign trade: accents kept).
  const struct { const char* consulta; const char* clave; const char* esperado; } filas[] = {
      {"SELECT DESCRIPCION FROM CAT_ADUANA WHERE C_ADUANA = ?", "01", "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."},
      {"SELECT DESCRIPCION FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = ?", "01010101", "No existe en el catalogo"},
      {"SELECT NOMBRE FROM CAT_CLAVEUNIDAD WHERE C_CLAVEUNIDAD = ?", "H87", "Pieza"},
      {"SELECT C_ESTADO || '|' || C_MUNICIPIO || '|' || C_LOCALIDAD FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?",
       "20000", "AGU|001|01"},
      {"SELECT DESCRIPCION FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "03", "Transferencia electronica de fondos"},
      {"SELECT DESCRIPCION FROM CAT_IMPUESTO WHERE C_IMPUESTO = ?", "002", "IVA"},
      {"SELECT DESCRIPCION FROM CAT_METODOPAGO WHERE C_METODOPAGO = ?", "PUE", "Pago en una sola exhibicion"},
      {"SELECT DESCRIPCION || '|' || DECIMALES || '|' || PORCENTAJEVARIACION FROM CAT_MONEDA WHERE C_MONEDA = ?",
       "MXN", "Peso Mexicano|2|5"},
      {"SELECT PATENTE || '|' || EJERCICIO || '|' || CANTIDAD FROM CAT_NUMPEDIMENTOADUANA WHERE C_ADUANA = ?", "07",
       "3420|2024|100000"},
      {"SELECT DESCRIPCION FROM CAT_PAIS WHERE C_PAIS = ?", "CIV", "Côte dIvoire"},
      {"SELECT C_PATENTEADUANAL FROM CAT_PATENTEADUANAL WHERE C_PATENTEADUANAL = ?", "0074", "0074"},
      {"SELECT DESCRIPCION FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "626", "Regimen Simplificado de Confianza"},
      {"SELECT COUNT(*) FROM CAT_TASAOCUOTA WHERE RANGOOFIJO = 'Fijo' AND C_TASAOCUOTA_VALORMAXIMO = 0.16 AND "
       "TRASLADO = ?", "Sí", "1"},
      {"SELECT DESCRIPCION || '|' || COALESCE(VALORMAXIMO, '<null>') FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = ?",
       "T", "Traslado|0"},
      {"SELECT C_TIPOFACTOR FROM CAT_TIPOFACTOR WHERE C_TIPOFACTOR = ?", "Exento", "Exento"},
      {"SELECT DESCRIPCION FROM CAT_TIPORELACION WHERE C_TIPORELACION = ?", "04", "Sustitucion de los CFDI previos"},
      {"SELECT DESCRIPCION || '|' || C_REGIMENFISCALRECEPTOR FROM CAT_USOCFDI WHERE C_USOCFDI = ?", "G03",
       "Gastos en general.|601, 603, 606, 612, 620, 621, 622, 623, 624, 625, 626"},
      {"SELECT DESCRIPCION FROM CAT_EXPORTACION WHERE C_EXPORTACION = ?", "01", "No aplica"},
      {"SELECT DESCRIPCION FROM CAT_PERIODICIDAD WHERE C_PERIODICIDAD = ?", "05", "Bimestral"},
      {"SELECT DESCRIPCION FROM CAT_MESES WHERE C_MESES = ?", "13", "Enero-Febrero"},
      {"SELECT DESCRIPCION FROM CAT_OBJETOIMP WHERE C_OBJETOIMP = ?", "02", "Si objeto de impuesto."},
      {"SELECT DESCRIPCION FROM CAT_TIPOCADENAPAGO WHERE C_TIPOCADENA = ?", "01", "SPEI"},
      {"SELECT DESCRIPCION FROM CAT_TIPOINMUEBLE WHERE CLAVE = ?", "02", "Terreno con construccion"},
      {"SELECT DESCRIPCION FROM CAT_ENTIDADESFEDERATIVAS WHERE CLAVE = ?", "09", "CIUDAD DE MEXICO"},
      {"SELECT C_DESCRIPCION FROM CAT_CLAVEPEDIMENTO WHERE C_CLAVEPEDIMENTO = ?", "A1",
       "IMPORTACION O EXPORTACION DEFINITIVA"},
      {"SELECT CLAVECP || '|' || DESCOLONIA FROM CAT_COLONIA WHERE CLAVECOLONIA = ?", "0002", "20000|San José"},
      {"SELECT C_DESCRIPCION FROM CAT_ESTADOS WHERE C_ESTADO = 'CMX' AND C_PAIS = ?", "MEX", "Ciudad de México"},
      {"SELECT C_DESCRIPCION || '|' || C_UNIDAD FROM CAT_FRACCIONARANCELARIA WHERE C_FRACCIONARANCELARIA = ?",
       "01012101", "Reproductores de raza pura.|07"},
      {"SELECT DESCRIPCION FROM CAT_INCOTERM WHERE C_INCOTERM = ?", "CFR", "COSTE Y FLETE (PUERTO DE DESTINO CONVENIDO)."},
      {"SELECT C_DESCRIPCION FROM CAT_LOCALIDAD WHERE C_ESTADO = 'AGU' AND C_LOCALIDAD = ?", "01", "Aguascalientes"},
      {"SELECT C_DESCRIPCION FROM CAT_MOTIVOTRASLADO WHERE C_MOTIVOTRASLADO = ?", "01",
       "Envío de mercancias facturadas con anterioridad"},
      {"SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_ESTADO = 'CMX' AND C_MUNICIPIO = ?", "015", "Cuauhtémoc"},
      {"SELECT C_DESCRIPCION FROM CAT_TIPOOPERACION WHERE C_TIPOOPERACION = ?", "2", "Exportación"},
      {"SELECT C_DESCRIPCION FROM CAT_UNIDADADUANA WHERE C_UNIDADMEDIDA = ?", "01", "KILO"},
  };
  // The question mark is not always the whole key. For the rates it is TRASLADO and the answer is
  // a COUNT of "1"; for the states it is the country, with the state fixed in the query. "Côte
  // dIvoire" shows two rules of the cleaning at once: the apostrophe goes, while ô stays because
  // it is not among the vowels made plain.
  for (const auto& f : filas)
    EXPECT_EQ(e.Filas(f.consulta, {QString::fromUtf8(f.clave)}), QStringList{QString::fromUtf8(f.esperado)}) << f.consulta;
  // A template without the countries' patterns, the fractions' validity or the regimes' kinds of person leaves
  // them NULL: the rules that read them ask for the SAT's workbook.
  EXPECT_EQ(e.Cuenta("CAT_PAIS"), e.Filas("SELECT COUNT(*) FROM CAT_PAIS WHERE FORMATOCODIGOPOSTAL IS NULL AND "
                                          "AGRUPACIONES IS NULL", {}).value(0).toLongLong());
  // The rows with a NULL are compared with all the rows, so a single fraction with a start date
  // makes the second number smaller. An empty string stored in place of NULL would fail in the
  // same way.
  EXPECT_EQ(e.Cuenta("CAT_FRACCIONARANCELARIA"),
            e.Filas("SELECT COUNT(*) FROM CAT_FRACCIONARANCELARIA WHERE INICIOVIGENCIA IS NULL", {}).value(0).toLongLong());
  // Both columns must be NULL in the same row; a regime with just one of them filled is not
  // counted and breaks the equality.
  EXPECT_EQ(e.Cuenta("CAT_REGIMENFISCAL"),
            e.Filas("SELECT COUNT(*) FROM CAT_REGIMENFISCAL WHERE FISICA IS NULL AND MORAL IS NULL", {}).value(0).toLongLong());
  // Nor the taxes' uses, the accounts' patterns or the product keys' transfers and complement.
  for (const auto& [tabla, columnas] : std::vector<std::pair<const char*, const char*>>{
           {"CAT_IMPUESTO", "RETENCION IS NULL AND TRASLADO IS NULL"},
           {"CAT_FORMAPAGO", "PATRONCUENTAORDENANTE IS NULL AND PATRONCUENTABENEFICIARIA IS NULL"},
           {"CAT_CLAVEPRODSERV", "IVATRASLADADO IS NULL AND IEPSTRASLADADO IS NULL AND COMPLEMENTO IS NULL"}}) {
    // An empty table would satisfy the next check as 0 equal to 0, so the rows must be there
    // first.
    EXPECT_GT(e.Cuenta(tabla), 0) << tabla;
    // Table and column names cannot be bound as parameters in SQL, so they are written into the
    // text. They come from the literals of this loop. value(0) gives an empty string if the query
    // returns nothing, which converts to 0 and fails against the count above.
    EXPECT_EQ(e.Cuenta(tabla),
              e.Filas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(tabla), QLatin1String(columnas)), {})
                  .value(0)
                  .toLongLong())
        << tabla;
  }
  e.base.GuardaArtefacto("catalogos40.sqlite");
}

// Both runs appear under the prefix Formatos, ending in xls and xlsx. GoogleTest accepts only
// letters, digits and underscores in such a suffix, so a new parameter must keep to them or be
// converted here.
INSTANTIATE_TEST_SUITE_P(Formatos, ImportaPlantilla40, ::testing::Values("xls", "xlsx"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
