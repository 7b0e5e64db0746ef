#pragma once
#include <functional>
#include <string_view>

namespace libro_detalle {

// One attribute of an element: its local name (without prefix) and its value
// with references decoded.
struct AtributoXml {
  std::string_view local, valor;
};

// What EscaneaXml meets in a document, in the order libxml2's SAX2 callbacks
// would give it: namespace declarations left out of the attributes, text in
// runs with references decoded. The views last until the callback returns.
class ReceptorXml {
public:
  virtual ~ReceptorXml() = default;
  virtual void Inicio(std::string_view local, const AtributoXml* atributos, int nAtributos) = 0;
  virtual void Final(std::string_view local) = 0;
  virtual void Caracteres(std::string_view texto) = 0;
  // True once the receiver wants nothing more.
  virtual bool Detenido() const = 0;
};

enum class Escaneo { Completo, Detenido, Abandonado };

// The bytes of a document, a block at a time: it fills `destino` with up to
// `max` bytes and says how many; 0 at the end, -1 when it cannot read.
using FuenteXml = std::function<long long(char* destino, long long max)>;

// Walks a UTF-8 document in the plain form that spreadsheet parts take, a
// block at a time (only the piece under way is held), several times faster
// than a general parser. It gives up (Abandonado) on
// anything beyond that form or not well formed: a DTD, another encoding, a
// carriage return, an unknown entity, an undeclared prefix, markup out of
// place. The caller then discards what it was given and hands the document to
// libxml2, which reads it or says why it cannot.
Escaneo EscaneaXml(const FuenteXml& fuente, ReceptorXml& receptor);
// The same over a document held whole.
Escaneo EscaneaXml(std::string_view xml, ReceptorXml& receptor);

}  // namespace libro_detalle
