#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Conexion;
class Reporte;

// The totals block of a document's closing section: the federal tax summary
// (transferred IVA, IEPS and ISR each followed by its exempt row, then the
// withheld IVA, IEPS and ISR), the local-tax rows, the total under them, and
// the seal block under the lower of total and observations, in a frame.
//
// How to call it: from the format event of the section that holds the block,
//
//   OpcionesPieTotales o;
//   o.tablaMoneda = QStringLiteral("NOTASCRED");   // header table of the document
//   o.seccion = QStringLiteral("ReportFooter");     // section sized to the frame
//   PieTotales(*this, *sesion_.oConexion, sSerie, lFolio, o);
//
// The section must hold the controls named here: PageBreak1, Field33 (notes),
// Label20 and Field28 (total), lblImpuestosRetenidos, the nine rows
// (lblTituloIvaTras/txtIvaTras, lblIvaExento/txtIvaExento,
// lblTituloIepsTras/txtIepsTras, lblIepsExento/txtIepsExento,
// lblTituloIsrTras/txtIsrTras, lblIsrExento/txtIsrExento,
// lblTituloIvaRet/txtIvaRet, lblTituloIepsRet/txtIepsRet,
// lblTituloIsrRet/txtIsrRet), the local-tax rows of `filasLocales`, and the
// seal block Label78, Field54, imgCBB, Label30, Field9, LabelSelloSat,
// FieldSelloSat, Label35, Field16 and the frame Shape6.
//
// The steps: the page header is hidden when PageBreak1 is enabled; the totals
// of `camposEuro` are re-formatted in euros for a euro document; `locales`
// fills the local-tax rows; the tax rows (IMPUESTOS, found by the catalog
// description or by the catalog key of CAT_IMPUESTO) give the nine rows, each
// shown when the document has a row of its kind (whatever its amount) and
// stacked without gaps; the amounts in "$###,###,##0.00" or "€###,###,##0.00"
// (plain when the document has no header row; empty when the stored amount is
// NULL); last `ocultar` is hidden. A document whose currency is NULL, or a
// failing statement, throws (ErrorReporte / ErrorBD): the printout reports it.
struct OpcionesPieTotales {
  // Header table whose MONEDA gives the currency ("FACTURAS", "NOTASCRED", ...).
  QString tablaMoneda = QStringLiteral("FACTURAS");
  // Spellings of the euro, compared trimmed and exactly; the SAT key "EUR" always counts.
  QStringList euros = {QStringLiteral("Euro"), QStringLiteral("EUROS"), QStringLiteral("E")};
  // Totals shown in euros for a euro document (their own formats otherwise).
  QStringList camposEuro = {QStringLiteral("Field18"), QStringLiteral("Field21"), QStringLiteral("Field17"),
                            QStringLiteral("Field29"), QStringLiteral("Field30"), QStringLiteral("Field31"),
                            QStringLiteral("Field32"), QStringLiteral("Field28"),
                            QStringLiteral("txtTotalImpuestosRetenidos"), QStringLiteral("txtTotalImpuestosTrasladados")};
  // Fills and shows the local-tax rows; none when unset.
  std::function<void()> locales;
  // Local-tax rows in stacking order, four controls each (description, rate,
  // "%", amount): they follow the withheld ISR row, the total follows them.
  std::vector<QStringList> filasLocales = {
      {QStringLiteral("txtDescTraslados"), QStringLiteral("txtTasaTraslado"), QStringLiteral("lblporc1"), QStringLiteral("txtTotalTraslados")},
      {QStringLiteral("txtDescRetenciones"), QStringLiteral("txtTasaRetenciones"), QStringLiteral("lblporc2"), QStringLiteral("txtRetenciones")}};
  // Section whose height becomes the frame's bottom plus 30; empty leaves it.
  QString seccion;
  // Controls hidden at the end.
  QStringList ocultar;
};

void PieTotales(Reporte& r, Conexion& con, const QString& sSerie, qint32 lFolio, const OpcionesPieTotales& o = {});

// A document stored without its transferred or withheld tax total (NULL) has
// none: the bound total prints 0 in its own format, as the document's total
// counts it, rather than a caption with no amount.
void TotalesImpuestosNulosEnCero(Reporte& r);

// The IVA rate line's captions ("IVA" Label19 and "%:" Label5 around the rate
// txtIva) go when the document has no rate to print.
void SinTasaSinRotulos(Reporte& r);

// The amounts of a footer's tax rows, from the document's IMPUESTOS rows.
struct ResumenImpuestosDocumento {
  enum { IVA, IEPS, ISR };
  struct Renglon {
    bool presente = false;
    bool nulo = false;  // a stored amount is NULL: the row prints empty
    QString importe;    // plain number text
  };
  Renglon traslado[3], exento[3], retencion[3];
};
ResumenImpuestosDocumento LeeResumenImpuestos(Conexion& con, const QString& sSerie, qint32 lFolio);
