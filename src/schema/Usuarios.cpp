// The users table in its current layout: one flag per right, the accounts of the
// first layout carried over with their passwords, and the seeded administrator.
#include <QMap>

#include "platform/sesion/Sesion.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "schema/ConsultasEsquema.h"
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
      {"ACTIVADO", {"Activado"}},
  };
  return m;
}

struct Cuenta {
  QStringList columnas;
  QVariantList valores;
};

// The accounts of the first layout, as rows of the current one: login, password
// and name as they are, each flag 1 only where an old flag of the same meaning
// was 1, 0 elsewhere.
std::vector<Cuenta> CuentasAnteriores(Conexion& con) {
  std::vector<Cuenta> r;
  Registros u = con.Consulta(ConsultasEsquema::kUsuariosPrimeraVersion);
  while (u.Siguiente()) {
    QMap<QString, int> banderas;
    banderas["p_todo"] = 0;
    banderas["Activado"] = 0;
    for (const QString& b : BanderasPermiso()) banderas[b] = 0;
    for (auto it = EquivalenciasBanderas().cbegin(); it != EquivalenciasBanderas().cend(); ++it)
      if (!u.EsNulo(it.key()) && u.Entero(it.key()) == 1)
        for (const QString& nueva : it.value()) banderas[nueva] = 1;
    Cuenta c;
    c.columnas = {"login", "password", "nombre", "sucursal"};
    c.valores = {u.Texto("LOGIN"), u.Texto("PASSWORD"), u.Valor("NOMBRE"), 1};
    for (auto it = banderas.cbegin(); it != banderas.cend(); ++it) {
      c.columnas << it.key();
      c.valores << it.value();
    }
    r.push_back(std::move(c));
  }
  return r;
}

}  // namespace

bool RecreaTablaUsuarios(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return paso.Termina();
  bool probada = false, actual = false;
  probada = paso.Intenta([&] { actual = paso.Con().Columna("USUARIOS", "p_visualizar_documentos").existe; });
  if (!probada || actual) return paso.Termina();

  const DefTabla* def = BuscaTabla("USUARIOS");
  const QString login = sesion.instalacion ? sesion.instalacion->Valor(kAjusteAdministradorLogin).trimmed() : QString();
  const QString password = sesion.instalacion ? sesion.instalacion->Valor(kAjusteAdministradorPassword) : QString();
  // All or nothing: the old table is replaced only when every account is in the new one.
  paso.Intenta([&] {
    Conexion& con = paso.Con();
    Transaccion t(con);
    std::vector<Cuenta> cuentas;
    QString error;
    if (con.ExisteTabla("USUARIOS")) {
      cuentas = CuentasAnteriores(con);
      if (!con.BorraTabla("USUARIOS", &error)) throw ErrorBD{error};
    }
    if (!con.CreaTabla(*def, &error)) throw ErrorBD{error};
    for (const Cuenta& c : cuentas) con.Inserta("USUARIOS", c.columnas, c.valores);
    if (!login.isEmpty() && !password.isEmpty()) InsertaAdministrador(con, login, password);
    else if (cuentas.empty()) throw ErrorBD{QStringLiteral("La configuración de la instalación no tiene el usuario administrador")};
    t.Confirma();
  });
  return paso.Termina();
}
