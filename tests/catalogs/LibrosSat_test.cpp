// The SAT's own catalog workbooks (tests/data/catalogs/sat, unedited) imported
// through their forms with "Importar Todos", as a new user does: every catalog
// sheet stores its rows less those whose validity ended, keys as the SAT writes
// them, and one message tells what was imported and what was not.
#include <QCheckBox>
#include <QComboBox>
#include <QMap>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "catalogs/ImportaPrueba.h"
#include "catalogs/importacion/forms/frmImportaCatalogos33.h"
#include "catalogs/importacion/forms/frmImportaCatalogos40.h"
#include "catalogs/importacion/forms/frmImportaCatalogosCartaPorte.h"

namespace {

struct Destino {
  const char* tabla;
  QStringList hojas;  // the workbook's sheets that feed it
};

struct LibroSat {
  const char* archivo;
  const char* forma;  // "40", "33" or "cp"
  std::vector<Destino> destinos;
  QStringList intactas = {};  // tables of CFDI that a same-named sheet of the workbook must not touch
};

const std::vector<LibroSat>& Libros() {
  static const std::vector<LibroSat> libros{
      {"cfdi_40.xls", "40",
       {{"CAT_ADUANA", {"c_Aduana"}}, {"CAT_CLAVEPRODSERV", {"c_ClaveProdServ"}}, {"CAT_CLAVEUNIDAD", {"c_ClaveUnidad"}},
        {"CAT_CODIGOPOSTAL", {"c_CodigoPostal_Parte_1", "c_CodigoPostal_Parte_2"}},
        {"CAT_COLONIA", {"C_Colonia_1", "C_Colonia_2", "C_Colonia_3"}}, {"CAT_ESTADOS", {"c_Estado"}},
        {"CAT_EXPORTACION", {"c_Exportacion"}}, {"CAT_FORMAPAGO", {"c_FormaPago"}}, {"CAT_IMPUESTO", {"c_Impuesto"}},
        {"CAT_LOCALIDAD", {"C_Localidad"}}, {"CAT_MESES", {"c_Meses"}}, {"CAT_METODOPAGO", {"c_MetodoPago"}},
        {"CAT_MONEDA", {"c_Moneda"}}, {"CAT_MUNICIPIO", {"C_Municipio"}},
        {"CAT_NUMPEDIMENTOADUANA", {"c_NumPedimentoAduana"}}, {"CAT_OBJETOIMP", {"c_ObjetoImp"}},
        {"CAT_PAIS", {"c_Pais"}}, {"CAT_PATENTEADUANAL", {"c_PatenteAduanal"}},
        {"CAT_PERIODICIDAD", {"c_Periodicidad"}}, {"CAT_REGIMENFISCAL", {"c_RegimenFiscal"}},
        {"CAT_TASAOCUOTA", {"c_TasaOCuota"}}, {"CAT_TIPODECOMPROBANTE", {"c_TipoDeComprobante"}},
        {"CAT_TIPOFACTOR", {"c_TipoFactor"}}, {"CAT_TIPORELACION", {"c_TipoRelacion"}}, {"CAT_USOCFDI", {"c_UsoCFDI"}}}},
      {"catCFDI.xls", "33",
       {{"CAT_ADUANA", {"c_Aduana"}}, {"CAT_CLAVEPRODSERV", {"c_ClaveProdServ"}}, {"CAT_CLAVEUNIDAD", {"c_ClaveUnidad"}},
        {"CAT_CODIGOPOSTAL", {"c_CodigoPostal_Parte_1", "c_CodigoPostal_Parte_2"}}, {"CAT_FORMAPAGO", {"c_FormaPago"}},
        {"CAT_IMPUESTO", {"c_Impuesto"}}, {"CAT_METODOPAGO", {"c_MetodoPago"}}, {"CAT_MONEDA", {"c_Moneda"}},
        {"CAT_NUMPEDIMENTOADUANA", {"c_NumPedimentoAduana"}}, {"CAT_PAIS", {"c_Pais"}},
        {"CAT_PATENTEADUANAL", {"c_PatenteAduanal"}}, {"CAT_REGIMENFISCAL", {"c_RegimenFiscal"}},
        {"CAT_TASAOCUOTA", {"c_TasaOCuota"}}, {"CAT_TIPODECOMPROBANTE", {"c_TipoDeComprobante"}},
        {"CAT_TIPOFACTOR", {"c_TipoFactor"}}, {"CAT_TIPORELACION", {"c_TipoRelacion"}}, {"CAT_USOCFDI", {"c_UsoCFDI"}}}},
      // The payments workbook's copies of CFDI catalogs are not its own.
      {"catPagos.xls", "40", {{"CAT_TIPOCADENAPAGO", {"c_TIpoCadenaPago"}}},
       {"CAT_FORMAPAGO", "CAT_IMPUESTO", "CAT_METODOPAGO", "CAT_MONEDA", "CAT_TASAOCUOTA", "CAT_TIPOFACTOR"}},
      {"catPagos.xls", "33", {{"CAT_TIPOCADENAPAGO", {"c_TIpoCadenaPago"}}},
       {"CAT_FORMAPAGO", "CAT_IMPUESTO", "CAT_METODOPAGO", "CAT_MONEDA", "CAT_TASAOCUOTA", "CAT_TIPOFACTOR"}},
      // The withholding workbook's c_Pais and c_Periodicidad are its own lists.
      {"ret_20.xls", "40",
       {{"CAT_ENTIDADESFEDERATIVAS", {"c_EntidadesFederativas"}}, {"CAT_CVERETENC", {"c_CveRetenc"}},
        {"CAT_TIPOPAGORET", {"c_TipoPagoRet"}}},
       {"CAT_PAIS", "CAT_PERIODICIDAD"}},
      {"C_Estado.xls", "40", {{"CAT_ESTADOS", {"c_Estado"}}}},
      {"c_ClavePedimento.xls", "40", {{"CAT_CLAVEPEDIMENTO", {"c_ClavePedimento"}}}},
      {"c_Colonia.xls", "40", {{"CAT_COLONIA", {"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"}}}},
      {"c_FraccionArancelaria_20221212.xls", "40", {{"CAT_FRACCIONARANCELARIA", {"c_FraccionArancelaria"}}}},
      {"c_INCOTERM.xls", "40", {{"CAT_INCOTERM", {"c_INCOTERM"}}}},
      {"c_Localidad.xls", "40", {{"CAT_LOCALIDAD", {"c_Localidad"}}}},
      {"c_MotivoTraslado.xls", "40", {{"CAT_MOTIVOTRASLADO", {"c_MotivoTraslado"}}}},
      {"c_Municipio.xls", "40", {{"CAT_MUNICIPIO", {"c_Municipio"}}}},
      {"c_TipoOperacion.xls", "40", {{"CAT_TIPOOPERACION", {"c_TipoOperacion"}}}},
      {"c_UnidadAduana.xls", "40", {{"CAT_UNIDADADUANA", {"c_UnidadAduana"}}}},
      // The Comercio Exterior 2.0 workbooks.
      {"C_Estado20.xls", "40", {{"CAT_ESTADOS", {"c_Estado"}}}},
      {"c_ClavePedimento20.xls", "40", {{"CAT_CLAVEPEDIMENTO", {"c_ClavePedimento"}}}},
      {"c_Colonia20.xls", "40", {{"CAT_COLONIA", {"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"}}}},
      {"c_INCOTERM20.xls", "40", {{"CAT_INCOTERM", {"c_INCOTERM"}}}},
      {"c_Localidad20.xls", "40", {{"CAT_LOCALIDAD", {"c_Localidad"}}}},
      {"c_MotivoTraslado20.xls", "40", {{"CAT_MOTIVOTRASLADO", {"c_MotivoTraslado"}}}},
      {"c_Municipio20.xls", "40", {{"CAT_MUNICIPIO", {"c_Municipio"}}}},
      {"c_UnidadAduana20.xls", "40", {{"CAT_UNIDADADUANA", {"c_UnidadAduana"}}}},
      {"CatalogosCartaPorte20.xls", "cp",
       {{"CAT_TRANSPORTE_CP", {"c_CveTransporte"}}, {"CAT_TIPOESTACION_CP", {"c_TipoEstacion"}},
        {"CAT_ESTACIONES_CP", {"c_Estaciones "}}, {"CAT_CLAVEUNIDADPESO_CP", {"c_ClaveUnidadPeso"}},
        {"CAT_CLAVEPRODSERVCP_CP", {"c_ClaveProdServCP"}}, {"CAT_MATERIALPELIGROSO_CP", {"c_MaterialPeligroso"}},
        {"CAT_TIPOEMBALAJE_CP", {"c_TipoEmbalaje"}}, {"CAT_TIPOPERMISO_CP", {"c_TipoPermiso"}},
        {"CAT_CONFIGAUTOTRANSPORTE_CP", {"c_ConfigAutotransporte"}}, {"CAT_TIPOREMOLQUE_CP", {" c_SubTipoRem"}},
        {"CAT_CONFMARITIMA_CP", {"c_ConfigMaritima"}}, {"CAT_TIPOCARGA_CP", {"c_ClaveTipoCarga"}},
        {"CAT_CONTENEDORMARITIMO_CP", {"c_ContenedorMaritimo"}},
        {"CAT_NUMAUTORIZACIONNAVIERO_CP", {"c_NumAutorizacionNaviero"}},
        {"CAT_CODIGOTRANSPORTEAEREO_CP", {"c_CodigoTransporteAereo"}}, {"CAT_TIPOSERVICIOS_CP", {"c_TipoDeServicio"}},
        {"CAT_DERECHOSDEPASO_CP", {"c_DerechosDePaso"}}, {"CAT_TIPOCARRO_CP", {"c_TipoCarro"}},
        {"CAT_CONTENEDOR_CP", {"c_Contenedor"}}, {"CAT_PARTETRANSPORTE_CP", {"c_ParteTransporte"}},
        {"CAT_FIGURATRANSPORTE_CP", {"c_FiguraTransporte"}}, {"CAT_TIPODETRAFICO_CP", {"c_TipoDeTrafico"}},
        {"CAT_COLONIA", {"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"}}, {"CAT_LOCALIDAD", {"c_Localidad"}},
        {"CAT_MUNICIPIO", {"c_Municipio"}}}},
      // The workbook of Carta Porte 3.1, with the catalogs 3.0 and 3.1 add.
      {"CatalogosCartaPorte31.xls", "cp",
       {{"CAT_TRANSPORTE_CP", {"c_CveTransporte"}}, {"CAT_TIPOESTACION_CP", {"c_TipoEstacion"}},
        {"CAT_ESTACIONES_CP", {"c_Estaciones "}}, {"CAT_CLAVEUNIDADPESO_CP", {"c_ClaveUnidadPeso"}},
        {"CAT_CLAVEPRODSERVCP_CP", {"c_ClaveProdServCP"}}, {"CAT_MATERIALPELIGROSO_CP", {"c_MaterialPeligroso"}},
        {"CAT_TIPOEMBALAJE_CP", {"c_TipoEmbalaje"}}, {"CAT_TIPOPERMISO_CP", {"c_TipoPermiso"}},
        {"CAT_CONFIGAUTOTRANSPORTE_CP", {"c_ConfigAutotransporte"}}, {"CAT_TIPOREMOLQUE_CP", {" c_SubTipoRem"}},
        {"CAT_CONFMARITIMA_CP", {"c_ConfigMaritima"}}, {"CAT_TIPOCARGA_CP", {"c_ClaveTipoCarga"}},
        {"CAT_CONTENEDORMARITIMO_CP", {"c_ContenedorMaritimo"}},
        {"CAT_NUMAUTORIZACIONNAVIERO_CP", {"c_NumAutorizacionNaviero"}},
        {"CAT_CODIGOTRANSPORTEAEREO_CP", {"c_CodigoTransporteAereo"}}, {"CAT_TIPOSERVICIOS_CP", {"c_TipoDeServicio"}},
        {"CAT_DERECHOSDEPASO_CP", {"c_DerechosDePaso"}}, {"CAT_TIPOCARRO_CP", {"c_TipoCarro"}},
        {"CAT_CONTENEDOR_CP", {"c_Contenedor"}}, {"CAT_PARTETRANSPORTE_CP", {"c_ParteTransporte"}},
        {"CAT_FIGURATRANSPORTE_CP", {"c_FiguraTransporte"}}, {"CAT_TIPODETRAFICO_CP", {"c_TipoDeTrafico"}},
        {"CAT_COLONIA", {"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"}}, {"CAT_LOCALIDAD", {"c_Localidad"}},
        {"CAT_MUNICIPIO", {"c_Municipio"}}, {"CAT_REGIMENADUANERO_CP", {"c_RegimenAduanero"}},
        {"CAT_DOCUMENTOADUANERO_CP", {"c_DocumentoAduanero"}}, {"CAT_SECTORCOFEPRIS_CP", {"c_SectorCOFEPRIS"}},
        {"CAT_FORMAFARMACEUTICA_CP", {"c_FormaFarmaceutica"}},
        {"CAT_CONDICIONESESPECIALES_CP", {"c_CondicionesEspeciales"}}, {"CAT_TIPOMATERIA_CP", {"c_TipoMateria"}},
        {"CAT_REGISTROISTMO_CP", {"c_RegistroISTMO"}}}},
  };
  return libros;
}

// Catalog rows of each sheet as xlrd counts them (filas_sat.json, made by
// cuenta_filas.py): those still valid today, or all of them.
qint64 FilasVigentes(const QString& libro, const QStringList& hojas, bool todas = false) {
  static const QJsonObject conteo = [] {
    QFile f(DatoPrueba("catalogs/sat/filas_sat.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
  }();
  const qint64 hoy = QDate(1899, 12, 30).daysTo(QDate::currentDate());
  qint64 r = 0;
  for (const QString& h : hojas) {
    const QJsonObject hoja = conteo.value(libro).toObject().value(h).toObject();
    EXPECT_FALSE(hoja.isEmpty()) << libro.toStdString() << " " << h.toStdString();
    r += hoja.value("filas").toInteger();
    if (!todas)
      for (const QJsonValue& fin : hoja.value("fines").toArray())
        if (fin.toInteger() < hoy) --r;
  }
  return r;
}

QString RutaLibro(const QString& archivo) { return DatoPrueba(QStringLiteral("catalogs/sat/") + archivo); }

// Opens the workbook's form, types its path, ticks "Importar Todos" (or types
// the one catalog's name) and presses "Importar".
void ImportaConSuForma(EntornoImportacion& e, const QString& forma, const QString& ruta, const QString& catalogo = {}) {
  QPointer<QWidget> f;
  if (forma == "40") f = new frmImportaCatalogos40(e.sesion);
  else if (forma == "33") f = new frmImportaCatalogos33(e.sesion);
  else f = new frmImportaCatalogosCartaPorte(e.sesion);
  f->show();
  f->findChild<QLineEdit*>("txtArchivoExcel")->setText(ruta);
  f->findChild<QCheckBox*>("chkTodos")->setChecked(catalogo.isEmpty());
  if (!catalogo.isEmpty()) f->findChild<QComboBox*>()->setEditText(catalogo);
  f->findChild<QPushButton*>("cmdImportar")->click();
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class LibrosSat : public ::testing::TestWithParam<size_t> {};

TEST_P(LibrosSat, CadaHojaGuardaSusRenglonesVigentes) {
  const LibroSat& libro = Libros()[GetParam()];
  EntornoImportacion e;
  ImportaConSuForma(e, libro.forma, RutaLibro(libro.archivo));
  ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("\n").toStdString();
  const QString resumen = e.mensajes.Textos().first();
  EXPECT_FALSE(resumen.contains("erróneos: ") && !resumen.contains("erróneos: 0")) << resumen.toStdString();
  EXPECT_FALSE(resumen.contains("con error")) << resumen.toStdString();
  for (const Destino& d : libro.destinos) {
    const qint64 filas = FilasVigentes(libro.archivo, d.hojas);
    EXPECT_EQ(e.Cuenta(d.tabla), filas) << d.tabla << "\n" << resumen.toStdString();
    // The CFDI form's summary counts each catalog's rows with the sheets they came from.
    if (QLatin1String(libro.forma) != QLatin1String("cp"))
      EXPECT_TRUE(resumen.contains(QStringLiteral(" %1 (%2)").arg(filas).arg(d.hojas.join(", "))))
          << d.tabla << "\n" << resumen.toStdString();
  }
  for (const QString& t : libro.intactas) EXPECT_EQ(e.Cuenta(t), 0) << t.toStdString();
  // Each of the SAT's CFDI workbooks holds every catalog it is published with:
  // its summary names none as missing (the catalogs of other workbooks are not its).
  if (QLatin1String(libro.forma) != QLatin1String("cp"))
    EXPECT_FALSE(resumen.contains("No están en el libro")) << resumen.toStdString();
  // The Carta Porte form names a catalog imported as imported and in its rows'
  // count, which tells the rows left out as ended (those xlrd finds ended today),
  // and in no list of what was not imported.
  if (QLatin1String(libro.forma) == QLatin1String("cp")) {
    const QStringList lineas = resumen.split(QStringLiteral("\r\n"));
    const qsizetype lista = lineas.indexOf(QStringLiteral("Catálogos importados correctamente:"));
    ASSERT_GE(lista, 0) << resumen.toStdString();
    for (const QString& n : lineas.value(lista + 1).split(QStringLiteral(", "))) {
      const QRegularExpression nombre(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(n)));
      for (qsizetype i = 0; i < lineas.size(); ++i)
        if (i != lista + 1 && !lineas[i].startsWith(QStringLiteral("Renglones importados: ")))
          EXPECT_FALSE(lineas[i].contains(nombre)) << n.toStdString() << " in: " << lineas[i].toStdString();
    }
    for (const Destino& d : libro.destinos) {
      const qint64 todas = FilasVigentes(libro.archivo, d.hojas, true);
      const qint64 vigentes = FilasVigentes(libro.archivo, d.hojas);
      const QString cuenta = QStringLiteral(" %1 (%2)").arg(vigentes).arg(d.hojas.join(", ").trimmed()) +
                             (todas > vigentes ? QStringLiteral(" y %1 con vigencia terminada, que no se importaron")
                                                     .arg(todas - vigentes)
                                               : QString());
      EXPECT_TRUE(resumen.contains(cuenta + u';') || resumen.contains(cuenta + u'.'))
          << d.tabla << ": " << cuenta.toStdString() << "\n" << resumen.toStdString();
    }
  }

  // The same workbook again: each sheet is the stored edition with every stored
  // key (a decimal key read as it was written), so nothing is asked, the summary
  // is the same and every table keeps its rows.
  QMap<QString, QStringList> guardadas;
  for (const Destino& d : libro.destinos) guardadas.insert(d.tabla, e.Contenido(d.tabla));
  e.mensajes.mensajes.clear();
  ImportaConSuForma(e, libro.forma, RutaLibro(libro.archivo));
  EXPECT_TRUE(e.mensajes.preguntas.empty()) << e.mensajes.preguntas.front().texto.toStdString();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{resumen});
  for (const Destino& d : libro.destinos) EXPECT_EQ(e.Contenido(d.tabla), guardadas.value(d.tabla)) << d.tabla;
  e.base.GuardaArtefacto(QStringLiteral("libro-sat-%1.sqlite").arg(QFileInfo(libro.archivo).completeBaseName()));
}

// The columns the Carta Porte rules read come from the SAT's own sheets: the rail
// services' Contenedor mark, the stations' nationality, the colonies' postal code.
TEST(LibrosSatCartaPorte, ColumnasQueLeenLasReglas) {
  EntornoImportacion e;
  ImportaConSuForma(e, "cp", RutaLibro("CatalogosCartaPorte31.xls"));
  EXPECT_EQ(e.Filas("SELECT CLAVE || '|' || CONTENEDOR FROM CAT_TIPOSERVICIOS_CP ORDER BY CLAVE"),
            (QStringList{"TS01|0", "TS02|1", "TS03|0", "TS04|1"}));
  EXPECT_EQ(e.Filas("SELECT DESCRIPCION || '|' || NACIONALIDAD FROM CAT_ESTACIONES_CP WHERE C_IDENTIFICACION = 'PM001'"),
            QStringList{QString::fromUtf8("Rosarito|México")});
  EXPECT_EQ(e.Filas("SELECT DESCOLONIA FROM CAT_COLONIA WHERE CLAVECP = '64103' ORDER BY CLAVECOLONIA"),
            (QStringList{"Ignacio Altamirano", QString::fromUtf8("Mejía Barrón"), "Periodistas",
                         QString::fromUtf8("Unión Antorchista")}));
}

// The withholding workbook's keys with their complements and kinds of payment
// with their tax, which the withholding rules read: the rows of the SAT's own
// dumps (tests/data/catalogs/ret_20_*.sql), keys with their zeros; the workbook ends
// some complements' texts with a space, which the dumps trim.
TEST(LibrosSatRetenciones, ColumnasQueLeenLasReglas) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("ret_20.xls"));
  const QRegularExpression insercion(QStringLiteral("VALUES\\('([^']*)','([^']*)','([^']*)','([^']*)','([^']*)'\\);"));
  const struct { const char* dump; const char* consulta; } casos[] = {
      {"catalogs/ret_20_claves_retencion.sql",
       "SELECT C_CVERETENC || '|' || TRIM(NOMBRECOMPLEMENTO) || '|' || INICIOVIGENCIA || '|' || COALESCE(FINVIGENCIA, '') "
       "FROM CAT_CVERETENC ORDER BY C_CVERETENC"},
      {"catalogs/ret_20_tipos_pago_retencion.sql",
       "SELECT C_TIPOPAGORET || '|' || TIPOIMPUESTO || '|' || INICIOVIGENCIA || '|' || COALESCE(FINVIGENCIA, '') "
       "FROM CAT_TIPOPAGORET ORDER BY C_TIPOPAGORET"},
  };
  for (const auto& c : casos) {
    QFile sql(DatoPrueba(c.dump));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly)) << c.dump;
    QStringList esperados;
    for (auto m = insercion.globalMatch(QString::fromUtf8(sql.readAll())); m.hasNext();) {
      const auto f = m.next();
      esperados << QStringList{f.captured(1), f.captured(3), f.captured(4), f.captured(5)}.join(u'|');
    }
    EXPECT_GT(esperados.size(), 3) << c.dump;
    EXPECT_EQ(e.Filas(c.consulta), esperados) << c.dump;
  }
}

