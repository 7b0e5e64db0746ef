#include "platform/xml/DocumentoXml.h"

#include <QFile>
#include <QRegularExpression>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <functional>
#include <mutex>

namespace {

constexpr int kOpcionesCarga = XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;

void IniciaLibXml() {
  static std::once_flag una;
  std::call_once(una, [] { xmlInitParser(); });
}

const xmlChar* X(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }
QString Q(const xmlChar* s) { return s ? QString::fromUtf8(reinterpret_cast<const char*>(s)) : QString(); }
QString QLibera(xmlChar* s) {
  const QString r = Q(s);
  xmlFree(s);
  return r;
}

QString NombreEscrito(const xmlNode* n) {
  if (!n) return {};
  if (n->type == XML_TEXT_NODE) return QStringLiteral("#text");
  if (n->type == XML_CDATA_SECTION_NODE) return QStringLiteral("#cdata-section");
  if (n->type == XML_COMMENT_NODE) return QStringLiteral("#comment");
  if (n->type == XML_DOCUMENT_NODE) return QStringLiteral("#document");
  const QString local = Q(n->name);
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
    return Q(n->ns->prefix) + QLatin1Char(':') + local;
  return local;
}

// Splits "p:l" into prefix (empty when none) and local name.
std::pair<QByteArray, QByteArray> Divide(const QString& nombre) {
  const int i = nombre.indexOf(QLatin1Char(':'));
  if (i < 0) return {QByteArray(), nombre.toUtf8()};
  return {nombre.left(i).toUtf8(), nombre.mid(i + 1).toUtf8()};
}

// Whether the attribute `a` is written `nombre` ("p:l" or "l"), compared in place:
// an ASCII name needs no text of its own; any other is compared as text.
template <typename Nombre>
bool SeLlama(const xmlAttr* a, Nombre nombre) {
  const xmlChar* prefijo = a->ns && a->ns->prefix ? a->ns->prefix : nullptr;
  qsizetype i = 0;
  const auto sigue = [&](const xmlChar* s) -> int {  // 1 matches so far, 0 differs, -1 not ASCII
    for (; *s; ++s, ++i) {
      if (*s >= 0x80) return -1;
      if (i >= nombre.size() || nombre[i].unicode() != char16_t(*s)) return 0;
    }
    return 1;
  };
  int r = 1;
  if (prefijo) {
    r = sigue(prefijo);
    if (r == 1) {
      if (i >= nombre.size() || nombre[i].unicode() != u':') return false;
      ++i;
    }
  }
  if (r == 1) r = sigue(a->name);
  if (r == 1) return i == nombre.size();
  if (r == 0) return false;
  return NombreEscrito(reinterpret_cast<const xmlNode*>(a)) == nombre;
}

template <typename Nombre>
xmlAttr* BuscaAtributo(xmlNode* n, Nombre nombre) {
  for (xmlAttr* a = n ? n->properties : nullptr; a; a = a->next)
    if (SeLlama(a, nombre)) return a;
  return nullptr;
}

// An attribute's value: its one text as it stands, or its parts joined.
QString ValorDe(xmlAttr* a) {
  const xmlNode* h = a->children;
  if (!h) return QString();
  if (h->type == XML_TEXT_NODE && !h->next) return Q(h->content);
  return QLibera(xmlNodeGetContent(reinterpret_cast<xmlNode*>(a)));
}

// Namespace declaration named by an "xmlns" / "xmlns:p" attribute name.
xmlNs* BuscaDeclaracion(xmlNode* n, const QString& nombre) {
  if (!n || !(nombre == QLatin1String("xmlns") || nombre.startsWith(QLatin1String("xmlns:")))) return nullptr;
  const QByteArray prefijo = nombre.size() > 5 ? nombre.mid(6).toUtf8() : QByteArray();
  for (xmlNs* ns = n->nsDef; ns; ns = ns->next) {
    const bool sinPrefijo = ns->prefix == nullptr || !*ns->prefix;
    if (prefijo.isEmpty() ? sinPrefijo : (!sinPrefijo && prefijo == reinterpret_cast<const char*>(ns->prefix))) return ns;
  }
  return nullptr;
}

// Registers every prefix the document declares, so prefixed names inside
// predicates resolve too (the first declaration of a prefix wins).
void RegistraPrefijos(xmlXPathContext* ctx, xmlNode* n) {
  for (; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
      if (ns->prefix && !xmlXPathNsLookup(ctx, ns->prefix)) xmlXPathRegisterNs(ctx, ns->prefix, ns->href);
    RegistraPrefijos(ctx, n->children);
  }
}

QString TraducePaso(const QString& paso) {
  if (paso.isEmpty()) return paso;
  QString eje;
  QString resto = paso;
  const int ejeFin = resto.indexOf(QLatin1String("::"));
  const int corchete = resto.indexOf(QLatin1Char('['));
  if (ejeFin > 0 && (corchete < 0 || ejeFin < corchete)) {
    eje = resto.left(ejeFin + 2);
    resto = resto.mid(ejeFin + 2);
  }
  bool atributo = resto.startsWith(QLatin1Char('@'));
  if (atributo) resto = resto.mid(1);
  const int finNombre = resto.indexOf(QLatin1Char('['));
  const QString nombre = (finNombre < 0 ? resto : resto.left(finNombre)).trimmed();
  const QString predicados = finNombre < 0 ? QString() : resto.mid(finNombre);
  if (nombre.isEmpty() || nombre == QLatin1String("*") || nombre == QLatin1String(".") ||
      nombre == QLatin1String("..") || nombre.contains(QLatin1Char('(')) || nombre.endsWith(QLatin1String(":*")))
    return paso;
  const QString prueba = QStringLiteral("*[name()='%1']").arg(nombre);
  return eje + (atributo ? QStringLiteral("@") : QString()) + prueba + predicados;
}

}  // namespace

