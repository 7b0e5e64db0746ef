#include "platform/reports/ExportaReporte.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QFile>
#include <QSaveFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringEncoder>
#include <algorithm>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <tiffio.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include "platform/proceso/MemoriaProceso.h"
#include "platform/reports/Reporte.h"

namespace {
ResultadoExportacion Falla(const QString& archivo, int codigo, const QString& detalle) {
  return {false, codigo, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, detalle)};
}

// Files are written beside their destination and replace it only once complete,
// so a failed export leaves an earlier file as it was. The file replaced is held
// across the rename and let go on a thread of its own: the file system frees its
// blocks when its last name and handle go, which the caller need not wait for.
ResultadoExportacion Confirma(QSaveFile& f, const QString& archivo) {
  const int anterior = ::open(QFile::encodeName(archivo).constData(), O_PATH | O_CLOEXEC);
  const bool escrito = f.commit();
  if (anterior >= 0) {
    try {
      std::thread([anterior] { ::close(anterior); }).detach();
    } catch (const std::system_error&) {
      ::close(anterior);
    }
  }
  if (!escrito) return Falla(archivo, f.error(), f.errorString());
  return {};
}

// Puts the file written beside the destination in its place.
ResultadoExportacion ReemplazaCon(const QString& parcial, const QString& archivo) {
  QFile::remove(archivo);
  if (!QFile::rename(parcial, archivo)) {
    QFile::remove(parcial);
    return Falla(archivo, QFileDevice::RenameError, QStringLiteral("no se pudo reemplazar el archivo"));
  }
  return {};
}

void PintaPaginas(QPainter& p, QPagedPaintDevice& dispositivo, const Paginas& paginas, int desde, int hasta,
                  double escala) {
  const int total = static_cast<int>(paginas.size());
  for (int i = desde; i <= hasta; ++i) {
    if (i > desde) dispositivo.newPage();
    p.save();
    p.scale(escala, escala);
    PintaPagina(p, paginas[i - 1], i, total);
    p.restore();
  }
}
}  // namespace

// Pages laid out wider than high (a landscape layout) go on landscape sheets.
static QPageLayout::Orientation Orientacion(const Paginas& paginas) {
  return !paginas.empty() && paginas.front().ancho > paginas.front().alto ? QPageLayout::Landscape : QPageLayout::Portrait;
}

namespace {
// A picture of two colours at most (a QR code, a signature): JPEG would blur it.
bool Bitonal(const QImage& imagen) {
  const QImage i = imagen.convertToFormat(QImage::Format_ARGB32);
  QRgb colores[2];
  int n = 0;
  for (int y = 0; y < i.height(); ++y) {
    const QRgb* fila = reinterpret_cast<const QRgb*>(i.constScanLine(y));
    for (int x = 0; x < i.width(); ++x) {
      if (std::find(colores, colores + n, fila[x]) != colores + n) continue;
      if (n == 2) return false;
      colores[n++] = fila[x];
    }
  }
  return true;
}

// A picture as a JPEG of `calidad` gives it back.
QImage ComoJpeg(const QImage& imagen, int calidad) {
  if (imagen.isNull() || Bitonal(imagen)) return imagen;
  QByteArray jpeg;
  QBuffer b(&jpeg);
  b.open(QIODevice::WriteOnly);
  // JPEG has no transparency: transparent parts go on the page's white.
  QImage opaca(imagen.size(), QImage::Format_RGB32);
  opaca.fill(Qt::white);
  QPainter(&opaca).drawImage(0, 0, imagen);
  if (!opaca.save(&b, "JPEG", calidad)) return imagen;
  return QImage::fromData(jpeg, "JPEG");
}

// The page as the PDF options want it: pictures through JPEG. Texts stay text
// under every option, in the subset of each font they use.
Pagina PaginaPdf(const Pagina& pagina, const OpcionesPdf& o) {
  Pagina r = pagina;
  r.marcaAgua = ComoJpeg(r.marcaAgua, o.calidadJpg);
  for (Elemento& e : r.elementos)
    if (e.tipo == Elemento::Tipo::Imagen) e.imagen = ComoJpeg(e.imagen, o.calidadJpg);
  return r;
}
}  // namespace

struct PdfPorPaginas::Estado {
  QString archivo, titulo;
  OpcionesPdf o;
  QSaveFile f;
  std::unique_ptr<QPdfWriter> pdf;
  // The writer's page buffers, reused page after page from the third page on.
  // One or two pages take them as fresh mappings: handing the kept heap back
  // afterwards costs more than mapping them once more.
  std::optional<BloquesGrandesEnHeap> bloques;
  QPainter p;
  int paginas = 0;
  std::optional<ResultadoExportacion> fallo;  // the first failure, or the outcome once finished
  bool terminado = false;

  // Opens the file and the writer, the sheets turned as `orientacion`.
  void Abre(QPageLayout::Orientation orientacion, int total) {
    if (!f.open(QIODevice::WriteOnly)) {
      fallo = Falla(archivo, f.error(), f.errorString());
      return;
    }
    pdf = std::make_unique<QPdfWriter>(&f);
    static constexpr QPagedPaintDevice::PdfVersion kVersiones[] = {QPagedPaintDevice::PdfVersion_A1b, QPagedPaintDevice::PdfVersion_1_4,
                                                                    QPagedPaintDevice::PdfVersion_1_6};
    pdf->setPdfVersion(kVersiones[std::clamp(o.versionAcrobat, 0, 2)]);
    pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientacion, QMarginsF()));
    pdf->setResolution(1440);  // one device unit per twip
    pdf->setCreator(QStringLiteral("TRAMELOX"));
    pdf->setTitle(titulo);
    if (total > 2) bloques.emplace();
    if (!p.begin(pdf.get())) fallo = Falla(archivo, QFileDevice::OpenError, QStringLiteral("no se pudo abrir para escritura"));
  }
};

