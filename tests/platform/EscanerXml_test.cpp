// The plain sheet scanner against libxml2: whatever it reads, it reads as
// libxml2's SAX2 parser does; whatever libxml2 refuses, it gives up on.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/workbook/EscanerXml.h"

namespace {

using libro_detalle::AtributoXml;
using libro_detalle::Escaneo;

// The events of a reading as text: "<local a=v ...>", "</local>", text runs
// joined.
class Grabador : public libro_detalle::ReceptorXml {
public:
  void Inicio(std::string_view local, const AtributoXml* atributos, int n) override {
    std::string e = "<" + std::string(local);
    for (int i = 0; i < n; ++i) e += " " + std::string(atributos[i].local) + "=" + std::string(atributos[i].valor);
    Pon(e + ">");
  }
  void Final(std::string_view local) override { Pon("</" + std::string(local) + ">"); }
  void Caracteres(std::string_view texto) override {
    if (!eventos.empty() && texto_) eventos.back() += texto;
    else eventos.emplace_back(texto);
    texto_ = true;
  }
  bool Detenido() const override { return false; }

  std::vector<std::string> eventos;

private:
  void Pon(std::string e) {
    eventos.push_back(std::move(e));
    texto_ = false;
  }
  bool texto_ = false;
};

// libxml2's push parser with the options the workbook reader gives it.
bool LeeConLibxml2(const std::string& xml, Grabador* g) {
  xmlSAXHandler sax{};
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = [](void* yo, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
                          int n, int, const xmlChar** a) {
    std::vector<AtributoXml> atributos;
    for (int i = 0; i < n; ++i, a += 5)
      atributos.push_back({reinterpret_cast<const char*>(a[0]),
                           std::string_view(reinterpret_cast<const char*>(a[3]), size_t(a[4] - a[3]))});
    static_cast<Grabador*>(yo)->Inicio(reinterpret_cast<const char*>(local), atributos.data(), n);
  };
  sax.endElementNs = [](void* yo, const xmlChar* local, const xmlChar*, const xmlChar*) {
    static_cast<Grabador*>(yo)->Final(reinterpret_cast<const char*>(local));
  };
  sax.characters = [](void* yo, const xmlChar* t, int n) {
    static_cast<Grabador*>(yo)->Caracteres(std::string_view(reinterpret_cast<const char*>(t), size_t(n)));
  };
  sax.cdataBlock = sax.characters;
  xmlParserCtxtPtr ctx = xmlCreatePushParserCtxt(&sax, g, nullptr, 0, nullptr);
  xmlCtxtUseOptions(ctx, XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE);
  const bool bien = xmlParseChunk(ctx, xml.data(), int(xml.size()), 1) == 0 && ctx->wellFormed;
  xmlFreeParserCtxt(ctx);
  return bien;
}

// The scanner over the whole text, or given `bloque` bytes at a time.
Escaneo Escanea(const std::string& xml, size_t bloque, Grabador* g) {
  if (bloque == 0) return libro_detalle::EscaneaXml(xml, *g);
  size_t dado = 0;
  return libro_detalle::EscaneaXml(
      [&](char* destino, long long max) -> long long {
        const size_t n = std::min({bloque, size_t(max), xml.size() - dado});
        std::memcpy(destino, xml.data() + dado, n);
        dado += n;
        return (long long)n;
      },
      *g);
}

struct Caso {
  const char* nombre;
  std::string xml;
  bool plano;  // within the scanner's form: read by it, not handed on
};

const Caso kCasos[] = {
    {"hoja de Excel",
     "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
     "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
     "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x14ac\" "
     "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><dimension ref=\"A1:B2\"/>"
     "<sheetData><row r=\"1\" spans=\"1:2\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
     "<c r=\"B1\" s=\"1\"><v>1.5</v></c></row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
     " dos </t></is></c></row></sheetData></worksheet>",
     true},
    {"marca de orden, referencias y caracteres",
     "\xEF\xBB\xBF<a x='1 &lt; 2' y=\"&#x41;&#66;&#x1F600;\"><b>&lt;x&gt; &quot;q&quot; &apos;&#241;</b>"
     "ñ漢字\xF0\x9F\x98\x80</a>",
     true},
    {"comentarios, instrucciones, CDATA y blancos",
     "<!-- c --><?pi datos?>\n<a>\n  <b t=\"a\tb\nc\"><![CDATA[<x> & ]] y]]></b>  \t<c/><!-- d --><?otra?></a>\n<!-- fin -->\n",
     true},
    {"prefijos declarados", "<x:a xmlns:x=\"urn:x\" xmlns=\"urn:d\"><x:b x:c=\"1\" xml:space=\"preserve\"/><b xmlns:y=\"urn:y\" y:z=\"2\"/></x:a>",
     true},
    {"corchetes y referencias en texto", "<a>]a]]b]]&gt;c&amp;]]]d]</a><!-- ]]> -->", true},
    {"fin de CDATA tras una referencia", "<a>&lt;]]></a>", false},
    {"raiz vacia", "<?xml version='1.0'?><a/>", true},
    {"texto largo", "<a>" + std::string(200000, 'x') + "&amp;" + std::string(70000, 'y') + "</a>", true},

    {"retorno de carro", "<a>x\r\ny</a>", false},
    {"DTD con entidad", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false},
    {"otra codificacion", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xF1</a>", false},
    {"entidad desconocida", "<a>&nbsp;</a>", false},
    {"ampersand en atributo", "<a x=\"1 &amp; 2\"/>", false},
    {"raiz sin cerrar", "<a><b></b>", false},
    {"cierre cruzado", "<a><b></a></b>", false},
    {"atributo repetido", "<a x=\"1\" x=\"2\"/>", false},
    {"atributo sin comillas", "<a x=1/>", false},
    {"menor en atributo", "<a x=\"<\"/>", false},
    {"fin de CDATA en texto", "<a>]]></a>", false},
    {"guiones en comentario", "<a><!-- a -- b --></a>", false},
    {"UTF-8 invalido", "<a>\xC3\x28</a>", false},
    {"caracter de control", std::string("<a>\x01</a>"), false},
    {"referencia a caracter invalido", "<a>&#1;</a>", false},
    {"prefijo sin declarar", "<x:a/>", false},
    {"texto tras la raiz", "<a/>x", false},
    {"dos raices", "<a/><b/>", false},
    {"cortado en un atributo", "<a><b x=\"1", false},
    {"cortado en un caracter", "<a>\xE6\xBC</a>", false},
    {"vacio", "", false},
};

TEST(EscanerXml, LeeComoLibxml2OLoCede) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nombre);
    Grabador referencia;
    const bool libxml2 = LeeConLibxml2(c.xml, &referencia);
    // Whole, then in blocks that cut every piece of markup somewhere.
    for (size_t bloque : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(4096)}) {
      if (bloque > 0 && bloque < 4096 && c.xml.size() > 10000) continue;  // a read per byte of a long text
      SCOPED_TRACE(testing::Message() << "bloque " << bloque);
      Grabador g;
      const Escaneo r = Escanea(c.xml, bloque, &g);
      EXPECT_EQ(r == Escaneo::Completo, c.plano);
      if (r != Escaneo::Completo) continue;
      ASSERT_TRUE(libxml2) << "el escáner aceptó lo que libxml2 rechaza";
      EXPECT_EQ(g.eventos, referencia.eventos);
    }
  }
}

