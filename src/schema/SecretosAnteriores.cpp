// PAC passwords kept in clear by earlier releases, encrypted in place.
#include <QDebug>
#include <QSet>
#include <utility>
#include <vector>

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/LlaveInstalacion.h"
#include "schema/PasoEsquema.h"
#include "schema/PasosArranque.h"

bool CifraPasswordsPacAnteriores(Sesion& sesion) {
  PasoEsquema paso(sesion);
  if (!paso.Conectado()) return false;
  if (!sesion.instalacion) return true;
  Conexion& con = *sesion.oConexion;
  try {
    // Plain passwords by table; a database without any (a new one) is left as it is.
    std::vector<std::pair<QString, QSet<QString>>> claros;
    for (const char* tabla : {"VARSIS", "PACS", "USUARIOSPACS"}) {
      const QString nombre = QString::fromLatin1(tabla);
      if (!con.ExisteTabla(nombre) || !con.Columna(nombre, "PASSWORDPAC").existe) continue;
      QSet<QString> valores;
      Registros r = con.Consulta(QStringLiteral("SELECT PASSWORDPAC FROM %1 WHERE PASSWORDPAC <> ''").arg(nombre));
      while (r.Siguiente())
        if (const QString v = r.Texto("PASSWORDPAC"); !v.startsWith(cifrado::kPrefijo)) valores.insert(v);
      if (!valores.isEmpty()) claros.emplace_back(nombre, valores);
    }
    if (claros.empty()) return true;
    // Only with the installation's own key, so that every workstation reads them;
    // a workstation with another key leaves them for one that has it.
    if (RevisaLlaveInstalacion(con, *sesion.instalacion) == EstadoLlaveInstalacion::Ajena) return true;
    Transaccion t(con);
    for (const auto& [tabla, valores] : claros)
      for (const QString& claro : valores)
        con.Ejecuta(QStringLiteral("UPDATE %1 SET PASSWORDPAC = ? WHERE PASSWORDPAC = ?").arg(tabla),
                    {sesion.instalacion->Cifra(claro), claro});
    t.Confirma();
  } catch (const ErrorBD& e) {
    // Kept in clear (and still read) until a later start can encrypt them.
    qWarning().noquote() << "No se cifraron las contraseñas de PAC anteriores:" << e.texto;
  }
  return true;
}
