/*
 * Holds the logic of editing one related document of a payment together with its taxes. Abre fills
 * the public fields from the capture and the database; a new paid amount then recomputes the
 * unpaid balance and the share of each tax. Tax rows are added, changed and removed in memory
 * until Acepta checks the document and stores it with its taxes in one transaction. VImpuestos and
 * partidaDet carry a pending change from ModificaImpuesto to AgregaImpuesto. Abre has to succeed
 * first, because Acepta stores under the control_ and partidaTempDR_ it read.
 */
#include "capture/pagos/DetallePago.h"

#include "capture/pagos/AlmacenPagos.h"
#include "capture/pagos/CapturaPagos.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "platform/sesion/Sesion.h"

namespace {

const QString kTitulo = QStringLiteral("TRAMELOX");

Rechazo Aviso(const QString& control, const QString& texto, bool colorea = true) {
  return Rechazo{control, texto, kTitulo, Icono::Exclamacion, colorea};
}

// The sign and the thousands commas go before parsing, so "$1,234.50" is read as 1234.50. Text
// that is no number gives an empty optional, which CalcularImpuesto turns into 0 and
// AgregaImpuesto into a refusal.
std::optional<Decimal> Numero(const QString& texto) {
  QString t = texto;
  t.remove(QLatin1Char('$')).remove(QLatin1Char(','));
  return Decimal::Analiza(t.trimmed());
}

}  // namespace

// A tasa of "0.16" on a base of 1000 gives 160; "Rango" with a rango of 0.08 gives 80.
Decimal CalcularImpuesto(const QString& tasa, const Decimal& rango, const Decimal& base) {
  if (tasa == QLatin1String("Rango")) return rango * base;
  if (const auto t = Numero(tasa)) return *t * base;
  return Decimal(0);
}

bool DetallePago::Abre(int fila) {
  if (fila < 1 || fila > captura_.partidaDR()) return false;
  documento = captura_.documentos.at(fila - 1);
  control_ = captura_.ControlActual();
  // The last document's taxes, total and pending change are dropped before the first read, so none
  // of them can mix with this document's.
  partidaTempDR_.reset();
  impuestos.clear();
  partidaDetImpuesto = 0;
  VImpuestos = 0;
  partidaDet = 0;
  dTotalDocumentoDR.reset();
  try {
    AlmacenPagos a = captura_.Almacen();
    // Empty when no scratch row is found for this document: the editor still opens, without taxes,
    // and Acepta then refuses to store.
    partidaTempDR_ = a.PartidaDe(captura_.FolioTempDRPago, control_, documento.idDocumento);
    // The total of this document, read at each opening; none for a document
    // outside this system.
    if (documento.estaEnElSistema == 1) dTotalDocumentoDR = a.TotalDocumento(documento.serieF, documento.folioF);
    if (partidaTempDR_) {
      for (ImpuestoDR i : a.Impuestos(captura_.FolioTempDRPago, control_, *partidaTempDR_)) {
        // The grid's numbers restart at 1 on each opening, in the order the taxes are read;
        // AgregaImpuesto goes on from this counter.
        i.partida = ++partidaDetImpuesto;
        i.baseF = a.BaseFactura(documento.serieF, documento.folioF, i.impuesto, i.tasa, i.tipoFactor);
        i.totalF = dTotalDocumentoDR;
        impuestos.push_back(i);
      }
    }
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
    return false;
  }
  captura_.partidaIDDR = fila;
  abierto_ = true;
  return true;
}

void DetallePago::CambiaSaldoAnterior(const Decimal& v) {
  documento.impSaldoAnt = v;
  documento.impSaldoInsoluto = documento.impSaldoAnt - documento.impPagado;
}

// The balance follows the payment first, then the taxes: 1160 owed less 580 paid leaves 580.
Decimal DetallePago::CambiaImportePagado(const Decimal& v) {
  documento.impPagado = v;
  documento.impSaldoInsoluto = documento.impSaldoAnt - documento.impPagado;
  return CalculaBaseImpuestosDR(v);
}

