#pragma once
#include <functional>
#include <QString>
#include <QStringList>
#include <vector>

#include "cfdi/AyudaCfdi.h"
#include "platform/numeros/Decimal.h"

class Reporte;

// A stamp stored for a document the way the PAC step leaves it: the stamp
// fragment, UUID, date, seals, certificate numbers and the QR image of the
// verification text.
struct TimbrePrueba {
  QString uuid = QStringLiteral("9FB6ED1A-5F37-4FEF-980A-7F8C83F51894");
  QString fecha = QStringLiteral("2025-02-19T08:33:10");
  QString rfcPac, noCertificadoSat;
  QString sello;             // the issuer's seal: the series' key signs the original string
  QString selloSat;          // the SAT's seal as a PAC's stamp carries it (TimbreSat)
  QString textoQR;           // what the QR image holds
  QString CadenaTimbre() const;
};

// Stores the stamp of (serie, folio); `cadena` is the document's original string.
TimbrePrueba Timbra(EntornoCfdi& e, const QString& serie, int folio, const QString& cadena, const QString& rfcEmisor,
                    const QString& rfcReceptor, const Decimal& total, const QString& noCertificado);

// Seals the saved document (serie, folio) with the test key, writes its XML with
// the program's writer, checks it against the SAT's schemas and stores a stamp
// of that seal (TimbreSat) as a PAC's stamp leaves it. The XML is left as an
// artefact named `artefacto`; returned with the stamp.
std::pair<TimbrePrueba, QByteArray> TimbraConXml(EntornoCfdi& e, const QString& serie, int folio, const QString& artefacto);

// The text of the printout `imprime` writes (it gives the PDF's path), once the
// stamp of (serie, folio) is stored again as a PAC's stamp is (AlmacenPac::
// GuardaTimbre, which keeps the issuer's lines), and again after the company
// moves to Monterrey and every branch takes another postal code and city; both
// PDFs are left as artefacts named after `nombre`.
std::pair<QString, QString> ImprimeAntesYDespuesDeMudarse(EntornoCfdi& e, const QString& serie, int folio,
                                                          const std::function<QString()>& imprime, const QString& nombre);

// The valid invoice (series "", folio 1087), stamped, with `lineas` lines in all.
void TimbraFacturaValida(EntornoCfdi& e, int lineas = 1);

// Five IMPLOCALES rows for (serie, folio), each with a transferred and a
// withheld local tax of its own name and amount, and the document's TOTAL
// grown by them (64.35 transferred less 38.90 withheld), so that its parts add
// up to it; gives the texts a printout must show: every name and every amount.
QStringList CincoImpuestosLocales(EntornoCfdi& e, const QString& serie, int folio);
// Those five rows on a printout, one text per fault: each name with its own
// amount on its row, its rate (where printed) apart from the "%" sign after
// it, and the printed amounts adding up to the complement's totals (64.35
// transferred, 38.90 withheld).
QStringList RevisaCincoImpuestosLocales(const QString& pdf);

// Company row with every printed line filled.
void CompletaEmpresa(EntornoCfdi& e, const QString& nombre);

// Text of a PDF (pdftotext -layout), of all pages or of page `pagina`.
QString TextoPdf(const QString& archivo, int pagina = 0);
int PaginasPdf(const QString& archivo);
// Page 1 as PNG (pdftoppm) and the QR codes zbarimg reads on it.
QString PngPagina1(const QString& pdf);
QString PngPagina(const QString& pdf, int pagina);
QStringList CodigosQR(const QString& png);
// A text without any blank, to find wrapped seals and strings.
QString SinBlancos(QString t);

// The words of a PDF as pdftotext -bbox places them: page (from 1), text and
// box in points from the page's top-left corner, in reading order.
struct PalabraPdf {
  int pagina = 0;
  QString texto;
  double x = 0, y = 0, xMax = 0, yMax = 0;
};
std::vector<PalabraPdf> PalabrasPdf(const QString& archivo);

// A ruled horizontal line as it shows on a page rendered by pdftoppm: page
// (from 1), height and horizontal extent in points from the page's top-left.
struct ReglaPdf {
  int pagina = 0;
  double y = 0, x = 0, xMax = 0;
};
std::vector<ReglaPdf> ReglasPdf(const QString& archivo);

// What keeps a reader from reading a printout, one text per fault: two words
// whose boxes overlap, a word off its page, a word struck through by a rule.
// Empty when the printout reads clean.
QStringList FallasDeLectura(const QString& archivo);

// The check every printout of a stamped document passes, one text per fault:
// what FallasDeLectura finds, and its QR: exactly one on the printout, read by
// zbarimg from the page it is on, taking the reader to the SAT verification
// of this document's own UUID (`uuid`, not that of a related document).
// Empty when the printout is sound.
QStringList RevisaImpresion(const QString& pdf, const QString& uuid);

// What scripts/revisa-impresiones says of one printout, alone in a folder of its
// own: empty when it passes.
QString RevisionDeImpresiones(const QString& pdf);

// For each place where the caption `rotulo` (words apart by blanks) prints,
// the word printed next to it on its line, to its right: the value it labels;
// an empty text where nothing follows it.
QStringList ValoresDeRotulo(const QString& pdf, const QString& rotulo);

// The words printed on page `pagina` between the word `desde` (first found)
// and the first rule under it, joined without blanks: what a frame holds under
// its caption.
QString TextoHastaLaRegla(const QString& archivo, int pagina, const QString& desde);

// What a printout states of the amounts of its stamped XML `xml`, one text per
// fault: the word after "SUBTOTAL:" and the one after "TOTAL:" are the XML's
// SubTotal and Total with two decimals and the currency's sign ("€" for EUR,
// else "$"), and no other word is an amount with a sign; the amount in words
// is `letra`; without a discount of the document (Descuento) no discount row,
// and without a tax summary of its own (cfdi:Impuestos after the concepts) no
// caption of a tax, a withholding or their totals; each concept's line shows
// its ValorUnitario (two to four decimals) and its Importe (two). For
// printouts that carry no local taxes or promissory note, whose amounts have a
// sign too. Empty when the printout says what its XML says.
QStringList RevisaImportesDelXml(const QString& pdf, const QByteArray& xml, const QString& letra);

// What a printout states of its receiver and its promissory note beside its
// stamped XML `xml`, one text per fault: a residence caption ("RESIDENCIA
// FISCAL :", "RES. FISCAL :") only where the XML's Receptor carries
// ResidenciaFiscal, and then with its key; no caption "DATOS DEL GENERALES" or
// "C.P(DomicilioFiscalReceptor):", no rate with two signs; no promissory note
// on a transfer (TipoDeComprobante "T"); on any other note, its amount ("$
// #,##0.00", on its own line or after "LA CANTIDAD DE:") once, followed by its
// own words in `palabraMoneda`
// (ConvierteImporteALetra; by default the word of the XML's Moneda, none for
// a currency without one), and on an invoice or credit note that amount is
// the XML's Total. Empty when the printout says what its XML says.
QStringList RevisaReceptorYPagareDelXml(const QString& pdf, const QByteArray& xml, const QString& palabraMoneda = QString());
