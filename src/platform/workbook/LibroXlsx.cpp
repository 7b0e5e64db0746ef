// .xlsx workbooks: the zip package through libzip, its XML parts streamed through
// libxml2's reader (sheets of many thousand rows stay cheap).
#include <libxml/xmlreader.h>
#include <zip.h>

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <functional>
#include <string>
#include <string_view>

#include "platform/workbook/LibroTrabajo.h"

namespace libro_detalle {
namespace {

// The largest part of a package that is read (a sheet of the SAT's largest
// catalog is a few tens of megabytes).
constexpr qsizetype kMaxParte = qsizetype(512) << 20;

// Streaming walk over one XML part.
class LectorXml {
public:
  explicit LectorXml(const QByteArray& datos)
      : r_(xmlReaderForMemory(datos.constData(), int(datos.size()), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE)) {}
  ~LectorXml() { if (r_) xmlFreeTextReader(r_); }
  bool Valido() const { return r_ != nullptr; }
  // Moves to the next node; false at the end or on an error (*error set).
  bool Siguiente() {
    const int r = xmlTextReaderRead(r_);
    if (r < 0) error_ = true;
    return r == 1;
  }
  bool Error() const { return error_; }
  bool EsInicio(const char* nombre) const {
    return xmlTextReaderNodeType(r_) == XML_READER_TYPE_ELEMENT && Local(nombre);
  }
  bool EsFin(const char* nombre) const {
    const int t = xmlTextReaderNodeType(r_);
    return (t == XML_READER_TYPE_END_ELEMENT || (t == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(r_))) &&
           Local(nombre);
  }
  bool Vacio() const { return xmlTextReaderIsEmptyElement(r_) == 1; }
  int Profundidad() const { return xmlTextReaderDepth(r_); }
  // Names and values are compared and read where the parser keeps them: reading
  // a cell allocates nothing but the text it holds.
  bool Local(const char* nombre) const {
    const xmlChar* n = xmlTextReaderConstLocalName(r_);
    return n && qstrcmp(reinterpret_cast<const char*>(n), nombre) == 0;
  }
  // The attribute's value copied into `destino` (whose storage is reused);
  // false when the element has no such attribute. Attributes are looked up by
  // local name, whatever their prefix.
  bool AtributoEn(const char* nombre, std::string* destino) const {
    destino->clear();
    bool hallado = false;
    if (xmlTextReaderMoveToFirstAttribute(r_) == 1) {
      do {
        const xmlChar* n = xmlTextReaderConstLocalName(r_);
        if (n && qstrcmp(reinterpret_cast<const char*>(n), nombre) == 0) {
          if (const xmlChar* v = xmlTextReaderConstValue(r_)) destino->append(reinterpret_cast<const char*>(v));
          hallado = true;
          break;
        }
      } while (xmlTextReaderMoveToNextAttribute(r_) == 1);
      xmlTextReaderMoveToElement(r_);
    }
    return hallado;
  }
  QString Atributo(const char* nombre) const {
    std::string v;
    AtributoEn(nombre, &v);
    return QString::fromStdString(v);
  }
  // The text of the current element into `destino` (storage reused), leaving the
  // reader on its end.
  void TextoEn(std::string* destino) {
    destino->clear();
    if (Vacio()) return;
    const int profundidad = Profundidad();
    while (Siguiente()) {
      const int t = xmlTextReaderNodeType(r_);
      if (t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_CDATA || t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
          t == XML_READER_TYPE_WHITESPACE) {
        if (const xmlChar* v = xmlTextReaderConstValue(r_)) destino->append(reinterpret_cast<const char*>(v));
      } else if (t == XML_READER_TYPE_END_ELEMENT && Profundidad() == profundidad) {
        break;
      }
    }
  }
  // Text of the current element (all its descendants' text), leaving the reader
  // on it.
  QString TextoElemento() {
    xmlChar* t = xmlTextReaderReadString(r_);
    QString r = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    if (t) xmlFree(t);
    return r;
  }

private:
  xmlTextReaderPtr r_;
  bool error_ = false;
};

// "AB12" -> column 27 (from 0); -1 when the reference holds no letters. A
// column past the last one a sheet can have reads as kMaxColumnasHoja.
int ColumnaDeReferencia(std::string_view ref) {
  int c = 0, letras = 0;
  for (const char ch : ref) {
    const char u = (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
    if (u < 'A' || u > 'Z') break;
    c = std::min(c * 26 + int(u - 'A' + 1), kMaxColumnasHoja + 1);
    ++letras;
  }
  return letras ? c - 1 : -1;
}

// The bytes without the blanks around them and a leading '+', as numbers are
// written.
std::string_view Numerica(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r')) t.remove_suffix(1);
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.remove_prefix(1);
  return t;
}

template <typename T>
bool LeeNumero(std::string_view t, T* n) {
  t = Numerica(t);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), *n);
  return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool EsFormatoFecha(int id, const QString& codigo) {
  if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
  if (codigo.isEmpty()) return false;
  // A custom format is a date when it has day, month, year, hour or second
  // tokens outside quoted text and bracketed parts (colours, locales).
  bool comillas = false, corchete = false;
  for (const QChar ch : codigo) {
    if (ch == QChar('"')) comillas = !comillas;
    else if (!comillas && ch == QChar('[')) corchete = true;
    else if (!comillas && ch == QChar(']')) corchete = false;
    else if (!comillas && !corchete && QStringLiteral("dmyhsDMYHS").contains(ch)) return true;
  }
  return false;
}

class LibroXlsx : public LibroTrabajo {
public:
  LibroXlsx(zip_t* zip, QString ruta) : zip_(zip), ruta_(std::move(ruta)) {}
  ~LibroXlsx() override { zip_close(zip_); }

