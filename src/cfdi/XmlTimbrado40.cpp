#include "cfdi/XmlTimbrado40.h"

#include <libxml/tree.h>

#include <libxml/parser.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "cfdi/ArchivoTimbrado.h"
#include "cfdi/ConsultasCfdi.h"
#include "cfdi/DocumentoSellado.h"
#include "cfdi/TextoCfdi.h"
#include "pac/FormateaXmlTimbrado.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/xml/DocumentoXml.h"

namespace q = consultas_cfdi;

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX (XML timbrado)");
const QString kEspacioTfd = QStringLiteral("http://www.sat.gob.mx/TimbreFiscalDigital");
const QString kEspacioXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kElementoTfd = QStringLiteral("tfd:TimbreFiscalDigital");
const QString kUbicacion = QStringLiteral("xsi:schemaLocation");

// Firms whose addenda forms store whole lines of XML; rows under any other name
// are fields (NOMCAMPO, VALORCAMPO) written inside cfdi:Documento.
const char* const kAddendasDeLineas[] = {"VAZED",   "DUPONT", "GAMESA", "MABE",   "PILGRIMS",
                                         "PEPSICO", "ASOFARMA", "SANOFI", "COMMSA", "COMPLEMENTO_SANOFI",
                                         "SANMINA", "PEMEX",  "LOREAL"};

bool EsAddendaDeLineas(const QString& nombre) {
  for (const char* n : kAddendasDeLineas)
    if (nombre == QLatin1String(n)) return true;
  return false;
}

// The text inside an element that declares what the document's root declares,
// so that a fragment is read as it will stand in the file.
QString EnRaiz(const DocumentoCfdi& d, const QString& fragmento) {
  QString declaraciones = QStringLiteral(" xmlns:xsi=\"%1\"").arg(kEspacioXsi);
  for (const auto& e : d.espacios) declaraciones += QStringLiteral(" xmlns:%1=\"%2\"").arg(e.prefijo, e.uri);
  return QStringLiteral("<raiz%1>%2</raiz>").arg(declaraciones, fragmento);
}

// The stored stamp as it goes into the file. It must be one TimbreFiscalDigital
// 1.1 of this document: its UUID and the seal it stamped (SelloCFD).
std::optional<QString> TimbreDelDocumento(const DocumentoSellado& d, QString* error) {
  QString timbre = d.timbrado.trimmed();
  if (!timbre.startsWith(QLatin1Char('<') + kElementoTfd)) {
    *error = QStringLiteral("el timbre guardado no es un TimbreFiscalDigital");
    return std::nullopt;
  }
  // A stamp cut out of a PAC's reply may rely on a declaration of its root.
  if (!timbre.contains(QStringLiteral("xmlns:tfd=")))
    timbre.insert(kElementoTfd.size() + 1, QStringLiteral(" xmlns:tfd=\"%1\"").arg(kEspacioTfd));
  const QString enRaiz = EnRaiz(d.documento, timbre);
  if (const QString e = ErrorXmlBienFormado(enRaiz); !e.isEmpty()) {
    *error = QStringLiteral("el timbre guardado no es XML bien formado (%1)").arg(e);
    return std::nullopt;
  }
  DocumentoXml x;
  x.Carga(enRaiz);
  const QList<NodoXml> hijos = x.Raiz().Hijos();
  const NodoXml t = hijos.value(0);
  if (hijos.size() != 1 || t.Nombre() != kElementoTfd || t.Atributo(QStringLiteral("xmlns:tfd")) != kEspacioTfd ||
      t.Atributo(QStringLiteral("Version")) != QLatin1String("1.1")) {
    *error = QStringLiteral("el timbre guardado no es un TimbreFiscalDigital 1.1");
    return std::nullopt;
  }
  if (t.Atributo(QStringLiteral("UUID")).trimmed().compare(d.uuid, Qt::CaseInsensitive) != 0 ||
      t.Atributo(QStringLiteral("SelloCFD")) != d.sello) {
    *error = QStringLiteral("el timbre guardado no corresponde al folio fiscal o al sello del documento");
    return std::nullopt;
  }
  return timbre;
}

struct LineaAddenda {
  QString nombre, campo, valor;
};