INSTANTIATE_TEST_SUITE_P(Libros, LibrosSat, ::testing::Range(size_t(0), Libros().size()), [](const auto& i) {
  std::string n = QFileInfo(Libros()[i.param].archivo).completeBaseName().toStdString() + "_" + Libros()[i.param].forma;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// The workbook saved as .xlsx by another program (a_xlsx.py): `igual` as it is,
// `renombrado` with the key heading of each of its catalog sheets written as
// "Clave del catálogo"; the sheets whose heading was changed are `cambiadas`.
// One conversion per workbook and program: the files of one that succeeded
// serve every later test.
struct LibroXlsx {
  QString igual, renombrado;
  QStringList cambiadas;
};
LibroXlsx ComoXlsx(const QString& archivo) {
  static QMap<QString, LibroXlsx> hechos;
  if (hechos.contains(archivo)) return hechos.value(archivo);
  const QString base = CarpetaTemporal() + "/" + QFileInfo(archivo).completeBaseName();
  LibroXlsx r{base + ".xlsx", base + "_clave.xlsx", {}};
  QProcess p;
  p.start("/usr/bin/python3", {DatoPrueba("catalogs/sat/a_xlsx.py"), RutaLibro(archivo), r.igual,
                               QStringLiteral("Clave del catálogo"), r.renombrado});
  const bool termino = p.waitForFinished(120000);
  EXPECT_TRUE(termino);
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  r.cambiadas = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  if (termino && p.exitCode() == 0) hechos.insert(archivo, r);
  return r;
}

// The SAT renames headings between editions: with the key heading of every
// catalog sheet written otherwise, every catalog still loads, with the same rows.
TEST_P(LibrosSat, ClaveConOtroEncabezadoCargaIgual) {
  const LibroSat& libro = Libros()[GetParam()];
  const LibroXlsx xlsx = ComoXlsx(libro.archivo);
  const QStringList& cambiadas = xlsx.cambiadas;
  EntornoImportacion antes, despues;
  ImportaConSuForma(antes, libro.forma, xlsx.igual);
  ImportaConSuForma(despues, libro.forma, xlsx.renombrado);
  ASSERT_EQ(despues.mensajes.Textos().size(), 1);
  const QString resumen = despues.mensajes.Textos().first();
  EXPECT_FALSE(resumen.contains("erróneos: ") && !resumen.contains("erróneos: 0")) << resumen.toStdString();
  EXPECT_FALSE(resumen.contains("con error")) << resumen.toStdString();
  for (const Destino& d : libro.destinos) {
    for (const QString& h : d.hojas) EXPECT_TRUE(cambiadas.contains(h)) << h.toStdString();
    EXPECT_EQ(despues.Cuenta(d.tabla), FilasVigentes(libro.archivo, d.hojas)) << d.tabla;
    EXPECT_EQ(despues.Contenido(d.tabla), antes.Contenido(d.tabla)) << d.tabla << "\n" << resumen.toStdString();
  }
}

// Every table the workbooks of these tests write, in a stable order.
QMap<QString, QStringList> Tablas(EntornoImportacion& e) {
  QMap<QString, QStringList> r;
  for (const LibroSat& l : Libros())
    for (const Destino& d : l.destinos) r.insert(d.tabla, e.Contenido(d.tabla));
  return r;
}

// Each CFDI form takes its own version's workbook only: the other one is
// refused whole, with one message naming the file and the version it holds,
// through "Importar Todos" and through a single catalog; no table changes.
TEST(LibrosSatVersion, CadaFormaSoloSuVersion) {
  const struct {
    const char* forma;
    const char* propio;   // imported first, through the form
    const char* ajeno;    // then refused by it
    const char* version;  // the version the message says the refused workbook holds
  } casos[] = {
      {"40", "cfdi_40.xls", "catCFDI.xls", "CFDI 3.3"},
      {"33", "catCFDI.xls", "cfdi_40.xls", "CFDI 4.0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.forma);
    EntornoImportacion e;
    ImportaConSuForma(e, c.forma, RutaLibro(c.propio));
    const auto tablas = Tablas(e);
    const QString ruta = RutaLibro(c.ajeno);
    for (const bool todos : {true, false}) {
      e.mensajes.mensajes.clear();
      ImportaConSuForma(e, c.forma, ruta, todos ? QString() : QStringLiteral("Moneda"));
      ASSERT_EQ(e.mensajes.Textos().size(), 1);
      EXPECT_TRUE(e.mensajes.Textos().first().startsWith(
          QStringLiteral("El libro %1 es el de catálogos de %2 ").arg(ruta, QString::fromLatin1(c.version))))
          << e.mensajes.Textos().first().toStdString();
      EXPECT_EQ(Tablas(e), tablas);
    }
  }
}

// The payments workbook carries older copies of CFDI catalogs: after the CFDI
// 4.0 workbook it loads its payment chains only, and the summary lists the
// sheets it left alone; a single import of one of them says why in one message.
TEST(LibrosSatVersion, PagosDespuesDeCfdi40DejaSusCatalogos) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  const auto tablas = Tablas(e);
  ASSERT_GT(tablas.value("CAT_MONEDA").size(), 0);
  ASSERT_GT(tablas.value("CAT_TASAOCUOTA").size(), 0);
  e.mensajes.mensajes.clear();
  ImportaConSuForma(e, "40", RutaLibro("catPagos.xls"));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains(
      "Hojas de otros catálogos que este libro (de catálogos de pagos) no reemplaza, que se dejaron como estaban: "
      "FormaPago (c_FormaPago), Impuesto (c_Impuesto), MetodoPago (c_MetodoPago), Moneda (c_Moneda), "
      "TasaOCuota (c_TasaOCuota), TipoFactor (c_TipoFactor)."))
      << e.mensajes.Textos().first().toStdString();
  auto despues = Tablas(e);
  EXPECT_EQ(despues.take("CAT_TIPOCADENAPAGO").size(), FilasVigentes("catPagos.xls", {"c_TIpoCadenaPago"}));
  auto esperadas = tablas;
  esperadas.remove("CAT_TIPOCADENAPAGO");
  EXPECT_EQ(despues, esperadas);

  // One message for a single catalog the workbook does not replace or lacks.
  const struct {
    const char* catalogo;
    const char* mensaje;
  } unos[] = {
      {"Moneda", "La hoja c_Moneda del libro catPagos.xls no se importó: el libro es el de catálogos de pagos, que solo "
                 "reemplaza TipoCadenaPago."},
      {"Aduana", "No se encontró la hoja c_Aduana del Catálogo Aduana en el archivo Excel catPagos.xls."},
  };
  for (const auto& u : unos) {
    e.mensajes.mensajes.clear();
    ImportaConSuForma(e, "40", RutaLibro("catPagos.xls"), u.catalogo);
    EXPECT_EQ(e.mensajes.Textos(), QStringList{QString::fromUtf8(u.mensaje)});
  }
  despues = Tablas(e);
  despues.remove("CAT_TIPOCADENAPAGO");
  EXPECT_EQ(despues, esperadas);
}

// An older edition does not replace a newer stored one unseen: the SAT's 3.3
// workbook after its 4.0 workbook keeps every catalog they share, says so, and
// asks whether to replace them, naming both editions; only a yes replaces them.
TEST(LibrosSatVersion, EdicionAnteriorNoReemplazaLaGuardada) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  const auto tablas = Tablas(e);
  e.mensajes.mensajes.clear();
  e.mensajes.Responde({false});
  ImportaConSuForma(e, "33", RutaLibro("catCFDI.xls"));
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("¿Desea reemplazar con las hojas del libro catCFDI.xls los catálogos que "
                                                       "se conservaron: Aduana (guardado del 13/01/2023, libro del 01/01/2017), "))
      << e.mensajes.preguntas[0].texto.toStdString();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  const QString resumen = e.mensajes.Textos().first();
  EXPECT_TRUE(resumen.startsWith("Catálogos importados correctamente: 0. \r\nCatálogos erróneos: 0. ")) << resumen.toStdString();
  for (const Destino& d : Libros()[1].destinos) EXPECT_EQ(e.Contenido(d.tabla), tablas.value(d.tabla)) << d.tabla;
  // The dates of the stored edition and of the workbook's, as their version
  // rows tell them (publication dates 44939 and 45295 against none, where the
  // rows' latest validity start dates it, and 44194).
  EXPECT_TRUE(resumen.contains("Se conservaron por ser más nueva la edición guardada: Aduana (guardado del 13/01/2023, "
                               "libro del 01/01/2017), "))
      << resumen.toStdString();
  EXPECT_TRUE(resumen.contains(", TasaOCuota (guardado del 04/01/2024, libro del 29/12/2020), "))
      << resumen.toStdString();
  // Answered yes, the kept catalogs take the workbook's sheets, in one more summary.
  e.mensajes.mensajes.clear();
  e.mensajes.preguntas.clear();
  e.mensajes.Responde({true});
  ImportaConSuForma(e, "33", RutaLibro("catCFDI.xls"));
  ASSERT_EQ(e.mensajes.Textos().size(), 2);
  EXPECT_TRUE(e.mensajes.Textos()[1].startsWith("Catálogos importados correctamente: Aduana, ")) << e.mensajes.Textos()[1].toStdString();
  EXPECT_NE(e.Contenido("CAT_TASAOCUOTA"), tablas.value("CAT_TASAOCUOTA"));
}

