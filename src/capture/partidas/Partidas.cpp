/*
 * Does the arithmetic of one invoice line and turns lines and tax rows into the texts that the
 * grids show. The values come from CalcularValores, and its discount feeds the note that
 * DescripcionLineaAgregada appends. Each Textos function pairs with a Columnas function purely by
 * position, so adding or moving a cell means changing both lists together. The code keeps no state
 * apart from constant tables.
 */
#include "capture/partidas/Partidas.h"

#include "platform/numeros/Formato.h"

namespace {
const QString kMascaraSeis = QStringLiteral("$###,###,###,###,###,##0.000000");
}

// Works on its own copy, so the caller's values stay as they were. With quantity 2, price 100, IVA
// 16 and discount 10 it gives tax 32, discount 20, amount 200 and base 180; the tax is taken on
// the 200, before the discount.
ValoresLinea CalcularValores(ValoresLinea v) {
  const Decimal bruto = v.cantidad * v.precio;
  v.impuesto = v.porcentajeIva * Decimal::De(QStringLiteral("0.01")) * bruto;
  if (v.porcentajeDescuento > Decimal(0)) v.descuento = bruto * (v.porcentajeDescuento / Decimal(100));
  v.importe = bruto;
  v.base = v.importe - v.descuento;
  return v;
}

QString DescripcionLineaAgregada(const QString& texto, const Decimal& porcentajeDescuento,
                                 const Decimal& descuento, bool facturaGlobal) {
  if (facturaGlobal) return QStringLiteral("Venta");
  // The amount decides, not the percentage, so a discount typed as an amount gets the note too.
  if (descuento.EsCero()) return texto;
  return texto + QLatin1Char('\r') + QStringLiteral(" - ") + porcentajeDescuento.TextoMinimo() +
         QStringLiteral(" % Desc ") +
         FormatoMascara(descuento, QStringLiteral("$###,###,##0.00##; -$###,###,##0.00##;"));
}

// The three empty texts keep the customs columns in place; without them every later cell would
// shift to the left.
QStringList TextosGridPartida(const LineaPartida& l) {
  return {l.articulo,
          l.descripcion,
          l.cantidad.TextoMinimo(),
          l.unidad,
          FormatoMascara(l.precio, kMascaraSeis),
          FormatoMascara(l.impuesto, QStringLiteral("$###,###,##0.00")),
          FormatoMascara(l.descuento, kMascaraSeis),
          FormatoMascara(l.importe, kMascaraSeis),
          QString(),
          QString(),
          QString(),
          l.claveProdServ,
          l.claveUnidad,
          QString::number(l.control),
          l.cuentaPredial,
          l.objetoImp};
}

const std::vector<ColumnaRejilla>& ColumnasGridPartidas() {
  static const std::vector<ColumnaRejilla> c = {
      {"Artículo", 1200}, {"Descripción", 2300}, {"Cantidad", 800}, {"Unidad", 800},
      {"Precio", 1200}, {"Impuesto", 0}, {"Descuento", 1200}, {"Importe", 1200},
      {"NoPedimento", 0}, {"FechaPedimento", 0}, {"Aduana", 0}, {"ClaveProdServ", 1200},
      {"ClaveUnidad", 1200}, {"Control", 0}, {"ClavePredial", 1200}, {"ObjetoImp", 1000}};
  return c;
}

const std::vector<ColumnaRejilla>& ColumnasGridImpuestos() {
  static const std::vector<ColumnaRejilla> c = {
      {"Artículo", 1100}, {"TipoImpuesto", 1100}, {"Base", 1000}, {"Impuesto", 800}, {"TipoFactor", 1200},
      {"TasaOCuota", 1200}, {"Importe", 1200}, {"Control", 0}, {"Partida", 0}};
  return c;
}

QStringList TextosGridImpuestos(const ImpuestoPartida& i) {
  const QString importe = QStringLiteral("#################0.000000");
  return {i.articulo,
          i.tipo,
          FormatoMascara(i.base, importe),
          i.impuesto,
          i.tipoFactor,
          FormatoMascara(i.tasa, QStringLiteral("######0.000000")),
          FormatoMascara(i.importe, importe),
          QString::number(i.control),
          QString::number(i.partida)};
}

QString PedimentoConcatenado(const QDate& fecha, const QString& claveAduana, const QString& patente,
                             const QString& numero) {
  // 2005 gives "05". An invalid date gives an empty piece, yet join still writes its separator, so
  // the result then starts with two blanks.
  const QString anio = fecha.isValid() ? QStringLiteral("%1").arg(fecha.year() % 100, 2, 10, QLatin1Char('0')) : QString();
  return QStringList{anio, claveAduana, patente, numero}.join(QStringLiteral("  "));
}

QString FormateaPatente(const QString& patente) {
  bool ok = false;
  const qlonglong n = patente.trimmed().toLongLong(&ok);
  // Returns the text untrimmed when it is no number; a longer number such as 12345 keeps all its
  // digits.
  if (!ok || patente.trimmed().isEmpty()) return patente;
  return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}
