#pragma once
#include <QString>
#include <QStringList>

class Conexion;
struct Sesion;

// The SAT workbooks a database must import before it issues some documents:
// every catalog the checks before a folio read (reglas::kCatalogosLeidos) that is
// missing, empty or without the columns they read, each with what it holds and
// the documents it stops, grouped by the workbook to import; those of the CFDI
// 4.0 workbook are left to the start-up's own question while that workbook was
// never imported. One line per workbook; empty when none.
QStringList LibrosPorImportar(Conexion& con);

// The start-up notice of LibrosPorImportar, shown when its list differs from the
// one this user was last told (kept in the per-user store), so that it speaks
// again only when something else is missing; nothing when none is.
bool AvisaCatalogosPorImportar(Sesion& sesion);
