// Imported documents issued through the program's own pipeline: seal, fake PAC on
// 127.0.0.1, stamped file and printout request, checked against the SAT schemas,
// the SAT transform and OpenSSL.
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <chrono>
#include <thread>

// The printout first: the import's test helpers name a "Control" of their own.
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"

#include "ImportacionPrueba.h"
#include "cfdi/AyudaCfdi.h"
#include "cfdi/PacFalso.h"
#include "importacion/GeneraDocumentosImportados.h"
#include "pac/AjustesPac.h"
#include "pac/RotacionPacs.h"
#include "platform/ReportePruebas.h"
#include "platform/db/Conexion.h"

namespace {

// The header's tax totals of a one-line invoice of 100 with IVA 16%.
const Valores kTotalesIva{{"TOTALIMPUESTOSTRASLADADOS", 16}, {"TOTALIMPUESTOSRETENIDOS", 0}};

// The issuer EKU9003173C9 (the SAT test certificate) with its branch "1" and
// invoice series "A"; folio 7 of the series is W-5 of the workbooks, imported and
// stamped by an earlier run. The fake PAC is the only PAC of the rotation.
class EmisionImportados : public ::testing::Test {
protected:
  EmisionImportados() {
    for (const char* t : kCatalogosImportacion) CargaCatalogoMaestro(e.con(), QString::fromLatin1(t));
    Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "01000"}, {"REGIMEN", "601"}});
    e.AgregaSerie("A", "Facturas", "30001000000500003416");
    Fila(e.con(), "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 7}, {"SERIEANTERIOR", "W"},
                               {"FOLIOANTERIOR", 5}, {"GENFACTURA", "A"}});
    pac.ConfiguraDfacture(e.sesion);
    PacFalso::FijaRotacion(e.sesion, {kPacDfacture});
  }

  // Loads the workbook and runs "Generar" for series A, the printouts recorded.
  void Importa(ImportacionDatos& d, const QString& libro) {
    PreparaCorridaSerieA(d, libro);
    d.ganchosEmision.imprime = [this](Sesion&, const PeticionImpresion& p) { impresiones.push_back(p); };
    d.estatus = [this](const QString& linea) {
      estatus << linea;
      if (trasEstatus) trasEstatus(linea);
    };
    d.CargarLibro();
    ASSERT_EQ(d.opi, 1);
    GeneraDocumentosImportados(e.sesion, d);
  }

  QString Dato(const QString& sql, const QVariantList& p = {}) { return e.con().Escalar(sql, p).toString(); }
  QString Genfactura(int folio) {
    return Dato("SELECT GENFACTURA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio});
  }

  EntornoCfdi e;
  PacFalso pac;
  std::vector<PeticionImpresion> impresiones;
  QStringList estatus;
  std::function<void(const QString&)> trasEstatus;
};

// W-1: two lines with IVA 16% and a withheld ISR from the taxes sheet and two
// addenda lines; W-2 a tax row typed in other letter cases, a customs entry given by its parts and a related CFDI whose
// relation is given by its description; W-3 a global invoice; W-4 an unknown unit
// key; W-5 imported before.
QString LibroCinco() {
  const Valores comun{{"CP", "01000"}, {"LUGAREXPEDICION", "01000"}};
  const Valores impuestosW1{{"TOTALIMPUESTOSTRASLADADOS", 48}, {"TOTALIMPUESTOSRETENIDOS", 10}};
  auto fila = [&](Valores v) {
    for (auto it = comun.begin(); it != comun.end(); ++it) v.insert(it.key(), it.value());
    const Valores& totales = v.value("FOLIO").toInt() == 1 ? impuestosW1 : kTotalesIva;
    for (auto it = totales.begin(); it != totales.end(); ++it) v.insert(it.key(), it.value());
    return FilaDocumento(v);
  };
  const Valores publico{{"FOLIO", 3}, {"NOMBRE", "PUBLICO EN GENERAL"}, {"RFC", "XAXX010101000"},
                        {"USOCFDI", "S01"}, {"REGIMENFISCALRECEPTOR", "616"}};
  const QJsonArray hojas{
      Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(),
            {fila({{"FOLIO", 1}, {"SUBTOTAL", 300}, {"TOTAL", 338}, {"PARTIDA", 1}, {"CONTROL", 1}}),
             fila({{"FOLIO", 1}, {"SUBTOTAL", 300}, {"TOTAL", 338}, {"PARTIDA", 2}, {"CONTROL", 2},
                   {"ARTICULO", "ART-2"}, {"PRECIO", 200}, {"IMPORTE", 200}}),
             fila({{"FOLIO", 2}, {"NOPEDIMENTO", "4000123"}, {"FECHAPEDIMENTO", Fecha("2024-03-15")},
                   {"ADUANA", "01"}, {"PATENTE", "0074"}}),
             fila(publico), fila({{"FOLIO", 4}, {"CLAVEUNIDAD", "ZZZ"}}), fila({{"FOLIO", 5}})}),
      Hoja_("ADDENDA", ColumnasAddenda(),
            {QJsonArray{1, "W", "PEDIDO", "numero", "P-1"}, QJsonArray{1, "W", "PEDIDO", "fecha", "2024-03-01"}}),
      Hoja_("IMPUESTOS", ColumnasImpuestos(),
            {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 1, 1, "ART-1", "RETENCION", 100, "ISR", "Tasa", 0.1, 10},
             QJsonArray{"W", 1, 2, "ART-2", "TRASLADO", 200, "IVA", "Tasa", 0.16, 32},
             QJsonArray{"W", 2, 1, "ART-1", "traslado", 100, "IVA", "TASA", 0.16, 16},
             QJsonArray{"W", 3, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 4, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16}}),
      Hoja_("INFORMACIONGLOBAL", ColumnasGlobal(), {QJsonArray{"1", "W", 3, "Diario", "Enero", "2024"}}),
      Hoja_("COMP_RELACIONADOS", ColumnasRelacionados(),
            {QJsonArray{2, "W", "Nota de crédito de los documentos relacionados", "5FB2822E-396D-4725-8521-CDC4BDD20CCF"}}),
  };
  return GeneraLibro(hojas, "emision_cinco.xlsx");
}

