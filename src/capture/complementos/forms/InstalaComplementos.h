#pragma once

class frmFacturar;

// Registers the small complements' forms in the invoice form's complement list
// (INE, IEDU, construction services, notaries, local taxes) and adds the capture's stored
// local taxes to its totals.
void InstalaComplementos(frmFacturar& forma);
