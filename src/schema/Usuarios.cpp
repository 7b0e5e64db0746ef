// The users table in its current layout: one flag per right, the accounts of the
// first layout carried over with their passwords and active state, and the
// seeded administrator.
#include <QDebug>
#include <QMap>

#include "platform/mensajes/Mensajes.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/ConsultasEsquema.h"
#include "schema/Contrasenas.h"
#include "schema/CreaBaseDatos.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"
#include "schema/Tablas.h"

namespace {

// The flags of the first layout and the current flags of the same meaning.
const QMap<QString, QStringList>& EquivalenciasBanderas() {
  static const QMap<QString, QStringList> m = {
      {"PTODOS", {"p_todo"}},
      {"PCONTRIBUYENTE", {"p_agregar_contribuyente", "p_modificar_contribuyente", "p_eliminar_contribuyente",
                          "p_visualizar_contribuyente"}},
      {"PSUCURSAL", {"p_agregar_sucursales", "p_modificar_sucursales", "p_eliminar_sucursales", "p_visualizar_sucursales"}},
      {"PFOLIACION", {"p_agregar_series", "p_modificar_series", "p_eliminar_series", "p_visualizar_series"}},
      {"PUSUARIOS", {"p_agregar_usuarios", "p_modificar_usuarios", "p_eliminar_usuarios", "p_visualizar_usuarios"}},
      {"PIMPORTAR", {"p_importar_documentos"}},
      {"PDOCUMENTOS", {"p_visualizar_documentos"}},
      {"PDOCUMENTO", {"p_generar_documentos"}},
      {"PREPORTES", {"p_reportes"}},
      {"PREIMP", {"p_visualizarpdf_documentos"}},
      {"PXML", {"p_duplicadoxml_documentos"}},
      {"PCANCELAR", {"p_cancelar_documentos"}},
      {"PMAIL", {"p_enviar_documentos"}},
      {"PRESPALDO", {"p_respaldo_info"}},
  };
  return m;
}

struct Cuenta {
  QString clave;  // the login under the rule of logins
  bool entra = false;  // active and with a password
  QStringList columnas;
  QVariantList valores;
};

struct Cuentas {
  std::vector<Cuenta> conservadas;
  QStringList repetidas;  // logins left out: another account has the same login
};

// The accounts of the first layout, as rows of the current one: login (trimmed),
// password and name as they are, each flag 1 only where an old flag of the same
// meaning was 1, 0 elsewhere. The active state comes from ACTIVO where the table
// has that column (the sign-in reads it there), else from ACTIVADO. An account
// without a password is carried with an empty one: it cannot sign in until an
// administrator gives it one. Of several accounts with one login under the rule
// of logins, the first that can sign in is kept.
Cuentas CuentasAnteriores(Conexion& con) {
  const QString activo = con.Columna("USUARIOS", "ACTIVO").existe ? QStringLiteral("ACTIVO") : QStringLiteral("ACTIVADO");
  std::vector<Cuenta> todas;
  Registros u = con.Consulta(ConsultasEsquema::kUsuariosPrimeraVersion);
  while (u.Siguiente()) {
    QMap<QString, int> banderas;
    banderas["p_todo"] = 0;
    for (const QString& b : BanderasPermiso()) banderas[b] = 0;
    for (auto it = EquivalenciasBanderas().cbegin(); it != EquivalenciasBanderas().cend(); ++it)
      if (!u.EsNulo(it.key()) && u.Entero(it.key()) == 1)
        for (const QString& nueva : it.value()) banderas[nueva] = 1;
    const int activado = !u.EsNulo(activo) && u.Entero(activo) == 1 ? 1 : 0;
    Cuenta c;
    const QString login = u.Texto("LOGIN").trimmed();
    // NULL becomes the empty password, which no typed password matches.
    const QString password = u.EsNulo("PASSWORD") ? QStringLiteral("") : u.Texto("PASSWORD");
    c.clave = ClaveLogin(login);
    c.entra = activado == 1 && !password.isEmpty();
    c.columnas = {"login", "password", "nombre", "sucursal", "Activado", "LOGINCLAVE"};
    c.valores = {login, password, u.Valor("NOMBRE"), 1, activado, c.clave};
    for (auto it = banderas.cbegin(); it != banderas.cend(); ++it) {
      c.columnas << it.key();
      c.valores << it.value();
    }
    todas.push_back(std::move(c));
  }
  Cuentas r;
  QMap<QString, size_t> elegida;  // login key -> index in todas
  for (size_t i = 0; i < todas.size(); ++i) {
    const auto it = elegida.find(todas[i].clave);
    if (it == elegida.end()) elegida.insert(todas[i].clave, i);
    else if (todas[i].entra && !todas[*it].entra) *it = i;
  }
  for (size_t i = 0; i < todas.size(); ++i) {
    if (elegida.value(todas[i].clave) == i) r.conservadas.push_back(todas[i]);
    else r.repetidas << todas[i].valores[0].toString();
  }
  return r;
}

// The seeded administrator: added when no carried account has its login; a
// carried account with its login but without a password takes the
// installation's first password, so the administrator is never locked out.
void SiembraAdministrador(Conexion& con, const QString& login, const QString& password) {
  if (InsertaAdministrador(con, login, password)) return;
  const QString hash = HashContrasena(password);
  if (hash.isEmpty()) throw ErrorBD{QStringLiteral("No se pudo calcular la contraseña del administrador")};
  const std::optional<QString> guardado = LoginGuardado(con, login);
  if (guardado)
    con.Ejecuta(QStringLiteral("UPDATE USUARIOS SET password = ? WHERE login = ? AND COALESCE(password, '') = ''"),
                {hash, *guardado});
}

}  // namespace

