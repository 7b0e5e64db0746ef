#!/usr/bin/python3
"""Reads or fills a workbook made on the import template, as a person does with
a spreadsheet program (openpyxl).

    llena_plantilla.py PLANTILLA.xlsx
        prints {"hojas": [{"nombre": ..., "encabezados": [...]}, ...]} as JSON:
        every sheet in its order and the headings of its first row.
    llena_plantilla.py PLANTILLA.xlsx SALIDA.xlsx DATOS.json
        DATOS: {"FACTURA": [{"FOLIO": 1, "NOMBRE": "..."}, ...], ...}. Each row
        is typed under the last used row of its sheet, each value in the column
        whose heading is its name; a name without its heading fails. Numbers
        go in as numbers, texts as texts. The result is saved as SALIDA.
"""
import json
import sys

import openpyxl


def encabezados(hoja):
    return [c.value for c in next(hoja.iter_rows(min_row=1, max_row=1))] if hoja.max_row >= 1 else []


def lista(plantilla):
    libro = openpyxl.load_workbook(plantilla)
    print(json.dumps({"hojas": [{"nombre": h.title, "encabezados": encabezados(h)} for h in libro.worksheets]},
                     ensure_ascii=False))


def llena(plantilla, salida, datos):
    libro = openpyxl.load_workbook(plantilla)
    with open(datos, encoding="utf-8") as f:
        filas = json.load(f)
    for nombre, renglones in filas.items():
        hoja = libro[nombre]
        columnas = {t: i + 1 for i, t in enumerate(encabezados(hoja)) if t}
        for renglon in renglones:
            fila = hoja.max_row + 1
            for columna, valor in renglon.items():
                if columna not in columnas:
                    sys.exit("la hoja %s no tiene la columna %s" % (nombre, columna))
                hoja.cell(row=fila, column=columnas[columna], value=valor)
    libro.save(salida)


if __name__ == "__main__":
    if len(sys.argv) == 2:
        lista(sys.argv[1])
    else:
        llena(sys.argv[1], sys.argv[2], sys.argv[3])