// A workbook of one-line invoices with IVA, source series `serie`, the folios given.
QString LibroSencillo(const QString& nombre, const QString& serie, const QList<int>& folios) {
  std::vector<QJsonArray> filas, impuestos;
  for (int f : folios) {
    Valores v = kTotalesIva;
    v.insert("FOLIO", f);
    v.insert("SERIE", serie);
    v.insert("CP", "01000");
    v.insert("LUGAREXPEDICION", "01000");
    filas.push_back(FilaDocumento(v));
    impuestos.push_back(QJsonArray{serie, f, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16});
  }
  return GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), filas),
                                Hoja_("IMPUESTOS", ColumnasImpuestos(), impuestos)},
                     nombre);
}

TEST_F(EmisionImportados, CincoDocumentosDeLaHojaSeTimbranYValidan) {
  ImportacionDatos d(e.sesion);
  Importa(d, LibroCinco());
  EXPECT_EQ(d.totalregistrados, 3) << d.Mensaje.toStdString();
  EXPECT_EQ(d.totalduplicados, 1);
  EXPECT_EQ(d.totalmalregistrados, 1);
  EXPECT_TRUE(d.Mensaje.startsWith("FOLIO 4 ")) << d.Mensaje.toStdString();
  EXPECT_EQ(estatus, (QStringList{"Documento Timbrado OK! Serie:A Folio:8", "Documento Timbrado OK! Serie:A Folio:9",
                                  "Documento Timbrado OK! Serie:A Folio:10"}))
      << e.mensajes.Textos().join('\n').toStdString();
  EXPECT_EQ(pac.Timbres().size(), 3u);

  for (int folio : {8, 9, 10}) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(Genfactura(folio), "A");
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A%1.xml").arg(folio);
    const QByteArray xml = LeeArchivo(archivo);
    ASSERT_FALSE(xml.isEmpty());
    // Only W-1 carries addenda; the others are left for the reviewers' own tools.
    EXPECT_EQ(xml.contains("<cfdi:Addenda>"), folio == 8);
    if (folio != 8) GuardaArtefacto(archivo, QStringLiteral("importado_A%1.xml").arg(folio));
    const QByteArray sinAddenda = SinAddenda(xml);
    EXPECT_EQ(ErroresEsquema(sinAddenda).toStdString(), "");
    const QString cadena = CadenaSat(sinAddenda);
    EXPECT_EQ(cadena, Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?", {folio}));
    EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), cadena.toUtf8(),
                                     AtributoXml(xml, "Sello").toLatin1()));
    EXPECT_EQ(AtributoXml(xml.mid(xml.indexOf("<tfd:TimbreFiscalDigital")), "UUID"),
              Dato("SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?", {folio}));
  }
  // What the sheets said reaches the CFDI: the withheld ISR, the customs entry,
  // the relation by its key, the global information by its keys.
  const QByteArray w1 = LeeArchivo(e.sesion.sCarpetaDatos + "/A8.xml");
  const QByteArray w2 = LeeArchivo(e.sesion.sCarpetaDatos + "/A9.xml");
  const QByteArray w3 = LeeArchivo(e.sesion.sCarpetaDatos + "/A10.xml");
  EXPECT_EQ(AtributoXml(w1, "TotalImpuestosRetenidos"), "10.00");
  EXPECT_EQ(AtributoXml(w1, "Total"), "338.00");
  EXPECT_EQ(AtributoXml(w2, "NumeroPedimento"), "24  01  0074  4000123");
  EXPECT_EQ(AtributoXml(w2, "TipoRelacion"), "01");
  EXPECT_EQ(AtributoXml(w3, "Periodicidad"), "01");
  EXPECT_EQ(AtributoXml(w3, "Meses"), "01");
  EXPECT_TRUE(w3.contains(QStringLiteral("A\u00F1o=\"2024\"").toUtf8()));

  // Each stamped document printed once, as an issue (not a preview).
  ASSERT_EQ(impresiones.size(), 3u);
  for (size_t i = 0; i < impresiones.size(); ++i) {
    EXPECT_EQ(impresiones[i].lanzador, "GeneraReporteFactura");
    EXPECT_EQ(impresiones[i].serie + QString::number(impresiones[i].folio), "A" + QString::number(8 + int(i)));
    EXPECT_EQ(impresiones[i].opcion, 1);
    EXPECT_FALSE(impresiones[i].vistaPrevia);
  }
  e.GuardaBaseDatos("importacion_timbrada.sqlite");
}

// A line whose IMPORTE the workbook gives rounded to the currency (3824.15 for
// 4 x 956.04, as the published invoice of tests/data/cfdi has it) with a discount: the stamped concept carries Descuento with its
// Importe's two decimals, as the SAT's rule CFDI40168 asks and the fake PAC checks.
TEST_F(EmisionImportados, UnDescuentoLlevaLosDecimalesDelImporteRedondeado) {
  const Valores linea{{"FOLIO", 1}, {"CP", "01000"}, {"SUBTOTAL", 3824.15}, {"DESCUENTO", 956.04},
                      {"TOTAL", 3327.01}, {"TOTALIMPUESTOSTRASLADADOS", 458.90}, {"TOTALIMPUESTOSRETENIDOS", 0},
                      {"CANTIDAD", 4}, {"PRECIO", 956.04}, {"DESCUENTOART", 956.04}, {"IMPORTE", 3824.15}};
  const QString libro = GeneraLibro(
      QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), {FilaDocumento(linea)}),
                 Hoja_("IMPUESTOS", ColumnasImpuestos(),
                       {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 2868.11, "IVA", "Tasa", 0.16, 458.90}})},
      "descuento_redondeado.xlsx");
  ImportacionDatos d(e.sesion);
  Importa(d, libro);
  ASSERT_EQ(estatus, QStringList{"Documento Timbrado OK! Serie:A Folio:8"})
      << d.Mensaje.toStdString() << e.mensajes.Textos().join('\n').toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A8.xml";
  GuardaArtefacto(archivo, "importado_descuento_A8.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_TRUE(xml.contains("ValorUnitario=\"956.040000\" Importe=\"3824.15\" Descuento=\"956.04\""))
      << xml.toStdString();
  EXPECT_EQ(ErroresEsquema(SinAddenda(xml)).toStdString(), "");
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

