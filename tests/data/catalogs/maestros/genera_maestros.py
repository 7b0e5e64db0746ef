#!/usr/bin/env python3
"""Builds the catalog fixtures of the master-data tests (one TSV per CAT_ table,
first line the column names) from the SAT catalogs published as SQLite dumps
(the phpcfdi resources-sat-catalogs layout: schemas/<name>.sql, data/<name>.sql).

    /usr/bin/python3 genera_maestros.py /path/to/sat-catalogos

Patents are cut to a few hundred rows. Product/service keys and postal codes are
not in the dumps: CAT_CLAVEPRODSERV and CAT_CODIGOPOSTAL are the rows of the
SAT's own workbook (../sat/cfdi_40.xls, read with python3-xlrd) plus the keys
written by hand below."""
import csv, sqlite3, sys, pathlib

import xlrd

fuente = pathlib.Path(sys.argv[1])
destino = pathlib.Path(__file__).resolve().parent

def carga(nombre):
    bd = sqlite3.connect(":memory:")
    bd.executescript((fuente / "schemas" / f"{nombre}.sql").read_text())
    bd.executescript((fuente / "data" / f"{nombre}.sql").read_text())
    return bd

def si(v):
    return "Sí" if str(v) == "1" else "No"

# The patents of the customs entries (NumeroPedimento) that the tests write in CFDI 4.0 documents.
PATENTES_A_MANO = ["0074", "0123", "0472", "1234", "3429", "3807"]

