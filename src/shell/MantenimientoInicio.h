#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "shell/RegistroModulos.h"

struct Sesion;

// Opens a form of the registry by name beside the main window.
using AbreFormaPorNombre = std::function<void(const QString& forma)>;

// The start-up upkeep of the main window's load, in its fixed order: the schema
// and table steps of the registry (a step not provided is skipped), the one
// message for unhandled failures of the first thirteen, the taxpayer's PAC
// accounts, the issuer's RFC and name, and last the two CFDI 4.0 readiness
// prompts. Every step runs whatever the earlier ones did. Returns the names of
// the steps that ran, in order.
QStringList EjecutaMantenimientoInicio(Sesion& sesion, const RegistroModulos& registro,
                                       const AbreFormaPorNombre& abreForma);

// The names of the registry's steps, in run order (a name may repeat).
const QStringList& PasosMantenimiento();

inline const QString kErrorAlterTable =
    QStringLiteral("Hubo un error al crear el AlterTable, Consulte con Soporte Tenico por favor");

// Readiness prompts: the CFDI 4.0 catalogs imported, the company's name without
// its corporate regime saved. Each shows its message and opens its form. A
// missing table or a failing query ends it without a message (ErrorBD passes).
// With no template server configured (setting ServidorPlantillas), the question
// itself tells which workbook of the SAT to import, and the import form opens
// pointed at a local workbook. `tambienDenominacion`: the question adds that the
// company's name is the next step (a new database shows one box, not two).
void VerificaPlantillaCatalogos40(Sesion& sesion, const AbreFormaPorNombre& abreForma,
                                  bool tambienDenominacion = false);

// Whether the installation names a template server to download from.
bool HayServidorPlantillas(const Sesion& sesion);
// What to do when there is none: import the SAT's catalog workbook as the SAT
// publishes it (`libro`: kLibroSatCfdi names the CFDI 4.0 one, catCFDI_V_4_...).
QString GuiaLibroCatalogosSat(const QString& libro);
// The SAT's workbooks as the import forms look for them in the download folder
// (the SAT adds version and date to the name: catCFDI_V_4_20240101.xls).
inline const QString kLibroSatCfdi = QStringLiteral("catCFDI.xls");
inline const QString kLibroSatCartaPorte = QStringLiteral("CatalogosCartaPorte31.xls");
bool VerificaDenominacionEmpresa(Sesion& sesion, const RegistroModulos& registro, const AbreFormaPorNombre& abreForma);
