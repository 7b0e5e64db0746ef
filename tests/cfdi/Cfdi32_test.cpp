// Older 3.0/3.2 notes, checked against what no one here wrote: the SAT's
// cfdv32.xsd / cfdv3.xsd and TimbreFiscalDigital 1.0 schemas (libxml2), the SAT's
// 3.2 / 3.0 original-string transforms (libxslt) and openssl verifying the seal.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUuid>
#include <map>
#include <mutex>

#include "AyudaCfdi.h"
#include "cfdi/Cfdi32.h"
#include "cfdi/Sello.h"
#include "AtebFalso.h"
#include "platform/db/Conexion.h"

namespace {

const QString kNoCertificado = "30001000000500003416";  // EKU9003173C9

void SinMensajes(void*, const char*, ...) {}

void JuntaErrores(void* destino, const char* formato, ...) {
  char texto[1024];
  va_list a;
  va_start(a, formato);
  vsnprintf(texto, sizeof texto, formato, a);
  va_end(a);
  *static_cast<QString*>(destino) += QString::fromUtf8(texto);
}

// cfdv32.xsd (or cfdv3.xsd) with the TimbreFiscalDigital 1.0 schema; "" when valid.
QString ErroresEsquema3x(const QByteArray& xml, bool version30) {
  static std::map<bool, xmlSchemaPtr> esquemas;
  xmlSchemaPtr& esquema = esquemas[version30];
  if (!esquema) {
    auto ruta = [](const char* r) {
      return QUrl::fromLocalFile(DatoPrueba(QStringLiteral("cfdi/sat/sitio_internet/cfd/") + QLatin1String(r))).toString();
    };
    const QByteArray envoltura =
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                       "<xs:import namespace=\"http://www.sat.gob.mx/cfd/3\" schemaLocation=\"%1\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/TimbreFiscalDigital\" schemaLocation=\"%2\"/>"
                       "</xs:schema>")
            .arg(ruta(version30 ? "3/cfdv3.xsd" : "3/cfdv32.xsd"), ruta("TimbreFiscalDigital/TimbreFiscalDigital.xsd"))
            .toUtf8();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(envoltura.constData(), int(envoltura.size()));
    xmlSchemaSetParserErrors(pc, SinMensajes, SinMensajes, nullptr);
    esquema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
  }
  if (!esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "nota.xml", nullptr, XML_PARSE_NONET);
  if (!doc) return QStringLiteral("XML mal formado");
  QString errores;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
  xmlSchemaSetValidErrors(vc, JuntaErrores, JuntaErrores, &errores);
  const int r = xmlSchemaValidateDoc(vc, doc);
  xmlSchemaFreeValidCtxt(vc);
  xmlFreeDoc(doc);
  if (r != 0 && errores.isEmpty()) errores = QStringLiteral("documento no válido");
  return errores;
}

// openssl dgst -sha256 -verify with the certificate's public key over the UTF-8 string.
QString VerificaConOpenssl(const QString& cadena, const QString& sello) {
  const QString dir = CarpetaTemporal() + "/openssl-" + QUuid::createUuid().toString(QUuid::Id128);
  QDir().mkpath(dir);
  auto escribe = [&](const QString& n, const QByteArray& b) {
    QFile f(dir + "/" + n);
    f.open(QIODevice::WriteOnly);
    f.write(b);
  };
  escribe("cadena.txt", cadena.toUtf8());
  escribe("sello.bin", QByteArray::fromBase64(sello.toLatin1()));
  QProcess p;
  p.start("openssl", {"x509", "-inform", "DER", "-in", DatoPrueba("cfdi/csd/EKU9003173C9.cer"), "-pubkey", "-noout"});
  p.waitForFinished();
  escribe("llave.pem", p.readAllStandardOutput());
  p.start("openssl", {"dgst", "-sha256", "-verify", dir + "/llave.pem", "-signature", dir + "/sello.bin", dir + "/cadena.txt"});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The company, branch 1 with the three note series, each with the test
// certificate and an active approval of it.
void Empresa(EntornoCfdi& e) {
  Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", "ESCUELA KEMPER URGATE & ASOCIADOS"},
                           {"DIRECCION", "AV. REFORMA 10"}, {"COLONIA", "JUAREZ"}, {"CIUDAD", "CIUDAD DE MEXICO"},
                           {"DELEGACION", "CUAUHTEMOC"}, {"ESTADO", "CIUDAD DE MEXICO"}, {"PAIS", "MEXICO"}, {"CP", "06600"}});
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"DIRECCION", "AV. CONSTITUCION 100"}, {"COLONIA", ""},
                               {"CIUDAD", "MONTERREY"}, {"ESTADO", "NUEVO LEON"}, {"PAIS", "MEXICO"}, {"CP", "64000"},
                               {"SERIENOTACREDITO", "NC"}, {"SERIENOTACARGO", "NG"}, {"SERIENOTADESCUENTO", "ND"}});
  for (const auto& [serie, tipo] : {std::pair{"NC", "NotasCred"}, {"NG", "NotasCargo"}, {"ND", "NotasDesc"}}) {
    e.AgregaSerie(serie, tipo, kNoCertificado);
    Fila(e.con(), "APROBACION", {{"SERIE", serie}, {"ANIOAPROB", 2011}, {"NOAPROB", "77"}, {"CERTIFICADO", kNoCertificado},
                                 {"INICIAL", 1}, {"FINAL", 1000}, {"ACTIVO", 1}});
  }
}

