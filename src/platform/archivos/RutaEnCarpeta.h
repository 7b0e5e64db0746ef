#pragma once
#include <QString>

// True when `nombre` is a bare file name that stays inside its folder: not
// empty, no path separator, no "..".
bool EsNombreArchivoSeguro(const QString& nombre);
// The full path of a bare file name inside `carpeta`; empty when the name is refused.
QString RutaEnCarpeta(const QString& carpeta, const QString& nombre);
