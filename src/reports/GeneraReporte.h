#pragma once
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

#include "platform/reports/Reporte.h"

class Conexion;
struct Sesion;
class ArFactura;
class Reporte;

// Printout launchers. Each prints one stored document, named by its series and
// folio, on the layout of its CFDI version: the empty `version` selects the 3.3
// layout, any other text (callers pass "4.0") the 4.0 layout.
//
// What the layout does once the report has run is chosen by two flags:
//
//   mode                     IsPreview  MustStateOpen  at the end of the report
//   issue (after stamping)   false      false          PDF written, viewer closed
//   view an issued document  false      true           viewer stays open, nothing written
//   preview                  true       true           the document's rows are removed, viewer stays open
//
// The PDF is RUTA + series + folio + ".PDF", where RUTA is
// sesion.sRutaRegeneracion while that is not empty, else the series' folder
// (CLAFIEL.RUTA, with its trailing separator): RutaPdfImpresion() gives it.
// IsPreview is true only for a document saved just to be shown in this preview:
// its rows are removed in one transaction, and a stamped document is never removed.
//
// A launcher that fails (no series folder, no document, no branch, no company
// row, a database error) throws ErrorBD or ErrorReporte before anything is shown
// or written. When the PDF is written (issue, regeneration), a run that fails,
// a PDF that cannot be written and a run without pages throw ErrorReporte or
// ErrorBD too, so that the caller can say the PDF is missing; in the viewer an
// error while the report runs is shown through sesion.mensajes.
// The launchers return once the viewer is shown (or closed again when the PDF
// was written).
void GeneraReporteFactura(Sesion& sesion, const QString& sql, const QString& version, const QString& serie,
                          qint32 folio, int opcion, int impuestoPartida, int desglose, int addendaPdf, bool IsPreview,
                          bool MustStateOpen);
void GeneraReporteNota(Sesion& sesion, const QString& sql, const QString& version, const QString& serie, qint32 folio,
                       int opcion, int tipoNota, int impuestoPartida, int desglose, bool IsPreview, bool MustStateOpen);
// Transfers: ArTraslado33 and ArTraslado40, variants of the invoice layouts
// (title "TRASLADO", lines of DETTRASLADOS); `sql` is not read, the query of the
// version is built.
void GeneraReporteTraslado(Sesion& sesion, const QString& sql, const QString& version, const QString& serie, qint32 folio,
                           int opcion, int ninguno, int desglose, int addendaPdf, bool IsPreview, bool MustStateOpen);
// Payment receipts: `sql` is the caller's query of a 3.3 receipt (used only when
// `version` is empty); a 4.0 receipt is read with the built 4.0 query.
void GeneraReportePago(Sesion& sesion, const QString& sql, const QString& version, const QString& serie, qint32 folio,
                       int opcion, int impuestoPartida, int desglose, bool IsPreview, bool MustStateOpen);

// The invoice and note launchers without a viewer: the layout set up and ready
// to run (Reporte::Ejecuta lays it out and then acts on the two flags).
std::shared_ptr<ArFactura> PreparaReporteFactura(Sesion& sesion, const QString& version, const QString& serie,
                                                 qint32 folio, int opcion, int desglose, int addendaPdf,
                                                 bool IsPreview, bool MustStateOpen);
std::shared_ptr<ArFactura> PreparaReporteTraslado(Sesion& sesion, const QString& version, const QString& serie,
                                                  qint32 folio, int opcion, int desglose, int addendaPdf, bool IsPreview,
                                                  bool MustStateOpen);
std::shared_ptr<ArFactura> PreparaReporteNota(Sesion& sesion, const QString& version, const QString& serie,
                                              qint32 folio, int opcion, bool IsPreview, bool MustStateOpen);

// The payment launcher without a viewer: ArPago40 (or ArPago33) set up from what
// PreparaImpresionPago gathers, ready to run.
std::shared_ptr<Reporte> PreparaReportePago(Sesion& sesion, const QString& sql, const QString& version, const QString& serie,
                                            qint32 folio, int opcion, int desglose, bool IsPreview, bool MustStateOpen);

// The file a printout that is not kept open writes.
QString RutaPdfImpresion(Sesion& sesion, const QString& serie, qint32 folio);

