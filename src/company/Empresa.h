#pragma once
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

#include "company/Captura.h"

struct Sesion;

// How a column of VARSIS is loaded and saved.
enum class TipoCampoEmpresa {
  Texto,          // the box's text, untrimmed
  SinApostrofes,  // text with every apostrophe removed
  Opcion,         // an option box: 0 or 1
  Entero,         // a number box; empty is 0
  Importe,        // money
  Secreto,        // encrypted with the installation key
  Plazo,          // the promissory note's term
  Proveedor,      // mail provider; "Otro" when none is stored
  Auditoria,      // written by the save itself
};

struct CampoEmpresa {
  const char* columna;
  const char* control;  // box or option box; empty for the audit columns
  TipoCampoEmpresa tipo;
};
// The columns of VARSIS in table order.
const std::vector<CampoEmpresa>& CamposEmpresa();

// Values of the company form: box texts and option boxes by control name, the
// full paths of the three images to copy, and the save's mode (1 the table has no
// row, 2 it has one).
struct EntradaEmpresa {
  QMap<QString, QString> textos;
  QMap<QString, bool> opciones;
  QString sRutaLogotipo, sRutaPromociones, sRutaCupones;
  int opcion = 1;
};

// Folder of the invoice images under the installation's data folder.
QString CarpetaImagenes(const Sesion& sesion);

// The stored record as the form shows it (passwords in clear); opcion 1 and
// empty values when the table has no row.
EntradaEmpresa LeeEntradaEmpresa(Sesion& sesion);

// The save of the company form: permission, checks, image copies, the row (one
// transaction) and the address copy in the settings store. Boxes emptied or
// reset by the checks are updated in `e`.
ResultadoCaptura GuardaEmpresa(Sesion& sesion, EntradaEmpresa& e);
