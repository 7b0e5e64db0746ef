#include <gtest/gtest.h>

#include <QFile>

#include "catalogs/ImportaLibrosPrueba.h"
#include "platform/workbook/LibroTrabajo.h"

namespace {

struct Formato {
  const char* nombre;
  const char* archivo;
  bool enLinea;
};

class LibroTrabajoFormatos : public ::testing::TestWithParam<Formato> {};

// One sheet in the layout of the SAT catalog workbooks: headers in the first
// row, typed cells, a blank row in the middle; a second sheet with headers only.
QJsonArray Hojas(bool conFechas) {
  QJsonArray filas{
      QJsonArray{"c_Moneda", " Descripcion ", "Decimales", "Porcentaje", "Fecha"},
      QJsonArray{"MXN", "Peso Mexicano", 2, 0.16, conFechas ? QJsonValue(QJsonObject{{"fecha", "2017-01-01"}}) : QJsonValue(1)},
      QJsonArray{},
      QJsonArray{"USD", "Dólar americano ñ «» 'x'", 601, 35, conFechas ? QJsonValue(QJsonObject{{"fechahora", "2022-03-04 05:06:07"}}) : QJsonValue(2)},
      QJsonArray{"01010101", QJsonValue::Null, 1010101, 1e-7, QJsonValue::Null},
  };
  return QJsonArray{HojaLibro("c_Moneda", filas),
                    HojaLibro("Otra", QJsonArray{QJsonArray{QJsonValue::Null, "C_EXTRA", "Nota"}})};
}

TEST_P(LibroTrabajoFormatos, LeeHojaConTiposYRenglonesEnBlanco) {
  const Formato f = GetParam();
  const QString ruta = GeneraLibro(Hojas(!f.enLinea), f.archivo, f.enLinea);
  QString error;
  auto libro = LibroTrabajo::Abre(ruta, &error);
  ASSERT_TRUE(libro) << error.toStdString();
  EXPECT_EQ(libro->Hojas(), (QStringList{"c_Moneda", "Otra"}));
  EXPECT_TRUE(libro->ExisteHoja("C_MONEDA"));
  EXPECT_FALSE(libro->ExisteHoja("c_Pais"));

  Hoja h;
  ASSERT_TRUE(libro->LeeHoja("C_MONEDA", &h, &error)) << error.toStdString();
  EXPECT_EQ(h.nombre, "c_Moneda");
  EXPECT_EQ(h.columnas.size(), 5);
  EXPECT_EQ(h.Columna("DESCRIPCION"), 1);
  EXPECT_EQ(h.Columna("  porcentaje "), 3);
  EXPECT_EQ(h.Columna("C_PAIS"), -1);
  ASSERT_EQ(h.filas.size(), 4u);  // the blank row stays, as a row of empty cells

  struct Caso { size_t fila; int col; Celda::Tipo tipo; const char* texto; };
  const Caso casos[] = {
      {0, 0, Celda::Tipo::Texto, "MXN"},
      {0, 2, Celda::Tipo::Numero, "2"},
      {0, 3, Celda::Tipo::Numero, "0.16"},
      {1, 0, Celda::Tipo::Vacia, ""},
      {1, 4, Celda::Tipo::Vacia, ""},
      {2, 1, Celda::Tipo::Texto, "Dólar americano ñ «» 'x'"},
      {2, 2, Celda::Tipo::Numero, "601"},
      {3, 0, Celda::Tipo::Texto, "01010101"},
      {3, 1, Celda::Tipo::Vacia, ""},
      {3, 2, Celda::Tipo::Numero, "1010101"},
      {3, 3, Celda::Tipo::Numero, "0.0000001"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "fila " << c.fila << " columna " << c.col);
    EXPECT_EQ(h.Valor(c.fila, c.col).tipo, c.tipo);
    EXPECT_EQ(h.Valor(c.fila, c.col).Texto(), QString::fromUtf8(c.texto));
  }
  if (!f.enLinea) {
    EXPECT_EQ(h.Valor(0, 4).tipo, Celda::Tipo::Fecha);
    EXPECT_EQ(h.Valor(0, 4).Texto(), "2017-01-01");
    EXPECT_EQ(h.Valor(2, 4).Texto(), "2022-03-04 05:06:07");
  }

  // Headers only, and the headers of every sheet of the workbook.
  Hoja solo;
  ASSERT_TRUE(libro->LeeHoja("c_Moneda", &solo, nullptr, true));
  EXPECT_EQ(solo.columnas, h.columnas);
  EXPECT_TRUE(solo.filas.empty());
  const QStringList todos = libro->Encabezados();
  EXPECT_TRUE(todos.contains("C_EXTRA"));
  EXPECT_TRUE(todos.contains("c_Moneda"));

  Hoja ninguna;
  EXPECT_FALSE(libro->LeeHoja("c_Pais", &ninguna, &error));
}

INSTANTIATE_TEST_SUITE_P(Libros, LibroTrabajoFormatos,
                         ::testing::Values(Formato{"xls", "tipos.xls", false}, Formato{"xlsx", "tipos.xlsx", false},
                                           Formato{"xlsxEnLinea", "tipos_en_linea.xlsx", true}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(LibroTrabajo, RechazaLoQueNoEsUnLibro) {
  const QString carpeta = CarpetaTemporal();
  const struct { const char* archivo; QByteArray contenido; } casos[] = {
      {"texto.xls", "esto no es un libro"},
      {"texto.xlsx", "esto no es un libro"},
      {"datos.csv", "a,b\n1,2\n"},
      {"vacio.xlsx", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    const QString ruta = carpeta + "/" + c.archivo;
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.contenido);
    f.close();
    QString error;
    EXPECT_EQ(LibroTrabajo::Abre(ruta, &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
  }
  QString error;
  EXPECT_EQ(LibroTrabajo::Abre(carpeta + "/no_existe.xlsx", &error), nullptr);
}

// Workbooks that once crashed the readers or exhausted their memory: each is
// refused with a message, and the program goes on.
TEST(LibroTrabajo, RechazaLibrosDanadosConMensaje) {
  const struct { const char* archivo; const char* mensaje; } casos[] = {
      {"workbook/danado.xls", "No se pudo"},
      {"workbook/dimension_enorme.xlsx",
       "la hoja c_Moneda tiene celdas fuera de los límites de un libro (1,048,576 renglones, 16,384 columnas)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo);
    QString error;
    Hoja h;
    auto libro = LibroTrabajo::Abre(DatoPrueba(c.archivo), &error);
    if (libro) EXPECT_FALSE(libro->LeeHoja(libro->Hojas().value(0), &h, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.mensaje))) << error.toStdString();
  }
}

// A sheet whose last cell is the last one a workbook can have costs what its
// cells cost, not rows x columns.
TEST(LibroTrabajo, HojaDispersaHastaLaUltimaCelda) {
  QString error;
  auto libro = LibroTrabajo::Abre(DatoPrueba("workbook/ultima_celda.xlsx"), &error);
  ASSERT_TRUE(libro) << error.toStdString();
  Hoja h;
  ASSERT_TRUE(libro->LeeHoja("c_Moneda", &h, &error)) << error.toStdString();
  ASSERT_EQ(h.columnas.size(), kMaxColumnasHoja);
  EXPECT_EQ(h.columnas.first(), "c_Moneda");
  EXPECT_EQ(h.columnas.last(), QStringLiteral("F%1").arg(kMaxColumnasHoja));
  ASSERT_EQ(h.filas.size(), size_t(kMaxFilasHoja - 1));
  EXPECT_EQ(h.Valor(0, 1).Texto(), "Peso Mexicano");
  EXPECT_TRUE(h.Valor(1, 0).EsVacia());
  EXPECT_EQ(h.Valor(h.filas.size() - 1, kMaxColumnasHoja - 1).Texto(), "1");
  size_t celdas = 0;
  for (const FilaHoja& f : h.filas) celdas += f.size();
  EXPECT_EQ(celdas, 3u);
}

// Cell references out of order, repeated or past the last column.
TEST(LibroTrabajo, ReferenciasDeCeldaFueraDeOrden) {
  libro_detalle::Armador a;
  auto texto = [](const char* t) { Celda c; c.tipo = Celda::Tipo::Texto; c.texto = t; return c; };
  EXPECT_TRUE(a.Pon(0, 3, texto("D")));
  EXPECT_TRUE(a.Pon(0, 1, texto("B")));
  EXPECT_TRUE(a.Pon(2, 2, texto("primero")));
  EXPECT_TRUE(a.Pon(2, 2, texto("segundo")));
  EXPECT_FALSE(a.Pon(1, kMaxColumnasHoja, texto("fuera")));
  EXPECT_FALSE(a.Pon(kMaxFilasHoja, 0, texto("fuera")));
  const Hoja h = a.Arma("h", false);
  EXPECT_EQ(h.columnas, (QStringList{"B", "F2", "D"}));
  ASSERT_EQ(h.filas.size(), 2u);
  EXPECT_EQ(h.Valor(1, 1).Texto(), "segundo");
  EXPECT_EQ(h.Textos(1), (QStringList{"", "segundo", ""}));
}

}  // namespace
