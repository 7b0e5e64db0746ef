#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

#include "AyudaImpresion.h"
#include "platform/db/Conexion.h"
#include "platform/reports/ExportaReporte.h"
#include "platform/workbook/LibroTrabajo.h"
#include "reports/ArFactura.h"
#include "reports/GeneraReporte.h"

namespace {

// The characters of a text without its blanks, sorted: two writers that lay a
// page out in another order still hold the same characters.
QString Caracteres(const QString& t) {
  QString r = SinBlancos(t);
  std::sort(r.begin(), r.end());
  return r;
}

// Text of an RTF file as unrtf reads it (its HTML output keeps every character).
QString TextoRtf(const QString& rtf) {
  QProcess p;
  p.start(QStringLiteral("unrtf"), {QStringLiteral("--html"), QStringLiteral("--nopict"), rtf});
  EXPECT_TRUE(p.waitForFinished(60000));
  QTextDocument d;
  d.setHtml(QString::fromUtf8(p.readAllStandardOutput()));
  return d.toPlainText();
}

// A stamped invoice in euros of two pages, its first line described with
// typographic quotes, exported to Rich Text, an Excel workbook and UTF-8 text:
// each holds what its PDF shows.
TEST(ExportaFactura, RtfExcelYTextoDeUnaFacturaDeDosPaginas) {
  EntornoCfdi e;
  TimbraFacturaValida(e, 12);
  e.con().Ejecuta(QStringLiteral("UPDATE FACTURAS SET MONEDA = 'EUR'"));
  e.con().Ejecuta(QStringLiteral("UPDATE DETFAC SET DESCRIPCION = ? WHERE PARTIDA = 1"), {QString::fromUtf8("Gamepad “pro” de 8 bits")});
  auto a = PreparaReporteFactura(e.sesion, QStringLiteral("4.0"), QString(), 1087, 1, 0, 0, false, false);
  a->Ejecuta();
  const QString pdf = RutaPdfImpresion(e.sesion, QString(), 1087);
  ASSERT_TRUE(QFileInfo::exists(pdf)) << e.mensajes.Textos().join('|').toStdString();
  GuardaArtefacto(pdf, QStringLiteral("factura.pdf"));
  const Paginas& paginas = *a->PaginasGeneradas();
  ASSERT_EQ(paginas.size(), 2u);
  ASSERT_EQ(PaginasPdf(pdf), 2);
  const QString textoPdf = TextoPdf(pdf);
  for (const char* s : {"€3,327.01", "Gamepad “pro” de 8 bits", "PARTIDA NUMERO 12"})
    ASSERT_TRUE(textoPdf.contains(QString::fromUtf8(s))) << s;

  const QString base = CarpetaTemporal() + QStringLiteral("/factura");
  // Rich Text: the same characters as the PDF, as unrtf and pdftotext read them.
  ASSERT_TRUE(ExportaRtf(paginas, base + QStringLiteral(".rtf")).ok);
  GuardaArtefacto(base + QStringLiteral(".rtf"));
  const QString textoRtf = TextoRtf(base + QStringLiteral(".rtf"));
  EXPECT_EQ(Caracteres(textoRtf), Caracteres(textoPdf)) << textoRtf.toStdString();
  for (const char* s : {"€3,327.01", "Gamepad “pro” de 8 bits", "PARTIDA NUMERO 12", "1 / 2"})
    EXPECT_TRUE(SinBlancos(textoRtf).contains(SinBlancos(QString::fromUtf8(s)))) << s;

  // Excel: one sheet a page, read back by the workbook reader.
  ASSERT_TRUE(ExportaExcel(paginas, base + QStringLiteral(".xlsx")).ok);
  GuardaArtefacto(base + QStringLiteral(".xlsx"));
  QString error;
  auto libro = LibroTrabajo::Abre(base + QStringLiteral(".xlsx"), &error);
  ASSERT_TRUE(libro) << error.toStdString();
  ASSERT_EQ(libro->Hojas().size(), 2);
  QString celdas;
  for (const QString& nombre : libro->Hojas()) {
    Hoja h;
    ASSERT_TRUE(libro->LeeHoja(nombre, &h, &error)) << error.toStdString();
    celdas += h.columnas.join(QLatin1Char('\n'));
    for (const auto& fila : h.filas)
      for (const auto& [columna, c] : fila) celdas += QLatin1Char('\n') + c.Texto();
  }
  // Every text of the pages is in a cell (texts that share a cell are joined).
  for (size_t i = 0; i < paginas.size(); ++i)
    for (const Elemento& el : paginas[i].elementos) {
      const QString t = TextoElemento(el, static_cast<int>(i) + 1, 2);
      if (el.tipo == Elemento::Tipo::Texto && !t.isEmpty()) EXPECT_TRUE(celdas.contains(t)) << el.nombre.toStdString() << ": " << t.toStdString();
    }
  for (const char* s : {"€3,327.01", "Gamepad “pro” de 8 bits", "PARTIDA NUMERO 12", "9FB6ED1A-5F37-4FEF-980A-7F8C83F51894"})
    EXPECT_TRUE(celdas.contains(QString::fromUtf8(s))) << s;

  // Text: UTF-8, the euro sign and the quotes as they are.
  OpcionesTexto blancos;
  blancos.delimitador = QStringLiteral(" ");
  ASSERT_TRUE(ExportaTexto(paginas, base + QStringLiteral(".txt"), blancos).ok);
  GuardaArtefacto(base + QStringLiteral(".txt"));
  QFile f(base + QStringLiteral(".txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  for (const char* s : {"€3,327.01", "Gamepad “pro” de 8 bits", "PARTIDA NUMERO 12", "\f"})
    EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
  EXPECT_EQ(Caracteres(texto), Caracteres(textoPdf));
}

}  // namespace
