#include "importacion/BorraDocumento.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

namespace {

struct Tipo {
  const char* columnaSerie;
  const char* encabezado;
  const char* detalle;
};
const Tipo kTipos[] = {
    {"SERIEFACTURA", "FACTURAS", "DETFAC"},       {"SERIENOTACREDITO", "NOTASCRED", "DETNCRED"},
    {"SERIENOTACARGO", "NOTASCARGO", "DETNCARGO"}, {"SERIENOTADESCUENTO", "NOTASDESC", "DETNDESC"},
    {"SERIEPAGO", "PAGOS", "DETPAGOS"},
};
const char* const kCompartidas[] = {"CADENAS",          "DATOSELECTRONICA", "DATOS_RESPONSE",  "ADDENDA",
                                    "DATOSADUANALES",   "IMPUESTOS",        "COMP_RELACIONADOS", "RECEPCION_PAGOS",
                                    "PAGOS_IMPUESTOS",  "PAGOS_DETDR"};

// The kind of the series: the first column, in the order above, that holds it
// in any branch.
const Tipo* TipoDeSerie(Conexion& c, const QString& serie) {
  for (const Tipo& t : kTipos) {
    const QString sql = QStringLiteral("SELECT 1 FROM SUCURSALES WHERE UPPER(%1) = UPPER(?) LIMIT 1")
                            .arg(QLatin1String(t.columnaSerie));
    if (c.Escalar(sql, {serie}).isValid()) return &t;
  }
  return nullptr;
}

}  // namespace

ResultadoBorrado BorraDocumento(Sesion& sesion, const QString& serie, const QString& folio) {
  Conexion& c = *sesion.oConexion;
  const Tipo* tipo = TipoDeSerie(c, serie);
  if (!tipo) return ResultadoBorrado::SinTipo;
  const QVariantList llave{serie, folio.trimmed().toLongLong()};
  const QVariant uuid =
      c.Escalar(QStringLiteral("SELECT UUID FROM DATOSELECTRONICA WHERE UPPER(SERIE) = UPPER(?) AND FOLIO = ? AND UUID IS NOT NULL "
                               "AND UUID <> '' LIMIT 1"),
                llave);
  if (uuid.isValid()) return ResultadoBorrado::Timbrado;

  // Series are compared without regard to capitals, as the branches' columns are.
  Transaccion t(c);
  QStringList tablas{QLatin1String(tipo->encabezado), QLatin1String(tipo->detalle)};
  for (const char* tabla : kCompartidas) tablas << QLatin1String(tabla);
  for (const QString& tabla : tablas)
    if (c.ExisteTabla(tabla)) c.Ejecuta(QStringLiteral("DELETE FROM %1 WHERE UPPER(SERIE) = UPPER(?) AND FOLIO = ?").arg(tabla), llave);
  t.Confirma();
  return ResultadoBorrado::Borrado;
}
