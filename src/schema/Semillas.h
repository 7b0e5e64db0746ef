#pragma once
#include <vector>

class Conexion;

struct RenglonSemilla {
  const char* clave;
  const char* descripcion;
};

const std::vector<RenglonSemilla>& PaisesSemilla();
const std::vector<RenglonSemilla>& TiposContribuyenteSemilla();

// Insert, in list order, the rows of CAT_PAISES (CAT_TIPOCONTRIBUYENTE) whose key
// the table lacks, in one transaction; a table seeded before is left as it is, one
// whose seed failed half-way is completed. False (nothing inserted) on a failure.
bool SiembraPaises(Conexion& con);
bool SiembraTiposContribuyente(Conexion& con);
