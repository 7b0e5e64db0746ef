#pragma once
#include <QString>

class Conexion;

// Temporary folios of a capture, reserved in FOLIOS_TEMP under a reservation
// name per scratch use. The table's unique key (TABLA, QUIEN, FOLIO_TEMP) lets
// one program of a login take a number: two programs signed in with one login
// never share a folio.
namespace FoliosTemp {

// Reserves the user's next folio of `reserva`: past the highest one reserved
// and, when `maximoEnTabla` is given (a statement whose one parameter is the
// user), past the highest the scratch table holds. `fallo` is the error's text
// when every try was taken by another program.
int Reserva(Conexion& con, const QString& quien, const QString& reserva, const QString& maximoEnTabla = {},
            const QString& fallo = QStringLiteral("No se pudo reservar un folio temporal"));
// Frees a folio of `reserva`.
void Libera(Conexion& con, const QString& quien, const QString& reserva, int folio);

}  // namespace FoliosTemp
