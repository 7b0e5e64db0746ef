#include <gtest/gtest.h>

#include <functional>

#include "AyudaCfdi.h"
#include "cfdi/CadenaOriginal40.h"
#include "cfdi/DocumentoCfdi.h"
#include "platform/db/Conexion.h"

namespace {

QString CadenaGuardada(Conexion& con, const QString& serie, int folio) {
  return con.Escalar("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?", {serie, folio}).toString();
}

// The edited real documents: the string built from their rows is, byte for byte,
// what the SAT's transform gives for the edited XML.
struct Dorado {
  const char* nombre;
  void (*carga)(EntornoCfdi&);
  const char* serie;
  int folio;
  const char* xml;
};

void PrintTo(const Dorado& c, std::ostream* os) { *os << c.nombre; }

class CadenaDorada : public ::testing::TestWithParam<Dorado> {};

TEST_P(CadenaDorada, IgualALaTransformacionDelSat) {
  const Dorado& c = GetParam();
  EntornoCfdi e;
  c.carga(e);
  const bool pago = QString::fromLatin1(c.serie) == QLatin1String("P");
  ASSERT_TRUE(pago ? GeneraCadenaOriginalPago40(e.sesion, c.serie, c.folio)
                   : GeneraCadenaOriginal40(e.sesion, c.serie, c.folio));
  const QString esperada = CadenaSat(LeeDato(QStringLiteral("cfdi/") + QLatin1String(c.xml)));
  ASSERT_FALSE(esperada.isEmpty());
  EXPECT_EQ(CadenaGuardada(e.con(), c.serie, c.folio).toStdString(), esperada.toStdString());
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?", {c.serie, c.folio}).toInt(), 1);
  Registros r = e.con().Consulta("SELECT NOCERTIFICADO, QUIEN, DONDE, SELLO FROM DATOSELECTRONICA WHERE FOLIO = ?", {c.folio});
  ASSERT_TRUE(r.Siguiente());
  EXPECT_EQ(r.Texto("QUIEN"), "ADMIN");
  EXPECT_EQ(r.Texto("DONDE"), "PRUEBAS");
  EXPECT_TRUE(r.Texto("SELLO").isEmpty());
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DocumentosReales, CadenaDorada,
                         ::testing::Values(Dorado{"real", CargaFacturaReal, "O", 52375239, "factura-real-editada.xml"},
                                           Dorado{"valida", CargaFacturaValida, "", 1087, "factura-valida-editada.xml"},
                                           Dorado{"pago20", CargaPago20, "P", 15, "pago20-editado.xml"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(CadenaOriginal40, UnaFilaExistenteNoSeReescribe) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  const QString primera = CadenaGuardada(e.con(), "O", 52375239);
  e.con().Ejecuta("UPDATE FACTURAS SET TOTAL = ? WHERE FOLIO = ?", {D("5.00"), 52375239});
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  EXPECT_EQ(CadenaGuardada(e.con(), "O", 52375239), primera);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 1);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOS_RESPONSE").toInt(), 1);
}

TEST(CadenaOriginal40, PartidaFueraDeCatalogoSeRechaza) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  e.con().Ejecuta("UPDATE DETFAC SET CLAVEUNIDAD = 'ZZZ' WHERE PARTIDA = 2");
  EXPECT_FALSE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(e.mensajes.mensajes[0].texto.startsWith("La partida 2 del documento O 52375239"));
  EXPECT_EQ(e.mensajes.mensajes[0].titulo, "TRAMELOX (generando cadena original)");
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
}

TEST(CadenaOriginal40, SerieSinTablasNoEscribeNada) {
  EntornoCfdi e;
  CargaFacturaReal(e);
  e.con().Ejecuta("UPDATE CLAFIEL SET TIPO_DOCUMENTO = 'facturas'");
  EXPECT_TRUE(GeneraCadenaOriginal40(e.sesion, "O", 52375239));
  EXPECT_TRUE(GeneraCadenaOriginal40(e.sesion, "SINSERIE", 1));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  EXPECT_TRUE(e.mensajes.Textos().isEmpty());
}

// Variations of one invoice: for each, the stored string equals the SAT transform
// of the XML written from the same rows, the XML is valid, and the string shows
// the piece the case is about.
struct Caso {
  const char* nombre;
  std::function<void(Conexion&)> cambia;
  QString serie = "A";
  std::vector<const char*> contiene;
  std::vector<const char*> noContiene;
};

void FacturaBase(EntornoCfdi& e, const QString& serie, const char* tipoDocumento, const char* encabezado,
                 const char* detalle) {
  Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "42501"}, {"REGIMEN", "601"}});
  e.AgregaSerie(serie, tipoDocumento, "30001000000500003416");
  Fila(e.con(), encabezado,
       {{"SUCURSAL", "1"}, {"SERIE", serie}, {"FOLIO", 10}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
        {"FECHA", F("2026-03-02T09:05:07")}, {"SUBTOTAL", D("1000.00")}, {"DESCUENTO", D("0")},
        {"TOTAL", D("1160.00")}, {"NOMBRE", "UNIVERSIDAD ROBOTICA ESPAÑOLA"}, {"CP", "86991"}, {"RFC", "URE180429TM6"},
        {"METODOPAGO", "PPD"}, {"LugarExpedicion", "42501"}, {"REGIMEN", "601"}, {"COMPLEMENTO", ""},
        {"FORMAPAGO", "99"}, {"TipoDeComprobante", "I"}, {"Comp_Relacionados", 0}, {"UsoCFDI", "G01"},
        {"TotalImpuestosTrasladados", D("160.00")}, {"TotalImpuestosRetenidos", D("0")}, {"VersionCFDI", "4.0"},
        {"RegimenFiscalReceptor", "601"}, {"Exportacion", "01"}});
  Fila(e.con(), detalle,
       {{"FOLIO", 10}, {"SERIE", serie}, {"PARTIDA", 1}, {"ARTICULO", "ART-1"}, {"DESCRIPCION", "Servicio de soporte"},
        {"CANTIDAD", D("2")}, {"UNIDAD", "Servicio"}, {"PRECIO", D("500")}, {"DESCUENTOART", D("0")},
        {"IMPORTE", D("1000")}, {"CONTROL", 1}, {"CLAVEPRODSERV", "43211503"}, {"CLAVEUNIDAD", "H87"},
        {"OBJETOIMP", "02"}});
  Fila(e.con(), "IMPUESTOS", {{"SERIE", serie}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                              {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("1000")}, {"IMPUESTO", "002"},
                              {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("160")}});
}

