#pragma once
#include <QString>
#include <functional>

#include "platform/db/Conexion.h"

struct Sesion;

// Backups of the program's database: SQLite's online backup into a file of the
// same format, or pg_dump's custom archive for PostgreSQL (the password in the
// child's environment only). Each backup is a new file holding that one backup.

struct ResultadoRespaldo {
  bool creado = false;  // true only when the whole backup was written
  QString archivo;      // the private file in the data folder
  QString numero, descripcion;  // the failure, when there was one
};

// Writes a full backup into a new private (owner-only) file of the data folder's
// "respaldos" folder.
ResultadoRespaldo CrearRespaldo(Sesion& s);
// Copies the backup where the user said, with the messages of the backup form.
bool UbicarRespaldo(Sesion& s, const QString& respaldo, const QString& destino);

struct ErrorRestauracion {
  QString numero, descripcion;
};
// Whether the file is a backup of this system's database for the engine of `p`.
bool EsRespaldoValido(const ParametrosConexion& p, const QString& archivo, ErrorRestauracion* error = nullptr);
// Replaces the whole database with the backup, or leaves it as it was: the file
// is checked first, and the replacement is one transaction. The session's
// connection stays open but holds nothing during the restore.
bool RestauraRespaldo(Sesion& s, const QString& archivo, ErrorRestauracion* error = nullptr);
// Whether the session's database exists (the file, or the server's database).
bool ExisteBaseDatosSesion(Sesion& s);

// Where pg_dump and pg_restore are found ("" when missing).
QString ProgramaPostgreSQL(const QString& nombre);
