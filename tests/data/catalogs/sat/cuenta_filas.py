#!/usr/bin/python3
"""Counts the catalog rows of the SAT's workbooks in this folder, read with xlrd
(python3-xlrd), apart from the program's own reader: for each sheet, the rows
below its heading row that carry a key, and the validity end (a serial day
number) of those that have one. Writes filas_sat.json beside this script:

    /usr/bin/python3 cuenta_filas.py

The heading row is the first of the sheet's first twelve rows whose first cell
starts a key heading ("c_...", "Clave ...", "Rango o Fijo", "Número de ...").
Rows without a key (sub-headings, second lines) and notes ("Continúa en ...")
are not catalog rows."""
import datetime
import glob
import json
import os

import xlrd

INICIOS = ('c_', 'clave', 'rango', 'número')
BASE = datetime.date(1899, 12, 30)


def serial(celda, modo):
    if celda.ctype in (xlrd.XL_CELL_DATE, xlrd.XL_CELL_NUMBER):
        return int(celda.value)
    if celda.ctype == xlrd.XL_CELL_TEXT and celda.value.strip():
        for formato in ('%d/%m/%Y', '%Y-%m-%d'):
            try:
                return (datetime.datetime.strptime(celda.value.strip(), formato).date() - BASE).days
            except ValueError:
                pass
    return None


def cuenta(hoja, modo):
    encabezado = next(r for r in range(min(12, hoja.nrows))
                      if str(hoja.cell_value(r, 0)).strip().lower().startswith(INICIOS))
    fin = next((c for c in range(hoja.ncols)
                if 'fin' in str(hoja.cell_value(encabezado, c)).lower()
                and 'vigencia' in str(hoja.cell_value(encabezado, c)).lower()), None)
    filas, fines = 0, []
    for r in range(encabezado + 1, hoja.nrows):
        valores = [str(v).strip() for v in hoja.row_values(r)]
        if not valores[0]:
            continue
        if sum(1 for v in valores if v) == 1 and valores[0].lower().startswith(('continúa', 'continua', 'nota')):
            continue
        filas += 1
        if fin is not None:
            s = serial(hoja.cell(r, fin), modo)
            if s is not None:
                fines.append(s)
    return {'filas': filas, 'fines': sorted(fines)}


def main():
    carpeta = os.path.dirname(os.path.abspath(__file__))
    r = {}
    for ruta in sorted(glob.glob(os.path.join(carpeta, '*.xls'))):
        libro = xlrd.open_workbook(ruta)
        r[os.path.basename(ruta)] = {h.name: cuenta(h, libro.datemode) for h in libro.sheets()}
    with open(os.path.join(carpeta, 'filas_sat.json'), 'w', encoding='utf-8') as f:
        json.dump(r, f, ensure_ascii=False, indent=1, sort_keys=True)


main()
