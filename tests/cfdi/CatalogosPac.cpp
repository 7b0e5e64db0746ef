#include "CatalogosPac.h"

#include <QFile>
#include <QStringList>
#include <map>
#include <mutex>

#include "common/Pruebas.h"

namespace {

struct Tabla {
  std::vector<FilaCatalogo> filas;
};

std::mutex candado;
std::map<QString, Tabla>& Tablas() {
  static std::map<QString, Tabla> t;
  return t;
}

const Tabla& Carga(const QString& tabla) {
  std::lock_guard<std::mutex> l(candado);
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

// A row's key by the rules' key column, or by the columns a key of two joins
// ("C_ESTADO || '/' || C_MUNICIPIO", as the database reads it).
QString ClaveDe(const FilaCatalogo& f, const QString& clave) {
  if (!clave.contains(QLatin1String("||"))) return f.value(clave);
  QString r;
  for (QString parte : clave.split(QStringLiteral("||"))) {
    parte = parte.trimmed();
    r += parte.startsWith(u'\'') ? parte.mid(1, parte.size() - 2) : f.value(parte);
  }
  return r;
}

// The first column a key is read by.
QString PrimeraColumna(const QString& clave) { return clave.split(QStringLiteral("||")).value(0).trimmed(); }

}  // namespace

bool CatalogosPac::Disponible(const CatalogoRegla& catalogo) {
  const Tabla& t = Carga(QString::fromLatin1(catalogo.tabla));
  return !t.filas.empty() && t.filas.front().contains(PrimeraColumna(QString::fromLatin1(catalogo.Leida()).toUpper()));
}

std::optional<FilaCatalogo> CatalogosPac::Fila(const CatalogoRegla& catalogo, const QString& clave) {
  const Tabla& t = Carga(QString::fromLatin1(catalogo.tabla));
  const QString columna = QString::fromLatin1(catalogo.clave).toUpper();
  for (const FilaCatalogo& f : t.filas)
    if (ClaveDe(f, columna) == clave.trimmed()) return f;
  return std::nullopt;
}

const std::vector<FilaCatalogo>& CatalogosPac::Filas(const CatalogoRegla& catalogo) {
  return Carga(QString::fromLatin1(catalogo.tabla)).filas;
}

CatalogosPac& CatalogosDelPac() {
  static CatalogosPac c;
  return c;
}
