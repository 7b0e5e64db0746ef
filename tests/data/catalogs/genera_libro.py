#!/usr/bin/python3
"""Writes a test workbook from a JSON description.

    genera_libro.py DESCRIPCION.json SALIDA.(xls|xlsx)

DESCRIPCION: {"hojas": [{"nombre": "c_Moneda", "filas": [[celda, ...], ...]}],
              "inline": false}
A cell is a string, a number, null (empty), {"fecha": "2024-01-31"} or
{"fechahora": "2024-01-31 10:20:30"}. ".xls" is written by xlwt, ".xlsx" by
openpyxl (shared strings, styled dates); with "inline": true the .xlsx is
written by hand with inline strings instead.
"""
import datetime
import json
import sys
import zipfile
from xml.sax.saxutils import escape


def valor(celda):
    if isinstance(celda, dict):
        if "fecha" in celda:
            return datetime.datetime.strptime(celda["fecha"], "%Y-%m-%d")
        return datetime.datetime.strptime(celda["fechahora"], "%Y-%m-%d %H:%M:%S")
    return celda


def xls(desc, salida):
    import xlwt
    libro = xlwt.Workbook(encoding="utf-8")
    fecha = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    fechahora = xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS")
    for h in desc["hojas"]:
        hoja = libro.add_sheet(h["nombre"])
        for f, fila in enumerate(h["filas"]):
            for c, celda in enumerate(fila):
                v = valor(celda)
                if v is None:
                    continue
                if isinstance(v, datetime.datetime):
                    estilo = fecha if isinstance(celda, dict) and "fecha" in celda else fechahora
                    hoja.write(f, c, v, estilo)
                else:
                    hoja.write(f, c, v)
    libro.save(salida)


def xlsx(desc, salida):
    import openpyxl
    libro = openpyxl.Workbook()
    libro.remove(libro.active)
    for h in desc["hojas"]:
        hoja = libro.create_sheet(h["nombre"])
        for f, fila in enumerate(h["filas"]):
            for c, celda in enumerate(fila):
                v = valor(celda)
                if v is None:
                    continue
                hoja.cell(row=f + 1, column=c + 1, value=v)
                if isinstance(celda, dict):
                    hoja.cell(row=f + 1, column=c + 1).number_format = (
                        "yyyy-mm-dd" if "fecha" in celda else "yyyy-mm-dd hh:mm:ss")
    libro.save(salida)


def columna(c):
    r = ""
    c += 1
    while c:
        c, resto = divmod(c - 1, 26)
        r = chr(65 + resto) + r
    return r


def xlsx_inline(desc, salida):
    hojas = desc["hojas"]
    with zipfile.ZipFile(salida, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   + "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                             for i in range(len(hojas))) + "</Types>")
        z.writestr("_rels/.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml",
                   '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
                   + "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(h["nombre"]), i + 1, i + 1) for i, h in enumerate(hojas))
                   + "</sheets></workbook>")
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   + "".join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet%d.xml"/>' % (i + 1, i + 1)
                             for i in range(len(hojas))) + "</Relationships>")
        for i, h in enumerate(hojas):
            filas = []
            for f, fila in enumerate(h["filas"]):
                celdas = []
                for c, celda in enumerate(fila):
                    ref = "%s%d" % (columna(c), f + 1)
                    if celda is None:
                        continue
                    if isinstance(celda, str):
                        celdas.append('<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, escape(celda)))
                    else:
                        celdas.append('<c r="%s"><v>%s</v></c>' % (ref, repr(celda)))
                filas.append('<row r="%d">%s</row>' % (f + 1, "".join(celdas)))
            z.writestr("xl/worksheets/sheet%d.xml" % (i + 1),
                       '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                       "<sheetData>%s</sheetData></worksheet>" % "".join(filas))


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        desc = json.load(f)
    salida = sys.argv[2]
    if salida.lower().endswith(".xls"):
        xls(desc, salida)
    elif desc.get("inline"):
        xlsx_inline(desc, salida)
    else:
        xlsx(desc, salida)


if __name__ == "__main__":
    main()
