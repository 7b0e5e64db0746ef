#pragma once
// The SAT's large catalogs at the size it publishes them, for the benchmarks.
#include <QStringList>

#include "Medidas.h"
#include "platform/db/Conexion.h"

// c_CodigoPostal about 95,000 rows, c_ClaveProdServ 52,500, c_Colonia 145,000,
// c_Municipio 2,500, c_Localidad 700: the fixtures' real rows, then made-up ones
// up to that size, so that every read by key meets a catalog of its real size.
// The made-up keys are no document's: they begin with Z, but those of
// c_ClaveProdServ, which a document may carry (ProductoInventado), are eight
// digits from 99000001 on (the SAT's segments end at 95) with the marks of
// 43211503 (no IVA or IEPS asked for, no complement).
inline void CatalogosDeTamanoSat(Conexion& c) {
  const struct {
    const char* tabla;
    const char* columnas;
    const char* valores;
    int filas;
  } catalogos[] = {
      {"CAT_CODIGOPOSTAL", "C_CODIGOPOSTAL, C_ESTADO, C_MUNICIPIO", "'Z' || i, 'ZZZ', '001'", Tamano(95000)},
      {"CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV, DESCRIPCION, IVATRASLADADO, IEPSTRASLADADO, COMPLEMENTO",
       "CAST(99000000 + i AS TEXT), 'Producto ' || i, '', '', ''", Tamano(52500)},
      {"CAT_COLONIA", "CLAVECOLONIA, CLAVECP, DESCOLONIA", "'Z' || (i % 10000), 'Z' || (i / 2), 'Colonia ' || i",
       Tamano(145000)},
      {"CAT_MUNICIPIO", "C_MUNICIPIO, C_ESTADO, C_DESCRIPCION", "'Z' || i, 'ZZZ', 'Municipio ' || i", Tamano(2500)},
      {"CAT_LOCALIDAD", "C_LOCALIDAD, C_ESTADO, C_DESCRIPCION", "'Z' || i, 'ZZZ', 'Localidad ' || i", Tamano(700)},
  };
  for (const auto& k : catalogos) {
    const QString tabla = QString::fromLatin1(k.tabla);
    const int hay = c.Escalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabla).toInt();
    if (hay >= k.filas) continue;
    c.Ejecuta(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < %4) SELECT i FROM n) x")
                  .arg(tabla, QLatin1String(k.columnas), QLatin1String(k.valores))
                  .arg(k.filas - hay));
  }
}

// The made-up key `i` (from 1) of c_ClaveProdServ that CatalogosDeTamanoSat adds.
inline QString ProductoInventado(int i) { return QString::number(99000000 + i); }