// Invoices whose lines transfer IVA exempt, with no amount or with a zero written, alone, with ISR withheld or
// beside IVA at 16 %, in pesos and in dollars, and one at IVA 0 %: each is stamped, its summary carries the
// transfers the concepts carry (an exempt one with base, tax and factor only) and a transfer total only where a
// rate transfers, and the document validates against the SAT's schemas, transform and OpenSSL.
TEST_F(EmisionImportados, LasPartidasExentasSeTimbranConSuResumen) {
  const QJsonValue N = QJsonValue::Null;
  struct Linea {
    double importe;
    std::vector<QJsonArray> impuestos;  // RETENCIONOTRASLADO .. IMPORTE of the taxes sheet
  };
  struct Caso {
    const char* nombre;
    const char* moneda;
    QJsonValue tipoCambio;
    std::vector<Linea> lineas;
    double trasladados, retenidos;
    const char* resumen;  // the summary's opening tag and its groups, blanks between tags left out
  };
  const QJsonArray exento{"TRASLADO", 100, "IVA", "Exento", N, N};
  const QJsonArray exentoCero{"TRASLADO", 100, "IVA", "Exento", N, 0};
  const QJsonArray isr{"RETENCION", 100, "ISR", "Tasa", 0.1, 10};
  const Caso casos[] = {
      {"exento solo", "MXN", N, {{100, {exento}}}, 0, 0,
       "<cfdi:Impuestos><cfdi:Traslados><cfdi:Traslado Base=\"100.00\" Impuesto=\"002\" "
       "TipoFactor=\"Exento\"/>"},
      {"exento solo con importe 0 en dólares", "USD", 18.5, {{100, {exentoCero}}}, 0, 0,
       "<cfdi:Impuestos><cfdi:Traslados><cfdi:Traslado Base=\"100.00\" Impuesto=\"002\" "
       "TipoFactor=\"Exento\"/>"},
      {"exento con ISR retenido", "MXN", N, {{100, {exento, isr}}}, 0, 10,
       "<cfdi:Impuestos TotalImpuestosRetenidos=\"10.00\"><cfdi:Retenciones><cfdi:Retencion "
       "Impuesto=\"001\" Importe=\"10.00\"/></cfdi:Retenciones><cfdi:Traslados><cfdi:Traslado "
       "Base=\"100.00\" Impuesto=\"002\" TipoFactor=\"Exento\"/>"},
      {"exento con importe 0 y ISR retenido en dólares", "USD", 18.5, {{100, {exentoCero, isr}}}, 0, 10,
       "<cfdi:Impuestos TotalImpuestosRetenidos=\"10.00\">"},
      {"exento junto a 16 %", "MXN", N,
       {{100, {exento}}, {200, {QJsonArray{"TRASLADO", 200, "IVA", "Tasa", 0.16, 32}}}}, 32, 0,
       "<cfdi:Impuestos TotalImpuestosTrasladados=\"32.00\"><cfdi:Traslados><cfdi:Traslado "
       "Base=\"100.00\" Impuesto=\"002\" TipoFactor=\"Exento\"/><cfdi:Traslado Base=\"200.00\" "
       "Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" Importe=\"32.00\"/>"},
      {"IVA 0 solo", "MXN", N, {{100, {QJsonArray{"TRASLADO", 100, "IVA", "Tasa", 0, 0}}}}, 0, 0,
       "<cfdi:Impuestos TotalImpuestosTrasladados=\"0.00\"><cfdi:Traslados><cfdi:Traslado "
       "Base=\"100.00\" Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.000000\" Importe=\"0.00\"/>"},
  };
  std::vector<QJsonArray> filas, impuestos;
  int folio = 10;  // the workbook's folios, after the earlier run's W-5
  for (const Caso& c : casos) {
    ++folio;
    double subtotal = 0;
    for (const Linea& l : c.lineas) subtotal += l.importe;
    int partida = 0;
    for (const Linea& l : c.lineas) {
      ++partida;
      filas.push_back(FilaDocumento({{"FOLIO", folio}, {"CP", "01000"}, {"MONEDA", c.moneda},
                                     {"TIPOCAMBIO", c.tipoCambio}, {"SUBTOTAL", subtotal},
                                     {"TOTAL", subtotal + c.trasladados - c.retenidos},
                                     {"TOTALIMPUESTOSTRASLADADOS", c.trasladados},
                                     {"TOTALIMPUESTOSRETENIDOS", c.retenidos}, {"PARTIDA", partida},
                                     {"CONTROL", partida}, {"ARTICULO", QStringLiteral("ART-%1").arg(partida)},
                                     {"PRECIO", l.importe}, {"IMPORTE", l.importe}}));
      for (const QJsonArray& i : l.impuestos) {
        QJsonArray fila{"W", folio, partida, QStringLiteral("ART-%1").arg(partida)};
        for (const QJsonValue& v : i) fila.append(v);
        impuestos.push_back(fila);
      }
    }
  }
  const QString libro = GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), filas),
                                               Hoja_("IMPUESTOS", ColumnasImpuestos(), impuestos)},
                                    "partidas_exentas.xlsx");
  ImportacionDatos d(e.sesion);
  Importa(d, libro);
  EXPECT_EQ(d.totalregistrados, int(std::size(casos))) << d.Mensaje.toStdString();
  EXPECT_EQ(pac.Timbres().size(), std::size(casos)) << e.mensajes.Textos().join('\n').toStdString();
  folio = 7;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    ++folio;
    EXPECT_TRUE(estatus.contains(QStringLiteral("Documento Timbrado OK! Serie:A Folio:%1").arg(folio)))
        << estatus.join('\n').toStdString() << e.mensajes.Textos().join('\n').toStdString();
    EXPECT_EQ(Genfactura(folio), "A");
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A%1.xml").arg(folio);
    GuardaArtefacto(archivo, QStringLiteral("exentas_A%1.xml").arg(folio));
    const QByteArray xml = SinAddenda(LeeArchivo(archivo));
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
    const QString cadena = CadenaSat(xml);
    EXPECT_EQ(cadena, Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?", {folio}));
    EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), cadena.toUtf8(),
                                     AtributoXml(xml, "Sello").toLatin1()));
    const qsizetype resumen = xml.lastIndexOf("</cfdi:Conceptos>");
    ASSERT_GT(resumen, 0);
    const QString escrito = QString::fromUtf8(xml.mid(resumen)).replace(QRegularExpression(">\\s+<"), "><");
    EXPECT_TRUE(escrito.contains(QLatin1String(c.resumen))) << escrito.toStdString();
    // The header keeps the rate it was sealed with.
    EXPECT_EQ(e.con().EscalarDecimal("SELECT TIPOCAMBIO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}),
              c.tipoCambio.isNull() ? Decimal(1) : Decimal::De("18.5"));
  }
  e.GuardaBaseDatos("partidas_exentas.sqlite");
}

