#pragma once
#include <QString>
#include <QStringList>

class Conexion;
class Registros;

// The one rule for "cancelled": a header is active only while its CANCELADA is 0;
// 1, any other value or no value at all counts as cancelled.
bool EstaCancelada(const Registros& r, const QString& columna = QStringLiteral("CANCELADA"));
// The same rule on a flag already read: whether it was NULL, and its value.
inline bool EstaCancelada(bool nulo, long long valor) { return nulo || valor != 0; }
// The same rule as an SQL condition on the header alias: true for active headers.
QString CondicionVigente(const QString& alias);

// The status of a document as every list and printout shows it: "Cancelada" when
// cancelled; else "Sin Timbrar" without a UUID; else "En Proceso De Cancelación"
// while the cancellation code is 211 or 214; else "Timbrada".
QString EstadoDocumento(bool cancelada, QStringView uuid, const QString& codigoCancelacion);
// Every text EstadoDocumento gives.
const QStringList& TextosEstadoDocumento();
// The same for a stored document: its header's CANCELADA flag and its electronic data.
QString EstadoDocumento(Conexion& con, const QString& tablaEncabezado, const QString& serie, int folio);
