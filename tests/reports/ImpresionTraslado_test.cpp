#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "cfdi/AyudaCfdi33.h"
#include "platform/ReportePruebas.h"
#include "platform/db/Conexion.h"
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"
#include "reports/ImprimeComplemento.h"
#include "shell/ConexionSesion.h"
#include <QRegularExpression>

// The transfer layouts ArTraslado40 and ArTraslado33 printed from fixture rows
// and read back with poppler (pdftotext -bbox): what each prints and where.

namespace {

using reporte_pruebas::Buscar;
using reporte_pruebas::Palabra;
using reporte_pruebas::Palabras;

QString Str(const char* s) { return QString::fromUtf8(s); }

// Twips of the layouts to the points pdftotext reports.
double Puntos(int twips) { return twips / 20.0; }

// The top of the only (or the first) word `texto` on page 1.
double Arriba(const std::vector<Palabra>& ps, const QString& texto, size_t cual = 0) {
  auto hallados = Buscar(ps, texto);
  std::stable_sort(hallados.begin(), hallados.end(), [](const Palabra& a, const Palabra& b) { return a.y0 < b.y0; });
  if (hallados.size() <= cual) {
    ADD_FAILURE() << "no está " << texto.toStdString();
    return -1000;
  }
  return hallados[cual].y0;
}

QString Imprime(EntornoCfdi& e, const QString& version, const QString& artefacto) {
  PreparaReporteTraslado(e.sesion, version, QStringLiteral("A"), 10, 1, 1, 0, false, false)->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("A"), 10);
  EXPECT_TRUE(pdf.endsWith(QStringLiteral("/A10.PDF"))) << pdf.toStdString();
  EXPECT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, artefacto + QStringLiteral(".PDF"));
  const QString png = PngPagina1(pdf);
  GuardaArtefacto(png, artefacto + QStringLiteral("-p1.png"));
  // A phone reads the QR (no caption or value is printed over it) and it takes
  // the reader to this document's verification; no word over another.
  EXPECT_EQ(RevisaImpresion(pdf, TimbrePrueba().uuid).join(QLatin1Char('\n')).toStdString(), "");
  return pdf;
}

// The 4.0 transfer A 10 (one line, no taxes), stamped, its rows keeping amounts
// with cents (as an older capture stored them).
TimbrePrueba Traslado40(EntornoCfdi& e, const char* moneda, const char* ieps) {
  const auto& casos = CasosDocumento();
  const auto caso = std::find_if(casos.begin(), casos.end(), [](const CasoDocumento& c) { return QLatin1String(c.nombre) == QLatin1String("traslado"); });
  EXPECT_NE(caso, casos.end());
  DocumentoBase(e, *caso);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  e.con().Ejecuta(QStringLiteral("UPDATE TRASLADOS SET MONEDA = ?, SUBTOTAL = ?, TOTAL = ?, TOTALIMPUESTOSTRASLADADOS = 0, "
                                 "RETENCION2 = 0, DESCRIPRET2 = '', IEPS = ?"),
                  {Str(moneda), D("1000.57"), D("1000.57"), D(ieps)});
  return Timbra(e, QStringLiteral("A"), 10, QStringLiteral("||4.0|A|10||"), QStringLiteral("EKU9003173C9"),
                QStringLiteral("EKU9003173C9"), Decimal::De(QStringLiteral("1000.57")), QStringLiteral("30001000000500003416"));
}

