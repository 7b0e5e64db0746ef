/*
 * Loads one stored withholding document into a single value and renders its numbers and dates as
 * text. The reader runs its queries one after another on the same connection, each in a block of
 * its own, so that one result set is gone before the next is opened. Header, series and company
 * rows are required and end the read at once when missing; related document, lines and complements
 * may be absent and then leave their members empty. The rendering functions at the end keep no
 * state and work on a single value each.
 */
#include "withholding/DocumentoRetencion.h"

#include "cfdi/TextoCfdi.h"
#include "platform/db/Conexion.h"
#include "platform/numeros/Formato.h"
#include "withholding/ConsultasRetencion.h"

namespace q = consultas_retencion;

namespace {

// A stored text as the document carries it.
QString Texto(const Registros& r, const char* columna) {
  return cfdi::NormalizaEspacios(r.Texto(QString::fromLatin1(columna)));
}
// A text that goes through LimpiaTexto first.
QString Limpio(const Registros& r, const char* columna) {
  // Blanks are normalized last, so that whatever the cleaning leaves side by side is still made
  // one.
  return cfdi::NormalizaEspacios(cfdi::Limpia(r.Texto(QString::fromLatin1(columna))));
}
Decimal Numero(const Registros& r, const char* columna) { return r.DecimalDe(QString::fromLatin1(columna)); }

}  // namespace

