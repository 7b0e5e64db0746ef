/*
 * Builds the CFDI 4.0 node tree of one stored document from its database rows. Carga finds the
 * document's tables through its series and hands the header row to ArmaReciboPago for a payment
 * receipt or to ArmaFactura for the other kinds; both resolve shared values with
 * ResuelveEncabezado and append children to the same root in a fixed order. A failure gives an
 * empty result with its reason in *error, which stays empty when the series or its kind is
 * unknown. A thread-local chain of CargaUnicaDocumento scopes lets CargaDocumentoCfdi and
 * LeeDocumentoCfdi share one load of a document.
 */
#include "cfdi/DocumentoCfdi.h"

#include <QHash>
#include <utility>

#include "cfdi/ConsultasCfdi.h"
#include "cfdi/Detallista.h"
#include "cfdi/Pagos20.h"
#include "cfdi/TextoCfdi.h"
#include "cfdi/cartaporte/CartaPorte20.h"
#include "cfdi/cartaporte/CartaPorte31.h"
#include "cfdi/comercioexterior/ComercioExterior.h"
#include "cfdi/complementos/NodosComplementos.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

using namespace cfdi;
namespace q = consultas_cfdi;

namespace {

// The SAT's generic RFCs, for the general public and for foreign receivers. AgregaReceptor gives a
// receiver with either of them the place of issue as postal code and 616 as regime.
const QString kRfcPublico = QStringLiteral("XAXX010101000");
const QString kRfcExtranjero = QStringLiteral("XEXX010101000");
const QString kComercioExterior = QStringLiteral("CExterior");
const QString kPagos20 = QStringLiteral("CRPagos2.0");

// Ties the kind of document a series issues to its header and line tables. The table names go into
// SQL text through arg, so they must stay constants of this list and not come from a row.
struct ParTablas {
  const char* tipo;
  const char* encabezado;
  const char* detalle;
};
constexpr ParTablas kTablas[] = {
    {"Facturas", "FACTURAS", "DETFAC"},   {"NotasCred", "NOTASCRED", "DETNCRED"},
    {"NotasCargo", "NOTASCARGO", "DETNCARGO"}, {"NotasDesc", "NOTASDESC", "DETNDESC"},
    {"Pagos", "PAGOS", "DETPAGOS"},       {"Traslados", "TRASLADOS", "DETTRASLADOS"},
};

// Key and decimals of a currency; decimals -1 when the catalog lacks it.
struct Moneda {
  QString clave;
  int decimales = -1;
};

// Date and time without zone or fraction of a second, such as 2024-03-05T09:07:00; an invalid date
// gives an empty string.
QString Fecha(const QDateTime& f) {
  return f.isValid() ? f.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

// What the header rows give to both kinds of document.
struct Encabezado {
  // Both pointers are borrowed from the caller's rows, so an Encabezado must not outlive them, and
  // the rows must stay where they are while it is in use.
  Registros* fila = nullptr;
  const Registros* claves = nullptr;  // the header's catalog keys (and an invoice's tax counts)
  QString tipo;          // kind letter
  QString metodoPago;
  QString lugarExpedicion;
  QString regimen;
  QString exportacion;
  QString complemento;
  Moneda moneda;
  QString formaPago;
  // Set by ReceptorGlobal. It switches the lines to fixed product and unit keys with quantity 1,
  // and leaves out retentions, customs entries and property accounts.
  bool global = false;
  // A stamped document written again as it was stamped: its keys as stored, not
  // as today's catalogs still list them.
  bool comoSellado = false;
};

// Adds the node when the document has a row of global information and hands its periodicity back
// untrimmed. Without a row *periodicidad keeps the caller's value, which is why the callers pass
// an empty string.
void AgregaInformacionGlobal(Conexion& con, const DocumentoCfdi& d, NodoCfdi& raiz, QString* periodicidad) {
  Registros r = con.Consulta(q::kInformacionGlobal, {d.serie, d.folio});
  if (!r.Siguiente()) return;
  *periodicidad = r.Texto("PERIODICIDAD");
  raiz.Hijo(QStringLiteral("cfdi:InformacionGlobal"))
      .Atributo(QStringLiteral("Periodicidad"), r.Texto("PERIODICIDAD").trimmed())
      .Atributo(QStringLiteral("Meses"), r.Texto("MESES").trimmed())
      .Atributo(QStringLiteral("Año"), r.Texto("ANIO").trimmed());
}

void AgregaRelacionados(Conexion& con, const DocumentoCfdi& d, NodoCfdi& raiz) {
  Registros tipos = con.Consulta(q::kTiposRelacion, {d.serie, d.folio});
  while (tipos.Siguiente()) {
    const bool nulo = tipos.EsNulo("TIPORELACION");
    const QString tipo = tipos.Texto("TIPORELACION");
    // A null relation type needs a statement of its own, because in SQL a comparison with NULL
    // matches no row and the group would come out without its UUIDs.
    Registros uuids = nulo ? con.Consulta(q::kUuidsRelacionNulos, {d.serie, d.folio})
                           : con.Consulta(q::kUuidsRelacion, {d.serie, d.folio, tipo});
    // `grupo` refers to the child just appended to raiz, so it is filled completely before the
    // next turn appends another.
    NodoCfdi& grupo = raiz.Hijo(QStringLiteral("cfdi:CfdiRelacionados"));
    grupo.Atributo(QStringLiteral("TipoRelacion"), tipo.trimmed());
    while (uuids.Siguiente())
      grupo.Hijo(QStringLiteral("cfdi:CfdiRelacionado")).Atributo(QStringLiteral("UUID"), uuids.Texto("UUID").trimmed());
  }
}

// The regime comes as a parameter and not from the issuer's row, since ArmaFactura may replace the
// header's regime for a global invoice.
void AgregaEmisor(const Registros& v, NodoCfdi& raiz, const QString& regimen) {
  NodoCfdi& e = raiz.Hijo(QStringLiteral("cfdi:Emisor"));
  e.Atributo(QStringLiteral("Rfc"), v.Texto("EMISOR_RFC").toUpper().trimmed())
      .Atributo(QStringLiteral("Nombre"), v.Texto("EMISOR_NOMBRE").toUpper().trimmed())
      .Atributo(QStringLiteral("RegimenFiscal"), regimen.trimmed());
  if (!v.EsNulo("EMISOR_FACATRADQUIRENTE") && !v.Texto("EMISOR_FACATRADQUIRENTE").isEmpty())
    e.Atributo(QStringLiteral("FacAtrAdquirente"), v.Texto("EMISOR_FACATRADQUIRENTE").trimmed());
}

void AgregaReceptor(const Registros& h, const Encabezado& e, NodoCfdi& raiz) {
  const QString rfc = h.Texto("RFC");
  // A generic RFC stands for no particular taxpayer, so the stored postal code and regime are
  // ignored for it further down.
  const bool generico = rfc == kRfcPublico || rfc == kRfcExtranjero;
  NodoCfdi& r = raiz.Hijo(QStringLiteral("cfdi:Receptor"));
  r.Atributo(QStringLiteral("Rfc"), rfc.toUpper().trimmed())
      .Atributo(QStringLiteral("Nombre"), h.Texto("NOMBRE").toUpper().trimmed())
      .Atributo(QStringLiteral("DomicilioFiscalReceptor"),
                generico ? e.lugarExpedicion : Limpia(h.Texto("CP")));
  const QString residencia = h.Texto("ResidenciaFiscal").trimmed();
  const QString registro = h.Texto("NumRegIdTrib").trimmed();
  // Foreign-trade documents are the ones of the kind the forms store, "CExterior".
  // A foreign receiver's residence and tax id are written as given, so that the
  // rules name the one missing; a national receiver's only as a pair.
  const bool exterior = !e.global && e.complemento == kComercioExterior;
  const bool extranjero = rfc.toUpper().trimmed() == kRfcExtranjero;
  const bool ambos = !residencia.isEmpty() && !registro.isEmpty();
  // The second argument marks CFDI 4.0, where a foreign receiver's residence is written even
  // without a tax id.
  if (LlevaResidenciaFiscal(exterior, true, rfc, residencia, registro))
    r.Atributo(QStringLiteral("ResidenciaFiscal"), Limpia(residencia));
  // In a foreign-trade document, receiver XEXX010101000 with residence USA and no tax id gets
  // ResidenciaFiscal alone, and with just the tax id gets NumRegIdTrib alone. A national receiver
  // that has one of the two gets neither.
  if (exterior && (ambos || (extranjero && !registro.isEmpty())))
    r.Atributo(QStringLiteral("NumRegIdTrib"), Limpia(registro));
  r.Atributo(QStringLiteral("RegimenFiscalReceptor"),
             generico ? QStringLiteral("616") : h.Texto("RegimenFiscalReceptor").trimmed());
  r.Atributo(QStringLiteral("UsoCFDI"), e.global ? QStringLiteral("S01") : Limpia(h.Texto("UsoCFDI")));
}

// A concept's amount, or its tax's, is written with the decimals its rounding gave
// it: the product (Cantidad x ValorUnitario, Base x TasaOCuota) rounded to six
// decimals with six; an amount rounded to the currency instead (2868.11 x 0.16
// kept as 458.90) with the currency's decimals, as the SAT checks it against the
// product at the decimals it is written with.
QString ImporteRedondeado(const Decimal& producto, const Decimal& importe, int decimalesMoneda) {
  // For 2868.11 x 0.16 the product is 458.8976; it differs from a stored 458.90, which two
  // decimals hold exactly, so two are used. A stored 458.8976 equals the product and takes six.
  // Decimals of -1 (currency not in the catalog) also end in six, as does an amount that the
  // currency's decimals cannot hold.
  if (producto.Redondea(6) != importe && decimalesMoneda >= 0 && decimalesMoneda < 6 &&
      importe.Redondea(decimalesMoneda) == importe)
    return Numero(importe, decimalesMoneda);
  return Numero(importe, 6);
}

// The decimals a number is written with.
int DecimalesEscritos(const QString& numero) {
  // "458.90" gives 6 - 3 - 1 = 2, and "458", without a point, gives 0.
  const qsizetype punto = numero.indexOf(u'.');
  return punto < 0 ? 0 : int(numero.size() - punto - 1);
}

}  // namespace

// Makes the rounding rule of the concepts available to other builders, so that their amounts come
// out with the same decimals.
QString ImporteEscrito(const Decimal& producto, const Decimal& importe, int decimalesMoneda) {
  return ImporteRedondeado(producto, importe, decimalesMoneda);
}

// Both values must match exactly. The public's RFC under another name is an ordinary invoice: its
// lines keep their own keys, though AgregaReceptor still treats the RFC as generic.
bool ReceptorGlobal(const QString& rfc, const QString& nombre) {
  return rfc == kRfcPublico && nombre == QLatin1String("PUBLICO EN GENERAL");
}

// Outside foreign trade, or with a blank residence, the answer is no. Otherwise a tax id is enough
// for any receiver, and without one the foreign RFC qualifies in CFDI 4.0 alone.
bool LlevaResidenciaFiscal(bool exterior, bool cfdi40, const QString& rfc, const QString& residencia, const QString& registro) {
  if (!exterior || residencia.trimmed().isEmpty()) return false;
  return !registro.trimmed().isEmpty() || (cfdi40 && rfc.toUpper().trimmed() == kRfcExtranjero);
}

// The peso needs no rate, and XXX is the key for no currency at all, so both omit TipoCambio; USD,
// or a currency text the catalog did not resolve, carries it.
bool LlevaTipoCambio(const QString& claveMoneda) {
  return claveMoneda != QLatin1String("MXN") && claveMoneda != QLatin1String("XXX");
}

// Rounds the discount to the decimals the line's amount is written with, so that both attributes
// agree. With quantity 1, price 100.555, amount 100.56 and a currency of two decimals, the product
// differs from the amount, the amount takes two decimals, and a discount of 10.126 becomes 10.13.
Decimal DescuentoConcepto(const Decimal& cantidad, const Decimal& precio, const Decimal& importe,
                          const Decimal& descuento, int decimalesMoneda) {
  const Decimal i = importe.Redondea(6);
  const QString escrito = ImporteRedondeado(cantidad.Redondea(6) * precio.Redondea(6), i, decimalesMoneda);
  return descuento.Redondea(6).Redondea(DecimalesEscritos(escrito));
}

namespace {

// One tax row of a line.
struct ImpuestoPartida {
  Decimal base, tasa, importe;
  QString impuesto, factor;
};
// The tax rows of each line (by CONTROL), transfers and retentions apart, in the
// order of the rows.
struct ImpuestosPartida {
  std::vector<ImpuestoPartida> traslados, retenciones;
};
// Reads the tax rows of the whole document at once and groups them by CONTROL, so that
// AgregaConceptos needs no query per line. The rows keep the order of the query within each group.
QHash<qint64, ImpuestosPartida> LeeImpuestos(Conexion& con, const DocumentoCfdi& d, bool comoSellado) {
  QHash<qint64, ImpuestosPartida> r;
  Registros t =
      con.Consulta(comoSellado ? q::kImpuestosPartidasComoSellados : q::kImpuestosPartidas, {d.serie, d.folio});
  while (t.Siguiente()) {
    if (t.EsNulo("CONTROL")) continue;  // belongs to no line
    const QString tipo = t.Texto("RETENCIONOTRASLADO");
    const bool traslado = tipo == QLatin1String("Traslado");
    // A row whose text is neither of the two is passed over and appears under no concept.
    if (!traslado && tipo != QLatin1String("Retencion")) continue;
    ImpuestosPartida& p = r[t.Entero("CONTROL")];
    (traslado ? p.traslados : p.retenciones)
        .push_back({t.DecimalDe("BASE"), t.DecimalDe("TASAOCUOTA"), t.DecimalDe("IMPORTE"), t.Texto("C_IMPUESTO"),
                    t.Texto("TIPOFACTOR")});
  }
  return r;
}

// Customs entry numbers by the CONTROL of their line. A line may have several, kept in query
// order; rows without CONTROL belong to no line and are skipped.
QHash<qint64, QStringList> LeeAduanas(Conexion& con, const DocumentoCfdi& d) {
  QHash<qint64, QStringList> r;
  Registros a = con.Consulta(q::kAduanasPartidas, {d.serie.trimmed(), d.folio});
  while (a.Siguiente())
    if (!a.EsNulo("CONTROL")) r[a.Entero("CONTROL")] << a.Texto("NOPEDIMENTOCONCATENADO").trimmed();
  return r;
}

void AgregaImpuestosConcepto(const ImpuestosPartida& filas, bool global, int decimales, NodoCfdi& concepto) {
  NodoCfdi impuestos{QStringLiteral("cfdi:Impuestos"), {}, {}};
  for (const bool traslado : {true, false}) {
    // Transfers run first, so leaving the loop here drops the retentions and nothing else.
    if (!traslado && global) break;
    NodoCfdi grupo{traslado ? QStringLiteral("cfdi:Traslados") : QStringLiteral("cfdi:Retenciones"), {}, {}};
    for (const ImpuestoPartida& t : traslado ? filas.traslados : filas.retenciones) {
      // A transfer whose factor is not a rate or quota, such as an exempt one, states its base,
      // tax and factor without rate or amount. A retention gets both whatever its factor.
      const bool completo = !traslado || EsTasaOCuota(t.factor);
      NodoCfdi& impuesto = grupo.Hijo(traslado ? QStringLiteral("cfdi:Traslado") : QStringLiteral("cfdi:Retencion"));
      impuesto.atributos.reserve(5);  // one block per line, not one per attribute
      impuesto.Atributo(QStringLiteral("Base"), Numero(t.base, 6))
          .Atributo(QStringLiteral("Impuesto"), ClaveImpuesto(t.impuesto))
          .Atributo(QStringLiteral("TipoFactor"), Limpia(t.factor))
          .AtributoSi(completo, QStringLiteral("TasaOCuota"), Numero(t.tasa, 6))
          .AtributoSi(completo, QStringLiteral("Importe"), ImporteRedondeado(t.base * t.tasa, t.importe, decimales));
    }
    if (!grupo.hijos.empty()) impuestos.hijos.push_back(std::move(grupo));
  }
  // An element with neither transfers nor retentions is left out: it says nothing.
  if (!impuestos.hijos.empty()) concepto.hijos.push_back(std::move(impuestos));
}

// Writes one cfdi:Concepto per line, joining the line with its taxes and customs entries through
// CONTROL. `decimales` is the currency's number of decimals, -1 when the catalog lacks the
// currency.
void AgregaConceptos(Conexion& con, const DocumentoCfdi& d, const QString& detalle, const Encabezado& e,
                     int decimales, NodoCfdi& raiz, const ComplementosCfdi* complementos) {
  NodoCfdi& conceptos = raiz.Hijo(QStringLiteral("cfdi:Conceptos"));
  // A fixed number of statements whatever the number of lines.
  const QHash<qint64, ImpuestosPartida> impuestos = LeeImpuestos(con, d, e.comoSellado);
  // The query is spared for global invoices and foreign-trade documents, whose concepts therefore
  // get no InformacionAduanera.
  const QHash<qint64, QStringList> aduanas =
      !e.global && e.complemento != kComercioExterior ? LeeAduanas(con, d) : QHash<qint64, QStringList>();
  Registros l =
      con.Consulta((e.comoSellado ? q::kPartidasComoSelladas : q::kPartidas).arg(detalle), {d.serie, d.folio});
  while (l.Siguiente()) {
    const QString articulo = l.Texto("ARTICULO").trimmed();
    const QString objeto = l.Texto("OBJETOIMP").trimmed();
    const qint64 control = l.Entero("CONTROL");
    // A global invoice's line counts as one sale whatever quantity its row holds. The amount and
    // the discount below must use this value too, or the product would not match the quantity
    // written.
    const Decimal cantidad = e.global ? Decimal(1) : l.DecimalDe("CANTIDAD");
    // The amount is formatted before the concept is built because the Descuento attribute copies
    // its number of decimals.
    const QString importe = ImporteRedondeado(cantidad * l.DecimalDe("PRECIO"), l.DecimalDe("IMPORTE"), decimales);
    const Decimal descuento = DescuentoConcepto(cantidad, l.DecimalDe("PRECIO"), l.DecimalDe("IMPORTE"),
                                                l.DecimalDe("DESCUENTOART"), decimales);
    NodoCfdi& c = conceptos.Hijo(QStringLiteral("cfdi:Concepto"));
    c.atributos.reserve(10);  // all a concept may carry, in one block
    c.Atributo(QStringLiteral("ClaveProdServ"), e.global ? QStringLiteral("01010101") : l.Texto("C_CLAVEPRODSERV").trimmed())
        .AtributoSi(!articulo.isEmpty(), QStringLiteral("NoIdentificacion"), Limpia(articulo))
        .Atributo(QStringLiteral("Cantidad"), Numero(cantidad, 6))
        .Atributo(QStringLiteral("ClaveUnidad"), e.global ? QStringLiteral("ACT") : Limpia(l.Texto("C_CLAVEUNIDAD")))
        .AtributoSi(!e.global && !l.Texto("UNIDAD").trimmed().isEmpty(), QStringLiteral("Unidad"),
                    Limpia(l.Texto("UNIDAD")))
        .Atributo(QStringLiteral("Descripcion"), e.global ? QStringLiteral("Venta") : Limpia(l.Texto("DESCRIPCION")))
        .Atributo(QStringLiteral("ValorUnitario"), Numero(l.DecimalDe("PRECIO"), 6))
        .Atributo(QStringLiteral("Importe"), importe)
        .AtributoSi(descuento > Decimal(0), QStringLiteral("Descuento"), Numero(descuento, DecimalesEscritos(importe)))
        .Atributo(QStringLiteral("ObjetoImp"), objeto);
    // Tax object 02 is the one whose taxes are broken down. value() gives an empty set for a line
    // without tax rows, and then no cfdi:Impuestos is added.
    if (objeto == QLatin1String("02")) AgregaImpuestosConcepto(impuestos.value(control), e.global, decimales, c);
    if (!e.global) {
      // The schema fixes the order of a concept's children: Impuestos, InformacionAduanera,
      // CuentaPredial and then the complement, so these steps cannot be swapped.
      for (const QString& pedimento : aduanas.value(control))
        c.Hijo(QStringLiteral("cfdi:InformacionAduanera")).Atributo(QStringLiteral("NumeroPedimento"), pedimento);
      const QString predial = l.Texto("CLAVEPREDIAL").trimmed();
      if (!predial.isEmpty()) c.Hijo(QStringLiteral("cfdi:CuentaPredial")).Atributo(QStringLiteral("Numero"), predial);
    }
    // Runs last, when the concept already has its standard attributes and children, so what the
    // callback appends follows them.
    if (complementos && complementos->concepto) complementos->concepto(con, d, int(control), c);
  }
}

// Writes the document's tax summary from three sources: the counts decide which parts exist, the
// header row gives the totals, and grouped queries give the detail. ArmaFactura does not call it
// for kinds T and P.
void AgregaResumenImpuestos(Conexion& con, const DocumentoCfdi& d, const Encabezado& e, int decimales,
                            NodoCfdi& raiz) {
  // The counts come in the same row as the catalog keys, so `e` must have been resolved from a row
  // of kClavesRevisionesEncabezado.
  const Registros& cuenta = *e.claves;
  if (cuenta.Entero("FILAS") == 0) return;
  const Registros& h = *e.fila;
  NodoCfdi impuestos{QStringLiteral("cfdi:Impuestos"), {}, {}};
  auto hay = [&](const char* tipo) { return cuenta.Entero(QLatin1String(tipo)) > 0; };
  if (!e.global && hay("RETENCIONES")) {
    impuestos.Atributo(QStringLiteral("TotalImpuestosRetenidos"), Numero(h.DecimalDe("TotalImpuestosRetenidos"), decimales));
    NodoCfdi& ret = impuestos.Hijo(QStringLiteral("cfdi:Retenciones"));
    Registros g =
        con.Consulta(e.comoSellado ? q::kGruposRetencionComoSellados : q::kGruposRetencion, {d.serie, d.folio});
    while (g.Siguiente())
      ret.Hijo(QStringLiteral("cfdi:Retencion"))
          .Atributo(QStringLiteral("Impuesto"), ClaveImpuesto(g.Texto("C_IMPUESTO")))
          .Atributo(QStringLiteral("Importe"), Numero(g.DecimalDe("IMPORTE"), decimales));
    // The empty group is the last child at this point, so pop_back removes exactly that one.
    if (ret.hijos.empty()) impuestos.hijos.pop_back();
  }
  if (hay("TRASLADOS")) {
    // Exempt transfers alone carry no total: they transfer no amount.
    impuestos.AtributoSi(hay("TASADOS"), QStringLiteral("TotalImpuestosTrasladados"),
                         Numero(h.DecimalDe("TotalImpuestosTrasladados"), decimales));
    // Appending here may move the children of `impuestos`, so `ret` must not be used from this
    // point on.
    NodoCfdi& tra = impuestos.Hijo(QStringLiteral("cfdi:Traslados"));
    Registros g = con.Consulta(e.comoSellado ? q::kGruposTrasladoComoSellados : q::kGruposTraslado, {d.serie, d.folio});
    while (g.Siguiente()) {
      const QString factor = g.Texto("TIPOFACTOR");
      tra.Hijo(QStringLiteral("cfdi:Traslado"))
          .Atributo(QStringLiteral("Base"), Numero(g.DecimalDe("BASE"), decimales))
          .Atributo(QStringLiteral("Impuesto"), ClaveImpuesto(g.Texto("C_IMPUESTO")))
          .Atributo(QStringLiteral("TipoFactor"), factor.trimmed())
          .AtributoSi(EsTasaOCuota(factor), QStringLiteral("TasaOCuota"), Numero(g.DecimalDe("TASAOCUOTA"), 6))
          .AtributoSi(EsTasaOCuota(factor), QStringLiteral("Importe"), Numero(g.DecimalDe("IMPORTE"), decimales));
    }
    if (tra.hijos.empty()) impuestos.hijos.pop_back();
  }
  if (!impuestos.Vacio()) raiz.hijos.push_back(std::move(impuestos));
}

// Prefix, namespace and schema location of the base document. Carga registers it first, and
// complements add theirs as they are attached.
const EspacioCfdi kEspacioCfdi{QStringLiteral("cfdi"), QStringLiteral("http://www.sat.gob.mx/cfd/4"),
                               QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/4/cfdv40.xsd")};
const EspacioCfdi kEspacioPagos{QStringLiteral("pago20"), QStringLiteral("http://www.sat.gob.mx/Pagos20"),
                                QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos20.xsd")};

// The parameters of the header's catalog keys (kClavesEncabezado).
QVariantList ValoresClaves(const Registros& h) {
  // The list follows the order of the '?' marks in the statement, with the currency given twice.
  // Carga appends seven pairs of series and folio to these eight values for the checks, so a
  // change in the statement must be matched in both places.
  const QString moneda = h.Texto("MONEDA").trimmed();
  return {h.Texto("TipoDeComprobante"), h.Texto("METODOPAGO"), h.Texto("SUCURSAL"), h.Texto("REGIMEN"),
          h.Texto("Exportacion").trimmed(), moneda, moneda, h.Texto("FORMAPAGO")};
}

// Values that both builders resolve from the header row in the same way, from
// its catalog keys (`k`, on its row). A value the catalog lacks stays as written
// (the kind and the payment form then stay empty, except in a stamped document
// written again as it was stamped, which keeps them as stored).
Encabezado ResuelveEncabezado(const Registros& k, Registros& h, bool comoSellado = false) {
  Encabezado e;
  e.fila = &h;
  e.claves = &k;
  e.comoSellado = comoSellado;
  const QString exportacion = h.Texto("Exportacion").trimmed();
  // Takes the catalog's key when the row has one and the stored text otherwise. `k` must already
  // stand on its row.
  auto claveO = [&](const char* columna, const QString& valor) {
    return k.EsNulo(QLatin1String(columna)) ? valor : k.Texto(QLatin1String(columna));
  };
  e.tipo = comoSellado ? claveO("TIPO", h.Texto("TipoDeComprobante")) : k.Texto("TIPO");
  e.metodoPago = claveO("METODOPAGO", h.Texto("METODOPAGO")).trimmed();
  // The place of issue the document was captured, checked and printed with;
  // the branch's postal code only for a header that holds none.
  e.lugarExpedicion = h.Texto("LugarExpedicion").trimmed();
  // A branch postal code of "0" counts as none, and the place of issue then stays empty.
  if (e.lugarExpedicion.isEmpty() && !k.EsNulo("CP") && k.Texto("CP") != QLatin1String("0"))
    e.lugarExpedicion = k.Texto("CP").trimmed();
  e.regimen = claveO("REGIMEN", h.Texto("REGIMEN"));
  e.exportacion = claveO("EXPORTACION", exportacion).trimmed();
  // A currency the catalog lacks keeps its stored text and decimals of -1, which ImporteRedondeado
  // takes as unknown.
  e.moneda = k.EsNulo("MONEDA") ? Moneda{h.Texto("MONEDA"), -1} : Moneda{k.Texto("MONEDA"), int(k.Entero("DECIMALES"))};
  e.formaPago = (comoSellado ? claveO("FORMAPAGO", h.Texto("FORMAPAGO")) : k.Texto("FORMAPAGO")).trimmed();
  e.complemento = h.Texto("COMPLEMENTO");
  e.global = ReceptorGlobal(h.Texto("RFC"), h.Texto("NOMBRE"));
  return e;
}

// Builds the invoice, note or transfer; the reason when it cannot be built whole.
// `serieEmisor` is the document's row of kSerieYEmisor, `claves` its row of
// kClavesRevisionesEncabezado.
QString ArmaFactura(Conexion& con, DocumentoCfdi& d, const QString& detalle, Registros& h, const Registros& serieEmisor,
                    const Registros& claves, const ComplementosCfdi* complementos, bool comoSellado) {
  const Encabezado e = ResuelveEncabezado(claves, h, comoSellado);
  // Carta Porte 1.0 belongs to CFDI 3.3; a 2.0 one missing its main rows is
  // refused before anything is built from it.
  if (e.complemento == QLatin1String("CPorte")) return QStringLiteral("La Carta Porte 1.0 no se admite en un CFDI 4.0.");
  QString error;
  const bool cartaPorte31 = e.complemento == ComplementoCartaPorte31();
  // Both complements that can refuse the document are built before the root gets any attribute,
  // and are attached further down in their place. An empty optional with an empty `error` means
  // that the document has none.
  std::optional<NodoCfdi> cartaPorte = (cartaPorte31 ? NodoCartaPorte31 : NodoCartaPorte20)(
      con, d.serie, d.folio, e.complemento, e.tipo, &error);
  if (!error.isEmpty()) return error;
  std::optional<NodoCfdi> comercioExterior =
      NodoComercioExterior(con, d.serie, d.folio, e.complemento, e.tipo, &error, comoSellado);
  if (!error.isEmpty()) return error;
  // Kinds T and P state zero SubTotal and Total, and carry no payment form, conditions, discount,
  // payment method or tax summary.
  const bool tp = e.tipo == QLatin1String("T") || e.tipo == QLatin1String("P");
  const Moneda& moneda = e.moneda;
  const int dec = moneda.decimales;
  const QString& formaPago = e.formaPago;
  NodoCfdi& c = d.comprobante;
  // CondicionesDePago follows the payment method: PUE gives CONTADO, and any other value, an empty
  // one included, gives CREDITO.
  c.Atributo(QStringLiteral("Version"), QStringLiteral("4.0"))
      .AtributoSi(!d.serie.trimmed().isEmpty(), QStringLiteral("Serie"), d.serie.trimmed())
      .Atributo(QStringLiteral("Folio"), QString::number(d.folio))
      .Atributo(QStringLiteral("Fecha"), Fecha(h.FechaHora("FECHA")))
      .AtributoSi(!tp && e.complemento != QLatin1String("RECEPCION_DE_PAGOS") && !formaPago.isEmpty(),
                  QStringLiteral("FormaPago"), formaPago)
      .Atributo(QStringLiteral("NoCertificado"), d.noCertificado.trimmed())
      .AtributoSi(!tp, QStringLiteral("CondicionesDePago"),
                  e.metodoPago == QLatin1String("PUE") ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"))
      .Atributo(QStringLiteral("SubTotal"), Numero(tp ? Decimal(0) : h.DecimalDe("SUBTOTAL"), dec))
      .AtributoSi(!tp && h.DecimalDe("DESCUENTO") > Decimal(0), QStringLiteral("Descuento"),
                  Numero(h.DecimalDe("DESCUENTO"), dec))
      .Atributo(QStringLiteral("Moneda"), moneda.clave)
      .AtributoSi(LlevaTipoCambio(moneda.clave), QStringLiteral("TipoCambio"), Numero(h.DecimalDe("TIPOCAMBIO"), 6))
      .Atributo(QStringLiteral("Total"), Numero(tp ? Decimal(0) : h.DecimalDe("TOTAL"), dec))
      .Atributo(QStringLiteral("TipoDeComprobante"), e.tipo.trimmed())
      .Atributo(QStringLiteral("Exportacion"), e.exportacion)
      .AtributoSi(!tp && !e.metodoPago.isEmpty(), QStringLiteral("MetodoPago"), e.metodoPago)
      .Atributo(QStringLiteral("LugarExpedicion"), e.lugarExpedicion)
      .AtributoSi(!h.Texto("Confirmacion").trimmed().isEmpty(), QStringLiteral("Confirmacion"),
                  h.Texto("Confirmacion").trimmed());
  QString periodicidad;
  // From here on the calls follow the order the schema sets for the root's children:
  // InformacionGlobal, CfdiRelacionados, Emisor, Receptor, Conceptos, Impuestos, Complemento.
  // Moving one of them would produce XML that does not validate.
  if (e.global) AgregaInformacionGlobal(con, d, c, &periodicidad);
  if (h.Entero("Comp_Relacionados") == 1) AgregaRelacionados(con, d, c);
  // Periodicity 05 writes regime 621 in place of the issuer's own. It must be read before this
  // step, and it is empty for a document that is not global, which keeps the header's regime.
  AgregaEmisor(serieEmisor, c, periodicidad == QLatin1String("05") ? QStringLiteral("621") : e.regimen);
  AgregaReceptor(h, e, c);
  AgregaConceptos(con, d, detalle, e, dec, c, complementos);
  if (!tp) AgregaResumenImpuestos(con, d, e, dec, c);
  // Built apart from the root and attached at the end if it received children, so that no empty
  // cfdi:Complemento is written.
  NodoCfdi complemento{QStringLiteral("cfdi:Complemento"), {}, {}};
  if (complementos && complementos->documento) complementos->documento(con, d, complemento);
  error = complementos_cfdi::AgregaComplementos(con, d, e.complemento, c, complemento);
  if (!error.isEmpty()) return error;
  if (comercioExterior) {
    // The namespace is worked out from the node before the next line moves the node away.
    d.espacios.push_back(EspacioComercioExterior(*comercioExterior));
    complemento.hijos.push_back(std::move(*comercioExterior));
  }
  // The detallista of a LIVERPOOL addenda, after the other complements and before the Carta Porte.
  error = AgregaDetallista(con, d, complemento);
  if (!error.isEmpty()) return error;
  if (cartaPorte) {
    complemento.hijos.push_back(std::move(*cartaPorte));
    d.espacios.push_back(cartaPorte31 ? EspacioCartaPorte31() : EspacioCartaPorte20());
  }
  if (!complemento.hijos.empty()) c.hijos.push_back(std::move(complemento));
  return {};
}

// Builds a payment receipt: amounts without decimals, one fixed concept, and the payments
// complement that holds the real figures. Unlike ArmaFactura it reports no reason and reads no
// line table.
void ArmaReciboPago(Conexion& con, DocumentoCfdi& d, Registros& h, const Registros& serieEmisor) {
  Registros claves = con.Consulta(q::kClavesEncabezado, ValoresClaves(h));
  // Moves onto the row, which ResuelveEncabezado expects to be current.
  claves.Siguiente();
  const Encabezado e = ResuelveEncabezado(claves, h);
  const QString complemento = e.complemento.trimmed();
  // The total is worked out from its parts, subtotal less discount plus transferred less retained
  // taxes, and is later written without decimals.
  const Decimal total = h.DecimalDe("SUBTOTAL") - h.DecimalDe("DESCUENTO") +
                        h.DecimalDe("TotalImpuestosTrasladados") - h.DecimalDe("TotalImpuestosRetenidos");
  d.espacios.push_back(kEspacioPagos);
  NodoCfdi& c = d.comprobante;
  // With the CRPagos2.0 complement CondicionesDePago is left out. Otherwise a PLAZO of 0 gives
  // CONTADO, while a null or any other term gives CREDITO.
  c.Atributo(QStringLiteral("Version"), QStringLiteral("4.0"))
      .AtributoSi(!d.serie.trimmed().isEmpty(), QStringLiteral("Serie"), d.serie.trimmed())
      .Atributo(QStringLiteral("Folio"), QString::number(d.folio))
      .Atributo(QStringLiteral("Fecha"), Fecha(h.FechaHora("FECHA")))
      .Atributo(QStringLiteral("NoCertificado"), d.noCertificado.trimmed())
      .AtributoSi(complemento != kPagos20, QStringLiteral("CondicionesDePago"),
                  !h.EsNulo("PLAZO") && h.Entero("PLAZO") == 0 ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"))
      .Atributo(QStringLiteral("SubTotal"), Numero(h.DecimalDe("SUBTOTAL"), 0))
      .Atributo(QStringLiteral("Moneda"), e.moneda.clave)
      .Atributo(QStringLiteral("Total"), Numero(total, 0))
      .AtributoSi(e.tipo != QLatin1String("T") && e.tipo != QLatin1String("N"), QStringLiteral("TipoDeComprobante"),
                  e.tipo.trimmed())
      .Atributo(QStringLiteral("Exportacion"), e.exportacion)
      .AtributoSi(e.tipo != QLatin1String("T") && e.tipo != QLatin1String("P") && !e.metodoPago.isEmpty(),
                  QStringLiteral("MetodoPago"), e.metodoPago)
      .Atributo(QStringLiteral("LugarExpedicion"), e.lugarExpedicion)
      .AtributoSi(!h.Texto("Confirmacion").trimmed().isEmpty(), QStringLiteral("Confirmacion"),
                  h.Texto("Confirmacion").trimmed());
  QString periodicidad;
  if (e.global) AgregaInformacionGlobal(con, d, c, &periodicidad);
  if (h.Entero("Comp_Relacionados") == 1) AgregaRelacionados(con, d, c);
  AgregaEmisor(serieEmisor, c, e.regimen);
  AgregaReceptor(h, e, c);
  // A payment receipt has this one concept with set values, whatever its lines hold; the amounts
  // paid go in the complement.
  c.Hijo(QStringLiteral("cfdi:Conceptos"))
      .Hijo(QStringLiteral("cfdi:Concepto"))
      .Atributo(QStringLiteral("ClaveProdServ"), QStringLiteral("84111506"))
      .Atributo(QStringLiteral("Cantidad"), QStringLiteral("1"))
      .Atributo(QStringLiteral("ClaveUnidad"), QStringLiteral("ACT"))
      .Atributo(QStringLiteral("Descripcion"), QStringLiteral("Pago"))
      .Atributo(QStringLiteral("ValorUnitario"), QStringLiteral("0"))
      .Atributo(QStringLiteral("Importe"), QStringLiteral("0"))
      .Atributo(QStringLiteral("ObjetoImp"), QStringLiteral("01"));
  // Without a payments node the receipt gets no cfdi:Complemento at all.
  if (auto pagos = NodoPagos20(con, d.serie, d.folio, complemento))
    c.Hijo(QStringLiteral("cfdi:Complemento")).hijos.push_back(std::move(*pagos));
}

}  // namespace

// Gives the closing part of a message about a key that the user cannot change in the line, so the
// advice is to import the catalog again.
QString RemedioClaveFija(const QString& documento, const QString& catalogo) {
  return QStringLiteral("%1 lleva siempre esa clave: importe de nuevo el catálogo %2 del SAT (Importación Catálogos)")
      .arg(documento, catalogo);
}

// The kind must match exactly, case included. For an unknown one it returns false and leaves both
// outputs untouched, and Carga then gives no document and no error text.
bool TablasDocumento(const QString& tipoDocumento, QString* encabezado, QString* detalle) {
  for (const auto& t : kTablas) {
    if (tipoDocumento == QLatin1String(t.tipo)) {
      *encabezado = QLatin1String(t.encabezado);
      *detalle = QLatin1String(t.detalle);
      return true;
    }
  }
  return false;
}

namespace {
// The innermost open scope of this thread. Scopes are linked through anterior_ like a stack, so
// they must end in reverse order of their creation and on the thread that made them.
thread_local CargaUnicaDocumento* gCargaUnica = nullptr;

// The default of `comoSellado` belongs to this declaration; C++ does not let the definition
// further down repeat it.
std::optional<DocumentoCfdi> Carga(Sesion& sesion, const QString& serie, int folio, QString* error,
                                   const ComplementosCfdi* complementos, bool comoSellado = false);
}  // namespace

// Opens a scope in which reads of one document share a load. A scope nested directly in one for
// the same session, series and folio adopts its root, so the inner code finds the load already
// made; for another document it starts a root of its own and hides the outer one until it ends.
CargaUnicaDocumento::CargaUnicaDocumento(Sesion& s, const QString& serie_, int folio_)
    : sesion(&s), serie(serie_), folio(folio_), raiz(this), anterior_(gCargaUnica) {
  // Just the directly enclosing scope is compared. With scopes for A, then B, then A again, the
  // third sees B and loads A anew.
  if (anterior_ && anterior_->sesion == sesion && anterior_->serie == serie && anterior_->folio == folio)
    raiz = anterior_->raiz;
  gCargaUnica = this;
}

CargaUnicaDocumento::~CargaUnicaDocumento() { gCargaUnica = anterior_; }

// Finds the root that holds the shared load, if the innermost scope is for this document. The
// session is compared by address.
CargaUnicaDocumento* CargaUnicaDe(const Sesion& sesion, const QString& serie, int folio) {
  CargaUnicaDocumento* u = gCargaUnica ? gCargaUnica->raiz : nullptr;
  return u && u->sesion == &sesion && u->serie == serie && u->folio == folio ? u : nullptr;
}

namespace {

// The load that `u` keeps of its document with `complementos`, made there when
// it keeps none such; nullptr, with *error as Carga leaves it, when there is none.
const DocumentoCfdi* Guardada(CargaUnicaDocumento& u, Sesion& sesion, QString* error, const ComplementosCfdi* complementos) {
  // The callbacks of `complementos` add nodes, so a load made with one set does not serve another.
  // The comparison is of the pointer, not of what it points to.
  if (u.documento && u.complementos == complementos) {
    error->clear();
    return &*u.documento;
  }
  auto d = Carga(sesion, u.serie, u.folio, error, complementos);
  // A failed load leaves the one kept before, and its complementos, as they were.
  if (!d) return nullptr;
  // A load with other complementos overwrites the kept document, to which pointers returned
  // earlier still refer.
  u.documento = std::move(d);
  u.complementos = complementos;
  return &*u.documento;
}
}  // namespace

std::optional<DocumentoCfdi> CargaDocumentoCfdi(Sesion& sesion, const QString& serie, int folio, QString* error,
                                                const ComplementosCfdi* complementos) {
  CargaUnicaDocumento* u = CargaUnicaDe(sesion, serie, folio);
  if (!u) return Carga(sesion, serie, folio, error, complementos);
  // std::exchange reads the flag and clears it in one step, so the hand-over serves a single call
  // and later reads share again.
  if (std::exchange(u->cede, false)) {
    // The scope's last read takes the kept load itself, or loads one it does not keep.
    if (!u->documento || u->complementos != complementos) return Carga(sesion, serie, folio, error, complementos);
    error->clear();
    std::optional<DocumentoCfdi> d = std::move(u->documento);
    // A moved-from optional still counts as having a value. Without reset() Guardada would take
    // the emptied document for a kept load.
    u->documento.reset();
    return d;
  }
  const DocumentoCfdi* d = Guardada(*u, sesion, error, complementos);
  // The caller gets a copy that it may change without touching the load the scope keeps.
  return d ? std::optional<DocumentoCfdi>(*d) : std::nullopt;
}

std::optional<DocumentoCfdi> CargaDocumentoCfdiComoSellado(Sesion& sesion, const QString& serie, int folio,
                                                           QString* error, const ComplementosCfdi* complementos) {
  // Goes past the shared scope, because a load with the keys as stored may differ from one with
  // today's catalogs and must not be kept in its place.
  return Carga(sesion, serie, folio, error, complementos, true);
}

// Reads a document without copying it when a scope keeps it. The pointer refers to the scope's
// load or to *propio, and lasts as long as whichever of them owns the document. When the scope's
// load is used, *propio is left untouched.
const DocumentoCfdi* LeeDocumentoCfdi(Sesion& sesion, const QString& serie, int folio, QString* error,
                                      std::optional<DocumentoCfdi>* propio, const ComplementosCfdi* complementos) {
  CargaUnicaDocumento* u = CargaUnicaDe(sesion, serie, folio);
  // With `cede` set the read goes through CargaDocumentoCfdi, which clears the flag and moves the
  // kept load into *propio.
  if (!u || u->cede) {
    *propio = CargaDocumentoCfdi(sesion, serie, folio, error, complementos);
    return *propio ? &**propio : nullptr;
  }
  return Guardada(*u, sesion, error, complementos);
}

namespace {
// What a person reads of line `partida`, whose keys the stored SAT catalogs lack
// one of: the key, its value and its catalog. The line's keys are the person's
// (the article's or the workbook's), so the remedy is the line's; a key of the
// current catalog that its stored copy lacks asks for the catalog again. A key
// that a global invoice always carries is the SAT's: only the catalog mends it.
QString FueraDeCatalogo(Conexion& con, const QString& detalle, const QString& serie, int folio, qint64 partida,
                        bool global) {
  const struct {
    const char* columna;
    const char* tabla;
    const char* clave;
    const char* nombre;
    const char* catalogo;
    const char* global;  // the key of every global invoice's line
  } claves[] = {
      {"CLAVEPRODSERV", "CAT_CLAVEPRODSERV", "C_CLAVEPRODSERV", "de producto o servicio", "c_ClaveProdServ", "01010101"},
      {"CLAVEUNIDAD", "CAT_CLAVEUNIDAD", "C_CLAVEUNIDAD", "de unidad", "c_ClaveUnidad", "ACT"},
      {"OBJETOIMP", "CAT_OBJETOIMP", "C_OBJETOIMP", "de objeto de impuesto", "c_ObjetoImp", nullptr},
  };
  Registros l = con.Consulta(QStringLiteral("SELECT CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP FROM %1 "
                                            "WHERE SERIE = ? AND FOLIO = ? AND PARTIDA = ?").arg(detalle),
                             {serie, folio, partida});
  l.Siguiente();
  for (const auto& c : claves) {
    const QString valor = l.Texto(QLatin1String(c.columna)).trimmed();
    // The search gets the value as stored, while the trimmed text is for the message and for the
    // comparison with the global key.
    Registros k = con.Consulta(q::kClaveCatalogo.arg(QLatin1String(c.tabla), QLatin1String(c.clave)),
                               {l.Valor(QLatin1String(c.columna))});
    if (k.Siguiente()) continue;
    // If 01010101 is missing from the catalog, a global invoice's line is told to import the
    // catalog again, since editing the line would not help. The same key in an ordinary invoice
    // falls through to the message about correcting the line.
    if (global && c.global && valor == QLatin1String(c.global))
      return QStringLiteral("La partida %1 tiene la clave %2 \"%3\", que no está en el catálogo %4 del SAT guardado; %5.")
          .arg(partida)
          .arg(QLatin1String(c.nombre), valor, QLatin1String(c.catalogo),
               RemedioClaveFija(QStringLiteral("una factura global"), QLatin1String(c.catalogo)));
    // The line number is placed first and the three texts in a single arg call, so a '%' sequence
    // inside a stored key is not taken for another marker.
    return QStringLiteral("La partida %1 tiene la clave %2 \"%3\", que no está en el catálogo %4 del SAT guardado: "
                          "corrija esa clave en la partida (en el artículo, o en la hoja de la importación), o, si es "
                          "una clave vigente, importe de nuevo el catálogo %4 del SAT (Importación Catálogos).")
        .arg(partida)
        .arg(QLatin1String(c.nombre), valor, QLatin1String(c.catalogo));
  }
  // Reached when the search finds each of the three keys one by one although the check reported
  // the line; the user still gets a reason.
  return QStringLiteral("La partida %1 tiene una clave que no está en los catálogos del SAT guardados: corríjala en "
                        "la partida.")
      .arg(partida);
}

std::optional<DocumentoCfdi> Carga(Sesion& sesion, const QString& serie, int folio, QString* error,
                                   const ComplementosCfdi* complementos, bool comoSellado) {
  // Cleared first, so that an empty result with an empty *error can be told apart from a failure
  // that has a reason.
  error->clear();
  Conexion& con = *sesion.oConexion;
  Registros serieR = con.Consulta(q::kSerieYEmisor, {serie});
  if (!serieR.Siguiente()) return std::nullopt;
  DocumentoCfdi d;
  QString detalle;
  if (!TablasDocumento(serieR.Texto("TIPO_DOCUMENTO"), &d.tablaEncabezado, &detalle)) return std::nullopt;
  d.serie = serie;
  d.folio = folio;
  d.esPago = d.tablaEncabezado == QLatin1String("PAGOS");
  d.noCertificado = serieR.Texto("CERTIFICADO");
  d.archivoLlave = serieR.Texto("ARCHIVO");
  d.archivoCertificado = serieR.Texto("ARCHIVOCER");
  d.claveLlave = serieR.Texto("CLAVE");
  d.espacios.push_back(kEspacioCfdi);
  d.comprobante.nombre = QStringLiteral("cfdi:Comprobante");

  Registros h = con.Consulta(q::kEncabezado.arg(d.tablaEncabezado), {serie, folio});
  if (!h.Siguiente()) {
    *error = QStringLiteral("No se encontró el documento %1 %2").arg(serie.trimmed()).arg(folio);
    return std::nullopt;
  }
  d.complemento = h.Texto("COMPLEMENTO");
  // Payment receipts leave here, before the catalog checks on lines and taxes, which apply to the
  // other kinds.
  if (d.esPago) {
    ArmaReciboPago(con, d, h, serieR);
    return d;
  }
  // A line whose keys or taxes are missing from the SAT catalogs would be dropped
  // from the string and the XML while its amounts still count in the totals.
  // Both checks go, as scalar subqueries, in the statement of the header's
  // catalog keys and tax counts; the key a line lacks is read only then.
  Registros fueras = con.Consulta(q::kClavesRevisionesEncabezado.arg(detalle),
                                  ValoresClaves(h) + QVariantList{serie, folio, serie, folio, serie, folio, serie, folio,
                                                                  serie, folio, serie, folio, serie, folio});
  // `fueras` must stay on this row: besides the two checks it carries the catalog keys and tax
  // counts that ArmaFactura receives as `claves`.
  fueras.Siguiente();
  // A stamped document written as it was stamped keeps the keys it was sealed with.
  if (!comoSellado && !fueras.EsNulo("PARTIDA")) {
    *error = FueraDeCatalogo(con, detalle, serie, folio, fueras.Entero("PARTIDA"), ReceptorGlobal(h.Texto("RFC"), h.Texto("NOMBRE")));
    return std::nullopt;
  }
  // The IMPUESTO column holds the number of the line with the unlisted tax, not the tax itself,
  // and null when there is none.
  if (!comoSellado && !fueras.EsNulo("IMPUESTO")) {
    *error = QStringLiteral("La partida %1 tiene un impuesto que no está en el catálogo c_Impuesto del SAT guardado: "
                            "corrija el impuesto de la partida.")
                 .arg(fueras.Entero("IMPUESTO"));
    return std::nullopt;
  }
  *error = ArmaFactura(con, d, detalle, h, serieR, fueras, complementos, comoSellado);
  // ArmaFactura fills `d` as it goes, so after a late failure the partly built document is dropped
  // here and does not reach the caller.
  if (!error->isEmpty()) return std::nullopt;
  return d;
}
}  // namespace
