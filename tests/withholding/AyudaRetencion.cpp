#include "AyudaRetencion.h"

#include <QUrlQuery>

#include "cfdi/TimbreSat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <QUuid>
#include <map>
#include <string>
#include <gtest/gtest.h>
#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "platform/db/Conexion.h"
#include "platform/xml/DocumentoXml.h"
#include "withholding/CadenaRetencion20.h"

namespace {

QString RutaSat(const QString& relativo) { return DatoPrueba(QStringLiteral("withholding/sat/") + relativo); }

void SinMensajes(void*, const char*, ...) {}

QString Transforma(const QString& relativo, const QByteArray& xml) {
  static std::map<QString, xsltStylesheetPtr> hojas;
  xsltStylesheetPtr& hoja = hojas[relativo];
  if (!hoja) {
    xsltSetGenericErrorFunc(nullptr, SinMensajes);
    exsltRegisterAll();
    const QByteArray ruta = QFile::encodeName(RutaSat(relativo));
    hoja = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ruta.constData()));
  }
  if (!hoja) {
    ADD_FAILURE() << "no se pudo leer la transformación del SAT " << relativo.toStdString();
    return {};
  }
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "documento.xml", nullptr, 0);
  if (!doc) {
    ADD_FAILURE() << "XML mal formado";
    return {};
  }
  xmlDocPtr res = xsltApplyStylesheet(hoja, doc, nullptr);
  xmlChar* texto = nullptr;
  int largo = 0;
  if (res) xsltSaveResultToString(&texto, &largo, res, hoja);
  const QString r = QString::fromUtf8(reinterpret_cast<const char*>(texto), largo);
  xmlFree(texto);
  xmlFreeDoc(res);
  xmlFreeDoc(doc);
  return r;
}


// The withholding schemas of `version` with those of its complements and of the
// stamp, TimbreFiscalDigital 1.1 or 1.0 (both versions share one namespace).
xmlSchemaPtr Esquema(int version, bool timbre11) {
  QString envoltura = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  const auto importa = [&](const char* espacio, const char* ruta) {
    envoltura += QStringLiteral("<xs:import namespace=\"%1\" schemaLocation=\"%2\"/>")
                     .arg(QLatin1String(espacio), QUrl::fromLocalFile(RutaSat(QLatin1String(ruta))).toString());
  };
  if (version == 2)
    importa("http://www.sat.gob.mx/esquemas/retencionpago/2", "esquemas/retencionpago/2/retencionpagov2.xsd");
  else
    importa("http://www.sat.gob.mx/esquemas/retencionpago/1", "esquemas/retencionpago/1/retencionpagov1.xsd");
  importa("http://www.sat.gob.mx/esquemas/retencionpago/1/dividendos", "esquemas/retencionpago/1/dividendos/dividendos.xsd");
  importa("http://www.sat.gob.mx/esquemas/retencionpago/1/intereses", "esquemas/retencionpago/1/intereses/intereses.xsd");
  importa("http://www.sat.gob.mx/esquemas/retencionpago/1/pagosaextranjeros",
          "esquemas/retencionpago/1/pagosaextranjeros/pagosaextranjeros.xsd");
  importa("http://www.sat.gob.mx/TimbreFiscalDigital",
          timbre11 ? "sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"
                   : "sitio_internet/cfd/TimbreFiscalDigital/TimbreFiscalDigital.xsd");
  envoltura += QStringLiteral("</xs:schema>");
  const QByteArray b = envoltura.toUtf8();
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(b.constData(), int(b.size()));
  xmlSchemaPtr s = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  return s;
}

QString Archivo(const QString& nombre, const QByteArray& contenido) {
  const QString ruta = CarpetaTemporal() + u'/' + QUuid::createUuid().toString(QUuid::Id128) + nombre;
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenido);
  return ruta;
}

QByteArray Openssl(const QStringList& argumentos, int* codigo = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral("openssl"), argumentos);
  EXPECT_TRUE(p.waitForFinished(30000));
  if (codigo) *codigo = p.exitCode();
  return p.readAll();
}

}  // namespace

QString CadenaSatRetencion(const QByteArray& xml, int version) {
  return Transforma(QStringLiteral("esquemas/retencionpago/%1/retenciones.xslt").arg(version), xml);
}
QString CadenaTimbreSat11(const QByteArray& timbre) {
  return Transforma(QStringLiteral("sitio_internet/cfd/TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt"), timbre);
}

