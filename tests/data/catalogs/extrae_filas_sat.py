#!/usr/bin/python3
"""Builds the test workbook descriptions from the SAT's published catalogs.

    extrae_filas_sat.py /work/shared/sat-catalogos

Run by hand; its outputs, plantilla_cfdi40.json and plantilla_cartaporte.json,
are committed and read by the tests through genera_libro.py. Each is a subset of
the SAT rows laid out as the catalog templates lay them out: one sheet per
catalog named c_<catalog>, table column names in the first row. Numeric keys are
written as numbers (the leading zeros lost, as spreadsheets do) so that the
import must put them back. Product keys, postal codes, colonies and a few
catalogs the source lacks are generated (see generados()).
"""
import json
import os
import sqlite3
import sys

fuente = sys.argv[1]
bd = sqlite3.connect(":memory:")


def carga(nombre):
    for carpeta in ("schemas", "data"):
        with open(os.path.join(fuente, carpeta, nombre + ".sql"), encoding="utf-8") as f:
            bd.executescript(f.read())


def filas(sql, limite=None):
    r = [list(f) for f in bd.execute(sql)]
    return r[:limite] if limite else r


def numero(clave):
    """A key as the SAT writes it: text, its leading zeros kept."""
    return clave


def hoja(nombre, encabezados, datos):
    return {"nombre": nombre, "filas": [encabezados] + datos}


FUENTES = """cfdi_40_aduanas cfdi_40_claves_unidades cfdi_40_formas_pago cfdi_40_impuestos cfdi_40_metodos_pago
cfdi_40_monedas cfdi_40_paises cfdi_40_patentes_aduanales cfdi_40_regimenes_fiscales cfdi_40_reglas_tasa_cuota
cfdi_40_tipos_comprobantes cfdi_40_tipos_factores cfdi_40_tipos_relaciones cfdi_40_usos_cfdi cfdi_40_exportaciones
cfdi_40_periodicidades cfdi_40_meses cfdi_40_objetos_impuestos pagos_tipos_cadena_pago ret_20_entidades_federativas
ret_20_claves_retencion ret_20_tipos_pago_retencion
cce_20_claves_pedimentos cce_20_estados cce_fracciones_arancelarias cce_20_incoterms cce_20_localidades
cce_20_motivos_traslado cce_20_municipios cce_20_tipos_operacion cce_20_unidades_medida cfdi_40_municipios cfdi_40_localidades
ccp_20_transportes ccp_20_tipos_estacion ccp_20_estaciones ccp_20_claves_unidades ccp_20_materiales_peligrosos
ccp_20_tipos_embalaje ccp_20_tipos_permiso ccp_20_configuraciones_autotransporte ccp_20_tipos_remolque
ccp_20_configuraciones_maritimas ccp_20_tipos_carga ccp_20_contenedores_maritimos ccp_20_autorizaciones_naviero
ccp_20_codigos_transporte_aereo ccp_20_tipos_servicio ccp_20_derechos_de_paso ccp_20_tipos_carro ccp_20_contenedores
ccp_20_partes_transporte ccp_20_figuras_transporte ccp_20_tipos_trafico ccp_20_localidades ccp_20_municipios""".split()
for n in FUENTES:
    carga(n)

# Municipalities and localities of three states, for the postal codes and
# colonies generated below and for the municipality and locality sheets.
ESTADOS = ("AGU", "CMX", "JAL")
municipios = filas("SELECT municipio, estado, texto FROM cfdi_40_municipios WHERE estado IN ('AGU','CMX','JAL') "
                   "ORDER BY estado, municipio", None)
municipios = [m for m in municipios if m[1] != "JAL" or int(m[0]) <= 12]
localidades = filas("SELECT localidad, estado, texto FROM cfdi_40_localidades WHERE estado IN ('AGU','CMX','JAL') "
                    "ORDER BY estado, localidad")


def codigos_postales():
    """Realistic postal codes: five digits, the first two by state."""
    prefijo = {"AGU": 20, "CMX": 1, "JAL": 44}
    r = []
    for i, (mun, edo, _) in enumerate(municipios[:40]):
        cp = prefijo[edo] * 1000 + (i * 37) % 1000
        loc = [l[0] for l in localidades if l[1] == edo][:1]
        r.append([cp, edo, numero(mun), numero(loc[0]) if loc and i % 3 == 0 else None])
    return r


