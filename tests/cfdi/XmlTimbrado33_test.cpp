#include <gtest/gtest.h>

#include "ReglasPac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "AyudaCfdi33.h"
#include "PacFalso.h"
#include "cfdi/CadenaOriginal33.h"
#include "cfdi/Pagos33.h"
#include "cfdi/Sello.h"
#include "cfdi/XmlCfdi33.h"
#include "cfdi/XmlTimbrado33.h"
#include "platform/db/Conexion.h"
#include "platform/pki/Base64.h"
#include "platform/pki/Pki.h"

namespace {

// The stored 3.3 documents whose files these tests write were stamped before the SAT stopped taking 3.3.
const PacAntesDeAbril2023 kPacAntesDeAbril2023;


QString Dato(EntornoCfdi& e, const char* columna, const QString& serie, int folio) {
  return e.con()
      .Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(QLatin1String(columna)),
               {serie, folio})
      .toString();
}

// Stores the original string and seals it with the series' key (EKU9003173C9).
void Sella33(EntornoCfdi& e, const QString& serie, int folio, bool pago = false) {
  ASSERT_TRUE(pago ? GeneraCadenaOriginalPago33(e.sesion, serie, folio) : GeneraCadenaOriginal33(e.sesion, serie, folio))
      << e.mensajes.Textos().join('\n').toStdString();
  GeneraSello(e.sesion, serie, folio);
  ASSERT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
  ASSERT_FALSE(Dato(e, "SELLO", serie, folio).isEmpty());
}

// OpenSSL itself checks a file's seal: `openssl dgst -sha256 -verify` with the
// public key of the certificate the file carries, over the SAT transform's string.
bool OpenSslVerifica(const QByteArray& xml) {
  return OpensslVerificaSello(AtributoXml(xml, "Certificado").toLatin1(), CadenaSat33(xml).toUtf8(),
                              AtributoXml(xml, "Sello").toLatin1());
}

// Issues the sealed document the way the program does: its file goes to the fake
// PAC and, once stamped, the stamped writer rewrites it.
ResultadoXML Emite33(EntornoCfdi& e, const QString& serie, int folio, bool pago = false) {
  const ResultadoXML r = pago ? GeneraXMLPago33(e.sesion, serie, folio) : GeneraXML33(e.sesion, serie, folio);
  EXPECT_TRUE(r.timbrado) << r.error.toStdString() << " / " << e.sesion.sErrorPAC.toStdString();
  EXPECT_TRUE(r.escrito) << r.error.toStdString();
  return r;
}

class Timbrado33Casos : public ::testing::TestWithParam<Caso33> {};

// Each document of the writer's table, stamped: the file validates against the
// SAT schemas, gives the stored string, its seal verifies, it carries the stamp
// of this seal; "Duplicar XML" to a chosen path writes the same file there.
TEST_P(Timbrado33Casos, ValidoConLaCadenaElSelloYElTimbre) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase33(e, GetParam());
  // Customer addenda are tried below; the schemas have none of theirs.
  e.con().Ejecuta("DELETE FROM ADDENDA WHERE NOMBREADDENDA <> 'LIVERPOOL'");
  Sella33(e, "A", 10);
  const ResultadoXML r = Emite33(e, "A", 10);
  ASSERT_EQ(r.archivo, e.sesion.sCarpetaDatos + "/A10.xml");
  RevisaArchivoTimbrado(e.con(), "A", 10, r.archivo, pac, true);
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_TRUE(OpenSslVerifica(xml));
  EXPECT_EQ(AtributoXml(xml, "SelloCFD"), Dato(e, "SELLO", "A", 10));
  EXPECT_EQ(xml.count("<cfdi:Complemento>"), 1);
  GuardaArtefacto(r.archivo, QString::fromLatin1(GetParam().nombre) + ".xml");

  const QString copia = e.sesion.sCarpetaDatos + "/copias/Duplicado A10.XML";
  QDir().mkpath(e.sesion.sCarpetaDatos + "/copias");
  const ResultadoXML d = GeneraXMLTimbrado33(e.sesion, "A", 10, copia);
  ASSERT_TRUE(d.escrito) << d.error.toStdString();
  EXPECT_EQ(d.archivo, copia);
  EXPECT_EQ(LeeArchivo(copia), xml);
  EXPECT_EQ(QDir(e.sesion.sCarpetaDatos + "/copias").entryList(QDir::Files), QStringList{"Duplicado A10.XML"});
  EXPECT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Documentos, Timbrado33Casos, ::testing::ValuesIn(Casos33()),
                         [](const auto& i) { return std::string(i.param.nombre); });

