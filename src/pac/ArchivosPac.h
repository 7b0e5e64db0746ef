#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct Sesion;

// Files of the PAC exchanges. A file name read from the database (certificate and
// key of a series) or a serie that becomes part of a file name never leaves its
// folder: a path separator or ".." in it is refused.
bool NombreArchivoSeguro(const QString& nombre);

// The full path of a stored file name in the installation's data folder; nullopt
// for an empty or unsafe name.
std::optional<QString> RutaEnCarpetaDatos(const Sesion& s, const QString& nombre);

// The whole file; nullopt when it cannot be read.
std::optional<QByteArray> LeeArchivoCompleto(const QString& ruta);

// The cancellation acknowledgement file of a document in `carpeta` (ending with
// its separator): "CancelXMLAcuse", serie, folio, ".xml"; empty for an unsafe serie.
QString RutaAcuseCancelacion(const QString& carpeta, const QString& serie, int folio);
