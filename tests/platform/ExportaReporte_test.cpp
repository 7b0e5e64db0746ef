#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <unistd.h>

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

namespace {
// One page with a photograph-like picture (a colour gradient) and texts of
// different fonts: a stamp's UUID, the totals, the amount in words.
Paginas PaginaConFoto() {
  QImage foto(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < foto.height(); ++y)
    for (int x = 0; x < foto.width(); ++x) foto.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
  Pagina p;
  Elemento imagen;
  imagen.tipo = Elemento::Tipo::Imagen;
  imagen.rect = QRect(1000, 1000, 1800, 1200);
  imagen.imagen = foto;
  Elemento sans;
  sans.rect = QRect(1000, 3000, 6000, 300);
  sans.texto = QStringLiteral("TOTAL: $1,234.56");
  Elemento serif = sans;
  serif.rect.moveTop(3400);
  serif.letra.familia = QStringLiteral("Times New Roman");
  serif.texto = QStringLiteral("Importe con letra");
  Elemento uuid = sans;
  uuid.rect.moveTop(3800);
  uuid.letra.familia = QStringLiteral("Courier New");
  uuid.texto = QStringLiteral("C2832671-DA6D-11EF-A83D-00155D012007");
  Elemento impuestos = sans;
  impuestos.rect.moveTop(4200);
  impuestos.letra.negrita = true;
  impuestos.texto = QStringLiteral("TOTAL IMPUESTOS TRASLADADOS: $170.28");
  p.elementos = {imagen, sans, serif, uuid, impuestos};
  return {p};
}

QByteArray Bytes(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Mean difference per channel between the picture of the page's PDF and `original`.
double DiferenciaFoto(const QString& pdf, const QImage& original) {
  const QString base = pdf + QStringLiteral("-img");
  Salida(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, base});
  const QImage leida = QImage(base + QStringLiteral("-000.png")).convertToFormat(QImage::Format_RGB32).scaled(original.size());
  if (leida.isNull()) return -1;
  double suma = 0;
  for (int y = 0; y < original.height(); ++y)
    for (int x = 0; x < original.width(); ++x) {
      const QRgb a = original.pixel(x, y), b = leida.pixel(x, y);
      suma += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  return suma / (original.width() * original.height() * 3);
}
}  // namespace

// The PDF options of the export dialog take effect in the file written: the
// version in its header, the pictures' JPEG quality. Under every option each
// text stays text, in an embedded subset of its font: pdftotext reads the UUID
// and the totals, and the file stays small.
TEST(ExportaReporte, PdfConSusOpciones) {
  const Paginas paginas = PaginaConFoto();
  const struct {
    const char* nombre;
    int version;
    int calidad;
    const char* cabecera;
    bool archivo;  // declares PDF/A
  } casos[] = {
      {"acrobat21", 0, 0, "%PDF-1.4", true},        {"acrobat3", 1, 0, "%PDF-1.4", false},
      {"acrobat4", 2, 0, "%PDF-1.6", false},        {"acrobat21-jpg25", 0, 25, "%PDF-1.4", true},
      {"acrobat3-jpg75", 1, 75, "%PDF-1.4", false}, {"acrobat4-jpg100", 2, 100, "%PDF-1.6", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString pdf = Pdf(QStringLiteral("opciones-%1.pdf").arg(QLatin1String(c.nombre)));
    OpcionesPdf o;
    o.versionAcrobat = c.version;
    o.calidadJpg = c.calidad;
    ASSERT_TRUE(ExportaPdf(paginas, pdf, QStringLiteral("Prueba"), o).ok);
    GuardaArtefacto(pdf);
    const QByteArray b = Bytes(pdf);
    EXPECT_TRUE(b.startsWith(c.cabecera)) << b.left(9).toStdString();
    EXPECT_EQ(b.contains("pdfaid:part"), c.archivo);
    // The four fonts whole take 530 KB; their texts as outlines took a megabyte.
    EXPECT_LT(b.size(), 120 * 1024) << "the fonts are not subsets, or the texts are shapes";
    const QString texto = TextoPagina(pdf, 1);
    for (const char* s : {"TOTAL: $1,234.56", "Importe con letra", "C2832671-DA6D-11EF-A83D-00155D012007",
                          "TOTAL IMPUESTOS TRASLADADOS: $170.28"})
      EXPECT_TRUE(texto.contains(QLatin1String(s))) << s << "\n" << texto.toStdString();
    // Every font the page uses is embedded, with its map back to Unicode ("emb" and "uni" yes).
    const QStringList fuentes = Salida(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    EXPECT_GE(fuentes.size(), 3) << fuentes.join(QLatin1Char('\n')).toStdString();
    for (const QString& f : fuentes)
      EXPECT_TRUE(f.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+yes\\s+\\d+\\s+\\d+\\s*$")))) << f.toStdString();
  }

  // A lower JPEG quality takes the picture further from the original.
  const QImage& foto = paginas[0].elementos[0].imagen;
  double diferencias[2];
  for (int i = 0; i < 2; ++i) {
    const QString pdf = Pdf(QStringLiteral("calidad%1.pdf").arg(i));
    OpcionesPdf o;
    o.calidadJpg = i == 0 ? 25 : 100;
    ASSERT_TRUE(ExportaPdf(paginas, pdf, {}, o).ok);
    diferencias[i] = DiferenciaFoto(pdf, foto);
    ASSERT_GE(diferencias[i], 0) << "pdfimages no leyó la imagen";
  }
  EXPECT_GT(diferencias[0], diferencias[1] + 1) << diferencias[0] << " " << diferencias[1];
}

// A PDF written where one was replaces it whole: the new file takes the name,
// another name of the old file still reads the old bytes, and nothing is left
// beside them; the same with no file there before, and over a link, whose
// target is replaced.
TEST(ExportaReporte, PdfReemplazaAlAnterior) {
  const Paginas paginas = PaginaConFoto();
  enum class Antes { Nada, Archivo, OtroNombre, Enlace };
  const struct {
    const char* nombre;
    Antes antes;
  } casos[] = {{"sin-anterior", Antes::Nada}, {"sobre-archivo", Antes::Archivo}, {"con-otro-nombre", Antes::OtroNombre},
               {"sobre-enlace", Antes::Enlace}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString carpeta = Pdf(QStringLiteral("reemplazo-%1").arg(QLatin1String(c.nombre)));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString pdf = carpeta + QStringLiteral("/F1.PDF"), otro = carpeta + QStringLiteral("/otro.pdf");
    QStringList esperados{QStringLiteral("F1.PDF")};
    QString escrito = pdf;
    if (c.antes != Antes::Nada) {
      QFile f(c.antes == Antes::Enlace ? otro : pdf);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    if (c.antes == Antes::OtroNombre) ASSERT_EQ(::link(QFile::encodeName(pdf).constData(), QFile::encodeName(otro).constData()), 0);
    if (c.antes == Antes::Enlace) {
      ASSERT_TRUE(QFile::link(otro, pdf));
      escrito = otro;
    }
    if (c.antes == Antes::OtroNombre || c.antes == Antes::Enlace) esperados << QStringLiteral("otro.pdf");
    ASSERT_TRUE(ExportaPdf(paginas, pdf, QStringLiteral("Prueba"), {}).ok);
    EXPECT_TRUE(Bytes(escrito).startsWith("%PDF-")) << Bytes(escrito).left(9).toStdString();
    EXPECT_TRUE(TextoPagina(pdf, 1).contains(QLatin1String("TOTAL: $1,234.56")));
    if (c.antes == Antes::OtroNombre) EXPECT_EQ(Bytes(otro), QByteArray("anterior"));
    if (c.antes == Antes::Enlace) EXPECT_TRUE(QFileInfo(pdf).isSymLink());
    QStringList quedan = QDir(carpeta).entryList(QDir::Files | QDir::System);
    quedan.sort();
    esperados.sort();
    EXPECT_EQ(quedan, esperados);
  }
}

// TIFF: one image a page, read back by libtiff at the page's size.
TEST(ExportaReporte, TiffDeVariasPaginas) {
  auto r = ReporteDosPaginas();
  const QString tif = Pdf("listado.tif");
  ASSERT_TRUE(ExportaTiff(*r->PaginasGeneradas(), tif, 100).ok);
  GuardaArtefacto(tif);
  TIFF* t = TIFFOpen(QFile::encodeName(tif).constData(), "r");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TIFFNumberOfDirectories(t), 2);
  int paginas = 0;
  do {
    uint32_t ancho = 0, alto = 0;
    uint16_t muestras = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &ancho);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &alto);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &muestras);
    EXPECT_EQ(ancho, 850u);  // Letter at 100 dots per inch
    EXPECT_EQ(alto, 1100u);
    EXPECT_EQ(muestras, 3);
    ++paginas;
  } while (TIFFReadDirectory(t));
  TIFFClose(t);
  EXPECT_EQ(paginas, 2);
  // A folder that does not exist: a failure, nothing written.
  EXPECT_FALSE(ExportaTiff(*r->PaginasGeneradas(), Pdf("falta/x.tif")).ok);
}

// HTML: the amounts of every page, in the files its options ask for.
TEST(ExportaReporte, HtmlConSusOpciones) {
  auto r = ReporteDosPaginas();
  const Paginas& paginas = *r->PaginasGeneradas();
  auto textoDe = [](const QString& archivo) {
    QTextDocument d;
    d.setHtml(QString::fromUtf8(Bytes(archivo)));
    return d.toPlainText();
  };
  auto nombres = [](const QStringList& rutas) {
    QStringList r;
    for (const QString& ruta : rutas) r << QFileInfo(ruta).fileName();
    return r;
  };
  const struct {
    const char* nombre;
    OpcionesHtml o;
    QStringList archivos;
  } casos[] = {
      {"una por pagina", {}, {"listado1.html", "listado2.html"}},
      {"una sola con css e indice", [] { OpcionesHtml o; o.unaPagina = true; o.hojaEstilos = true; o.indice = 1; return o; }(),
       {"listado_indice.html", "listado.html", "listado.css"}},
      {"html 3.2 con marcos", [] { OpcionesHtml o; o.dinamico = false; o.marcos = true; return o; }(),
       {"listado_marcos.html", "listado_indice.html", "listado1.html", "listado2.html"}},
      {"indice xml", [] { OpcionesHtml o; o.indice = 3; o.unaPagina = true; return o; }(), {"listado.html", "listado_indice.xml"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString carpeta = Pdf(QString::fromUtf8(c.nombre).replace(QLatin1Char(' '), QLatin1Char('_')));
    QDir().mkpath(carpeta);
    OpcionesHtml o = c.o;
    o.carpeta = carpeta;
    o.titulo = QStringLiteral("Listado");
    QStringList escritos;
    const ResultadoExportacion res = ExportaHtml(paginas, QStringLiteral("listado"), o, &escritos);
    ASSERT_TRUE(res.ok) << res.texto.toStdString();
    EXPECT_EQ(nombres(escritos), c.archivos);
    QString todo;
    for (const QString& a : escritos)
      if (a.endsWith(QLatin1String("listado.html")) || a.contains(QRegularExpression(QStringLiteral("listado\\d\\.html$")))) todo += textoDe(a);
    for (const char* m : {"1,234.50", "6,172.50", "Café “de olla” 1", "Listado {llaves} y \\barra"})
      EXPECT_TRUE(todo.contains(QString::fromUtf8(m))) << m << "\n" << todo.toStdString();
    if (o.hojaEstilos) EXPECT_TRUE(Bytes(carpeta + QStringLiteral("/listado.css")).contains("font-family"));
    if (o.indice == 3) EXPECT_TRUE(Bytes(carpeta + QStringLiteral("/listado_indice.xml")).contains("archivo=\"listado.html#pagina2\""));
  }

  // A MIME archive holds the pages in one file; a character set of its own is declared and used.
  const QString carpeta = Pdf("mime");
  QDir().mkpath(carpeta);
  OpcionesHtml o;
  o.carpeta = carpeta;
  o.archivoMime = true;
  o.juegoCaracteres = QStringLiteral("ISO-8859-1");
  QStringList escritos;
  ASSERT_TRUE(ExportaHtml(paginas, QStringLiteral("listado"), o, &escritos).ok);
  ASSERT_EQ(nombres(escritos), QStringList{"listado.mht"});
  const QByteArray mht = Bytes(escritos[0]);
  EXPECT_TRUE(mht.contains("Content-Type: multipart/related"));
  EXPECT_EQ(mht.count("Content-Location: listado"), 2);
  const qsizetype inicio = mht.indexOf("\r\n\r\n", mht.indexOf("Content-Location: listado1.html")) + 4;
  const QByteArray pagina1 = QByteArray::fromBase64(mht.mid(inicio, mht.indexOf("--", inicio) - inicio).replace("\r\n", ""));
  EXPECT_TRUE(pagina1.contains("charset=ISO-8859-1"));
  EXPECT_TRUE(pagina1.contains("Caf\xe9")) << pagina1.left(400).toStdString();
  EXPECT_FALSE(ExportaHtml(paginas, QStringLiteral("x"), [] { OpcionesHtml o; o.carpeta = Pdf("falta"); return o; }()).ok);
}
