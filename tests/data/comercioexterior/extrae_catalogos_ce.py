#!/usr/bin/env python3
"""Writes the catalog fixtures of the foreign-trade tests from the SAT catalog
dumps (../shared/sat-catalogos/data): one TSV per CAT_ table, rows as published;
c_Colonia from the SAT's workbook slice in ../catalogs/sat (needs python3-xlrd).

    /usr/bin/python3 extrae_catalogos_ce.py /work/shared/sat-catalogos/data
"""
import re
import sys

FUENTE = sys.argv[1] if len(sys.argv) > 1 else '/work/shared/sat-catalogos/data'
FILA = re.compile(r"^INSERT INTO \w+ VALUES\((.*)\);$")
VALOR = re.compile(r"'((?:[^']|'')*)'|(NULL)|([-0-9.]+)")

ESTADOS = {'JAL', 'CMX', 'NLE'}
# The 1.1 fractions of the stored documents' tests and the 2.0 ones of new documents.
FRACCIONES = {'01012101', '0101210100', '84713001', '8471300100', '8471300199', '95030099', '9503009999',
              '9801000100'}

# table, dump, (column name, index in the dump row) ..., row filter
TABLAS = [
    ('CAT_PAIS', 'cfdi_40_paises', [('C_PAIS', 0), ('DESCRIPCION', 1), ('FORMATOCODIGOPOSTAL', 2),
                                    ('FORMATOIDTRIBUTARIA', 3), ('VALIDACIONIDTRIBUTARIA', 4), ('AGRUPACIONES', 5)], None),
    ('CAT_ESTADOS', 'cce_20_estados', [('C_ESTADO', 0), ('C_PAIS', 1), ('C_DESCRIPCION', 2)], None),
    ('CAT_MUNICIPIO', 'cce_20_municipios', [('C_MUNICIPIO', 0), ('C_ESTADO', 1), ('C_DESCRIPCION', 2)],
     lambda v: v[1] in ESTADOS),
    ('CAT_LOCALIDAD', 'cce_20_localidades', [('C_LOCALIDAD', 0), ('C_ESTADO', 1), ('C_DESCRIPCION', 2)],
     lambda v: v[1] in ESTADOS),
    ('CAT_TIPOOPERACION', 'cce_tipos_operacion', [('C_TIPOOPERACION', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_MOTIVOTRASLADO', 'cce_20_motivos_traslado', [('C_MOTIVOTRASLADO', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_CLAVEPEDIMENTO', 'cce_20_claves_pedimentos', [('C_CLAVEPEDIMENTO', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_INCOTERM', 'cce_20_incoterms', [('C_INCOTERM', 0), ('DESCRIPCION', 1)], None),
    ('CAT_UNIDADADUANA', 'cce_20_unidades_medida', [('C_UNIDADMEDIDA', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_FRACCIONARANCELARIA', 'cce_fracciones_arancelarias',
     [('C_FRACCIONARANCELARIA', 0), ('C_DESCRIPCION', 1), ('C_UNIDAD', 4), ('INICIOVIGENCIA', 2), ('FINVIGENCIA', 3)],
     lambda v: v[0] in FRACCIONES and len(v[0]) == 8),
]
# The 2.0 fractions (ten digits) beside the 1.1 ones.
TABLAS.append(('CAT_FRACCIONARANCELARIA', 'cce_20_fracciones_arancelarias',
               [('C_FRACCIONARANCELARIA', 0), ('C_DESCRIPCION', 1), ('C_UNIDAD', 4), ('INICIOVIGENCIA', 2),
                ('FINVIGENCIA', 3)], lambda v: v[0] in FRACCIONES))

escritas = set()
for tabla, dump, columnas, filtro in TABLAS:
    with open(f'{FUENTE}/{dump}.sql', encoding='utf-8') as f, open(f'{tabla}.tsv', 'a' if tabla in escritas else 'w',
                                                                  encoding='utf-8') as o:
        if tabla not in escritas:
            o.write('\t'.join(c for c, _ in columnas) + '\n')
        escritas.add(tabla)
        for linea in f:
            m = FILA.match(linea.strip())
            if not m:
                continue
            v = [a.replace("''", "'") if a or not (b or c) else (c or '') for a, b, c in VALOR.findall(m.group(1))]
            if filtro and not filtro(v):
                continue
            o.write('\t'.join(v[i] for _, i in columnas) + '\n')

# c_Colonia: the rows of the SAT's workbook slice (../catalogs/sat/CatalogosCartaPorte31.xls, sheets
# c_Colonia_1 to c_Colonia_3) whose postal code is one of c_CodigoPostal in ../catalogs/maestros.
import pathlib
import xlrd

AQUI = pathlib.Path(__file__).resolve().parent
with open(AQUI.parent / 'catalogs' / 'maestros' / 'CAT_CODIGOPOSTAL.tsv', encoding='utf-8') as f:
    CODIGOS = {l.split('\t')[0] for l in f.read().splitlines()[1:]}
libro = xlrd.open_workbook(str(AQUI.parent / 'catalogs' / 'sat' / 'CatalogosCartaPorte31.xls'))
with open(AQUI / 'CAT_COLONIA.tsv', 'w', encoding='utf-8') as o:
    o.write('CLAVECOLONIA\tCLAVECP\tDESCOLONIA\n')
    for hoja in ('c_Colonia_1', 'c_Colonia_2', 'c_Colonia_3'):
        h = libro.sheet_by_name(hoja)
        for i in range(h.nrows):
            colonia, cp, nombre = (str(h.cell_value(i, k)).strip() for k in range(3))
            if colonia.isdigit() and cp in CODIGOS:
                o.write(f'{colonia}\t{cp}\t{nombre}\n')