// Each run of a form looks at the stored editions again: an edition another
// workstation stored after the form's first run keeps its catalog in the next.
TEST(LibrosSatVersion, CadaCorridaLeeLasEdicionesGuardadas) {
  EntornoImportacion e;
  auto otra = e.base.Abre();
  QPointer<frmImportaCatalogos40> f = new frmImportaCatalogos40(e.sesion);
  f->show();
  f->findChild<QLineEdit*>("txtArchivoExcel")->setText(RutaLibro("cfdi_40.xls"));
  f->findChild<QComboBox*>()->setEditText("Moneda");
  f->findChild<QPushButton*>("cmdImportar")->click();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Catálogo Importado Exitosamente."});
  const QStringList importadas = e.Contenido("CAT_MONEDA");
  ASSERT_FALSE(importadas.isEmpty());
  otra->Ejecuta("UPDATE CAT_EDICIONCATALOGO SET VERSION = '2', REVISION = '0', FECHA = '2025-01-15', LEGIBLE = 1 "
                "WHERE TABLA = 'CAT_MONEDA'");
  otra->Ejecuta("DELETE FROM CAT_MONEDA WHERE C_MONEDA <> 'MXN'");
  e.mensajes.mensajes.clear();
  e.mensajes.Responde({false});
  f->findChild<QPushButton*>("cmdImportar")->click();
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, "El catálogo Moneda guardado (versión 2, revisión 0, del 15/01/2025) es más "
                                           "nuevo que el de la hoja c_Moneda (versión 1, revisión 1, del "
                                           "29/05/2023). ¿Desea reemplazarlo con el de la hoja?");
  EXPECT_EQ(e.Cuenta("CAT_MONEDA"), 1);
  // Answered yes, the sheet replaces it, and the edition stored is the sheet's.
  e.mensajes.preguntas.clear();
  e.mensajes.Responde({true});
  f->findChild<QPushButton*>("cmdImportar")->click();
  EXPECT_EQ(e.Contenido("CAT_MONEDA"), importadas);
  EXPECT_EQ(e.Filas("SELECT VERSION, REVISION, FECHA, LEGIBLE FROM CAT_EDICIONCATALOGO WHERE TABLA = 'CAT_MONEDA'"),
            QStringList{"1|1|2023-05-29|1"});
  f->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A newer edition stored (a workbook the SAT publishes later) keeps its rows