// ---------------------------------------------------------------- NodoXml

QString NodoXml::Nombre() const { return NombreEscrito(nodo_); }

QString NodoXml::Texto() const {
  if (!nodo_) throw ErrorXml("El nodo no existe");
  return QLibera(xmlNodeGetContent(nodo_));
}

QByteArray NodoXml::TextoUtf8() const {
  if (!nodo_) throw ErrorXml("El nodo no existe");
  xmlChar* contenido = xmlNodeGetContent(nodo_);
  QByteArray bytes = contenido ? QByteArray(reinterpret_cast<const char*>(contenido)) : QByteArray();
  xmlFree(contenido);
  return bytes;
}

QString NodoXml::Valor() const {
  if (!nodo_ || nodo_->type == XML_ELEMENT_NODE) return {};
  return QLibera(xmlNodeGetContent(nodo_));
}

void NodoXml::FijaTexto(const QString& texto) {
  if (!nodo_) throw ErrorXml("El nodo no existe");
  const QByteArray b = texto.toUtf8();
  if (nodo_->type == XML_ATTRIBUTE_NODE) {
    auto* a = reinterpret_cast<xmlAttr*>(nodo_);
    xmlSetNsProp(a->parent, a->ns, a->name, X(b));
    return;
  }
  if (nodo_->type != XML_ELEMENT_NODE) {
    // Text-like nodes hold their content raw.
    xmlNodeSetContent(nodo_, X(b));
    return;
  }
  xmlNode* hijo = nodo_->children;
  while (hijo) {
    xmlNode* sig = hijo->next;
    xmlUnlinkNode(hijo);
    xmlFreeNode(hijo);
    hijo = sig;
  }
  nodo_->children = nodo_->last = nullptr;
  if (!b.isEmpty()) xmlAddChild(nodo_, xmlNewDocText(nodo_->doc, X(b)));
}

