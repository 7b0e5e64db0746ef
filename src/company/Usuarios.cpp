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

// Rights the user would be given that the signed-in user does not hold himself.
QStringList PermisosAjenos(const Sesion& s, const DatosUsuario& nuevo, const QMap<QString, int>& antes) {
  QStringList ajenos;
  for (const auto& b : TablaPermisos()) {
    const QString columna = QString::fromLatin1(b.columna);
    if (nuevo.banderas.value(columna) != 1 || antes.value(columna) == 1) continue;
    if (!s.TienePermiso(columna)) ajenos << QString::fromLatin1(b.columna);
  }
  return ajenos;
}

ResultadoCaptura Refusa(Mensajes& m, const QString& texto, const QString& control = {}) {
  m.Muestra(texto, kTituloAplicacion, Icono::Exclamacion);
  return ResultadoCaptura::Falla(control);
}

ResultadoCaptura Escribe(Sesion& s, int accion, const QString& loginMostrado, const DatosUsuario& u) {
  AlmacenEmpresa almacen(*s.oConexion);
  Mensajes& m = *s.mensajes;
  if (accion == 3) {
    if (!PermiteOMuestraNegativa(s, QStringLiteral("p_eliminar_usuarios"))) return ResultadoCaptura::Falla();
    if (almacen.BorraUsuario(loginMostrado) == 0)
      return Refusa(m, QStringLiteral("El usuario ") + loginMostrado + QStringLiteral(" ya no existe"));
    return {};
  }
  if (accion == 2 && !PermiteOMuestraNegativa(s, QStringLiteral("p_modificar_usuarios"))) return ResultadoCaptura::Falla();

  static constexpr Limite kLimites[] = {{"TxtLogin", "Login", 20}, {"TxtContra", "Contraseña", 20}, {"TxtNombre", "Nombre", 200}};
  const QString valores[] = {accion == 1 ? u.login : loginMostrado, u.password, u.nombre};
  for (int i = 0; i < 3; ++i)
    if (valores[i].size() > kLimites[i].largo)
      return Refusa(m, QStringLiteral("El campo %1 admite %2 caracteres como máximo").arg(kLimites[i].campo).arg(kLimites[i].largo),
                    kLimites[i].control);

  QMap<QString, int> antes;
  if (accion == 1) {
    if (almacen.ExisteLogin(u.login))
      return Refusa(m, QStringLiteral("El login ") + u.login + QStringLiteral(" ya está registrado"), "TxtLogin");
  } else {
    const auto actual = almacen.LeeUsuario(loginMostrado);
    if (!actual) return Refusa(m, QStringLiteral("El usuario ") + loginMostrado + QStringLiteral(" ya no existe"));
    antes = actual->banderas;
  }
  const QStringList ajenos = PermisosAjenos(s, u, antes);
  if (!ajenos.isEmpty()) {
    m.Muestra(s.sUsuario + QStringLiteral(" no puede otorgar permisos que no tiene: ") + ajenos.join(", "),
              kTituloAplicacion, Icono::Informacion);
    return ResultadoCaptura::Falla();
  }

  DatosUsuario fila = u;
  fila.banderas[QStringLiteral("p_importar_documentos")] = 0;
  if (accion == 1) {
    almacen.InsertaUsuario(fila, HashContrasena(u.password));
  } else {
    fila.login = loginMostrado;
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
