#!/usr/bin/env python3
"""Builds the catalog fixtures of the master-data tests (one TSV per CAT_ table,
first line the column names) from the SAT catalogs published as SQLite dumps
(the phpcfdi resources-sat-catalogs layout: schemas/<name>.sql, data/<name>.sql).

    python3 genera_maestros.py /path/to/sat-catalogos

Large catalogs are cut to a few hundred rows, always keeping the keys the tests
name. Product/service keys and postal codes are not in the dumps: their small
tables (CAT_CLAVEPRODSERV.tsv, CAT_CODIGOPOSTAL.tsv) are written by hand."""
import csv, sqlite3, sys, pathlib

fuente = pathlib.Path(sys.argv[1])
destino = pathlib.Path(__file__).resolve().parent

def carga(nombre):
    bd = sqlite3.connect(":memory:")
    bd.executescript((fuente / "schemas" / f"{nombre}.sql").read_text())
    bd.executescript((fuente / "data" / f"{nombre}.sql").read_text())
    return bd

def si(v):
    return "Sí" if str(v) == "1" else "No"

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
    ("CAT_TIPODECOMPROBANTE", "cfdi_40_tipos_comprobantes", ["C_TIPODECOMPROBANTE", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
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
    ("CAT_PATENTEADUANAL", "cfdi_40_patentes_aduanales", ["C_PATENTEADUANAL"], "SELECT id FROM t ORDER BY id", 300, []),
    ("CAT_CLAVEUNIDAD", "cfdi_40_claves_unidades", ["C_CLAVEUNIDAD", "NOMBRE"], "SELECT id, texto FROM t ORDER BY id", 300,
     ["H87", "E48", "ACT", "KGM", "LTR", "MTR", "XBX", "XPK"]),
    ("CAT_TIPOCADENAPAGO", "pagos_tipos_cadena_pago", ["C_TIPOCADENA", "DESCRIPCION"], "SELECT id, texto FROM t", None, []),
]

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
    with open(destino / f"{tabla}.tsv", "w", newline="", encoding="utf-8") as s:
        w = csv.writer(s, delimiter="\t", lineterminator="\n", quoting=csv.QUOTE_NONE, escapechar="\\")
        w.writerow(columnas)
        for f in filas:
            w.writerow(["" if v is None else str(v).replace("\t", " ").replace("\n", " ") for v in f])
    print(tabla, len(filas))