// ArTraslado40: its receiver box and line rows, a totals band of subtotal and
// total only (no tax summary, no discount), both 0 as a transfer's XML states
// them whatever its rows kept, in pesos and euros, with the words of 0; the
// total where a document without withholdings or IEPS has it, a stored IEPS
// notwithstanding; and the stamp block.
TEST(ImpresionTraslado, Traslado40SubtotalYTotalEnCeroEnSuLugar) {
  const struct {
    const char *nombre, *moneda, *ieps, *importe, *letra;
    int arribaTotal;  // twips in the totals band; the subtotal stands at 135
  } casos[] = {
      {"pesos", "MXN", "0", "$0.00", "(CERO PESOS 00/100 M.N.)", 1270},
      {"euros", "EUR", "0", "€0.00", "CERO 00/100 EUROS", 1270},
      {"pesos con IEPS", "MXN", "12.50", "$0.00", "(CERO PESOS 00/100 M.N.)", 1270},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    const TimbrePrueba t = Traslado40(e, c.moneda, c.ieps);
    const QString pdf = Imprime(e, QStringLiteral("4.0"), QStringLiteral("TR40-%1").arg(QString::fromUtf8(c.nombre).replace(QLatin1Char(' '), QLatin1Char('_'))));
    const QString texto = reporte_pruebas::TextoPagina(pdf, 1);
    const QString compacto = SinBlancos(texto);
    for (const QString& m : {QStringLiteral("TRASLADO"), QStringLiteral("DATOS GENERALES"), QStringLiteral("C.P.:"),
                             QStringLiteral("Clave Unidad"), QStringLiteral("Clave Prod Serv:"), QStringLiteral("Objeto Imp:"),
                             QStringLiteral("Servicio de soporte"), Str(c.letra), t.sello, t.CadenaTimbre()})
      EXPECT_TRUE(compacto.contains(SinBlancos(m))) << m.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(compacto.count(SinBlancos(Str(c.importe))), 2) << texto.toStdString();  // subtotal and total
    // Nor payment terms, which a transfer does not carry, whatever its row kept (99, PPD).
    EXPECT_EQ(e.con().Escalar(QStringLiteral("SELECT FORMAPAGO || METODOPAGO FROM TRASLADOS")).toString(), "99PPD");
    // Its captions name what they show, never a field of the standard.
    for (const char* m : {"IMPUESTOS TRASLADADOS", "IMPUESTOS RETENIDOS", "DESCUENTO", "1,000.57", "57/100", "IEPS", "€1,001", "$1,001", "Forma de pago",
                          "DATOS DEL GENERALES", "DomicilioFiscalReceptor",
                          "Método de Pago", "PPD", "Pago en una sola exhibición"})
      EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();

    const auto ps = Palabras(pdf);
    EXPECT_NEAR(Arriba(ps, QStringLiteral("TOTAL:")) - Arriba(ps, QStringLiteral("SUBTOTAL:")), Puntos(c.arribaTotal - 135), 1.0);
    // The second line row holds the unit, the product key and the tax object.
    EXPECT_NEAR(Arriba(ps, QStringLiteral("Unidad")), Arriba(ps, QStringLiteral("Objeto")), 0.5);
    EXPECT_NEAR(Arriba(ps, QStringLiteral("Prod")), Arriba(ps, QStringLiteral("Objeto")), 0.5);
    EXPECT_NEAR(Arriba(ps, QStringLiteral("Objeto")) - Arriba(ps, QStringLiteral("Servicio")), Puntos(285 - 30), 1.0);
  }
}

// The 3.3 transfer A 10 as 3.3 stores it (catalog descriptions), stamped, with
// the taxes `impuestos` (kind, tax, factor type, amount) on its line.
struct Impuesto33 {
  const char *tipo, *impuesto, *factor, *importe;
};
TimbrePrueba Traslado33(EntornoCfdi& e, const char* moneda, const std::vector<Impuesto33>& impuestos) {
  DocumentoBase33(e, {"traslado", [](Conexion&) {}, "SERIETRASLADO", "TRASLADOS", "DETTRASLADOS", {}, {}});
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  Fila(e.con(), "CAT_MONEDA", {{"C_MONEDA", "EUR"}, {"DESCRIPCION", "Euro"}, {"DECIMALES", 2}});
  e.con().Ejecuta(QStringLiteral("UPDATE SUCURSALES SET DESCRIPCION = 'MATRIZ CENTRO'"));
  // A payment form of one line: a longer one wraps and moves everything under it
  // in the band one line down.
  e.con().Ejecuta(QStringLiteral("UPDATE TRASLADOS SET MONEDA = ?, TIPODECOMPROBANTE = 'Traslado', SUBTOTAL = 1000.57, TOTAL = 1160.66, "
                                 "FORMAPAGO = 'Efectivo', TOTALIMPUESTO = 160, PORCENTAJEIVA = 16"),
                  {Str(moneda)});
  e.con().Ejecuta(QStringLiteral("DELETE FROM IMPUESTOS"));
  int partida = 0;
  for (const Impuesto33& i : impuestos)
    Fila(e.con(), "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", ++partida}, {"RETENCIONOTRASLADO", i.tipo},
                                {"BASE", D("1000")}, {"IMPUESTO", i.impuesto}, {"TIPOFACTOR", i.factor}, {"TASAOCUOTA", D("0")},
                                {"IMPORTE", D(i.importe)}});
  return Timbra(e, QStringLiteral("A"), 10, QStringLiteral("||3.3|A|10||"), QStringLiteral("EKU9003173C9"),
                QStringLiteral("URE180429TM6"), Decimal::De(QStringLiteral("1160.66")), QStringLiteral("30001000000500003416"));
}