// The issuer's line of a printout's header: "RFC: " and the RFC, then
// " C.P. " and the postal code and " TEL:(area) number", each part only when
// it has a value (a number without an area code prints without parentheses).
QString LineaRfcEmisor(const QString& rfc, const QString& cp, const QString& lada, const QString& telefono);

// The parts of a printed line that have a value (blanks at their ends left
// out) joined by `separador`: a missing part leaves no lone separator.
QString JuntaPartes(const QStringList& partes, const QString& separador);
// The issuer's street line: the street, then " COL. " and the colony (the
// word once when the colony already starts with "COL."), each only when it has
// a value.
QString LineaDireccionEmisor(const QString& direccion, const QString& colonia);
// The place of issue as printed: the postal code, then " - " and the branch's
// "CITY, STATE" (`conCodigo`) or that alone; the postal code alone when the
// branch has neither city nor state.
QString TextoLugarExpedicion(const QString& cp, const QString& ciudad, const QString& estado, bool conCodigo = true);

// Runs a printout that writes its PDF and checks that it did: a run that fails
// passes its error on (any other exception as ErrorReporte); a run without
// pages, or one that left no fresh `pdf`, throws ErrorReporte. `pdf` empty:
// only the pages are checked (a layout that names its file otherwise).
void EjecutaImpresionPdf(Reporte& reporte, const QString& pdf);

// The RFC of the certification provider that stamped a document, as its stored
// stamp (DATOSELECTRONICA.TIMBRADO) records it; "" when there is no stamp or it
// cannot be read.
QString ObtenRfcProvCertif(Conexion& con, const QString& serie, qint32 folio);
// The same of a stored stamp's text.
QString RfcProvCertifDe(const QString& timbrado);

// The printout query of a stored CFDI 4.0 document: one row per line with the
// header, stamp and line columns. `tablaEncabezado` is one of "FACTURAS",
// "NOTASCRED", "TRASLADOS", "PAGOS", "RETENCIONES" and `tablaDetalle` its own
// lines table; any other pair gives the empty query (empty `sql`).
// `enDosPartes`, when set, gives the same rows read as two statements (the
// header's columns once): what a layout reads them through.
struct ConsultaReporte {
  QString sql;
  QVariantList parametros;
  std::optional<ConsultaEncabezadoYLineas> enDosPartes = std::nullopt;
};
ConsultaReporte ArmaConsultaReporte40(Conexion& con, const QString& serie, qint32 folio,
                                      const QString& tablaEncabezado, const QString& tablaDetalle);
// The same with the stamp's certification provider (ObtenRfcProvCertif) as the caller read it.
ConsultaReporte ArmaConsultaReporte40(Conexion& con, const QString& serie, qint32 folio, const QString& tablaEncabezado,
                                      const QString& tablaDetalle, const QString& rfcProvCertif);
// The rows ArPagos and ArPagos40 print for a stored 4.0 receipt: its concept
// lines, each with the header, receiver and stamp columns and the first payment
// (receipts keep no purchase order: ORDENCOMPRA is empty).
ConsultaReporte ConsultaPagosPorLinea(Conexion& con, const QString& serie, qint32 folio);

// What a payment-receipt layout (ArPago33 / ArPago40) is given.
struct ImpresionPago {
  bool version40 = false;
  ConsultaReporte consulta;  // the caller's 3.3 query, or the built 4.0 one
  QString caption, sSerie, RUTA;
  qint32 lFolio = 0;
  bool IsPreview = false, MustStateOpen = false, cancelada = false;
  int DESGLOCE = 0, opcion = 0, mostrarimg = 0;
  double registros = 0;             // related documents of the receipt
  QImage logo;                      // null: Image2 hidden
  QMap<QString, QString> textos;    // captions by control name (company lines, promissory note, texts)
  QStringList ocultos;              // controls hidden
  QImage cupon, promocion;          // IMGCUPON, ImgPromocion
  int altoPie = 11010;              // height of ReportFooter
  int arribaGarantia = -1;          // LBLGARANTIA moved to this top (-1: where designed)
};
ImpresionPago PreparaImpresionPago(Sesion& sesion, const QString& sql, const QString& version, const QString& serie,
                                   qint32 folio, int opcion, int desglose, bool IsPreview, bool MustStateOpen);
