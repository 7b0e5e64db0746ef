// The CFDI 4.0 and payments 2.0 columns.
#include "platform/sesion/Sesion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

bool ActualizaColumnas40(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return paso.Termina();
  struct Agregado {
    QStringList tablas;
    QStringList columnas;
  };
  const Agregado agregados[] = {
      {{"VARSIS"}, {"Denominacion", "FacAtrAdquirente"}},
      {{"CLAFIEL"}, {"TIPO_DOCUMENTO", "SUCURSAL", "CERTIFICADO"}},
      {{"FACTURAS", "NOTASCRED", "NOTASCARGO", "NOTASDESC", "PAGOS", "TRASLADOS"},
       {"VersionCFDI", "RegimenFiscalReceptor", "Exportacion"}},
      {{"DETFAC", "DETNCRED", "DETNDESC", "DETNCARGO", "DETPAGOS", "DETTRASLADOS"}, {"ObjetoImp"}},
      {{"CAT_USOCFDI"}, {"C_REGIMENFISCALRECEPTOR"}},
      {{"CAT_PAIS"}, {"FORMATOCODIGOPOSTAL", "FORMATOIDTRIBUTARIA", "VALIDACIONIDTRIBUTARIA", "AGRUPACIONES"}},
      {{"CAT_FRACCIONARANCELARIA"}, {"INICIOVIGENCIA", "FINVIGENCIA"}},
      {{"CAT_REGIMENFISCAL"}, {"FISICA", "MORAL"}},
      {{"CAT_CODIGOPOSTAL"},
       {"HUSOHORARIO", "MESVERANO", "DIAVERANO", "HORAVERANO", "DIFERENCIAVERANO", "MESINVIERNO", "DIAINVIERNO",
        "HORAINVIERNO", "DIFERENCIAINVIERNO"}},
      {{"CAT_IMPUESTO"}, {"RETENCION", "TRASLADO"}},
      {{"CAT_FORMAPAGO"}, {"PATRONCUENTAORDENANTE", "PATRONCUENTABENEFICIARIA"}},
      {{"CAT_CLAVEPRODSERV"}, {"IVATRASLADADO", "IEPSTRASLADADO", "COMPLEMENTO"}},
      {{"CLIENTES"}, {"RegimenFiscalReceptor"}},
      {{"FACTURAS", "NOTASCRED"}, {"IMPORTADO"}},
      {{"ARTICULOS"}, {"ObjetoImp"}},
      {{"RECEPCION_PAGOS"}, {"PARTIDA", "CONTROL_RP"}},
      {{"PAGOS_DETDR"}, {"CONTROL_RP", "EQUIVALENCIA_DR", "OBJETO_IMP_DR"}},
  };
  for (const auto& a : agregados)
    for (const QString& c : a.columnas)
      for (const QString& t : a.tablas) paso.AgregaSiFalta(t, c);
  paso.Revisa(QStringLiteral("Ha ocurrido un Error al procesar la conexión a TRAMELOX para el Alter Table"),
              QStringLiteral("TRAMELOX"));
  if (paso.ExisteTabla("Impuestos_trasladosp")) paso.AmpliaSiAngosta("Impuestos_trasladosp", "Importep");
  // Concept values keep six decimals: databases made when line amounts were
  // money (four decimals on the server) are widened.
  const std::pair<QStringList, QStringList> seisDecimales[] = {
      {{"DETFAC", "DETNCRED", "DETNDESC", "DETNCARGO", "DETTRASLADOS"},
       {"CANTIDAD", "PRECIO", "DESCUENTOART", "IMPORTE"}},
      {{"IMPUESTOS", "TEMP_IMPUESTOS"}, {"BASE", "TASAOCUOTA", "IMPORTE"}},
  };
  for (const auto& [tablas, columnas] : seisDecimales)
    for (const QString& t : tablas)
      if (paso.ExisteTabla(t))
        for (const QString& c : columnas)
          if (paso.ExisteColumna(t, c)) paso.AmpliaSiAngosta(t, c);
  paso.Revisa(QStringLiteral("Ha ocurrido un Error al procesar el Alter Table"), QStringLiteral("TRAMELOX"));
  return paso.Termina();
}
