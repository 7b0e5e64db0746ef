#pragma once
#include <QString>
#include <functional>

#include "documents/Mod_Documentos.h"

struct Sesion;

// The batch regenerator's work on one series of one branch and a folio range,
// into a folder that is not the series' own.
struct PeticionRegeneracion {
  QString sucursal, serie;
  int folioInicial = 0, folioFinal = 0;
  QString carpeta;  // ends with its separator
  Mod_Documentos::OpcionesImpresion impresion;
};

// The checks of "Regenerar", in order. `tabla` receives the header table of
// the series' kind in the branch (its series columns compared in order, the
// later match winning); the result is the refusal's text, empty when the run
// may start. `rutaIgual` is set when the folder is the series' own.
QString ValidaRegeneracion(Sesion& s, const PeticionRegeneracion& p, QString& tabla, bool* rutaIgual = nullptr);

// The export run: for each stamped document of the range, its missing QR image
// rebuilt, its stamped XML and its PDF written into the chosen folder only.
// One status line per folio through `estatus`.
void ExportaRango(Sesion& s, const PeticionRegeneracion& p, const QString& tabla, Mod_Documentos& modulo,
                  const std::function<void(const QString&)>& estatus);

// The regenerate run: each unstamped, uncancelled 4.0 document of the range is
// sealed again (with a new original string first when `nuevaCadena`; the old
// electronic data is replaced in the same transaction, so a failure keeps it),
// written into the chosen folder, stamped, marked generated once its stamp is
// stored, and printed into the chosen folder. Stamped and cancelled documents
// are passed over untouched. Withholding series are not regenerated.
void RegeneraRango(Sesion& s, const PeticionRegeneracion& p, const QString& tabla, bool nuevaCadena,
                   Mod_Documentos& modulo, const std::function<void(const QString&)>& estatus);
