// The SAT's rules of CFDI 4.0 (its matrix of errors and the Anexo 20) that the
// document and the stored catalogs decide.
#include <QStringList>

#include "cfdi/reglas/ConjuntosReglas.h"
#include "cfdi/reglas/ReglasAyuda.h"

namespace reglas_cfdi40 {
using namespace reglas;

bool EsTipo(const NodoXml& raiz, std::initializer_list<const char*> tipos) {
  const QString tipo = raiz.Atributo(QStringLiteral("TipoDeComprobante"));
  for (const char* t : tipos)
    if (tipo == QLatin1String(t)) return true;
  return false;
}

void FormaPagoSoloConPago(RevisionReglas& r) {
  if (EsTipo(r.Raiz(), {"T", "N", "P"}) && r.Raiz().TieneAtributo(QStringLiteral("FormaPago")))
    r.Falla(QStringLiteral("TipoDeComprobante %1, FormaPago %2")
                .arg(r.Raiz().Atributo(QStringLiteral("TipoDeComprobante")), r.Raiz().Atributo(QStringLiteral("FormaPago"))));
}

void FormaPagoDePPD(RevisionReglas& r) {
  if (r.Raiz().Atributo(QStringLiteral("MetodoPago")) == QLatin1String("PPD") &&
      r.Raiz().Atributo(QStringLiteral("FormaPago")) != QLatin1String("99"))
    r.Falla(QStringLiteral("MetodoPago PPD, FormaPago %1").arg(r.Raiz().Atributo(QStringLiteral("FormaPago"))));
}

void TipoCambioDePesos(RevisionReglas& r) {
  const NodoXml raiz = r.Raiz();
  if (raiz.Atributo(QStringLiteral("Moneda")) != QLatin1String("MXN") || !raiz.TieneAtributo(QStringLiteral("TipoCambio")))
    return;
  const auto tc = Numero(raiz.Atributo(QStringLiteral("TipoCambio")));
  if (!tc || *tc != Decimal::De(QStringLiteral("1")))
    r.Falla(QStringLiteral("Moneda MXN, TipoCambio %1").arg(raiz.Atributo(QStringLiteral("TipoCambio"))));
}

constexpr ReglaSat kReglas[] = {
    {"CFDI40103", "Si el tipo de comprobante es T, P o N, no debe existir el campo FormaPago.",
     "Un traslado, un recibo de pago o una nómina no llevan forma de pago: quítela.", FormaPagoSoloConPago},
    {"CFDI40105", "Cuando el campo MetodoPago contenga el valor PPD, el campo FormaPago debe contener el valor 99.",
     "Con método de pago PPD (pago en parcialidades o diferido) la forma de pago debe ser \"99 - Por definir\".",
     FormaPagoDePPD},
    {"CFDI40114", "Cuando el campo Moneda tenga el valor MXN, el campo TipoCambio se puede omitir; si se registra, "
                  "debe tener el valor 1.",
     "Un documento en pesos (MXN) lleva tipo de cambio 1, o ninguno.", TipoCambioDePesos},
};

}  // namespace reglas_cfdi40

bool AplicaCfdi40(const NodoXml& raiz) {
  return reglas::Local(raiz) == QLatin1String("Comprobante") && raiz.Atributo(QStringLiteral("Version")) == QLatin1String("4.0");
}

std::span<const ReglaSat> ReglasCfdi40() { return reglas_cfdi40::kReglas; }
