#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Conexion;

// The notary's default data (DATOSNOTARIO, one row) and the state catalog that
// the notaries' and construction forms list.
struct DatosNotario {
  QString curp, numNotaria, entidadFederativa, adscripcion;
};

namespace AlmacenComplementos {

std::optional<DatosNotario> LeeDatosNotario(Conexion& con);
// Replaces the stored row in one transaction: a failed insert keeps the old one.
void GuardaDatosNotario(Conexion& con, const DatosNotario& d);

// The state names of CAT_ENTIDADESFEDERATIVAS, in the order of their keys.
QStringList EntidadesFederativas(Conexion& con);
// The name as the catalog holds it when the text names a state (compared as the
// database compares descriptions), nothing otherwise.
std::optional<QString> EntidadFederativa(Conexion& con, const QString& texto);

}  // namespace AlmacenComplementos
