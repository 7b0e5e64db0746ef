#pragma once

struct RegistroModulos;
struct Sesion;

// Registers the maintenance forms ("FrmRespaldoYOQ", "frmAbout",
// "FrmMigrarDatos", "FrmReinicializarSistema") and steps
// ("VerificaActualizacion", "RegistraVersionInstalada").
void RegistraMantenimiento(RegistroModulos& registro);
// Ends the program through the main window (or the application without one).
void TerminaPrograma(Sesion& sesion);
