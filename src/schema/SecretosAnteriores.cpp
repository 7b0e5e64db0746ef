// PAC passwords kept in clear by earlier releases, encrypted in place.
#include <QDebug>
#include <QSet>

#include "platform/db/Conexion.h"
#include "platform/sesion/Sesion.h"
#include "platform/settings/Cifrado.h"
#include "platform/settings/ConfiguracionInstalacion.h"
#include "platform/settings/LlaveInstalacion.h"
#include "schema/PasosArranque.h"

bool CifraPasswordsPacAnteriores(Sesion& sesion) {
  if (!sesion.oConexion || !sesion.instalacion) return true;
  Conexion& con = *sesion.oConexion;
  try {
    // Only with the installation's own key, so that every workstation reads them;
    // a workstation with another key leaves them for one that has it.
    if (RevisaLlaveInstalacion(con, *sesion.instalacion) == EstadoLlaveInstalacion::Ajena) return true;
    Transaccion t(con);
    for (const char* tabla : {"VARSIS", "PACS", "USUARIOSPACS"}) {
      if (!con.ExisteTabla(QString::fromLatin1(tabla)) || !con.Columna(QString::fromLatin1(tabla), "PASSWORDPAC").existe)
        continue;
      QSet<QString> claros;
      Registros r = con.Consulta(QStringLiteral("SELECT PASSWORDPAC FROM %1 WHERE PASSWORDPAC <> ''").arg(tabla));
      while (r.Siguiente())
        if (const QString v = r.Texto("PASSWORDPAC"); !v.startsWith(cifrado::kPrefijo)) claros.insert(v);
      for (const QString& claro : claros)
        con.Ejecuta(QStringLiteral("UPDATE %1 SET PASSWORDPAC = ? WHERE PASSWORDPAC = ?").arg(tabla),
                    {sesion.instalacion->Cifra(claro), claro});
    }
    t.Confirma();
  } catch (const ErrorBD& e) {
    // Kept in clear (and still read) until a later start can encrypt them.
    qWarning().noquote() << "No se cifraron las contraseñas de PAC anteriores:" << e.texto;
  }
  return true;
}