void Impuesto(Conexion& c, int control, int partida, const char* tipo, const char* base, const char* impuesto,
              const char* factor, const char* tasa, const char* importe) {
  Fila(c, "IMPUESTOS", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", control}, {"PARTIDA", partida},
                        {"RETENCIONOTRASLADO", tipo}, {"BASE", D(base)}, {"IMPUESTO", impuesto},
                        {"TIPOFACTOR", factor}, {"TASAOCUOTA", D(tasa)}, {"IMPORTE", D(importe)}});
}

void Linea(Conexion& c, int partida, const char* descripcion, const char* importe, const char* objeto = "02") {
  Fila(c, "DETFAC", {{"FOLIO", 10}, {"SERIE", "A"}, {"PARTIDA", partida}, {"ARTICULO", ""},
                     {"DESCRIPCION", descripcion}, {"CANTIDAD", D("1")}, {"UNIDAD", "Pieza"}, {"PRECIO", D(importe)},
                     {"DESCUENTOART", D("0")}, {"IMPORTE", D(importe)}, {"CONTROL", partida},
                     {"CLAVEPRODSERV", "43211503"}, {"CLAVEUNIDAD", "H87"}, {"OBJETOIMP", objeto}});
}

const Caso kCasos[] = {
    {"textos",
     [](Conexion& c) {
       c.Ejecuta("UPDATE DETFAC SET DESCRIPCION = ?, ARTICULO = ?, UNIDAD = ?",
                 {QStringLiteral("  Tornillo d\u00B4acero  &  <tuerca> \u201Cgrande\u201D ni\u00F1o \u2014 \u2026 "
                                 "\u20AC \u2122 caf\u00E9   "),
                  QStringLiteral("O'HARA\u2019S"), QStringLiteral("Pieza   ")});
       c.Ejecuta("UPDATE FACTURAS SET NOMBRE = ?", {QStringLiteral("Pe\u00F1a & O'Brien   Asociados")});
     },
     "A",
     {"|O'HARA'S|", "|Tornillo d'acero & <tuerca> \"grande\u201D ni\u00D1o \u2014 \u2026 \u20AC \u2122 café|",
      "|PEÑA & O'BRIEN ASOCIADOS|", "|Pieza|"},
     {"''", "&amp;", "&lt;"}},
    {"global",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL', UsoCFDI = 'G03'");
       Fila(c, "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 10}, {"PERIODICIDAD", "05"},
                                     {"MESES", "13"}, {"AÑO", "2026"}});
       Impuesto(c, 1, 2, "Retencion", "1000", "001", "Tasa", "0.10", "100");
     },
     "A",
     {"|05|13|2026|EKU9003173C9|ESCUELA KEMPER URGATE|621|XAXX010101000|PUBLICO EN GENERAL|42501|616|S01|",
      "|01010101|ART-1|1.000000|ACT|Venta|500.000000|1000.000000|02|1000.000000|002|Tasa|0.160000|160.000000|1000.00|"},
     {"|001|", "|Servicio|"}},
    {"nota_credito_relacionados",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET TipoDeComprobante = 'E', Comp_Relacionados = 1");
       for (const char* u : {"B2C3D4E5-0000-4000-8000-000000000002", "A1B2C3D4-0000-4000-8000-000000000001"})
         Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 10}, {"SERIE", "A"}, {"TIPORELACION", "01"}, {"UUID", u}});
       Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 10}, {"SERIE", "A"}, {"TIPORELACION", "07"},
                                     {"UUID", "C0000000-0000-4000-8000-000000000003"}});
     },
     "A",
     {"|E|01|PPD|42501|01|A1B2C3D4-0000-4000-8000-000000000001|B2C3D4E5-0000-4000-8000-000000000002|07|"
      "C0000000-0000-4000-8000-000000000003|EKU9003173C9|"},
     {}},
    {"traslado",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET TipoDeComprobante = 'T', RFC = 'EKU9003173C9', NOMBRE = 'ESCUELA KEMPER URGATE', "
                 "CP = '42501', UsoCFDI = 'S01'");
       c.Ejecuta("UPDATE DETFAC SET OBJETOIMP = '01'");
     },
     "A",
     {"|A|10|2026-03-02T09:05:07|30001000000500003416|0.00|MXN|0.00|T|01|42501|", "|1000.000000|01||"},
     {"|99|", "CREDITO", "|PPD|", "|160.00|"}},
    {"impuestos",
     [](Conexion& c) {
       Linea(c, 2, "Libro", "300");
       Impuesto(c, 2, 1, "Traslado", "300", "002", "Exento", "0", "0");
       Linea(c, 3, "Refresco", "200");
       Impuesto(c, 3, 1, "Traslado", "200", "003", "Cuota", "1.5", "15");
       Impuesto(c, 1, 2, "Retencion", "1000", "001", "Tasa", "0.10", "100");
       Impuesto(c, 1, 3, "Retencion", "1000", "002", "Tasa", "0.106667", "106.67");
       c.Ejecuta("UPDATE FACTURAS SET SUBTOTAL = ?, TOTAL = ?, TotalImpuestosTrasladados = ?, TotalImpuestosRetenidos = ?",
                 {D("1500.00"), D("1468.33"), D("175.00"), D("206.67")});
     },
     "A",
     {"|300.000000|002|Exento|", "|200.000000|003|Cuota|1.500000|15.000000|",
      "|1000.000000|001|Tasa|0.100000|100.000000|1000.000000|002|Tasa|0.106667|106.670000|",
      "|001|100.00|002|106.67|206.67|300.00|002|Exento|1000.00|002|Tasa|0.160000|160.00|200.00|003|Cuota|1.500000|"
      "15.00|175.00||"},
     {}},
    {"dolares",
     [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET MONEDA = 'USD', TIPOCAMBIO = ?", {D("17.5")}); },
     "A",
     {"|1000.00|USD|17.500000|1160.00|I|"},
     {}},
    {"aduanas_y_predial",
     [](Conexion& c) {
       Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                                  {"NOPEDIMENTOCONCATENADO", "23  47  3807  3002321"}});
       c.Ejecuta("UPDATE DETFAC SET CLAVEPREDIAL = '12345678'");
     },
     "A",
     {"|160.000000|23 47 3807 3002321|12345678|"},
     {}},
    {"comercio_exterior",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CExterior', RFC = 'XEXX010101000', NOMBRE = 'ACME INC', "
                 "ResidenciaFiscal = 'USA', NumRegIdTrib = '123456789', UsoCFDI = 'S01', Exportacion = '02'");
       Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                                  {"NOPEDIMENTOCONCATENADO", "23  47  3807  3002321"}});
     },
     "A",
     {"|XEXX010101000|ACME INC|42501|USA|123456789|616|S01|"},
     {"3002321"}},
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class CadenaCasos : public ::testing::TestWithParam<Caso> {};