QString NodoXml::Xml() const {
  if (!nodo_) return {};
  xmlBuffer* buf = xmlBufferCreate();
  xmlNodeDump(buf, nodo_->doc, nodo_, 0, 0);
  const QString r = Q(xmlBufferContent(buf));
  xmlBufferFree(buf);
  return r;
}

bool NodoXml::TieneAtributo(const QString& nombre) const {
  return BuscaAtributo(nodo_, QStringView(nombre)) || BuscaDeclaracion(nodo_, nombre);
}

QString NodoXml::Atributo(const QString& nombre) const {
  if (xmlAttr* a = BuscaAtributo(nodo_, QStringView(nombre))) return ValorDe(a);
  if (xmlNs* ns = BuscaDeclaracion(nodo_, nombre)) return Q(ns->href);
  return {};
}

QString NodoXml::Atributo(QLatin1StringView nombre) const {
  if (xmlAttr* a = BuscaAtributo(nodo_, nombre)) return ValorDe(a);
  if (nombre == QLatin1String("xmlns") || nombre.startsWith(QLatin1String("xmlns:"))) return Atributo(QString(nombre));
  return {};
}

bool NodoXml::TieneAtributo(QLatin1StringView nombre) const {
  if (BuscaAtributo(nodo_, nombre)) return true;
  return (nombre == QLatin1String("xmlns") || nombre.startsWith(QLatin1String("xmlns:"))) && TieneAtributo(QString(nombre));
}

void NodoXml::FijaAtributo(const QString& nombre, const QString& valor) {
  if (!nodo_ || nodo_->type != XML_ELEMENT_NODE) throw ErrorXml("El nodo no es un elemento");
  const QByteArray v = valor.toUtf8();
  if (nombre == QLatin1String("xmlns") || nombre.startsWith(QLatin1String("xmlns:"))) {
    if (xmlNs* ns = BuscaDeclaracion(nodo_, nombre)) {
      xmlFree(const_cast<xmlChar*>(ns->href));
      ns->href = xmlStrdup(X(v));
      return;
    }
    const QByteArray prefijo = nombre.size() > 5 ? nombre.mid(6).toUtf8() : QByteArray();
    xmlNs* ns = xmlNewNs(nodo_, X(v), prefijo.isEmpty() ? nullptr : X(prefijo));
    // An element written with this prefix before its declaration takes it now.
    if (ns && !nodo_->ns && !prefijo.isEmpty()) {
      const QByteArray local = QByteArray(reinterpret_cast<const char*>(nodo_->name));
      if (local.startsWith(prefijo + ':')) {
        xmlNodeSetName(nodo_, X(local.mid(prefijo.size() + 1)));
        xmlSetNs(nodo_, ns);
      }
    }
    return;
  }
  if (xmlAttr* a = BuscaAtributo(nodo_, QStringView(nombre))) {
    xmlSetNsProp(nodo_, a->ns, a->name, X(v));
    return;
  }
  const auto [prefijo, local] = Divide(nombre);
  xmlNs* ns = prefijo.isEmpty() ? nullptr : xmlSearchNs(nodo_->doc, nodo_, X(prefijo));
  if (ns)
    xmlSetNsProp(nodo_, ns, X(local), X(v));
  else
    xmlSetProp(nodo_, X(nombre.toUtf8()), X(v));
}

void NodoXml::QuitaAtributo(const QString& nombre) {
  if (xmlAttr* a = BuscaAtributo(nodo_, QStringView(nombre))) {
    xmlRemoveProp(a);
    return;
  }
  // A namespace declaration is removed only from the element that holds it.
  if (xmlNs* ns = BuscaDeclaracion(nodo_, nombre)) {
    xmlNs** p = &nodo_->nsDef;
    while (*p && *p != ns) p = &(*p)->next;
    if (*p) {
      *p = ns->next;
      ns->next = nullptr;
      if (nodo_->ns == ns) nodo_->ns = nullptr;
      // Keep the declaration alive if a descendant still points at it.
      xmlReconciliateNs(nodo_->doc, nodo_);
      xmlFreeNs(ns);
    }
  }
}

