/*
 * Resolves a typed login to its stored spelling, then reads that account only if its active flag
 * is 1.
 */
#include "shell/Acceso.h"

#include "platform/db/Conexion.h"
#include "schema/Contrasenas.h"

std::optional<UsuarioActivo> BuscaUsuarioActivo(Conexion& con, const QString& login) {
  // The flag's column is one of two fixed names, never the user's input.
  const QString bandera = con.Columna(QStringLiteral("USUARIOS"), QStringLiteral("ACTIVO")).existe
                              ? QStringLiteral("ACTIVO")
                              : QStringLiteral("ACTIVADO");
  const std::optional<QString> guardado = LoginGuardado(con, login, QStringLiteral("LOGIN"));
  // An unknown login and an inactive account both give an empty result, so the caller cannot tell
  // them apart.
  if (!guardado) return std::nullopt;
  // A column name cannot be a bound parameter, hence arg; the login stays bound.
  Registros r = con.Consulta(
      QStringLiteral("SELECT LOGIN, NOMBRE, PASSWORD FROM USUARIOS WHERE %1 = 1 AND LOGIN = ?").arg(bandera), {*guardado});
  if (!r.Siguiente()) return std::nullopt;
  return UsuarioActivo{r.Texto(QStringLiteral("LOGIN")).trimmed(), r.Texto(QStringLiteral("NOMBRE")),
                       r.Texto(QStringLiteral("PASSWORD"))};
}