QString ErroresEsquemaRetencion(const QByteArray& xml, int version) {
  static xmlSchemaPtr esquemas[2][2] = {{Esquema(1, false), Esquema(1, true)}, {Esquema(2, false), Esquema(2, true)}};
  // A 1.1 stamp carries "Version", a 1.0 one "version", as the checks of the stamped files tell them.
  const bool timbre11 = !AtributoDe(xml, QStringLiteral("tfd:TimbreFiscalDigital"), QStringLiteral("Version")).isEmpty();
  xmlSchemaPtr esquema = esquemas[version == 1 ? 0 : 1][timbre11 ? 1 : 0];
  if (!esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  return ErroresContraEsquema(esquema, xml, "documento.xml");
}

QString SellaConOpenssl(const QString& texto) {
  static const QString llave = [] {
    const QString pem = CarpetaTemporal() + QStringLiteral("/EKU9003173C9-llave.pem");
    Openssl({"pkcs8", "-inform", "DER", "-in", DatoPrueba("cfdi/csd/EKU9003173C9.key"), "-passin", "pass:12345678a",
             "-out", pem});
    return pem;
  }();
  const QString datos = Archivo(QStringLiteral(".txt"), texto.toUtf8());
  int codigo = 0;
  const QByteArray firma = Openssl({"dgst", "-sha256", "-sign", llave, datos}, &codigo);
  EXPECT_EQ(codigo, 0) << firma.toStdString();
  return QString::fromLatin1(firma.toBase64());
}

QString VerificaConOpenssl(const QString& texto, const QString& selloBase64) {
  static const QString publica = [] {
    const QString pem = CarpetaTemporal() + QStringLiteral("/EKU9003173C9-publica.pem");
    QFile f(pem);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Openssl({"x509", "-inform", "DER", "-in", DatoPrueba("cfdi/csd/EKU9003173C9.cer"), "-pubkey", "-noout"}));
    return pem;
  }();
  const QString datos = Archivo(QStringLiteral(".txt"), texto.toUtf8());
  const QString firma = Archivo(QStringLiteral(".sig"), QByteArray::fromBase64(selloBase64.toLatin1()));
  int codigo = 0;
  const QByteArray salida = Openssl({"dgst", "-sha256", "-verify", publica, "-signature", firma, datos}, &codigo);
  return codigo == 0 && salida.contains("Verified OK") ? QString() : QString::fromUtf8(salida);
}

QString AtributoDe(const QByteArray& xml, const QString& elemento, const QString& atributo) {
  DocumentoXml d;
  if (!d.CargaBytes(xml)) return {};
  const auto nodos = d.ElementosPorNombre(elemento);
  return nodos.isEmpty() ? QString() : nodos.first().Atributo(atributo);
}

void PreparaSerieRetencion(EntornoCfdi& e, const QString& empresa) {
  e.AgregaSerie(QStringLiteral("R"), QStringLiteral("Retenciones"), QStringLiteral("30001000000500003416"));
  Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"CONTRIBUYENTE", empresa}});
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "91778"}, {"REGIMEN", "601"}});
}

void Retencion(Conexion& con, int folio, const Columnas& cambios) {
  Columnas c = {{"CANCELADA", 0},
                {"SUCURSAL", "1"},
                {"SERIE", "R"},
                {"FOLIO", folio},
                {"VERSION", "2.0"},
                {"FECHA", F("2024-03-15T09:08:07")},
                {"LUGAREXPRETENC", "91778"},
                {"CVERETENC", "03"},
                {"DESCRETENC", ""},
                {"REGIMENFISCALE", "601"},
                {"NACIONALIDAD", "Nacional"},
                {"RFCRECEP", "XAXX010101000"},
                {"NOMBDENRAZSOCR", "PUBLICO EN GENERAL"},
                {"CURP", ""},
                {"DOMICILIOFISCALR", "91778"},
                {"MESINI", F("2024-03-01T00:00:00")},
                {"MESFIN", F("2024-05-01T00:00:00")},
                {"EJERCICIO", F("2024-01-01T00:00:00")},
                {"MONTOTOTOPERACION", D("1500")},
                {"MONTOTOTGRAV", D("1500")},
                {"MONTOTOTEXENT", D("0")},
                {"MONTOTOTRET", D("0")},  // the sum of its lines: none
                {"UTILIDADBIMESTRAL", D("0")},
                {"ISRCORRESPONDIENTE", D("0")}};
  for (const auto& [n, v] : cambios) {
    bool hallada = false;
    for (auto& [m, w] : c)
      if (m == n) {
        w = v;
        hallada = true;
      }
    if (!hallada) c.push_back({n, v});
  }
  Fila(con, "RETENCIONES", c);
}

void SellaRetencion(EntornoCfdi& e, int folio) {
  QString error;
  ASSERT_TRUE(GeneraCadenaRetencion20(e.sesion, "R", folio, &error)) << error.toStdString();
  GeneraSelloRetencion(e.sesion, "R", folio);
  ASSERT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
}