// A row issued at a Mexicali postal code (21000, "Tiempo del Noroeste" in the SAT's c_CodigoPostal) on an
// installation that keeps Mexico City's time: its document is dated in Mexicali's local time (Tijuana's, by the
// system's time-zone database) and stamped.
TEST_F(EmisionImportados, UnaFilaDeMexicaliSeFechaEnSuHoraLocal) {
  const Valores linea{{"FOLIO", 1}, {"CP", "01000"}, {"LUGAREXPEDICION", "21000"}, {"TOTALIMPUESTOSTRASLADADOS", 16}};
  const QString libro =
      GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), {FilaDocumento(linea)}),
                             Hoja_("IMPUESTOS", ColumnasImpuestos(),
                                   {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16}})},
                  "mexicali.xlsx");
  ImportacionDatos d(e.sesion);
  const QDateTime antes = QDateTime::currentDateTimeUtc();
  Importa(d, libro);
  const QDateTime despues = QDateTime::currentDateTimeUtc();
  ASSERT_EQ(estatus.size(), 1) << d.Mensaje.toStdString() << e.mensajes.Textos().join('\n').toStdString();
  ASSERT_TRUE(estatus[0].startsWith("Documento Timbrado OK! Serie:A Folio:"))
      << estatus[0].toStdString() << e.mensajes.Textos().join('\n').toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A" + estatus[0].section(u':', -1) + ".xml";
  const QByteArray xml = LeeArchivo(archivo);
  GuardaArtefacto(archivo, "importado_mexicali.xml");
  EXPECT_TRUE(xml.contains("LugarExpedicion=\"21000\"")) << xml.toStdString();
  const QTimeZone tijuana(QByteArrayLiteral("America/Tijuana"));
  const auto local = [&](const QDateTime& t) {
    const QDateTime l = t.toTimeZone(tijuana);
    return QDateTime(l.date(), QTime(l.time().hour(), l.time().minute(), l.time().second()));
  };
  const QDateTime escrita = QDateTime::fromString(AtributoXml(xml, "Fecha"), Qt::ISODate);
  EXPECT_GE(escrita, local(antes).addSecs(-1)) << AtributoXml(xml, "Fecha").toStdString();
  EXPECT_LE(escrita, local(despues)) << AtributoXml(xml, "Fecha").toStdString();
}

// Two lines of 3 x 33.33333333 (IMPORTE 100) with a discount of 12.345 each, the
// header's DESCUENTO their sum 24.69 as a workbook adds them (W-1): each concept
// writes its discount as 12.35, at its amount's decimals, so the document is
// stamped with their sum 24.70 and its total 175.30, stored and in words alike.
// W-2's header discount of 30 is no sum of its lines: the SAT's rule refuses it
// and nothing of it is stored.
TEST_F(EmisionImportados, ElDescuentoDelDocumentoEsLaSumaDeLosDescuentosEscritos) {
  std::vector<QJsonArray> filas;
  const struct {
    int folio;
    double descuento, total;
  } documentos[] = {{1, 24.69, 175.31}, {2, 30, 170}};
  for (const auto& doc : documentos)
    for (int partida : {1, 2})
      filas.push_back(FilaDocumento({{"FOLIO", doc.folio}, {"CP", "01000"}, {"SUBTOTAL", 200},
                                     {"DESCUENTO", doc.descuento}, {"TOTAL", doc.total},
                                     {"TOTALIMPUESTOSTRASLADADOS", 0}, {"TOTALIMPUESTOSRETENIDOS", 0},
                                     {"PARTIDA", partida}, {"CONTROL", partida}, {"CANTIDAD", 3},
                                     {"PRECIO", 33.33333333}, {"DESCUENTOART", 12.345}, {"IMPORTE", 100},
                                     {"OBJETOIMP", "01"}}));
  ImportacionDatos d(e.sesion);
  Importa(d, GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), filas)},
                         "descuento_suma_escrita.xlsx"));
  const QString todo = estatus.join('\n') + '\n' + d.Mensaje + '\n' + e.mensajes.Textos().join('\n');
  ASSERT_EQ(estatus, QStringList{"Documento Timbrado OK! Serie:A Folio:8"}) << todo.toStdString();
  EXPECT_TRUE(todo.contains(QStringLiteral("• CFDI40111: "))) << todo.toStdString();
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE FOLIOANTERIOR = 2"), "0");
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO <> 8"), "0");
  const QString archivo = e.sesion.sCarpetaDatos + "/A8.xml";
  GuardaArtefacto(archivo, "importado_descuento_suma_A8.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_EQ(xml.count("Importe=\"100.00\" Descuento=\"12.35\""), 2) << xml.toStdString();
  EXPECT_EQ(AtributoXml(xml, "SubTotal"), "200.00");
  EXPECT_EQ(AtributoXml(xml, "Descuento"), "24.70");
  EXPECT_EQ(AtributoXml(xml, "Total"), "175.30");
  const QByteArray sinAddenda = SinAddenda(xml);
  EXPECT_EQ(ErroresEsquema(sinAddenda).toStdString(), "");
  EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), CadenaSat(sinAddenda).toUtf8(),
                                   AtributoXml(xml, "Sello").toLatin1()));
  Registros h = e.con().Consulta("SELECT DESCUENTO, TOTAL, LETRA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 8");
  ASSERT_TRUE(h.Siguiente());
  EXPECT_EQ(h.DecimalDe("DESCUENTO").Texto(2), "24.70");
  EXPECT_EQ(h.DecimalDe("TOTAL").Texto(2), "175.30");
  EXPECT_TRUE(h.Texto("LETRA").contains("30/100")) << h.Texto("LETRA").toStdString();
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

