#!/usr/bin/python3
"""Builds catalogos_sat_cfdi.json, the SAT's CFDI catalog sheets in their published layout.

    extrae_catalogos_publicados.py /work/shared/sat-catalogos

Run by hand; its output is committed and read by the tests through
genera_libro.py. Each of the 21 CFDI catalogs is one sheet named c_<catalog>
(the postal codes in two parts) laid out as the SAT publishes its workbook: a
title row above the row of column names, then the data rows. Values are the
SAT's as published in the SQLite scripts of the source, unedited: keys stay text
as the SAT writes them ("01", "0074", "601"), c_TipoDeComprobante keeps its
maximum 999999999999999999.999999, descriptions keep their accents. The only
translation is the transferred / withheld marks of c_TasaOCuota and the person /
company marks of c_RegimenFiscal, which the scripts hold as 1 and empty and the
SAT's sheets as "Sí" and "No". Large catalogs
are cut to a slice of whole rows. The source lacks c_ClaveProdServ,
c_CodigoPostal and c_NumPedimentoAduana: the first two come from the real keys
of maestros/ (CAT_CLAVEPRODSERV.tsv, CAT_CODIGOPOSTAL.tsv); c_FormaPago and
c_Impuesto are those of maestros/ too, whose accounts' patterns and retained /
transferred marks are the SAT workbook's as published; the customs request
numbers are the sample rows of plantilla_cfdi40.json (not SAT rows).
"""
import json
import os
import sqlite3
import sys

fuente = sys.argv[1]
aqui = os.path.dirname(os.path.abspath(__file__))
bd = sqlite3.connect(":memory:")


def carga(nombre):
    for carpeta in ("schemas", "data"):
        with open(os.path.join(fuente, carpeta, nombre + ".sql"), encoding="utf-8") as f:
            bd.executescript(f.read())


def filas(sql):
    """Rows as the scripts hold them: texts stay texts (keys with their zeros), numbers numbers."""
    return [["" if v is None else v for v in f] for f in bd.execute(sql)]


def tsv(nombre):
    with open(os.path.join(aqui, "maestros", nombre), encoding="utf-8") as f:
        lineas = [l.rstrip("\n").split("\t") for l in f if l.strip()]
    return lineas[1:]


def hoja(nombre, titulo, encabezados, datos):
    return {"nombre": nombre, "filas": [["Catálogo de " + titulo + "."], encabezados] + datos}


for n in ("cfdi_40_aduanas cfdi_40_claves_unidades cfdi_40_formas_pago cfdi_40_impuestos cfdi_40_metodos_pago "
          "cfdi_40_monedas cfdi_40_paises cfdi_40_patentes_aduanales cfdi_40_regimenes_fiscales "
          "cfdi_40_reglas_tasa_cuota cfdi_40_tipos_comprobantes cfdi_40_tipos_factores cfdi_40_tipos_relaciones "
          "cfdi_40_usos_cfdi cfdi_40_exportaciones cfdi_40_periodicidades cfdi_40_meses "
          "cfdi_40_objetos_impuestos").split():
    carga(n)

with open(os.path.join(aqui, "plantilla_cfdi40.json"), encoding="utf-8") as f:
    plantilla = {h["nombre"]: h["filas"] for h in json.load(f)["hojas"]}

