#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/mensajes/Mensajes.h"
#include "platform/numeros/Decimal.h"

class Conexion;
struct Sesion;

// What the foreign-trade form holds, as its store and fills see it: the text of
// each box and list by its object name, the two numbers, the grids' rows.
struct FilaMercanciaCE {
  QString identificacion, fraccion, cantidad, unidad, valorUnitario, valorDolares;
};
struct FilaDescripcionCE {
  QString identificacion, marca, modelo, subModelo, numeroSerie;
};
// A concept of the invoice as the document writes it: its NoIdentificacion
// (the article) and its Importe.
struct ConceptoCE {
  QString noIdentificacion, importe;
};
struct FormaCE {
  QMap<QString, QString> textos;
  Decimal tipoCambio;  // TDBNcambio
  Decimal totalUsd;    // TDBNTUSD
  bool curpHabilitada = true;
  std::vector<FilaMercanciaCE> mercancias;      // rows 1 to PartidaCE
  std::vector<FilaDescripcionCE> descripciones; // rows 1 to DescEspeCE
  QString tipoComprobante;  // the invoice form's comprobante-type text
  // The invoice's currency key, its TipoCambio as the document writes it ("" in
  // pesos) and its concepts: the goods' dollars are bounded by them.
  QString moneda, tipoCambioDocumento;
  std::vector<ConceptoCE> conceptos;

  QString T(const char* control) const { return textos.value(QLatin1String(control)); }
};

// A refusal of the store: the rule's number, its control ("" for none), message,
// title and icon, and the tab that holds the control (0 to 2 of the upper tabs,
// 3 the goods tab, -1 none).
struct RechazoCE {
  int regla = 0;
  QString control;
  QString mensaje;
  QString titulo;
  Icono icono = Icono::Exclamacion;
  int pestana = -1;
};

// A box of the form whose text the store writes to a column, with its table and
// column: the column's length bounds what the box takes. `talCual`: the text is
// written as it is (a colonia of its list is written as its catalog key).
struct CajaDeColumnaCE {
  const char* caja;
  const char* tabla;
  const char* columna;
  bool talCual;
};
const std::vector<CajaDeColumnaCE>& CajasDeColumnasCE();

// The store's rules in their order; the first that fails, or nothing.
std::optional<RechazoCE> ReglasAlmacenCE(Conexion& con, const FormaCE& f);

// The SAT's rule of a good's value in dollars: within the bounds of its
// quantity times its unit value as the document writes them; a good of customs
// unit "99" and a value of 1 are not held to it. The refusal's text, or nothing.
std::optional<QString> RechazoValorDolares(const FilaMercanciaCE& m);

// The SAT's rule of the dollars of the goods of one NoIdentificacion on an
// invoice or credit note (CCE157, CCE158): within the bounds of its concepts'
// amounts in dollars, the same bounds the rules check. Goods worth 0 or 1 are
// not held to it, nor goods without concepts. The refusal's text, or nothing.
std::optional<QString> RechazoDolaresDeConceptos(const FormaCE& f);

// A good's values from its concept: the unit value and the amount in dollars at
// the invoice's rate `tipoCambio` (1 in pesos) over the dollar's `tipoCambioUsd`,
// the unit value to six decimals and the dollars to cents; nothing without a
// dollar's rate.
struct DolaresDeConcepto {
  Decimal valorUnitario, valorDolares;
};
std::optional<DolaresDeConcepto> DolaresDe(const Decimal& precio, const Decimal& importe, const Decimal& tipoCambio,
                                           const Decimal& tipoCambioUsd);

// The store's writes: the capture (login, capture key) replaced as a whole by the
// form's content, in one transaction.
void AlmacenaCE(Sesion& s, int claveCaptura, const FormaCE& f);

// The capture's rows as the form shows them (the reload's source); nothing when
// the capture has no general row.
std::optional<FormaCE> LeeCapturaCE(Sesion& s, int claveCaptura);

// A line of the invoice for the pre-fill.
struct LineaPrellenadoCE {
  QString articulo;
  Decimal cantidad, precio, importe;
};
// The values the pre-fill writes: the company's address, and the exchange rate,
// the total and the lines' dollar values for an invoice in dollars (0 for any
// other currency until the dollar's rate is typed: DolaresDe).
struct PrellenadoCE {
  bool hayEmpresa = false;
  QString curp, direccion, colonia, ciudad, referencia, delegacion, estado, cp, rfc;
  Decimal tipoCambio, total;
  std::vector<FilaMercanciaCE> mercancias;
  // The invoice's lines and its rate (1 in pesos), from which the goods' dollars
  // are worked out again when the dollar's rate is typed; `dolares`: an invoice in dollars.
  std::vector<LineaPrellenadoCE> lineas;
  Decimal tipoCambioDocumento;
  bool dolares = false;
};
// The company's RFC (VARSIS: the issuer's); none when there is no company record.
std::optional<QString> RfcEmpresaCE(Conexion& con);

// The issuer's address is the one of `sucursal`, the document's branch (its
// place of issue), when it has a postal code; the company's otherwise.
PrellenadoCE PrellenaCE(Conexion& con, const QString& moneda, const Decimal& tipoCambio, const Decimal& total,
                        const std::vector<LineaPrellenadoCE>& lineas, const QString& sucursal = QString());

// The address lists of a postal code: what the postal-code rules put into the
// state, municipality, locality and colony lists (each cleaned by LimpiaTexto, in
// the catalog's order; the colonies by name, as the invoice's receiver list shows
// them). `encontrado` false: the code is not in the catalog.
struct ListasDomicilioCE {
  bool encontrado = false;
  QStringList estados, municipios, localidades, colonias;
};
// `estado`: the state step runs; `mexico`: the municipality, locality and
// colony steps run; `todasLasLocalidades`: every locality of the state (form B),
// else the code's own locality.
ListasDomicilioCE ListasPorCodigoPostal(Conexion& con, const QString& cp, bool estado, bool mexico,
                                        bool todasLasLocalidades);
