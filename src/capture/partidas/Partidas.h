#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/numeros/Decimal.h"

// The lines of the document being captured on the invoice form, and the values
// of one line while the line dialog holds it.

// One tax of a line (a row of the line dialog's tax grid).
struct ImpuestoPartida {
  QString articulo;
  QString tipo;        // "Traslado" or "Retencion"
  Decimal base;
  QString impuesto;    // the tax as CAT_IMPUESTO describes it (IVA, ISR, IEPS)
  QString tipoFactor;  // "Tasa", "Cuota", "Exento"
  Decimal tasa;
  Decimal importe;
  int control = 0;     // the line's control number, rows loaded from the stored line
  int partida = 0;     // PARTIDA of the stored row; 0 for a row added in the dialog
};

// One customs document of a line (a row of the line dialog's customs grid).
struct AduanaPartida {
  QString articulo;
  QDate fecha;
  QString aduana;      // DESCRIPCION of CAT_ADUANA
  QString patente;
  QString numero;      // the pedimento number as typed
  int control = 0;
  int partida = 0;     // PARTIDA of the stored row; 0 for a row added in the dialog
};

// One row of the line buffer oPartidas (its columns 1 to 15 and 17).
struct LineaPartida {
  QString articulo;       // 1
  QString descripcion;    // 2
  Decimal cantidad;       // 3
  QString unidad;         // 4
  Decimal precio;         // 5
  Decimal impuesto;       // 6 the line's own tax amount
  Decimal descuento;      // 7
  Decimal importe;        // 8 quantity x price
  QString claveProdServ;  // 12
  QString claveUnidad;    // 13
  int control = 0;        // 14
  QString cuentaPredial;  // 15
  QString objetoImp;      // 17 the tax-object key
};

// What the invoice form keeps of its lines: the buffer (rows 1 to Partida, in
// grid order), the last control number given out and the scratch folios.
struct CapturaPartidas {
  std::vector<LineaPartida> oPartidas;
  int partidaID = 0;
  int FolioTempImpuestos = 0;
  int FolioTempAduanas = 0;
  int Partida() const { return static_cast<int>(oPartidas.size()); }
};

// The document kinds the line rules tell apart.
inline const QString kFacturaGlobal = QStringLiteral("Factura Global");
inline const QString kTraslado = QStringLiteral("Traslado");

// The line arithmetic of the dialog: tax amount on quantity x price, discount from
// its percentage when that is above 0 (else the typed amount stays), amount and
// tax base. Nothing is rounded.
struct ValoresLinea {
  Decimal cantidad, precio, porcentajeIva, porcentajeDescuento, descuento;
  Decimal impuesto, importe, base;
};
ValoresLinea CalcularValores(ValoresLinea v);

// Description of an added line: "Venta" on a global invoice; the text with the
// discount note (CR, " - ", percentage, " % Desc ", amount) when there is a
// discount; otherwise the text.
QString DescripcionLineaAgregada(const QString& texto, const Decimal& porcentajeDescuento,
                                 const Decimal& descuento, bool facturaGlobal);

// The sixteen texts of a line in the invoice line grid.
QStringList TextosGridPartida(const LineaPartida& l);
inline constexpr int kColumnasGridPartidas = 16;
// Header texts and widths (twips) of the invoice line grid and of the tax grid.
struct ColumnaRejilla {
  const char* titulo;
  int ancho;
};
const std::vector<ColumnaRejilla>& ColumnasGridPartidas();
const std::vector<ColumnaRejilla>& ColumnasGridImpuestos();
// The nine texts of a scratch tax row in the invoice tax grid.
QStringList TextosGridImpuestos(const ImpuestoPartida& i);

// The customs document number: two-digit year, office key, patent, number,
// separated by two blanks each.
QString PedimentoConcatenado(const QDate& fecha, const QString& claveAduana, const QString& patente,
                             const QString& numero);
// A patent written with at least four digits ("123" -> "0123"); a text that is not
// a whole number stays as typed.
QString FormateaPatente(const QString& patente);
