#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "platform/numeros/Decimal.h"

struct Sesion;
class Reporte;

// What the closing part of a complement printout shows: the promissory note and
// the four optional notices of the document's header, with the values the note
// is written from. Texts read from a NULL column are empty; the date and the
// days of term stay unset when their column is NULL.
struct CierreComplemento {
  QString pagare;     // PAGARE: "interest/term"; empty for a transfer, which promises no payment
  QString garantia, servicio;
  QString cupon, promocion;  // picture names in the images folder
  std::optional<QDate> fecha;
  std::optional<qint64> plazo;
  Decimal total;
  QString letra;                       // `total` in words, in the document's currency ("" when it has no word)
  QString empresa;                     // issuer name
  QString nombre, direccion, colonia;  // customer
  QString lugarExpedicion;             // city and state of the place of issue
  QString serie;                       // untrimmed, as the caption shows it
  qint32 folio = 0;
};

// The rate and the term of a promissory note from the text a document keeps of
// it, "rate/term": the rate is what stands before the first "/" followed by
// one "%" (a rate kept with its sign, "2%", keeps that one); the term is what
// follows it with every "/" removed. Every printout of a note writes them so.
struct TasaYPlazoPagare {
  QString tasa, plazo;
};
TasaYPlazoPagare TasaYPlazoDelPagare(const QString& pagare);

// The promissory note's texts: its rate (`interes`) and term as
// TasaYPlazoDelPagare gives them.
struct TextosPagareComplemento {
  QString interes, plazo;
  QString diaEmision;  // "dd de mmm", Spanish month abbreviations
  QString anio;
  QString vencimiento; // issue date plus the days of term, "dd/mm/yyyy"
  QString importe;     // "$ ###,##0.00"
  QString documento;   // series, two blanks, the folio with a sign position
};
TextosPagareComplemento ArmaTextosPagare(const QString& pagare, const QDate& fecha, qint64 plazo, const Decimal& total,
                                         const QString& serie, qint32 folio);
// "dd de mmm" with the fixed Spanish abbreviations ("ene" ... "dic").
QString DiaDeMes(const QDate& fecha);

// Height of ReportFooter for the items present (P promissory note, G warranty,
// C coupon, S service, R promotion); unset for a set the table does not list,
// which keeps the height the band has.
enum ItemCierre { kPagareCierre = 1, kGarantiaCierre = 2, kCuponCierre = 4, kServicioCierre = 8, kPromocionCierre = 16 };
std::optional<int> AltoPieCierre(int items);

// Fills the closing part of a complement layout (ArFactura40INE, ArFacturaSPC40,
// ArFactura40VU, ArFacturaCe33 and the layouts built like them): the note's
// texts (its figure and, under it, its words: `total` and `letra`) or its 35
// controls hidden, each notice shown only with content, the
// footer height by the items present. Returns the value of mostrarimg: 1 when
// any item is present, else 0.
// Throws ErrorReporte, before touching the layout, when a note has no issue
// date or term, or a coupon or promotion picture is not a bare name of the
// images folder or cannot be read.
int LlenaCierreComplemento(Reporte& layout, const Sesion& sesion, const CierreComplemento& cierre);