// A receiver that wants nothing more stops the reading where it is.
TEST(EscanerXml, SeDetieneCuandoElReceptorLoPide) {
  struct Hasta : Grabador {
    bool Detenido() const override { return eventos.size() >= 2; }
  } g;
  EXPECT_EQ(libro_detalle::EscaneaXml(std::string_view("<a><b/><c/><d/></a>"), g), Escaneo::Detenido);
  EXPECT_EQ(g.eventos, (std::vector<std::string>{"<a>", "<b>"}));
}

// The rows and cells of a sheet as text, "row r" and "c r t s value" (the
// value after '=' when the cell has one), from the events or from rows read
// whole: a row read whole must tell what its events tell.
class Celdas : public libro_detalle::ReceptorXml, public libro_detalle::ReceptorHojaXml {
public:
  explicit Celdas(bool enteras) : enteras_(enteras) {}

  void Inicio(std::string_view local, const AtributoXml* a, int n) override {
    auto valor = [&](std::string_view nombre) {
      for (int i = 0; i < n; ++i)
        if (a[i].local == nombre) return std::string(a[i].valor);
      return std::string();
    };
    if (enValor_ > 0) { ++enValor_; return; }
    if (celda_.empty()) {
      if (local == "row") Fila(valor("r"));
      else if (local == "c") celda_ = "c " + valor("r") + " " + valor("t") + " " + valor("s");
    } else if (local == "v" || local == "t") {
      valor_ = "=";
      enValor_ = 1;
    }
  }
  void Final(std::string_view local) override {
    if (enValor_ > 0) { --enValor_; return; }
    if (local == "c" && !celda_.empty()) {
      filas.push_back(celda_ + " " + valor_);
      celda_.clear();
      valor_.clear();
    }
  }
  void Caracteres(std::string_view texto) override {
    if (enValor_ > 0) valor_ += texto;
  }
  bool Detenido() const override { return false; }
  ReceptorHojaXml* Hoja() override { return enteras_ ? this : nullptr; }
  bool Fila(std::string_view r) override {
    if (!celda_.empty()) return false;
    if (enteras_) ++leidasEnteras;
    filas.push_back("row " + std::string(r));
    return true;
  }
  void Celda(const libro_detalle::CeldaXml& c) override {
    filas.push_back("c " + std::string(c.r) + " " + std::string(c.t) + " " + std::string(c.s) + " " +
                    (c.hayValor ? "=" + std::string(c.valor) : std::string()));
  }

  std::vector<std::string> filas;
  int leidasEnteras = 0;

private:
  const bool enteras_;
  std::string celda_, valor_;
  int enValor_ = 0;
};

