/*
 * Feeds the grids of payments, related documents, taxes and search results from row lists in
 * memory. Each model pairs a column list with a switch in its data method, and the two meet only
 * by position: headings come from the list through the shared headerData, cells from the switch.
 * DisplayRole gives the text to show, while UserRole gives the typed value behind it, so that code
 * can read an amount without parsing its mask. The search model also takes input, the check marks
 * in its first column.
 */
#include "capture/pagos/ModelosPago.h"

#include "platform/numeros/Formato.h"

namespace {

// Rounds to ten decimals and applies no mask, for values whose decimals a mask would cut.
QString Plano(const Decimal& d) { return d.Redondea(10).TextoMinimo(); }

const QString kMascaraDinero = QStringLiteral("$###,###,###,###,##0.00####");

}  // namespace

// Gives "05/mar/2024" for 5 March 2024. The month names are fixed here, so the text does not
// depend on the system's locale.
QString FechaCorta(const QDate& fecha) {
  static const char* const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                       "jul", "ago", "sep", "oct", "nov", "dic"};
  // An invalid QDate has month 0, which would index the table at -1 below.
  if (!fecha.isValid()) return {};
  return QStringLiteral("%1/%2/%3")
      .arg(fecha.day(), 2, 10, QLatin1Char('0'))
      .arg(QString::fromLatin1(kMeses[fecha.month() - 1]))
      .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

// Columnas is the derived model's list, so each grid gets its own headings from this one method.
// The range check comes before at(), which would throw on a section outside the list.
QVariant ModeloPagosBase::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 || seccion >= columnCount()) return {};
  return QString::fromUtf8(Columnas().at(seccion).encabezado);
}

// Built on the first call and returned by reference afterwards. Moving or inserting an entry means
// renumbering the cases in data, or headings and values part ways.
const std::vector<ColumnaModelo>& ModeloPagos::Columnas() const {
  static const std::vector<ColumnaModelo> c = {
      {"Pago", 600},           {"FechaPago", 800},   {"Monto", 800},          {"FormaPago", 1000},
      {"Moneda", 1800},        {"TipoCambio", 1800}, {"NumOperacion", 1800},  {"RFCCtaOrd", 2000},
      {"BancoExtOrd", 1100},   {"CtaOrdenante", 2000}, {"RfcCtaBen", 1000},   {"CtaBeneficiario", 800},
      {"TipoCadPago", 800},    {"CertPago", 800},    {"CadPago", 800},        {"SelloPago", 800},
      {"Control_RP", 0}};
  return c;
}

QVariant ModeloPagos::data(const QModelIndex& i, int rol) const {
  // The row check guards against an index kept from before the list shrank; it then gets an empty
  // value instead of an exception from at().
  if (!i.isValid() || i.row() >= Filas() || (rol != Qt::DisplayRole && rol != Qt::UserRole)) return {};
  const PagoCapturado& p = pagos_.at(i.row());
  const bool tipo = rol == Qt::UserRole;
  switch (i.column()) {
    // The position in the list, worked out at each call: it changes when an earlier payment goes,
    // whereas the key in column 16 belongs to the payment.
    case 0: return i.row() + 1;
    case 1: return tipo ? QVariant(p.fecha) : QVariant(p.fecha.toString(QStringLiteral("dd/MM/yyyy")));
    case 2: return tipo ? QVariant::fromValue(p.monto) : QVariant(Plano(p.monto));
    case 3: return p.formaPago;
    case 4: return p.moneda;
    case 5: return tipo ? QVariant::fromValue(p.tipoCambio) : QVariant(Plano(p.tipoCambio));
    case 6: return p.numOperacion;
    case 7: return p.rfcEmisorCtaOrd;
    case 8: return p.nomBancoOrdExt;
    case 9: return p.ctaOrdenante;
    case 10: return p.rfcEmisorCtaBen;
    case 11: return p.ctaBeneficiario;
    case 12: return p.tipoCadPago;
    case 13: return p.certPago;
    case 14: return p.cadPago;
    case 15: return p.selloPago;
    case 16: return tipo ? QVariant(p.controlRP) : QVariant(QString::number(p.controlRP));
  }
  return {};
}

