#pragma once
#include <QString>
#include <vector>

struct Sesion;

// One permission flag: its column of USUARIOS (and session flag name), the check
// box that shows it on the user editor, and where that box stands: a cell of the
// catalog grid (fila/columna from 0) or a box with its own caption.
struct BanderaPermiso {
  const char* columna;
  const char* casilla;   // empty: the editor has no box (always written 0)
  const char* titulo;    // caption of a box outside the grid
  int fila = -1;         // catalog grid row: Contribuyente, Sucursales, CSD Certificados, Clientes, Articulos, Usuarios
  int columnaGrid = -1;  // Agregar, Modificar, Eliminar, Visualizar
};

// The thirty-seven flags in table order (p_todo last).
const std::vector<BanderaPermiso>& TablaPermisos();

// Reloads the signed-in user's flags (sesion.permisos) from his USUARIOS row;
// NULL reads as 0. A login without a row leaves every flag at 0.
void CargaPermisos(Sesion& sesion);

// The permission test of every guarded command: true when the flag or p_todo is
// 1; otherwise shows the refusal and returns false.
bool PermiteOMuestraNegativa(Sesion& sesion, const QString& bandera);
QString TextoNegativaPermiso(const Sesion& sesion);
