/*
 * Builds the pago20:Pagos element of a receipt from its database rows and hands it out as a piece
 * of the original string or as XML lines. NodoPagos20 writes the version and the totals, then
 * passes each payment row to AgregaPago, which adds the payment with its documents and taxes to
 * the same tree. Attributes and children come out in the order in which they are added, so moving
 * a call changes the original string. The two generators at the end each read the database again,
 * so string and XML agree only while the rows stay the same between the calls.
 */
#include "cfdi/Pagos20.h"

#include "cfdi/ConsultasCfdi.h"
#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

using namespace cfdi;
namespace q = consultas_cfdi;

namespace {

// Totals, column and the column whose value decides whether it is written.
struct Total {
  // `condicion` is apart from `columna` for the sake of the 0% rate: its tax is 0 and would never
  // pass a "greater than zero" test, so its base decides. With a base of 1000 and a tax of 0, both
  // the base and the zero tax are written.
  const char* atributo;
  const char* columna;
  const char* condicion;
};
constexpr Total kTotales[] = {
    {"TotalRetencionesIVA", "Total_retenciones_iva", "Total_retenciones_iva"},
    {"TotalRetencionesISR", "Total_retenciones_isr", "Total_retenciones_isr"},
    {"TotalRetencionesIEPS", "Total_retenciones_ieps", "Total_retenciones_ieps"},
    {"TotalTrasladosBaseIVA16", "Total_traslado_base_iva16", "Total_traslado_base_iva16"},
    {"TotalTrasladosImpuestoIVA16", "Total_traslado_iva16", "Total_traslado_iva16"},
    {"TotalTrasladosBaseIVA8", "Total_traslado_base_iva8", "Total_traslado_base_iva8"},
    {"TotalTrasladosImpuestoIVA8", "Total_traslado_iva8", "Total_traslado_iva8"},
    {"TotalTrasladosBaseIVA0", "Total_traslado_base_iva0", "Total_traslado_base_iva0"},
    {"TotalTrasladosImpuestoIVA0", "Total_traslado_iva0", "Total_traslado_base_iva0"},
    {"TotalTrasladosBaseIVAExento", "Total_traslado_base_iva_exento", "Total_traslado_base_iva_exento"},
};

const QString kPagos20 = QStringLiteral("CRPagos2.0");

// Decimals of a currency for its amounts; a currency the catalog lacks keeps the
// two decimals its amounts are stored with.
int DecimalesMoneda(Conexion& con, const QString& moneda) {
  // Runs one query per call: once for each payment and once for each related document.
  Registros r = con.Consulta(q::kDecimalesMoneda, {moneda.trimmed()});
  return r.Siguiente() ? int(r.Entero("DECIMALES")) : 2;
}

// An amount rounded to the currency's decimals, written with two.
QString ImporteMoneda(const Decimal& valor, int decimales) {
  // Rounds first and formats afterwards, so a currency without decimals still shows two: 1234.56
  // with 0 decimals becomes 1235 and is written "1235.00". A negative count of decimals is taken
  // as 0.
  return valor.Redondea(std::max(decimales, 0)).Texto(2);
}

// A column with six decimals. `siNulo` stands in for Null only; a stored zero stays zero.
QString Seis(const Registros& r, const char* columna, const Decimal& siNulo = Decimal(0)) {
  return Numero(r.EsNulo(QLatin1String(columna)) ? siNulo : r.DecimalDe(QLatin1String(columna)), 6);
}

// The smallest amount that six decimals can show. It replaces a Null base or equivalence of a
// document, so that neither is written as zero.
const Decimal kMinimo = Decimal::De(QStringLiteral("0.000001"));

// Adds the payment on which `p` stands; the caller moves the cursor. CONTROL_RP ties the payment
// to its documents and PARTIDA to its own taxes, and a Null in either one is read as 1.
void AgregaPago(Conexion& con, const QString& serie, int folio, Registros& p, NodoCfdi& pagos) {
  const qint64 partida = p.EsNulo("PARTIDA") ? 1 : p.Entero("PARTIDA");
  const qint64 controlRp = p.EsNulo("CONTROL_RP") ? 1 : p.Entero("CONTROL_RP");
  const QString monedaP = p.Texto("MONEDAP");
  const QString forma = [&] {
    Registros f = con.Consulta(q::kClaveCatalogo.arg(QStringLiteral("CAT_FORMAPAGO"), QStringLiteral("C_FORMAPAGO")),
                               {p.Texto("FORMADEPAGOP")});
    // A payment form that the catalog lacks is written as stored, and does not stop the receipt.
    return f.Siguiente() ? f.Texto("C_FORMAPAGO") : p.Texto("FORMADEPAGOP");
  }();
  const Decimal tipoCambio = p.DecimalDe("TIPOCAMBIOP");
  const QString ordenante = p.Texto("CTAORDENANTE");
  const QString beneficiario = p.Texto("CTABENEFICIARIO");
  const QString cadena[] = {p.Texto("TIPOCADPAGO"), TextoABase64(p.Texto("CERTPAGO")), p.Texto("CADPAGO"),
                            p.Texto("SELLOPAGO")};
  // The four payment-chain attributes go together or not at all: one empty value drops the other
  // three.
  const bool conCadena = !cadena[0].isEmpty() && !cadena[1].isEmpty() && !cadena[2].isEmpty() && !cadena[3].isEmpty();

  // `pago` refers to an element inside the vector pagos.hijos. Another pagos.Hijo() could move
  // that vector's contents and leave the reference dangling, so `pagos` must get no new child
  // while `pago` is in use.
  NodoCfdi& pago = pagos.Hijo(QStringLiteral("pago20:Pago"));
  // An invalid date gives an empty FechaPago. For MXN the stored rate only decides whether
  // TipoCambioP appears; its value is then "1". An account of fewer than 10 characters is left out
  // and one of more than 50 is cut: 9 characters write nothing, 18 are written whole.
  pago.Atributo(QStringLiteral("FechaPago"),
                p.FechaHora("FECHAPAGO").isValid() ? p.FechaHora("FECHAPAGO").toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                                                  : QString())
      .Atributo(QStringLiteral("FormaDePagoP"), forma)
      .Atributo(QStringLiteral("MonedaP"), monedaP)
      .AtributoSi(tipoCambio > Decimal(0), QStringLiteral("TipoCambioP"),
                  monedaP == QLatin1String("MXN") ? QStringLiteral("1") : Numero(tipoCambio, 6))
      .Atributo(QStringLiteral("Monto"), ImporteMoneda(p.DecimalDe("MONTO"), DecimalesMoneda(con, monedaP)))
      .AtributoSi(!p.Texto("NUMOPERACION").isEmpty(), QStringLiteral("NumOperacion"), p.Texto("NUMOPERACION").left(100))
      .AtributoSi(!p.Texto("RFCEMISORCTAORD").isEmpty(), QStringLiteral("RfcEmisorCtaOrd"), p.Texto("RFCEMISORCTAORD"))
      .AtributoSi(!p.Texto("NOMBANEXTORD").isEmpty(), QStringLiteral("NomBancoOrdExt"), p.Texto("NOMBANEXTORD").left(300))
      .AtributoSi(ordenante.size() >= 10, QStringLiteral("CtaOrdenante"), ordenante.left(50))
      .AtributoSi(!p.Texto("RFCEMISORCTABEN").isEmpty(), QStringLiteral("RfcEmisorCtaBen"), p.Texto("RFCEMISORCTABEN"))
      .AtributoSi(beneficiario.size() >= 10, QStringLiteral("CtaBeneficiario"), beneficiario.left(50))
      .AtributoSi(conCadena, QStringLiteral("TipoCadPago"), cadena[0])
      .AtributoSi(conCadena, QStringLiteral("CertPago"), cadena[1])
      .AtributoSi(conCadena, QStringLiteral("CadPago"), cadena[2])
      .AtributoSi(conCadena, QStringLiteral("SelloPago"), cadena[3]);

  Registros dr = con.Consulta(q::kDocumentosPago, {serie, folio, controlRp});
  while (dr.Siguiente()) {
    const QString monedaDR = dr.Texto("MONEDADR");
    // Document amounts follow the document's currency, not the payment's.
    const int dec = DecimalesMoneda(con, monedaDR);
    const QString objeto = dr.Texto("OBJETO_IMP_DR");
    NodoCfdi& doc = pago.Hijo(QStringLiteral("pago20:DoctoRelacionado"));
    doc.Atributo(QStringLiteral("IdDocumento"), dr.Texto("IDDOCUMENTO"))
        .AtributoSi(!dr.Texto("SERIEF").isEmpty(), QStringLiteral("Serie"), dr.Texto("SERIEF").trimmed())
        .AtributoSi(dr.Entero("FOLIOF") > 0, QStringLiteral("Folio"), QString::number(dr.Entero("FOLIOF")))
        .Atributo(QStringLiteral("MonedaDR"), monedaDR)
        .Atributo(QStringLiteral("EquivalenciaDR"),
                  monedaDR == monedaP ? QStringLiteral("1") : Seis(dr, "EQUIVALENCIA_DR", kMinimo))
        .Atributo(QStringLiteral("NumParcialidad"), QString::number(dr.Entero("NUMPARCIALIDAD")))
        .Atributo(QStringLiteral("ImpSaldoAnt"), ImporteMoneda(dr.DecimalDe("IMPSALDOANT"), dec))
        .Atributo(QStringLiteral("ImpPagado"), ImporteMoneda(dr.DecimalDe("IMPPAGADO"), dec))
        .Atributo(QStringLiteral("ImpSaldoInsoluto"), ImporteMoneda(dr.DecimalDe("IMPSALDOINSOLUTO"), dec))
        .Atributo(QStringLiteral("ObjetoImpDR"), objeto);
    // Only tax object "02" carries a tax breakdown; the other documents end with their attributes.
    if (objeto != QLatin1String("02")) continue;
    NodoCfdi& imp = doc.Hijo(QStringLiteral("pago20:ImpuestosDR"));
    // Retentions come before transfers, the order that the schema of the complement asks for.
    for (const bool traslado : {false, true}) {
      Registros t = con.Consulta(q::kImpuestosDocumentoPago,
                                 {serie, folio, traslado ? "Traslado" : "Retencion",
                                  dr.Entero("PARTIDA"), dr.Entero("CONTROL_RP")});
      // Filled apart from the tree and moved in afterwards, so a group without rows leaves no
      // empty element.
      NodoCfdi grupo{traslado ? QStringLiteral("pago20:TrasladosDR") : QStringLiteral("pago20:RetencionesDR"), {}, {}};
      while (t.Siguiente()) {
        const QString factor = t.Texto("Tipo_factor");
        // Retentions carry rate and amount in every case; a transfer only when EsTasaOCuota
        // accepts its factor.
        const bool completo = !traslado || EsTasaOCuota(factor);
        grupo.Hijo(traslado ? QStringLiteral("pago20:TrasladoDR") : QStringLiteral("pago20:RetencionDR"))
            .Atributo(QStringLiteral("BaseDR"), Seis(t, "Base", kMinimo))
            .Atributo(QStringLiteral("ImpuestoDR"), t.Texto("Impuesto"))
            .Atributo(QStringLiteral("TipoFactorDR"), factor)
            .AtributoSi(completo, QStringLiteral("TasaOCuotaDR"), Seis(t, "Tasa_ocuota"))
            .AtributoSi(completo, QStringLiteral("ImporteDR"), Seis(t, "Importe"));
      }
      if (!grupo.hijos.empty()) imp.hijos.push_back(std::move(grupo));
    }
  }

  // Kept aside until both groups are read. It is attached last because the payment's taxes follow
  // its related documents, and only when it has a group.
  NodoCfdi impuestosP{QStringLiteral("pago20:ImpuestosP"), {}, {}};
  {
    Registros r = con.Consulta(q::kRetencionesPago, {serie, folio, partida});
    NodoCfdi grupo{QStringLiteral("pago20:RetencionesP"), {}, {}};
    while (r.Siguiente())
      grupo.Hijo(QStringLiteral("pago20:RetencionP"))
          .Atributo(QStringLiteral("ImpuestoP"), r.Texto("Impuestop"))
          .Atributo(QStringLiteral("ImporteP"), Seis(r, "Importep"));
    if (!grupo.hijos.empty()) impuestosP.hijos.push_back(std::move(grupo));
  }
  {
    Registros t = con.Consulta(q::kTrasladosPago, {serie, folio, partida});
    NodoCfdi grupo{QStringLiteral("pago20:TrasladosP"), {}, {}};
    while (t.Siguiente()) {
      // Here just the exact text "Exento" drops rate and amount. A Null base becomes zero, unlike
      // BaseDR, which takes kMinimo.
      const bool exento = t.Texto("Tipofactorp") == QLatin1String("Exento");
      grupo.Hijo(QStringLiteral("pago20:TrasladoP"))
          .Atributo(QStringLiteral("BaseP"), Seis(t, "Basep"))
          .Atributo(QStringLiteral("ImpuestoP"), t.Texto("Impuestop"))
          .Atributo(QStringLiteral("TipoFactorP"), t.Texto("Tipofactorp"))
          .AtributoSi(!exento, QStringLiteral("TasaOCuotaP"), Seis(t, "Tasaocuotap"))
          .AtributoSi(!exento, QStringLiteral("ImporteP"), Seis(t, "Importep"));
    }
    if (!grupo.hijos.empty()) impuestosP.hijos.push_back(std::move(grupo));
  }
  if (!impuestosP.hijos.empty()) pago.hijos.push_back(std::move(impuestosP));
}

}  // namespace

