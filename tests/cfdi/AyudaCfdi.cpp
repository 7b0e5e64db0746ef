#include "AyudaCfdi.h"

#include "ReglasPac.h"
#include "TimbreSat.h"
#include "CatalogosPac.h"
#include "cfdi/reglas/ReglasSat.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QFile>
#include <QUrl>
#include <QUuid>
#include <cstdarg>
#include <map>
#include <string>
#include <tuple>
#include <gtest/gtest.h>
#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "cfdi/CadenaOriginal40.h"
#include "cfdi/EsquemasSat.h"
#include "cfdi/Sello.h"
#include "platform/xml/DocumentoXml.h"
#include "platform/db/Conexion.h"
#include "schema/CreaBaseDatos.h"
#include "catalogs/CatalogosPrueba.h"

namespace {

// Catalog keys the fixtures use.
void CargaCatalogos(Conexion& con) {
  const std::vector<std::pair<const char*, QStringList>> claves = {
      {"CAT_IMPUESTO", {"001", "002", "003"}},
      {"CAT_OBJETOIMP", {"01", "02", "03"}},
      {"CAT_FORMAPAGO", {"01", "02", "03", "04", "99"}},
      {"CAT_METODOPAGO", {"PUE", "PPD"}},
      {"CAT_TIPODECOMPROBANTE", {"I", "E", "T", "P"}},
      {"CAT_REGIMENFISCAL", {"601", "603", "605", "612", "616", "621", "626"}},
      {"CAT_EXPORTACION", {"01", "02"}},
  };
  for (const auto& [tabla, lista] : claves) {
    const QString columna = QStringLiteral("C_") + QString::fromLatin1(tabla).mid(4);
    for (const QString& c : lista) Fila(con, tabla, {{columna, c}});
  }
  CargaCatalogosSatGrandes(con);
  // Each regime with the kinds of person it applies to, each tax with whether it is retained and transferred, each
  // form of payment with its accounts' patterns, as the SAT publishes them (tests/data/catalogs/maestros: the key,
  // the description, then those columns).
  for (const auto& [tabla, clave] : std::vector<std::pair<const char*, const char*>>{
           {"CAT_REGIMENFISCAL", "C_REGIMENFISCAL"}, {"CAT_IMPUESTO", "C_IMPUESTO"}, {"CAT_FORMAPAGO", "C_FORMAPAGO"}}) {
    const QStringList lineas =
        QString::fromUtf8(LeeDato(QStringLiteral("catalogs/maestros/%1.tsv").arg(QLatin1String(tabla)))).split(u'\n');
    const QStringList columnas = lineas.value(0).trimmed().split(u'\t').mid(2);
    QStringList asignaciones;
    for (const QString& c : columnas) asignaciones << c + QStringLiteral(" = ?");
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                            .arg(QLatin1String(tabla), asignaciones.join(QStringLiteral(", ")), QLatin1String(clave));
    for (const QString& l : lineas.mid(1)) {
      const QStringList v = l.split(u'\t');
      if (v.size() < columnas.size() + 2) continue;
      QVariantList valores;
      for (int i = 0; i < columnas.size(); ++i) valores << v[i + 2].trimmed();
      valores << v[0].trimmed();
      con.Ejecuta(sql, valores);
    }
  }
  for (const auto& [m, d] : std::vector<std::pair<const char*, int>>{{"MXN", 2}, {"USD", 2}, {"XXX", 0}, {"JPY", 0}})
    Fila(con, "CAT_MONEDA", {{"C_MONEDA", m}, {"DECIMALES", d}});
  // The SAT's factors, rates and uses (tests/data/catalogs/maestros), which the rules read: the rates whole, the
  // uses without the receivers' regimes each allows (the captures choose any regime).
  for (const auto& [tabla, deColumnas] : std::vector<std::pair<const char*, int>>{
           {"CAT_TIPOFACTOR", 1}, {"CAT_TASAOCUOTA", 7}, {"CAT_USOCFDI", 2}}) {
    const QStringList lineas =
        QString::fromUtf8(LeeDato(QStringLiteral("catalogs/maestros/%1.tsv").arg(QLatin1String(tabla)))).split(u'\n');
    const QStringList columnas = lineas.value(0).trimmed().split(u'\t').mid(0, deColumnas);
    for (const QString& l : lineas.mid(1)) {
      if (l.trimmed().isEmpty()) continue;
      const QStringList v = l.split(u'\t');
      QVariantList valores;
      for (int i = 0; i < columnas.size(); ++i) valores << (v.value(i).trimmed().isEmpty() ? QVariant() : QVariant(v.value(i).trimmed()));
      con.Inserta(QString::fromLatin1(tabla), columnas, valores);
    }
  }
}

QString RutaSat(const QString& relativo) { return DatoPrueba(QStringLiteral("cfdi/sat/sitio_internet/cfd/") + relativo); }

void SinMensajes(void*, const char*, ...) {}

}  // namespace

QByteArray LeeDato(const QString& relativo) {
  QFile f(DatoPrueba(relativo));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relativo.toStdString();
  return f.readAll();
}

void Fila(Conexion& con, const QString& tabla, const Columnas& columnas) {
  QStringList nombres;
  QVariantList valores;
  for (const auto& [n, v] : columnas) {
    nombres << n;
    valores << v;
  }
  try {
    con.Inserta(tabla, nombres, valores);
  } catch (const ErrorBD& e) {
    ADD_FAILURE() << tabla.toStdString() << ": " << e.texto.toStdString();
    throw;
  }
  // A document header of a given day: the test lives an hour after the latest such day, when its issuer stamps.
  static const QStringList encabezados = {"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC",
                                          "TRASLADOS", "PAGOS",     "RETENCIONES"};
  if (encabezados.contains(tabla.toUpper()))
    for (const auto& [n, v] : columnas)
      if (n.toUpper() == QLatin1String("FECHA") && v.toDateTime().isValid()) {
        // The day's time as the documents write it, the issuer's local time.
        const QDateTime f = v.toDateTime();
        AdelantaAhoraPac(QDateTime(f.date(), f.time(), ZonaDocumentos()).addSecs(3600));
      }
}