PdfPorPaginas::PdfPorPaginas(const QString& archivo, const QString& titulo, const OpcionesPdf& opciones)
    : e_(std::make_unique<Estado>()) {
  e_->archivo = archivo;
  e_->titulo = titulo;
  e_->o = opciones;
  e_->f.setFileName(archivo);
}

PdfPorPaginas::~PdfPorPaginas() {
  // Unfinished: the painter lets go of the writer, and the partial file goes.
  if (e_->p.isActive()) e_->p.end();
}

const QString& PdfPorPaginas::Archivo() const { return e_->archivo; }

void PdfPorPaginas::Agrega(const Pagina& pagina, int numero, int total) {
  Estado& e = *e_;
  if (e.terminado || e.fallo) return;
  if (!e.pdf) {
    e.Abre(pagina.ancho > pagina.alto ? QPageLayout::Landscape : QPageLayout::Portrait, total);
    if (e.fallo) return;
  } else {
    e.pdf->newPage();
  }
  ++e.paginas;
  PintaPagina(e.p, e.o.calidadJpg > 0 ? PaginaPdf(pagina, e.o) : pagina, numero, total);
}

ResultadoExportacion PdfPorPaginas::Termina() {
  Estado& e = *e_;
  if (e.terminado) return e.fallo.value_or(ResultadoExportacion{});
  e.terminado = true;
  if (!e.fallo && !e.pdf) e.Abre(QPageLayout::Portrait, 1);  // no page: one blank sheet, as a writer that was never drawn on
  if (!e.fallo && !e.p.end()) e.fallo = Falla(e.archivo, QFileDevice::WriteError, QStringLiteral("error al escribir"));
  e.bloques.reset();
  if (!e.fallo) e.fallo = Confirma(e.f, e.archivo);
  return *e.fallo;
}

ResultadoExportacion ExportaPdf(const Paginas& paginas, const QString& archivo, const QString& titulo, const OpcionesPdf& o) {
  PdfPorPaginas pdf(archivo, titulo, o);
  const int total = static_cast<int>(paginas.size());
  for (int i = 0; i < total; ++i) pdf.Agrega(paginas[i], i + 1, total);
  return pdf.Termina();
}

ResultadoExportacion ExportaTiff(const Paginas& paginas, const QString& archivo, int dpi) {
  // Written beside its destination, which it replaces once complete.
  const QString parcial = archivo + QStringLiteral(".parcial");
  TIFF* tif = TIFFOpen(QFile::encodeName(parcial).constData(), "w");
  if (!tif) return Falla(archivo, QFileDevice::OpenError, QStringLiteral("no se pudo abrir para escritura"));
  const int total = static_cast<int>(paginas.size());
  bool ok = true;
  for (int i = 0; i < total && ok; ++i) {
    const QImage img = ImagenPagina(paginas[i], i + 1, total, dpi).convertToFormat(QImage::Format_RGB888);
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, i, total);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, img.width());
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, img.height());
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(dpi));
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(dpi));
    TIFFSetField(tif, TIFFTAG_SOFTWARE, "TRAMELOX");
    for (int y = 0; y < img.height() && ok; ++y)
      ok = TIFFWriteScanline(tif, const_cast<uchar*>(img.constScanLine(y)), static_cast<uint32_t>(y), 0) >= 0;
    ok = ok && TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
  if (!ok) {
    QFile::remove(parcial);
    return Falla(archivo, QFileDevice::WriteError, QStringLiteral("error al escribir"));
  }
  return ReemplazaCon(parcial, archivo);
}

namespace {
// The texts of a page in reading order: texts whose tops lie within half a line
// of each other share a line, left to right.
std::vector<std::vector<const Elemento*>> Renglones(const Pagina& pagina) {
  std::vector<const Elemento*> textos;
  for (const Elemento& e : pagina.elementos)
    if (e.tipo == Elemento::Tipo::Texto) textos.push_back(&e);
  std::stable_sort(textos.begin(), textos.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });
  std::vector<std::vector<const Elemento*>> grupos;
  for (const Elemento* e : textos) {
    if (!grupos.empty() && e->rect.top() - grupos.back().front()->rect.top() < 120) grupos.back().push_back(e);
    else grupos.push_back({e});
  }
  for (auto& g : grupos)
    std::stable_sort(g.begin(), g.end(), [](auto a, auto b) { return a->rect.left() < b->rect.left(); });
  return grupos;
}

// Pages whose page numbers are resolved, as the exports write them.
Pagina Resuelta(const Pagina& p, int numero, int total) {
  Pagina r = p;
  for (Elemento& e : r.elementos) {
    e.texto = TextoElemento(e, numero, total);
    e.resumen = ResumenCampo::Ninguno;
  }
  return r;
}

