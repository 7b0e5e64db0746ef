/*
 * Seeds credit, charge and discount notes of the old CFDI 3.0 and 3.2 formats into a test database
 * and checks what is produced from them. EmpresaNotas32 writes the company, its branch and the
 * series with their approvals, and Nota32 then adds a note under one of those series. The two
 * checkers take plain XML or strings and need no database: ErroresEsquema3x validates with
 * libxml2, keeping compiled schemas between calls, and VerificaSelloNota32 runs the openssl
 * program on files in a temporary folder.
 */
#include "AyudaCfdi32.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUuid>
#include <cstdarg>
#include <cstdio>
#include <map>

#include "platform/db/Conexion.h"

namespace {

const QString kNoCertificado = "30001000000500003416";  // EKU9003173C9

// Swallows what libxml2 reports while compiling the schemas; a failed compilation still shows as a
// null schema.
void SinMensajes(void*, const char*, ...) {}

// Appends to the QString passed as context, so several errors of one validation end up in one
// text. A message longer than 1023 bytes is cut by vsnprintf.
void JuntaErrores(void* destino, const char* formato, ...) {
  char texto[1024];
  va_list a;
  va_start(a, formato);
  vsnprintf(texto, sizeof texto, formato, a);
  va_end(a);
  *static_cast<QString*>(destino) += QString::fromUtf8(texto);
}

}  // namespace

// cfdv32.xsd (or cfdv3.xsd) with the TimbreFiscalDigital 1.0 schema; "" when valid.
QString ErroresEsquema3x(const QByteArray& xml, bool version30) {
  static std::map<bool, xmlSchemaPtr> esquemas;
  // A reference into the map, so assigning it below fills the cache for that version. A failed
  // compilation leaves it null and the next call tries again.
  xmlSchemaPtr& esquema = esquemas[version30];
  if (!esquema) {
    auto ruta = [](const char* r) {
      return QUrl::fromLocalFile(DatoPrueba(QStringLiteral("cfdi/sat/sitio_internet/cfd/") + QLatin1String(r))).toString();
    };
    // A wrapper schema that imports both namespaces lets one compiled schema cover the document
    // and its stamp. The two-argument arg() replaces both markers in one pass, so a percent sign
    // in the first path is not taken for a marker.
    const QByteArray envoltura =
        QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                       "<xs:import namespace=\"http://www.sat.gob.mx/cfd/3\" schemaLocation=\"%1\"/>"
                       "<xs:import namespace=\"http://www.sat.gob.mx/TimbreFiscalDigital\" schemaLocation=\"%2\"/>"
                       "</xs:schema>")
            .arg(ruta(version30 ? "3/cfdv3.xsd" : "3/cfdv32.xsd"), ruta("TimbreFiscalDigital/TimbreFiscalDigital.xsd"))
            .toUtf8();
    // The parser context reads from this buffer without copying it, so envoltura has to live until
    // xmlSchemaParse returns.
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
  // Validation can fail without reporting a message; this text keeps an empty result meaning
  // valid.
  if (r != 0 && errores.isEmpty()) errores = QStringLiteral("documento no válido");
  return errores;
}

// openssl dgst -sha256 -verify with the certificate's public key over the UTF-8 string.
QString VerificaSelloNota32(const QString& cadena, const QString& sello) {
  // A fresh UUID per call keeps the files of different checks apart.
  const QString dir = CarpetaTemporal() + "/openssl-" + QUuid::createUuid().toString(QUuid::Id128);
  QDir().mkpath(dir);
  // The QFile is closed when the lambda returns, so openssl finds the contents fully written.
  auto escribe = [&](const QString& n, const QByteArray& b) {
    QFile f(dir + "/" + n);
    f.open(QIODevice::WriteOnly);
    f.write(b);
  };
  escribe("cadena.txt", cadena.toUtf8());
  // openssl takes the signature as raw bytes, hence the base64 decoding.
  escribe("sello.bin", QByteArray::fromBase64(sello.toLatin1()));
  QProcess p;
  p.start("openssl", {"x509", "-inform", "DER", "-in", DatoPrueba("cfdi/csd/EKU9003173C9.cer"), "-pubkey", "-noout"});
  p.waitForFinished();
  // The public key printed by the first run is the input of the second, which is why that run must
  // finish before this line.
  escribe("llave.pem", p.readAllStandardOutput());
  p.start("openssl", {"dgst", "-sha256", "-verify", dir + "/llave.pem", "-signature", dir + "/sello.bin", dir + "/cadena.txt"});
  p.waitForFinished();
  // Returns openssl's own words, standard output before errors, so a failed comparison in a test
  // shows the reason.
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The company, branch 1 with the three note series, each with the test
// certificate and an active approval of it.
void EmpresaNotas32(EntornoCfdi& e) {
  Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", "ESCUELA KEMPER URGATE & ASOCIADOS"},
                           {"DIRECCION", "AV. REFORMA 10"}, {"COLONIA", "JUAREZ"}, {"CIUDAD", "CIUDAD DE MEXICO"},
                           {"DELEGACION", "CUAUHTEMOC"}, {"ESTADO", "CIUDAD DE MEXICO"}, {"PAIS", "MEXICO"}, {"CP", "06600"}});
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"DIRECCION", "AV. CONSTITUCION 100"}, {"COLONIA", ""},
                               {"CIUDAD", "MONTERREY"}, {"ESTADO", "NUEVO LEON"}, {"PAIS", "MEXICO"}, {"CP", "64000"},
                               {"SERIENOTACREDITO", "NC"}, {"SERIENOTACARGO", "NG"}, {"SERIENOTADESCUENTO", "ND"}});
  // Only the first pair names its type; the other braces take theirs from it. The series here
  // match the three set in the branch row above.
  for (const auto& [serie, tipo] : {std::pair{"NC", "NotasCred"}, {"NG", "NotasCargo"}, {"ND", "NotasDesc"}}) {
    e.AgregaSerie(serie, tipo, kNoCertificado);
    // The approved range 1 to 1000 covers folios 1 and 2, which Nota32 tells apart.
    Fila(e.con(), "APROBACION", {{"SERIE", serie}, {"ANIOAPROB", 2011}, {"NOAPROB", "77"}, {"CERTIFICADO", kNoCertificado},
                                 {"INICIAL", 1}, {"FINAL", 1000}, {"ACTIVO", 1}});
  }
}

// A note of the kind's tables: folio 1 dated the last second of 2011 (3.0, pesos),
// folio 2 the first second of 2012 (3.2, dollars); two lines, one with customs data.
void Nota32(EntornoCfdi& e, TipoNota32 tipo, const QString& serie, int folio) {
  const TablasNota32& t = TablasDeNota32(tipo);
  // The folio alone picks the variant: 2 gives version 3.2, and any other number gives 3.0 with
  // the 2011 date.
  const bool v32 = folio == 2;
  // The amounts agree with each other: 16% of 1500.5 is 240.08, and 1500.5 + 240.08 - 10.5
  // withheld = 1730.08. The accents, apostrophe, doubled spaces, blank COLONIA and padded
  // NUMCTAPAG exercise text handling, so keep them as they are.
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
  // 0.125 x 1500.5 = 187.5625, and with the second line's 2 x 656.46875 = 1312.9375 the sum is the
  // header's 1500.5. The description holds characters that XML has to escape.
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

