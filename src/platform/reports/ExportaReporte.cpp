#include "platform/reports/ExportaReporte.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringEncoder>
#include <algorithm>
#include <map>

#include "platform/reports/Reporte.h"

namespace {
ResultadoExportacion Falla(const QString& archivo, int codigo, const QString& detalle) {
  return {false, codigo, QStringLiteral("No se pudo escribir el archivo %1: %2").arg(archivo, detalle)};
}

// Checks that the file can be created before a painter is opened on it.
ResultadoExportacion PruebaArchivo(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly)) return Falla(archivo, f.error(), f.errorString());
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

ResultadoExportacion ExportaPdf(const Paginas& paginas, const QString& archivo, const QString& titulo) {
  if (auto r = PruebaArchivo(archivo); !r.ok) return r;
  QPdfWriter pdf(archivo);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
  pdf.setResolution(1440);  // one device unit per twip
  pdf.setCreator(QStringLiteral("TRAMELOX"));
  pdf.setTitle(titulo);
  QPainter p;
  if (!p.begin(&pdf)) return Falla(archivo, QFileDevice::OpenError, QStringLiteral("no se pudo abrir para escritura"));
  PintaPaginas(p, pdf, paginas, 1, static_cast<int>(paginas.size()), 1.0);
  if (!p.end()) return Falla(archivo, QFileDevice::WriteError, QStringLiteral("error al escribir"));
  return {};
}

QStringList LineasDePagina(const Pagina& pagina, const QString& delimitador) {
  // Texts whose tops lie within half a line of each other share a line.
  std::vector<const Elemento*> textos;
  for (const Elemento& e : pagina.elementos)
    if (e.tipo == Elemento::Tipo::Texto) textos.push_back(&e);
  std::stable_sort(textos.begin(), textos.end(), [](auto a, auto b) { return a->rect.top() < b->rect.top(); });
  QStringList lineas;
  std::vector<std::vector<const Elemento*>> grupos;
  for (const Elemento* e : textos) {
    if (!grupos.empty() && e->rect.top() - grupos.back().front()->rect.top() < 120) grupos.back().push_back(e);
    else grupos.push_back({e});
  }
  for (auto& g : grupos) {
    std::stable_sort(g.begin(), g.end(), [](auto a, auto b) { return a->rect.left() < b->rect.left(); });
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
    Pagina pagina = paginas[i];
    for (Elemento& e : pagina.elementos) {
      e.texto = TextoElemento(e, i + 1, total);
      e.resumen = ResumenCampo::Ninguno;
    }
    for (const QString& l : LineasDePagina(pagina, opciones.delimitador))
      if (!(opciones.quitaLineasVacias && l.trimmed().isEmpty())) texto += l + QStringLiteral("\r\n");
  }
  QFile f(archivo);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return Falla(archivo, f.error(), f.errorString());
  QStringEncoder cod(opciones.unicode ? QStringConverter::Utf16LE : QStringConverter::Latin1,
                     opciones.unicode ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
  const QByteArray bytes = cod.encode(texto);
  if (f.write(bytes) != bytes.size() || !f.flush()) return Falla(archivo, f.error(), f.errorString());
  return {};
}

ResultadoExportacion ImprimePaginas(const Paginas& paginas, QPrinter& impresora, int desde, int hasta) {
  const int total = static_cast<int>(paginas.size());
  if (total == 0) return {};
  desde = desde <= 0 ? 1 : std::min(desde, total);
  hasta = hasta <= 0 ? total : std::min(hasta, total);
  impresora.setFullPage(true);
  impresora.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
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