// The XML of one run of addenda rows in the form its first row chooses.
QString TextoAddenda(const std::vector<LineaAddenda>& lineas) {
  QStringList texto;
  const QString& primera = lineas.front().nombre;
  if (EsAddendaDeLineas(primera)) {
    for (const auto& l : lineas) texto << l.valor;
    return texto.join(QStringLiteral("\r\n"));
  }
  texto << QStringLiteral("<cfdi:Documento>") << QStringLiteral("\t<%1>").arg(cfdi::EscapaXML(primera));
  for (const auto& l : lineas) {
    const QString campo = cfdi::EscapaXML(l.campo);
    texto << QStringLiteral("\t\t<%1>%2</%1>").arg(campo, cfdi::EscapaXML(l.valor));
  }
  texto << QStringLiteral("\t</%1>").arg(cfdi::EscapaXML(primera)) << QStringLiteral("</cfdi:Documento>");
  return texto.join(QStringLiteral("\r\n"));
}

// The document's addenda rows company by company, in the order each company's
// first row comes, each company's rows in their PARTIDA order.
std::vector<std::vector<LineaAddenda>> PorEmpresa(const std::vector<LineaAddenda>& lineas) {
  std::vector<std::vector<LineaAddenda>> grupos;
  for (const auto& l : lineas) {
    auto g = std::find_if(grupos.begin(), grupos.end(), [&](const auto& x) { return x.front().nombre == l.nombre; });
    if (g == grupos.end()) grupos.push_back({l});
    else g->push_back(l);
  }
  return grupos;
}

// The cfdi:Addenda content of the document's addenda rows, or empty when it has
// none: each company's rows in its own layout. An addenda whose lines do not
// make well-formed XML stops the file, named.
std::optional<QString> AddendaDelDocumento(Conexion& con, const DocumentoSellado& d, QString* error) {
  std::vector<LineaAddenda> lineas;
  Registros r = con.Consulta(q::kAddenda, {d.documento.serie, d.documento.folio});
  while (r.Siguiente()) lineas.push_back({r.Texto("NOMBREADDENDA"), r.Texto("NOMCAMPO"), r.Texto("VALORCAMPO")});
  if (lineas.empty()) return QString();
  QStringList textos, culpables;
  QString primerError;
  for (const auto& grupo : PorEmpresa(lineas)) {
    const QString& nombre = grupo.front().nombre;
    // The generic form makes elements of the addenda's and its fields' names.
    if (!EsAddendaDeLineas(nombre))
      for (const auto& l : grupo)
        for (const QString& n : {nombre, l.campo})
          if (xmlValidateNCName(reinterpret_cast<const xmlChar*>(n.toUtf8().constData()), 0) != 0) {
            *error = QStringLiteral("la addenda %1 no es XML bien formado (\"%2\" no es un nombre de elemento XML); "
                                    "corríjala y vuelva a guardarla")
                         .arg(nombre, n);
            return std::nullopt;
          }
    const QString texto = TextoAddenda(grupo);
    if (const QString e = ErrorXmlBienFormado(EnRaiz(d.documento, texto)); !e.isEmpty()) {
      culpables << nombre;
      if (primerError.isEmpty()) primerError = e;
    }
    textos << texto;
  }
  if (culpables.isEmpty()) {
    const QString texto = textos.join(QStringLiteral("\r\n"));
    if (const QString e = ErrorXmlBienFormado(EnRaiz(d.documento, texto)); e.isEmpty()) return texto;
    else primerError = e;
    for (const auto& grupo : PorEmpresa(lineas)) culpables << grupo.front().nombre;
  }
  *error = QStringLiteral("la addenda %1 no es XML bien formado (%2); corríjala y vuelva a guardarla")
               .arg(culpables.join(QStringLiteral(", ")), primerError);
  return std::nullopt;
}

// The stamped file's final form (FormateaXMLTimbrado's) written straight from
// the tree: one declaration, two blanks of indentation per level, CR LF line
// ends, values escaped as libxml2 writes them, the stamp last in the complements.
// The tree already has every namespace on its root. Empty when the tree holds
// what only a parse gives its final form (stored XML other than the stamp, a
// declaration or schema location below the root, a name, value or namespace out
// of the plain case): the file then takes the parsed path, which also refuses
// what does not load.
class FormaFinal {
public:
  FormaFinal(const std::vector<EspacioCfdi>& espacios, const NodoCfdi* timbre, const NodoXml& tfd)
      : espacios_(espacios), timbre_(timbre), tfd_(tfd) {}

