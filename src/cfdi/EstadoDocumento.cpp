/*
 * Reduces a cancelled flag, a UUID and a cancellation code to one status text. The overload for a
 * stored document reads the flag from the header table and the other two from DATOSELECTRONICA by
 * the same series and folio, then leaves the decision to the overload that takes plain values.
 */
#include "cfdi/EstadoDocumento.h"

#include "pac/AlmacenPac.h"
#include "platform/db/Conexion.h"

bool EstaCancelada(const Registros& r, const QString& columna) {
  return EstaCancelada(r.EsNulo(columna), r.EsNulo(columna) ? 0 : r.Entero(columna));
}

// A NULL CANCELADA makes the comparison unknown, so a WHERE drops that row, in line with NULL
// counting as cancelled.
QString CondicionVigente(const QString& alias) { return alias + QStringLiteral(".CANCELADA = 0"); }

namespace {
// The statuses in the order EstadoDocumento tries them.
enum Estado { kCancelada, kSinTimbrar, kEnProceso, kTimbrada };
}  // namespace

const QStringList& TextosEstadoDocumento() {
  // The order must match the enum Estado, whose values index this list.
  static const QStringList textos{QStringLiteral("Cancelada"), QStringLiteral("Sin Timbrar"),
                                  QStringLiteral("En Proceso De Cancelación"), QStringLiteral("Timbrada")};
  return textos;
}

QString EstadoDocumento(bool cancelada, QStringView uuid, const QString& codigoCancelacion) {
  const QStringList& t = TextosEstadoDocumento();
  if (cancelada) return t[kCancelada];
  if (uuid.trimmed().isEmpty()) return t[kSinTimbrar];
  if (AlmacenPac::CodigoEnProceso(codigoCancelacion.trimmed())) return t[kEnProceso];
  return t[kTimbrada];
}

QString EstadoDocumento(Conexion& con, const QString& tablaEncabezado, const QString& serie, int folio) {
  // The header table is one of the fixed document tables, never a caller's text.
  if (!AlmacenPac::EsTablaEncabezado(tablaEncabezado)) return {};
  const QString encabezado = tablaEncabezado.toUpper();
  bool cancelada = false;
  {
    Registros h = con.Consulta(QStringLiteral("SELECT CANCELADA FROM ") + encabezado +
                                   QStringLiteral(" WHERE SERIE = ? AND FOLIO = ?"),
                               {serie, folio});
    // Without a header the result is empty, which is none of the four texts.
    if (!h.Siguiente()) return {};
    cancelada = EstaCancelada(h);
  }
  Registros d = con.Consulta(
      QStringLiteral("SELECT UUID, CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
      {serie, folio});
  // A missing row counts as an empty UUID, so an active document reads "Sin Timbrar".
  const bool hay = d.Siguiente();
  return EstadoDocumento(cancelada, hay ? d.Texto(QStringLiteral("UUID")) : QString(),
                         hay ? d.Texto(QStringLiteral("CODIGOCANCELACION")) : QString());
}