// The payment receipt of the second branch's series: its string is the SAT
// transform of the file GeneraXMLPago33 writes; that file and its stamped
// rewrite validate against cfdv33.xsd and Pagos10.xsd and their seals verify.
TEST(Pago33, CadenaXmlYTimbrado) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  CargaReciboPago33(e);
  Sella33(e, "PB", 7, true);
  const QString cadena = Dato(e, "CADENAORIG", "PB", 7);
  const QString certPago = TextoABase64(QStringLiteral("certificado del banco"));
  for (const QString& pieza :
       {QStringLiteral("||3.3|PB|7|2026-03-05T10:11:12|30001000000500003416|0|XXX|0|P|42501|EKU9003173C9|"
                       "ESCUELA KEMPER URGATE SA DE CV|601|URE180429TM6|UNIVERSIDAD ROBOTICA ESPAÑOLA|P01|84111506|1|ACT|"
                       "Pago|0|0|1.0|2026-03-04T13:05:09|03|MXN|1500.00|OP-7 & 8|BMI9704113PA|0001970000|BBA830831LJ2|"
                       "0198005000|01|") + certPago +
            QStringLiteral("|||1|20260304|cadena del pago|||c2VsbG8gZGVsIGJhbmNv|"),
        QStringLiteral("|B2C3D4E5-0000-4000-8000-000000000003|USD|0.050000|PUE|25.00|25.00|0.00|"
                       "B2C3D4E5-0000-4000-8000-000000000002|A|10|MXN|PPD|1|1160.00|1000.00|160.00|"
                       "2026-03-05T09:00:00|03|USD|19.500000|100.00|X<9|Banco <Extranjero> & Cía|"
                       "B2C3D4E5-0000-4000-8000-000000000004|A|11|USD|PPD|2|80.00|80.00|0.00|"
                       "B2C3D4E5-0000-4000-8000-000000000005|A|12|MXN|19.500000|PUE|390.00|390.00|0.00||")})
    EXPECT_TRUE(cadena.contains(pieza)) << cadena.toStdString() << "\n lacks " << pieza.toStdString();

  QByteArray sellado;
  const ResultadoXML r = GeneraXMLPago33(e.sesion, "PB", 7, {}, [&](Sesion& s, const QString& se, int fo) {
    sellado = LeeArchivo(s.sCarpetaDatos + "/PB7.xml");
    return GeneraXMLTimbradoPago33(s, se, fo);
  });
  ASSERT_TRUE(r.timbrado) << r.error.toStdString() << e.sesion.sErrorPAC.toStdString();
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  EXPECT_EQ(CadenaSat33(sellado), cadena);
  EXPECT_EQ(ErroresEsquema33(sellado).toStdString(), "");
  EXPECT_TRUE(OpenSslVerifica(sellado));
  EXPECT_TRUE(sellado.contains("NumOperacion=\"OP-7 &amp; 8\""));
  EXPECT_TRUE(sellado.contains("NomBancoOrdExt=\"Banco &lt;Extranjero&gt; &amp; Cía\""));
  RevisaArchivoTimbrado(e.con(), "PB", 7, r.archivo, pac, true);
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_TRUE(OpenSslVerifica(xml));
  EXPECT_EQ(AtributoXml(xml, "SelloCFD"), Dato(e, "SELLO", "PB", 7));
  GuardaArtefacto(r.archivo);

  // Firm lines of the payment receipt's addenda are written as lines.
  int partida = 0;
  for (const char* l : {"<Pemex xmlns=\"urn:pemex\">", "<Orden numero=\"7\"/>", "</Pemex>"})
    Fila(e.con(), "ADDENDA", {{"SERIE", "PB"}, {"FOLIO", 7}, {"PARTIDA", ++partida}, {"NOMBREADDENDA", "PEMEX"},
                              {"NOMCAMPO", ""}, {"VALORCAMPO", l}});
  const ResultadoXML a = GeneraXMLTimbradoPago33(e.sesion, "PB", 7);
  ASSERT_TRUE(a.escrito) << a.error.toStdString();
  const QByteArray conAddenda = LeeArchivo(a.archivo);
  EXPECT_TRUE(conAddenda.contains("<cfdi:Addenda>\r\n    <Pemex xmlns=\"urn:pemex\">\r\n      <Orden numero=\"7\"/>"));
  EXPECT_EQ(SinAddenda(conAddenda), xml);
  // Each writer writes its own kind only.
  EXPECT_FALSE(GeneraXMLTimbrado33(e.sesion, "PB", 7).escrito);
}

