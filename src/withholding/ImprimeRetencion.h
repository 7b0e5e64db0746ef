#pragma once
#include <QString>
#include <memory>

#include "platform/reports/Reporte.h"
#include "withholding/ConsultaReporteRetencion.h"

struct Sesion;

// The withholding document 2.0 layout (disenos/ArRetenciones20.json) with its
// related-documents sub-report. At report end a previewed document's rows are
// removed (one transaction; a stamped document never), and unless the viewer is
// to stay open the PDF RUTA + series + folio + ".PDF" is written and the viewer
// closed.
class ArRetenciones20 : public Reporte {
public:
  explicit ArRetenciones20(Sesion& sesion);
  QString sSerie;
  qint32 lFolio = 0;
  QString RUTA;
  int opcion = 0;
  bool IsPreview = false;
  bool KeepOpen = false;
  // Writes the PDF; false with the reason shown when it could not be written.
  bool esporto();

private:
  void EncabezadoPagina();
  Sesion& sesion_;
  std::shared_ptr<Reporte> relacionados_;
};

// The withholding document 1.0 layout (ArRetenciones): option 1 writes the PDF and
// closes the viewer at report end. As `vistaPrevia` it is ArRetencionesPrew: the
// line of totals sits higher, and its report end removes the previewed document
// (never a stamped one) without writing anything. No command offers that preview.
class ArRetenciones : public Reporte {
public:
  ArRetenciones(Sesion& sesion, bool vistaPrevia = false);
  QString sSerie;
  qint32 lFolio = 0;
  QString RUTA;
  int opcion = 0;
  bool esporto();

private:
  Sesion& sesion_;
  bool vistaPrevia_;
};

// The launchers without a viewer: the layout set up for one stored document and
// ready to run. `version` not empty replaces `sql` by the document's 2.0 query.
// Throw ErrorReporte (a series without folder, a PDF name that would leave it) or
// ErrorBD before anything is shown or written.
std::shared_ptr<ArRetenciones20> PreparaRetencion20(Sesion& sesion, const ConsultaRetencion& sql, const QString& serie,
                                                    int folio, int opcion, bool IsPreview, bool KeepOpen,
                                                    const QString& version);
std::shared_ptr<ArRetenciones> PreparaRetencion10(Sesion& sesion, const ConsultaRetencion& sql, const QString& serie,
                                                  int folio, int opcion, bool vistaPrevia = false);

// ImprimeRetencion20 / ImprimeRetencion10: the printout of a stored document.
// A layout that stays open is shown in its viewer; one that does not runs
// without a viewer, writes its PDF and is done. Errors before the run raise; an
// error of the run is shown.
void ImprimeRetencion20(Sesion& sesion, const ConsultaRetencion& sql, const QString& serie, int folio, int opcion,
                        bool IsPreview, bool KeepOpen, const QString& version);
void ImprimeRetencion10(Sesion& sesion, const ConsultaRetencion& sql, const QString& serie, int folio, int opcion);
