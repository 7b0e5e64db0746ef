#include <gtest/gtest.h>

#include <QFile>

#include <zip.h>

#include <charconv>
#include <cstring>
#include <string_view>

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

// A date cell's text is the day as Qt::ISODate writes it, or the day and time
// when it has one, across the years a workbook holds and beyond them.
TEST(LibroTrabajo, TextoDeFechaComoIsoDate) {
  const QDate dias[] = {{1, 1, 1},       {99, 12, 31},    {999, 6, 5},     {1899, 12, 30}, {1900, 3, 1},
                        {1904, 1, 1},    {2000, 2, 29},   {2024, 10, 9},   {9999, 12, 31}, {10000, 1, 1},
                        {-1, 5, 5}};
  for (const QDate& d : dias) {
    SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
    Celda c;
    c.tipo = Celda::Tipo::Fecha;
    c.fecha = FechaCelda(d, QTime(0, 0));
    EXPECT_EQ(c.Texto(), d.toString(Qt::ISODate));
    c.fecha = FechaCelda(d, QTime(5, 6, 7));
    EXPECT_EQ(c.Texto(), QDateTime(d, QTime(5, 6, 7), Qt::UTC).toString("yyyy-MM-dd HH:mm:ss"));
  }
}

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

// The rows RecorreFilas gives, as texts; what came before a restart is dropped.
struct Filas : ReceptorFilas {
  void Fila(const FilaHoja& fila) override {
    QStringList textos;
    for (const auto& [columna, celda] : fila) textos << celda.Texto();
    filas << textos.join('|');
  }
  void Reinicia() override {
    filas.clear();
    ++reinicios;
  }
  QStringList filas;
  int reinicios = 0;
};

// The rows of a read sheet, as Filas writes them.
QStringList Renglones(const Hoja& h) {
  QStringList r{h.columnas.join('|')};
  for (size_t f = 0; f < h.filas.size(); ++f) {
    QStringList textos;
    for (const auto& [columna, celda] : h.filas[f]) textos << celda.Texto();
    r << textos.join('|');
  }
  return r;
}

// A workbook of one sheet, "c_Moneda", whose part holds `xml` as written.
QString LibroConHoja(const QByteArray& xml, const QString& nombre) {
  const QString ruta = GeneraLibro({HojaLibro("c_Moneda", QJsonArray{QJsonArray{"A"}})}, nombre);
  int codigo = 0;
  zip_t* z = zip_open(QFile::encodeName(ruta).constData(), 0, &codigo);
  EXPECT_NE(z, nullptr);
  if (!z) return ruta;
  // libzip reads the bytes when the package is closed, below.
  zip_source_t* fuente = zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0);
  EXPECT_GE(zip_file_add(z, "xl/worksheets/sheet1.xml", fuente, ZIP_FL_OVERWRITE), 0);
  EXPECT_EQ(zip_close(z), 0);
  return ruta;
}

// Number values read as std::from_chars reads them, whole numbers of up to 15
// digits (read digit by digit) as every other form.
TEST(LibroTrabajo, NumerosComoLosLeeFromChars) {
  const char* textos[] = {"0", "7", "007", "10101500", "999999999999999", "123456789012345", "000000000000001",
                          "1234567890123456", "9007199254740993", "18446744073709551617", "00000000000000000001",
                          "-3", "1.5", "0.1", "1e3", "2.5E-3", "-0", "4294967296", "2147483648"};
  QByteArray xml = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                   "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>A</t></is></c></row>";
  int fila = 2;
  for (const char* t : textos)
    xml += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%2</v></c></row>").arg(fila++).arg(QLatin1String(t)).toUtf8();
  xml += "</sheetData></worksheet>";
  QString error;
  auto libro = LibroTrabajo::Abre(LibroConHoja(xml, "numeros.xlsx"), &error);
  ASSERT_TRUE(libro) << error.toStdString();
  Hoja h;
  ASSERT_TRUE(libro->LeeHoja("c_Moneda", &h, &error)) << error.toStdString();
  ASSERT_EQ(h.filas.size(), std::size(textos));
  for (size_t i = 0; i < std::size(textos); ++i) {
    SCOPED_TRACE(textos[i]);
    const std::string_view t = textos[i];
    double esperado = 0;
    std::from_chars(t.data(), t.data() + t.size(), esperado);
    const Celda& c = h.Valor(i, 0);
    ASSERT_TRUE(c.EsNumero());
    EXPECT_EQ(std::memcmp(&c.numero, &esperado, sizeof esperado), 0) << c.numero << " en lugar de " << esperado;
  }
}