Decimal DetallePago::CalculaBaseImpuestosDR(const Decimal& pagado) {
  if (impuestos.empty()) return pagado;
  for (ImpuestoDR& i : impuestos) {
    if (i.tipo != QLatin1String("Traslado") && i.tipo != QLatin1String("Retencion")) continue;
    // Without the invoice's base or total there is no share to take.
    if (!i.baseF || !dTotalDocumentoDR || dTotalDocumentoDR->EsCero()) continue;
    // The share paid of the invoice is applied to the tax's base in the invoice: with baseF 1000,
    // a total of 1160 and 580 paid, the share is 50 percent and the base 500.
    const Decimal base = *i.baseF * ((pagado * Decimal(100)) / *dTotalDocumentoDR) / Decimal(100);
    // Taken from the unrounded base, so the amount is rounded once and not twice; a base of 500 at
    // 0.16 gives 80.
    i.importe = (i.tasa * base).Redondea(6);
    i.base = base.Redondea(6);
  }
  return Decimal(0);
}

// Checks run in a fixed order and stop at the first refusal, whose message is shown here; the grid
// is untouched until all have passed. A database error goes through ReportaError instead of the
// message box.
std::optional<Rechazo> DetallePago::AgregaImpuesto(const EntradaImpuesto& e) {
  Mensajes& m = *captura_.sesion().mensajes;
  auto falla = [&m](Rechazo r) -> std::optional<Rechazo> {
    m.Muestra(r.texto, r.titulo, r.icono);
    return r;
  };
  if (e.tipo != QLatin1String("Traslado") && e.tipo != QLatin1String("Retencion"))
    return falla(Aviso(QStringLiteral("txtTipoImpuesto"), QStringLiteral("El tipo de Impuesto es requerido.")));
  if (e.impuesto.trimmed().isEmpty())
    return falla(Aviso(QStringLiteral("txtImpuesto"), QStringLiteral("El Impuesto es requerido.")));
  AlmacenPagos a = captura_.Almacen();
  try {
    if (!a.ExisteImpuesto(e.impuesto))
      return falla(Aviso(QStringLiteral("txtImpuesto"), QStringLiteral("El Impuesto no es Válido.")));
    if (e.tipoFactor.trimmed().isEmpty())
      return falla(Aviso(QStringLiteral("txtTipoFactor"), QStringLiteral("El Tipo Factor es requerido.")));
    if (!a.ExisteTipoFactor(e.tipoFactor))
      return falla(Aviso(QStringLiteral("txtTipoFactor"), QStringLiteral("El Tipo Factor no es Válido.")));
  } catch (const ErrorBD& err) {
    captura_.ReportaError(err);
    return Rechazo{QString(), err.texto, kTitulo, Icono::Critico, false};
  }
  // An exempt tax may come without a rate; the empty text is then read as "0" below, so it is
  // stored with rate 0.
  const bool exento = e.tipoFactor == QLatin1String("Exento");
  if (!exento && e.tasa.trimmed().isEmpty())
    return falla(Aviso(QStringLiteral("txtTasaOCuota"), QStringLiteral("La Tasa O Cuota es requerido.")));
  Decimal tasa;
  if (e.tasa == QLatin1String("Rango")) {
    tasa = e.rango;
  } else if (const auto t = Numero(e.tasa.trimmed().isEmpty() ? QStringLiteral("0") : e.tasa)) {
    tasa = *t;
  } else {
    return falla(Aviso(QStringLiteral("txtTasaOCuota"), QStringLiteral("La Tasa O Cuota no es Válida.")));
  }
  ImpuestoDR i;
  i.tipo = e.tipo;
  i.base = e.base.Redondea(6);
  i.impuesto = e.impuesto.trimmed();
  i.tipoFactor = e.tipoFactor.trimmed();
  i.tasa = tasa.Redondea(6);
  i.importe = e.importe.Redondea(6);
  // Writing over a row needs both the mode and a partidaDet inside the grid; these fields are
  // public, so anything else falls back to appending rather than reaching a row that does not
  // exist.
  if (VImpuestos == 0 || partidaDet < 1 || partidaDet > static_cast<int>(impuestos.size())) {
    i.partida = ++partidaDetImpuesto;
    // The base as entered, before rounding, becomes the row's invoice base, of which the
    // recalculation below takes the share paid.
    i.baseF = e.base;
    i.totalF = dTotalDocumentoDR;
    impuestos.push_back(i);
  } else {
    ImpuestoDR& f = impuestos.at(partidaDet - 1);
    // A changed row keeps its number and its invoice figures. When it has a baseF and the document
    // a nonzero total, the recalculation below replaces the entered base and amount; otherwise the
    // entered ones stay.
    i.partida = f.partida;
    i.baseF = f.baseF;
    i.totalF = f.totalF;
    f = i;
  }
  VImpuestos = 0;
  CalculaBaseImpuestosDR(documento.impPagado);
  return std::nullopt;
}

