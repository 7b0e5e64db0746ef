#include "reports/ConsultasGestion.h"

#include <QDateTime>
#include <QStringList>

#include "cfdi/EstadoDocumento.h"
#include "platform/db/Conexion.h"

namespace {

const QString kTablas[] = {QStringLiteral("FACTURAS"), QStringLiteral("NOTASCRED"), QStringLiteral("NOTASCARGO"),
                           QStringLiteral("NOTASDESC"), QStringLiteral("PAGOS")};
const char* const kColumnasSerie[] = {"SERIEFACTURA", "SERIENOTACREDITO", "SERIENOTACARGO", "SERIENOTADESCUENTO", "SERIEPAGO"};

// True when the currency is pesos (by key, description or "P"), "XXX" or blank.
QString EsPeso(const QString& moneda) {
  return QStringLiteral("UPPER(TRIM(COALESCE(%1, ''))) IN ('', 'MXN', 'PESO MEXICANO', 'PESOS', 'P', 'XXX')").arg(moneda);
}

// An amount in pesos: an amount in pesos stays; any other currency is multiplied
// by its exchange rate (rounded to cents so that sums stay exact). A foreign
// amount without a rate stays as it is and the row is marked (below).
QString EnPesos(const QString& importe, const QString& moneda, const QString& tipoCambio) {
  return QStringLiteral("CASE WHEN %2 THEN %1 ELSE ROUND(%1 * COALESCE(NULLIF(%3, 0), 1), 2) END")
      .arg(importe, EsPeso(moneda), tipoCambio);
}

// The currency of a row whose amounts could not be told in pesos (a foreign
// currency with no rate, or a rate of 0); empty for every other row.
QString SinTipoCambio(const QString& moneda, const QString& tipoCambio) {
  return QStringLiteral("CASE WHEN NOT (%1) AND COALESCE(%2, 0) = 0 THEN TRIM(%3) ELSE '' END")
      .arg(EsPeso(moneda), tipoCambio, moneda);
}

QString Doc(const QString& importe) { return EnPesos(importe, QStringLiteral("a.MONEDA"), QStringLiteral("a.TIPOCAMBIO")); }

// The currency and the peso rate of a paid document (PR, its invoice F, its
// payment RP). Its amounts are in its own currency: the invoice's when it is in
// the system, else the one the payment row names. Without the invoice, its rate
// is the payment's when both currencies are one, else the payment's peso rate
// over the units of the document's currency per unit of the payment's
// (EquivalenciaDR; TipoCambioDR in payments 1.0); none when neither is known.
const QString kMonedaDR = QStringLiteral("CASE WHEN F.FOLIO IS NULL THEN PR.MONEDADR ELSE F.MONEDA END");
QString TipoCambioDR() {
  return QStringLiteral(
             "CASE WHEN F.FOLIO IS NOT NULL THEN F.TIPOCAMBIO "
             "WHEN UPPER(TRIM(PR.MONEDADR)) = UPPER(TRIM(RP.MONEDAP)) THEN RP.TIPOCAMBIOP "
             "ELSE (CASE WHEN %1 THEN 1.0 ELSE RP.TIPOCAMBIOP * 1.0 END) "
             "/ COALESCE(NULLIF(PR.EQUIVALENCIA_DR, 0), NULLIF(PR.TIPOCAMBIODR, 0)) END")
      .arg(EsPeso(QStringLiteral("RP.MONEDAP")));
}
QString DR(const QString& importe) { return EnPesos(importe, kMonedaDR, TipoCambioDR()); }

// The document columns over one header table (alias a).
QString ColumnasDocumento(const QString& tabla) {
  return QStringLiteral(
             "SELECT a.SERIE AS SERIE, a.NOMBRE AS NOMBRE, a.FOLIO AS FOLIO, a.FECHA AS FECHA, b.UUID AS UUID, "
             "%2 AS SUBTOTAL, %3 AS DESCUENTO, %4 AS TOTAL, %5 AS IVATRAS, %6 AS IVARET, "
             "CASE WHEN %7 THEN 'A' ELSE 'C' END AS STATUS, a.TIPODECOMPROBANTE AS TIPO, a.METODOPAGO AS METODOPAGO, "
             "%8 AS SINTIPOCAMBIO "
             "FROM %1 a INNER JOIN DATOSELECTRONICA b ON b.FOLIO = a.FOLIO AND b.SERIE = a.SERIE")
      .arg(tabla, Doc(QStringLiteral("a.SUBTOTAL")), Doc(QStringLiteral("a.DESCUENTO")), Doc(QStringLiteral("a.TOTAL")),
           Doc(QStringLiteral("COALESCE(a.TOTALIMPUESTOSTRASLADADOS, a.TOTALIMPUESTO + a.IEPS)")),
           Doc(QStringLiteral("COALESCE(a.TOTALIMPUESTOSRETENIDOS, a.RETIVA + a.RETISR + a.RETENCION1 + a.RETENCION2)")),
           CondicionVigente(QStringLiteral("a")), SinTipoCambio(QStringLiteral("a.MONEDA"), QStringLiteral("a.TIPOCAMBIO")));
}

// Payment receipts in a combined list: one row per paid document (its own
// receipt's rows only, by series and folio), amounts from the paid invoice in
// its own currency.
QString ColumnasPagoCombinado() {
  return QStringLiteral(
             "SELECT a.SERIE AS SERIE, a.NOMBRE AS NOMBRE, a.FOLIO AS FOLIO, a.FECHA AS FECHA, b.UUID AS UUID, "
             "%1 AS SUBTOTAL, %2 AS DESCUENTO, %3 AS TOTAL, %4 AS IVATRAS, %5 AS IVARET, "
             "CASE WHEN %6 THEN 'A' ELSE 'C' END AS STATUS, 'P' AS TIPO, a.METODOPAGO AS METODOPAGO, "
             "CASE WHEN PR.FOLIO IS NULL THEN '' ELSE %7 END AS SINTIPOCAMBIO "
             "FROM PAGOS a INNER JOIN DATOSELECTRONICA b ON b.FOLIO = a.FOLIO AND b.SERIE = a.SERIE "
             "LEFT JOIN PAGOS_DETDR PR ON PR.SERIE = a.SERIE AND PR.FOLIO = a.FOLIO "
             "LEFT JOIN RECEPCION_PAGOS RP ON RP.SERIE = PR.SERIE AND RP.FOLIO = PR.FOLIO AND RP.CONTROL_RP = PR.CONTROL_RP "
             "LEFT JOIN FACTURAS F ON F.SERIE = PR.SERIEF AND F.FOLIO = PR.FOLIOF")
      .arg(DR(QStringLiteral("COALESCE(F.SUBTOTAL, 0)")), DR(QStringLiteral("COALESCE(F.DESCUENTO, 0)")),
           DR(QStringLiteral("CASE WHEN F.FOLIO IS NULL THEN COALESCE(PR.IMPSALDOANT, 0) ELSE F.TOTAL END")),
           DR(QStringLiteral("COALESCE(F.TOTALIMPUESTOSTRASLADADOS, F.TOTALIMPUESTO + F.IEPS)")),
           DR(QStringLiteral("COALESCE(F.TOTALIMPUESTOSRETENIDOS, F.RETIVA + F.RETISR + F.RETENCION1 + F.RETENCION2)")),
           CondicionVigente(QStringLiteral("a")), SinTipoCambio(kMonedaDR, TipoCambioDR()));
}

// The payments list: one row per payment and the document it pays (a paid
// document belongs to its own payment by CONTROL_RP; rows without one by the
// receipt's series and folio). The paid document's amounts are in its own
// currency (payments 2.0), each converted from it; a document whose amounts
// cannot be told in pesos names its currency in SINTIPOCAMBIO.
QString ColumnasPagos() {
  return QStringLiteral(
             "SELECT CASE WHEN %4 THEN 'G' ELSE 'C' END AS ESTATUS, COALESCE(RP.SERIE, '') AS SERIEPAG, "
             "DE.UUID AS UUID, COALESCE(RP.FOLIO, 0) AS FOLIOPAG, COALESCE(RP.FECHAPAGO, CURRENT_TIMESTAMP) AS FECHA, "
             "COALESCE(RP.FORMADEPAGOP, '') AS FORMAPAGO, COALESCE(RP.MONEDAP, '') AS MONEDA, %1 AS TOTALFAC, %2 AS ABONO, "
             "%3 AS SALDOFAC, COALESCE(PR.NUMPARCIALIDAD, 1) AS NPARCIALIDAD, COALESCE(PR.SERIEF, '') AS SERIEFAC, "
             "COALESCE(PR.FOLIOF, 1) AS FOLIOFAC, COALESCE(PR.IDDOCUMENTO, '') AS UUIDFACREF, PF.NOMBRE AS NOMBRE, "
             "PF.DIRECCION AS DIRECCION, %5 AS SINTIPOCAMBIO "
             "FROM PAGOS PF INNER JOIN DATOSELECTRONICA DE ON DE.FOLIO = PF.FOLIO AND DE.SERIE = PF.SERIE "
             "LEFT JOIN RECEPCION_PAGOS RP ON RP.SERIE = PF.SERIE AND RP.FOLIO = PF.FOLIO "
             "LEFT JOIN PAGOS_DETDR PR ON PR.SERIE = RP.SERIE AND PR.FOLIO = RP.FOLIO "
             "AND (PR.CONTROL_RP = RP.CONTROL_RP OR PR.CONTROL_RP IS NULL OR RP.CONTROL_RP IS NULL) "
             "LEFT JOIN FACTURAS F ON F.SERIE = PR.SERIEF AND F.FOLIO = PR.FOLIOF")
      .arg(DR(QStringLiteral("CASE WHEN F.FOLIO IS NULL THEN COALESCE(PR.IMPSALDOANT, 0) ELSE F.TOTAL END")),
           DR(QStringLiteral("COALESCE(PR.IMPPAGADO, 0)")), DR(QStringLiteral("COALESCE(PR.IMPSALDOINSOLUTO, 0)")),
           CondicionVigente(QStringLiteral("PF")),
           QStringLiteral("CASE WHEN PR.FOLIO IS NULL THEN '' ELSE %1 END").arg(SinTipoCambio(kMonedaDR, TipoCambioDR())));
}

// Conditions of one run on a header alias, with their parameters.
struct Condiciones {
  QStringList textos;
  QVariantList parametros;
  void Agrega(const QString& texto, const QVariantList& valores) {
    textos << texto;
    parametros << valores;
  }
  QString Donde(const QString& alias) const {
    if (textos.isEmpty()) return {};
    QStringList t;
    for (const QString& c : textos) t << QString(c).replace(QLatin1String("@."), alias + QLatin1Char('.'));
    return QStringLiteral(" WHERE ") + t.join(QStringLiteral(" AND "));
  }
};

void Fechas(Condiciones& c, const QDate& desde, const QDate& hastaIncluida) {
  c.Agrega(QStringLiteral("@.FECHA >= ? AND @.FECHA < ?"),
           {QDateTime(desde, QTime(0, 0)), QDateTime(hastaIncluida.addDays(1), QTime(0, 0))});
}

ConsultaGestion DeTabla(const QString& tabla, const Condiciones& c) {
  ConsultaGestion r;
  r.tabla = tabla;
  r.parametros = c.parametros;
  if (tabla == QLatin1String("PAGOS")) {
    r.pagos = true;
    r.sql = ColumnasPagos() + c.Donde(QStringLiteral("PF")) + QStringLiteral(" ORDER BY PF.FOLIO");
  } else {
    r.sql = ColumnasDocumento(tabla) + c.Donde(QStringLiteral("a")) + QStringLiteral(" ORDER BY a.FOLIO");
  }
  return r;
}

ConsultaGestion Combinada(const Condiciones& c) {
  ConsultaGestion r;
  QStringList partes;
  for (const char* t : {"FACTURAS", "NOTASCRED", "NOTASDESC", "NOTASCARGO"}) {
    partes << ColumnasDocumento(QLatin1String(t)) + c.Donde(QStringLiteral("a"));
    r.parametros << c.parametros;
  }
  partes << ColumnasPagoCombinado() + c.Donde(QStringLiteral("a"));
  r.parametros << c.parametros;
  r.sql = partes.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY FOLIO");
  return r;
}

ConsultaGestion Mensaje(const QString& texto) {
  ConsultaGestion r;
  r.mensaje = texto;
  return r;
}

// Calls visita(kind index, series) for every non-NULL series column of every
// branch, row by row and column by column.
template <class Visita>
void RecorreSeries(Conexion& con, Visita&& visita) {
  Registros f = con.Consulta(
      QStringLiteral("SELECT SERIEFACTURA, SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO, SERIEPAGO FROM SUCURSALES"));
  while (f.Siguiente())
    for (int i = 0; i < 5; ++i)
      if (!f.EsNulo(QLatin1String(kColumnasSerie[i]))) visita(i, f.Texto(QLatin1String(kColumnasSerie[i])));
}

}  // namespace

