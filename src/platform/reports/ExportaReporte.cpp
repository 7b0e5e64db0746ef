#include "platform/reports/ExportaReporte.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringEncoder>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

#include "platform/reports/Reporte.h"

namespace {
ResultadoExportacion Falla(const QString& archivo, int codigo, const QString& detalle) {
  return {false, codigo, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, detalle)};
}

// Files are written beside their destination and replace it only once complete,
// so a failed export leaves an earlier file as it was.
ResultadoExportacion Confirma(QSaveFile& f, const QString& archivo) {
  if (!f.commit()) return Falla(archivo, f.error(), f.errorString());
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

ResultadoExportacion ExportaPdf(const Paginas& paginas, const QString& archivo, const QString& titulo) {
  QSaveFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return Falla(archivo, f.error(), f.errorString());
  QPdfWriter pdf(&f);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), Orientacion(paginas), QMarginsF()));
  pdf.setResolution(1440);  // one device unit per twip
  pdf.setCreator(QStringLiteral("TRAMELOX"));
  pdf.setTitle(titulo);
  QPainter p;
  if (!p.begin(&pdf)) return Falla(archivo, QFileDevice::OpenError, QStringLiteral("no se pudo abrir para escritura"));
  PintaPaginas(p, pdf, paginas, 1, static_cast<int>(paginas.size()), 1.0);
  if (!p.end()) return Falla(archivo, QFileDevice::WriteError, QStringLiteral("error al escribir"));
  return Confirma(f, archivo);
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
  QFile::remove(archivo);
  if (!QFile::rename(parcial, archivo)) {
    QFile::remove(parcial);
    return Falla(archivo, QFileDevice::RenameError, QStringLiteral("no se pudo reemplazar el archivo"));
  }
  return {};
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
  const Paginas* paginas = reporte.PaginasGeneradas();
  if (!paginas) return {};
  return ExportaPdf(*paginas, RutaPdfDocumento(ruta, serie, folio), reporte.caption);
}