# table, source catalog, columns, SELECT over the source, row limit, keys always kept
TABLAS = [
    ("CAT_FORMAPAGO", "cfdi_40_formas_pago", ["C_FORMAPAGO", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_METODOPAGO", "cfdi_40_metodos_pago", ["C_METODOPAGO", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_MONEDA", "cfdi_40_monedas", ["C_MONEDA", "DESCRIPCION", "DECIMALES", "PORCENTAJEVARIACION"],
     "SELECT id, texto, decimales, porcentaje_variacion FROM t", None, []),
    ("CAT_PAIS", "cfdi_40_paises",
     ["C_PAIS", "DESCRIPCION", "FORMATOCODIGOPOSTAL", "FORMATOIDTRIBUTARIA", "VALIDACIONIDTRIBUTARIA", "AGRUPACIONES"],
     "SELECT id, texto, patron_codigo_postal, patron_identidad_tributaria, validacion_identidad_tributaria, agrupaciones "
     "FROM t", None, []),
    ("CAT_REGIMENFISCAL", "cfdi_40_regimenes_fiscales", ["C_REGIMENFISCAL", "DESCRIPCION", "FISICA", "MORAL"],
     "SELECT id, texto, aplica_fisica, aplica_moral FROM t", None, []),
    ("CAT_USOCFDI", "cfdi_40_usos_cfdi", ["C_USOCFDI", "DESCRIPCION", "C_REGIMENFISCALRECEPTOR"],
     "SELECT id, texto, regimenes_fiscales_receptores FROM t", None, []),
    ("CAT_TIPODECOMPROBANTE", "cfdi_40_tipos_comprobantes", ["C_TIPODECOMPROBANTE", "DESCRIPCION", "VALORMAXIMO"],
     "SELECT id, texto, valor_maximo FROM t", None, []),
    ("CAT_TIPORELACION", "cfdi_40_tipos_relaciones", ["C_TIPORELACION", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_OBJETOIMP", "cfdi_40_objetos_impuestos", ["C_OBJETOIMP", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_EXPORTACION", "cfdi_40_exportaciones", ["C_EXPORTACION", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_PERIODICIDAD", "cfdi_40_periodicidades", ["C_PERIODICIDAD", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_MESES", "cfdi_40_meses", ["C_MESES", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_IMPUESTO", "cfdi_40_impuestos", ["C_IMPUESTO", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_TIPOFACTOR", "cfdi_40_tipos_factores", ["C_TIPOFACTOR"], "SELECT id FROM t", None, []),
    ("CAT_TASAOCUOTA", "cfdi_40_reglas_tasa_cuota",
     ["RANGOOFIJO", "C_TASAOCUOTA_VALORMINIMO", "C_TASAOCUOTA_VALORMAXIMO", "IMPUESTO", "FACTOR", "TRASLADO", "RETENCION"],
     "SELECT tipo, minimo, valor, impuesto, factor, traslado, retencion FROM t", None, []),
    ("CAT_ADUANA", "cfdi_40_aduanas", ["C_ADUANA", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_PATENTEADUANAL", "cfdi_40_patentes_aduanales", ["C_PATENTEADUANAL"], "SELECT id FROM t ORDER BY id", 300,
     PATENTES_A_MANO),
    ("CAT_CLAVEUNIDAD", "cfdi_40_claves_unidades", ["C_CLAVEUNIDAD", "NOMBRE"], "SELECT id, texto FROM t ORDER BY id", None,
     []),
    ("CAT_TIPOCADENAPAGO", "pagos_tipos_cadena_pago", ["C_TIPOCADENA", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
    ("CAT_ESTACIONES_CP", "ccp_31_estaciones", ["C_IDENTIFICACION", "DESCRIPCION", "C_TRANSPORTE", "NACIONALIDAD"],
     "SELECT id, texto, clave_transporte, nacionalidad FROM t ORDER BY id", None, []),
    ("CAT_TIPOESTACION_CP", "ccp_31_tipos_estacion", ["C_ESTACION", "DESCRIPCION", "C_TRANSPORTE"],
     "SELECT id, texto, claves_transportes FROM t", None, []),
    ("CAT_TIPOSERVICIOS_CP", "ccp_31_tipos_servicio", ["CLAVE", "DESCRIPCION", "CONTENEDOR"],
     "SELECT id, texto, contenedor FROM t", None, []),
    # Withholding 2.0: each key's complement and each kind of payment's tax, with their validity.
    ("CAT_CVERETENC", "ret_20_claves_retencion",
     ["C_CVERETENC", "DESCRIPCION", "NOMBRECOMPLEMENTO", "INICIOVIGENCIA", "FINVIGENCIA"],
     "SELECT id, texto, nombre_complemento, vigencia_desde, vigencia_hasta FROM t ORDER BY id", None, []),
    ("CAT_TIPOPAGORET", "ret_20_tipos_pago_retencion",
     ["C_TIPOPAGORET", "DESCRIPCION", "TIPOIMPUESTO", "INICIOVIGENCIA", "FINVIGENCIA"],
     "SELECT id, texto, tipo_impuesto, vigencia_desde, vigencia_hasta FROM t ORDER BY id", None, []),
]

# Columns of a table read from the SAT's workbook by the row's key: sheet, key width, the sheet columns by place.
DEL_LIBRO = {
    "CAT_FORMAPAGO": ("c_FormaPago", 2, [6, 9]),
    "CAT_IMPUESTO": ("c_Impuesto", 3, [2, 3]),
}
COLUMNAS_DEL_LIBRO = {
    "CAT_FORMAPAGO": ["PATRONCUENTAORDENANTE", "PATRONCUENTABENEFICIARIA"],
    "CAT_IMPUESTO": ["RETENCION", "TRASLADO"],
}

# Keys of c_CodigoPostal and c_ClaveProdServ that the SAT workbook's slice lacks,
# written by hand: those the tests name, and those of the published documents of
# ../shared/fixtures (cfdi40-valid.xml, cfdi40-real.xml, the Pagos 2.0 receipt and
# the withholding 2.0 document), whose issuer, receiver and lines carry them; a
# key without its text comes from one of those documents, or from the SAT's
# catCartaPorte.xsd (60141000; 24112700, the pallets of the Carta Porte matrix's
# CP177), and the SAT's text for it is not in ../shared.
# A postal code's state is the one its first two digits belong to; its time zone
# is left empty (the SAT's is not in ../shared), and the program then takes the
# installation's zone for it.
CODIGOS_A_MANO = [
    ("01000", "CMX", "010", ""), ("03100", "CMX", "014", ""), ("06600", "CMX", "015", ""), ("11000", "CMX", "016", ""),
    ("11529", "CMX", "016", ""), ("44100", "JAL", "039", "03"), ("45050", "JAL", "120", ""),
    ("52000", "MEX", "051", ""), ("52176", "MEX", "054", ""), ("54700", "MEX", "024", ""),
    ("64000", "NLE", "039", "07"), ("66220", "NLE", "019", ""), ("72000", "PUE", "114", ""),
    ("76000", "QUE", "014", ""), ("83000", "SON", "030", ""), ("86000", "TAB", "004", "02"),
    ("91778", "VER", "193", ""), ("97000", "YUC", "050", ""),
]
PRODUCTOS_A_MANO = [
    ("15101505", "Combustible diesel"), ("15101514", "Gasolina regular menor a 91 octanos"), ("24112700", ""),
    ("27112700", "Herramientas eléctricas"), ("31162800", "Ferretería en general"), ("43211500", "Computadores"),
    ("43211503", "Computadores notebook"), ("43211507", "Computadores de escritorio"),
    ("43211508", "Computadores personales"), ("44121600", "Suministros de escritorio"), ("44121701", "Bolígrafos"),
    ("44122000", "Carpetas"), ("50181900", "Pan y galletas"), ("50202306", "Refrescos"), ("52161557", ""),
    ("53102700", "Uniformes"), ("56101500", "Muebles"), ("60141000", ""), ("78101800", "Transporte de carga por carretera"),
    ("80101500", "Servicios de consultoría de negocios y administración corporativa"),
    ("80111600", "Servicios de personal temporal"), ("80141628", ""),
    ("81111500", "Ingeniería de software o hardware"), ("81112100", "Servicios de internet"),
    ("81112501", "Servicio de licencias del software del computador"), ("84111500", "Servicios contables"),
    ("84111506", "Servicios de facturación"), ("85121800", "Laboratorios médicos"), ("90101501", "Restaurantes"),
]

def texto(celda, ancho=0):
    """A cell as the catalog import stores it: keys written as numbers keep their zeros."""
    if celda.ctype == xlrd.XL_CELL_NUMBER:
        v = str(int(celda.value)) if celda.value == int(celda.value) else str(celda.value)
    else:
        v = str(celda.value).strip()
    return v.zfill(ancho) if v and ancho else v

def filas_libro(hojas, anchos, columnas=None):
    """The rows below each sheet's key heading (its first cell the sheet's name, "c_CodigoPostal" for both parts
    of c_CodigoPostal) whose first cell is a key of digits: the version rows above it are no catalog rows.
    `columnas`: the sheet columns read, by place (the first ones when not given)."""
    libro = xlrd.open_workbook(str(destino.parent / "sat" / "cfdi_40.xls"))
    columnas = columnas or list(range(len(anchos)))
    filas = []
    for nombre in hojas:
        hoja = libro.sheet_by_name(nombre)
        encabezado = nombre.split("_Parte_")[0]
        debajo = False
        for i in range(hoja.nrows):
            fila = [texto(hoja.cell(i, k), a) for k, a in zip(columnas, anchos)]
            if not debajo:
                debajo = fila[0] == encabezado
                continue
            if fila[0].isdigit():
                filas.append(tuple(fila))
    return filas

def columnas_libro(hoja, ancho, columnas):
    """The sheet's columns (by place) of each key: what the dumps do not hold as published."""
    return {f[0]: f[1:] for f in filas_libro([hoja], [ancho] + [0] * len(columnas), [0] + columnas)}

def escribe(tabla, columnas, filas):
    with open(destino / f"{tabla}.tsv", "w", newline="", encoding="utf-8") as s:
        w = csv.writer(s, delimiter="\t", lineterminator="\n", quoting=csv.QUOTE_NONE, quotechar=None, escapechar="\\")
        w.writerow(columnas)
        for f in filas:
            w.writerow(["" if v is None else str(v).replace("\t", " ").replace("\n", " ") for v in f])
    print(tabla, len(filas))

def con_mano(libro, mano):
    claves = {f[0] for f in libro}
    return sorted(libro + [f for f in mano if f[0] not in claves])

# Each postal code with its time zone: the sheet's columns 7 to 15, under "Referencias del Huso Horario".
HUSO = ["HUSOHORARIO", "MESVERANO", "DIAVERANO", "HORAVERANO", "DIFERENCIAVERANO", "MESINVIERNO", "DIAINVIERNO",
        "HORAINVIERNO", "DIFERENCIAINVIERNO"]
escribe("CAT_CODIGOPOSTAL", ["C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"] + HUSO,
        con_mano(filas_libro(["c_CodigoPostal_Parte_1", "c_CodigoPostal_Parte_2"], [5, 0, 3, 2] + [0] * len(HUSO),
                             [0, 1, 2, 3] + list(range(7, 16))),
                 [f + ("",) * len(HUSO) for f in CODIGOS_A_MANO]))
# The workbook's product keys with whether their lines must transfer IVA and IEPS and the complement they ask
# for, as published; the keys written by hand leave them empty (their values are not in ../shared).
escribe("CAT_CLAVEPRODSERV", ["C_CLAVEPRODSERV", "DESCRIPCION", "IVATRASLADADO", "IEPSTRASLADADO", "COMPLEMENTO"],
        con_mano(filas_libro(["c_ClaveProdServ"], [8, 0, 0, 0, 0]), [f + ("", "", "") for f in PRODUCTOS_A_MANO]))

for tabla, catalogo, columnas, consulta, limite, siempre in TABLAS:
    bd = carga(catalogo)
    filas = bd.execute(consulta.replace("FROM t", f"FROM {catalogo}", 1)).fetchall()
    if limite:
        elegidas = filas[:limite]
        elegidas += [f for f in filas[limite:] if f[0] in siempre]
        filas = elegidas
    if tabla == "CAT_TASAOCUOTA":
        filas = [(f[0], f[1], f[2], f[3], f[4], si(f[5]), si(f[6])) for f in filas]
    if tabla == "CAT_REGIMENFISCAL":
        filas = [(f[0], f[1], si(f[2]), si(f[3])) for f in filas]
    # Columns the dumps keep otherwise than the SAT writes them (1 and "" for "Si" and "No", "" or "\\V*" for "No"
    # and "Opcional"), taken from the SAT's workbook as the catalog import stores them.
    if tabla in DEL_LIBRO:
        hoja, ancho, lugares = DEL_LIBRO[tabla]
        libro = columnas_libro(hoja, ancho, lugares)
        filas = [tuple(f) + libro[f[0]] for f in filas]
        columnas = columnas + COLUMNAS_DEL_LIBRO[tabla]
    escribe(tabla, columnas, filas)
