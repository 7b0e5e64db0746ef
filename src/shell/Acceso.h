#pragma once
#include <QString>
#include <optional>

class Conexion;

// The USUARIOS row of an active user; `login` is the login as stored, trimmed.
struct UsuarioActivo {
  QString login, nombre, password;
};

// Looks the login up among the active users under the one rule of logins
// (trimmed, letter case ignored, accents counting); the active flag is ACTIVO
// where the table has that column, else ACTIVADO. Throws ErrorBD.
std::optional<UsuarioActivo> BuscaUsuarioActivo(Conexion& con, const QString& login);