// A note of the kind's tables: folio 1 dated the last second of 2011 (3.0, pesos),
// folio 2 the first second of 2012 (3.2, dollars); two lines, one with customs data.
void Nota(EntornoCfdi& e, TipoNota32 tipo, const QString& serie, int folio) {
  const TablasNota32& t = TablasDeNota32(tipo);
  const bool v32 = folio == 2;
  Fila(e.con(), t.encabezado,
       {{"SUCURSAL", "1"}, {"SERIE", serie}, {"FOLIO", folio},
        {"FECHA", F(v32 ? "2012-01-01T00:00:00" : "2011-12-31T23:59:59")}, {"MONEDA", v32 ? "D" : "P"},
        {"TIPOCAMBIO", D("17.5678")}, {"SUBTOTAL", D("1500.5")}, {"DESCUENTO", D("0")}, {"TOTAL", D("1730.08")},
        {"TOTALIMPUESTO", D("240.08")}, {"PORCENTAJEIVA", 16}, {"RETIVA", D("10.5")}, {"IEPS", D("0")},
        {"PLAZO", 0}, {"CLIENTE", "7"}, {"NOMBRE", "JOSÉ PEÑA O'HARA  Y  ASOC"}, {"RFC", "XAXX010101000"},
        {"DIRECCION", "CALLE 5 DE MAYO 12"}, {"COLONIA", " "}, {"CIUDAD", "SALTILLO"}, {"ESTADO", "COAHUILA"},
        {"PAIS", "MEXICO"}, {"CP", "25000"}, {"METODOPAGO", "01 EFECTIVO"}, {"LUGAREXPEDICION", "MONTERREY, NUEVO LEON"},
        {"REGIMEN", "REGIMEN GENERAL DE LEY PERSONAS MORALES"}, {"NUMCTAPAG", " 1234 "}, {"GENFACTURA", "S"},
        {"VERSIONCFDI", v32 ? "3.2" : "3.0"}});
  Fila(e.con(), t.detalle, {{"SERIE", serie}, {"FOLIO", folio}, {"PARTIDA", 1}, {"ARTICULO", "A-01"},
                            {"DESCRIPCION", "TORNILLO <3/8> & TUERCA"}, {"CANTIDAD", D("0.125")}, {"UNIDAD", "PIEZA"},
                            {"PRECIO", D("1500.5")}, {"IMPORTE", D("187.5625")}});
  Fila(e.con(), t.detalle, {{"SERIE", serie}, {"FOLIO", folio}, {"PARTIDA", 2}, {"ARTICULO", ""},
                            {"DESCRIPCION", "SERVICIO"}, {"CANTIDAD", D("2")}, {"UNIDAD", "NO APLICA"},
                            {"PRECIO", D("656.46875")}, {"IMPORTE", D("1312.9375")}});
  Fila(e.con(), "DATOSADUANALES", {{"SERIE", serie}, {"FOLIO", folio}, {"ARTICULO", "A-01"},
                                   {"NOPEDIMENTO", "10 47 3807 0001234"}, {"FECHAPEDIMENTO", "2011-11-30"},
                                   {"ADUANA", "NUEVO LAREDO"}});
}

