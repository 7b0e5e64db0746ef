#!/usr/bin/env python3
"""Writes the catalog fixtures of the foreign-trade tests from the SAT catalog
dumps (../shared/sat-catalogos/data): one TSV per CAT_ table, rows as published.

    python3 extrae_catalogos_ce.py /work/shared/sat-catalogos/data
"""
import re
import sys

FUENTE = sys.argv[1] if len(sys.argv) > 1 else '/work/shared/sat-catalogos/data'
FILA = re.compile(r"^INSERT INTO \w+ VALUES\((.*)\);$")
VALOR = re.compile(r"'((?:[^']|'')*)'|(NULL)|([-0-9.]+)")

ESTADOS = {'JAL', 'CMX', 'NLE'}
FRACCIONES = {'01012101', '0101210100', '84713001', '8471300100', '95030099', '9503009999'}

# table, dump, (column name, index in the dump row) ..., row filter
TABLAS = [
    ('CAT_PAIS', 'cfdi_40_paises', [('C_PAIS', 0), ('DESCRIPCION', 1)], None),
    ('CAT_ESTADOS', 'cce_estados', [('C_ESTADO', 0), ('C_PAIS', 1), ('C_DESCRIPCION', 2)], None),
    ('CAT_MUNICIPIO', 'cce_municipios', [('C_MUNICIPIO', 0), ('C_ESTADO', 1), ('C_DESCRIPCION', 2)],
     lambda v: v[1] in ESTADOS),
    ('CAT_LOCALIDAD', 'cce_localidades', [('C_LOCALIDAD', 0), ('C_ESTADO', 1), ('C_DESCRIPCION', 2)],
     lambda v: v[1] in ESTADOS),
    ('CAT_TIPOOPERACION', 'cce_tipos_operacion', [('C_TIPOOPERACION', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_MOTIVOTRASLADO', 'cce_motivos_traslado', [('C_MOTIVOTRASLADO', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_CLAVEPEDIMENTO', 'cce_claves_pedimentos', [('C_CLAVEPEDIMENTO', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_INCOTERM', 'cce_incoterms', [('C_INCOTERM', 0), ('DESCRIPCION', 1)], None),
    ('CAT_UNIDADADUANA', 'cce_unidades_medida', [('C_UNIDADMEDIDA', 0), ('C_DESCRIPCION', 1)], None),
    ('CAT_FRACCIONARANCELARIA', 'cce_fracciones_arancelarias', [('C_FRACCIONARANCELARIA', 0), ('C_DESCRIPCION', 1)],
     lambda v: v[0] in FRACCIONES),
]

for tabla, dump, columnas, filtro in TABLAS:
    with open(f'{FUENTE}/{dump}.sql', encoding='utf-8') as f, open(f'{tabla}.tsv', 'w', encoding='utf-8') as o:
        o.write('\t'.join(c for c, _ in columnas) + '\n')
        for linea in f:
            m = FILA.match(linea.strip())
            if not m:
                continue
            v = [a.replace("''", "'") if a or not (b or c) else (c or '') for a, b, c in VALOR.findall(m.group(1))]
            if filtro and not filtro(v):
                continue
            o.write('\t'.join(v[i] for _, i in columnas) + '\n')