QVariant D(const char* texto) { return QVariant::fromValue(Decimal::De(QString::fromLatin1(texto))); }
QDateTime F(const char* isoTexto) { return QDateTime::fromString(QString::fromLatin1(isoTexto), Qt::ISODate); }

EntornoCfdi::EntornoCfdi()
    : bd_(QStringLiteral("cfdi"), [](Conexion& c) {
        CreaEsquemaCompleto(c, QStringLiteral("ADMIN"), QStringLiteral("prueba"));
        CargaCatalogos(c);
      }) {
  con_ = bd_.Abre();
  const QString carpeta = CarpetaTemporal() + QStringLiteral("/datos-") + QUuid::createUuid().toString(QUuid::Id128);
  QDir().mkpath(carpeta);
  carpeta_ = carpeta;
  for (const char* f : {"EKU9003173C9.cer", "EKU9003173C9.key"})
    QFile::copy(DatoPrueba(QStringLiteral("cfdi/csd/") + QLatin1String(f)), carpeta + u'/' + QLatin1String(f));
  instalacion_ = std::make_unique<ConfiguracionInstalacion>(carpeta + QStringLiteral("/instalacion.ini"));
  sesion.oConexion = con_.get();
  sesion.mensajes = &mensajes;
  sesion.instalacion = instalacion_.get();
  sesion.sCarpetaDatos = carpeta;
  sesion.sUsuario = QStringLiteral("ADMIN");
  sesion.sNombrePC = QStringLiteral("PRUEBAS");
}

EntornoCfdi::~EntornoCfdi() {
  FijaAhoraPac({});
  GuardaTimbradosDe(carpeta_);
  if (!sesion.sCarpetaDatos.isEmpty() && QDir(sesion.sCarpetaDatos) != QDir(carpeta_))
    GuardaTimbradosDe(sesion.sCarpetaDatos, QStringLiteral("datos-sesion-"));
}

void GuardaTimbradosDe(const QString& carpeta, const QString& prefijo) {
  if (qEnvironmentVariableIsEmpty("TRAMELOX_TEST_ARTIFACTS") || carpeta.isEmpty()) return;
  const QDir raiz(carpeta);
  QDirIterator i(carpeta, {QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files, QDirIterator::Subdirectories);
  while (i.hasNext()) {
    const QString ruta = i.next();
    if (!LeeArchivo(ruta).contains("TimbreFiscalDigital")) continue;
    GuardaArtefacto(ruta, prefijo + raiz.relativeFilePath(ruta).replace(u'/', u'_'));
  }
}

void EntornoCfdi::AgregaSerie(const QString& serie, const QString& tipoDocumento, const QString& noCertificado,
                              const QString& passwordLlave) {
  Fila(con(), "CLAFIEL", {{"SUCURSAL", "1"},
                          {"SERIE", serie},
                          {"TIPO_DOCUMENTO", tipoDocumento},
                          {"CERTIFICADO", noCertificado},
                          {"ARCHIVO", "EKU9003173C9.key"},
                          {"ARCHIVOCER", "EKU9003173C9.cer"},
                          {"CLAVE", instalacion_->Cifra(passwordLlave)},
                          {"RUTA", sesion.sCarpetaDatos + u'/'}});
}

namespace {
void Emisor(EntornoCfdi& e, const char* rfc, const char* nombre, const char* cp) {
  Fila(e.con(), "VARSIS", {{"RFC", rfc}, {"Denominacion", nombre}});
  Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", cp}, {"REGIMEN", "601"}});
}
}  // namespace

void CargaFacturaReal(EntornoCfdi& e) {
  Emisor(e, "ISD950921HE5", "PASE, SERVICIOS ELECTRONICOS", "11529");
  e.AgregaSerie("O", "Facturas", "00001000000510877575");
  Conexion& c = e.con();
  Fila(c, "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", "O"}, {"FOLIO", 52375239}, {"MONEDA", "MXN"},
                       {"TIPOCAMBIO", D("1")}, {"FECHA", F("2025-01-24T10:10:41")}, {"SUBTOTAL", D("862.07")},
                       {"DESCUENTO", D("0")}, {"TOTAL", D("1000.00")}, {"NOMBRE", "CARLOS CORTES SOTO"},
                       {"CP", "52176"}, {"RFC", "COSC8001137NA"}, {"METODOPAGO", "PUE"}, {"LugarExpedicion", "11529"},
                       {"REGIMEN", "601"}, {"COMPLEMENTO", ""}, {"FORMAPAGO", "04"}, {"TipoDeComprobante", "I"},
                       {"Comp_Relacionados", 0}, {"UsoCFDI", "G03"}, {"TotalImpuestosTrasladados", D("137.93")},
                       {"TotalImpuestosRetenidos", D("0")}, {"VersionCFDI", "4.0"}, {"RegimenFiscalReceptor", "612"},
                       {"Exportacion", "01"}, {"CANCELADA", 0}});
  const struct {
    int partida;
    const char *clave, *unidadSat, *descripcion, *precio, *importe, *iva;
  } lineas[] = {{1, "80141628", "E48", "COMISION RECARGA IDMX", "8.620690", "8.620690", "1.379310"},
                {2, "95111615", "E54", "RECARGA IDMX", "853.448276", "853.448276", "136.551724"}};
  for (const auto& l : lineas) {
    Fila(c, "DETFAC", {{"FOLIO", 52375239}, {"SERIE", "O"}, {"PARTIDA", l.partida}, {"ARTICULO", ""},
                       {"DESCRIPCION", l.descripcion}, {"CANTIDAD", D("1")}, {"UNIDAD", "NO APLICA"},
                       {"PRECIO", D(l.precio)}, {"DESCUENTOART", D("0")}, {"IMPORTE", D(l.importe)},
                       {"CONTROL", 100 + l.partida}, {"CLAVEPRODSERV", l.clave}, {"CLAVEUNIDAD", l.unidadSat},
                       {"OBJETOIMP", "02"}});
    Fila(c, "IMPUESTOS", {{"SERIE", "O"}, {"FOLIO", 52375239}, {"CONTROL", 100 + l.partida}, {"PARTIDA", 1},
                          {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D(l.precio)}, {"IMPUESTO", "002"},
                          {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D(l.iva)}});
  }
}