// The same pairing by position holds here: entry 11, EquivalenciaDR, is case 11 of data.
const std::vector<ColumnaModelo>& ModeloDocumentosPago::Columnas() const {
  static const std::vector<ColumnaModelo> c = {
      {"IdDocumento", 2150}, {"Serie", 800},       {"Folio", 800},         {"Parcialidad", 1000}, {"ImpSaldoAnt", 1800},
      {"ImpPagado", 1800},   {"ImpSaldoInsoluto", 1800}, {"MonedaDR", 2000}, {"TCambioDR", 0},     {"MetodoPagoDR", 0},
      {"EstaEnElSistema", 0}, {"EquivalenciaDR", 1100}, {"ObjetoImp", 1100}};
  return c;
}

QVariant ModeloDocumentosPago::data(const QModelIndex& i, int rol) const {
  if (!i.isValid() || i.row() >= Filas() || (rol != Qt::DisplayRole && rol != Qt::UserRole)) return {};
  const DocumentoPago& d = docs_.at(i.row());
  const bool tipo = rol == Qt::UserRole;
  // The mask shows two decimals, 1234.5 as "$1,234.50", while UserRole hands over the Decimal with
  // whatever decimals it has.
  auto importe = [tipo](const Decimal& v) {
    return tipo ? QVariant::fromValue(v) : QVariant(FormatoMascara(v, kMascaraImporteDR));
  };
  switch (i.column()) {
    case 0: return d.idDocumento;
    case 1: return d.serieF;
    case 2: return tipo ? QVariant(d.folioF) : QVariant(QString::number(d.folioF));
    case 3: return tipo ? QVariant(d.numParcialidad) : QVariant(QString::number(d.numParcialidad));
    case 4: return importe(d.impSaldoAnt);
    case 5: return importe(d.impPagado);
    case 6: return importe(d.impSaldoInsoluto);
    case 7: return d.monedaDR;
    case 8: return tipo ? QVariant::fromValue(d.tipoCambioDR) : QVariant(FormatoMascara(d.tipoCambioDR, kMascaraTipoCambioDR));
    case 9: return d.metodoPagoDR;
    case 10: return tipo ? QVariant(d.estaEnElSistema) : QVariant(QString::number(d.estaEnElSistema));
    // Shown through Plano because the exchange rate mask has room for six decimals only:
    // 0.05123456 would lose its last two.
    case 11: return tipo ? QVariant::fromValue(d.equivalenciaDR) : QVariant(Plano(d.equivalenciaDR));
    case 12: return d.objetoImpDR;
  }
  return {};
}

const std::vector<ColumnaModelo>& ModeloImpuestosDR::Columnas() const {
  static const std::vector<ColumnaModelo> c = {{"TipoImpuesto", 1100}, {"Base", 1700},    {"Impuesto", 1000},
                                               {"TipoFactor", 800},    {"TasaOCuota", 1200}, {"Importe", 1800},
                                               {"Control", 0},         {"Partida", 200},  {"BaseF", 500},
                                               {"TotalF", 500}};
  return c;
}

QVariant ModeloImpuestosDR::data(const QModelIndex& i, int rol) const {
  if (!i.isValid() || i.row() >= Filas()) return {};
  // Alignment is answered before the role filter below, which would otherwise return an empty
  // value for it. Base and amount go to the right.
  if (rol == Qt::TextAlignmentRole && (i.column() == 1 || i.column() == 5))
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (rol != Qt::DisplayRole && rol != Qt::UserRole) return {};
  const ImpuestoDR& m = imp_.at(i.row());
  const bool tipo = rol == Qt::UserRole;
  auto opcional = [tipo](const std::optional<Decimal>& v) {
    // A missing figure is a null value for code and an empty cell on screen, so it can be told
    // from a real zero.
    if (!v) return QVariant(tipo ? QVariant() : QVariant(QString()));
    return tipo ? QVariant::fromValue(*v) : QVariant(Plano(*v));
  };
  switch (i.column()) {
    case 0: return m.tipo;
    case 1: return tipo ? QVariant::fromValue(m.base) : QVariant(FormatoMascara(m.base, kMascaraImpuestoDR));
    case 2: return m.impuesto;
    case 3: return m.tipoFactor;
    case 4: return tipo ? QVariant::fromValue(m.tasa) : QVariant(FormatoMascara(m.tasa, kMascaraTasaDR));
    case 5: return tipo ? QVariant::fromValue(m.importe) : QVariant(FormatoMascara(m.importe, kMascaraImpuestoDR));
    // The Control column has no field behind it and is empty for both roles; its case keeps the
    // later columns in step with the headings.
    case 6: return QString();
    case 7: return tipo ? QVariant(m.partida) : QVariant(QString::number(m.partida));
    case 8: return opcional(m.baseF);
    case 9: return opcional(m.totalF);
  }
  return {};
}

