// .xlsx workbooks: the zip package through libzip, its XML parts streamed through
// libxml2's reader (sheets of many thousand rows stay cheap).
#include <libxml/xmlreader.h>
#include <zip.h>

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>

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
    return xmlTextReaderNodeType(r_) == XML_READER_TYPE_ELEMENT && Local() == nombre;
  }
  bool EsFin(const char* nombre) const {
    const int t = xmlTextReaderNodeType(r_);
    return (t == XML_READER_TYPE_END_ELEMENT || (t == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(r_))) &&
           Local() == nombre;
  }
  bool Vacio() const { return xmlTextReaderIsEmptyElement(r_) == 1; }
  int Profundidad() const { return xmlTextReaderDepth(r_); }
  QByteArray Local() const {
    const xmlChar* n = xmlTextReaderConstLocalName(r_);
    return n ? QByteArray(reinterpret_cast<const char*>(n)) : QByteArray();
  }
  QString Atributo(const char* nombre) const {
    // Attributes are looked up by local name, whatever their prefix.
    QString r;
    if (xmlTextReaderMoveToFirstAttribute(r_) == 1) {
      do {
        const xmlChar* n = xmlTextReaderConstLocalName(r_);
        if (n && qstrcmp(reinterpret_cast<const char*>(n), nombre) == 0) {
          r = QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstValue(r_)));
          break;
        }
      } while (xmlTextReaderMoveToNextAttribute(r_) == 1);
      xmlTextReaderMoveToElement(r_);
    }
    return r;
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
int ColumnaDeReferencia(const QString& ref) {
  int c = 0, letras = 0;
  for (const QChar ch : ref) {
    const char32_t u = QChar::toUpper(ch.unicode());
    if (u < 'A' || u > 'Z') break;
    c = std::min(c * 26 + int(u - 'A' + 1), kMaxColumnasHoja + 1);
    ++letras;
  }
  return letras ? c - 1 : -1;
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
        const QString r = x.Atributo("r");
        bool ok = true;
        fila = r.isEmpty() ? fila + 1 : int(std::clamp<qlonglong>(r.toLongLong(&ok), 0, kMaxFilasHoja + 1)) - 1;
        if (!ok) fila = kMaxFilasHoja;
        columna = -1;
      } else if (x.EsInicio("c")) {
        const QString ref = x.Atributo("r");
        const int c = ColumnaDeReferencia(ref);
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
    const QString tipo = x.Atributo("t");
    const QString estilo = x.Atributo("s");
    Celda c;
    if (x.Vacio()) return c;
    QString valor;
    bool hayValor = false;
    while (x.Siguiente()) {
      if (x.EsInicio("v")) { valor = x.TextoElemento(); hayValor = true; }
      else if (x.EsInicio("is")) { valor = TextoRico(x, "is"); hayValor = true; }
      else if (x.EsFin("c")) break;
    }
    if (!hayValor || tipo == "e") return c;  // an error value (#N/A) reads as empty
    auto comoTexto = [&c](const QString& t) {
      c.texto = t;
      c.tipo = t.isEmpty() ? Celda::Tipo::Vacia : Celda::Tipo::Texto;
      return c;
    };
    if (tipo == "s") {
      const int i = valor.toInt();
      return comoTexto(i >= 0 && i < cadenas_.size() ? cadenas_[i] : QString());
    }
    if (tipo == "inlineStr" || tipo == "str") return comoTexto(valor);
    bool ok = false;
    const double n = valor.toDouble(&ok);
    if (!ok) return comoTexto(valor);
    if (tipo == "b") { c.tipo = Celda::Tipo::Numero; c.numero = n; return c; }
    const int s = estilo.toInt();
    if (!estilo.isEmpty() && s >= 0 && size_t(s) < esFecha_.size() && esFecha_[size_t(s)]) {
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
