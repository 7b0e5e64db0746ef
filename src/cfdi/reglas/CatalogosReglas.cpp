#include "cfdi/reglas/CatalogosReglas.h"

#include <QSet>

#include "platform/db/Conexion.h"

FilasDeClaves CatalogosReglas::Lee(const CatalogoRegla& catalogo, const QStringList& claves) {
  FilasDeClaves r;
  for (const QString& c : claves)
    if (auto f = Fila(catalogo, c)) r.filas.emplace(c, std::move(*f));
  return r;
}

namespace {

// The statement's column names in upper case, as a row of the catalog keeps them.
QStringList Mayusculas(const Registros& r) {
  QStringList nombres = r.NombresColumnas();
  for (QString& n : nombres) n = n.toUpper();
  return nombres;
}

FilaCatalogo FilaActual(const Registros& r, const QStringList& nombres) {
  FilaCatalogo f;
  f.reserve(nombres.size());
  for (int i = 0; i < nombres.size(); ++i) f.insert(nombres[i], r.Texto(i).trimmed());
  return f;
}
FilaCatalogo FilaActual(const Registros& r) { return FilaActual(r, Mayusculas(r)); }

QString Tabla(const CatalogoRegla& c) { return QString::fromLatin1(c.tabla); }

// The table's key column among those a statement returns, as the engine spells it.
int IndiceDe(const QStringList& nombres, const QString& columna) {
  for (int k = 0; k < nombres.size(); ++k)
    if (nombres[k].compare(columna, Qt::CaseInsensitive) == 0) return k;
  return -1;
}

}  // namespace

// Table and column names come from the rules' own table of catalogs, never from
// outside input; values are bound. A table the import never made has no rows:
// it is asked for before any statement reads it (a failed statement would undo
// the transaction a save runs the rules in).

bool CatalogosEnBase::Existe(const CatalogoRegla& catalogo) {
  const QString tabla = Tabla(catalogo);
  if (existentes_.contains(tabla)) return true;
  if (!con_.ExisteTabla(tabla)) return false;
  existentes_.insert(tabla);
  return true;
}

bool CatalogosEnBase::Disponible(const CatalogoRegla& catalogo) {
  try {
    if (!Existe(catalogo)) return false;
    // One row answers: a server would otherwise send the whole catalog.
    const auto& columnas = catalogo.Disponibilidad();
    QString condicion = QLatin1String(columnas[0]) + QStringLiteral(" IS NOT NULL");
    if (columnas[1]) condicion += QStringLiteral(" AND %1 IS NOT NULL").arg(QLatin1String(columnas[1]));
    return con_.Consulta(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(Tabla(catalogo), condicion)).Siguiente();
  } catch (const ErrorBD&) {
    return false;
  }
}

std::optional<FilaCatalogo> CatalogosEnBase::Fila(const CatalogoRegla& catalogo, const QString& clave) {
  if (!Existe(catalogo)) return std::nullopt;
  const QString valor = clave.trimmed();
  // A key of two columns by each of them; a value without as many parts (a
  // stored key never holds the '/' that joins them) is none.
  QStringList partes{valor};
  if (catalogo.Columnas() == 2) {
    partes = valor.split(u'/');
    if (partes.size() != 2) return std::nullopt;
  }
  QStringList condiciones;
  QVariantList parametros;
  for (int c = 0; c < catalogo.Columnas(); ++c) {
    condiciones << QLatin1String(catalogo.clave[size_t(c)]) + QStringLiteral(" = ?");
    parametros << partes[c];
  }
  Registros r = con_.Consulta(
      QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Tabla(catalogo), condiciones.join(QStringLiteral(" AND "))), parametros);
  if (!r.Siguiente()) return std::nullopt;
  return FilaActual(r);
}

FilasDeClaves CatalogosEnBase::Lee(const CatalogoRegla& catalogo, const QStringList& claves) {
  if (catalogo.Columnas() != 1) return CatalogosReglas::Lee(catalogo, claves);
  FilasDeClaves leidas;
  if (!Existe(catalogo)) return leidas;
  const QString columna = QString::fromLatin1(catalogo.clave[0]);
  for (qsizetype desde = 0; desde < claves.size(); desde += kBloque) {
    const QStringList bloque = claves.mid(desde, kBloque);
    // A few block sizes only, filled with the block's last key, so that the
    // statements are prepared once.
    qsizetype tam = 8;
    while (tam < bloque.size()) tam = std::min<qsizetype>(tam * 8, kBloque);
    QVariantList parametros;
    for (const QString& v : bloque) parametros << v;
    while (parametros.size() < tam) parametros << bloque.back();
    QString marcas = QStringLiteral("?");
    for (qsizetype k = 1; k < tam; ++k) marcas += QStringLiteral(", ?");
    Registros r = con_.Consulta(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(Tabla(catalogo), columna, marcas),
                                parametros);
    const QSet<QString> pedidas(bloque.begin(), bloque.end());
    int indice = -1;
    QStringList nombres;
    while (r.Siguiente()) {
      if (indice < 0) {
        indice = IndiceDe(r.NombresColumnas(), columna);
        nombres = Mayusculas(r);
      }
      if (indice < 0) return CatalogosReglas::Lee(catalogo, claves);
      // The key as stored: a row is kept under the key it equals as written, the
      // first one of several as the single read takes it.
      const QString escrita = r.Texto(indice);
      if (!pedidas.contains(escrita)) {
        leidas.completa = false;  // the engine compared otherwise (a number): that key is read alone
        continue;
      }
      if (leidas.filas.find(escrita) == leidas.filas.end()) leidas.filas.emplace(escrita, FilaActual(r, nombres));
    }
  }
  return leidas;
}

std::vector<FilaCatalogo> CatalogosEnBase::Filas(const CatalogoRegla& catalogo) {
  std::vector<FilaCatalogo> filas;
  if (!Existe(catalogo)) return filas;
  Registros r = con_.Consulta(QStringLiteral("SELECT * FROM %1").arg(Tabla(catalogo)));
  QStringList nombres;
  while (r.Siguiente()) {
    if (nombres.isEmpty()) nombres = Mayusculas(r);
    filas.push_back(FilaActual(r, nombres));
  }
  return filas;
}