QString Dato(Conexion& c, const char* columna, const QString& serie, int folio) {
  return c.Escalar(QStringLiteral("SELECT %1 FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?").arg(columna), {serie, folio})
      .toString();
}

const TimbraNota32 kSinPac = [](Sesion& s, const QString&, const QString&, int) {
  s.sErrorPAC = "sin PAC";
  return false;
};

}  // namespace

// Each note's XML validates against its version's schema, the SAT transform of
// it is the stored string, and its seal verifies; the discount note (no XML) gets
// string and seal.
TEST(Notas32, CadenaXmlYSelloCoincidenConElSat) {
  EntornoCfdi e;
  Empresa(e);
  struct Caso {
    const char* nombre;
    TipoNota32 tipo;
    const char* serie;
    int folio;
  };
  const Caso casos[] = {{"credito 3.0", TipoNota32::Credito, "NC", 1}, {"credito 3.2", TipoNota32::Credito, "NC", 2},
                        {"cargo 3.0", TipoNota32::Cargo, "NG", 1},     {"cargo 3.2", TipoNota32::Cargo, "NG", 2},
                        {"descuento 3.0", TipoNota32::Descuento, "ND", 1}, {"descuento 3.2", TipoNota32::Descuento, "ND", 2}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Nota(e, c.tipo, c.serie, c.folio);
    ASSERT_TRUE(GeneraCadenaNota32(e.sesion, c.tipo, c.serie, c.folio)) << e.mensajes.Textos().join('\n').toStdString();
    GeneraSello(e.sesion, c.serie, c.folio);
    ASSERT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
    const QString cadena = Dato(e.con(), "CADENAORIG", c.serie, c.folio);
    const bool v30 = c.folio == 1;
    EXPECT_TRUE(cadena.startsWith(v30 ? "||3.0|2011-12-31T23:59:59|" : "||3.2|2012-01-01T00:00:00|")) << cadena.toStdString();
    EXPECT_EQ(Dato(e.con(), "NOCERTIFICADO", c.serie, c.folio), kNoCertificado);
    EXPECT_EQ(VerificaConOpenssl(cadena, Dato(e.con(), "SELLO", c.serie, c.folio)), "Verified OK");
    if (c.tipo == TipoNota32::Descuento) continue;

    const ResultadoXML r = c.tipo == TipoNota32::Credito ? GeneraXMLNotaCredito32(e.sesion, c.serie, c.folio, {}, kSinPac)
                                                         : GeneraXMLNotaCargo32(e.sesion, c.serie, c.folio);
    ASSERT_TRUE(r.escrito) << r.error.toStdString();
    EXPECT_FALSE(r.timbrado);
    const QByteArray xml = LeeArchivo(r.archivo);
    EXPECT_EQ(ErroresEsquema3x(xml, v30), "");
    EXPECT_EQ(CadenaSat3x(xml, v30), cadena);
    EXPECT_FALSE(QFile::exists(QString(r.archivo).replace(".xml", "Temp.xml")));
    // Values the string and the file share: escaped in the file, one apostrophe, the Ñ kept.
    EXPECT_TRUE(xml.contains("nombre=\"JOSÉ PEÑA O&apos;HARA Y ASOC\"")) << xml.toStdString();
    EXPECT_TRUE(cadena.contains("|JOSÉ PEÑA O'HARA Y ASOC|"));
    EXPECT_TRUE(xml.contains("nombre=\"ESCUELA KEMPER URGATE &amp; ASOCIADOS\""));
    EXPECT_EQ(xml.contains("metodoDePago=\"01\""), !v30);
    EXPECT_EQ(xml.contains("NumCtaPago=\"1234\""), !v30);
    EXPECT_TRUE(xml.contains(v30 ? "TipoCambio=\"1.00\" Moneda=\"MXN\"" : "TipoCambio=\"17.57\" Moneda=\"USD\""));
    if (!v30) GuardaArtefacto(r.archivo, QStringLiteral("%1%2.xml").arg(c.serie).arg(c.folio));
  }
}