void CargaFacturaValida(EntornoCfdi& e) {
  Emisor(e, "EKU9003173C9", "ESCUELA KEMPER URGATE", "86000");
  e.AgregaSerie("", "Facturas", "30001000000500003416");
  Conexion& c = e.con();
  Fila(c, "FACTURAS", {{"SUCURSAL", "1"}, {"SERIE", ""}, {"FOLIO", 1087}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
                       {"FECHA", F("2025-02-19T08:32:29")}, {"SUBTOTAL", D("3824.15")}, {"DESCUENTO", D("956.04")},
                       {"TOTAL", D("3327.01")}, {"NOMBRE", "MUNICIPIO DE CUAUTITLAN IZCALLI"}, {"CP", "54700"},
                       {"RFC", "MCI7306249Y1"}, {"METODOPAGO", "PUE"}, {"LugarExpedicion", "86000"},
                       {"REGIMEN", "601"}, {"FORMAPAGO", "01"}, {"TipoDeComprobante", "I"}, {"UsoCFDI", "G03"},
                       {"TotalImpuestosTrasladados", D("458.90")}, {"VersionCFDI", "4.0"},
                       {"RegimenFiscalReceptor", "603"}, {"Exportacion", "01"}, {"CANCELADA", 0}});
  Fila(c, "DETFAC", {{"FOLIO", 1087}, {"SERIE", ""}, {"PARTIDA", 1}, {"ARTICULO", "GAMEPAD007"},
                     {"DESCRIPCION", QStringLiteral("Portable tetris gamepad pro++ \u23FB")}, {"CANTIDAD", D("4")},
                     {"UNIDAD", "PIEZA"}, {"PRECIO", D("956.04")}, {"DESCUENTOART", D("956.04")},
                     {"IMPORTE", D("3824.15")}, {"CONTROL", 7}, {"CLAVEPRODSERV", "52161557"}, {"CLAVEUNIDAD", "H87"},
                     {"OBJETOIMP", "02"}});
  Fila(c, "IMPUESTOS", {{"SERIE", ""}, {"FOLIO", 1087}, {"CONTROL", 7}, {"PARTIDA", 1},
                        {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("2868.11")}, {"IMPUESTO", "002"},
                        {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("458.90")}});
}

void CargaPago20(EntornoCfdi& e) {
  Emisor(e, "EKU9003173C9", "ESCUELA KEMPER URGATE", "52000");
  e.AgregaSerie("P", "Pagos", "30001000000500003416");
  Conexion& c = e.con();
  Fila(c, "PAGOS", {{"SUCURSAL", "1"}, {"SERIE", "P"}, {"FOLIO", 15}, {"MONEDA", "XXX"}, {"FECHA", F("2023-06-13T14:15:16")},
                    {"SUBTOTAL", D("0")}, {"DESCUENTO", D("0")}, {"TOTAL", D("0")}, {"NOMBRE", "CARLOS CORTES SOTO"},
                    {"CP", "52000"}, {"RFC", "COSC8001137NA"}, {"PLAZO", 0}, {"METODOPAGO", "PPD"},
                    {"LugarExpedicion", "52000"}, {"REGIMEN", "601"}, {"COMPLEMENTO", "CRPagos2.0"},
                    {"TipoDeComprobante", "P"}, {"UsoCFDI", "CP01"}, {"RegimenFiscalReceptor", "605"},
                    {"Exportacion", "01"}, {"cancelada", 0}, {"totalimpuesto", D("0")}, {"cliente", "C1"},
                    {"colonia", ""}, {"ciudad", ""}, {"estado", ""}, {"numctapag", ""}});
  Fila(c, "Totales_pagos", {{"Serie", "P"}, {"Folio", 15}, {"Total_traslado_base_iva16", D("12931.04")},
                            {"Total_traslado_iva16", D("2068.97")}, {"Monto_total_pagos", D("15000.00")}});
  Fila(c, "RECEPCION_PAGOS", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", 1}, {"CONTROL_RP", 4},
                              {"FECHAPAGO", F("2023-06-12T17:18:19")}, {"FORMADEPAGOP", "03"}, {"MONEDAP", "MXN"},
                              {"TIPOCAMBIOP", D("1")}, {"MONTO", D("15000.00")}, {"NUMOPERACION", "963852"},
                              {"RFCEMISORCTAORD", "BMI9704113PA"}, {"CTAORDENANTE", "0001970000"},
                              {"RFCEMISORCTABEN", "BBA830831LJ2"}, {"CTABENEFICIARIO", "0198005000"}});
  const struct {
    int partida;
    const char *uuid, *parcialidad, *anterior, *pagado, *insoluto, *base, *iva;
  } docs[] = {{1, "00000000-1111-2222-3333-00000000000A", "2", "12000.00", "12000.00", "0", "10344.83", "1655.1728"},
              {2, "00000000-1111-2222-3333-00000000000B", "1", "10000.00", "3000.00", "7000.00", "2586.21", "413.7936"}};
  for (const auto& d : docs) {
    Fila(c, "PAGOS_DETDR", {{"SERIE", "P"}, {"FOLIO", 15}, {"PARTIDA", d.partida}, {"IDDOCUMENTO", d.uuid},
                            {"SERIEF", ""}, {"FOLIOF", 0}, {"MONEDADR", "MXN"}, {"NUMPARCIALIDAD", QString(d.parcialidad).toInt()},
                            {"IMPSALDOANT", D(d.anterior)}, {"IMPPAGADO", D(d.pagado)}, {"IMPSALDOINSOLUTO", D(d.insoluto)},
                            {"CONTROL_RP", 4}, {"EQUIVALENCIA_DR", D("1")}, {"OBJETO_IMP_DR", "02"}});
    Fila(c, "Impuestos_pagos_dr", {{"Serie", "P"}, {"Folio", 15}, {"Tipo_impuesto", "Traslado"}, {"Base", D(d.base)},
                                   {"Impuesto", "002"}, {"Tipo_factor", "Tasa"}, {"Tasa_ocuota", D("0.16")},
                                   {"Importe", D(d.iva)}, {"Control_rp", 4}, {"Partida_dr", d.partida},
                                   {"Partida_impuesto", 1}});
  }
  Fila(c, "Impuestos_trasladosp", {{"Serie", "P"}, {"Folio", 15}, {"Partida_rp", 1}, {"Partida", 1},
                                   {"Basep", D("12931.04")}, {"Tipofactorp", "Tasa"}, {"Impuestop", "002"},
                                   {"Tasaocuotap", D("0.16")}, {"Importep", D("2068.9664")}});
}

