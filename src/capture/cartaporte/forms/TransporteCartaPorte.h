#pragma once
#include <QString>

class frmComplementoCartaPorte;

// The transport sections of the Carta Porte capture form: their saves and load,
// the checks of their boxes, the whole-capture check run by Guardar and the
// rail and maritime list sub-forms.

// Installs the section save and load, the whole-capture check, the box checks
// and the opening of the rail-car, rights-of-way and maritime-container
// sub-forms (other lists go to the opener installed before, if any).
void InstalaTransporteCartaPorte(frmComplementoCartaPorte& f);

// Saves the section of the option ("Federal", "Maritimo", "Aereo",
// "Ferroviario"); a refused check or a failing statement throws ErrorBD with the
// message, and nothing of the stored sections changes.
void GuardaSeccionTransporte(frmComplementoCartaPorte& f, const QString& seccion);
// Puts the stored section back into the controls.
void CargaSeccionTransporte(frmComplementoCartaPorte& f);
// The whole-capture check: false after one message.
bool ValidaCartaPorte(frmComplementoCartaPorte& f);
// The saved section, else the one of the selected option, else "".
QString ObtenerTipoCartaPorte(const frmComplementoCartaPorte& f);
