#pragma once
#include <QString>
#include <memory>

#include "reports/ArFactura.h"
#include "reports/ArPago.h"

struct Sesion;

// Layouts of the CFDI 3.3 printouts made for one customer: the standard layout
// of the kind with that customer's design (disenos/ArClientes.json: captions,
// colours, fonts, positions) and the switches of its handlers.

// Invoices: captions white on a blue band; the postal code, city and state as place of issue.
class ArFactura33QULR850317KT2 : public ArFactura {
public:
  explicit ArFactura33QULR850317KT2(Sesion& sesion);
};

// Invoices: black captions without fill, the issuer's name in dark red, the
// framed document box; city and state as place of issue.
class ArFactura33BelmaCargos : public ArFactura {
public:
  explicit ArFactura33BelmaCargos(Sesion& sesion);
};

// Invoices: its own sections (one group, the report footer closing the
// document with totals, local taxes, seals, stamp and closing texts, printed at
// the foot of its page), white captions on black bands, the customer's order
// row, lines counted per page; city and state as place of issue.
class ArFactura33Marvisa : public ArFactura {
public:
  explicit ArFactura33Marvisa(Sesion& sesion);
};

// Payment receipts: the postal code, city and state as place of issue.
class ArPago33QULR850317KT2 : public ArPago33 {
public:
  explicit ArPago33QULR850317KT2(Sesion& sesion);
};

// Payment receipts: city and state as place of issue, the framed document box.
class ArPago33BelmaCargos : public ArPago33 {
public:
  explicit ArPago33BelmaCargos(Sesion& sesion);
};

// Credit notes: the invoice form of QULR850317KT2, its own line sub-reports and
// the CFDI legend on the first page only.
class ArNotas33QULR850317KT2 : public ArFactura {
public:
  explicit ArNotas33QULR850317KT2(Sesion& sesion);
};

// Credit notes: black bands, the customer box "FACTURADO A" beside the document
// box, the line keys as columns, and a totals box without the tax summary at
// the foot of the last page; the place of issue (city and state) is not printed.
class ArNotas33Marvisa : public ArFactura {
public:
  explicit ArNotas33Marvisa(Sesion& sesion);
};

// The installation setting that names the customer set whose layouts the 3.3
// printouts use ("QULR850317KT2", "BelmaCargos", "Marvisa"); empty: the
// standard layouts.
inline constexpr const char* kAjusteDisenosCliente = "DisenosCliente";

// The 3.3 payment-receipt layout of the set the installation names, or nullptr
// when none is named or the set has no payment layout.
std::shared_ptr<ArPago33> CreaPago33Cliente(Sesion& sesion);

// The form of the 3.3 invoice layout of the set the installation names (the
// standard form when none is named or the set has no invoice layout).
FormaFactura FormaFactura33Cliente(Sesion& sesion);

// The form of the 3.3 credit-note layout of the set the installation names (the
// standard form when none is named or the set has no credit-note layout).
FormaFactura FormaNota33Cliente(Sesion& sesion);