// Besides returning the entry, this arms the next AgregaImpuesto to write over the row; without
// that call the grid does not change.
std::optional<EntradaImpuesto> DetallePago::ModificaImpuesto(int fila) {
  if (impuestos.empty() || fila < 1 || fila > static_cast<int>(impuestos.size())) return std::nullopt;
  const ImpuestoDR& i = impuestos.at(fila - 1);
  EntradaImpuesto e;
  e.tipo = i.tipo;
  e.impuesto = i.impuesto;
  e.tipoFactor = i.tipoFactor;
  // The rate goes back as plain number text, 0.16 as "0.160000", which Numero can read again; a
  // rate once chosen through "Rango" also returns as a number.
  e.tasa = FormatoMascara(i.tasa, QStringLiteral("###0.000000"));
  e.base = i.base;
  e.importe = i.importe;
  partidaDet = fila;
  VImpuestos = 2;
  return e;
}

// The remaining rows keep their numbers and the counter does not go back: after removing 2 from 1,
// 2, 3 the next tax gets 4, so no number repeats.
void DetallePago::EliminaImpuesto(int fila) {
  if (impuestos.empty()) return;
  if (fila >= 1 && fila <= static_cast<int>(impuestos.size())) impuestos.erase(impuestos.begin() + (fila - 1));
  if (impuestos.empty())
    captura_.sesion().mensajes->Muestra(QStringLiteral("No existen Impuestos"), QStringLiteral("TRAMELOX (validando partidas)"),
                                        Icono::Informacion);
  // Removing a row shifts those below it, so partidaDet might now point to another tax; a pending
  // change is dropped and the next entry is appended.
  VImpuestos = 0;
}

