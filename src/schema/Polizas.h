#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "platform/numeros/Decimal.h"

class Conexion;

// One line of an accounting entry: a charge or a credit with its concept.
struct RenglonPoliza {
  QString serie;  // PolizaGeneral: series and folio of the document
  int tipo = 0;
  QString campo;  // null when the concept is built from a NULL income concept
  std::optional<Decimal> cargo;
  std::optional<Decimal> abono;
  QDateTime fecha;  // PolizaGeneral: date of the document
};

// The accounting entry of an invoice: the customer charged with the total, the
// income ("INGRESO POR " and the income concept, "VENTA" when it has none) and
// the VAT payable credited. Ordered by tipo. Throws ErrorBD.
std::vector<RenglonPoliza> Poliza(Conexion& con, const QString& serie, int folio);
// The entry of a note: tipo 1 credit, 2 charge, 3 discount notes; any other
// value gives no rows. Throws ErrorBD.
std::vector<RenglonPoliza> PolizaNC(Conexion& con, const QString& serie, int folio, int tipo);
// The entries of every invoice and note dated in month `mes` (1 to 12) of
// `anio`, ordered by series and folio, then tipo. Throws ErrorBD.
std::vector<RenglonPoliza> PolizaGeneral(Conexion& con, int mes, int anio);
