#pragma once
#include <QString>

#include "platform/reports/PaginaReporte.h"

class QPrinter;
class Reporte;

// Outcome of writing a report's pages to a file.
struct ResultadoExportacion {
  bool ok = true;
  int codigo = 0;  // file error code when it failed
  QString texto;   // what failed, for the user
};

// Writes the pages as a PDF of Letter pages (an existing file is replaced).
ResultadoExportacion ExportaPdf(const Paginas& paginas, const QString& archivo, const QString& titulo = {});

// Writes the text of the pages: one line of the file per line of a page, the
// texts that share a line joined by `delimitador`, a form feed between pages.
// The file is UTF-8; `unicode` writes UTF-16 with its byte-order mark instead.
struct OpcionesTexto {
  QString delimitador = QStringLiteral(",");
  bool unicode = false;
  bool quitaLineasVacias = false;
};
ResultadoExportacion ExportaTexto(const Paginas& paginas, const QString& archivo, const OpcionesTexto& opciones = {});
// The lines of text of one page, as ExportaTexto writes them.
QStringList LineasDePagina(const Pagina& pagina, const QString& delimitador);

// Writes the pages as Rich Text: every text and picture in a frame at its place
// on the page (the page's size, no margins of its own), a page break between
// pages. Lines and boxes are not written.
ResultadoExportacion ExportaRtf(const Paginas& paginas, const QString& archivo);

// Writes the texts of the pages into an Excel workbook (.xlsx): each text in the
// cell of its place, columns where texts start (closer than the minimum width
// they share a column), rows where lines start (closer than the minimum height
// they share a row). Sizes are in twips.
struct OpcionesExcel {
  bool variasHojas = true;        // one sheet a page; else all pages on one sheet
  bool saltosPagina = true;       // one sheet: a page break where each page starts
  bool altoAutomatico = true;     // rows sized by the workbook to their text
  bool quitaEspacios = true;      // rows not sized automatically: no room kept between lines
  bool muestraMargen = true;      // the page's left margin as an empty first column
  int anchoMinimoColumna = 1011;
  int altoMinimoRenglon = 128;
};
ResultadoExportacion ExportaExcel(const Paginas& paginas, const QString& archivo, const OpcionesExcel& opciones = {});

// Prints the pages `desde` to `hasta` (1-based; 0 for all) on a printer.
ResultadoExportacion ImprimePaginas(const Paginas& paginas, QPrinter& impresora, int desde = 0, int hasta = 0);

// The document PDF of a printout: `ruta`, series, folio and ".PDF" joined as
// they stand. A report without pages writes nothing and reports nothing.
QString RutaPdfDocumento(const QString& ruta, const QString& serie, qint32 folio);
ResultadoExportacion Esporto(const Reporte& reporte, const QString& ruta, const QString& serie, qint32 folio);
