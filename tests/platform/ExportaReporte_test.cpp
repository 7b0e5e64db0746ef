#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "common/Pruebas.h"
#include "platform/ReportePruebas.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/reports/Reporte.h"
#include "platform/workbook/LibroTrabajo.h"

namespace {
// Two pages: a title, a row per record (text and amount) and a page footer with
// "page N of M". The texts carry what each writer must escape or encode.
std::unique_ptr<Reporte> ReporteDosPaginas() {
  auto r = std::make_unique<Reporte>();
  r->CargaDescripcion(QStringLiteral(R"({"secciones": [
      {"tipo": "EncabezadoReporte", "nombre": "ReportHeader", "alto": 700, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblTitulo", "pos": [0, 0, 9000, 300], "texto": "Listado {llaves} y \\barra", "negrita": true, "puntos": 12},
        {"tipo": "Etiqueta", "nombre": "lblVarias", "pos": [0, 320, 9000, 300], "texto": "Primera línea\nSegunda línea"}]},
      {"tipo": "Detalle", "nombre": "Detail", "alto": 3000, "controles": [
        {"tipo": "Campo", "nombre": "txtTexto", "pos": [0, 0, 6000, 300], "campo": "TEXTO"},
        {"tipo": "Campo", "nombre": "txtImporte", "pos": [6500, 0, 2000, 300], "campo": "IMPORTE", "formato": "#,##0.00", "alineacion": "Derecha"}]},
      {"tipo": "PiePagina", "nombre": "PageFooter", "alto": 300, "controles": [
        {"tipo": "Etiqueta", "nombre": "lblPagina", "pos": [0, 0, 1500, 250], "texto": "Página"},
        {"tipo": "Campo", "nombre": "txtNumero", "pos": [1500, 0, 500, 250], "resumen": "NumeroPagina"},
        {"tipo": "Campo", "nombre": "txtTotal", "pos": [2000, 0, 500, 250], "resumen": "TotalPaginas"}]}]})"));
  DatosReporte d{{"TEXTO", "IMPORTE"}, {}};
  const char* const textos[] = {"Café “de olla”", "Precio en € ‘neto’", "Señal ñandú", "Octavo renglón"};
  for (int i = 0; i < 5; ++i) d.filas.push_back({QString::fromUtf8(textos[i % 4]) + QStringLiteral(" %1").arg(i + 1), 1234.5 * (i + 1)});
  r->FijaFilas(d);
  r->Ejecuta();
  return r;
}

// Words of a text, sorted, so that two writers that order a page differently compare.
QStringList PalabrasOrdenadas(const QString& texto) {
  QStringList p = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  p.sort();
  return p;
}

QString Salida(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of an RTF file as unrtf reads it (its HTML output keeps every character).
QString TextoRtf(const QString& rtf) {
  QTextDocument d;
  d.setHtml(Salida(QStringLiteral("unrtf"), {QStringLiteral("--html"), QStringLiteral("--nopict"), rtf}));
  return d.toPlainText();
}
}  // namespace

TEST(ExportaReporte, TextoEnUtf8OEnUtf16ConMarca) {
  auto r = ReporteDosPaginas();
  const QString archivo = Pdf("listado.txt");
  ASSERT_TRUE(ExportaTexto(*r->PaginasGeneradas(), archivo).ok);
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  f.close();
  GuardaArtefacto(archivo);
  EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
  const QString texto = QString::fromUtf8(bytes);
  for (const char* s : {"Café “de olla” 1,1,234.50\r\n", "Precio en € ‘neto’ 2,2,469.00", "Señal ñandú 3", "Página,1,2\r\n", "\fOctavo renglón 4,4,938.00\r\n", "Página,2,2"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();

  OpcionesTexto unicode;
  unicode.unicode = true;
  ASSERT_TRUE(ExportaTexto(*r->PaginasGeneradas(), archivo, unicode).ok);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray utf16 = f.readAll();
  ASSERT_TRUE(utf16.startsWith("\xFF\xFE"));
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.constData() + 2), (utf16.size() - 2) / 2), texto);
}

// The RTF holds the same words as the PDF of the same pages, as unrtf and
// pdftotext read them; a page break between the pages.
TEST(ExportaReporte, RtfConElMismoTextoQueElPdf) {
  auto r = ReporteDosPaginas();
  const QString rtf = Pdf("listado.rtf"), pdf = Pdf("listado.pdf");
  ASSERT_TRUE(ExportaRtf(*r->PaginasGeneradas(), rtf).ok);
  ASSERT_TRUE(ExportaPdf(*r->PaginasGeneradas(), pdf).ok);
  GuardaArtefacto(rtf);
  GuardaArtefacto(pdf);
  QFile f(rtf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
  EXPECT_EQ(bytes.count("\\page"), 1);
  EXPECT_TRUE(bytes.contains("\\paperw12240\\paperh15840"));
  const QString texto = TextoRtf(rtf);
  EXPECT_EQ(PalabrasOrdenadas(texto), PalabrasOrdenadas(TextoPagina(pdf, 1) + QLatin1Char('\n') + TextoPagina(pdf, 2))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("Listado {llaves} y \\barra")));
  EXPECT_TRUE(texto.contains(QString::fromUtf8("Café “de olla” 1")));
}