QList<NodoXml> NodoXml::Hijos() const {
  QList<NodoXml> r;
  for (xmlNode* h = nodo_ ? nodo_->children : nullptr; h; h = h->next) r.append(NodoXml(h));
  return r;
}
NodoXml NodoXml::PrimerHijo() const { return NodoXml(nodo_ ? nodo_->children : nullptr); }
NodoXml NodoXml::Siguiente() const { return NodoXml(nodo_ ? nodo_->next : nullptr); }
NodoXml NodoXml::Padre() const {
  return NodoXml(nodo_ && nodo_->parent && nodo_->parent->type != XML_DOCUMENT_NODE ? nodo_->parent : nullptr);
}
bool NodoXml::TieneHijos() const { return nodo_ && nodo_->children; }

NodoXml NodoXml::AgregaHijo(NodoXml hijo) {
  if (!nodo_ || !hijo) throw ErrorXml("El nodo no existe");
  xmlUnlinkNode(hijo.nodo_);
  return NodoXml(xmlAddChild(nodo_, hijo.nodo_));
}

NodoXml NodoXml::InsertaAntes(NodoXml nuevo, NodoXml referencia) {
  if (!referencia) return AgregaHijo(nuevo);
  if (!nodo_ || !nuevo || referencia.nodo_->parent != nodo_) throw ErrorXml("El nodo de referencia no es hijo del nodo");
  xmlUnlinkNode(nuevo.nodo_);
  return NodoXml(xmlAddPrevSibling(referencia.nodo_, nuevo.nodo_));
}

// ---------------------------------------------------------------- DocumentoXml

DocumentoXml::DocumentoXml() { IniciaLibXml(); }
DocumentoXml::~DocumentoXml() { Libera(); }

void DocumentoXml::Libera() {
  if (doc_) xmlFreeDoc(doc_);
  doc_ = nullptr;
}

void DocumentoXml::Adopta(_xmlDoc* arbol) {
  Libera();
  codigoError_ = 0;
  razonError_.clear();
  doc_ = arbol;
}

bool DocumentoXml::TrasCarga(_xmlDoc* doc, void* contexto) {
  auto* ctx = static_cast<xmlParserCtxt*>(contexto);
  Libera();
  codigoError_ = 0;
  razonError_.clear();
  if (!doc || !ctx->wellFormed) {
    codigoError_ = ctx->lastError.code ? ctx->lastError.code : -1;
    razonError_ = ctx->lastError.message ? QString::fromUtf8(ctx->lastError.message).trimmed()
                                         : QStringLiteral("El documento XML no es válido");
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctx);
    return false;
  }
  xmlFreeParserCtxt(ctx);
  doc_ = doc;
  return true;
}

