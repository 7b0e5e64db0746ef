#pragma once
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/db/Conexion.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Master-data tables and the SAT catalog fixtures of tests/data/catalogs/maestros.

inline void CreaTablasMaestros(Conexion& c) {
  auto v = [](const char* n, const char* t = "varchar(200)") { return DefColumna{QString::fromLatin1(n), QString::fromLatin1(t)}; };
  const DefTabla tablas[] = {
      {QStringLiteral("CLIENTES"),
       {DefColumna{QStringLiteral("ID"), QStringLiteral("int"), false, {}, true}, v("CONTRIBUYENTE"), v("RFC", "varchar(15)"),
        v("DIRECCION"), v("COLONIA"), v("CIUDAD"), v("DELEGACION", "varchar(100)"), v("CP", "varchar(50)"),
        v("ESTADO", "varchar(100)"), v("PAIS", "varchar(150)"), v("PLAZO", "int"), v("CORREO", "varchar(500)"),
        v("METODOPAGO", "varchar(100)"), v("NUMCTAPAG", "varchar(100)"), v("NACIONALIDAD", "varchar(20)"),
        v("CURP", "varchar(20)"), v("NUMREGIDTRIB", "varchar(25)"), v("RegimenFiscalReceptor", "varchar(20)")}},
      {QStringLiteral("ARTICULOS"),
       {DefColumna{QStringLiteral("ID"), QStringLiteral("int"), false, {}, true}, v("ARTICULO", "varchar(25)"),
        v("DESCRIPCION", "varchar(1500)"), v("UNIDAD", "varchar(10)"), v("PRECIO", "money"), v("GRAVADO", "int"),
        v("PGRAVADO", "money"), v("DESCRIPDESCUENTO", "varchar(50)"), v("PDESCUENTO", "money"),
        v("CLAVEPRODSERV", "varchar(200)"), v("CLAVEUNIDAD", "varchar(200)"), v("ObjetoImp", "varchar(20)")}},
      {QStringLiteral("IMPUESTOS_ARTICULOS"),
       {v("IDARTICULO", "int"), v("PARTIDA", "int"), v("ARTICULO", "varchar(25)"), v("RETENCIONOTRASLADO", "varchar(20)"),
        v("IMPUESTO", "varchar(50)"), v("TIPOFACTOR", "varchar(20)"), v("TASAOCUOTA", "decimal(19,6)")},
       {QStringLiteral("IDARTICULO"), QStringLiteral("PARTIDA")}},
      {QStringLiteral("SUCURSALES"), {v("SUCURSAL", "varchar(10)"), v("CP", "varchar(10)"), v("REGIMEN", "varchar(100)")}},
  };
  for (const auto& t : tablas) {
    QString error;
    ASSERT_TRUE(c.CreaTabla(t, &error)) << error.toStdString();
  }
}

// Loads one fixture into its table (created from the file's header when missing).
inline void CargaCatalogo(Conexion& c, const QString& tabla) {
  QFile f(DatoPrueba(QStringLiteral("catalogs/maestros/%1.tsv").arg(tabla)));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
  QTextStream s(&f);
  s.setEncoding(QStringConverter::Utf8);
  const QStringList columnas = s.readLine().split(QLatin1Char('\t'));
  if (!c.ExisteTabla(tabla)) {
    DefTabla t{tabla, {}, {}, {}};
    for (const auto& col : columnas)
      t.columnas.push_back({col, col == QLatin1String("C_TASAOCUOTA_VALORMAXIMO") ? QStringLiteral("decimal(18,6)")
                                                                               : QStringLiteral("varchar(1000)")});
    QString error;
    ASSERT_TRUE(c.CreaTabla(t, &error)) << error.toStdString();
  }
  Transaccion tr(c);
  while (!s.atEnd()) {
    const QStringList valores = s.readLine().split(QLatin1Char('\t'));
    QVariantList v;
    for (int i = 0; i < columnas.size(); ++i) v << valores.value(i);
    c.Inserta(tabla, columnas, v);
  }
  tr.Confirma();
}

inline QStringList CatalogosFixture() {
  QStringList n;
  for (const auto& a : QDir(DatoPrueba(QStringLiteral("catalogs/maestros"))).entryList({QStringLiteral("*.tsv")}))
    n << a.chopped(4);
  return n;
}

// A database with the master-data tables and every catalog fixture.
class BaseMaestros {
public:
  BaseMaestros() {
    con = bd.Abre();
    CreaTablasMaestros(*con);
    for (const auto& t : CatalogosFixture()) CargaCatalogo(*con, t);
  }
  BaseDatosPrueba bd;
  std::unique_ptr<Conexion> con;
};