cp = tsv("CAT_CODIGOPOSTAL.tsv")
marca = lambda v: "Sí" if v == 1 else "No"
hojas = [
    hoja("c_Aduana", "aduanas", ["C_ADUANA", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_aduanas")),
    hoja("c_ClaveProdServ", "productos y servicios",
         ["C_CLAVEPRODSERV", "DESCRIPCION", "IVATRASLADADO", "IEPSTRASLADADO", "COMPLEMENTO"], tsv("CAT_CLAVEPRODSERV.tsv")),
    hoja("c_ClaveUnidad", "unidades de medida", ["C_CLAVEUNIDAD", "NOMBRE"],
         filas("SELECT id, texto FROM cfdi_40_claves_unidades WHERE rowid <= 40 OR id IN "
               "('H87','E48','E54','KGM','LTR','MTR','XBX','ACT','DAY','HUR','MON')")),
    hoja("c_CodigoPostal_Parte_1", "códigos postales (primera parte)",
         ["C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"], cp[:len(cp) // 2]),
    hoja("c_CodigoPostal_Parte_2", "códigos postales (segunda parte)",
         ["C_CODIGOPOSTAL", "C_ESTADO", "C_MUNICIPIO", "C_LOCALIDAD"], cp[len(cp) // 2:]),
    hoja("c_FormaPago", "formas de pago", ["C_FORMAPAGO", "DESCRIPCION", "PATRONCUENTAORDENANTE", "PATRONCUENTABENEFICIARIA"],
         tsv("CAT_FORMAPAGO.tsv")),
    hoja("c_Impuesto", "impuestos", ["C_IMPUESTO", "DESCRIPCION", "RETENCION", "TRASLADO"], tsv("CAT_IMPUESTO.tsv")),
    hoja("c_MetodoPago", "métodos de pago", ["C_METODOPAGO", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_metodos_pago")),
    hoja("c_Moneda", "monedas", ["C_MONEDA", "DESCRIPCION", "DECIMALES", "PORCENTAJEVARIACION"],
         filas("SELECT id, texto, decimales, porcentaje_variacion FROM cfdi_40_monedas WHERE rowid <= 30 OR id IN "
               "('MXN','USD','EUR','XXX')")),
    hoja("c_NumPedimentoAduana", "números de pedimento", ["C_ADUANA", "PATENTE", "EJERCICIO", "CANTIDAD"],
         plantilla["c_NumPedimentoAduana"][1:]),
    hoja("c_Pais", "países", ["C_PAIS", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_paises WHERE rowid <= 40 OR id IN "
                                                             "('MEX','USA','CAN','CIV','ZZZ')")),
    hoja("c_PatenteAduanal", "patentes aduanales", ["C_PATENTEADUANAL"],
         filas("SELECT id FROM cfdi_40_patentes_aduanales WHERE rowid <= 40")),
    hoja("c_RegimenFiscal", "regímenes fiscales", ["C_REGIMENFISCAL", "DESCRIPCION", "FISICA", "MORAL"],
         [[c, d, marca(f), marca(m)] for c, d, f, m in
          filas("SELECT id, texto, aplica_fisica, aplica_moral FROM cfdi_40_regimenes_fiscales")]),
    hoja("c_TasaOCuota", "tasas o cuotas de impuestos",
         ["RANGOOFIJO", "C_TASAOCUOTA_VALORMINIMO", "C_TASAOCUOTA_VALORMAXIMO", "IMPUESTO", "FACTOR", "TRASLADO", "RETENCION"],
         [[r, mn, mx, i, fa, marca(t), marca(re)] for r, mn, mx, i, fa, t, re in
          filas("SELECT tipo, minimo, valor, impuesto, factor, traslado, retencion FROM cfdi_40_reglas_tasa_cuota")]),
    hoja("c_TipoDeComprobante", "tipos de comprobante", ["C_TIPODECOMPROBANTE", "DESCRIPCION", "VALORMAXIMO", "VALORMAXIMONDS"],
         filas("SELECT id, texto, valor_maximo, NULL FROM cfdi_40_tipos_comprobantes")),
    hoja("c_TipoFactor", "tipos de factor", ["C_TIPOFACTOR"], filas("SELECT id FROM cfdi_40_tipos_factores")),
    hoja("c_TipoRelacion", "tipos de relación entre CFDI", ["C_TIPORELACION", "DESCRIPCION"],
         filas("SELECT id, texto FROM cfdi_40_tipos_relaciones")),
    hoja("c_UsoCFDI", "usos de CFDI", ["C_USOCFDI", "DESCRIPCION", "C_REGIMENFISCALRECEPTOR"],
         filas("SELECT id, texto, regimenes_fiscales_receptores FROM cfdi_40_usos_cfdi")),
    hoja("c_Exportacion", "claves de exportación", ["C_EXPORTACION", "DESCRIPCION"],
         filas("SELECT id, texto FROM cfdi_40_exportaciones")),
    hoja("c_Periodicidad", "periodicidades", ["C_PERIODICIDAD", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_periodicidades")),
    hoja("c_Meses", "meses o bimestres", ["C_MESES", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_meses")),
    hoja("c_ObjetoImp", "objetos de impuesto", ["C_OBJETOIMP", "DESCRIPCION"], filas("SELECT id, texto FROM cfdi_40_objetos_impuestos")),
]
# An empty text is an empty cell, as in the SAT's sheets.
for h in hojas:
    h["filas"] = [[None if c == "" else c for c in f] for f in h["filas"]]
with open(os.path.join(aqui, "catalogos_sat_cfdi.json"), "w", encoding="utf-8") as f:
    json.dump({"hojas": hojas}, f, ensure_ascii=False, indent=0)
