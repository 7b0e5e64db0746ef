#pragma once
#include <QString>
#include <QVariantList>

#include "platform/reports/Reporte.h"

class Conexion;

// Every row of a statement as a report's data: its columns by name, its values
// as the connection reads them.
DatosReporte FilasDeConsulta(Conexion& con, const QString& sql, const QVariantList& parametros);

// The rows of a header's statement and its lines' statement put together as
// the statement that joins them gives them (see ConsultaEncabezadoYLineas):
// every line's row with the header's first row's values, in column order.
DatosReporte FilasConEncabezado(const DatosReporte& encabezado, const DatosReporte& lineas,
                                const std::vector<bool>& deEncabezado);