// when cfdi_40.xls comes after it; a sheet whose version rows are missing or
// unreadable is compared by its rows' validity, or imported when they have
// none, and the summary says its edition could not be read.
TEST(LibrosSatVersion, EdicionNuevaGuardadaYRenglonesDeVersionIlegibles) {
  // Its rows: MXN, and XTS unless `soloMxn`.
  auto moneda = [](QJsonArray version, QJsonArray inicio, bool soloMxn = false) {
    QJsonArray filas{QJsonArray{"Catálogo de moneda. "}};
    for (const QJsonValue& v : version) filas.append(v);
    filas.append(QJsonArray{});
    filas.append(QJsonArray{"c_Moneda", "Descripción", "Decimales", "Porcentaje variación", "Fecha inicio de vigencia"});
    filas.append(QJsonArray{"MXN", "Peso Mexicano", 2, 5, inicio.at(0)});
    if (!soloMxn) filas.append(QJsonArray{"XTS", "Código reservado para pruebas", 0, 0, inicio.at(0)});
    return QJsonArray{HojaLibro("c_Moneda", filas)};
  };
  const QJsonArray etiquetas{"Versión CFDI", "Versión catálogo", "Revisión catálogo", "Fecha publicación de catálogo",
                             "Fecha  inicio de vigencia del catálogo"};
  const QJsonObject inicio40{{"fecha", "2022-01-01"}};
  const QString nuevo = GeneraLibro(
      moneda({etiquetas, QJsonArray{4, 2, 0, QJsonObject{{"fecha", "2025-01-15"}}, inicio40}}, {inicio40}),
      "moneda_2025.xls");
  EntornoImportacion e;
  ImportaConSuForma(e, "40", nuevo);
  const QStringList nuevas = e.Contenido("CAT_MONEDA");
  ASSERT_EQ(nuevas, (QStringList{"MXN|Peso Mexicano|2|5", "XTS|Codigo reservado para pruebas|0|0"}));
  // cfdi_40.xls's c_Moneda has no publication date: its edition is dated by
  // its latest row (valid from 45075, 29/05/2023).
  e.mensajes.mensajes.clear();
  e.mensajes.Responde({false});
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains("Se conservaron por ser más nueva la edición guardada: Moneda "
                                                   "(guardado del 15/01/2025, libro del 29/05/2023)."))
      << e.mensajes.Textos().first().toStdString();
  EXPECT_EQ(e.Contenido("CAT_MONEDA"), nuevas);
  EXPECT_EQ(e.Cuenta("CAT_TASAOCUOTA"), FilasVigentes("cfdi_40.xls", {"c_TasaOCuota"}));
  // A single import asks, naming both editions: no keeps the stored one with no
  // further box.
  e.mensajes.mensajes.clear();
  e.mensajes.preguntas.clear();
  e.mensajes.Responde({false});
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"), "Moneda");
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join("|").toStdString();
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_EQ(e.mensajes.preguntas[0].texto, "El catálogo Moneda guardado (versión 2, revisión 0, del 15/01/2025) es más "
                                           "nuevo que el de la hoja c_Moneda (versión 1, revisión 1, del "
                                           "29/05/2023). ¿Desea reemplazarlo con el de la hoja?");
  EXPECT_EQ(e.Contenido("CAT_MONEDA"), nuevas);

  // A sheet typed as published in 2204 is asked about before it is imported;
  // taken, it no longer keeps the SAT's own workbook out once the user says so.
  const QString futuro = GeneraLibro(
      moneda({etiquetas, QJsonArray{4, 3, 0, QJsonObject{{"fecha", "2204-01-15"}}, inicio40}}, {inicio40}, true),
      "moneda_2204.xls");
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si);
    e.mensajes.mensajes.clear();
    e.mensajes.preguntas.clear();
    e.mensajes.Responde({si});
    ImportaConSuForma(e, "40", futuro, "Moneda");
    ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
    EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("La hoja c_Moneda del Catálogo Moneda tiene fecha del 15/01/2204, "
                                                         "posterior a hoy ("))
        << e.mensajes.preguntas[0].texto.toStdString();
    EXPECT_EQ(e.mensajes.Textos(), si ? QStringList{"Catálogo Importado Exitosamente."} : QStringList{});
    EXPECT_EQ(e.Contenido("CAT_MONEDA"), si ? QStringList{"MXN|Peso Mexicano|2|5"} : nuevas);
  }
  e.mensajes.mensajes.clear();
  e.mensajes.preguntas.clear();
  e.mensajes.Responde({true});
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"), "Moneda");
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.contains("(versión 3, revisión 0, del 15/01/2204)")) << e.mensajes.preguntas[0].texto.toStdString();
  EXPECT_EQ(e.mensajes.Textos(), QStringList{"Catálogo Importado Exitosamente."});
  EXPECT_EQ(e.Cuenta("CAT_MONEDA"), FilasVigentes("cfdi_40.xls", {"c_Moneda"}));

  // The same edition again without XTS (the SAT republishes a sheet without
  // raising its revision): the key it would drop is named and kept unless the
  // user says otherwise, alone or in a run; the same edition with every key
  // replaces the stored one without a word.
  {
    const QJsonArray version{etiquetas, QJsonArray{4, 2, 0, QJsonObject{{"fecha", "2025-01-15"}}, inicio40}};
    const QString sinXts = GeneraLibro(moneda(version, {inicio40}, true), "moneda_2025_sin_xts.xls");
    const struct {
      const char* nombre;
      bool todos, si;
    } casos[] = {{"sola, se conserva", false, false}, {"en la corrida, se conserva", true, false}, {"sola, se reemplaza", false, true}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.nombre);
      EntornoImportacion base;
      ImportaConSuForma(base, "40", nuevo);
      base.mensajes.mensajes.clear();
      base.mensajes.Responde({c.si});
      ImportaConSuForma(base, "40", sinXts, c.todos ? QString() : QStringLiteral("Moneda"));
      ASSERT_EQ(base.mensajes.preguntas.size(), 1u);
      EXPECT_EQ(base.mensajes.preguntas[0].texto,
                "La hoja c_Moneda tiene la misma edición que el catálogo Moneda guardado (versión 2, revisión 0, del "
                "15/01/2025), pero no trae 1 de sus claves: XTS. Si la importa, esas claves se pierden. ¿Desea reemplazar "
                "el catálogo guardado?");
      EXPECT_EQ(base.Contenido("CAT_MONEDA"), c.si ? QStringList{"MXN|Peso Mexicano|2|5"} : nuevas);
      if (c.todos) {
        ASSERT_EQ(base.mensajes.Textos().size(), 1);
        EXPECT_TRUE(base.mensajes.Textos()[0].contains("- Moneda: la hoja c_Moneda no trae 1 claves del catálogo Moneda "
                                                       "guardado, de la misma edición"))
            << base.mensajes.Textos()[0].toStdString();
      } else {
        EXPECT_EQ(base.mensajes.Textos(), c.si ? QStringList{"Catálogo Importado Exitosamente."} : QStringList{});
      }
    }
    EntornoImportacion base;
    ImportaConSuForma(base, "40", nuevo);
    base.mensajes.mensajes.clear();
    ImportaConSuForma(base, "40", nuevo, QStringLiteral("Moneda"));
    EXPECT_TRUE(base.mensajes.preguntas.empty());
    EXPECT_EQ(base.mensajes.Textos(), QStringList{"Catálogo Importado Exitosamente."});
  }

  const struct {
    const char* nombre;
    QJsonArray version;     // the rows above the heading row
    QJsonValue inicio;      // each row's validity start
    bool importado;
  } casos[] = {
      {"sin renglones de versión, renglones de 2017", {}, QJsonObject{{"fecha", "2017-01-01"}}, false},
      {"sin renglones de versión ni fechas", {}, QJsonValue(), true},
      {"versión sin valores", {QJsonArray{"Versión", "Revisión"}, QJsonArray{}}, QJsonValue(), true},
      {"sin renglones de versión, renglones de 2026", {}, QJsonObject{{"fecha", "2026-01-01"}}, true},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoImportacion base;
    ImportaConSuForma(base, "40", nuevo);
    base.mensajes.mensajes.clear();
    base.mensajes.Responde({false});
    ImportaConSuForma(base, "40", GeneraLibro(moneda(c.version, {c.inicio}, true), QStringLiteral("ilegible_%1.xls").arg(n++)));
    ASSERT_EQ(base.mensajes.Textos().size(), 1);
    const QString resumen = base.mensajes.Textos().first();
    EXPECT_EQ(resumen.startsWith("Catálogos importados correctamente: Moneda."), c.importado) << resumen.toStdString();
    EXPECT_EQ(resumen.contains("No se pudo leer la edición (renglones de versión) de: Moneda (c_Moneda); se importaron "
                               "según la vigencia de sus renglones."),
              c.importado)
        << resumen.toStdString();
    EXPECT_EQ(base.Contenido("CAT_MONEDA") == nuevas, !c.importado);
  }
}

