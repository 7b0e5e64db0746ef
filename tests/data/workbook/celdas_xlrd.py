#!/usr/bin/python3
"""Writes, as JSON, every worksheet and cell of an .xls workbook as xlrd reads it.

    celdas_xlrd.py LIBRO.xls

{"hojas": [{"nombre": "c_Moneda", "celdas": [[fila, columna, tipo, valor], ...]}]}
Rows and columns from 0. tipo: "t" text, "n" number (a boolean as 0 or 1),
"f" date (valor: its serial day number, then the date and time xlrd makes
of it, to the second). Empty and blank cells, empty texts and error values
are left out.
"""
import datetime
import json
import sys

import xlrd

TIPOS = {xlrd.XL_CELL_TEXT: "t", xlrd.XL_CELL_NUMBER: "n", xlrd.XL_CELL_DATE: "f", xlrd.XL_CELL_BOOLEAN: "n"}


def main():
    libro = xlrd.open_workbook(sys.argv[1])
    hojas = []
    for hoja in libro.sheets():
        celdas = []
        for f in range(hoja.nrows):
            for c in range(hoja.ncols):
                celda = hoja.cell(f, c)
                tipo = TIPOS.get(celda.ctype)
                if tipo is None or celda.value == "":
                    continue
                valor = celda.value if tipo == "t" else float(celda.value)
                celda_json = [f, c, tipo, valor]
                if tipo == "f":
                    fecha = xlrd.xldate.xldate_as_datetime(valor, libro.datemode)
                    fecha = (fecha + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
                    celda_json.append(fecha.isoformat())
                celdas.append(celda_json)
        hojas.append({"nombre": hoja.name, "celdas": celdas})
    json.dump({"hojas": hojas}, sys.stdout, ensure_ascii=False)


main()
