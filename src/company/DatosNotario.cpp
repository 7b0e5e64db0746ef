#include "company/DatosNotario.h"

#include "platform/db/Conexion.h"

namespace AlmacenComplementos {

std::optional<DatosNotario> LeeDatosNotario(Conexion& con) {
  Registros r = con.Consulta(QStringLiteral("SELECT CURP, NUMNOTARIA, ENTIDADFEDERATIVA, ADSCRIPCION FROM DATOSNOTARIO"));
  if (!r.Siguiente()) return std::nullopt;
  return DatosNotario{r.Texto(QStringLiteral("CURP")).trimmed(), r.Texto(QStringLiteral("NUMNOTARIA")).trimmed(),
                      r.Texto(QStringLiteral("ENTIDADFEDERATIVA")).trimmed(),
                      r.Texto(QStringLiteral("ADSCRIPCION")).trimmed()};
}

void GuardaDatosNotario(Conexion& con, const DatosNotario& d) {
  Transaccion t(con);
  con.Ejecuta(QStringLiteral("DELETE FROM DATOSNOTARIO"));
  con.Inserta(QStringLiteral("DATOSNOTARIO"), {"CURP", "NUMNOTARIA", "ENTIDADFEDERATIVA", "ADSCRIPCION"},
              {d.curp, d.numNotaria.toInt(), d.entidadFederativa, d.adscripcion});
  t.Confirma();
}

QStringList EntidadesFederativas(Conexion& con) {
  QStringList r;
  Registros f = con.Consulta(QStringLiteral("SELECT DESCRIPCION FROM CAT_ENTIDADESFEDERATIVAS ORDER BY CLAVE"));
  while (f.Siguiente()) r << f.Texto(QStringLiteral("DESCRIPCION"));
  return r;
}

std::optional<QString> EntidadFederativa(Conexion& con, const QString& texto) {
  const QVariant v = con.Escalar(QStringLiteral("SELECT MIN(DESCRIPCION) FROM CAT_ENTIDADESFEDERATIVAS WHERE %1 = %2")
                                     .arg(con.Pliega(QStringLiteral("DESCRIPCION")), con.Pliega(QStringLiteral("?"))),
                                 {texto.trimmed()});
  if (v.isNull() || v.toString().isEmpty()) return std::nullopt;
  return v.toString();
}

}  // namespace AlmacenComplementos