// ArTraslado33: the branch line, columns without discount, and a totals band
// of what a transfer's XML states: a subtotal and a total of 0 in the
// document's currency sign with the words of 0, and none of the tax summary,
// the rate line or the discount that the transfer's rows and its lines' taxes
// would give an invoice.
TEST(ImpresionTraslado, Traslado33SinResumenDeImpuestosNiImportesGuardados) {
  const struct {
    const char *nombre, *moneda;
    std::vector<Impuesto33> impuestos;
    const char *cero, *letra;
    std::vector<const char*> noMuestra;  // what the rows and taxes gave
  } casos[] = {
      {"iva trasladado y retenido",
       "Peso Mexicano",
       {{"Traslado", "IVA", "Tasa", "160"}, {"Retencion", "IVA", "Tasa", "106.67"}},
       "$0.00",
       "(CERO PESOS 00/100 M.N.)",
       {"$160.00", "$106.67", "$1,000.57", "$1,160.66"}},
      {"ieps a tasa y a cuota en euros",
       "Euro",
       {{"Traslado", "IEPS", "Tasa", "100"}, {"Traslado", "IEPS", "Cuota", "20"}},
       "€0.00",
       "CERO 00/100 EUROS",
       {"€120.00", "€1,000.57", "€1,160.66", "$120.00", "€100.00"}},
      {"solo iva exento", "Peso Mexicano", {{"Traslado", "IVA", "Exento", "0"}}, "$0.00", "(CERO PESOS 00/100 M.N.)", {"$1,000.57"}},
      {"isr retenido en cero",
       "Peso Mexicano",
       {{"Traslado", "IVA", "Tasa", "160"}, {"Retencion", "ISR", "Tasa", "0"}},
       "$0.00",
       "(CERO PESOS 00/100 M.N.)",
       {"$160.00", "$1,160.66"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    const TimbrePrueba t = Traslado33(e, c.moneda, c.impuestos);
    const QString pdf = Imprime(e, QString(), QStringLiteral("TR33-%1").arg(QString::fromUtf8(c.nombre).replace(QLatin1Char(' '), QLatin1Char('_'))));
    const QString texto = reporte_pruebas::TextoPagina(pdf, 1);
    const QString compacto = SinBlancos(texto);
    for (const char* m : c.noMuestra) EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    for (const QString& m : {QStringLiteral("TRASLADO"), QStringLiteral("DATOS GENERALES"), QStringLiteral("Sucursal:"),
                             QStringLiteral("1 - MATRIZ CENTRO"), Str(c.letra), t.sello, t.CadenaTimbre()})
      EXPECT_TRUE(compacto.contains(SinBlancos(m))) << m.toStdString() << "\n" << texto.toStdString();
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("SUBTOTAL:")), QStringList{Str(c.cero)}) << texto.toStdString();
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("TOTAL:")), QStringList{Str(c.cero)}) << texto.toStdString();

    const auto ps = Palabras(pdf);
    // The line columns have no discount, nor the totals band a discount or tax row.
    for (const char* m : {"DESCUENTO", "DESCUENTO:", "IMPUESTOS", "TRASLADADOS", "RETENIDOS", "IVA", "IVA:", "EXENTO:", "IEPS:", "ISR:"})
      EXPECT_TRUE(Buscar(ps, Str(m)).empty()) << m << "\n" << texto.toStdString();
    // The total stands under the subtotal, the seals under the total.
    EXPECT_GT(Arriba(ps, QStringLiteral("TOTAL:")), Arriba(ps, QStringLiteral("SUBTOTAL:")));
    EXPECT_GT(Arriba(ps, QStringLiteral("SELLO")), Arriba(ps, QStringLiteral("TOTAL:")));
  }
}

