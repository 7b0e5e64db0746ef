#include "cfdi/reglas/ReglasSat.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <libxml/tree.h>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "cfdi/EsquemasSat.h"
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"
#include "platform/db/Conexion.h"

QDateTime RevisionReglas::Fecha(const QString& texto) const {
  const QDateTime f = QDateTime::fromString(texto, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  if (!f.isValid()) return {};
  return ahora_.timeZone().isValid() ? QDateTime(f.date(), f.time(), ahora_.timeZone()) : f;
}

void RevisionReglas::Falla(const QString& detalle) {
  if (!regla_) return;
  fallas_.push_back({QString::fromUtf8(regla_->codigo), QString::fromUtf8(regla_->textoSat),
                     QString::fromUtf8(regla_->aviso), detalle});
}

namespace {

// A catalog by its table and two columns (its key's, or those its availability
// is told by), as text, found by the record that names them.
using NombreCatalogo = std::tuple<std::string, std::string, std::string>;
NombreCatalogo Nombre(const char* tabla, const std::array<const char*, 2>& columnas) {
  return {tabla, columnas[0], columnas[1] ? columnas[1] : ""};
}
bool Nombra(const NombreCatalogo& n, const char* tabla, const std::array<const char*, 2>& columnas) {
  return std::get<0>(n) == tabla && std::get<1>(n) == columnas[0] && std::get<2>(n) == (columnas[1] ? columnas[1] : "");
}

// What is kept of each catalog, under its name, reached first by the address of
// the record that asks (the rules' records are static) and checked by its names.
template <typename T>
class PorNombre {
public:
  T& De(const char* tabla, const std::array<const char*, 2>& columnas, const void* registro) {
    if (auto i = rapido_.find(registro); i != rapido_.end() && Nombra(i->second->first, tabla, columnas))
      return i->second->second;
    auto i = todos_.try_emplace(Nombre(tabla, columnas)).first;
    rapido_[registro] = &*i;
    return i->second;
  }

private:
  std::map<NombreCatalogo, T> todos_;
  std::unordered_map<const void*, std::pair<const NombreCatalogo, T>*> rapido_;
};

bool ConColumnas(const FilaCatalogo& fila, const std::array<const char*, 2>& columnas) {
  for (const char* c : columnas)
    if (c && fila.value(QLatin1String(c)).isEmpty()) return false;
  return true;
}

// Every attribute value of the document by the place it is written in (an
// element's name and an attribute's, as they stand in the tree), and the places
// that write each value: made in one walk of the tree, the first time a key is
// read, so that the keys written beside it are found without another.
class LugaresDelDocumento {
public:
  explicit LugaresDelDocumento(const xmlNode* raiz) { Recorre(raiz); }
  // The places that write `valor` (each once), in document order.
  const std::vector<int>* LugaresDe(std::string_view valor) const {
    auto i = lugaresDe_.find(valor);
    return i == lugaresDe_.end() ? nullptr : &i->second;
  }
  const std::vector<const char*>& ValoresEn(int lugar) const { return valores_[size_t(lugar)]; }
  int Lugares() const { return int(valores_.size()); }

private:
  using Punteros = std::tuple<const xmlChar*, const xmlChar*, const xmlChar*>;
  struct HashPunteros {
    size_t operator()(const Punteros& p) const {
      const auto h = std::hash<const void*>();
      return h(std::get<0>(p)) ^ (h(std::get<1>(p)) * 31) ^ (h(std::get<2>(p)) * 1009);
    }
  };
  static std::string Texto(const xmlChar* t) { return t ? reinterpret_cast<const char*>(t) : ""; }
  int LugarDe(const xmlNode* x, const xmlAttr* a) {
    const xmlChar* prefijo = a->ns ? a->ns->prefix : nullptr;
    const Punteros p{x->name, prefijo, a->name};
    if (auto i = porPunteros_.find(p); i != porPunteros_.end()) return i->second;
    // Names a parse holds once each are told apart by address; others by their text.
    const std::string texto = Texto(x->name) + '@' + Texto(prefijo) + ':' + Texto(a->name);
    auto [i, nuevo] = porTexto_.try_emplace(texto, int(valores_.size()));
    if (nuevo) valores_.emplace_back();
    return porPunteros_[p] = i->second;
  }
  void Recorre(const xmlNode* x) {
    for (; x; x = x->next) {
      if (x->type != XML_ELEMENT_NODE) continue;
      for (const xmlAttr* a = x->properties; a; a = a->next) {
        const xmlNode* t = a->children;
        if (!t || t->type != XML_TEXT_NODE || t->next || !t->content) continue;
        const char* valor = reinterpret_cast<const char*>(t->content);
        const int lugar = LugarDe(x, a);
        valores_[size_t(lugar)].push_back(valor);
        std::vector<int>& lugares = lugaresDe_[valor];
        if (std::find(lugares.begin(), lugares.end(), lugar) == lugares.end()) lugares.push_back(lugar);
      }
      Recorre(x->children);
    }
  }
  std::unordered_map<Punteros, int, HashPunteros> porPunteros_;
  std::unordered_map<std::string, int> porTexto_;
  std::vector<std::vector<const char*>> valores_;
  std::unordered_map<std::string_view, std::vector<int>> lugaresDe_;
};

}  // namespace

// The one store of what this check read of the catalogs: each catalog's rows by
// key (a key no row has, too), whether each catalog has rows, and the small
// catalogs read whole.
struct RevisionReglas::Consultas {
  struct PorClave {
    std::unordered_map<QString, std::optional<FilaCatalogo>> filas;
    std::vector<char> anticipados;  // by place of the document, whether its values were read
  };
  enum class Hay : char { NoSe, Si, No };
  PorNombre<PorClave> porClave;
  PorNombre<Hay> disponibles;
  std::map<std::string, std::vector<FilaCatalogo>, std::less<>> todas;
  std::optional<LugaresDelDocumento> lugares;
};

RevisionReglas::Consultas& RevisionReglas::Cache() {
  if (!consultas_) consultas_ = std::make_shared<Consultas>();
  return *consultas_;
}

void RevisionReglas::ReportaSinFilas(const CatalogoRegla& catalogo) {
  const QString nombre = QString::fromUtf8(catalogo.nombreSat);
  if (sinCatalogo_.contains(nombre)) return;
  sinCatalogo_.insert(nombre);
  // The rule that needs it, by the SAT's code; a rule that only the PACs
  // number (by a bare number, such as 401) by its text.
  const QString codigo = regla_ ? QString::fromUtf8(regla_->codigo) : QString();
  const bool dePac = !codigo.isEmpty() && codigo.front().isDigit();
  const QString regla = dePac ? QStringLiteral("regla: ") + QString::fromUtf8(regla_->textoSat)
                              : QStringLiteral("regla ") + codigo;
  fallas_.push_back({QString::fromLatin1(kCodigoFaltaCatalogo), {},
                     QStringLiteral("Importe el catálogo %1 del SAT (Importación Catálogos): sin él no se puede "
                                    "revisar el documento.")
                         .arg(nombre),
                     regla});
}

bool RevisionReglas::SabidoSinFilas(const CatalogoRegla& catalogo) {
  if (Cache().disponibles.De(catalogo.tabla, catalogo.Disponibilidad(), &catalogo) != Consultas::Hay::No) return false;
  ReportaSinFilas(catalogo);
  return true;
}

bool RevisionReglas::Disponible(const CatalogoRegla& catalogo, const FilaCatalogo* fila) {
  Consultas::Hay& hay = Cache().disponibles.De(catalogo.tabla, catalogo.Disponibilidad(), &catalogo);
  if (hay == Consultas::Hay::NoSe && fila && ConColumnas(*fila, catalogo.Disponibilidad())) hay = Consultas::Hay::Si;
  if (hay == Consultas::Hay::NoSe) hay = catalogos_.Disponible(catalogo) ? Consultas::Hay::Si : Consultas::Hay::No;
  if (hay == Consultas::Hay::No) ReportaSinFilas(catalogo);
  return hay == Consultas::Hay::Si;
}

const std::optional<FilaCatalogo>& RevisionReglas::FilaLeida(const CatalogoRegla& catalogo, const QString& clave) {
  Consultas& c = Cache();
  Consultas::PorClave& pc = c.porClave.De(catalogo.tabla, catalogo.clave, &catalogo);
  if (auto f = pc.filas.find(clave); f != pc.filas.end()) return f->second;
  if (catalogo.Columnas() == 1 && !raiz_.EsNulo()) {
    if (!c.lugares) c.lugares.emplace(raiz_.Nativo());
    const QByteArray buscado = clave.toUtf8();
    if (const std::vector<int>* lugares = c.lugares->LugaresDe(std::string_view(buscado.constData(), size_t(buscado.size())))) {
      pc.anticipados.resize(size_t(c.lugares->Lugares()));
      QStringList faltan;
      QSet<QString> vistas;
      for (const int lugar : *lugares) {
        if (pc.anticipados[size_t(lugar)]) continue;
        pc.anticipados[size_t(lugar)] = 1;
        for (const char* v : c.lugares->ValoresEn(lugar)) {
          const QString valor = QString::fromUtf8(v).trimmed();
          if (!vistas.contains(valor) && pc.filas.find(valor) == pc.filas.end()) {
            vistas.insert(valor);
            faltan << valor;
          }
        }
      }
      if (!faltan.isEmpty()) {
        FilasDeClaves leidas = catalogos_.Lee(catalogo, faltan);
        for (const QString& v : faltan) {
          auto f = leidas.filas.find(v);
          if (f != leidas.filas.end()) pc.filas.emplace(v, std::move(f->second));
          else if (leidas.completa) pc.filas.emplace(v, std::nullopt);
        }
      }
      if (auto f = pc.filas.find(clave); f != pc.filas.end()) return f->second;
    }
  }
  return pc.filas.emplace(clave, catalogos_.Fila(catalogo, clave)).first->second;
}

std::optional<FilaCatalogo> RevisionReglas::Fila(const CatalogoRegla& catalogo, const QString& clave) {
  if (SabidoSinFilas(catalogo)) return std::nullopt;
  const std::optional<FilaCatalogo>& f = FilaLeida(catalogo, clave);
  if (!Disponible(catalogo, f ? &*f : nullptr)) return std::nullopt;
  return f;
}

bool RevisionReglas::EnCatalogo(const CatalogoRegla& catalogo, const QString& clave) {
  if (SabidoSinFilas(catalogo)) return true;
  const std::optional<FilaCatalogo>& f = FilaLeida(catalogo, clave);
  if (!Disponible(catalogo, f ? &*f : nullptr)) return true;
  return f.has_value();
}

const std::vector<FilaCatalogo>* RevisionReglas::Filas(const CatalogoRegla& catalogo) {
  if (SabidoSinFilas(catalogo)) return nullptr;
  Consultas& c = Cache();
  auto i = c.todas.find(std::string_view(catalogo.tabla));
  if (i == c.todas.end()) i = c.todas.emplace(catalogo.tabla, catalogos_.Filas(catalogo)).first;
  const std::vector<FilaCatalogo>& filas = i->second;
  // A catalog with no rows has none with its columns; one with them tells so.
  const FilaCatalogo* conColumnas = nullptr;
  for (const FilaCatalogo& f : filas)
    if (ConColumnas(f, catalogo.Disponibilidad())) {
      conColumnas = &f;
      break;
    }
  Consultas::Hay& hay = c.disponibles.De(catalogo.tabla, catalogo.Disponibilidad(), &catalogo);
  if (filas.empty() && hay == Consultas::Hay::NoSe) hay = Consultas::Hay::No;
  return Disponible(catalogo, conColumnas) ? &filas : nullptr;
}

std::span<const ConjuntoReglas> ConjuntosReglasSat() {
  static const ConjuntoReglas conjuntos[] = {
      {"CFDI 4.0", AplicaCfdi40, ReglasCfdi40()},
      {"Pagos 2.0", AplicaPagos20, ReglasPagos20()},
      {"Comercio Exterior 2.0", AplicaComercioExterior20, ReglasComercioExterior20()},
      {"Carta Porte 3.1", AplicaCartaPorte31, ReglasCartaPorte31()},
      {"Retenciones 2.0", AplicaRetenciones20, ReglasRetenciones20()},
  };
  return conjuntos;
}

std::vector<FallaRegla> RevisaReglasSat(const NodoXml& raiz, CatalogosReglas& catalogos, const QDateTime& ahora) {
  RevisionReglas r(raiz, catalogos, ahora);
  if (raiz.EsNulo()) return {};
  for (const ConjuntoReglas& c : ConjuntosReglasSat()) {
    if (!c.aplica(raiz)) continue;
    for (const ReglaSat& regla : c.reglas) {
      r.Empieza(regla);
      regla.revisa(r);
    }
  }
  return std::move(r.Fallas());
}

std::vector<FallaRegla> RevisaReglasSat(const QByteArray& xml, CatalogosReglas& catalogos, const QDateTime& ahora) {
  DocumentoXml doc;
  // The rules only read the tree.
  if (!doc.CargaBytesParaLeer(xml)) return {};
  return RevisaReglasSat(doc.Raiz(), catalogos, ahora);
}

QString MensajeReglasSat(const std::vector<FallaRegla>& fallas, const QString& documento) {
  if (fallas.empty()) return {};
  QStringList lineas;
  lineas << QStringLiteral("El SAT rechazaría %1, así que no se envió a timbrar. Corrija lo siguiente y vuelva a "
                           "intentarlo:")
                .arg(documento);
  for (const FallaRegla& f : fallas)
    lineas << QStringLiteral("• %1: %2%3").arg(f.codigo, f.aviso,
                                              f.detalle.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(f.detalle));
  return lineas.join(u'\n');
}

QString RechazoReglasSat(Conexion& con, const NodoXml& raiz, const QString& documento) {
  CatalogosEnBase catalogos(con);
  // The clock as an instant, which the rules read in the zone of each place of issue.
  return MensajeReglasSat(RevisaReglasSat(raiz, catalogos, con.EnSuZona(con.Ahora())), documento);
}

QString RechazoReglasSat(Conexion& con, const QByteArray& xml, const QString& documento) {
  DocumentoXml doc;
  // The rules only read the tree.
  if (!doc.CargaBytesParaLeer(xml)) return {};
  return RechazoReglasSat(con, doc.Raiz(), documento);
}

QString RechazoEsquemasYReglasSat(Conexion& con, const QByteArray& xml, const QString& documento) {
  DocumentoXml arbol;
  if (QString rechazo = RevisaEsquemasSat(xml, arbol); !rechazo.isEmpty()) return rechazo;
  // A document the schema check read otherwise (one with elements left to the PAC) is parsed here.
  return arbol.Cargado() ? RechazoReglasSat(con, arbol.Raiz(), documento) : RechazoReglasSat(con, xml, documento);
}
