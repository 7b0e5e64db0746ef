#include "catalogs/importacion/CatalogosSat.h"

namespace {

using F = FamiliaCatalogo;
using V = FormaValor;

// A plain column: the header is the table column's name.
ColumnaCatalogo C(const char* nombre, int mascara = 0) { return {nombre, nombre, mascara, false}; }
// A cleaned column.
ColumnaCatalogo L(const char* nombre) { return {nombre, nombre, 0, true}; }
ColumnaCatalogo T(const char* nombre, V forma) { return {nombre, nombre, 0, false, forma}; }
// A Carta Porte column: header and table column may differ; the value is trimmed.
ColumnaCatalogo P(const char* encabezado, const char* columna, int mascara = 0) {
  return {encabezado, columna, mascara, true};
}

// Two-column CFDI catalog: key and cleaned description.
DefCatalogo Cfdi2(const char* nombre, const char* clave, int mascara = 0, const char* descripcion = "DESCRIPCION") {
  const QString n = QString::fromLatin1(nombre);
  return {n, F::Cfdi, {"c_" + n}, "CAT_" + n.toUpper(), {C(clave, mascara), L(descripcion)}, {clave}};
}

// Two-column foreign-trade catalog.
DefCatalogo Ce2(const char* nombre, const char* clave, int mascara = 0, const char* descripcion = "C_DESCRIPCION") {
  const QString n = QString::fromLatin1(nombre);
  return {n, F::ComercioExterior, {"c_" + n}, "CAT_" + n.toUpper(), {C(clave, mascara), L(descripcion)}, {clave}};
}

// Carta Porte catalog: sheet c_<nombre>, every value trimmed, the whole row as
// the key unless `clave` names one. Two-digit SAT codes (transport, station
// type, transport figure) are masked like the other catalogs' numeric keys.
DefCatalogo Cp(const char* nombre, const char* tabla, std::vector<ColumnaCatalogo> columnas, QStringList clave = {}) {
  const QString n = QString::fromLatin1(nombre);
  return {n, F::CartaPorte, {"c_" + n}, tabla, std::move(columnas), std::move(clave)};
}

// The colony catalog of the Carta Porte workbook is three sheets of one table:
// any of its three entries loads all three together.
DefCatalogo CpColonia(const char* nombre) {
  return {nombre, F::CartaPorte, {"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"}, "CAT_COLONIA",
          {P("CLAVE", "CLAVECOLONIA", 4), P("CLAVECP", "CLAVECP", 5), P("DESCOLONIA", "DESCOLONIA")},
          {"CLAVECOLONIA", "CLAVECP"}};
}

std::vector<DefCatalogo> Construye() {
  std::vector<DefCatalogo> r;
  // CFDI 3.3 and 4.0 catalogs, in the order of their dispatch.
  r.push_back(Cfdi2("Aduana", "C_ADUANA", 2));
  // Product keys with the taxes and the complement their lines ask for.
  r.push_back({"ClaveProdServ", F::Cfdi, {"c_ClaveProdServ"}, "CAT_CLAVEPRODSERV",
               {C("C_CLAVEPRODSERV", 8), L("DESCRIPCION"), C("IVATRASLADADO"), C("IEPSTRASLADADO"), C("COMPLEMENTO")},
               {"C_CLAVEPRODSERV"}});
  r.back().tituloError = QStringLiteral("Importación de Catálogo");
  r.push_back(Cfdi2("ClaveUnidad", "C_CLAVEUNIDAD", 0, "NOMBRE"));
  // Postal codes carry the municipality and locality keys in the form the
  // municipality and locality catalogs store them, and their time zone.
  r.push_back({"CodigoPostal", F::Cfdi, {"c_CodigoPostal_Parte_1", "c_CodigoPostal_Parte_2"}, "CAT_CODIGOPOSTAL",
               {C("C_CODIGOPOSTAL", 5), C("C_ESTADO"), C("C_MUNICIPIO", 3), C("C_LOCALIDAD", 2), C("HUSOHORARIO"),
                C("MESVERANO"), C("DIAVERANO"), C("HORAVERANO"), C("DIFERENCIAVERANO"), C("MESINVIERNO"),
                C("DIAINVIERNO"), C("HORAINVIERNO"), C("DIFERENCIAINVIERNO")},
               {}});
  // Forms of payment with the patterns of their accounts; taxes with whether each is retained and transferred.
  r.push_back({"FormaPago", F::Cfdi, {"c_FormaPago"}, "CAT_FORMAPAGO",
               {C("C_FORMAPAGO", 2), L("DESCRIPCION"), C("PATRONCUENTAORDENANTE"), C("PATRONCUENTABENEFICIARIA")},
               {"C_FORMAPAGO"}});
  r.push_back({"Impuesto", F::Cfdi, {"c_Impuesto"}, "CAT_IMPUESTO",
               {C("C_IMPUESTO", 3), L("DESCRIPCION"), C("RETENCION"), C("TRASLADO")}, {"C_IMPUESTO"}});
  r.push_back(Cfdi2("MetodoPago", "C_METODOPAGO"));
  r.push_back({"Moneda", F::Cfdi, {"c_Moneda"}, "CAT_MONEDA",
               {C("C_MONEDA"), L("DESCRIPCION"), T("DECIMALES", V::Entero), T("PORCENTAJEVARIACION", V::Porcentaje)},
               {"C_MONEDA"}});
  r.push_back({"NumPedimentoAduana", F::Cfdi, {"c_NumPedimentoAduana"}, "CAT_NUMPEDIMENTOADUANA",
               {C("C_ADUANA", 2), C("PATENTE", 4), C("EJERCICIO"), C("CANTIDAD", 6)}, {}});
  // Countries with the patterns of their postal codes and tax ids, as written.
  r.push_back({"Pais", F::Cfdi, {"c_Pais"}, "CAT_PAIS",
               {C("C_PAIS"), L("DESCRIPCION"), C("FORMATOCODIGOPOSTAL"), C("FORMATOIDTRIBUTARIA"),
                C("VALIDACIONIDTRIBUTARIA"), C("AGRUPACIONES")},
               {"C_PAIS"}});
  r.push_back({"PatenteAduanal", F::Cfdi, {"c_PatenteAduanal"}, "CAT_PATENTEADUANAL", {C("C_PATENTEADUANAL")}, {}});
  // Regimes with whether each applies to a person and to a company.
  r.push_back({"RegimenFiscal", F::Cfdi, {"c_RegimenFiscal"}, "CAT_REGIMENFISCAL",
               {C("C_REGIMENFISCAL"), L("DESCRIPCION"), C("FISICA"), C("MORAL")},
               {"C_REGIMENFISCAL"}});
  r.push_back({"TasaOCuota", F::Cfdi, {"c_TasaOCuota"}, "CAT_TASAOCUOTA",
               {C("RANGOOFIJO"), C("C_TASAOCUOTA_VALORMINIMO"), T("C_TASAOCUOTA_VALORMAXIMO", V::Decimal), C("IMPUESTO"),
                C("FACTOR"), C("TRASLADO"), C("RETENCION")},
               {}});
  r.push_back({"TipoDeComprobante", F::Cfdi, {"c_TipoDeComprobante"}, "CAT_TIPODECOMPROBANTE",
               {C("C_TIPODECOMPROBANTE"), L("DESCRIPCION"), C("VALORMAXIMO"), C("VALORMAXIMONDS")},
               {"C_TIPODECOMPROBANTE"}});
  r.push_back({"TipoFactor", F::Cfdi, {"c_TipoFactor"}, "CAT_TIPOFACTOR", {C("C_TIPOFACTOR")}, {}});
  r.push_back(Cfdi2("TipoRelacion", "C_TIPORELACION", 2));
  r.push_back({"UsoCFDI", F::Cfdi, {"c_UsoCFDI"}, "CAT_USOCFDI",
               {C("C_USOCFDI"), L("DESCRIPCION"), L("C_REGIMENFISCALRECEPTOR")}, {"C_USOCFDI"}});
  r.push_back(Cfdi2("Exportacion", "C_EXPORTACION", 2));
  r.push_back(Cfdi2("Periodicidad", "C_PERIODICIDAD", 2));
  r.push_back(Cfdi2("Meses", "C_MESES", 2));
  r.push_back(Cfdi2("ObjetoImp", "C_OBJETOIMP", 2));

  // Payment-chain types and the notaries' catalogs.
  r.push_back({"TipoCadenaPago", F::TipoCadenaPago, {"c_TipoCadenaPago"}, "CAT_TIPOCADENAPAGO",
               {C("C_TIPOCADENA", 2), L("DESCRIPCION")}, {"C_TIPOCADENA"}});
  for (const char* n : {"TipoInmueble", "EntidadesFederativas"}) {
    const QString nombre = QString::fromLatin1(n);
    r.push_back({nombre, F::Notarios, {"c_" + nombre}, "CAT_" + nombre.toUpper(), {C("CLAVE", 2), L("DESCRIPCION")}, {"CLAVE"}});
  }
  // The withholding workbook's keys with their complements and kinds of payment
  // with their tax, which the withholding rules read, go as the federal entities
  // of the same workbook do. The complement's text is kept as the SAT writes it.
  r.push_back({"CveRetenc", F::Notarios, {"c_CveRetenc"}, "CAT_CVERETENC",
               {C("C_CVERETENC", 2), L("DESCRIPCION"), C("NOMBRECOMPLEMENTO"),
                T("INICIOVIGENCIA", V::Fecha), T("FINVIGENCIA", V::Fecha)},
               {"C_CVERETENC"}});
  r.push_back({"TipoPagoRet", F::Notarios, {"c_TipoPagoRet"}, "CAT_TIPOPAGORET",
               {C("C_TIPOPAGORET", 2), L("DESCRIPCION"), C("TIPOIMPUESTO", 3), T("INICIOVIGENCIA", V::Fecha),
                T("FINVIGENCIA", V::Fecha)},
               {"C_TIPOPAGORET"}});

  // Foreign-trade catalogs. Colonies, localities and municipalities are keyed
  // with their postal code or state, states with their country.
  r.push_back(Ce2("ClavePedimento", "C_CLAVEPEDIMENTO"));
  r.push_back({"Colonia", F::ComercioExterior, {"c_Colonia_Parte_1", "c_Colonia_Parte_2", "c_Colonia_Parte_3"}, "CAT_COLONIA",
               {C("CLAVECOLONIA", 4), C("CLAVECP", 5), L("DESCOLONIA")}, {"CLAVECOLONIA", "CLAVECP"}});
  r.back().hojasSat = QStringList{"c_Colonia_1", "c_Colonia_2", "c_Colonia_3"};
  r.push_back({"Estados", F::ComercioExterior, {"c_Estados"}, "CAT_ESTADOS",
               {C("C_ESTADO"), {"C_Pais", "C_PAIS"}, L("C_DESCRIPCION")}, {"C_ESTADO", "C_PAIS"}});
  r.back().hojasSat = QStringList{"c_Estado"};
  r.push_back({"FraccionArancelaria", F::ComercioExterior, {"c_FraccionArancelaria"}, "CAT_FRACCIONARANCELARIA",
               {C("C_FRACCIONARANCELARIA", 8), L("C_DESCRIPCION"), C("C_CRITERIO"), C("C_UNIDAD", 2), C("C_IMPUESTO"),
                C("C_EXP"), T("INICIOVIGENCIA", V::Fecha), T("FINVIGENCIA", V::Fecha)},
               {"C_FRACCIONARANCELARIA"}});
  r.push_back({"INCOTERM", F::ComercioExterior, {"c_INCOTERM"}, "CAT_INCOTERM",
               {C("C_INCOTERM"), {"Descripcion", "DESCRIPCION", 0, true}}, {"C_INCOTERM"}});
  r.push_back({"Localidad", F::ComercioExterior, {"c_Localidad"}, "CAT_LOCALIDAD",
               {C("C_LOCALIDAD", 2), C("C_ESTADO"), L("C_DESCRIPCION")}, {"C_LOCALIDAD", "C_ESTADO"}});
  r.push_back(Ce2("MotivoTraslado", "C_MOTIVOTRASLADO", 2));
  r.push_back({"Municipio", F::ComercioExterior, {"c_Municipio"}, "CAT_MUNICIPIO",
               {C("C_MUNICIPIO", 3), C("C_ESTADO"), L("C_DESCRIPCION")}, {"C_MUNICIPIO", "C_ESTADO"}});
  r.push_back(Ce2("TipoOperacion", "C_TIPOOPERACION"));
  r.push_back(Ce2("UnidadAduana", "C_UNIDADMEDIDA", 2));

  // Carta Porte catalogs, in the order of the form's list.
  r.push_back(Cp("CveTransporte", "CAT_TRANSPORTE_CP", {P("C_TRANSPORTE", "C_TRANSPORTE", 2), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("TipoEstacion", "CAT_TIPOESTACION_CP",
                 {P("C_ESTACION", "C_ESTACION", 2), P("Descripcion", "DESCRIPCION"), P("C_TRANSPORTE", "C_TRANSPORTE")}));
  r.push_back(Cp("Estaciones", "CAT_ESTACIONES_CP",
                 {P("C_TRANSPORTE", "C_TRANSPORTE", 2), P("C_IDENTIFICACION", "C_IDENTIFICACION"), P("Descripcion", "DESCRIPCION"),
                  P("Nacionalidad", "NACIONALIDAD"), P("IATA", "IATA"), P("LINEA_FERREA", "LINEA_FERREA")}));
  r.push_back(Cp("ClaveUnidadPeso", "CAT_CLAVEUNIDADPESO_CP",
                 {P("C_UNIDAD", "C_UNIDAD"), P("Nombre", "NOMBRE"), P("Descripcion", "DESCRIPCION"), P("NOTA", "NOTA"),
                  P("SIMBOLO", "SIMBOLO"), P("BANDERA", "BANDERA")}));
  r.push_back(Cp("ClaveProdServCP", "CAT_CLAVEPRODSERVCP_CP",
                 {P("C_PRODUCTO", "C_PRODUCTO", 8), P("Descripcion", "DESCRIPCION"), P("P_SIMILARES", "P_SIMILARES"),
                  P("M_PELIGROSO", "M_PELIGROSO")}));
  r.push_back(Cp("MaterialPeligroso", "CAT_MATERIALPELIGROSO_CP",
                 {P("C_MATERIALPELIGROSO", "C_MATERIALPELIGROSO", 4), P("Descripcion", "DESCRIPCION"), P("CLASE_DIV", "CLASE_DIV"),
                  P("P_SECUNDARIO", "P_SECUNDARIO"), P("NOMBRE_TECNICO", "NOMBRE_TECNICO")}));
  r.push_back(Cp("TipoEmbalaje", "CAT_TIPOEMBALAJE_CP", {P("C_DESIGNACION", "C_DESIGNACION"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("TipoPermiso", "CAT_TIPOPERMISO_CP",
                 {P("CLAVE", "CLAVE"), P("Descripcion", "DESCRIPCION"), P("C_TRANSPORTE", "C_TRANSPORTE", 2)}));
  r.push_back(Cp("ConfigAutotransporte", "CAT_CONFIGAUTOTRANSPORTE_CP",
                 {P("C_NOMENCLATURA", "C_NOMENCLATURA"), P("Descripcion", "DESCRIPCION"), P("NUM_EJES", "NUM_EJES"),
                  P("NUM_LLANTAS", "NUM_LLANTAS"), P("Remolque", "REMOLQUE")}));
  r.push_back(Cp("SubTipoRem", "CAT_TIPOREMOLQUE_CP", {P("C_TIPOREMOLQUE", "C_TIPOREMOLQUE"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("ConfigMaritima", "CAT_CONFMARITIMA_CP", {P("C_CONFIGMARITIMA", "C_CONFIGMARITIMA"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("ClaveTipoCarga", "CAT_TIPOCARGA_CP", {P("C_TIPOCARGA", "C_TIPOCARGA"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("ContenedorMaritimo", "CAT_CONTENEDORMARITIMO_CP",
                 {P("C_CONTENEDORMARITIMO", "C_CONTENEDORMARITIMO"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("NumAutorizacionNaviero", "CAT_NUMAUTORIZACIONNAVIERO_CP",
                 {P("C_NUMAUTORIZACIONNAVIERO", "C_NUMAUTORIZACIONNAVIERO")}));
  r.push_back(Cp("CodigoTransporteAereo", "CAT_CODIGOTRANSPORTEAEREO_CP",
                 {P("C_IDENTIFICACION", "C_IDENTIFICACION"), P("Nacionalidad", "NACIONALIDAD"),
                  P("NOMBRE_AEROLINEA", "NOMBRE_AEROLINEA"), P("D_OACI", "D_OACI")}));
  r.push_back(Cp("ClaveProdSTCC", "CAT_CLAVEPRODSTCC_CP", {P("C_STCC", "C_STCC"), P("Descripcion", "DESCRIPCION")}));
  // Services with whether their cars carry containers ("1"), which the rules read.
  r.push_back(Cp("TipoDeServicio", "CAT_TIPOSERVICIOS_CP",
                 {P("CLAVE", "CLAVE"), P("Descripcion", "DESCRIPCION"), P("Contenedor", "CONTENEDOR")}));
  r.push_back(Cp("DerechosDePaso", "CAT_DERECHOSDEPASO_CP",
                 {P("C_DERECHOSDEPASO", "C_DERECHOSDEPASO"), P("DERECHO_PASO", "DERECHO_PASO"), P("ENTRE", "ENTRE"),
                  P("HASTA", "HASTA"), P("OTORGA_RECIBE", "OTORGA_RECIBE"), P("CONSECIONARIO", "CONSECIONARIO")}));
  r.push_back(Cp("TipoCarro", "CAT_TIPOCARRO_CP",
                 {P("CLAVE", "CLAVE"), P("TIPO_CARRO", "TIPO_CARRO"), P("CONTENEDOR", "CONTENEDOR")}));
  r.push_back(Cp("Contenedor", "CAT_CONTENEDOR_CP",
                 {P("CLAVE", "CLAVE"), P("TIPO_CONTENEDOR", "TIPO_CONTENEDOR"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("ParteTransporte", "CAT_PARTETRANSPORTE_CP", {P("CLAVE", "CLAVE"), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("FiguraTransporte", "CAT_FIGURATRANSPORTE_CP", {P("CLAVE", "CLAVE", 2), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("TipoDeTrafico", "CAT_TIPODETRAFICO_CP", {P("CLAVE", "CLAVE"), P("Descripcion", "DESCRIPCION")}));
  for (const char* n : {"Colonia_1", "Colonia_2", "Colonia_3"}) r.push_back(CpColonia(n));
  // The catalogs that Carta Porte 3.0 and 3.1 add.
  r.push_back(Cp("RegimenAduanero", "CAT_REGIMENADUANERO_CP",
                 {P("Clave", "C_REGIMENADUANERO"), P("Descripcion", "DESCRIPCION"), P("ImpoExpo", "IMPOEXPO")}));
  r.push_back(Cp("DocumentoAduanero", "CAT_DOCUMENTOADUANERO_CP",
                 {P("Clave", "C_DOCUMENTOADUANERO", 2), P("Descripcion", "DESCRIPCION")}));
  for (const auto& [nombre, tabla] : {std::pair{"SectorCOFEPRIS", "CAT_SECTORCOFEPRIS_CP"},
                                      std::pair{"FormaFarmaceutica", "CAT_FORMAFARMACEUTICA_CP"},
                                      std::pair{"CondicionesEspeciales", "CAT_CONDICIONESESPECIALES_CP"},
                                      std::pair{"TipoMateria", "CAT_TIPOMATERIA_CP"},
                                      std::pair{"RegistroISTMO", "CAT_REGISTROISTMO_CP"}})
    r.push_back(Cp(nombre, tabla, {P("Clave", "CLAVE", 2), P("Descripcion", "DESCRIPCION")}));
  r.push_back(Cp("Localidad", "CAT_LOCALIDAD",
                 {P("C_LOCALIDAD", "C_LOCALIDAD", 2), P("C_ESTADO", "C_ESTADO"), P("C_DESCRIPCION", "C_DESCRIPCION")},
                 {"C_LOCALIDAD", "C_ESTADO"}));
  r.push_back(Cp("Municipio", "CAT_MUNICIPIO",
                 {P("C_MUNICIPIO", "C_MUNICIPIO", 3), P("C_ESTADO", "C_ESTADO"), P("C_DESCRIPCION", "C_DESCRIPCION")},
                 {"C_MUNICIPIO", "C_ESTADO"}));
  return r;
}

}  // namespace

const std::vector<EncabezadoSat>& EncabezadosSat() {
  using P = EncabezadoSat::Presencia;
  static const std::vector<EncabezadoSat> tabla{
      // CFDI.
      {"CAT_USOCFDI", "C_REGIMENFISCALRECEPTOR", {"Régimen Fiscal Receptor"}, P::Opcional},
      {"CAT_TIPODECOMPROBANTE", "VALORMAXIMONDS", {"VALORMAXIMO"}, P::TrasColumna},
      {"CAT_ENTIDADESFEDERATIVAS", "CLAVE", {"c_EntidadesFederativas"}},
      {"CAT_TIPOINMUEBLE", "CLAVE", {"c_TipoInmueble"}},
      {"CAT_CVERETENC", "C_CVERETENC", {"c_CveRetenc"}},
      {"CAT_CVERETENC", "DESCRIPCION", {"Descripción"}},
      {"CAT_CVERETENC", "NOMBRECOMPLEMENTO", {"Nombre del complemento"}},
      {"CAT_CVERETENC", "INICIOVIGENCIA", {"Fecha inicio de vigencia"}},
      {"CAT_CVERETENC", "FINVIGENCIA", {"Fecha fin de vigencia"}},
      {"CAT_TIPOPAGORET", "C_TIPOPAGORET", {"c_TipoPagoRet"}},
      {"CAT_TIPOPAGORET", "DESCRIPCION", {"Descripción"}},
      {"CAT_TIPOPAGORET", "TIPOIMPUESTO", {"Tipo impuesto"}},
      {"CAT_TIPOPAGORET", "INICIOVIGENCIA", {"Fecha inicio de vigencia"}},
      {"CAT_TIPOPAGORET", "FINVIGENCIA", {"Fecha fin de vigencia"}},
      // Foreign trade, and the addresses of CFDI 4.0 and Carta Porte.
      {"", "C_DESCRIPCION", {"Descripción"}},
      {"CAT_ESTADOS", "C_DESCRIPCION", {"Nombre del estado"}},
      {"CAT_COLONIA", "CLAVECOLONIA", {"c_Colonia"}},
      {"CAT_COLONIA", "CLAVECP", {"c_CodigoPostal"}},
      {"CAT_COLONIA", "DESCOLONIA", {"Nombre del asentamiento"}},
      {"CAT_FRACCIONARANCELARIA", "C_UNIDAD", {"UMT"}},
      {"CAT_FRACCIONARANCELARIA", "C_CRITERIO", {}, P::Opcional},
      {"CAT_FRACCIONARANCELARIA", "C_IMPUESTO", {}, P::Opcional},
      {"CAT_FRACCIONARANCELARIA", "C_EXP", {}, P::Opcional},
      {"CAT_FRACCIONARANCELARIA", "INICIOVIGENCIA", {"Fecha de inicio de vigencia"}, P::Nueva},
      {"CAT_FRACCIONARANCELARIA", "FINVIGENCIA", {"Fecha de fin de vigencia"}, P::Nueva},
      {"CAT_PAIS", "FORMATOCODIGOPOSTAL", {"Formato de código postal"}, P::Nueva},
      {"CAT_PAIS", "FORMATOIDTRIBUTARIA", {"Formato de Registro de Identidad Tributaria"}, P::Nueva},
      {"CAT_PAIS", "VALIDACIONIDTRIBUTARIA", {"Validación del Registro de Identidad Tributaria"}, P::Nueva},
      {"CAT_PAIS", "AGRUPACIONES", {"Agrupaciones"}, P::Nueva},
      {"CAT_REGIMENFISCAL", "FISICA", {"Física"}, P::Nueva},
      {"CAT_REGIMENFISCAL", "MORAL", {"Moral"}, P::Nueva},
      // The SAT heads the hour each of summer and winter time starts as it heads
      // the day before it.
      {"CAT_CODIGOPOSTAL", "HUSOHORARIO", {"Descripción del Huso Horario"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "MESVERANO", {"Mes_Inicio_Horario_Verano"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "DIAVERANO", {"Día_Inicio_Horario_Verano"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "HORAVERANO", {"DIAVERANO"}, P::TrasColumna},
      {"CAT_CODIGOPOSTAL", "DIFERENCIAVERANO", {"Diferencia_Horaria_Verano"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "MESINVIERNO", {"Mes_Inicio_Horario_Invierno"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "DIAINVIERNO", {"Día_Inicio_Horario_Invierno"}, P::Nueva},
      {"CAT_CODIGOPOSTAL", "HORAINVIERNO", {"DIAINVIERNO"}, P::TrasColumna},
      {"CAT_CODIGOPOSTAL", "DIFERENCIAINVIERNO", {"Diferencia_Horaria_Invierno"}, P::Nueva},
      {"CAT_IMPUESTO", "RETENCION", {"Retención"}, P::Nueva},
      {"CAT_IMPUESTO", "TRASLADO", {"Traslado"}, P::Nueva},
      {"CAT_FORMAPAGO", "PATRONCUENTAORDENANTE", {"Patrón para cuenta ordenante"}, P::Nueva},
      {"CAT_FORMAPAGO", "PATRONCUENTABENEFICIARIA", {"Patrón para cuenta Beneficiaria"}, P::Nueva},
      {"CAT_CLAVEPRODSERV", "IVATRASLADADO", {"Incluir IVA trasladado"}, P::Nueva},
      {"CAT_CLAVEPRODSERV", "IEPSTRASLADADO", {"Incluir IEPS trasladado"}, P::Nueva},
      {"CAT_CLAVEPRODSERV", "COMPLEMENTO", {"Complemento que debe incluir"}, P::Nueva},
      // Carta Porte.
      {"CAT_TRANSPORTE_CP", "C_TRANSPORTE", {"Clave transporte"}},
      {"CAT_TRANSPORTE_CP", "DESCRIPCION", {"Descripción del tipo de transporte"}},
      {"CAT_TIPOESTACION_CP", "C_ESTACION", {"Clave de estación"}},
      {"CAT_TIPOESTACION_CP", "DESCRIPCION", {"Descripción del tipo de estación"}},
      {"CAT_TIPOESTACION_CP", "C_TRANSPORTE", {"Clave transporte"}},
      {"CAT_ESTACIONES_CP", "C_TRANSPORTE", {"Clave transporte"}},
      {"CAT_ESTACIONES_CP", "C_IDENTIFICACION", {"Clave identificación"}},
      {"CAT_ESTACIONES_CP", "IATA", {"Designador IATA"}},
      {"CAT_ESTACIONES_CP", "LINEA_FERREA", {"Línea férrea"}},
      {"CAT_CLAVEUNIDADPESO_CP", "C_UNIDAD", {"Clave unidad"}},
      {"CAT_CLAVEPRODSERVCP_CP", "C_PRODUCTO", {"c_ClaveProdServ", "c_ClaveProdServCP"}},
      {"CAT_CLAVEPRODSERVCP_CP", "P_SIMILARES", {"Palabras similares"}},
      {"CAT_CLAVEPRODSERVCP_CP", "M_PELIGROSO", {"Material Peligroso"}},
      {"CAT_MATERIALPELIGROSO_CP", "C_MATERIALPELIGROSO", {"Clave material peligroso"}},
      {"CAT_MATERIALPELIGROSO_CP", "CLASE_DIV", {"Clase o div."}},
      {"CAT_MATERIALPELIGROSO_CP", "P_SECUNDARIO", {"Peligro secundario"}},
      {"CAT_MATERIALPELIGROSO_CP", "NOMBRE_TECNICO", {"Nombre técnico"}},
      {"CAT_TIPOEMBALAJE_CP", "C_DESIGNACION", {"Clave de designación"}},
      {"CAT_TIPOPERMISO_CP", "C_TRANSPORTE", {"Clave transporte"}},
      {"CAT_CONFIGAUTOTRANSPORTE_CP", "C_NOMENCLATURA", {"Clave nomenclatura"}},
      {"CAT_CONFIGAUTOTRANSPORTE_CP", "NUM_EJES", {"Número de ejes"}},
      {"CAT_CONFIGAUTOTRANSPORTE_CP", "NUM_LLANTAS", {"Número de llantas"}},
      {"CAT_TIPOREMOLQUE_CP", "C_TIPOREMOLQUE", {"Clave tipo remolque"}},
      {"CAT_TIPOREMOLQUE_CP", "DESCRIPCION", {"Remolque o semirremolque"}},
      {"CAT_CONFMARITIMA_CP", "C_CONFIGMARITIMA", {"Clave configuración marítima"}},
      {"CAT_TIPOCARGA_CP", "C_TIPOCARGA", {"Clave tipo carga"}},
      {"CAT_CONTENEDORMARITIMO_CP", "C_CONTENEDORMARITIMO", {"Clave del contenedor marítimo"}},
      {"CAT_NUMAUTORIZACIONNAVIERO_CP", "C_NUMAUTORIZACIONNAVIERO", {"Número de autorización"}},
      {"CAT_CODIGOTRANSPORTEAEREO_CP", "C_IDENTIFICACION", {"Clave identificación"}},
      {"CAT_CODIGOTRANSPORTEAEREO_CP", "NOMBRE_AEROLINEA", {"Nombre de la aerolínea"}},
      {"CAT_CODIGOTRANSPORTEAEREO_CP", "D_OACI", {"Designador OACI"}},
      {"CAT_DERECHOSDEPASO_CP", "C_DERECHOSDEPASO", {"Clave del derecho de paso"}},
      {"CAT_DERECHOSDEPASO_CP", "DERECHO_PASO", {"Derecho de paso"}},
      {"CAT_DERECHOSDEPASO_CP", "OTORGA_RECIBE", {"Otorga/Recibe"}},
      {"CAT_DERECHOSDEPASO_CP", "CONSECIONARIO", {"Concesionario"}},
      {"CAT_TIPOCARRO_CP", "TIPO_CARRO", {"Tipo de carro"}},
      {"CAT_TIPOSERVICIOS_CP", "CONTENEDOR", {"Contenedor"}, P::Nueva},
      {"CAT_CONTENEDOR_CP", "TIPO_CONTENEDOR", {"Tipo de contenedor"}},
      {"CAT_FIGURATRANSPORTE_CP", "CLAVE", {"Clave figura transporte"}},
  };
  return tabla;
}

const EncabezadoSat* BuscaEncabezadoSat(const QString& tabla, const QString& columna) {
  const EncabezadoSat* general = nullptr;
  for (const EncabezadoSat& e : EncabezadosSat()) {
    if (e.columna != columna) continue;
    if (e.tabla == tabla) return &e;
    if (e.tabla.isEmpty()) general = &e;
  }
  return general;
}

const std::vector<DefCatalogo>& CatalogosSat() {
  static const std::vector<DefCatalogo> catalogos = Construye();
  return catalogos;
}

const DefClaseLibro& DefinicionClase(ClaseLibro clase) {
  using C = ClaseLibro;
  // The payments workbook carries copies of CFDI catalogs (c_Moneda,
  // c_TasaOCuota ...) older than those of the CFDI workbook, and the
  // withholding workbook its own c_Pais and c_Periodicidad: each replaces only
  // the catalogs that are its own.
  // What each workbook holds is the SAT's: catCFDI of 4.0 (cfdi_40) and of 3.3,
  // catPagos and ret_20 as published; the foreign-trade catalogs come one
  // workbook each, as any other workbook of one catalog.
  static const std::vector<DefClaseLibro> tabla{
      {C::Otro, QStringLiteral("de catálogos"), {}, {}},
      {C::Cfdi40, QStringLiteral("de catálogos de CFDI 4.0"), {},
       {"FormaPago", "Moneda", "TipoDeComprobante", "Exportacion", "MetodoPago", "CodigoPostal", "Periodicidad", "Meses",
        "TipoRelacion", "RegimenFiscal", "Pais", "UsoCFDI", "ClaveProdServ", "ClaveUnidad", "ObjetoImp", "Impuesto",
        "TipoFactor", "TasaOCuota", "Aduana", "NumPedimentoAduana", "PatenteAduanal", "Colonia", "Estados", "Localidad",
        "Municipio"}},
      {C::Cfdi33, QStringLiteral("de catálogos de CFDI 3.3"), {},
       {"Aduana", "ClaveUnidad", "ClaveProdServ", "CodigoPostal", "FormaPago", "Impuesto", "MetodoPago", "Moneda",
        "NumPedimentoAduana", "Pais", "PatenteAduanal", "RegimenFiscal", "TasaOCuota", "TipoDeComprobante", "TipoFactor",
        "TipoRelacion", "UsoCFDI"}},
      {C::Pagos, QStringLiteral("de catálogos de pagos"), {QStringLiteral("TipoCadenaPago")},
       {"FormaPago", "Impuesto", "MetodoPago", "Moneda", "TasaOCuota", "TipoCadenaPago", "TipoFactor"}},
      {C::Retenciones, QStringLiteral("de catálogos de retenciones"),
       {QStringLiteral("EntidadesFederativas"), QStringLiteral("CveRetenc"), QStringLiteral("TipoPagoRet")},
       {"CveRetenc", "TipoPagoRet", "EntidadesFederativas", "Pais", "Periodicidad"}},
  };
  for (const DefClaseLibro& d : tabla)
    if (d.clase == clase) return d;
  return tabla.front();
}

const DefCatalogo* BuscaCatalogo(FamiliaCatalogo familia, const QString& nombre) {
  for (const DefCatalogo& d : CatalogosSat())
    if (d.familia == familia && d.nombre == nombre) return &d;
  return nullptr;
}
