#pragma once
#include <QString>

// True when `nombre` is a bare file name that stays inside its folder: not
// empty, no path separator, no "..".
bool EsNombreArchivoSeguro(const QString& nombre);
// The full path of a bare file name inside `carpeta`; empty when the name is refused.
QString RutaEnCarpeta(const QString& carpeta, const QString& nombre);
// True when both texts name one folder: compared as canonical paths (symbolic
// links, ".", ".." and trailing separators resolved; a folder that does not exist
// by its clean absolute path), without regard to case, so that a folder that
// differs only in case is taken for the same on the safe side. Empty names none.
bool MismaCarpeta(const QString& a, const QString& b);
