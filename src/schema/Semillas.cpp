#include "schema/Semillas.h"

#include <QSet>

#include "platform/db/Conexion.h"
#include "schema/ConsultasEsquema.h"

namespace {

bool Siembra(Conexion& con, const QString& tabla, const std::vector<RenglonSemilla>& renglones) {
  try {
    QSet<QString> presentes;
    Registros r = con.Consulta(ConsultasEsquema::kClavesCatalogo.arg(tabla));
    while (r.Siguiente()) presentes.insert(r.Texto("CLAVE"));
    if (presentes.size() >= static_cast<qsizetype>(renglones.size())) return true;
    Transaccion t(con);
    for (const auto& renglon : renglones) {
      const QString clave = QString::fromUtf8(renglon.clave);
      if (presentes.contains(clave)) continue;
      con.Inserta(tabla, {QStringLiteral("CLAVE"), QStringLiteral("DESCRIPCION")},
                  {clave, QString::fromUtf8(renglon.descripcion)});
    }
    t.Confirma();
    return true;
  } catch (const ErrorBD&) {
    return false;
  }
}

}  // namespace

bool SiembraPaises(Conexion& con) { return Siembra(con, QStringLiteral("CAT_PAISES"), PaisesSemilla()); }
bool SiembraTiposContribuyente(Conexion& con) {
  return Siembra(con, QStringLiteral("CAT_TIPOCONTRIBUYENTE"), TiposContribuyenteSemilla());
}