std::optional<Rechazo> DetallePago::Acepta(const QString& textoObjetoImp) {
  Sesion& s = captura_.sesion();
  Mensajes& m = *s.mensajes;
  auto falla = [&m](Rechazo r) -> std::optional<Rechazo> {
    m.Muestra(r.texto, r.titulo, r.icono);
    return r;
  };
  DocumentoPago& d = documento;
  if (d.numParcialidad == 0)
    return falla(Aviso(QStringLiteral("txtNumParcialidad"), QStringLiteral("La Parcialidad debe ser diferente a Cero,")));
  // The amount rules hold for "PPD" documents only; with another payment method the balances are
  // not checked.
  if (d.metodoPagoDR == QLatin1String("PPD")) {
    auto simple = [](const char* control, const char* texto) {
      return Rechazo{QString::fromLatin1(control), QString::fromUtf8(texto), kTitulo, Icono::Ninguno, false};
    };
    if (d.impSaldoAnt <= Decimal(0))
      return falla(simple("TDBImpSaldoAnt", "El Importe Saldo Anterior debe ser mayor a cero."));
    if (d.impPagado <= Decimal(0)) return falla(simple("TDBImpPagado", "El Importe Pagado debe ser mayor a cero."));
    if (d.impSaldoInsoluto < Decimal(0))
      return falla(simple("TDBImpSaldoInsoluto", "El Importe Saldo Insoluto debe ser mayor o igual a cero."));
    // Both sides are compared in cents, since the amounts may carry more decimals: 100.004 less 40
    // matches a balance of 60.00.
    if (d.impSaldoInsoluto.Redondea(2) != (d.impSaldoAnt - d.impPagado).Redondea(2))
      return falla(simple("TDBImpSaldoInsoluto",
                          "El Importe Saldo Insoluto debe igual al Importe Saldo Anterior menos el Importe Pagado."));
  }
  AlmacenPagos a = captura_.Almacen();
  try {
    if (!a.ExisteMoneda(d.monedaDR))
      return falla(Aviso(QStringLiteral("txtMonedaDR"), QStringLiteral("La Moneda del documento no es Válida.")));
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
    return Rechazo{QString(), e.texto, kTitulo, Icono::Critico, false};
  }
  if (d.equivalenciaDR <= Decimal(0))
    return falla(Aviso(QStringLiteral("TDBEquivalenciaDR"), QStringLiteral("La Equivalencia del documento debe ser mayor a cero.")));
  if (d.objetoImpDR.isEmpty())
    return falla(Aviso(QString(), QStringLiteral("El campo Objeto Imp es requerido."), false));
  if (d.objetoImpDR == QLatin1String("02") && impuestos.empty())
    return falla(Aviso(QString(),
                       QStringLiteral("El Campo Objeto Imp es ") + textoObjetoImp +
                           QStringLiteral(" y no se indicaron Impuestos, agregue impuestos o seleccione otra clave."),
                       false));
  // What the grid shows is what is stored.
  DocumentoPago guardado = d;
  // Rounding goes into the copy, so the editor still holds its own amounts if storing is refused
  // below.
  guardado.impSaldoAnt = d.impSaldoAnt.Redondea(2);
  guardado.impPagado = d.impPagado.Redondea(2);
  guardado.impSaldoInsoluto = d.impSaldoInsoluto.Redondea(2);
  guardado.tipoCambioDR = d.tipoCambioDR.Redondea(6);
  guardado.equivalenciaDR = d.equivalenciaDR.Redondea(6);
  const QString yaNoExiste = QStringLiteral("El documento relacionado ya no existe.");
  try {
    Transaccion t(*s.oConexion);
    const auto actual =
        partidaTempDR_ ? a.Documento(captura_.FolioTempDRPago, control_, *partidaTempDR_) : std::nullopt;
    // The scratch row is read again because it may have gone, or its PARTIDA may belong to another
    // document, since the editor opened. Storing without this check could overwrite that other
    // document.
    if (!actual || actual->idDocumento.compare(d.idDocumento, Qt::CaseInsensitive) != 0)
      return falla(Aviso(QString(), yaNoExiste, false));
    guardado.partida = *partidaTempDR_;
    a.ActualizaDocumento(captura_.FolioTempDRPago, control_, guardado);
    // Document and taxes are replaced before the single Confirma, so the stored taxes are those of
    // the grid that was accepted with this document.
    a.ReemplazaImpuestos(captura_.FolioTempDRPago, control_, *partidaTempDR_, impuestos);
    t.Confirma();
  } catch (const ErrorBD& e) {
    captura_.ReportaError(e);
    return Rechazo{QString(), e.texto, kTitulo, Icono::Critico, false};
  }
  // The editor closes only after the commit; on a refusal or an error it stays open with its
  // fields for another try. The capture is told last, with the key of the payment that was edited.
  captura_.partidaIDDR = 0;
  abierto_ = false;
  captura_.DocumentoEditado(control_, guardado);
  return std::nullopt;
}
