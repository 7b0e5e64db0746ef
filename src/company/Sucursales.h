#pragma once
#include <QMap>
#include <QString>

#include "company/Captura.h"

struct Sesion;

// One column of SUCURSALES with the branch editor's box that holds it.
struct CampoSucursal {
  const char* columna;
  const char* control;
  int largo;          // the box's limit; 0 for none
  bool mayusculas;    // typed keys are upper-cased
  const char* filtro; // key filter of the box (FiltroTeclado names)
  bool requerido;     // checked by the save, in table order
  bool limpia;        // passes through LimpiaTexto before it is stored
};
const std::vector<CampoSucursal>& CamposSucursal();

// What the branch editor hands to the save: box texts by control name, the VAT
// box, the regime combo's text and the chosen regime key.
struct EntradaSucursal {
  QMap<QString, QString> textos;
  int iva = 0;
  QString textoRegimen, regimen;
};

// Checks and writes a branch. `opcion` "NUEVO" inserts, "ACTUALIZAR" updates
// `idSucursal` (its key may change). Cleans the address boxes of `e` in place.
ResultadoCaptura GuardaSucursal(Sesion& sesion, const QString& opcion, const QString& idSucursal, EntradaSucursal& e);

// The stored branch as the editor shows it; the regime resolved against the
// catalog (key, or a description in capitals, else "NO IDENTIFICADO").
std::optional<EntradaSucursal> LeeEntradaSucursal(Sesion& sesion, const QString& sucursal);
