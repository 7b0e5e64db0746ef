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
// `unicode` writes UTF-16 with its byte-order mark, else Latin-1.
struct OpcionesTexto {
  QString delimitador = QStringLiteral(",");
  bool unicode = false;
  bool quitaLineasVacias = false;
};
ResultadoExportacion ExportaTexto(const Paginas& paginas, const QString& archivo, const OpcionesTexto& opciones = {});
// The lines of text of one page, as ExportaTexto writes them.
QStringList LineasDePagina(const Pagina& pagina, const QString& delimitador);

// Prints the pages `desde` to `hasta` (1-based; 0 for all) on a printer.
ResultadoExportacion ImprimePaginas(const Paginas& paginas, QPrinter& impresora, int desde = 0, int hasta = 0);

// The document PDF of a printout: `ruta`, series, folio and ".PDF" joined as
// they stand. A report without pages writes nothing and reports nothing.
QString RutaPdfDocumento(const QString& ruta, const QString& serie, qint32 folio);
ResultadoExportacion Esporto(const Reporte& reporte, const QString& ruta, const QString& serie, qint32 folio);