QStringList ColumnaClientesReporte(Conexion& con, bool rfc) {
  QStringList l;
  const QString columna = rfc ? QStringLiteral("RFC") : QStringLiteral("CONTRIBUYENTE");
  Registros r = con.Consulta(rfc ? QStringLiteral("SELECT RFC FROM CLIENTES ORDER BY RFC")
                                 : QStringLiteral("SELECT CONTRIBUYENTE FROM CLIENTES ORDER BY CONTRIBUYENTE"));
  while (r.Siguiente()) l << r.Texto(columna);
  return l;
}

QStringList SeriesReporte(Conexion& con) {
  QStringList l;
  RecorreSeries(con, [&](int, const QString& serie) {
    if (!serie.trimmed().isEmpty()) l << serie;
  });
  return l;
}

QString TablaDeSerie(Conexion& con, const QString& serie) {
  QString tabla;
  RecorreSeries(con, [&](int i, const QString& s) {
    if (s == serie) tabla = kTablas[i];
  });
  return tabla;
}

ConsultaGestion ConsultaReporteGeneral(Conexion& con, const FiltrosGeneral& f) {
  const QString rfc = f.rfc.trimmed();
  const QString serie = f.serie.trimmed();
  const bool cliente = !rfc.isEmpty() && !f.nombre.trimmed().isEmpty();
  const bool conSerie = !serie.isEmpty();
  const bool inicial = f.folioInicial > 0, final_ = f.folioFinal > 0;
  if (rfc.isEmpty() && f.nombre.trimmed().isEmpty() && !conSerie)
    return Mensaje(QStringLiteral("Debe de Seleccionar Serie, RazonSocial y/o Fecha para realizar la búsqueda"));

  QString tabla;
  if (conSerie) {
    tabla = TablaDeSerie(con, serie);
    if (tabla.isEmpty()) return Mensaje(QStringLiteral("La serie %1 no está configurada en ninguna sucursal").arg(serie));
  }
  Condiciones c;
  if (f.conFechas) Fechas(c, f.desde, f.hasta);
  if (cliente) {
    if (conSerie) c.Agrega(QStringLiteral("@.SERIE = ?"), {serie});
    c.Agrega(QStringLiteral("@.RFC = ?"), {rfc});
    return conSerie ? DeTabla(tabla, c) : Combinada(c);
  }
  // Without a client the folio boxes count: a half range is refused, and a
  // range needs a series or dates.
  if (!conSerie && !f.conFechas)
    return Mensaje(QStringLiteral("Debe de especificar al menos\r Serie, Folio o Fecha"));
  if (inicial && !final_) return Mensaje(QStringLiteral("Debe de especificar el Folio Final"));
  if (final_ && !inicial) return Mensaje(QStringLiteral("Debe de especificar el Folio Inicial"));
  if (inicial) c.Agrega(QStringLiteral("@.FOLIO >= ? AND @.FOLIO <= ?"), {f.folioInicial, f.folioFinal});
  if (!conSerie) return Combinada(c);
  c.Agrega(QStringLiteral("@.SERIE = ?"), {serie});
  return DeTabla(tabla, c);
}

ConsultaGestion ConsultaReportePeriodo(const QString& tabla, int mes, int anio) {
  Condiciones c;
  const QDate inicio(anio, mes, 1);
  Fechas(c, inicio, inicio.addMonths(1).addDays(-1));
  ConsultaGestion r = DeTabla(tabla, c);
  return r;
}

bool TieneFilas(Conexion& con, const ConsultaGestion& c) { return !con.Consulta(c.sql, c.parametros).Vacio(); }