bool DocumentoXml::Carga(const QString& texto) {
  const QByteArray b = texto.toUtf8();
  xmlParserCtxt* ctx = xmlNewParserCtxt();
  xmlDoc* doc = b.isEmpty() ? nullptr : xmlCtxtReadMemory(ctx, b.constData(), static_cast<int>(b.size()), nullptr, "UTF-8", kOpcionesCarga);
  if (b.isEmpty()) {
    Libera();
    codigoError_ = XML_ERR_DOCUMENT_EMPTY;
    razonError_ = QStringLiteral("Document is empty");
    xmlFreeParserCtxt(ctx);
    return false;
  }
  if (!TrasCarga(doc, ctx)) return false;
  // The text is parsed as Unicode; the declaration still names the encoding a save uses.
  static const QRegularExpression declaracion(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
  const QRegularExpressionMatch m = declaracion.match(texto);
  if (doc_->encoding) xmlFree(const_cast<xmlChar*>(doc_->encoding));
  doc_->encoding = m.hasMatch() ? xmlStrdup(X(m.captured(1).toUtf8())) : nullptr;
  return true;
}

bool DocumentoXml::CargaBytes(const QByteArray& b) { return CargaBytesCon(b, kOpcionesCarga); }
bool DocumentoXml::CargaBytesParaLeer(const QByteArray& b) { return CargaBytesCon(b, kOpcionesCarga | XML_PARSE_COMPACT); }

bool DocumentoXml::CargaBytesCon(const QByteArray& b, int opciones) {
  xmlParserCtxt* ctx = xmlNewParserCtxt();
  if (b.isEmpty()) {
    Libera();
    codigoError_ = XML_ERR_DOCUMENT_EMPTY;
    razonError_ = QStringLiteral("Document is empty");
    xmlFreeParserCtxt(ctx);
    return false;
  }
  xmlDoc* doc = xmlCtxtReadMemory(ctx, b.constData(), static_cast<int>(b.size()), nullptr, nullptr, opciones);
  return TrasCarga(doc, ctx);
}

bool DocumentoXml::AbreArchivo(QFile& archivo, const QString& ruta) {
  archivo.setFileName(ruta);
  if (archivo.open(QIODevice::ReadOnly)) return true;
  Libera();
  codigoError_ = XML_IO_LOAD_ERROR;
  razonError_ = QStringLiteral("No se pudo abrir el archivo ") + ruta;
  return false;
}

bool DocumentoXml::CargaArchivo(const QString& ruta) {
  QFile f;
  if (!AbreArchivo(f, ruta)) return false;
  return CargaBytes(f.readAll());
}

bool DocumentoXml::CargaArchivoPorPartes(const QString& ruta) {
  QFile f;
  if (!AbreArchivo(f, ruta)) return false;
  auto lee = [](void* archivo, char* destino, int largo) { return int(static_cast<QFile*>(archivo)->read(destino, largo)); };
  xmlParserCtxt* ctx = xmlNewParserCtxt();
  xmlDoc* doc = xmlCtxtReadIO(ctx, lee, nullptr, &f, nullptr, nullptr, kOpcionesCarga);
  return TrasCarga(doc, ctx);
}

NodoXml DocumentoXml::Raiz() const { return NodoXml(doc_ ? xmlDocGetRootElement(doc_) : nullptr); }

QString DocumentoXml::TraduceRuta(const QString& ruta) {
  QString r;
  QString paso;
  int profundidad = 0;
  QChar comilla;
  for (const QChar c : ruta) {
    if (!comilla.isNull()) {
      if (c == comilla) comilla = QChar();
      paso += c;
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) comilla = c;
    if (c == QLatin1Char('[')) ++profundidad;
    if (c == QLatin1Char(']')) --profundidad;
    if (c == QLatin1Char('/') && profundidad == 0) {
      r += TraducePaso(paso) + c;
      paso.clear();
      continue;
    }
    paso += c;
  }
  return r + TraducePaso(paso);
}

QList<NodoXml> DocumentoXml::SeleccionaNodos(const QString& ruta, NodoXml contexto) const {
  QList<NodoXml> r;
  if (!doc_) return r;
  xmlXPathContext* ctx = xmlXPathNewContext(doc_);
  RegistraPrefijos(ctx, xmlDocGetRootElement(doc_));
  ctx->node = contexto ? contexto.Nativo() : reinterpret_cast<xmlNode*>(doc_);
  const QByteArray expr = TraduceRuta(ruta).toUtf8();
  xmlXPathObject* res = xmlXPathEvalExpression(X(expr), ctx);
  if (res && res->type == XPATH_NODESET && res->nodesetval)
    for (int i = 0; i < res->nodesetval->nodeNr; ++i) r.append(NodoXml(res->nodesetval->nodeTab[i]));
  if (res) xmlXPathFreeObject(res);
  xmlXPathFreeContext(ctx);
  return r;
}

NodoXml DocumentoXml::SeleccionaNodo(const QString& ruta, NodoXml contexto) const {
  const QList<NodoXml> l = SeleccionaNodos(ruta, contexto);
  return l.isEmpty() ? NodoXml() : l.first();
}

std::optional<QString> DocumentoXml::TextoDe(const QString& ruta, NodoXml contexto) const {
  const NodoXml n = SeleccionaNodo(ruta, contexto);
  if (!n) return std::nullopt;
  return n.Texto();
}

QList<NodoXml> DocumentoXml::ElementosPorNombre(const QString& nombre) const {
  QList<NodoXml> r;
  const bool todos = nombre == QLatin1String("*");
  std::function<void(xmlNode*)> recorre = [&](xmlNode* n) {
    for (; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (todos || NombreEscrito(n) == nombre) r.append(NodoXml(n));
      recorre(n->children);
    }
  };
  if (doc_) recorre(xmlDocGetRootElement(doc_));
  return r;
}

NodoXml DocumentoXml::CreaElemento(const QString& nombre, const QString& espacio) {
  if (!doc_) doc_ = xmlNewDoc(X("1.0"));
  const auto [prefijo, local] = Divide(nombre);
  if (espacio.isEmpty() || prefijo.isEmpty()) {
    xmlNode* n = xmlNewDocNode(doc_, nullptr, X(espacio.isEmpty() ? nombre.toUtf8() : local), nullptr);
    if (!espacio.isEmpty()) xmlSetNs(n, xmlNewNs(n, X(espacio.toUtf8()), nullptr));
    return NodoXml(n);
  }
  xmlNode* n = xmlNewDocNode(doc_, nullptr, X(local), nullptr);
  xmlSetNs(n, xmlNewNs(n, X(espacio.toUtf8()), X(prefijo)));
  return NodoXml(n);
}

NodoXml DocumentoXml::CreaTexto(const QString& texto) {
  if (!doc_) doc_ = xmlNewDoc(X("1.0"));
  return NodoXml(xmlNewDocText(doc_, X(texto.toUtf8())));
}

NodoXml DocumentoXml::CreaInstruccion(const QString& destino, const QString& datos) {
  if (!doc_) doc_ = xmlNewDoc(X("1.0"));
  return NodoXml(xmlNewDocPI(doc_, X(destino.toUtf8()), X(datos.toUtf8())));
}

void DocumentoXml::FijaRaiz(NodoXml raiz) {
  if (!doc_) doc_ = xmlNewDoc(X("1.0"));
  xmlUnlinkNode(raiz.Nativo());
  xmlNode* anterior = xmlDocSetRootElement(doc_, raiz.Nativo());
  if (anterior) xmlFreeNode(anterior);
}

QByteArray DocumentoXml::BytesUtf8() const {
  if (!doc_) return {};
  xmlChar* mem = nullptr;
  int tam = 0;
  xmlDocDumpFormatMemoryEnc(doc_, &mem, &tam, "UTF-8", 0);
  QByteArray r(reinterpret_cast<const char*>(mem), tam);
  xmlFree(mem);
  return r;
}

QString DocumentoXml::Xml() const { return QString::fromUtf8(BytesUtf8()); }

bool DocumentoXml::Guarda(const QString& ruta) const {
  if (!doc_) return false;
  const char* codificacion = doc_->encoding ? reinterpret_cast<const char*>(doc_->encoding) : "UTF-8";
  return xmlSaveFormatFileEnc(QFile::encodeName(ruta).constData(), doc_, codificacion, 0) >= 0;
}

QString ErrorXmlBienFormado(const QString& xml) {
  const QByteArray b = xml.toUtf8();
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  if (!ctx) return QStringLiteral("sin memoria para leer el XML");
  xmlDocPtr doc = xmlCtxtReadMemory(ctx, b.constData(), int(b.size()), nullptr, "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  QString error;
  if (!doc || !ctx->wellFormed || !ctx->nsWellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctx);
    error = e && e->message ? QString::fromUtf8(e->message).trimmed() : QStringLiteral("XML mal formado");
  }
  if (doc) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctx);
  return error;
}