// The amounts reach the seal as the exact decimals the workbook holds, the
// same on both engines: W-1's line of 3 x 33.33 and its tax are sealed with
// the texts below on SQLite and on PostgreSQL alike. W-2's SUBTOTAL is a text
// that is no amount: the document is refused naming its sheet, row and
// column, and nothing of it is saved.
TEST_F(EmisionImportados, LosImportesSeSellanComoLosTieneElLibroYUnoQueNoEsNumeroSeRehusa) {
  const Valores linea{{"FOLIO", 1},        {"CP", "01000"},        {"SUBTOTAL", 99.99},
                      {"TOTAL", 115.99},   {"CANTIDAD", 3},        {"PRECIO", 33.33},
                      {"IMPORTE", 99.99},  {"TOTALIMPUESTOSTRASLADADOS", 16.00}, {"TOTALIMPUESTOSRETENIDOS", 0}};
  Valores mala = linea;
  mala.insert("FOLIO", 2);
  mala.insert("SUBTOTAL", "1e400");
  const QString libro = GeneraLibro(
      QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), {FilaDocumento(linea), FilaDocumento(mala)}),
                 Hoja_("IMPUESTOS", ColumnasImpuestos(),
                       {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 99.99, "IVA", "Tasa", 0.16, 16.00},
                        QJsonArray{"W", 2, 1, "ART-1", "TRASLADO", 99.99, "IVA", "Tasa", 0.16, 16.00}})},
      "importes_exactos.xlsx");
  ImportacionDatos d(e.sesion);
  Importa(d, libro);
  EXPECT_EQ(estatus, QStringList{"Documento Timbrado OK! Serie:A Folio:8"})
      << d.Mensaje.toStdString() << e.mensajes.Textos().join('\n').toStdString();
  EXPECT_TRUE(d.Mensaje.contains("la hoja FACTURA, fila 3, columna SUBTOTAL no tiene un importe: \"1e400\""))
      << d.Mensaje.toStdString();
  EXPECT_EQ(d.totalmalregistrados, 1);
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE FOLIOANTERIOR = 2"), "0");
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A'"), "2");  // folio 7 of an earlier run, and 8
  const QString archivo = e.sesion.sCarpetaDatos + "/A8.xml";
  GuardaArtefacto(archivo, "importes_exactos_A8.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_EQ(ErroresEsquema(SinAddenda(xml)).toStdString(), "");
  const auto atributos = [&](const char* elemento) {
    const qsizetype i = xml.indexOf(QByteArray("<") + elemento);
    return i < 0 ? QByteArray() : xml.mid(i, xml.indexOf('>', i) - i);
  };
  EXPECT_TRUE(atributos("cfdi:Comprobante ").contains("SubTotal=\"99.99\" Moneda=\"MXN\" Total=\"115.99\""));
  EXPECT_TRUE(atributos("cfdi:Concepto ").endsWith(
      "Cantidad=\"3.000000\" ClaveUnidad=\"H87\" Unidad=\"PZA\" Descripcion=\"Pieza\" ValorUnitario=\"33.330000\" "
      "Importe=\"99.990000\" ObjetoImp=\"02\""))
      << atributos("cfdi:Concepto ").toStdString();
  EXPECT_EQ(atributos("cfdi:Traslado "),
            "<cfdi:Traslado Base=\"99.990000\" Impuesto=\"002\" TipoFactor=\"Tasa\" TasaOCuota=\"0.160000\" "
            "Importe=\"16.00\"/");
  // The stored line holds the workbook's decimals exactly.
  EXPECT_EQ(e.con().EscalarDecimal("SELECT PRECIO FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 8"), Decimal::De("33.33"));
  EXPECT_EQ(e.con().EscalarDecimal("SELECT IMPORTE FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 8"), Decimal::De("99.99"));
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

// A row whose IMPORTELETRA does not say its TOTAL (1160 with the words of 2)
// and whose description has an accented vowel: the stamped document carries
// the description as the cell has it, the amount in words is that of its
// total, and the printout, read with pdftotext, shows both under its Total.
TEST_F(EmisionImportados, LaLetraEsLaDeSuTotalYLaDescripcionLaDeLaCelda) {
  const Valores fila{{"FOLIO", 1},
                     {"CP", "01000"},
                     {"SUBTOTAL", 1000},
                     {"TOTAL", 1160},
                     {"PRECIO", 1000},
                     {"IMPORTE", 1000},
                     {"DESCRIPCION", QString::fromUtf8("Servicio de consultoría")},
                     {"IMPORTELETRA", "(DOS PESOS 00/100 M.N.)"},
                     {"TOTALIMPUESTOSTRASLADADOS", 160},
                     {"TOTALIMPUESTOSRETENIDOS", 0}};
  ImportacionDatos d(e.sesion);
  Importa(d, GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), {FilaDocumento(fila)}),
                                    Hoja_("IMPUESTOS", ColumnasImpuestos(),
                                          {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 1000, "IVA", "Tasa", 0.16, 160}})},
                         "letra_de_su_total.xlsx"));
  const QString todo = estatus.join('\n') + '\n' + d.Mensaje + '\n' + e.mensajes.Textos().join('\n');
  ASSERT_EQ(estatus, QStringList{"Documento Timbrado OK! Serie:A Folio:8"}) << todo.toStdString();
  const QString archivo = e.sesion.sCarpetaDatos + "/A8.xml";
  GuardaArtefacto(archivo, "importado_letra_A8.xml");
  const QByteArray xml = LeeArchivo(archivo);
  EXPECT_EQ(ErroresEsquema(SinAddenda(xml)).toStdString(), "");
  EXPECT_EQ(AtributoXml(xml, "Total"), "1160.00");
  EXPECT_TRUE(xml.contains(QString::fromUtf8("Descripcion=\"Servicio de consultoría\"").toUtf8())) << xml.toStdString();
  const QString letra = QStringLiteral("(UN MIL CIENTO SESENTA PESOS 00/100 M.N.)");
  EXPECT_EQ(Dato("SELECT LETRA FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 8"), letra);

  auto layout = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QStringLiteral("A"), 8, 1, 0, 0, false, false);
  layout->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QStringLiteral("A"), 8);
  ASSERT_TRUE(QFile::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, "importado_letra_A8.PDF");
  const QString texto = reporte_pruebas::TextoPagina(pdf, 1);
  EXPECT_TRUE(texto.contains(letra)) << texto.toStdString();
  EXPECT_FALSE(texto.contains("DOS PESOS")) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Servicio de consultoría"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains("1,160.00")) << texto.toStdString();
}

