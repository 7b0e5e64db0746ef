#pragma once
#include <QString>
#include <QVariantList>

#include "platform/reports/Reporte.h"

class Conexion;
class Registros;

// Every row of a statement as a report's data: its columns by name, its values
// as the connection reads them.
DatosReporte FilasDeConsulta(Conexion& con, const QString& sql, const QVariantList& parametros);
// The rows left in `registros`, the same way.
DatosReporte FilasDeRegistros(Registros& registros);
// The rows of a statement that reads a few of them by key, the same way: on
// PostgreSQL read whole, its plan made once for any values (LoteLecturas).
DatosReporte FilasPorClave(Conexion& con, const QString& sql, const QVariantList& parametros);

// The rows of a header's statement and its lines' statement put together as
// the statement that joins them gives them (see ConsultaEncabezadoYLineas):
// every line's row with the header's first row's values, in column order.
DatosReporte FilasConEncabezado(const DatosReporte& encabezado, const DatosReporte& lineas,
                                const std::vector<bool>& deEncabezado);
