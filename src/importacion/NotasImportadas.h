#pragma once
#include <QString>

struct Sesion;
class ImportacionDatos;

// The older import of credit (1), charge (2) and discount (3) notes from the
// notes sheet that CargarDatos2 loaded into REGEXCELNC. Each note of the sheet
// (a run of rows with one FOLIO; rows of FOLIO 0 are ignored) that was not
// imported before and whose rows have no faults is saved under the next folio of
// the branch's note series, with its lines and customs rows, in one transaction
// (a folio another workstation took first is taken again). A note with a faulty
// row or a refused RFC is not saved (Mensaje says why). A database failure stops
// the run with a message naming the note; nothing of it remains.
//
// Then every saved 3.0/3.2 note of the kind still marked "S" is issued: original
// string and seal, the XML (credit notes are stamped by Ateb, charge notes are
// not, discount notes get none), one status line each. A credit note is marked
// "A" once its stamp is stored; charge and discount notes once their steps
// succeeded. A failed step shows its message and leaves the note marked "S".
void GeneraNotasImportadas(Sesion& sesion, ImportacionDatos& datos, qint16 tipo);

// The next folio of `serie` for the kind of datos.sDocumento (FACTURA,
// NOTACREDITO, NOTACARGO, NOTADESCUENTO) and the branch datos.sSucursal, checked
// against the series' approval ranges, whose range holding it becomes the only
// active one (read and marking in one transaction). 0, with the message, when no
// approved folio is left.
qint32 TraeFolio(Sesion& sesion, ImportacionDatos& datos, const QString& serie);
