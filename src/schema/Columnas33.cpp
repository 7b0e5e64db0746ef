// The CFDI 3.3 columns of the document tables and the widths CFDI 3.3 needs.
#include "platform/sesion/Sesion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

namespace {
const QStringList kEncabezados{"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC"};
const QStringList kLineas{"DETFAC", "DETNCRED", "DETNCARGO", "DETNDESC"};
}  // namespace

bool ActualizaColumnas33(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const char* c : {"FORMAPAGO", "TIPODECOMPROBANTE", "CONFIRMACION", "COMP_RELACIONADOS", "RESIDENCIAFISCAL",
                        "NUMREGIDTRIB", "USOCFDI", "TOTALIMPUESTOSTRASLADADOS", "TOTALIMPUESTOSRETENIDOS", "ADDENDA",
                        "COMPLEMENTO"})
    for (const QString& t : kEncabezados) paso.AgregaSiFalta(t, c);
  for (const char* c : {"CLAVEPRODSERV", "CLAVEUNIDAD", "CONTROL", "CLAVEPREDIAL"})
    for (const QString& t : kLineas) paso.AgregaSiFalta(t, c);
  // Keys of the articles and the line and order of each customs row.
  for (const char* c : {"ClaveProdServ", "CLAVEUNIDAD"}) paso.AgregaSiFalta("ARTICULOS", c);
  for (const char* c : {"PATENTE", "CONTROL", "PARTIDA", "NOPEDIMENTOCONCATENADO"}) paso.AgregaSiFalta("DATOSADUANALES", c);
  return paso.Termina();
}

bool AmpliaColumnas33(Sesion& sesion) {
  PasoEsquema paso(sesion);
  for (const QString& t : kEncabezados) paso.AmpliaSiAngosta(t, "MONEDA");
  for (const QString& t : kLineas) {
    paso.AmpliaSiAngosta(t, "CANTIDAD");
    paso.AmpliaSiAngosta(t, "PRECIO");
  }
  if (paso.ExisteTabla("CAT_TASAOCUOTA")) paso.AmpliaSiAngosta("CAT_TASAOCUOTA", "IMPUESTO");
  return paso.Termina();
}
