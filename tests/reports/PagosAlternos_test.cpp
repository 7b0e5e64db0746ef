#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "reports/ArPago.h"

// The receipt layouts in the style of the invoice printouts (ArPagos, ArPagos40)
// and the earlier related-documents sub-report, printed from the real receipt
// P 15 (one payment, two paid documents) with one concept line.

namespace {

QString Str(const char* s) { return QString::fromUtf8(s); }

// The receipt P 15 stamped with the issuer certificate `noCertificado`, and a
// second payment of it.
void Recibo(EntornoCfdi& e, const QString& noCertificado) {
  CargaPago20(e);
  CompletaEmpresa(e, QStringLiteral("ESCUELA KEMPER URGATE"));
  Fila(e.con(), "DETPAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 1}, {"ARTICULO", "84111506"}, {"CANTIDAD", D("0")},
                             {"PRECIO", D("0")}, {"IMPORTE", D("0")}, {"UNIDAD", "ACT"}, {"DESCRIPCION", "Pago"},
                             {"CLAVEPRODSERV", "84111506"}, {"CLAVEUNIDAD", "ACT"}, {"OBJETOIMP", "01"}});
  Fila(e.con(), "RECEPCION_PAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 2}, {"CONTROL_RP", 7},
                                    {"FECHAPAGO", F("2023-06-13T09:00:00")}, {"FORMADEPAGOP", "01"}, {"MONEDAP", "MXN"},
                                    {"TIPOCAMBIOP", D("1")}, {"MONTO", D("3000.00")}});
  Timbra(e, QStringLiteral("P"), 15, QStringLiteral("||4.0|P|15||"), QStringLiteral("EKU9003173C9"), QStringLiteral("COSC8001137NA"),
         Decimal(), noCertificado);
}

template <typename Layout>
std::shared_ptr<Layout> Prepara(EntornoCfdi& e) {
  auto r = std::make_shared<Layout>(e.sesion);
  const ConsultaReporte q = ConsultaPagosPorLinea(e.con(), QStringLiteral("P"), 15);
  r->FijaConsulta(e.con(), q.sql, q.parametros);
  r->sSerie = QStringLiteral("P");
  r->lFolio = 15;
  return r;
}

QString Carpeta(QTemporaryDir& d) { return QDir(d.path()).absolutePath() + QLatin1Char('/'); }

// ArPagos prints the concept line, every payment of the complement and the stamp
// block; the legend of unofficial data shows only for a test certificate. With
// TIPO "1" the PDF goes to RUTA and RUTA2 under client, series and folio, the
// client's outer blanks removed.
TEST(PagosAlternos, ArPagosLeyendaDePruebaYSusDosPdf) {
  const struct {
    const char* certificado;
    bool leyenda;
  } casos[] = {{"30001000000500003416", true}, {"00001000000500003416", false}};
  for (const auto& c : casos) {
    EntornoCfdi e;
    Recibo(e, Str(c.certificado));
    QTemporaryDir docs, copia;
    auto r = Prepara<ArPagos>(e);
    r->TIPO = QStringLiteral("1");
    r->RUTA = Carpeta(docs);
    r->RUTA2 = Carpeta(copia);
    r->client = QStringLiteral("  12 ");
    r->Ejecuta();
    const QString pdf = r->RUTA + QStringLiteral("12P15.PDF");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(r->RUTA2 + QStringLiteral("12P15.PDF")));
    EXPECT_EQ(QDir(r->RUTA).entryList(QDir::Files), QStringList{QStringLiteral("12P15.PDF")});
    GuardaArtefacto(pdf, QStringLiteral("ArPagos-%1.PDF").arg(c.leyenda ? "prueba" : "real"));
    GuardaArtefacto(PngPagina1(pdf), QStringLiteral("ArPagos-%1-p1.png").arg(c.leyenda ? "prueba" : "real"));
    const QString texto = SinBlancos(TextoPdf(pdf));
    EXPECT_EQ(texto.contains(SinBlancos(Str("ESTE DOCUMENTO CUENTA CON INFORMACIÓN NO OFICIAL."))), c.leyenda) << texto.toStdString();
    // The purchase order the statement gives is always empty, so its caption does not print.
    EXPECT_FALSE(texto.contains(SinBlancos(Str("ORDEN COMPRA:")))) << texto.toStdString();
    // The receiver's postal code under the caption the other printouts give it.
    EXPECT_FALSE(texto.contains(QStringLiteral("DomicilioFiscal"))) << texto.toStdString();
    EXPECT_EQ(ValoresDeRotulo(pdf, QStringLiteral("C.P.:")), QStringList{QStringLiteral("52000")});
    for (const char* m : {"RECEPCIÓN DE PAGO", "RAZÓN SOCIAL:", "CANTIDAD",
                          "84111506 - ", "ACT - ", "01 - ", "C O M P L E M E N T O", "2023-06-12T17:18:19", "2023-06-13T09:00:00",
                          "$3,000.00", "00000000-1111-2222-3333-00000000000A", "SELLO DIGITAL DEL EMISOR", "SELLO DIGITAL DEL SAT"})
      EXPECT_TRUE(texto.contains(SinBlancos(Str(m)))) << m << "\n" << texto.toStdString();
    // A line without quantity and price prints no amounts.
    for (const char* f : {"Field27", "txtPrecio", "Field25"}) EXPECT_TRUE(r->ControlDe(Str(f)).texto.isEmpty()) << f;
    EXPECT_TRUE(e.mensajes.mensajes.empty()) << e.mensajes.Textos().join('|').toStdString();
  }
}