  bool Carga(QString* error) {
    QByteArray libro;
    if (!Parte("xl/workbook.xml", &libro)) return Falla(error, QStringLiteral("no tiene xl/workbook.xml"));
    QHash<QString, QString> destinos;  // relationship id -> part
    QByteArray rels;
    if (Parte("xl/_rels/workbook.xml.rels", &rels)) {
      LectorXml x(rels);
      while (x.Siguiente())
        if (x.EsInicio("Relationship")) {
          QString t = x.Atributo("Target");
          t = t.startsWith(QChar('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
          destinos.insert(x.Atributo("Id"), t);
        }
    }
    LectorXml x(libro);
    if (!x.Valido()) return Falla(error, QStringLiteral("xl/workbook.xml no es XML"));
    while (x.Siguiente()) {
      if (x.EsInicio("workbookPr")) fecha1904_ = x.Atributo("date1904") == "1" || x.Atributo("date1904") == "true";
      if (x.EsInicio("sheet")) {
        nombres_ << x.Atributo("name");
        partes_ << destinos.value(x.Atributo("id"));
      }
    }
    if (x.Error()) return Falla(error, QStringLiteral("xl/workbook.xml no es XML"));
    CargaCadenas();
    CargaEstilos();
    return true;
  }

  QStringList Hojas() const override { return nombres_; }

  bool LeeHoja(const QString& nombre, Hoja* hoja, QString* error, bool soloEncabezados) override {
    int indice = -1;
    for (int i = 0; i < nombres_.size(); ++i)
      if (nombres_[i].compare(nombre, Qt::CaseInsensitive) == 0) { indice = i; break; }
    QByteArray datos;
    if (indice < 0 || !Parte(partes_[indice].toUtf8().constData(), &datos))
      return Falla(error, QStringLiteral("no existe la hoja %1").arg(nombre));
    LectorXml x(datos);
    Armador a;
    int fila = -1;
    int columna = -1;
    while (x.Siguiente()) {
      if (x.EsInicio("row")) {
        if (soloEncabezados && a.UltimaFila() >= 0) break;
        long long r = 0;
        if (!x.AtributoEn("r", &atributo_) || atributo_.empty()) fila = fila + 1;
        else if (LeeNumero(atributo_, &r)) fila = int(std::clamp<long long>(r, 0, kMaxFilasHoja + 1)) - 1;
        else fila = kMaxFilasHoja;
        columna = -1;
      } else if (x.EsInicio("c")) {
        x.AtributoEn("r", &atributo_);
        const int c = ColumnaDeReferencia(atributo_);
        columna = c >= 0 ? c : columna + 1;
        Celda celda = LeeCelda(x);
        if (!a.Pon(fila, columna, std::move(celda))) return Falla(error, TextoFueraDeLimites(nombres_[indice]));
      }
    }
    if (x.Error()) return Falla(error, QStringLiteral("la hoja %1 no se pudo leer").arg(nombre));
    *hoja = a.Arma(nombres_[indice], soloEncabezados);
    return true;
  }

private:
  bool Falla(QString* error, const QString& texto) const {
    if (error) *error = QStringLiteral("%1: %2").arg(ruta_, texto);
    return false;
  }

  // Reads one part of the package. The size its header claims is not trusted:
  // the part is read as it inflates, up to kMaxParte.
  bool Parte(const char* nombre, QByteArray* datos) const {
    zip_file_t* f = zip_fopen(zip_, nombre, ZIP_FL_ENC_GUESS);
    if (!f) return false;
    datos->clear();
    char bloque[65536];
    bool ok = true;
    for (;;) {
      const zip_int64_t n = zip_fread(f, bloque, sizeof bloque);
      if (n < 0 || datos->size() + n > kMaxParte) { ok = false; break; }
      if (n == 0) break;
      datos->append(bloque, qsizetype(n));
    }
    zip_fclose(f);
    return ok;
  }

  void CargaCadenas() {
    QByteArray datos;
    if (!Parte("xl/sharedStrings.xml", &datos)) return;
    LectorXml x(datos);
    while (x.Siguiente())
      if (x.EsInicio("si")) cadenas_ << TextoRico(x, "si");
  }

  // Text of a shared or inline string: its <t> runs, phonetic runs left out.
  static QString TextoRico(LectorXml& x, const char* fin) {
    QString r;
    if (x.Vacio()) return r;
    int fonetico = 0;
    while (x.Siguiente()) {
      if (x.EsInicio("rPh") && !x.Vacio()) ++fonetico;
      else if (x.EsFin("rPh")) --fonetico;
      else if (x.EsInicio("t") && fonetico == 0) r += x.TextoElemento();
      else if (x.EsFin(fin)) break;
    }
    return r;
  }

  void CargaEstilos() {
    QByteArray datos;
    if (!Parte("xl/styles.xml", &datos)) return;
    LectorXml x(datos);
    QHash<int, QString> formatos;
    bool enXfs = false;
    while (x.Siguiente()) {
      if (x.EsInicio("numFmt")) formatos.insert(x.Atributo("numFmtId").toInt(), x.Atributo("formatCode"));
      else if (x.EsInicio("cellXfs")) enXfs = true;
      else if (x.EsFin("cellXfs")) enXfs = false;
      else if (enXfs && x.EsInicio("xf")) {
        const int id = x.Atributo("numFmtId").toInt();
        esFecha_.push_back(EsFormatoFecha(id, formatos.value(id)));
      }
    }
  }

  Celda LeeCelda(LectorXml& x) {
    // The type ("s", "str", "inlineStr", "b", "e", "n") and the style index.
    char tipo[10] = {};
    if (x.AtributoEn("t", &atributo_)) atributo_.copy(tipo, sizeof tipo - 1);
    int estilo = -1;
    if (x.AtributoEn("s", &atributo_) && !LeeNumero(atributo_, &estilo)) estilo = -1;
    const std::string_view t(tipo);
    Celda c;
    if (x.Vacio()) return c;
    bool hayValor = false;
    valor_.clear();
    while (x.Siguiente()) {
      if (x.EsInicio("v")) { x.TextoEn(&valor_); hayValor = true; }
      else if (x.EsInicio("is")) { valor_ = TextoRico(x, "is").toStdString(); hayValor = true; }
      else if (x.EsFin("c")) break;
    }
    if (!hayValor || t == "e") return c;  // an error value (#N/A) reads as empty
    auto comoTexto = [&c](const QString& texto) {
      c.texto = texto;
      c.tipo = texto.isEmpty() ? Celda::Tipo::Vacia : Celda::Tipo::Texto;
      return c;
    };
    if (t == "s") {
      int i = -1;
      return comoTexto(LeeNumero(valor_, &i) && i >= 0 && i < cadenas_.size() ? cadenas_[i] : QString());
    }
    if (t == "inlineStr" || t == "str") return comoTexto(QString::fromStdString(valor_));
    double n = 0;
    if (!LeeNumero(valor_, &n)) return comoTexto(QString::fromStdString(valor_));
    if (t == "b") { c.tipo = Celda::Tipo::Numero; c.numero = n; return c; }
    if (estilo >= 0 && size_t(estilo) < esFecha_.size() && esFecha_[size_t(estilo)]) {
      // Serial day number from 1899-12-30 (or 1904-01-01), fraction of a day.
      const QDateTime base(fecha1904_ ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
      const double dias = std::floor(n);
      const qint64 ms = qint64(std::llround((n - dias) * 86400.0) * 1000);
      c.tipo = Celda::Tipo::Fecha;
      c.fecha = base.addDays(qint64(dias)).addMSecs(ms);
      return c;
    }
    c.tipo = Celda::Tipo::Numero;
    c.numero = n;
    return c;
  }

  // Scratch storage of attribute and value bytes, reused from cell to cell.
  std::string atributo_, valor_;
  zip_t* zip_;
  QString ruta_;
  QStringList nombres_;
  QStringList partes_;
  QStringList cadenas_;
  std::vector<bool> esFecha_;
  bool fecha1904_ = false;
};

}  // namespace

std::unique_ptr<LibroTrabajo> AbreXlsx(const QString& ruta, QString* error) {
  int codigo = 0;
  const QByteArray local = QFile::encodeName(ruta);
  zip_t* zip = zip_open(local.constData(), ZIP_RDONLY, &codigo);
  if (!zip) {
    if (error) *error = QStringLiteral("No se pudo abrir el libro %1 (no es un paquete zip)").arg(ruta);
    return nullptr;
  }
  auto libro = std::make_unique<LibroXlsx>(zip, ruta);
  if (!libro->Carga(error)) return nullptr;
  return libro;
}

}  // namespace libro_detalle
