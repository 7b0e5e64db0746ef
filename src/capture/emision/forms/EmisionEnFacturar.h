#pragma once

class EmisionFacturar;
class frmFacturar;
struct Sesion;

// Wires "Generar Documento" and "Vista Previa" into the invoice form (its lines
// must be installed first); the form owns the result.
EmisionFacturar* InstalaEmision(Sesion& sesion, frmFacturar& forma);
