#pragma once
#include <QHash>
#include <QString>
#include <optional>

#include "cfdi/NodoCfdi.h"
#include "platform/numeros/Decimal.h"

class Conexion;
class Registros;

// The decimals a good's CantidadAduana is written with, and those of its
// ValorUnitarioAduana in a 1.1 element; 2.0 writes the unit value with two to
// six decimals (TextoValorUnitarioAduana).
inline constexpr int kDecimalesCantidadAduana = 3;
inline constexpr int kDecimalesValorUnitarioAduana = 2;

// A good's ValorUnitarioAduana as the 2.0 element writes it: rounded to six
// decimals, with two to six ("10.125", "500.00").
QString TextoValorUnitarioAduana(const Decimal& valor);

// The SAT's bounds of a good's ValorDolares: the product of CantidadAduana and
// ValorUnitarioAduana, each as the 2.0 element writes it give or take half its
// last decimal; the lower bound truncated to cents, the upper raised to cents.
struct LimitesValorDolares {
  Decimal inferior, superior;
};
LimitesValorDolares LimitesDeValorDolares(const Decimal& cantidadAduana, const Decimal& valorUnitarioAduana);

// The SAT's bounds of the dollars of concepts whose amounts sum `importe` (as
// written, with the most decimals of its terms), on a document whose TipoCambio
// is written `tipoCambio` ("" in pesos, where the rate is 1, exact), at the
// dollar's rate `tipoCambioUsd`: the sum and the rate give or take half a unit of
// their last written decimal, over the dollar's rate give or take the same half
// unit of the document's rate; the lower bound truncated to cents, the upper
// raised to cents. A dollar's rate of 0 gives no bounds (0 to 0).
LimitesValorDolares LimitesDolaresDeImporte(const QString& importe, const QString& tipoCambio,
                                            const Decimal& tipoCambioUsd);

// The namespaces of the Comercio Exterior 1.1 and 2.0 complements, declared on
// the root; EspacioComercioExterior gives the one of a written element.
EspacioCfdi EspacioComercioExterior11();
EspacioCfdi EspacioComercioExterior20();
EspacioCfdi EspacioComercioExterior(const NodoCfdi& elemento);

// The general foreign-trade row of a document (COMERCIOEXTERIOR, or its scratch
// twin once the receiver's columns are filled), as read.
struct GeneralComercioExterior {
  QHash<QString, QString> texto;    // by column name; NULL as ""
  QHash<QString, bool> nulo;        // VERSION, TIPOOPERACION, TIPOCAMBIOUSD, TOTALUSD
  Decimal tipoCambioUsd, totalUsd;

  QString T(const char* columna) const { return texto.value(QLatin1String(columna)); }
  static GeneralComercioExterior De(const Registros& fila);
};

// The checks that the element can be built from the general row without
// inventing a value: TotalUSD of an operation other than "A", the catalog keys of
// the countries, the states and the owner's fiscal residence. "" when it can be,
// else the reason, naming the value. `tipoComprobante` is the document's kind
// letter ("T" for a transfer).
QString FaltaEnComercioExterior(Conexion& con, const GeneralComercioExterior& g, const QString& tipoComprobante);

// Whether the row was captured in the version the SAT accepts today (2.0); a
// 1.1 row belongs to a document stamped before it and is only rewritten.
bool ComercioExteriorVigente(const GeneralComercioExterior& g);

// The ComercioExterior element of a document whose complement kind is
// "CExterior", read from its final rows: cce20 for a row of version 2.0, cce11
// for a stored 1.1 row (as it was stamped); the XML and the original-string piece
// both come from it, so each value is looked up once. Nothing, with *error empty,
// for any other kind or a document without its general row; nothing, with
// *error set, when a value above is missing (FaltaEnComercioExterior). Database
// errors throw ErrorBD. `comoSellado`: the element of a stamped document as the
// writer of its day sealed it, which left out a Mexican colonia its postal code
// lacks instead of refusing it (the caller checks the result against the stored
// original string).
std::optional<NodoCfdi> NodoComercioExterior(Conexion& con, const QString& serie, int folio,
                                             const QString& complemento, const QString& tipoComprobante,
                                             QString* error, bool comoSellado = false);
// The same for a CFDI 3.3, which takes only the 1.1 element, always as stamped.
std::optional<NodoCfdi> NodoComercioExterior11(Conexion& con, const QString& serie, int folio,
                                               const QString& complemento, const QString& tipoComprobante,
                                               QString* error);

// CadenaComercioExterior: the piece of the original string, each value of the
// element after "|"; empty when there is no element.
QString CadenaComercioExterior(Conexion& con, const QString& serie, int folio, const QString& complemento,
                               const QString& tipoComprobante, QString* error = nullptr);
