// The schema check's refusals in the user's words: a SAT schema-valid invoice
// with one attribute changed to a value its pattern refuses; the message names
// the element and attribute and says what the field takes, never the pattern.
// Values of the SAT's catalogs (goods, units, hazardous materials, currencies,
// countries, vehicle configurations) are accepted and refused as the schemas list them, and the first fault of the
// document is the one named whatever kind each fault is.
#include "cfdi/EsquemasSat.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QUrl>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include "cfdi/AyudaCfdi.h"
#include "common/Pruebas.h"
#include "platform/xml/DocumentoXml.h"

namespace {

QByteArray Factura() {
  QFile f(DatoPrueba(QStringLiteral("cfdi/factura-valida-editada.xml")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(EsquemasSat, ElPatronRechazadoSeDiceEnPalabras) {
  ASSERT_EQ(RevisaEsquemasSat(Factura()), QString());
  const struct {
    const char *antes, *despues, *mensaje, *patron;
  } casos[] = {
      {"DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"5470A\"",
       "en el elemento cfdi:Receptor, atributo DomicilioFiscalReceptor, el valor \"5470A\" no tiene la forma que pide "
       "el SAT; debe ser 5 dígitos",
       "[0-9]{5}"},
      {"Rfc=\"MCI7306249Y1\"", "Rfc=\"MCI-7306249Y\"",
       "atributo Rfc, el valor \"MCI-7306249Y\" no tiene la forma que pide el SAT; debe ser un RFC: 3 o 4 letras, 6 "
       "dígitos de la fecha (aammdd) y 3 letras o dígitos de homoclave, sin blancos ni guiones",
       "[A-Z&"},
      {"NoIdentificacion=\"GAMEPAD007\"", "NoIdentificacion=\"GAME|PAD\"",
       "atributo NoIdentificacion, el valor \"GAME|PAD\" no tiene la forma que pide el SAT; debe ser de 1 a 100 "
       "caracteres, sin el carácter \"|\"",
       "{1,100}"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.antes);
    QByteArray xml = Factura();
    ASSERT_TRUE(xml.contains(c.antes));
    xml.replace(c.antes, c.despues);
    const QString mensaje = RevisaEsquemasSat(xml);
    EXPECT_TRUE(mensaje.contains(QString::fromUtf8(c.mensaje))) << mensaje.toStdString();
    EXPECT_FALSE(mensaje.contains(QString::fromUtf8(c.patron))) << mensaje.toStdString();
  }
}

// A complement the program ships no schema for is left out of the check, with
// whatever it holds, declared on its element or on the root; the rest is still
// checked.
TEST(EsquemasSat, UnComplementoSinEsquemaSeDejaAlPac) {
  const QByteArray otro =
      "<otro:Cosa xmlns:otro=\"urn:otro\" a=\"1\"><otro:Hijo/><cfdi:Emisor Rfc=\"no es un rfc\"/></otro:Cosa>";
  const QByteArray raiz = "<cfdi:Comprobante xmlns:otro=\"urn:otro\" ";
  const struct {
    const char* caso;
    bool enLaRaiz;
    const char *antes, *despues, *mensaje;
  } casos[] = {
      {"declarado en su elemento", false, "", "", ""},
      {"declarado en la raíz", true, "", "", ""},
      {"con una falta fuera de él", false, "DomicilioFiscalReceptor=\"54700\"", "DomicilioFiscalReceptor=\"5470A\"",
       "en el elemento cfdi:Receptor, atributo DomicilioFiscalReceptor, el valor \"5470A\""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    QByteArray xml = Factura();
    if (*c.antes) xml.replace(c.antes, c.despues);
    QByteArray complemento = otro;
    if (c.enLaRaiz) {
      complemento.replace(" xmlns:otro=\"urn:otro\"", "");
      xml.replace("<cfdi:Comprobante ", raiz);
    }
    xml.replace("</cfdi:Comprobante>", "<cfdi:Complemento>" + complemento + "</cfdi:Complemento></cfdi:Comprobante>");
    const QString mensaje = RevisaEsquemasSat(xml);
    if (*c.mensaje)
      EXPECT_TRUE(mensaje.contains(QString::fromUtf8(c.mensaje))) << mensaje.toStdString();
    else
      EXPECT_EQ(mensaje.toStdString(), "");
  }
}

// The invoice with the Carta Porte 3.1 of the tests as its complement.
QByteArray FacturaConCartaPorte() {
  QFile f(DatoPrueba(QStringLiteral("cfdi/cartaporte31-elemento.xml")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray xml = Factura();
  xml.replace("</cfdi:Comprobante>", "<cfdi:Complemento>" + f.readAll().trimmed() + "</cfdi:Complemento></cfdi:Comprobante>");
  return xml;
}

// Values of the large catalogs, changed in the invoice with the Carta Porte,
// and the message that names the first fault ("" for none).
const char* const kMercancia = "BienesTransp=\"10101500\"";
const char* const kPeligroso = "BienesTransp=\"12352104\"";
const struct {
  const char* caso;
  std::vector<std::pair<const char*, const char*>> cambios;
  const char* mensaje;
} kCasosCatalogos[] = {
    {"tal cual", {}, ""},
    {"otra clave del catálogo", {{kMercancia, "BienesTransp=\"50192100\""}}, ""},
    {"clave con blancos que el esquema colapsa", {{kMercancia, "BienesTransp=\" 10101500  \""}}, ""},
    {"clave de bienes fuera del catálogo", {{kMercancia, "BienesTransp=\"10101599\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo BienesTransp, el valor \"10101599\" no está en el catálogo del SAT."},
    {"clave de material peligroso fuera del catálogo", {{"CveMaterialPeligroso=\"1170\"", "CveMaterialPeligroso=\"117\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo CveMaterialPeligroso, el valor \"117\" no está en el catálogo del SAT."},
    {"clave de unidad del concepto fuera del catálogo", {{"ClaveUnidad=\"H87\" Unidad=\"PIEZA\"", "ClaveUnidad=\"H8\" Unidad=\"PIEZA\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cfdi:Concepto, atributo ClaveUnidad, el valor \"H8\" no está en el catálogo del SAT."},
    {"clave de unidad de la mercancía fuera del catálogo", {{"ClaveUnidad=\"H87\" MaterialPeligroso", "ClaveUnidad=\"h87\" MaterialPeligroso"}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo ClaveUnidad, el valor \"h87\" no está en el catálogo del SAT."},
    {"una falta de forma antes de la clave", {{"IDUbicacion=\"DE000002\"", "IDUbicacion=\"XX000002\""}, {kPeligroso, "BienesTransp=\"1\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Ubicacion, atributo IDUbicacion, el valor \"XX000002\" no tiene la forma que pide el SAT; debe ser OR o DE seguido de 6 dígitos."},
    {"una falta de forma después de la clave", {{kMercancia, "BienesTransp=\"1\""}, {"PlacaVM=\"501AAA\"", "PlacaVM=\"501-AAA\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo BienesTransp, el valor \"1\" no está en el catálogo del SAT."},
    {"la clave antes que otro atributo del mismo elemento", {{kMercancia, "BienesTransp=\"1\""}, {"PesoEnKg=\"1500.000\"", "PesoEnKg=\"uno\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo BienesTransp, el valor \"1\" no está en el catálogo del SAT."},
    {"otro atributo antes que la clave en el mismo elemento",
     {{"BienesTransp=\"10101500\" Descripcion=\"Ganado vivo\" Cantidad=\"10.000000\"",
       "Cantidad=\"diez\" Descripcion=\"Ganado vivo\" BienesTransp=\"1\""}},
     "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo Cantidad, el valor \"diez\" no es válido."},
    {"un atributo obligatorio que falta junto a la clave", {{"Descripcion=\"Ganado vivo\" ", ""}, {kMercancia, "BienesTransp=\"1\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Mercancia, atributo BienesTransp, el valor \"1\" no está en el catálogo del SAT."},
    {"un elemento inesperado antes de la clave", {{"</cartaporte31:Ubicaciones>", "</cartaporte31:Ubicaciones><cartaporte31:Otra/>"}, {kMercancia, "BienesTransp=\"1\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Otra, el elemento no va en este lugar del documento."},
    {"moneda fuera del catálogo", {{"Moneda=\"MXN\"", "Moneda=\"MXX\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cfdi:Comprobante, atributo Moneda, el valor \"MXX\" no está en el catálogo del SAT."},
    {"país fuera del catálogo antes de una falta de forma", {{"Pais=\"MEX\" CodigoPostal=\"44100\"", "Pais=\"MX\" CodigoPostal=\"44100\""}, {"IDUbicacion=\"DE000002\"", "IDUbicacion=\"XX000002\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Domicilio, atributo Pais, el valor \"MX\" no está en el catálogo del SAT."},
    {"unidad de peso fuera del catálogo después de una falta de forma", {{"IDUbicacion=\"OR000001\"", "IDUbicacion=\"XX000001\""}, {"UnidadPeso=\"KGM\"", "UnidadPeso=\"KGX\""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Ubicacion, atributo IDUbicacion, el valor \"XX000001\" no tiene la forma que pide el SAT; debe ser OR o DE seguido de 6 dígitos."},
    {"configuración vehicular fuera del catálogo en un elemento al que le falta un atributo", {{"ConfigVehicular=\"C2\"", "ConfigVehicular=\"C9\""}, {" PlacaVM=\"501AAA\"", ""}}, "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:IdentificacionVehicular, atributo ConfigVehicular, el valor \"C9\" no está en el catálogo del SAT."},
    {"la estación fuera del catálogo en la única ubicación, a la que le falta la otra",
     {{"<cartaporte31:Ubicacion TipoUbicacion=\"Destino\" IDUbicacion=\"DE000002\" RFCRemitenteDestinatario=\"URE180429TM6\" "
       "NombreRemitenteDestinatario=\"UNIVERSIDAD ROBOTICA ESPAÑOLA\" FechaHoraSalidaLlegada=\"2026-03-03T18:30:00\" "
       "DistanciaRecorrida=\"120.50\"><cartaporte31:Domicilio Calle=\"Av. Juárez\" NumeroExterior=\"120\" Municipio=\"017\" "
       "Estado=\"TAB\" Pais=\"MEX\" CodigoPostal=\"86900\"/></cartaporte31:Ubicacion>",
       ""},
      {"IDUbicacion=\"OR000001\"", "IDUbicacion=\"OR000001\" NumEstacion=\"PM999\""}},
     "El documento no cumple los esquemas del SAT y no se envió a timbrar: en el elemento cartaporte31:Ubicacion, atributo NumEstacion, el valor \"PM999\" no está en el catálogo del SAT."},
};

// The same invoice with the Carta Porte's namespace declared on its root, as the
// program writes it.
QByteArray FacturaConCartaPorteEnLaRaiz() {
  const QByteArray espacio = " xmlns:cartaporte31=\"http://www.sat.gob.mx/CartaPorte31\"";
  QByteArray xml = FacturaConCartaPorte();
  EXPECT_TRUE(xml.contains(espacio));
  xml.replace(espacio, "");
  xml.replace("<cfdi:Comprobante ", "<cfdi:Comprobante" + espacio + " ");
  return xml;
}

// The invoice with the Carta Porte of the tests after a case's changes.
QByteArray ConCambios(const std::vector<std::pair<const char*, const char*>>& cambios, bool enLaRaiz = false) {
  QByteArray xml = enLaRaiz ? FacturaConCartaPorteEnLaRaiz() : FacturaConCartaPorte();
  for (const auto& [antes, despues] : cambios) {
    EXPECT_TRUE(xml.contains(antes)) << antes;
    xml.replace(antes, despues);
  }
  return xml;
}

// With the complement's namespace declared on its element or on the root: the
// catalogs are looked up after the check or as the document is read.
TEST(EsquemasSat, LosCatalogosGrandesSeRevisanComoLosListaElEsquema) {
  for (const bool enLaRaiz : {false, true})
    for (int vez = 0; vez < 2; ++vez)
      for (const auto& c : kCasosCatalogos) {
        SCOPED_TRACE(std::string(c.caso) + (enLaRaiz ? ", en la raíz" : ""));
        EXPECT_EQ(RevisaEsquemasSat(ConCambios(c.cambios, enLaRaiz)).toStdString(), c.mensaje);
      }
}

// The same cases checked against the schemas as the SAT publishes them, read
// from a folder: libxml2 with every catalog listed in full and the check that
// looks the large ones up find the same documents valid, and the lookup names
// the first value out of a catalog.
TEST(EsquemasSat, LosCatalogosBuscadosDanLoQueLibxml2ConLosCatalogosCompletos) {
  const QString sat = DatoPrueba(QStringLiteral("cfdi/sat/sitio_internet/cfd/"));
  const QByteArray envoltura =
      QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                     "<xs:import namespace=\"http://www.sat.gob.mx/cfd/4\" schemaLocation=\"%1\"/>"
                     "<xs:import namespace=\"http://www.sat.gob.mx/CartaPorte31\" schemaLocation=\"%2\"/></xs:schema>")
          .arg(QUrl::fromLocalFile(sat + QStringLiteral("4/cfdv40.xsd")).toString(),
               QUrl::fromLocalFile(sat + QStringLiteral("CartaPorte/CartaPorte31.xsd")).toString())
          .toUtf8();
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(envoltura.constData(), int(envoltura.size()));
  xmlSchemaPtr completo = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  ASSERT_TRUE(completo);
  const QStringList archivos{QStringLiteral("4/cfdv40.xsd"), QStringLiteral("CartaPorte/CartaPorte31.xsd")};
  for (const auto& c : kCasosCatalogos) {
    SCOPED_TRACE(c.caso);
    const QByteArray xml = ConCambios(c.cambios);
    const QString buscado = MensajesEsquemasSat(sat, archivos, xml);
    EXPECT_EQ(buscado.isEmpty(), ErroresContraEsquema(completo, xml, "documento.xml").isEmpty()) << buscado.toStdString();
    // The document already parsed gives the same messages, its catalogs looked up after the parse.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "documento.xml", nullptr, XML_PARSE_NONET);
    EXPECT_EQ(MensajesEsquemasSat(sat, archivos, doc).toStdString(), buscado.toStdString());
    xmlFreeDoc(doc);
    if (QByteArray(c.mensaje).contains("no está en el catálogo del SAT"))
      EXPECT_TRUE(buscado.contains(QString::fromUtf8(c.mensaje).section(QStringLiteral(", el valor"), 1))) << buscado.toStdString();
  }
  xmlSchemaFree(completo);
}

// The check decided while the document is read gives the tree's verdict. Over
// every document of the test data, every case of the tests above and the test
// invoices changed in ways that reach the parser, the schemas and the catalogs
// differently: whatever ValidoAlLeer finds valid the tree finds valid, and it
// answers the program's own valid documents itself once their set is compiled,
// handing on the tree it read them into.
TEST(EsquemasSat, LoValidoAlLeerEsLoValidoEnElArbol) {
  std::vector<std::pair<std::string, QByteArray>> documentos;
  QDirIterator datos(DatoPrueba(QString()), {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories);
  while (datos.hasNext()) {
    QFile f(datos.next());
    if (f.open(QIODevice::ReadOnly)) documentos.emplace_back(f.fileName().toStdString(), f.readAll());
  }
  for (const bool enLaRaiz : {false, true})
    for (const auto& c : kCasosCatalogos) documentos.emplace_back(std::string(c.caso) + (enLaRaiz ? ", en la raíz" : ""), ConCambios(c.cambios, enLaRaiz));
  const std::pair<const char*, const char*> cambios[] = {
      {"<cfdi:Emisor ", "\n  <!-- un comentario -->\n  <cfdi:Emisor "},
      {"<cfdi:Emisor ", "<!DOCTYPE x><cfdi:Emisor "},
      {"<cfdi:Comprobante ", "<!DOCTYPE cfdi:Comprobante [<!ATTLIST cfdi:Comprobante Exportacion CDATA \"01\">]><cfdi:Comprobante "},
      {"<cfdi:Emisor ", "<cfdi:Emisor  Nuevo=\"1\" "},
      {"Moneda=\"MXN\"", "Moneda=\"&#77;XN\""},
      {"Moneda=\"MXN\"", "Moneda=\" MXN\""},
      {"Moneda=\"MXN\"", "Moneda=\"MXX\""},
      {"Moneda=\"MXN\"", "Moneda=\"MXN\" xmlns:x=\"urn:x\" x:Moneda=\"MXX\""},
      {"</cfdi:Comprobante>", "<cfdi:Complemento><otro:Cosa xmlns:otro=\"urn:otro\"/></cfdi:Complemento></cfdi:Comprobante>"},
      {"</cfdi:Comprobante>", "<cfdi:Complemento> </cfdi:Complemento></cfdi:Comprobante>"},
      {"</cfdi:Comprobante>", "<cfdi:Otro/></cfdi:Comprobante>"},
      {"</cfdi:Comprobante>", "texto</cfdi:Comprobante>"},
      {"<cfdi:Comprobante ", "<cfdi:Comprobante xmlns:pago20=\"http://www.sat.gob.mx/Pagos20\" "},
      {"<cfdi:Comprobante ", "<cfdi:Comprobante version=\"3.2\" "},
      {"</cfdi:Comprobante>", ""},
  };
  for (const auto& [antes, despues] : cambios) {
    QByteArray xml = Factura();
    ASSERT_TRUE(xml.contains(antes)) << antes;
    documentos.emplace_back(std::string("cambio ") + despues, xml.replace(xml.indexOf(antes), qsizetype(std::strlen(antes)), despues));
  }
  for (const auto& [nombre, xml] : documentos) {
    SCOPED_TRACE(nombre);
    const QString arbol = RevisaEsquemasSatEnArbol(xml);  // compiles the document's set
    const bool alLeer = ValidoAlLeer(xml);
    if (alLeer) EXPECT_EQ(arbol.toStdString(), "");
    // The tree the check hands on is the one a parse for reading makes, and only of what it found valid as it read.
    DocumentoXml leido, propio;
    EXPECT_EQ(RevisaEsquemasSat(xml, leido), arbol);
    EXPECT_EQ(leido.Cargado(), alLeer);
    if (leido.Cargado()) {
      ASSERT_TRUE(propio.CargaBytesParaLeer(xml));
      EXPECT_EQ(leido.BytesUtf8(), propio.BytesUtf8());
    }
  }
  // The program's own documents: their complements' namespaces declared on the root.
  for (const QByteArray& xml : {Factura(), FacturaConCartaPorteEnLaRaiz()}) {
    ASSERT_EQ(RevisaEsquemasSatEnArbol(xml), QString());
    EXPECT_TRUE(ValidoAlLeer(xml));
    DocumentoXml leido;
    EXPECT_EQ(RevisaEsquemasSat(xml, leido), QString());
    EXPECT_TRUE(leido.Cargado());
  }
}

}  // namespace
