#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

class QFile;
struct _xmlNode;
struct _xmlDoc;

// Raised when a caller reads what is not there (the text of no node).
class ErrorXml : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A node of a DocumentoXml (element, text, attribute, processing instruction). It
// does not own the node: it is valid while its document lives. A default-built
// node is "no node".
class NodoXml {
public:
  NodoXml() = default;
  explicit NodoXml(_xmlNode* nodo) : nodo_(nodo) {}
  bool EsNulo() const { return nodo_ == nullptr; }
  explicit operator bool() const { return nodo_ != nullptr; }
  _xmlNode* Nativo() const { return nodo_; }

  // Name as the document writes it ("cfdi:Comprobante", "#text" for text).
  QString Nombre() const;
  // Text of the node and its descendants; ErrorXml for no node.
  QString Texto() const;
  // The same text as its UTF-8 bytes, without a text copy (a large base64 value).
  QByteArray TextoUtf8() const;
  // Replaces the node's content by one text node (markup is escaped on output).
  void FijaTexto(const QString& texto);
  // The node serialised as XML.
  QString Xml() const;
  // Value of a node (attribute value, text), as the DOM's nodeValue.
  QString Valor() const;

  // Attributes by the name as written, "xmlns" and "xmlns:p" declarations included.
  bool TieneAtributo(const QString& nombre) const;
  QString Atributo(const QString& nombre) const;
  // The same, for a name known as Latin-1 text (read without a text of its own).
  bool TieneAtributo(QLatin1StringView nombre) const;
  QString Atributo(QLatin1StringView nombre) const;
  void FijaAtributo(const QString& nombre, const QString& valor);
  void QuitaAtributo(const QString& nombre);

  QList<NodoXml> Hijos() const;
  NodoXml PrimerHijo() const;
  NodoXml Siguiente() const;
  NodoXml Padre() const;
  bool TieneHijos() const;
  // Appends `hijo` (taken out of where it was) and returns it.
  NodoXml AgregaHijo(NodoXml hijo);
  // Inserts `nuevo` before `referencia` (a child of this node; no node appends).
  NodoXml InsertaAntes(NodoXml nuevo, NodoXml referencia);

private:
  _xmlNode* nodo_ = nullptr;
};

// XML DOM over libxml2. Loading never reaches the network and expands no external
// entity; whitespace-only text between elements is dropped. Paths are XPath 1.0
// with the prefixes the document itself writes: each name step matches the name
// as written ("s:Envelope" matches <s:Envelope>, "Resp" matches an unprefixed
// <Resp> whatever its default namespace), so a reply is read with the prefixes the
// service writes and no namespace table of our own.
class DocumentoXml {
public:
  DocumentoXml();
  ~DocumentoXml();
  DocumentoXml(const DocumentoXml&) = delete;
  DocumentoXml& operator=(const DocumentoXml&) = delete;

  // From text (the declaration's encoding is ignored: the text is Unicode).
  bool Carga(const QString& texto);
  // From bytes or a file, in the encoding that the declaration names.
  bool CargaBytes(const QByteArray& bytes);
  // The same for a reader that never changes the tree: short texts are kept
  // inside their nodes, which loads and frees a large document faster. The
  // tree must not be changed.
  bool CargaBytesParaLeer(const QByteArray& bytes);
  bool CargaArchivo(const QString& ruta);
  // Takes the tree another reader parsed (and frees it with the document): its
  // options must be those of CargaBytesParaLeer, and it is only read.
  void Adopta(_xmlDoc* arbol);
  // Like CargaArchivo, with the file parsed as it is read rather than held whole
  // first, for a reader that only asks whether it loaded: the error it leaves is
  // the parser's, without the separate one for an empty file.
  bool CargaArchivoPorPartes(const QString& ruta);
  // Parse error of the last load (0 and empty after a successful one).
  int CodigoError() const { return codigoError_; }
  QString RazonError() const { return razonError_; }
  bool Cargado() const { return doc_ != nullptr; }

  NodoXml Raiz() const;
  // First node that the path selects (from `contexto`, or the document), or no node.
  NodoXml SeleccionaNodo(const QString& ruta, NodoXml contexto = {}) const;
  QList<NodoXml> SeleccionaNodos(const QString& ruta, NodoXml contexto = {}) const;
  // Text of the first node the path selects; nullopt when there is none.
  std::optional<QString> TextoDe(const QString& ruta, NodoXml contexto = {}) const;
  // Elements of that name as written ("*": every element), in document order.
  QList<NodoXml> ElementosPorNombre(const QString& nombre) const;

  // New nodes, not yet in the tree. A prefixed element name takes the namespace
  // `espacio` when given.
  NodoXml CreaElemento(const QString& nombre, const QString& espacio = {});
  NodoXml CreaTexto(const QString& texto);
  NodoXml CreaInstruccion(const QString& destino, const QString& datos);
  void FijaRaiz(NodoXml raiz);

  // The whole document serialised (UTF-8 declaration) as text and as bytes.
  QString Xml() const;
  QByteArray BytesUtf8() const;
  // Saves in the encoding the declaration names (UTF-8 when it names none).
  bool Guarda(const QString& ruta) const;

  // The XPath that SeleccionaNodo really evaluates (name steps as written).
  static QString TraduceRuta(const QString& ruta);

private:
  bool CargaBytesCon(const QByteArray& bytes, int opciones);
  bool TrasCarga(_xmlDoc* doc, void* contexto);
  // Opens `ruta` to be read; a file that does not open leaves the document empty with that reason.
  bool AbreArchivo(QFile& archivo, const QString& ruta);
  void Libera();
  _xmlDoc* doc_ = nullptr;
  int codigoError_ = 0;
  QString razonError_;
};

// Why `xml` is not well-formed XML with its namespaces declared; empty when it is.
// Nothing outside the text is read: no DTD, no network, no entity expansion.
QString ErrorXmlBienFormado(const QString& xml);
