/*
 * Checks the totals block that PieTotales lays out at the end of a report, from tax rows in a
 * database through to the printed PDF. Corre stores a document and its taxes, loads the layout
 * above and hooks PieTotales to the closing section's formatting, so the block is worked out only
 * when a test calls Ejecuta. A parameterised test runs a table of tax and currency cases and
 * compares control texts, visibility and the order of words in the PDF. The remaining tests cover
 * exact positions, a missing document row, a NULL currency and a different source table. Each test
 * builds its own EntornoCfdi, and that object must outlive the report, because the hook refers to
 * it.
 */
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"
#include "platform/ReportePruebas.h"
#include "reports/PieTotales.h"

namespace {

// A closing section with the totals block in the places of the note layouts.
const char* const kDiseno = R"({
 "pagina": {"ancho": 12240, "alto": 15840, "margenes": [400, 720, 400, 720]},
 "secciones": [
  {"tipo": "EncabezadoPagina", "nombre": "PageHeader", "alto": 300, "controles": [
   {"tipo": "Etiqueta", "nombre": "lblEncabezado", "pos": [100, 0, 3000, 195], "texto": "ENCABEZADO DE PAGINA"}]},
  {"tipo": "Detalle", "nombre": "Detail", "alto": 0},
  {"tipo": "PieReporte", "nombre": "ReportFooter", "alto": 8010, "controles": [
   {"tipo": "Forma", "nombre": "Shape6", "pos": [0, 75, 11430, 4000]},
   {"tipo": "Campo", "nombre": "Field33", "pos": [100, 1125, 6100, 840], "campo": "OBSERVACIONES"},
   {"tipo": "Etiqueta", "nombre": "Label18", "pos": [6315, 90, 2000, 165], "texto": "SUBTOTAL:"},
   {"tipo": "Campo", "nombre": "Field18", "pos": [9945, 90, 1380, 165], "campo": "subtotal", "formato": "$#,##0.00", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "Label40", "pos": [6315, 255, 2000, 165], "texto": "DESCUENTO:"},
   {"tipo": "Campo", "nombre": "Field21", "pos": [9945, 255, 1380, 165], "campo": "descuento", "formato": "$ #,##0.00", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblImpuestosTrasladados", "pos": [6315, 420, 3000, 195], "texto": "IMPUESTOS TRASLADADOS"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIvaTras", "pos": [6315, 630, 2000, 210], "texto": "IVA:"},
   {"tipo": "Campo", "nombre": "txtIvaTras", "pos": [9945, 615, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblIvaExento", "pos": [6315, 840, 2000, 150], "texto": "IVA EXENTO:"},
   {"tipo": "Campo", "nombre": "txtIvaExento", "pos": [9945, 825, 1380, 210], "texto": "0", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIepsTras", "pos": [6315, 840, 2000, 225], "texto": "IEPS:"},
   {"tipo": "Campo", "nombre": "txtIepsTras", "pos": [9945, 825, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblIepsExento", "pos": [6315, 840, 2000, 180], "texto": "IEPS EXENTO:"},
   {"tipo": "Campo", "nombre": "txtIepsExento", "pos": [9945, 825, 1380, 210], "texto": "0", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIsrTras", "pos": [6315, 840, 2000, 180], "texto": "ISR:"},
   {"tipo": "Campo", "nombre": "txtIsrTras", "pos": [9945, 825, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblIsrExento", "pos": [6315, 840, 2000, 270], "texto": "ISR EXENTO:"},
   {"tipo": "Campo", "nombre": "txtIsrExento", "pos": [9945, 825, 1380, 210], "texto": "0", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblImpuestosRetenidos", "pos": [4000, 1110, 2200, 195], "texto": "IMPUESTOS RETENIDOS"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIvaRet", "pos": [6315, 1110, 2000, 210], "texto": "IVA RET:"},
   {"tipo": "Campo", "nombre": "txtIvaRet", "pos": [9945, 1110, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIepsRet", "pos": [6315, 1110, 2000, 225], "texto": "IEPS RET:"},
   {"tipo": "Campo", "nombre": "txtIepsRet", "pos": [9945, 1110, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "lblTituloIsrRet", "pos": [6315, 1110, 2000, 270], "texto": "ISR RET:"},
   {"tipo": "Campo", "nombre": "txtIsrRet", "pos": [9945, 1110, 1380, 210], "alineacion": "Derecha"},
   {"tipo": "Campo", "nombre": "txtDescTraslados", "pos": [6315, 1110, 2700, 195], "visible": false},
   {"tipo": "Campo", "nombre": "txtTasaTraslado", "pos": [9000, 1110, 675, 195], "visible": false},
   {"tipo": "Etiqueta", "nombre": "lblporc1", "pos": [9645, 1110, 255, 195], "texto": "%", "visible": false},
   {"tipo": "Campo", "nombre": "txtTotalTraslados", "pos": [9945, 1110, 1380, 195], "texto": "0", "visible": false},
   {"tipo": "Campo", "nombre": "txtDescRetenciones", "pos": [6315, 1110, 2693, 195], "visible": false},
   {"tipo": "Campo", "nombre": "txtTasaRetenciones", "pos": [9000, 1110, 675, 195], "visible": false},
   {"tipo": "Etiqueta", "nombre": "lblporc2", "pos": [9645, 1110, 255, 195], "texto": "%", "visible": false},
   {"tipo": "Campo", "nombre": "txtRetenciones", "pos": [9945, 1110, 1380, 195], "texto": "0", "visible": false},
   {"tipo": "Campo", "nombre": "txtTotalImpuestosTrasladados", "pos": [3000, 255, 1380, 165], "campo": "TotalImpuestosTrasladados", "formato": "$#,##0.00", "visible": false},
   {"tipo": "Campo", "nombre": "txtTotalImpuestosRetenidos", "pos": [3000, 255, 1380, 165], "campo": "TotalImpuestosRetenidos", "formato": "$#,##0.00", "visible": false},
   {"tipo": "Etiqueta", "nombre": "Label20", "pos": [6315, 1405, 2000, 150], "texto": "TOTAL:"},
   {"tipo": "Campo", "nombre": "Field28", "pos": [9945, 1405, 1380, 180], "campo": "total", "formato": "$#,##0.00", "alineacion": "Derecha"},
   {"tipo": "Etiqueta", "nombre": "Label78", "pos": [2100, 2055, 1300, 255], "texto": "Metodo de Pago:"},
   {"tipo": "Campo", "nombre": "Field54", "pos": [3400, 2055, 4000, 255], "campo": "MetodoPago"},
   {"tipo": "Imagen", "nombre": "imgCBB", "pos": [100, 2115, 1900, 1900]},
   {"tipo": "Etiqueta", "nombre": "Label30", "pos": [2100, 2310, 9230, 180], "texto": "SELLO DIGITAL DEL EMISOR"},
   {"tipo": "Campo", "nombre": "Field9", "pos": [2100, 2490, 9230, 405], "campo": "SELLO", "puntos": 6},
   {"tipo": "Etiqueta", "nombre": "LabelSelloSat", "pos": [2100, 2895, 9230, 180], "texto": "SELLO DIGITAL DEL SAT"},
   {"tipo": "Campo", "nombre": "FieldSelloSat", "pos": [2100, 3075, 9230, 405], "campo": "SELLOSAT", "puntos": 6},
   {"tipo": "Etiqueta", "nombre": "Label35", "pos": [2100, 3480, 9230, 180], "texto": "CADENA ORIGINAL DEL COMPLEMENTO DE CERTIFICACION"},
   {"tipo": "Campo", "nombre": "Field16", "pos": [2100, 3660, 9230, 405], "campo": "CADENATIMBRE", "puntos": 6},
   {"tipo": "Campo", "nombre": "Field19", "pos": [100, 4400, 9000, 195], "campo": "ADDENDA"},
   {"tipo": "SaltoPagina", "nombre": "PageBreak1", "pos": [0, 4300, 11430, 0]}]}]})";

// One row of the IMPUESTOS table. The tax may be given by description ("IVA") or by catalogue key
// ("002"), and a null factor is stored as NULL, just as a null amount is.
struct Impuesto {
  const char *tipo, *impuesto, *factor, *importe;  // importe nullptr: NULL
};

// The cases fill this struct by position, so a new field belongs at the end with a default, as
// totales has; anywhere else it would shift the values of the existing cases.
struct CasoPie {
  // Becomes both the test's name and part of the PDF's file name, so it must be unique and hold
  // only letters and digits, as googletest requires of parameter names.
  const char* nombre;
  const char* moneda;  // nullptr: NULL
  std::vector<Impuesto> impuestos;
  const char* observaciones;
  std::vector<std::pair<const char*, const char*>> muestra;  // value control and its text
  std::vector<const char*> ocultos;                          // hidden captions
  // Each word must occur exactly once on the page. "IMPUESTOS" works for SoloIva because the
  // retained heading is hidden there; when both headings print, a case has to use "TRASLADADOS"
  // and "RETENIDOS" instead.
  std::vector<const char*> ordenPdf;                         // words top to bottom in the PDF
  std::vector<std::pair<const char*, const char*>> totales = {};  // total controls and their text
};
// googletest finds this by argument lookup and prints the case's name in failure messages instead
// of a dump of the struct's bytes.
void PrintTo(const CasoPie& c, std::ostream* os) { *os << c.nombre; }

const char* const kSello = "Ym9uaXRvIHNlbGxvIGRlbCBTQVQgcGFyYSBwcnVlYmFzIGRlIGltcHJlc2lvbmVzIGRlIG5vdGFzIGRlIGNyZWRpdG8gY29uIHRvZG9zIHN1cyBkYXRvcw==";

// Prepares the data and the report but does not run it, so a caller can still change rows or
// replace the hook before calling Ejecuta. Every case uses series NC and folio 7, the same pair
// the hook passes to PieTotales.
std::shared_ptr<Reporte> Corre(EntornoCfdi& e, const CasoPie& c, const OpcionesPieTotales& o) {
  Conexion& con = e.con();
  // Fixes the descriptions that the cases rely on: ImpuestosPorClave stores one tax as "002" and
  // another as "IVA" and expects a single sum, 100 + 60 = $160.00. An UPDATE touches existing rows
  // only, so the catalogue must already hold the three keys.
  for (const auto& [clave, desc] : {std::pair{"001", "ISR"}, {"002", "IVA"}, {"003", "IEPS"}})
    con.Ejecuta(QStringLiteral("UPDATE CAT_IMPUESTO SET DESCRIPCION = ? WHERE C_IMPUESTO = ?"), {QLatin1String(desc), QLatin1String(clave)});
  Fila(con, "NOTASCRED", {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 7}, {"MONEDA", c.moneda ? QVariant(QString::fromUtf8(c.moneda)) : QVariant()}});
  // Numbers the taxes 1, 2, 3 so that rows of the same document and CONTROL stay distinct.
  int partida = 0;
  // Base and rate are the same for every tax, so expected texts follow from IMPORTE alone.
  // IepsTasaYCuota expects 8.5 + 1.25 = $9.75, not 16 per row as 100 at 0.16 would give.
  for (const Impuesto& i : c.impuestos)
    Fila(con, "IMPUESTOS", {{"SERIE", "NC"}, {"FOLIO", 7}, {"CONTROL", 1}, {"PARTIDA", ++partida}, {"RETENCIONOTRASLADO", i.tipo},
                            {"BASE", D("100")}, {"IMPUESTO", i.impuesto},
                            {"TIPOFACTOR", i.factor ? QVariant(QLatin1String(i.factor)) : QVariant()},
                            {"TASAOCUOTA", D("0.160000")}, {"IMPORTE", i.importe ? D(i.importe) : QVariant()}});
  auto r = std::make_shared<Reporte>();
  r->CargaDescripcion(QString::fromUtf8(kDiseno));
  // A single data row whose amounts do not depend on the case's taxes. That is why the total reads
  // 1,234.50 in every case that checks it, and only its currency sign varies.
  r->FijaFilas(DatosReporte({"OBSERVACIONES", "subtotal", "descuento", "total", "TotalImpuestosTrasladados", "TotalImpuestosRetenidos",
                             "MetodoPago", "SELLO", "SELLOSAT", "CADENATIMBRE", "ADDENDA"},
                            {{QString::fromUtf8(c.observaciones), D("1000"), D("0"), D("1234.5"), D("160"), D("0"), "PUE - Pago en una sola exhibición",
                              kSello, kSello, kSello, "texto de addenda"}}));
  // Runs while the report formats the section, so the database is read at that moment and not when
  // Corre returns. The options are copied because the caller's are often a temporary; the
  // environment is held by reference.
  r->SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [&e, o](Reporte& rep) {
    PieTotales(rep, e.con(), QStringLiteral("NC"), 7, o);
    rep.ControlDe(QStringLiteral("PageBreak1")).habilitado = false;  // nothing prints after it
  };
  return r;
}

// Options for a credit note: the table that holds the currency, the section to arrange, a control
// to hide, and the fields whose own "$" format has to turn into "€" for a document in euros.
OpcionesPieTotales OpcionesNota() {
  OpcionesPieTotales o;
  o.tablaMoneda = QStringLiteral("NOTASCRED");
  o.seccion = QStringLiteral("ReportFooter");
  o.ocultar = {QStringLiteral("Field19")};
  // The totals this small design carries.
  o.camposEuro = {QStringLiteral("Field18"), QStringLiteral("Field21"), QStringLiteral("Field28"),
                  QStringLiteral("txtTotalImpuestosRetenidos"), QStringLiteral("txtTotalImpuestosTrasladados")};
  return o;
}

class PieTotalesCasos : public ::testing::TestWithParam<CasoPie> {};

// Checks a case twice: first on the report's controls after the run, then on the exported PDF,
// which would also reveal a control that is marked hidden but still printed.
TEST_P(PieTotalesCasos, FilasOrdenYFormatos) {
  const CasoPie& c = GetParam();
  EntornoCfdi e;
  auto r = Corre(e, c, OpcionesNota());
  try {
    r->Ejecuta();
  } catch (const ErrorReporte& x) {
    // FAIL leaves the test at once, so the checks below never look at a half-formatted report, and
    // the message carries the error's own text.
    FAIL() << x.texto.toStdString();
  } catch (const ErrorBD& x) {
    FAIL() << x.texto.toStdString();
  }
  // Visibility is checked apart from the text because a shown value may be empty: ImporteNulo
  // expects txtIvaTras to be visible with no text.
  for (const auto& [campo, texto] : c.muestra) {
    const Control& v = r->ControlDe(QLatin1String(campo));
    EXPECT_TRUE(v.visible) << campo;
    EXPECT_EQ(v.texto, QString::fromUtf8(texto)) << campo;
  }
  for (const auto& [campo, texto] : c.totales) EXPECT_EQ(r->ControlDe(QLatin1String(campo)).texto, QString::fromUtf8(texto)) << campo;
  for (const char* n : c.ocultos) EXPECT_FALSE(r->ControlDe(QLatin1String(n)).visible) << n;
  EXPECT_FALSE(r->ControlDe(QStringLiteral("Field19")).visible);
  // Holds in every case, even SoloIsrRetenido, where no transferred tax exists and the heading
  // stands without rows under it.
  EXPECT_TRUE(r->ControlDe(QStringLiteral("lblImpuestosTrasladados")).visible);

  // The PDF as poppler reads it: the shown rows in their order, nothing hidden printed.
  const QString pdf = QDir(CarpetaTemporal()).filePath(QStringLiteral("pie-%1.pdf").arg(QLatin1String(c.nombre)));
  // An assertion that stops the test, since everything below reads the file written here.
  ASSERT_TRUE(ExportaPdf(*r->PaginasGeneradas(), pdf).ok);
  GuardaArtefacto(pdf, QStringLiteral("pie.pdf"));
  const auto palabras = reporte_pruebas::Palabras(pdf);
  // Starts above the page so that the first word passes wherever it lies.
  double y = -1;
  for (const char* w : c.ordenPdf) {
    const auto p = reporte_pruebas::Buscar(palabras, QString::fromUtf8(w));
    ASSERT_EQ(p.size(), 1u) << w;
    // The comparison is strict, so two words on the same line fail; a case must name one word per
    // printed row.
    EXPECT_GT(p[0].y0, y) << w << " no está debajo del anterior";
    y = p[0].y0;
  }
  EXPECT_TRUE(reporte_pruebas::Buscar(palabras, QStringLiteral("addenda")).empty());
  // The layout carries a page break inside the closing section; the single page depends on the
  // hook switching it off.
  EXPECT_EQ(::PaginasPdf(pdf), 1);
}

// Captions that must vanish when the document has only transferred IVA at a rate: all the tax
// captions except the IVA one and the heading above it.
const char* const kOcultosSalvoIva[] = {"lblIvaExento", "lblTituloIepsTras", "lblIepsExento", "lblTituloIsrTras", "lblIsrExento",
                                        "lblTituloIvaRet", "lblTituloIepsRet", "lblTituloIsrRet", "lblImpuestosRetenidos"};

// Edge cases worth keeping: a zero amount still shows its row, while an exempt tax with a NULL
// amount prints $0.00. A tax outside the catalogue or without a factor gets no row. "  EUROS "
// with its blanks and "EUR" give the euro sign, but lower-case "eur" stays in pesos. With long
// remarks, "ULTIMA" must land between the total and the payment method, so the lower block has to
// move down to make room.
INSTANTIATE_TEST_SUITE_P(
    Notas, PieTotalesCasos,
    ::testing::Values(
        CasoPie{"SoloIva", "MXN", {{"Traslado", "IVA", "Tasa", "160"}}, "", {{"txtIvaTras", "$160.00"}},
                {std::begin(kOcultosSalvoIva), std::end(kOcultosSalvoIva)}, {"IMPUESTOS", "IVA:", "TOTAL:", "Metodo"},
                {{"Field28", "$1,234.50"}}},
        CasoPie{"IvaTasaCero", "MXN", {{"Traslado", "IVA", "Tasa", "0"}}, "", {{"txtIvaTras", "$0.00"}}, {"lblIvaExento"}, {"IVA:", "TOTAL:"}},
        CasoPie{"SoloIvaExento", "MXN", {{"Traslado", "IVA", "Exento", nullptr}}, "", {{"txtIvaExento", "$0.00"}},
                {"lblTituloIvaTras", "lblImpuestosRetenidos"}, {"EXENTO:", "TOTAL:"}},
        CasoPie{"IvaConIepsExento", "MXN", {{"Traslado", "IVA", "Tasa", "16"}, {"Traslado", "IEPS", "Exento", "0"}}, "",
                {{"txtIvaTras", "$16.00"}, {"txtIepsExento", "$0.00"}}, {"lblIvaExento", "lblTituloIepsTras"}, {"IVA:", "EXENTO:", "TOTAL:"}},
        CasoPie{"SoloIsrRetenido", "MXN", {{"Retencion", "ISR", "Tasa", "10"}}, "", {{"txtIsrRet", "$10.00"}},
                {"lblTituloIvaTras", "lblTituloIvaRet", "lblTituloIepsRet"}, {"TRASLADADOS", "RETENIDOS", "TOTAL:"}},
        CasoPie{"IsrRetenidoCero", "MXN", {{"Retencion", "ISR", "Tasa", "0"}}, "", {{"txtIsrRet", "$0.00"}}, {}, {"RET:", "TOTAL:"}},
        CasoPie{"IepsTasaYCuota", "MXN", {{"Traslado", "IEPS", "Tasa", "8.5"}, {"Traslado", "IEPS", "Cuota", "1.25"}}, "",
                {{"txtIepsTras", "$9.75"}}, {"lblTituloIvaTras"}, {"IEPS:", "TOTAL:"}},
        CasoPie{"ImpuestosPorClave", "MXN",
                {{"Traslado", "002", "Tasa", "100"}, {"Traslado", "IVA", "Tasa", "60"}, {"Retencion", "001", "Tasa", "10"}}, "",
                {{"txtIvaTras", "$160.00"}, {"txtIsrRet", "$10.00"}}, {"lblTituloIvaRet"}, {"IVA:", "ISR", "TOTAL:"}},
        CasoPie{"FueraDelCatalogoYSinFactor", "MXN", {{"Traslado", "IVA LOCAL", "Tasa", "5"}, {"Traslado", "IVA", nullptr, "7"}}, "", {},
                {"lblTituloIvaTras", "lblIvaExento", "lblImpuestosRetenidos"}, {"TOTAL:"}},
        CasoPie{"Euros", "  EUROS ", {{"Traslado", "IVA", "Tasa", "1234.5"}}, "", {{"txtIvaTras", "€1,234.50"}}, {}, {"IVA:", "TOTAL:"},
                {{"Field28", "€1,234.50"}, {"Field18", "€1,000.00"}, {"Field21", "€0.00"}}},
        CasoPie{"ClaveEur", "EUR", {{"Traslado", "IVA", "Tasa", "16"}}, "", {{"txtIvaTras", "€16.00"}}, {}, {"IVA:"}, {{"Field28", "€1,234.50"}}},
        CasoPie{"EurMinusculas", "eur", {{"Traslado", "IVA", "Tasa", "16"}}, "", {{"txtIvaTras", "$16.00"}}, {}, {"IVA:"}, {{"Field28", "$1,234.50"}}},
        CasoPie{"ImporteNulo", "MXN", {{"Traslado", "IVA", "Tasa", nullptr}, {"Retencion", "ISR", "Tasa", nullptr}}, "",
                {{"txtIvaTras", ""}, {"txtIsrRet", ""}}, {}, {"IVA:", "ISR", "TOTAL:"}},
        CasoPie{"ObservacionesLargas", "MXN", {{"Traslado", "IVA", "Tasa", "16"}},
                "Nota por devolucion de mercancia. Linea uno de observaciones\nlinea dos\nlinea tres\nlinea cuatro\nlinea cinco\nULTIMA",
                {{"txtIvaTras", "$16.00"}}, {}, {"TOTAL:", "ULTIMA", "Metodo"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(PieTotales, PosicionesDelBloque) {
  // Positions in twips: the total 50 under the retained block's start, the seal
  // block 90 under the total, the QR 60 under the payment method, the frame 200
  // under the stamp string and the section 30 under the frame.
  EntornoCfdi e;
  // The check lists stay empty because this test compares positions itself.
  auto r = Corre(e, {"SoloIva", "MXN", {{"Traslado", "IVA", "Tasa", "16"}}, "", {}, {}, {}}, OpcionesNota());
  r->Ejecuta();
  const Control& iva = r->ControlDe(QStringLiteral("lblTituloIvaTras"));
  // The first visible row keeps its place from the layout; its height of 210 puts the next row at
  // 840.
  EXPECT_EQ(iva.arriba, 630);
  EXPECT_EQ(r->ControlDe(QStringLiteral("lblIsrExento")).arriba, 840);
  // The 270 is the height of lblIsrExento, which is hidden here but still counts: the retained
  // block starts at 840 + 270 = 1110.
  EXPECT_EQ(r->ControlDe(QStringLiteral("lblTituloIvaRet")).arriba, 840 + 270);
  EXPECT_EQ(r->ControlDe(QStringLiteral("Label20")).arriba, 840 + 270 + 50);
  EXPECT_EQ(r->ControlDe(QStringLiteral("Field28")).arriba, 840 + 270 + 50);
  // Empty remarks collapse from the layout's 840 to nothing, so they do not push the payment block
  // down.
  EXPECT_EQ(r->ControlDe(QStringLiteral("Field33")).alto, 0);
  const Control& metodo = r->ControlDe(QStringLiteral("Label78"));
  // Measured from the total's value, which is 180 high, and not from its caption of 150: 1160 +
  // 180 + 90 = 1430.
  EXPECT_EQ(metodo.arriba, 1160 + 180 + 90);
  EXPECT_EQ(r->ControlDe(QStringLiteral("Field54")).arriba, metodo.arriba);
  EXPECT_EQ(r->ControlDe(QStringLiteral("imgCBB")).arriba, metodo.arriba + 60);
  // Follows the payment method line, which is 255 high: 1430 + 255 = 1685.
  EXPECT_EQ(r->ControlDe(QStringLiteral("Label30")).arriba, metodo.arriba + 255);
  const Control& cadena = r->ControlDe(QStringLiteral("Field16"));
  const Control& marco = r->ControlDe(QStringLiteral("Shape6"));
  // The frame must enclose whichever ends lower, the stamp string or the QR image, whose bottom is
  // at 1430 + 60 + 1900 = 3390. The string's place and height are read from the report after the
  // run.
  EXPECT_EQ(marco.alto, std::max(cadena.arriba + cadena.alto, metodo.arriba + 60 + 1900) + 200);
  EXPECT_EQ(r->SeccionDe(QStringLiteral("ReportFooter")).alto, marco.arriba + marco.alto + 30);
  // The layout declares this header without hiding it, so it is the run that turns it off.
  EXPECT_FALSE(r->SeccionDe(QStringLiteral("PageHeader")).visible);
}

TEST(PieTotales, SinFilaDelDocumentoQuedanNumerosSimples) {
  EntornoCfdi e;
  auto r = Corre(e, {"x", "MXN", {{"Traslado", "IVA", "Tasa", "16.5"}}, "", {}, {}, {}}, OpcionesNota());
  // Deleted after Corre has stored it and before the run, which works because the hook queries the
  // table only while formatting.
  e.con().Ejecuta(QStringLiteral("DELETE FROM NOTASCRED"));
  r->Ejecuta();
  EXPECT_EQ(r->ControlDe(QStringLiteral("txtIvaTras")).texto, QStringLiteral("16.5"));
  // Without a currency to format with, the exempt value keeps the "0" from the layout, and the
  // total below keeps its own peso format.
  EXPECT_EQ(r->ControlDe(QStringLiteral("txtIvaExento")).texto, QStringLiteral("0"));
  EXPECT_EQ(r->ControlDe(QStringLiteral("Field28")).texto, QStringLiteral("$1,234.50"));
}

// A row whose currency is NULL differs from no row at all: the former must stop the run with an
// ErrorReporte that names the currency, the latter only leaves plain numbers.
TEST(PieTotales, MonedaNulaEsErrorDeLaImpresion) {
  EntornoCfdi e;
  auto r = Corre(e, {"x", nullptr, {{"Traslado", "IVA", "Tasa", "16"}}, "", {}, {}, {}}, OpcionesNota());
  try {
    r->Ejecuta();
    // Reached only if the run raises nothing. FAIL returns instead of throwing, so the handler
    // below does not catch it.
    FAIL() << "sin error";
  } catch (const ErrorReporte& err) {
    EXPECT_TRUE(err.texto.contains(QStringLiteral("moneda"))) << err.texto.toStdString();
  }
}

TEST(PieTotales, ElCargoLeeSuPropiaTabla) {
  // A charge note's currency comes from NOTASCARGO; the same series and folio
  // in NOTASCRED with another currency does not count.
  EntornoCfdi e;
  auto r = Corre(e, {"x", "MXN", {{"Traslado", "IVA", "Tasa", "16"}}, "", {}, {}, {}}, OpcionesNota());
  // Same series and folio as the peso credit note stored by Corre, so only the table name in the
  // options decides which currency is read. "E" is expected to count as euros too.
  Fila(e.con(), "NOTASCARGO", {{"SUCURSAL", "1"}, {"SERIE", "NC"}, {"FOLIO", 7}, {"MONEDA", "E"}});
  OpcionesPieTotales o = OpcionesNota();
  o.tablaMoneda = QStringLiteral("NOTASCARGO");
  // Replaces the hook set by Corre, including its line for the page break; this test compares
  // control texts only, not pages.
  r->SeccionDe(QStringLiteral("ReportFooter")).alFormatear = [&e, o](Reporte& rep) { PieTotales(rep, e.con(), QStringLiteral("NC"), 7, o); };
  r->Ejecuta();
  EXPECT_EQ(r->ControlDe(QStringLiteral("txtIvaTras")).texto, QStringLiteral("€16.00"));
  EXPECT_EQ(r->ControlDe(QStringLiteral("Field28")).texto, QStringLiteral("€1,234.50"));
}

}  // namespace
