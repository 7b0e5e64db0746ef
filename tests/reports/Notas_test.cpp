/*
 * Builds stamped credit notes and invoices in a scratch database, prints them through the report
 * layouts and reads the resulting PDF back as text, word positions, pixels and QR codes. Most note
 * tests follow one path: NotaTimbrada stores and stamps NC 5, a seeding helper adds the complement
 * rows, Prepara or PreparaPlana sets the layout up as a launcher would, Ejecuta writes the PDF,
 * and the Revisa helpers judge it. The order matters, since the helpers update or join rows that
 * NotaTimbrada has already inserted. The invoice tests set their layouts up by hand, one of them
 * from rows held in memory.
 */
#include <QDateTime>
#include <QDir>
#include <cmath>
#include <functional>
#include <iostream>
#include <tuple>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "capture/emision/AlmacenEmision.h"
#include "capture/emision/EmiteDocumento.h"
#include "platform/db/Conexion.h"
#include "platform/ReportePruebas.h"
#include "reports/ArFactura.h"
#include "reports/ArNotas.h"
#include "reports/ConsultaReporteCE.h"
#include "reports/ConsultasReporte.h"
#include "reports/GeneraReporte.h"
#include "reports/ImprimeComplemento.h"

namespace {

// Decodes the literal as UTF-8 because the captions hold accents and the euro sign. QLatin1String
// would turn each byte of those characters into a character of its own, so it is kept for plain
// ASCII text in this code.
QString Str(const char* s) { return QString::fromUtf8(s); }

// Sets a catalog description whether or not the key is already loaded: the update runs first, and
// a count of 0 changed rows leads to an insert of the key and its description. Table and column
// names are spliced into the SQL, so they must be constants from the tests, while the values are
// bound as parameters.
void Catalogo(Conexion& c, const char* tabla, const char* clave, const char* valor, const char* descripcion) {
  if (c.Ejecuta(QStringLiteral("UPDATE %1 SET DESCRIPCION = ? WHERE %2 = ?").arg(QLatin1String(tabla), QLatin1String(clave)),
                {Str(descripcion), Str(valor)}) == 0)
    Fila(c, QLatin1String(tabla), {{QLatin1String(clave), Str(valor)}, {"DESCRIPCION", Str(descripcion)}});
}

// A stamped credit note NC 5 with `lineas` lines (each with its 16 % IVA row and
// its own control), two related CFDI, the catalog texts of its keys and the
// complement kind `complemento` in its header.
void NotaTimbrada(EntornoCfdi& e, const char* complemento, int lineas = 2, const char* encabezado = "NOTASCRED",
                  const char* detalle = "DETNCRED") {
  // The company, the series and its certificate number are stored before any row of the note. The
  // certificate number given to the series here is the one handed to Timbra at the end, so both
  // must change together.
  CargaFacturaValida(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  e.AgregaSerie(QStringLiteral("NC"), QStringLiteral("NotasCred"), QStringLiteral("30001000000500003416"));
  Conexion& c = e.con();
  // The totals are derived from the line count: 2 lines give 200.00, 32.00 and 232.00, and 40
  // lines give 4,000.00, 640.00 and 4,640.00. The tests search for these printed amounts, so a new
  // price or rate here means new expected texts there.
  const Decimal subtotal = Decimal(100) * Decimal(lineas);
  const Decimal iva = Decimal(16) * Decimal(lineas);
  // The header table is a parameter, so the same note can be stored as a charge or a discount
  // note. TotalImpuestosRetenidos is left out on purpose of the column list and stays NULL, which
  // TotalDeImpuestosAusente asserts before it prints.
  Fila(c, QLatin1String(encabezado), {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 5}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
                        {"FECHA", F("2025-03-01T09:00:00")}, {"SUBTOTAL", subtotal.Texto()}, {"DESCUENTO", D("0")},
                        {"TOTAL", (subtotal + iva).Texto()}, {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"RFC", "MCI7306249Y1"},
                        {"CP", "54700"}, {"METODOPAGO", "PUE"}, {"LugarExpedicion", "86000"}, {"REGIMEN", "601"}, {"FORMAPAGO", "01"},
                        {"TipoDeComprobante", "E"}, {"UsoCFDI", "G03"}, {"VersionCFDI", "4.0"}, {"Exportacion", "01"},
                        {"RegimenFiscalReceptor", "603"}, {"CANCELADA", 0}, {"COMPLEMENTO", Str(complemento)},
                        {"RESIDENCIAFISCAL", "MEX"}, {"Comp_Relacionados", 1}, {"TotalImpuestosTrasladados", iva.Texto()}, {"OBSERVACIONES", "DEVOLUCION PARCIAL"}});
  for (int i = 1; i <= lineas; ++i) {
    Fila(c, QLatin1String(detalle), {{"FOLIO", 5}, {"SERIE", "NC"}, {"PARTIDA", i}, {"ARTICULO", QStringLiteral("DEV%1").arg(i)},
                         {"DESCRIPCION", QStringLiteral("DEVOLUCION RENGLON %1").arg(i)}, {"CANTIDAD", D("1")}, {"UNIDAD", "ACTIVIDAD"},
                         {"PRECIO", D("100")}, {"IMPORTE", D("100")}, {"DESCUENTOART", D("0")}, {"CONTROL", 10 + i},
                         {"CLAVEPRODSERV", "84111506"}, {"CLAVEUNIDAD", "ACT"}, {"OBJETOIMP", "02"}});
    // The tax row repeats the line's control and numbers itself with its own PARTIDA, starting
    // from 1 within the line. Further taxes of the same line therefore take PARTIDA 2 and 3.
    Fila(c, "IMPUESTOS", {{"SERIE", "NC"}, {"FOLIO", 5}, {"CONTROL", 10 + i}, {"PARTIDA", 1}, {"RETENCIONOTRASLADO", "Traslado"},
                          {"BASE", D("100")}, {"IMPUESTO", "002"}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.160000")}, {"IMPORTE", D("16")}});
  }
  // Both rows share relation type 01 and differ only in their UUID, so a print that kept just one
  // related document would miss one of the two UUIDs listed in kComunes.
  for (const char* u : {"A1B2C3D4-0000-4000-8000-000000000001", "B2C3D4E5-0000-4000-8000-000000000002"})
    Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 5}, {"SERIE", "NC"}, {"TIPORELACION", "01"}, {"UUID", u}});
  // Plain updates, unlike Catalogo: they change a description only where the key's row already
  // exists. The texts set here are the ones the tests expect beside the keys, such as "601 -
  // General de Ley Personas Morales".
  for (const auto& [clave, desc] : {std::pair{"001", "ISR"}, {"002", "IVA"}, {"003", "IEPS"}})
    c.Ejecuta(QStringLiteral("UPDATE CAT_IMPUESTO SET DESCRIPCION = ? WHERE C_IMPUESTO = ?"), {QLatin1String(desc), QLatin1String(clave)});
  c.Ejecuta(QStringLiteral("UPDATE CAT_REGIMENFISCAL SET DESCRIPCION = 'General de Ley Personas Morales' WHERE C_REGIMENFISCAL = '601'"));
  c.Ejecuta(QStringLiteral("UPDATE CAT_REGIMENFISCAL SET DESCRIPCION = 'Sin obligaciones fiscales' WHERE C_REGIMENFISCAL = '603'"));
  c.Ejecuta(QStringLiteral("UPDATE CAT_CLAVEUNIDAD SET NOMBRE = 'Actividad' WHERE C_CLAVEUNIDAD = 'ACT'"));
  Catalogo(c, "CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "84111506", "Servicios de facturación");
  Catalogo(c, "CAT_USOCFDI", "C_USOCFDI", "G03", "Gastos en general.");
  Catalogo(c, "CAT_PAIS", "C_Pais", "MEX", "México");
  Catalogo(c, "CAT_FORMAPAGO", "C_FORMAPAGO", "01", "Efectivo");
  Catalogo(c, "CAT_METODOPAGO", "C_METODOPAGO", "PUE", "Pago en una sola exhibición");
  // The stamp comes last and repeats the header's receiver and total. RevisaSellosYQR later
  // compares the printed seals with the stored stamp and looks for this issuer and receiver in the
  // QR, so the two RFC values must stay equal to those expected there.
  Timbra(e, QStringLiteral("NC"), 5, QStringLiteral("||4.0|NC|5||"), QStringLiteral("EKU9003173C9"), QStringLiteral("MCI7306249Y1"),
         subtotal + iva, QStringLiteral("30001000000500003416"));
}

// Stores two entities for NC 5, the first with a scope and the second without one, so that a row
// with an empty column is printed too. The identifiers 123456 and 654321 occur nowhere else in the
// note, which lets a test count how often an entity prints.
void SiembraINE(Conexion& c) {
  const struct {
    int partida;
    const char *entidad, *ambito, *id;
  } filas[] = {{1, "JAL", "Local", "123456"}, {2, "COL", "", "654321"}};
  for (const auto& f : filas)
    Fila(c, "REGINE", {{"SERIE", "NC"}, {"FOLIO", 5}, {"PARTIDA", f.partida}, {"TIPOPROCESO", "Campaña"}, {"TIPOCOMITE", ""},
                       {"CONTABILIDAD", ""}, {"CLAVEENTIDAD", f.entidad}, {"AMBITO", f.ambito}, {"IDCONTABILIDAD", f.id}});
}

// Adds the foreign trade rows of NC 5 and turns its receiver into a foreign one. The first
// statement is an update, so the header must already exist, and `encabezado` must name the same
// table that NotaTimbrada filled. Operation and motive are parameters because the printed blocks
// are tested against them.
void SiembraCE(Conexion& c, const char* operacion, const char* motivo, const char* encabezado = "NOTASCRED") {
  c.Ejecuta(QStringLiteral("UPDATE %1 SET RESIDENCIAFISCAL = 'USA', NUMREGIDTRIB = '123456789'").arg(QLatin1String(encabezado)));
  Fila(c, "COMERCIOEXTERIOR", {{"SERIE", "NC"}, {"FOLIO", 5}, {"VERSION", "1.1"}, {"MOTIVOTRASLADO", Str(motivo)}, {"TIPOOPERACION", Str(operacion)},
                               {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "0"}, {"INCOTERM", "FOB"}, {"SUBDIVISION", "0"},
                               {"TIPOCAMBIOUSD", D("17.250000")}, {"TOTALUSD", D("13.45")}, {"PNUMREGIDTRIB", "PROP-7788"},
                               {"PRESIDENCIAFISCAL", "CAN"}});
  Fila(c, "COMERCIOEXTERIORMERCANCIA", {{"SERIE", "NC"}, {"FOLIO", 5}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "DEV1"},
                                        {"FRACCIONARANCELARIA", "9504500100"}, {"CANTIDADADUANA", D("1")}, {"UNIDADADUANA", "06"},
                                        {"VALORUNITARIOADUANA", D("13.45")}, {"VALORDOLARES", D("13.45")}});
  Fila(c, "DESCRIPCIONESESPECIFICAS", {{"SERIE", "NC"}, {"FOLIO", 5}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "DEV1"},
                                       {"MARCA", "KEMPERTOYS"}, {"MODELO", "GP-7"}, {"SUBMODELO", "PRO"}, {"NUMEROSERIE", "GP7-000451"}});
}

