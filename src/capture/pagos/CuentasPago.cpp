/*
 * Builds the refusal text for an account: it cuts the key from the form of payment, reads one of
 * two pattern columns depending on whose account it is, and returns an empty string unless the
 * account breaks the pattern.
 */
#include "capture/pagos/CuentasPago.h"

#include "cfdi/reglas/ReglasAyuda.h"
#include "platform/db/Conexion.h"

QString RevisaCuentaPago(Conexion& con, const QString& formaPago, const QString& cuenta, bool ordenante) {
  // "02 - Cheque nominativo" gives "02"; a bare "02" gives itself, since section returns the whole
  // text when the separator is absent.
  const QString clave = formaPago.section(QStringLiteral(" - "), 0, 0).trimmed();
  if (cuenta.isEmpty() || clave.isEmpty()) return {};
  // The column is one of these two, never outside input; the key is bound.
  const QString columna = ordenante ? QStringLiteral("PATRONCUENTAORDENANTE") : QStringLiteral("PATRONCUENTABENEFICIARIA");
  QString patron;
  try {
    Registros r = con.Consulta(QStringLiteral("SELECT %1 FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ?").arg(columna), {clave});
    if (r.Siguiente()) patron = r.Texto(0).trimmed();
  } catch (const ErrorBD&) {
    return {};
  }
  if (reglas::CumplePatronCuenta(patron, cuenta) != false) return {};
  return QStringLiteral(" no cumple con el patrón que el catálogo c_FormaPago del SAT da a la forma de pago %1: %2 (%3).")
      .arg(clave, patron, ordenante ? QStringLiteral("CRP20225") : QStringLiteral("CRP20226"));
}