// What stops the string pass, with a message naming the note or both
// certificates; nothing is stored. A stored row is kept as it is.
TEST(Notas32, CadenaQueNoSePuedeGenerarNoDejaFila) {
  struct Caso {
    const char* nombre;
    std::function<void(Conexion&)> cambia;
    std::vector<const char*> mensaje;
  };
  const Caso casos[] = {
      {"certificado de otra aprobacion",
       [](Conexion& c) { c.Ejecuta("UPDATE APROBACION SET CERTIFICADO = '20001000000300022815' WHERE SERIE = 'NC'"); },
       {"20001000000300022815", "30001000000500003416"}},
      {"subtotal nulo", [](Conexion& c) { c.Ejecuta("UPDATE NOTASCRED SET SUBTOTAL = NULL"); }, {"NC 2", "SUBTOTAL"}},
      {"fecha de pedimento", [](Conexion& c) { c.Ejecuta("UPDATE DATOSADUANALES SET FECHAPEDIMENTO = '31 de nov'"); },
       {"NC 2", "31 de nov"}},
      {"sin aprobacion activa", [](Conexion& c) { c.Ejecuta("UPDATE APROBACION SET ACTIVO = 0"); }, {"NC"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EntornoCfdi e;
    Empresa(e);
    Nota(e, TipoNota32::Credito, "NC", 2);
    c.cambia(e.con());
    EXPECT_FALSE(GeneraCadenaNotaCredito32(e.sesion, "NC", 2));
    ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
    for (const char* m : c.mensaje) EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains(m)) << e.mensajes.mensajes[0].texto.toStdString();
    EXPECT_EQ(e.con().Escalar("SELECT COUNT(*) FROM DATOSELECTRONICA").toInt(), 0);
  }
  EntornoCfdi e;
  Empresa(e);
  Nota(e, TipoNota32::Credito, "NC", 2);
  Fila(e.con(), "DATOSELECTRONICA", {{"SERIE", "NC"}, {"FOLIO", 2}, {"CADENAORIG", "previa"}});
  EXPECT_TRUE(GeneraCadenaNotaCredito32(e.sesion, "NC", 2));
  EXPECT_EQ(Dato(e.con(), "CADENAORIG", "NC", 2), "previa");
}

// A charge note's generic addenda: element names must be XML names, else nothing
// is written and the message names the addenda; a valid one goes in cfdi:Addenda.
TEST(Notas32, AddendaDeNotaDeCargo) {
  EntornoCfdi e;
  Empresa(e);
  Nota(e, TipoNota32::Cargo, "NG", 2);
  ASSERT_TRUE(GeneraCadenaNotaCargo32(e.sesion, "NG", 2));
  GeneraSello(e.sesion, "NG", 2);
  Fila(e.con(), "ADDENDA", {{"SERIE", "NG"}, {"FOLIO", 2}, {"PARTIDA", 2}, {"NOMBREADDENDA", "ACME"}, {"NOMCAMPO", "PEDIDO"}, {"VALORCAMPO", "A&B<1>"}});
  Fila(e.con(), "ADDENDA", {{"SERIE", "NG"}, {"FOLIO", 2}, {"PARTIDA", 1}, {"NOMBREADDENDA", "MI ACME"}, {"NOMCAMPO", "NOTA"}, {"VALORCAMPO", "1"}});
  ResultadoXML r = GeneraXMLNotaCargo32(e.sesion, "NG", 2);
  EXPECT_FALSE(r.escrito);
  EXPECT_FALSE(QFile::exists(r.archivo));
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains("MI ACME"));

  e.con().Ejecuta("UPDATE ADDENDA SET NOMBREADDENDA = 'ACME'");
  r = GeneraXMLNotaCargo32(e.sesion, "NG", 2);
  ASSERT_TRUE(r.escrito) << r.error.toStdString();
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_TRUE(xml.contains("<cfdi:Addenda>")) << xml.toStdString();
  EXPECT_LT(xml.indexOf("<NOTA>1</NOTA>"), xml.indexOf("<PEDIDO>A&amp;B&lt;1&gt;</PEDIDO>"));
  EXPECT_EQ(CadenaSat3x(xml, false), Dato(e.con(), "CADENAORIG", "NG", 2));
}