// The same edition of cfdi_40.xls imported again over stored rows that the
// engine gives back in another order than the sheet's (written last to first)
// finds every stored key among the sheet's, decimal and multi-column keys
// among them: only the postal code the sheet lacks is named, by all its key
// columns, and its catalog is kept while the others are replaced.
TEST(LibrosSatVersion, MismaEdicionHallaLasClavesEnCualquierOrden) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  ASSERT_TRUE(e.mensajes.preguntas.empty());
  QStringList extra;  // the postal code added to the stored ones, as its row
  for (const QString tabla : {"CAT_CODIGOPOSTAL", "CAT_TASAOCUOTA", "CAT_MONEDA", "CAT_COLONIA"}) {
    SCOPED_TRACE(tabla.toStdString());
    const QStringList columnas = e.con->ColumnasDe(tabla);
    std::vector<QVariantList> filas;
    Registros r = e.con->Consulta(QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(", "), tabla));
    while (r.Siguiente()) {
      QVariantList f;
      for (int i = 0; i < columnas.size(); ++i) f << r.Valor(i);
      filas.push_back(f);
    }
    ASSERT_GT(filas.size(), 1u);
    if (tabla == "CAT_CODIGOPOSTAL") {
      ASSERT_TRUE(e.Filas("SELECT C_CODIGOPOSTAL FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = '00000'").isEmpty());
      // The engine may spell the column names in another case.
      const auto columna = [&](const QString& nombre) {
        const auto i = std::find_if(columnas.begin(), columnas.end(),
                                    [&](const QString& c) { return c.compare(nombre, Qt::CaseInsensitive) == 0; });
        EXPECT_NE(i, columnas.end()) << nombre.toStdString();
        return int(i - columnas.begin());
      };
      QVariantList f = filas.back();
      f[columna("C_CODIGOPOSTAL")] = QStringLiteral("00000");
      for (const char* c : {"C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"}) extra << f[columna(c)].toString();
      filas.insert(filas.begin(), f);
    }
    Transaccion t(*e.con);
    e.con->Ejecuta("DELETE FROM " + tabla);
    for (auto f = filas.rbegin(); f != filas.rend(); ++f) e.con->Inserta(tabla, columnas, *f);
    t.Confirma();
  }
  const QStringList codigos = e.Contenido("CAT_CODIGOPOSTAL");
  e.mensajes.mensajes.clear();
  e.mensajes.Responde({false});
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  ASSERT_EQ(e.mensajes.preguntas.size(), 1u);
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.startsWith("La hoja c_CodigoPostal_Parte_1, c_CodigoPostal_Parte_2 tiene la "
                                                       "misma edición que el catálogo CodigoPostal guardado"))
      << e.mensajes.preguntas[0].texto.toStdString();
  EXPECT_TRUE(e.mensajes.preguntas[0].texto.contains("pero no trae 1 de sus claves: " + extra.join(" / ") +
                                                     ". Si la importa"))
      << e.mensajes.preguntas[0].texto.toStdString();
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos()[0].contains("- CodigoPostal: la hoja c_CodigoPostal_Parte_1, c_CodigoPostal_Parte_2 no "
                                              "trae 1 claves del catálogo CodigoPostal guardado, de la misma edición"))
      << e.mensajes.Textos()[0].toStdString();
  const QString resumen = e.mensajes.Textos()[0];
  const qsizetype desde = resumen.indexOf("correctamente: ") + 15;
  const QStringList importados = resumen.mid(desde, resumen.indexOf(". ", desde) - desde).split(", ");
  for (const char* c : {"TasaOCuota", "Moneda", "Colonia"}) EXPECT_TRUE(importados.contains(c)) << c;
  EXPECT_FALSE(importados.contains("CodigoPostal"));
  EXPECT_EQ(e.Contenido("CAT_CODIGOPOSTAL"), codigos);
  EXPECT_EQ(e.Cuenta("CAT_TASAOCUOTA"), FilasVigentes("cfdi_40.xls", {"c_TasaOCuota"}));
}

