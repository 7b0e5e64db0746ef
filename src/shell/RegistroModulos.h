#pragma once
#include <QString>
#include <functional>
#include <map>

#include "platform/db/Conexion.h"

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

  // Start-up upkeep steps by name ("CreaTablasFaltantes", ...). A step reports
  // the failures it handles itself and throws for any other.
  using Paso = std::function<void(Sesion&)>;
  std::map<QString, Paso> pasos;

  // Creates the database named by the parameters when its server lacks it (a new
  // SQLite file, or a database on the PostgreSQL server), with its base tables and
  // seeded administrator; never drops or changes an existing one. Returns whether
  // the server answered. Unset: nothing is created and the server counts as
  // answering.
  std::function<bool(Sesion&, const ParametrosConexion&)> creaBaseDatos;

  // Tells whether a typed login password (already in capitals) matches the stored
  // form of the USUARIOS row.
  std::function<bool(const QString& tecleado, const QString& guardado)> verificaPassword;

  bool TieneForma(const QString& nombre) const { return formas.count(nombre) > 0; }
};
