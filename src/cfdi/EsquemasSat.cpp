#include "cfdi/EsquemasSat.h"

#include "platform/xml/DocumentoXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

static void IniciaRecursosEsquemas() { Q_INIT_RESOURCE(esquemas); }

namespace {

// The schemas compiled into the program (src/cfdi/esquemas, resource prefix
// /sat), reached through a scheme of our own so that relative imports between
// them resolve among them and nothing is read from the network or the disk.
constexpr char kEsquema[] = "tramelox-sat:/";

// Namespace of a document or complement -> its schema.
const struct {
  const char* espacio;
  const char* esquema;
} kEsquemas[] = {
    {"http://www.sat.gob.mx/cfd/4", "4/cfdv40.xsd"},
    {"http://www.sat.gob.mx/cfd/3", "3/cfdv33.xsd"},
    // CFDI 3.2 and 3.0 share the 3.3 namespace; the root's version chooses them.
    {"http://www.sat.gob.mx/cfd/3", "3/cfdv32.xsd"},
    {"http://www.sat.gob.mx/cfd/3", "3/cfdv3.xsd"},
    {"http://www.sat.gob.mx/Pagos20", "Pagos/Pagos20.xsd"},
    {"http://www.sat.gob.mx/Pagos", "Pagos/Pagos10.xsd"},
    {"http://www.sat.gob.mx/implocal", "implocal/implocal.xsd"},
    {"http://www.sat.gob.mx/iedu", "iedu/iedu.xsd"},
    {"http://www.sat.gob.mx/ine", "ine/ine11.xsd"},
    {"http://www.sat.gob.mx/notariospublicos", "notariospublicos/notariospublicos.xsd"},
    {"http://www.sat.gob.mx/servicioparcialconstruccion", "servicioparcialconstruccion/servicioparcialconstruccion.xsd"},
    {"http://www.sat.gob.mx/vehiculousado", "vehiculousado/vehiculousado.xsd"},
    {"http://www.sat.gob.mx/detallista", "detallista/detallista.xsd"},
    {"http://www.sat.gob.mx/ComercioExterior11", "ComercioExterior11/ComercioExterior11.xsd"},
    {"http://www.sat.gob.mx/ComercioExterior20", "ComercioExterior20/ComercioExterior20.xsd"},
    {"http://www.sat.gob.mx/CartaPorte31", "CartaPorte/CartaPorte31.xsd"},
    {"http://www.sat.gob.mx/CartaPorte20", "CartaPorte/CartaPorte20.xsd"},
    {"http://www.sat.gob.mx/CartaPorte", "CartaPorte/CartaPorte.xsd"},
    {"http://www.sat.gob.mx/TimbreFiscalDigital", "TimbreFiscalDigital/TimbreFiscalDigitalv11.xsd"},
    // Withholding documents and their complements, under the SAT's own paths.
    {"http://www.sat.gob.mx/esquemas/retencionpago/2", "esquemas/retencionpago/2/retencionpagov2.xsd"},
    {"http://www.sat.gob.mx/esquemas/retencionpago/1/dividendos",
     "esquemas/retencionpago/1/dividendos/dividendos.xsd"},
    {"http://www.sat.gob.mx/esquemas/retencionpago/1/intereses", "esquemas/retencionpago/1/intereses/intereses.xsd"},
    {"http://www.sat.gob.mx/esquemas/retencionpago/1/pagosaextranjeros",
     "esquemas/retencionpago/1/pagosaextranjeros/pagosaextranjeros.xsd"},
};
// The document namespaces whose unknown children (complements and addenda the
// program ships no schema for) are left out of the copy checked.
bool EsEspacioCfdi(const xmlChar* uri) {
  if (!uri) return false;
  const char* href = reinterpret_cast<const char*>(uri);
  return std::strcmp(href, "http://www.sat.gob.mx/cfd/4") == 0 || std::strcmp(href, "http://www.sat.gob.mx/cfd/3") == 0 ||
         std::strcmp(href, "http://www.sat.gob.mx/esquemas/retencionpago/2") == 0;
}
bool EsEspacioCfdi(const xmlNs* ns) { return ns && EsEspacioCfdi(ns->href); }

const char* EsquemaDe(const xmlChar* uri) {
  if (!uri) return nullptr;
  for (const auto& e : kEsquemas)
    if (std::strcmp(reinterpret_cast<const char*>(uri), e.espacio) == 0) return e.esquema;
  return nullptr;
}
const char* EsquemaDe(const xmlNs* ns) { return ns ? EsquemaDe(ns->href) : nullptr; }

xmlExternalEntityLoader gCargadorAnterior = nullptr;

// The folder the program's own schemas are read from.
const QString kRecursos = QStringLiteral(":/sat/");

QByteArray LeeEsquema(const QString& carpeta, const QString& ruta) {
  QFile f(carpeta + ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// While a set is compiled (under gCandado): the folder its files are read from,
// and the schema files given in place of those there, by path (those whose
// large catalogs are checked by lookup).
const QString* gCarpeta = nullptr;
const std::map<QString, QByteArray>* gSustitutos = nullptr;

xmlParserInputPtr CargaEsquema(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (!url || std::strncmp(url, kEsquema, sizeof kEsquema - 1) != 0)
    return gCargadorAnterior ? gCargadorAnterior(url, id, ctxt) : nullptr;
  const QString ruta = QString::fromUtf8(url + sizeof kEsquema - 1);
  const QByteArray datos =
      gSustitutos && gSustitutos->count(ruta) ? gSustitutos->at(ruta) : LeeEsquema(gCarpeta ? *gCarpeta : kRecursos, ruta);
  if (datos.isEmpty()) return nullptr;
  xmlParserInputBufferPtr buffer =
      xmlParserInputBufferCreateMem(datos.constData(), int(datos.size()), XML_CHAR_ENCODING_NONE);
  if (!buffer) return nullptr;
  xmlParserInputPtr entrada = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
  if (!entrada) {
    xmlFreeParserInputBuffer(buffer);
    return nullptr;
  }
  entrada->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
  return entrada;
}

void SinMensajes(void*, const char*, ...) {}

// The SAT's catalogs (the goods of a Carta Porte list tens of thousands of keys,
// the countries 250) cost libxml2 a walk over every listed value for each
// attribute of their type. A type of more than a few dozen values is compiled
// without them, and they are kept in a table looked up per attribute instead;
// the outcome is the schema's. Only a type whose every use is an attribute
// declared on a named element is taken so, and only when no other declaration
// of that element's attribute has another type.
constexpr int kValoresCatalogoGrande = 30;
constexpr char kXsd[] = "http://www.w3.org/2001/XMLSchema";
constexpr char kCadenaXsd[] = "{http://www.w3.org/2001/XMLSchema}string";

// Strings looked up by a view of them, without a copy.
struct HashVista {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using PorVista = std::unordered_map<std::string, T, HashVista, std::equal_to<>>;

struct Catalogo {
  std::unordered_set<std::string, HashVista, std::equal_to<>> valores;
  bool colapsa = false;   // whiteSpace collapse: blanks trimmed and runs made one
  bool reemplaza = false;  // whiteSpace replace (or collapse): tabs and line ends read as blanks
};

// An element's attribute whose values a catalog lists.
struct UsoCatalogo {
  std::string espacio, elemento;
  std::shared_ptr<const Catalogo> catalogo;
};

// Attribute name -> the elements' attributes of that name whose values a
// catalog lists: most attributes name none.
using CatalogosPorAtributo = PorVista<std::vector<UsoCatalogo>>;

struct Compilado {
  xmlSchemaPtr esquema = nullptr;
  CatalogosPorAtributo porAtributo;
};

bool EsXsd(xmlNodePtr n, const char* nombre) {
  return n && n->type == XML_ELEMENT_NODE && n->ns && n->ns->href &&
         std::strcmp(reinterpret_cast<const char*>(n->ns->href), kXsd) == 0 &&
         std::strcmp(reinterpret_cast<const char*>(n->name), nombre) == 0;
}

std::string Atributo(xmlNodePtr n, const char* nombre) {
  xmlChar* v = xmlGetNoNsProp(n, reinterpret_cast<const xmlChar*>(nombre));
  std::string r = v ? reinterpret_cast<const char*>(v) : "";
  if (v) xmlFree(v);
  return r;
}

// A QName of a schema attribute as "{namespace}local".
std::string NombreCompleto(xmlDocPtr doc, xmlNodePtr n, const std::string& qname) {
  const auto dos = qname.find(':');
  const std::string prefijo = dos == std::string::npos ? "" : qname.substr(0, dos);
  xmlNsPtr ns = xmlSearchNs(doc, n, prefijo.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefijo.c_str()));
  return '{' + std::string(ns ? reinterpret_cast<const char*>(ns->href) : "") + '}' +
         (dos == std::string::npos ? qname : qname.substr(dos + 1));
}

struct ArchivoEsquema {
  QString ruta;
  xmlDocPtr doc = nullptr;
  std::string destino;  // targetNamespace
  bool calificados = false;  // elementFormDefault="qualified"
};

// The element an attribute declaration belongs to, as "namespace element", or
// "" when it is declared elsewhere (globally, in a named type or a group).
std::string DuenoDe(const ArchivoEsquema& a, xmlNodePtr atributo) {
  for (xmlNodePtr p = atributo->parent; p && p->type == XML_ELEMENT_NODE; p = p->parent) {
    if (EsXsd(p, "element")) {
      const std::string nombre = Atributo(p, "name");
      if (nombre.empty()) return {};
      const bool global = EsXsd(p->parent, "schema");
      const std::string forma = Atributo(p, "form");
      const bool calificado = global || forma == "qualified" || (forma.empty() && a.calificados);
      return (calificado ? a.destino : std::string()) + '\x1f' + nombre;
    }
    if (EsXsd(p, "complexType") && !Atributo(p, "name").empty()) return {};
    if (!EsXsd(p, "complexType") && !EsXsd(p, "simpleContent") && !EsXsd(p, "complexContent") &&
        !EsXsd(p, "extension") && !EsXsd(p, "restriction"))
      return {};
  }
  return {};
}

template <typename F>
void CadaElemento(xmlNodePtr n, F&& f) {
  for (xmlNodePtr h = n ? n->children : nullptr; h; h = h->next)
    if (h->type == XML_ELEMENT_NODE) {
      f(h);
      CadaElemento(h, f);
    }
}

// The files of the set and those they import or include, read from `carpeta`;
// false when one cannot be read or is named outside it.
bool LeeArchivos(const QString& carpeta, const std::set<std::string>& raices, std::vector<ArchivoEsquema>& archivos) {
  std::vector<QString> pendientes;
  for (const auto& r : raices) pendientes.push_back(QString::fromStdString(r));
  std::set<QString> vistos(pendientes.begin(), pendientes.end());
  while (!pendientes.empty()) {
    const QString ruta = pendientes.back();
    pendientes.pop_back();
    const QByteArray datos = LeeEsquema(carpeta, ruta);
    xmlDocPtr doc = datos.isEmpty() ? nullptr
                                    : xmlReadMemory(datos.constData(), int(datos.size()), nullptr, nullptr,
                                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    ArchivoEsquema a{ruta, doc};
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    a.destino = Atributo(raiz, "targetNamespace");
    a.calificados = Atributo(raiz, "elementFormDefault") == "qualified";
    archivos.push_back(a);
    for (xmlNodePtr h = raiz ? raiz->children : nullptr; h; h = h->next) {
      if (!EsXsd(h, "import") && !EsXsd(h, "include") && !EsXsd(h, "redefine")) continue;
      const QString lugar = QString::fromStdString(Atributo(h, "schemaLocation"));
      if (lugar.isEmpty()) continue;
      if (lugar.contains(u':')) return false;
      const QString otra = QDir::cleanPath(QFileInfo(ruta).path() + u'/' + lugar);
      if (otra.startsWith(QLatin1String(".."))) return false;
      if (vistos.insert(otra).second) pendientes.push_back(otra);
    }
  }
  return true;
}

// Takes the large catalogs out of the files of a set: the files to compile in
// place of the shipped ones, and the attribute -> catalog table.
void SeparaCatalogos(const QString& carpeta, const std::set<std::string>& raices, std::map<QString, QByteArray>& sustitutos,
                     CatalogosPorAtributo& catalogos) {
  std::vector<ArchivoEsquema> archivos;
  const bool leidos = LeeArchivos(carpeta, raices, archivos);
  struct Candidato {
    size_t archivo;
    xmlNodePtr tipo;
    std::shared_ptr<Catalogo> catalogo;
    std::vector<std::string> usos;  // owner + '\x1f' + attribute
    bool vale = true;
  };
  std::map<std::string, Candidato> candidatos;
  if (leidos)
    for (size_t i = 0; i < archivos.size(); ++i)
      for (xmlNodePtr t = xmlDocGetRootElement(archivos[i].doc)->children; t; t = t->next) {
        if (!EsXsd(t, "simpleType") || Atributo(t, "name").empty()) continue;
        xmlNodePtr restriccion = nullptr;
        bool otro = false;
        for (xmlNodePtr h = t->children; h; h = h->next)
          if (EsXsd(h, "restriction") && !restriccion)
            restriccion = h;
          else if (h->type == XML_ELEMENT_NODE && !EsXsd(h, "annotation"))
            otro = true;
        if (!restriccion || otro || NombreCompleto(archivos[i].doc, restriccion, Atributo(restriccion, "base")) != kCadenaXsd)
          continue;
        auto c = std::make_shared<Catalogo>();
        bool soloValores = true;
        for (xmlNodePtr f = restriccion->children; f; f = f->next) {
          if (f->type != XML_ELEMENT_NODE) continue;
          if (EsXsd(f, "enumeration")) {
            c->valores.insert(Atributo(f, "value"));
          } else if (EsXsd(f, "whiteSpace")) {
            const std::string v = Atributo(f, "value");
            c->colapsa = v == "collapse";
            c->reemplaza = v == "collapse" || v == "replace";
          } else if (!EsXsd(f, "annotation")) {
            soloValores = false;
          }
        }
        if (soloValores && int(c->valores.size()) >= kValoresCatalogoGrande)
          candidatos['{' + archivos[i].destino + '}' + Atributo(t, "name")] = Candidato{i, t, c, {}};
      }
  if (candidatos.empty()) {
    for (auto& a : archivos) xmlFreeDoc(a.doc);
    return;
  }
  // Every use of a candidate, and the type of every attribute declared on an element.
  std::map<std::string, std::set<std::string>> tiposDeAtributo;
  for (const auto& a : archivos)
    CadaElemento(xmlDocGetRootElement(a.doc), [&](xmlNodePtr n) {
      const bool declaracion = EsXsd(n, "attribute") && !Atributo(n, "name").empty();
      std::string dueno = declaracion ? DuenoDe(a, n) : std::string();
      if (!dueno.empty()) {
        dueno += '\x1f' + Atributo(n, "name");
        const std::string tipo = Atributo(n, "type");
        tiposDeAtributo[dueno].insert(tipo.empty() ? "" : NombreCompleto(a.doc, n, tipo));
      }
      for (xmlAttrPtr p = n->properties; p; p = p->next) {
        const std::string nombre = reinterpret_cast<const char*>(p->name);
        if (nombre != "type" && nombre != "base" && nombre != "itemType" && nombre != "memberTypes") continue;
        const std::string valor = Atributo(n, nombre.c_str());
        size_t desde = 0;
        while (desde < valor.size()) {
          const size_t hasta = std::min(valor.find(' ', desde), valor.size());
          const auto c = candidatos.find(NombreCompleto(a.doc, n, valor.substr(desde, hasta - desde)));
          if (c != candidatos.end()) {
            if (nombre == "type" && !dueno.empty()) c->second.usos.push_back(dueno);
            else c->second.vale = false;
          }
          desde = hasta + 1;
        }
      }
    });
  std::set<size_t> cambiados;
  for (auto& [nombre, c] : candidatos) {
    for (const auto& uso : c.usos)
      if (tiposDeAtributo[uso].size() != 1) c.vale = false;
    if (!c.vale) continue;
    for (const auto& uso : c.usos) {
      // "namespace \x1f element \x1f attribute", as DuenoDe and its attribute name it.
      const size_t uno = uso.find('\x1f'), dos = uso.find('\x1f', uno + 1);
      catalogos[uso.substr(dos + 1)].push_back(UsoCatalogo{uso.substr(0, uno), uso.substr(uno + 1, dos - uno - 1), c.catalogo});
    }
    for (xmlNodePtr r = c.tipo->children; r; r = r->next)
      if (EsXsd(r, "restriction"))
        for (xmlNodePtr f = r->children; f;) {
          xmlNodePtr siguiente = f->next;
          if (EsXsd(f, "enumeration")) {
            xmlUnlinkNode(f);
            xmlFreeNode(f);
          }
          f = siguiente;
        }
    cambiados.insert(c.archivo);
  }
  for (const size_t i : cambiados) {
    xmlChar* texto = nullptr;
    int largo = 0;
    xmlDocDumpMemory(archivos[i].doc, &texto, &largo);
    sustitutos[archivos[i].ruta] = QByteArray(reinterpret_cast<const char*>(texto), largo);
    xmlFree(texto);
  }
  for (auto& a : archivos) xmlFreeDoc(a.doc);
}

// The key of a set of schema files of a folder.
std::string ClaveConjunto(const std::set<std::string>& archivos, const QString& carpeta) {
  std::string clave = carpeta.toStdString() + '|';
  for (const auto& a : archivos) clave += a + ';';
  return clave;
}

// The schemas for one set of schema files of a folder, compiled once and kept.
QMutex gCandado;
std::map<std::string, Compilado> gCompilados;

const Compilado& Compila(const std::set<std::string>& archivos, const QString& carpeta = kRecursos) {
  const std::string clave = ClaveConjunto(archivos, carpeta);
  QMutexLocker l(&gCandado);
  auto it = gCompilados.find(clave);
  if (it != gCompilados.end()) return it->second;
  static const bool iniciado = [] {
    IniciaRecursosEsquemas();
    gCargadorAnterior = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(CargaEsquema);
    return true;
  }();
  (void)iniciado;
  Compilado& compilado = gCompilados[clave];
  std::map<QString, QByteArray> sustitutos;
  SeparaCatalogos(carpeta, archivos, sustitutos, compilado.porAtributo);
  QString envoltura = QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
  for (const auto& e : kEsquemas)
    if (archivos.count(e.esquema))
      envoltura += QStringLiteral("<xs:import namespace=\"%1\" schemaLocation=\"%2%3\"/>")
                       .arg(QLatin1String(e.espacio), QLatin1String(kEsquema), QLatin1String(e.esquema));
  envoltura += QStringLiteral("</xs:schema>");
  const QByteArray b = envoltura.toUtf8();
  gCarpeta = &carpeta;
  gSustitutos = &sustitutos;
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewMemParserCtxt(b.constData(), int(b.size()));
  xmlSchemaSetParserErrors(pc, SinMensajes, SinMensajes, nullptr);
  compilado.esquema = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  gCarpeta = nullptr;
  gSustitutos = nullptr;
  return compilado;
}

// The set's schemas when they are compiled already; none otherwise.
const Compilado* CompiladoSiHay(const std::set<std::string>& archivos, const QString& carpeta = kRecursos) {
  const std::string clave = ClaveConjunto(archivos, carpeta);
  QMutexLocker l(&gCandado);
  const auto it = gCompilados.find(clave);
  return it == gCompilados.end() ? nullptr : &it->second;
}

// An older CFDI of the 3.3 namespace is checked against its own version's schema.
void AjustaVersion(const char* version, std::set<std::string>& archivos) {
  if (version && archivos.erase("3/cfdv33.xsd")) archivos.insert(std::strcmp(version, "3.0") == 0 ? "3/cfdv3.xsd" : "3/cfdv32.xsd");
}
void AjustaVersion(xmlNodePtr raiz, std::set<std::string>& archivos) {
  xmlChar* version = xmlGetProp(raiz, reinterpret_cast<const xmlChar*>("version"));
  AjustaVersion(reinterpret_cast<const char*>(version), archivos);
  if (version) xmlFree(version);
}

// The schema of a namespace, remembered for the last one asked (a document's
// elements share a handful of namespace declarations), and the last one added
// to the set.
struct EsquemaPorEspacio {
  const xmlChar* espacio = nullptr;
  const char* esquema = nullptr;
  const char* agregado = nullptr;
  const char* De(const xmlChar* uri) {
    if (uri != espacio) {
      espacio = uri;
      esquema = EsquemaDe(uri);
    }
    return esquema;
  }
  const char* De(const xmlNs* n) { return De(n ? n->href : nullptr); }
};

// A SAX2 element's attributes: five pointers each (local name, prefix, URI,
// value and its end).
struct AtributoSax {
  const xmlChar* const* p;
  const xmlChar* Nombre() const { return p[0]; }
  const xmlChar* Espacio() const { return p[2]; }
  std::string_view Valor() const { return {reinterpret_cast<const char*>(p[3]), size_t(p[4] - p[3])}; }
};

// The schema files the root element names, from its opening tag as SAX2 gives
// it: those of its namespace and of the namespaces it declares, for the
// version it states (its first attribute named "version", of whatever
// namespace, as xmlGetProp finds it).
struct EsquemasDeRaiz {
  std::set<std::string> archivos;
  std::optional<std::string> version;
  EsquemasDeRaiz(const xmlChar* uri, int espacios, const xmlChar** declaraciones, int atributos, const xmlChar** valores) {
    if (const char* e = EsquemaDe(uri)) archivos.insert(e);
    for (int i = 0; i < espacios; ++i)
      if (const char* e = EsquemaDe(declaraciones[2 * i + 1])) archivos.insert(e);
    for (int i = 0; i < atributos && !version; ++i) {
      const AtributoSax a{valores + 5 * i};
      if (std::strcmp(reinterpret_cast<const char*>(a.Nombre()), "version") == 0) version = std::string(a.Valor());
    }
    AjustaVersion(archivos);
  }
  void AjustaVersion(std::set<std::string>& a) const { ::AjustaVersion(version ? version->c_str() : nullptr, a); }
};

// The schema files the document's elements need. Elements of a namespace with no
// shipped schema are taken out of the copy checked, when they hang from a node of
// the document itself (complements and addenda the program has no schema for).
void Recorre(xmlNodePtr nodo, std::set<std::string>& archivos, EsquemaPorEspacio& esquemas) {
  for (xmlNodePtr h = nodo ? nodo->children : nullptr; h;) {
    xmlNodePtr siguiente = h->next;
    if (h->type == XML_ELEMENT_NODE) {
      if (const char* e = esquemas.De(h->ns)) {
        if (e != esquemas.agregado) archivos.insert(esquemas.agregado = e);
        Recorre(h, archivos, esquemas);
      } else if (EsEspacioCfdi(nodo->ns)) {
        xmlUnlinkNode(h);
        xmlFreeNode(h);
      } else {
        Recorre(h, archivos, esquemas);
      }
    }
    h = siguiente;
  }
}

QString NombreNodo(xmlNodePtr n) {
  if (!n || !n->name) return {};
  const QString local = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
  if (n->ns && n->ns->prefix) return QString::fromUtf8(reinterpret_cast<const char*>(n->ns->prefix)) + u':' + local;
  return local;
}

// What a pattern facet of the shipped schemas takes, in words: the pattern as
// the schema writes it (whole, with its counts captured) and the words, whose
// %1, %2 are those counts. One row per family of the schemas' patterns.
const struct {
  const char* patron;
  const char* texto;
} kFormas[] = {
    {"\\[\\^\\|\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 caracteres, sin el carácter \"|\""},
    {"\\[\\^\\(\\?!\\.\\*\\\\s\\)-\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 letras y dígitos, sin blancos ni guiones"},
    {"\\[0-9\\]\\{(\\d+)\\}", "%1 dígitos"},
    {"\\[0-9\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 dígitos"},
    {"\\[0-9a-zA-Z\\]\\{(\\d+)\\}", "%1 letras sin acentos o dígitos, sin blancos ni otros signos"},
    {"\\[0-9a-zA-Z\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 letras sin acentos o dígitos, sin blancos ni otros signos"},
    {"\\[A-Z0-9_\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 letras mayúsculas, dígitos o \"_\""},
    {"\\[1-9\\]\\[0-9\\]\\{0,(\\d+)\\}", "un número entero sin ceros a la izquierda"},
    {"\\[0-9\\]\\{1,(\\d+)\\}\\(\\.\\(?\\[0-9\\]\\{1,(\\d+)\\}\\)?\\)\\?", "un número de hasta %1 enteros y hasta %2 decimales"},
    {"\\(19\\[0-9\\]\\{2\\}\\|20\\[0-9\\]\\{2\\}\\)", "un año de cuatro dígitos, de 1900 a 2099"},
    {"\\[0-9\\]\\{2\\}  \\[0-9\\]\\{2\\}  \\[0-9\\]\\{4\\}  \\[0-9\\]\\{7\\}",
     "un número de pedimento de 2, 2, 4 y 7 dígitos separados por dos blancos (23  01  3429  5003421)"},
    {"\\(?\\[a-f0-9A-F\\]\\{8\\}-.*", "un folio fiscal (UUID) de 36 caracteres: 8, 4, 4, 4 y 12 dígitos hexadecimales separados por guiones"},
    {"(XEXX010101000\\|)?\\[A-Z.*\\{(?:3|4|3,4)\\}\\[0-9\\]\\{2\\}.*", "un RFC: 3 o 4 letras, 6 dígitos de la fecha (aammdd) y 3 letras o dígitos de homoclave, sin blancos ni guiones"},
    {"\\[A-Z\\]\\[A,?E,?I,?O,?U,?X\\].*", "una CURP de 18 letras y dígitos"},
    {"\\(+(19\\|20|20\\[1-9\\]).*T.*", "una fecha y hora en la forma aaaa-mm-ddThh:mm:ss"},
    {"\\(\\(19\\|20\\)\\[0-9\\]\\[0-9\\]\\)-.*", "una fecha en la forma aaaa-mm-dd"},
    {"(OR|DE|\\(OR\\|DE\\))\\[0-9\\]\\{6\\}", "OR o DE seguido de 6 dígitos"},
    {"IMO\\[0-9\\]\\{7\\}", "IMO seguido de 7 dígitos"},
    {"\\[A-Z,Ñ\\]\\{(\\d+)\\}", "%1 letras mayúsculas"},
    {"\\(\\[A-Z\\]\\|\\[0-9\\]\\|-\\|\\)\\{(\\d+),(\\d+)\\}", "de %1 a %2 letras mayúsculas, dígitos o guiones"},
    {"\\[0-9\\|\\]\\{(\\d+),(\\d+)\\}", "de %1 a %2 dígitos"},
    {".*\\(cm\\|plg\\)|.*cm\\|.*plg", "medidas en la forma 30/40/30cm o 30/40/30plg"},
    {"\\(\\[A-Z\\]\\|\\[a-z\\]\\|\\[0-9\\]\\| .*\\)\\{(\\d+),(\\d+)\\}",
     "de %1 a %2 letras, dígitos, blancos o signos de puntuación comunes"},
};

// The words of a pattern; a pattern outside the table is not shown, since its
// expression says nothing to the user.
QString FormaEnPalabras(const QString& patron) {
  for (const auto& f : kFormas) {
    const auto m = QRegularExpression(QStringLiteral("^(?:") + QString::fromUtf8(f.patron) + QStringLiteral(")$"))
                       .match(patron);
    if (!m.hasMatch()) continue;
    QString t = QString::fromUtf8(f.texto);
    // Only the count captures fill the words (groups of alternatives are not counts).
    for (int i = 1; i <= m.lastCapturedIndex() && t.contains(QStringLiteral("%")); ++i) {
      bool numero = false;
      m.captured(i).toInt(&numero);
      if (numero) t = t.arg(m.captured(i));
    }
    return t;
  }
  return {};
}

// The reasons libxml2 gives, in the user's words.
const struct {
  const char* patron;
  const char* texto;
} kRazones[] = {
    {"\\[facet 'enumeration'\\] The value '(.*)' is not an element of the set",
     "el valor \"%1\" no está en el catálogo del SAT"},
    {"\\[facet 'pattern'\\] The value '(.*)' is not accepted by the pattern '(.*)'",
     "el valor \"%1\" no tiene la forma que pide el SAT"},
    {"\\[facet 'minLength'\\] The value (?:'[^']*' )?has a length of '(\\d+)'; this underruns the allowed minimum length of '(\\d+)'",
     "el valor tiene %1 caracteres y debe tener al menos %2"},
    {"\\[facet 'maxLength'\\] The value (?:'[^']*' )?has a length of '(\\d+)'; this exceeds the allowed maximum length of '(\\d+)'",
     "el valor tiene %1 caracteres y admite a lo más %2"},
    {"\\[facet 'length'\\] The value (?:'[^']*' )?has a length of '(\\d+)'; this differs from the allowed length of '(\\d+)'",
     "el valor tiene %1 caracteres y debe tener %2"},
    {"\\[facet 'minInclusive'\\] The value '(.*)' is less than the minimum value allowed \\('(.*)'\\)",
     "el valor %1 es menor que el mínimo permitido, %2"},
    {"\\[facet 'maxInclusive'\\] The value '(.*)' is greater than the maximum value allowed \\('(.*)'\\)",
     "el valor %1 es mayor que el máximo permitido, %2"},
    {"\\[facet 'minExclusive'\\] The value '(.*)' must be greater than '(.*)'",
     "el valor %1 debe ser mayor que %2"},
    {"\\[facet 'fractionDigits'\\] The value '(.*)' has more fractional digits than are allowed \\('(\\d+)'\\)",
     "el valor %1 tiene más de %2 decimales"},
    {"\\[facet 'totalDigits'\\] The value '(.*)' has more digits than are allowed \\('(\\d+)'\\)",
     "el valor %1 tiene más de %2 dígitos"},
    {"The attribute '(.*)' is required but missing", "falta el atributo %1, que es obligatorio"},
    {"The attribute '(.*)' is not allowed", "el atributo %1 no está permitido"},
    {"This element is not expected", "el elemento no va en este lugar del documento"},
    {"Missing child element\\(s\\)", "le faltan elementos obligatorios"},
    {"'(.*)' is not a valid value of the", "el valor \"%1\" no es válido"},
    {"No matching global element declaration available", "el elemento no está en los esquemas del SAT"},
};

QString Razon(const QString& mensaje) {
  for (const auto& r : kRazones) {
    const auto m = QRegularExpression(QString::fromUtf8(r.patron)).match(mensaje);
    if (!m.hasMatch()) continue;
    QString t = QString::fromUtf8(r.texto);
    for (int i = 1; i <= m.lastCapturedIndex() && t.contains(QLatin1Char('%')); ++i) t = t.arg(m.captured(i));
    // A pattern facet: what the field takes, in words.
    if (QString::fromUtf8(r.patron).contains(QStringLiteral("'pattern'")))
      if (const QString forma = FormaEnPalabras(m.captured(2)); !forma.isEmpty()) t += QStringLiteral("; debe ser ") + forma;
    return t;
  }
  return QStringLiteral("no cumple el esquema del SAT (%1)").arg(mensaje);
}

struct Hallazgo {
  QString elemento, atributo, razon;
  xmlNodePtr nodo = nullptr;      // the element at fault
  xmlAttrPtr nodoAtributo = nullptr;  // its attribute at fault, when it has one
  bool alCerrar = false;          // found when the element closes (children missing)
};

void JuntaError(void* destino, xmlErrorPtr error) {
  auto* hallazgos = static_cast<QList<Hallazgo>*>(destino);
  if (!error || !error->message || !hallazgos->isEmpty()) return;  // the first one is reported
  QString mensaje = QString::fromUtf8(error->message).trimmed();
  Hallazgo h;
  xmlNodePtr n = static_cast<xmlNodePtr>(error->node);
  if (n && n->type == XML_ATTRIBUTE_NODE) {
    h.atributo = QString::fromUtf8(reinterpret_cast<const char*>(n->name));
    h.nodoAtributo = reinterpret_cast<xmlAttrPtr>(n);
    n = n->parent;
  }
  h.elemento = NombreNodo(n);
  h.nodo = n;
  h.alCerrar = mensaje.contains(QLatin1String("Missing child element"));
  // "Element '{ns}Name', attribute 'Moneda': reason"
  static const QRegularExpression encabezado(QStringLiteral("^Element '([^']*)'(?:, attribute '([^']*)')?: (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
  const auto m = encabezado.match(mensaje);
  if (m.hasMatch()) {
    if (h.atributo.isEmpty()) h.atributo = m.captured(2);
    if (h.elemento.isEmpty()) h.elemento = m.captured(1).section(u'}', -1);
    mensaje = m.captured(3);
  }
  h.razon = Razon(mensaje);
  if (h.atributo.isEmpty()) {
    const auto falta = QRegularExpression(QStringLiteral("The attribute '([^']*)'")).match(mensaje);
    if (falta.hasMatch()) h.atributo = falta.captured(1);
  }
  hallazgos->push_back(h);
}

// The tree is only read and pruned: short texts kept inside their nodes, and no
// nodes for the blanks between elements, which the schemas ignore.
constexpr int kOpcionesLectura =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT | XML_PARSE_NOBLANKS;
constexpr char kNombreDocumento[] = "documento.xml";

int LeeDe(void* entrada, char* destino, int largo) {
  return int(static_cast<QIODevice*>(entrada)->read(destino, largo));
}

// The value as the type's whiteSpace facet leaves it.
std::string Normaliza(std::string v, const Catalogo& c) {
  if (!c.reemplaza) return v;
  for (char& x : v)
    if (x == '\t' || x == '\n' || x == '\r') x = ' ';
  if (!c.colapsa) return v;
  std::string r;
  for (const char x : v)
    if (x != ' ' || (!r.empty() && r.back() != ' ')) r += x;
  if (!r.empty() && r.back() == ' ') r.pop_back();
  return r;
}

// Whether the whiteSpace facet leaves the value as it is.
bool YaNormal(std::string_view v, const Catalogo& c) {
  if (!c.reemplaza) return true;
  if (v.find_first_of("\t\n\r") != std::string_view::npos) return false;
  return !c.colapsa ||
         ((v.empty() || (v.front() != ' ' && v.back() != ' ')) && v.find("  ") == std::string_view::npos);
}

// The catalog of an element's attribute (of no namespace); none for most.
const Catalogo* CatalogoDe(const Compilado& c, const xmlChar* espacio, const xmlChar* elemento, const xmlChar* atributo) {
  const auto usos = c.porAtributo.find(std::string_view(reinterpret_cast<const char*>(atributo)));
  if (usos == c.porAtributo.end()) return nullptr;
  const char* e = espacio ? reinterpret_cast<const char*>(espacio) : "";
  for (const UsoCatalogo& u : usos->second)
    if (u.elemento == reinterpret_cast<const char*>(elemento) && u.espacio == e) return u.catalogo.get();
  return nullptr;
}
const Catalogo* CatalogoDe(const Compilado& c, xmlNodePtr e, xmlAttrPtr a) {
  return a->ns ? nullptr : CatalogoDe(c, e->ns ? e->ns->href : nullptr, e->name, a->name);
}

// Whether the catalog lists the value as the type's whiteSpace facet leaves it.
bool EnCatalogo(const Catalogo& c, std::string_view valor) {
  return YaNormal(valor, c) ? c.valores.count(valor) > 0 : c.valores.count(Normaliza(std::string(valor), c)) > 0;
}

// The first attribute of an element whose value its catalog does not list.
bool FueraDeCatalogo(const Compilado& c, xmlNodePtr e, Hallazgo& h) {
  for (xmlAttrPtr a = e->properties; a; a = a->next) {
    const Catalogo* catalogo = CatalogoDe(c, e, a);
    if (!catalogo) continue;
    // A value the parser left as one text is read in place.
    const xmlNode* t = a->children;
    const bool enSuLugar = t && !t->next && t->type == XML_TEXT_NODE && t->content;
    xmlChar* texto = enSuLugar ? nullptr : xmlNodeListGetString(e->doc, a->children, 1);
    const char* leido = enSuLugar ? reinterpret_cast<const char*>(t->content) : texto ? reinterpret_cast<const char*>(texto) : "";
    const bool listado = EnCatalogo(*catalogo, leido);
    const std::string valor = listado ? std::string() : Normaliza(leido, *catalogo);
    if (texto) xmlFree(texto);
    if (listado) continue;
    h.elemento = NombreNodo(e);
    h.atributo = QString::fromUtf8(reinterpret_cast<const char*>(a->name));
    h.razon = Razon(QStringLiteral("[facet 'enumeration'] The value '%1' is not an element of the set")
                        .arg(QString::fromStdString(valor)));
    h.nodo = e;
    h.nodoAtributo = a;
    return true;
  }
  return false;
}

// The first attribute of the document, in document order, whose value its large
// catalog does not list.
bool PrimeraFueraDeCatalogo(xmlNodePtr nodo, const Compilado& c, Hallazgo& h) {
  for (xmlNodePtr e = nodo; e; e = e->next) {
    if (e->type != XML_ELEMENT_NODE) continue;
    if (FueraDeCatalogo(c, e, h) || PrimeraFueraDeCatalogo(e->children, c, h)) return true;
  }
  return false;
}

// The large catalogs checked while the document is parsed: each element's
// attributes as soon as its node is made, while they are still in the cache,
// instead of in a walk over the whole tree once it is checked. The catalogs are
// those of a set already compiled: the one given, or the one the root's
// namespace declarations name, whose finding stands only when the document's
// elements turn out to need that very set.
struct CatalogosAlLeer {
  const Compilado* compilado = nullptr;
  bool supone = false;               // the set is named by the root's declarations
  std::set<std::string> supuestos;   // that set
  bool poda = false;                 // elements left out as Recorre leaves them out are not looked at
  bool raizVista = false;
  std::vector<char> podados;         // for each open element, whether it is left out
  EsquemaPorEspacio esquemas;
  const xmlNs* espacioPadre = nullptr;  // the last parent's namespace, and whether it is a CFDI one
  bool padreCfdi = false;
  bool hallado = false;
  Hallazgo hallazgo;
  // With `poda`: the schema files the elements kept need, and whether any was left out.
  std::set<std::string> necesarios;
  bool podo = false;
  bool EsCfdi(const xmlNs* ns) {
    if (ns != espacioPadre || !ns) {
      espacioPadre = ns;
      padreCfdi = EsEspacioCfdi(ns);
    }
    return padreCfdi;
  }
};
thread_local CatalogosAlLeer* gAlLeer = nullptr;

void AbreElemento(void* ctx, const xmlChar* local, const xmlChar* prefijo, const xmlChar* uri, int espacios,
                  const xmlChar** declaraciones, int atributos, int porOmision, const xmlChar** valores) {
  xmlSAX2StartElementNs(ctx, local, prefijo, uri, espacios, declaraciones, atributos, porOmision, valores);
  CatalogosAlLeer* r = gAlLeer;
  if (!r) return;
  xmlNodePtr n = static_cast<xmlParserCtxtPtr>(ctx)->node;
  const bool raiz = r->podados.empty();
  bool podado = !raiz && r->podados.back();
  if (n && !podado && r->poda && n->parent && n->parent->type == XML_ELEMENT_NODE)
    podado = r->EsCfdi(n->parent->ns) && !r->esquemas.De(n->ns);
  if (r->poda && n && n->type == XML_ELEMENT_NODE) {
    if (!podado) {
      if (const char* e = r->esquemas.De(n->ns); e && e != r->esquemas.agregado)
        r->necesarios.insert(r->esquemas.agregado = e);
    } else if (!r->podados.back()) {
      r->podo = true;
    }
  }
  r->podados.push_back(podado);
  if (!n || n->type != XML_ELEMENT_NODE || podado || r->hallado) return;
  if (raiz) {
    r->raizVista = true;
    if (r->supone) {
      r->supuestos = EsquemasDeRaiz(uri, espacios, declaraciones, atributos, valores).archivos;
      r->compilado = CompiladoSiHay(r->supuestos);
    }
  }
  if (r->compilado && !r->compilado->porAtributo.empty() && FueraDeCatalogo(*r->compilado, n, r->hallazgo)) r->hallado = true;
}

void CierraElemento(void* ctx, const xmlChar* local, const xmlChar* prefijo, const xmlChar* uri) {
  xmlSAX2EndElementNs(ctx, local, prefijo, uri);
  if (gAlLeer && !gAlLeer->podados.empty()) gAlLeer->podados.pop_back();
}

// Parses with `lee` (which reads into the context it is given), checking the
// catalogs as `r` says.
template <typename L>
xmlDocPtr LeeRevisando(CatalogosAlLeer& r, L&& lee) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  ctxt->sax->startElementNs = AbreElemento;
  ctxt->sax->endElementNs = CierraElemento;
  gAlLeer = &r;
  xmlDocPtr doc = lee(ctxt);
  gAlLeer = nullptr;
  xmlFreeParserCtxt(ctxt);
  return doc;
}

bool EsAncestro(xmlNodePtr a, xmlNodePtr n) {
  for (xmlNodePtr p = n ? n->parent : nullptr; p; p = p->parent)
    if (p == a) return true;
  return false;
}

// Whether the schema's finding `v` comes before the catalog's `c` as a
// validation in document order meets them: an element's attributes in their
// order when it opens, its missing children when it closes.
bool Antes(const Hallazgo& v, const Hallazgo& c) {
  if (!v.nodo) return false;
  if (v.nodo == c.nodo) {
    if (v.alCerrar) return false;
    if (v.atributo.isEmpty()) return true;  // the element itself, refused as it opens
    // Its attribute, by name: one that is missing is found after every value.
    const QByteArray nombre = v.atributo.toUtf8();
    for (xmlAttrPtr a = c.nodo->properties; a; a = a->next) {
      if (a == c.nodoAtributo) return false;
      if (a == v.nodoAtributo || (!a->ns && nombre == reinterpret_cast<const char*>(a->name))) return true;
    }
    return false;
  }
  if (EsAncestro(v.nodo, c.nodo)) return !v.alCerrar;
  if (EsAncestro(c.nodo, v.nodo)) return false;
  return xmlXPathCmpNodes(v.nodo, c.nodo) == 1;
}

QString Revisa(xmlDocPtr doc, const CatalogosAlLeer& leido) {
  if (!doc) return QStringLiteral("El XML del documento está mal formado; no se envió a timbrar.");
  std::set<std::string> archivos;
  xmlNodePtr raiz = xmlDocGetRootElement(doc);
  if (raiz) {
    if (leido.poda && leido.raizVista && !leido.podo) {
      // The parse found the files, and there is nothing to leave out.
      archivos = leido.necesarios;
    } else {
      if (const char* e = EsquemaDe(raiz->ns)) archivos.insert(e);
      EsquemaPorEspacio esquemas;
      Recorre(raiz, archivos, esquemas);
    }
    AjustaVersion(raiz, archivos);
  }
  if (archivos.empty()) {
    xmlFreeDoc(doc);
    return QStringLiteral("El documento no es un CFDI que los esquemas del SAT reconozcan; no se envió a timbrar.");
  }
  const Compilado& compilado = Compila(archivos);
  xmlSchemaPtr esquema = compilado.esquema;
  if (!esquema) {
    xmlFreeDoc(doc);
    return QStringLiteral("No se pudieron leer los esquemas del SAT del programa; el documento no se envió a timbrar.");
  }
  QList<Hallazgo> hallazgos;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(esquema);
  xmlSchemaSetValidStructuredErrors(vc, JuntaError, &hallazgos);
  const int r = xmlSchemaValidateDoc(vc, doc);
  xmlSchemaFreeValidCtxt(vc);
  Hallazgo catalogo;
  bool fueraDeCatalogo = false;
  if (leido.raizVista && leido.compilado == &compilado) {
    fueraDeCatalogo = leido.hallado;
    if (fueraDeCatalogo) catalogo = leido.hallazgo;
  } else {
    fueraDeCatalogo = !compilado.porAtributo.empty() && PrimeraFueraDeCatalogo(raiz, compilado, catalogo);
  }
  if (fueraDeCatalogo && (r == 0 || hallazgos.isEmpty() || !Antes(hallazgos.first(), catalogo)))
    hallazgos = {catalogo};
  xmlFreeDoc(doc);
  if (r == 0 && !fueraDeCatalogo) return {};
  if (hallazgos.isEmpty()) return QStringLiteral("El documento no cumple los esquemas del SAT; no se envió a timbrar.");
  const Hallazgo& h = hallazgos.first();
  QString donde = QStringLiteral("en el elemento %1").arg(h.elemento);
  if (!h.atributo.isEmpty()) donde += QStringLiteral(", atributo %1").arg(h.atributo);
  return QStringLiteral("El documento no cumple los esquemas del SAT y no se envió a timbrar: %1, %2.")
      .arg(donde, h.razon);
}

void JuntaMensaje(void* destino, xmlErrorPtr error) {
  if (error && error->message) *static_cast<QString*>(destino) += QString::fromUtf8(error->message);
}

}  // namespace

namespace {
// The set of schema files of a folder, compiled once.
const Compilado& CompilaDe(const QString& carpeta, const QStringList& archivos) {
  std::set<std::string> conjunto;
  for (const QString& a : archivos) conjunto.insert(a.toStdString());
  return Compila(conjunto, carpeta.endsWith(u'/') ? carpeta : carpeta + u'/');
}

// libxml2's messages for `doc` against `compilado`, with the first value out of
// a large catalog: as `leido` found it while parsing, or else by a walk.
QString Mensajes(const Compilado& compilado, xmlDocPtr doc, const CatalogosAlLeer& leido) {
  QString mensajes;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(compilado.esquema);
  xmlSchemaSetValidStructuredErrors(vc, JuntaMensaje, &mensajes);
  const int r = xmlSchemaValidateDoc(vc, doc);
  xmlSchemaFreeValidCtxt(vc);
  Hallazgo h = leido.hallazgo;
  if (leido.raizVista ? leido.hallado
                      : !compilado.porAtributo.empty() && PrimeraFueraDeCatalogo(xmlDocGetRootElement(doc), compilado, h))
    mensajes += QStringLiteral("Element '%1', attribute '%2': %3.\n").arg(h.elemento, h.atributo, h.razon);
  if (r != 0 && mensajes.isEmpty()) mensajes = QStringLiteral("documento no válido");
  return mensajes;
}
}  // namespace

QString MensajesEsquemasSat(const QString& carpeta, const QStringList& archivos, const QByteArray& xml) {
  const Compilado& compilado = CompilaDe(carpeta, archivos);
  if (!compilado.esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  CatalogosAlLeer leido;
  leido.compilado = &compilado;
  xmlDocPtr doc = LeeRevisando(leido, [&](xmlParserCtxtPtr ctxt) {
    return xmlCtxtReadMemory(ctxt, xml.constData(), int(xml.size()), kNombreDocumento, nullptr, XML_PARSE_NONET);
  });
  if (!doc) return QStringLiteral("XML mal formado");
  const QString mensajes = Mensajes(compilado, doc, leido);
  xmlFreeDoc(doc);
  return mensajes;
}

QString MensajesEsquemasSat(const QString& carpeta, const QStringList& archivos, xmlDoc* doc) {
  const Compilado& compilado = CompilaDe(carpeta, archivos);
  if (!compilado.esquema) return QStringLiteral("no se pudieron leer los esquemas del SAT");
  if (!doc) return QStringLiteral("XML mal formado");
  return Mensajes(compilado, doc, CatalogosAlLeer());
}

namespace {
// A document of the program's check: elements are left out as Recorre leaves
// them out, and the set is named by the root's declarations.
CatalogosAlLeer ComoPrograma() {
  CatalogosAlLeer r;
  r.supone = true;
  r.poda = true;
  return r;
}
}  // namespace

namespace {
// The schema files the root names, read before the document is checked as
// it is parsed: validation while parsing takes its schemas before it starts.
struct RaizLeida {
  xmlParserCtxtPtr ctxt = nullptr;
  std::optional<EsquemasDeRaiz> esquemas;
};

void AbreRaiz(void* datos, const xmlChar*, const xmlChar*, const xmlChar* uri, int espacios, const xmlChar** declaraciones,
              int atributos, int, const xmlChar** valores) {
  RaizLeida& r = *static_cast<RaizLeida*>(datos);
  r.esquemas.emplace(uri, espacios, declaraciones, atributos, valores);
  xmlStopParser(r.ctxt);
}

// Reads the document only up to its root's opening tag.
RaizLeida LeeRaiz(const QByteArray& xml) {
  RaizLeida r;
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = AbreRaiz;
  r.ctxt = xmlCreatePushParserCtxt(&sax, &r, nullptr, 0, kNombreDocumento);
  if (!r.ctxt) return r;
  xmlCtxtUseOptions(r.ctxt, kOpcionesLectura);
  constexpr qsizetype kTrozo = 4096;
  for (qsizetype desde = 0; desde < xml.size() && !r.esquemas && r.ctxt->wellFormed && !r.ctxt->disableSAX; desde += kTrozo)
    xmlParseChunk(r.ctxt, xml.constData() + desde, int(std::min(kTrozo, xml.size() - desde)), 0);
  xmlFreeParserCtxt(r.ctxt);
  r.ctxt = nullptr;
  return r;
}

// The document as ValidoAlLeer reads it: for each open element, whether it is
// of a CFDI namespace; the schema files its elements need; and whether
// something leaves the answer to the tree (an element left to the PAC, a file
// the root does not name, a value out of its catalog, a DTD, a fault the
// schemas find). The parse stops at the first of these.
struct LecturaSinArbol {
  xmlParserCtxtPtr ctxt = nullptr;
  const Compilado* compilado = nullptr;
  const EsquemasDeRaiz* raiz = nullptr;
  std::vector<char> padresCfdi;
  std::set<std::string> necesarios;
  EsquemaPorEspacio esquemas;
  bool alArbol = false;
  bool arbol = false;  // the tree is made as the parse goes
  void AlArbol() {
    alArbol = true;
    xmlStopParser(ctxt);
  }
};

LecturaSinArbol& LecturaDe(void* ctx) {
  return *static_cast<LecturaSinArbol*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// With the tree made as the parse goes (`arbol`), each handler first calls SAX2's own.
void AbreSinArbol(void* ctx, const xmlChar* local, const xmlChar* prefijo, const xmlChar* uri, int espacios,
                  const xmlChar** declaraciones, int atributos, int porOmision, const xmlChar** valores) {
  LecturaSinArbol& l = LecturaDe(ctx);
  if (l.arbol) xmlSAX2StartElementNs(ctx, local, prefijo, uri, espacios, declaraciones, atributos, porOmision, valores);
  if (l.alArbol) return;
  const char* esquema = l.esquemas.De(uri);
  // An element with no schema under one of the document's own is left out of
  // the check: the tree's check says how.
  if (!l.padresCfdi.empty() && l.padresCfdi.back() && !esquema) return l.AlArbol();
  if (esquema && esquema != l.esquemas.agregado) {
    // Named for the version the root states, as the tree's check takes it: a
    // file out of the set checked leaves the answer to the tree.
    std::set<std::string> archivo{l.esquemas.agregado = esquema};
    l.raiz->AjustaVersion(archivo);
    if (!l.raiz->archivos.count(*archivo.begin())) return l.AlArbol();
    l.necesarios.insert(*archivo.begin());
  }
  l.padresCfdi.push_back(EsEspacioCfdi(uri));
  for (int i = 0; i < atributos; ++i) {
    const AtributoSax a{valores + 5 * i};
    if (a.Espacio()) continue;
    const Catalogo* c = CatalogoDe(*l.compilado, uri, local, a.Nombre());
    if (c && !EnCatalogo(*c, a.Valor())) return l.AlArbol();
  }
}

void CierraSinArbol(void* ctx, const xmlChar* local, const xmlChar* prefijo, const xmlChar* uri) {
  LecturaSinArbol& l = LecturaDe(ctx);
  if (l.arbol) xmlSAX2EndElementNs(ctx, local, prefijo, uri);
  if (!l.padresCfdi.empty()) l.padresCfdi.pop_back();
}

void ConDtd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { LecturaDe(ctx).AlArbol(); }

void ConFalta(void* datos, xmlErrorPtr) { static_cast<LecturaSinArbol*>(datos)->AlArbol(); }

// ValidoAlLeer, keeping in *arbol (when given) the tree made as it reads: only
// when it answers true.
bool LeeValidando(const QByteArray& xml, xmlDocPtr* arbol) {
  if (arbol) *arbol = nullptr;
  const RaizLeida leida = LeeRaiz(xml);
  if (!leida.esquemas || leida.esquemas->archivos.empty()) return false;
  const EsquemasDeRaiz& raiz = *leida.esquemas;
  const Compilado* compilado = CompiladoSiHay(raiz.archivos);
  if (!compilado || !compilado->esquema) return false;
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(compilado->esquema);
  if (!vc) return false;
  xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(xml.constData(), int(xml.size()));
  if (!ctxt) {
    xmlSchemaFreeValidCtxt(vc);
    return false;
  }
  LecturaSinArbol l;
  l.ctxt = ctxt;
  l.compilado = compilado;
  l.raiz = &raiz;
  l.arbol = arbol != nullptr;
  xmlSchemaSetValidStructuredErrors(vc, ConFalta, &l);
  // SAX2's handlers, which make the tree, or none but the element ones.
  xmlSAXHandler sax{};
  if (arbol) sax = *ctxt->sax;
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = AbreSinArbol;
  sax.endElementNs = CierraSinArbol;
  sax.internalSubset = ConDtd;
  xmlSAXHandlerPtr propio = ctxt->sax;
  ctxt->sax = &sax;
  ctxt->_private = &l;
  xmlCtxtUseOptions(ctxt, kOpcionesLectura);
  xmlSchemaSAXPlugPtr enchufe = xmlSchemaSAXPlug(vc, &ctxt->sax, &ctxt->userData);
  const bool leido = enchufe && xmlParseDocument(ctxt) == 0 && ctxt->wellFormed;
  if (enchufe) xmlSchemaSAXUnplug(enchufe);
  ctxt->sax = propio;
  ctxt->userData = ctxt;
  xmlDocPtr doc = ctxt->myDoc;
  ctxt->myDoc = nullptr;
  xmlFreeParserCtxt(ctxt);
  l.ctxt = nullptr;
  const bool valido = xmlSchemaIsValid(vc) == 1;
  xmlSchemaFreeValidCtxt(vc);
  // The set the elements need, as the tree's check takes it, must be the one checked.
  const bool si = leido && !l.alArbol && valido && l.necesarios == raiz.archivos;
  if (si && arbol) *arbol = doc;
  else if (doc) xmlFreeDoc(doc);
  return si;
}
}  // namespace

bool ValidoAlLeer(const QByteArray& xml) { return LeeValidando(xml, nullptr); }

QString RevisaEsquemasSat(const QByteArray& xml, DocumentoXml& arbol) {
  xmlDocPtr doc = nullptr;
  if (LeeValidando(xml, &doc)) {
    arbol.Adopta(doc);
    return {};
  }
  // The tree's check prunes what it leaves to the PAC: its tree is not handed on.
  arbol.Adopta(nullptr);
  return RevisaEsquemasSatEnArbol(xml);
}

QString RevisaEsquemasSat(const QByteArray& xml) {
  if (ValidoAlLeer(xml)) return {};
  return RevisaEsquemasSatEnArbol(xml);
}

QString RevisaEsquemasSatEnArbol(const QByteArray& xml) {
  CatalogosAlLeer leido = ComoPrograma();
  xmlDocPtr doc = LeeRevisando(leido, [&](xmlParserCtxtPtr ctxt) {
    return xmlCtxtReadMemory(ctxt, xml.constData(), int(xml.size()), kNombreDocumento, nullptr, kOpcionesLectura);
  });
  return Revisa(doc, leido);
}

QString RevisaEsquemasSat(QIODevice& entrada) {
  CatalogosAlLeer leido = ComoPrograma();
  xmlDocPtr doc = LeeRevisando(leido, [&](xmlParserCtxtPtr ctxt) {
    return xmlCtxtReadIO(ctxt, LeeDe, nullptr, &entrada, kNombreDocumento, nullptr, kOpcionesLectura);
  });
  return Revisa(doc, leido);
}
