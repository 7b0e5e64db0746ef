// The SAT's rules of Carta Porte 3.1 (its matrix of errors and its standard) that the
// document and the stored catalogs decide.
#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"

namespace reglas_cp31 {
using namespace reglas;

// One row a rule: {code, the SAT's text, what a person reads, its check}.
const ReglaSat kReglas[] = {
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace reglas_cp31

bool AplicaCartaPorte31(const NodoXml& raiz) { return reglas::Complemento(raiz, "CartaPorte").Atributo(QStringLiteral("Version")) == QLatin1String("3.1"); }

std::span<const ReglaSat> ReglasCartaPorte31() { return std::span<const ReglaSat>(reglas_cp31::kReglas).first(0); }