// A description the catalogs do not hold stops the string: nothing is stored.
TEST(Pago33, DescripcionSinCatalogoDetieneLaCadena) {
  const struct {
    const char* nombre;
    const char* cambio;
    const char* mensaje;
  } casos[] = {
      {"forma_de_pago", "UPDATE RECEPCION_PAGOS SET FORMADEPAGOP = 'Trueque' WHERE PARTIDA = 2",
       "La forma de pago del pago 2 \"Trueque\" no está en el catálogo del SAT"},
      {"moneda_dr", "UPDATE PAGOS_DETDR SET MONEDADR = 'Doblón' WHERE CONTROL_RP = 12 AND PARTIDA = 1",
       "La moneda del documento relacionado B2C3D4E5-0000-4000-8000-000000000004 del pago 2 \"Doblón\""},
      {"metodo_dr_vacio", "UPDATE PAGOS_DETDR SET METODOPAGODR = NULL WHERE CONTROL_RP = 11 AND PARTIDA = 2",
       "El método de pago del documento relacionado B2C3D4E5-0000-4000-8000-000000000002 del pago 1 está vacío"},
  };
  for (const auto& c : casos) {
    EntornoCfdi e;
    CargaReciboPago33(e);
    e.con().Ejecuta(QString::fromUtf8(c.cambio));
    EXPECT_FALSE(GeneraCadenaOriginalPago33(e.sesion, "PB", 7)) << c.nombre;
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << c.nombre;
    EXPECT_TRUE(e.mensajes.Textos().first().contains(QString::fromUtf8(c.mensaje)))
        << c.nombre << ": " << e.mensajes.Textos().first().toStdString();
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0) << c.nombre;
  }
}

// A document stamped whose stamped file cannot be written is not reported as
// written: the issue says so, and the sealed file does not pass for the CFDI.
TEST(Emision33, ReescrituraFallidaNoSeReportaComoEscrita) {
  EntornoCfdi e;
  PacFalso pac;
  pac.ConfiguraDfacture(e.sesion);
  DocumentoBase33(e, Casos33().front());
  Sella33(e, "A", 10);
  AgregaLineasAddenda(e.con(), "PEMEX", {"<Pemex orden=\"7\">"});
  const ResultadoXML r = GeneraXML33(e.sesion, "A", 10);
  EXPECT_TRUE(r.timbrado);
  EXPECT_FALSE(r.escrito);
  EXPECT_TRUE(r.error.startsWith("la addenda PEMEX no es XML bien formado")) << r.error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(e.sesion.sCarpetaDatos + "/A10.xml"));
  ASSERT_EQ(e.mensajes.Textos().size(), 1);
  EXPECT_TRUE(e.mensajes.Textos().first().contains("ya está timbrado")) << e.mensajes.Textos().first().toStdString();
  // Once the addenda is mended the file is written again.
  e.con().Ejecuta("UPDATE ADDENDA SET VALORCAMPO = '<Pemex orden=\"7\"/>'");
  const ResultadoXML otra = GeneraXMLTimbrado33(e.sesion, "A", 10);
  ASSERT_TRUE(otra.escrito) << otra.error.toStdString();
  EXPECT_EQ(CadenaSat33(SinAddenda(LeeArchivo(otra.archivo))), Dato(e, "CADENAORIG", "A", 10));
}

