#pragma once

class frmFacturar;

// The addenda forms that the invoice form's addenda list opens, and the Pemex
// form that an issued invoice of a listed issuer opens.
void InstalaAddendas(frmFacturar& forma);