std::optional<NodoCfdi> NodoPagos20(Conexion& con, const QString& serie, int folio, const QString& complemento) {
  // The kind is compared exactly, blanks and case included, and before any query is run.
  if (complemento != kPagos20) return std::nullopt;
  NodoCfdi pagos{QStringLiteral("pago20:Pagos"), {}, {}};
  pagos.Atributo(QStringLiteral("Version"), QStringLiteral("2.0"));
  Registros t = con.Consulta(q::kTotalesPagos, {serie, folio});
  // Without a totals row the Totales element is missing, but the payments are still added.
  if (t.Siguiente()) {
    NodoCfdi& totales = pagos.Hijo(QStringLiteral("pago20:Totales"));
    // Totals that are zero are skipped, while MontoTotalPagos below is written whatever its value.
    for (const auto& total : kTotales)
      totales.AtributoSi(t.DecimalDe(QLatin1String(total.condicion)) > Decimal(0), QLatin1String(total.atributo),
                         Numero(t.DecimalDe(QLatin1String(total.columna)), 2));
    totales.Atributo(QStringLiteral("MontoTotalPagos"), Numero(t.DecimalDe("Monto_total_pagos"), 2));
  }
  Registros p = con.Consulta(q::kPagos, {serie, folio});
  while (p.Siguiente()) AgregaPago(con, serie, folio, p, pagos);
  return pagos;
}

QString GeneraCadenaPagos20(Sesion& sesion, const QString& serie, int folio, const QString& complemento,
                            const QString&) {
  const auto nodo = NodoPagos20(*sesion.oConexion, serie, folio, complemento);
  // ValoresDeNodo gives the piece without the outer bars, so it can be put inside the string of
  // the whole receipt.
  return nodo ? ValoresDeNodo(*nodo) : QString();
}

QString GeneraXMLPagos20(Sesion& sesion, const QString& serie, int folio, const QString& complemento) {
  const auto nodo = NodoPagos20(*sesion.oConexion, serie, folio, complemento);
  return nodo ? XmlDeFragmento(*nodo, 1) : QString();
}