// What a note launcher does, in the order of the creation contract.
template <typename Layout>
std::shared_ptr<Layout> Prepara(EntornoCfdi& e, bool comercioExterior) {
  // Sets the query first, then the fields and control texts, and returns the layout without
  // running it, so a caller can still change a property or the query before Ejecuta. The series,
  // folio and tables are fixed to NC 5 in NOTASCRED and DETNCRED; notes stored in other tables are
  // printed through ImprimeDocumentoComplemento instead.
  Conexion& con = e.con();
  auto a = std::make_shared<Layout>(e.sesion);
  // The stamp string is the first parameter of either query. The foreign trade query then takes
  // the folio and the series, three values in all, while the common one has the addenda text in
  // second place and takes four. The values are bound by position, so their order has to follow
  // the query chosen.
  const QString cadena = CadenaTimbre(e.sesion, QStringLiteral("NC"), 5);
  if (comercioExterior)
    a->FijaConsulta(con, ConsultasReporte::ArmaConsultaReporteCE(QStringLiteral("NOTASCRED"), QStringLiteral("DETNCRED")),
                    {cadena, 5, QStringLiteral("NC")});
  else
    a->FijaConsulta(con, AlmacenEmision::ConsultaDocumento(QStringLiteral("NOTASCRED"), QStringLiteral("DETNCRED")),
                    {cadena, QString(), 5, QStringLiteral("NC")});
  a->caption = QStringLiteral("NC 5");
  a->sSerie = QStringLiteral("NC");
  a->lFolio = 5;
  a->ControlDe(QStringLiteral("lblLetra")).texto = QStringLiteral("(IMPORTE DEL LANZADOR)");
  a->DRelacionados = 1;
  a->DAduanales = 0;
  a->ControlDe(QStringLiteral("Image2")).visible = false;
  a->ControlDe(QStringLiteral("Label15")).texto = QStringLiteral("ESCUELA KEMPER URGATE");
  a->ControlDe(QStringLiteral("Label39")).texto = QString();
  a->ControlDe(QStringLiteral("Label16")).texto = QStringLiteral("AV. INSURGENTES SUR 1234 DEL VALLE");
  a->ControlDe(QStringLiteral("Label17")).texto = QStringLiteral("CIUDAD DE MEXICO,CDMX");
  a->ControlDe(QStringLiteral("Label33")).texto = QStringLiteral("RFC: EKU-900317-3C9 C.P. 03100 TEL:(55) 55551234");
  // Counted from the stored lines rather than passed in, so the layout gets the right number for a
  // note of 2 lines as well as for one of 40.
  a->registros = con.Escalar(QStringLiteral("SELECT COUNT(*) FROM DETNCRED WHERE SERIE = 'NC' AND FOLIO = 5")).toDouble();
  // RUTA is the path prefix of the output file. In the tests that set it by hand, the printed file
  // is that prefix followed by series, folio and ".PDF"; here it comes from the row of series NC,
  // which must exist by now.
  a->RUTA = con.Escalar(QStringLiteral("SELECT RUTA FROM CLAFIEL WHERE SERIE = 'NC'")).toString();
  a->marcaAgua = QImage();
  // The title control is called lblFactura on some layouts and Label6 on others. Asking with
  // TieneControl first lets one template serve both kinds.
  a->ControlDe(a->TieneControl(QStringLiteral("lblFactura")) ? QStringLiteral("lblFactura") : QStringLiteral("Label6")).texto =
      QStringLiteral("NOTA CREDITO");
  a->opcion = 1;
  return a;
}

// Gives the path where NC 5 is expected, without printing anything. It says nothing about the file
// being there, so the tests check its existence before they read it.
QString Pdf(EntornoCfdi& e) { return RutaPdfImpresion(e.sesion, QStringLiteral("NC"), 5); }