// The 3.3 transfer with withheld IVA and ISR and five local taxes of each kind:
// every local row with its amount, nothing over another, its QR.
TEST(ImpresionTraslado, Traslado33ConRetencionesYCincoImpuestosLocales) {
  EntornoCfdi e;
  Traslado33(e, "Peso Mexicano", {{"Traslado", "IVA", "Tasa", "160"}, {"Retencion", "IVA", "Tasa", "106.67"}, {"Retencion", "ISR", "Tasa", "100"}});
  // The total adds up: 1,000.57 + 160.00 transferred - 206.67 withheld (the local taxes add theirs).
  e.con().Ejecuta(QStringLiteral("UPDATE TRASLADOS SET TOTAL = 953.90"));
  CincoImpuestosLocales(e, QStringLiteral("A"), 10);
  const QString pdf = Imprime(e, QString(), QStringLiteral("TR33-locales"));
  // The local taxes as their complement holds them; the withheld IVA and ISR
  // and the total as the transfer's XML: none, and 0.
  EXPECT_FALSE(SinBlancos(TextoPdf(pdf)).contains(QStringLiteral("$106.67")));
  EXPECT_FALSE(SinBlancos(TextoPdf(pdf)).contains(QStringLiteral("$979.35")));
  EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("TOTAL:")), QStringList{QStringLiteral("$0.00")});
  EXPECT_EQ(RevisaCincoImpuestosLocales(pdf).join(QLatin1Char('\n')).toStdString(), "");
}

}  // namespace