// W-1 in two runs of the sheet (rows 1 and 3); W-2 with the unit text of the real
// 3.3 fixture, longer than the line's column; W-3 with an exempt line beside a
// taxed one; W-4 named by a payment row, which an invoice workbook cannot carry.
QString LibroMixto() {
  auto fila = [](Valores v) {
    v.insert("CP", "01000");
    v.insert("LUGAREXPEDICION", "01000");
    return FilaDocumento(v);
  };
  const Valores w1{{"FOLIO", 1}, {"SUBTOTAL", 300}, {"TOTAL", 348}, {"TOTALIMPUESTOSTRASLADADOS", 48},
                   {"TOTALIMPUESTOSRETENIDOS", 0}};
  const Valores w3{{"FOLIO", 3}, {"SUBTOTAL", 150}, {"TOTAL", 166}, {"TOTALIMPUESTOSTRASLADADOS", 16},
                   {"TOTALIMPUESTOSRETENIDOS", 0}};
  auto con = [](Valores v, const Valores& cambios) {
    for (auto it = cambios.begin(); it != cambios.end(); ++it) v.insert(it.key(), it.value());
    return v;
  };
  Valores sencilla = kTotalesIva;
  QJsonArray pago;
  for (const QString& c : ImportacionDatos::ColumnasPagos())
    pago.append(c == "SERIE" ? QJsonValue("W") : c == "FOLIO" ? QJsonValue(4) : QJsonValue::Null);
  const QJsonArray hojas{
      Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(),
            {fila(w1), fila(con(sencilla, {{"FOLIO", 2}, {"UNIDAD", "UNIDAD DE SERVICIO"}})),
             fila(con(w1, {{"PARTIDA", 2}, {"CONTROL", 2}, {"ARTICULO", "ART-2"}, {"PRECIO", 200}, {"IMPORTE", 200}})),
             fila(w3),
             fila(con(w3, {{"PARTIDA", 2}, {"CONTROL", 2}, {"ARTICULO", "ART-2"}, {"DESCRIPCION", "Libro"},
                           {"PRECIO", 50}, {"IMPORTE", 50}})),
             fila(con(sencilla, {{"FOLIO", 4}}))}),
      Hoja_("IMPUESTOS", ColumnasImpuestos(),
            {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 1, 2, "ART-2", "TRASLADO", 200, "IVA", "Tasa", 0.16, 32},
             QJsonArray{"W", 2, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 3, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 3, 2, "ART-2", "TRASLADO", 50, "IVA", "Exento", QJsonValue::Null, QJsonValue::Null},
             QJsonArray{"W", 4, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16}}),
      Hoja_("RECEPCION_PAGOS", ImportacionDatos::ColumnasPagos(), {pago}),
  };
  return GeneraLibro(hojas, "importacion_mixta.xlsx");
}

TEST_F(EmisionImportados, FilasRehusadasUnaPorUnaYLasDemasSeTimbran) {
  ImportacionDatos d(e.sesion);
  Importa(d, LibroMixto());
  // One entry per refused row, each naming its folio and sheet row; nothing of
  // them is saved.
  EXPECT_EQ(d.Mensaje.count("posición"), 2) << d.Mensaje.toStdString();
  EXPECT_TRUE(d.Mensaje.contains("Folio 2 posición 2 UNIDAD excede de 10 caracteres,")) << d.Mensaje.toStdString();
  EXPECT_TRUE(d.Mensaje.contains("Folio 4 posición 1 Pago de la hoja RECEPCION_PAGOS no importado")) << d.Mensaje.toStdString();
  EXPECT_EQ(d.totalmalregistrados, 2) << d.Mensaje.toStdString();
  EXPECT_EQ(d.totalregistrados, 2);
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIEANTERIOR = 'W' AND FOLIOANTERIOR IN (2, 4)"), "0");
  // W-1 is one document of two lines; W-3 keeps its exempt line.
  EXPECT_EQ(estatus, (QStringList{"Documento Timbrado OK! Serie:A Folio:8", "Documento Timbrado OK! Serie:A Folio:9"}))
      << e.mensajes.Textos().join('\n').toStdString();
  for (const auto& [folio, libro, conceptos] : {std::tuple{8, 1, 2}, std::tuple{9, 3, 2}}) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(Dato("SELECT FOLIOANTERIOR FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toInt(), libro);
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A%1.xml").arg(folio);
    const QByteArray xml = LeeArchivo(archivo);
    ASSERT_FALSE(xml.isEmpty());
    GuardaArtefacto(archivo, QStringLiteral("importado_mixto_A%1.xml").arg(folio));
    EXPECT_EQ(xml.count("<cfdi:Concepto "), conceptos);
    EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
    const QString cadena = CadenaSat(xml);
    EXPECT_EQ(cadena, Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?", {folio}));
    EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), cadena.toUtf8(),
                                     AtributoXml(xml, "Sello").toLatin1()));
  }
  const QByteArray w3 = LeeArchivo(e.sesion.sCarpetaDatos + "/A9.xml");
  EXPECT_TRUE(w3.contains("TipoFactor=\"Exento\"")) << w3.toStdString();
  EXPECT_EQ(AtributoXml(LeeArchivo(e.sesion.sCarpetaDatos + "/A8.xml"), "Total"), "348.00");
  e.GuardaBaseDatos("importacion_mixta.sqlite");
}

// Rows the import must refuse one document at a time, beside two it issues:
// W-1 comes back in row 3 with another customer and article under the same
// PARTIDA; W-2's tax row names an article longer than its column; W-3 carries an
// exempt line beside a taxed one; W-4's exempt line is typed with rate 0; W-8
// relates a cell of several UUIDs; W-6 sells a quantity of 0, which only the SAT
// schema refuses; W-7 is plain.
QString LibroDeRechazos() {
  auto fila = [](Valores v) {
    v.insert("CP", "01000");
    v.insert("LUGAREXPEDICION", "01000");
    if (!v.contains("TOTALIMPUESTOSTRASLADADOS")) {
      v.insert("TOTALIMPUESTOSTRASLADADOS", 16);
      v.insert("TOTALIMPUESTOSRETENIDOS", 0);
    }
    return FilaDocumento(v);
  };
  const Valores w3{{"FOLIO", 3}, {"SUBTOTAL", 150}, {"TOTAL", 166}};
  Valores w3b = w3;
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, QJsonValue>>{
           {"PARTIDA", 2}, {"CONTROL", 2}, {"ARTICULO", "ART-2"}, {"DESCRIPCION", "Libro"}, {"PRECIO", 50}, {"IMPORTE", 50}})
    w3b.insert(k, v);
  const QString uuids = "5FB2822E-396D-4725-8521-CDC4BDD20CCF, 0B1C3E7A-5D2F-4A8E-9C6B-1F2E3D4C5B6A, "
                        "9E8D7C6B-5A49-4382-B1A0-FEDCBA987654";
  const QJsonArray hojas{
      Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(),
            {fila({{"FOLIO", 1}}), fila({{"FOLIO", 2}}),
             fila({{"FOLIO", 1}, {"CLIENTE", 8}, {"NOMBRE", "Cliente Dos"}, {"RFC", "XAXX010101000"},
                   {"ARTICULO", "ART-9"}, {"DESCRIPCION", "Otra venta"}}),
             fila(w3), fila(w3b), fila({{"FOLIO", 4}, {"TOTALIMPUESTOSTRASLADADOS", 0}, {"TOTAL", 100}}),
             fila({{"FOLIO", 8}}), fila({{"FOLIO", 6}, {"CANTIDAD", 0}}), fila({{"FOLIO", 7}})}),
      Hoja_("IMPUESTOS", ColumnasImpuestos(),
            {QJsonArray{"W", 1, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 2, 1, "ARTICULO-DE-TREINTA-CARACTERES", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 3, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 3, 2, "ART-2", "TRASLADO", 50, "IVA", "Exento", QJsonValue::Null, QJsonValue::Null},
             QJsonArray{"W", 4, 1, "ART-1", "TRASLADO", 100, "IVA", "Exento", 0, 0},
             QJsonArray{"W", 8, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 6, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16},
             QJsonArray{"W", 7, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16}}),
      Hoja_("COMP_RELACIONADOS", ColumnasRelacionados(), {QJsonArray{8, "W", "04", uuids}}),
  };
  return GeneraLibro(hojas, "importacion_rechazos.xlsx");
}