namespace {

// A SAT original-string transform, compiled once.
xsltStylesheetPtr HojaSat(const char* relativo) {
  static std::map<std::string, xsltStylesheetPtr> hojas;
  xsltStylesheetPtr& hoja = hojas[relativo];
  if (!hoja) {
    xsltSetGenericErrorFunc(nullptr, SinMensajes);
    exsltRegisterAll();
    const QByteArray ruta = QFile::encodeName(RutaSat(QString::fromLatin1(relativo)));
    hoja = xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(ruta.constData()));
  }
  if (!hoja) {
    ADD_FAILURE() << "no se pudo leer la transformación del SAT " << relativo;
    return {};
  }
  return hoja;
}

// The text that a compiled transform gives for a parsed document.
QString Aplica(xsltStylesheetPtr hoja, xmlDocPtr doc) {
  xmlDocPtr res = xsltApplyStylesheet(hoja, doc, nullptr);
  xmlChar* texto = nullptr;
  int largo = 0;
  if (res) xsltSaveResultToString(&texto, &largo, res, hoja);
  const QString r = QString::fromUtf8(reinterpret_cast<const char*>(texto), largo);
  xmlFree(texto);
  xmlFreeDoc(res);
  return r;
}

// The text that a SAT original-string transform gives for an XML text.
QString Transforma(const char* relativo, const QByteArray& xml) {
  xsltStylesheetPtr hoja = HojaSat(relativo);
  if (!hoja) return {};
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "documento.xml", nullptr, 0);
  if (!doc) {
    ADD_FAILURE() << "XML mal formado";
    return {};
  }
  const QString r = Aplica(hoja, doc);
  xmlFreeDoc(doc);
  return r;
}

QString Transforma(const char* relativo, xmlDocPtr doc) {
  xsltStylesheetPtr hoja = HojaSat(relativo);
  return hoja ? Aplica(hoja, doc) : QString();
}

}  // namespace

