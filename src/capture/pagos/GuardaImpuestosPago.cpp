/*
 * Reads the taxes of one payment, adds them up in memory by tax, factor and rate, and then writes
 * one summary row per group. The transaction opens after the reading and covers all the inserts,
 * so a payment with no taxes of the kind asked for writes nothing.
 */
#include "capture/pagos/GuardaImpuestosPago.h"

#include <map>
#include <tuple>

#include "platform/db/Conexion.h"

void GuardaImpuestosPago(Conexion& con, const QString& serie, int folio, int controlRP, int partidaRP, bool retencion) {
  Registros r = con.Consulta(
      "SELECT T.IMPUESTO, T.TIPO_FACTOR, COALESCE(T.TASA_OCUOTA, 0) AS TASA, COALESCE(T.BASE, 0) AS BASE, "
      "COALESCE(T.IMPORTE, 0) AS IMPORTE, D.EQUIVALENCIA_DR FROM IMPUESTOS_PAGOS_DR T "
      "LEFT JOIN PAGOS_DETDR D ON D.SERIE = T.SERIE AND D.FOLIO = T.FOLIO AND D.CONTROL_RP = T.CONTROL_RP "
      "AND D.PARTIDA = T.PARTIDA_DR "
      "WHERE T.SERIE = ? AND T.FOLIO = ? AND T.TIPO_IMPUESTO = ? AND T.CONTROL_RP = ? "
      "ORDER BY T.PARTIDA_DR, T.PARTIDA_IMPUESTO",
      {serie, folio, retencion ? QStringLiteral("Retencion") : QStringLiteral("Traslado"), controlRP});
  struct Suma {
    Decimal base, importe;
  };
  // Groups in the order tax, factor, rate.
  std::map<std::tuple<QString, QString, Decimal>, Suma> grupos;
  while (r.Siguiente()) {
    Decimal equivalencia = r.DecimalDe("EQUIVALENCIA_DR");
    // Prevents a division by zero. With an equivalence of 2, a base of 1000 adds 500 to its group.
    if (equivalencia.EsCero()) equivalencia = Decimal(1);
    Suma& s = grupos[{r.Texto("IMPUESTO"), r.Texto("TIPO_FACTOR"), r.DecimalDe("TASA")}];
    s.base += r.DecimalDe("BASE") / equivalencia;
    s.importe += r.DecimalDe("IMPORTE") / equivalencia;
  }
  Transaccion t(con);
  int partida = 0;
  for (const auto& [clave, s] : grupos) {
    const auto& [impuesto, factor, tasa] = clave;
    // Rounded once, on the sum, so the rounding errors of single documents do not pile up; a tie
    // goes to the even digit, 0.0000025 to 0.000002.
    const QVariant base = QVariant::fromValue(s.base.Redondea(6, Redondeo::MitadPar));
    const QVariant importe = QVariant::fromValue(s.importe.Redondea(6, Redondeo::MitadPar));
    // Withholding rows carry no factor or rate, so one tax withheld at two rates gives two rows
    // that differ in Partida and amount.
    if (retencion)
      con.Inserta(QStringLiteral("Impuestos_retencionesp"), {"Serie", "Folio", "Partida_rp", "Partida", "Impuestop", "Importep"},
                  {serie, folio, partidaRP, ++partida, impuesto, importe});
    else
      con.Inserta(QStringLiteral("Impuestos_trasladosp"),
                  {"Serie", "Folio", "Partida_rp", "Partida", "Basep", "Tipofactorp", "Impuestop", "Tasaocuotap", "Importep"},
                  {serie, folio, partidaRP, ++partida, base, factor, impuesto, QVariant::fromValue(tasa), importe});
  }
  t.Confirma();
}
