#pragma once
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "capture/EmisionPrueba.h"

// The foreign-trade catalogs of tests/data/comercioexterior in place of the
// environment's rows of those tables.
inline void CargaCatalogosCE(Conexion& con) {
  for (const QString& a : QDir(DatoPrueba(QStringLiteral("comercioexterior"))).entryList({QStringLiteral("*.tsv")})) {
    const QString tabla = a.chopped(4);
    QFile f(DatoPrueba(QStringLiteral("comercioexterior/") + a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    QTextStream s(&f);
    s.setEncoding(QStringConverter::Utf8);
    const QStringList columnas = s.readLine().split(QLatin1Char('\t'));
    Transaccion t(con);
    con.Ejecuta(QStringLiteral("DELETE FROM %1").arg(tabla));
    while (!s.atEnd()) {
      const QStringList valores = s.readLine().split(QLatin1Char('\t'));
      QVariantList v;
      for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
      con.Inserta(tabla, columnas, v);
    }
    t.Confirma();
  }
}

// A foreign-trade capture as the form's "Guardar" leaves it: the general row, the
// goods and their descriptions of one login and capture key, under the unsaved key.
struct CapturaCE {
  Columnas general;
  std::vector<Columnas> mercancias;
  std::vector<Columnas> descripciones;
};

inline void GuardaCapturaCE(Conexion& con, const CapturaCE& c, const QString& quien, int clave) {
  auto fila = [&](const char* tabla, Columnas columnas, int partida) {
    columnas.insert(columnas.begin(), {{"SERIE", ""}, {"FOLIO", 0}, {"QUIEN", quien}, {"FOLIO_TEMP", clave}});
    if (partida > 0) columnas.push_back({"PARTIDA", partida});
    Fila(con, tabla, columnas);
  };
  fila("TEMP_COMERCIOEXTERIOR", c.general, 0);
  int n = 0;
  for (const Columnas& m : c.mercancias) fila("TEMP_CE_MERCANCIA", m, ++n);
  n = 0;
  for (const Columnas& d : c.descripciones) fila("TEMP_CE_DESCESPECIFICAS", d, ++n);
}
