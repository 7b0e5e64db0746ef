#pragma once
struct RegistroModulos;

// The company form in the main window's form map: "frmEmpresasuc" (the start-up
// check) and "frmEmpresasuc:1" (the toolbar's "Contribuyente", which sets the
// mode to 1 before the load; the load then sets it from the company row). An
// open company form is brought forward rather than opened again.
void RegistraFormasEmpresa(RegistroModulos& registro);
