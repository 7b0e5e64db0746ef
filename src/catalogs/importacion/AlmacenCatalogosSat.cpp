#include "catalogs/importacion/AlmacenCatalogosSat.h"

#include <algorithm>

#include "platform/db/InsercionFilas.h"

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
