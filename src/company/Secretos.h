#pragma once
#include <QString>

struct Sesion;

// How a column kept its secrets before they were encrypted.
enum class FormaAnterior {
  Base64,      // key passwords of the series and approvals, the mail password
  TextoPlano,  // PAC account passwords (PASSWORDPAC)
};

// The older form of a secret column of the shared database ("VARSIS",
// "PASSWORDPAC"); Base64 for a column the table does not list.
FormaAnterior FormaAnteriorDe(const QString& tabla, const QString& columna);

// The one form of the secrets kept in the shared database (key passwords of the
// series, mail and stamping passwords): encrypted with the installation key.
QString CifraSecreto(const Sesion& sesion, const QString& claro);
// The one reader of those secrets. An encrypted value that does not decrypt
// (another installation's key, tampered) reads as empty, never as its own text,
// and sets *ok to false so the caller can tell the user; a value without the
// encrypted form's mark is one an earlier installation kept in the column's
// older form and is read in that form.
QString DescifraSecreto(const Sesion& sesion, const QString& guardado,
                        FormaAnterior anterior = FormaAnterior::Base64, bool* ok = nullptr);
// The same for a column of the table above, in its own older form.
QString DescifraSecretoDe(const Sesion& sesion, const QString& tabla, const QString& columna, const QString& guardado,
                          bool* ok = nullptr);
// What the user is told when the stored secret `que` ("la contraseña del PAC")
// does not decrypt; `donde` names the form where it is typed again.
QString TextoSecretoIlegible(const QString& que, const QString& donde = {});
