/*
 * Reads the lines of one document from its detail table into memory, mapping both the payment
 * layout and the common layout to the same fields, so callers need not know which table was read.
 */
#include "addenda/DefinicionAddenda.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

// %1 is a detail table from the fixed list of MarcoAddenda.
const QString kLineas = QStringLiteral(
    "SELECT PARTIDA, CONTROL, ARTICULO, DESCRIPCION, UNIDAD, CANTIDAD, PRECIO, IMPORTE FROM %1 "
    "WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");
// Payment lines have neither DESCRIPCION nor IMPORTE.
const QString kLineasPago = QStringLiteral(
    "SELECT PARTIDA, CONTROL, ARTICULO, DESCRIPART AS DESCRIPCION, UNIDAD, CANTIDAD, PRECIO, PRECIO AS IMPORTE "
    "FROM DETPAGOS WHERE SERIE = ? AND FOLIO = ? ORDER BY PARTIDA");

}  // namespace

std::vector<LineaDocumentoAddenda> LineasDocumento(Sesion& s, const DocumentoAddenda& d) {
  std::vector<LineaDocumentoAddenda> l;
  const bool pago = d.sTablaDetalle == QLatin1String("DETPAGOS");
  // The table name goes in through arg because it cannot be a bound parameter. Both statements
  // yield the same column names, so one loop serves both; a payment line gets its PRECIO as
  // importe too.
  Registros r = s.oConexion->Consulta(pago ? kLineasPago : kLineas.arg(d.sTablaDetalle), {d.sSerieDoc, d.lFolioDoc});
  while (r.Siguiente())
    l.push_back({int(r.Entero("PARTIDA")), int(r.Entero("CONTROL")), r.Texto("ARTICULO"), r.Texto("DESCRIPCION"), r.Texto("UNIDAD"),
                 r.DecimalDe("CANTIDAD"), r.DecimalDe("PRECIO"), r.DecimalDe("IMPORTE")});
  return l;
}
