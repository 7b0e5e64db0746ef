/*
 * Builds the CFDI 3.3 payment receipt with its payments 1.0 complement and stores its original
 * string. GeneraCadenaOriginalPago33 opens a transaction and calls CargaPago33, which checks the
 * series and reads the header; ArmaPago33 then fills the tree and AgregaPagos10 adds the payments.
 * The helpers share one DocumentoCfdi, whose series, folio, certificate and complement kind must
 * be set before ArmaPago33 runs. Data that cannot be written throws FallaPago33, which CargaPago33
 * turns into an error text, so no half-built document gets out. The order of the calls that add
 * attributes and children is the order of the output.
 */
#include "cfdi/Pagos33.h"

#include <map>

#include "cfdi/CadenaOriginal40.h"
#include "cfdi/ConsultasCfdi33.h"
#include "cfdi/DocumentoCfdi.h"
#include "cfdi/DocumentoCfdi33.h"
#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/pki/Base64.h"
#include "platform/sesion/Sesion.h"
#include "shell/LimpiezaTexto.h"

using namespace cfdi;
namespace q = consultas_cfdi33;

namespace {

using FallaPago33 = FallaCfdi33;

// Serves both as the type of a header that leaves it blank and as the key when the catalog row
// holds Null.
const QString kTipoPago = QStringLiteral("P");

// The key of the one catalog row whose description is `valor`; `nulo` when that
// key is Null. A blank value, a value that names no key or more than one stops the
// receipt (`que` says which value).
QString ClavePago33(Conexion& con, const char* tabla, const char* columna, const QString& valor, const QString& nulo,
                    const QString& que) {
  // The messages have no final period and begin with `que`, since CargaPago33 adds the prefix and
  // the period.
  if (valor.trimmed().isEmpty()) throw FallaPago33{QStringLiteral("%1 está vacío").arg(que)};
  Registros r = con.Consulta(q::ClavesPorDescripcion(con, tabla, columna, "DESCRIPCION"), {valor.trimmed()});
  if (!r.Siguiente())
    throw FallaPago33{
        QStringLiteral("%1 \"%2\" no está en el catálogo del SAT (%3)").arg(que, valor.trimmed(), QLatin1String(tabla))};
  // The key is copied before the next Siguiente(), which moves the cursor off this row to look for
  // a second match.
  const QString clave = r.EsNulo("CLAVE") ? nulo : r.Texto("CLAVE").trimmed();
  if (r.Siguiente())
    throw FallaPago33{QStringLiteral("%1 \"%2\" corresponde a más de una clave del catálogo del SAT (%3)")
                          .arg(que, valor.trimmed(), QLatin1String(tabla))};
  return clave;
}

// The two decimals by default are the ones that a currency with a Null key ends up with.
struct MonedaPago33 {
  QString clave;
  int decimales = 2;
};

// A currency's key and the decimals of its amounts; a Null key is MXN with two.
MonedaPago33 MonedaDePago33(Conexion& con, const QString& valor, const QString& que) {
  if (valor.trimmed().isEmpty()) throw FallaPago33{QStringLiteral("%1 está vacía").arg(que)};
  Registros r = con.Consulta(q::DecimalesMoneda(con), {valor.trimmed()});
  if (!r.Siguiente())
    throw FallaPago33{QStringLiteral("%1 \"%2\" no está en el catálogo del SAT (CAT_MONEDA)").arg(que, valor.trimmed())};
  MonedaPago33 m;
  // A Null key settles the currency as MXN without looking at DECIMALES; any other row must have
  // them, because the amounts are written with that count.
  if (r.EsNulo("CLAVE")) {
    m.clave = QStringLiteral("MXN");
  } else {
    if (r.EsNulo("DECIMALES"))
      throw FallaPago33{QStringLiteral("%1 \"%2\" no tiene decimales en el catálogo del SAT").arg(que, valor.trimmed())};
    m.clave = r.Texto("CLAVE").trimmed();
    m.decimales = int(r.Entero("DECIMALES"));
  }
  // A second row makes the description ambiguous. The first row's values are already in `m`, so
  // moving the cursor does no harm.
  if (r.Siguiente())
    throw FallaPago33{QStringLiteral("%1 \"%2\" corresponde a más de una clave del catálogo del SAT (CAT_MONEDA)")
                          .arg(que, valor.trimmed())};
  return m;
}

// The payment-chain type: a description of the catalog gives its key, a value
// that the catalog does not describe is taken as the key itself.
QString TipoCadenaPago33(Conexion& con, const QString& valor) {
  // Blank means that the payment has no chain, which is no failure here, unlike in ClavePago33.
  if (valor.trimmed().isEmpty()) return {};
  Registros r = con.Consulta(q::ClavesPorDescripcion(con, "CAT_TIPOCADENAPAGO", "C_TIPOCADENA", "DESCRIPCION"),
                             {valor.trimmed()});
  if (!r.Siguiente()) return valor.trimmed();
  // When several rows match, the first one wins; no duplicate check is made.
  return r.Texto("CLAVE").trimmed();
}

// The bank values of a payment, written as stored when not empty, in this order.
const struct {
  // The order of the rows is the order of the attributes in the payment, and so of their values in
  // the original string.
  const char* columna;
  const char* atributo;
} kValoresBanco[] = {
    {"NUMOPERACION", "NumOperacion"},       {"RFCEMISORCTAORD", "RfcEmisorCtaOrd"}, {"NOMBANEXTORD", "NomBancoOrdExt"},
    {"CTAORDENANTE", "CtaOrdenante"},       {"RFCEMISORCTABEN", "RfcEmisorCtaBen"}, {"CTABENEFICIARIO", "CtaBeneficiario"},
};

// One related document as stored, read once for every payment of the receipt.
struct DocumentoPagado33 {
  QString id, serie, moneda, metodo;
  // Tells a Null folio from a stored 0: the 0 is written, the Null leaves the attribute out.
  bool folioNulo = true;
  qint64 folio = 0, parcialidad = 0;
  Decimal tipoCambio, saldoAnterior, pagado, insoluto;
};

void AgregaDocumentoRelacionado(Conexion& con, const DocumentoPagado33& dr, const MonedaPago33& monedaP,
                                qint64 partidaPago, NodoCfdi& pago) {
  // The tail of the error messages, which then read like "La moneda del documento relacionado X
  // del pago 1 está vacía".
  const QString que = QStringLiteral("del documento relacionado %1 del pago %2").arg(dr.id.trimmed()).arg(partidaPago);
  // The lookups come before the element is added. A failure in either one stops the whole receipt,
  // not just this document.
  const MonedaPago33 moneda = MonedaDePago33(con, dr.moneda, QStringLiteral("La moneda ") + que);
  const QString metodo = ClavePago33(con, "CAT_METODOPAGO", "C_METODOPAGO", dr.metodo, QStringLiteral("PPD"),
                                     QStringLiteral("El método de pago ") + que);
  // Only these two methods carry a partiality number.
  const bool parcialidad = metodo == QLatin1String("PPD") || metodo == QLatin1String("PIP");
  // TipoCambioDR appears only when the document's currency differs from the payment's and the rate
  // is above zero. The remaining balance is tested with >= because zero is a real result: with a
  // previous balance of 500 and 500 paid, ImpSaldoInsoluto is written as zero, whereas a zero
  // previous balance or payment is left out.
  pago.Hijo(QStringLiteral("pago10:DoctoRelacionado"))
      .Atributo(QStringLiteral("IdDocumento"), Limpia(dr.id))
      .AtributoSi(!dr.serie.isEmpty(), QStringLiteral("Serie"), dr.serie)
      .AtributoSi(!dr.folioNulo, QStringLiteral("Folio"), QString::number(dr.folio))
      .Atributo(QStringLiteral("MonedaDR"), moneda.clave)
      .AtributoSi(moneda.clave != monedaP.clave && dr.tipoCambio > Decimal(0), QStringLiteral("TipoCambioDR"),
                  Numero(dr.tipoCambio, 6))
      .Atributo(QStringLiteral("MetodoDePagoDR"), metodo)
      .AtributoSi(parcialidad, QStringLiteral("NumParcialidad"), QString::number(dr.parcialidad))
      .AtributoSi(dr.saldoAnterior > Decimal(0), QStringLiteral("ImpSaldoAnt"), Numero(dr.saldoAnterior, moneda.decimales))
      .AtributoSi(dr.pagado > Decimal(0), QStringLiteral("ImpPagado"), Numero(dr.pagado, moneda.decimales))
      .AtributoSi(dr.insoluto >= Decimal(0), QStringLiteral("ImpSaldoInsoluto"), Numero(dr.insoluto, moneda.decimales));
}

// The pago10:Pagos element of the receipt's payment rows; nothing without rows.
void AgregaPagos10(Conexion& con, DocumentoCfdi& d, NodoCfdi& complemento) {
  // Every related document of the receipt, read once and kept by its payment's key.
  std::multimap<qint64, DocumentoPagado33> documentos;
  {
    // One query for the whole receipt, in place of one per payment.
    Registros r = con.Consulta(q::kDocumentosPago33, {d.serie, d.folio});
    while (r.Siguiente()) {
      // A row without its payment's key belongs to no payment.
      if (r.EsNulo("CONTROL_RP")) continue;
      DocumentoPagado33 dr;
      dr.id = r.Texto("IDDOCUMENTO");
      dr.serie = r.Texto("SERIEF").trimmed();
      dr.moneda = r.Texto("MONEDADR");
      dr.metodo = r.Texto("METODOPAGODR");
      dr.folioNulo = r.EsNulo("FOLIOF");
      dr.folio = r.Entero("FOLIOF");
      dr.parcialidad = r.Entero("NUMPARCIALIDAD");
      // Rounded before the "greater than zero" test that decides on TipoCambioDR: a stored
      // 0.0000004 becomes 0 and the attribute is left out, so it is never written as a row of
      // zeros.
      dr.tipoCambio = r.DecimalDe("TIPOCAMBIODR").Redondea(6);
      dr.saldoAnterior = r.DecimalDe("IMPSALDOANT");
      dr.pagado = r.DecimalDe("IMPPAGADO");
      dr.insoluto = r.DecimalDe("IMPSALDOINSOLUTO");
      // A multimap keeps equal keys in the order of insertion, so each payment lists its documents
      // in the order of the query.
      documentos.emplace(r.Entero("CONTROL_RP"), dr);
    }
  }
  Registros p = con.Consulta(q::kPagos33, {d.serie, d.folio});
  // Stays null until the first payment row, so a receipt without payments gets no pago10:Pagos.
  // The pointer holds because `complemento` receives no other child in this function.
  NodoCfdi* pagos = nullptr;
  while (p.Siguiente()) {
    if (!pagos) {
      // The version comes from the first payment row; those of later rows are not read.
      const QString version = p.Texto("VERSION").trimmed();
      pagos = &complemento.Hijo(QStringLiteral("pago10:Pagos"));
      pagos->Atributo(QStringLiteral("Version"), version.isEmpty() ? QStringLiteral("1.0") : version);
    }
    const qint64 partida = p.Entero("PARTIDA");
    const QString que = QStringLiteral("del pago %1").arg(partida);
    // A catalog row with a Null key counts as "99"; a blank or unknown form stops the receipt.
    const QString forma = ClavePago33(con, "CAT_FORMAPAGO", "C_FORMAPAGO", p.Texto("FORMADEPAGOP"), QStringLiteral("99"),
                                      QStringLiteral("La forma de pago ") + que);
    const MonedaPago33 moneda = MonedaDePago33(con, p.Texto("MONEDAP"), QStringLiteral("La moneda ") + que);
    const QString tipoCadena = TipoCadenaPago33(con, p.Texto("TIPOCADPAGO"));
    const QString certificado = p.Texto("CERTPAGO").trimmed();
    const QString cadena = p.Texto("CADPAGO").trimmed(), sello = p.Texto("SELLOPAGO").trimmed();
    // All four chain values or none. The certificate is tested as stored, before its conversion to
    // base64.
    const bool conCadena = !tipoCadena.isEmpty() && !certificado.isEmpty() && !cadena.isEmpty() && !sello.isEmpty();
    // MXN needs no exchange rate, and XXX is the code for "no currency"; for the rest TipoCambioP
    // is written.
    const bool extranjera = moneda.clave != QLatin1String("MXN") && moneda.clave != QLatin1String("XXX");
    // The reference is good until the next pagos->Hijo(), which may move the payments in memory;
    // that happens only in the next turn of the loop.
    NodoCfdi& pago = pagos->Hijo(QStringLiteral("pago10:Pago"));
    pago.Atributo(QStringLiteral("FechaPago"), p.FechaHora("FECHAPAGO").toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
        .Atributo(QStringLiteral("FormaDePagoP"), forma)
        .Atributo(QStringLiteral("MonedaP"), moneda.clave)
        .AtributoSi(extranjera, QStringLiteral("TipoCambioP"), Numero(p.DecimalDe("TIPOCAMBIOP"), 6))
        .Atributo(QStringLiteral("Monto"), Numero(p.DecimalDe("MONTO"), moneda.decimales));
    for (const auto& b : kValoresBanco) {
      const QString v = p.Texto(QLatin1String(b.columna));
      pago.AtributoSi(!v.isEmpty(), QLatin1String(b.atributo), v);
    }
    pago.AtributoSi(conCadena, QStringLiteral("TipoCadPago"), tipoCadena)
        .AtributoSi(conCadena, QStringLiteral("CertPago"), TextoABase64(certificado))
        .AtributoSi(conCadena, QStringLiteral("CadPago"), cadena)
        .AtributoSi(conCadena, QStringLiteral("SelloPago"), sello);
    // A payment without a key has no documents to look up. It is already in the tree by now and
    // stays there.
    if (p.EsNulo("CONTROL_RP")) continue;
    const auto [desde, hasta] = documentos.equal_range(p.Entero("CONTROL_RP"));
    // The payment's currency goes along so that each document can tell whether it needs its own
    // exchange rate.
    for (auto it = desde; it != hasta; ++it) AgregaDocumentoRelacionado(con, it->second, moneda, partida, pago);
  }
  // The namespace is declared only when the element exists, the same case in which ArmaPago33
  // attaches the complement.
  if (pagos) d.espacios.push_back(EspacioPagos10());
}

// Header columns without which the receipt cannot be written.
const struct {
  // `falta` completes the message "El documento no tiene ...". The columns are checked in this
  // order and the first one missing is the one reported.
  const char* columna;
  const char* falta;
} kObligatoriosPago33[] = {
    {"FECHA", "fecha"},
    {"SUBTOTAL", "subtotal"},
    {"TOTAL", "total"},
    {"RFC", "RFC del receptor"},
    {"LUGAREXPEDICION", "lugar de expedición"},
};

// Fills `d` from the header row on which `h` stands. It throws as soon as a value cannot be
// resolved, possibly with the tree partly built; the caller then discards `d`.
void ArmaPago33(Conexion& con, DocumentoCfdi& d, Registros& h) {
  for (const auto& o : kObligatoriosPago33)
    if (h.EsNulo(QLatin1String(o.columna)) || h.Texto(QLatin1String(o.columna)).trimmed().isEmpty())
      throw FallaPago33{QStringLiteral("El documento no tiene %1").arg(QLatin1String(o.falta))};
  // Only the key is used here: SubTotal and Total are formatted with 0 decimals whatever the
  // currency has.
  const MonedaPago33 moneda = MonedaDePago33(con, h.Texto("MONEDA"), QStringLiteral("La moneda del documento"));
  QString tipo = h.Texto("TIPODECOMPROBANTE").trimmed().isEmpty()
                     ? kTipoPago
                     : ClavePago33(con, "CAT_TIPODECOMPROBANTE", "C_TIPODECOMPROBANTE", h.Texto("TIPODECOMPROBANTE"),
                                   kTipoPago, QStringLiteral("El tipo de comprobante"));
  const bool tp = tipo == QLatin1String("T") || tipo == kTipoPago;
  // For types T and P the method is not even looked up, so a bad METODOPAGO cannot stop a receipt
  // that would not show it.
  const QString metodo = tp || h.Texto("METODOPAGO").trimmed().isEmpty()
                             ? QString()
                             : ClavePago33(con, "CAT_METODOPAGO", "C_METODOPAGO", h.Texto("METODOPAGO"),
                                           QStringLiteral("PPD"), QStringLiteral("El método de pago"));
  // Tax regime and use are needed in every receipt, so a blank one fails; the defaults "601" and
  // "P01" apply only to a catalog row whose key is Null.
  const QString regimen = ClavePago33(con, "CAT_REGIMENFISCAL", "C_REGIMENFISCAL", h.Texto("REGIMEN"),
                                      QStringLiteral("601"), QStringLiteral("El régimen fiscal"));
  const QString uso = ClavePago33(con, "CAT_USOCFDI", "C_USOCFDI", h.Texto("USOCFDI"), QStringLiteral("P01"),
                                  QStringLiteral("El uso del CFDI"));
  const bool extranjero = LlevaResidenciaFiscal(d.complemento.trimmed() == QLatin1String("COMERCIO_EXTERIOR"), false,
                                                h.Texto("RFC"), h.Texto("RESIDENCIAFISCAL"), h.Texto("NUMREGIDTRIB"));
  // The country is resolved only for a recipient that carries tax residence; otherwise a blank
  // country would stop the receipt in ClavePago33.
  const QString residencia = extranjero ? ClavePago33(con, "CAT_PAIS", "C_PAIS", h.Texto("RESIDENCIAFISCAL"), QString(),
                                                      QStringLiteral("El país de residencia fiscal"))
                                        : QString();
  const QString confirmacion = h.Texto("CONFIRMACION").trimmed();
  NodoCfdi& c = d.comprobante;
  // The values enter the original string in this order, so a new attribute has to go in the place
  // that the SAT transform gives it.
  c.Atributo(QStringLiteral("Version"), QStringLiteral("3.3"))
      .AtributoSi(!d.serie.trimmed().isEmpty(), QStringLiteral("Serie"), d.serie.trimmed())
      .Atributo(QStringLiteral("Folio"), QString::number(d.folio))
      .Atributo(QStringLiteral("Fecha"), h.FechaHora("FECHA").toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
      .Atributo(QStringLiteral("NoCertificado"), d.noCertificado.trimmed())
      .Atributo(QStringLiteral("SubTotal"), Numero(h.DecimalDe("SUBTOTAL"), 0))
      .Atributo(QStringLiteral("Moneda"), moneda.clave)
      .Atributo(QStringLiteral("Total"), Numero(h.DecimalDe("TOTAL"), 0))
      .Atributo(QStringLiteral("TipoDeComprobante"), tipo)
      .AtributoSi(!tp && !metodo.isEmpty(), QStringLiteral("MetodoPago"), metodo)
      .Atributo(QStringLiteral("LugarExpedicion"), h.Texto("LUGAREXPEDICION").trimmed())
      .AtributoSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);
  // Called before the issuer is added, because CFDI 3.3 places the related documents ahead of
  // cfdi:Emisor.
  if (h.Entero("COMP_RELACIONADOS") == 1) AgregaRelacionados33(con, d, c);
  Registros v = con.Consulta(q::kEmisor);
  // An issuer row without a name counts as no issuer at all.
  if (!v.Siguiente() || v.EsNulo("CONTRIBUYENTE"))
    throw FallaPago33{QStringLiteral("No están registrados los datos de la empresa")};
  c.Hijo(QStringLiteral("cfdi:Emisor"))
      .Atributo(QStringLiteral("Rfc"), v.Texto("RFC").trimmed())
      .Atributo(QStringLiteral("Nombre"), Limpia(v.Texto("CONTRIBUYENTE")))
      .Atributo(QStringLiteral("RegimenFiscal"), regimen);
  // Tested after cleaning and trimming, so a name of which nothing remains gives no attribute
  // instead of an empty one.
  const QString nombre = DepuraTexto(h.Texto("NOMBRE")).trimmed();
  c.Hijo(QStringLiteral("cfdi:Receptor"))
      .Atributo(QStringLiteral("Rfc"), DepuraTexto(h.Texto("RFC")).trimmed())
      .AtributoSi(!nombre.isEmpty(), QStringLiteral("Nombre"), nombre)
      .AtributoSi(extranjero, QStringLiteral("ResidenciaFiscal"), Limpia(residencia))
      .AtributoSi(extranjero, QStringLiteral("NumRegIdTrib"), Limpia(h.Texto("NUMREGIDTRIB")))
      .Atributo(QStringLiteral("UsoCFDI"), Limpia(uso));
  // The same single concept for all receipts, with zero amounts; the money is in the complement.
  // The second Hijo() returns the new cfdi:Concepto, so the attributes land there and not on
  // cfdi:Conceptos.
  c.Hijo(QStringLiteral("cfdi:Conceptos"))
      .Hijo(QStringLiteral("cfdi:Concepto"))
      .Atributo(QStringLiteral("ClaveProdServ"), QStringLiteral("84111506"))
      .Atributo(QStringLiteral("Cantidad"), QStringLiteral("1"))
      .Atributo(QStringLiteral("ClaveUnidad"), QStringLiteral("ACT"))
      .Atributo(QStringLiteral("Descripcion"), QStringLiteral("Pago"))
      .Atributo(QStringLiteral("ValorUnitario"), QStringLiteral("0"))
      .Atributo(QStringLiteral("Importe"), QStringLiteral("0"));
  // Another complement kind is no failure: the receipt is complete without cfdi:Complemento.
  if (d.complemento.trimmed() != QLatin1String("CRPagos")) return;
  // Built outside the tree and moved in only if it got a child, so no empty cfdi:Complemento is
  // written.
  NodoCfdi complemento{QStringLiteral("cfdi:Complemento"), {}, {}, {}};
  AgregaPagos10(con, d, complemento);
  if (!complemento.hijos.empty()) c.hijos.push_back(std::move(complemento));
}

}  // namespace

EspacioCfdi EspacioPagos10() {
  // The prefix must be the one used in the element names, such as "pago10:Pago"; otherwise the XML
  // would use a prefix that it does not declare.
  return {QStringLiteral("pago10"), QStringLiteral("http://www.sat.gob.mx/Pagos"),
          QStringLiteral("http://www.sat.gob.mx/sitio_internet/cfd/Pagos/Pagos10.xsd")};
}

std::optional<DocumentoCfdi> CargaPago33(Sesion& sesion, const QString& serie, int folio, QString* error) {
  // `error` must point to a string: it is written to without a check.
  error->clear();
  Conexion& con = *sesion.oConexion;
  DocumentoCfdi d;
  QString detalle;
  if (!TablasSerie3x(con, serie, &d.tablaEncabezado, &detalle, error)) return std::nullopt;
  const QString clave = QStringLiteral("%1 %2").arg(serie.trimmed()).arg(folio);
  // Past this check the table name can only be PAGOS, and that name is put into the text of the
  // header query below.
  if (d.tablaEncabezado != QLatin1String("PAGOS")) {
    *error = QStringLiteral("La serie %1 no es de recibos de pago; el documento %2 no se escribe como recibo de pago")
                 .arg(serie.trimmed(), clave);
    return std::nullopt;
  }
  d.serie = serie;
  d.folio = folio;
  d.esPago = true;
  // The CFDI namespace goes in first; AgregaPagos10 adds its own after it.
  d.espacios.push_back(EspacioCfdi33());
  d.comprobante.nombre = QStringLiteral("cfdi:Comprobante");
  // The failures of the helpers end here. For series A and folio 15 a message reads "Recibo de
  // pago A 15: La moneda del pago 1 está vacía." Exceptions of other types pass through to the
  // caller.
  try {
    LeeCertificadoAprobacion33(con, serie, d);
    Registros h = con.Consulta(q::kEncabezado.arg(d.tablaEncabezado), {serie, folio});
    if (!h.Siguiente()) throw FallaPago33{QStringLiteral("No se encontró el documento")};
    // Must be set before ArmaPago33, which reads it for the tax residence and to decide on the
    // complement.
    d.complemento = h.Texto("COMPLEMENTO");
    ArmaPago33(con, d, h);
  } catch (const FallaPago33& f) {
    *error = QStringLiteral("Recibo de pago %1: %2.").arg(clave, f.texto);
    return std::nullopt;
  }
  return d;
}

bool GeneraCadenaOriginalPago33(Sesion& sesion, const QString& serie, int folio) {
  Conexion& con = *sesion.oConexion;
  QString error;
  {
    Transaccion t(con);
    // A document that already has its electronic data counts as done: its string is neither built
    // nor stored again, which makes a repeated call harmless. The check shares the transaction
    // with the write below.
    if (con.Escalar(q::kExisteDatosElectronica, {serie, folio}).toLongLong() > 0) return true;
    const auto documento = CargaPago33(sesion, serie, folio, &error);
    if (documento) {
      // The string is built from the tree just loaded and stored before Confirma(); an exception
      // on the way leaves the block without confirming.
      GuardaCadenaOriginal(sesion, *documento, CadenaDeNodo(documento->comprobante));
      t.Confirma();
      return true;
    }
  }
  // Shown once the transaction is over, so no lock is held while the user reads.
  if (sesion.mensajes)
    sesion.mensajes->Muestra(error, QStringLiteral("TRAMELOX (generando cadena original)"), Icono::Exclamacion);
  return false;
}
