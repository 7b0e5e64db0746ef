#include "catalogs/importacion/AlmacenCatalogosSat.h"

#include <algorithm>

#include "catalogs/importacion/ImportadorCatalogos.h"
#include "platform/db/InsercionFilas.h"
#include "platform/db/LecturaFilas.h"

namespace {
// One row per catalog table: the edition its rows come from.
const DefTabla& TablaEdiciones() {
  static const DefTabla t{QStringLiteral("CAT_EDICIONCATALOGO"),
                          {{"TABLA", "varchar(60)"},
                           {"VERSION", "varchar(20)"},
                           {"REVISION", "varchar(20)"},
                           {"FECHA", "varchar(10)"},  // yyyy-MM-dd, empty when undated
                           {"LEGIBLE", "int"},
                           {"LIBRO", "varchar(255)"}}};
  return t;
}
}  // namespace

namespace {
// Longest text a column takes, in characters; 0 when it has no such limit.
int Longitud(const InfoColumna& i) {
  const bool texto = i.tipo == QLatin1String("varchar") || i.tipo == QLatin1String("char") ||
                     i.tipo == QLatin1String("nvarchar") || i.tipo == QLatin1String("nchar");
  return texto && i.longitud > 0 ? i.longitud : 0;
}
}  // namespace

std::vector<int> AlmacenCatalogosSat::LongitudesTexto(const QString& tabla, const QStringList& columnas) {
  std::vector<int> r;
  // The connection's copy of the register answers without a query; a table it
  // does not hold is looked at in the database itself.
  if (c_.LargosTexto(tabla, columnas, &r)) return r;
  r.clear();
  for (const InfoColumna& i : c_.Columnas(tabla, columnas)) r.push_back(Longitud(i));
  return r;
}

bool AlmacenCatalogosSat::Inserta(const QString& tabla, const QStringList& columnas, std::vector<QVariant>&& valores,
                                  const Progreso& progreso) {
  InsercionFilas insercion(c_, tabla, columnas);
  const size_t ancho = size_t(std::max<qsizetype>(1, columnas.size()));
  const size_t total = valores.size() / ancho, porLote = size_t(insercion.FilasPorLote());
  for (size_t hechos = 0; hechos < total;) {
    const size_t n = std::min(total - hechos, porLote);
    QVariant* lote = valores.data() + hechos * ancho;
    insercion.Inserta(lote, n);
    std::fill(lote, lote + n * ancho, QVariant());
    hechos += n;
    if (progreso && !progreso(qint64(hechos), qint64(total))) return false;
  }
  return true;
}

void AlmacenCatalogosSat::LeeFilas(const QString& tabla, const QStringList& columnas,
                                   const std::function<void(LecturaFilas&)>& lee) {
  LecturaFilas r(c_, QStringLiteral("SELECT %1 FROM %2").arg(columnas.join(QStringLiteral(", ")), tabla));
  lee(r);
}

QHash<QString, EdicionCatalogo> AlmacenCatalogosSat::EdicionesGuardadas() {
  QHash<QString, EdicionCatalogo> r;
  if (!c_.ExisteTabla(TablaEdiciones().nombre)) return r;
  Registros q = c_.Consulta(QStringLiteral("SELECT TABLA, VERSION, REVISION, FECHA, LEGIBLE FROM CAT_EDICIONCATALOGO"));
  while (q.Siguiente()) {
    const QString tabla = q.Texto(QStringLiteral("TABLA"));
    if (r.contains(tabla)) continue;  // a table's first row, as one looked up alone
    EdicionCatalogo& e = r[tabla];
    e.version = q.Texto(QStringLiteral("VERSION"));
    e.revision = q.Texto(QStringLiteral("REVISION"));
    e.fecha = QDate::fromString(q.Texto(QStringLiteral("FECHA")), Qt::ISODate);
    e.legible = q.Entero(QStringLiteral("LEGIBLE")) != 0;
  }
  return r;
}

void AlmacenCatalogosSat::PreparaEdiciones() {
  QString error;
  if (!c_.ExisteTabla(TablaEdiciones().nombre) && !c_.CreaTabla(TablaEdiciones(), &error)) throw ErrorBD{error};
}

EdicionCatalogo AlmacenCatalogosSat::VaciaYGuardaEdicion(const QString& tabla, const EdicionCatalogo& edicion,
                                                         const QString& libro) {
  EdicionCatalogo guardada;
  guardada.version = edicion.version.left(20);
  guardada.revision = edicion.revision.left(20);
  guardada.fecha = edicion.fecha;
  guardada.legible = edicion.legible;
  const QVariantList valores{guardada.version, guardada.revision,
                             edicion.fecha.isValid() ? edicion.fecha.toString(Qt::ISODate) : QString(QLatin1String("")),
                             edicion.legible ? 1 : 0, libro.right(255)};
  // A table imported before has its row: the statement that empties the table changes it.
  if (c_.EjecutaVaciando(tabla,
                         QStringLiteral("UPDATE CAT_EDICIONCATALOGO SET VERSION = ?, REVISION = ?, FECHA = ?, LEGIBLE = ?, "
                                        "LIBRO = ? WHERE TABLA = ?"),
                         valores + QVariantList{tabla}) == 0)
    c_.Inserta(TablaEdiciones().nombre, {"TABLA", "VERSION", "REVISION", "FECHA", "LEGIBLE", "LIBRO"},
               QVariantList{tabla} + valores);
  return guardada;
}