void CargaRetencion20Real(EntornoCfdi& e) {
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE");
  Retencion(e.con(), 1,
            {{"FECHA", F("2022-01-13T14:15:16")},
             {"CVERETENC", "14"},
             {"DESCRETENC", "Dividendos o utilidades distribuidos"},
             {"NACIONALIDAD", "Extranjero"},
             {"RFCRECEP", QVariant()},
             {"DOMICILIOFISCALR", QVariant()},
             {"NUMREGIDTRIB", "998877665544332211"},
             {"NOMBDENRAZSOCR", "WORLD WIDE COMPANY INC"},
             {"MESINI", F("2021-05-01T00:00:00")},
             {"MESFIN", F("2021-05-01T00:00:00")},
             {"EJERCICIO", F("2021-01-01T00:00:00")},
             {"MONTOTOTOPERACION", D("55578643")},
             {"MONTOTOTGRAV", D("0")},
             {"MONTOTOTEXENT", D("55578643")},
             {"MONTOTOTRET", D("0")},
             {"UTILIDADBIMESTRAL", D("0.1")},
             {"ISRCORRESPONDIENTE", D("0.1")}});
  Fila(e.con(), "COMP_RELACIONADOS",
       {{"SERIE", "R"}, {"FOLIO", 1}, {"TIPORELACION", "01"}, {"UUID", "1474b7d3-61fc-41c4-a8b8-3f22e1161bb4"}});
  Fila(e.con(), "DETRETENCIONES",
       {{"SERIE", "R"}, {"FOLIO", 1}, {"PARTIDA", 1}, {"BASERET", D("0")}, {"IMPUESTO", "001"},
        {"MONTORET", D("200")}, {"TIPOPAGRET", "04"}});
  Fila(e.con(), "DIVIDENDOS",
       {{"SERIE", "R"}, {"FOLIO", 1}, {"CVETIPDIVOUTIL", "06"}, {"MONTORETDIVNAC", D("0")}, {"MONTORETDIVEXT", D("0")},
        {"MONTORETSDIVEXT", D("0")}, {"TIPOSOCDISTRDIV", "Sociedad Nacional"}, {"MONTOISRACREDNAC", D("0")},
        {"MONTODIVACUMNAC", D("0")}, {"MONTODIVACUMEXT", D("0")}, {"PROPORCIONREM", D("0")}});
}

void CargaRetencion10Real(EntornoCfdi& e) {
  PreparaSerieRetencion(e, "ESCUELA KEMPER URGATE SA DE CV");
  Retencion(e.con(), 1,
            {{"VERSION", QVariant()},
             {"FECHA", F("2021-01-13T14:15:16")},
             {"CVERETENC", "14"},
             {"DESCRETENC", QVariant()},
             {"NACIONALIDAD", "Extranjero"},
             {"RFCRECEP", QVariant()},
             {"NUMREGIDTRIB", "998877665544332211"},
             {"NOMBDENRAZSOCR", "WORLD WIDE COMPANY INC"},
             {"MESINI", F("2018-05-01T00:00:00")},
             {"MESFIN", F("2018-05-01T00:00:00")},
             {"EJERCICIO", F("2018-01-01T00:00:00")},
             {"MONTOTOTOPERACION", D("55578643")},
             {"MONTOTOTGRAV", D("0")},
             {"MONTOTOTEXENT", D("55578643")},
             {"MONTOTOTRET", D("0")}});
  Fila(e.con(), "DETRETENCIONES",
       {{"SERIE", "R"}, {"FOLIO", 1}, {"PARTIDA", 1}, {"BASERET", D("0")}, {"IMPUESTO", "01"}, {"MONTORET", D("0")},
        {"TIPOPAGRET", "Pago provisional"}});
  Fila(e.con(), "DIVIDENDOS",
       {{"SERIE", "R"}, {"FOLIO", 1}, {"CVETIPDIVOUTIL", "06"}, {"MONTORETDIVNAC", D("0")}, {"MONTORETDIVEXT", D("0")},
        {"MONTORETSDIVEXT", D("0")}, {"TIPOSOCDISTRDIV", "Sociedad Nacional"}, {"MONTOISRACREDNAC", D("0")},
        {"MONTODIVACUMNAC", D("0")}, {"MONTODIVACUMEXT", D("0")}, {"PROPORCIONREM", D("0")}});
}

QString TimbreFiscal(const QString& version, const QString& uuid, const QString& selloCFD, const QString& cierre,
                     const QString& fecha) {
  const QString e = TimbreSat::De(selloCFD, version, uuid, fecha).Elemento();
  return e.left(e.size() - 2) + cierre;
}

QStringList CamposQR(const QString& texto) {
  const qsizetype signo = texto.indexOf(QLatin1Char('?'));
  QStringList r{texto.left(signo)};
  const QUrlQuery q(texto.mid(signo + 1).replace(QLatin1Char('+'), QLatin1String("%20")));
  for (const auto& [nombre, valor] : q.queryItems(QUrl::FullyDecoded)) r << nombre + QLatin1Char('=') + valor;
  return r;
}