// Writes bytes beside the destination and puts them in its place once complete.
ResultadoExportacion EscribeBytes(const QString& archivo, const QByteArray& bytes) {
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return Falla(archivo, f.error(), f.errorString());
  if (f.write(bytes) != bytes.size()) return Falla(archivo, f.error(), f.errorString());
  return Confirma(f, archivo);
}
}  // namespace

QStringList LineasDePagina(const Pagina& pagina, const QString& delimitador) {
  QStringList lineas;
  for (const auto& g : Renglones(pagina)) {
    QStringList partes;
    for (const Elemento* e : g) partes << TextoElemento(*e, 0, 0).replace(QLatin1Char('\n'), QLatin1Char(' '));
    lineas << partes.join(delimitador);
  }
  return lineas;
}

ResultadoExportacion ExportaTexto(const Paginas& paginas, const QString& archivo, const OpcionesTexto& opciones) {
  QString texto;
  const int total = static_cast<int>(paginas.size());
  for (int i = 0; i < total; ++i) {
    if (i > 0) texto += QLatin1Char('\f');
    // Page numbers are resolved per page before the lines are joined.
    const Pagina pagina = Resuelta(paginas[i], i + 1, total);
    for (const QString& l : LineasDePagina(pagina, opciones.delimitador))
      if (!(opciones.quitaLineasVacias && l.trimmed().isEmpty())) texto += l + QStringLiteral("\r\n");
  }
  QStringEncoder cod(opciones.unicode ? QStringConverter::Utf16LE : QStringConverter::Utf8,
                     opciones.unicode ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
  return EscribeBytes(archivo, cod.encode(texto));
}

namespace {
// The Windows-1252 character that a reader without Unicode shows in place of `u`.
char Ansi(ushort u) {
  static const std::pair<ushort, unsigned char> k1252[] = {
      {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
      {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
      {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
      {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
  if (u >= 0xA0 && u <= 0xFF) return static_cast<char>(u);
  for (const auto& [unicode, ansi] : k1252)
    if (unicode == u) return static_cast<char>(ansi);
  return '?';
}

// Text in RTF: control characters escaped, every other character as its Unicode
// value followed by its Windows-1252 stand-in (\'hh), which readers skip.
QByteArray TextoRtf(const QString& t) {
  QByteArray r;
  for (const QChar c : t) {
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) r += '\\' + QByteArray(1, char(u));
    else if (c == QLatin1Char('\n')) r += "\\line ";
    else if (c == QLatin1Char('\t')) r += "\\tab ";
    else if (u < 0x20) continue;
    else if (u < 0x80) r += char(u);
    else r += "\\u" + QByteArray::number(static_cast<qint16>(u)) + "\\'" + QByteArray(1, Ansi(u)).toHex();  // UTF-16 units, as RTF counts them
  }
  return r;
}

// "\\posx..\\absh.." of a frame at a place of the page (twips).
QByteArray MarcoRtf(const QRect& r) {
  return QStringLiteral("\\pvpg\\phpg\\posx%1\\posy%2\\absw%3\\absh%4")
      .arg(std::max(0, r.x())).arg(std::max(0, r.y())).arg(std::max(1, r.width())).arg(std::max(1, r.height())).toLatin1();
}
}  // namespace

ResultadoExportacion ExportaRtf(const Paginas& paginas, const QString& archivo) {
  const int total = static_cast<int>(paginas.size());
  QStringList fuentes;
  QList<QColor> colores;
  QByteArray cuerpo;
  for (int i = 0; i < total; ++i) {
    const Pagina pagina = Resuelta(paginas[i], i + 1, total);
    if (i > 0) cuerpo += "{\\pard\\plain\\fs2\\page\\par}\n";
    for (const auto& renglon : Renglones(pagina))
      for (const Elemento* e : renglon) {
        if (e->texto.isEmpty()) continue;
        if (!fuentes.contains(e->letra.familia)) fuentes << e->letra.familia;
        if (!colores.contains(e->color)) colores << e->color;
        const char* alinea = e->alineacion == Alineacion::Centro ? "\\qc" : e->alineacion == Alineacion::Derecha ? "\\qr" : "\\ql";
        cuerpo += "{\\pard\\plain" + MarcoRtf(e->rect) + alinea + "\\f" + QByteArray::number(fuentes.indexOf(e->letra.familia)) +
                  "\\fs" + QByteArray::number(qRound(e->letra.puntos * 2)) + (e->letra.negrita ? "\\b" : "") +
                  (e->letra.cursiva ? "\\i" : "") + (e->letra.subrayado ? "\\ul" : "") + "\\cf" +
                  QByteArray::number(colores.indexOf(e->color) + 1) + ' ' + TextoRtf(e->texto) + "\\par}\n";
      }
    for (const Elemento& e : pagina.elementos) {
      if (e.tipo != Elemento::Tipo::Imagen || e.imagen.isNull()) continue;
      QSizeF tam = e.imagen.size();
      if (e.ajuste == AjusteImagen::Ajusta) tam.scale(e.rect.size(), Qt::KeepAspectRatio);
      else if (e.ajuste == AjusteImagen::Estira) tam = e.rect.size();
      else tam *= 15.0;
      QByteArray png;
      QBuffer b(&png);
      b.open(QIODevice::WriteOnly);
      e.imagen.save(&b, "PNG");
      cuerpo += "{\\pard\\plain" + MarcoRtf(e.rect) + "{\\pict\\pngblip\\picw" + QByteArray::number(e.imagen.width()) + "\\pich" +
                QByteArray::number(e.imagen.height()) + "\\picwgoal" + QByteArray::number(qRound(tam.width())) + "\\pichgoal" +
                QByteArray::number(qRound(tam.height())) + '\n' + png.toHex() + "}\\par}\n";
    }
  }
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  if (fuentes.isEmpty()) fuentes << QStringLiteral("Arial");
  for (int i = 0; i < fuentes.size(); ++i) rtf += "{\\f" + QByteArray::number(i) + "\\fnil " + TextoRtf(fuentes[i]) + ";}";
  rtf += "}\n{\\colortbl;";
  for (const QColor& c : colores)
    rtf += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
  const Pagina primera = paginas.empty() ? Pagina() : paginas.front();
  rtf += "}\n\\paperw" + QByteArray::number(primera.ancho) + "\\paperh" + QByteArray::number(primera.alto) +
         "\\margl0\\margr0\\margt0\\margb0\n" + cuerpo + "}\n";
  return EscribeBytes(archivo, rtf);
}

namespace {
// Places where columns (or rows) start: the given positions, each at least
// `minimo` after the one before; `inicio` >= 0 adds a first place there.
std::vector<int> Rejilla(std::vector<int> posiciones, int minimo, int inicio) {
  std::sort(posiciones.begin(), posiciones.end());
  std::vector<int> r;
  if (inicio >= 0) r.push_back(inicio);
  bool primera = true;
  for (int p : posiciones) {
    if (primera ? (r.empty() || p > r.back()) : p - r.back() >= std::max(1, minimo)) r.push_back(p);
    primera = false;
  }
  return r;
}
int Casilla(const std::vector<int>& rejilla, int posicion) {
  const auto it = std::upper_bound(rejilla.begin(), rejilla.end(), posicion);
  return std::max(0, static_cast<int>(it - rejilla.begin()) - 1);
}

// The texts of some pages laid on one sheet from `filaInicial` on; returns the
// row after the last.
class HojaExcel {
public:
  HojaExcel(lxw_workbook* libro, lxw_worksheet* hoja, const OpcionesExcel& o) : libro_(libro), hoja_(hoja), o_(o) {}

  void Columnas(const std::vector<Pagina>& paginas) {
    std::vector<int> izquierdas;
    int derecha = 0;
    for (const Pagina& p : paginas)
      for (const Elemento& e : p.elementos)
        if (e.tipo == Elemento::Tipo::Texto && !e.texto.isEmpty()) {
          izquierdas.push_back(e.rect.left());
          derecha = std::max(derecha, e.rect.right());
        }
    columnas_ = Rejilla(izquierdas, o_.anchoMinimoColumna, o_.muestraMargen ? 0 : -1);
    for (size_t i = 0; i < columnas_.size(); ++i) {
      const int fin = i + 1 < columnas_.size() ? columnas_[i + 1] : std::max(derecha, columnas_[i] + o_.anchoMinimoColumna);
      // Column widths count characters of the default font: 7 pixels each plus 5 of padding.
      const double caracteres = std::max(0.5, ((fin - columnas_[i]) / 15.0 - 5) / 7.0);
      worksheet_set_column(hoja_, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), caracteres, nullptr);
    }
  }

  int Escribe(const Pagina& p, int filaInicial) {
    std::vector<int> arribas;
    for (const Elemento& e : p.elementos)
      if (e.tipo == Elemento::Tipo::Texto && !e.texto.isEmpty()) arribas.push_back(e.rect.top());
    if (arribas.empty()) return filaInicial;
    const std::vector<int> filas = Rejilla(arribas, o_.altoMinimoRenglon, -1);
    std::map<std::pair<int, int>, std::pair<QStringList, const Elemento*>> celdas;
    std::vector<int> altos(filas.size(), 0);
    for (const auto& renglon : Renglones(p))
      for (const Elemento* e : renglon) {
        if (e->texto.isEmpty()) continue;
        const int f = Casilla(filas, e->rect.top());
        auto& c = celdas[{f, Casilla(columnas_, e->rect.left())}];
        c.first << e->texto;
        if (!c.second) c.second = e;
        altos[f] = std::max(altos[f], e->rect.height());
      }
    for (const auto& [lugar, contenido] : celdas) {
      const QString texto = contenido.first.join(QLatin1Char(' '));
      worksheet_write_string(hoja_, static_cast<lxw_row_t>(filaInicial + lugar.first), static_cast<lxw_col_t>(lugar.second),
                             texto.toUtf8().constData(), Formato(*contenido.second, texto.contains(QLatin1Char('\n'))));
    }
    if (!o_.altoAutomatico)
      for (size_t f = 0; f < filas.size(); ++f) {
        const int hasta = o_.quitaEspacios || f + 1 == filas.size() ? filas[f] + altos[f] : filas[f + 1];
        const int alto = std::max(o_.altoMinimoRenglon, hasta - filas[f]);
        worksheet_set_row(hoja_, static_cast<lxw_row_t>(filaInicial + static_cast<int>(f)), alto / 20.0, nullptr);
      }
    return filaInicial + static_cast<int>(filas.size());
  }

private:
  lxw_format* Formato(const Elemento& e, bool ajusta) {
    const int clave = (e.letra.negrita ? 1 : 0) | (e.letra.cursiva ? 2 : 0) | (ajusta ? 4 : 0) | (static_cast<int>(e.alineacion) << 3);
    lxw_format*& f = formatos_[clave];
    if (!f) {
      f = workbook_add_format(libro_);
      if (e.letra.negrita) format_set_bold(f);
      if (e.letra.cursiva) format_set_italic(f);
      if (ajusta) format_set_text_wrap(f);
      if (e.alineacion == Alineacion::Derecha) format_set_align(f, LXW_ALIGN_RIGHT);
      if (e.alineacion == Alineacion::Centro) format_set_align(f, LXW_ALIGN_CENTER);
      format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
    }
    return f;
  }

  lxw_workbook* libro_;
  lxw_worksheet* hoja_;
  const OpcionesExcel& o_;
  std::vector<int> columnas_;
  std::map<int, lxw_format*> formatos_;
};
}  // namespace

ResultadoExportacion ExportaExcel(const Paginas& paginas, const QString& archivo, const OpcionesExcel& o) {
  // The workbook is written beside its destination and takes its place once complete.
  const QString parcial = archivo + QStringLiteral(".parcial");
  lxw_workbook* libro = workbook_new(QFile::encodeName(parcial).constData());
  if (!libro) return Falla(archivo, QFileDevice::OpenError, QStringLiteral("no se pudo crear el libro"));
  const int total = static_cast<int>(paginas.size());
  std::vector<Pagina> resueltas;
  for (int i = 0; i < total; ++i) resueltas.push_back(Resuelta(paginas[i], i + 1, total));
  auto nuevaHoja = [&](int n) { return workbook_add_worksheet(libro, QStringLiteral("Hoja%1").arg(n).toUtf8().constData()); };
  if (o.variasHojas) {
    for (int i = 0; i < total; ++i) {
      HojaExcel h(libro, nuevaHoja(i + 1), o);
      h.Columnas({resueltas[i]});
      h.Escribe(resueltas[i], 0);
    }
  } else {
    lxw_worksheet* hoja = nuevaHoja(1);
    HojaExcel h(libro, hoja, o);
    h.Columnas(resueltas);
    std::vector<lxw_row_t> saltos;
    int fila = 0;
    for (int i = 0; i < total; ++i) {
      if (i > 0 && fila > 0 && saltos.size() < 1023) saltos.push_back(static_cast<lxw_row_t>(fila));
      fila = h.Escribe(resueltas[i], fila);
    }
    if (o.saltosPagina && !saltos.empty()) {
      saltos.push_back(0);  // the list ends with 0
      worksheet_set_h_pagebreaks(hoja, saltos.data());
    }
  }
  if (total == 0) nuevaHoja(1);
  const lxw_error error = workbook_close(libro);
  if (error != LXW_NO_ERROR) {
    QFile::remove(parcial);
    return Falla(archivo, static_cast<int>(error), QString::fromUtf8(lxw_strerror(error)));
  }
  return ReemplazaCon(parcial, archivo);
}

ResultadoExportacion ImprimePaginas(const Paginas& paginas, QPrinter& impresora, int desde, int hasta) {
  const int total = static_cast<int>(paginas.size());
  if (total == 0) return {};
  desde = desde <= 0 ? 1 : std::min(desde, total);
  hasta = hasta <= 0 ? total : std::min(hasta, total);
  impresora.setFullPage(true);
  impresora.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), Orientacion(paginas), QMarginsF()));
  QPainter p;
  if (!p.begin(&impresora))
    return {false, 0, QStringLiteral("No se pudo iniciar la impresión en %1.").arg(impresora.printerName())};
  PintaPaginas(p, impresora, paginas, desde, hasta, impresora.resolution() / 1440.0);
  p.end();
  return {};
}

QString RutaPdfDocumento(const QString& ruta, const QString& serie, qint32 folio) {
  return ruta + serie + QString::number(folio) + QStringLiteral(".PDF");
}

ResultadoExportacion Esporto(const Reporte& reporte, const QString& ruta, const QString& serie, qint32 folio) {
  const QString archivo = RutaPdfDocumento(ruta, serie, folio);
  if (PdfPorPaginas* escrito = reporte.PdfEscrito()) {
    // The run drew its pages into the file as it laid them out: it is finished here.
    if (escrito->Archivo() == archivo) return escrito->Termina();
    return Falla(archivo, QFileDevice::WriteError, QStringLiteral("las páginas se escribieron en %1").arg(escrito->Archivo()));
  }
  const Paginas* paginas = reporte.PaginasGeneradas();
  if (!paginas) return {};
  return ExportaPdf(*paginas, archivo, reporte.caption);
}

namespace {
// HTML pages of a report: the texts (and pictures, lines and boxes in the
// dynamic form) of each page, the styles they share, the pictures as PNG files.
class EscritorHtml {
public:
  EscritorHtml(const Paginas& paginas, const QString& base, const OpcionesHtml& o) : paginas_(paginas), base_(base), o_(o) {}

  // Files to write: name (in the pages' folder or the pictures' one) and bytes.
  struct Archivo {
    QString ruta, tipo;
    QByteArray bytes;
  };
  std::vector<Archivo> archivos;

  bool Escribe(QString* error) {
    codificador_ = QStringEncoder(o_.juegoCaracteres.isEmpty() ? "UTF-8" : o_.juegoCaracteres.toLatin1().constData());
    if (!codificador_.isValid()) {
      *error = QStringLiteral("juego de caracteres desconocido: %1").arg(o_.juegoCaracteres);
      return false;
    }
    const int total = static_cast<int>(paginas_.size());
    QStringList cuerpos;
    for (int i = 0; i < total; ++i) cuerpos << Pagina(Resuelta(paginas_[i], i + 1, total), i + 1);
    if (o_.unaPagina) {
      Documento(NombrePagina(1), cuerpos.join(QStringLiteral("\n")));
    } else {
      for (int i = 0; i < total; ++i) {
        QString nav = QStringLiteral("<p class=\"navegacion\">");
        if (i > 0) nav += QStringLiteral("<a href=\"%1\">Anterior</a> ").arg(NombrePagina(i));
        nav += QStringLiteral("Página %1 de %2").arg(i + 1).arg(total);
        if (i + 1 < total) nav += QStringLiteral(" <a href=\"%1\">Siguiente</a>").arg(NombrePagina(i + 2));
        Documento(NombrePagina(i + 1), cuerpos[i] + nav + QStringLiteral("</p>\n"));
      }
    }
    if (o_.dinamico && o_.hojaEstilos) Agrega(base_ + QStringLiteral(".css"), QStringLiteral("text/css"), Codifica(Estilos()));
    // A frameset needs its table of contents in HTML.
    const int indice = o_.marcos && (o_.indice == 0 || o_.indice == 3) ? 1 : o_.indice;
    if (indice == 3) Agrega(base_ + QStringLiteral("_indice.xml"), QStringLiteral("text/xml"), IndiceXml());
    else if (indice > 0) Documento(base_ + QStringLiteral("_indice.html"), IndiceHtml(indice == 2), false);
    if (o_.indice == 3 && o_.marcos) Agrega(base_ + QStringLiteral("_indice.xml"), QStringLiteral("text/xml"), IndiceXml());
    if (o_.marcos) {
      const QString marcos = QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\">\n<html><head>%1</head>\n"
                                            "<frameset cols=\"20%,*\"><frame src=\"%2\" name=\"indice\"><frame src=\"%3\" name=\"paginas\"></frameset></html>\n")
                                 .arg(Cabeza(false), Escapa(base_ + QStringLiteral("_indice.html")), Escapa(NombrePagina(1)));
      Agrega(base_ + QStringLiteral("_marcos.html"), Tipo(), Codifica(marcos));
    }
    // The file to open first: the frameset, else the table of contents, else the (first) page.
    for (const QString& primero : {base_ + QStringLiteral("_indice.html"), base_ + QStringLiteral("_marcos.html")})
      std::stable_partition(archivos.begin(), archivos.end(), [&](const Archivo& a) { return a.ruta == primero; });
    std::stable_partition(archivos.begin(), archivos.end(), [](const Archivo& a) { return a.tipo.startsWith(QLatin1String("text/html")); });
    return true;
  }

private:
  QString NombrePagina(int n) const { return o_.unaPagina ? base_ + QStringLiteral(".html") : base_ + QString::number(n) + QStringLiteral(".html"); }
  QString Tipo() const { return QStringLiteral("text/html; charset=%1").arg(QString::fromLatin1(codificador_.name())); }
  static QString Escapa(const QString& t) { return t.toHtmlEscaped(); }
  // Characters the chosen encoding lacks go as character references.
  QByteArray Codifica(const QString& t) {
    const QByteArray bytes = codificador_.encode(t);
    if (!codificador_.hasError() && QStringDecoder(codificador_.name()).decode(bytes) == t) return bytes;
    QString r;
    for (const QChar c : t) {
      QStringEncoder uno(codificador_.name());
      const QByteArray b = uno.encode(QString(c));
      r += !uno.hasError() && QStringDecoder(codificador_.name()).decode(b) == QString(c) ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
    }
    return QStringEncoder(codificador_.name()).encode(r);
  }
  void Agrega(const QString& ruta, const QString& tipo, const QByteArray& bytes) { archivos.push_back({ruta, tipo, bytes}); }

  QString Cabeza(bool conEstilos) const {
    QString h = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"%1\"><title>%2</title>").arg(Tipo(), Escapa(o_.titulo));
    if (conEstilos && o_.dinamico) {
      if (o_.hojaEstilos) h += QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1.css\">").arg(Escapa(base_));
      else h += QStringLiteral("<style type=\"text/css\">\n%1</style>").arg(Estilos());
    }
    return h;
  }

  void Documento(const QString& nombre, const QString& cuerpo, bool conEstilos = true) {
    const QString doctype = o_.dinamico ? QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">")
                                        : QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">");
    Agrega(nombre, Tipo(), Codifica(QStringLiteral("%1\n<html><head>%2</head>\n<body>\n%3</body></html>\n").arg(doctype, Cabeza(conEstilos), cuerpo)));
  }

  QString IndiceHtml(bool dinamico) const {
    QString r = dinamico ? QStringLiteral("<details open><summary>%1</summary><ul>\n").arg(Escapa(o_.titulo)) : QStringLiteral("<h3>%1</h3><ul>\n").arg(Escapa(o_.titulo));
    for (int i = 1; i <= static_cast<int>(paginas_.size()); ++i)
      r += QStringLiteral("<li><a href=\"%1%2\" target=\"paginas\">Página %3</a></li>\n")
               .arg(Escapa(NombrePagina(i)), o_.unaPagina ? QStringLiteral("#pagina%1").arg(i) : QString()).arg(i);
    return r + (dinamico ? QStringLiteral("</ul></details>\n") : QStringLiteral("</ul>\n"));
  }

  QByteArray IndiceXml() const {
    QString r = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<indice titulo=\"%1\">\n").arg(Escapa(o_.titulo));
    for (int i = 1; i <= static_cast<int>(paginas_.size()); ++i)
      r += QStringLiteral("  <pagina numero=\"%1\" archivo=\"%2%3\"/>\n")
               .arg(i).arg(Escapa(NombrePagina(i)), o_.unaPagina ? QStringLiteral("#pagina%1").arg(i) : QString());
    return (r + QStringLiteral("</indice>\n")).toUtf8();
  }

  // The class of a text's look, made once for each look.
  QString Clase(const Elemento& e) {
    const QString estilo = QStringLiteral("font-family:'%1';font-size:%2pt;%3%4%5color:%6;text-align:%7;")
                               .arg(e.letra.Fuente().family()).arg(e.letra.puntos)
                               .arg(e.letra.negrita ? QStringLiteral("font-weight:bold;") : QString(),
                                    e.letra.cursiva ? QStringLiteral("font-style:italic;") : QString(),
                                    e.letra.subrayado ? QStringLiteral("text-decoration:underline;") : QString(), e.color.name(),
                                    e.alineacion == Alineacion::Centro ? QStringLiteral("center")
                                    : e.alineacion == Alineacion::Derecha ? QStringLiteral("right") : QStringLiteral("left"));
    qsizetype i = estilos_.indexOf(estilo);
    if (i < 0) {
      estilos_ << estilo;
      i = estilos_.size() - 1;
    }
    return QStringLiteral("e%1").arg(i);
  }
  QString Estilos() const {
    QString r = QStringLiteral(".pagina{position:relative;background:#fff;margin:0 auto 12px auto;border:1px solid #ccc;}\n"
                               ".pagina div,.pagina img{position:absolute;overflow:hidden;white-space:pre-wrap;}\n");
    for (qsizetype i = 0; i < estilos_.size(); ++i) r += QStringLiteral(".e%1{%2}\n").arg(i).arg(estilos_[i]);
    return r;
  }

  // A picture's file (written once for each picture) as the pages link it.
  QString Imagen(const QImage& img) {
    auto it = imagenes_.constFind(img.cacheKey());
    if (it != imagenes_.constEnd()) return *it;
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    const QString nombre = QStringLiteral("%1_imagen%2.png").arg(QFileInfo(base_).fileName()).arg(imagenes_.size() + 1);
    const QString carpeta = o_.carpetaImagenes.isEmpty() ? o_.carpeta : o_.carpetaImagenes;
    const QString enlace = QDir(o_.carpeta).relativeFilePath(QDir(carpeta).filePath(nombre));
    archivos.push_back({enlace, QStringLiteral("image/png"), png});
    imagenes_.insert(img.cacheKey(), enlace);
    return enlace;
  }

  static QString Px(int twips) { return QString::number(twips / 15.0, 'f', 1) + QStringLiteral("px"); }
  static QString Lugar(const QRect& r) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(Px(r.left()), Px(r.top()), Px(r.width()), Px(r.height()));
  }
  static QString TextoHtml(const QString& t) { return Escapa(t).replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

  QString Pagina(const ::Pagina& p, int numero) {
    QString r = QStringLiteral("<a name=\"pagina%1\"></a>\n").arg(numero);
    if (!o_.dinamico) {
      // HTML 3.2: the lines of the page in order, the texts of a line in cells.
      r += QStringLiteral("<table border=\"0\" cellspacing=\"4\">\n");
      for (const auto& renglon : Renglones(p)) {
        r += QStringLiteral("<tr>");
        for (const Elemento* e : renglon)
          r += QStringLiteral("<td align=\"%1\">%2%3%4</td>")
                   .arg(e->alineacion == Alineacion::Derecha ? QStringLiteral("right") : e->alineacion == Alineacion::Centro ? QStringLiteral("center") : QStringLiteral("left"),
                        e->letra.negrita ? QStringLiteral("<b>") : QString(), TextoHtml(e->texto), e->letra.negrita ? QStringLiteral("</b>") : QString());
        r += QStringLiteral("</tr>\n");
      }
      r += QStringLiteral("</table>\n");
      for (const Elemento& e : p.elementos)
        if (e.tipo == Elemento::Tipo::Imagen && !e.imagen.isNull()) r += QStringLiteral("<img src=\"%1\">\n").arg(Escapa(Imagen(e.imagen)));
      return r + QStringLiteral("<hr>\n");
    }
    r += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2;\">\n").arg(Px(p.ancho), Px(p.alto));
    for (const Elemento& e : p.elementos) {
      switch (e.tipo) {
        case Elemento::Tipo::Texto: {
          QString fondo = e.fondo.alpha() > 0 ? QStringLiteral("background:%1;").arg(e.fondo.name()) : QString();
          r += QStringLiteral("<div class=\"%1\" style=\"%2%3\">%4</div>\n").arg(Clase(e), Lugar(e.rect), fondo, TextoHtml(e.texto));
          break;
        }
        case Elemento::Tipo::Linea: {
          // A line as the border of its box: horizontal, vertical or (slanted) the box's diagonal drawn as its top.
          const QString borde = QStringLiteral("%1px solid %2").arg(std::max(1.0, e.grosor / 15.0), 0, 'f', 1).arg(e.color.name());
          const QRect caja = e.rect.normalized();
          r += QStringLiteral("<div style=\"%1%2:%3;\"></div>\n")
                   .arg(Lugar(caja), caja.width() >= caja.height() ? QStringLiteral("border-top") : QStringLiteral("border-left"), borde);
          break;
        }
        case Elemento::Tipo::Rectangulo:
        case Elemento::Tipo::RectanguloRedondeado:
        case Elemento::Tipo::Elipse: {
          QString estilo = Lugar(e.rect);
          if (e.grosor > 0) estilo += QStringLiteral("border:%1px solid %2;").arg(std::max(1.0, e.grosor / 15.0), 0, 'f', 1).arg(e.color.name());
          if (e.fondo.alpha() > 0) estilo += QStringLiteral("background:%1;").arg(e.fondo.name());
          if (e.tipo == Elemento::Tipo::Elipse) estilo += QStringLiteral("border-radius:50%;");
          if (e.tipo == Elemento::Tipo::RectanguloRedondeado) estilo += QStringLiteral("border-radius:10px;");
          r += QStringLiteral("<div style=\"%1box-sizing:border-box;\"></div>\n").arg(estilo);
          break;
        }
        case Elemento::Tipo::Imagen:
          if (!e.imagen.isNull())
            r += QStringLiteral("<img src=\"%1\" style=\"%2\" alt=\"\">\n").arg(Escapa(Imagen(e.imagen)), Lugar(QRect(AreaImagenHtml(e))));
          break;
      }
    }
    return r + QStringLiteral("</div>\n");
  }

  static QRect AreaImagenHtml(const Elemento& e) {
    QSizeF s = e.imagen.size();
    if (e.ajuste == AjusteImagen::Estira) return e.rect;
    if (e.ajuste == AjusteImagen::Ajusta) s.scale(e.rect.size(), Qt::KeepAspectRatio);
    else s = (s * 15.0).boundedTo(e.rect.size());
    return QRect(e.rect.topLeft(), s.toSize());
  }

  const Paginas& paginas_;
  QString base_;
  const OpcionesHtml& o_;
  QStringEncoder codificador_;
  QStringList estilos_;
  QHash<qint64, QString> imagenes_;
};

