// Foreign-trade data tables and catalogs, addenda and complement markers of the
// headers, and the company's CURP and address reference.
#include "platform/sesion/Sesion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

bool CreaTablasComercioExterior(Sesion& sesion) {
  PasoEsquema paso(sesion);
  const QString creacion = QStringLiteral("Ha ocurrio un Error al procesar el Create Table");
  for (const char* t : {"COMERCIOEXTERIOR", "COMERCIOEXTERIORMERCANCIA", "DESCRIPCIONESESPECIFICAS"}) paso.CreaSiFalta(t);
  paso.Revisa(creacion, QStringLiteral("TRAMELOX"));

  for (const char* c : {"ADDENDA", "COMPLEMENTO"})
    for (const char* t : {"FACTURAS", "NOTASCRED", "NOTASDESC", "NOTASCARGO"}) paso.AgregaSiFalta(t, c);
  paso.AgregaSiFalta("VARSIS", "CURP");
  paso.AgregaSiFalta("VARSIS", "REFERENCIA");
  const bool columnas = paso.Termina();

  for (const char* t : {"CAT_CLAVEPEDIMENTO", "CAT_COLONIA", "CAT_ESTADOS", "CAT_FRACCIONARANCELARIA", "CAT_INCOTERM",
                        "CAT_LOCALIDAD", "CAT_MOTIVOTRASLADO", "CAT_MUNICIPIO", "CAT_TIPOOPERACION", "CAT_UNIDADADUANA"}) {
    paso.CreaSiFalta(t);
    paso.Revisa(creacion, QStringLiteral("TRAMELOX"));
  }

  // The dollar exchange rate keeps six decimals, in the data table and in its
  // scratch twin when that exists.
  if (paso.ExisteTabla("COMERCIOEXTERIOR")) paso.AmpliaSiAngosta("COMERCIOEXTERIOR", "TIPOCAMBIOUSD");
  if (paso.ExisteTabla("TEMP_COMERCIOEXTERIOR")) {
    const InfoColumna actual = paso.Columna("TEMP_COMERCIOEXTERIOR", "TIPOCAMBIOUSD");
    if (EsMasAngosta(actual, TipoSql::Analiza("decimal(18,6)")))
      paso.Intenta([&] {
        QString error;
        if (!paso.Con().CambiaTipoColumna("TEMP_COMERCIOEXTERIOR", "TIPOCAMBIOUSD", "decimal(18,6)", &error))
          throw ErrorBD{error};
      });
  }
  return paso.Termina() && columnas;
}
