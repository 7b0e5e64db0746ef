/*
 * Turns the sheet list of ImportacionDatos into sheets with headings alone, so a change to that
 * list reaches the template.
 */
#include "importacion/PlantillaImportacion.h"

#include "importacion/ImportacionDatos.h"
#include "platform/workbook/EscritorLibro.h"

bool EscribePlantillaImportacion(const QString& archivo, QString* error) {
  std::vector<HojaEscrita> hojas;
  for (const ImportacionDatos::HojaPlantilla& h : ImportacionDatos::HojasPlantilla()) hojas.push_back({h.nombre, h.columnas, {}});
  return EscribeLibroXlsx(archivo, hojas, error);
}
