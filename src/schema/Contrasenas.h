#pragma once
#include <QString>

// Login passwords are stored as a salted hash of the password in capitals
// (logins ignore letter case): "pbkdf2$<iterations>$<salt base64>$<hash base64>",
// PBKDF2-HMAC-SHA256 with a random 16-byte salt. The login and the users form
// use these two functions only.
QString HashContrasena(const QString& password);
// True when `password` (any letter case) matches the stored form.
bool VerificaContrasena(const QString& password, const QString& almacenada);
