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
