// Every CFDI catalog sheet of the SAT, as published (a title row above the column
// names, keys as the SAT writes them, its "no limit" maximum amounts), imported
// from .xls and .xlsx; the column that holds those amounts on older databases;
// keys with blanks around them.
#include "catalogs/ImportaPrueba.h"
#include "schema/PasosArranque.h"

namespace {

const QJsonValue N = QJsonValue::Null;

// Data rows of each sheet of the committed description (title and header rows off).
QMap<QString, qint64> FilasPorHoja() {
  QFile f(DatoPrueba("catalogs/catalogos_sat_cfdi.json"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QMap<QString, qint64> r;
  for (const QJsonValue& h : QJsonDocument::fromJson(f.readAll()).object().value("hojas").toArray())
    r.insert(h.toObject().value("nombre").toString(), h.toObject().value("filas").toArray().size() - 2);
  return r;
}

class ImportaCatalogosSat : public ::testing::TestWithParam<const char*> {};

TEST_P(ImportaCatalogosSat, CadaHojaConSusFilasPublicadas) {
  EntornoImportacion e;
  const QString ruta = LibroPlantilla("catalogos_sat_cfdi.json", GetParam());
  const QMap<QString, qint64> filas = FilasPorHoja();
  int catalogos = 0;
  for (const DefCatalogo& d : CatalogosSat()) {
    if (d.familia != FamiliaCatalogo::Cfdi) continue;
    ++catalogos;
    e.mensajes.mensajes.clear();
    EXPECT_TRUE(e.importador.ImportaHojaCatalogo33(ruta, d.nombre)) << d.nombre.toStdString();
    EXPECT_EQ(e.mensajes.Textos(), QStringList()) << d.nombre.toStdString();
    qint64 esperadas = 0;
    for (const QString& h : d.hojas) esperadas += filas.value(h, -1000);
    EXPECT_EQ(e.Cuenta(d.tabla), esperadas) << d.tabla.toStdString();
  }
  EXPECT_EQ(catalogos, 21);

  // The voucher types with the SAT's own maximum amounts.
  EXPECT_EQ(e.Filas("SELECT C_TIPODECOMPROBANTE, DESCRIPCION, VALORMAXIMO, VALORMAXIMONDS FROM CAT_TIPODECOMPROBANTE "
                    "ORDER BY C_TIPODECOMPROBANTE"),
            QStringList({"E|Egreso|999999999999999999.999999|", "I|Ingreso|999999999999999999.999999|",
                         "N|Nomina|999999999999999999.999999|", "P|Pago|999999999999999999.999999|",
                         "T|Traslado|0|"}));
  // Keys as the SAT writes them, numeric-looking ones included.
  const struct { const char* consulta; const char* clave; const char* esperado; } claves[] = {
      {"SELECT C_PATENTEADUANAL FROM CAT_PATENTEADUANAL WHERE C_PATENTEADUANAL = ?", "0000", "0000"},
      {"SELECT C_PATENTEADUANAL FROM CAT_PATENTEADUANAL WHERE C_PATENTEADUANAL = ?", "0074", "0074"},
      {"SELECT DESCRIPCION FROM CAT_ADUANA WHERE C_ADUANA = ?", "01", "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."},
      {"SELECT DESCRIPCION FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "601", "General de Ley Personas Morales"},
      {"SELECT C_ESTADO || '|' || C_MUNICIPIO FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?", "01000", "CMX|010"},
      {"SELECT DESCRIPCION FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = ?", "01010101", "No existe en el catalogo"},
      {"SELECT NOMBRE FROM CAT_CLAVEUNIDAD WHERE C_CLAVEUNIDAD = ?", "H87", "Pieza"},
      {"SELECT DESCRIPCION || '|' || DECIMALES || '|' || PORCENTAJEVARIACION FROM CAT_MONEDA WHERE C_MONEDA = ?", "MXN",
       "Peso Mexicano|2|5"},
      {"SELECT COUNT(*) FROM CAT_TASAOCUOTA WHERE RANGOOFIJO = 'Fijo' AND C_TASAOCUOTA_VALORMAXIMO = 0.16 AND "
       "IMPUESTO = ?", "IVA", "1"},
      {"SELECT DESCRIPCION FROM CAT_OBJETOIMP WHERE C_OBJETOIMP = ?", "02", "Si objeto de impuesto."},
      {"SELECT DESCRIPCION FROM CAT_TIPORELACION WHERE C_TIPORELACION = ?", "04", "Sustitucion de los CFDI previos"},
      {"SELECT DESCRIPCION FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "99", "Por definir"},
  };
  for (const auto& c : claves)
    EXPECT_EQ(e.Filas(c.consulta, {QString::fromUtf8(c.clave)}), QStringList{QString::fromUtf8(c.esperado)})
        << c.consulta << " " << c.clave;
  e.base.GuardaArtefacto(QStringLiteral("catalogos-sat-%1.sqlite").arg(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Formatos, ImportaCatalogosSat, ::testing::Values("xls", "xlsx"),
                         [](const auto& i) { return std::string(i.param); });

// A sheet whose title rows are not followed by the catalog's column names is
// refused with the reason, and the table keeps its rows.
TEST(ImportaCatalogosSatFormato, TituloSinEncabezadosSeRechazaDiciendoPorQue) {
  EntornoImportacion e;
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(LibroPlantilla("catalogos_sat_cfdi.json", "xlsx"), "Aduana"));
  const QStringList antes = e.Contenido("CAT_ADUANA");
  const QString ruta = GeneraLibro(
      {HojaLibro("c_Aduana", {QJsonArray{"Catálogo de aduanas."}, QJsonArray{"Clave", "Descripción"},
                              QJsonArray{"01", "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."}})},
      "aduana_sin_encabezados.xls");
  EXPECT_FALSE(e.importador.ImportaHojaCatalogo33(ruta, "Aduana"));
  EXPECT_EQ(e.mensajes.Textos(),
            QStringList{"No se pudo importar el Catálogo Aduana: la hoja c_Aduana no tiene la columna C_ADUANA en su "
                        "renglón de encabezados (se buscó en sus primeros 11 renglones)"});
  EXPECT_EQ(e.Contenido("CAT_ADUANA"), antes);
}

// Blanks around a key are dropped on both sides, so the key is found as typed.
TEST(ImportaCatalogosSatFormato, ClavesConBlancosAlrededor) {
  EntornoImportacion e;
  const QString ruta = GeneraLibro(
      {HojaLibro("c_UsoCFDI", {QJsonArray{"C_USOCFDI", "DESCRIPCION", "C_REGIMENFISCALRECEPTOR"},
                               QJsonArray{"  G01", "Adquisición de mercancías.", "601, 603"},
                               QJsonArray{"G03  ", "Gastos en general.", "601"}, QJsonArray{" \tS01 ", "Sin efectos", N}}),
       HojaLibro("c_Aduana", {QJsonArray{"C_ADUANA", "DESCRIPCION"}, QJsonArray{" 01", "ACAPULCO"}})},
      "claves_con_blancos.xlsx");
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(ruta, "UsoCFDI"));
  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(ruta, "Aduana"));
  EXPECT_EQ(e.Contenido("CAT_USOCFDI"),
            QStringList({"G01|Adquisicion de mercancias.|601, 603", "G03|Gastos en general.|601", "S01|Sin efectos|"}));
  EXPECT_EQ(e.Contenido("CAT_ADUANA"), QStringList{"01|ACAPULCO"});
}

// A database made when the maximum amounts were int columns gets them widened at
// start-up, keeping its values, and then takes the SAT's sheet.
TEST(ImportaCatalogosSatFormato, ColumnaDelMaximoEnUnaBaseAnterior) {
  EntornoImportacion e;
  ASSERT_TRUE(e.con->BorraTabla("CAT_TIPODECOMPROBANTE"));
  const DefTabla anterior{"CAT_TIPODECOMPROBANTE",
                          {{"C_TIPODECOMPROBANTE", "varchar(10)"}, {"DESCRIPCION", "varchar(50)"},
                           {"VALORMAXIMO", "int"}, {"VALORMAXIMONDS", "int"}}};
  ASSERT_TRUE(e.con->CreaTabla(anterior));
  e.con->Inserta("CAT_TIPODECOMPROBANTE", {"C_TIPODECOMPROBANTE", "DESCRIPCION", "VALORMAXIMO"}, {"T", "Traslado", 0});
  EXPECT_EQ(e.con->Columna("CAT_TIPODECOMPROBANTE", "VALORMAXIMO").tipo, "int");

  EXPECT_TRUE(AmpliaColumnas33(e.sesion));
  for (const char* c : {"VALORMAXIMO", "VALORMAXIMONDS"}) {
    const InfoColumna i = e.con->Columna("CAT_TIPODECOMPROBANTE", c);
    EXPECT_EQ(i.tipo, "varchar") << c;
    EXPECT_EQ(i.longitud, 30) << c;
  }
  EXPECT_EQ(e.Contenido("CAT_TIPODECOMPROBANTE"), QStringList{"T|Traslado|0|<null>"});
  // A second start finds nothing to change.
  const int ddl = e.con->ContadorDDL();
  EXPECT_TRUE(AmpliaColumnas33(e.sesion));
  EXPECT_EQ(e.con->ContadorDDL(), ddl);

  ASSERT_TRUE(e.importador.ImportaHojaCatalogo33(LibroPlantilla("catalogos_sat_cfdi.json", "xls"), "TipoDeComprobante"));
  EXPECT_EQ(e.Filas("SELECT VALORMAXIMO FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = 'I'"),
            QStringList{"999999999999999999.999999"});
}

}  // namespace
