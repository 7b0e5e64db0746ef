#pragma once

class frmFacturar;
class PartidasFacturar;
struct Sesion;

// Wires the lines, tax grid and totals into the invoice form through its hooks and
// keeps the form's line counters and scratch folios in step with them.
PartidasFacturar* InstalaPartidas(Sesion& sesion, frmFacturar& f);
