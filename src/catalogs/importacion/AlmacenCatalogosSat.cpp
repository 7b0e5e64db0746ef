#include "catalogs/importacion/AlmacenCatalogosSat.h"

#include <algorithm>

namespace {
// Bound values per statement: well under the limits of both engines.
constexpr int kParametrosPorLote = 2000;

QString InsertaVarias(const QString& tabla, const QStringList& columnas, int filas) {
  const QString una = QStringLiteral("(") + QStringList(columnas.size(), QStringLiteral("?")).join(QChar(',')) + QChar(')');
  return QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(tabla, columnas.join(QChar(','))) +
         QStringList(filas, una).join(QChar(','));
}
}  // namespace

QStringList AlmacenCatalogosSat::ColumnasTabla(const QString& tabla) {
  if (!c_.ExisteTabla(tabla)) return {};
  QStringList r;
  for (const QString& c : c_.ColumnasDe(tabla)) r << c.toUpper();
  return r;
}

int AlmacenCatalogosSat::LongitudTexto(const QString& tabla, const QString& columna) {
  const InfoColumna i = c_.Columna(tabla, columna);
  const bool texto = i.tipo == QLatin1String("varchar") || i.tipo == QLatin1String("char") ||
                     i.tipo == QLatin1String("nvarchar") || i.tipo == QLatin1String("nchar");
  return texto && i.longitud > 0 ? i.longitud : 0;
}

void AlmacenCatalogosSat::Vacia(const QString& tabla) { c_.Ejecuta(QStringLiteral("DELETE FROM %1").arg(tabla)); }

bool AlmacenCatalogosSat::Inserta(const QString& tabla, const QStringList& columnas,
                                  const std::vector<QVariantList>& filas, const Progreso& progreso) {
  const qint64 total = qint64(filas.size());
  const int porLote = std::max(1, kParametrosPorLote / std::max<int>(1, int(columnas.size())));
  const QString completo = InsertaVarias(tabla, columnas, porLote);
  QVariantList valores;
  qint64 hechos = 0;
  while (hechos < total) {
    const int n = int(std::min<qint64>(porLote, total - hechos));
    valores.clear();
    valores.reserve(n * columnas.size());
    for (int i = 0; i < n; ++i) valores += filas[size_t(hechos + i)];
    c_.Ejecuta(n == porLote ? completo : InsertaVarias(tabla, columnas, n), valores);
    hechos += n;
    if (progreso && !progreso(hechos, total)) return false;
  }
  return true;
}
