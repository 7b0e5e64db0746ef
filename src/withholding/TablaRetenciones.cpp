#include "withholding/TablaRetenciones.h"

#include "schema/PasoEsquema.h"

void ActualizaTablaRetenciones(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return;
  for (const char* columna : {"VERSION", "REGIMENFISCALE", "DOMICILIOFISCALR", "UTILIDADBIMESTRAL",
                              "ISRCORRESPONDIENTE", "LUGAREXPRETENC"})
    paso.AgregaSiFalta(QStringLiteral("RETENCIONES"), QString::fromLatin1(columna));
  // Failures are left for the next start: this step shows nothing.
  paso.Termina();
}
