#pragma once
#include <QString>

// The import template as the program writes it, for an installation that names
// no template server (ServidorPlantillas): one sheet for each sheet the import
// reads (ImportacionDatos::HojasPlantilla), its heading row the columns the
// import reads there, and no rows.

// The name the template is offered under.
inline const QString kNombrePlantillaImportacion = QStringLiteral("PlantillaImportacionFacturasCFDi_V4.0.xlsx");

// Writes the template to `archivo` (.xlsx); false with the reason in `error`.
bool EscribePlantillaImportacion(const QString& archivo, QString* error);
