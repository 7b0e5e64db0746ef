#pragma once
// Reading the report engine's output with poppler-utils, the outside reference
// of the report tests.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

#include "common/Pruebas.h"

namespace reporte_pruebas {
// ---- poppler-utils as the outside reference ---------------------------------

inline QString Corre(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << programa.toStdString() << " falló: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PaginasPdf(const QString& pdf) {
  const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Corre("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Text of one page (1-based), in reading order with its layout kept.
inline QString TextoPagina(const QString& pdf, int pagina) {
  return Corre("pdftotext", {"-layout", "-f", QString::number(pagina), "-l", QString::number(pagina), pdf, "-"});
}

struct Palabra {
  int pagina;
  double x0, y0, x1, y1;  // points from the top-left corner
  QString texto;
};

inline std::vector<Palabra> Palabras(const QString& pdf) {
  const QString html = Corre("pdftotext", {"-bbox", pdf, "-"});
  std::vector<Palabra> r;
  int pagina = 0;
  static const QRegularExpression re(QStringLiteral(
      "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  for (auto it = re.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QLatin1String("<page"))) { ++pagina; continue; }
    r.push_back({pagina, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                 m.captured(4).toDouble(), m.captured(5)});
  }
  return r;
}

inline std::vector<Palabra> Buscar(const std::vector<Palabra>& palabras, const QString& texto) {
  std::vector<Palabra> r;
  for (const auto& p : palabras)
    if (p.texto == texto) r.push_back(p);
  return r;
}

inline QImage PaginaComoImagen(const QString& pdf, int pagina) {
  const QString base = QDir(CarpetaTemporal()).filePath(QStringLiteral("pagina"));
  Corre("pdftoppm", {"-r", "72", "-f", QString::number(pagina), "-l", QString::number(pagina), "-png", "-singlefile", pdf, base});
  return QImage(base + QStringLiteral(".png"));
}

// Pixels of a region whose colour is clearly reddish (the picture, the watermark).
inline int PixelesRojizos(const QImage& img, const QRect& region) {
  int n = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() > 180 && c.red() - c.green() > 50 && c.red() - c.blue() > 50) ++n;
    }
  return n;
}

inline QString Pdf(const QString& nombre) { return QDir(CarpetaTemporal()).filePath(nombre); }

}  // namespace reporte_pruebas
using namespace reporte_pruebas;