// The SAT renames the key and the description headings of a sheet between
// editions: they are found by their place (the key first, the description right
// after it) and the sheet loads through the 4.0 form. Below version rows the row
// that heads the other columns is the heading row; without them the row below
// it tells, by a key of the key's shape under a heading that has none, or by a
// number under a named heading. Rows that no row below tells from data are
// refused, naming the sheet and the column.
TEST(LibrosSatVersion, ClaveYDescripcionRenombradasPorSuLugar) {
  const QJsonObject inicio{{"fecha", "2022-01-01"}};
  const QJsonArray version[] = {
      QJsonArray{"Versión CFDI", "Versión catálogo", "Revisión catálogo", "Fecha publicación de catálogo",
                 "Fecha  inicio de vigencia del catálogo"},
      QJsonArray{4, 2, 0, QJsonObject{{"fecha", "2024-01-15"}}, inicio}, QJsonArray{}};
  const QJsonArray monedas[] = {QJsonArray{"MXN", "Peso Mexicano", 2, 5, inicio},
                                QJsonArray{"USD", "Dolar americano", 2, 5, inicio}};
  const QJsonArray objetos[] = {QJsonArray{"01", "No objeto de impuesto."}, QJsonArray{"02", "Sí objeto de impuesto."}};
  const QStringList monedasGuardadas{"MXN|Peso Mexicano|2|5", "USD|Dolar americano|2|5"};
  const QStringList objetosGuardados{"01|No objeto de impuesto.", "02|Si objeto de impuesto."};
  const QJsonArray encabezadoMoneda{"Clave de la moneda", "Nombre de la moneda", "Decimales", "Porcentaje variación",
                                    "Fecha inicio de vigencia"};
  struct Caso {
    const char* nombre;
    const char* catalogo;
    const char* titulo;
    bool conVersion;
    QJsonArray encabezado;  // empty: none
    const QJsonArray* filas;
    const char* tabla;
    QStringList guardadas;  // empty: refused
    QString rechazo;
  };
  const Caso casos[] = {
      {"moneda con versión", "Moneda", "Catálogo de moneda. ", true, encabezadoMoneda, monedas, "CAT_MONEDA",
       monedasGuardadas, {}},
      {"moneda sin versión: clave de su forma bajo un encabezado de varias palabras", "Moneda", "Catálogo de moneda. ",
       false, encabezadoMoneda, monedas, "CAT_MONEDA", monedasGuardadas, {}},
      {"moneda sin versión: encabezados de una palabra, números bajo Decimales", "Moneda", "Catálogo de moneda. ", false,
       QJsonArray{"Clave", "Nombre", "Decimales", "Porcentaje variación", "Fecha inicio de vigencia"}, monedas,
       "CAT_MONEDA", monedasGuardadas, {}},
      {"objeto de impuesto sin versión, solo clave y descripción", "ObjetoImp", "Catálogo de objeto de impuesto.", false,
       QJsonArray{"Clave del objeto de impuesto", "Descripción del objeto"}, objetos, "CAT_OBJETOIMP", objetosGuardados, {}},
      {"objeto de impuesto sin versión ni encabezados", "ObjetoImp", "Catálogo de objeto de impuesto.", false, {}, objetos,
       "CAT_OBJETOIMP", {},
       "No se pudo importar el Catálogo ObjetoImp: la hoja c_ObjetoImp no tiene la columna C_OBJETOIMP en su renglón de "
       "encabezados (se buscó en sus primeros 11 renglones)"},
      {"objeto de impuesto sin versión, encabezados de la forma de una clave", "ObjetoImp",
       "Catálogo de objeto de impuesto.", false, QJsonArray{"Clave", "Texto"}, objetos, "CAT_OBJETOIMP", {},
       "No se pudo importar el Catálogo ObjetoImp: la hoja c_ObjetoImp no tiene la columna C_OBJETOIMP en su renglón de "
       "encabezados (se buscó en sus primeros 11 renglones)"},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QJsonArray filas{QJsonArray{c.titulo}};
    if (c.conVersion)
      for (const QJsonArray& v : version) filas.append(v);
    if (!c.encabezado.isEmpty()) filas.append(c.encabezado);
    for (int i = 0; i < 2; ++i) filas.append(c.filas[i]);
    const QString hoja = QStringLiteral("c_") + QString::fromLatin1(c.catalogo);
    EntornoImportacion e;
    ImportaConSuForma(e, "40", GeneraLibro({HojaLibro(hoja, filas)}, QStringLiteral("renombrada_%1.xls").arg(n++)),
                      QString::fromLatin1(c.catalogo));
    EXPECT_EQ(e.mensajes.Textos(), QStringList{c.guardadas.isEmpty() ? c.rechazo : "Catálogo Importado Exitosamente."});
    EXPECT_EQ(e.Contenido(c.tabla), c.guardadas);
  }
}

