#include "shell/Acceso.h"

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"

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

void CargaPermisos(Sesion& s) {
  s.permisos.clear();
  Conexion& con = *s.oConexion;
  Registros r = con.Consulta(QStringLiteral("SELECT * FROM USUARIOS WHERE %1 = %2")
                                 .arg(con.Pliega(QStringLiteral("LOGIN")), con.Pliega(QStringLiteral("?"))),
                             {s.sUsuario});
  if (!r.Siguiente()) return;
  for (int i = 0; i < r.Columnas(); ++i) {
    const QString nombre = r.NombreColumna(i).toLower();
    if (nombre.startsWith(QStringLiteral("p_"))) s.permisos[nombre] = r.Valor(i).isNull() ? 0 : r.Valor(i).toInt();
  }
}
