#include "company/Usuarios.h"

#include "company/Permisos.h"
#include "platform/db/Conexion.h"
#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "schema/Contrasenas.h"

namespace {
struct Limite {
  const char* control;
  const char* campo;
  int largo;
};

// Rights among `banderas` that the signed-in user does not hold himself.
QStringList PermisosAjenos(const Sesion& s, const QMap<QString, int>& banderas) {
  QStringList ajenos;
  for (const auto& b : TablaPermisos()) {
    const QString columna = QString::fromLatin1(b.columna);
    if (banderas.value(columna) == 1 && !s.TienePermiso(columna)) ajenos << columna;
  }
  return ajenos;
}

// Whether a user may change users: active, with a password, and p_todo or
// p_modificar_usuarios.
bool AdministraUsuarios(bool activado, bool conPassword, const QMap<QString, int>& banderas) {
  return activado && conPassword &&
         (banderas.value(QStringLiteral("p_todo")) == 1 || banderas.value(QStringLiteral("p_modificar_usuarios")) == 1);
}

ResultadoCaptura Refusa(Mensajes& m, const QString& texto, const QString& control = {}) {
  m.Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  return ResultadoCaptura::Falla(control);
}

ResultadoCaptura Escribe(Sesion& s, int accion, const QString& loginMostrado, const DatosUsuario& u) {
  AlmacenEmpresa almacen(*s.oConexion);
  Mensajes& m = *s.mensajes;
  // Each action needs its own right, adding included, whoever calls.
  const QString flag = accion == 1   ? QStringLiteral("p_agregar_usuarios")
                       : accion == 3 ? QStringLiteral("p_eliminar_usuarios")
                                     : QStringLiteral("p_modificar_usuarios");
  if (!PermiteOMuestraNegativa(s, flag)) return ResultadoCaptura::Falla();

  static constexpr Limite kLimites[] = {{"TxtLogin", "Login", 20}, {"TxtContra", "Contraseña", kMaxPassword}, {"TxtNombre", "Nombre", 200}};
  const QString login = (accion == 1 ? u.login : loginMostrado).trimmed();
  const QString valores[] = {login, u.password, u.nombre};
  for (int i = 0; accion != 3 && i < 3; ++i)
    if (valores[i].size() > kLimites[i].largo)
      return Refusa(m, QStringLiteral("El campo %1 admite %2 caracteres como máximo").arg(kLimites[i].campo).arg(kLimites[i].largo),
                    kLimites[i].control);

  std::optional<DatosUsuario> actual;
  if (accion == 1) {
    if (almacen.ExisteLogin(login))
      return Refusa(m, QStringLiteral("El login ") + login + QStringLiteral(" ya está registrado"), "TxtLogin");
  } else {
    actual = almacen.LeeUsuario(login);
    if (!actual) return Refusa(m, QStringLiteral("El usuario ") + login + QStringLiteral(" ya no existe"));
    // Only an account whose rights the signed-in user holds may be changed or deleted.
    const QStringList ajenos = PermisosAjenos(s, actual->banderas);
    if (!ajenos.isEmpty()) {
      m.Muestra(s.sUsuario + QStringLiteral(" no puede cambiar ni eliminar al usuario ") + actual->login +
                    QStringLiteral(", que tiene permisos que ") + s.sUsuario + QStringLiteral(" no tiene: ") +
                    ajenos.join(", "),
                kTituloAplicacion, Icono::Informacion);
      return ResultadoCaptura::Falla();
    }
  }
  if (accion != 3) {
    const QStringList ajenos = PermisosAjenos(s, u.banderas);
    if (!ajenos.isEmpty()) {
      m.Muestra(s.sUsuario + QStringLiteral(" no puede otorgar permisos que no tiene: ") + ajenos.join(", "),
                kTituloAplicacion, Icono::Informacion);
      return ResultadoCaptura::Falla();
    }
  }
  // The last account that can change users stays able to.
  if (actual && AdministraUsuarios(actual->activado, actual->conPassword, actual->banderas) &&
      (accion == 3 || !AdministraUsuarios(u.activado, actual->conPassword || !u.password.isEmpty(), u.banderas)) &&
      almacen.AdministradoresDeUsuarios(actual->login) == 0)
    return Refusa(m, QStringLiteral("El usuario ") + actual->login +
                         QStringLiteral(" es el último que puede administrar usuarios: no se puede eliminar, desactivar "
                                        "ni quitarle ese permiso"));

  if (accion == 3) {
    if (almacen.BorraUsuario(actual->login) == 0)
      return Refusa(m, QStringLiteral("El usuario ") + login + QStringLiteral(" ya no existe"));
    return {};
  }
  DatosUsuario fila = u;
  fila.banderas[QStringLiteral("p_importar_documentos")] = 0;
  if (accion == 1) {
    fila.login = login;
    try {
      almacen.InsertaUsuario(fila, HashContrasena(u.password));
    } catch (const ErrorBD&) {
      // Another workstation added the same login since the check: the unique
      // key of the folded login refused this one.
      if (almacen.ExisteLogin(login))
        return Refusa(m, QStringLiteral("El login ") + login + QStringLiteral(" ya está registrado"), "TxtLogin");
      throw;
    }
  } else {
    fila.login = actual->login;
    almacen.ActualizaUsuario(fila, u.password.isEmpty() ? QString() : HashContrasena(u.password));
  }
  return {};
}
}  // namespace

QList<QPair<QString, QString>> BuscaUsuarios(Sesion& sesion, const QString& columna, const QString& texto) {
  const QString col = columna.trimmed().isEmpty() ? QStringLiteral("NOMBRE") : columna.toUpper();
  return AlmacenEmpresa(*sesion.oConexion).BuscaUsuarios(col, texto);
}

ResultadoCaptura GuardaUsuario(Sesion& sesion, int accion, const QString& loginMostrado, const DatosUsuario& u) {
  ResultadoCaptura r;
  try {
    r = Escribe(sesion, accion, loginMostrado, u);
  } catch (const ErrorBD& e) {
    MuestraErrorBD(*sesion.mensajes, e);
    r = ResultadoCaptura::Falla();
  }
  CargaPermisos(sesion);
  if (r.ok) sesion.mensajes->Muestra(kMsgCambiosRealizados, kTituloAplicacion, Icono::Informacion);
  return r;
}
