#pragma once
#include <QString>
#include <optional>

class Conexion;

// Login passwords are stored as a salted hash of the password in capitals
// (logins ignore letter case): "pbkdf2$<iterations>$<salt base64>$<hash base64>",
// PBKDF2-HMAC-SHA256 with a random 16-byte salt. The login and the users form
// use these two functions only.
QString HashContrasena(const QString& password);
// True when `password` (any letter case) matches the stored form.
bool VerificaContrasena(const QString& password, const QString& almacenada);

// Logins: one rule wherever a login is looked up or compared (sign-in, rights,
// the users editor, the seeded administrator, rebuilt accounts): blanks at both
// ends do not count, letter case does not count, accents do ("JOSÉ" and "josé"
// are one login, "JOSE" another). A login is unique under this rule. The program
// applies it (Unicode case folding by Qt), never the database, so it is the same
// on both engines and on a server of any locale; logins are stored as typed.
// The key of a login under the rule, for comparisons in C++.
QString ClaveLogin(const QString& login);
// The login stored in USUARIOS (its column `columna`) that is `login` under the
// rule, as the column holds it, so that "columna = ?" finds its row on every
// engine; nullopt when there is none. Of two stored logins with one key (left by
// an older rule), the one stored as typed wins, else the first.
std::optional<QString> LoginGuardado(Conexion& con, const QString& login,
                                     const QString& columna = QStringLiteral("login"));
