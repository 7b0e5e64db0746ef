#!/usr/bin/python3
"""Saves an .xls workbook as .xlsx through xlrd and openpyxl, as another program
would: the same sheets and cells, dates as dates, no styles besides them.

    /usr/bin/python3 a_xlsx.py ENTRADA.xls SALIDA.xlsx [TEXTO [SALIDA_TEXTO.xlsx]]

With TEXTO, the key heading of every catalog sheet (the first cell of its
heading row: the first of its first twelve rows whose first cell starts a key
heading, "c_...", "Clave ...", "Rango o Fijo", "Número de ...", as
cuenta_filas.py finds it) is written as TEXTO instead, the way the SAT renames a
heading between editions. The names of the sheets renamed go to the standard
output, one a line. With SALIDA_TEXTO too, SALIDA.xlsx is the plain copy and
SALIDA_TEXTO.xlsx the one with the headings renamed: the workbook is read once
for both."""
import sys

import openpyxl
import xlrd

INICIOS = ('c_', 'clave', 'rango', 'número')


def encabezado(hoja):
    return next((r for r in range(min(12, hoja.nrows))
                 if str(hoja.cell_value(r, 0)).strip().lower().startswith(INICIOS)), None)


libro = xlrd.open_workbook(sys.argv[1])
texto = sys.argv[3] if len(sys.argv) > 3 else None
salida_texto = sys.argv[4] if len(sys.argv) > 4 else None
salida = openpyxl.Workbook()
salida.remove(salida.active)
renombrar = []  # (name, sheet, heading row) of each catalog sheet
for hoja in libro.sheets():
    destino = salida.create_sheet(hoja.name)
    for r in range(hoja.nrows):
        for c in range(hoja.ncols):
            celda = hoja.cell(r, c)
            if celda.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK, xlrd.XL_CELL_ERROR):
                continue
            if celda.ctype == xlrd.XL_CELL_DATE:
                destino.cell(r + 1, c + 1, xlrd.xldate_as_datetime(celda.value, libro.datemode)).number_format = 'dd/mm/yyyy'
            elif celda.ctype == xlrd.XL_CELL_BOOLEAN:
                destino.cell(r + 1, c + 1, bool(celda.value))
            else:
                destino.cell(r + 1, c + 1, celda.value)
    fila = encabezado(hoja) if texto is not None else None
    if fila is not None:
        renombrar.append((hoja.name, destino, fila))
if salida_texto is not None:
    salida.save(sys.argv[2])
for nombre, destino, fila in renombrar:
    destino.cell(fila + 1, 1, texto)
    print(nombre)
salida.save(salida_texto if salida_texto is not None else sys.argv[2])