// Row by row a sheet reads as it reads whole: in the scanner's form, in forms
// it hands on to libxml2, and with rows out of order (given again in order).
TEST(LibroTrabajo, RecorreFilasComoLeeHoja) {
  const QByteArray inicio =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"B2:C5\"/><sheetData>";
  const QByteArray encabezado =
      "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>c_Moneda</t></is></c>"
      "<c r=\"C2\" t=\"inlineStr\"><is><t>Descripcion</t></is></c></row>";
  const QByteArray mxn = "<row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>Peso &amp; más</t></is></c><c r=\"B3\"><v>1</v></c></row>";
  const QByteArray usd = "<row r=\"5\"><c r=\"B5\" t=\"str\"><v>USD</v></c><c r=\"C5\" t=\"str\"><v>Dólar</v></c></row>";
  const QByteArray fin = "</sheetData></worksheet>";
  const QStringList esperadas{"c_Moneda|Descripcion", "1|Peso & más", "", "USD|Dólar"};
  const struct { const char* nombre; QByteArray xml; int reinicios; } casos[] = {
      {"plana", inicio + encabezado + mxn + usd + fin, 0},
      {"con retornos de carro", "<?xml version=\"1.0\"?>\r\n" + inicio + encabezado + mxn + "\r\n" + usd + fin, 1},
      {"renglones fuera de orden", inicio + usd + encabezado + mxn + fin, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString error;
    auto libro = LibroTrabajo::Abre(LibroConHoja(c.xml, QStringLiteral("%1.xlsx").arg(c.nombre)), &error);
    ASSERT_TRUE(libro) << error.toStdString();
    Hoja h;
    ASSERT_TRUE(libro->LeeHoja("c_Moneda", &h, &error)) << error.toStdString();
    EXPECT_EQ(Renglones(h), esperadas);
    Filas filas;
    ASSERT_TRUE(libro->RecorreFilas("c_Moneda", filas, &error)) << error.toStdString();
    EXPECT_EQ(filas.filas, esperadas);
    EXPECT_EQ(filas.reinicios, c.reinicios);
  }

  // An .xls workbook gives its rows straight from the child's cells, as it
  // reads the sheet whole.
  {
    const QJsonValue nada = QJsonValue::Null;
    const QString ruta = GeneraLibro({HojaLibro("c_Moneda", QJsonArray{QJsonArray{}, QJsonArray{nada, "c_Moneda", "Descripcion"},
                                                                       QJsonArray{nada, 1, "Peso & más"}, QJsonArray{},
                                                                       QJsonArray{nada, "USD", "Dólar"}})},
                                     "recorre.xls");
    QString error;
    auto xls = LibroTrabajo::Abre(ruta, &error);
    ASSERT_TRUE(xls) << error.toStdString();
    Hoja h;
    ASSERT_TRUE(xls->LeeHoja("c_Moneda", &h, &error)) << error.toStdString();
    EXPECT_EQ(Renglones(h), esperadas);
    Filas filas;
    ASSERT_TRUE(xls->RecorreFilas("C_MONEDA", filas, &error)) << error.toStdString();
    EXPECT_EQ(filas.filas, esperadas);
    EXPECT_EQ(filas.reinicios, 0);
    EXPECT_FALSE(xls->RecorreFilas("c_Pais", filas, &error));
    EXPECT_EQ(error, "No existe la hoja c_Pais");
  }
  // The header row read alone has the sheet's columns, from the first used
  // one of any row to the last one of any row.
  {
    const QJsonValue nada = QJsonValue::Null;
    const QString ruta = GeneraLibro({HojaLibro("c_Moneda", QJsonArray{QJsonArray{nada, nada, "B", nada, "D"},
                                                                       QJsonArray{nada, "x", 1, 2, 3, 4}})},
                                     "ancho.xls");
    auto xls = LibroTrabajo::Abre(ruta);
    ASSERT_TRUE(xls);
    Hoja entera, encabezados;
    ASSERT_TRUE(xls->LeeHoja("c_Moneda", &entera));
    ASSERT_TRUE(xls->LeeHoja("c_Moneda", &encabezados, nullptr, true));
    EXPECT_EQ(entera.columnas, (QStringList{"F1", "B", "F3", "D", "F5"}));
    EXPECT_EQ(encabezados.columnas, entera.columnas);
    EXPECT_TRUE(encabezados.filas.empty());
  }

  // A part cut short is refused as before, whatever rows came first.
  auto libro = LibroTrabajo::Abre(LibroConHoja(inicio + encabezado + mxn, "cortada.xlsx"));
  ASSERT_TRUE(libro);
  Filas filas;
  QString error;
  EXPECT_FALSE(libro->RecorreFilas("c_Moneda", filas, &error));
  EXPECT_TRUE(error.contains("la hoja c_Moneda no se pudo leer")) << error.toStdString();
}

}  // namespace