QString CadenaSatCartaPorte(const QByteArray& elemento, bool version20) {
  static std::map<bool, xsltStylesheetPtr> hojas;
  xsltStylesheetPtr& hoja = hojas[version20];
  if (!hoja) {
    xsltSetGenericErrorFunc(nullptr, SinMensajes);
    const QByteArray texto =
        QStringLiteral("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                       "<xsl:output method=\"text\" encoding=\"UTF-8\"/>"
                       "<xsl:include href=\"%1\"/><xsl:include href=\"%2\"/>"
                       "<xsl:template match=\"/\"><xsl:apply-templates select=\"/*\"/></xsl:template>"
                       "</xsl:stylesheet>")
            .arg(QUrl::fromLocalFile(RutaSat(QStringLiteral("2/cadenaoriginal_2_0/utilerias.xslt"))).toString(),
                 QUrl::fromLocalFile(RutaSat(version20 ? QStringLiteral("CartaPorte/CartaPorte20.xslt")
                                                       : QStringLiteral("CartaPorte/CartaPorte.xslt")))
                     .toString())
            .toUtf8();
    xmlDocPtr doc = xmlReadMemory(texto.constData(), int(texto.size()), "cartaporte.xslt", nullptr, 0);
    hoja = doc ? xsltParseStylesheetDoc(doc) : nullptr;
  }
  if (!hoja) {
    ADD_FAILURE() << "no se pudo leer la transformación del SAT de Carta Porte";
    return {};
  }
  xmlDocPtr doc = xmlReadMemory(elemento.constData(), int(elemento.size()), "elemento.xml", nullptr, 0);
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

QString CadenaSat(const QByteArray& xml) { return Transforma("4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt", xml); }
QString CadenaSat(xmlDocPtr doc) { return Transforma("4/cadenaoriginal_4_0/cadenaoriginal_4_0.xslt", doc); }

QString CadenaSat33(const QByteArray& xml) { return Transforma("3/cadenaoriginal_3_3/cadenaoriginal_3_3.xslt", xml); }
QString CadenaSat33(xmlDocPtr doc) { return Transforma("3/cadenaoriginal_3_3/cadenaoriginal_3_3.xslt", doc); }

QString CadenaSat3x(const QByteArray& xml, bool version30) {
  return version30 ? Transforma("3/cadenaoriginal_3_0/cadenaoriginal_3_0.xslt", xml)
                   : Transforma("3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt", xml);
}

QString CadenaTimbreSat(const QByteArray& timbre) {
  return Transforma("TimbreFiscalDigital/cadenaoriginal_TFD_1_1.xslt", timbre);
}

namespace {
const char* const kTransformaRetencion20 = "../../../../withholding/sat/esquemas/retencionpago/2/retenciones.xslt";
const char* const kTransformaRetencion10 = "../../../../withholding/sat/esquemas/retencionpago/1/retenciones.xslt";
}  // namespace

QString CadenaSatRetencion20(const QByteArray& xml) { return Transforma(kTransformaRetencion20, xml); }
QString CadenaSatRetencion20(xmlDocPtr doc) { return Transforma(kTransformaRetencion20, doc); }

QString CadenaSatRetencion10(const QByteArray& xml) { return Transforma(kTransformaRetencion10, xml); }
QString CadenaSatRetencion10(xmlDocPtr doc) { return Transforma(kTransformaRetencion10, doc); }

QString CadenaTimbreSat10(const QByteArray& timbre) {
  return Transforma("../timbrefiscaldigital/cadenaoriginal_TFD_1_0.xslt", timbre);
}

void Sella(EntornoCfdi& e, const QString& serie, int folio, bool pago) {
  ASSERT_TRUE(pago ? GeneraCadenaOriginalPago40(e.sesion, serie, folio) : GeneraCadenaOriginal40(e.sesion, serie, folio));
  GeneraSello(e.sesion, serie, folio);
  ASSERT_TRUE(e.mensajes.Textos().isEmpty()) << e.mensajes.Textos().join('\n').toStdString();
}

QByteArray LeeArchivo(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString AtributoXml(const QByteArray& xml, const char* nombre) {
  const auto m = QRegularExpression(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(QLatin1String(nombre)))
                     .match(QString::fromUtf8(xml));
  return m.hasMatch() ? m.captured(1) : QString();
}

namespace {
void JuntaError(void* destino, const char* formato, ...) {
  char buf[1024];
  va_list args;
  va_start(args, formato);
  vsnprintf(buf, sizeof buf, formato, args);
  va_end(args);
  *static_cast<QString*>(destino) += QString::fromUtf8(buf);
}
}  // namespace

QString ErroresContraEsquema(xmlSchemaPtr esquema, const QByteArray& xml, const char* nombre) {
  xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nombre, nullptr, 0);
  if (!doc) return QStringLiteral("XML mal formado");
  const QString errores = ErroresContraEsquema(esquema, doc);
  xmlFreeDoc(doc);
  return errores;
}

QString ErroresContraEsquema(xmlSchemaPtr esquema, xmlDocPtr doc) {
  QString errores;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
  xmlSchemaSetValidErrors(vc, JuntaError, JuntaError, &errores);
  const int r = xmlSchemaValidateDoc(vc, doc);
  xmlSchemaFreeValidCtxt(vc);
  if (r != 0 && errores.isEmpty()) errores = QStringLiteral("documento no válido");
  return errores;
}

namespace {
QStringList ArchivosEsquemaSat(const QByteArray& xml) {
  // The SAT schemas of CFDI 4.0 and the complements the tests write, as the SAT
  // publishes them; the Carta Porte ones (with their large catalogs) only for
  // documents that carry it. The large catalogs are looked up as the program
  // does, which gives what libxml2 gives with them listed in full.
  QStringList archivos{QStringLiteral("4/cfdv40.xsd"), QStringLiteral("Pagos/Pagos20.xsd"), QStringLiteral("implocal/implocal.xsd"),
                       QStringLiteral("iedu/iedu.xsd"), QStringLiteral("TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"),
                       QStringLiteral("ine/ine11.xsd"), QStringLiteral("notariospublicos/notariospublicos.xsd"),
                       QStringLiteral("servicioparcialconstruccion/servicioparcialconstruccion.xsd"),
                       QStringLiteral("vehiculousado/vehiculousado.xsd"), QStringLiteral("detallista/detallista.xsd")};
  if (xml.contains("http://www.sat.gob.mx/CartaPorte"))
    archivos << QStringLiteral("CartaPorte/CartaPorte20.xsd") << QStringLiteral("CartaPorte/CartaPorte.xsd")
             << QStringLiteral("CartaPorte/CartaPorte31.xsd");
  if (xml.contains("http://www.sat.gob.mx/ComercioExterior"))
    archivos << QStringLiteral("ComercioExterior11/ComercioExterior11.xsd") << QStringLiteral("ComercioExterior20/ComercioExterior20.xsd");
  return archivos;
}
}  // namespace

QString ErroresDeEsquemaSat(const QByteArray& xml) {
  return MensajesEsquemasSat(RutaSat(QString()), ArchivosEsquemaSat(xml), xml);
}

QString ErroresDeEsquemaSat(const QByteArray& xml, xmlDocPtr doc) {
  return MensajesEsquemasSat(RutaSat(QString()), ArchivosEsquemaSat(xml), doc);
}

QString ErroresEsquema(const QByteArray& xml) { return ErroresDeEsquemaSat(xml) + ErroresAritmetica(xml); }

QString ErroresEsquemaCartaPorte(const QByteArray& elemento) { return ErroresDeEsquemaSat(elemento); }

QString ErroresAritmetica(const QByteArray& xml) {
  QStringList r;
  // The amounts' rules in the program's table: of CFDI 4.0, SubTotal to Total (CFDI40107 to CFDI40119), the
  // concepts' and parts' amounts (CFDI40166 to CFDI40169, CFDI40174, CFDI40180, CFDI40181, CFDI40186, CFDI40198)
  // and the tax summary (CFDI40202 to CFDI40221); of Pagos 2.0, the totals (CRP20201 to CRP20211), the amounts
  // paid (CRP20217, CRP20244) and the taxes (CRP20254, CRP20261, CRP20265, CRP20268, CRP20269, CRP20274); of
  // Comercio Exterior, each good's dollars (CCE169). The rules of content are the stamping's.
  static const QRegularExpression aritmetica(
      QStringLiteral("^(CFDI40(10[7-9]|11[0-2]|119|16[6-9]|174|18[016]|198|20[2-9]|21[0-9]|22[01])|"
                     "CRP20(20[1-9]|21[017]|244|254|261|265|26[89]|274)|CCE169)$"));
  for (const FallaRegla& f : RevisaReglasSat(xml, CatalogosDelPac(), AhoraPac().toTimeZone(ZonaDocumentos())))
    if (aritmetica.match(f.codigo).hasMatch()) r << f.codigo + QStringLiteral(" ") + f.detalle;
  return r.join(u'\n');
}

namespace {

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

}  // namespace

void DocumentoBase(EntornoCfdi& e, const CasoDocumento& caso, const QString& serie) {
  const QString encabezado = QString::fromLatin1(caso.encabezado);
  const QString detalle = QString::fromLatin1(caso.detalle);
  // The company and its branch once, for the first document of the database.
  if (e.con().Escalar("SELECT COUNT(*) FROM VARSIS").toInt() == 0) {
    Fila(e.con(), "VARSIS", {{"RFC", "EKU9003173C9"}, {"Denominacion", "ESCUELA KEMPER URGATE"}});
    Fila(e.con(), "SUCURSALES", {{"SUCURSAL", "1"}, {"CP", "20000"}, {"REGIMEN", "601"}});
  }
  e.AgregaSerie(serie, caso.tipoDocumento, "30001000000500003416");
  Fila(e.con(), encabezado,
       {{"SUCURSAL", "1"}, {"SERIE", serie}, {"FOLIO", 10}, {"MONEDA", "MXN"}, {"TIPOCAMBIO", D("1")},
        {"FECHA", F("2026-03-02T09:05:07")}, {"SUBTOTAL", D("1000.00")}, {"DESCUENTO", D("0")},
        {"TOTAL", D("1160.00")}, {"NOMBRE", "UNIVERSIDAD ROBOTICA ESPAÑOLA"}, {"CP", "86900"}, {"RFC", "URE180429TM6"},
        {"METODOPAGO", "PPD"}, {"LugarExpedicion", "20000"}, {"REGIMEN", "601"}, {"COMPLEMENTO", ""},
        {"FORMAPAGO", "99"}, {"TipoDeComprobante", "I"}, {"Comp_Relacionados", 0}, {"UsoCFDI", "G01"},
        {"TotalImpuestosTrasladados", D("160.00")}, {"TotalImpuestosRetenidos", D("0")}, {"VersionCFDI", "4.0"},
        {"RegimenFiscalReceptor", "601"}, {"Exportacion", "01"}, {"CANCELADA", 0}});
  Fila(e.con(), detalle,
       {{"FOLIO", 10}, {"SERIE", serie}, {"PARTIDA", 1}, {"ARTICULO", "ART-1"}, {"DESCRIPCION", "Servicio de soporte"},
        {"CANTIDAD", D("2")}, {"UNIDAD", "Servicio"}, {"PRECIO", D("500")}, {"DESCUENTOART", D("0")},
        {"IMPORTE", D("1000")}, {"CONTROL", 1}, {"CLAVEPRODSERV", "43211503"}, {"CLAVEUNIDAD", "H87"},
        {"OBJETOIMP", "02"}});
  Fila(e.con(), "IMPUESTOS", {{"SERIE", serie}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                              {"RETENCIONOTRASLADO", "Traslado"}, {"BASE", D("1000")}, {"IMPUESTO", "002"},
                              {"TIPOFACTOR", "Tasa"}, {"TASAOCUOTA", D("0.16")}, {"IMPORTE", D("160")}});
  caso.cambia(e.con());
}




void CargaCatalogosComercioExterior(Conexion& c) {
  for (const char* tabla : {"CAT_PAIS", "CAT_ESTADOS", "CAT_MUNICIPIO", "CAT_LOCALIDAD", "CAT_COLONIA", "CAT_FRACCIONARANCELARIA", "CAT_UNIDADADUANA"}) {
    QFile f(DatoPrueba(QStringLiteral("comercioexterior/%1.tsv").arg(QLatin1String(tabla))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList columnas = lineas.value(0).split(u'\t');
    Transaccion t(c);
    c.Ejecuta(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabla)));
    for (const QString& l : lineas.mid(1)) {
      if (l.isEmpty()) continue;
      const QStringList v = l.split(u'\t');
      QVariantList valores;
      for (int i = 0; i < columnas.size(); ++i) valores << v.value(i);
      c.Inserta(QLatin1String(tabla), columnas, valores);
    }
    t.Confirma();
  }
}

void SiembraComercioExterior(Conexion& c, const char* version, const QString& serie) {
  const bool v20 = QLatin1String(version) == QLatin1String("2.0");
  c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CExterior', RFC = 'XEXX010101000', NOMBRE = 'ACME INC', "
            "ResidenciaFiscal = 'USA', NumRegIdTrib = '123456789', UsoCFDI = 'S01', Exportacion = '02' "
            "WHERE SERIE = ? AND FOLIO = 10",
            {serie});
  CargaCatalogosComercioExterior(c);
  Fila(c, "COMERCIOEXTERIOR",
       {{"SERIE", serie}, {"FOLIO", 10}, {"VERSION", version}, {"MOTIVOTRASLADO", ""},
        {"TIPOOPERACION", v20 ? QVariant() : QVariant("2")}, {"CLAVEDEPEDIMENTO", "A1"}, {"CERTIFICADOORIGEN", "0"},
        {"INCOTERM", "FOB"}, {"SUBDIVISION", v20 ? QVariant() : QVariant("0")}, {"OBSERVACIONES", ""},
        {"TIPOCAMBIOUSD", D("20.5")}, {"TOTALUSD", D("48.78")}, {"ECALLE", "Av. Reforma 10"}, {"EESTADO", "Jalisco"},
        {"EPAIS", "México"}, {"ECODIGOPOSTAL", "44100"}, {"RNUMREGIDTRIB", "123456789"}, {"RCALLE", "Congress Ave 100"},
        {"RESTADO", "TX"},
        {"RPAIS", "USA"}, {"RCODIGOPOSTAL", "77001"}});
  Fila(c, "COMERCIOEXTERIORMERCANCIA",
       {{"SERIE", serie}, {"FOLIO", 10}, {"PARTIDA", 1}, {"NOIDENTIFICACION", "ART-1"},
        {"FRACCIONARANCELARIA", v20 ? "8471300199" : "84713001"}, {"CANTIDADADUANA", D("2")}, {"UNIDADADUANA", "06"},
        {"VALORUNITARIOADUANA", D("24.39")}, {"VALORDOLARES", D("48.78")}});
}

