#pragma once
#include <QString>
#include <functional>
#include <map>


struct Sesion;
class QWidget;

// What the shell reaches of the areas built after it. src/app/main.cpp fills the
// tables; the shell never links those areas. A form or step that is not
// registered is a module not available yet.
struct RegistroModulos {
  // Forms by name ("frmFacturar", "frmDocumentos", ...). Each shows its form, not
  // modal, inside the main window `principal`. "frmEmpresasuc:1" is the company
  // form with its member opcion set to 1 first (the toolbar's "Contribuyente").
  using AbreForma = std::function<void(Sesion&, QWidget* principal)>;
  std::map<QString, AbreForma> formas;

  // Start-up upkeep steps of the later areas by name ("CreaTablasINE", ...), and
  // the update check ("VerificaActualizacion"). A step reports the failures it
  // handles itself and returns false (or throws) for any other.
  using Paso = std::function<bool(Sesion&)>;
  std::map<QString, Paso> pasos;

  // Reloads the signed-in user's permission flags (sesion.permisos) from USUARIOS;
  // run before every command. Unset: no flag is granted.
  std::function<void(Sesion&)> cargaPermisos;

  bool TieneForma(const QString& nombre) const { return formas.count(nombre) > 0; }
};