namespace {

// The lines of a PDF's text (pdftotext -layout) that hold `texto`.
QStringList LineasCon(const QString& texto, const QString& buscado) {
  QStringList lineas;
  for (const QString& l : texto.split(QLatin1Char('\n')))
    if (l.contains(buscado)) lineas << l.simplified();
  return lineas;
}

// What an older capture left in a transfer's rows: a discount, the rate line,
// withholdings, IEPS and the stored words of a total, none of which its XML
// carries.
const char* const kGuardadosDeTraslado =
    "UPDATE TRASLADOS SET DESCUENTO = 50, TOTALIMPUESTO = 160, PORCENTAJEIVA = 16, RETENCION1 = 10, RETENCION2 = 5, "
    "DESCRIPRET1 = 'RET. IVA', DESCRIPRET2 = 'RET. CEDULAR', RETISR = 7, IEPS = 12.5, PORCENTAJEIEPS = 8, "
    "LETRA = 'UN MIL CIENTO SESENTA PESOS 00/100 M.N.'";

// The invoice of the "dolares" case back in pesos, with the rate of 1 its row keeps.
const char* const kEnPesos = "UPDATE FACTURAS SET MONEDA = 'MXN', TIPOCAMBIO = 1";
// Its line with a discount of 100, and the document's amounts made from it.
const char* const kDescuentoDeLinea =
    "UPDATE DETFAC SET DESCUENTOART = 100; UPDATE IMPUESTOS SET BASE = 900, IMPORTE = 144;"
    "UPDATE FACTURAS SET DESCUENTO = 100, TOTAL = 1044, TotalImpuestosTrasladados = 144";

// A promissory note whose rate was kept with its sign, for a national receiver
// whose row keeps a residence its XML does not carry.
const char* const kPagare =
    "UPDATE FACTURAS SET MONEDA = 'MXN', TIPOCAMBIO = 1, PAGARE = '2%/MENSUAL', PLAZO = 30, RESIDENCIAFISCAL = 'MEX'";
// A transfer keeping a note and the words of another amount.
const char* const kPagareTraslado =
    "UPDATE TRASLADOS SET PAGARE = '2%/MENSUAL', PLAZO = 30, RESIDENCIAFISCAL = 'MEX', "
    "LETRA = '(TRESCIENTOS CUARENTA Y OCHO PESOS 00/100 M.N.)'";

// A printout states what its stamped XML holds and nothing else: documents
// written by the program's XML writer (checked against the SAT's schemas),
// printed, and the printout read back beside that XML.
TEST(ImpresionTraslado, LaImpresionDiceLoQueDiceSuXml) {
  const auto& casos = CasosDocumento();
  auto caso = [&](const char* nombre) {
    return *std::find_if(casos.begin(), casos.end(), [&](const CasoDocumento& c) { return QLatin1String(c.nombre) == QLatin1String(nombre); });
  };
  const struct {
    const char* nombre;
    const char* documento;  // CasosDocumento row
    const char* cambio;     // statement run on the document before it is sealed
    const char* lanzador;   // complement printout; "" the plain one
    const char* xmlNoTiene; // what the XML leaves out
    std::vector<const char*> noMuestra;
    // A transfer's amount in words (RevisaImportesDelXml); nullptr for an invoice.
    const char* letra;
    // Captions and the values printed beside them (ValoresDeRotulo).
    std::vector<std::pair<const char*, QStringList>> rotulos = {};
    std::vector<const char*> muestra = {};  // what the printout shows (blanks aside)
  } pruebas[] = {
      // Its exempt line's tax: base, tax and factor type, no rate and no amount.
      {"linea-exenta", "impuestos", "", "", "TasaOCuota=\"0.000000\"", {}, nullptr},
      {"traslado-sin-moneda", "traslado", "UPDATE TRASLADOS SET MONEDA = 'XXX', TIPOCAMBIO = 1", "", "TipoCambio=",
       {"Tipo Cambio", "CERO", "MIL"}, ""},
      {"traslado-complemento-spc", "traslado", "UPDATE TRASLADOS SET MONEDA = 'XXX', TIPOCAMBIO = 1", "ImprimeFacturaSPC", "FormaPago=",
       {"Forma de pago", "Tipo Cambio", "99 -", "PPD", "Pago en una sola exhibición", "MIL"}, "CERO 00/100 XXX"},
      {"traslado-complemento-vu", "traslado", "", "ImprimeFacturaVU", "FormaPago=", {"Forma de pago", "99 -", "PPD", "MIL"},
       "(CERO PESOS 00/100 M.N.)"},
      // A transfer's rows keeping what its XML has not: the printout states the XML.
      {"traslado-importes-guardados", "traslado", kGuardadosDeTraslado, "", "Descuento=", {"MIL", "RET.", "CEDULAR"},
       "(CERO PESOS 00/100 M.N.)"},
      {"traslado-euros", "traslado", "UPDATE TRASLADOS SET MONEDA = 'EUR', TIPOCAMBIO = 20.5", "", "<cfdi:Impuestos", {"MIL"},
       "CERO 00/100 EUROS"},
      {"traslado-complemento-ine", "traslado", kGuardadosDeTraslado, "ImprimeFacturaINE", "<cfdi:Impuestos", {"MIL", "CEDULAR"},
       "(CERO PESOS 00/100 M.N.)"},
      {"traslado-complemento-spc-guardados", "traslado", kGuardadosDeTraslado, "ImprimeFacturaSPC", "Descuento=", {"MIL", "CEDULAR"},
       "(CERO PESOS 00/100 M.N.)"},
      // A document in pesos carries no exchange rate, on every layout, nor a discount or a withholding
      // total its XML lacks; its line no discount. One in dollars carries its rate, one with a
      // discount on its line that discount and the document's.
      {"factura-pesos", "dolares", kEnPesos, "", "TipoCambio=", {"Tipo Cambio", "DESCUENTO:", "500.00 0.00 1,000.00"}, nullptr},
      {"factura-dolares", "dolares", "", "", "", {}, nullptr, {{"Tipo Cambio", {"17.5"}}}},
      {"factura-descuento-linea", "dolares", kDescuentoDeLinea, "", "TotalImpuestosRetenidos=", {}, nullptr, {},
       {"500.00 100.00 1,000.00", "DESCUENTO:$ 100.00"}},
      {"nota-pesos", "nota_credito_relacionados", "", "", "TipoCambio=", {"Tipo Cambio", "DESCUENTO:", "500.00 0.00 1,000.00"}, nullptr},
      {"factura-pesos-ine", "dolares", kEnPesos, "ImprimeFacturaINE", "TipoCambio=",
       {"Tipo Cambio", "DESCUENTO:", "TOTAL IMPUESTOS RETENIDOS", "soporte 500.00 0 1,000.00"}, nullptr, {},
       {"soporte 500.00 1,000.00", "TOTAL IMPUESTOS TRASLADADOS:$160.00"}},
      {"factura-pesos-spc", "dolares", kEnPesos, "ImprimeFacturaSPC", "TipoCambio=",
       {"Tipo Cambio", "DESCUENTO:", "TOTAL IMPUESTOS RETENIDOS", "soporte 500.00 0 1,000.00"}, nullptr, {},
       {"soporte 500.00 1,000.00"}},
      {"factura-pesos-vu", "dolares", kEnPesos, "ImprimeFacturaVU", "TipoCambio=",
       {"Tipo Cambio", "DESCUENTO:", "TOTAL IMPUESTOS RETENIDOS", "43211503 500.00 0 1,000.00"}, nullptr, {},
       {"43211503 500.00 1,000.00"}},
      // A 4.0 export, printed on the foreign-trade layout: its complement's rate prints, no document's rate.
      {"factura-comercio-exterior", "comercio_exterior_20", "", "ImprimeFacturaCE", "TipoCambio=",
       {"Tipo Cambio", "DESCUENTO:", "TOTAL IMPUESTOS RETENIDOS", "43211503 500.00 0 1,000.00"}, nullptr, {},
       {"T. DE CAMBIO: $ 20.50", "43211503 500.00 1,000.00"}},
      {"factura-dolares-spc", "dolares", "", "ImprimeFacturaSPC", "", {}, nullptr, {{"Tipo Cambio", {"17.5"}}}},
      {"factura-descuento-linea-spc", "dolares", kDescuentoDeLinea, "ImprimeFacturaSPC", "TotalImpuestosRetenidos=", {}, nullptr,
       {}, {"soporte 500.00 100 1,000.00", "DESCUENTO:$ 100.00"}},
      // The promissory note: its rate with one sign, under its figure that figure's words, on every layout.
      {"factura-pagare", "dolares", kPagare, "", "ResidenciaFiscal=", {}, nullptr, {},
       {"A RAZÓN DEL 2% MENSUAL", "$ 1,160.00 (UN MIL CIENTO SESENTA PESOS 00/100 M.N.)"}},
      {"factura-pagare-vu", "dolares", kPagare, "ImprimeFacturaVU", "ResidenciaFiscal=", {}, nullptr, {},
       {"A RAZÓN DEL 2% MENSUAL", "$ 1,160.00 (UN MIL CIENTO SESENTA PESOS 00/100 M.N.)"}},
      {"factura-pagare-ine", "dolares", kPagare, "ImprimeFacturaINE", "ResidenciaFiscal=", {}, nullptr, {},
       {"A RAZÓN DEL 2% MENSUAL", "$ 1,160.00 (UN MIL CIENTO SESENTA PESOS 00/100 M.N.)"}},
      {"factura-pagare-spc", "dolares", kPagare, "ImprimeFacturaSPC", "ResidenciaFiscal=", {}, nullptr, {},
       {"A RAZÓN DEL 2% MENSUAL", "$ 1,160.00 (UN MIL CIENTO SESENTA PESOS 00/100 M.N.)"}},
      // A transfer promises no payment: no note, nor the words it kept.
      {"traslado-pagare", "traslado", kPagareTraslado, "", "ResidenciaFiscal=", {"BUENO POR", "TRESCIENTOS"},
       "(CERO PESOS 00/100 M.N.)"},
      {"traslado-pagare-vu", "traslado", kPagareTraslado, "ImprimeFacturaVU", "ResidenciaFiscal=", {"BUENO POR", "TRESCIENTOS"},
       "(CERO PESOS 00/100 M.N.)"},
      {"traslado-pagare-ine", "traslado", kPagareTraslado, "ImprimeFacturaINE", "ResidenciaFiscal=", {"BUENO POR", "TRESCIENTOS"},
       "(CERO PESOS 00/100 M.N.)"},
  };
  for (const auto& p : pruebas) {
    SCOPED_TRACE(p.nombre);
    EntornoCfdi e;
    const CasoDocumento c = caso(p.documento);
    DocumentoBase(e, c);
    CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
    // The company's street and number as the first-run form composes them.
    e.con().Ejecuta(QStringLiteral("UPDATE VARSIS SET CONTRIBUYENTE = EMPRESA, DIRECCION = ?"),
                    {ComponeDireccion(Str("AV. JUÁREZ"), QStringLiteral("100"), QString())});
    for (const QString& sentencia : QString::fromUtf8(p.cambio).split(QLatin1Char(';'), Qt::SkipEmptyParts))
      e.con().Ejecuta(sentencia);
    const bool traslado = QLatin1String(c.encabezado) == QLatin1String("TRASLADOS");
    const auto [timbre, xml] = TimbraConXml(e, QStringLiteral("A"), 10, QStringLiteral("%1.xml").arg(Str(p.nombre)));
    try {
    if (*p.lanzador)
      ImprimeDocumentoComplemento(e.sesion, QLatin1String(p.lanzador), QLatin1String(c.encabezado), QStringLiteral("A"), 10, 1, 1, 0);
    else if (QLatin1String(c.encabezado) == QLatin1String("NOTASCRED"))
      PreparaReporteNota(e.sesion, QStringLiteral("4.0"), QStringLiteral("A"), 10, 1, false, false)->Ejecuta();
    else if (traslado)
      PreparaReporteTraslado(e.sesion, QStringLiteral("4.0"), QStringLiteral("A"), 10, 1, 1, 0, false, false)->Ejecuta();
    else
      PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QStringLiteral("A"), 10, 1, 1, 0, false, false)->Ejecuta();
    } catch (const ErrorReporte& x) {
      ADD_FAILURE() << x.texto.toStdString();
    } catch (const ErrorBD& x) {
      ADD_FAILURE() << x.texto.toStdString();
    }
    const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("A"), 10);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    GuardaArtefacto(pdf, QStringLiteral("%1.PDF").arg(Str(p.nombre)));
    EXPECT_EQ(RevisaImpresion(pdf, timbre.uuid).join(QLatin1Char('\n')).toStdString(), "");
    const QString texto = TextoPdf(pdf), compacto = SinBlancos(texto);
    if (*p.xmlNoTiene) EXPECT_FALSE(xml.contains(p.xmlNoTiene)) << xml.toStdString();
    for (const auto& [rotulo, valores] : p.rotulos)
      EXPECT_EQ(ValoresDeRotulo(pdf, Str(rotulo)), valores) << rotulo << "\n" << texto.toStdString();
    for (const char* m : p.muestra) EXPECT_TRUE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    for (const char* m : p.noMuestra) EXPECT_FALSE(compacto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    // Its receiver's residence, its captions and its promissory note as its XML has them.
    EXPECT_EQ(RevisaReceptorYPagareDelXml(pdf, xml).join(QLatin1Char('\n')).toStdString(), "") << texto.toStdString();
    EXPECT_TRUE(texto.simplified().contains(Str("AV. JUÁREZ Num. Ext. 100"))) << texto.toStdString();
    // A transfer's subtotal, total, words, taxes and lines as its XML holds them.
    if (p.letra) EXPECT_EQ(RevisaImportesDelXml(pdf, xml, Str(p.letra)).join(QLatin1Char('\n')).toStdString(), "") << texto.toStdString();
    // Every tax of a line prints as its XML node holds it: an exempt one ends at its factor type.
    QStringList nodos;
    static const QRegularExpression traslado_(QStringLiteral("<cfdi:Traslado\\s[^>]*>"));
    for (auto m = traslado_.globalMatch(QString::fromUtf8(xml)); m.hasNext();) nodos << m.next().captured(0);
    for (const QString& n : nodos) {
      if (!n.contains(QStringLiteral("TipoFactor=\"Exento\""))) continue;
      EXPECT_FALSE(n.contains(QStringLiteral("TasaOCuota")) || n.contains(QStringLiteral("Importe="))) << n.toStdString();
      const QStringList filas = LineasCon(texto, QStringLiteral("Exento")).filter(QRegularExpression(QStringLiteral("^Traslado ")));
      ASSERT_EQ(filas.size(), 1) << texto.toStdString();
      EXPECT_EQ(filas[0], QStringLiteral("Traslado 300.00 002 Exento")) << texto.toStdString();
    }
  }
}

}  // namespace