// Both the page text and the expected text lose their blanks before they are compared, because
// text taken from a PDF may break a caption anywhere between words or lines. The match is case
// sensitive and finds parts of words, so amounts are given with their currency sign: "$32.00" is
// not found inside "$232.00", whereas "32.00" would be.
void RevisaTextos(const QString& texto, const std::vector<const char*>& muestra, const std::vector<const char*>& noMuestra) {
  const QString compacto = SinBlancos(texto);
  for (const char* m : muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
  for (const char* m : noMuestra) EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m;
}

// Checks the stamp as printed on `pagina`: the stored seals and stamp string in full, the general
// print checks, and exactly one QR that names issuer and receiver. Seals wrap over several lines,
// so they are searched in the text without blanks. An ASSERT that fails here leaves only this
// helper, and the calling test goes on. The receiver is fixed, so it suits only notes made by
// NotaTimbrada.
void RevisaSellosYQR(EntornoCfdi& e, const QString& pdf, int pagina) {
  const QString compacto = SinBlancos(TextoPdf(pdf));
  Registros t = e.con().Consulta(QStringLiteral("SELECT SELLO, SELLOSAT FROM DATOSELECTRONICA WHERE SERIE = 'NC' AND FOLIO = 5"));
  ASSERT_TRUE(t.Siguiente());
  EXPECT_TRUE(compacto.contains(t.Texto(QStringLiteral("SELLO"))));
  EXPECT_TRUE(compacto.contains(t.Texto(QStringLiteral("SELLOSAT"))));
  EXPECT_TRUE(compacto.contains(SinBlancos(CadenaTimbre(e.sesion, QStringLiteral("NC"), 5))));
  // With a real-length SAT seal the stamp string still ends inside the frame,
  // and no word is struck by a rule nor printed over another.
  EXPECT_TRUE(TextoHastaLaRegla(pdf, pagina, QStringLiteral("CADENA")).contains(SinBlancos(CadenaTimbre(e.sesion, QStringLiteral("NC"), 5))));
  EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
  const QString png = PngPagina(pdf, pagina);
  GuardaArtefacto(png, QStringLiteral("pagina%1.png").arg(pagina));
  // The QR is read from the rendered page image, so this also proves that it can be scanned as
  // printed. The size check must come before qr[0] is used.
  const QStringList qr = CodigosQR(png);
  ASSERT_EQ(qr.size(), 1);
  EXPECT_TRUE(qr[0].contains(QStringLiteral("&re=EKU9003173C9&rr=MCI7306249Y1"))) << qr[0].toStdString();
}

// Texts that hold for a credit note in pesos with exactly 2 lines: "$200.00" is 2 × 100 and
// "$232.00" adds 2 × 16. The tests with 40 lines or with euros cannot use this list and name their
// own amounts.
const std::vector<const char*> kComunes = {
    "NOTA CREDITO", "ESCUELA KEMPER URGATE", "AV. INSURGENTES SUR 1234", "MUNICIPIO DE CUAUTITLAN IZCALLI", "MCI7306249Y1",
    "DEVOLUCION RENGLON 1", "DEVOLUCION RENGLON 2", "SUBTOTAL:", "$200.00", "TOTAL:", "$232.00", "DEVOLUCION PARCIAL",
    "ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI", "CFDI Relacionados:", "A1B2C3D4-0000-4000-8000-000000000001",
    "B2C3D4E5-0000-4000-8000-000000000002", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT",
    "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN", "9FB6ED1A-5F37-4FEF-980A-7F8C83F51894"};

// Prints the 4.0 INE layout from the setup in Prepara. The expected texts join key and catalog
// description, as in "ACT - Actividad", which is what sets this layout apart from the 3.3 one,
// where the bare key is expected.
TEST(NotasLayouts, NotaIneConElContratoDelLanzador) {
  EntornoCfdi e;
  NotaTimbrada(e, "INE");
  SiembraINE(e.con());
  auto a = Prepara<ArNotas40INE>(e, false);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotas40INE.pdf"));
  const QString texto = TextoPdf(pdf);
  RevisaTextos(texto, kComunes, {});
  RevisaTextos(texto,
               {"COMPLEMENTO INE", "Campaña", "JAL", "Local", "123456", "COL", "654321", "601 - General de Ley Personas Morales",
                "603 - Sin obligaciones fiscales", "G03 - Gastos en general.", "01 - Efectivo",
                "PUE - Pago en una sola exhibición", "ACT - Actividad", "84111506 - Servicios de facturación"},
               // A national receiver: its XML carries no ResidenciaFiscal, whatever the row kept.
               {"FACTURA ", "Información Global", "RESIDENCIA FISCAL", "MEX - México"});
  // Each line once, each INE entity once.
  EXPECT_EQ(texto.count(QStringLiteral("DEVOLUCION RENGLON 1")), 1);
  EXPECT_EQ(texto.count(QStringLiteral("654321")), 1);
  // The seals belong to the closing section, so the page to examine is the last one, whatever the
  // page count turns out to be.
  RevisaSellosYQR(e, pdf, ::PaginasPdf(pdf));
  EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
}

// A stamped note reprinted after the company and its branch moved states the
// issuer and the place of issue of its stamp, from the launcher and from the
// complement layout alike.
TEST(NotasLayouts, ReimpresionConElEmisorDelTimbre) {
  // Each case prints the same stored note by another road: through PreparaReporteNota, which
  // chooses the layout itself, or straight through the INE layout. Both end in the same file path,
  // so one callback can serve the two.
  const struct {
    const char* nombre;
    std::function<void(EntornoCfdi&)> imprime;
  } casos[] = {
      {"NC5-lanzador",
       [](EntornoCfdi& e) { PreparaReporteNota(e.sesion, QStringLiteral("4.0"), QStringLiteral("NC"), 5, 1, false, false)->Ejecuta(); }},
      {"NC5-ine", [](EntornoCfdi& e) { Prepara<ArNotas40INE>(e, false)->Ejecuta(); }}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    NotaTimbrada(e, "INE");
    SiembraINE(e.con());
    // The helper receives a callback that prints and then gives the path; the comma expression
    // runs the print for its effect and yields Pdf(e). It returns the text of the print before the
    // move and of the one after it.
    const auto [antes, despues] = ImprimeAntesYDespuesDeMudarse(
        e, QStringLiteral("NC"), 5, [&] { return c.imprime(e), Pdf(e); }, QString::fromLatin1(c.nombre));
    // The first print must show the address and place of issue before the two texts are compared.
    // Otherwise two prints that both lacked them would be equal and pass.
    for (const char* m : {"AV. INSURGENTES SUR 1234", "86000 - CIUDAD DE MEXICO, CDMX"})
      EXPECT_TRUE(SinBlancos(antes).contains(SinBlancos(Str(m)))) << m << "\n" << antes.toStdString();
    EXPECT_EQ(despues.toStdString(), antes.toStdString());
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  }
}

// One foreign trade note: the operation and motive to store, and the texts that these two must
// bring onto the page or keep off it. `nombre` also becomes part of the test's name.
struct CasoCE {
  const char* nombre;
  const char *operacion, *motivo;
  std::vector<const char*> muestra, noMuestra;
};
// GoogleTest finds this overload by argument lookup and uses it to show the parameter. Without it
// the struct would be dumped as raw bytes, pointers included, which makes the listing unreadable
// and different from run to run.
void PrintTo(const CasoCE& c, std::ostream* os) { *os << c.nombre; }
class NotaComercioExterior : public ::testing::TestWithParam<CasoCE> {};

// Runs the common checks for both cases and then the texts of the case itself. This layout is
// expected to print the unit by its key alone, hence "ACT" wanted and "ACT - Actividad" refused.
TEST_P(NotaComercioExterior, ConElContratoDelLanzador) {
  const CasoCE& c = GetParam();
  EntornoCfdi e;
  NotaTimbrada(e, "CExterior");
  SiembraCE(e.con(), c.operacion, c.motivo);
  auto a = Prepara<ArNotasCe33>(e, true);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotasCe33.pdf"));
  const QString texto = TextoPdf(pdf);
  RevisaTextos(texto, kComunes, {});
  RevisaTextos(texto, {"REG. ID TRIB.:", "123456789", "USA", "ACT", "84111506"}, {"ACT - Actividad"});
  RevisaTextos(texto, c.muestra, c.noMuestra);
  // The credit note's own type (E) opens no addressee block.
  RevisaTextos(texto, {}, {"DATOS DESTINATARIO"});
  RevisaSellosYQR(e, pdf, ::PaginasPdf(pdf));
  // Prepara does not set these two fields, so their values after the run show what the layout took
  // from the note: the operation that SiembraCE stored and the E of the header.
  EXPECT_EQ(a->sTipoOperacionCE, Str(c.operacion));
  EXPECT_EQ(a->sTipoComprobanteCE, QStringLiteral("E"));
}

// SiembraCE stores the same goods, owner and description rows in both cases. What the second case
// must not print is therefore held back by its operation and motive, not for lack of data. The
// lambda turns `nombre` into the test suffix, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Notas, NotaComercioExterior,
    ::testing::Values(CasoCE{"ConMercancias", "2", "05",
                             {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "FOB", "Datos Propietario", "PROP-7788", "CAN", "MERCANCÍAS",
                              "9504500100", "DESCRIPCIONES ESPECÍFICAS", "KEMPERTOYS", "GP7-000451"},
                             {}},
                      CasoCE{"OperacionA", "A", "02", {}, {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "MERCANCÍAS", "KEMPERTOYS", "Datos Propietario"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(NotasLayouts, NotaIneDeCuarentaLineasCierraEnSuUltimaPagina) {
  EntornoCfdi e;
  NotaTimbrada(e, "INE", 40);
  SiembraINE(e.con());
  auto a = Prepara<ArNotas40INE>(e, false);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotas40INE-40.pdf"));
  const int paginas = ::PaginasPdf(pdf);
  ASSERT_GE(paginas, 2);
  const QString ultima = TextoPdf(pdf, paginas);
  RevisaTextos(ultima,
               {"IMPORTE CON LETRA", "SUBTOTAL:", "$4,000.00", "TOTAL IMPUESTOS TRASLADADOS:", "$640.00", "TOTAL:", "$4,640.00",
                "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT", "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN"},
               {"ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI"});
  EXPECT_TRUE(TextoPdf(pdf, 1).contains(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI")));
  for (int p = 2; p <= paginas; ++p)
    EXPECT_FALSE(TextoPdf(pdf, p).contains(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACION"))) << p;
  for (int i = 1; i <= 40; ++i)
    EXPECT_EQ(TextoPdf(pdf).count(QRegularExpression(QStringLiteral("DEVOLUCION RENGLON %1\\b").arg(i))), 1) << i;
  RevisaSellosYQR(e, pdf, paginas);
}

// Charge and discount notes print through the complement launchers from their
// kind's own tables: their lines once, their complement, their currency.
TEST(NotasLayouts, NotasDeCargoYDescuentoDesdeSusTablas) {
  // `tipo` goes with the tables: 2 with NOTASCARGO and DETNCARGO, 3 with NOTASDESC and DETNDESC. A
  // case must keep them in step, since NotaTimbrada stores by table name and the launcher is only
  // given the number.
  const struct {
    const char *lanzador, *complemento, *encabezado, *detalle;
    int tipo;
    std::vector<const char*> muestra, noMuestra;
  } casos[] = {
      {"ImprimeNotaCE", "CExterior", "NOTASCARGO", "DETNCARGO", 2,
       {"NOTA CARGO", "DATOS COMPLEMENTO COMERCIO EXTERIOR", "FOB", "KEMPERTOYS", "DOSCIENTOS TREINTA Y DOS 00/100 EUROS"}, {"NOTA CREDITO"}},
      {"ImprimeNotaINE", "INE", "NOTASDESC", "DETNDESC", 3,
       {"NOTA DESCTO", "COMPLEMENTO INE", "JAL", "654321", "€232.00", "DOSCIENTOS TREINTA Y DOS 00/100 EUROS"}, {"NOTA CREDITO", "$232.00"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lanzador);
    EntornoCfdi e;
    NotaTimbrada(e, c.complemento, 2, c.encabezado, c.detalle);
    // The foreign trade helper also updates the header, so it needs the case's table; the INE
    // helper writes only to its own table and does not.
    if (c.tipo == 2) SiembraCE(e.con(), "2", "05", c.encabezado);
    else SiembraINE(e.con());
    e.con().Ejecuta(QStringLiteral("UPDATE %1 SET MONEDA = 'EUR'").arg(QLatin1String(c.encabezado)));
    e.con().Ejecuta(QStringLiteral("UPDATE SUCURSALES SET CIUDAD = 'VILLAHERMOSA', ESTADO = 'TABASCO'"));
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET CONTRIBUYENTE = EMPRESA"));
    // The launcher is handed NOTASCRED in both cases, with `tipo` as the last argument. The note's
    // rows exist only in the tables of its kind, so its lines and its euro amounts can appear only
    // if the launcher goes to those tables.
    ImprimeDocumentoComplemento(e.sesion, QLatin1String(c.lanzador), QStringLiteral("NOTASCRED"), QStringLiteral("NC"), 5, 1, 1, c.tipo);
    const QString pdf = Pdf(e);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("%1_%2.pdf").arg(QLatin1String(c.lanzador)).arg(c.tipo));
    const QString texto = TextoPdf(pdf);
    RevisaTextos(texto, c.muestra, c.noMuestra);
    RevisaTextos(texto, {"VILLAHERMOSA, TABASCO"}, {});
    // Counted in the text as extracted, blanks included. With two lines no description is the
    // beginning of the other, so a plain count is enough here.
    for (const char* linea : {"DEVOLUCION RENGLON 1", "DEVOLUCION RENGLON 2"}) EXPECT_EQ(texto.count(Str(linea)), 1) << linea;
    RevisaSellosYQR(e, pdf, ::PaginasPdf(pdf));
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  }
}

// The currency is stored as the key EUR rather than as a word such as EUROS. The amounts must
// carry the euro sign, and the absence of "$232.00" shows that the total was not printed with the
// peso sign as well.
TEST(NotasLayouts, NotaIneEnEurosPorSuClave) {
  EntornoCfdi e;
  NotaTimbrada(e, "INE");
  e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET MONEDA = 'EUR'"));
  auto a = Prepara<ArNotas40INE>(e, false);
  a->Ejecuta();
  RevisaTextos(TextoPdf(Pdf(e)), {"€200.00", "€232.00"}, {"$232.00"});
}

// A note without a currency makes the run itself throw and leaves no PDF behind. Prepara stands
// outside the EXPECT_THROW, so the setup has to succeed and the error has to come from Ejecuta.
TEST(NotasLayouts, MonedaNulaEsErrorDeLaImpresion) {
  EntornoCfdi e;
  NotaTimbrada(e, "INE");
  e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET MONEDA = NULL"));
  auto a = Prepara<ArNotas40INE>(e, false);
  EXPECT_THROW(a->Ejecuta(), ErrorReporte);
  EXPECT_FALSE(QFileInfo::exists(Pdf(e)));
}

// The two complement layouts that no print path opens, built all the same.
TEST(NotasLayouts, NotaIneTresTresEnEuros) {
  // The stored note is marked 4.0, yet the layout is chosen by its type, so this shows what the
  // 3.3 layout prints from the same data: bare keys, and neither the receiver's tax regime caption
  // nor the object of tax.
  EntornoCfdi e;
  NotaTimbrada(e, "INE");
  SiembraINE(e.con());
  e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET MONEDA = 'EUR'"));
  auto a = Prepara<ArNotas33INE>(e, false);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotas33INE.pdf"));
  RevisaTextos(TextoPdf(pdf), {"COMPLEMENTO INE", "Campaña", "JAL", "654321", "€232.00", "ACT", "84111506", "G03", "601"},
               {"ACT - Actividad", "G03 - Gastos en general.", "REG. FISC. REC.:", "Objeto Imp", "$232.00"});
  RevisaSellosYQR(e, pdf, ::PaginasPdf(pdf));
}

// Unlike ArNotasCe33, this layout is fed by the common document query, hence the `false` given to
// Prepara. It joins keys and descriptions, and it also prints FACATRADQUIRENTE, which is stored in
// VARSIS and not in the note.
TEST(NotasLayouts, NotaComercioExteriorCuatroCero) {
  EntornoCfdi e;
  NotaTimbrada(e, "CExterior");
  SiembraCE(e.con(), "2", "05");
  e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET FACATRADQUIRENTE = '1234567890'"));
  auto a = Prepara<ArNotasCe40>(e, false);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotasCe40.pdf"));
  RevisaTextos(TextoPdf(pdf),
               {"DATOS COMPLEMENTO COMERCIO EXTERIOR", "Datos Propietario", "PROP-7788", "MERCANCÍAS", "KEMPERTOYS", "ACT - Actividad",
                "84111506 - Servicios de facturación", "G03 - Gastos en general.", "603 - Sin obligaciones fiscales",
                "601 - General de Ley Personas Morales", "FacAtrAdquirente:", "1234567890", "01 - Efectivo",
                "PUE - Pago en una sola exhibición", "Objeto Imp:", "$232.00"},
               {"DATOS DESTINATARIO"});
  RevisaSellosYQR(e, pdf, ::PaginasPdf(pdf));
}

// The 3.2 note: totals and seals in the page footer, whole on the first and the
// last page; the legend on the first only; the addenda on a page of its own.
// The column rules of the 3.2 page header on page 1 as rendered: the box's two
// sides and one rule between each two captions, found as pixel columns that are
// dark the whole height of the caption row.
void RevisaReglasTitulos(const QString& pdf, const QStringList& titulos) {
  // Word positions come from the PDF in points and the rules from the rendered image in pixels, so
  // the two are joined by the factor k. DESCRIPCIÓN serves as the anchor of the row, and `titulos`
  // must list the captions from left to right, each one as a single word.
  const auto palabras = reporte_pruebas::Palabras(pdf);
  const auto descripcion = Buscar(palabras, QStringLiteral("DESCRIPCIÓN"));
  ASSERT_FALSE(descripcion.empty());
  const Palabra& d = descripcion.front();
  ASSERT_EQ(d.pagina, 1);
  std::vector<Palabra> fila;  // the caption row's words
  for (const Palabra& w : palabras)
    if (w.pagina == 1 && std::abs(w.y0 - d.y0) < 10) fila.push_back(w);
  std::vector<double> inicio;  // left edge of each caption
  for (const QString& t : titulos) {
    // The first word of the row with exactly the caption's text is taken. A caption that is
    // missing, or that was split into several words, stops the check here, before its position is
    // needed.
    const auto it = std::find_if(fila.begin(), fila.end(), [&](const Palabra& w) { return w.texto == t; });
    ASSERT_NE(it, fila.end()) << t.toStdString();
    inicio.push_back(it->x0);
  }
  const QImage img(PngPagina(pdf, 1));
  ASSERT_FALSE(img.isNull());
  const double k = 200.0 / 72.0;  // pixels a point
  // The strip runs from 3 points above the top of the caption to 12 below it, 15 points in all, or
  // about 42 pixels at this scale. It is taller than the letters, so a stroke of a letter cannot
  // fill a column the way a rule does.
  const int y0 = static_cast<int>((d.y0 - 3) * k), y1 = static_cast<int>((d.y0 + 12) * k);
  std::vector<double> reglas;  // x in points of each run of dark columns
  bool enRegla = false;
  for (int x = 0; x < img.width(); ++x) {
    int oscuros = 0;
    for (int y = y0; y <= y1; ++y) oscuros += qGray(img.pixel(x, y)) < 110;
    // A column counts as a rule when at least 90 % of its pixels are dark, worked out in whole
    // numbers: with 42 rows, 38 dark ones give 380 >= 378 and pass, while 37 give 370 and fail.
    // The margin allows for smoothed pixels at the ends.
    const bool regla = oscuros * 10 >= (y1 - y0 + 1) * 9;
    // A rule can be several pixels wide, so only the change from light to dark adds an entry,
    // holding the left edge of the run converted back to points.
    if (regla && !enRegla) reglas.push_back(x / k);
    enRegla = regla;
  }
  // Seven captions need 8 rules: the two sides and the 6 between neighbours. The check also keeps
  // the loop below in range, as it uses the same index for rules and captions.
  ASSERT_EQ(reglas.size(), titulos.size() + 1) << "los lados de la caja y una regla entre cada dos títulos";
  // The first and last entries are the sides of the box and are skipped. Rule i must lie right of
  // where caption i - 1 begins and left of where caption i begins, and it may not cross any word
  // of the row.
  for (size_t i = 1; i + 1 < reglas.size(); ++i) {
    EXPECT_GT(reglas[i], inicio[i - 1]) << i;
    EXPECT_LT(reglas[i], inicio[i]) << i;
    for (const Palabra& w : fila) EXPECT_FALSE(reglas[i] > w.x0 && reglas[i] < w.x1) << w.texto.toStdString();
  }
}

TEST(NotasLayouts, NotaTresDosConSusTotalesAlPie) {
  struct Caso {
    int lineas;
    const char* addenda;
  };
  // The three cases cover a note that fits on one page, the same note with an addenda page, and
  // one long enough to have a page that is neither first nor last.
  for (const Caso& c : {Caso{2, ""}, Caso{2, "ADDENDA DEL CLIENTE 77"}, Caso{60, ""}}) {
    EntornoCfdi e;
    NotaTimbrada(e, "", c.lineas);
    // The 3.2 layout is given its tax figures in header columns of their own, which NotaTimbrada
    // does not fill. The tax total follows the line count, so 2 lines store 32 and 60 lines store
    // 960.
    e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET VersionCFDI = '3.2', RETISR = 0, RETENCION1 = 0, TOTALIMPUESTO = ?, PORCENTAJEIVA = 16, "
                                   "DESCRIPRET1 = 'RET. IVA'"),
                    {Decimal(16 * c.lineas).Texto()});
    auto a = Prepara<ArNotas32>(e, false);
    // Prepara has already set this query with an empty addenda; it is set again here, before the
    // run, with the case's text as the second parameter.
    a->FijaConsulta(e.con(), AlmacenEmision::ConsultaDocumento(QStringLiteral("NOTASCRED"), QStringLiteral("DETNCRED")),
                    {CadenaTimbre(e.sesion, QStringLiteral("NC"), 5), Str(c.addenda), 5, QStringLiteral("NC")});
    a->Ejecuta();
    const QString pdf = Pdf(e);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("ArNotas32-%1%2.pdf").arg(c.lineas).arg(*c.addenda ? "-addenda" : ""));
    const int paginas = ::PaginasPdf(pdf);
    const QString totales = QStringLiteral("IMPORTE CON LETRA");
    const QString leyenda = QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI");
    RevisaTextos(TextoPdf(pdf, 1), {"NOTA CREDITO", "Folio Fiscal", "CANT.", "DEVOLUCION RENGLON 1", "Subtotal:", "IVA:", "16", "Total:",
                                    "RET. IVA", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT"},
                 {"DATOS GENERALES", "USO CFDI"});
    EXPECT_TRUE(TextoPdf(pdf, 1).contains(leyenda));
    // This is a check of page 1 only, so it runs the same way for all three cases.
    RevisaReglasTitulos(pdf, {"CANT.", "UNID", "CLAVE", "DESCRIPCIÓN", "PRECIO", "IMPUESTO", "IMPORTE"});
    for (int p = 2; p <= paginas; ++p) {
      const QString t = TextoPdf(pdf, p);
      EXPECT_FALSE(t.contains(leyenda)) << p;
      // Every page shows the total amount and the seals; the captions and the
      // amount in words only on the first and the last.
      EXPECT_TRUE(SinBlancos(t).contains(QStringLiteral("SELLODIGITALDELSAT"))) << p;
      EXPECT_EQ(t.contains(totales), p == paginas) << p;
    }
    // The addenda page is the last one and has no column captions, yet the loop above still asks
    // it for the totals in words, because the page footer prints there too.
    if (*c.addenda) {
      EXPECT_TRUE(TextoPdf(pdf, paginas).contains(Str(c.addenda)));
      EXPECT_FALSE(TextoPdf(pdf, paginas).contains(QStringLiteral("CANT."))) << "la página de la addenda no lleva encabezado";
    } else if (c.lineas == 2) {
      EXPECT_EQ(paginas, 1);
    } else {
      // Three pages are the least that leave one in the middle. Without it, nothing would test
      // that the captions of the totals stay off the inner pages.
      EXPECT_GE(paginas, 3);
    }
  }
}

// ---- the oldest invoice layout ------------------------------------------------------

struct CasoArFactura {
  // One print of the oldest invoice layout. `largoCadena` and `addenda` decide whether a closing
  // page is needed, and `rfc` with `desglose` decides which subtotal is expected.
  const char* nombre;
  int lineas;
  int largoCadena;    // characters of the document's original string
  const char* rfc;
  int desglose;
  const char* addenda;
  int paginas;        // pages of the PDF; the last one carries the totals
  const char* subtotal;  // as printed there
};
void PrintTo(const CasoArFactura& c, std::ostream* os) { *os << c.nombre; }
class ArFacturaAntigua : public ::testing::TestWithParam<CasoArFactura> {};

// This layout gets its data from rows built in memory through FijaFilas, with no query. Every line
// row repeats the header values, as a join of header and lines would.
TEST_P(ArFacturaAntigua, TotalesEnLaUltimaPagina) {
  const CasoArFactura& c = GetParam();
  EntornoCfdi e;
  CargaFacturaValida(e);
  QString cadena;
  // Builds a string of exactly `largoCadena` characters that ends in "~". For 801 the loop adds
  // "|0", "|1" and so on up to 802 characters, the cut leaves 800 and the mark makes 801. The mark
  // occurs nowhere else, so finding it on the page tells where the string ends.
  for (int i = 0; cadena.size() < c.largoCadena; ++i) cadena += QStringLiteral("|%1").arg(i % 10);
  cadena = cadena.left(c.largoCadena - 1) + QStringLiteral("~");
  // The values of each row below follow this order one by one, 39 in each, so a column added here
  // needs its value at the same place there. IEPS is given as a null, and the test expects no IEPS
  // caption on the last page.
  const QStringList columnas = {"FECHA", "SERIE", "Folio", "certificado", "aniono", "Nombre", "Direccion", "Colonia", "CP", "Ciudad", "Estado",
                                "delegacion", "RFC", "PAIS", "cantidad", "UNIDAD", "ARTICULO", "DESCRIPCION", "Precio", "IMPUESTO", "importe",
                                "subtotal", "descuento", "porcentajeiva", "totalimpuesto", "RETISR", "RETENCION1", "RETENCION2", "IEPS",
                                "total", "OBSERVACIONES", "SELLO", "ADDENDA", "DESCRIPRET1", "DESCRIPRET2", "DESCRIPDESCUENTO", "LETRA",
                                "PORIEPS", "CADENAORIG"};
  std::vector<QVariantList> filas;
  for (int i = 1; i <= c.lineas; ++i)
    filas.push_back({QDateTime(QDate(2011, 5, 3), QTime(10, 20, 30)), "A", 77, "00001000000104750000", "2010/123456", "CLIENTE DE MOSTRADOR",
                     "AV. JUAREZ 10", "CENTRO", "86000", "VILLAHERMOSA", "TABASCO", "", Str(c.rfc), "MEXICO", D("1"), "PZA",
                     QStringLiteral("ART%1").arg(i), QStringLiteral("ARTICULO VENDIDO %1").arg(i), D("100"), D("16"), D("100"),
                     Decimal(100 * c.lineas).Texto(), D("0"), D("16"), Decimal(16 * c.lineas).Texto(), D("0"), D("0"), D("0"), QVariant(),
                     Decimal(116 * c.lineas).Texto(), "", "U0VMTE8gREUgUFJVRUJB", Str(c.addenda), "", "Otras Retenciones", "DESCUENTO:",
                     "(CIENTO DIECISEIS PESOS 00/100 M.N.)", "", cadena});
  auto a = std::make_shared<ARFACTURA>(e.sesion);
  a->FijaFilas(DatosReporte(columnas, filas));
  a->sSerie = QStringLiteral("A");
  a->lFolio = 77;
  a->registros = c.lineas;
  a->DESGLOCE = c.desglose;
  // The prefix ends in a hyphen and the layout adds the series, folio and extension, which gives
  // "arfactura-UnaPagina-A77.PDF" for the first case. The case name keeps the files of the cases
  // apart.
  a->RUTA = QDir(CarpetaTemporal()).filePath(QStringLiteral("arfactura-%1-").arg(Str(c.nombre)));
  a->opcion = 1;
  // These controls are switched off by name before the run, as visibility has to be settled by the
  // time the layout prints.
  for (const char* n : {"Image2", "Shape4", "Label42", "IMPPAGARE", "Label43", "FECHAPAGA", "Label44", "ANIPAGA", "Label45", "Label46", "Label47",
                        "Label73", "Label72", "DIAPAGARE", "Label48", "IMPAGARE", "Label49", "Label50", "Label51", "Label52", "LBLPORINT",
                        "LBLPPLAZO", "Label53", "Label54", "Label55", "Label56", "Label57", "Label58", "Label59", "Label60", "Line3",
                        "Label61", "Label62", "Line4", "Label63", "Shape5", "LBLGARANTIA", "IMGCUPON", "LBLSERVICIO"})
    a->ControlDe(QLatin1String(n)).visible = false;
  a->Ejecuta();
  const QString pdf = a->RUTA + QStringLiteral("A77.PDF");
  ASSERT_TRUE(QFileInfo::exists(pdf));
  GuardaArtefacto(pdf, QStringLiteral("ARFACTURA-%1.pdf").arg(Str(c.nombre)));
  ASSERT_EQ(::PaginasPdf(pdf), c.paginas);
  // The layout's own page figure counts pages of lines, 24 to a page: 3 lines give 1 and 40 lines
  // give ceil(1.67) = 2. It leaves out the closing page, so the case with 40 lines, an addenda and
  // a long string has 2 here and 3 pages in the PDF.
  EXPECT_DOUBLE_EQ(a->paginas, c.lineas > 23 ? std::ceil(c.lineas / 24.0) : 1);
  for (int p = 1; p <= c.paginas; ++p) {
    const QString t = TextoPdf(pdf, p);
    // The totals go to the last page of the PDF even when that page holds only the addenda or the
    // rest of the string, and the pages before it must show none of them.
    const bool totales = p == c.paginas;
    for (const char* m : {"Subtotal:", "DESCUENTO:", "$", "SELLO DIGITAL", "CADENA ORIGINAL", "(CIENTO DIECISEIS PESOS 00/100 M.N.)",
                          "RET. ISR"})
      EXPECT_EQ(t.contains(Str(m)), totales) << m << " p. " << p;
    // Every line keeps its quantity, whatever the footer of its page shows.
    EXPECT_EQ(t.count(QRegularExpression(QStringLiteral("\\b1\\s+PZA\\s+ART"))), t.count(QStringLiteral("PZA"))) << p;
    // left(800) gives the whole string when it is shorter, so the same check serves the strings of
    // 100 characters and the long ones.
    EXPECT_EQ(SinBlancos(t).contains(cadena.left(800)), totales) << p;
    EXPECT_TRUE(t.contains(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFD"))) << p;
    if (totales) RevisaTextos(t, {c.subtotal, "Total", "IVA"}, {"IEPS"});
  }
  RevisaTextos(TextoPdf(pdf, 1), {"FACTURA", "Serie-Folio", "A 77", "2010/123456", "Año y No de Aprobación", "CLIENTE DE MOSTRADOR", "CANT."},
               {"FOLIO FISCAL", "Folio Fiscal"});
  // The page after the lines (addenda, rest of a long original string) carries
  // no column captions; the string's 801st character on prints in the closing
  // section, above the footer's caption, the first 800 in the footer below it.
  const QString ultima = TextoPdf(pdf, c.paginas);
  if (c.largoCadena > 800 || *c.addenda) EXPECT_FALSE(ultima.contains(QStringLiteral("CANT.")));
  if (*c.addenda) EXPECT_TRUE(SinBlancos(ultima).contains(SinBlancos(Str(c.addenda))));
  const auto palabras = reporte_pruebas::Palabras(pdf);
  const auto caption = Buscar(palabras, QStringLiteral("ORIGINAL"));
  ASSERT_EQ(caption.size(), 1u);
  EXPECT_EQ(caption[0].pagina, c.paginas);
  std::vector<Palabra> fin;
  for (const Palabra& w : palabras)
    if (w.texto.contains(QLatin1Char('~'))) fin.push_back(w);
  // Exactly one word carries the mark, so the string was printed to its end and only once. The
  // checks on its position below rely on that.
  ASSERT_EQ(fin.size(), 1u);
  EXPECT_EQ(fin[0].pagina, c.paginas);
  // Up to 800 characters the end of the string stands in the footer, under the caption; beyond
  // that it stands above, in the closing section.
  EXPECT_EQ(fin[0].y0 < caption[0].y0, c.largoCadena > 800);
  // With 801 characters the overflow is the mark alone, so it forms a word by itself. In the other
  // cases the mark is attached to the characters before it.
  EXPECT_EQ(fin[0].texto == QStringLiteral("~"), c.largoCadena == 801);
  // The addenda and the rest of the string share the closing section, one under the other.
  EXPECT_EQ(FallasDeLectura(pdf).join(QLatin1Char('\n')).toStdString(), "");
}

// 800 and 801 characters stand on either side of the limit, and that one character adds a second
// page. The two cases for XAXX010101000 differ only in `desglose`, with 0.00 expected as subtotal
// for 0 and $300.00 for 1.
INSTANTIATE_TEST_SUITE_P(
    Notas, ArFacturaAntigua,
    ::testing::Values(CasoArFactura{"UnaPagina", 3, 800, "MCI7306249Y1", 0, "", 1, "$300.00"},
                      CasoArFactura{"CadenaDe801", 3, 801, "MCI7306249Y1", 0, "", 2, "$300.00"},
                      CasoArFactura{"ConAddenda", 3, 100, "MCI7306249Y1", 0, "ADDENDA DEL CLIENTE 77", 2, "$300.00"},
                      CasoArFactura{"PublicoEnGeneralSinDesglose", 3, 100, "XAXX010101000", 0, "", 1, "0.00"},
                      CasoArFactura{"PublicoEnGeneralConDesglose", 3, 100, "XAXX010101000", 1, "", 1, "$300.00"},
                      CasoArFactura{"VariasPaginas", 40, 100, "MCI7306249Y1", 0, "", 2, "$4,000.00"},
                      CasoArFactura{"VariasPaginasConAddendaYCadenaLarga", 40, 900, "MCI7306249Y1", 0, "ADDENDA DEL CLIENTE 77", 3,
                                    "$4,000.00"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ---- the older stamped invoice layouts ------------------------------------------------

struct CasoAnterior {
  // One print of an older stamped layout. `moneda` is stored exactly as written, blanks included,
  // because the currency has to be recognised in several spellings.
  const char* nombre;
  bool modbdr;  // ARFACTURAMODBDR, else ArFactura32
  const char* moneda;
  const char* rfc;
  std::vector<const char*> muestra, noMuestra;
};
void PrintTo(const CasoAnterior& c, std::ostream* os) { *os << c.nombre; }
class FacturaAnterior : public ::testing::TestWithParam<CasoAnterior> {};

// The shared pointer to the common base lets one body set up and check either layout; what differs
// between them is left to the texts of the case.
TEST_P(FacturaAnterior, TotalesSellosYPagareEnElPie) {
  const CasoAnterior& c = GetParam();
  EntornoCfdi e;
  TimbraFacturaValida(e, 2);
  Conexion& con = e.con();
  // Stored without its withheld total (it withholds nothing), as an imported invoice may be.
  con.Ejecuta(QStringLiteral("UPDATE FACTURAS SET MONEDA = ?, RFC = ?, TotalImpuestosRetenidos = NULL"), {Str(c.moneda), Str(c.rfc)});
  // The stored date 2024-11-05 is expected on the ARFACTURAMODBDR layout as "11/05/2024", month
  // first. ArFactura32 prints no related documents, and its first case refuses their caption.
  Fila(con, "COMP_RELACIONADOS", {{"FOLIO", 1087}, {"SERIE", ""}, {"TIPORELACION", "01"}, {"UUID", "A1B2C3D4-0000-4000-8000-000000000001"},
                                  {"FECHA", F("2024-11-05T00:00:00")}});
  std::shared_ptr<ArFacturaComplemento> a;
  if (c.modbdr) a = std::make_shared<ARFACTURAMODBDR>(e.sesion);
  else a = std::make_shared<ArFactura32>(e.sesion);
  // The document query is wrapped in a subquery only to add the REMITENTE column. All the
  // placeholders stay inside the inner query, so the parameters keep their usual order.
  a->FijaConsulta(con, QStringLiteral("SELECT Q.*, 'facturas@cliente.mx' AS REMITENTE FROM (%1) Q")
                           .arg(AlmacenEmision::ConsultaDocumento(QStringLiteral("FACTURAS"), QStringLiteral("DETFAC"))),
                  {CadenaTimbre(e.sesion, QStringLiteral(""), 1087), QStringLiteral(""), 1087, QStringLiteral("")});
  a->sSerie = QStringLiteral("");
  a->lFolio = 1087;
  a->registros = 2;
  a->DESGLOCE = 0;
  a->marcaAgua = QImage();  // not cancelled
  a->RUTA = QDir(CarpetaTemporal()).filePath(QStringLiteral("anterior-%1-").arg(Str(c.nombre)));
  a->opcion = 1;
  for (const char* n : {"Image2", "Shape4", "Label42", "IMPPAGARE", "Label43", "FECHAPAGA", "Label44", "ANIPAGA", "Label45", "Label46", "Label47",
                        "Label73", "Label72", "DIAPAGARE", "Label48", "IMPAGARE", "Label49", "Label50", "Label51", "Label52", "LBLPORINT",
                        "LBLPPLAZO", "Label53", "Label54", "Label55", "Label56", "Label57", "Label58", "Label59", "Label60", "Line3",
                        "Label61", "Label62", "Line4", "Label63", "Shape5", "LBLGARANTIA", "IMGCUPON", "LBLSERVICIO", "ImgPromocion"})
    a->ControlDe(QLatin1String(n)).visible = false;
  a->Ejecuta();
  const QString pdf = a->RUTA + QStringLiteral("1087.PDF");
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("%1.pdf").arg(Str(c.nombre)));
  const QString texto = TextoPdf(pdf);
  RevisaTextos(texto, {"SUBTOTAL:", "TOTAL:", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT", "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACIÓN",
                       "9FB6ED1A-5F37-4FEF-980A-7F8C83F51894", "GAMEPAD007", "PARTIDA NUMERO 2"},
               {});
  RevisaTextos(texto, c.muestra, c.noMuestra);
  // Goes over the values printed beside each such caption, so a layout without the caption passes.
  // Where it does appear, the NULL stored above must have been printed as zero in the document's
  // currency.
  for (const QString& v : ValoresDeRotulo(pdf, QStringLiteral("TOTAL IMPUESTOS RETENIDOS")))
    EXPECT_TRUE(v == QStringLiteral("$0.00") || v == QStringLiteral("€0.00")) << v.toStdString();
  // Only ArFactura32 is checked for column rules, with its own captions, which are not the same
  // words as on the 3.2 note.
  if (!c.modbdr) RevisaReglasTitulos(pdf, {"CANTIDAD", "UNIDAD", "CLAVE", "DESCRIPCIÓN", "PRECIO", "IMPUESTO", "IMPORTE"});
  const QString png = PngPagina(pdf, ::PaginasPdf(pdf));
  GuardaArtefacto(png, QStringLiteral("%1.png").arg(Str(c.nombre)));
  EXPECT_EQ(CodigosQR(png).size(), 1);
}

// " E ", "EUROS" and "EUR" must all lead to the euro sign. For the receiver XAXX010101000, printed
// with DESGLOCE 0, the amount 3,824.15 must not appear in either currency, while 3,327.01 must.
INSTANTIATE_TEST_SUITE_P(
    Notas, FacturaAnterior,
    ::testing::Values(CasoAnterior{"Modbdr", true, "MXN", "MCI7306249Y1",
                                   {"DATOS GENERALES", "Impuestos por Partida", "DOCUMENTOS RELACIONADOS", "A1B2C3D4-0000-4000-8000-000000000001",
                                    "11/05/2024", "$3,824.15", "TOTAL IMPUESTOS TRASLADADOS:"},
                                   {"CORREO", "DATOS DEL GENERALES"}},
                      CasoAnterior{"ModbdrEurosPublicoEnGeneral", true, " E ", "XAXX010101000", {"€3,327.01", "0.00"}, {"$3,824.15", "€3,824.15"}},
                      CasoAnterior{"Factura32", false, "EUROS", "MCI7306249Y1",
                                   {"Folio Fiscal", "CORREO", "facturas@cliente.mx", "MEDIDA", "€3,824.15", "€3,327.01"},
                                   {"DOCUMENTOS RELACIONADOS", "Impuestos por Partida", "DATOS DEL GENERALES"}},
                      CasoAnterior{"Factura32ClaveEur", false, "EUR", "MCI7306249Y1", {"€3,327.01"}, {"$3,327.01"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ---- plain notes: the tax summary of the closing section ------------------------

template <typename Layout>
std::shared_ptr<Layout> PreparaPlana(EntornoCfdi& e, int tabla = 1) {
  // Adds to Prepara the one property the plain layouts need: `Tabla`, the number of the note's
  // kind. 1 stands for the credit note and 2 for the charge note; 0 and 4 are refused when the
  // layout runs.
  auto a = Prepara<Layout>(e, false);
  a->Tabla = tabla;
  return a;
}

// A note stored without a tax total (NULL: it withholds nothing) never prints
// a caption with no amount: a 4.0 note, whose XML carries no
// TotalImpuestosRetenidos, prints neither, on any layout; a 3.3 one (here on
// the 3.3 layouts) prints $0.00 beside it.
TEST(NotasLayouts, TotalDeImpuestosAusente) {
  // `crea` hides the six layout types behind one signature, so the loop can treat them alike. Only
  // ArNotasCe33 is built with the foreign trade query.
  const struct {
    const char* nombre;
    const char* complemento;
    bool comercioExterior;
    std::function<std::shared_ptr<ArFacturaComplemento>(EntornoCfdi&)> crea;
  } casos[] = {
      {"ArNotasCe40", "CExterior", false, [](EntornoCfdi& e) { return Prepara<ArNotasCe40>(e, false); }},
      {"ArNotasCe33", "CExterior", true, [](EntornoCfdi& e) { return Prepara<ArNotasCe33>(e, true); }},
      {"ArNotas40INE", "INE", false, [](EntornoCfdi& e) { return Prepara<ArNotas40INE>(e, false); }},
      {"ArNotas33INE", "INE", false, [](EntornoCfdi& e) { return Prepara<ArNotas33INE>(e, false); }},
      {"ArNotas40", "", false, [](EntornoCfdi& e) { return PreparaPlana<ArNotas40>(e); }},
      {"ArNotas33", "", false, [](EntornoCfdi& e) { return PreparaPlana<ArNotas33>(e); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    NotaTimbrada(e, c.complemento);
    if (*c.complemento == 'C') SiembraCE(e.con(), "2", "05");
    else if (*c.complemento == 'I') SiembraINE(e.con());
    // Makes sure the case is the intended one. If NotaTimbrada began to store this total, the
    // prints below would no longer exercise the missing value.
    ASSERT_TRUE(e.con().Escalar(QStringLiteral("SELECT TotalImpuestosRetenidos FROM NOTASCRED")).isNull());
    // The version is read from the layout's name, so a new case must have "40" in its name if, and
    // only if, it is a 4.0 layout. NotaTimbrada stores 4.0, hence the update for the others.
    const bool v40 = QLatin1String(c.nombre).contains(QLatin1String("40"));
    if (!v40) e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET VersionCFDI = '3.3'"));
    c.crea(e)->Ejecuta();
    const QString pdf = Pdf(e);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("%1-sin-retenidos.pdf").arg(QLatin1String(c.nombre)));
    const QStringList retenidos = ValoresDeRotulo(pdf, QStringLiteral("TOTAL IMPUESTOS RETENIDOS"));
    const QStringList trasladados = ValoresDeRotulo(pdf, QStringLiteral("TOTAL IMPUESTOS TRASLADADOS:"));
    // These loops check every value found but also pass when there is none. The number of captions
    // is therefore checked separately for the complement layouts.
    for (const QString& v : retenidos) EXPECT_EQ(v, QStringLiteral("$0.00"));
    for (const QString& v : trasladados) EXPECT_EQ(v, QStringLiteral("$32.00"));
    // The complement layouts print the totals their XML holds; the plain ones their own summary.
    if (*c.complemento) {
      // A 4.0 complement layout must leave the withheld caption out altogether, and a 3.3 one must
      // print it once, with the $0.00 checked above.
      EXPECT_EQ(retenidos.size(), v40 ? 0 : 1) << TextoPdf(pdf).toStdString();
      EXPECT_EQ(trasladados.size(), 1) << TextoPdf(pdf).toStdString();
    }
    EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
  }
}

TEST(NotasPlanas, NotaCuarentaConSuResumenDeImpuestos) {
  EntornoCfdi e;
  NotaTimbrada(e, "");
  // One line also carries a withheld ISR stored by its key, as the import stores it.
  Fila(e.con(), "IMPUESTOS", {{"SERIE", "NC"}, {"FOLIO", 5}, {"CONTROL", 11}, {"PARTIDA", 2}, {"RETENCIONOTRASLADO", "Retencion"},
                              {"BASE", D("100")}, {"IMPUESTO", "001"}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.100000")}, {"IMPORTE", D("10")}});
  // The added ISR row does not touch the header, so the stored total stays at 232.00 and the
  // common texts still apply. The $10.00 can come only from the tax rows.
  auto a = PreparaPlana<ArNotas40>(e);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("ArNotas40.pdf"));
  EXPECT_EQ(::PaginasPdf(pdf), 1);
  // The line band keeps its spare sub-report area beside the object of tax,
  // which nothing fills; the 3.3 note has none.
  const auto& banda = a->SeccionDe(QStringLiteral("Detail")).controles;
  const auto area = std::find_if(banda.begin(), banda.end(), [](const auto& c) { return c->nombre == QLatin1String("SubReport1"); });
  ASSERT_NE(area, banda.end());
  EXPECT_EQ((*area)->tipo, TipoControl::SubReporte);
  EXPECT_EQ((*area)->subreporte, nullptr);
  EXPECT_FALSE(ArNotas33(e.sesion).TieneControl(QStringLiteral("SubReport1")));
  const QString texto = TextoPdf(pdf);
  RevisaTextos(texto, kComunes, {"COMPLEMENTO INE", "EXENTO", "IEPS"});
  RevisaTextos(texto, {"IMPUESTOS TRASLADADOS", "IMPUESTOS RETENIDOS", "$32.00", "$10.00", "603 - Sin obligaciones fiscales",
                       "Forma de pago:", "01", "Método de Pago:", "PUE"},
               {"G03 - Gastos en general.", "ACT - Actividad", "01 - Efectivo", "Sucursal:"});  // no branch: no caption
  // The summary top to bottom, as poppler places it: the transferred IVA, the
  // withheld heading with the ISR row, the total, then the seal block.
  const auto palabras = reporte_pruebas::Palabras(pdf);
  // Gives the top edge of the first word equal to `w`, in points measured down the page, so a
  // smaller number is higher up. A word that is not found gives -1.0.
  auto y = [&](const char* w) {
    const auto p = reporte_pruebas::Buscar(palabras, Str(w));
    return p.empty() ? -1.0 : p.front().y0;
  };
  EXPECT_LT(y("SUBTOTAL:"), y("$32.00"));
  EXPECT_LT(y("$32.00"), y("RETENIDOS"));
  // The heading and the ISR amount must share a row; a point of difference is allowed because the
  // two texts need not have exactly the same top.
  EXPECT_NEAR(y("RETENIDOS"), y("$10.00"), 1.0);
  EXPECT_LT(y("$10.00"), y("$232.00"));
  EXPECT_LT(y("$232.00"), y("Método"));
  RevisaSellosYQR(e, pdf, 1);
}

TEST(NotasPlanas, NotaTresTresYCargoPorSuTabla) {
  EntornoCfdi e;
  NotaTimbrada(e, "");
  // The note is stored in NOTASCRED in pesos, and this row gives NOTASCARGO the same number in
  // euros. With Tabla 2 the amounts must print in euros, which shows that the layout takes the
  // currency from the table its kind names and not from the query Prepara set.
  Fila(e.con(), "NOTASCARGO", {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 5}, {"MONEDA", "EUROS"}});
  auto a = PreparaPlana<ArNotas33>(e, 2);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  GuardaArtefacto(pdf, QStringLiteral("ArNotas33.pdf"));
  RevisaTextos(TextoPdf(pdf), {"€32.00", "IVA:", "ACT", "84111506"}, {"ACT - Actividad", "REG. FISC. REC.:", "$32.00", "Sucursal:"});
  EXPECT_EQ(a->PartidasImpresas(), 2);
}

// 0 and 4 are the values just outside the three kinds of note. The error must come from Ejecuta
// and mention the table; ADD_FAILURE reports a run that ends without throwing, which the catch
// alone would let pass.
TEST(NotasPlanas, TablaFueraDeRangoEsErrorDeLaImpresion) {
  for (int tabla : {0, 4}) {
    EntornoCfdi e;
    NotaTimbrada(e, "");
    auto a = PreparaPlana<ArNotas40>(e, tabla);
    try {
      a->Ejecuta();
      ADD_FAILURE() << "sin error con la tabla " << tabla;
    } catch (const ErrorReporte& x) {
      EXPECT_TRUE(x.texto.contains(QStringLiteral("tabla"))) << x.texto.toStdString();
    }
  }
}

// Previews the same note once without its stamp and once with it. Both must produce the PDF, but
// afterwards the unstamped note must be gone from its five tables, while the stamped one keeps its
// rows and leaves a message.
TEST(NotasPlanas, VistaPreviaBorraSoloLaNotaSinTimbrar) {
  for (bool timbrada : {false, true}) {
    EntornoCfdi e;
    NotaTimbrada(e, "");
    // Clearing UUID and TIMBRADO turns the note into one that was never stamped and leaves its row
    // in DATOSELECTRONICA, so the deletion of that row can be checked as well.
    if (!timbrada) e.con().Ejecuta(QStringLiteral("UPDATE DATOSELECTRONICA SET UUID = NULL, TIMBRADO = NULL"));
    auto a = PreparaPlana<ArNotas40>(e);
    a->IsPreview = true;
    a->MustStateOpen = false;
    a->Ejecuta();
    EXPECT_TRUE(QFileInfo::exists(Pdf(e))) << timbrada;
    for (const char* t : {"NOTASCRED", "DETNCRED", "IMPUESTOS", "COMP_RELACIONADOS", "DATOSELECTRONICA"}) {
      const int filas = e.con().Escalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SERIE = 'NC' AND FOLIO = 5").arg(QLatin1String(t))).toInt();
      if (timbrada) EXPECT_GT(filas, 0) << t;
      else EXPECT_EQ(filas, 0) << t;
    }
    if (timbrada) EXPECT_FALSE(e.mensajes.mensajes.empty());
  }
}

// The plain layout must close like the INE one: with 40 lines the whole set of totals and seals
// stands on the last page, and the IVA of the summary adds up 40 rows of 16 to 640.00.
TEST(NotasPlanas, NotaDeVariasPaginasCierraEntera) {
  EntornoCfdi e;
  NotaTimbrada(e, "", 40);
  auto a = PreparaPlana<ArNotas40>(e);
  a->Ejecuta();
  const QString pdf = Pdf(e);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  GuardaArtefacto(pdf, QStringLiteral("ArNotas40-40.pdf"));
  const int paginas = ::PaginasPdf(pdf);
  ASSERT_GE(paginas, 2);
  RevisaTextos(TextoPdf(pdf, paginas),
               {"IMPORTE CON LETRA", "SUBTOTAL:", "$4,000.00", "IVA:", "$640.00", "TOTAL:", "$4,640.00", "SELLO DIGITAL DEL EMISOR",
                "SELLO DIGITAL DEL SAT"},
               {"ESTE DOCUMENTO ES UNA REPRESENTACION"});
  EXPECT_TRUE(TextoPdf(pdf, 1).contains(QStringLiteral("ESTE DOCUMENTO ES UNA REPRESENTACIÓN IMPRESA DE UN CFDI")));
}

}  // namespace

// Events reach controls by name: two controls of one layout never share a name
// (a footer rule would otherwise hide or rewrite a line's field).
TEST(NotasLayouts, CadaControlConNombrePropio) {
  EntornoCfdi e;
  // The factories are called one at a time inside the loop and capture the environment by
  // reference, so it has to outlive them. A new layout needs a line here to be covered by the
  // check.
  const std::vector<std::pair<const char*, std::function<std::shared_ptr<Reporte>()>>> layouts = {
      {"ArNotas40INE", [&] { return std::make_shared<ArNotas40INE>(e.sesion); }},
      {"ArNotasCe33", [&] { return std::make_shared<ArNotasCe33>(e.sesion); }},
      {"ArNotasCe40", [&] { return std::make_shared<ArNotasCe40>(e.sesion); }},
      {"ArNotas33INE", [&] { return std::make_shared<ArNotas33INE>(e.sesion); }},
      {"ArNotas40", [&] { return std::make_shared<ArNotas40>(e.sesion); }},
      {"ArNotas33", [&] { return std::make_shared<ArNotas33>(e.sesion); }},
      {"ArNotas32", [&] { return std::make_shared<ArNotas32>(e.sesion); }},
      {"ArFactura32", [&] { return std::make_shared<ArFactura32>(e.sesion); }},
      {"ARFACTURAMODBDR", [&] { return std::make_shared<ARFACTURAMODBDR>(e.sesion); }},
      {"ARFACTURA", [&] { return std::make_shared<ARFACTURA>(e.sesion); }}};
  for (const auto& [nombre, crea] : layouts) {
    const auto l = crea();
    QMap<QString, QString> vistos;  // folded name -> section
    // It is a std::function because the lambda calls itself, which a variable declared with auto
    // could not do in its own initialiser. It walks down into the controls nested in others and
    // reports them all under their section.
    std::function<void(const QString&, const std::vector<std::unique_ptr<Control>>&)> recorre = [&](const QString& s, const auto& cs) {
      for (const auto& c : cs) {
        // Names are folded to lower case before they are compared, so "Label15" and "LABEL15"
        // count as the same name. The map is shared by all the sections of a layout, which is what
        // catches a footer control named like one in a line.
        const QString clave = c->nombre.toLower();
        EXPECT_FALSE(vistos.contains(clave)) << nombre << ": " << c->nombre.toStdString() << " en " << vistos.value(clave).toStdString()
                                             << " y en " << s.toStdString();
        vistos.insert(clave, s);
        recorre(s, c->controles);
      }
    };
    for (Seccion* s : l->Secciones()) recorre(s->nombre, s->controles);
  }
}

namespace {

// The plain 4.0 and 3.3 notes printed by the note launcher with a withheld IVA
// and ISR on a line and five local taxes of each kind: every row with its
// amount, the seals and the QR, no word over another.
TEST(NotasPlanas, RetencionesYCincoImpuestosLocales) {
  for (const char* version : {"4.0", ""}) {
    SCOPED_TRACE(*version ? version : "3.3");
    EntornoCfdi e;
    NotaTimbrada(e, "");
    // Control 11 is the first line, whose transferred IVA already has PARTIDA 1, so these rows
    // take 2 and 3. On a base of 100, the rate 0.106667 gives 10.67 and 0.10 gives 10.00, together
    // the 20.67 taken off the total below: 232.00 becomes 211.33.
    for (const auto& [partida, impuesto, tasa, importe] : {std::tuple{2, "002", "0.106667", "10.67"}, std::tuple{3, "001", "0.10", "10.00"}})
      Fila(e.con(), "IMPUESTOS", {{"SERIE", "NC"}, {"FOLIO", 5}, {"CONTROL", 11}, {"PARTIDA", partida}, {"RETENCIONOTRASLADO", "Retencion"},
                                  {"BASE", D("100")}, {"IMPUESTO", impuesto}, {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D(tasa)},
                                  {"IMPORTE", D(importe)}});
    // The total counts the withheld IVA and ISR.
    e.con().Ejecuta(QStringLiteral("UPDATE NOTASCRED SET TotalImpuestosRetenidos = 20.67, TOTAL = TOTAL - 20.67"));
    CincoImpuestosLocales(e, QStringLiteral("NC"), 5);
    // The note goes through PreparaReporteNota and not PreparaPlana, so the launcher's own choice
    // of layout for the version is part of what is tested.
    PreparaReporteNota(e.sesion, QLatin1String(version), QStringLiteral("NC"), 5, 1, false, false)->Ejecuta();
    const QString pdf = Pdf(e);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("NC5-locales-%1.pdf").arg(QLatin1String(*version ? "40" : "33")));
    RevisaTextos(TextoPdf(pdf), {"$10.67", "$10.00"}, {});
    EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(RevisaCincoImpuestosLocales(pdf).join(QLatin1Char('\n')).toStdString(), "");
  }
}

}  // namespace