// The keys and values an invoice needs, as the SAT writes them, from its CFDI
// 4.0 workbook.
TEST(LibrosSatCfdi40, ClavesComoLasEscribeElSat) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  const struct {
    const char* consulta;
    const char* clave;
    const char* esperado;
  } casos[] = {
      {"SELECT DESCRIPCION FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "01", "Efectivo"},
      {"SELECT DESCRIPCION FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "03", "Transferencia electronica de fondos"},
      {"SELECT DESCRIPCION FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "601", "General de Ley Personas Morales"},
      {"SELECT DESCRIPCION FROM CAT_IMPUESTO WHERE C_IMPUESTO = ?", "002", "IVA"},
      {"SELECT DESCRIPCION FROM CAT_ADUANA WHERE C_ADUANA = ?", "01", "ACAPULCO, ACAPULCO DE JUAREZ, GUERRERO."},
      {"SELECT DESCRIPCION FROM CAT_CLAVEPRODSERV WHERE C_CLAVEPRODSERV = ?", "01010101", "No existe en el catalogo"},
      {"SELECT DESCRIPCION FROM CAT_TIPORELACION WHERE C_TIPORELACION = ?", "01",
       "Nota de credito de los documentos relacionados"},
      {"SELECT C_ESTADO || '|' || C_MUNICIPIO || '|' || C_LOCALIDAD FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?",
       "20000", "AGU|001|01"},
      // Each postal code's time zone, under the SAT's two-row heading whose hour columns repeat the day's heading.
      {"SELECT HUSOHORARIO || '|' || MESVERANO || '|' || DIAVERANO || '|' || HORAVERANO || '|' || DIFERENCIAVERANO "
       "|| '|' || MESINVIERNO || '|' || DIAINVIERNO || '|' || HORAINVIERNO || '|' || DIFERENCIAINVIERNO FROM "
       "CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?",
       "21000", "Tiempo del Noroeste|Marzo|Segundo domingo|02:00|-7|Noviembre|Primer domingo|02:00|-8"},
      {"SELECT HUSOHORARIO || '|' || MESVERANO || '|' || DIAVERANO || '|' || HORAVERANO || '|' || DIFERENCIAVERANO "
       "|| '|' || MESINVIERNO || '|' || DIAINVIERNO || '|' || HORAINVIERNO || '|' || DIFERENCIAINVIERNO FROM "
       "CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?",
       "20000", "Tiempo del Centro||||-6||||-6"},
      {"SELECT DESCOLONIA FROM CAT_COLONIA WHERE CLAVECOLONIA = '0001' AND CLAVECP = ?", "01000", "San ángel"},
      {"SELECT C_DESCRIPCION FROM CAT_ESTADOS WHERE C_PAIS = 'MEX' AND C_ESTADO = ?", "AGU", "Aguascalientes"},
      {"SELECT C_DESCRIPCION FROM CAT_MUNICIPIO WHERE C_ESTADO = 'AGU' AND C_MUNICIPIO = ?", "001", "Aguascalientes"},
      {"SELECT NOMBRE FROM CAT_CLAVEUNIDAD WHERE C_CLAVEUNIDAD = ?", "18", "Tambor de cincuenta y cinco galones (EUA)"},
      {"SELECT DESCRIPCION || '|' || C_REGIMENFISCALRECEPTOR FROM CAT_USOCFDI WHERE C_USOCFDI = ?", "G03",
       "Gastos en general.|601, 603, 606, 612, 620, 621, 622, 623, 624, 625, 626"},
      {"SELECT C_REGIMENFISCALRECEPTOR FROM CAT_USOCFDI WHERE C_USOCFDI = ?", "CN01", "605"},
      {"SELECT COUNT(*) FROM CAT_TASAOCUOTA WHERE RANGOOFIJO = 'Fijo' AND C_TASAOCUOTA_VALORMAXIMO = 0.16 AND "
       "FACTOR = 'Tasa' AND TRASLADO = 'Sí' AND IMPUESTO = ?",
       "IVA", "1"},
      {"SELECT RANGOOFIJO || '|' || C_TASAOCUOTA_VALORMINIMO FROM CAT_TASAOCUOTA WHERE IMPUESTO = ?", "ISR",
       "Rango|0"},
      {"SELECT VALORMAXIMO || '|' || VALORMAXIMONDS FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = ?", "N",
       "999999999999999999.999999|999999999999999999.999999"},
      {"SELECT VALORMAXIMO || '|' || VALORMAXIMONDS FROM CAT_TIPODECOMPROBANTE WHERE C_TIPODECOMPROBANTE = ?", "T",
       "0|"},
      {"SELECT DESCRIPCION FROM CAT_OBJETOIMP WHERE C_OBJETOIMP = ?", "02", "Si objeto de impuesto."},
      {"SELECT DECIMALES || '|' || PORCENTAJEVARIACION FROM CAT_MONEDA WHERE C_MONEDA = ?", "MXN", "2|5"},
      // The patterns and groupings the foreign-trade rules read, as the SAT writes them.
      {"SELECT FORMATOCODIGOPOSTAL || '|' || FORMATOIDTRIBUTARIA || '|' || VALIDACIONIDTRIBUTARIA || '|' || AGRUPACIONES "
       "FROM CAT_PAIS WHERE C_PAIS = ?",
       "USA", "[0-9]{5}(-[0-9]{4})?|[0-9]{9}||TLCAN"},
      {"SELECT FORMATOCODIGOPOSTAL || '|' || AGRUPACIONES FROM CAT_PAIS WHERE C_PAIS = ?", "CAN",
       "[A-Z][0-9][A-Z] [0-9][A-Z][0-9]|TLCAN"},
      {"SELECT AGRUPACIONES FROM CAT_PAIS WHERE C_PAIS = ?", "DEU", "Unión Europea"},
      // Whether each regime applies to a person and to a company.
      {"SELECT FISICA || '|' || MORAL FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "601", "No|Sí"},
      {"SELECT FISICA || '|' || MORAL FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "605", "Sí|No"},
      {"SELECT FISICA || '|' || MORAL FROM CAT_REGIMENFISCAL WHERE C_REGIMENFISCAL = ?", "626", "Sí|Sí"},
      // Whether each tax is retained and transferred ("Si", as c_Impuesto writes it).
      {"SELECT RETENCION || '|' || TRASLADO FROM CAT_IMPUESTO WHERE C_IMPUESTO = ?", "001", "Si|No"},
      {"SELECT RETENCION || '|' || TRASLADO FROM CAT_IMPUESTO WHERE C_IMPUESTO = ?", "002", "Si|Si"},
      // The accounts' patterns of each form of payment, "No" or "Opcional" where it sets none.
      {"SELECT PATRONCUENTAORDENANTE FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "02", "[0-9]{11}|[0-9]{18}"},
      {"SELECT PATRONCUENTABENEFICIARIA FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "03", "[0-9]{10}|[0-9]{18}"},
      {"SELECT PATRONCUENTABENEFICIARIA FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "02",
       "[0-9]{10,11}|[0-9]{15,16}|[0-9]{18}|[A-Z0-9_]{10,50}"},
      {"SELECT PATRONCUENTAORDENANTE || ' ' || PATRONCUENTABENEFICIARIA FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "01",
       "No No"},
      {"SELECT PATRONCUENTAORDENANTE || ' ' || PATRONCUENTABENEFICIARIA FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?", "99",
       "Opcional Opcional"},
      // The transfers and complement a product key asks for (none in this slice of the catalog).
      {"SELECT IVATRASLADADO || '|' || IEPSTRASLADADO || '|' || COALESCE(COMPLEMENTO, '<null>') FROM CAT_CLAVEPRODSERV "
       "WHERE C_CLAVEPRODSERV = ?",
       "01010101", "Opcional|Opcional|"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(e.Filas(c.consulta, {QString::fromUtf8(c.clave)}), QStringList{QString::fromUtf8(c.esperado)})
        << c.consulta << " " << c.clave;
}

// The tariff keys stored from the SAT's workbook are the keys the SAT's
// foreign-trade schema takes: the ten-digit keys keep their leading zero.
TEST(LibrosSatComercioExterior, FraccionesComoLasTomaElEsquema) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("c_FraccionArancelaria_20221212.xls"));
  QFile xsd(DatoPrueba("cfdi/sat/sitio_internet/cfd/catalogos/ComExt/catComExt.xsd"));
  ASSERT_TRUE(xsd.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(xsd.readAll());
  const qsizetype inicio = texto.indexOf(QLatin1String("name=\"c_FraccionArancelaria\""));
  ASSERT_GE(inicio, 0);
  const QString tipo = texto.mid(inicio, texto.indexOf(QLatin1String("</xs:simpleType>"), inicio) - inicio);
  QSet<QString> validas;
  static const QRegularExpression kValor(QStringLiteral("value=\"(\\d+)\""));
  for (auto m = kValor.globalMatch(tipo); m.hasNext();) validas.insert(m.next().captured(1));
  const QStringList claves = e.Filas(QStringLiteral("SELECT C_FRACCIONARANCELARIA FROM CAT_FRACCIONARANCELARIA"));
  ASSERT_FALSE(claves.isEmpty());
  for (const QString& c : claves) EXPECT_TRUE(validas.contains(c)) << c.toStdString();
  EXPECT_TRUE(claves.contains(QStringLiteral("0101210100")));
  // Each with its unit (UMT) and its validity as days: the workbook writes them as serial dates.
  EXPECT_EQ(e.Filas(QStringLiteral("SELECT C_UNIDAD || '|' || INICIOVIGENCIA || '|' || FINVIGENCIA FROM "
                                   "CAT_FRACCIONARANCELARIA WHERE C_FRACCIONARANCELARIA = ?"),
                    {QStringLiteral("0101210100")}),
            QStringList{QStringLiteral("07|2022-12-12|")});
}

// The same workbook saved as .xlsx by another program (xlrd and openpyxl) gives
// the same tables.
TEST(LibrosSatCfdi40, GuardadoComoXlsxPorOtroProgramaDaLasMismasTablas) {
  const QString xlsx = ComoXlsx("cfdi_40.xls").igual;
  ASSERT_TRUE(QFileInfo::exists(xlsx)) << xlsx.toStdString();
  EntornoImportacion xls, otro;
  ImportaConSuForma(xls, "40", RutaLibro("cfdi_40.xls"));
  ImportaConSuForma(otro, "40", xlsx);
  ASSERT_EQ(otro.mensajes.Textos().size(), 1);
  EXPECT_TRUE(otro.mensajes.Textos().first().contains("erróneos: 0.")) << otro.mensajes.Textos().first().toStdString();
  for (const Destino& d : Libros().front().destinos) {
    EXPECT_EQ(otro.Contenido(d.tabla), xls.Contenido(d.tabla)) << d.tabla;
    EXPECT_GT(otro.Cuenta(d.tabla), 0) << d.tabla;
  }
}

// A damaged workbook and a file that is not one: one message that names the
// file; the tables keep their rows.
TEST(LibrosSatFallas, LibroDanadoUnMensajeQueLoNombra) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  const QStringList formas = e.Contenido("CAT_FORMAPAGO");
  ASSERT_EQ(formas.size(), FilasVigentes("cfdi_40.xls", {"c_FormaPago"}));
  QFile original(RutaLibro("cfdi_40.xls"));
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray bytes = original.readAll();
  const struct {
    const char* nombre;
    QByteArray contenido;
  } casos[] = {
      {"cortado.xls", bytes.left(bytes.size() / 3)},
      {"revuelto.xls", bytes.left(4096) + QByteArray(bytes.size() - 4096, '\x5a')},
      {"texto.xlsx", "c_FormaPago;Descripcion\n01;Efectivo\n"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString ruta = CarpetaTemporal() + "/" + c.nombre;
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.contenido);
    f.close();
    e.mensajes.mensajes.clear();
    ImportaConSuForma(e, "40", ruta);
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << e.mensajes.Textos().join("\n").toStdString();
    EXPECT_TRUE(e.mensajes.Textos().first().contains(ruta)) << e.mensajes.Textos().first().toStdString();
    EXPECT_EQ(e.Contenido("CAT_FORMAPAGO"), formas);
  }
}

// A CFDI 4.0 workbook without some of the catalogs the SAT publishes in it
// names those as missing, and none of the workbooks of their own (the
// withholding, payment-chain and foreign-trade catalogs).
TEST(LibrosSatFallas, ElResumenNombraLoQueFaltaDeSuLibro) {
  EntornoImportacion e;
  auto titulo = [](const char* texto) {
    return QJsonArray{QJsonArray{texto}, QJsonArray{"Versión", "Revisión"}, QJsonArray{"1.0", 3}, QJsonArray{}};
  };
  QJsonArray objeto = titulo("Catálogo de objeto de impuesto.");
  objeto.append(QJsonArray{"c_ObjetoImp", "Descripción", "Fecha inicio de vigencia", "Fecha fin de vigencia"});
  objeto.append(QJsonArray{"01", "No objeto de impuesto.", "01/01/2022", ""});
  objeto.append(QJsonArray{"02", "Sí objeto de impuesto.", "01/01/2022", ""});
  ImportaConSuForma(e, "40", GeneraLibro({HojaLibro("c_ObjetoImp", objeto)}, QStringLiteral("cfdi40_incompleto.xls")));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  const QString resumen = e.mensajes.Textos().first();
  EXPECT_TRUE(resumen.startsWith("Catálogos importados correctamente: ObjetoImp. ")) << resumen.toStdString();
  const QRegularExpression linea(QStringLiteral("No están en el libro cfdi40_incompleto.xls: ([^.]*)\\."));
  const QRegularExpressionMatch m = linea.match(resumen);
  ASSERT_TRUE(m.hasMatch()) << resumen.toStdString();
  const QStringList faltan = m.captured(1).split(QStringLiteral(", "));
  for (const char* propio : {"FormaPago", "Moneda", "ClaveProdServ", "CodigoPostal", "Colonia", "Estados", "Municipio"})
    EXPECT_TRUE(faltan.contains(QLatin1String(propio))) << propio << ": " << resumen.toStdString();
  for (const char* ajeno : {"CveRetenc", "TipoPagoRet", "EntidadesFederativas", "TipoCadenaPago", "INCOTERM",
                            "FraccionArancelaria", "UnidadAduana", "TipoInmueble", "ObjetoImp"})
    EXPECT_FALSE(faltan.contains(QLatin1String(ajeno))) << ajeno << ": " << resumen.toStdString();
}

// Sheets in the SAT's layout that differ from the published ones: a column the
// SAT added is passed over; a catalog whose sheet is missing is named as such;
// a value its column cannot hold stops that catalog only, which keeps its rows,
// and the message names the sheet and the row.
TEST(LibrosSatFallas, ColumnaDeMasHojaQueFaltaValorMalo) {
  EntornoImportacion e;
  ImportaConSuForma(e, "40", RutaLibro("cfdi_40.xls"));
  const QStringList monedas = e.Contenido("CAT_MONEDA");
  ASSERT_EQ(monedas.size(), FilasVigentes("cfdi_40.xls", {"c_Moneda"}));
  auto titulo = [](const char* texto) {
    return QJsonArray{QJsonArray{texto}, QJsonArray{"Versión", "Revisión"}, QJsonArray{"1.0", 3}, QJsonArray{}};
  };
  QJsonArray formaPago = titulo("Catálogo de formas de pago.");
  formaPago.append(QJsonArray{"c_FormaPago", "Columna nueva", "Descripción", "Bancarizado"});
  formaPago.append(QJsonArray{1, "x", "Efectivo", "No"});
  formaPago.append(QJsonArray{"03", "y", "Transferencia electrónica de fondos", "Sí"});
  QJsonArray moneda = titulo("Catálogo de moneda. ");
  moneda.append(QJsonArray{"c_Moneda", "Descripción", "Decimales", "Porcentaje variación"});
  moneda.append(QJsonArray{"MXN", "Peso Mexicano", "2", 5});
  moneda.append(QJsonArray{"USD", "Dólar americano", "dos", 5});
  // A second line below a row left out as a repeat completes nothing.
  QJsonArray comprobantes = titulo("Catálogo de tipos de comprobante.");
  comprobantes.append(QJsonArray{"c_TipoDeComprobante", "Descripción", "Valor máximo", ""});
  comprobantes.append(QJsonArray{"I", "Ingreso", "1"});
  comprobantes.append(QJsonArray{"I", "Otra vez", "2"});
  comprobantes.append(QJsonArray{"", "", "9", "9"});
  const QString libro = GeneraLibro({HojaLibro("c_FormaPago", formaPago), HojaLibro("c_Moneda", moneda),
                                     HojaLibro("c_TipoDeComprobante", comprobantes)},
                                    "sat_distinto.xls");
  e.mensajes.mensajes.clear();
  ImportaConSuForma(e, "40", libro);
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  const QString resumen = e.mensajes.Textos().first();
  EXPECT_TRUE(resumen.startsWith("Catálogos importados correctamente: FormaPago, TipoDeComprobante. \r\n"
                                 "Catálogos erróneos: Moneda. \r\n"
                                 "- Moneda: el valor \"dos\" de la columna Decimales (renglón 7 de la hoja c_Moneda) no "
                                 "es un número entero."))
      << resumen.toStdString();
  // A workbook that is none of the SAT's of several catalogs lacks nothing it was published with.
  EXPECT_FALSE(resumen.contains("No están en el libro")) << resumen.toStdString();
  // A sheet without the accounts' patterns leaves them NULL: the rules that read them ask for the catalog again.
  EXPECT_EQ(e.Contenido("CAT_FORMAPAGO"),
            (QStringList{"01|Efectivo|<null>|<null>", "03|Transferencia electronica de fondos|<null>|<null>"}));
  EXPECT_EQ(e.Contenido("CAT_MONEDA"), monedas);
  EXPECT_EQ(e.Contenido("CAT_TIPODECOMPROBANTE"), QStringList{"I|Ingreso|1|"});
}

}  // namespace
