#pragma once

struct Sesion;

// Start-up upkeep: adds to RETENCIONES, each only when missing and in this order,
// VERSION, REGIMENFISCALE, DOMICILIOFISCALR, UTILIDADBIMESTRAL, ISRCORRESPONDIENTE
// and LUGAREXPRETENC (nullable, existing rows left NULL). Reports nothing; a
// failure is tried again at the next start.
void ActualizaTablaRetenciones(Sesion& sesion);
