#pragma once
#include <QString>
#include <QVariant>
#include <cmath>
#include <optional>

#include "platform/numeros/Decimal.h"

#include "platform/workbook/TablasLibro.h"

// How the import writes a workbook cell into a column.
namespace celdas_importacion {

// A cell as text (empty for an empty cell), as the workbook shows it.
inline QString Texto(const QVariant& v) { return v.isNull() ? QString() : TextoValorLibro(v); }

// A cell as a number for a numeric column: whole numbers as integers (integer
// columns refuse 1.0 on PostgreSQL), others as doubles; empty or unreadable text
// as 0.
inline QVariant Numero(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Decimal>()) return v;
  double n = 0;
  if (v.typeId() == QMetaType::QString) n = v.toString().trimmed().toDouble();
  else if (!v.isNull()) n = v.toDouble();
  if (!std::isfinite(n)) n = 0;
  if (n == std::floor(n) && std::fabs(n) < 9e15) return qlonglong(n);
  return n;
}

// An amount cell as the exact decimal the workbook holds: a number cell at the
// shortest decimal that gives back its binary value (the digits the workbook
// shows and wrote), a numeric text as its digits; empty as 0. nullopt for a
// value that is no amount: a text that is no number, or one too large for any
// amount column (beyond 10^15).
inline std::optional<Decimal> Importe(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return Decimal();
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
  constexpr double kMaximo = 1e15;
  if (v.typeId() == QMetaType::QString) {
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return Decimal();
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !std::isfinite(n) || std::fabs(n) >= kMaximo) return std::nullopt;
    return Decimal::Analiza(t);
  }
  bool ok = false;
  const double n = v.toDouble(&ok);
  if (!ok || !std::isfinite(n) || std::fabs(n) >= kMaximo) return std::nullopt;
  return Decimal::DeDoubleGuardado(n);
}
// The amount as the value written to its column (0 for a value that is none:
// the load refused its document already).
inline QVariant ValorImporte(const QVariant& v) { return QVariant::fromValue(Importe(v).value_or(Decimal())); }

// A folio cell as a whole 32-bit number.
inline qint32 Folio(const QVariant& v) { return qint32(Numero(v).toLongLong()); }

// Why a sheet could not be read through: it lacks a column it is read by, or a
// folio is no whole number where its rows go by folio (`posicion`: the record's
// place in the sheet, as the import's messages count it).
inline QString SinColumna(const QString& hoja, const QString& columna) {
  return QStringLiteral("la hoja %1 no tiene la columna %2").arg(hoja, columna);
}
inline QString FolioNoEntero(const QString& hoja, const QVariant& folio, int posicion) {
  return QStringLiteral("el FOLIO \"%1\" de la posición %2 de la hoja %3 no es un número entero")
      .arg(TextoValorLibro(folio))
      .arg(posicion)
      .arg(hoja);
}

}  // namespace celdas_importacion