class Timbrado33Fallas : public ::testing::Test {
protected:
  void SetUp() override {
    pac.ConfiguraDfacture(e.sesion);
    DocumentoBase33(e, Casos33().front());
    Sella33(e, "A", 10);
    archivo = Emite33(e, "A", 10).archivo;
    bueno = LeeArchivo(archivo);
    ASSERT_FALSE(bueno.isEmpty());
    uuid = Dato(e, "UUID", "A", 10);
  }
  void Addenda(const char* nombre, const char* campo, std::initializer_list<const char*> lineas) {
    int partida = e.con().Escalar("SELECT COUNT(*) FROM ADDENDA").toInt();
    for (const char* l : lineas)
      Fila(e.con(), "ADDENDA", {{"SERIE", "A"}, {"FOLIO", 10}, {"PARTIDA", ++partida}, {"NOMBREADDENDA", nombre},
                                {"NOMCAMPO", campo}, {"VALORCAMPO", l}});
  }
  // The rewrite fails with `motivo`: the previous file stays, no temporary file is
  // left, and the user is told that the document is stamped and its file can be
  // written again.
  void RevisaRechazo(const char* caso, const QString& motivo) {
    e.mensajes.mensajes.clear();
    const ResultadoXML r = GeneraXMLTimbrado33(e.sesion, "A", 10);
    EXPECT_FALSE(r.escrito) << caso;
    EXPECT_TRUE(r.timbrado) << caso;
    EXPECT_TRUE(r.error.contains(motivo)) << caso << ": " << r.error.toStdString();
    EXPECT_EQ(LeeArchivo(archivo), bueno) << caso;
    EXPECT_FALSE(QFileInfo::exists(e.sesion.sCarpetaDatos + "/A10Temp.xml") &&
                 QFileInfo(e.sesion.sCarpetaDatos + "/A10Temp.xml").isFile())
        << caso;
    ASSERT_EQ(e.mensajes.Textos().size(), 1) << caso;
    EXPECT_EQ(e.mensajes.Textos().first(),
              "El documento A 10 ya está timbrado (folio fiscal " + uuid +
                  ") y su timbre quedó guardado, pero no se pudo escribir su archivo XML timbrado: " + r.error +
                  ".\r\n\r\nNo vuelva a emitir el documento. Su archivo XML timbrado puede escribirse de nuevo con "
                  "«Duplicar XML» una vez corregida la causa.")
        << caso;
  }
  EntornoCfdi e;
  PacFalso pac;
  QString archivo, uuid;
  QByteArray bueno;
};

// Firm and generic addenda come out well-formed after the stamp; the file less
// its cfdi:Addenda is the stamped file, valid and with the stored string.
TEST_F(Timbrado33Fallas, AddendasBienFormadas) {
  const struct {
    const char* nombre;
    std::function<void()> agrega;
    const char* esperado;
  } casos[] = {
      {"firma",
       [&] {
         Addenda("VAZED", "", {"<vazed:Factura xmlns:vazed=\"urn:vazed\" folio=\"10\">", "<vazed:Moneda tipo=\"MXN\"/>",
                               "</vazed:Factura>"});
       },
       "<cfdi:Addenda>\r\n    <vazed:Factura xmlns:vazed=\"urn:vazed\" folio=\"10\">\r\n      <vazed:Moneda tipo=\"MXN\"/>\r\n"
       "    </vazed:Factura>\r\n  </cfdi:Addenda>"},
      {"generica", [&] { Addenda("SORIANA", "Pedido", {"A&B <1>"}); },
       "<cfdi:Addenda>\r\n    <cfdi:Documento>\r\n      <SORIANA>\r\n        <Pedido>A&amp;B &lt;1&gt;</Pedido>\r\n"
       "      </SORIANA>\r\n    </cfdi:Documento>\r\n  </cfdi:Addenda>"},
  };
  for (const auto& c : casos) {
    e.con().Ejecuta("DELETE FROM ADDENDA");
    c.agrega();
    const ResultadoXML r = GeneraXMLTimbrado33(e.sesion, "A", 10);
    ASSERT_TRUE(r.escrito) << c.nombre << r.error.toStdString();
    const QByteArray xml = LeeArchivo(r.archivo);
    EXPECT_TRUE(xml.contains(c.esperado)) << c.nombre << "\n" << xml.toStdString();
    EXPECT_EQ(SinAddenda(xml), bueno) << c.nombre;
  }
}

