#include "cfdi/reglas/CatalogosReglas.h"

#include "platform/db/Conexion.h"

namespace {

FilaCatalogo FilaActual(const Registros& r) {
  FilaCatalogo f;
  const QStringList& nombres = r.NombresColumnas();
  for (int i = 0; i < nombres.size(); ++i) f.insert(nombres[i].toUpper(), r.Texto(i).trimmed());
  return f;
}

}  // namespace

// Table and column names come from the rules' own table of catalogs, never from
// outside input; values are bound. A catalog is available by the column it is
// read by: a column added to a table already imported stays NULL until the
// catalog is imported again.
bool CatalogosEnBase::Disponible(const CatalogoRegla& catalogo) {
  const QString tabla = QString::fromLatin1(catalogo.tabla);
  const QString llave = tabla + u'\x1f' + QLatin1String(catalogo.Leida());
  auto i = disponibles_.find(llave);
  if (i != disponibles_.end()) return i->second;
  bool hay = false;
  try {
    // One row answers: a server would otherwise send the whole catalog.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NOT NULL LIMIT 1");
    hay = con_.ExisteTabla(tabla) && con_.Consulta(sql.arg(tabla, QLatin1String(catalogo.Leida()))).Siguiente();
  } catch (const ErrorBD&) {
    hay = false;
  }
  return disponibles_.emplace(llave, hay).first->second;
}

std::optional<FilaCatalogo> CatalogosEnBase::Fila(const CatalogoRegla& catalogo, const QString& clave) {
  const QString llave = QLatin1String(catalogo.tabla) + u'\x1f' + QLatin1String(catalogo.clave) + u'\x1f' + clave;
  auto i = filas_.find(llave);
  if (i != filas_.end()) return i->second;
  std::optional<FilaCatalogo> fila;
  if (Disponible(catalogo)) {
    Registros r = con_.Consulta(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(catalogo.tabla), QLatin1String(catalogo.clave)),
                                {clave.trimmed()});
    if (r.Siguiente()) fila = FilaActual(r);
  }
  return filas_.emplace(llave, std::move(fila)).first->second;
}

const std::vector<FilaCatalogo>& CatalogosEnBase::Filas(const CatalogoRegla& catalogo) {
  const QString tabla = QString::fromLatin1(catalogo.tabla);
  auto i = todas_.find(tabla);
  if (i != todas_.end()) return i->second;
  std::vector<FilaCatalogo> filas;
  if (Disponible(catalogo)) {
    Registros r = con_.Consulta(QStringLiteral("SELECT * FROM %1").arg(tabla));
    while (r.Siguiente()) filas.push_back(FilaActual(r));
  }
  return todas_.emplace(tabla, std::move(filas)).first->second;
}
