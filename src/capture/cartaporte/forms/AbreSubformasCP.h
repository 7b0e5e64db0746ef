#pragma once
#include <functional>

#include "capture/cartaporte/CapturaCartaPorte.h"

class QDialog;
class frmComplementoCartaPorte;
struct Sesion;

// Opens the sub-form of a list of the Carta Porte capture (locations, goods,
// transport figures) for a new row (partida 0) or the row of that number, with
// the capture's key, transport section and answers. False for a list that has
// no sub-form here. `muestra` shows the prepared dialog (modally by default).
bool AbreSubformaCP(frmComplementoCartaPorte& forma, Sesion& sesion, CapturaCartaPorte::ListaCP lista, int partida,
                    const std::function<void(QDialog&)>& muestra = {});