// A failing rewrite keeps the previous file and says the document is stamped.
TEST_F(Timbrado33Fallas, FallaConservaElArchivoAnterior) {
  const QString timbre = Dato(e, "TIMBRADO", "A", 10);
  const struct {
    const char* nombre;
    std::function<void()> cambia;
    const char* motivo;
  } casos[] = {
      {"temporal_bloqueado", [&] { QDir().mkpath(e.sesion.sCarpetaDatos + "/A10Temp.xml"); }, "no se pudo escribir el archivo"},
      {"linea_de_firma_no_xml", [&] { Addenda("PEMEX", "", {"<Pemex orden=\"7\">"}); },
       "la addenda PEMEX no es XML bien formado"},
      {"nombre_generico_no_xml", [&] { Addenda("MI ADDENDA", "Pedido", {"1"}); },
       "la addenda MI ADDENDA no es XML bien formado (\"MI ADDENDA\" no es un nombre de elemento XML)"},
      {"campo_generico_no_xml", [&] { Addenda("SORIANA", "1Pedido", {"1"}); },
       "la addenda SORIANA no es XML bien formado (\"1Pedido\" no es un nombre de elemento XML)"},
      {"liverpool_no_xml", [&] { AgregaLineasAddenda(e.con(), "LIVERPOOL", {"<detallista:detallista>"}); },
       "addenda LIVERPOOL"},
      {"timbre_no_xml", [&] { e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = ?", {timbre.left(80)}); },
       "el timbre guardado no es XML bien formado"},
  };
  for (const auto& c : casos) {
    {
      Transaccion t(e.con());  // undone after each case
      c.cambia();
      RevisaRechazo(c.nombre, QString::fromUtf8(c.motivo));
    }
    QDir(e.sesion.sCarpetaDatos + "/A10Temp.xml").removeRecursively();
  }
}

// The series now seals with CSD01_AAA010101AAA: the document sealed with
// EKU9003173C9 is not rewritten with it, the message names both numbers.
TEST_F(Timbrado33Fallas, CertificadoCambiadoTrasSellar) {
  const QString viejo = Dato(e, "NOCERTIFICADO", "A", 10);
  ASSERT_TRUE(QFile::copy(DatoPrueba("cfdi/csd/CSD01_AAA010101AAA.cer"), e.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.cer"));
  const auto nuevo = Certificado::DeArchivo(e.sesion.sCarpetaDatos + "/CSD01_AAA010101AAA.cer");
  ASSERT_TRUE(nuevo);
  ASSERT_NE(nuevo->NumeroCertificado(), viejo);
  e.con().Ejecuta("UPDATE CLAFIEL SET ARCHIVOCER = 'CSD01_AAA010101AAA.cer', CERTIFICADO = ?", {nuevo->NumeroCertificado()});
  e.con().Ejecuta("UPDATE APROBACION SET CERTIFICADO = ?", {nuevo->NumeroCertificado()});
  RevisaRechazo("certificado_cambiado",
                "el certificado actual de la serie A es el número " + nuevo->NumeroCertificado() +
                    " y el documento A 10 se selló con el certificado número " + viejo);
}

}  // namespace
