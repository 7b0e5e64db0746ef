#include "shell/Acceso.h"

#include "platform/db/Conexion.h"

std::optional<UsuarioActivo> BuscaUsuarioActivo(Conexion& con, const QString& login) {
  // The flag's column is one of two fixed names, never the user's input.
  const QString bandera = con.Columna(QStringLiteral("USUARIOS"), QStringLiteral("ACTIVO")).existe
                              ? QStringLiteral("ACTIVO")
                              : QStringLiteral("ACTIVADO");
  Registros r = con.Consulta(QStringLiteral("SELECT LOGIN, NOMBRE, PASSWORD FROM USUARIOS WHERE %1 = 1 AND %2 = %3")
                                 .arg(bandera, con.Pliega(QStringLiteral("LOGIN")), con.Pliega(QStringLiteral("?"))),
                             {login});
  if (!r.Siguiente()) return std::nullopt;
  return UsuarioActivo{r.Texto(QStringLiteral("LOGIN")), r.Texto(QStringLiteral("NOMBRE")),
                       r.Texto(QStringLiteral("PASSWORD"))};
}
