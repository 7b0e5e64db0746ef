#include "platform/workbook/EscanerXml.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace libro_detalle {
namespace {

// Thrown inside the scanner when the document leaves the plain form.
struct Abandona {};
// Thrown when a piece of markup runs past the bytes at hand: it is read again
// once more bytes came.
struct Faltan {};

// How many bytes from `p` are well-formed UTF-8 made of XML characters, with
// no carriage return (which a parser would turn into a line feed); stops
// before a sequence cut by the end. -1 at a byte that can never be valid.
long long Validos(const unsigned char* p, const unsigned char* fin) {
  const unsigned char* inicio = p;
  auto continuacion = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  while (p < fin) {
    if (fin - p >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      // Eight ASCII bytes at or above the space at once.
      if (((w | (w - 0x2020202020202020ULL)) & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n') return -1;
      ++p;
      continue;
    }
    int n = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) n = 1;
    else if (c == 0xE0) n = 2, min = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = 2;
    else if (c == 0xED) n = 2, max = 0x9F;  // no surrogates
    else if (c == 0xF0) n = 3, min = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 3;
    else if (c == 0xF4) n = 3, max = 0x8F;
    else return -1;
    if (fin - p <= n) {
      // Cut by the end: what is there must still be able to go on.
      if (fin - p > 1 && (p[1] < min || p[1] > max)) return -1;
      for (const unsigned char* q = p + 2; q < fin; ++q)
        if (!continuacion(*q)) return -1;
      break;
    }
    if (p[1] < min || p[1] > max) return -1;
    for (int i = 2; i <= n; ++i)
      if (!continuacion(p[i])) return -1;
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return -1;  // U+FFFE, U+FFFF
    p += n + 1;
  }
  return p - inicio;
}

bool EsBlanco(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool EsInicioNombre(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// The ASCII characters a name may hold after its first: 1, and 2 for the
// colon that ends a prefix.
struct TablaNombre {
  unsigned char es[256] = {};
  constexpr TablaNombre() {
    for (int c = 0; c < 128; ++c)
      es[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    es[int(':')] = 2;
  }
};
constexpr TablaNombre kNombre;
bool EsNombre(char c) { return kNombre.es[static_cast<unsigned char>(c)] != 0; }

// The bytes that matter inside an attribute value or a text run: '<', which
// may not stand in a value; '&', tab and line feed, which a value decodes;
// '&' and ']', where a text run stops to look closer.
constexpr unsigned char kMenorQue = 1, kDecodifica = 2, kParaTexto = 4;
struct TablaValor {
  unsigned char es[256] = {};
  constexpr TablaValor() {
    es[int('<')] = kMenorQue;
    es[int('&')] = kDecodifica | kParaTexto;
    es[int('\t')] = kDecodifica;
    es[int('\n')] = kDecodifica;
    es[int(']')] = kParaTexto;
  }
};
constexpr TablaValor kValor;

// Equality of two short texts (names), without a call to memcmp.
bool Iguales(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A name split at its colon (no prefix when it has none).
struct Nombre {
  std::string_view completo, prefijo, local;
};

class Escaner {
public:
  Escaner(const FuenteXml& fuente, ReceptorXml& r)
      : fuente_(fuente), r_(r), hoja_(r.Hoja()), p_(buf_.data()), fin_(buf_.data()) {}

  Escaneo Recorre() {
    for (;;) {
      const size_t marca = size_t(p_ - buf_.data());
      try {
        if (r_.Detenido()) return Escaneo::Detenido;
        if (Paso()) return r_.Detenido() ? Escaneo::Detenido : Escaneo::Completo;
      } catch (const Faltan&) {
        // The piece under way is read again with more bytes.
        if (!Carga(marca)) return Escaneo::Abandonado;
      }
    }
  }

private:
  enum class Parte { Inicio, Prologo, Cuerpo, Epilogo };

  // One piece of the document; true once it all was read.
  bool Paso() {
    switch (parte_) {
      case Parte::Inicio:
        if (Sigue("\xEF\xBB\xBF")) p_ += 3;
        if (Sigue("<?xml")) {
          if (fin_ - p_ < 6) Agotado();
          if (EsBlanco(p_[5])) Declaracion();
        }
        parte_ = Parte::Prologo;
        return false;
      case Parte::Prologo:
        // Blanks, comments and processing instructions, then the root.
        if (Miscelanea()) return false;
        if (*p_ != '<' || Sigue("<!") || Sigue("</")) throw Abandona{};
        Apertura();
        parte_ = largos_.empty() ? Parte::Epilogo : Parte::Cuerpo;
        return false;
      case Parte::Cuerpo:
        if (p_ == fin_) Agotado();
        if (*p_ == '<') Marca();
        else Texto();
        if (largos_.empty()) parte_ = Parte::Epilogo;
        return false;
      case Parte::Epilogo:
        Blancos();
        if (p_ == fin_ && final_) return true;
        if (!Miscelanea()) throw Abandona{};
        return false;
    }
    return false;
  }

  // Out of bytes in the middle of a piece: more are needed, or, at the end of
  // the document, it is cut short.
  [[noreturn]] void Agotado() const {
    if (final_) throw Abandona{};
    throw Faltan{};
  }

  // Drops what was read before `marca`, then adds the next bytes of the
  // source; false when the source failed, or at the end of the document (which
  // is then read as a whole).
  bool Carga(size_t marca) {
    if (final_) return false;
    // The bytes held move to the front; the storage only grows, so bytes
    // read later are not first cleared.
    std::memmove(buf_.data(), buf_.data() + marca, lleno_ - marca);
    lleno_ -= marca;
    validados_ -= marca;
    const size_t antes = lleno_;
    // At least as much again as is held: a piece longer than a block costs
    // reads that grow with it, not a read per block.
    const size_t bloque = std::max<size_t>(65536, antes);
    if (buf_.size() < antes + bloque) buf_.resize(antes + bloque);
    const long long n = fuente_(buf_.data() + antes, (long long)bloque);
    if (n < 0) return false;
    lleno_ = antes + size_t(n);
    if (n == 0) final_ = true;
    const auto* u = reinterpret_cast<const unsigned char*>(buf_.data());
    const long long v = Validos(u + validados_, u + lleno_);
    if (v < 0) return false;
    validados_ += size_t(v);
    if (final_ && validados_ != lleno_) return false;
    p_ = buf_.data();
    fin_ = buf_.data() + validados_;
    return true;
  }

  // Whether the bytes at hand start with `s`; more are asked for when they
  // are too few to tell.
  bool Sigue(std::string_view s) const {
    const size_t hay = size_t(fin_ - p_);
    if (hay >= s.size()) return std::memcmp(p_, s.data(), s.size()) == 0;
    if (std::memcmp(p_, s.data(), hay) != 0) return false;
    if (!final_) throw Faltan{};
    return false;
  }
  void Espera(std::string_view s) {
    if (!Sigue(s)) throw Abandona{};
    p_ += s.size();
  }
  // Espera for one character, the common case between names and values.
  void Espera(char c) {
    if (p_ == fin_) Agotado();
    if (*p_ != c) throw Abandona{};
    ++p_;
  }
  void Blancos() {
    while (p_ < fin_ && EsBlanco(*p_)) ++p_;
  }

  // Blanks, then a comment or processing instruction: false when other markup
  // follows the blanks.
  bool Miscelanea() {
    Blancos();
    if (p_ == fin_) Agotado();
    if (Sigue("<!--")) Comentario();
    else if (Sigue("<?")) Instruccion();
    else return false;
    return true;
  }

  Nombre LeeNombre() {
    const char* inicio = p_;
    if (p_ == fin_) Agotado();
    if (!EsInicioNombre(*p_)) throw Abandona{};
    unsigned char visto = 0;
    while (p_ < fin_) {
      const unsigned char k = kNombre.es[static_cast<unsigned char>(*p_)];
      if (!k) break;
      visto |= k;
      ++p_;
    }
    if (p_ == fin_) Agotado();
    if (static_cast<unsigned char>(*p_) >= 0x80) throw Abandona{};  // names beyond ASCII
    const std::string_view completo(inicio, size_t(p_ - inicio));
    if (!(visto & 2)) return Nombre{completo, {}, completo};
    const size_t dos = completo.find(':');
    if (dos + 1 == completo.size() || completo.find(':', dos + 1) != std::string_view::npos) throw Abandona{};
    return Nombre{completo, completo.substr(0, dos), completo.substr(dos + 1)};
  }

  // Where `s` starts from p_ on; asks for more bytes when it is not there.
  const char* Busca(std::string_view s) const {
    for (const char* c = p_; fin_ - c >= std::ptrdiff_t(s.size()); ++c) {
      c = static_cast<const char*>(std::memchr(c, s[0], size_t(fin_ - c)));
      if (!c || fin_ - c < std::ptrdiff_t(s.size())) break;
      if (std::memcmp(c, s.data(), s.size()) == 0) return c;
    }
    Agotado();
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, each of the last
  // two optional, in that order.
  void Declaracion() {
    p_ += 5;
    const char* limite = Busca("?>");
    const char* nombres[] = {"version", "encoding", "standalone"};
    int siguiente = 0;
    for (;;) {
      const char* antes = p_;
      while (p_ < limite && EsBlanco(*p_)) ++p_;
      if (p_ == limite) break;
      if (p_ == antes) throw Abandona{};
      const char* n0 = p_;
      while (p_ < limite && EsNombre(*p_)) ++p_;
      const std::string_view nombre(n0, size_t(p_ - n0));
      while (p_ < limite && EsBlanco(*p_)) ++p_;
      if (p_ == limite || *p_ != '=') throw Abandona{};
      ++p_;
      while (p_ < limite && EsBlanco(*p_)) ++p_;
      if (p_ == limite || (*p_ != '"' && *p_ != '\'')) throw Abandona{};
      const char comilla = *p_++;
      const char* v0 = p_;
      while (p_ < limite && *p_ != comilla) ++p_;
      if (p_ == limite) throw Abandona{};
      const std::string_view valor(v0, size_t(p_ - v0));
      ++p_;
      if (siguiente == 0 && nombre != "version") throw Abandona{};
      while (siguiente < 3 && nombre != nombres[siguiente]) ++siguiente;
      if (siguiente == 3) throw Abandona{};
      bool bien = false;
      if (siguiente == 0) bien = valor == "1.0";
      else if (siguiente == 2) bien = valor == "yes" || valor == "no";
      else if (valor.size() == 5)
        bien = (valor[0] | 0x20) == 'u' && (valor[1] | 0x20) == 't' && (valor[2] | 0x20) == 'f' && valor.substr(3) == "-8";
      if (!bien) throw Abandona{};
      ++siguiente;
    }
    if (siguiente == 0) throw Abandona{};
    p_ = limite + 2;
  }

  void Comentario() {
    p_ += 4;
    const char* guiones = Busca("--");
    if (fin_ - guiones < 3) Agotado();
    if (guiones[2] != '>') throw Abandona{};  // "--" inside a comment
    p_ = guiones + 3;
  }

  void Instruccion() {
    p_ += 2;
    const Nombre n = LeeNombre();
    const bool xml = n.completo.size() == 3 && (n.completo[0] | 0x20) == 'x' && (n.completo[1] | 0x20) == 'm' &&
                     (n.completo[2] | 0x20) == 'l';
    if (!n.prefijo.empty() || xml) throw Abandona{};
    if (Sigue("?>")) {
      p_ += 2;
      return;
    }
    if (!EsBlanco(*p_)) throw Abandona{};
    p_ = Busca("?>") + 2;
  }

  // A character reference or one of the five predefined entities, decoded
  // into `destino`.
  void Referencia(std::string* destino) { Referencia(p_, destino); }
  // The same from `q` (at its '&'), which then stands past it.
  void Referencia(const char*& q, std::string* destino) const {
    ++q;
    uint32_t cp = 0;
    if (q == fin_) Agotado();
    if (*q == '#') {
      ++q;
      if (q == fin_) Agotado();
      const bool hex = *q == 'x';
      if (hex) ++q;
      const char* inicio = q;
      for (;; ++q) {
        if (q == fin_) Agotado();
        const char c = *q;
        if (c == ';') break;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else throw Abandona{};
        cp = cp * (hex ? 16 : 10) + uint32_t(d);
        if (cp > 0x10FFFF) throw Abandona{};
      }
      if (q == inicio) throw Abandona{};
      ++q;
      const bool valido = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                          (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
      if (!valido) throw Abandona{};
      if (cp < 0x80) {
        destino->push_back(char(cp));
      } else if (cp < 0x800) {
        destino->push_back(char(0xC0 | (cp >> 6)));
        destino->push_back(char(0x80 | (cp & 0x3F)));
      } else if (cp < 0x10000) {
        destino->push_back(char(0xE0 | (cp >> 12)));
        destino->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        destino->push_back(char(0x80 | (cp & 0x3F)));
      } else {
        destino->push_back(char(0xF0 | (cp >> 18)));
        destino->push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        destino->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        destino->push_back(char(0x80 | (cp & 0x3F)));
      }
      return;
    }
    static const std::pair<std::string_view, char> kEntidades[] = {
        {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
    for (const auto& [nombre, c] : kEntidades)
      if (Tiene(q, nombre)) {
        q += nombre.size();
        destino->push_back(c);
        return;
      }
    throw Abandona{};
  }

  // Character data up to the next markup, given in runs once all of it is at
  // hand.
  void Texto() {
    const char* menor = static_cast<const char*>(std::memchr(p_, '<', size_t(fin_ - p_)));
    if (!menor) Agotado();
    // One pass to it, stopping at '&' to decode it and at ']' to refuse "]]>";
    // the rest goes out in runs.
    const char* c = p_;
    while (c < menor) {
      if (!(kValor.es[static_cast<unsigned char>(*c)] & kParaTexto)) {
        ++c;
        continue;
      }
      if (*c == ']') {
        if (menor - c >= 3 && c[1] == ']' && c[2] == '>') throw Abandona{};
        ++c;
        continue;
      }
      if (c > p_) r_.Caracteres(std::string_view(p_, size_t(c - p_)));
      p_ = c;
      referencia_.clear();
      Referencia(&referencia_);
      if (p_ > menor) throw Abandona{};
      r_.Caracteres(referencia_);
      c = p_;
    }
    if (c > p_) r_.Caracteres(std::string_view(p_, size_t(c - p_)));
    p_ = menor;
  }

  void Marca() {
    if (fin_ - p_ < 2) Agotado();
    switch (p_[1]) {
      case '/': return Cierre();
      case '?': return Instruccion();
      case '!':
        if (Sigue("<!--")) return Comentario();
        if (Sigue("<![CDATA[")) {
          p_ += 9;
          const char* fin = Busca("]]>");
          if (fin > p_) r_.Caracteres(std::string_view(p_, size_t(fin - p_)));
          p_ = fin + 3;
          return;
        }
        throw Abandona{};
      default:
        if (hoja_ && EnDatosHoja() && FilaEntera(*hoja_)) return;
        return Apertura();
    }
  }

  // Whether the open element is a sheetData (without prefix), not so deep that
  // a row's cells would pass the depth a document may have.
  bool EnDatosHoja() const {
    constexpr std::string_view kDatos = "sheetData";
    return !largos_.empty() && largos_.size() < 250 && largos_.back() == kDatos.size() &&
           Iguales(std::string_view(pila_).substr(pila_.size() - kDatos.size()), kDatos);
  }

  // Whether the bytes from `q` start with `s`; more are asked for when they
  // are too few to tell.
  bool Tiene(const char* q, std::string_view s) const {
    const size_t hay = size_t(fin_ - q);
    if (hay >= s.size()) return std::memcmp(q, s.data(), s.size()) == 0;
    if (std::memcmp(q, s.data(), hay) != 0) return false;
    Agotado();
  }
  void SaltaBlancos(const char*& q) const {
    while (q < fin_ && EsBlanco(*q)) ++q;
  }
  // Whether the name `nombre` starts at `q` and ends there (a blank, '>' or '/'
  // follows); `q` then stands past it.
  bool Elemento(const char*& q, std::string_view nombre) const {
    if (!Tiene(q, nombre)) return false;
    const char* tras = q + nombre.size();
    if (tras == fin_) Agotado();
    if (!EsBlanco(*tras) && *tras != '>' && *tras != '/') return false;
    q = tras;
    return true;
  }

  // The attributes of a start tag from `q` (past its name) to its end, when
  // they have the plain form: name="value" pairs after blanks, values without
  // references, blanks or '<', prefixes declared, no namespace declaration, no
  // name twice. `q` then stands past the tag, and *vacio tells "/>".
  bool AtributosSimples(const char*& q, bool* vacio) {
    simples_.clear();
    for (;;) {
      if (q == fin_) Agotado();
      if (*q == '>' || *q == '/') {
        *vacio = *q == '/';
        if (*vacio) {
          if (fin_ - q < 2) Agotado();
          if (q[1] != '>') return false;
        }
        q += *vacio ? 2 : 1;
        return true;
      }
      if (!EsBlanco(*q)) return false;
      SaltaBlancos(q);
      if (q == fin_) Agotado();
      if (*q == '>' || *q == '/') continue;
      if (!EsInicioNombre(*q)) return false;
      const char* inicio = q;
      const char* dos = nullptr;
      for (; q < fin_ && EsNombre(*q); ++q)
        if (*q == ':') {
          if (dos) return false;
          dos = q;
        }
      if (q == fin_) Agotado();
      if (*q != '=' || (dos && dos + 1 == q)) return false;
      Simple a;
      a.nombre.completo = std::string_view(inicio, size_t(q - inicio));
      a.nombre.local = a.nombre.completo;
      if (dos) {
        a.nombre.prefijo = std::string_view(inicio, size_t(dos - inicio));
        a.nombre.local = std::string_view(dos + 1, size_t(q - dos - 1));
      }
      if (++q == fin_) Agotado();
      if (*q != '"' && *q != '\'') return false;
      const char comilla = *q++;
      const char* valor = q;
      for (;; ++q) {
        if (q == fin_) Agotado();
        if (*q == comilla) break;
        if (kValor.es[static_cast<unsigned char>(*q)]) return false;
      }
      a.valor = std::string_view(valor, size_t(q - valor));
      ++q;
      if (EsDeclaracion(a.nombre) || PrefijoSinDeclarar(a.nombre)) return false;
      for (const Simple& b : simples_)
        if (Repetidos(a.nombre, b.nombre)) return false;
      simples_.push_back(a);
    }
  }
  // The value of the first attribute of that local name that AtributosSimples
  // read; empty when none.
  std::string_view ValorSimple(std::string_view local) const {
    for (const Simple& a : simples_)
      if (Iguales(a.nombre.local, local)) return a.valor;
    return {};
  }
  // A cell's value as the row reads it: as written, or decoded into
  // decodificadosFila_ (from inicio to fin) when it holds references.
  struct CeldaLeida {
    CeldaXml celda;
    bool decodificada = false;
    size_t inicio = 0, fin = 0;
  };
  // Character data from `q` to the next '<': as written, or with its
  // references decoded as the text events decode them; false on "]]>", which
  // the events refuse.
  bool TextoSimple(const char*& q, CeldaLeida* leida) {
    const char* menor = static_cast<const char*>(std::memchr(q, '<', size_t(fin_ - q)));
    if (!menor) Agotado();
    const char* c = q;
    while (c < menor && !(kValor.es[static_cast<unsigned char>(*c)] & kParaTexto)) ++c;
    if (c == menor) {
      leida->celda.valor = std::string_view(q, size_t(menor - q));
      q = menor;
      return true;
    }
    leida->decodificada = true;
    leida->inicio = decodificadosFila_.size();
    decodificadosFila_.append(q, size_t(c - q));
    while (c < menor) {
      if (*c == '&') {
        Referencia(c, &decodificadosFila_);
        if (c > menor) throw Abandona{};
      } else {
        if (menor - c >= 3 && c[1] == ']' && c[2] == '>') return false;  // "]]>"
        decodificadosFila_.push_back(*c++);
      }
      // The run up to the next '&' or ']' as it stands.
      const char* tramo = c;
      while (c < menor && !(kValor.es[static_cast<unsigned char>(*c)] & kParaTexto)) ++c;
      decodificadosFila_.append(tramo, size_t(c - tramo));
    }
    leida->fin = decodificadosFila_.size();
    q = menor;
    return true;
  }
  // A cell's content after its start tag: blanks, a <v> or an <is> with one
  // <t> (blanks between), blanks, its end tag.
  bool ContenidoCelda(const char*& q, CeldaLeida* leida) {
    CeldaXml* const celda = &leida->celda;
    SaltaBlancos(q);
    bool vacio = false;
    if (Tiene(q, "<v>")) {
      q += 3;
      if (!TextoSimple(q, leida) || !Tiene(q, "</v>")) return false;
      q += 4;
      celda->hayValor = true;
    } else if (Tiene(q, "<is>")) {
      q += 4;
      SaltaBlancos(q);
      if (!Tiene(q, "<")) return false;
      ++q;
      if (!Elemento(q, "t") || !AtributosSimples(q, &vacio) || vacio ||
          !TextoSimple(q, leida) || !Tiene(q, "</t>"))
        return false;
      q += 4;
      SaltaBlancos(q);
      if (!Tiene(q, "</is>")) return false;
      q += 5;
      celda->hayValor = true;
    }
    SaltaBlancos(q);
    if (!Tiene(q, "</c>")) return false;
    q += 4;
    return true;
  }

  // A <row> of a sheetData read whole, from p_ on, and given to `hoja` when it
  // has the plain form of a sheet (see ReceptorHojaXml); false, with nothing
  // read or given, when it has not. Its cells are all read before the first
  // is given, so that a row cut by the end of the bytes at hand is read again
  // whole once more came.
  bool FilaEntera(ReceptorHojaXml& hoja) {
    const char* q = p_ + 1;
    bool vacio = false;
    if (!Elemento(q, "row") || !AtributosSimples(q, &vacio)) return false;
    const std::string_view fila = ValorSimple("r");
    celdas_.clear();
    decodificadosFila_.clear();
    while (!vacio) {
      SaltaBlancos(q);
      if (Tiene(q, "</row>")) {
        q += 6;
        break;
      }
      if (!Tiene(q, "<")) return false;
      ++q;
      bool sinContenido = false;
      if (!Elemento(q, "c") || !AtributosSimples(q, &sinContenido)) return false;
      CeldaLeida c;
      c.celda.r = ValorSimple("r");
      c.celda.t = ValorSimple("t");
      c.celda.s = ValorSimple("s");
      if (!sinContenido && !ContenidoCelda(q, &c)) return false;
      celdas_.push_back(c);
    }
    if (!hoja.Fila(fila)) return false;
    p_ = q;
    for (CeldaLeida& c : celdas_) {
      if (r_.Detenido()) break;
      // The decoded values' storage is complete only now.
      if (c.decodificada) c.celda.valor = std::string_view(decodificadosFila_).substr(c.inicio, c.fin - c.inicio);
      hoja.Celda(c.celda);
    }
    return true;
  }

  bool Declarado(std::string_view prefijo) const {
    for (auto it = espacios_.rbegin(); it != espacios_.rend(); ++it)
      if (it->first == prefijo) return true;
    return false;
  }

  static bool EsDeclaracion(const Nombre& n) { return n.prefijo == "xmlns" || (n.prefijo.empty() && n.local == "xmlns"); }
  // An attribute's prefix that no declaration in scope names ("xml" needs none).
  bool PrefijoSinDeclarar(const Nombre& n) const { return !n.prefijo.empty() && n.prefijo != "xml" && !Declarado(n.prefijo); }
  // Two attributes one element may not hold both: the same name, or the same
  // local name under two prefixes (which may name one namespace).
  static bool Repetidos(const Nombre& a, const Nombre& b) {
    return Iguales(a.completo, b.completo) || (!a.prefijo.empty() && !b.prefijo.empty() && Iguales(a.local, b.local));
  }

  void Apertura() {
    ++p_;
    const Nombre elemento = LeeNombre();
    const int profundidad = int(largos_.size()) + 1;
    if (profundidad > 256) throw Abandona{};
    atributos_.clear();
    decodificados_.clear();
    for (;;) {
      const char* antes = p_;
      Blancos();
      if (p_ == fin_) Agotado();
      if (*p_ == '>' || *p_ == '/') break;
      if (p_ == antes) throw Abandona{};
      Atributo a;
      a.nombre = LeeNombre();
      Blancos();
      Espera('=');
      Blancos();
      if (p_ == fin_) Agotado();
      if (*p_ != '"' && *p_ != '\'') throw Abandona{};
      const char comilla = *p_++;
      // The closing quote, and whether the value holds what needs decoding,
      // in one pass over its bytes.
      const char* cierre = p_;
      unsigned char visto = 0;
      for (;; ++cierre) {
        if (cierre == fin_) Agotado();
        if (*cierre == comilla) break;
        visto |= kValor.es[static_cast<unsigned char>(*cierre)];
      }
      if (visto & kMenorQue) throw Abandona{};
      if (!(visto & kDecodifica)) {
        a.valor = std::string_view(p_, size_t(cierre - p_));  // as written: the common case
      } else {
        // Blanks become spaces and references are decoded, into storage
        // shared by the element's attributes.
        a.decodificado = true;
        a.inicio = decodificados_.size();
        while (p_ < cierre) {
          if (*p_ == '&') {
            // An ampersand by reference is kept as "&#38;" by libxml2: left to it.
            Referencia(&decodificados_);
            if (p_ > cierre || decodificados_.back() == '&') throw Abandona{};
            continue;
          }
          decodificados_.push_back(*p_ == '\t' || *p_ == '\n' ? ' ' : *p_);
          ++p_;
        }
        a.fin = decodificados_.size();
      }
      p_ = cierre + 1;
      for (const Atributo& b : atributos_)
        if (Repetidos(a.nombre, b.nombre)) throw Abandona{};
      atributos_.push_back(a);
    }
    const bool vacio = *p_ == '/';
    if (vacio) ++p_;
    Espera('>');

    // Namespace declarations first: they apply to the element's own names.
    for (const Atributo& a : atributos_)
      if (a.nombre.prefijo == "xmlns") {
        if (a.ValorEn(decodificados_).empty() || a.nombre.local == "xmlns" || a.nombre.local == "xml")
          throw Abandona{};
        espacios_.emplace_back(std::string(a.nombre.local), profundidad);
      }
    if (!elemento.prefijo.empty() && (elemento.prefijo == "xmlns" || !Declarado(elemento.prefijo))) throw Abandona{};
    dados_.clear();
    for (const Atributo& a : atributos_) {
      if (EsDeclaracion(a.nombre)) continue;
      if (PrefijoSinDeclarar(a.nombre)) throw Abandona{};
      dados_.push_back({a.nombre.local, a.ValorEn(decodificados_)});
    }
    pila_.append(elemento.completo);
    largos_.push_back(uint32_t(elemento.completo.size()));
    r_.Inicio(elemento.local, dados_.data(), int(dados_.size()));
    if (vacio) Termina(elemento.local);
  }

  void Cierre() {
    p_ += 2;
    const Nombre n = LeeNombre();
    Blancos();
    Espera('>');
    if (largos_.empty() || !Iguales(std::string_view(pila_).substr(pila_.size() - largos_.back()), n.completo))
      throw Abandona{};
    Termina(n.local);
  }

  void Termina(std::string_view local) {
    const int profundidad = int(largos_.size());
    while (!espacios_.empty() && espacios_.back().second == profundidad) espacios_.pop_back();
    pila_.resize(pila_.size() - largos_.back());
    largos_.pop_back();
    if (r_.Detenido()) return;
    r_.Final(local);
  }

  // An attribute as AtributosSimples reads it: as written.
  struct Simple {
    Nombre nombre;
    std::string_view valor;
  };

  struct Atributo {
    Nombre nombre;
    std::string_view valor;     // as written, when it needs no decoding
    bool decodificado = false;  // else in decodificados_, from inicio to fin
    size_t inicio = 0, fin = 0;
    std::string_view ValorEn(const std::string& decodificados) const {
      return decodificado ? std::string_view(decodificados).substr(inicio, fin - inicio) : valor;
    }
  };

  const FuenteXml& fuente_;
  ReceptorXml& r_;
  ReceptorHojaXml* const hoja_;  // rows read whole go there, when the receiver takes them so
  // The bytes at hand: from buf_'s start, those checked as characters end at
  // fin_; p_ is where reading stands.
  std::string buf_;
  size_t lleno_ = 0;  // how many bytes of buf_ hold the document
  size_t validados_ = 0;
  const char* p_ = nullptr;
  const char* fin_ = nullptr;
  bool final_ = false;
  Parte parte_ = Parte::Inicio;
  std::string pila_;                                  // open elements' names, one after another
  std::vector<uint32_t> largos_;                      // their lengths
  std::vector<std::pair<std::string, int>> espacios_; // declared prefixes, by depth
  // Storage reused from element to element.
  std::vector<Atributo> atributos_;
  std::vector<AtributoXml> dados_;
  std::string decodificados_, referencia_;
  std::vector<Simple> simples_;  // the attributes of a row's element
  std::vector<CeldaLeida> celdas_; // a row's cells
  std::string decodificadosFila_;  // their values that held references, decoded
};

}  // namespace

Escaneo EscaneaXml(const FuenteXml& fuente, ReceptorXml& receptor) {
  try {
    return Escaner(fuente, receptor).Recorre();
  } catch (const Abandona&) {
    return Escaneo::Abandonado;
  }
}

Escaneo EscaneaXml(std::string_view xml, ReceptorXml& receptor) {
  size_t dado = 0;
  const FuenteXml fuente = [&](char* destino, long long max) -> long long {
    const size_t n = std::min(size_t(max), xml.size() - dado);
    std::memcpy(destino, xml.data() + dado, n);
    dado += n;
    return (long long)n;
  };
  return EscaneaXml(fuente, receptor);
}

}  // namespace libro_detalle