const std::vector<CasoDocumento>& CasosDocumento() {
  static const std::vector<CasoDocumento> casos = {
    {"textos",
     [](Conexion& c) {
       c.Ejecuta("UPDATE DETFAC SET DESCRIPCION = ?, ARTICULO = ?, UNIDAD = ?",
                 {QStringLiteral("  Tornillo d\u00B4acero  &  <tuerca> \u201Cgrande\u201D ni\u00F1o \u2014 \u2026 "
                                 "\u20AC \u2122 caf\u00E9   "),
                  QStringLiteral("O'HARA\u2019S"), QStringLiteral("Pieza   ")});
       // A control character the capture now refuses, as rows stored before may hold:
       // written by the engine itself, the string leaves it out.
       c.Ejecuta(QStringLiteral("UPDATE FACTURAS SET NOMBRE = ? || %1").arg(c.EsPostgreSQL() ? "chr(2)" : "char(2)"),
                 {QStringLiteral("Pe\u00F1a & O'Brien \t Asociados")});
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"|O'HARA'S|", "|Tornillo d'acero & <tuerca> \"grande\u201D ni\u00D1o \u2014 \u2026 \u20AC \u2122 café|",
      "|PEÑA & O'BRIEN ASOCIADOS|", "|Pieza|"},
     {"''", "&amp;", "&lt;"}},
    {"global",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET RFC = 'XAXX010101000', NOMBRE = 'PUBLICO EN GENERAL', UsoCFDI = 'G03'");
       // A global invoice's lines are captured with quantity 1.
       c.Ejecuta("UPDATE DETFAC SET CANTIDAD = ?, PRECIO = ?", {D("1"), D("1000")});
       Fila(c, "INFORMACIONGLOBAL", {{"SUCURSAL", "1"}, {"SERIE", "A"}, {"FOLIO", 10}, {"PERIODICIDAD", "05"},
                                     {"MESES", "13"}, {"AÑO", "2026"}});
       Impuesto(c, 1, 2, "Retencion", "1000", "001", "Tasa", "0.10", "100");
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"|05|13|2026|EKU9003173C9|ESCUELA KEMPER URGATE|621|XAXX010101000|PUBLICO EN GENERAL|20000|616|S01|",
      "|01010101|ART-1|1.000000|ACT|Venta|1000.000000|1000.000000|02|1000.000000|002|Tasa|0.160000|160.000000|1000.00|"},
     {"|001|", "|Servicio|"},
     // The two-month period is regime 621's, people's only: the test certificate's company cannot issue it.
     "CFDI40141"},
    {"nota_credito_relacionados",
     [](Conexion& c) {
       c.Ejecuta("UPDATE NOTASCRED SET TipoDeComprobante = 'E', Comp_Relacionados = 1");
       for (const char* u : {"B2C3D4E5-0000-4000-8000-000000000002", "A1B2C3D4-0000-4000-8000-000000000001"})
         Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 10}, {"SERIE", "A"}, {"TIPORELACION", "01"}, {"UUID", u}});
       Fila(c, "COMP_RELACIONADOS", {{"FOLIO", 10}, {"SERIE", "A"}, {"TIPORELACION", "07"},
                                     {"UUID", "C0000000-0000-4000-8000-000000000003"}});
     },
     "NotasCred", "NOTASCRED", "DETNCRED",
     {"|E|01|PPD|20000|01|A1B2C3D4-0000-4000-8000-000000000001|B2C3D4E5-0000-4000-8000-000000000002|07|"
      "C0000000-0000-4000-8000-000000000003|EKU9003173C9|"},
     {}},
    {"traslado",
     [](Conexion& c) {
       c.Ejecuta("UPDATE TRASLADOS SET TipoDeComprobante = 'T', RFC = 'EKU9003173C9', NOMBRE = 'ESCUELA KEMPER URGATE', "
                 "CP = '20000', UsoCFDI = 'S01'");
       c.Ejecuta("UPDATE DETTRASLADOS SET OBJETOIMP = '01'");
     },
     "Traslados", "TRASLADOS", "DETTRASLADOS",
     {"|A|10|2026-03-02T09:05:07|30001000000500003416|0.00|MXN|0.00|T|01|20000|", "|1000.000000|01||"},
     {"|99|", "CREDITO", "|PPD|", "|160.00|"}},
    {"impuestos",
     [](Conexion& c) {
       Linea(c, 2, "Libro", "300");
       Impuesto(c, 2, 1, "Traslado", "300", "002", "Exento", "0", "0");
       Linea(c, 3, "Refresco", "200");
       Impuesto(c, 3, 1, "Traslado", "200", "003", "Cuota", "1.5", "300");
       Impuesto(c, 1, 2, "Retencion", "1000", "001", "Tasa", "0.10", "100");
       Impuesto(c, 1, 3, "Retencion", "1000", "002", "Tasa", "0.106667", "106.67");
       c.Ejecuta("UPDATE FACTURAS SET SUBTOTAL = ?, TOTAL = ?, TotalImpuestosTrasladados = ?, TotalImpuestosRetenidos = ?",
                 {D("1500.00"), D("1753.33"), D("460.00"), D("206.67")});
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"|300.000000|002|Exento|", "|200.000000|003|Cuota|1.500000|300.000000|",
      // A retention rounded to the currency is written with its decimals.
      "|1000.000000|001|Tasa|0.100000|100.000000|1000.000000|002|Tasa|0.106667|106.67|",
      "|001|100.00|002|106.67|206.67|300.00|002|Exento|1000.00|002|Tasa|0.160000|160.00|200.00|003|Cuota|1.500000|"
      "300.00|460.00||"},
     {}},
    // Quantities and prices of six decimals: the same amounts, and so the same
    // string, on both engines, and each Importe is Cantidad x ValorUnitario.
    {"seis_decimales",
     [](Conexion& c) {
       c.Ejecuta("UPDATE DETFAC SET CANTIDAD = ?, PRECIO = ?, IMPORTE = ?", {D("5"), D("0.536750"), D("2.683750")});
       c.Ejecuta("UPDATE IMPUESTOS SET BASE = ?, IMPORTE = ?", {D("2.683750"), D("0.429400")});
       c.Ejecuta("UPDATE FACTURAS SET SUBTOTAL = ?, TOTAL = ?, TotalImpuestosTrasladados = ?",
                 {D("2.68"), D("3.11"), D("0.43")});
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"||4.0|A|10|2026-03-02T09:05:07|99|30001000000500003416|CREDITO|2.68|MXN|3.11|I|01|PPD|20000|",
      "|43211503|ART-1|5.000000|H87|Servicio|Servicio de soporte|0.536750|2.683750|02|2.683750|002|Tasa|0.160000|"
      "0.429400|2.68|002|Tasa|0.160000|0.43|0.43||"},
     {}},
    {"dolares",
     [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET MONEDA = 'USD', TIPOCAMBIO = ?", {D("17.5")}); },
     "Facturas", "FACTURAS", "DETFAC",
     {"|1000.00|USD|17.500000|1160.00|I|"},
     {}},
    {"yenes",
     [](Conexion& c) { c.Ejecuta("UPDATE FACTURAS SET MONEDA = 'JPY', TIPOCAMBIO = ?", {D("0.125")}); },
     "Facturas", "FACTURAS", "DETFAC",
     {"|CREDITO|1000|JPY|0.125000|1160|I|", "|0.160000|160.000000|1000|002|Tasa|0.160000|160|160||"},
     {}},
    {"aduanas_y_predial",
     [](Conexion& c) {
       Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                                  {"NOPEDIMENTOCONCATENADO", "23  47  3807  3002321"}});
       c.Ejecuta("UPDATE DETFAC SET CLAVEPREDIAL = '12345678'");
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"|160.000000|23 47 3807 3002321|12345678|"},
     {}},
    {"comercio_exterior",
     [](Conexion& c) {
       c.Ejecuta("UPDATE FACTURAS SET COMPLEMENTO = 'CExterior', RFC = 'XEXX010101000', NOMBRE = 'ACME INC', "
                 "ResidenciaFiscal = 'USA', NumRegIdTrib = '123456789', UsoCFDI = 'S01', Exportacion = '02'");
       Fila(c, "DATOSADUANALES", {{"SERIE", "A"}, {"FOLIO", 10}, {"CONTROL", 1}, {"PARTIDA", 1},
                                  {"NOPEDIMENTOCONCATENADO", "23  47  3807  3002321"}});
     },
     "Facturas", "FACTURAS", "DETFAC",
     {"|XEXX010101000|ACME INC|20000|USA|123456789|616|S01|"},
     {"3002321"},
     // The receiver's foreign data without the complement's rows: a final export without its complement.
     "CFDI40122"},
    {"comercio_exterior_20", [](Conexion& c) { SiembraComercioExterior(c, "2.0"); },
     "Facturas", "FACTURAS", "DETFAC",
     {"|2.0|A1|0|FOB|20.50|48.78|Av. Reforma 10|JAL|MEX|44100|123456789|Congress Ave 100|TX|USA|77001|ART-1|8471300199|"
      "2.000|06|"
      "24.39|48.78||"},
     {"|1.1|", "|2|A1|"}},
  };
  return casos;
}

