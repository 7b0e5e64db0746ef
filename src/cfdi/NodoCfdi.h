#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The document model that the original-string builder and the XML writer both
// walk: one element with its attributes in the order of the SAT's original-string
// transform, and its children in document order. Both outputs come from the same
// tree, so they always carry the same values in the same order.
struct AtributoCfdi {
  QString nombre;
  QString valor;        // the value itself, not escaped
  bool enCadena = true; // Sello and Certificado are in the XML only
};

// The value without the characters that XML 1.0 cannot carry (control
// characters other than tab, CR and LF), so that string and XML hold the same text.
QString TextoXmlValido(const QString& valor);

struct NodoCfdi {
  QString nombre;  // with its prefix: "cfdi:Concepto"
  std::vector<AtributoCfdi> atributos;
  std::vector<NodoCfdi> hijos;
  // Stored XML that goes into the file as it stands (the stamp, addenda lines),
  // one line per line at the node's indentation, outside the original string.
  QString xmlLiteral;
  // The values that the SAT transform takes from such stored XML, in its order;
  // they go into the original string in the literal's place.
  QStringList valoresCadena;

  static NodoCfdi Literal(const QString& xml) { return NodoCfdi{{}, {}, {}, xml}; }

  NodoCfdi& Atributo(const QString& n, const QString& v) {
    atributos.push_back({n, TextoXmlValido(v), true});
    return *this;
  }
  NodoCfdi& AtributoSi(bool condicion, const QString& n, const QString& v) {
    return condicion ? Atributo(n, v) : *this;
  }
  NodoCfdi& Hijo(const QString& n) {
    hijos.push_back(NodoCfdi{n, {}, {}, {}});
    return hijos.back();
  }
  const AtributoCfdi* Busca(const QString& n) const;
  AtributoCfdi* Busca(const QString& n);
  // Inserts an XML-only attribute right after `despuesDe` (at the end when absent).
  void InsertaDespues(const QString& despuesDe, const QString& n, const QString& v);
  bool Vacio() const { return atributos.empty() && hijos.empty() && xmlLiteral.isEmpty(); }
};

// A namespace that the root declares.
struct EspacioCfdi {
  QString prefijo;
  QString uri;
  QString esquema;  // schema location, empty for none
};

// The original string of the tree: "||", each value after "|" with its blanks
// normalised as the SAT transform does, then "||".
QString CadenaDeNodo(const NodoCfdi& comprobante);

// The values of one node and its children, each after "|" (a piece of a string).
QString ValoresDeNodo(const NodoCfdi& nodo);

// One element and its children as XML lines, starting at `nivel` tabs.
QString XmlDeFragmento(const NodoCfdi& nodo, int nivel);

// The XML text of the tree: declaration, root with its namespaces, one node per
// line with tab indentation, CR LF line ends; values escaped.
QString XmlDeNodo(const NodoCfdi& comprobante, const std::vector<EspacioCfdi>& espacios);
// The same text as its UTF-8 bytes, written as such (no text copy of the whole document).
QByteArray XmlUtf8DeNodo(const NodoCfdi& comprobante, const std::vector<EspacioCfdi>& espacios);
