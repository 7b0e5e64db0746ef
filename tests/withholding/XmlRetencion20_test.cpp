/*
 * Takes withholding rows through the two steps that make a 2.0 document: sealing, which stores the
 * original string and its seal in DATOSELECTRONICA, and writing, which produces the XML file from
 * the same rows. Sealing comes first, because the writer compares the current data with the stored
 * string. The checks lean on references outside the program: the SAT schema, the SAT transform,
 * openssl and an edited real document. The tests share the kCasos table of row loaders but no
 * database, since each builds its own environment.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "AyudaRetencion.h"
#include "platform/db/Conexion.h"
#include "platform/xml/DocumentoXml.h"
#include "withholding/CadenaRetencion20.h"
#include "withholding/XmlRetencion.h"

namespace {

// The column name is pasted into the SQL text because a placeholder can stand only for a value, so
// pass nothing but literal column names here. The folio is bound.
QString Dato(Conexion& con, const char* columna, int folio) {
  return con.Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = ?")
                         .arg(QLatin1String(columna)),
                     {folio})
      .toString();
}

// What every written 2.0 file must satisfy, against what no one here wrote.
void RevisaArchivo(Conexion& con, int folio, const QByteArray& xml) {
  // Compared as raw bytes: a parser would hide both the UTF-8 byte order mark in front of the
  // declaration and the CRLF after it.
  EXPECT_TRUE(xml.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  // An empty result means no complaint. Comparing with an empty string makes a failure print the
  // schema errors themselves.
  EXPECT_EQ(ErroresEsquemaRetencion(xml, 2), QString());
  const QString cadena = Dato(con, "CADENAORIG", folio);
  // Recomputing the string from the finished file ties the file to the row. Together with the
  // openssl check below, which verifies the seal over the stored string, it shows that the seal
  // covers what the file really says.
  EXPECT_EQ(CadenaSatRetencion(xml, 2), cadena);
  EXPECT_EQ(VerificaConOpenssl(cadena, AtributoDe(xml, "retenciones:Retenciones", "Sello")), QString());
}

// Call it only after the folio is sealed. It uses EXPECT because gtest's ASSERT macros return
// without a value and would not compile in a function that returns bytes; after a refusal it
// therefore still goes on to read the file.
QByteArray Escribe(EntornoCfdi& e, int folio) {
  const ResultadoXMLRetencion r = GeneraXMLRetencion20(e.sesion, "R", folio);
  EXPECT_TRUE(r.escrito) << r.error.toStdString();
  GuardaArtefacto(r.archivo);
  return LeeArchivo(r.archivo);
}

// A null base is stored as SQL NULL, while a tax without value is passed as an empty text, so the
// two kinds of missing data can be tested apart.
void Linea(Conexion& c, int folio, int partida, const char* base, const char* impuesto, const char* monto,
           const char* tipo) {
  Fila(c, "DETRETENCIONES", {{"SERIE", "R"}, {"FOLIO", folio}, {"PARTIDA", partida},
                             {"BASERET", base ? D(base) : QVariant()}, {"IMPUESTO", impuesto},
                             {"MONTORET", D(monto)}, {"TIPOPAGRET", tipo}});
}
// The amounts differ in their decimals to exercise the formatting: 12.5 is expected as 12.50,
// 1234.5678 and 0.125 keep their extra digits, and the proportion 0.25 becomes 0.250000.
void Dividendos(Conexion& c, int folio) {
  Fila(c, "DIVIDENDOS", {{"SERIE", "R"}, {"FOLIO", folio}, {"CVETIPDIVOUTIL", "01"}, {"MONTORETDIVNAC", D("1234.5678")},
                         {"MONTORETDIVEXT", D("0")}, {"MONTORETSDIVEXT", D("12.5")},
                         {"TIPOSOCDISTRDIV", "Sociedad Nacional"}, {"MONTOISRACREDNAC", D("0")},
                         {"MONTODIVACUMNAC", D("1000000")}, {"MONTODIVACUMEXT", D("0.125")},
                         {"PROPORCIONREM", D("0.25")}});
}
void Intereses(Conexion& c, int folio) {
  Fila(c, "COMP_INTERESES", {{"SERIE", "R"}, {"FOLIO", folio}, {"SistFinanciero", "SI"}, {"RetiroAORESRetInt", "NO"},
                             {"OperFinancDerivad", "NO"}, {"MontIntNominal", D("1500")}, {"MontIntReal", D("1200.5")},
                             {"Perdida", D("0")}});
}
// The flags change only the country, the SI/NO mark and the beneficiary's RFC. Concepts, CURP and
// descriptions are filled in either way, so a row for one side also carries leftover data of the
// other. The texts hold &, quotes and angle brackets, which must be escaped in XML.
void PagosExtranjero(Conexion& c, int folio, bool noBeneficiario, bool beneficiario) {
  Fila(c, "COMP_PAGOS_EXTRANJERO",
       {{"SERIE", "R"}, {"FOLIO", folio}, {"EsBenefEfectDelCobro", beneficiario ? "SI" : "NO"},
        {"PaisDeResidParaEfecFisc", noBeneficiario ? "US" : ""},
        {"ConceptoPagoNoBeneficiario", "1"}, {"DescripcionConceptoNoBeneficiario", "Servicios técnicos & asesoría"},
        {"RFCBeneficiario", beneficiario ? "XEXX010101000" : ""}, {"CURPBeneficiario", "SOVA790101HDFRLR05"},
        {"NomDenRazSocB", "ACME \"Norte\" S.A."}, {"ConceptoPagoBeneficiario", "2"},
        {"DescripcionConceptoBeneficiario", "Regalías <2024>"}});
}

// The name becomes part of the gtest name, so it must be unique and use only letters, digits and
// underscores. The loader receives the folio, so one case can serve under different folios.
struct CasoRetencion {
  const char* nombre;
  std::function<void(Conexion&, int)> carga;
};
// gtest finds this through the argument's namespace; without it a failure would show the case as
// raw bytes.
void PrintTo(const CasoRetencion& c, std::ostream* os) { *os << c.nombre; }

// Tests below pick cases by position (3, 4 and 8), so add new ones at the end.
const CasoRetencion kCasos[] = {
    {"nacional_sin_lineas", [](Conexion& c, int f) { Retencion(c, f); }},
    {"extranjero",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"NACIONALIDAD", "Extranjero"}, {"RFCRECEP", QVariant()}, {"NUMREGIDTRIB", "123456789"},
                        {"NOMBDENRAZSOCR", "GLOBAL TRADING LLC"}, {"DOMICILIOFISCALR", QVariant()}});
     }},
    {"extranjero_sin_registro",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"NACIONALIDAD", "Extranjero"}, {"NOMBDENRAZSOCR", "GLOBAL TRADING LLC"}});
     }},
    {"tres_lineas_fuera_de_orden",
     [](Conexion& c, int f) {
       // The withheld total agrees with the lines: 10 + 20 + 30.3 = 60.3.
       Retencion(c, f, {{"CURP", "SOVA790101HDFRLR05"}, {"UTILIDADBIMESTRAL", D("1500")},
                        {"ISRCORRESPONDIENTE", D("0.01")}, {"MONTOTOTRET", D("60.3")}});
       // Inserted as 3, 1, 2 so that the right order in the string can't come from the order of
       // insertion.
       Linea(c, f, 3, "300", "003", "30.3", "04");
       Linea(c, f, 1, nullptr, "001", "10", "01");
       Linea(c, f, 2, "200.125", "", "20", "02");
     }},
    {"dividendos",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"CVERETENC", "14"}});
       Dividendos(c, f);
     }},
    {"intereses",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"CVERETENC", "16"}});
       Intereses(c, f);
     }},
    {"no_beneficiario",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"CVERETENC", "18"}});
       PagosExtranjero(c, f, true, false);
     }},
    {"beneficiario",
     [](Conexion& c, int f) {
       Retencion(c, f, {{"CVERETENC", "18"}});
       PagosExtranjero(c, f, false, true);
     }},
    {"tres_complementos_y_relacionado",
     [](Conexion& c, int f) {
       // The key is left at its default, so the complements expected in this file follow from
       // their rows and not from a matching CVERETENC.
       Retencion(c, f);
       Linea(c, f, 1, "1500", "001", "150", "01");
       Dividendos(c, f);
       Intereses(c, f);
       PagosExtranjero(c, f, true, true);
       Fila(c, "COMP_RELACIONADOS",
            {{"SERIE", "R"}, {"FOLIO", f}, {"TIPORELACION", "01"}, {"UUID", "1474b7d3-61fc-41c4-a8b8-3f22e1161bb4"}});
     }},
    {"clave_28_y_textos",
     [](Conexion& c, int f) {
       // Quotes, ampersands, accents and outer or doubled spaces test that escaping and the
       // trimming of spaces in the original string agree with the SAT transform.
       Retencion(c, f, {{"CVERETENC", "28"},
                        {"DESCRETENC", "Pago de \"regalías\" & <otros>  conceptos d'autor"},
                        {"NOMBDENRAZSOCR", "  MARÍA JOSÉ O'HIGGINS & CÍA ´LA PEÑA´  "},
                        {"EJERCICIO", F("2027-01-01T00:00:00")}});
       Linea(c, f, 1, "10", "002", "1.6", "03");
     }},
};

class Documentos20 : public ::testing::TestWithParam<CasoRetencion> {};

}  // namespace

TEST(Retencion20Real, CadenaSelloYArchivoDelDocumentoReal) {
  EntornoCfdi e;
  CargaRetencion20Real(e);
  const QByteArray editado = LeeDato("withholding/retenciones20-editado.xml");
  const QString cadenaSat = CadenaSatRetencion(editado, 2);
  // Stops the test if the reference itself is not as expected, since the comparisons after it
  // would mean nothing.
  ASSERT_TRUE(cadenaSat.startsWith("||2.0|30001000000500003416|1|2022-01-13T14:15:16|91778|14|"));
  SellaRetencion(e, 1);
  EXPECT_EQ(Dato(e.con(), "CADENAORIG", 1), cadenaSat);
  // The seal is the one openssl makes of the same string with the same key.
  EXPECT_EQ(Dato(e.con(), "SELLO", 1), SellaConOpenssl(cadenaSat));
  EXPECT_EQ(Dato(e.con(), "NOCERTIFICADO", 1), "30001000000500003416");
  EXPECT_EQ(Dato(e.con(), "CERTIFICADO", 1), AtributoDe(editado, "retenciones:Retenciones", "Certificado"));
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = 'R' AND FOLIO = 1").toInt(), 1);

  const QByteArray xml = Escribe(e, 1);
  RevisaArchivo(e.con(), 1, xml);
  // Every value of the edited document, element by element, but its seal.
  DocumentoXml original, escrito;
  ASSERT_TRUE(original.CargaBytes(editado));
  ASSERT_TRUE(escrito.CargaBytes(xml));
  for (const NodoXml& n : original.ElementosPorNombre("*")) {
    // Elements are paired by name alone, so the reference document can't hold two with the same
    // name.
    const auto en = escrito.ElementosPorNombre(n.Nombre());
    ASSERT_EQ(en.size(), 1) << n.Nombre().toStdString();
    // Each name is asked of each element, and one absent on both sides compares equal. An
    // attribute not listed here is not compared.
    for (const char* a : {"Certificado", "CveRetenc", "DescRetenc", "FechaExp", "FolioInt", "LugarExpRetenc",
                          "NoCertificado", "TipoRelacion", "UUID", "NomDenRazSocE", "RegimenFiscalE", "RfcE",
                          "NacionalidadR", "NomDenRazSocR", "NumRegIdTribR", "Ejercicio", "MesFin", "MesIni",
                          "ISRCorrespondiente", "MontoTotExent", "MontoTotGrav", "MontoTotOperacion", "MontoTotRet",
                          "UtilidadBimestral", "BaseRet", "ImpuestoRet", "MontoRet", "TipoPagoRet", "CveTipDivOUtil",
                          "MontISRAcredRetExtranjero", "MontISRAcredRetMexico", "TipoSocDistrDiv", "Version"})
      EXPECT_EQ(en.first().Atributo(a), n.Atributo(a)) << n.Nombre().toStdString() << " " << a;
  }
  e.GuardaBaseDatos("retenciones.db");
}

TEST_P(Documentos20, ElXmlEsValidoDaLaCadenaGuardadaYSuSelloVerifica) {
  EntornoCfdi e;
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE ´S");
  GetParam().carga(e.con(), 7);
  SellaRetencion(e, 7);
  RevisaArchivo(e.con(), 7, Escribe(e, 7));
}

INSTANTIATE_TEST_SUITE_P(Casos, Documentos20, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(Retencion20, ValoresYOrdenDeLasLineasYComplementos) {
  EntornoCfdi e;
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
  // Each case is loaded under a folio equal to its position in the table.
  kCasos[3].carga(e.con(), 3);
  kCasos[8].carga(e.con(), 8);
  SellaRetencion(e, 3);
  SellaRetencion(e, 8);
  const QString lineas = Dato(e.con(), "CADENAORIG", 3);
  // Lines by PARTIDA; a NULL base and an empty tax leave their fields out.
  EXPECT_TRUE(lineas.contains("|1500.00|0.01|001|10.00|01|200.13|20.00|02|300.00|003|30.30|04||")) << lineas.toStdString();
  EXPECT_TRUE(lineas.contains("|Nacional|XAXX010101000|PUBLICO EN GENERAL|SOVA790101HDFRLR05|91778|03|05|2024|"));
  const QByteArray xml = Escribe(e, 8);
  const QString texto = QString::fromUtf8(xml);
  EXPECT_TRUE(texto.contains("xmlns:dividendos=\"http://www.sat.gob.mx/esquemas/retencionpago/1/dividendos\" "
                             "xmlns:intereses=\"http://www.sat.gob.mx/esquemas/retencionpago/1/intereses\" "
                             "xmlns:pagosaextranjeros="));
  // Spaces, tabs and line ends are part of the expected text, so a change of layout alone fails
  // here.
  EXPECT_TRUE(texto.contains("\r\n\t<retenciones:Complemento>\r\n\t\t<dividendos:Dividendos Version=\"1.0\"> "
                             "<dividendos:DividOUtil CveTipDivOUtil=\"01\" MontISRAcredRetMexico=\"1234.5678\" "
                             "MontISRAcredRetExtranjero=\"0.00\" MontRetExtDivExt=\"12.50\" "
                             "TipoSocDistrDiv=\"Sociedad Nacional\" MontDivAcumNal=\"1000000.00\" "
                             "MontDivAcumExt=\"0.125\"/>\r\n\t<dividendos:Remanente ProporcionRem=\"0.250000\"/>"))
      << texto.toStdString();
  EXPECT_TRUE(texto.contains("<pagosaextranjeros:NoBeneficiario  PaisDeResidParaEfecFisc=\"US\""));
  EXPECT_TRUE(texto.contains("NomDenRazSocB=\"ACME &quot;Norte&quot; S.A.\""));
  EXPECT_TRUE(texto.endsWith("</retenciones:Complemento>\r\n</retenciones:Retenciones>\r\n"));
}

TEST(Retencion20, LaCadenaSeGuardaUnaVezYLosDatosCambiadosNoSeEscriben) {
  EntornoCfdi e;
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
  Retencion(e.con(), 5);
  SellaRetencion(e, 5);
  const QString cadena = Dato(e.con(), "CADENAORIG", 5);
  EXPECT_TRUE(cadena.startsWith("||2.0|30001000000500003416|5|2024-03-15T09:08:07|91778|03|EKU9003173C9|"));
  // Changes the data behind the stored string. Generating again must succeed yet keep the first
  // string and add no second row.
  e.con().Ejecuta("UPDATE RETENCIONES SET MONTOTOTRET = 99 WHERE SERIE = 'R' AND FOLIO = 5");
  EXPECT_TRUE(GeneraCadenaRetencion20(e.sesion, "R", 5));
  EXPECT_EQ(Dato(e.con(), "CADENAORIG", 5), cadena);
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = 'R' AND FOLIO = 5").toInt(), 1);
  // The file would no longer carry the sealed values: nothing is written.
  const ResultadoXMLRetencion r = GeneraXMLRetencion20(e.sesion, "R", 5);
  EXPECT_FALSE(r.escrito);
  EXPECT_FALSE(QFile::exists(r.archivo));
  EXPECT_TRUE(r.error.contains("ya no corresponden a su cadena original"));
}

TEST(Retencion20, SinDocumentoNoHayFilaYSinFilaNoHaySello) {
  EntornoCfdi e;
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
  QString error;
  EXPECT_FALSE(GeneraCadenaRetencion20(e.sesion, "R", 40, &error));
  EXPECT_FALSE(error.isEmpty());
  // Counts the whole table, so a row left under another folio would show too.
  EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  GeneraSelloRetencion(e.sesion, "R", 40);
  // An ASSERT, because the lines below index the first message.
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_EQ(e.mensajes.mensajes[0].texto, "Aún no se genera la Cadena Original del documento");
  EXPECT_EQ(e.mensajes.mensajes[0].titulo, "Generador de Sellos");
}

TEST(Retencion20, TieneComplementoPorNombre) {
  EntornoCfdi e;
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
  kCasos[4].carga(e.con(), 4);
  // The name matches in lower case as well. Folio 4 holds only dividends and folio 5 nothing, and
  // an unknown name answers false.
  EXPECT_TRUE(TieneComplementoRetencion(e.sesion, "dividendos", "R", 4));
  EXPECT_FALSE(TieneComplementoRetencion(e.sesion, "INTERESES", "R", 4));
  EXPECT_FALSE(TieneComplementoRetencion(e.sesion, "DIVIDENDOS", "R", 5));
  EXPECT_FALSE(TieneComplementoRetencion(e.sesion, "OTRO", "R", 4));
}