  std::optional<QByteArray> De(const NodoCfdi& raiz) {
    if (raiz.nombre != QLatin1String("cfdi:Comprobante") || !timbre_ || tfd_.EsNulo()) return std::nullopt;
    prefijos_ << QStringLiteral("xsi");
    for (const auto& e : espacios_) {
      if (!NombreSimple(e.prefijo) || e.prefijo.contains(u':') || prefijos_.contains(e.prefijo) || !UriSimple(e.uri))
        return std::nullopt;
      prefijos_ << e.prefijo;
    }
    salida_.reserve(1 << 16);
    salida_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    if (!Elemento(raiz, 0, true)) return std::nullopt;
    return std::move(salida_);
  }

private:
  static bool NombreSimple(const QString& n) {
    if (n.isEmpty()) return false;
    int dos = 0;
    for (qsizetype i = 0; i < n.size(); ++i) {
      const char16_t c = n[i].unicode();
      // Letters beyond ASCII too: the SAT writes "Año".
      const bool letra = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' ||
                         (c >= 0xC0 && !QChar::isSurrogate(c) && QChar::isLetter(c));
      const bool inicio = i == 0 || n[i - 1] == u':';
      if (c == u':') {
        if (++dos > 1 || i == 0 || i + 1 == n.size()) return false;
      } else if (!letra && (inicio || !((c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))) {
        return false;
      }
    }
    return true;
  }
  static bool UriSimple(const QString& u) {
    for (const QChar c : u)
      if (c.unicode() <= u' ' || c.unicode() > 0x7E || c == u'"' || c == u'\'' || c == u'&' || c == u'<' || c == u'>')
        return false;
    return !u.isEmpty();
  }
  // The name's prefix is declared on the root (or it has none).
  bool Declarado(const QString& nombre) const {
    const qsizetype dos = nombre.indexOf(u':');
    return dos < 0 || prefijos_.contains(nombre.left(dos));
  }
  // The value escaped as libxml2 writes an attribute of a UTF-8 document; false
  // for a character that XML cannot carry.
  bool Valor(const QString& v) {
    for (qsizetype i = 0; i < v.size(); ++i) {
      const char16_t c = v[i].unicode();
      if (c >= 0x80) {
        // A run of text beyond ASCII goes as its UTF-8.
        qsizetype fin = i;
        for (; fin < v.size() && v[fin].unicode() >= 0x80; ++fin) {
          const char16_t u = v[fin].unicode();
          if (u == 0xFFFE || u == 0xFFFF) return false;
          if (QChar::isHighSurrogate(u)) {
            if (fin + 1 >= v.size() || !QChar::isLowSurrogate(v[fin + 1].unicode())) return false;
            ++fin;
          } else if (QChar::isLowSurrogate(u)) {
            return false;
          }
        }
        salida_ += QStringView(v).mid(i, fin - i).toUtf8();
        i = fin - 1;
        continue;
      }
      switch (c) {
        case u'<': salida_ += "&lt;"; break;
        case u'>': salida_ += "&gt;"; break;
        case u'&': salida_ += "&amp;"; break;
        case u'"': salida_ += "&quot;"; break;
        case u'\r': salida_ += "&#13;"; break;
        case u'\n': salida_ += "&#10;"; break;
        case u'\t': salida_ += "&#9;"; break;
        default:
          if (c < 0x20) return false;
          salida_ += char(c);
      }
    }
    return true;
  }
  bool Atributo(const QString& nombre, const QString& valor, QStringList& vistos) {
    if (!NombreSimple(nombre) || nombre.startsWith(QLatin1String("xmlns")) || !Declarado(nombre) ||
        vistos.contains(nombre))
      return false;
    vistos << nombre;
    salida_ += ' ';
    salida_ += nombre.toUtf8();
    salida_ += "=\"";
    if (!Valor(valor)) return false;
    salida_ += '"';
    return true;
  }
  void Blancos(int profundidad) { salida_.append(qsizetype(profundidad), ' '); }

  // The stamp as its parse gives it: its own declarations, then its attributes.
  bool Timbre(int profundidad) {
    const xmlNode* t = tfd_.Nativo();
    if (t->children) return false;
    Blancos(profundidad);
    salida_ += '<';
    salida_ += tfd_.Nombre().toUtf8();
    for (const xmlNs* ns = t->nsDef; ns; ns = ns->next) {
      const QString uri = QString::fromUtf8(reinterpret_cast<const char*>(ns->href));
      if (!UriSimple(uri)) return false;
      salida_ += ns->prefix ? QByteArray(" xmlns:") + reinterpret_cast<const char*>(ns->prefix) : QByteArray(" xmlns");
      salida_ += "=\"" + uri.toUtf8() + '"';
    }
    for (const xmlAttr* a = t->properties; a; a = a->next) {
      if (a->children && (a->children->type != XML_TEXT_NODE || a->children->next)) return false;
      salida_ += ' ';
      if (a->ns && a->ns->prefix) salida_ += QByteArray(reinterpret_cast<const char*>(a->ns->prefix)) + ':';
      salida_ += reinterpret_cast<const char*>(a->name);
      salida_ += "=\"";
      if (!Valor(a->children ? QString::fromUtf8(reinterpret_cast<const char*>(a->children->content)) : QString()))
        return false;
      salida_ += '"';
    }
    salida_ += "/>\r\n";
    return true;
  }

  bool Elemento(const NodoCfdi& n, int profundidad, bool raiz) {
    if (!n.xmlLiteral.isEmpty()) return &n == timbre_ && Timbre(profundidad);
    if (!NombreSimple(n.nombre) || !Declarado(n.nombre) || n.nombre == kElementoTfd) return false;
    Blancos(profundidad);
    salida_ += '<';
    salida_ += n.nombre.toUtf8();
    QStringList vistos;
    if (raiz) {
      QStringList ubicaciones;
      for (const auto& e : espacios_) {
        salida_ += " xmlns:" + e.prefijo.toUtf8() + "=\"" + e.uri.toUtf8() + '"';
        if (!e.esquema.isEmpty()) ubicaciones << e.uri << e.esquema;
      }
      salida_ += " xmlns:xsi=\"" + kEspacioXsi.toUtf8() + '"';
      if (!ubicaciones.isEmpty() && !Atributo(kUbicacion, ubicaciones.join(u' '), vistos)) return false;
    }
    for (const auto& a : n.atributos) {
      // A schema location below the root moves to it in the parsed path.
      if (!raiz && a.nombre == kUbicacion) return false;
      if (!Atributo(a.nombre, a.valor, vistos)) return false;
    }
    if (n.hijos.empty()) {
      salida_ += "/>\r\n";
      return true;
    }
    salida_ += ">\r\n";
    for (const auto& h : n.hijos)
      if (!Elemento(h, profundidad + 2, false)) return false;
    Blancos(profundidad);
    salida_ += "</" + n.nombre.toUtf8() + ">\r\n";
    return true;
  }

  const std::vector<EspacioCfdi>& espacios_;
  const NodoCfdi* timbre_;
  NodoXml tfd_;
  QStringList prefijos_;
  QByteArray salida_;
};

// Writes the file next to the final file, gives it its final form when it is
// still `texto` (the writer's text: byte-order mark, tabs) and only then puts it
// in place of the final file, which otherwise stays as it was. The bytes go
// once written, before the file is formatted.
bool ReemplazaArchivo(const QString& temporal, const QString& final, QByteArray bytes, bool texto, QString* error) {
  auto falla = [&](const QString& e) {
    if (QFileInfo(temporal).isFile()) QFile::remove(temporal);
    *error = e;
    return false;
  };
  {
    QSaveFile f(temporal);
    const bool escrito = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    bytes = QByteArray();
    if (!escrito || !f.commit())
      return falla(QStringLiteral("no se pudo escribir el archivo %1 (%2)").arg(temporal, f.errorString()));
  }
  // The document checked is the one written: a file that failed to write whole is not committed.
  if (texto && !FormateaXMLTimbrado(temporal, ComprobanteConUnTimbre))
    return falla(QStringLiteral("el archivo %1 quedó incompleto").arg(temporal));
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(temporal.toStdU16String()),
                          std::filesystem::path(final.toStdU16String()), ec);
  if (ec)
    return falla(QStringLiteral("no se pudo reemplazar el archivo %1 (%2)")
                     .arg(final, QString::fromLocal8Bit(ec.message().c_str())));
  return true;
}