def colonias():
    nombres = ["Centro", "San José", "Del Valle", "Industrial", "Jardines del Sol", "Las Águilas", "El Rosario",
               "Guadalupe", "Moderna", "Santa Fe", "Lomas de Chapultepec", "Residencial Country"]
    r = []
    for i, (cp, _, _, _) in enumerate(codigos_postales()):
        for j in range(2):
            r.append([i * 2 + j + 1, cp, nombres[(i + j) % len(nombres)]])
    return r


def generados():
    prodserv = [
        ["01010101", "No existe en el catálogo"], ["10101501", "Gatos vivos"], ["10101502", "Perros"],
        ["10121800", "Comida para perros y gatos"], ["14111507", "Papel para impresora o fotocopiadora"],
        ["15101505", "Combustible diesel"], ["15101514", "Gasolina Magna"], ["25101503", "Carros"],
        ["43211503", "Computadores notebook"], ["43211507", "Computadores de escritorio"],
        ["44121618", "Tijeras"], ["50192701", "Platos preparados"], ["53102710", "Uniformes corporativos"],
        ["78101802", "Servicios transporte de carga por carretera (en camión) a nivel regional y nacional"],
        ["80111600", "Servicios de personal temporal"], ["80141628", "Comisiones por ventas"],
        ["81112101", "Proveedores de servicios de Internet (ISP)"], ["84111506", "Servicios de facturación"],
        ["84111505", "Servicios de contabilidad de sueldos y salarios"], ["90101501", "Restaurantes"],
    ]
    return {
        "ClaveProdServ": [[numero(k), d] for k, d in prodserv],
        "NumPedimentoAduana": [[1, 1809, 2024, 1], [7, 3420, 2024, 100000], [16, 3912, 2023, 99999], [24, 1544, 2024, 3],
                               [43, 1720, 2024, 250], [47, 3069, 2023, 12], [81, 1006, 2024, 7]],
        "TipoInmueble": [[1, "Terreno"], [2, "Terreno con construcción"], [3, "Construcción sin terreno"],
                         [4, "Uso de suelo"], [5, "Casa habitación"], [6, "Departamento"], [7, "Local comercial"],
                         [8, "Bodega"], [9, "Edificio"], [10, "Otro"]],
        "ClaveProdServCP": [["10101500", "Animales vivos de granja", "0", "0"], ["11101700", "Metales de base", "0", "0,1"],
                            ["12352104", "Hidrocarburos halogenados", "0", "1"], ["15101500", "Petróleo y destilados", "0", "1"],
                            ["43211500", "Computadores", "Laptop, servidores", "0"]],
        "ClaveProdSTCC": [["01", "Productos de granja"], ["011", "Algodón en rama"], ["0111", "Algodón sin desmotar"],
                          ["28", "Productos químicos"], ["37", "Equipo de transporte"]],
    }


