#pragma once
#include <QString>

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
// are one login, "JOSE" another). A login is unique under this rule.
// The SQL condition "the column equals the next parameter" under the rule.
QString CondicionLogin(const QString& columna = QStringLiteral("login"));
// The key of a login under the rule, for comparisons in C++.
QString ClaveLogin(const QString& login);
