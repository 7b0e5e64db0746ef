// The SAT's rules of Comercio Exterior 2.0 (its matrix of errors and its standard) that the
// document and the stored catalogs decide.
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"

namespace reglas_cce20 {
using namespace reglas;

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace reglas_cce20

bool AplicaComercioExterior20(const NodoXml& raiz) { return reglas::Complemento(raiz, "ComercioExterior").Atributo(QStringLiteral("Version")) == QLatin1String("2.0"); }

std::span<const ReglaSat> ReglasComercioExterior20() { return std::span<const ReglaSat>(reglas_cce20::kReglas).first(0); }