TEST_P(CadenaCasos, CadenaIgualALaDelXml) {
  const Caso& c = GetParam();
  EntornoCfdi e;
  FacturaBase(e, c.serie, "Facturas", "FACTURAS", "DETFAC");
  c.cambia(e.con());
  ASSERT_TRUE(GeneraCadenaOriginal40(e.sesion, c.serie, 10));
  const QString cadena = CadenaGuardada(e.con(), c.serie, 10);
  QString error;
  const auto doc = CargaDocumentoCfdi(e.sesion, c.serie, 10, &error);
  ASSERT_TRUE(doc) << error.toStdString();
  NodoCfdi raiz = doc->comprobante;  // seal and certificate as the writer adds them
  raiz.InsertaDespues("Fecha", "Sello", "c2VsbG8=");
  raiz.InsertaDespues("NoCertificado", "Certificado", "Y2VydGlmaWNhZG8=");
  const QByteArray xml = XmlDeNodo(raiz, doc->espacios).toUtf8();
  EXPECT_EQ(cadena.toStdString(), CadenaSat(xml).toStdString()) << xml.toStdString();
  EXPECT_EQ(ErroresEsquema(xml).toStdString(), "");
  for (const char* t : c.contiene) EXPECT_TRUE(cadena.contains(QString::fromUtf8(t))) << t << "\n" << cadena.toStdString();
  for (const char* t : c.noContiene) EXPECT_FALSE(cadena.contains(QString::fromUtf8(t))) << t;
}

INSTANTIATE_TEST_SUITE_P(Documentos, CadenaCasos, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
