#pragma once
#include <QDate>
#include <optional>
#include <vector>

#include "addenda/DefinicionAddenda.h"

class Conexion;

// The builders of the companies whose addenda carries lines, widget-free: from
// the captured values, the capture grids' lines and what they read of the
// document. Every value is escaped as XML text or attribute.

namespace AddendaSanofi {
// The unit code of a unit cell: what stands before its first " - ", else the whole cell.
QString CodigoUnidad(const QString& celda);
// 19 + 17 × n lines; `espacio` is the namespace URI (its schema: + "/sanofi.xsd").
QStringList Lineas(const ValoresAddenda& v, const FilasAddenda& filas, const QString& espacio);
}  // namespace AddendaSanofi

namespace AddendaMabe {
// 12 + n lines, n the document's lines; `fecha` is the day of the store.
QStringList Lineas(const ValoresAddenda& v, qint32 folio, const std::vector<LineaDocumentoAddenda>& lineas,
                   const QDate& fecha, const QString& espacio);
}  // namespace AddendaMabe

namespace AddendaPilgrims {
// The grid's lines go last added first.
QStringList Lineas(const ValoresAddenda& v, const FilasAddenda& filas, const DocumentoAddenda& d);
}  // namespace AddendaPilgrims

namespace AddendaCommsa {
// Consecutive lines of equal order number make one group.
QStringList Lineas(const ValoresAddenda& v, const FilasAddenda& pedidos, const FilasAddenda& anexos,
                   const QString& espacio);
}  // namespace AddendaCommsa

namespace AddendaDupont {
// The entity type that an entry of the list names ("3 - LEASE_RECEIPT = ..." gives LEASE_RECEIPT).
QString TipoEntidad(const QString& entrada);
// 21 + n lines, n the orders.
QStringList Lineas(const ValoresAddenda& v, const FilasAddenda& ordenes, const DocumentoAddenda& d);
}  // namespace AddendaDupont

namespace AddendaAsofarma {
// n + 4 lines, n the grid's lines.
QStringList Lineas(const ValoresAddenda& v, const FilasAddenda& filas, const DocumentoAddenda& d);
// The kind of a series of branch 1, compared with each series column trimmed (a
// later column wins): the header and detail tables of an invoice or credit note
// series, empty ones for a charge or discount note series; none when branch 1
// has no such series.
struct TablasSerie {
  QString encabezado, detalle;
};
std::optional<TablasSerie> TablasDeSerie(Conexion& con, const QString& serie);
}  // namespace AddendaAsofarma
