#pragma once
#include <QString>
#include <vector>

struct Sesion;

// The start-up upkeep steps of the core schema. Each probes the database and
// creates, adds, widens or fixes only what is missing, shows its own messages
// through sesion.mensajes, and returns false only when it met a failure that it
// did not report itself (the start-up sequence then shows its general message
// for the first steps). None of them stops start-up.
bool CreaTablasFaltantes(Sesion& sesion);
bool CreaTablasCatalogos33(Sesion& sesion);
bool ActualizaEsquemaBase(Sesion& sesion);
bool ActualizaColumnas33(Sesion& sesion);
bool AmpliaColumnas33(Sesion& sesion);
bool CreaTablasComercioExterior(Sesion& sesion);
bool CreaCatalogos40(Sesion& sesion);
bool CreaTablasPagos20(Sesion& sesion);
bool RecreaTablaUsuarios(Sesion& sesion);
bool ActualizaColumnas40(Sesion& sesion);
bool CompletaTipoDocumentoClafiel(Sesion& sesion);
bool CompletaCertificadoClafiel(Sesion& sesion);
bool NormalizaRegimenSucursales(Sesion& sesion);
// The transfer header and lines (TRASLADOS, DETTRASLADOS), each created when
// missing: the last two steps of the Carta Porte 2.0 tables step.
bool CreaTablasTraslados(Sesion& sesion);

// The steps above in the order of the start-up sequence; `orden` is the step's
// number in that sequence (1 to 13 are the ones whose unreported failures the
// main window reports with its general message).
struct PasoArranque {
  int orden;
  QString nombre;
  bool (*ejecuta)(Sesion&);
};
const std::vector<PasoArranque>& PasosEsquema();