const std::vector<ColumnaModelo>& ModeloBusquedaPago::Columnas() const {
  static const std::vector<ColumnaModelo> c = {
      {"", 300},     {"Serie", 900},    {"Folio", 900},       {"Fecha", 1500},        {"Total", 1600},
      {"Moneda", 1700}, {"Ult. Parcialidad", 0}, {"Ultimo Pago", 0}, {"Saldo", 1600}, {"FolioFiscal", 0},
      {"TipoCambioFac", 0}, {"MetodoPagoFac", 0}};
  return c;
}

// Adds a tooltip to the check column, whose heading is empty; all other requests go to the shared
// method.
QVariant ModeloBusquedaPago::headerData(int seccion, Qt::Orientation o, int rol) const {
  if (o == Qt::Horizontal && seccion == 0 && rol == Qt::ToolTipRole) return QStringLiteral("Marque los documentos que desea agregar.");
  return ModeloPagosBase::headerData(seccion, o, rol);
}

QVariant ModeloBusquedaPago::data(const QModelIndex& i, int rol) const {
  if (!i.isValid() || i.row() >= Filas()) return {};
  const FilaBusqueda& f = filas_.at(i.row());
  // The check column answers only for its check state. An empty value for the other roles keeps
  // text out of the cell, and the code below can count on a column from 1 up.
  if (i.column() == 0) return rol == Qt::CheckStateRole ? QVariant(f.marcado ? Qt::Checked : Qt::Unchecked) : QVariant();
  if (rol == Qt::TextAlignmentRole) {
    if (i.column() == 4 || i.column() == 8) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant(Qt::AlignCenter);
  }
  if (rol != Qt::DisplayRole && rol != Qt::UserRole) return {};
  const bool tipo = rol == Qt::UserRole;
  const CandidatoPago& c = f.documento;
  auto dinero = [tipo](const Decimal& v) { return tipo ? QVariant::fromValue(v) : QVariant(FormatoMascara(v, kMascaraDinero)); };
  switch (i.column()) {
    case 1: return c.serie;
    case 2: return tipo ? QVariant(c.folio) : QVariant(QString::number(c.folio));
    // UserRole keeps the date with its time, so two documents of one day can still be ordered; the
    // text drops the time.
    case 3: return tipo ? QVariant(c.fecha) : QVariant(FechaCorta(c.fecha.date()));
    case 4: return dinero(c.total);
    case 5: return c.moneda;
    case 6: return tipo ? QVariant(f.ultimaParcialidad) : QVariant(QString::number(f.ultimaParcialidad));
    case 7: return dinero(f.ultimoPago);
    case 8: return dinero(f.saldo);
    case 9: return c.uuid;
    case 10: return dinero(c.tipoCambio);
    case 11: return c.metodoPago;
  }
  return {};
}

// Without this flag the view shows the box but does not let the user toggle it. The other cells
// keep the default flags.
Qt::ItemFlags ModeloBusquedaPago::flags(const QModelIndex& i) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(i);
  if (i.isValid() && i.column() == 0 && i.row() < Filas()) f |= Qt::ItemIsUserCheckable;
  return f;
}

// The only write path of the model: a check state in column 0. Returning false tells the view that
// nothing was stored.
bool ModeloBusquedaPago::setData(const QModelIndex& i, const QVariant& v, int rol) {
  if (!i.isValid() || i.row() >= Filas() || i.column() != 0 || rol != Qt::CheckStateRole) return false;
  // Only a full check marks the row; a partial state counts as unmarked.
  filas_.at(i.row()).marcado = v.toInt() == Qt::Checked;
  // Views repaint the cell on this signal, and listeners can call Marcados from it, since the mark
  // is already stored.
  emit dataChanged(i, i, {Qt::CheckStateRole});
  return true;
}

// Counted afresh from the rows at each call, so there is no separate counter to keep in step with
// setData.
int ModeloBusquedaPago::Marcados() const {
  return static_cast<int>(std::count_if(filas_.begin(), filas_.end(), [](const FilaBusqueda& f) { return f.marcado; }));
}