TEST_F(EmisionImportados, CadaFilaSeImportaOSeRehusaConSuMotivo) {
  ImportacionDatos d(e.sesion);
  d.sDocumento = QStringLiteral("FACTURA");
  d.sSucursal = QStringLiteral("1");
  d.sSerie = QStringLiteral("A");
  d.sNomArchivo = LibroDeRechazos();
  d.ganchosEmision.imprime = [this](Sesion&, const PeticionImpresion& p) { impresiones.push_back(p); };
  d.estatus = [this](const QString& linea) { estatus << linea; };
  ASSERT_TRUE(d.Generar());

  const QString resumen = e.mensajes.Textos().filter("Total Documentos:").join('\n');
  const struct {
    const char* nombre;
    QString texto;
  } motivos[] = {
      {"otro receptor", "Folio 1 posiciones 1, 3 el folio tiene otro receptor en esas filas,"},
      {"partida repetida", "Folio 1 posiciones 1, 3 la PARTIDA 1 se repite en otra línea,"},
      {"artículo largo", "Folio 2 posición 2 ARTICULO excede de 25 caracteres en la hoja IMPUESTOS,"},
      {"exento con tasa", "FOLIO 4 La Tasa o Cuota no es válida: un impuesto Exento no lleva Tasa o Cuota"},
      {"UUID largo", "Folio 8 posición 1 UUID excede de 100 caracteres en la hoja COMP_RELACIONADOS,"},
      {"esquema", "FOLIO 6 "},
      {"filas", "Total Filas: 9\nFilas Importadas: 3\nFilas Rehusadas: 6\nMensaje de error:"},
  };
  for (const auto& m : motivos) EXPECT_TRUE(resumen.contains(m.texto)) << m.nombre << "\n" << resumen.toStdString();
  EXPECT_TRUE(resumen.contains(QRegularExpression("FOLIO 6 [^\r]*Cantidad"))) << resumen.toStdString();
  EXPECT_FALSE(resumen.contains("Filas sin Guardar")) << resumen.toStdString();
  EXPECT_EQ(d.totalregistrados, 2);
  EXPECT_EQ(d.totalmalregistrados, 5);

  // Only W-3 and W-7 were saved, under consecutive folios: the one the schema
  // refused took none; both are stamped, printed and verify.
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > 7"), "2");
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO > 9"), "0");
  EXPECT_EQ(estatus, (QStringList{"Documento Timbrado OK! Serie:A Folio:8", "Documento Timbrado OK! Serie:A Folio:9"}))
      << e.mensajes.Textos().join('\n').toStdString();
  EXPECT_EQ(impresiones.size(), 2u);
  for (const auto& [folio, libro, conceptos] : {std::tuple{8, 3, 2}, std::tuple{9, 7, 1}}) {
    SCOPED_TRACE(folio);
    EXPECT_EQ(Genfactura(folio), "A");
    EXPECT_EQ(Dato("SELECT FOLIOANTERIOR FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = ?", {folio}).toInt(), libro);
    const QString archivo = e.sesion.sCarpetaDatos + QStringLiteral("/A%1.xml").arg(folio);
    const QByteArray xml = LeeArchivo(archivo);
    ASSERT_FALSE(xml.isEmpty());
    GuardaArtefacto(archivo, QStringLiteral("importado_rechazos_A%1.xml").arg(folio));
    EXPECT_EQ(xml.count("<cfdi:Concepto "), conceptos);
    EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
    const QString cadena = CadenaSat(xml);
    EXPECT_EQ(cadena, Dato("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = ?", {folio}));
    EXPECT_TRUE(OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), cadena.toUtf8(),
                                     AtributoXml(xml, "Sello").toLatin1()));
  }
  EXPECT_TRUE(LeeArchivo(e.sesion.sCarpetaDatos + "/A8.xml").contains("TipoFactor=\"Exento\""));
  e.GuardaBaseDatos("importacion_rechazos.sqlite");
}

