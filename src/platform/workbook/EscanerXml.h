#pragma once
#include <functional>
#include <string_view>

namespace libro_detalle {

// One attribute of an element: its local name (without prefix) and its value
// with references decoded.
struct AtributoXml {
  std::string_view local, valor;
};

// One cell of a worksheet's row as the plain scanner reads it whole: the
// attributes r, t and s (by local name, the first of each; empty when absent)
// and the text of its <v> or of its inline string's <t>.
struct CeldaXml {
  std::string_view r, t, s;
  bool hayValor = false;  // a <v> or an <is> was there
  std::string_view valor;
};

// Takes the rows of a sheetData element whole, in place of the start, text and
// end events of their elements: what it is given is what those events would
// have told. The scanner reads a row so only while it has the plain form of a
// sheet (a <row> of <c> cells, each with a <v> or an <is> holding one <t>,
// attribute values without references); any other row comes as events. A
// cell's text comes with its references decoded, as one piece.
class ReceptorHojaXml {
public:
  virtual ~ReceptorHojaXml() = default;
  // A row starts; `r` is its r attribute, empty when absent. False, with
  // nothing done, when the receiver wants this row as events after all.
  virtual bool Fila(std::string_view r) = 0;
  virtual void Celda(const CeldaXml& celda) = 0;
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
  // The receiver of sheetData rows read whole, when it takes them so.
  virtual ReceptorHojaXml* Hoja() { return nullptr; }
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