TEST(ExportaReporte, ExcelUnaHojaPorPaginaOTodasEnUna) {
  auto r = ReporteDosPaginas();
  const Paginas& paginas = *r->PaginasGeneradas();
  ASSERT_EQ(paginas.size(), 2u);
  auto textosDe = [](const Hoja& h) {
    QStringList t = h.columnas;
    for (const auto& fila : h.filas)
      for (const auto& [columna, c] : fila)
        if (!c.EsVacia()) t << c.Texto();
    return t;
  };

  const QString varias = Pdf("listado-hojas.xlsx");
  ASSERT_TRUE(ExportaExcel(paginas, varias).ok);
  GuardaArtefacto(varias);
  QString error;
  auto libro = LibroTrabajo::Abre(varias, &error);
  ASSERT_TRUE(libro) << error.toStdString();
  ASSERT_EQ(libro->Hojas(), (QStringList{"Hoja1", "Hoja2"}));
  Hoja h1, h2;
  ASSERT_TRUE(libro->LeeHoja(QStringLiteral("Hoja1"), &h1, &error)) << error.toStdString();
  ASSERT_TRUE(libro->LeeHoja(QStringLiteral("Hoja2"), &h2, &error)) << error.toStdString();
  const QStringList t1 = textosDe(h1), t2 = textosDe(h2);
  for (const char* s : {"Listado {llaves} y \\barra", "Primera línea\nSegunda línea", "Café “de olla” 1", "1,234.50", "Página", "1 2"})
    EXPECT_TRUE(t1.contains(QString::fromUtf8(s))) << s << " | " << t1.join('|').toStdString();
  for (const char* s : {"Octavo renglón 4", "6,172.50", "Página"}) EXPECT_TRUE(t2.contains(QString::fromUtf8(s))) << s;
  // Texts of one line share a row, each in its own column, amounts right-aligned beside their text.
  const int fila = static_cast<int>(std::find_if(h1.filas.begin(), h1.filas.end(), [](const auto& f) {
                                      return std::any_of(f.begin(), f.end(), [](const auto& c) { return c.second.Texto() == QStringLiteral("1,234.50"); });
                                    }) - h1.filas.begin());
  ASSERT_LT(fila, static_cast<int>(h1.filas.size()));
  QStringList renglon;
  for (const auto& [columna, c] : h1.filas[size_t(fila)])
    if (!c.EsVacia()) renglon << c.Texto();
  EXPECT_EQ(renglon, (QStringList{QString::fromUtf8("Café “de olla” 1"), QStringLiteral("1,234.50")}));

  // One sheet: both pages one under the other, a page break where the second starts,
  // rows as high as the lines are apart; openpyxl reads what Excel would.
  OpcionesExcel una;
  una.variasHojas = false;
  una.altoAutomatico = false;
  una.quitaEspacios = false;
  const QString sola = Pdf("listado-una.xlsx");
  ASSERT_TRUE(ExportaExcel(paginas, sola, una).ok);
  GuardaArtefacto(sola);
  libro = LibroTrabajo::Abre(sola, &error);
  ASSERT_TRUE(libro);
  ASSERT_EQ(libro->Hojas(), QStringList{"Hoja1"});
  Hoja h;
  ASSERT_TRUE(libro->LeeHoja(QStringLiteral("Hoja1"), &h, &error));
  const QStringList todo = textosDe(h);
  for (const char* s : {"Café “de olla” 1", "Octavo renglón 4", "Señal ñandú 3"}) EXPECT_TRUE(todo.contains(QString::fromUtf8(s))) << s;
  EXPECT_EQ(todo.count(QString::fromUtf8("Página")), 2);
  // The Debian interpreter carries python3-openpyxl.
  QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  const QString py = Salida(python,
                            {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys\n"
                                                                  "wb=openpyxl.load_workbook(sys.argv[1]); ws=wb.active\n"
                                                                  "print([b.id for b in ws.row_breaks.brk])\n"
                                                                  "print(ws.row_dimensions[2].height)\n"
                                                                  "print(ws.column_dimensions['A'].width)\n"),
                             sola});
  const QStringList lineas = py.split(QLatin1Char('\n'));
  ASSERT_GE(lineas.size(), 3) << py.toStdString();
  // The break sits under the last row of page 1: the title, its two lines, five rows... on page 1.
  const auto rompe = QRegularExpression(QStringLiteral("^\\[(\\d+)\\]$")).match(lineas[0].trimmed());
  ASSERT_TRUE(rompe.hasMatch()) << py.toStdString();
  const int salto = rompe.captured(1).toInt();
  EXPECT_GT(salto, 3);
  EXPECT_LT(salto, h.filas.size() + 1);
  EXPECT_GT(lineas[1].toDouble(), 12.0) << "rows keep the distance between lines";

  // A folder that does not exist: the failure is told and nothing is left behind.
  const QString falta = Pdf("falta/listado.xlsx");
  const ResultadoExportacion mal = ExportaExcel(paginas, falta);
  EXPECT_FALSE(mal.ok);
  EXPECT_TRUE(mal.texto.contains(falta)) << mal.texto.toStdString();
}