// A PAC that fails for one document and one that cannot be reached: each gets
// its "Error: " line and keeps waiting, the loop goes on, and the next run
// issues them.
// W-1, deferred (PPD) and paid in cash (01), breaks a rule of the SAT that the import's own checks leave to the
// SAT's rules: refused before its folio with CFDI40105 named, nothing of it stored; W-2, in dollars at 1, is refused
// by the import itself, and so are W-4, whose line's IMPORTE is not its quantity by its price, and W-6, in
// dollars with its TIPOCAMBIO cell empty; W-3, in pesos with a TIPOCAMBIO of 18 written, takes folio 8, sealed
// without TipoCambio and kept at the rate 1 it is sealed with.
TEST_F(EmisionImportados, LoQueElSatRechazaNoGastaFolioNiSeGuarda) {
  std::vector<QJsonArray> filas, impuestos;
  const std::pair<int, Valores> casos[] = {{1, {{"METODOPAGO", "PPD"}}},
                                           {2, {{"MONEDA", "USD"}, {"TIPOCAMBIO", 1}}},
                                           {3, {{"TIPOCAMBIO", 18}}},
                                           {4, {{"IMPORTE", 110}}},
                                           {6, {{"MONEDA", "USD"}}}};
  for (const auto& [folio, cambios] : casos) {
    Valores v = kTotalesIva;
    v.insert("FOLIO", folio);
    v.insert("CP", "01000");
    for (auto it = cambios.begin(); it != cambios.end(); ++it) v.insert(it.key(), it.value());
    filas.push_back(FilaDocumento(v));
    impuestos.push_back(QJsonArray{"W", folio, 1, "ART-1", "TRASLADO", 100, "IVA", "Tasa", 0.16, 16});
  }
  const QString libro = GeneraLibro(QJsonArray{Hoja_("FACTURA", ImportacionDatos::ColumnasDocumento(), filas),
                                               Hoja_("IMPUESTOS", ColumnasImpuestos(), impuestos)},
                                    "rechazos_sat.xlsx");
  ImportacionDatos d(e.sesion);
  Importa(d, libro);
  const QString todo = estatus.join('\n') + '\n' + d.Mensaje + '\n' + e.mensajes.Textos().join('\n');
  EXPECT_TRUE(todo.contains(QStringLiteral("• CFDI40105: "))) << todo.toStdString();
  EXPECT_TRUE(d.Mensaje.contains(QStringLiteral("FOLIO 2 El Tipo de Cambio de la moneda USD debe ser el del día, no 1, ")))
      << d.Mensaje.toStdString();
  EXPECT_TRUE(d.Mensaje.contains(
      QStringLiteral("FOLIO 4 El IMPORTE 110 de la posición 1 no es CANTIDAD 1 por PRECIO 100 (100.00), ")))
      << d.Mensaje.toStdString();
  EXPECT_TRUE(d.Mensaje.contains(
      QStringLiteral("FOLIO 6 La columna TIPOCAMBIO está vacía: la moneda USD lleva el Tipo de Cambio del día, ")))
      << d.Mensaje.toStdString();
  EXPECT_TRUE(estatus.contains("Documento Timbrado OK! Serie:A Folio:8")) << todo.toStdString();
  EXPECT_FALSE(LeeArchivo(e.sesion.sCarpetaDatos + "/A8.xml").contains("TipoCambio="));
  EXPECT_EQ(e.con().EscalarDecimal("SELECT TIPOCAMBIO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 8"), Decimal(1));
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE SERIE = 'A'"), "2");  // folio 7 of the fixture and folio 8
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM FACTURAS WHERE FOLIOANTERIOR IN (1, 2, 4, 6)"), "0");
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO <> 8"), "0");
  EXPECT_EQ(pac.Timbres().size(), 1u);
}

TEST_F(EmisionImportados, PacQueFallaOInalcanzableDejaElDocumentoPendiente) {
  const QString direccion = pac.Url();
  trasEstatus = [&](const QString& linea) {
    if (linea == "Documento Timbrado OK! Serie:A Folio:8") pac.FallaConEstado(500);
    if (linea.startsWith("Error: A9")) {
      pac.FallaConEstado(0);
      e.sesion.instalacion->FijaValor(QString::fromLatin1(AjustesPac::kDfactureDireccion), QStringLiteral("http://127.0.0.1:1"));
    }
  };
  ImportacionDatos d(e.sesion);
  Importa(d, LibroSencillo("falla_pac.xlsx", "V", {1, 2, 3}));
  ASSERT_EQ(estatus.size(), 3) << estatus.join('\n').toStdString();
  EXPECT_EQ(estatus[0], "Documento Timbrado OK! Serie:A Folio:8");
  for (const QString& linea : {estatus[1], estatus[2]}) {
    EXPECT_TRUE(linea.startsWith("Error: A")) << linea.toStdString();
    EXPECT_GT(linea.size(), QStringLiteral("Error: A9: ").size()) << "the PAC's or the connection's text";
  }
  EXPECT_EQ(Genfactura(9), "S");
  EXPECT_EQ(Genfactura(10), "S");
  EXPECT_EQ(impresiones.size(), 1u);

  // The PAC answers again: a run with one new document issues it and both left.
  trasEstatus = nullptr;
  e.sesion.instalacion->FijaValor(QString::fromLatin1(AjustesPac::kDfactureDireccion), direccion);
  estatus.clear();
  ImportacionDatos otra(e.sesion);
  Importa(otra, LibroSencillo("falla_pac_otra.xlsx", "V", {1, 4}));
  EXPECT_EQ(otra.totalregistrados, 1);
  EXPECT_EQ(estatus, (QStringList{"Documento Timbrado OK! Serie:A Folio:9", "Documento Timbrado OK! Serie:A Folio:10",
                                  "Documento Timbrado OK! Serie:A Folio:11"}));
  for (int folio : {9, 10, 11}) EXPECT_EQ(Genfactura(folio), "A") << folio;
}

// Two workstations import into series A at once: each document gets its own
// folio, none is lost.
TEST_F(EmisionImportados, DosConexionesNoTomanElMismoFolio) {
  std::thread otra;
  int registradosOtra = 0;
  bool iniciada = false;
  const QString libroOtra = LibroSencillo("otra_estacion.xlsx", "U", {1, 2});
  e.con().FijaObservador([&](const QString& sql) {
    if (iniciada || !sql.startsWith("INSERT INTO FACTURAS", Qt::CaseInsensitive)) return;
    iniciada = true;
    otra = std::thread([&] {
      std::unique_ptr<Conexion> con = e.bd().Abre();
      MensajesGrabados mensajes;
      Sesion s = e.sesion;
      s.oConexion = con.get();
      s.mensajes = &mensajes;
      ImportacionDatos d(s);
      PreparaCorridaSerieA(d, libroOtra);
      d.emiteDocumento = [](const QString&, int, QString&) { return true; };
      d.CargarLibro();
      GeneraDocumentosImportados(s, d);
      registradosOtra = d.totalregistrados;
    });
    // The other run reads the same highest folio and waits on this one's row.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  });
  ImportacionDatos d(e.sesion);
  d.emiteDocumento = [](const QString&, int, QString&) { return true; };
  Importa(d, LibroSencillo("esta_estacion.xlsx", "V", {1, 2}));
  e.con().FijaObservador({});
  ASSERT_TRUE(otra.joinable());
  otra.join();
  EXPECT_EQ(d.totalregistrados, 2);
  EXPECT_EQ(registradosOtra, 2);
  EXPECT_EQ(Dato("SELECT COUNT(DISTINCT FOLIO) FROM FACTURAS WHERE SERIE = 'A' AND FOLIO > 7"), "4");
  EXPECT_EQ(Dato("SELECT MAX(FOLIO) FROM FACTURAS WHERE SERIE = 'A'"), "11");
  EXPECT_EQ(Dato("SELECT COUNT(*) FROM DETFAC WHERE SERIE = 'A' AND FOLIO > 7"), "4");
}

}  // namespace