// Other TIPO values leave the printout open and write nothing; a client that
// names a path writes no file and says so.
TEST(PagosAlternos, ArPagosSinExportarOConNombreInvalido) {
  const struct {
    const char *tipo, *cliente, *mensaje;
  } casos[] = {{"0", "12", ""}, {"1", "../12", "no es válido"}, {"1", "12/3", "no es válido"}};
  for (const auto& c : casos) {
    EntornoCfdi e;
    Recibo(e, QStringLiteral("30001000000500003416"));
    QTemporaryDir docs;
    auto r = Prepara<ArPagos>(e);
    r->TIPO = Str(c.tipo);
    r->RUTA = Carpeta(docs);
    r->client = Str(c.cliente);
    r->Ejecuta();
    EXPECT_TRUE(QDir(r->RUTA).entryList(QDir::Files).isEmpty()) << c.cliente;
    EXPECT_FALSE(QFileInfo::exists(r->RUTA + QStringLiteral("../12P15.PDF")));
    EXPECT_EQ(e.mensajes.Textos().join('|').contains(Str(c.mensaje)), true) << c.cliente;
    if (!*c.mensaje) EXPECT_TRUE(e.mensajes.mensajes.empty());
  }
}

// ArPagos40 titles a receipt to the general public "FACTURA GLOBAL", shows the
// global-information block (a taller header) only when the receipt has one,
// keeps the line's amounts and writes RUTA + series + folio + ".pdf" with opcion 1.
TEST(PagosAlternos, ArPagos40FacturaGlobalEInformacionGlobal) {
  const struct {
    const char *rfc, *nombre, *titulo;
    bool global;
  } casos[] = {{"XAXX010101000", "PUBLICO EN GENERAL", "FACTURA GLOBAL", true},
               {"XEXX010101000", "PUBLICO EN GENERAL", "FACTURA GLOBAL", false},
               {"XAXX010101000", "ESCUELA KEMPER URGATE", "RECEPCIÓN DE PAGO", false},
               {"COSC8001137NA", "PUBLICO EN GENERAL", "RECEPCIÓN DE PAGO", false}};
  for (const auto& c : casos) {
    EntornoCfdi e;
    Recibo(e, QStringLiteral("30001000000500003416"));
    e.con().Ejecuta(QStringLiteral("UPDATE PAGOS SET RFC = ?, NOMBRE = ?"), {Str(c.rfc), Str(c.nombre)});
    if (c.global) {
      // Periodicity and months as the SAT catalogs give them.
      e.con().Ejecuta(QStringLiteral("DELETE FROM CAT_PERIODICIDAD WHERE C_PERIODICIDAD = '05'"));
      e.con().Ejecuta(QStringLiteral("DELETE FROM CAT_MESES WHERE C_MESES = '13'"));
      Fila(e.con(), "CAT_PERIODICIDAD", {{"C_PERIODICIDAD", "05"}, {"DESCRIPCION", "Bimestral"}});
      Fila(e.con(), "CAT_MESES", {{"C_MESES", "13"}, {"DESCRIPCION", "Enero-Febrero"}});
      Fila(e.con(), "INFORMACIONGLOBAL", {{"Serie", "P"}, {"Folio", 15}, {"Periodicidad", "05"}, {"Meses", "13"}, {"Año", "2023"}});
    }
    QTemporaryDir docs;
    auto r = Prepara<ArPagos40>(e);
    r->opcion = 1;
    r->RUTA = Carpeta(docs);
    r->Ejecuta();
    const QString pdf = r->RUTA + QStringLiteral("P15.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << c.rfc << e.mensajes.Textos().join('|').toStdString();
    EXPECT_EQ(r->SeccionDe(QStringLiteral("ReportHeader")).alto, c.global ? 5205 : 4605);
    const QString texto = SinBlancos(TextoPdf(pdf));
    EXPECT_TRUE(texto.contains(SinBlancos(Str(c.titulo)))) << c.rfc << c.nombre << texto.toStdString();
    if (QString(c.titulo) != QLatin1String("FACTURA GLOBAL")) EXPECT_FALSE(texto.contains(QStringLiteral("FACTURAGLOBAL")));
    EXPECT_EQ(texto.contains(SinBlancos(Str("Información Global"))), c.global);
    if (c.global) {
      GuardaArtefacto(pdf, QStringLiteral("ArPagos40-global.pdf"));
      GuardaArtefacto(PngPagina1(pdf), QStringLiteral("ArPagos40-global-p1.png"));
      for (const char* m : {"05 - Bimestral", "13 - Enero-Febrero", "2023", "DATOS GENERALES"})
        EXPECT_TRUE(texto.contains(SinBlancos(Str(m)))) << m << texto.toStdString();
      EXPECT_FALSE(texto.contains(SinBlancos(Str("DATOS DEL GENERALES"))));
    }
    for (const char* m : {"C O M P L E M E N T O", "2023-06-13T09:00:00", "SELLO DIGITAL DEL EMISOR"})
      EXPECT_TRUE(texto.contains(SinBlancos(Str(m)))) << m;
    // No amount blanking on this layout.
    EXPECT_EQ(r->ControlDe(QStringLiteral("Field27")).texto, QStringLiteral("0.000000"));
    EXPECT_FALSE(texto.contains(SinBlancos(Str("ESTE DOCUMENTO CUENTA CON INFORMACIÓN NO OFICIAL."))));
  }
}

// The earlier related-documents sub-report prints every amount with the dollar
// sign, a euro document too; the one in use marks euros. Its title band is 283 high.
TEST(PagosAlternos, DocRelPagoAnteriorSiempreConSignoDePesos) {
  EntornoCfdi e;
  const struct {
    const char *layout, *moneda, *anterior, *pagado;
    int titulo;
  } casos[] = {{"ArDocRelPago_OLD", "Euro", "$0.123457", "$1,234.50", 283},
               {"ArDocRelPago_OLD", "MXN", "$0.123457", "$1,234.50", 283},
               {"ArDocRelPagos", "Euro", "€0.123457", "€1,234.50", 285}};
  for (const auto& c : casos) {
    auto doc = CreaSubreportePagos(e.sesion, Str(c.layout));
    doc->FijaFilas(DatosReporte({"SERIEF", "FOLIOF", "NUMPARCIALIDAD", "IDDOCUMENTO", "METODOPAGODR", "MONEDADR", "TIPOCAMBIODR",
                                 "IMPSALDOANT", "IMPPAGADO", "IMPSALDOINSOLUTO"},
                                {{"", 1, 1, "X", "PPD", Str(c.moneda), D("1"), D("0.1234567"), D("1234.5"), D("0")}}));
    doc->Ejecuta();
    EXPECT_EQ(doc->ControlDe(QStringLiteral("Field50")).texto, Str(c.anterior)) << c.layout << c.moneda;
    EXPECT_EQ(doc->ControlDe(QStringLiteral("Field51")).texto, Str(c.pagado)) << c.layout << c.moneda;
    EXPECT_EQ(doc->ControlDe(QStringLiteral("Field52")).texto, Str(c.anterior).left(1) + QStringLiteral("0.00"));
    EXPECT_EQ(doc->SeccionDe(QStringLiteral("GroupHeader1")).alto, c.titulo) << c.layout;
    EXPECT_EQ(doc->ControlDe(QStringLiteral("Label107")).texto, QStringLiteral("DOCUMENTOS RELACIONADOS"));
  }
}

}  // namespace