// `error` must point to a string: it is written without a test, and only on the paths that return
// nullopt.
std::optional<DocumentoRetencion> LeeDocumentoRetencion(Conexion& con, const QString& serie, int folio,
                                                        QString* error) {
  // Serves the error text only, e.g. series "AB " and folio 15 give "AB15"; the queries take the
  // series untrimmed, as it was passed.
  const QString clave = serie.trimmed() + QString::number(folio);
  DocumentoRetencion d;
  d.serie = serie;
  d.folio = folio;
  {
    Registros r = con.Consulta(q::kEncabezado, {serie, folio});
    if (!r.Siguiente()) {
      *error = QStringLiteral("No existe la retención %1").arg(clave);
      return std::nullopt;
    }
    d.fecha = r.FechaHora(QStringLiteral("FECHA"));
    d.lugarExpedicion = Texto(r, "LUGAREXPRETENC");
    d.cveRetenc = Texto(r, "CVERETENC");
    d.descRetenc = Texto(r, "DESCRETENC");
    d.regimenFiscalE = Texto(r, "REGIMENFISCALE");
    d.nacionalidad = Texto(r, "NACIONALIDAD");
    d.rfcReceptor = Texto(r, "RFCRECEP");
    d.nombreReceptor = Texto(r, "NOMBDENRAZSOCR");
    d.curpReceptor = Texto(r, "CURP");
    d.domicilioFiscalR = Texto(r, "DOMICILIOFISCALR");
    d.numRegIdTrib = Texto(r, "NUMREGIDTRIB");
    // The period is kept as three full dates; MesRetencion and AnioRetencion take the month or the
    // year out of such a date.
    d.mesIni = r.FechaHora(QStringLiteral("MESINI"));
    d.mesFin = r.FechaHora(QStringLiteral("MESFIN"));
    d.ejercicio = r.FechaHora(QStringLiteral("EJERCICIO"));
    d.totalOperacion = Numero(r, "MONTOTOTOPERACION");
    d.totalGravado = Numero(r, "MONTOTOTGRAV");
    d.totalExento = Numero(r, "MONTOTOTEXENT");
    d.totalRetenido = Numero(r, "MONTOTOTRET");
    d.utilidadBimestral = Numero(r, "UTILIDADBIMESTRAL");
    d.isrCorrespondiente = Numero(r, "ISRCORRESPONDIENTE");
  }
  {
    Registros r = con.Consulta(q::kSerie, {serie});
    if (!r.Siguiente()) {
      *error = QStringLiteral("La serie %1 no tiene certificado registrado").arg(serie.trimmed());
      return std::nullopt;
    }
    d.noCertificado = r.Texto(QStringLiteral("CERTIFICADO"));
  }
  {
    Registros r = con.Consulta(q::kEmisor);
    if (!r.Siguiente()) {
      *error = QStringLiteral("No están registrados los datos de la empresa");
      return std::nullopt;
    }
    d.rfcEmisor = Texto(r, "RFC");
    d.nombreEmisor = Limpio(r, "CONTRIBUYENTE");
    d.curpEmisor = Texto(r, "CURP");
  }
  {
    Registros r = con.Consulta(q::kRelacionado, {serie, folio});
    // No row leaves `relacionado` empty, which differs from a pair of two empty texts.
    if (r.Siguiente()) d.relacionado = std::make_pair(Texto(r, "TIPORELACION"), Texto(r, "UUID"));
  }
  {
    Registros r = con.Consulta(q::kLineas, {serie, folio});
    while (r.Siguiente()) {
      // A fresh line for each row: `base` starts empty, so a NULL BASERET cannot inherit the
      // amount of the row before.
      LineaRetencion l;
      // A NULL amount reads as 0 through Valor: the raw value tells.
      if (!r.Exacto(QStringLiteral("BASERET")).isNull()) l.base = Numero(r, "BASERET");
      l.impuesto = Limpio(r, "IMPUESTO");
      l.monto = Numero(r, "MONTORET");
      l.tipoPago = Limpio(r, "TIPOPAGRET");
      d.lineas.push_back(l);
    }
  }
  {
    Registros r = con.Consulta(q::kDividendos, {serie, folio});
    // The values follow the order of the struct's members, not that of the table. Two texts come
    // first and then seven amounts, so two swapped amounts would still compile.
    if (r.Siguiente())
      d.dividendos = DividendosRetencion{Texto(r, "CVETIPDIVOUTIL"),  Texto(r, "TIPOSOCDISTRDIV"),
                                         Numero(r, "MONTORETDIVNAC"),  Numero(r, "MONTORETDIVEXT"),
                                         Numero(r, "MONTORETSDIVEXT"), Numero(r, "MONTOISRACREDNAC"),
                                         Numero(r, "MONTODIVACUMNAC"), Numero(r, "MONTODIVACUMEXT"),
                                         Numero(r, "PROPORCIONREM")};
  }
  {
    Registros r = con.Consulta(q::kIntereses, {serie, folio});
    if (r.Siguiente())
      d.intereses = InteresesRetencion{Texto(r, "SistFinanciero"), Texto(r, "RetiroAORESRetInt"),
                                       Texto(r, "OperFinancDerivad"), Numero(r, "MontIntNominal"),
                                       Numero(r, "MontIntReal"), Numero(r, "Perdida")};
  }
  {
    Registros r = con.Consulta(q::kPagosExtranjero, {serie, folio});
    // Nine texts matched by position alone: the non-beneficiary's fields come before the
    // beneficiary's, as the struct declares them.
    if (r.Siguiente())
      d.pagosExtranjero = PagosExtranjeroRetencion{
          Texto(r, "EsBenefEfectDelCobro"),     Texto(r, "PaisDeResidParaEfecFisc"),
          Texto(r, "ConceptoPagoNoBeneficiario"), Texto(r, "DescripcionConceptoNoBeneficiario"),
          Texto(r, "RFCBeneficiario"),          Texto(r, "CURPBeneficiario"),
          Texto(r, "NomDenRazSocB"),            Texto(r, "ConceptoPagoBeneficiario"),
          Texto(r, "DescripcionConceptoBeneficiario")};
  }
  return d;
}

QString ImporteRetencion(const Decimal& valor) { return FormatoMascara(valor, QStringLiteral("0.00##")); }
QString ImporteMXNRetencion(const Decimal& valor) { return FormatoMascara(valor, QStringLiteral("0.00")); }
// Six decimals are written even when they are zero, e.g. 0.5 gives 0.500000.
QString ProporcionRetencion(const Decimal& valor) { return FormatoMascara(valor, QStringLiteral("0.000000##")); }
// Pads to two places with zeros, so March gives "03"; an invalid date gives an empty text instead
// of a month 0.
QString MesRetencion(const QDateTime& fecha) {
  return fecha.isValid() ? QStringLiteral("%1").arg(fecha.date().month(), 2, 10, QLatin1Char('0')) : QString();
}
QString AnioRetencion(const QDateTime& fecha) {
  return fecha.isValid() ? QString::number(fecha.date().year()) : QString();
}
// HH is the 24-hour clock and mm the minutes, against MM for the month; no time zone is written.
QString FechaRetencion(const QDateTime& fecha) {
  return fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}
