#!/usr/bin/python3
"""Saves an .xls workbook as .xlsx through xlrd and openpyxl, as another program
would: the same sheets and cells, dates as dates, no styles besides them.

    /usr/bin/python3 a_xlsx.py ENTRADA.xls SALIDA.xlsx"""
import sys

import openpyxl
import xlrd

libro = xlrd.open_workbook(sys.argv[1])
salida = openpyxl.Workbook()
salida.remove(salida.active)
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
salida.save(sys.argv[2])
