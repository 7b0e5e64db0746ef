#pragma once
#include <QString>
#include <functional>

struct Sesion;

// The commands of the backup form and the about box that replace or remove the
// database. Each returns whether the program must end now.
enum class Desenlace { Sigue, Termina };

using CargaPermisosFn = std::function<void(Sesion&)>;
using EligeArchivoFn = std::function<QString()>;  // "" when the user cancelled

// Backup form, restore command, once the file is chosen: the database is
// replaced whole from a checked backup or left as it was; the program ends.
Desenlace RestauraDesdeForma(Sesion& s, const QString& archivo);
// About box, "Restaurar": rights, two confirmations, the file, the restore.
Desenlace RestauraDesdeAcercaDe(Sesion& s, const CargaPermisosFn& cargaPermisos, const EligeArchivoFn& eligeArchivo);
// About box, "Reinicializar": removes the database (the SQLite file, or the
// PostgreSQL database dropped from a maintenance connection) and then the
// program's section of the settings store. The next start creates the database
// and shows the first-run form.
Desenlace Reinicializa(Sesion& s, const CargaPermisosFn& cargaPermisos);

// The refusal of a command the user has no right to, as the command map gives it.
bool TieneDerechoRespaldo(Sesion& s, const CargaPermisosFn& cargaPermisos);