g = generados()
cfdi = [
    hoja("c_Aduana", ["C_ADUANA", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_aduanas")]),
    hoja("c_ClaveProdServ", ["C_CLAVEPRODSERV", "DESCRIPCION"], g["ClaveProdServ"]),
    hoja("c_ClaveUnidad", ["C_CLAVEUNIDAD", "NOMBRE"],
         filas("SELECT id, texto FROM cfdi_40_claves_unidades WHERE id IN ('H87','E48','KGM','LTR','MTR','XBX','ACT','DAY','HUR','MON','18')")),
    hoja("c_CodigoPostal_Parte_1", ["C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"], codigos_postales()[:20]),
    hoja("c_CodigoPostal_Parte_2", ["C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"], codigos_postales()[20:]),
    hoja("c_FormaPago", ["C_FORMAPAGO", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_formas_pago")]),
    hoja("c_Impuesto", ["C_IMPUESTO", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_impuestos")]),
    hoja("c_MetodoPago", ["C_METODOPAGO", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_metodos_pago")),
    hoja("c_Moneda", ["C_MONEDA", "DESCRIPCION", "DECIMALES", "PORCENTAJEVARIACION"],
         filas("SELECT id, texto, decimales, porcentaje_variacion FROM cfdi_40_monedas WHERE id IN "
               "('MXN','USD','EUR','JPY','CLF','BHD','XXX','GBP','CAD','ARS')")),
    hoja("c_NumPedimentoAduana", ["C_ADUANA", "PATENTE", "EJERCICIO", "CANTIDAD"], g["NumPedimentoAduana"]),
    hoja("c_Pais", ["C_PAIS", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_paises WHERE id IN "
                                                    "('MEX','USA','CAN','ESP','DEU','FRA','JPN','CHN','BRA','ARG','CIV','ZZZ')")),
    hoja("c_PatenteAduanal", ["C_PATENTEADUANAL"], filas("SELECT id FROM cfdi_40_patentes_aduanales", 30)),
    hoja("c_RegimenFiscal", ["C_REGIMENFISCAL", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_regimenes_fiscales")]),
    hoja("c_TasaOCuota", ["RANGOOFIJO", "C_TASAOCUOTA_VALORMINIMO", "C_TASAOCUOTA_VALORMAXIMO", "IMPUESTO", "FACTOR", "TRASLADO", "RETENCION"],
         [[r, mn, float(mx), i, f, "Sí" if t else "No", "Sí" if re else "No"]
          for r, mn, mx, i, f, t, re in filas("SELECT tipo, minimo, valor, impuesto, factor, traslado, retencion "
                                              "FROM cfdi_40_reglas_tasa_cuota")]),
    hoja("c_TipoDeComprobante", ["C_TIPODECOMPROBANTE", "DESCRIPCION", "VALORMAXIMO", "VALORMAXIMONDS"],
         [[c, d, m, None] for c, d, m in filas("SELECT id, texto, valor_maximo FROM cfdi_40_tipos_comprobantes")]),
    hoja("c_TipoFactor", ["C_TIPOFACTOR"], filas("SELECT id FROM cfdi_40_tipos_factores")),
    hoja("c_TipoRelacion", ["C_TIPORELACION", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_tipos_relaciones")]),
    hoja("c_UsoCFDI", ["C_USOCFDI", "DESCRIPCION", "C_REGIMENFISCALRECEPTOR"],
         filas("SELECT id, texto, regimenes_fiscales_receptores FROM cfdi_40_usos_cfdi")),
    hoja("c_Exportacion", ["C_EXPORTACION", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_exportaciones")]),
    hoja("c_Periodicidad", ["C_PERIODICIDAD", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_periodicidades")]),
    hoja("c_Meses", ["C_MESES", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_meses")]),
    hoja("c_ObjetoImp", ["C_OBJETOIMP", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cfdi_40_objetos_impuestos")]),
    hoja("c_TipoCadenaPago", ["C_TIPOCADENA", "DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM pagos_tipos_cadena_pago")]),
    hoja("c_TipoInmueble", ["CLAVE", "DESCRIPCION"], g["TipoInmueble"]),
    hoja("c_EntidadesFederativas", ["CLAVE", "DESCRIPCION"],
         [[numero(a), d] for a, d in filas("SELECT id, texto FROM ret_20_entidades_federativas")]),
    hoja("c_CveRetenc", ["C_CVERETENC", "DESCRIPCION", "NOMBRECOMPLEMENTO", "INICIOVIGENCIA", "FINVIGENCIA"],
         filas("SELECT id, texto, nombre_complemento, vigencia_desde, vigencia_hasta FROM ret_20_claves_retencion")),
    hoja("c_TipoPagoRet", ["C_TIPOPAGORET", "DESCRIPCION", "TIPOIMPUESTO", "INICIOVIGENCIA", "FINVIGENCIA"],
         filas("SELECT id, texto, tipo_impuesto, vigencia_desde, vigencia_hasta FROM ret_20_tipos_pago_retencion")),
    hoja("c_ClavePedimento", ["C_CLAVEPEDIMENTO", "C_DESCRIPCION"], filas("SELECT id, texto FROM cce_20_claves_pedimentos")),
    hoja("c_Colonia_Parte_1", ["CLAVECOLONIA", "CLAVECP", "DESCOLONIA"], colonias()[:30]),
    hoja("c_Colonia_Parte_2", ["CLAVECOLONIA", "CLAVECP", "DESCOLONIA"], colonias()[30:60]),
    hoja("c_Colonia_Parte_3", ["CLAVECOLONIA", "CLAVECP", "DESCOLONIA"], colonias()[60:]),
    hoja("c_Estados", ["C_ESTADO", "C_Pais", "C_DESCRIPCION"],
         filas("SELECT estado, pais, texto FROM cce_20_estados WHERE pais IN ('MEX','USA')", 45)),
    hoja("c_FraccionArancelaria", ["C_FRACCIONARANCELARIA", "C_DESCRIPCION", "C_CRITERIO", "C_UNIDAD", "C_IMPUESTO", "C_EXP"],
         [[numero(f), d, None, numero(u), None, None] for f, d, u in filas("SELECT fraccion, texto, unidad FROM cce_fracciones_arancelarias WHERE unidad <> 'N/A'", 25)]),
    hoja("c_INCOTERM", ["C_INCOTERM", "Descripcion"], filas("SELECT id, texto FROM cce_20_incoterms")),
    hoja("c_Localidad", ["C_LOCALIDAD", "C_ESTADO", "C_DESCRIPCION"], [[numero(a), e, d] for a, e, d in localidades]),
    hoja("c_MotivoTraslado", ["C_MOTIVOTRASLADO", "C_DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cce_20_motivos_traslado")]),
    hoja("c_Municipio", ["C_MUNICIPIO", "C_ESTADO", "C_DESCRIPCION"], [[numero(a), e, d] for a, e, d in municipios]),
    hoja("c_TipoOperacion", ["C_TIPOOPERACION", "C_DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cce_20_tipos_operacion")]),
    hoja("c_UnidadAduana", ["C_UNIDADMEDIDA", "C_DESCRIPCION"], [[numero(a), d] for a, d in filas("SELECT id, texto FROM cce_20_unidades_medida")]),
]

T = "Descripcion"
cp = [
    hoja("c_CveTransporte", ["C_TRANSPORTE", T], filas("SELECT id, texto FROM ccp_20_transportes")),
    hoja("c_TipoEstacion", ["C_ESTACION", T, "C_TRANSPORTE"], filas("SELECT id, texto, claves_transportes FROM ccp_20_tipos_estacion")),
    hoja("c_Estaciones", ["C_TRANSPORTE", "C_IDENTIFICACION", T, "Nacionalidad", "IATA", "LINEA_FERREA"],
         filas("SELECT clave_transporte, id, texto, nacionalidad, designador_iata, linea_ferrea FROM ccp_20_estaciones "
               "WHERE rowid % 200 = 1")),
    hoja("c_ClaveUnidadPeso", ["C_UNIDAD", "Nombre", T, "NOTA", "SIMBOLO", "BANDERA"],
         filas("SELECT id, texto, descripcion, nota, simbolo, bandera FROM ccp_20_claves_unidades", 25)),
    hoja("c_ClaveProdServCP", ["C_PRODUCTO", T, "P_SIMILARES", "M_PELIGROSO"], g["ClaveProdServCP"]),
    hoja("c_MaterialPeligroso", ["C_MATERIALPELIGROSO", T, "CLASE_DIV", "P_SECUNDARIO", "NOMBRE_TECNICO"],
         filas("SELECT id, texto, clase_o_div, peligro_secundario, nombre_tecnico FROM ccp_20_materiales_peligrosos", 25)),
    hoja("c_TipoEmbalaje", ["C_DESIGNACION", T], filas("SELECT id, texto FROM ccp_20_tipos_embalaje", 20)),
    hoja("c_TipoPermiso", ["CLAVE", T, "C_TRANSPORTE"], filas("SELECT id, texto, clave_transporte FROM ccp_20_tipos_permiso")),
    hoja("c_ConfigAutotransporte", ["C_NOMENCLATURA", T, "NUM_EJES", "NUM_LLANTAS", "Remolque"],
         filas("SELECT id, texto, numero_de_ejes, numero_de_llantas, remolque FROM ccp_20_configuraciones_autotransporte")),
    hoja("c_SubTipoRem", ["C_TIPOREMOLQUE", T], filas("SELECT id, texto FROM ccp_20_tipos_remolque")),
    hoja("c_ConfigMaritima", ["C_CONFIGMARITIMA", T], filas("SELECT id, texto FROM ccp_20_configuraciones_maritimas")),
    hoja("c_ClaveTipoCarga", ["C_TIPOCARGA", T], filas("SELECT id, texto FROM ccp_20_tipos_carga")),
    hoja("c_ContenedorMaritimo", ["C_CONTENEDORMARITIMO", T], filas("SELECT id, texto FROM ccp_20_contenedores_maritimos")),
    hoja("c_NumAutorizacionNaviero", ["C_NUMAUTORIZACIONNAVIERO"], filas("SELECT id FROM ccp_20_autorizaciones_naviero", 20)),
    hoja("c_CodigoTransporteAereo", ["C_IDENTIFICACION", "Nacionalidad", "NOMBRE_AEROLINEA", "D_OACI"],
         filas("SELECT id, nacionalidad, texto, designador_oaci FROM ccp_20_codigos_transporte_aereo", 20)),
    hoja("c_ClaveProdSTCC", ["C_STCC", T], g["ClaveProdSTCC"]),
    hoja("c_TipoDeServicio", ["CLAVE", T], filas("SELECT id, texto FROM ccp_20_tipos_servicio")),
    hoja("c_DerechosDePaso", ["C_DERECHOSDEPASO", "DERECHO_PASO", "ENTRE", "HASTA", "OTORGA_RECIBE", "CONSECIONARIO"],
         filas("SELECT id, texto, entre, hasta, otorga_recibe, concesionario FROM ccp_20_derechos_de_paso", 20)),
    hoja("c_TipoCarro", ["CLAVE", "TIPO_CARRO", "CONTENEDOR"], filas("SELECT id, texto, contenedor FROM ccp_20_tipos_carro")),
    hoja("c_Contenedor", ["CLAVE", "TIPO_CONTENEDOR", T], filas("SELECT id, texto, descripcion FROM ccp_20_contenedores")),
    hoja("c_ParteTransporte", ["CLAVE", T], filas("SELECT id, texto FROM ccp_20_partes_transporte")),
    hoja("c_FiguraTransporte", ["CLAVE", T], filas("SELECT id, texto FROM ccp_20_figuras_transporte")),
    hoja("c_TipoDeTrafico", ["CLAVE", T], filas("SELECT id, texto FROM ccp_20_tipos_trafico")),
    hoja("c_Colonia_1", ["CLAVE", "CLAVECP", "DESCOLONIA"], colonias()[:30]),
    hoja("c_Colonia_2", ["CLAVE", "CLAVECP", "DESCOLONIA"], colonias()[30:60]),
    hoja("c_Colonia_3", ["CLAVE", "CLAVECP", "DESCOLONIA"], colonias()[60:]),
    hoja("c_Localidad", ["C_LOCALIDAD", "C_ESTADO", "C_DESCRIPCION"],
         [[numero(a), e, d] for a, e, d in filas("SELECT localidad, estado, texto FROM ccp_20_localidades WHERE estado IN ('AGU','CMX','JAL')")]),
    hoja("c_Municipio", ["C_MUNICIPIO", "C_ESTADO", "C_DESCRIPCION"],
         [[numero(a), e, d] for a, e, d in filas("SELECT municipio, estado, texto FROM ccp_20_municipios WHERE estado IN ('AGU','CMX')")]),
]

aqui = os.path.dirname(os.path.abspath(__file__))
for nombre, hojas in (("plantilla_cfdi40.json", cfdi), ("plantilla_cartaporte.json", cp)):
    with open(os.path.join(aqui, nombre), "w", encoding="utf-8") as f:
        json.dump({"hojas": hojas}, f, ensure_ascii=False, indent=0)