// Rows of sheetData, in the plain form and beside it: read whole or as events,
// the cells are the same, and so is the end of the reading. The first cases
// are of the plain form (some row is read whole).
TEST(EscanerXml, LasFilasEnterasDicenLoQueSusEventos) {
  auto hoja = [](const std::string& filas) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\"><sheetData>" +
           filas + "</sheetData></worksheet>";
  };
  const struct { const char* nombre; std::string xml; } casos[] = {
      {"compartidas y numeros", hoja("<row r=\"1\" spans=\"1:2\" x14ac:dyDescent=\"0.25\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                                      "<c r=\"B1\" s=\"1\"><v>1.5</v></c></row><row r=\"2\"><c r=\"A2\"><v>7</v></c></row>")},
      {"en linea", hoja("<row r='3'><c r='A3' t='inlineStr'><is><t xml:space='preserve'> dos </t></is></c>"
                        "<c t=\"inlineStr\"><is> <t>x</t> </is></c></row>")},
      {"vacias y sin r", hoja("<row/><row><c/><c r=\"C1\" s=\"2\"></c><c r=\"D1\"><v></v></c></row><row spans=\"1:1\"/>")},
      {"blancos", hoja("\n<row r=\"1\">\n  <c r=\"A1\">\n <v>1</v>\n </c>\n</row>\n<row r=\"2\" >\t<c r=\"A2\" ><v>\n2\n</v></c></row>")},
      // Written so by openpyxl: every accented letter by reference. The long
      // run moves the row's decoded storage while it is read.
      {"textos con referencias",
       hoja("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>n&#250;mero &amp; cat&#xE1;logo &lt;1&gt; &quot;x&apos; a]b</t>"
            "</is></c><c r=\"B1\" t=\"str\"><v>&#128512;" + std::string(300, 'z') + "&#233;</v></c>"
            "<c r=\"C1\"><v>7</v></c><c r=\"D1\" t=\"inlineStr\"><is><t>&amp;</t></is></c></row>")},
      {"referencias", hoja("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>a &amp; b</v></c><c r=\"B&#49;\"><v>1</v></c></row>")},
      {"formula y texto rico", hoja("<row><c r=\"A1\"><f>1+1</f><v>2</v></c><c t=\"inlineStr\"><is><r><t>a</t></r>"
                                    "<rPh><t>b</t></rPh></is></c><c><v/></c></row>")},
      {"CDATA, comentario y corchetes", hoja("<row><c><v><![CDATA[5]]></v></c><!-- x --><c><v>a]b</v></c></row>")},
      {"prefijos", hoja("<row r=\"1\" x14ac:r=\"9\"><c x14ac:t=\"s\" r=\"A1\"><v>1</v></c></row>"
                        "<row xmlns:y=\"urn:y\" r=\"2\"><c y:s=\"1\"><v>2</v></c></row>")},
      {"valores con blancos", hoja("<row r=\"1 \"><c r=\"A\t1\"><v>1</v></c></row>")},
      {"hoja dentro de una celda", "<worksheet><c r=\"A1\"><v><sheetData><row r=\"4\"><c r=\"B4\"><v>3</v></c></row>"
                                   "</sheetData></v></c></worksheet>"},
      {"atributo repetido", hoja("<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>")},
      {"prefijo sin declarar", hoja("<row><c z:r=\"A1\"><v>1</v></c></row>")},
      {"cierre cruzado", hoja("<row><c><v>1</c></v></row>")},
      {"cortada", hoja("<row><c r=\"A1\"><v>1</v>").substr(0, 200)},
      {"referencia invalida", hoja("<row><c r=\"A1\"><v>a&#0;b</v></c></row>")},
      {"entidad desconocida", hoja("<row><c r=\"A1\"><v>a&eacute;b</v></c></row>")},
      {"fin de CDATA suelto", hoja("<row><c r=\"A1\"><v>a]]>b</v></c></row>")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (size_t bloque : {size_t(0), size_t(1), size_t(3), size_t(7), size_t(4096)}) {
      SCOPED_TRACE(testing::Message() << "bloque " << bloque);
      Celdas eventos(false), enteras(true);
      size_t dados[2] = {0, 0};
      auto fuente = [&](size_t* dado) {
        return [&c, bloque, dado](char* destino, long long max) -> long long {
          const size_t n = std::min({bloque ? bloque : c.xml.size(), size_t(max), c.xml.size() - *dado});
          std::memcpy(destino, c.xml.data() + *dado, n);
          *dado += n;
          return (long long)n;
        };
      };
      const Escaneo a = libro_detalle::EscaneaXml(fuente(&dados[0]), eventos);
      const Escaneo b = libro_detalle::EscaneaXml(fuente(&dados[1]), enteras);
      EXPECT_EQ(a, b);
      if (a == Escaneo::Completo) EXPECT_EQ(enteras.filas, eventos.filas);
      if (&c - casos < 5) EXPECT_GT(enteras.leidasEnteras, 0);
    }
  }
}

}  // namespace