bool RecreaTablaUsuarios(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return paso.Termina();
  bool probada = false, actual = false;
  probada = paso.Intenta([&] { actual = paso.Con().Columna("USUARIOS", "p_visualizar_documentos").existe; });
  if (!probada || actual) return paso.Termina();

  const DefTabla* def = BuscaTabla("USUARIOS");
  bool passwordLegible = true;
  const QString login = sesion.instalacion ? sesion.instalacion->Valor(kAjusteAdministradorLogin).trimmed() : QString();
  const QString password =
      sesion.instalacion ? sesion.instalacion->Valor(kAjusteAdministradorPassword, &passwordLegible) : QString();
  // All or nothing: the old table is replaced only when every account is in the
  // new one. A failure leaves the old table as it was and is told with its cause.
  QStringList repetidas;
  QString causa;
  try {
    Conexion& con = paso.Con();
    Transaccion t(con);
    Cuentas cuentas;
    QString error;
    if (con.ExisteTabla("USUARIOS")) {
      cuentas = CuentasAnteriores(con);
      if (!con.BorraTabla("USUARIOS", &error)) throw ErrorBD{error};
    }
    if (!con.CreaTabla(*def, &error)) throw ErrorBD{error};
    for (const Cuenta& c : cuentas.conservadas) con.Inserta("USUARIOS", c.columnas, c.valores);
    if (!login.isEmpty() && !password.isEmpty()) SiembraAdministrador(con, login, password);
    else if (cuentas.conservadas.empty())
      throw ErrorBD{passwordLegible
                        ? QStringLiteral("La configuración de la instalación no tiene el usuario administrador")
                        : QStringLiteral("La contraseña del administrador en la configuración de la instalación no se "
                                         "pudo descifrar")};
    t.Confirma();
    repetidas = cuentas.repetidas;
  } catch (const ErrorBD& e) {
    causa = e.texto;
  }
  if (!causa.isEmpty()) {
    sesion.mensajes->Muestra(QStringLiteral("No se pudo actualizar la tabla de usuarios; conserva su forma anterior "
                                            "y los permisos no se podrán leer hasta corregirlo.\n") +
                                 causa,
                             kTituloAplicacion, Icono::Critico);
    return paso.Termina();
  }
  if (!passwordLegible)
    sesion.mensajes->Muestra(QStringLiteral("La contraseña del administrador en la configuración de la instalación no "
                                            "se pudo descifrar: el administrador no se agregó a la tabla de usuarios"),
                             kTituloAplicacion, Icono::Exclamacion);
  if (!repetidas.isEmpty())
    sesion.mensajes->Muestra(QStringLiteral("Estas cuentas repetían el login de otra cuenta y no se conservaron: ") +
                                 repetidas.join(QStringLiteral(", ")),
                             kTituloAplicacion, Icono::Exclamacion);
  return paso.Termina();
}

bool ClaveUnicaLogins(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado() || !paso.ExisteTabla(QStringLiteral("USUARIOS")) ||
      !paso.ExisteColumna(QStringLiteral("USUARIOS"), QStringLiteral("p_visualizar_documentos")))
    return paso.Termina();
  paso.AgregaSiFalta(QStringLiteral("USUARIOS"), QStringLiteral("LOGINCLAVE"));
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    if (con.TieneClaveUnica(QStringLiteral("USUARIOS"), {QStringLiteral("LOGINCLAVE")})) return;
    // Every account gets its folded login; two stored logins that fold alike
    // stay as they are (each still signs in) and the key is left off.
    Transaccion t(con);
    QMap<QString, QStringList> porClave;
    QStringList sinClave;
    Registros r = con.Consulta(QStringLiteral("SELECT login, LOGINCLAVE FROM USUARIOS"));
    while (r.Siguiente()) {
      porClave[ClaveLogin(r.Texto("login"))] << r.Texto("login");
      if (r.EsNulo("LOGINCLAVE")) sinClave << r.Texto("login");
    }
    for (const QString& login : sinClave)
      con.Ejecuta(QStringLiteral("UPDATE USUARIOS SET LOGINCLAVE = ? WHERE login = ? AND LOGINCLAVE IS NULL"),
                  {ClaveLogin(login), login});
    t.Confirma();
    for (const QStringList& logins : porClave)
      if (logins.size() > 1) {
        qWarning().noquote() << "Sin clave única de logins: estas cuentas tienen el mismo login:" << logins.join(", ");
        return;
      }
    // Another workstation starting at the same time may have made it first.
    QString error;
    if (!con.CreaClaveUnica(QStringLiteral("USUARIOS"), {QStringLiteral("LOGINCLAVE")}, &error) &&
        !con.TieneClaveUnica(QStringLiteral("USUARIOS"), {QStringLiteral("LOGINCLAVE")}))
      throw ErrorBD{error};
  });
  paso.Revisa(QStringLiteral("Ocurrió un error al crear la clave única de los logins de los usuarios"), kTituloAplicacion);
  return paso.Termina();
}