// One MIME archive (multipart/related) of the files, the first as its document.
QByteArray ArchivoMime(const std::vector<EscritorHtml::Archivo>& archivos, const QString& titulo) {
  const QByteArray frontera = "----=_TRAMELOX_" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
  QByteArray r = "MIME-Version: 1.0\r\nSubject: " + titulo.toUtf8() + "\r\nContent-Type: multipart/related; boundary=\"" + frontera +
                 "\"; type=\"text/html\"\r\n\r\n";
  for (const auto& a : archivos) {
    r += "--" + frontera + "\r\nContent-Type: " + a.tipo.toLatin1() + "\r\nContent-Transfer-Encoding: base64\r\nContent-Location: " +
         QUrl::toPercentEncoding(a.ruta, "/") + "\r\n\r\n";
    const QByteArray b64 = a.bytes.toBase64();
    for (qsizetype i = 0; i < b64.size(); i += 76) r += b64.mid(i, 76) + "\r\n";
  }
  return r + "--" + frontera + "--\r\n";
}
}  // namespace

ResultadoExportacion ExportaHtml(const Paginas& paginas, const QString& prefijo, const OpcionesHtml& opciones, QStringList* escritos) {
  OpcionesHtml o = opciones;
  // Without a folder the prefix names it.
  QString base = prefijo;
  if (o.carpeta.isEmpty()) {
    o.carpeta = QFileInfo(prefijo).absolutePath();
    base = QFileInfo(prefijo).fileName();
  }
  const QString primero = QDir(o.carpeta).filePath(base);
  if (!QFileInfo(o.carpeta).isDir()) return Falla(primero, QFileDevice::OpenError, QStringLiteral("la carpeta %1 no existe").arg(o.carpeta));
  if (!o.carpetaImagenes.isEmpty() && !QFileInfo(o.carpetaImagenes).isDir())
    return Falla(primero, QFileDevice::OpenError, QStringLiteral("la carpeta %1 no existe").arg(o.carpetaImagenes));
  EscritorHtml w(paginas, base, o);
  QString error;
  if (!w.Escribe(&error)) return Falla(primero, QFileDevice::WriteError, error);
  QStringList rutas;
  if (o.archivoMime) {
    const QString mht = QDir(o.carpeta).filePath(base + QStringLiteral(".mht"));
    const ResultadoExportacion r = EscribeBytes(mht, ArchivoMime(w.archivos, o.titulo));
    if (!r.ok) return r;
    rutas << mht;
  } else {
    for (const auto& a : w.archivos) {
      const QString ruta = QDir::cleanPath(QDir(o.carpeta).filePath(a.ruta));
      const ResultadoExportacion r = EscribeBytes(ruta, a.bytes);
      if (!r.ok) return r;
      rutas << ruta;
    }
  }
  if (escritos) *escritos = rutas;
  return {};
}
