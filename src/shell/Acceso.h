#pragma once
#include <QString>
#include <optional>

class Conexion;
struct Sesion;

// The USUARIOS row of an active user.
struct UsuarioActivo {
  QString login, nombre, password;
};

// Looks the login up (compared as the database compares text: without regard to
// case) among the active users; the active flag is ACTIVO where the table has
// that column, else ACTIVADO. Throws ErrorBD.
std::optional<UsuarioActivo> BuscaUsuarioActivo(Conexion& con, const QString& login);

// Loads sesion.permisos from the signed-in user's row: p_todo and every p_ flag,
// NULL as 0. A user whose row is gone gets no permission at all. Throws ErrorBD.
void CargaPermisos(Sesion& sesion);
