#pragma once
#include <QString>

class Conexion;
class TablaVariante;

// Checks of the imported rows against the SAT catalogs. Each takes one row of
// its buffer and returns the messages of the failed rules joined in rule order
// (each with its own ending); empty text when the row passes. They show nothing.

// A row of REGEXCEL, also its rate of exchange and its line's amount. Writes
// column 68 when it builds the customs number from its parts.
QString ValidaCatalogosDocumento(Conexion& c, TablaVariante& REGEXCEL, int fila);
// A row of REGIMPUESTOS.
QString ValidaImpuestoImportado(Conexion& c, const TablaVariante& REGIMPUESTOS, int fila);
// A row of REGRELACIONADOS.
QString ValidaTipoRelacion(Conexion& c, const TablaVariante& REGRELACIONADOS, int fila);
// A row of REGPAGOS. Writes column 18 when it finds the paid document's UUID.
QString ValidaPagoImportado(Conexion& c, TablaVariante& REGPAGOS, int fila);
// A row of REGINFOGLOBAL.
QString ValidaInformacionGlobal(Conexion& c, const TablaVariante& REGINFOGLOBAL, int fila);

// The RFC without separators when it is an RFC (EsRFCValido, letters read as
// capitals), the generic RFC for an empty one, else "No es un RFC válido".
QString VALIDARFC(const QString& rfc);
// No-break spaces to blanks, runs of up to 16 blanks to one; every letter as
// the cell has it (never some of them in capitals).
// In its own namespace: the document capture has its own CONVERTIRMAY, which
// also upper-cases every letter.
namespace importacion {
QString CONVERTIRMAY(const QString& texto);
}
// Accented and dieresis vowels (and ý ÿ Ý) to plain letters.
QString fncQuitarAcentos(const QString& texto);