// The stamped file of a document that has its stamp; false with the reason.
bool EscribeTimbrado(Sesion& sesion, const CargaSellado& carga, QString* final, QString* error) {
  auto sellado = carga(error, final);
  if (!sellado) return false;
  // A stamped file is a valid CFDI or nothing: its seal opens with the certificate it carries.
  if (!sellado->errorSello.isEmpty()) {
    *error = sellado->errorSello;
    return false;
  }
  const auto timbre = TimbreDelDocumento(*sellado, error);
  if (!timbre) return false;
  const auto addenda = AddendaDelDocumento(*sesion.oConexion, *sellado, error);
  if (!addenda) return false;

  NodoCfdi& raiz = sellado->documento.comprobante;
  auto complemento = std::find_if(raiz.hijos.begin(), raiz.hijos.end(),
                                  [](const NodoCfdi& h) { return h.nombre == QLatin1String("cfdi:Complemento"); });
  NodoCfdi& nodoComplemento = complemento != raiz.hijos.end() ? *complemento : raiz.Hijo(QStringLiteral("cfdi:Complemento"));
  // The stamp is the last complement; the addenda follow all complements.
  nodoComplemento.hijos.push_back(NodoCfdi::Literal(*timbre));
  const QString temporal = sellado->temporal, destino = sellado->final;
  if (addenda->isEmpty()) {
    // Without addenda the final form is written straight from the tree.
    DocumentoXml tfd;
    tfd.Carga(EnRaiz(sellado->documento, *timbre));
    std::optional<QByteArray> bytes =
        FormaFinal(sellado->documento.espacios, &nodoComplemento.hijos.back(), tfd.Raiz().PrimerHijo()).De(raiz);
    if (bytes) {
      sellado.reset();
      return ReemplazaArchivo(temporal, destino, std::move(*bytes), false, error);
    }
  } else {
    raiz.Hijo(QStringLiteral("cfdi:Addenda")).hijos.push_back(NodoCfdi::Literal(*addenda));
  }
  QByteArray bytes("\xEF\xBB\xBF");
  bytes += XmlUtf8DeNodo(raiz, sellado->documento.espacios);
  sellado.reset();  // the tree goes before the file is formatted
  return ReemplazaArchivo(temporal, destino, std::move(bytes), true, error);
}

}  // namespace

