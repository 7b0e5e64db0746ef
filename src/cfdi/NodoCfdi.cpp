#include "cfdi/NodoCfdi.h"

#include <QRegularExpression>
#include <algorithm>

#include "cfdi/TextoCfdi.h"

namespace {
bool ValidoEnXml(char16_t u) { return !((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF); }
}  // namespace

QString TextoXmlValido(const QString& valor) {
  // A value with nothing to drop is kept as it is, without a copy.
  if (std::all_of(valor.cbegin(), valor.cend(), [](QChar c) { return ValidoEnXml(c.unicode()); })) return valor;
  QString r;
  r.reserve(valor.size());
  for (QChar c : valor) {
    if (ValidoEnXml(c.unicode())) r += c;
  }
  return r;
}

const AtributoCfdi* NodoCfdi::Busca(const QString& n) const {
  for (const auto& a : atributos)
    if (a.nombre == n) return &a;
  return nullptr;
}

AtributoCfdi* NodoCfdi::Busca(const QString& n) {
  for (auto& a : atributos)
    if (a.nombre == n) return &a;
  return nullptr;
}

void NodoCfdi::InsertaDespues(const QString& despuesDe, const QString& n, const QString& v) {
  auto it = atributos.begin();
  while (it != atributos.end() && it->nombre != despuesDe) ++it;
  if (it != atributos.end()) ++it;
  atributos.insert(it, AtributoCfdi{n, v, false});
}

namespace {

void AgregaValor(QString& cadena, const QString& valor) {
  cadena += u'|';
  cadena += cfdi::NormalizaEspacios(valor);
}

// Namespace declarations and schema locations are not values of the document.
bool EsDeclaracion(const QString& nombre) {
  return nombre.startsWith(QLatin1String("xmlns")) || nombre.startsWith(QLatin1String("xsi:"));
}

void AgregaAtributos(QString& cadena, const NodoCfdi& nodo) {
  for (const auto& a : nodo.atributos)
    if (a.enCadena && !EsDeclaracion(a.nombre)) AgregaValor(cadena, a.valor);
}

void AgregaNodo(QString& cadena, const NodoCfdi& nodo);

// The document's tax summary is the one element whose totals follow its groups
// in the transform: retentions, their total, transfers, their total.
void AgregaResumenImpuestos(QString& cadena, const NodoCfdi& nodo) {
  auto grupo = [&](const QString& hijo, const QString& total) {
    for (const auto& h : nodo.hijos)
      if (h.nombre == hijo)
        for (const auto& g : h.hijos) AgregaAtributos(cadena, g);
    // CFDI 3.3 and 4.0 spell the totals with a capital, 3.0 and 3.2 without.
    const auto* t = nodo.Busca(total);
    if (!t) t = nodo.Busca(total.at(0).toLower() + total.mid(1));
    if (t) AgregaValor(cadena, t->valor);
  };
  grupo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("TotalImpuestosRetenidos"));
  grupo(QStringLiteral("cfdi:Traslados"), QStringLiteral("TotalImpuestosTrasladados"));
}

void AgregaNodo(QString& cadena, const NodoCfdi& nodo) {
  if (!nodo.xmlLiteral.isEmpty()) {
    for (const QString& v : nodo.valoresCadena) AgregaValor(cadena, v);
    return;
  }
  AgregaAtributos(cadena, nodo);
  for (const auto& h : nodo.hijos) {
    if (nodo.nombre == QLatin1String("cfdi:Comprobante") && h.nombre == QLatin1String("cfdi:Impuestos"))
      AgregaResumenImpuestos(cadena, h);
    else
      AgregaNodo(cadena, h);
  }
}

// An attribute value as written: escaped, and CR, LF and tab as character
// references, so the file has line ends only between elements. The PAC posts
// strip line ends from the file; a raw one inside a value would change the value
// the PAC reads and its original string would no longer match the seal.
QString ValorAtributo(const QString& valor) {
  QString r = EscapaAtributoXML(valor);
  r.replace(u'\r', QStringLiteral("&#13;"));
  r.replace(u'\n', QStringLiteral("&#10;"));
  r.replace(u'\t', QStringLiteral("&#9;"));
  return r;
}

// The writer's text goes into a QString, or straight into its UTF-8 bytes.
void Agrega(QString& xml, const QString& texto) { xml += texto; }
void Agrega(QByteArray& xml, const QString& texto) { xml += texto.toUtf8(); }
void Agrega(QString& xml, QLatin1StringView texto) { xml += texto; }
void Agrega(QByteArray& xml, QLatin1StringView texto) { xml.append(texto.data(), texto.size()); }
void Tabuladores(QString& xml, int nivel) { xml += QString(nivel, u'\t'); }
void Tabuladores(QByteArray& xml, int nivel) { xml.append(qsizetype(nivel), '\t'); }

template <typename Salida>
void EscribeNodo(Salida& xml, const NodoCfdi& nodo, int nivel, const QString& extra = {}) {
  if (!nodo.xmlLiteral.isEmpty()) {
    static const QRegularExpression kFinDeLinea(QStringLiteral("\r\n|\r|\n"));
    for (const QString& linea : nodo.xmlLiteral.split(kFinDeLinea)) {
      Tabuladores(xml, nivel);
      Agrega(xml, linea);
      Agrega(xml, QLatin1StringView("\r\n"));
    }
    return;
  }
  Tabuladores(xml, nivel);
  Agrega(xml, QLatin1StringView("<"));
  Agrega(xml, nodo.nombre);
  Agrega(xml, extra);
  for (const auto& a : nodo.atributos) {
    Agrega(xml, QLatin1StringView(" "));
    Agrega(xml, a.nombre);
    Agrega(xml, QLatin1StringView("=\""));
    Agrega(xml, ValorAtributo(a.valor));
    Agrega(xml, QLatin1StringView("\""));
  }
  if (nodo.hijos.empty()) {
    Agrega(xml, QLatin1StringView("/>\r\n"));
    return;
  }
  Agrega(xml, QLatin1StringView(">\r\n"));
  for (const auto& h : nodo.hijos) EscribeNodo(xml, h, nivel + 1);
  Tabuladores(xml, nivel);
  Agrega(xml, QLatin1StringView("</"));
  Agrega(xml, nodo.nombre);
  Agrega(xml, QLatin1StringView(">\r\n"));
}

// The root's namespace declarations and schema locations.
QString DeclaracionesRaiz(const std::vector<EspacioCfdi>& espacios) {
  QString extra;
  QStringList ubicaciones;
  for (const auto& e : espacios) {
    extra += QStringLiteral(" xmlns:%1=\"%2\"").arg(e.prefijo, e.uri);
    if (!e.esquema.isEmpty()) ubicaciones << e.uri << e.esquema;
  }
  extra += QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
  if (!ubicaciones.isEmpty())
    extra += QStringLiteral(" xsi:schemaLocation=\"%1\"").arg(ubicaciones.join(u' '));
  return extra;
}

const char* const kDeclaracionXml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";

}  // namespace

QString CadenaDeNodo(const NodoCfdi& comprobante) {
  QString cadena = QStringLiteral("|");
  AgregaNodo(cadena, comprobante);
  return cadena + QStringLiteral("||");
}

QString ValoresDeNodo(const NodoCfdi& nodo) {
  QString cadena;
  AgregaNodo(cadena, nodo);
  return cadena;
}

QString XmlDeFragmento(const NodoCfdi& nodo, int nivel) {
  QString xml;
  EscribeNodo(xml, nodo, nivel);
  return xml;
}

QString XmlDeNodo(const NodoCfdi& comprobante, const std::vector<EspacioCfdi>& espacios) {
  QString xml = QLatin1StringView(kDeclaracionXml);
  EscribeNodo(xml, comprobante, 0, DeclaracionesRaiz(espacios));
  return xml;
}

QByteArray XmlUtf8DeNodo(const NodoCfdi& comprobante, const std::vector<EspacioCfdi>& espacios) {
  QByteArray xml(kDeclaracionXml);
  EscribeNodo(xml, comprobante, 0, DeclaracionesRaiz(espacios));
  return xml;
}
