#pragma once
#include <QString>

struct Sesion;

// How a column kept its secrets before they were encrypted.
enum class FormaAnterior {
  Base64,      // key passwords of the series and approvals
  TextoPlano,  // PAC account passwords (PASSWORDPAC)
};

// The one form of the secrets kept in the shared database (key passwords of the
// series, mail and stamping passwords): encrypted with the installation key.
QString CifraSecreto(const Sesion& sesion, const QString& claro);
// The one reader of those secrets. An encrypted value that does not decrypt
// (another installation's key, tampered) reads as empty, never as its own text;
// a value without the encrypted form's mark is one an earlier installation kept
// in the column's older form and is read in that form.
QString DescifraSecreto(const Sesion& sesion, const QString& guardado,
                        FormaAnterior anterior = FormaAnterior::Base64);
