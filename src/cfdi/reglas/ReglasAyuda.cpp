#include "cfdi/reglas/ReglasAyuda.h"

#include <QMap>
#include <QRegularExpression>
#include <array>
#include <cstring>
#include <libxml/tree.h>

#include "cfdi/HoraExpedicion.h"
#include "cfdi/reglas/TablaCatalogosReglas.h"

namespace reglas {

namespace {
bool EsAscii(const char* s) {
  for (; *s; ++s)
    if (static_cast<unsigned char>(*s) >= 0x80) return false;
  return true;
}
}  // namespace

QString Atributo(const NodoXml& n, const char* nombre) {
  return EsAscii(nombre) ? n.Atributo(QLatin1StringView(nombre)) : n.Atributo(QString::fromUtf8(nombre));
}
bool TieneAtributo(const NodoXml& n, const char* nombre) {
  return EsAscii(nombre) ? n.TieneAtributo(QLatin1StringView(nombre)) : n.TieneAtributo(QString::fromUtf8(nombre));
}

QString Local(const NodoXml& n) {
  const QString nombre = n.Nombre();
  const qsizetype dos = nombre.indexOf(u':');
  return dos < 0 ? nombre : nombre.mid(dos + 1);
}

namespace {
// The local name of a node as Local gives it, read in place: nullptr for the
// nodes named with '#' (text, comments), which no local name asked for is.
const char* LocalNativo(const _xmlNode* x) {
  switch (x->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_DOCUMENT_NODE:
      return nullptr;
    default:
      break;
  }
  const char* nombre = reinterpret_cast<const char*>(x->name);
  if (!nombre) return "";
  if ((x->type == XML_ELEMENT_NODE || x->type == XML_ATTRIBUTE_NODE) && x->ns && x->ns->prefix) return nombre;
  const char* dos = std::strchr(nombre, ':');
  return dos ? dos + 1 : nombre;
}
bool EsLocal(const NodoXml& n, const char* local) {
  const char* l = LocalNativo(n.Nativo());
  return l && std::strcmp(l, local) == 0;
}
}  // namespace

NodoXml Hijo(const NodoXml& n, const char* local) {
  if (n.EsNulo()) return {};
  for (NodoXml h = n.PrimerHijo(); h; h = h.Siguiente())
    if (EsLocal(h, local)) return h;
  return {};
}

QList<NodoXml> Hijos(const NodoXml& n, const char* local) {
  QList<NodoXml> r;
  if (n.EsNulo()) return r;
  for (NodoXml h = n.PrimerHijo(); h; h = h.Siguiente())
    if (EsLocal(h, local)) r << h;
  return r;
}

namespace {
void Junta(const NodoXml& n, const char* buscado, QList<NodoXml>& r) {
  if (EsLocal(n, buscado)) r << n;
  for (NodoXml h = n.PrimerHijo(); h; h = h.Siguiente())
    if (LocalNativo(h.Nativo())) Junta(h, buscado, r);
}
}  // namespace

QList<NodoXml> Descendientes(const NodoXml& n, const char* local) {
  QList<NodoXml> r;
  if (!n.EsNulo()) Junta(n, local, r);
  return r;
}

NodoXml Complemento(const NodoXml& raiz, const char* local) {
  for (const NodoXml& c : Hijos(raiz, "Complemento"))
    if (NodoXml h = Hijo(c, local)) return h;
  return {};
}

int DecimalesEscritos(const QString& valor) {
  const qsizetype punto = valor.indexOf(u'.');
  return punto < 0 ? 0 : int(valor.size() - punto - 1);
}

std::optional<Decimal> Numero(const QString& valor) { return Decimal::Analiza(valor.trimmed()); }

namespace {
// 10^-d / 2 and 10^-d for the decimals amounts are written with, made once.
constexpr int kDecimalesHechos = 24;
const std::array<std::pair<Decimal, Decimal>, kDecimalesHechos>& Unidades() {
  static const auto unidades = [] {
    std::array<std::pair<Decimal, Decimal>, kDecimalesHechos> u;
    for (int d = 0; d < kDecimalesHechos; ++d)
      u[size_t(d)] = {Decimal::De(QStringLiteral("5e-%1").arg(d + 1)), Decimal::De(QStringLiteral("1e-%1").arg(d))};
    return u;
  }();
  return unidades;
}
}  // namespace

Decimal MediaUnidad(int decimales) {
  if (decimales >= 0 && decimales < kDecimalesHechos) return Unidades()[size_t(decimales)].first;
  return Decimal::De(QStringLiteral("5e-%1").arg(decimales + 1));
}
Decimal Unidad(int decimales) {
  if (decimales >= 0 && decimales < kDecimalesHechos) return Unidades()[size_t(decimales)].second;
  return Decimal::De(QStringLiteral("1e-%1").arg(decimales));
}
Decimal Abajo(const Decimal& v, int decimales) {
  const Decimal t = v.Redondea(decimales, Redondeo::Trunca);
  return t > v ? t - Unidad(decimales) : t;
}
Decimal Arriba(const Decimal& v, int decimales) {
  const Decimal t = v.Redondea(decimales, Redondeo::Trunca);
  return t < v ? t + Unidad(decimales) : t;
}

std::optional<bool> RegimenDeSuPersona(RevisionReglas& r, const QString& regimen, const QString& rfc) {
  // Read by the column of a person: an import older than it leaves it NULL.
  const auto* filas = r.Filas(kRegimenPersona);
  if (!filas) return std::nullopt;
  const QString clave = regimen.trimmed();
  for (const FilaCatalogo& f : *filas)
    if (f.value(QStringLiteral("C_REGIMENFISCAL")) == clave)
      return f.value(EsMoral(rfc) ? QStringLiteral("MORAL") : QStringLiteral("FISICA")) == QStringLiteral("Sí");
  return std::nullopt;
}

bool EsSi(const QString& texto) {
  const QString t = texto.trimmed();
  return t.compare(QStringLiteral("Sí"), Qt::CaseInsensitive) == 0 || t.compare(QStringLiteral("Si"), Qt::CaseInsensitive) == 0;
}

std::optional<bool> ImpuestoAdmite(RevisionReglas& r, const QString& impuesto, bool traslado) {
  // Read by the column of its use: an import older than it leaves it NULL.
  const CatalogoRegla& catalogo = traslado ? kImpuestoTraslado : kImpuestoRetencion;
  const auto fila = r.Fila(catalogo, impuesto.trimmed());
  if (!fila) return r.Filas(catalogo) ? std::optional<bool>(false) : std::nullopt;
  return EsSi(fila->value(traslado ? QStringLiteral("TRASLADO") : QStringLiteral("RETENCION")));
}

std::optional<bool> CumplePatronCuenta(const QString& patron, const QString& cuenta) {
  const QString p = patron.trimmed();
  if (p.isEmpty() || p.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0 ||
      p.compare(QStringLiteral("Opcional"), Qt::CaseInsensitive) == 0)
    return std::nullopt;
  // The SAT writes the alternatives of a pattern unanchored ("[0-9]{11}|[0-9]{18}"): the whole value must be one.
  const QRegularExpression e(QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)").arg(p)));
  if (!e.isValid()) return std::nullopt;
  return e.match(cuenta).hasMatch();
}

namespace {
std::optional<bool> TasaEnSuCatalogo(RevisionReglas& r, const QString& impuesto, const QString& factor,
                                     const QString& valor, bool traslado);
}  // namespace

// Asked by several rules for each tax of each line: answered once per rate within a check.
std::optional<bool> TasaEnCatalogo(RevisionReglas& r, const QString& impuesto, const QString& factor,
                                   const QString& valor, bool traslado) {
  struct Respuestas {
    mutable QHash<QString, std::optional<bool>> porTasa;
  };
  static const char clave = 0;
  const Respuestas& respuestas = r.Una<Respuestas>(&clave, [] { return Respuestas{}; });
  const QString llave = impuesto + u'\x1f' + factor + u'\x1f' + valor + (traslado ? u'T' : u'R');
  if (auto i = respuestas.porTasa.constFind(llave); i != respuestas.porTasa.constEnd()) return *i;
  const std::optional<bool> en = TasaEnSuCatalogo(r, impuesto, factor, valor, traslado);
  respuestas.porTasa.insert(llave, en);
  return en;
}

namespace {
std::optional<bool> TasaEnSuCatalogo(RevisionReglas& r, const QString& impuesto, const QString& factor,
                                     const QString& valor, bool traslado) {
  const std::vector<FilaCatalogo>* filas = r.Filas(kTasaOCuota);
  if (!filas) return std::nullopt;
  static const QMap<QString, QString> nombres = {{"001", "ISR"}, {"002", "IVA"}, {"003", "IEPS"}};
  const auto v = Numero(valor);
  if (!v) return false;
  const QString nombre = nombres.value(impuesto, QStringLiteral("?"));
  for (const FilaCatalogo& f : *filas) {
    if (!f.value(QStringLiteral("IMPUESTO")).startsWith(nombre) || f.value(QStringLiteral("FACTOR")) != factor ||
        f.value(traslado ? QStringLiteral("TRASLADO") : QStringLiteral("RETENCION")) != QStringLiteral("Sí"))
      continue;
    const auto minimo = Numero(f.value(QStringLiteral("C_TASAOCUOTA_VALORMINIMO")));
    const auto maximo = Numero(f.value(QStringLiteral("C_TASAOCUOTA_VALORMAXIMO")));
    if (!maximo) continue;
    if (f.value(QStringLiteral("RANGOOFIJO")) == QLatin1String("Fijo") ? *v == *maximo
                                                                     : minimo && *v >= *minimo && *v <= *maximo)
      return true;
  }
  return false;
}

}  // namespace

QDateTime AhoraEnLugar(RevisionReglas& r, const QString& codigoPostal) {
  if (!r.Importado(kHusos)) return r.Ahora();
  const auto fila = r.Fila(kCodigoPostal, codigoPostal.trimmed());
  const auto huso = fila ? HusoDeCodigoPostal(*fila) : std::nullopt;
  return huso ? HoraLocal(*huso, r.Ahora()) : r.Ahora();
}

bool PosteriorA(const QDateTime& fecha, const QDateTime& ahora) {
  const auto reloj = [](const QDateTime& f) { return QDateTime(f.date(), f.time(), Qt::UTC); };
  return fecha.isValid() && reloj(fecha) > reloj(ahora);
}

QString DondeConcepto(int numero, const NodoXml& concepto) {
  return QStringLiteral("concepto %1, ClaveProdServ %2").arg(numero).arg(concepto.Atributo(QLatin1StringView("ClaveProdServ")));
}

}  // namespace reglas