ResultadoXML EscribeArchivoTimbrado(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                                    const CargaSellado& carga, const QString& aviso) {
  const QString clave = QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio);
  ResultadoXML r;
  QString uuid;
  try {
    uuid = sesion.oConexion->Escalar(q::kUuidDocumento, {serie, folio}).toString().trimmed();
    r.timbrado = !uuid.isEmpty();
    if (!r.timbrado) {
      r.error = QStringLiteral("El documento %1 no está timbrado; su XML timbrado se escribe al timbrarlo").arg(clave);
      return r;
    }
    r.escrito = EscribeTimbrado(sesion, carga, &r.archivo, &r.error);
  } catch (const ErrorBD& e) {
    r.error = e.texto;
  }
  if (r.escrito || !r.timbrado) return r;
  // The sealed file sent to the PAC must not pass for the CFDI under the final
  // name; a stamped file written before stays.
  if (archivo.trimmed().isEmpty() && !r.archivo.isEmpty() && QFileInfo(r.archivo).isFile() && !TieneTimbreFiscal(r.archivo))
    QFile::remove(r.archivo);
  // A stamped document without its file must not look unissued: issuing it again
  // would stamp a second, different CFDI.
  if (sesion.mensajes)
    sesion.mensajes->Muestra(QStringLiteral("El documento %1 ya está timbrado (folio fiscal %2) y su timbre quedó "
                                            "guardado, pero no se pudo escribir su archivo XML timbrado: %3.\r\n\r\n"
                                            "No vuelva a emitir el documento.%4")
                                 .arg(clave, uuid, r.error, aviso.isEmpty() ? QString() : u' ' + aviso),
                             kTitulo, Icono::Exclamacion);
  return r;
}

ResultadoXML GeneraXMLTimbrado40(Sesion& sesion, const QString& serie, int folio, const QString& archivo,
                                 const ComplementosCfdi* complementos) {
  return EscribeArchivoTimbrado(sesion, serie, folio, archivo, [&](QString* error, QString* final) {
    return CargaDocumentoSellado(sesion, serie, folio, archivo, complementos, false, false, error, final);
  });
}

ResultadoXML GeneraXMLTimbradoPago40(Sesion& sesion, const QString& serie, int folio, const QString& archivo) {
  return EscribeArchivoTimbrado(sesion, serie, folio, archivo, [&](QString* error, QString* final) {
    return CargaDocumentoSellado(sesion, serie, folio, archivo, nullptr, true, false, error, final);
  });
}