void CargaCatalogosNotarios(Conexion& c) {
  QFile f(DatoPrueba(QStringLiteral("catalogs/ret_20_entidades_federativas.sql")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QRegularExpression fila(QStringLiteral("VALUES\\('([^']*)','([^']*)'"));
  int n = 0;
  for (auto m = fila.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
    const auto x = m.next();
    Fila(c, "CAT_ENTIDADESFEDERATIVAS", {{"CLAVE", x.captured(1)}, {"DESCRIPCION", x.captured(2)}});
    ++n;
  }
  ASSERT_EQ(n, 32);
  for (const auto& [clave, descripcion] : {std::pair{"01", "Terreno"}, std::pair{"03", "Casa habitación"}})
    Fila(c, "CAT_TIPOINMUEBLE", {{"CLAVE", clave}, {"DESCRIPCION", QString::fromUtf8(descripcion)}});
  if (c.Escalar("SELECT COUNT(*) FROM CAT_PAIS WHERE C_PAIS = 'MEX'").toInt() == 0)
    Fila(c, "CAT_PAIS", {{"C_PAIS", "MEX"}, {"DESCRIPCION", QString::fromUtf8("México")}});
}

bool OpensslVerificaSello(const QByteArray& certificadoBase64, const QByteArray& cadena, const QByteArray& selloBase64) {
  QTemporaryDir dir;
  auto escribe = [&](const char* nombre, const QByteArray& datos) {
    QFile f(dir.filePath(QLatin1String(nombre)));
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
  };
  if (!escribe("cert.der", QByteArray::fromBase64(certificadoBase64)) || !escribe("cadena.txt", cadena) ||
      !escribe("sello.bin", QByteArray::fromBase64(selloBase64)))
    return false;
  QProcess p;
  p.setWorkingDirectory(dir.path());
  p.start("openssl", {"x509", "-inform", "DER", "-in", "cert.der", "-pubkey", "-noout", "-out", "pub.pem"});
  if (!p.waitForFinished() || p.exitCode() != 0) return false;
  p.start("openssl", {"dgst", "-sha256", "-verify", "pub.pem", "-signature", "sello.bin", "cadena.txt"});
  return p.waitForFinished() && p.exitCode() == 0 && p.readAllStandardOutput().contains("Verified OK");
}

QByteArray SinAddenda(const QByteArray& xml) {
  const qsizetype inicio = xml.indexOf("<cfdi:Addenda>");
  if (inicio < 0) return xml;
  const qsizetype linea = xml.lastIndexOf('\n', inicio) + 1;
  const qsizetype fin = xml.indexOf('\n', xml.indexOf("</cfdi:Addenda>")) + 1;
  return xml.left(linea) + xml.mid(fin);
}
