#include "CatalogosPac.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <map>
#include <mutex>

#include "common/Pruebas.h"

namespace {

struct Tabla {
  std::vector<FilaCatalogo> filas;
  // Each row's number by its key, for each key's columns asked for: the first row of a key.
  std::map<std::pair<QString, QString>, QHash<QString, size_t>> indices;
};

std::mutex candado;
std::map<QString, Tabla>& Tablas() {
  static std::map<QString, Tabla> t;
  return t;
}

// The table, read the first time; with `candado` held.
Tabla& Carga(const QString& tabla) {
  auto i = Tablas().find(tabla);
  if (i != Tablas().end()) return i->second;
  Tabla t;
  // The master catalogs, and the foreign-trade ones of their own fixtures.
  QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/%1.tsv").arg(tabla)));
  if (!f.exists()) f.setFileName(DatoPrueba(QStringLiteral("comercioexterior/%1.tsv").arg(tabla)));
  if (f.open(QIODevice::ReadOnly)) {
    const QStringList lineas = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList columnas = lineas.value(0).trimmed().split(u'\t');
    for (const QString& l : lineas.mid(1)) {
      if (l.trimmed().isEmpty()) continue;
      const QStringList v = l.split(u'\t');
      FilaCatalogo fila;
      for (int k = 0; k < columnas.size(); ++k) fila.insert(columnas[k].trimmed().toUpper(), v.value(k).trimmed());
      t.filas.push_back(std::move(fila));
    }
  }
  return Tablas().emplace(tabla, std::move(t)).first->second;
}

QString Columna(const char* c) { return c ? QString::fromLatin1(c).toUpper() : QString(); }

// A row's key by the catalog's key columns, joined by '/' when two, as the rules write it.
QString ClaveDe(const FilaCatalogo& f, const QString& primera, const QString& segunda) {
  return segunda.isEmpty() ? f.value(primera) : f.value(primera) + u'/' + f.value(segunda);
}

}  // namespace

bool CatalogosPac::Disponible(const CatalogoRegla& catalogo) {
  std::lock_guard<std::mutex> l(candado);
  const Tabla& t = Carga(QString::fromLatin1(catalogo.tabla));
  if (t.filas.empty()) return false;
  for (const char* c : catalogo.Disponibilidad())
    if (c && !t.filas.front().contains(Columna(c))) return false;
  return true;
}

std::optional<FilaCatalogo> CatalogosPac::Fila(const CatalogoRegla& catalogo, const QString& clave) {
  std::lock_guard<std::mutex> l(candado);
  Tabla& t = Carga(QString::fromLatin1(catalogo.tabla));
  const std::pair<QString, QString> columnas{Columna(catalogo.clave[0]), Columna(catalogo.clave[1])};
  auto i = t.indices.find(columnas);
  if (i == t.indices.end()) {
    QHash<QString, size_t> indice;
    // The first row of a key, as a walk from the top finds it.
    for (size_t n = t.filas.size(); n-- > 0;) indice[ClaveDe(t.filas[n], columnas.first, columnas.second)] = n;
    i = t.indices.emplace(columnas, std::move(indice)).first;
  }
  const auto fila = i->second.constFind(clave.trimmed());
  if (fila == i->second.constEnd()) return std::nullopt;
  return t.filas[*fila];
}

std::vector<FilaCatalogo> CatalogosPac::Filas(const CatalogoRegla& catalogo) {
  std::lock_guard<std::mutex> l(candado);
  return Carga(QString::fromLatin1(catalogo.tabla)).filas;
}

FilasAgregadasAlPac::FilasAgregadasAlPac(const QString& tabla, const std::vector<FilaCatalogo>& filas) : tabla_(tabla) {
  std::lock_guard<std::mutex> l(candado);
  Tabla& t = Carga(tabla);
  antes_ = t.filas.size();
  t.filas.insert(t.filas.end(), filas.begin(), filas.end());
  t.indices.clear();
}

FilasAgregadasAlPac::~FilasAgregadasAlPac() {
  std::lock_guard<std::mutex> l(candado);
  Tabla& t = Carga(tabla_);
  t.filas.resize(antes_);
  t.indices.clear();
}

CatalogosPac& CatalogosDelPac() {
  static CatalogosPac c;
  return c;
}
