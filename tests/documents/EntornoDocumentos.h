#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "cfdi/AyudaCfdi.h"
#include "documents/BusquedaDocumentos.h"

class QAbstractItemView;

// The documents the browser tests list, on branch "1" unless said (dates local):
//   FACTURAS   A1  stamped,           2026-03-02 00:00:00, COMERCIAL DEL NORTE, with e-mail
//              A2  cancelled (1),     stamped
//              A3  CANCELADA NULL,    stamped
//              A4  no UUID,           2026-03-02 23:59:59
//              A5  code 211,          2026-03-03 00:00:00
//              B9  code 214
//              A6  no DATOSELECTRONICA row
//              "" 7 (blank series)    stamped, O'HARA Y ASOCIADOS
//              A8  branch "2"
//   NOTASCRED  none
//   PAGOS      Q1 stamped (its branch kept as a number)
//   RETENCIONES R1 stamped
// Series A, B and "" are invoice series of branch 1, R a withholding one.
void SiembraDocumentos(EntornoCfdi& e);

inline const QString kUuidA1 = QStringLiteral("11111111-2222-4333-8444-555555555501");

// The serie+folio and status of each listed row, "A1 Timbrada".
QStringList Resumen(const FilasDocumentos& filas);

// The rows of a list and the text of one cell, as its model gives them to the
// view (empty for a cell out of range).
int FilasLista(const QAbstractItemView* lista);
QString CeldaLista(const QAbstractItemView* lista, int fila, int columna);