// The credit note stamped by Ateb: the stamped file validates with its stamp,
// keeps the sealed string and seal, and adds nothing the string lacks. A stored
// stamp that is not XML leaves the stamped file as it was.
TEST(Notas32, NotaDeCreditoTimbradaPorAteb) {
  EntornoCfdi e;
  Empresa(e);
  AtebFalso ateb(e);
  Nota(e, TipoNota32::Credito, "NC", 2);
  ASSERT_TRUE(GeneraCadenaNotaCredito32(e.sesion, "NC", 2));
  GeneraSello(e.sesion, "NC", 2);
  e.sesion.bTimbrado = true;
  e.sesion.sErrorPAC = "previo";
  const ResultadoXML r = GeneraXMLNotaCredito32(e.sesion, "NC", 2);
  ASSERT_TRUE(r.timbrado) << e.sesion.sErrorPAC.toStdString();
  EXPECT_TRUE(r.escrito) << r.error.toStdString();
  EXPECT_TRUE(e.sesion.bTimbrado);
  EXPECT_EQ(ateb.peticiones, 1);
  EXPECT_EQ(Dato(e.con(), "UUID", "NC", 2), ateb.uuid);
  const QByteArray xml = LeeArchivo(r.archivo);
  EXPECT_EQ(ErroresEsquema3x(xml, false), "");
  const QString cadena = Dato(e.con(), "CADENAORIG", "NC", 2);
  EXPECT_EQ(CadenaSat3x(xml, false), cadena);
  EXPECT_EQ(VerificaConOpenssl(cadena, AtributoXml(xml, "sello")), "Verified OK");
  EXPECT_TRUE(xml.contains("UUID=\"" + ateb.uuid.toUtf8() + "\""));
  EXPECT_FALSE(xml.contains(" serie=")) << xml.toStdString();
  EXPECT_FALSE(QFile::exists(QString(r.archivo).replace(".xml", "Temp.xml")));
  GuardaArtefacto(r.archivo, "NC2-timbrada.xml");

  // The next note starts with the flags cleared: a refusal is not taken for a stamp.
  Nota(e, TipoNota32::Credito, "NC", 1);
  ASSERT_TRUE(GeneraCadenaNotaCredito32(e.sesion, "NC", 1));
  GeneraSello(e.sesion, "NC", 1);
  EXPECT_FALSE(GeneraXMLNotaCredito32(e.sesion, "NC", 1, {}, kSinPac).timbrado);
  EXPECT_FALSE(e.sesion.bTimbrado);
  EXPECT_EQ(e.sesion.sErrorPAC, "sin PAC");

  // A 3.2 note without the issuer's regime fails its schema: it is not sent and
  // the message names the note and the element.
  Nota(e, TipoNota32::Credito, "NC", 3);
  e.con().Ejecuta("UPDATE NOTASCRED SET FECHA = ?, REGIMEN = '' WHERE FOLIO = 3", {F("2012-03-05T14:07:09")});
  ASSERT_TRUE(GeneraCadenaNotaCredito32(e.sesion, "NC", 3));
  GeneraSello(e.sesion, "NC", 3);
  e.mensajes.mensajes.clear();
  EXPECT_FALSE(GeneraXMLNotaCredito32(e.sesion, "NC", 3).escrito);
  EXPECT_EQ(ateb.peticiones, 1);
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains("Nota NC 3")) << e.mensajes.mensajes[0].texto.toStdString();
  EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains("cfdi:Emisor")) << e.mensajes.mensajes[0].texto.toStdString();

  e.con().Ejecuta("UPDATE DATOSELECTRONICA SET TIMBRADO = '<tfd:TimbreFiscalDigital version=\"1.0\"' WHERE SERIE = 'NC'");
  e.mensajes.mensajes.clear();
  const ResultadoXML otra = GeneraXMLTimbrado32(e.sesion, "NC", 2);
  EXPECT_FALSE(otra.escrito);
  ASSERT_EQ(e.mensajes.mensajes.size(), 1u);
  EXPECT_TRUE(e.mensajes.mensajes[0].texto.contains("NC 2"));
  EXPECT_EQ(LeeArchivo(r.archivo), xml);
}
