#!/usr/bin/python3
"""Writes two small packages whose sheet claims a huge range and holds a cell in
its last corner: dimension_enorme.xlsx (A1:XFD2000000000, far past the 1,048,576
rows a workbook can have) and ultima_celda.xlsx (A1:XFD1048576, the last cell a
workbook can have). A reader that sizes its table as rows x columns runs out of
memory on either.

    dimension_enorme.py CARPETA"""
import sys
import zipfile

TIPOS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>"""
RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>"""
LIBRO = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="c_Moneda" sheetId="1" r:id="rId1"/></sheets></workbook>"""
LIBRO_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>"""
HOJA = r"""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:XFD2000000000"/><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>c_Moneda</t></is></c><c r="B1" t="inlineStr"><is><t>Descripcion</t></is></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>MXN</t></is></c><c r="B2" t="inlineStr"><is><t>Peso Mexicano</t></is></c></row><row r="2000000000"><c r="XFD2000000000"><v>1</v></c></row></sheetData></worksheet>"""


def escribe(ruta, ultima_fila):
    with zipfile.ZipFile(ruta, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", TIPOS)
        z.writestr("_rels/.rels", RELS)
        z.writestr("xl/workbook.xml", LIBRO)
        z.writestr("xl/_rels/workbook.xml.rels", LIBRO_RELS)
        z.writestr("xl/worksheets/sheet1.xml", HOJA.replace("2000000000", str(ultima_fila)))


carpeta = sys.argv[1] if len(sys.argv) > 1 else "."
escribe(carpeta + "/dimension_enorme.xlsx", 2000000000)
escribe(carpeta + "/ultima_celda.xlsx", 1048576)
