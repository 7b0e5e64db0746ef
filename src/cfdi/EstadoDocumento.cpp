#include "cfdi/EstadoDocumento.h"

#include "pac/AlmacenPac.h"
#include "platform/db/Conexion.h"

bool EstaCancelada(const Registros& r, const QString& columna) {
  return EstaCancelada(r.EsNulo(columna), r.EsNulo(columna) ? 0 : r.Entero(columna));
}

QString CondicionVigente(const QString& alias) { return alias + QStringLiteral(".CANCELADA = 0"); }

QString EstadoDocumento(bool cancelada, const QString& uuid, const QString& codigoCancelacion) {
  if (cancelada) return QStringLiteral("Cancelada");
  if (uuid.trimmed().isEmpty()) return QStringLiteral("Sin Timbrar");
  const QString codigo = codigoCancelacion.trimmed();
  if (AlmacenPac::CodigoEnProceso(codigo))
    return QStringLiteral("En Proceso De Cancelación");
  return QStringLiteral("Timbrada");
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
    if (!h.Siguiente()) return {};
    cancelada = EstaCancelada(h);
  }
  Registros d = con.Consulta(
      QStringLiteral("SELECT UUID, CODIGOCANCELACION FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
      {serie, folio});
  const bool hay = d.Siguiente();
  return EstadoDocumento(cancelada, hay ? d.Texto(QStringLiteral("UUID")) : QString(),
                         hay ? d.Texto(QStringLiteral("CODIGOCANCELACION")) : QString());
}
